/*
 * Builds the option panels of the hours listings and passes what the user chose to the listing
 * bodies. A window's constructor hands a Definicion of boxes and orders to the frame, adds its own
 * checks, calls terminar() and then sets starting values. On a run, imprimir() calls opciones(),
 * which starts from the body's defaults() and overwrites what the panel holds; the body gets that
 * struct by reference, and its interval texts go back to the boxes afterwards. One table per body
 * pairs box indexes with option fields and serves both directions. The two day-line windows share
 * a base class, which asks the variant for its extra options through aOpciones().
 */
#include "reports/hours/VentanasHoras.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

#include <utility>
#include <vector>

namespace kv::reports {

namespace {

namespace lm = layoutM;

// For boxes of role Texto whose option is an int, such as the company. The selection holds them as
// text, so lVal does the conversion and the cast narrows its result.
int vhNumero(const SeleccionReporte& s, int indice)
{
    return int(RutinasAsistencia::lVal(s.texto(indice)));
}

// The boxes both day-line listings have, in panel order.
CajasReporte vhCajasComunes()
{
    // The chooser has to stay the first entry: vhDefHExtras drops it by erasing begin(). An
    // Intervalo box added here also needs a pair in kVhCamposListado, or its text never reaches
    // the options.
    return {{lm::Reporte, Rol::Reporte, "Reporte:"},
            {lm::Titulo, Rol::Titulo, ""},
            {lm::Desde, Rol::Desde, "Período: del"},
            {lm::Hasta, Rol::Hasta, "al"},
            {lm::Empleado, Rol::Intervalo, "No. de empleado:", "NTRAB"},
            {lm::Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
            {lm::CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
            {lm::Departamento, Rol::Intervalo, "Departamento:", "NDEP"},
            {lm::TurnoRegistro, Rol::Intervalo, "Turno de registro:", "REG_TURNO"},
            {lm::Turno, Rol::Intervalo, "Turno:", "NTURNO"},
            {lm::ClaseLaboral, Rol::Intervalo, "Clase laboral", "NCL"},
            {lm::Agrupador, Rol::Agrupador, "Agrupador"}};
}

// The interval boxes of a window and the body's option each fills; read before a run and
// written back after it in normal form.
template <class O>
using VhCampos = std::vector<std::pair<int, QString O::*>>;

// The body's field is reached through a pointer to member, so one loop serves every Opciones type.
// The pair {lm::Turno, &OL::turno}, for example, does o.turno = s.texto(lm::Turno).
template <class O>
void vhLee(const SeleccionReporte& s, O& o, const VhCampos<O>& campos)
{
    for (const auto& [indice, campo] : campos) o.*campo = s.texto(indice);
}

// Starts from the window's current selection and replaces just the texts named in campos, so
// title, dates, grouping and additional data go back as the panel had them. Whatever else the body
// changed in o is not shown by this function; REP_EXTRAS returns its minutes separately for that
// reason.
template <class O>
void vhDevuelve(VentanaReporte& w, const O& o, const VhCampos<O>& campos)
{
    SeleccionReporte s = w.seleccion();
    for (const auto& [indice, campo] : campos) s.texto(indice) = o.*campo;
    w.devolver(s);
}

using OL = ListadoHoras::Opciones;
// Pairs are matched by box index, so their order is free. Grouping, title and dates are absent
// because SeleccionReporte has its own members for them and opciones() copies those one by one.
const VhCampos<OL> kVhCamposListado = {{lm::Turno, &OL::turno},         {lm::Empleado, &OL::empleado},
                                        {lm::Departamento, &OL::departamento}, {lm::CentroCosto, &OL::ccto},
                                        {lm::Nomina, &OL::nomina},       {lm::ClaseLaboral, &OL::clase},
                                        {lm::TurnoRegistro, &OL::turnoRegistro}};
using OA = HorasAutorizadas::Opciones;
// Payroll, supervisor and reason use this window's own cajasHoras indexes, which must agree with
// the boxes in vhDefHExtAut. The company box is left out because its option is a number: it is
// read through vhNumero and not written back.
const VhCampos<OA> kVhCamposAutorizadas = {{lm::Turno, &OA::turno},
                                           {lm::Empleado, &OA::empleado},
                                           {lm::Departamento, &OA::departamento},
                                           {lm::CentroCosto, &OA::ccto},
                                           {cajasHoras::SupervisorHE, &OA::supervisor},
                                           {cajasHoras::NominaHE, &OA::nomina},
                                           {cajasHoras::MotivoHE, &OA::motivo}};

using OS = SemanalExtras::Opciones;
// Here payroll sits at the common lm::Nomina, unlike the authorised overtime window, which has it
// at NominaHE.
const VhCampos<OS> kVhCamposSemanal = {{lm::Nomina, &OS::nomina},         {lm::Turno, &OS::turno},
                                       {lm::Empleado, &OS::empleado},     {lm::CentroCosto, &OS::ccto},
                                       {lm::Departamento, &OS::departamento}};

// Two checks that act as one choice.
void vhGrupo(QObject* dueno, nCheck* a, nCheck* b)
{
    // The clicked check is set to true even if it was already on, so a click can't leave the pair
    // with neither chosen. Nothing is set until the first click, so the constructors must give the
    // pair its starting state. Passing dueno as context ends the connection when the window is
    // destroyed.
    QObject::connect(a, &nCheck::Click, dueno, [a, b] {
        a->setValue(true);
        b->setValue(false);
    });
    QObject::connect(b, &nCheck::Click, dueno, [a, b] {
        b->setValue(true);
        a->setValue(false);
    });
}

} // namespace

// The check pointers are still null after this constructor. The derived one must call
// checksComunes() before cargaComunes(), which dereferences them, and both windows call terminar()
// between the two.
VentanaListadoHoras::VentanaListadoHoras(ListadoHoras::Variante v, Definicion d) : VentanaReporte(std::move(d)), m_variante(v) {}

void VentanaListadoHoras::checksComunes()
{
    SinCheck = opcion(QStringLiteral("SinCheck"), QStringLiteral("Imprimir renglones sin checada"));
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Imprimir sólo los que no cumplen las horas del turno"));
    nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("No considerar la primer entrada anticipada"));
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Usar turno de nómina"), QStringLiteral("REP_MOVT"));
    // Only the entries and exits variant gives opcion the names REP_PROM and REP_PROMH; the
    // overtime variant passes a null string and stores those two itself in its closeEvent.
    const bool es = m_variante == ListadoHoras::EntradasSalidas;
    nCheck5 = opcion(QStringLiteral("nCheck5"), QStringLiteral("Imprimir promedio de horas trabajadas"), es ? QStringLiteral("REP_PROM") : QString());
    nCheck6 = opcion(QStringLiteral("nCheck6"), QStringLiteral("Imprimir promedio de entrada y salida"), es ? QStringLiteral("REP_PROMH") : QString());
    decimal = opcion(QStringLiteral("nCheck7(0)"), QStringLiteral("Formato decimal"));
    horas = opcion(QStringLiteral("nCheck7(1)"), QStringLiteral("Formato horas"));
    grupo(decimal, horas);
    // nCheck4 refines nCheck2 and can be used only while that one is on. This reacts to clicks
    // alone, so cargaComunes() applies the same rule once for the opening state.
    connect(nCheck2, &nCheck::Click, this, [this] { nCheck4->setEnabled(nCheck2->Value()); });
}

void VentanaListadoHoras::grupo(nCheck* a, nCheck* b)
{
    vhGrupo(this, a, b);
}

// Runs after the checks exist. Both halves of the format pair are set because the grouping acts on
// clicks: formatoHoras false gives horas off and decimal on.
void VentanaListadoHoras::cargaComunes()
{
    const ListadoHoras::Opciones d = ListadoHoras::defaults(m_variante);
    if (txtOrden) txtOrden->setListIndex(d.orden);
    SinCheck->setValue(d.sinChecada);
    horas->setValue(d.formatoHoras);
    decimal->setValue(!d.formatoHoras);
    nCheck4->setEnabled(nCheck2->Value());
    stxt(lm::Titulo)->setText(d.titulo);
}

// Starts from defaults() so that an option without a control on this panel keeps the body's own
// value. The defaults are fetched again at each call, not remembered from when the window opened.
ListadoHoras::Opciones VentanaListadoHoras::opciones() const
{
    const SeleccionReporte s = seleccion();
    ListadoHoras::Opciones o = ListadoHoras::defaults(m_variante);
    o.titulo = s.titulo;
    o.desde = s.desde;
    o.hasta = s.hasta;
    vhLee(s, o, kVhCamposListado);
    o.agrupador = s.agrupador;
    // The grouping travels twice: its value from the selection and its description from the box,
    // which is skipped when the panel has no such box.
    if (nText* g = stxt(lm::Agrupador)) o.agrupadorNombre = g->descripcion();
    o.imprimir = s.estatus;
    o.orden = s.orden;
    o.adicional1 = s.adicional1;
    o.adicional2 = s.adicional2;
    o.sinChecada = SinCheck->Value();
    o.noCumplen = nCheck2->Value();
    // A disabled check can still hold its tick, so both are tested: nCheck4 ticked with nCheck2
    // off gives false.
    o.noEntradaAnticipada = nCheck2->Value() && nCheck4->Value();
    o.turnoNomina = nCheck3->Value();
    o.promedioHoras = nCheck5->Value();
    o.promedioEntradaSalida = nCheck6->Value();
    o.formatoHoras = horas->Value();
    // The variant's hook comes last, so what it sets wins over the shared values above.
    aOpciones(o);
    return o;
}

// The body is created anew for each run, so nothing carries over from the previous one. It
// receives o by reference and may rewrite the interval texts, which is why the same struct is then
// given to vhDevuelve.
void VentanaListadoHoras::imprimir()
{
    ListadoHoras::Opciones o = opciones();
    ListadoHoras listado(m_variante);
    listado.imprimir(o);
    vhDevuelve(*this, o, kVhCamposListado);
}

// ---- REP_ENTSALIDAS ----

namespace {
VentanaReporte::Definicion vhDefEntSal()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_ENTSALIDAS");
    d.nombre = QStringLiteral("Verificador de movimientos");
    d.cajas = vhCajasComunes();
    d.cajas.push_back({cajasHoras::Disponible2, Rol::Texto, "Disponible 2"});
    // The frame keeps the additional data at 14 and 15; the company and supervisor boxes follow.
    d.cajas.push_back({cajasHoras::Empresa, Rol::Texto, "Empresa"});
    d.cajas.push_back({cajasHoras::Supervisor, Rol::Texto, "Supervisor"});
    d.ordenes = VentanaReporte::ordenesComunes();
    // The Disponible 2 box is on the panel in every edition, but ordering by it is offered in this
    // one alone. The number beside the text is the body's own order value, which opciones() passes
    // on as o.orden.
    if (Insta::swEmpresa == Insta::kEdicion719) d.ordenes.append({QStringLiteral("Disponible 2"), ListadoHoras::Disponible2});
    d.periodo = true;
    return d;
}
} // namespace

// The order of steps matters: checks first, then terminar(), then the chooser and the loaded
// defaults, and last the rules that depend on those values, such as the signatures following the
// order.
REP_ENTSALIDAS::REP_ENTSALIDAS(QWidget* parent) : VentanaListadoHoras(ListadoHoras::EntradasSalidas, vhDefEntSal())
{
    setParent(parent);
    detalle = opcion(QStringLiteral("nChK1(0)"), QStringLiteral("Detalle"));
    soloErrores = opcion(QStringLiteral("nChK1(1)"), QStringLiteral("Sólo errores"));
    grupo(detalle, soloErrores);
    checksComunes();
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Imprimir formato recibo"));
    nCheck8 = opcion(QStringLiteral("nCheck8"), QStringLiteral("Omitir empleados que no validan checador"));
    nCheck9 = opcion(QStringLiteral("nCheck9"), QStringLiteral("Restar tiempo de checadas inválidas"), QStringLiteral("REP_RESTA"));
    nCheck10 = opcion(QStringLiteral("nCheck10"), QStringLiteral("Mostrar empleados con BAJA"));
    nCheck11 = opcion(QStringLiteral("nCheck11"), QStringLiteral("Agregar firmas de Elaboró Revisó Aprobó Autorizó por Centro de costo"),
                      QStringLiteral("REP_FIRMAS"));
    nCheck12 = opcion(QStringLiteral("nCheck12"), QStringLiteral("Agregar total de horas extras por trabajador"), QStringLiteral("REP_TOTALHE"));
    nCheck13 = opcion(QStringLiteral("nCheck13"), QStringLiteral("Mostrar solo horas extras autorizadas"), QStringLiteral("REP_SOLOAUT"));
    nCheck14 = opcion(QStringLiteral("nCheck14"), QStringLiteral("No mostrar omisión de salida a comer y/o regreso de comer como Error"),
                      QStringLiteral("REP_NOCHEKC"));
    terminar();
    nText* reporte = stxt(lm::Reporte);
    reporte->Clear();
    reporte->AddItem(QStringLiteral("Reporte de movimientos"), 1, 1);
    reporte->AddItem(QStringLiteral("Reporte de movimientos históricos"), 2, 2);
    reporte->setListIndex(1);
    cargaComunes();
    detalle->setValue(true);
    // Ticked at opening in every edition except kEdicion34; the value is set here and not taken
    // from defaults().
    nCheck8->setValue(Insta::swEmpresa != Insta::kEdicion34);
    // Signatures go with the departmental order. The first call must follow cargaComunes(), which
    // sets the order it reads; both signals are connected so that a change of order through either
    // one updates the check.
    const auto firmas = [this] { nCheck11->setEnabled(txtOrden->ListIndex() == ListadoHoras::Departamental); };
    firmas();
    connect(txtOrden, &nText::Click, this, firmas);
    connect(txtOrden, &nText::Modificado, this, firmas);
    // Replaces the whole title, including one the user typed, whenever either check is clicked.
    const auto titulo = [this] {
        stxt(lm::Titulo)->setText(soloErrores->Value() ? QStringLiteral("Verificador de movimientos (Sólo errores)")
                                                       : QStringLiteral("Verificador de movimientos"));
    };
    // These connections must come after grupo(): Qt calls slots in connection order, so the pair
    // is already settled when the title is chosen. In the reverse order, clicking Detalle while
    // Sólo errores was on would still read it as true and keep the errors title.
    connect(detalle, &nCheck::Click, this, titulo);
    connect(soloErrores, &nCheck::Click, this, titulo);
}

// The company is converted to a number, while supervisor and Disponible 2 stay as typed. These
// three boxes are not in kVhCamposListado, so a run does not rewrite them. Detalle is not read
// because it is the opposite of soloErrores.
void REP_ENTSALIDAS::aOpciones(ListadoHoras::Opciones& o) const
{
    const SeleccionReporte s = seleccion();
    o.empresa = vhNumero(s, cajasHoras::Empresa);
    o.supervisor = s.texto(cajasHoras::Supervisor);
    o.disponible2 = s.texto(cajasHoras::Disponible2);
    o.soloErrores = soloErrores->Value();
    o.recibo = nCheck1->Value();
    o.omitirNoValidan = nCheck8->Value();
    o.restarInvalidas = nCheck9->Value();
    o.mostrarBajas = nCheck10->Value();
    // The tick counts only while the check is enabled: ticked under the departmental order and
    // then switched to another order, it gives false.
    o.firmas = nCheck11->isEnabled() && nCheck11->Value();
    o.totalHorasExtras = nCheck12->Value();
    o.soloAutorizadas = nCheck13->Value();
    o.noComidaError = nCheck14->Value();
}

// ---- REP_HEXTRAS ----

namespace {
VentanaReporte::Definicion vhDefHExtras()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_HEXTRAS");
    d.nombre = QStringLiteral("Reporte de horas extras");
    d.cajas = vhCajasComunes();
    // Relies on the chooser being the first entry of vhCajasComunes().
    d.cajas.erase(d.cajas.begin()); // no report chooser
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    d.estatus = false;
    d.adicionales = false;
    return d;
}
} // namespace

