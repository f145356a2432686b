#pragma once
// The annual balances: the report of a year's balances, an employee's balances with the
// incidences charged to each kind (edited row by row), the yearly opening of economic time and
// the import of balances from a comma-separated file.
#include "attendance/SaldosAnuales.h"

#include <QWidget>

class nButton;
class nFrame;
class nGrid;
class nLabel;
class nNavigation;
class nTabStrip;
class nText;

class ES_TORVEX_SALDOS : public QWidget {
    Q_OBJECT
public:
    explicit ES_TORVEX_SALDOS(QWidget* parent = nullptr);

    nTabStrip* nTabStrip1;
    // Report tab: selection texts 0 "Turno:", 1 "No. de empleado:", 2 "Clase lab:", 4 "Depto.",
    // 5 "Centro de costo:", 8 "Nómina"; 6 supervisor, 7 balance kind, 14/15 additional data,
    // 3 the title.
    nText* stxt[16] = {};
    nText* Combo1;   // "Imprimir": Todos, Vigentes, Bajas
    nText* txtOrden;
    nText* txtAnio;
    // Maintenance tab.
    nText* nText2;   // employee
    nText* ntext1;   // year shown
    nGrid* nGrid1;   // balances
    nGrid* nGrid2;   // incidences charged to the row's kind
    nText* nEdit[8] = {}; // row editor: 0 and 7 guards, 1 kind, 2..6 amounts
    // Generation tab.
    nText* nText3;   // year
    nText* nText5;   // "Desde"
    nText* nText6;   // "Hasta"
    nButton* nButton2;
    // Import panel.
    nButton* nButton1; // "Importa saldos"
    nFrame* Frame3;
    nText* nText4;
    nLabel* nLabel2;
    nLabel* Label2;
    nButton* nButton7;
    nNavigation* nNavigation1;

    void fillSaldos();
    void fillDetalle();
    bool Reporte();
    bool GenerarSaldos();
    bool importarArchivo();
    void contarArchivo();
    // The year field of the generation tab: a year above 2000 sets Desde and Hasta to its
    // first and last day.
    void anioGeneracion(int anio);
    // Kind refused when another balance row shows it.
    bool tipoRepetido(int tipo, long fila) const;
    // Writes the editor's row back to the grid and the table (when something changed).
    bool terminarRenglon();
    void cancelarRenglon();

protected:
    // The window leaves the navigation history when it closes.
    void closeEvent(QCloseEvent* e) override;

private:
    void cargarAnios(nText* combo);
    long empleado() const;
    void recalcular();
    long m_fila = 0;
    long m_empleado = 0;
};
