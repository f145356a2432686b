/*
 * Offers the orders and report levels of the combined lateness and absence report and passes them
 * to RetardosFaltas, together with a selection control lent for the totals. The constructor
 * creates the controls and ends with terminar(). The level boxes exclude one another through
 * nChK2_Click(), and imprimir() fills the options, runs the report and hands the selection back.
 */
#include "reports/daily/REP_RETARDOS_FALTAS.h"

#include "reports/daily/RetardosFaltas.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/ui/Constructor.h"
#include "core/ui/ctlSeleccion.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion dia_definicionRetardosFaltas()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_RETARDOS_FALTAS");
    d.nombre = QStringLiteral("Reporte de retardos diarios ");
    d.cajas = cajasAusencias();
    d.adicionales = false;
    d.seleccionCaption = QStringLiteral("Selección :");
    return d;
}
} // namespace

REP_RETARDOS_FALTAS::REP_RETARDOS_FALTAS(QWidget* parent) : VentanaReporte(dia_definicionRetardosFaltas(), parent)
{
    const Lugar l = lugarOpcion();
    txtDesglose = constructor().texto(nFrame5, {"txtDesglose", nText::ComboList, "Desglose:", 1100, l.x, l.y, l.w});
    int n = 0;
    // The increment comes before AddItem(), so the four orders are numbered 1 to 4.
    for (const char* t : {"Numérico", "Alfabético", "Departamental", "Departamental, CC"}) ++n, txtDesglose->AddItem(QString::fromUtf8(t), n, n);
    txtDesglose->setListIndex(1);
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Distribuir por nómina"));
    const char* const captions[] = {"Detalle:", "Totales:", "Detalle y totales"};
    for (int i = 0; i < 3; ++i) {
        nChK2[i] = opcion(QStringLiteral("nChK2(%1)").arg(i), QString::fromUtf8(captions[i]));
        connect(nChK2[i], &nCheck::Click, this, [this, i] { nChK2_Click(i); });
    }
    nChK2[0]->setValue(true);
    ctlSeleccion1 = totalesOcultos(this, QStringLiteral("REP_RETARDOS_FALTAS"));
    terminar();
}

void REP_RETARDOS_FALTAS::nChK2_Click(int indice)
{
    marcaExclusiva(nChK2, indice);
}

void REP_RETARDOS_FALTAS::imprimir()
{
    RetardosFaltas::Opciones o;
    o.sel = seleccion();
    const int d = txtDesglose->ListIndex();
    // An index outside the enum's range becomes Numerico.
    o.desglose = d >= RetardosFaltas::Numerico && d <= RetardosFaltas::DepartamentalCC ? d : RetardosFaltas::Numerico;
    o.sinNomina = nCheck2->Value();
    // Only the third box is read; with either of the other two checked, this is false.
    o.detalleYTotales = nChK2[2]->Value();
    RetardosFaltas r(ctlSeleccion1);
    r.imprimir(o);
    devolver(o.sel);
}

} // namespace kv::reports
