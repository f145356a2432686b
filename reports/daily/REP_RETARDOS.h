#pragma once
// The daily lateness report window: the frame's boxes, the threshold "Retardos mayores a:", the
// order boxes "Numérico :", "Alfabético :", "Departamental" and the hidden selection control that
// lends the run its group totals. Edition 751 runs its own body.
#include "reports/frame/VentanaReporte.h"

class ctlSeleccion;

namespace kv::reports {

class REP_RETARDOS : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_RETARDOS(QWidget* parent = nullptr);

    nText* nText1 = nullptr;
    nCheck* nChK2[3] = {};
    ctlSeleccion* ctlSeleccion1 = nullptr;
    // The chosen order: the index of the last order box clicked (0 at load).
    int orden() const { return m_orden; }
    void nChK2_Click(int indice);

protected:
    void imprimir() override;

private:
    int m_orden = 0;
};

} // namespace kv::reports
