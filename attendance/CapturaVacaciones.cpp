/*
 * Loads, validates, stores, deletes, checks and imports vacation rows, keeping the day marks in
 * the movements in step with them. The validar functions work on one row in memory as its cells
 * change and recompute its days proper. grabar then checks again against the stored rows and, in
 * one transaction, replaces the old row and its marks, inserts the new one and marks its days. The
 * import shares that insert and marking, while verificar only reads and compares. A vacation is
 * told apart from the employee's others by its first day.
 */
#include "attendance/CapturaVacaciones.h"
#include "core/Registro.h"

#include "core/CeldaImport.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/XlsxReader.h"
#include "core/cAuditoria.h"
#include "core/tBitacora.h"
#include "core/tCatClasesLaborales.h"
#include "core/tCatConceptos.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/DiasConflicto.h"

#include <QSet>
#include <cmath>

namespace RA = RutinasAsistencia;

namespace CapturaVacaciones {

namespace {

const QString kModulo = QStringLiteral("PRO_CAPVACA");

kv::sql::Donde donde(const char* rutina)
{
    return kv::sql::Donde(kModulo, QString::fromLatin1(rutina));
}

// A date counts as blank when it is invalid or is the stored zero date. Testing isValid alone
// would take a stored zero date for a real day.
bool fechaVacia(const QDate& d)
{
    return !d.isValid() || Sql::isZeroDate(d);
}

QString fechaTexto(const QDate& d)
{
    return fechaVacia(d) ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Twelve significant digits without trailing zeros: 6.0 prints as 6 and 1.5 as 1.5.
QString numeroTexto(double v)
{
    return QString::number(v, 'g', 12);
}

const QString kSobrepasa = QStringLiteral("Está sobrepasando los días de vacaciones que indicó en la fecha inicial y final.");
const QString kFinMenor = QStringLiteral("La fecha de fin de las vacaciones es menor a la fecha inicial. Por favor verifique.");
const QString kSinPermiso = QStringLiteral("No tiene permisos para modificar datos de este empleado.");

QString textoTraslape(const Vacacion& otra)
{
    return QStringLiteral("Las fechas se traslapan con la vacación capturada el día ") + fechaTexto(otra.fecha) +
           QStringLiteral(". Por favor verifique.");
}

// Adds only the first three categories, the ones taken from the days of the span. cat[3] to cat[9]
// are stored too but do not count against it.
double sumaCategorias(const Vacacion& v)
{
    return v.cat[0] + v.cat[1] + v.cat[2];
}

// Copies the current record as stored: cat[0] comes from Vac_Dias1 and cat[9] from Vac_Dias10. A
// blank last day stays blank here; cargar is what derives one.
Vacacion leerFila(const nRecordset& rs)
{
    Vacacion v;
    v.fecha = rs.toDate(QStringLiteral("VAC_FECHA"));
    v.ffin = rs.toDate(QStringLiteral("vac_ffin"));
    v.fpag = rs.toDate(QStringLiteral("VAC_FPAG"));
    v.dias = rs.toDouble(QStringLiteral("VAC_DIAS"));
    v.septimos = int(rs.toLong(QStringLiteral("Vac_7mos")));
    for (int k = 0; k < 10; ++k) v.cat[k] = rs.toDouble(QStringLiteral("Vac_Dias%1").arg(k + 1));
    v.comentario = rs.text(QStringLiteral("Vac_Comentario"));
    v.docto = rs.text(QStringLiteral("Vac_Docto"));
    v.usuario = int(rs.toLong(QStringLiteral("Vac_USUARIO")));
    v.modificado = rs.toDateTime(QStringLiteral("Vac_MODIFICADO"));
    return v;
}

// Stamps the row with the present moment and the session's user, not with v.usuario or
// v.modificado, and cuts the comment to 200 characters. Any answer other than 1 from the insert
// counts as a failure, which makes the caller's transaction roll back.
bool insertar(long emp, const Vacacion& v)
{
    tSqlMake m;
    m.Inicializa(QStringLiteral("REGISTRO DE VACACIONES"), tSqlMake::Insert);
    m.AddKey(QStringLiteral("VAC_EMPCVE"), qlonglong(emp));
    m.AddKey(QStringLiteral("VAC_FECHA"), v.fecha, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("VAC_FPAG"), v.fpag, true, tSqlMake::Date);
    m.Add(QStringLiteral("VAC_DIAS"), v.dias, true, tSqlMake::Double);
    m.Add(QStringLiteral("Vac_Pagadas"), 0);
    for (int k = 0; k < 3; ++k) m.Add(QStringLiteral("Vac_Dias%1").arg(k + 1), v.cat[k], true, tSqlMake::Double);
    m.Add(QStringLiteral("vac_ffin"), fechaVacia(v.ffin) ? Sql::zeroDate() : v.ffin, true, tSqlMake::Date);
    m.Add(QStringLiteral("Vac_7mos"), v.septimos);
    for (int k = 3; k < 10; ++k) m.Add(QStringLiteral("Vac_Dias%1").arg(k + 1), v.cat[k], true, tSqlMake::Double);
    m.Add(QStringLiteral("Vac_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    m.Add(QStringLiteral("Vac_USUARIO"), int(Usuario().USER_ID));
    m.Add(QStringLiteral("Vac_Docto"), v.docto);
    m.Add(QStringLiteral("Vac_Comentario"), v.comentario.left(200));
    return kv::sql::ejecutar(m.sql(), {}, donde("GrabarVacaciones")) == 1;
}

// Clears the marks a removed vacation left, then marks again the employee's other vacations
// that met those days, so the marks keep matching what is stored.
bool quitarMarcas(long emp, const Vacacion& v, RA::ReglaMarcas regla = RA::ReglaMarcas::Categorias)
{
    // Without a last day the vacation covers just its first day. The span is cleared with type 2
    // and the payment day, which may lie outside it, separately with type 1.
    const QDate fin = fechaVacia(v.ffin) ? v.fecha : v.ffin;
    if (!RA::BorrarVacaciones(emp, v.fecha, fin, 2)) return false;
    if (!fechaVacia(v.fpag) && !RA::BorrarVacaciones(emp, v.fpag, v.fpag, 1)) return false;
    for (const Vacacion& o : cargar(emp)) {
        if (o.fecha == v.fecha) continue;
        const QDate ofin = fechaVacia(o.ffin) ? o.fecha : o.ffin;
        // Another vacation is touched when the spans share a day, the payment days match, or the
        // payment day of one falls inside the span of the other. Removing 10 to 14 March therefore
        // marks again a vacation of 20 to 24 March paid on the 12th.
        const bool toca = (o.fecha <= fin && ofin >= v.fecha) || o.fpag == v.fpag ||
                          (o.fpag >= v.fecha && o.fpag <= fin) || (v.fpag >= o.fecha && v.fpag <= ofin);
        if (toca && !RA::MarcarVacacion(o.paraMarcar(emp), regla)) return false;
    }
    return true;
}

bool tieneHistoria(long emp, const QDate& fecha)
{
    cAuditoria a;
    nRecordset rs = a.Buscar(emp, fecha, QDate(), 3);
    return rs.ok() && !rs.eof();
}

// Without an earlier row, or without history for it, one entry of type 49 is written. Otherwise
// each changed field gets an entry with its new value as text, so cat[1] going from 0 to 2 writes
// type 47 with "2". The first entry that fails stops the rest, and the false answer makes grabar
// roll back.
bool historia(long emp, const Vacacion* anterior, const Vacacion& v, bool conHistoria, RA::ReglaMarcas regla)
{
    cAuditoria a;
    const QDateTime ahora = QDateTime::currentDateTime();
    const auto agrega = [&](int tipo, long hora, const QString& valor) {
        return a.Agregar(emp, ahora, hora, tipo, 0, true, v.fecha, QString(), valor);
    };
    if (!conHistoria || !anterior) return agrega(49, 0, QString());
    bool ok = true;
    // A moved first day takes two entries, with hour 0 and hour 99. Like the other entries, they
    // are filed under the new first day.
    if (anterior->fecha != v.fecha) ok = agrega(41, 0, fechaTexto(v.fecha)) && agrega(41, 99, fechaTexto(v.fecha));
    if (ok && anterior->ffin != v.ffin) ok = agrega(42, 0, fechaTexto(v.ffin));
    if (ok && anterior->fpag != v.fpag) ok = agrega(43, 0, fechaTexto(v.fpag));
    if (ok && anterior->septimos != v.septimos) ok = agrega(45, 0, QString::number(v.septimos));
    for (int k = 0; ok && k < 3; ++k)
        if (anterior->cat[k] != v.cat[k]) ok = agrega(46 + k, 0, numeroTexto(v.cat[k]));
    // Under this rule types 75 to 81 stand for cat[3] to cat[9], and type 21 for the comment.
    if (regla == RA::ReglaMarcas::Cubetas) {
        // The balance-ledger capture edits every bucket and the comment.
        for (int k = 3; ok && k < 10; ++k)
            if (anterior->cat[k] != v.cat[k]) ok = agrega(75 + k - 3, 0, numeroTexto(v.cat[k]));
        if (ok && anterior->comentario != v.comentario) ok = agrega(21, 0, v.comentario);
    }
    return ok;
}

} // namespace

bool Vacacion::vacia() const
{
    return fechaVacia(fecha);
}

// Both ends count, so 3 March to 7 March gives 5. A blank end gives 0, and a last day before the
// first gives 0 or less, which is why callers test for a value above 0.
int Vacacion::diasSpan() const
{
    if (fechaVacia(fecha) || fechaVacia(ffin)) return 0;
    return int(fecha.daysTo(ffin)) + 1;
}

RA::VacacionDias Vacacion::paraMarcar(long emp) const
{
    RA::VacacionDias d;
    d.emp = emp;
    d.fecha = fecha;
    d.ffin = ffin;
    d.fpag = fpag;
    d.dias = dias;
    d.septimos = septimos;
    d.cat = cat;
    return d;
}

// The filter here gets only the supervisor value of the session's rights, while puedeModificar
// uses the default filter. Being able to read an employee is therefore no proof that his vacations
// can be changed. On false, e is left untouched.
bool leerEmpleado(long emp, Empleado& e)
{
    kv::FiltroEmpleados f(QString(), kv::FiltroEmpleados::Derechos(kv::FiltroEmpleados::Derechos::sesion().supervisor));
    f.setEmpleado(emp);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NNOM, NVIGENTE, NNOMI, NCCTO, NDEP, NCL, NEMPFECA, NFECANT, NEMPFECB "
                                                  "FROM [CATALOGO EMPLEADOS]") + f.where(),
                                   f.valores(), donde("nBarra1_Leer"));
    if (!rs.ok() || rs.eof()) return false;
    e.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    e.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    e.vigente = rs.toLong(QStringLiteral("NVIGENTE")) != 0;
    e.nnomi = int(rs.toLong(QStringLiteral("NNOMI")));
    e.ccto = int(rs.toLong(QStringLiteral("NCCTO")));
    e.depto = int(rs.toLong(QStringLiteral("NDEP")));
    e.clase = int(rs.toLong(QStringLiteral("NCL")));
    e.alta = rs.toDate(QStringLiteral("NEMPFECA"));
    e.antiguedad = rs.toDate(QStringLiteral("NFECANT"));
    e.baja = rs.toDate(QStringLiteral("NEMPFECB"));
    return true;
}

// An employee who does not exist and one the default filter leaves out both count 0, so the two
// cases get the same refusal.
bool puedeModificar(long emp)
{
    kv::FiltroEmpleados f;
    f.setEmpleado(emp);
    return kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]") + f.where(), f.valores(),
                            donde("puedeModificar"), 0)
               .toLongLong() > 0;
}

