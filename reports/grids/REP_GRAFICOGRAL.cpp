/*
 * Builds the options window of the movements report and turns its controls into one
 * GraficoGeneral::Opciones value per print. The constructor adds this report's own boxes to the
 * frame's panel, sets the starting ticks, and restores the incomplete-mark choice and the print
 * order from stored settings. Printing takes the panel's values through opciones(), runs the
 * report on that copy and hands the selection back to the frame. Closing stores the
 * incomplete-mark choice for the next window.
 */
#include "reports/grids/REP_GRAFICOGRAL.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

namespace kv::reports {

namespace {

const QString gral_kIncompleta = QStringLiteral("REP_INCOMP");
const QString gral_kOrden = QStringLiteral("REP_ESGRAF");

// Feeds the base constructor, which runs before any member of this class exists, so it is a free
// function that touches no window state.
VentanaReporte::Definicion gral_definicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_GRAFICOGRAL");
    d.nombre = GraficoGeneral::kNombre;
    d.cajas = GraficoGeneral::cajas();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}

// The conversion to int drops any fraction, so 2.7 gives 2.
int gral_numero(const QVariant& v)
{
    return int(RutinasAsistencia::dval(v.toString()));
}

} // namespace

REP_GRAFICOGRAL::REP_GRAFICOGRAL(QWidget* parent) : VentanaReporte(gral_definicion(), parent)
{
    ui::Constructor& b = constructor();
    {
        const Lugar l = lugarOpcion();
        nAgrupador = b.texto(nFrame5, {"nAgrupador", nText::Catalogos, "Agrupador", 1100, l.x, l.y, l.w});
        nAgrupador->setCatalogo(QStringLiteral("AGRUPADORES"));
        nAgrupador->setEditPermiteCero(true);
    }
    // The two pairs of which exactly one is ticked, side by side.
    const auto par = [&](std::array<nCheck*, 2>& c, const char* nombre, const char* a, const char* z, void (REP_GRAFICOGRAL::*click)(int)) {
        const Lugar l = lugarOpcion();
        c[0] = b.casilla(nFrame5, {QStringLiteral("%1(0)").arg(QLatin1String(nombre)), QString::fromUtf8(a), l.x, l.y, l.w / 2});
        c[1] = b.casilla(nFrame5, {QStringLiteral("%1(1)").arg(QLatin1String(nombre)), QString::fromUtf8(z), l.x + l.w / 2, l.y, l.w / 2});
        // The handler and index are captured by value because the lambda's parameters and the loop
        // variable are gone by the time a click arrives.
        for (int i : {0, 1}) connect(c[size_t(i)], &nCheck::Click, this, [this, click, i] { (this->*click)(i); });
    };
    par(nCheck2, "nCheck2", "Detalle", "Totales", &REP_GRAFICOGRAL::nCheck2_Click);
    par(nCheck7, "nCheck7", "Formato para impresora", "Formato para Excel", &REP_GRAFICOGRAL::nCheck7_Click);
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Usar turno de nómina"), QStringLiteral("REP_GRAFT"));
    nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("Marcar retardos con la letra 'R'"));
    {
        const Lugar l = lugarOpcion();
        nCheck6 = b.casilla(nFrame5, {"nCheck6", "Marcar checada incompleta con ", l.x, l.y, l.w - 500});
        // The one-character field takes the last 450 units of the row; the check box stops at l.w
        // - 500, which leaves a gap of 50.
        nCaracter = b.texto(nFrame5, {"nCaracter", nText::Alfabetico, "", 0, l.x + l.w - 450, l.y, 450, 1});
    }
    {
        const Lugar l = lugarOpcion();
        nText2 = b.texto(nFrame5, {"nText2", nText::Catalogos, "Permiso especial", 1500, l.x, l.y, l.w});
        nText2->setCatalogo(QStringLiteral("MOVIMIENTOS"));
        nText2->setEditPermiteCero(true);
    }
    nCheck5 = opcion(QStringLiteral("nCheck5"), QStringLiteral("Total de permisos especiales"));
    {
        const Lugar l = lugarOpcion();
        nText1 = b.texto(nFrame5, {"nText1", nText::numeros, "Mínimo de faltas", 1500, l.x, l.y, 2100, 2});
        nText1->setEnabledProperty(false);
    }
    {
        const Lugar l = lugarOpcion();
        b.etiqueta(nFrame5, {"Label3", "Desglose :", l.x, l.y, l.w});
    }
    // The order must follow the Desglose enum: a label's position is the index used for nCheck1
    // here and for Opciones::desglose in opciones().
    static const char* const kDesglose[GraficoGeneral::kDesglose] = {
        "Vacaciones", "Permisos", "Incapacidades", "Sanciones", "Retardos", "Faltas", "Asistencia", "Permisos especiales", "Falta parcial"};
    // Two boxes share a row, so nine take five rows. For i = 8 the inner limit is min(10, 9) = 9
    // and the last box stands alone.
    for (int i = 0; i < GraficoGeneral::kDesglose; i += 2) {
        const Lugar l = lugarOpcion();
        for (int k = i; k < std::min(i + 2, GraficoGeneral::kDesglose); ++k)
            nCheck1[size_t(k)] = b.casilla(nFrame5, {QStringLiteral("nCheck1(%1)").arg(k), QString::fromUtf8(kDesglose[k]),
                                                     l.x + (k - i) * (l.w / 2), l.y, l.w / 2});
    }
    terminar();

    // Each pair needs one box ticked from the start, since the click handlers only run once the
    // user clicks.
    nCheck2[0]->setValue(true);
    nCheck7[0]->setValue(true);
    nCheck1[GraficoGeneral::Asistencia]->setValue(true);
    // Any stored text other than "1", an empty one included, leaves the box unticked.
    nCheck6->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("REP_CARACT")).trimmed() == QLatin1String("1"));
    nCaracter->setText(RutinasAsistencia::RegisterGet(gral_kIncompleta).trimmed());
    // The order the weekly report last used.
    const int orden = gral_numero(RutinasAsistencia::RegisterGet(gral_kOrden));
    // A stored value outside 1 to 3 leaves the frame's order as it was.
    if (txtOrden && orden >= 1 && orden <= 3) txtOrden->setListIndex(orden);
}

