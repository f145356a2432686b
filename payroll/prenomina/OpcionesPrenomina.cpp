/*
 * Moves the pre-payroll options between an OpcionesPrenomina and texts stored under fixed keys,
 * builds the choice lists, and gathers from the company database what a run needs to know
 * beforehand. Several options travel packed in one text, written by a "compone" function and read
 * by its "aplica" partner, so both must agree on positions and letters. The period takes a
 * separate path: preparaEstado looks it up for a payroll type, and aplicaPeriodo copies its dates
 * into the options. The database loaders need the company connection open, and return an empty or
 * default result when their query fails.
 */
#include "payroll/prenomina/OpcionesPrenomina.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/SqlEjecuta.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

namespace kv::payroll {

namespace opcionesprenomina {

// Passed with the function name to the query and error helpers as the place a problem comes from.
const QString kModulo = QStringLiteral("REP_PRENOMINA");

QString bandera(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
// Stored flags are compared as text with "1".
bool esUno(const QString& v) { return v.trimmed() == QLatin1String("1"); }
// "checked when the value is not 0": a blank row reads 0.
bool noCero(const QString& v) { return RutinasAsistencia::dval(v) != 0; }
// The cast drops decimals, so a stored "6.9" reads as 6.
int numero(const QString& v) { return int(RutinasAsistencia::dval(v)); }
QString leer(const char* clave) { return RutinasAsistencia::RegisterGet(QString::fromLatin1(clave)); }
void poner(const char* clave, const QString& valor) { RutinasAsistencia::RegisterPut(QString::fromLatin1(clave), valor); }

} // namespace opcionesprenomina

using namespace opcionesprenomina;

// The position of each value is the storage format: aplicaRepPrenom picks fields by number,
// counting from 1, so a new value belongs at the end. The texts must not contain "|", because
// nothing escapes it and the later fields would shift.
QString componeRepPrenom(const OpcionesPrenomina& o)
{
    return QStringList {o.archivoSalida,         bandera(o.exportarArchivo), bandera(o.exportarAPaylorn),
                        QString::number(o.tipoNomina), bandera(o.mandarImpresion), o.selEmpresa,
                        o.selCentroCosto,        o.selDepartamento,          o.selEmpleado,
                        bandera(o.exportarMovimientos), bandera(o.usarTabs), bandera(o.exportarTxt),
                        bandera(o.archivoSAP)}
        .join(QLatin1Char('|'));
}

void aplicaRepPrenom(const QString& valor, OpcionesPrenomina& o)
{
    // A blank value means nothing was saved, and the options keep what they already hold.
    if (valor.trimmed().isEmpty()) return;
    const QStringList f = valor.split(QLatin1Char('|'));
    // Numbers count from 1 as in the stored text, and a field past the end reads as empty. A
    // shorter text thus leaves the later flags off instead of failing.
    const auto campo = [&](int n) { return n <= f.size() ? f.at(n - 1) : QString(); };
    o.archivoSalida = campo(1);
    o.exportarArchivo = esUno(campo(2));
    o.exportarAPaylorn = esUno(campo(3));
    o.tipoNomina = numero(campo(4));
    // Fields 5 and 7 to 9 (printing, cost centre, department, employee) are written but not
    // restored here; the jump in numbers is what keeps the remaining fields aligned.
    o.selEmpresa = campo(6);
    o.exportarMovimientos = esUno(campo(10));
    o.usarTabs = esUno(campo(11));
    o.exportarTxt = esUno(campo(12));
    o.archivoSAP = esUno(campo(13));
}

// One letter per warning type in array order, S for selected and N for not, with no separator.
QString componeRepPreErr(const OpcionesPrenomina& o)
{
    QString s;
    for (bool b : o.erroresSeleccionados) s += b ? QLatin1Char('S') : QLatin1Char('N');
    return s;
}

void aplicaRepPreErr(const QString& valor, OpcionesPrenomina& o)
{
    // Only an explicit N switches a warning off, so a blank or short text leaves the rest
    // selected: "SN" turns off index 1 alone.
    for (int n = 0; n < kTiposAviso; ++n) o.erroresSeleccionados[n] = !(n < valor.size() && valor.at(n) == QLatin1Char('N'));
}

QString componeIgnoraFalta(const OpcionesPrenomina& o)
{
    return bandera(o.ignorarFaltaEnDia) + QLatin1Char('|') + QString::number(o.diaIgnorarFalta);
}

void aplicaIgnoraFalta(const QString& valor, OpcionesPrenomina& o)
{
    // The defaults are set first, so a text without "|" resets both options instead of keeping
    // earlier values.
    o.ignorarFaltaEnDia = false;
    o.diaIgnorarFalta = 6;
    if (!valor.contains(QLatin1Char('|'))) return;
    o.ignorarFaltaEnDia = RutinasAsistencia::dval(valor.left(1)) == 1;
    // Flag and day are one character each, taken from the two ends of the text: "1|3" ignores
    // absences on day 3, while "1|9" is out of range and keeps day 6.
    const int dia = numero(valor.right(1));
    if (dia >= 1 && dia <= 7) o.diaIgnorarFalta = dia;
}

// Builds the options from the struct's defaults and the stored values. Keys are compared in
// different ways, so a blank value does not mean the same for each of them; keep the comparison
// when changing a key.
OpcionesPrenomina leerOpciones()
{
    OpcionesPrenomina o;
    aplicaRepPrenom(leer("REP_PRENOM"), o);
    // Must come after aplicaRepPrenom only in spirit of the stored format: printing starts
    // switched on, whatever field 5 of the text says.
    o.mandarImpresion = true;
    o.cortePrimeraQuincena = numero(leer("REP_PREC1"));
    o.corteSegundaQuincena = numero(leer("REP_PREC2"));
    o.habilitarFaltasPorRetardo = esUno(leer("REP_RETFAL"));
    o.ignorarRetardoMayor = esUno(leer("ONLYMENOR"));
    // With the option off its four details are not read and stay at the struct's defaults.
    if (o.habilitarFaltasPorRetardo) {
        o.retardosPorFalta = numero(leer("REP_NUMRET"));
        o.faltasPorSancion = RutinasAsistencia::dval(leer("REP_NUMFAL"));
        o.conceptoFaltas = numero(leer("REP_CFALTA"));
        o.conceptoFaltasSeptimo = numero(leer("REP_CFSEP"));
    }
    o.contarVariosRetardos = noCero(leer("REP_RETDOB"));
    o.omitirBajas = noCero(leer("REP_NOBAJAS"));
    o.ignorarHorasProduccion = noCero(leer("REP_HRSPROD"));
    aplicaRepPreErr(leer("REP_PREERR"), o);
    // The reverse of the other flags: anything except exactly "0", a blank value included,
    // switches it on.
    o.enviarHorasTrabajadas = leer("REP_PREHRS") != QLatin1String("0");
    o.aplicarPeriodoModificado = RutinasAsistencia::dval(leer("PERMODIF")) == 1;
    o.agregarFirmas = RutinasAsistencia::dval(leer("PREFIRMAS")) == 1;
    aplicaIgnoraFalta(leer("IGNORAFALTA"), o);
    o.horasExtrasEnBaja = RutinasAsistencia::dval(leer("HEXTRABAJA")) == 1;
    o.agregarComentarios = esUno(leer("PREN_COMM"));
    // The two code texts are kept as memos with their own read and write calls, apart from the
    // ordinary keys.
    o.codigoPorDia = RutinasAsistencia::RegisterGetMEMO(QStringLiteral("ARCH_PRENO"));
    o.codigoDespuesEmpleado = RutinasAsistencia::RegisterGetMEMO(QStringLiteral("ARCH_FIN"));
    return o;
}

// Writes four of the keys that leerOpciones reads. guardarOpcionesFin, guardarComentarios and the
// two code writers cover the others, so a new option needs a line in one of them as well as in
// leerOpciones.
void guardarOpcionesInicio(const OpcionesPrenomina& o)
{
    poner("PERMODIF", bandera(o.aplicarPeriodoModificado));
    poner("PREFIRMAS", bandera(o.agregarFirmas));
    poner("IGNORAFALTA", componeIgnoraFalta(o));
    poner("HEXTRABAJA", bandera(o.horasExtrasEnBaja));
}

void guardarOpcionesFin(const OpcionesPrenomina& o)
{
    poner("REP_PRENOM", componeRepPrenom(o));
    poner("REP_PREERR", componeRepPreErr(o));
    poner("REP_PREC1", QString::number(o.cortePrimeraQuincena));
    poner("REP_PREC2", QString::number(o.corteSegundaQuincena));
    poner("REP_PREHRS", bandera(o.enviarHorasTrabajadas));
    poner("REP_RETFAL", bandera(o.habilitarFaltasPorRetardo));
    poner("ONLYMENOR", bandera(o.ignorarRetardoMayor));
    poner("REP_RETDOB", bandera(o.contarVariosRetardos));
    poner("REP_NOBAJAS", bandera(o.omitirBajas));
    poner("REP_HRSPROD", bandera(o.ignorarHorasProduccion));
    poner("REP_NUMRET", QString::number(o.retardosPorFalta));
    poner("REP_NUMFAL", QString::number(o.faltasPorSancion));
    poner("REP_CFALTA", QString::number(o.conceptoFaltas));
    poner("REP_CFSEP", QString::number(o.conceptoFaltasSeptimo));
}

void guardarComentarios(bool agregar) { poner("PREN_COMM", bandera(agregar)); }

bool guardarCodigoPorDia(const QString& texto) { return RutinasAsistencia::RegisterPutMEMO(QStringLiteral("ARCH_PRENO"), texto); }

bool guardarCodigoDespuesEmpleado(const QString& texto)
{
    return RutinasAsistencia::RegisterPutMEMO(QStringLiteral("ARCH_FIN"), texto);
}

// ---- Lists ----

std::vector<ItemLista> itemsTipoNomina(const QString& itptip)
{
    // Position n of itptip enables payroll type n with a capital S: "SNS" lists types 1 and 3.
    // Positions past the end of a short text count as not enabled.
    std::vector<ItemLista> v;
    for (int n = 1; n <= 5; ++n)
        if (itptip.mid(n - 1, 1) == QLatin1String("S")) v.push_back({RutinasAsistencia::NumPer2Str(n), n});
    return v;
}

std::vector<ItemLista> itemsOrden()
{
    return {{QStringLiteral("Numérico"), 0}, {QStringLiteral("Alfabetico"), 1}, {QStringLiteral("Departamental"), 2}};
}

std::vector<ItemLista> itemsImprimirEmpleados()
{
    return {{QStringLiteral("Todos"), 1}, {QStringLiteral("Vigentes"), 2}, {QStringLiteral("Bajas"), 3}};
}

std::vector<ItemLista> itemsDiaSemana()
{
    std::vector<ItemLista> v;
    for (int d = 1; d <= 7; ++d) v.push_back({RutinasAsistencia::dia2Str(d), d});
    return v;
}

std::vector<ItemLista> itemsPremioEspecialMes(int anioTrabajo)
{
    std::vector<ItemLista> v {{QStringLiteral("No agregar"), 0}};
    for (int m = 1; m <= 11; ++m) v.push_back({RutinasAsistencia::Mes2Str(m, 2), m});
    // December is the one before the working year, so it carries that year's number: for working
    // year 2025 the entry reads "Diciembre 2024" with value 12.
    v.push_back({QStringLiteral("Diciembre ") + QString::number(anioTrabajo - 1), 12});
    return v;
}

std::vector<ItemLista> itemsTipoTarjeta()
{
    return {{QStringLiteral("Tarjeta checadora BASE"), 1},
            {QStringLiteral("Tarjeta checadora CONFIANZA"), 2},
            {QStringLiteral("Tarjeta checadora HONORARIOS"), 3},
            {QStringLiteral("Tarjeta checadora MANDOS (Control de vacaciones)   "), 4},
            {QStringLiteral("Tarjeta checadora MANDOS"), 5}};
}

const QStringList& textosErrores()
{
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const QStringList t {QStringLiteral("Empleado sin movimientos de IMSS"),
                                QStringLiteral("Empleado con registro de permiso parcial incompleto"),
                                QStringLiteral("Empleado registrado en un turno que no le corresponde"),
                                QStringLiteral("Faltó registro de entrada o de salida"),
                                QStringLiteral("Más de 6 horas extras laboradas el mismo día"),
                                QStringLiteral("Más de 14 horas laboradas en un mismo día"),
                                QStringLiteral("Baja e incidencia el mismo día"),
                                QStringLiteral("Asistencia e incidencia el mismo día"),
                                QStringLiteral("Día pagado proporcionalmente según horas por turno "),
                                QStringLiteral("Faltó especificar la hora de inicio y fin del permiso parcial (por horas) "),
                                QStringLiteral("Permiso capturado en día de descanso o festivo"),
                                QStringLiteral("Permiso parcial por más de 8 horas"),
                                QStringLiteral("Asistencia y baja el mismo día"),
                                QStringLiteral("Horas extras trabajadas y no autorizadas"),
                                QStringLiteral("Más de una incidencia de día completo el mismo día"),
                                QStringLiteral("No tiene turno asignado para ese día"),
                                QStringLiteral("El empleado no tiene día de descanso asignado"),
                                QStringLiteral("El empleado tiene permiso parcial sin checadas"),
                                QStringLiteral("El empleado tiene faltas por retardos"),
                                QStringLiteral("Regla de prenómina no aplica para el empleado"),
                                QStringLiteral("El empleado tiene más de 3 faltas en el periodo"),
                                QStringLiteral("Periodos Vacaciones Rechazados")};
    return t;
}

// ---- Loaders ----

std::vector<ItemLista> LlenaPeriodos(int tipoNomina)
{
    std::vector<ItemLista> v;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPNO, IPNOM FROM [CATALOGO PERIODOS] WHERE IPTIPO = ? ORDER BY IPNO"),
                                   {tipoNomina}, kv::sql::Donde(kModulo, QStringLiteral("LlenaPeriodos")));
    if (!rs.ok()) return v;
    for (; !rs.eof(); rs.moveNext()) {
        const int no = int(rs.toLong(QStringLiteral("IPNO")));
        // Payroll type 2 lists no period above 24. The query sorts by number, so the loop can stop
        // at the first one beyond it.
        if (tipoNomina == 2 && no > 24) break;
        v.push_back({rs.text(QStringLiteral("IPNOM")).left(10), no});
    }
    return v;
}

std::vector<EstadoPrenomina::EmpresaNomina> CargarEmpresaNomina()
{
    // The company key is the index itself, which is why there are 100 slots and slot 0 stays
    // unused. Keys outside 1 to 99 are skipped, and the true marks a slot as filled.
    std::vector<EstadoPrenomina::EmpresaNomina> v(100);
    for (const auto& e : personnel::EmpresasNomina::todas(kModulo))
        if (e.clave >= 1 && e.clave <= 99) v[size_t(e.clave)] = {e, true};
    return v;
}

RedondeoPrenomina cargaRedondeo()
{
    RedondeoPrenomina r;
    r.modo = int(RutinasAsistencia::dval(leer("HEPRE_REDO")));
    // Mode 0 needs no limits, so their key is not even read.
    if (r.modo == 0) return r;
    const QStringList l = leer("HEPRE_REDOA").split(QLatin1Char('|'));
    // "10|40" gives limits 10 and 40. With a single number the second limit keeps its default and
    // the problem is reported, but the mode and first limit are still returned.
    if (l.size() >= 1) r.limite1 = RutinasAsistencia::dval(l.at(0));
    if (l.size() >= 2) r.limite2 = RutinasAsistencia::dval(l.at(1));
    else ManejaError(kModulo, QStringLiteral("cargaRedondeo"), QString(), false);
    return r;
}

// The configuration row decides the result: without one the list returns untouched, with a blank
// title only cambia is set, and with a title the list is enabled. For k = 3 the row is "CATADIC3".
ListaAdicional CargaAdicionales(int k)
{
    ListaAdicional l;
    const auto donde = kv::sql::Donde(kModulo, QStringLiteral("CargaAdicionales"));
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT VALOR FROM [CONFIGURACION DE EMPRESA] WHERE ID = ?"),
                                   {QStringLiteral("CATADIC") + QString::number(k)}, donde);
    if (!rs.ok() || rs.eof()) return l;
    l.cambia = true;
    l.titulo = rs.text(QStringLiteral("VALOR")).trimmed();
    if (l.titulo.isEmpty()) return l;
    l.habilitada = true;
    // Added before the catalogue is read, so value 0 is offered even when the catalogue is empty
    // or its query fails.
    l.items.push_back({QStringLiteral("No definido"), 0});
    nRecordset v = kv::sql::abrir(QStringLiteral("SELECT CVEID, DESCRIPCION FROM [CATALOGO DATOS ADICIONALES] WHERE CVETIPO = ? ORDER BY CVEID"),
                                  {k}, donde);
    for (; v.ok() && !v.eof(); v.moveNext())
        l.items.push_back({v.text(QStringLiteral("DESCRIPCION")), int(v.toLong(QStringLiteral("CVEID")))});
    return l;
}

