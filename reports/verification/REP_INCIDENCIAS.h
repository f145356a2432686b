#pragma once
// Window of the special permits verifier.
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_INCIDENCIAS : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_INCIDENCIAS(QWidget* parent = nullptr);
    nText* nText2 = nullptr; // "Permiso especial"

protected:
    void imprimir() override;
};

} // namespace kv::reports
