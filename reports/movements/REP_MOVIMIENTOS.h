#pragma once
// Window of the week's movements grid: the selection, status, order, the receipt layout, the
// error listing and the rows without punches; print runs MovimientosGrid (edition 123 its
// variant). Leaving any box keeps the period one week long.
#include "reports/frame/VentanaReporte.h"
#include "reports/movements/MovimientosGrid.h"

class nCheck;

namespace kv::reports {

class REP_MOVIMIENTOS : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_MOVIMIENTOS(QWidget* parent = nullptr);

    // The panel as the body reads it.
    MovimientosGrid::Opciones opciones() const;
    // The last day becomes the first day + 6.
    void ajustaSemana();

    nCheck* nCheck1 = nullptr;     // "Imprimir formato recibo"
    nCheck* detalle = nullptr;     // nChK1(0) "Detalle"
    nCheck* soloErrores = nullptr; // nChK1(1) "Sólo errores"
    nCheck* SinCheck = nullptr;    // "Imprimir renglones sin checada"
    nCheck* nCheck3 = nullptr;     // "Usar turno de nómina"

protected:
    void imprimir() override;

private:
    void nChK1_Click(int indice);
};

} // namespace kv::reports
