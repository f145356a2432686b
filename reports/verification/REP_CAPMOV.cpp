/*
 * Runs the pre-payroll capture report for the chosen period, document and concept. toma() fills
 * the common options, imprimir() adds the two capture boxes, and after the run everything is
 * written back to the panel.
 */
#include "reports/verification/REP_CAPMOV.h"

#include "controls/nText.h"
#include "reports/verification/VerificadorMovimientosPrenomina.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion capmovDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_CAPMOVTOS");
    d.nombre = QStringLiteral("Reporte de Captura de Prenómina");
    d.cajas = VentanaVerificacion::cajasCaptura();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_CAPMOV::REP_CAPMOV(QWidget* parent) : VentanaVerificacion(capmovDefinicion(), parent)
{
    terminar();
}

void REP_CAPMOV::imprimir()
{
    VerificadorMovimientosPrenomina::Opciones o;
    toma(o);
    o.documento = stxt(kDocto)->Text().toString();
    o.concepto = stxt(kConcepto)->Text().toString();
    VerificadorMovimientosPrenomina().imprimir(o);
    // Shows the document and concept as the report left them, in case it changed them.
    stxt(kDocto)->setText(o.documento);
    stxt(kConcepto)->setText(o.concepto);
    devuelve(o);
}

} // namespace kv::reports