// Ticks the clicked box again whatever its state, so a second click on it cannot leave the pair
// empty. The index must be 0 or 1, as 1 - index picks the other box.
void REP_GRAFICOGRAL::nCheck2_Click(int index)
{
    nCheck2[size_t(index)]->setValue(true);
    nCheck2[size_t(1 - index)]->setValue(false);
}

void REP_GRAFICOGRAL::nCheck7_Click(int index)
{
    nCheck7[size_t(index)]->setValue(true);
    nCheck7[size_t(1 - index)]->setValue(false);
}

GraficoGeneral::Opciones REP_GRAFICOGRAL::opciones() const
{
    GraficoGeneral::Opciones o;
    // Replaces the whole selection, so it has to come before the grouper is set in it.
    o.sel = seleccion();
    o.sel.agrupador = gral_numero(nAgrupador->Text());
    o.turnoNomina = nCheck3->Value();
    // Reading the second box is enough, because the first is its opposite; the same holds for
    // nCheck7.
    o.totales = nCheck2[1]->Value();
    o.excel = nCheck7[1]->Value();
    for (int i = 0; i < GraficoGeneral::kDesglose; ++i) o.desglose[size_t(i)] = nCheck1[size_t(i)]->Value();
    o.retardoConR = nCheck4->Value();
    o.marcaIncompleta = nCheck6->Value();
    o.caracter = nCaracter->Text().toString();
    o.permisoEspecial = gral_numero(nText2->Text());
    o.totalPermisosEspeciales = nCheck5->Value();
    o.minimoFaltas = gral_numero(nText1->Text());
    return o;
}

void REP_GRAFICOGRAL::imprimir()
{
    GraficoGeneral::Opciones o = opciones();
    GraficoGeneral g;
    g.imprimir(o, Insta::swEmpresa);
    // Runs whatever the report answered, so the texts it rewrote in o.sel reach the panel even
    // when nothing was printed.
    devolver(o.sel);
}

void REP_GRAFICOGRAL::closeEvent(QCloseEvent* e)
{
    // REP_GRAFT goes with the frame's stored checks.
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_CARACT"), nCheck6->Value() ? QStringLiteral("1") : QStringLiteral("0"));
    // Stored as typed; the constructor trims it on reading, so a blank character comes back as an
    // empty field.
    RutinasAsistencia::RegisterPut(gral_kIncompleta, nCaracter->Text().toString());
    VentanaReporte::closeEvent(e);
}

} // namespace kv::reports
