/*
 * Adds, changes and searches the rows of MOVIMIENTOS AUDITORIA, keyed by employee, date-time and
 * movement type. Agregar moves a row to a later second when its key is taken and leaves the time
 * it used in m_ultima; Actualiza changes the row at an exact key; Buscar lists an employee's rows
 * by Aud_FechaProc. The three work on the connection kv::cnn() and repeat a failed statement for
 * as long as ManejaError answers vbRetry.
 */
#include "core/cAuditoria.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"

#include <optional>

namespace {
const QString kModAuditoria = QStringLiteral("CAUDITORIA");
// How many seconds on from its own a row may move to when its employee, date-time and type are taken.
constexpr int kSegundosAuditoria = 100;

// Movement types 1 to 3, 61 and 62 are recorded under user 0 during a batch process; any other
// case takes the current user. In a batch, type 2 gives 0 and type 9 gives USER_ID.
long usuarioDelMovimiento(int tipoMov)
{
    const bool porReloj = (tipoMov >= 1 && tipoMov <= 3) || tipoMov == 61 || tipoMov == 62;
    return porReloj && Globales::gbProcesoBatch ? 0 : Usuario().USER_ID;
}

// The fixed texts write the fields the statement builder writes, each value bound as the
// builder binds it (tSqlMake::bound).

// A taken employee, date-time and type (the key with number 0) writes nothing, and the next
// second is tried: only the key's own conflict is passed over, any other refusal still fails.
const QString kAuditoriaInserta =
    QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] ([Aud_EmpCve],[Aud_Fecha],[Aud_TipoMov],[Aud_Hora],[Aud_Importe],"
                   "[Aud_Usuario],[Aud_Terminal],[Aud_Valido],[Aud_FechaProc],[Aud_EntSalida],[Aud_Valor]) "
                   "VALUES (?,?,?,?,?,?,0,?,?,?,?) ON CONFLICT DO NOTHING");
// The six new values are bound first and the three key values last; user and terminal are literal
// zeros. The fields must stay the same as those Actualiza gives to tSqlMake.
const QString kAuditoriaActualiza =
    QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET [Aud_Hora]=?,[Aud_Importe]=?,[Aud_Usuario]=0,[Aud_Terminal]=0,"
                   "[Aud_Valido]=?,[Aud_FechaProc]=?,[Aud_EntSalida]=?,[Aud_Valor]=? "
                   "where [Aud_EmpCve]=? and [Aud_Fecha]=? and [Aud_TipoMov]=?");
} // namespace

bool cAuditoria::Agregar(long empleado, const QDateTime& fecha, long hora, int tipoMov, double importe, bool valido,
                         const QDate& fechaProc, const QString& entSalida, const QString& valor)
{
    const long usuario = usuarioDelMovimiento(tipoMov);
    // Builds the insert only as text for ManejaError; the row itself is written with
    // kAuditoriaInserta, so a field added to one must be added to the other.
    const auto construye = [&](const QDateTime& f) {
        tSqlMake m(&kv::cnn());
        m.Inicializa(QStringLiteral("MOVIMIENTOS AUDITORIA"), tSqlMake::Insert);
        m.AddKey(QStringLiteral("Aud_EmpCve"), qlonglong(empleado));
        m.AddKey(QStringLiteral("Aud_Fecha"), f, true, tSqlMake::DateTime);
        m.AddKey(QStringLiteral("Aud_TipoMov"), tipoMov);
        m.Add(QStringLiteral("Aud_Hora"), qlonglong(hora));
        m.Add(QStringLiteral("Aud_Importe"), importe);
        m.Add(QStringLiteral("Aud_Usuario"), qlonglong(usuario));
        m.Add(QStringLiteral("Aud_Terminal"), 0);
        m.Add(QStringLiteral("Aud_Valido"), valido);
        m.Add(QStringLiteral("Aud_FechaProc"), fechaProc, true, tSqlMake::Date);
        m.Add(QStringLiteral("Aud_EntSalida"), entSalida);
        m.Add(QStringLiteral("Aud_Valor"), valor);
        return m;
    };
    for (;;) {
        // ultima keeps the last second tried, since f has already moved on when the loop runs out:
        // from 08:00:00 the tries end at 08:01:39 and f stands at 08:01:40. A retry starts again
        // from fecha.
        QDateTime f = fecha, ultima = fecha;
        std::optional<nDbError> fallo; // the database's words, for the report
        for (int intento = 0; intento < kSegundosAuditoria; ++intento, f = f.addSecs(1)) {
            ultima = f;
            const long n = kv::cnn().execute(kAuditoriaInserta,
                                             {qint64(empleado), tSqlMake::bound(f, tSqlMake::DateTime), qint64(tipoMov), qint64(hora),
                                              tSqlMake::bound(importe, tSqlMake::Auto), qint64(usuario), qint64(valido ? 1 : 0),
                                              tSqlMake::bound(fechaProc, tSqlMake::Date), entSalida, valor});
            // Above 0 the row went in; 0 means the key was taken and the loop goes on; below 0 the
            // statement failed and the tries end.
            if (n > 0) {
                // The time really stored, which may be later than fecha; a failed call leaves the
                // earlier value.
                m_ultima = f;
                return true;
            }
            if (n < 0) {
                fallo = kv::cnn().lastError();
                break;
            }
        }
        kv::MsgBox(QStringLiteral("No se pudo insertar el registro de auditoría."), kv::vbExclamation);
        if (fallo)
            Globales::raiseDbErr(*fallo);
        else
            Globales::raiseErr(Globales::ErrClass::Other, 0,
                               QStringLiteral("Los %1 segundos desde el %2 ya tienen un registro de auditoría del empleado %3 "
                                              "con el movimiento %4.")
                                   .arg(kSegundosAuditoria)
                                   .arg(fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                                   .arg(empleado)
                                   .arg(tipoMov),
                               kModAuditoria);
        if (ManejaError(kModAuditoria, QStringLiteral("Agregar"), construye(ultima).sql()) != kv::vbRetry) return false;
    }
}

long cAuditoria::Actualiza(long empleado, const QDateTime& fecha, long hora, int tipoMov, double importe, bool valido,
                           const QDate& fechaProc, const QString& entSalida, const QString& valor)
{
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("MOVIMIENTOS AUDITORIA"), tSqlMake::Update);
    m.AddKey(QStringLiteral("Aud_EmpCve"), qlonglong(empleado));
    m.AddKey(QStringLiteral("Aud_Fecha"), fecha, true, tSqlMake::DateTime);
    m.AddKey(QStringLiteral("Aud_TipoMov"), tipoMov);
    m.Add(QStringLiteral("Aud_Hora"), qlonglong(hora));
    m.Add(QStringLiteral("Aud_Importe"), importe);
    // Unlike Agregar, an update sets the user to 0, whoever made the change.
    m.Add(QStringLiteral("Aud_Usuario"), 0);
    m.Add(QStringLiteral("Aud_Terminal"), 0);
    m.Add(QStringLiteral("Aud_Valido"), valido);
    m.Add(QStringLiteral("Aud_FechaProc"), fechaProc, true, tSqlMake::Date);
    m.Add(QStringLiteral("Aud_EntSalida"), entSalida);
    m.Add(QStringLiteral("Aud_Valor"), valor);
    // The fixed text is used only when m_fijo is set and the provider is SQLite; otherwise the
    // builder runs its own statement. The error report takes the builder's text in both cases.
    const bool fijo = m_fijo && kv::cnn().provider() == nProviderSqlite;
    for (;;) {
        const long n = fijo ? kv::cnn().execute(kAuditoriaActualiza,
                                                {qint64(hora), tSqlMake::bound(importe, tSqlMake::Auto), qint64(valido ? 1 : 0),
                                                 tSqlMake::bound(fechaProc, tSqlMake::Date), entSalida, valor, qint64(empleado),
                                                 tSqlMake::bound(fecha, tSqlMake::DateTime), qint64(tipoMov)})
                            : m.Run();
        // A 0 is returned as a result, not a failure, so callers must tell it from the -1 of an
        // abandoned error.
        if (n >= 0) return n;
        if (ManejaError(kModAuditoria, QStringLiteral("Actualiza"), m.sql()) != kv::vbRetry) return -1;
    }
}