bool UsaDesglosePorDepto()
{
    // The breakdown capture may not be installed in this company: then there is none.
    const QString tabla = QStringLiteral("MOVIMIENTOS DESGLOSE DEPARTAMENTO");
    if (!kv::schema::catalogue().tableExists(kv::cnn(), tabla)) return false;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT ATRAB FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO]"), {},
                                   kv::sql::Donde(kModulo, QStringLiteral("UsaDesglosePorDepto")));
    // One row is enough; the contents of the table do not matter here.
    return rs.ok() && !rs.eof();
}

PeriodoPrenomina periodoDeCalculo(tCatPeriodos& periodos, int tipoNomina)
{
    PeriodoPrenomina p;
    // The range check guards the per-type lookup in the user's data; a type outside it gets period
    // 0.
    const int numero = tipoNomina >= 1 && tipoNomina <= tUsuarios::kTiposNomina ? Usuario().NOMINA_IPNO(tipoNomina) : 0;
    // Set before the search, so it depends on the payroll type alone and holds even when no period
    // is found.
    p.puedeModificar = tipoNomina >= 2 && tipoNomina <= 5;
    // No payroll type chosen (none enabled, none current): no period to look up.
    if (tipoNomina < 1 || !periodos.Buscar(tipoNomina, numero)) return p;
    p.encontrado = true;
    p.actual = numero;
    p.nombre = periodos.IPNOM();
    p.inicio = periodos.IPFECI();
    p.fin = periodos.IPFECF();
    // Each modified date replaces its own end independently. A period from the 16th to the 30th
    // with only a modified start on the 14th runs from the 14th to the 30th.
    if (p.puedeModificar) {
        if (periodos.IPFECIPRE().isValid() && periodos.IPFECIPRE() != p.inicio) p.inicio = periodos.IPFECIPRE();
        if (periodos.IPFECFPRE().isValid() && periodos.IPFECFPRE() != p.fin) p.fin = periodos.IPFECFPRE();
    }
    return p;
}