// Counts from the earlier of the hire and seniority dates to the leaving date, or to hoy when
// there is none. The days run from the last anniversary, both ends included: with a base of 15 May
// 2020, 20 May 2023 gives 6 days, and 10 May 2023 counts from 15 May 2022 and gives 361. Without a
// usable base or end date the default result is returned.
Antiguedad calculaAntiguedad(const QDate& alta, const QDate& antiguedad, const QDate& baja, const QDate& hoy)
{
    QDate b = alta;
    if (!fechaVacia(antiguedad) && (fechaVacia(b) || antiguedad < b)) b = antiguedad;
    const QDate r = fechaVacia(baja) ? hoy : baja;
    Antiguedad a;
    if (fechaVacia(b) || !r.isValid()) return a;
    a.anios = RA::YearsDiff(b, r);
    const bool antes = r.month() < b.month() || (r.month() == b.month() && r.day() < b.day());
    const int anio = r.year() - (antes ? 1 : 0);
    QDate n(anio, b.month(), b.day());
    if (!n.isValid()) n = QDate(anio, 3, 1); // a 29 February base in another year
    // This happens when the end date is before the base. The day count then comes out at 0 or
    // less, and textoAntiguedad leaves it out.
    if (b > n) n = b;
    a.dias = long(n.daysTo(r)) + 1;
    return a;
}

