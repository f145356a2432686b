/*
 * Runs TotalesTurno from a window without option controls of its own: the constructor goes
 * straight to terminar(), and imprimir() passes the selection through a new options object and
 * returns it with devolver().
 */
#include "reports/daily/REP_TOTALESTURNO.h"

#include "reports/daily/TotalesTurno.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion dia_definicionTotales()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_TOTALESTURNO");
    d.nombre = QStringLiteral("Reporte totales por turno");
    d.cajas = TotalesTurno::cajas();
    d.estatus = false;
    d.seleccionCaption = QStringLiteral("Selección :");
    return d;
}
} // namespace

REP_TOTALESTURNO::REP_TOTALESTURNO(QWidget* parent) : VentanaReporte(dia_definicionTotales(), parent)
{
    terminar();
}

void REP_TOTALESTURNO::imprimir()
{
    TotalesTurno::Opciones o;
    o.sel = seleccion();
    TotalesTurno r;
    r.imprimir(o);
    devolver(o.sel);
}

} // namespace kv::reports
