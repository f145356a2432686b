/*
 * Exchanges a branch's data with an outside database. TraspasaProd brings productivity and
 * penalties in from ASISTENCIAS, and TraspasaAsistencia sends one day's clock entries and absences
 * out to lector_asistencias and FALTAS. Both open the outside connection from AjustesSucursal
 * through AbreExterna and take the payroll number from m_periodo. The incoming way reads
 * everything first and then replaces its own rows in a single transaction. The outgoing way writes
 * employee by employee, so rows already sent stay there after a cancel or a failure. Failed
 * statements go to ManejaError, whose answer decides on a retry.
 */
#include "maintenance/TraspasoSucursal.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheIncidencias.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/tCacheEmpDescansos.h"
#include "payroll/prenomina/LectorIncidencias.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace kv::maintenance {

namespace {

const QString suc_modulo = QStringLiteral("UT_TRASPASOMERQA");
// The Prod_Concepto values that tell the two kinds of PRODUCTIVIDAD rows apart: TraspasaProd
// writes them and ResumenProductividad::leer sorts its totals by the first.
constexpr int suc_conceptoProd = 70;
constexpr int suc_conceptoCastigo = 139;

QString suc_valor(const QString& clave) { return RutinasAsistencia::RegisterGet(clave, 0).trimmed(); }

// Runs an outside statement under the error reporter (retry on its answer). -1 when given up;
// a refusal of the outside keys is handed back untouched when `refusal` is given.
long suc_ejecuta(nConnection& c, const QString& sql, const QVariantList& params, const QString& rutina,
                 bool* refusal = nullptr)
{
    for (;;) {
        const long n = c.execute(sql, params);
        if (n >= 0) return n;
        // Tested before the error reporter, so a key clash shows no error here and is not retried.
        // The caller tells it from a real failure by the flag, since both return -1.
        if (refusal && c.lastError().kind == nErrorKind::Constraint) {
            *refusal = true;
            return -1;
        }
        if (ManejaError(suc_modulo, rutina, sql) != kv::vbRetry) return -1;
    }
}

// One employee and payroll number of the grouped read. dias starts as the count of ASISTENCIAS
// rows and may gain the seventh day in TraspasaProd.
struct suc_Fila {
    long empleado = 0;
    int nomina = 0;
    double dias = 0;
    double importe = 0;
};

// One grouped read of ASISTENCIAS (productivity or penalty).
bool suc_leeAsistencias(nConnection& c, const QString& sql, std::vector<suc_Fila>& filas)
{
    // Rows are added only once the open has succeeded, so a retry after a failed open cannot add
    // any twice.
    for (;;) {
        nRecordset rs = c.open(sql);
        if (rs.ok()) {
            for (; !rs.eof(); rs.moveNext()) {
                filas.push_back({long(rs.toLong(QStringLiteral("EMPLEADO"))), int(rs.toLong(QStringLiteral("NUMNOMINA"))),
                                 rs.toDouble(QStringLiteral("DIAS")), rs.toDouble(QStringLiteral("IMPORTE"))});
                QCoreApplication::processEvents();
            }
            return true;
        }
        if (ManejaError(suc_modulo, QStringLiteral("TraspasaProd"), sql) != kv::vbRetry) return false;
    }
}

} // namespace

// Reads the same five TRAS_ keys that grabar writes. The password passes through Secrets, the
// others are only trimmed.
AjustesSucursal AjustesSucursal::leer()
{
    AjustesSucursal a;
    a.servidor = suc_valor(QStringLiteral("TRAS_SVR"));
    a.base = suc_valor(QStringLiteral("TRAS_BD"));
    a.usuario = suc_valor(QStringLiteral("TRAS_USU"));
    // A value stored in clear before passwords were sealed still reads.
    bool ok = false;
    a.password = Secrets::fromStored(RutinasAsistencia::RegisterGet(QStringLiteral("TRAS_PASS"), 0).trimmed(), &ok);
    a.sucursal = suc_valor(QStringLiteral("TRAS_SUC"));
    return a;
}

