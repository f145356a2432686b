/*
 * Builds the options window for the weekly movements report and runs the report from it. The
 * constructor lays out the controls, fills them from stored settings and then connects the check
 * boxes. When printing, opciones() copies the controls into a MovimientosSemanales::Opciones, the
 * report runs on that copy, and its selection is handed back to the window. The order and minimum
 * minutes last read or used are kept between runs. Closing the window stores the day symbols.
 */
#include "reports/movements/REP_ESGRAFICO.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Constructor.h"

namespace kv::reports {

namespace {

VentanaReporte::Definicion semDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_ESGRAFICO");
    d.nombre = QStringLiteral("Reporte semanal de movimientos");
    d.cajas = MovimientosSemanales::cajas();
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    d.cargarAdicionales = false; // on the panel, neither filled nor read
    return d;
}

// Indexed by the same number as nText2 and Opciones::simbolos, so a reordering here would put a
// caption on another symbol's box.
const char* const semSimbolos[] = {"Sanción", "Asistencia", "Vacación", "Falta", "Permiso", "Retardo", "Baja", "Incapacidad",
                                   "Descanso", "Permiso especial", "Descanso laborado"};

} // namespace

REP_ESGRAFICO::REP_ESGRAFICO(QWidget* parent) : VentanaReporte(semDefinicion(), parent)
{
    ui::Constructor& b = constructor();
    QWidget* marco = nFrame5;
    Lugar l = lugarOpcion();
    txtDia = b.texto(marco, {"txtDia", nText::fecha, "Corte al:", 1100, l.x, l.y, 1100 + 1400});
    l = lugarOpcion();
    nText4_3 = b.texto(marco, {"nText4(3)", nText::Cuenta, "Departamento", 1100, l.x, l.y, l.w});
    l = lugarOpcion();
    b.etiqueta(marco, {"Label5", "Intervalo mínimo de horas extras", l.x, l.y, l.w});
    l = lugarOpcion();
    nText1 = b.texto(marco, {"nText1", nText::numeros, "", 0, l.x, l.y, 900, 4});
    nText1->setEditPermiteCero(true);
    // Reuses the place of nText1 instead of asking for a new one: the box is 900 wide, so an
    // offset of 1000 puts the unit beside it.
    b.etiqueta(marco, {"Label6", "Minutos", l.x + 1000, l.y, 1200});
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Usar turno de nómina"), QStringLiteral("REP_ASEMT"));

    l = lugarOpcion(600);
    auto* etiquetas = b.etiqueta(marco, {"Label7", "Indique qué símbolo desea que aparezca en el reporte para cada una de los días.", l.x, l.y,
                                         l.w, 560});
    etiquetas->setWordWrap(true);
    for (int i = 0; i < MovimientosSemanales::kSimbolos; i += 2) {
        l = lugarOpcion();
        const int mitad = l.w / 2;
        // Two boxes share a row; the second bound leaves the right half empty when the count is
        // odd. With l.w = 6000, mitad is 3000, so the boxes start at 0 and 3000 and are 2940 wide,
        // leaving a gap of 60.
        for (int k = i; k < i + 2 && k < MovimientosSemanales::kSimbolos; ++k)
            nText2[size_t(k)] = b.texto(marco, {QStringLiteral("nText2(%1)").arg(k), nText::Alfabetico, QString::fromUtf8(semSimbolos[k]), 1500,
                                                l.x + (k - i) * mitad, l.y, mitad - 60, 1});
    }
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Indicar asistencia con el número del turno."), QStringLiteral("REP_ASEMTR"));
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Usar clave de P. especial"), QStringLiteral("REP_PERESP"));
    nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("Usar descripción corta"), QStringLiteral("REP_PERDCO"));
    terminar();

    // The week's cut-off: today inside the period, its last day after it.
    const QDate hoy = QDate::currentDate();
    const QDate desde = fechaDe(stxt(MovimientosSemanales::Desde)), hasta = fechaDe(stxt(MovimientosSemanales::Hasta));
    // For a period from the 1st to the 7th, the 5th gives the 5th and the 10th gives the 7th.
    // Before the period, or with an invalid date at either end, today is used.
    txtDia->setText(desde.isValid() && hoy >= desde && hasta.isValid() && hoy > hasta ? hasta : hoy);
    const QString orden = RutinasAsistencia::RegisterGet(QStringLiteral("REP_ESGRAF")).trimmed();
    // An empty setting counts as order 1. A number outside the list is still kept here, but leaves
    // the list's selection unchanged.
    m_ordenLeido = orden.isEmpty() ? 1 : int(RutinasAsistencia::dval(orden));
    if (txtOrden && m_ordenLeido >= 1 && m_ordenLeido <= txtOrden->ListCount()) txtOrden->setListIndex(m_ordenLeido);
    m_minminLeido = int(RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("MINMIN"))));
    nText1->setText(m_minminLeido);
    const QStringList simbolos = RutinasAsistencia::RegisterGet(QStringLiteral("REP_SIM")).split(QLatin1Char(','));
    // value(i) gives an empty string past the end, so a short or missing list leaves the remaining
    // boxes blank.
    for (int i = 0; i < MovimientosSemanales::kSimbolos; ++i) nText2[size_t(i)]->setText(simbolos.value(i).trimmed());
    const QString formato = ConfigEmpresa().CCDP_FMTO.trimmed();
    nText4_3->setCuentaFormato(formato.isEmpty() ? QStringLiteral("99 99") : formato);
    // Set directly because the Click handler that maintains this state is connected only
    // afterwards.
    nText2[MovimientosSemanales::Asistencia]->setEnabledProperty(!nCheck1->Value());

    connect(nCheck1, &nCheck::Click, this, &REP_ESGRAFICO::nCheck1_Click);
    connect(nCheck2, &nCheck::Click, this, &REP_ESGRAFICO::nCheck2_Click);
    connect(nCheck4, &nCheck::Click, this, &REP_ESGRAFICO::nCheck4_Click);
}

