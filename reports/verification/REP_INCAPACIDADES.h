#pragma once
// Window of the incapacities verifier. Its date filter and "Usuarios" are kept per user.
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_INCAPACIDADES : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_INCAPACIDADES(QWidget* parent = nullptr);
    nText* filtroFecha = nullptr; // stxt(7)

protected:
    void imprimir() override;

private:
    void nCheck1_Click(int n);
};

} // namespace kv::reports
