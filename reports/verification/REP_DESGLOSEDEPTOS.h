#pragma once
// Window of the departmental breakdown verifier (program id REP_DESGLOSEDEPTO).
#include "reports/verification/VentanaVerificacion.h"

namespace kv::reports {

class REP_DESGLOSEDEPTOS : public VentanaVerificacion {
    Q_OBJECT
public:
    explicit REP_DESGLOSEDEPTOS(QWidget* parent = nullptr);

protected:
    void imprimir() override;
};

} // namespace kv::reports
