#pragma once
// "Reporte general de movimientos": the period, the selections, the day conditions to mark
// ("Desglose"), detail or totals, the printed grid or the spreadsheet layout and the marks'
// options; print runs GraficoGeneral (edition 812 its own layout).
#include "reports/frame/VentanaReporte.h"
#include "reports/grids/GraficoGeneral.h"

#include <array>

class nCheck;
class nText;

namespace kv::reports {

class REP_GRAFICOGRAL : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_GRAFICOGRAL(QWidget* parent = nullptr);

    // The panel's values as the report reads them.
    GraficoGeneral::Opciones opciones() const;
    // Checks the clicked box of a pair and clears the other: "Detalle"/"Totales" (nCheck2) and
    // "Formato para impresora"/"Formato para Excel" (nCheck7).
    void nCheck2_Click(int index);
    void nCheck7_Click(int index);

    std::array<nCheck*, GraficoGeneral::kDesglose> nCheck1{};
    std::array<nCheck*, 2> nCheck2{};
    std::array<nCheck*, 2> nCheck7{};
    nCheck* nCheck3 = nullptr; // "Usar turno de nómina"
    nCheck* nCheck4 = nullptr; // "Marcar retardos con la letra 'R'"
    nCheck* nCheck5 = nullptr; // "Total de permisos especiales"
    nCheck* nCheck6 = nullptr; // "Marcar checada incompleta con "
    nText* nCaracter = nullptr;
    nText* nAgrupador = nullptr;
    nText* nText2 = nullptr;   // special-permit concept
    nText* nText1 = nullptr;   // minimum absences; disabled

protected:
    void imprimir() override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace kv::reports