// Shows the years, followed by the days when there are any; the days alone before the first full
// year; and an empty text when neither is above 0. One year and 6 days reads "Antigüedad 1 año 6
// días".
QString textoAntiguedad(const Antiguedad& a)
{
    const auto dias = [](long d) {
        return QString::number(d) + QStringLiteral(" día") + (d > 1 ? QStringLiteral("s") : QString());
    };
    if (a.anios > 0) {
        QString t = QStringLiteral("Antigüedad ") + QString::number(a.anios) + QStringLiteral(" año") +
                    (a.anios > 1 ? QStringLiteral("s") : QString());
        if (a.dias > 0) t += QLatin1Char(' ') + dias(a.dias);
        return t;
    }
    return a.dias > 0 ? QStringLiteral("Antigüedad ") + dias(a.dias) : QString();
}

QString textoDerecho(double dias)
{
    return QStringLiteral("Le corresponden ") + numeroTexto(dias) + QStringLiteral(" días de vacaciones.");
}

// Returns AIMPO and hands AUNSA back through segundo. Both are 0 when the read fails or the
// employee has no balance row, so 0 does not prove that a row exists.
double EmpleadoSaldoVacaciones(long emp, double& segundo)
{
    segundo = 0;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT AIMPO, AUNSA FROM [Vacaciones Saldos] WHERE ATRAB = ?"), {qlonglong(emp)},
                                   donde("EmpleadoSaldoVacaciones"));
    if (!rs.ok() || rs.eof()) return 0;
    segundo = rs.toDouble(QStringLiteral("AUNSA"));
    return rs.toDouble(QStringLiteral("AIMPO"));
}

QString textoSaldo(double saldo)
{
    return QStringLiteral("Saldo actual: ") + numeroTexto(saldo) + QStringLiteral(" días de vacaciones.");
}

// The days due depend on the employee's class and full years of seniority. The balance is queried
// only when Insta::CIAMO12 is on, and conSaldo tells the caller whether l.saldo was filled.
Lineas CalculaAntiguedad(const Empleado& e, const tCatClasesLaborales& clases, const QDate& hoy)
{
    Lineas l;
    const Antiguedad a = calculaAntiguedad(e.alta, e.antiguedad, e.baja, hoy);
    l.antiguedad = textoAntiguedad(a);
    l.derecho = textoDerecho(clases.diasVacaciones(e.clase, a.anios));
    l.conSaldo = Insta::CIAMO12;
    if (l.conSaldo) {
        double segundo = 0;
        l.saldo = textoSaldo(EmpleadoSaldoVacaciones(e.ntrab, segundo));
    }
    return l;
}