REP_HEXTRAS::REP_HEXTRAS(QWidget* parent) : VentanaListadoHoras(ListadoHoras::HorasExtras, vhDefHExtras())
{
    setParent(parent);
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Salto de hoja"));
    checksComunes();
    terminar();
    cargaComunes();
    nCheck1->setValue(true);
}

void REP_HEXTRAS::aOpciones(ListadoHoras::Opciones& o) const
{
    o.saltoHoja = nCheck1->Value();
}

// The names are the ones the entries and exits window gives its own average checks, so closing
// this window changes what is stored for that one. Nothing is stored while enCurso() is true; the
// base class gets the event in both cases.
void REP_HEXTRAS::closeEvent(QCloseEvent* e)
{
    // The averages are stored for the entries and exits window, not read here.
    if (!enCurso()) {
        guardarOpcion(QStringLiteral("REP_PROM"), nCheck5->Value());
        guardarOpcion(QStringLiteral("REP_PROMH"), nCheck6->Value());
    }
    VentanaListadoHoras::closeEvent(e);
}

// ---- REP_HEXTAUT ----

namespace {
VentanaReporte::Definicion vhDefHExtAut()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_HEXTAUT");
    d.nombre = QStringLiteral("Reporte de Horas extras autorizadas");
    d.seleccionCaption = QStringLiteral("Reporte de  horas extras autorizadas.");
    // This window lists its boxes itself because its indexes differ from the shared panel's. Index
    // 13, for example, is the grouping here but Disponible 2 in the entries and exits window, so
    // the cajasHoras constants of one window must not be used with the other.
    d.cajas = {{lm::Reporte, Rol::Reporte, "Reporte:"},
               {lm::Titulo, Rol::Titulo, ""},
               {lm::Desde, Rol::Desde, "Fecha: del"},
               {lm::Hasta, Rol::Hasta, "al"},
               {lm::Turno, Rol::Intervalo, "Turno:", "NTURNONOMI"},
               {lm::Empleado, Rol::Intervalo, "No. de empleado:", "REG_EMPCVE"},
               {lm::Departamento, Rol::Intervalo, "Departamento:", "NDEP"},
               {lm::CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
               {cajasHoras::SupervisorHE, Rol::Intervalo, "No. de supervisor", "REG_HESUPCVE"},
               {cajasHoras::NominaHE, Rol::Intervalo, "Nómina", "NNOMI"},
               {cajasHoras::MotivoHE, Rol::Intervalo, "Motivo:", "REG_HEMOTIVO"},
               {cajasHoras::EmpresaHE, Rol::Texto, "Empresa"},
               {cajasHoras::AgrupadorHE, Rol::Agrupador, "Agrupador"}};
    d.ordenes = VentanaReporte::ordenesComunes();
    // Added to the common orders with the body's own value, which reaches it unchanged as o.orden.
    d.ordenes.append({QStringLiteral("Motivo"), HorasAutorizadas::Motivo});
    d.periodo = true;
    return d;
}
} // namespace

