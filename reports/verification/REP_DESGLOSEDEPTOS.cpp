/*
 * Runs the departmental breakdown for the chosen period, document and concept. It uses the capture
 * boxes of the base window, and after the run it writes the options back to the panel.
 */
#include "reports/verification/REP_DESGLOSEDEPTOS.h"

#include "controls/nText.h"
#include "reports/verification/VerificadorDesglose.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion desgloseDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_DESGLOSEDEPTO");
    d.nombre = QStringLiteral("Reporte de desglose por depto");
    d.cajas = VentanaVerificacion::cajasCaptura();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_DESGLOSEDEPTOS::REP_DESGLOSEDEPTOS(QWidget* parent) : VentanaVerificacion(desgloseDefinicion(), parent)
{
    terminar();
    // Set after terminar(), so the window bar shows this text and not the name in the definition.
    setWindowTitle(QStringLiteral("Verificador de desglose x deptos"));
    // The status list starts at the "all" entry.
    Combo1->setListIndex(verif::Todos);
}

void REP_DESGLOSEDEPTOS::imprimir()
{
    VerificadorDesglose::Opciones o;
    toma(o);
    o.documento = stxt(kDocto)->Text().toString();
    o.concepto = stxt(kConcepto)->Text().toString();
    VerificadorDesglose().imprimir(o);
    stxt(kDocto)->setText(o.documento);
    stxt(kConcepto)->setText(o.concepto);
    devuelve(o);
}

} // namespace kv::reports
