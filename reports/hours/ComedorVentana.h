#pragma once
// The canteen consumption window (REP_COMEDOR) on the report frame: the kind in stxt(0), the
// detail/totals pair and the meal checks that count in the kind with three meals.
#include "reports/frame/VentanaReporte.h"
#include "reports/hours/Comedor.h"

class nCheck;

namespace kv::reports {

class REP_COMEDOR : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_COMEDOR(QWidget* parent = nullptr);
    nCheck* nChK2[2] = {};   // "Detalle :", "Totales :"
    nCheck* nCheck1[3] = {}; // "Desayuno", "Comida", "Cena"
    Comedor::Opciones opciones() const;

protected:
    void imprimir() override;
    void alCerrar() override;

private:
    void stxt_Click();
};

} // namespace kv::reports
