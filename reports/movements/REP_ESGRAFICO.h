#pragma once
// "Reporte semanal de movimientos": the week, the cut-off day, the selection, the account whose
// department joins the selection, the minimum overtime interval and the day symbols; print runs
// MovimientosSemanales.
#include "reports/frame/VentanaReporte.h"
#include "reports/movements/MovimientosSemanales.h"

#include <array>

class nCheck;
class nText;

namespace kv::reports {

class REP_ESGRAFICO : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_ESGRAFICO(QWidget* parent = nullptr);

    // The panel as the body reads it.
    MovimientosSemanales::Opciones opciones() const;

    void nCheck1_Click();
    void nCheck2_Click();
    void nCheck4_Click();

    nText* txtDia = nullptr;   // "Corte al:"
    nText* nText4_3 = nullptr; // the account "Departamento"
    nText* nText1 = nullptr;   // minimum overtime interval, minutes
    std::array<nText*, MovimientosSemanales::kSimbolos> nText2{};
    nCheck* nCheck1 = nullptr; // "Indicar asistencia con el número del turno."
    nCheck* nCheck2 = nullptr; // "Usar clave de P. especial"
    nCheck* nCheck3 = nullptr; // "Usar turno de nómina"
    nCheck* nCheck4 = nullptr; // "Usar descripción corta"

protected:
    void imprimir() override;
    void alCerrar() override;

private:
    int m_ordenLeido = -1;
    int m_minminLeido = 0;
};

} // namespace kv::reports
