/*
 * Sets up the selection window of the production listing, turns what its boxes hold into the run's
 * options and starts the run. The boxes come from the same Produccion::cajas() that the options
 * are built on, so box numbers mean the same on both sides.
 */
#include "reports/hours/ProduccionVentana.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/ui/Constructor.h"

namespace kv::reports {

namespace {

VentanaReporte::Definicion pro_definicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_PRODUCCCION");
    d.nombre = QStringLiteral("Reporte de producción");
    d.cajas = Produccion::cajas();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.adicionales = false;
    return d;
}

} // namespace

REP_PRODUCCCION::REP_PRODUCCCION(QWidget* parent) : VentanaReporte(pro_definicion(), parent)
{
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Usar siempre el turno de nómina"), QStringLiteral("REP_ASIST"));
    // The caption takes 700 and the value starts at 750, a gap of 50; l.w - 750 keeps the right
    // edge at l.x + l.w.
    const Lugar l = lugarOpcion();
    nLabel2 = constructor().etiqueta(nFrame5, {QStringLiteral("nLabel2"), QStringLiteral("Fecha:"), l.x, l.y, 700});
    nlblSemana = constructor().etiqueta(nFrame5, {QStringLiteral("nlblSemana"), QString(), l.x + 750, l.y, l.w - 750});
    terminar();
    // The dates stay on today; the label names the current payroll period.
    const PeriodoActual p = periodoActual();
    if (p.encontrado) nlblSemana->setCaption(p.nombre);
}

Produccion::Opciones REP_PRODUCCCION::opciones() const
{
    Produccion::Opciones o;
    o.sel = seleccion();
    o.turnoNomina = nCheck3->Value();
    return o;
}

void REP_PRODUCCCION::imprimir()
{
    Produccion::Opciones o = opciones();
    // The run may change the selection it gets by reference, so the same object goes back to the
    // boxes.
    Produccion().imprimir(o);
    devolver(o.sel);
}

} // namespace kv::reports
