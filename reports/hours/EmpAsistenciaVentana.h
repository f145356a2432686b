#pragma once
// The window of the punches of people outside the payroll (REP_EMPASISTENCIA) on the report
// frame: the person numbers, the period, the order ("Numérico", "Alfabético", "Fecha", the last
// run's kept under REP_EMPASIS) and the "Detalle" / "Sólo errores" pair. Edition 31 prints the
// attendance sheets instead of the listing.
#include "reports/frame/VentanaReporte.h"
#include "reports/hours/EmpAsistencia.h"

class nCheck;

namespace kv::reports {

class REP_EMPASISTENCIA : public VentanaReporte {
    Q_OBJECT
public:
    explicit REP_EMPASISTENCIA(QWidget* parent = nullptr);
    nCheck* nChK1[2] = {};     // "Detalle", "Sólo errores"
    nCheck* SinCheck = nullptr; // "Imprimir renglones sin checada"
    EmpAsistencia::Opciones opciones() const;

protected:
    void imprimir() override;
};

} // namespace kv::reports
