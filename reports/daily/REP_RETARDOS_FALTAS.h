#pragma once
// The daily lateness and absence window: the frame's boxes without additional data, the order
// "Desglose:", "Distribuir por nómina", the report level boxes of which "Detalle y totales" adds
// the group totals, and the hidden selection control that lends the run its totals engine.
#include "reports/frame/VentanaReporte.h"

class ctlSeleccion;

namespace kv::reports {

class REP_RETARDOS_FALTAS : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_RETARDOS_FALTAS(QWidget* parent = nullptr);

    nText* txtDesglose = nullptr;
    nCheck* nCheck2 = nullptr;
    nCheck* nChK2[3] = {};
    ctlSeleccion* ctlSeleccion1 = nullptr;
    void nChK2_Click(int indice);

protected:
    void imprimir() override;
};

} // namespace kv::reports
