#pragma once
// The wallet window: an employee's deposits in a grid, saved through the record bar, and the
// balance they leave after the spending stored from outside.
#include <QDate>
#include <QWidget>

class nBarra;
class nGrid;
class nLabel;
class nRecordset;
class nText;

class VAR_SALDO : public QWidget {
    Q_OBJECT
public:
    // The grid's columns.
    enum Columna { colFecha = 1, colAbono = 2, colTimbres = 3, colUsuario = 4, colFechaMod = 5, colGuardada = 6 };

    explicit VAR_SALDO(QWidget* parent = nullptr);

    void LlenaAbonos();
    void ReporteAbonos();
    qint64 empleado() const;

    // The bar's and the grid's events, as the window handles them.
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nGrid3_Delete(long& row, bool& cancel);
    void nGrid3_CellValidate(QVariant& valor, long& row, long& col, bool& cancel);

    nBarra* barra() const { return m_barra; }
    nGrid* grid() const { return m_grid; }
    nText* clave() const { return m_clave; }
    nLabel* nombre() const { return m_nombre; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    nBarra* m_barra;
    nText* m_clave;
    nLabel* m_nombre;
    nLabel* m_aviso;
    nGrid* m_grid;
};
