/*
 * Builds the option panel of the attendance window on top of VentanaReporte and runs
 * AsistenciaDiaria with what the user chose. The definition function feeds the base constructor,
 * and the constructor then adds the option boxes and closes with terminar(). On printing,
 * imprimir() copies the boxes into an options object, picks one of two report layouts by nCheck1
 * and gives the selection back to the window with devolver().
 */
#include "reports/daily/REP_ASISTENCIA.h"

#include "reports/daily/AsistenciaDiaria.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "core/ui/Constructor.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion dia_definicionAsistencia()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_ASISTENCIA");
    d.nombre = QStringLiteral("Reporte de Asistencia Diaria");
    d.cajas = AsistenciaDiaria::cajas();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.ordenes.append({QStringLiteral("CCTO-DEPTO"), AsistenciaDiaria::CctoDepto});
    d.periodo = true; // the weekly sheet is of the current payroll period
    return d;
}
} // namespace

REP_ASISTENCIA::REP_ASISTENCIA(QWidget* parent) : VentanaReporte(dia_definicionAsistencia(), parent)
{
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Imprimir sólo listado"));
    connect(nCheck1, &nCheck::Click, this, [this] { nCheck1_Click(); });
    const Lugar l = lugarOpcion();
    // The label starts 300 units inside the slot and gives up the same 300 in width, so its right
    // edge stays at l.x + l.w.
    nlblSemana = constructor().etiqueta(nFrame5, {"nlblSemana", "", l.x + 300, l.y, l.w - 300});
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Distribuir por nómina"));
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Usar turno de nómina"), QStringLiteral("REP_ASIST"));
    nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("Incluir checadas de comida"), QStringLiteral("REP_ASIST2"));
    nCheck5 = opcion(QStringLiteral("nCheck5"), QStringLiteral("Sólo totales"));
    terminar();
    // The caption is read once, at construction; nCheck1_Click() only switches visibility.
    nlblSemana->setCaption(periodo().nombre);
    nlblSemana->hide();
}

void REP_ASISTENCIA::nCheck1_Click()
{
    nlblSemana->setVisible(nCheck1->Value());
}

void REP_ASISTENCIA::imprimir()
{
    AsistenciaDiaria::Opciones o;
    o.sel = seleccion();
    o.sinNomina = nCheck2->Value();
    o.turnoNomina = nCheck3->Value();
    o.detallado = nCheck4->Value();
    o.soloTotales = nCheck5->Value();
    o.periodo = periodo().nombre;
    AsistenciaDiaria r;
    // Both entry points take the same options, so every field is filled before the branch.
    if (nCheck1->Value()) r.imprimirListado(o);
    else r.imprimir(o);
    devolver(o.sel);
    // The detailed layout is kept after every run.
    guardarOpcion(QStringLiteral("REP_ASIST2"), nCheck4->Value());
}

} // namespace kv::reports
