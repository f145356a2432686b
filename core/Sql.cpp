/*
 * Turns dates, texts and selections into SQL for SQLite and PostgreSQL, and runs counts, deletes
 * and connection openings. The date functions share one path: fechaParam writes the ISO text, the
 * Proveedor functions wrap it as a literal for the engine, and sqlDate and sqlDateTime pick the
 * engine from the current connection. An invalid date becomes the zero date, 30 December 1899,
 * throughout that path. Conditions are joined into statements as raw text, so values in them must
 * already be quoted or written as literals.
 */
#include "core/Sql.h"

#include "core/FiltroEmpleados.h"
#include "core/SqlEjecuta.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"

#include <QRegularExpression>
#include <cmath>

namespace Sql {

QDate zeroDate()
{
    // Asked for on every day of a run: made once.
    static const QDate cero(1899, 12, 30);
    return cero;
}

// A null date and a stored 1899-12-30 both count as no date, which matches what fechaParam writes
// for an invalid one.
bool isZeroDate(const QDate& d)
{
    return !d.isValid() || d == zeroDate();
}

QString fechaParam(const QDate& d)
{
    const QDate f = d.isValid() ? d : zeroDate();
    int y = 0, m = 0, dia = 0;
    f.getDate(&y, &m, &dia);
    // The fixed layout below has room for exactly four year digits, so other years take the slower
    // general formatting.
    if (y < 1 || y > 9999) return f.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    // Written digit by digit, as a date-time is: every punch binds a few.
    QString out = QStringLiteral("0000-00-00 00:00:00");
    // The non-const data() detaches the string from the literal's shared storage, so the writes
    // below touch only this copy.
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    const auto put = [](char16_t* at, int v, int digits) {
        // Fills from the right and pads with zeros: month 3 in 2 digits writes '3' at offset 6,
        // then '0' at offset 5. The time part keeps the zeros of the template.
        for (int i = digits - 1; i >= 0; --i, v /= 10) at[i] = char16_t(u'0' + v % 10);
    };
    put(p, y, 4), put(p + 5, m, 2), put(p + 8, dia, 2);
    return out;
}

QString fechaParam(const QDateTime& dt)
{
    return nConnection::isoDateTime(dt.isValid() ? dt : zeroDate().startOfDay());
}

// For another provider the result is empty and no message appears; sqlDate and sqlDateTime test
// the provider first and show one.
QString sqlDateProveedor(const QDate& d, int provider, int)
{
    const QString iso = fechaParam(d);
    switch (provider) {
    case nProviderSqlite: return QLatin1Char('\'') + iso + QLatin1Char('\'');
    case nProviderPostgres: return QStringLiteral("TIMESTAMP '") + iso + QLatin1Char('\'');
    default: return QString();
    }
}

QString sqlDateTimeProveedor(const QDateTime& dt, int provider, int)
{
    const QString iso = fechaParam(dt);
    switch (provider) {
    case nProviderSqlite: return QLatin1Char('\'') + iso + QLatin1Char('\'');
    case nProviderPostgres: return QStringLiteral("TIMESTAMP '") + iso + QLatin1Char('\'');
    default: return QString();
    }
}

namespace {
QString unsupported()
{
    kv::MsgBox(QStringLiteral("Proveedor no soportado."), kv::vbExclamation);
    return QString();
}
} // namespace

QString sqlDate(const QDate& d)
{
    const int p = kv::cnn().provider();
    if (p != nProviderSqlite && p != nProviderPostgres) return unsupported();
    return sqlDateProveedor(d, p);
}

QString sqlDate(const QDateTime& dt)
{
    // The time of day is dropped: 2024-03-07 18:45 gives the literal for 2024-03-07 00:00:00.
    return sqlDate(dt.date());
}

QString sqlDateTime(const QDateTime& dt)
{
    const int p = kv::cnn().provider();
    if (p != nProviderSqlite && p != nProviderPostgres) return unsupported();
    return sqlDateTimeProveedor(dt, p);
}

QString SqlTrue(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString quote(const QString& text)
{
    QString s = text;
    // Doubling keeps an apostrophe inside the literal: O'Brien becomes 'O''Brien'.
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString bracket(const QString& table)
{
    // A name that already holds a bracket passes unchanged, so a caller can hand over a qualified
    // name such as [a].[b]; a bare name is wrapped as a whole.
    return table.contains(QLatin1Char('[')) ? table : QLatin1Char('[') + table + QLatin1Char(']');
}

// Parses a comma-separated list of dates and date ranges, appends the matching filter on the
// column to cond, and returns the list tidied up for display. Each item becomes an equality or a
// BETWEEN, and the items are joined with OR.
QString Dt_ParseSql(QString& cond, const QString& column, const QString& selection)
{
    QString sel = selection;
    sel.remove(QLatin1Char('\''));
    sel.remove(QLatin1Char(' '));
    QStringList terms, cleaned;
    bool rechazada = false;
    auto fecha = [&](const QString& t) {
        if (!RutinasAsistencia::EsFecha6(t)) {
            rechazada = true;
            // Only a filler: callers test rechazada before they use the date.
            return zeroDate();
        }
        return RutinasAsistencia::Str2Date6(t);
    };
    auto ddmmyy = [](const QDate& d) { return d.toString(QStringLiteral("ddMMyy")); };
    // Empty items are skipped, so doubled or trailing commas do no harm.
    for (const QString& raw : sel.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int dash = raw.indexOf(QLatin1Char('-'));
        if (dash >= 0) {
            QDate lo = fecha(raw.left(dash)), hi = fecha(raw.mid(dash + 1));
            if (rechazada) break;
            // BETWEEN matches nothing when its bounds are reversed. A range from 5 to 1 March 2024
            // is therefore turned round, and comes back as 010324-050324.
            if (lo > hi) std::swap(lo, hi);
            terms << column + QStringLiteral(" BETWEEN ") + sqlDate(lo) + QStringLiteral(" AND ") + sqlDate(hi);
            cleaned << ddmmyy(lo) + QLatin1Char('-') + ddmmyy(hi);
        } else {
            const QDate d = fecha(raw);
            if (rechazada) break;
            terms << column + QStringLiteral(" = ") + sqlDate(d);
            cleaned << ddmmyy(d);
        }
    }
    if (rechazada) {
        // What was typed stays in the box for the user to correct.
        cond += cond.trimmed().isEmpty() ? QStringLiteral("(1 = 0)") : QStringLiteral(" AND (1 = 0)");
        return sel;
    }
    // Nothing was selected: cond stays as it came, without a date filter.
    if (terms.isEmpty()) return QString();
    // The parentheses keep the alternatives together, since AND binds tighter than OR in the
    // condition they are added to.
    const QString group = QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    cond += cond.trimmed().isEmpty() ? group : QStringLiteral(" AND ") + group;
    return cleaned.join(QLatin1Char(','));
}

bool ChecarSeleccion(double value, const QString& selection)
{
    // Read as every selection box reads it: a text that is no selection holds nothing.
    if (selection.trimmed().isEmpty()) return true;
    // A fractional value such as 12.5 belongs to no selection, and the test for it comes first so
    // that only whole numbers are converted.
    return value == std::trunc(value) && kv::FiltroEmpleados::contiene(selection, qint64(value));
}

QString sqlDateConexion(const QDate& d, const nConnection& c)
{
    return sqlDateProveedor(d, c.provider());
}

QString sqlDateShow(const QDate& d)
{
    // The connection is asked for only when one exists; without it the provider counts as
    // unsupported and the user gets that message.
    const int p = kv::hasCompanyConnection() ? kv::cnn().provider() : nProviderNone;
    if (p != nProviderSqlite && p != nProviderPostgres) return unsupported();
    // Both engines take the ISO form; PostgreSQL's literal names its type.
    const QString texto = sqlDateProveedor(d, p) + QStringLiteral(" - yyyy-mm-dd hh:mm:ss");
    kv::MsgBox(texto, kv::vbInformation, QStringLiteral("Kronvale"));
    return texto;
}

long SqlCount(const QString& table, const QString& cond)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + bracket(table);
    if (!cond.trimmed().isEmpty()) sql += QStringLiteral(" where ") + cond;
    const QVariant n = kv::sql::escalar(sql, {}, kv::sql::Donde(QStringLiteral("SQL"), QStringLiteral("SqlCount")), -1);
    return long(n.toLongLong());
}

// Returns the number of rows deleted, or -1 when the provider is unsupported or the user gives up.
// A blank cond deletes every row of the table.
long SqlDelete(const QString& table, const QString& cond)
{
    nConnection& c = kv::cnn();
    if (c.provider() != nProviderSqlite && c.provider() != nProviderPostgres) {
        unsupported();
        return -1;
    }
    QString sql = QStringLiteral("DELETE FROM ") + bracket(table);
    if (!cond.trimmed().isEmpty()) sql += QStringLiteral(" where ") + cond;
    for (;;) {
        // A failed delete is repeated at once, up to 50 times, before the user is asked; choosing
        // retry starts another 50. Zero rows deleted counts as success.
        for (int attempt = 1; attempt <= 50; ++attempt) {
            const long n = c.execute(sql);
            if (n >= 0) return n;
        }
        if (ManejaError(QStringLiteral("SQL"), QStringLiteral("SqlDelete"), sql, true) != kv::vbRetry) return -1;
    }
}

namespace {
// Returns false in every case, so the open functions can report and fail in one statement. The SQL
// state is shown when there is one, otherwise the error number.
bool reportOpenFailure(const nConnection& c)
{
    const nDbError& e = c.lastError();
    kv::MsgBox(QStringLiteral("%1 %2").arg(e.state.isEmpty() ? QString::number(e.number) : e.state, e.description),
               kv::vbCritical, QStringLiteral("Error de conexión"));
    return false;
}
} // namespace

bool OpenSQL(nConnection& c, const QString& server, const QString& database, const QString& user,
             const QString& password)
{
    QString host = server;
    int port = 5432;
    // The text after the last colon is the port: db1:5433 gives host db1 and port 5433, while db1
    // alone keeps 5432.
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        host = server.left(colon);
        port = server.mid(colon + 1).toInt();
    }
    if (c.openPostgres(host, port, database, user, password, 10)) return true;
    return reportOpenFailure(c);
}

bool OpenAccess(nConnection& c, const QString& file)
{
    if (c.openSqlite(file, false, true)) return true;
    return reportOpenFailure(c);
}

} // namespace Sql
