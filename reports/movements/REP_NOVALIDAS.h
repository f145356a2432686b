#pragma once
// Window of the valid and invalid punches listing.
#include "reports/frame/VentanaReporte.h"

namespace kv::reports {

class REP_NOVALIDAS : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_NOVALIDAS(QWidget* parent = nullptr);

    nCheck* detalle = nullptr;     // nChK1(0) "Detalle"
    nCheck* soloErrores = nullptr; // nChK1(1) "Sólo errores"
    nCheck* nCheck1 = nullptr;     // "Imprimir formato recibo"
    nCheck* nCheck2 = nullptr;     // "Incluir movimientos válidos"
    nCheck* nCheck3 = nullptr;     // "Usar turno de nómina"
    nCheck* nCheck4 = nullptr;     // "Imprimir total de tiempo laborado"
    nCheck* SinCheck = nullptr;    // "Imprimir renglones sin checada"

protected:
    void imprimir() override;

private:
    void nChK1_Click(int indice);
};

} // namespace kv::reports
