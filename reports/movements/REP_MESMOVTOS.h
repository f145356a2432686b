#pragma once
// "Reporte general de movimientos.": the monthly movements grid's panel (period of at most 31
// days, selection, account, grouper, special permit, absence mark, detail or totals and the
// printing options); print runs MesMovimientos.
#include "reports/frame/VentanaReporte.h"
#include "reports/movements/MesMovimientos.h"

#include <array>

class nCheck;
class nText;

namespace kv::reports {

class REP_MESMOVTOS : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_MESMOVTOS(QWidget* parent = nullptr);

    // The panel as the body reads it.
    MesMovimientos::Opciones opciones() const;
    // "Detalle" and "Totales": the clicked one ticked, the other cleared.
    void nCheck2_Click(int index);

    nText* nText4_3 = nullptr;    // the account "Departamento"
    nText* nAgrupador = nullptr;  // "Agrupador:"
    nText* nText2 = nullptr;      // "Permiso especial:"
    nText* nCaracter = nullptr;   // "Marcar falta con:"
    std::array<nCheck*, 2> nCheck2{}; // "Detalle", "Totales"
    nCheck* nCheck3 = nullptr;    // "Usar turno de nómina"
    nCheck* nCheck1 = nullptr;    // "Imprimir checadas de comida"
    nCheck* nCheck6 = nullptr;    // "Restar el tiempo de comida"
    nCheck* nCheck7 = nullptr;    // "Imprimir solo el primer renglón"
    nCheck* nCheck5 = nullptr;    // "Total de permisos especiales"
    nCheck* nCheck4 = nullptr;    // "Marcar retardos con la letra 'R'"

protected:
    void imprimir() override;

private:
    int m_ordenLeido = -1;
};

} // namespace kv::reports
