#pragma once
// Window of the permits verifier: permits, sanctions or partial absences of a period.
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_PERMISOS : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_PERMISOS(QWidget* parent = nullptr);

protected:
    void imprimir() override;

private:
    void nCheck1_Click(int n);
};

} // namespace kv::reports
