#pragma once
// The daily production capture: one grid line per production line of the day, edited in the
// grid's row editor and saved line by line.
#include "production/produccion/CapturaProduccion.h"

#include <QSize>
#include <QWidget>
#include <array>

class nBarra;
class nFrame;
class nGrid;
class nLabel;
class nText;

class PRO_CAPPROD : public QWidget {
    Q_OBJECT
public:
    explicit PRO_CAPPROD(QWidget* parent = nullptr);
    ~PRO_CAPPROD() override;

    enum Columna {
        colEmpleado = 1, colCat, colTurno, colHoras, colCcdp1, colHorasE, colCcdp2, colM, colSupervisor, colUsuarioMod,
        colFmod, colConsec1, colConsec2, colNombre, colEmpCcto, colEmpPuesto, kColumnas = colEmpPuesto
    };

    void Refill(const QDate& dia);
    void MostrarInfo();
    void ntxtFecha_Validar();
    void ntxtSup_Click();
    void nBarra1_Primero();
    void nBarra1_Anterior();
    void nBarra1_Siguiente();
    void nBarra1_Ultimo();
    void nBarra1_Alta();
    void nBarra1_Imprimir();
    void nGrid1_Delete(long& row, bool& cancel);
    void nGrid1_RowRequestEdit(long& row, long& col, bool& cancel);
    void nGrid1_RowEditBegin(long& row, bool& cancel);
    void ntext1_Validar(int index, QVariant& value, bool& cancel);
    // Commits the edited line into the grid and saves it.
    void confirmarRenglon();
    void cancelarRenglon();
    // A line still being typed is asked about before the day or the supervisor changes, and
    // stored or given back.
    void terminaLinea();
    void GuardarRegistro();

    kv::production::CapturaProduccion& captura() { return m_captura; }
    QDate dia() const;
    nGrid* grid() const { return nGrid1; }
    nText* fecha() const { return ntxtFecha; }
    nText* supervisor() const { return ntxtSup; }
    nText* editor(int i) const { return ntext1[size_t(i)]; }
    nBarra* barra() const { return nBarra1; }
    nLabel* total() const { return lblTot; }
    nLabel* turno() const { return nlblTurno; }
    nLabel* empleado() const { return lblEmpleado; }

    // Lays the window out for the work area's width and height (pixels): the grid takes the
    // height, the lines under it follow it down.
    Q_INVOKABLE void resize(int ancho, int alto);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void llenarGrid();
    void irA(const QVariant& fecha);

    kv::production::CapturaProduccion m_captura;
    nText* ntxtSup;
    nLabel* nLabel2;
    nText* ntxtFecha;
    nBarra* nBarra1;
    nFrame* nFrame2;
    nGrid* nGrid1;
    nFrame* nFrame1;
    std::array<nText*, 11> ntext1{};
    nLabel* lblEmpleado;
    nLabel* nlblDatosemp;
    nLabel* nlblTurno;
    nLabel* nlblUserMod;
    nLabel* lblTot;
    nLabel* nLabel1;
    nLabel* nLabel3;
    nLabel* slblUsuario;
    nFrame* nFrame3;
    QSize m_tamDiseno; // the designed size, the least the window is laid out for
    int m_altoGrid = 0; // and the grid's height in it
    long m_empleadoEditado = 0;
    bool m_editando = false;
    bool m_cancelando = false;
};
