/*
 * Builds the window that checks movements and accesses, and passes its choices to NoValidas. The
 * constructor creates the options, calls terminar(), sets a single report entry and the title,
 * then loads the stored order, valid-movements and totals settings. Handlers are connected after
 * these values are in place, so loading them does not trigger the handlers. Printing copies the
 * panel into the options, runs the report and returns the selection to the boxes.
 */
#include "reports/movements/REP_NOVALIDAS.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "reports/daily/ComunDiarios.h"
#include "reports/movements/NoValidas.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion nvDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_NOVALIDAS");
    d.nombre = QStringLiteral("Verificador de movimientos y accesos");
    d.seleccionCaption = QStringLiteral("Verificador de movimientos y de accesos");
    d.cajas = NoValidas::cajas();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.estatus = false; // current and discharged employees alike
    d.periodo = true;
    return d;
}
} // namespace

REP_NOVALIDAS::REP_NOVALIDAS(QWidget* parent) : VentanaReporte(nvDefinicion(), parent)
{
    detalle = opcion(QStringLiteral("nChK1(0)"), QStringLiteral("Detalle"));
    soloErrores = opcion(QStringLiteral("nChK1(1)"), QStringLiteral("Sólo errores"));
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Imprimir formato recibo"));
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Incluir movimientos válidos"));
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Usar turno de nómina"));
    nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("Imprimir total de tiempo laborado"));
    SinCheck = opcion(QStringLiteral("SinCheck"), QStringLiteral("Imprimir renglones sin checada"));
    terminar();
    nText* reporte = stxt(layoutM::Reporte);
    // The list is emptied first so that this window's report is the one entry, and position 1 is
    // sure to be it.
    reporte->Clear();
    reporte->AddItem(QStringLiteral("Reporte de movimientos y accesos"), 1, 1);
    reporte->setListIndex(1);
    stxt(layoutM::Titulo)->setText(QStringLiteral("Verificador de movimientos y accesos"));
    NoValidas::Opciones o;
    NoValidas::leeOpciones(RutinasAsistencia::RegisterGet(QStringLiteral("REP_NOVALI")), o);
    txtOrden->setListIndex(o.sel.orden);
    nCheck2->setValue(o.incluirValidas);
    nCheck4->setValue(o.totales);
    // Totals and the choice of valid movements do not go together, so a stored totals tick must
    // lock the other box at once; the handler below covers later clicks only.
    nCheck2->setEnabled(!o.totales);
    detalle->setValue(true);
    connect(detalle, &nCheck::Click, this, [this] { nChK1_Click(0); });
    connect(soloErrores, &nCheck::Click, this, [this] { nChK1_Click(1); });
    connect(nCheck4, &nCheck::Click, this, [this] { nCheck2->setEnabled(!nCheck4->Value()); });
}

// The index is the position in par, so the array and the two connections must keep the same order.
// The title follows the clicked box and replaces the one set on opening.
void REP_NOVALIDAS::nChK1_Click(int indice)
{
    nCheck* const par[] = {detalle, soloErrores};
    marcaExclusiva(par, indice);
    stxt(layoutM::Titulo)->setText(indice == 1 ? QStringLiteral("Verificador de movimientos (Sólo errores)")
                                               : QStringLiteral("Verificador de movimientos"));
}

void REP_NOVALIDAS::imprimir()
{
    NoValidas::Opciones o;
    o.sel = seleccion();
    o.soloErrores = soloErrores->Value();
    o.recibo = nCheck1->Value();
    // Read even while the box is disabled: locking it does not clear its tick, so the body can
    // receive this flag together with totales.
    o.incluirValidas = nCheck2->Value();
    o.turnoNomina = nCheck3->Value();
    o.totales = nCheck4->Value();
    o.sinChecada = SinCheck->Value();
    NoValidas().imprimir(o);
    devolver(o.sel);
}

} // namespace kv::reports
