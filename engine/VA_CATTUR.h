#pragma once
// The shift catalogue window: create, change, copy, print and delete the shifts of
// [CATALOGO TURNOS]. The record bar browses the catalogue and loads the bound fields; the
// window loads and saves the rest, and the weekday schedules are edited a row at a time in a
// seven-row grid through a frame of editors that moves over the edited row.
#include <QHash>
#include <QWidget>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nTabStrip;
class nText;
class nRecordset;

class VA_CATTUR : public QWidget {
    Q_OBJECT
public:
    explicit VA_CATTUR(QWidget* parent = nullptr);

    // Record bar events.
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Baja(bool& cancel);
    void nBarra1_Imprimir();

    // The weekday grid: start a row edit, the editors' validation, leaving the row, F3, delete.
    bool editarRenglon(long row);
    void nText2_Validar(int index, QVariant& valor, bool& cancel);
    void terminarRenglon();  // the end-of-row editor gained the focus
    void cancelarRenglon();  // the start-of-row editor gained the focus (or the row was left)
    void grdDetalle_KeyDown(int keyCode);
    void grdDetalle_Delete(long row, bool& cancel);
    void nButton5_Click();   // "Calcular hras."
    void nCopiar_Click();
    // A click on a check box, as the user makes it (the box is toggled first).
    void click(nCheck* box);

    int correcciones() const { return m_correcciones; }
    bool entradaCambiada() const { return m_entradaCambiada; }

    // controls, for tests
    nBarra* barra() const { return m_barra; }
    nGrid* grid() const { return m_grid; }
    nText* editor(int index) const { return m_ed[index]; }
    nText* campo(int index) const;   // nText1(index)
    nCheck* check(int number) const; // nCheckN (nCheck1(0)/(1) are 100/101)
    nLabel* etiquetaAlta() const { return m_alta; }
    nLabel* total() const { return m_total; }
    nLabel* totalPago() const { return m_totalPago; }
    nText* tipoTurno() const { return m_tipo; }
    nText* domingo() const { return m_domingo; }
    nText* opcDias() const { return m_opcDias; }
    nButton* copiar() const { return m_copiar; }
    nButton* calcular() const { return m_calcular; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nCheck* nuevoCheck(QWidget* parent, int number, const QString& caption, int x, int y, int w, int h = 255);
    double horasRenglon(long row) const;
    double horasEditores() const;
    void recalculaEditor();
    void recalculaTotal();
    void habilitaTolerancias();

    nBarra* m_barra;
    nLabel* m_alta;
    nTabStrip* m_tabs;
    nText* m_text1[29] = {};
    nText* m_tipo;
    nText* m_domingo;
    nText* m_opcDias;
    nGrid* m_grid;
    nFrame* m_captura;
    nText* m_ed[9];
    nButton* m_copiar;
    nButton* m_calcular;
    nLabel* m_total;
    nLabel* m_totalPago;
    QHash<int, nCheck*> m_checks;
    bool m_entradaCambiada = false;
    int m_correcciones = 0;
    bool m_cancelando = false;
};