// The year filter looks at the first day alone, so a vacation from 28 December to 4 January is
// listed under the December year only. Rows come in order of first day.
QList<Vacacion> cargar(long emp, bool soloAnio, int anio, const tCatConceptos* conceptos)
{
    QString sql = QStringLiteral("SELECT * FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ?");
    QVariantList vals{qlonglong(emp)};
    if (soloAnio) {
        sql += QStringLiteral(" AND (VAC_FECHA BETWEEN ? AND ?)");
        vals << Sql::fechaParam(QDate(anio, 1, 1)) << Sql::fechaParam(QDate(anio, 12, 31));
    }
    sql += QStringLiteral(" ORDER BY VAC_FECHA ASC");
    QList<Vacacion> out;
    nRecordset rs = kv::sql::abrir(sql, vals, donde("refill"));
    const tConfigEmpresa& cfg = ConfigEmpresa();
    const int cvac[3] = {cfg.CVAC1, cfg.CVAC2, cfg.CVAC3};
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        Vacacion v = leerFila(rs);
        // A row stored without a last day gets one from its counts. Category days lengthen it only
        // when conceptos was passed and the category's concept has a non-blank ICDIAS, so the same
        // row can end on a different day depending on that argument.
        if (fechaVacia(v.ffin) && !fechaVacia(v.fecha)) {
            double extra = 0;
            for (int k = 0; k < 3; ++k)
                if (conceptos && !conceptos->ICDIAS(cvac[k]).trimmed().isEmpty()) extra += v.cat[k];
            // The first day is itself counted, hence the minus 1: 5 days and 1 seventh from 3
            // March end on 8 March. Fractions are dropped, so 2.5 days end one day after the
            // start, and the tiny addend keeps a sum just under a whole number from losing a day.
            v.ffin = v.fecha.addDays(qint64(std::floor(v.dias + v.septimos + extra - 1 + 1e-9)));
        }
        out << v;
    }
    return out;
}

// Takes the company settings in one go, so the validar functions work from this copy and the row
// they are given. oculta[k] belongs to category k + 1.
Ajustes Ajustes::deEmpresa(const QDate& periodoIni, const QDate& periodoFin)
{
    const tConfigEmpresa& cfg = ConfigEmpresa();
    Ajustes a;
    a.periodoIni = periodoIni;
    a.periodoFin = periodoFin;
    a.libreDePeriodo = cfg.VAC_FECHAF;
    a.pagoLibre = cfg.IV_PVACCOM;
    a.fraccion = cfg.VAR_FRAC;
    a.edicion5 = Insta::swEmpresa == Insta::kEdicion5;
    for (int k = 0; k < 3; ++k) a.oculta[size_t(k)] = categoriaOculta(k + 1);
    return a;
}

// A category is hidden only when it has neither a concept code nor a name; either one keeps it
// visible. A number outside 1 to 3 answers false.
bool categoriaOculta(int categoria)
{
    const tConfigEmpresa& cfg = ConfigEmpresa();
    const int cvac[3] = {cfg.CVAC1, cfg.CVAC2, cfg.CVAC3};
    const QString noms[3] = {cfg.VAC1_NOM, cfg.VAC2_NOM, cfg.VAC3_NOM};
    if (categoria < 1 || categoria > 3) return false;
    return cvac[categoria - 1] == 0 && noms[categoria - 1].trimmed().isEmpty();
}

// Clears the days held in hidden categories and gives them back to the days proper. With a span of
// 10, 1 seventh and 2 days in a hidden category, the days proper become 9. Nothing is recomputed
// when no category was cleared or the row has no last day.
void sinCategoriasOcultas(Vacacion& v, const Ajustes& a)
{
    bool quitadas = false;
    for (int k = 0; k < 3; ++k) {
        if (!a.oculta[size_t(k)] || v.cat[size_t(k)] == 0) continue;
        v.cat[size_t(k)] = 0;
        quitadas = true;
    }
    // Edition 5 keeps anniversary values there, outside the span.
    if (quitadas && !a.edicion5 && v.diasSpan() > 0) v.dias = std::max(0.0, diasPropios(v, a));
}

// What is left of the span once sevenths and categories are taken out: a span of 7 with 1 seventh
// and 2 category days leaves 4, or 6 in edition 5. The result can be negative, so each caller
// either refuses it or raises it to 0.
double diasPropios(const Vacacion& v, const Ajustes& a)
{
    const double span = v.diasSpan();
    return a.edicion5 ? span - v.septimos : span - v.septimos - sumaCategorias(v);
}

// Finds the first vacation that shares at least one day with ini to fin, both ends included: 5 to
// 9 meets a stored 9 to 12. A blank or earlier last day makes a span of one day. The pointer leads
// into vacs, so it holds only while that list is alive and unchanged.
const Vacacion* traslape(const QList<Vacacion>& vacs, const QDate& ini, const QDate& fin, const QDate& omitir)
{
    const QDate f = fechaVacia(fin) || fin < ini ? ini : fin;
    for (const Vacacion& o : vacs) {
        // omitir is the first day of the row being replaced; without it an edited vacation would
        // clash with its own stored version.
        if (o.vacia() || (omitir.isValid() && o.fecha == omitir)) continue;
        const QDate ofin = fechaVacia(o.ffin) || o.ffin < o.fecha ? o.fecha : o.ffin;
        if (o.fecha <= f && ofin >= ini) return &o;
    }
    return nullptr;
}

