/*
 * Builds the window of the weekly movements grid and passes its choices to MovimientosGrid. The
 * constructor creates the options, calls terminar(), restores the stored order and two of the
 * boxes, and connects its handlers last. The end date is locked and follows the start date through
 * ajustaSemana(), which runs on opening for long periods and again when focus leaves a selection
 * box. Printing reads the panel through opciones() and then writes the selection back.
 */
#include "reports/movements/REP_MOVIMIENTOS.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "reports/daily/ComunDiarios.h"

#include <QApplication>

namespace kv::reports {

namespace {
VentanaReporte::Definicion mgDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_MOVIMIENTOS");
    d.nombre = QStringLiteral("Semana de movimientos");
    d.cajas = MovimientosGrid::cajas();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_MOVIMIENTOS::REP_MOVIMIENTOS(QWidget* parent) : VentanaReporte(mgDefinicion(), parent)
{
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Imprimir formato recibo"));
    detalle = opcion(QStringLiteral("nChK1(0)"), QStringLiteral("Detalle"));
    soloErrores = opcion(QStringLiteral("nChK1(1)"), QStringLiteral("Sólo errores"));
    SinCheck = opcion(QStringLiteral("SinCheck"), QStringLiteral("Imprimir renglones sin checada"));
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Usar turno de nómina"));
    terminar();

    nText* reporte = stxt(layoutM::Reporte);
    reporte->Clear();
    reporte->AddItem(QStringLiteral("Reporte de movimientos"), 1, 1);
    reporte->setListIndex(1);
    stxt(layoutM::Titulo)->setMaxLength(40);
    // The user cannot edit the last day; ajustaSemana() derives it from the first.
    stxt(layoutM::Hasta)->setEnabledProperty(false);
    // A long payroll period opens as its first week.
    const QDate desde = fechaDe(stxt(layoutM::Desde)), hasta = fechaDe(stxt(layoutM::Hasta));
    // Six days apart is seven days counting both ends. A period from the 1st to the 15th opens as
    // the 1st to the 7th, while one from the 1st to the 5th opens unchanged.
    if (desde.isValid() && hasta.isValid() && desde.daysTo(hasta) >= 6) ajustaSemana();
    MovimientosGrid::Opciones o;
    MovimientosGrid::leeOpciones(RutinasAsistencia::RegisterGet(QStringLiteral("REP_MOVSEM")), o);
    txtOrden->setListIndex(o.sel.orden);
    SinCheck->setValue(o.sinChecada);
    nCheck1->setValue(o.recibo);
    detalle->setValue(true);
    Combo1->AddItem(QStringLiteral("Vigentes y Bajas en el periodo"), MovimientosGrid::VigentesYBajasPeriodo,
                    MovimientosGrid::VigentesYBajasPeriodo);

    // Connected after the initial tick of "Detalle", so that tick cannot reach nChK1_Click() and
    // replace the title.
    connect(detalle, &nCheck::Click, this, [this] { nChK1_Click(0); });
    connect(soloErrores, &nCheck::Click, this, [this] { nChK1_Click(1); });
    // Leaving any selection box keeps the period one week long.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget*) {
        // Focus may have been in a widget nested inside the box, so the search climbs the parents
        // until a name matches. It also ends at this window or at a null parent, and a null antes
        // skips it.
        for (QWidget* w = antes; w && w != this; w = w->parentWidget())
            if (w->objectName().startsWith(QLatin1String("stxt("))) {
                ajustaSemana();
                return;
            }
    });
}

// A start on 3 March gives an end on 9 March. An invalid or empty start leaves the end as it is.
void REP_MOVIMIENTOS::ajustaSemana()
{
    const QDate desde = fechaDe(stxt(layoutM::Desde));
    if (desde.isValid()) stxt(layoutM::Hasta)->setText(desde.addDays(6));
}

void REP_MOVIMIENTOS::nChK1_Click(int indice)
{
    // The array order must match the indices passed by the connections: 0 is "Detalle", 1 is "Sólo
    // errores".
    nCheck* const par[] = {detalle, soloErrores};
    marcaExclusiva(par, indice);
    stxt(layoutM::Titulo)->setText(indice == 1 ? QStringLiteral("Verificador de movimientos (Sólo errores)")
                                               : QStringLiteral("Verificador de movimientos"));
}

MovimientosGrid::Opciones REP_MOVIMIENTOS::opciones() const
{
    MovimientosGrid::Opciones o;
    o.sel = seleccion();
    o.recibo = nCheck1->Value();
    o.soloErrores = soloErrores->Value();
    o.sinChecada = SinCheck->Value();
    o.turnoNomina = nCheck3->Value();
    return o;
}

void REP_MOVIMIENTOS::imprimir()
{
    MovimientosGrid::Opciones o = opciones();
    MovimientosGrid().imprimir(o);
    devolver(o.sel);
}

} // namespace kv::reports