EstadoPrenomina preparaEstado(tCatPeriodos& periodos, int tipoNomina)
{
    EstadoPrenomina e;
    e.conceptoDestajo = int(RutinasAsistencia::dval(leer("CONDESTAJO")));
    e.usaDesglose = UsaDesglosePorDepto();
    // This flag comes from the company configuration, not from the keys that leer reads.
    e.filtroExterno = RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("IEXT_FIL"))) == 1;
    e.periodo = periodoDeCalculo(periodos, tipoNomina);
    e.redondeo = cargaRedondeo();
    e.empresasDeNomina = CargarEmpresaNomina();
    return e;
}

// Returns the saved type only while it is still enabled. With itptip "NSS" a saved 3 stays 3, but
// a saved 1 falls back to 2, the first enabled. With nothing saved or nothing enabled, the payroll
// type currently in process is used.
int tipoNominaInicial(int guardado, const QString& itptip)
{
    const auto items = itemsTipoNomina(itptip);
    if (items.empty() || guardado == 0) return RutinasAsistencia::NOMINAPROCESO_ACTUAL();
    for (const ItemLista& i : items)
        if (i.valor == guardado) return guardado;
    return items.front().valor;
}

void aplicaPeriodo(const PeriodoPrenomina& p, OpcionesPrenomina& o)
{
    o.fechaInicial = p.inicio;
    o.fechaFinal = p.fin;
    // The dates just copied are the period's own, so any earlier manual change of period is
    // switched off with them.
    o.modificarPeriodo = false;
    // The vacation roll points to the period after the current one, 13 when the current is 12;
    // without a period found it keeps its value.
    if (p.encontrado) o.periodoRolVacaciones = p.actual + 1;
}

} // namespace kv::payroll