// otras must leave out the row being edited, or its own first day would be refused as a repeat.
// The answer may carry a text without a refusal, which is only a warning, so the caller has to
// look at rechazo.
Aviso validarPrimerDia(const Ajustes& a, const QList<Vacacion>& otras, Vacacion& fila, const QDate& valor)
{
    Aviso r;
    if (fechaVacia(valor)) return r;
    if (!a.libreDePeriodo) {
        if (valor < a.periodoIni)
            return {QStringLiteral("No se permite capturar vacaciones con fecha de inicio menores a la fecha de inicio del período actual."),
                    true};
        // Up to 20 days past the end of the period pass in silence. Beyond that the text is only a
        // warning and the checks go on; a later clash replaces it with its own message.
        if (valor > a.periodoFin.addDays(20))
            r.texto = QStringLiteral("Está tratando de capturar una vacación con una fecha de aplicación mayor a la fecha final del "
                                     "período actual.");
    }
    for (const Vacacion& o : otras) {
        if (o.vacia()) continue;
        if (o.fecha == valor) return {QStringLiteral("No puede capturar dos veces la misma fecha."), true};
        if (o.fecha <= valor && valor <= o.ffin) {
            r.texto = valor == o.ffin ? QStringLiteral("La fecha de inicio coincide con la fecha final de la vacación capturada el día ") +
                                            fechaTexto(o.fecha) + QStringLiteral(". Por favor verifique.")
                                      : QStringLiteral("La fecha inicio está dentro de los días de vacación del día ") +
                                            fechaTexto(o.fecha) + QStringLiteral(". Por favor verifique.");
            r.rechazo = true;
            break;
        }
    }
    // A span that covers another vacation is refused too, not only a first day inside one.
    if (!r.rechazo && !fechaVacia(fila.ffin) && fila.ffin >= valor)
        if (const Vacacion* o = traslape(otras, valor, fila.ffin)) r = {textoTraslape(*o), true};
    // The payment day follows the first day only while it is blank; one already typed is kept.
    if (fechaVacia(fila.fpag)) fila.fpag = valor;
    if (!r.rechazo) fila.fecha = valor;
    Vacacion prueba = fila;
    prueba.fecha = valor;
    if (prueba.diasSpan() > 0) fila.dias = std::max(0.0, diasPropios(prueba, a));
    return r;
}

// The row is written only after all the checks pass, so a refused date leaves it as it was. From 3
// March with 1 seventh and no categories, a last day of 9 March gives a span of 7 and 6 days
// proper.
Aviso validarUltimoDia(const Ajustes& a, const QList<Vacacion>& otras, Vacacion& fila, const QDate& valor)
{
    if (fechaVacia(valor)) return {};
    if (valor < fila.fecha) return {kFinMenor, true};
    if (const Vacacion* o = traslape(otras, fila.fecha, valor)) return {textoTraslape(*o), true};
    Vacacion prueba = fila;
    prueba.ffin = valor;
    const double d = diasPropios(prueba, a);
    if (d < 0) return {kSobrepasa, true}; // seventh and category days never exceed the span
    fila.ffin = valor;
    fila.dias = d;
    return {};
}

Aviso validarPago(const Ajustes& a, Vacacion& fila, const QDate& valor)
{
    // A blank is refused with an empty text, so the caller must test rechazo and not the message.
    if (fechaVacia(valor)) return {QString(), true};
    if (valor != fila.fecha && !a.pagoLibre)
        return {QStringLiteral("La fecha de pago no puede ser diferente a la fecha de disfrute de las vacaciones cuando no se están "
                               "pagando todas las vacaciones en un período. Menú ")
                    + kv::menu::ruta::ParametrosSistema + QStringLiteral(", Vacaciones."),
                true};
    Aviso r;
    if (!a.libreDePeriodo) {
        if (valor < a.periodoIni)
            return {QStringLiteral("No se permite captura vacaciones con fecha de pago menores a la fecha de inicio del período actual."),
                    true};
        if (valor > a.periodoFin.addDays(20))
            r.texto = QStringLiteral("Está tratando de capturar una vacación con una fecha de pago mayor a la fecha final del período "
                                     "actual.");
    }
    fila.fpag = valor;
    return r;
}

// Edition 5 leaves the categories out and lets the days proper reach 0. Otherwise at least one day
// proper must remain: a span of 7 without categories takes 6 sevenths but not 7.
Aviso validarSeptimos(const Ajustes& a, Vacacion& fila, int valor)
{
    const double span = fila.diasSpan();
    if (a.edicion5) {
        if (span - valor < 0) return {kSobrepasa, true};
        fila.septimos = valor;
        fila.dias = span - valor;
        return {};
    }
    if (span - valor - sumaCategorias(fila) < 1) return {kSobrepasa, true};
    fila.septimos = valor;
    // With fractions allowed, a row of less than one day, such as 0.5, keeps its value instead of
    // being raised to what the span leaves.
    if (!(a.fraccion && fila.dias < 1)) fila.dias = span - valor - sumaCategorias(fila);
    return {};
}

