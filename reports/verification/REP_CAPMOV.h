#pragma once
// Window of the pre-payroll movements verifier (program id REP_CAPMOVTOS).
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_CAPMOV : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_CAPMOV(QWidget* parent = nullptr);

protected:
    void imprimir() override;
};

} // namespace kv::reports