REP_HEXTAUT::REP_HEXTAUT(QWidget* parent) : VentanaReporte(vhDefHExtAut())
{
    setParent(parent);
    empleado = opcion(QStringLiteral("nChK2(0)"), QStringLiteral("Empleado"));
    fecha = opcion(QStringLiteral("nChK2(1)"), QStringLiteral("Fecha"));
    vhGrupo(this, empleado, fecha);
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Tomar centro de costo del catálogo de empleados"));
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Salto de hoja por centro de costo"));
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("No mostrar horas no autorizadas"));
    nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("Imprimir pie de página"));
    terminar();
    const HorasAutorizadas::Opciones d = HorasAutorizadas::defaults();
    nCheck2->setVisible(HorasAutorizadas::esClienteFirmas());
    empleado->setValue(true);
    nCheck3->setValue(d.sinDiferencia);
    nCheck4->setValue(d.pie);
}

// Intervals come through the table; the grouping has its own role and is taken from s.agrupador.
// Options with no control here keep what defaults() returned.
HorasAutorizadas::Opciones REP_HEXTAUT::opciones() const
{
    const SeleccionReporte s = seleccion();
    HorasAutorizadas::Opciones o = HorasAutorizadas::defaults();
    o.titulo = s.titulo;
    o.desde = s.desde;
    o.hasta = s.hasta;
    vhLee(s, o, kVhCamposAutorizadas);
    o.empresa = vhNumero(s, cajasHoras::EmpresaHE);
    o.agrupador = s.agrupador;
    o.adicional1 = s.adicional1;
    o.adicional2 = s.adicional2;
    o.orden = s.orden;
    o.imprimir = s.estatus;
    o.sinDiferencia = nCheck3->Value();
    o.pie = nCheck4->Value();
    return o;
}

