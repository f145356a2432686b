/*
 * Collects a threshold in minutes and one of three orders, and runs RetardosDiarios with them. The
 * order boxes exclude one another through nChK2_Click(), which also records the order in m_orden.
 * Each run borrows the window's selection control for its totals, and afterwards the dates it
 * settled on are written into the two date boxes.
 */
#include "reports/daily/REP_RETARDOS.h"

#include "reports/daily/ComunDiarios.h"
#include "reports/daily/RetardosDiarios.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"
#include "core/ui/ctlSeleccion.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion dia_definicionRetardos()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_RETARDOS");
    d.nombre = QStringLiteral("Reporte de retardos diarios ");
    d.cajas = RetardosDiarios::cajas();
    return d;
}
} // namespace

REP_RETARDOS::REP_RETARDOS(QWidget* parent) : VentanaReporte(dia_definicionRetardos(), parent)
{
    const Lugar l = lugarOpcion();
    nText1 = constructor().texto(nFrame5, {"nText1", nText::numeros, "Retardos mayores a:", 1900, l.x, l.y, 2700, 4});
    constructor().etiqueta(nFrame5, {"Label2", "minutos", l.x + 2800, l.y, 800});
    const char* const captions[] = {"Numérico :", "Alfabético :", "Departamental"};
    for (int i = 0; i < 3; ++i) {
        nChK2[i] = opcion(QStringLiteral("nChK2(%1)").arg(i), QString::fromUtf8(captions[i]));
        // The index is captured by value: the loop variable is gone by the time a click arrives.
        connect(nChK2[i], &nCheck::Click, this, [this, i] { nChK2_Click(i); });
    }
    nChK2[0]->setValue(true);
    // A run keeps a bare pointer to this control, so it has to outlive each RetardosDiarios made
    // in imprimir().
    ctlSeleccion1 = totalesOcultos(this, QStringLiteral("REP_RETARDOS"));
    terminar();
}

void REP_RETARDOS::nChK2_Click(int indice)
{
    marcaExclusiva(nChK2, indice);
    // The box positions match RetardosDiarios::Orden (0 Numerico, 1 Alfabetico, 2 Departamental),
    // so the index needs no mapping.
    m_orden = indice;
}

void REP_RETARDOS::imprimir()
{
    RetardosDiarios::Opciones o;
    o.sel = seleccion();
    o.minutos = int(RutinasAsistencia::dval(nText1->Text().toString()));
    o.orden = m_orden;
    o.departamental = nChK2[2]->Value();
    RetardosDiarios r(ctlSeleccion1);
    r.imprimir(o, RetardosDiarios::cuerpo(Insta::swEmpresa));
    devolver(o.sel);
    // The run completes and orders the dates.
    stxt(RetardosDiarios::Desde)->setText(o.sel.desde.isValid() ? QVariant(o.sel.desde) : QVariant(QString()));
    stxt(RetardosDiarios::Hasta)->setText(o.sel.hasta.isValid() ? QVariant(o.sel.hasta) : QVariant(QString()));
}

} // namespace kv::reports