// Disabling the attendance box keeps its text, which is still passed to the report and stored on
// closing.
void REP_ESGRAFICO::nCheck1_Click()
{
    nText2[MovimientosSemanales::Asistencia]->setEnabledProperty(!nCheck1->Value());
}

// "Usar clave de P. especial" and "Usar descripción corta" exclude each other.
void REP_ESGRAFICO::nCheck2_Click()
{
    // If clearing the other box raises its Click, that handler finds its own box off and does
    // nothing, so the two cannot loop.
    if (nCheck2->Value() && nCheck4->Value()) nCheck4->setValue(false);
}

void REP_ESGRAFICO::nCheck4_Click()
{
    if (nCheck4->Value() && nCheck2->Value()) nCheck2->setValue(false);
}

MovimientosSemanales::Opciones REP_ESGRAFICO::opciones() const
{
    MovimientosSemanales::Opciones o;
    o.sel = seleccion();
    o.corte = fechaDe(txtDia);
    o.cuenta = nText4_3->Text().toString();
    o.minimoMinutos = int(RutinasAsistencia::dval(nText1->Text().toString()));
    o.turnoNomina = nCheck3->Value();
    o.asistenciaTurno = nCheck1->Value();
    o.clavePermiso = nCheck2->Value();
    o.descripcionCorta = nCheck4->Value();
    for (int i = 0; i < MovimientosSemanales::kSimbolos; ++i) o.simbolos[size_t(i)] = nText2[size_t(i)]->Text().toString();
    o.ordenLeido = m_ordenLeido;
    o.minminLeido = m_minminLeido;
    return o;
}

void REP_ESGRAFICO::imprimir()
{
    MovimientosSemanales::Opciones o = opciones();
    MovimientosSemanales r;
    const bool ok = r.imprimir(o);
    // Done even after a failed or cancelled run, since the report receives the options by
    // reference and may have changed the selection.
    devolver(o.sel);
    // Only a completed run moves these reference values; after a failure or cancellation the next
    // run still compares from the earlier ones.
    if (ok && !r.cancelado()) {
        m_ordenLeido = o.sel.orden;
        m_minminLeido = o.minimoMinutos;
    }
}

void REP_ESGRAFICO::alCerrar()
{
    QStringList s;
    for (nText* t : nText2) s << t->Text().toString();
    QString texto = s.join(QLatin1Char(','));
    // Drops one comma when the last symbol is empty: "A,B," becomes "A,B", and reading it back
    // still gives an empty last symbol.
    if (texto.endsWith(QLatin1Char(','))) texto.chop(1);
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_SIM"), texto);
}

} // namespace kv::reports