// The password is sealed before the first write, so a sealing failure leaves the stored settings
// as they were. An empty password is stored as empty text without sealing. The chain of writes
// stops at the first one that fails, and the keys before it keep their new values.
bool AjustesSucursal::grabar() const
{
    QString sellada;
    if (!password.isEmpty()) {
        QString error;
        sellada = Secrets::seal(password, &error);
        if (sellada.isEmpty()) {
            kv::MsgBox(QStringLiteral("No se pudo guardar la contraseña: ") + error, kv::vbExclamation, suc_modulo);
            return false;
        }
    }
    return RutinasAsistencia::RegisterPut(QStringLiteral("TRAS_SVR"), servidor, 0)
        && RutinasAsistencia::RegisterPut(QStringLiteral("TRAS_BD"), base, 0)
        && RutinasAsistencia::RegisterPut(QStringLiteral("TRAS_USU"), usuario, 0)
        && RutinasAsistencia::RegisterPut(QStringLiteral("TRAS_PASS"), sellada, 0)
        && RutinasAsistencia::RegisterPut(QStringLiteral("TRAS_SUC"), sucursal, 0);
}

// hallado turns true only when the catalogue has the user's current payroll number for the current
// payroll type. On the early returns just the year is filled in, and TraspasaProd refuses to run
// with such a period.
PeriodoSucursal PeriodoSucursal::actual()
{
    PeriodoSucursal p;
    p.anio = ConfigEmpresa().IP_ANIO;
    const int tipo = RutinasAsistencia::NOMINAPROCESO_ACTUAL();
    if (tipo <= 0) return p;
    tCatPeriodos periodos;
    const int numero = Usuario().NOMINA_IPNO(tipo);
    if (!periodos.Buscar(tipo, numero)) return p;
    p.hallado = true;
    p.numero = numero;
    p.nombre = periodos.IPNOM();
    p.ini = periodos.IPFECI();
    p.fin = periodos.IPFECF();
    return p;
}

ResumenProductividad ResumenProductividad::leer(const PeriodoSucursal& p)
{
    ResumenProductividad r;
    // Sums the stored rows of the period by concept, so each concept comes back as a single row.
    // If the read fails the loop does not run and the summary keeps its initial values.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT PROD_CONCEPTO, SUM(Prod_Impo) AS IMPORTE, SUM(Prod_dias) AS DIAS FROM [PRODUCTIVIDAD] "
                                                  "WHERE Prod_NumNomina = ? AND PROD_ANIO = ? GROUP BY PROD_CONCEPTO"),
                                   {p.numero, p.anio}, kv::sql::Donde(suc_modulo, QStringLiteral("Form_Load")));
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const double dias = rs.toDouble(QStringLiteral("DIAS"));
        const double importe = RutinasAsistencia::FNredo2(rs.toDouble(QStringLiteral("IMPORTE")));
        // Concept 70 is productivity and another concept is taken as the penalty; TraspasaProd
        // writes 70 and 139 only.
        if (rs.toLong(QStringLiteral("PROD_CONCEPTO")) == suc_conceptoProd) {
            r.diasProd = dias;
            r.importeProd = importe;
        } else {
            r.diasCastigo = dias;
            r.importeCastigo = importe;
        }
    }
    return r;
}

