#pragma once
// Window of the vacations verifier; edition 751 prints its own body.
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_VACACIONES : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_VACACIONES(QWidget* parent = nullptr);
    nCheck* nChK2_0 = nullptr; // "Impresión compacta"

protected:
    void imprimir() override;
};

} // namespace kv::reports