// Days are rounded to whole numbers in all three categories, not only in the one typed. Under the
// default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4. In edition
// 5 the value is not checked against the span.
Aviso validarCategoria(const Ajustes& a, Vacacion& fila, int categoria, double valor)
{
    if (categoria < 1 || categoria > 3) return {};
    Vacacion prueba = fila;
    prueba.cat[categoria - 1] = std::nearbyint(valor);
    for (int k = 0; k < 3; ++k) prueba.cat[k] = std::nearbyint(prueba.cat[k]);
    const double span = fila.diasSpan();
    if (a.edicion5) {
        fila.cat = prueba.cat;
        fila.dias = span - fila.septimos;
        return {};
    }
    // A span of 10 with 1 seventh and 3 category days leaves 6. Here the days proper may reach 0,
    // whereas validarSeptimos demands at least 1.
    const double x = span - fila.septimos - sumaCategorias(prueba);
    if (x < 0) return {kSobrepasa, true}; // the days proper would go below 0
    fila.cat = prueba.cat;
    fila.dias = x;
    return {};
}

// anterior is the stored row being replaced, or null for a new vacation. tambien runs inside the
// transaction once the row is inserted, so a false from it undoes everything. A blank first day
// returns false with error empty. soloAnio affects only the wording of the repeated-date message.
bool grabar(long emp, const Vacacion* anterior, const Vacacion& nueva, QString& error, bool soloAnio, RA::ReglaMarcas regla,
            const std::function<bool()>& tambien)
{
    error.clear();
    if (!puedeModificar(emp)) {
        error = kSinPermiso;
        return false;
    }
    if (nueva.vacia()) return false;
    if (!fechaVacia(nueva.ffin) && nueva.ffin < nueva.fecha) {
        error = kFinMenor;
        return false;
    }
    const double span = nueva.diasSpan();
    // The parts may add up to less than the span but not to more: over a span of 5, 3 + 1 + 1
    // passes and 4 + 1 + 1 is refused. The margin absorbs rounding in fractional days. Without a
    // last day only negative days are caught.
    if (nueva.dias < 0 || (span > 0 && nueva.dias + nueva.septimos + sumaCategorias(nueva) > span + 1e-9)) {
        error = kSobrepasa;
        return false;
    }
    // Loaded without the year filter, so a clash with a vacation that the window is not showing is
    // still found.
    const QList<Vacacion> guardadas = cargar(emp);
    const QDate omitir = anterior ? anterior->fecha : QDate();
    for (const Vacacion& o : guardadas) {
        // traslape would catch this case as well; testing it first gives the repeated date its own
        // message and the hint about the year option.
        if (o.fecha == nueva.fecha && o.fecha != omitir) {
            error = QStringLiteral("Está fecha ya ha sido registrada.");
            if (soloAnio) error += QStringLiteral("\nPor favor desactive la opción 'Mostrar sólo año actual' y verifique.");
            return false;
        }
    }
    if (const Vacacion* o = traslape(guardadas, nueva.fecha, nueva.ffin, omitir)) {
        error = textoTraslape(*o);
        return false;
    }
    // Looked up under the old first day and before anything is written, because the entries
    // historia adds later go under the new one.
    const bool conHistoria = anterior && tieneHistoria(emp, anterior->fecha);
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        // An edit is a delete followed by an insert. The old marks have to go before the new ones
        // are set: moving 3 to 7 March to 5 to 9 March in the reverse order would wipe the new
        // marks on the 5th, 6th and 7th.
        if (anterior) {
            if (!RA::BorrarRegistrosVac(anterior->fecha, emp)) return false;
            if (!quitarMarcas(emp, *anterior, regla)) return false;
        }
        if (!insertar(emp, nueva)) return false;
        if (tambien && !tambien()) return false;
        tBitacora b;
        if (!b.Grabar(Usuario().USER_ID, 12, 0, 0, 0, emp, 0)) return false;
        if (!historia(emp, anterior, nueva, conHistoria, regla)) return false;
        // This call is given only the employee, the first day and the rule, so the row must
        // already be inserted for its days to be known.
        return RA::MarcarVacaciones(emp, nueva.fecha, regla);
    });
    if (!ok && error.isEmpty()) error = QStringLiteral("No se pudo grabar la vacación; no se cambió nada.");
    return ok;
}

// The row, its marks and whatever tambien does are undone together if one of them fails. error is
// filled only when the user may not change the employee; another failure returns false with it
// empty.
bool borrar(long emp, const Vacacion& v, QString& error, RA::ReglaMarcas regla, const std::function<bool()>& tambien)
{
    error.clear();
    if (!puedeModificar(emp)) {
        error = kSinPermiso;
        return false;
    }
    return kv::inTransaction(kv::cnn(), [&] {
        return RA::BorrarRegistrosVac(v.fecha, emp) && quitarMarcas(emp, v, regla) && (!tambien || tambien());
    });
}

bool reprocesar(long emp, QString& error, RA::ReglaMarcas regla)
{
    error.clear();
    if (!puedeModificar(emp)) {
        error = kSinPermiso;
        return false;
    }
    return RA::RemarcarVacacionesEmpleado(emp, regla);
}