// Builds the warning for a day that already holds another kind of absence: the first switch names
// the new kind, the second the stored one together with its conjunction. For employee 12 with a
// new FaltaVacacion over a stored FaltaSancion it reads "El empleado 12 tiene vacación y falta por
// sanción". A stored value outside the list adds nothing, so the sentence ends after the new kind.
// FaltaAusencia is missing from the first switch because TraspasaAsistencia drops a clashing
// absence before it asks for a text.
QString TextoChoqueFalta(long empleado, int nuevo, int guardado)
{
    QString como;
    switch (nuevo) {
    case FaltaPermisoEspecial: como = QStringLiteral("permiso especial"); break;
    case FaltaVacacion: como = QStringLiteral("vacación"); break;
    case FaltaPermisoConGoce:
    case FaltaPermisoSinGoce: como = QStringLiteral("permiso c/s goce"); break;
    case FaltaIncapacidadTipo3:
    case FaltaIncapacidadOtra:
    case FaltaIncapacidadTipo1: como = QStringLiteral("incapacidad"); break;
    case FaltaSancion: como = QStringLiteral("falta por sanción"); break;
    default: break;
    }
    QString ya;
    switch (guardado) {
    case FaltaAusencia: ya = QStringLiteral(" y falta"); break;
    case FaltaPermisoEspecial: ya = QStringLiteral(" y permiso especial"); break;
    case FaltaVacacion: ya = QStringLiteral(" y vacación"); break;
    case FaltaPermisoConGoce: ya = QStringLiteral(" y permiso c/goce"); break;
    case FaltaPermisoSinGoce: ya = QStringLiteral(" y permiso s/goce"); break;
    case FaltaIncapacidadTipo3: ya = QStringLiteral(" e incapacidad por maternidad"); break;
    case FaltaIncapacidadOtra: ya = QStringLiteral(" e incapacidad x accidente"); break;
    case FaltaSancion: ya = QStringLiteral(" y falta por sanción"); break;
    case FaltaIncapacidadTipo1: ya = QStringLiteral(" e incapacidad x maternidad"); break;
    default: break;
    }
    return QStringLiteral("El empleado %1 tiene ").arg(empleado) + como + ya;
}

// An empty server name is what selects the file: base is then opened by itself, and the user and
// password are not used.
bool TraspasoSucursal::AbreExterna(nConnection& c, const AjustesSucursal& a)
{
    // A failure is shown by the opening itself ("Error de conexión"), with the server's reason.
    return a.servidor.isEmpty() ? Sql::OpenAccess(c, a.base) : Sql::OpenSQL(c, a.servidor, a.base, a.usuario, a.password);
}