// An option outside 1 to 6 gives an empty text, and Buscar then takes all types. The parentheses
// matter where there is an OR: AND binds tighter, so without them option 3 would bring rows of
// type 92 from other employees.
QString cAuditoria::condicionOpcion(int opcion)
{
    switch (opcion) {
    case 1: return QStringLiteral(" (AUD_TIPOMOV IN (9, 1, 11, 2, 21, 22, 23, 12, 13, 14, 71, 74)) ");
    case 2: return QStringLiteral(" (AUD_TIPOMOV IN (3, 31, 32, 91)) ");
    case 3: return QStringLiteral(" (AUD_TIPOMOV between 41 and 49 OR AUD_TIPOMOV = 92) ");
    case 4: return QStringLiteral(" (AUD_TIPOMOV between 51 and 57 OR AUD_TIPOMOV = 93) ");
    case 5: return QStringLiteral(" (AUD_TIPOMOV between 61 and 66   )");
    case 6: return QStringLiteral(" (AUD_TIPOMOV IN (85, 86)) ");
    default: return QString();
    }
}

nRecordset cAuditoria::Buscar(long empleado, const QDate& fechaIni, const QDate& fechaFin, int opcion)
{
    QString sql = QStringLiteral("SELECT MA.*, UD.NOMBRE FROM [MOVIMIENTOS AUDITORIA] AS MA LEFT JOIN [USUARIOS DERECHOS] as UD  "
                                 "ON UD.USUARIO_ID  = MA.Aud_Usuario  WHERE Aud_EmpCve = ")
                  + QString::number(empleado);
    const QString cond = condicionOpcion(opcion);
    if (!cond.isEmpty()) sql += QStringLiteral(" AND ") + cond;
    // A zero fechaFin asks for the single day fechaIni; otherwise both ends are included. The
    // filter is on Aud_FechaProc, while the order follows Aud_Fecha, newest first.
    if (Sql::isZeroDate(fechaFin))
        sql += QStringLiteral(" AND  Aud_FechaProc =  ") + Sql::sqlDate(fechaIni);
    else
        sql += QStringLiteral(" AND  Aud_FechaProc BETWEEN ") + Sql::sqlDate(fechaIni) + QStringLiteral(" AND ")
               + Sql::sqlDate(fechaFin);
    sql += QStringLiteral(" order by Aud_Fecha DESC, Aud_TipoMov  DESC");
    for (;;) {
        nRecordset rs = kv::cnn().open(sql);
        if (rs.ok()) return rs;
        // Without a retry the failed recordset is returned, so the caller must check ok().
        if (ManejaError(kModAuditoria, QStringLiteral("Buscar"), sql) != kv::vbRetry) return rs;
    }
}