// Compares each vacation since 1 January of anio with the marks in the movement rows and returns
// one message for each that does not match. It repairs nothing. revisadas counts the vacations
// read, including those skipped later for having no movement rows.
QStringList verificar(int anio, const std::function<bool(const QString&)>& aviso, bool todasCubetas, int* revisadas)
{
    QStringList out;
    if (revisadas) *revisadas = 0;
    if (anio < 1) return out; // no payroll year: nothing to read from
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO DE VACACIONES] WHERE VAC_FECHA >= ? ORDER BY VAC_EMPCVE, VAC_FECHA ASC"),
                                   {Sql::fechaParam(QDate(anio, 1, 1))}, donde("nButton1_Click"));
    struct Leida {
        long emp;
        Vacacion v;
    };
    QList<Leida> vacs;
    // The vacations are copied into a list first, so their number is known and the queries for
    // each one run after this read has finished.
    for (; rs.ok() && !rs.eof(); rs.moveNext()) vacs.append({long(rs.toLong(QStringLiteral("VAC_EMPCVE"))), leerFila(rs)});
    if (revisadas) *revisadas = int(vacs.size());
    for (const Leida& l : std::as_const(vacs)) {
        const Vacacion& v = l.v;
        double total = v.dias + v.septimos + sumaCategorias(v);
        if (todasCubetas)
            for (int k = 3; k < 10; ++k) total += v.cat[k];
        // The expected end comes from the counts and not from the stored last day: 5 days and 1
        // seventh from 3 March must be marked through 8 March. todasCubetas adds the other seven
        // buckets to that total.
        const QDate fin = v.fecha.addDays(qint64(std::floor(total - 1 + 1e-9)));
        const qint64 n = std::max<qint64>(0, v.fecha.daysTo(fin) + 1);
        // Asks for one row more than the vacation has days, so 6 days read up to 7 rows. The extra
        // one shows whether the marks go on past the end.
        nRecordset dias = kv::sql::abrir(QStringLiteral("SELECT REG_ESVAC, REG_FCH FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND "
                                                        "REG_FCH >= ? ORDER BY REG_FCH ASC LIMIT %1")
                                             .arg(n + 1),
                                         {qlonglong(l.emp), Sql::fechaParam(v.fecha)}, donde("nButton1_Click"));
        // With no movement rows from the first day on there is nothing to compare, and the
        // vacation is passed over without a message.
        if (!dias.ok() || dias.eof()) continue;
        bool menos = false;
        for (QDate d = v.fecha; d <= fin; d = d.addDays(1)) {
            // A day without a movement row counts as unmarked, just like a row whose REG_ESVAC is
            // below 1.
            if (dias.eof() || dias.toDate(QStringLiteral("REG_FCH")) != d || dias.toLong(QStringLiteral("REG_ESVAC")) < 1) {
                menos = true;
                break;
            }
            dias.moveNext();
        }
        const QString inicio = QStringLiteral("El empleado ") + QString::number(l.emp) +
                               QStringLiteral(" Tiene un error en las vacaciones capturadas el día ") + fechaTexto(v.fecha);
        QString msg;
        if (menos) {
            msg = inicio + QStringLiteral(" al parecer tiene vacaciones de menos en el la captura de movimientos");
        } else if (!dias.eof() && dias.toLong(QStringLiteral("REG_ESVAC")) == 1) {
            // The record now stands on the first row after the vacation, and it is marked. It is
            // reported as an extra day only if no vacation of the employee starts on that date or
            // later, since otherwise the mark may belong to that one.
            const QVariant otra = kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? "
                                                                  "AND VAC_FECHA >= ?"),
                                                   {qlonglong(l.emp), Sql::fechaParam(dias.toDate(QStringLiteral("REG_FCH")))},
                                                   donde("nButton1_Click"), 0);
            if (otra.toLongLong() == 0) msg = inicio + QStringLiteral(" al parecer tiene vacaciones de más en la captura de movimientos");
        }
        if (msg.isEmpty()) continue;
        out << msg;
        // The message is already in the list when the callback stops the run, so the last one told
        // is also returned.
        if (aviso && !aviso(msg)) break;
    }
    return out;
}

// Tells apart a missing payroll year, a year without vacations and a finished check. The last text
// says the days are marked, so it fits only when verificar returned an empty list.
QString verificacionSinDiferencias(int anio, int revisadas)
{
    if (anio < 1)
        return QStringLiteral("No se verificó nada: la empresa no tiene indicado el año de nómina, que marca desde cuándo se "
                              "revisan las vacaciones.");
    const QString desde = fechaTexto(QDate(anio, 1, 1));
    if (revisadas == 0) return QStringLiteral("No hay vacaciones capturadas desde el ") + desde + QStringLiteral(": no hay nada que verificar.");
    return (revisadas == 1 ? QStringLiteral("Se verificó 1 vacación capturada desde el ")
                           : QStringLiteral("Se verificaron %1 vacaciones capturadas desde el ").arg(revisadas)) +
           desde + QStringLiteral(": sus días están marcados en los movimientos.");
}

