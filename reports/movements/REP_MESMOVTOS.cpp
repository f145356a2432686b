/*
 * Builds the panel of the monthly movements grid, restores its saved choices and runs
 * MesMovimientos with what the user leaves on it. The constructor takes a place for each control,
 * calls terminar() once they all exist, and only then fills in the title, the order and the saved
 * values. On print, opciones() gathers the controls into one structure, the body may adjust it,
 * and the selection goes back into the boxes. m_ordenLeido carries the order from the stored
 * setting, and then from each completed run, into the next one.
 */
#include "reports/movements/REP_MESMOVTOS.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Constructor.h"
#include "reports/daily/ComunDiarios.h"

namespace kv::reports {

namespace {

VentanaReporte::Definicion mesDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_MESMOVTOS");
    d.nombre = QStringLiteral("Reporte general de movimientos.");
    d.cajas = MesMovimientos::cajas();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}

// Goes through text to a double and then to int, so a fraction is cut off, not rounded.
int mesNumero(const QVariant& v)
{
    return int(RutinasAsistencia::dval(v.toString()));
}

} // namespace

REP_MESMOVTOS::REP_MESMOVTOS(QWidget* parent) : VentanaReporte(mesDefinicion(), parent)
{
    ui::Constructor& b = constructor();
    QWidget* marco = nFrame5;
    Lugar l = lugarOpcion();
    nText4_3 = b.texto(marco, {"nText4(3)", nText::Cuenta, "Departamento", 1500, l.x, l.y, l.w});
    l = lugarOpcion();
    nAgrupador = b.texto(marco, {"nAgrupador", nText::Catalogos, "Agrupador:", 1500, l.x, l.y, l.w});
    nAgrupador->setCatalogo(QStringLiteral("AGRUPADORES"));
    nAgrupador->setEditPermiteCero(true);
    l = lugarOpcion();
    nText2 = b.texto(marco, {"nText2", nText::Catalogos, "Permiso especial:", 1500, l.x, l.y, l.w});
    nText2->setCatalogo(QStringLiteral("MOVIMIENTOS"));
    nText2->setEditPermiteCero(true);
    l = lugarOpcion();
    nCaracter = b.texto(marco, {"nCaracter", nText::Alfabetico, "Marcar falta con:", 1500, l.x, l.y, 1500 + 500, 2});
    l = lugarOpcion();
    // The two boxes share one place, each taking half: with l.w = 4000 the second starts at l.x +
    // 2000.
    nCheck2[0] = b.casilla(marco, {"nCheck2(0)", "Detalle", l.x, l.y, l.w / 2});
    nCheck2[1] = b.casilla(marco, {"nCheck2(1)", "Totales", l.x + l.w / 2, l.y, l.w / 2});
    for (int i : {0, 1}) connect(nCheck2[size_t(i)], &nCheck::Click, this, [this, i] { nCheck2_Click(i); });
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Usar turno de nómina"), QStringLiteral("REP_GRAFT"));
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Imprimir checadas de comida"), QStringLiteral("REP_COMIDA"));
    nCheck6 = opcion(QStringLiteral("nCheck6"), QStringLiteral("Restar el tiempo de comida"), QStringLiteral("REP_RESTAR"));
    // Stored by each run, not when the window closes.
    nCheck7 = opcion(QStringLiteral("nCheck7"), QStringLiteral("Imprimir solo el primer renglón"));
    nCheck5 = opcion(QStringLiteral("nCheck5"), QStringLiteral("Total de permisos especiales"));
    nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("Marcar retardos con la letra 'R'"));
    terminar();

    stxt(MesMovimientos::Titulo)->setText(QStringLiteral("Mes de movimientos").toUpper());
    nCheck2[0]->setValue(true);
    // No stored order counts as 1. List positions start at 1, so with five orders a stored "3"
    // selects the third, while a "9" leaves the list as it was.
    const QString orden = RutinasAsistencia::RegisterGet(QStringLiteral("REP_ESGRAF")).trimmed();
    m_ordenLeido = orden.isEmpty() ? 1 : mesNumero(orden);
    if (txtOrden && m_ordenLeido >= 1 && m_ordenLeido <= txtOrden->ListCount()) txtOrden->setListIndex(m_ordenLeido);
    const QString formato = ConfigEmpresa().CCDP_FMTO.trimmed();
    nText4_3->setCuentaFormato(formato.isEmpty() ? QStringLiteral("99 99") : formato);
    if (Insta::swEmpresa == Insta::kEdicion34) nCaracter->setText(QStringLiteral("1"));
    // Created above without a storage key, so its saved value has to be loaded here.
    nCheck7->setValue(opcionGuardada(QStringLiteral("MESMOVTO")));
}

void REP_MESMOVTOS::nCheck2_Click(int index)
{
    marcaExclusiva(nCheck2.data(), index);
}

// The grouper comes from this window's own box and replaces the one in seleccion(). Only "Totales"
// decides the layout, so with neither box ticked the run prints detail.
MesMovimientos::Opciones REP_MESMOVTOS::opciones() const
{
    MesMovimientos::Opciones o;
    o.sel = seleccion();
    o.sel.agrupador = mesNumero(nAgrupador->Text());
    o.cuenta = nText4_3->Text().toString();
    o.permisoEspecial = mesNumero(nText2->Text());
    o.marcaFalta = nCaracter->Text().toString();
    o.detalle = !nCheck2[1]->Value();
    o.turnoNomina = nCheck3->Value();
    o.checadasComida = nCheck1->Value();
    o.restarComida = nCheck6->Value();
    o.soloPrimerRenglon = nCheck7->Value();
    o.totalEspeciales = nCheck5->Value();
    o.ordenLeido = m_ordenLeido;
    return o;
}

void REP_MESMOVTOS::imprimir()
{
    MesMovimientos::Opciones o = opciones();
    MesMovimientos r;
    const bool ok = r.imprimir(o);
    devolver(o.sel);
    // A period cut to 31 days shows its new end.
    if (o.sel.hasta.isValid()) stxt(MesMovimientos::Hasta)->setText(o.sel.hasta);
    // A failed or cancelled run keeps the earlier order, so the next run still receives the order
    // of the last completed one.
    if (ok && !r.cancelado()) m_ordenLeido = o.sel.orden;
}

} // namespace kv::reports