// Replaces the current period's PRODUCTIVIDAD rows with sums taken from the outside ASISTENCIAS.
// The connection is opened before the user is asked, so the question comes up only when the
// outside database can be reached. r.ok stays false on a refusal, a failure or a "no".
TraspasoSucursal::ResultadoProd TraspasoSucursal::TraspasaProd(const AjustesSucursal& a)
{
    ResultadoProd r;
    if (!m_periodo.hallado) {
        kv::MsgBox(QStringLiteral("No hay un período actual de nómina."), kv::vbExclamation, suc_modulo);
        return r;
    }
    nConnection fuera;
    if (!AbreExterna(fuera, a)) return r;
    if (kv::MsgBox(QStringLiteral("¿Desea traspasar los datos de productividad?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2,
                   suc_modulo)
        != kv::vbYes)
        return r;

    // The outside server's own date literals.
    const QString rango = QStringLiteral(" WHERE FECHA BETWEEN ") + Sql::sqlDateConexion(m_periodo.ini, fuera)
                          + QStringLiteral(" AND ") + Sql::sqlDateConexion(m_periodo.fin, fuera);
    // Both reads finish before anything is deleted, so if either fails the stored rows of the
    // period are untouched. Rows with a zero amount are left out, and a day with both amounts
    // counts once in each list.
    std::vector<suc_Fila> prod, castigo;
    if (!suc_leeAsistencias(fuera,
                            QStringLiteral("SELECT COUNT(*) AS DIAS, EMPLEADO, SUM(PRODUCTIVIDAD) AS IMPORTE, NUMNOMINA FROM ASISTENCIAS")
                                + rango + QStringLiteral(" AND PRODUCTIVIDAD > 0 GROUP BY EMPLEADO, NUMNOMINA ORDER BY EMPLEADO, NUMNOMINA"),
                            prod)
        || !suc_leeAsistencias(fuera,
                               QStringLiteral("SELECT COUNT(*) AS DIAS, EMPLEADO, SUM(CASTIGO) AS IMPORTE, NUMNOMINA FROM ASISTENCIAS")
                                   + rango + QStringLiteral(" AND CASTIGO > 0 GROUP BY EMPLEADO, NUMNOMINA ORDER BY EMPLEADO, NUMNOMINA"),
                               castigo))
        return r;
    fuera.close();

    // Six worked days pay a seventh: the employee's days over all his rows, the extra day on his
    // last row.
    QHash<long, double> diasEmpleado;
    // The read is ordered by employee and payroll number, so the last index kept for an employee
    // is his row with the highest payroll number.
    QHash<long, size_t> ultima;
    for (size_t i = 0; i < prod.size(); ++i) {
        diasEmpleado[prod[i].empleado] += prod[i].dias;
        ultima[prod[i].empleado] = i;
    }
    // The total must be exactly 6. Rows of 4 and 2 days become 4 and 3, seven in all, while totals
    // of 5 or 7 stay as they are. The amount does not change, and penalty rows get no extra day.
    for (auto it = ultima.cbegin(); it != ultima.cend(); ++it)
        if (diasEmpleado.value(it.key()) == 6) prod[it.value()].dias += 1;

    // The period's rows are replaced as a whole: a failure, the commit's included, leaves the
    // earlier set.
    bool ok = true;
    // Inserts one list and adds its days and amounts to the totals passed in. ok is shared with
    // the transaction below: after the first failure the rest of this list, and the whole of the
    // next, is skipped.
    const auto inserta = [&](const std::vector<suc_Fila>& filas, int concepto, double& dias, double& importe) {
        for (const suc_Fila& f : filas) {
            if (!ok) return;
            tSqlMake m;
            m.Inicializa(QStringLiteral("PRODUCTIVIDAD"), tSqlMake::Insert);
            m.Add(QStringLiteral("Prod_EmpCve"), qint64(f.empleado));
            m.Add(QStringLiteral("Prod_Concepto"), concepto);
            m.Add(QStringLiteral("Prod_NumNomina"), f.nomina);
            m.Add(QStringLiteral("Prod_Anio"), m_periodo.anio);
            // Cost centre and department start at 0 and are filled in by the UPDATE that follows
            // the inserts.
            m.Add(QStringLiteral("Prod_Ccto"), 0);
            m.Add(QStringLiteral("Prod_Dep"), 0);
            m.Add(QStringLiteral("Prod_Impo"), f.importe);
            m.Add(QStringLiteral("Prod_Dias"), f.dias);
            if (m.Execute() < 0) {
                ok = false;
                return;
            }
            ++r.renglones;
            dias += f.dias;
            importe += f.importe;
            QCoreApplication::processEvents();
        }
    };
    // The delete, the inserts and the update stand or fall together, and ok is what the block
    // returns to inTransaction. Should the delete fail, both inserta calls return at their first
    // row and the update is not run.
    const bool hecho = kv::inTransaction(kv::cnn(), [&] {
        ok = kv::sql::ejecutar(QStringLiteral("DELETE FROM [PRODUCTIVIDAD] WHERE PROD_NUMNOMINA = ? AND Prod_Anio = ?"),
                               {m_periodo.numero, m_periodo.anio}, kv::sql::Donde(suc_modulo, QStringLiteral("TraspasaProd")))
             >= 0;
        inserta(prod, suc_conceptoProd, r.resumen.diasProd, r.resumen.importeProd);
        inserta(castigo, suc_conceptoCastigo, r.resumen.diasCastigo, r.resumen.importeCastigo);
        // COALESCE keeps the value already in the row when the employee is not in the catalogue or
        // has no centre or department there, so those rows stay at 0 instead of turning null.
        ok = ok
             && kv::sql::ejecutar(QStringLiteral("UPDATE [PRODUCTIVIDAD] SET "
                                                 "PROD_CCTO = COALESCE((SELECT NCCTO FROM [CATALOGO EMPLEADOS] WHERE NTRAB = PROD_EMPCVE), PROD_CCTO), "
                                                 "PROD_DEP = COALESCE((SELECT NDEP FROM [CATALOGO EMPLEADOS] WHERE NTRAB = PROD_EMPCVE), PROD_DEP) "
                                                 "WHERE PROD_NUMNOMINA = ? AND Prod_Anio = ?"),
                                  {m_periodo.numero, m_periodo.anio}, kv::sql::Donde(suc_modulo, QStringLiteral("TraspasaProd")))
                    >= 0;
        return ok;
    });
    if (!hecho) {
        // The statements report their own failures; the transaction's opening or commit is told here.
        if (ok) ManejaError(suc_modulo, QStringLiteral("TraspasaProd"), QStringLiteral("COMMIT"));
        // The totals gathered so far belong to rows that were not kept, so the count goes back to
        // 0 and the summary is read again from the table.
        r.renglones = 0;
        r.resumen = ResumenProductividad::leer(m_periodo);
        return r;
    }
    // Rounded once, after adding up, as ResumenProductividad::leer does; rounding row by row could
    // drift by cents.
    r.resumen.importeProd = RutinasAsistencia::FNredo2(r.resumen.importeProd);
    r.resumen.importeCastigo = RutinasAsistencia::FNredo2(r.resumen.importeCastigo);
    r.ok = true;
    kv::MsgBox(QStringLiteral("El traspaso de productividad finalizó correctamente."), kv::vbInformation, suc_modulo);
    return r;
}

// Sends one day of the branch to the outside database. For each employee it writes the first clock
// entry, when there is one, and the absences that the day's record and incidences call for. leidos
// counts the employees read, also those for whom nothing is sent, and leido receives that count.
// r.ok is set only when the whole list was gone through.
TraspasoSucursal::ResultadoAsistencia TraspasoSucursal::TraspasaAsistencia(const AjustesSucursal& a, const QDate& dia,
                                                                          std::atomic<bool>* cancelar,
                                                                          const std::function<void(long)>& leido)
{
    ResultadoAsistencia r;
    const QString rutina = QStringLiteral("TraspasaAsistencia");
    tCacheEmpDescansos descansos;
    descansos.Leer(dia, 0, true);
    tCacheIncidencias kinds;
    kinds.Leer();
    // A cancel left over from an earlier run would otherwise stop this one at its first employee.
    if (cancelar) *cancelar = false;
    if (kv::MsgBox(QStringLiteral("¿Desea iniciar el pase de asistencia?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, suc_modulo)
        != kv::vbYes)
        return r;

    // From here on the settings go back at the end, also after a cancel or a failure.
    struct Graba {
        // Held by reference: the destructor saves the caller's settings on each return below, so
        // they must outlive this call.
        const AjustesSucursal& a;
        ~Graba() { a.grabar(); }
    } graba{a};

    // The branch is one number, bound; the user's rights narrow its employees.
    static const QRegularExpression suc_digitos(QStringLiteral("^[0-9]{1,9}$"));
    // One to nine digits: "12" passes, an empty text or "1,2" does not. The largest, 999999999,
    // fits a 32-bit long, so toLong cannot overflow.
    if (!suc_digitos.match(a.sucursal).hasMatch()) {
        kv::MsgBox(QStringLiteral("Indique el número de la sucursal."), kv::vbExclamation, suc_modulo);
        return r;
    }
    const long nSucursal = a.sucursal.toLong();
    // "EM" has to be the alias of [CATALOGO EMPLEADOS] in the query below, where the filter's
    // condition is inserted.
    kv::FiltroEmpleados filtro(QStringLiteral("EM"));
    const bool restringido = kv::FiltroEmpleados::Derechos::sesion().restringe();

    // The range is a single day, so element 0 is that day; an empty list means no holiday. The
    // active days and the rest days below are read in the same way.
    std::vector<bool> festivo;
    int cuantos = 0;
    RutinasAsistencia::LeerFestivos(festivo, dia, dia, cuantos);
    const bool esFestivo = !festivo.empty() && festivo[0];
    nConnection fuera;
    if (!AbreExterna(fuera, a)) return r;
    const QString fecha = Sql::sqlDateConexion(dia, fuera);

    // The values follow the order of the question marks in the text: the date of the inner select,
    // then the branch, then the filter's own.
    QVariantList params{Sql::fechaParam(dia), qint64(nSucursal)};
    params += filtro.valores();
    const QString derechos = filtro.condicion();
    // The day is filtered inside the joined select, not in the outer WHERE, so an employee without
    // a record that day still comes back, with the RM columns null. The query runs before the
    // outside rows are cleared, so a failed read leaves them alone.
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RM.REG_FCH, RM.REG_ENTRADA1, RM.REG_ENTRADA2, RM.REG_SALIDA1, RM.REG_SALIDA2, "
                       "EM.NTURNO, EM.NIMSS_MOVTOS, RM.REG_TURNO, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.MOVTOS, RM.REG_ESVAC, RM.REG_ESPER, "
                       "RM.REG_ESSAN, RM.REG_ESINC, RM.REG_INIPER, EM.NNOVALIDAR, EM.NVIGENTE, EM.NDIASDESC, EM.NDESCVARIABLE, "
                       "EM.NDESCFLOTANTE, EM.NPUESTO_NO, EM.NROLCVE FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN "
                       "(SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ?) AS RM ON RM.REG_EMPCVE = EM.NTRAB")
            + QStringLiteral(" WHERE EM.NEMP = ?") + (derechos.isEmpty() ? QString() : QStringLiteral(" AND (") + derechos + QLatin1Char(')'))
            + QStringLiteral(" ORDER BY EM.NTRAB"),
        params, kv::sql::Donde(suc_modulo, rutina));
    if (!rs.ok()) return r;

    // What an earlier push of the day left. A user who sees part of the branch clears only the
    // rows of his own employees, one by one below.
    if (!restringido) {
        for (const QString& t : {QStringLiteral("lector_asistencias"), QStringLiteral("FALTAS")})
            if (suc_ejecuta(fuera, QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE SUCURSAL = ? AND FECHA = ") + fecha,
                            {qint64(nSucursal)}, rutina)
                < 0)
                return r;
    }

    kv::payroll::LectorIncidencias incidencias;
    if (!incidencias.CargarIncidencias(dia, dia)) return r;

    int modoMensaje = 1;
    // %1 appears twice and both take the same date, so Fecha_Limite equals Fecha. The four bound
    // values are branch, employee, payroll number and kind of absence.
    const QString insFalta = QStringLiteral(
        "INSERT INTO FALTAS (Sucursal, Empleado, NumNomina, Registro, Fecha, Tipo_Afiliacion, Fecha_Limite, Folio, Tipo_Falta, "
        "SwCastigada, PeriodoCastigo, NumNominaCastigo, SwFaltaDev, swInvalidaCast) VALUES (?, ?, ?, 1, %1, 0, %1, '', ?, '', 0, 0, '', '')")
                                 .arg(fecha);
    bool fallo = false;
    for (; !rs.eof() && !fallo; rs.moveNext()) {
        // Lets waiting window events run, so a press of the cancel button can reach the flag
        // before it is tested.
        QCoreApplication::processEvents();
        if (cancelar && cancelar->load()) {
            if (kv::MsgBox(QStringLiteral("¿Desea cancelar el proceso de pase de información?"),
                           kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, suc_modulo)
                == kv::vbYes) {
                // The rows sent so far are not taken back. Answering "no" clears the flag instead;
                // otherwise the question would return at the next employee.
                r.cancelado = true;
                break;
            }
            *cancelar = false;
        }
        ++r.leidos;
        if (leido) leido(r.leidos);

        const long e = long(rs.toLong(QStringLiteral("NTRAB")));
        // Clears this employee's rows just before his new ones are written, so a repeated push
        // does not clash with its own earlier rows.
        if (restringido) {
            for (const QString& t : {QStringLiteral("lector_asistencias"), QStringLiteral("FALTAS")})
                if (suc_ejecuta(fuera,
                                QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE SUCURSAL = ? AND EMPLEADO = ? AND FECHA = ") + fecha,
                                {qint64(nSucursal), qint64(e)}, rutina)
                    < 0)
                    fallo = true;
            if (fallo) break;
        }
        // Sends one absence of the current employee. When the outside keys refuse it, the row
        // already there stays and the run goes on; only another kind of failure sets fallo. The
        // order of the calls below therefore decides which kind is kept: special permit, plain
        // absence, incapacity, permit, vacation, sanction. With a special permit stored, a
        // vacation of the same day is refused and the user reads "tiene vacación y permiso
        // especial".
        const auto falta = [&](int tipo) {
            bool rehusada = false;
            if (suc_ejecuta(fuera, insFalta, {qint64(nSucursal), qint64(e), m_periodo.numero, tipo}, rutina, &rehusada) >= 0) return;
            if (!rehusada) {
                fallo = true;
                return;
            }
            // A row of the employee and the day is there already: an absence gives way silently.
            if (tipo == FaltaAusencia) return;
            // The stored kind is read back only for the message; if nothing is found toInt gives
            // 0.
            const QVariant guardado = fuera.scalar(QStringLiteral("SELECT Tipo_Falta FROM FALTAS WHERE EMPLEADO = ? AND SUCURSAL = ? AND FECHA = ")
                                                       + fecha,
                                                   {qint64(e), qint64(nSucursal)});
            RutinasAsistencia::SendErrMsg(TextoChoqueFalta(e, tipo, guardado.toInt()), modoMensaje);
        };

        QString movtos = rs.text(QStringLiteral("MOVTOS"));
        std::vector<bool> activos;
        RutinasAsistencia::GetDiasMovimientos_IMSSAN(dia, dia, movtos, activos);
        const bool activo = !activos.empty() && activos[0];
        descansos.TomaEmpleado(e, rs.toBool(QStringLiteral("NDESCVARIABLE")), rs.toBool(QStringLiteral("NDESCFLOTANTE")),
                               rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NROLCVE"))));
        std::vector<bool> descanso;
        int porSemana = 0, programado = 0;
        bool flotante = false, variable = false;
        // Only the rest-day list is used afterwards; the other outputs are there because the call
        // asks for them.
        descansos.Buscar(e, dia, dia, rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NCCTO"))),
                         int(rs.toLong(QStringLiteral("NDEP"))), descanso, nullptr, porSemana, flotante,
                         int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable, programado);
        const bool esDescanso = !descanso.empty() && descanso[0];

        // A full-day permit captured as an incidence is the day's special permit.
        bool especial = false;
        const std::vector<kv::payroll::IncidenciaPeriodo> suyas = incidencias.justificaciones(e);
        // Only the employee's first incidence of the day is looked at. Buscar has to come before
        // TIPOMOV, which then belongs to the kind it found.
        if (!suyas.empty() && kinds.Buscar(suyas.front().clave) && (kinds.TIPOMOV == 4 || kinds.TIPOMOV == 5)) {
            falta(FaltaPermisoEspecial);
            especial = true;
        }
        if (fallo) break;

        // A plain absence needs a working day: the employee active, no rest day, no holiday and no
        // special permit already sent. Someone without a clock entry on a holiday is sent no
        // absence.
        const bool laborable = activo && !esDescanso && !esFestivo && !especial;
        // REG_FCH is null when the join found no record for the day. Employees marked NNOVALIDAR
        // get no absence here. A failure inside falta is caught by the loop's own condition after
        // the continue.
        if (rs.isNull(QStringLiteral("REG_FCH"))) {
            if (laborable && !rs.toBool(QStringLiteral("NNOVALIDAR"))) falta(FaltaAusencia);
            continue;
        }
        // Any positive REG_ESVAC counts as vacation, while the other three marks must be exactly
        // 1.
        const bool vac = rs.toLong(QStringLiteral("REG_ESVAC")) > 0;
        const bool inc = rs.toLong(QStringLiteral("REG_ESINC")) == 1;
        const bool per = rs.toLong(QStringLiteral("REG_ESPER")) == 1;
        const bool san = rs.toLong(QStringLiteral("REG_ESSAN")) == 1;
        const int entrada = int(rs.toLong(QStringLiteral("REG_ENTRADA1")));
        // Only the first entry of the day is sent, marked 'E', and only for an active employee.
        // The assignment inside the condition keeps the failure in fallo, so the check after the
        // loop sees it too.
        if (entrada > 0) {
            if (activo
                && (fallo = suc_ejecuta(fuera,
                               QStringLiteral("INSERT INTO lector_asistencias (SUCURSAL, EMPLEADO, FECHA, HORA, ENTSAL) VALUES (?, ?, ")
                                   + fecha + QStringLiteral(", ?, 'E')"),
                               {qint64(nSucursal), qint64(e), RutinasAsistencia::IntTime2str(entrada)}, rutina)
                            < 0))
                break;
        } else if (!vac && !inc && !per && !san && laborable) {
            // There is a record but no entry, and none of the four marks explains it.
            falta(FaltaAusencia);
        }
        // The marks are tested one by one, whether or not there was an entry. A day with two of
        // them sends both, and the second is handled as a clash by falta.
        if (inc && !fallo) {
            const QVariant tipo = kv::sql::escalar(QStringLiteral("SELECT REG_TIPOINC FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = ? "
                                                                  "AND REG_FechaApli <= ? AND REG_TipoMovto = 1 ORDER BY REG_FechaApli DESC LIMIT 1"),
                                                   {qint64(e), Sql::fechaParam(dia)}, kv::sql::Donde(suc_modulo, rutina));
            const int t = tipo.toInt();
            // Type comes from the latest movement applied on or before the day. 1 and 3 have their
            // own codes; any other value, and 0 when no row is found, goes out as
            // FaltaIncapacidadOtra.
            falta(t == 1 ? FaltaIncapacidadTipo1 : t == 3 ? FaltaIncapacidadTipo3 : FaltaIncapacidadOtra);
        }
        if (per && !fallo) {
            const QVariant tipo = kv::sql::escalar(QStringLiteral("SELECT REG_TipoMovto FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = ? "
                                                                  "AND REG_Fecha <= ? AND (REG_TipoMovto = 1 OR REG_TipoMovto = 2) "
                                                                  "ORDER BY REG_Fecha DESC LIMIT 1"),
                                                   {qint64(e), Sql::fechaParam(dia)}, kv::sql::Donde(suc_modulo, rutina));
            // 1 is a permit without pay and 2 one with pay. If no permit dated up to the day is
            // found, nothing is sent.
            if (tipo.toInt() == 1) falta(FaltaPermisoSinGoce);
            else if (tipo.toInt() == 2) falta(FaltaPermisoConGoce);
        }
        if (vac && !fallo) falta(FaltaVacacion);
        if (san && !fallo) falta(FaltaSancion);
    }
    fuera.close();
    if (r.cancelado) {
        kv::MsgBox(QStringLiteral("Proceso cancelado."), kv::vbExclamation, suc_modulo);
        return r;
    }
    // Both tests are needed: a failure on the last employee can still let the loop step to the
    // end, and a break leaves rows unread.
    if (fallo || !rs.eof()) return r;
    r.ok = true;
    kv::MsgBox(QStringLiteral("El proceso terminó exitosamente."), kv::vbInformation, suc_modulo);
    return r;
}

} // namespace kv::maintenance