// Row 1 is skipped. Column 1 holds the employee, 2 and 3 the first and last day, 4 the sevenths
// and 5 to 14 the ten buckets; the Cubetas rule also reads the comment and document from 15 and
// 16. The payment day is taken to be the first day.
Importacion importar(const QString& archivo, RA::ReglaMarcas regla)
{
    Importacion r;
    XlsxReader x;
    if (!x.open(archivo) || !x.selectSheet(1)) {
        r.error = x.error().isEmpty() ? QStringLiteral("No se pudo abrir el archivo ") + archivo : x.error();
        return r;
    }
    // A cell of the wrong kind (a logical value, an error, a word where a number or a day goes, a
    // number that is no day) stops the import naming it, as a bad date does.
    QString rechazo;
    // Only the first refusal is kept, so the message names the first bad cell in reading order
    // even if others follow in the row.
    const auto celda = [&](int fila, int col, kv::CeldaImport::Espera espera) {
        const kv::CeldaImport c = kv::CeldaImport::leer(x.value(fila, col), espera, {x.sheetName(), fila, col});
        if (c.rechazada() && rechazo.isEmpty()) rechazo = c.rechazo;
        return c;
    };
    const auto fecha = [&](int fila, int col, QDate& d) { return (d = celda(fila, col, kv::CeldaImport::EsperaDia).dia).isValid(); };
    const auto numero = [&](int fila, int col) { return celda(fila, col, kv::CeldaImport::EsperaNumero).numero; };
    constexpr int kUltimaFila = 10000;
    // The whole sheet is read before anything is stored: a cell that cannot be read refuses the
    // book, so no row above it is stored and a corrected book imports each row once.
    struct Leida {
        int fila;
        long emp;
        Vacacion v;
    };
    QList<Leida> leidas;
    kv::FinDeDatos fin([&](int f) { return x.value(f, 1); }, kUltimaFila);
    bool conDatos = false;
    for (int fila = 2; fila <= kUltimaFila; ++fila) {
        // A word under the rows (a "Total" line, a note) ends the data as an empty employee does.
        if (x.problem(fila, 1).isEmpty() && kv::CeldaImport::esPalabra(x.value(fila, 1)) && fin.palabraFinal(fila, conDatos)) break;
        // A cell whose formula has no value known stops the import, as a bad date does.
        const int ultima = regla == RA::ReglaMarcas::Cubetas ? 16 : 14;
        for (int col = 1; col <= ultima && r.error.isEmpty(); ++col) r.error = x.problem(fila, col);
        if (!r.error.isEmpty()) return r;
        const kv::CeldaImport empleado = celda(fila, 1, kv::CeldaImport::EsperaEmpleado);
        const long emp = long(empleado.numero);
        // An empty employee ends the data, but a refused cell also may give 0. Testing rechazo
        // keeps that case from passing for the end of the sheet, and the row goes on to the error
        // below.
        if (emp == 0 && rechazo.isEmpty()) break;
        conDatos = conDatos || rechazo.isEmpty();
        Vacacion v;
        // The single & makes both dates be read; with && a bad first day would leave the last day
        // unread.
        const bool fechas = fecha(fila, 2, v.fecha) & fecha(fila, 3, v.ffin);
        v.fpag = v.fecha;
        v.septimos = int(numero(fila, 4));
        for (int k = 0; k < 10; ++k) v.cat[k] = numero(fila, 5 + k);
        if (regla == RA::ReglaMarcas::Cubetas) {
            v.comentario = celda(fila, 15, kv::CeldaImport::EsperaTexto).texto;
            v.docto = celda(fila, 16, kv::CeldaImport::EsperaTexto).texto;
        }
        if (!rechazo.isEmpty() || !fechas) {
            r.error = !rechazo.isEmpty() ? rechazo : QStringLiteral("La fila %1 no tiene fechas válidas.").arg(fila);
            return r;
        }
        leidas << Leida{fila, emp, v};
    }
    // Each row on its own, as the import always stored them: a missing employee, a repeated
    // vacation or a failed store is told and the next row goes on.
    QSet<long> conAcceso, sinAcceso;
    for (const Leida& l : leidas) {
        const long emp = l.emp;
        const Vacacion& v = l.v;
        // The two sets remember each answer, so the right is queried once per employee however
        // many rows he has. The notice is still given for each of his rows.
        if (!conAcceso.contains(emp)) {
            if (sinAcceso.contains(emp) || !puedeModificar(emp)) {
                sinAcceso.insert(emp);
                r.avisos << QStringLiteral("Empleado: ") + QString::number(emp) + QStringLiteral(" no se encontró.");
                continue;
            }
            conAcceso.insert(emp);
        }
        // A repeated first day, or a span over a stored vacation, is reported and not written.
        const QList<Vacacion> guardadas = cargar(emp);
        // The stored vacations are read again for each row of the book, so two rows that overlap
        // each other are caught too: the first is stored and the second reported.
        if (traslape(guardadas, v.fecha, v.ffin)) {
            r.duplicados << QStringLiteral("Hay una vacación duplicada, empleado ") + QString::number(emp) + QStringLiteral(" el día ") +
                                fechaTexto(v.fecha);
            continue;
        }
        // Insert and marks succeed or fail together, one transaction per row, so a failure does
        // not undo the rows before it. Unlike grabar, this path writes no process-log row and no
        // history.
        const bool ok = kv::inTransaction(kv::cnn(), [&] { return insertar(emp, v) && RA::MarcarVacaciones(emp, v.fecha, regla); });
        if (ok) {
            ++r.importados;
            r.filas << l.fila;
        } else {
            r.avisos << QStringLiteral("No fue posible importar las vacaciones del empleado ") + QString::number(emp) +
                            QStringLiteral(" del día  ") + fechaTexto(v.fecha);
        }
    }
    return r;
}

void revisarIncidencias(long emp)
{
    DiasConflicto::Doit(emp);
}

// modo lives inside the returned function and carries over from one message to the next. Once
// SendErrMsg leaves it at 2 the answer is false, which stops verificar. Each run needs a new
// function, since a used one keeps that state.
std::function<bool(const QString&)> avisoVerificacion()
{
    return [modo = 1](const QString& m) mutable {
        RA::SendErrMsg(m, modo);
        return modo != 2;
    };
}

} // namespace CapturaVacaciones
