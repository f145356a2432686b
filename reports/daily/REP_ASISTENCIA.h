#pragma once
// The daily attendance window: the frame's boxes, the order with "CCTO-DEPTO", the weekly sheet
// instead of the day ("Imprimir sólo listado", with the current period's name), the payroll
// level, the payroll shift (stored), the detailed layout (stored after each run) and "Sólo totales".
#include "reports/frame/VentanaReporte.h"

class nLabel;

namespace kv::reports {

class REP_ASISTENCIA : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_ASISTENCIA(QWidget* parent = nullptr);

    nCheck* nCheck1 = nullptr; // "Imprimir sólo listado"
    nCheck* nCheck2 = nullptr; // "Distribuir por nómina"
    nCheck* nCheck3 = nullptr; // "Usar turno de nómina"
    nCheck* nCheck4 = nullptr; // "Incluir checadas de comida"
    nCheck* nCheck5 = nullptr; // "Sólo totales"
    nLabel* nlblSemana = nullptr;
    void nCheck1_Click();

protected:
    void imprimir() override;
};

} // namespace kv::reports