// Only the seven interval texts return to the panel; other changes the body makes to o end with
// this call.
void REP_HEXTAUT::imprimir()
{
    HorasAutorizadas::Opciones o = opciones();
    HorasAutorizadas r;
    r.imprimir(o);
    vhDevuelve(*this, o, kVhCamposAutorizadas);
}

// ---- REP_EXTRAS ----

namespace {
VentanaReporte::Definicion vhDefExtras()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_EXTRAS");
    d.nombre = QStringLiteral("Reporte semanal de horas extras no autorizadas");
    d.cajas = {{lm::Titulo, Rol::Titulo, ""},
               {lm::Desde, Rol::Desde, "Período: del"},
               {lm::Hasta, Rol::Hasta, "al"},
               {lm::Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
               {lm::Turno, Rol::Intervalo, "Turno:", "REG_TURNO"},
               {lm::Empleado, Rol::Intervalo, "No. de empleado:", "REG_EMPCVE"},
               {lm::CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
               {lm::Departamento, Rol::Intervalo, "Departamento:", "NDEP"}};
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_EXTRAS::REP_EXTRAS(QWidget* parent) : VentanaReporte(vhDefExtras())
{
    setParent(parent);
    ui::Constructor& b = constructor();
    // The two text controls are built directly with the constructor object, as opcion() makes
    // checks. Each takes its own place from lugarOpcion() before the checks are added.
    const Lugar dia = lugarOpcion();
    txtDia = b.texto(nFrame5, {QStringLiteral("txtDia"), nText::ComboList, QStringLiteral("Imprimir:"), 1100, dia.x, dia.y, dia.w});
    const Lugar min = lugarOpcion();
    nText1 = b.texto(nFrame5, {QStringLiteral("nText1"), nText::numeros, QStringLiteral("Intervalo mínimo (minutos)"), 2600, min.x, min.y,
                               min.w, 4});
    decimal = opcion(QStringLiteral("nCheck1(0)"), QStringLiteral("Formato decimal"));
    horas = opcion(QStringLiteral("nCheck1(1)"), QStringLiteral("Formato horas"));
    vhGrupo(this, decimal, horas);
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Imprimir tipo de turno en columna de  H.NA. (especial)"));
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Imprimir formato Excel"));
    terminar();
    const SemanalExtras::Opciones d = SemanalExtras::defaults();
    txtDia->Clear();
    // The list positions are the Dia values themselves (1 and 2), so setListIndex(d.dia) and the
    // comparison in opciones() need no conversion. A new choice must keep position and value
    // equal.
    txtDia->AddItem(QStringLiteral("Todos"), SemanalExtras::Todos, SemanalExtras::Todos);
    txtDia->AddItem(QStringLiteral("Horas no autorizadas"), SemanalExtras::NoAutorizadas, SemanalExtras::NoAutorizadas);
    txtDia->setListIndex(d.dia);
    txtOrden->setListIndex(d.orden);
    nText1->setText(d.minutos);
    horas->setValue(d.formatoHoras);
    decimal->setValue(!d.formatoHoras);
}

SemanalExtras::Opciones REP_EXTRAS::opciones() const
{
    const SeleccionReporte s = seleccion();
    SemanalExtras::Opciones o = SemanalExtras::defaults();
    o.titulo = s.titulo;
    o.desde = s.desde;
    o.hasta = s.hasta;
    vhLee(s, o, kVhCamposSemanal);
    o.adicional1 = s.adicional1;
    o.adicional2 = s.adicional2;
    o.imprimir = s.estatus;
    o.orden = s.orden;
    o.dia = txtDia->ListIndex() == SemanalExtras::NoAutorizadas ? SemanalExtras::NoAutorizadas : SemanalExtras::Todos;
    // The minutes stay text here, because the body takes them as a string and may hand back a
    // changed one.
    o.minutos = nText1->Text().toString();
    o.formatoHoras = horas->Value();
    o.especial = nCheck2->Value();
    o.excel = nCheck3->Value();
    return o;
}

// The minutes box is not an interval and has no pair in kVhCamposSemanal, so its text is put back
// by hand before the selections. Both returns happen whether or not the body printed, and the bool
// result is not needed for messages, since the body shows those itself.
void REP_EXTRAS::imprimir()
{
    SemanalExtras::Opciones o = opciones();
    SemanalExtras r;
    r.imprimir(o);
    nText1->setText(o.minutos);
    vhDevuelve(*this, o, kVhCamposSemanal);
}

} // namespace kv::reports
