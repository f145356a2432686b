#pragma once
// Window of the incidences report.
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_AUSMOVTOS : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_AUSMOVTOS(QWidget* parent = nullptr);

protected:
    void imprimir() override;
};

} // namespace kv::reports
