#include "nConnection.h"
#include "nConnectionWrites.h"
#include "nSqliteHeader.h"
#include "nSqliteLocks_p.h"
#include "nSqlite_p.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>
#include <unordered_map>
#include <vector>

namespace {

QAtomicInt g_connectionSerial;

// How every SQLite database file starts.
const QByteArray kSqliteMagic("SQLite format 3\0", 16);

// Results with more fields than this get a name index; fewer are searched along the names.
constexpr int kFieldsWithoutIndex = 32;

std::function<void(nConnection&)>& openHook()
{
    static std::function<void(nConnection&)> hook;
    return hook;
}

std::function<void(const nDbError&)>& errorHook()
{
    static std::function<void(const nDbError&)> hook;
    return hook;
}

nWriteHook& writeHook()
{
    static nWriteHook hook;
    return hook;
}

// SQLite primary result codes that mean "try again later".
bool sqliteTransient(long code)
{
    const long primary = code & 0xff;
    return primary == 5 /*BUSY*/ || primary == 6 /*LOCKED*/ || primary == 10 /*IOERR*/;
}

nErrorKind classify(int provider, long number, const QString& state, QSqlError::ErrorType type)
{
    if (provider == nProviderSqlite) {
        const long primary = number & 0xff;
        if (sqliteTransient(number)) return nErrorKind::Transient;
        if (primary == 19) return nErrorKind::Constraint;
        if (primary == 1) return nErrorKind::Syntax;
        if (primary == 14 || primary == 26) return nErrorKind::Connection;
        return type == QSqlError::ConnectionError ? nErrorKind::Connection : nErrorKind::Other;
    }
    if (state.startsWith(QLatin1String("23"))) return nErrorKind::Constraint;
    if (state.startsWith(QLatin1String("42"))) return nErrorKind::Syntax;
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")) return nErrorKind::Connection;
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        return nErrorKind::Transient;
    if (type == QSqlError::ConnectionError) return nErrorKind::Connection;
    return nErrorKind::Other;
}

// The stored forms "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss", read without the general parser:
// every date column of every row goes through here. Anything else is left to QDateTime.
// s[0..n) of characters of type C (QChar's code units, or the bytes of ASCII text).
template <typename C>
bool parseIso(const C* s, qsizetype n, QDate& d, QTime& t)
{
    if (n != 10 && n != 19) return false;
    // The two digits at i as a number, or -1.
    const auto dos = [s](int i) {
        const unsigned a = unsigned(char16_t(s[i])) - u'0', b = unsigned(char16_t(s[i + 1])) - u'0';
        return a < 10 && b < 10 ? int(a * 10 + b) : -1;
    };
    const int siglo = dos(0), anio = dos(2), mo = dos(5), da = dos(8);
    if (char16_t(s[4]) != u'-' || char16_t(s[7]) != u'-' || (siglo | anio | mo | da) < 0) return false;
    int h = 0, mi = 0, se = 0;
    if (n == 19) {
        h = dos(11), mi = dos(14), se = dos(17);
        if (char16_t(s[10]) != u' ' || char16_t(s[13]) != u':' || char16_t(s[16]) != u':' || (h | mi | se) < 0) return false;
    }
    d = QDate(siglo * 100 + anio, mo, da);
    if (!d.isValid()) return false;
    t = n == 10 ? QTime::fromMSecsSinceStartOfDay(0) : QTime(h, mi, se);
    return t.isValid();
}

bool parseIso(const QString& s, QDate& d, QTime& t)
{
    return parseIso(s.utf16(), s.size(), d, t);
}

// Whether a statement only reads: a refusal after it may roll back over it.
bool stmtOnlyReads(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('('))) ++i;
    if (sql.mid(i, 6).compare(QLatin1String("select"), Qt::CaseInsensitive) != 0) return false;
    if (i + 6 < sql.size() && (sql.at(i + 6).isLetterOrNumber() || sql.at(i + 6) == QLatin1Char('_'))) return false;
    // Reads that take locks, move sequences or write rows count as writes: a roll-back past
    // them would undo them.
    static const char* const kEfectos[] = {"pg_advisory", "for update", "for share", "for no key", "for key share",
                                            "nextval",     "setval",     "into",      "pg_notify",  "set_config",
                                            "lo_",         "dblink"};
    for (const char* e : kEfectos)
        if (sql.contains(QLatin1String(e), Qt::CaseInsensitive)) return false;
    return true;
}

// Each "?" of sql outside quotes replaced by what `marca` gives for its place (0, 1, ...).
template <class Marca>
QString conMarcas(const QString& sql, Marca marca)
{
    QString out;
    out.reserve(sql.size() + 32);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += marca(n++);
        } else {
            out += c;
        }
    }
    return out;
}

// The rows of a Qt query (PostgreSQL).
class QueryRows final : public nRowSource {
public:
    explicit QueryRows(std::shared_ptr<QSqlQuery> q) : m_q(std::move(q)) {}
    bool next() override { return m_q->next(); }
    QVariant value(int i) const override { return m_q->value(i); }
    std::shared_ptr<QStringList> fieldNames() override
    {
        auto names = std::make_shared<QStringList>();
        const QSqlRecord rec = m_q->record();
        const int n = rec.count();
        names->reserve(n);
        for (int i = 0; i < n; ++i) names->append(rec.fieldName(i));
        m_index = nFieldIndex(*names);
        return names;
    }
    std::shared_ptr<QHash<QString, int>> fieldIndex() override { return m_index; }

private:
    std::shared_ptr<QSqlQuery> m_q;
    std::shared_ptr<QHash<QString, int>> m_index;
};

// The rows of a libpq result, each value converted by its column's type as Qt's driver does.
class PgRows final : public nRowSource {
public:
    explicit PgRows(std::shared_ptr<PGresult> r) : m_r(std::move(r)), m_n(PQntuples(m_r.get())) {}
    bool empty() const { return m_n == 0; }
    bool next() override { return ++m_row < m_n; }
    QVariant value(int i) const override
    {
        PGresult* r = m_r.get();
        if (m_row >= m_n || i < 0 || i >= PQnfields(r)) return {};
        const Oid type = PQftype(r, i);
        if (PQgetisnull(r, m_row, i)) return QVariant(QMetaType(metaType(type)));
        // Numbers straight from the server's text (it is ASCII), without a string in between.
        const QByteArrayView texto(PQgetvalue(r, m_row, i), PQgetlength(r, m_row, i));
        bool ok = true;
        switch (metaType(type)) {
        case QMetaType::Bool: return QVariant(texto == "t");
        case QMetaType::Int: {
            const int n = texto.toInt(&ok);
            if (ok) return QVariant(n);
            break;
        }
        case QMetaType::LongLong: {
            const qlonglong n = texto.toLongLong(&ok);
            if (ok) return QVariant(n);
            break;
        }
        case QMetaType::Double: {
            const double d = texto.toDouble(&ok);
            if (ok) return QVariant(d);
            break;
        }
        default: break;
        }
        const QString s = QString::fromUtf8(texto);
        QVariant v;
        switch (metaType(type)) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double: return s; // infinity, NaN and the like read as their text
        case QMetaType::QDate: v = QDate::fromString(s, Qt::ISODate); ok = v.toDate().isValid(); break;
        case QMetaType::QTime: v = QTime::fromString(s.left(8), Qt::ISODate); ok = v.toTime().isValid(); break;
        case QMetaType::QDateTime:
            // The session's local time; a zone suffix and fractions of a second are left aside.
            v = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            ok = v.toDateTime().isValid();
            break;
        default: return s;
        }
        return ok ? v : QVariant(s); // infinity, NaN and the like read as their text
    }
    Number number(int i) const override
    {
        Number x;
        PGresult* r = m_r.get();
        if (m_row >= m_n || i < 0 || i >= PQnfields(r)) return x;
        const int tipo = metaType(PQftype(r, i));
        if (tipo != QMetaType::Int && tipo != QMetaType::LongLong) return x;
        if (PQgetisnull(r, m_row, i)) {
            x.whole = 0;
            x.kind = Number::Whole;
            return x;
        }
        // The server's text of an integer: a sign and at most 16 digits stay within a double's
        // exact range once checked; anything else goes the general way.
        const char* p = PQgetvalue(r, m_row, i);
        const char* fin = p + PQgetlength(r, m_row, i);
        const bool menos = p < fin && *p == '-';
        if (menos) ++p;
        if (p == fin || fin - p > 16) return x;
        qint64 n = 0;
        for (; p < fin; ++p) {
            if (*p < '0' || *p > '9') return x;
            n = n * 10 + (*p - '0');
        }
        if (n > kEnteroExacto) return x;
        x.whole = menos ? -n : n;
        x.kind = Number::Whole;
        return x;
    }
    std::shared_ptr<QStringList> fieldNames() override
    {
        auto names = std::make_shared<QStringList>();
        for (int i = 0, n = PQnfields(m_r.get()); i < n; ++i) names->append(QString::fromUtf8(PQfname(m_r.get(), i)));
        m_index = nFieldIndex(*names);
        return names;
    }
    std::shared_ptr<QHash<QString, int>> fieldIndex() override { return m_index; }

private:
    static int metaType(Oid type)
    {
        switch (type) {
        case 16: return QMetaType::Bool;                       // bool
        case 21: case 23: return QMetaType::Int;               // int2, int4
        case 20: case 26: return QMetaType::LongLong;          // int8, oid
        case 700: case 701: case 1700: return QMetaType::Double; // float4, float8, numeric
        case 1082: return QMetaType::QDate;
        case 1083: return QMetaType::QTime;
        case 1114: case 1184: return QMetaType::QDateTime;     // timestamp, timestamptz
        default: return QMetaType::QString;
        }
    }
    std::shared_ptr<PGresult> m_r;
    int m_n;
    int m_row = 0;
    std::shared_ptr<QHash<QString, int>> m_index;
};

// Rows read into memory (nRecordset::detach), each field as the statement gave it.
class MemRows final : public nRowSource {
public:
    MemRows(std::shared_ptr<QStringList> names, std::shared_ptr<QHash<QString, int>> index)
        : m_names(std::move(names)), m_index(std::move(index)), m_width(m_names ? int(m_names->size()) : 0)
    {
    }
    void append(const nRowSource& from)
    {
        for (int i = 0; i < m_width; ++i) m_values.push_back(from.value(i));
        ++m_count;
    }
    bool empty() const { return m_count == 0; }
    bool next() override { return ++m_row < m_count; }
    QVariant value(int i) const override
    {
        if (m_row >= m_count || i < 0 || i >= m_width) return {};
        return m_values[size_t(m_row) * size_t(m_width) + size_t(i)];
    }
    std::shared_ptr<QStringList> fieldNames() override { return m_names; }
    std::shared_ptr<QHash<QString, int>> fieldIndex() override { return m_index; }

private:
    std::shared_ptr<QStringList> m_names;
    std::shared_ptr<QHash<QString, int>> m_index;
    int m_width;
    std::vector<QVariant> m_values;
    int m_count = 0;
    int m_row = 0;
};

// Qt's driver hands its libpq session over under the struct's own name.
PGconn* pgConnOf(const QVariant& h)
{
    const bool es = h.isValid() && (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0);
    return es ? *static_cast<PGconn* const*>(h.constData()) : nullptr;
}

// Runs a statement as PQexecParams does, but hands the thread to w while the server works;
// once w asks to stop, the server is asked to cancel the statement, which then ends with its
// error (or with its result, when it finished first).
PGresult* pgLastResult(PGconn* c);

PGresult* pgExecWaiting(PGconn* c, const char* sql, int n, const char* const* values, nStatementWait& w)
{
    if (!PQsendQueryParams(c, sql, n, nullptr, values, nullptr, nullptr, 0)) return nullptr;
    bool cancelled = false;
    while (PQisBusy(c)) {
        pollfd p{PQsocket(c), POLLIN, 0};
        if (poll(&p, 1, nStatementWait::kIntervalMs) < 0 && errno != EINTR) break;
        if (!PQconsumeInput(c)) break; // the connection dropped: the result below tells
        if (!cancelled && w.poll()) {
            cancelled = true;
            if (PGcancel* k = PQgetCancel(c)) {
                char motivo[256];
                PQcancel(k, motivo, int(sizeof motivo));
                PQfreeCancel(k);
            }
        }
    }
    return pgLastResult(c);
}

// The answer of the statement sent on c, waiting for it: as PQexec, the last result, or the first
// error; a copy keeps the session in its protocol.
PGresult* pgLastResult(PGconn* c)
{
    PGresult* last = nullptr;
    while (PGresult* x = PQgetResult(c)) {
        const ExecStatusType st = PQresultStatus(x);
        const bool copy = st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH;
        if (!copy && last && PQresultStatus(last) == PGRES_FATAL_ERROR) {
            PQclear(x);
        } else {
            PQclear(last);
            last = x;
        }
        if (copy || PQstatus(c) == CONNECTION_BAD) break;
    }
    return last;
}

} // namespace

std::shared_ptr<QHash<QString, int>> nFieldIndex(const QStringList& names)
{
    // A few fields are found by looking along them; a wide row gets an index.
    const int n = int(names.size());
    if (n <= kFieldsWithoutIndex) return nullptr;
    auto index = std::make_shared<QHash<QString, int>>();
    QStringList lower;
    lower.reserve(n);
    for (const QString& name : names) lower.append(name.toLower());
    index->reserve(2 * n);
    // The first field of a name wins, whatever the case it is asked with.
    for (int i = n - 1; i >= 0; --i) index->insert(lower.at(i), i);
    for (int i = 0; i < n; ++i)
        if (names.at(i) != lower.at(i)) index->insert(names.at(i), index->value(lower.at(i)));
    return index;
}

// ---------------------------------------------------------------------------------------------
// nRecordset

bool nRecordset::eof() const
{
    return !m_ok || m_eof || !m_rows->live();
}

void nRecordset::moveNext()
{
    // Rows whose statement went with its connection answer no next row.
    if (!m_ok || m_eof) return;
    m_eof = !m_rows->next();
}

void nRecordset::detach()
{
    // Only an SQLite statement is read as it goes; the other engines' results are in memory.
    if (!m_ok || !m_sqlite) return;
    auto mem = std::make_shared<MemRows>(m_names, m_index);
    if (!eof()) {
        do mem->append(*m_rows);
        while (m_rows->next());
    }
    m_eof = mem->empty();
    m_sqlite = nullptr;
    m_rows = std::move(mem);
}

int nRecordset::fieldCount() const
{
    return m_names ? int(m_names->size()) : 0;
}

QString nRecordset::fieldName(int i) const
{
    return m_names ? m_names->value(i) : QString();
}

int nRecordset::fieldIndex(const QString& name) const
{
    if (!m_names) return -1;
    if (!m_index) {
        // Callers mostly write a field as the statement names it; the first field of the name
        // in any case otherwise.
        const int n = int(m_names->size());
        for (int i = 0; i < n; ++i)
            if (m_names->at(i) == name) {
                for (int j = 0; j < i; ++j)
                    if (m_names->at(j).compare(name, Qt::CaseInsensitive) == 0) return j;
                return i;
            }
        for (int i = 0; i < n; ++i)
            if (m_names->at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    const auto it = m_index->constFind(name);
    if (it != m_index->constEnd()) return it.value();
    return m_index->value(name.toLower(), -1);
}

QVariant nRecordset::value(int i) const
{
    if (eof() || i < 0) return {};
    return m_rows->value(i);
}

QVariant nRecordset::value(const QString& name) const
{
    return value(fieldIndex(name));
}

namespace {
QAtomicInt g_fieldSerial;

bool nullOf(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString textOf(const QVariant& v)
{
    if (v.isNull()) return QString();
    if (v.metaType().id() == QMetaType::QDateTime) return nConnection::isoDateTime(v.toDateTime());
    return v.toString();
}

qint64 longOf(const QVariant& v)
{
    if (v.isNull()) return 0;
    // An integer column, the usual case, without the general conversion.
    if (v.typeId() == QMetaType::LongLong) {
        const qint64 n = v.toLongLong();
        if (n >= -kEnteroExacto && n <= kEnteroExacto) return n;
    } else if (v.typeId() == QMetaType::Int) {
        return v.toInt();
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? qRound64(d) : 0;
}

double doubleOf(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

bool boolOf(const QVariant& v)
{
    if (v.isNull()) return false;
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    // An integer column, the usual flag, is true when not zero: what its text would say.
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong() != 0;
    if (v.typeId() == QMetaType::Int) return v.toInt() != 0;
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    return s.toDouble() != 0.0;
}

QDate dateOf(const QVariant& v)
{
    // A stored date needs no time of day: reading it as one would go through the time zone.
    if (v.metaType().id() == QMetaType::QString) {
        QDate d;
        QTime t;
        if (parseIso(v.toString(), d, t)) return d;
    }
    return nConnection::toDateTime(v).date();
}

// Field i as a number (see nRowSource::number); an SQLite row's without the virtual call, as the
// whole-number readers of a loop ask for a dozen fields a row.
Q_ALWAYS_INLINE nRowSource::Number numberOf(const nSqliteRows* sqlite, const nRowSource* rows, int i)
{
    if (!rows) return {};
    return sqlite ? sqlite->numberAt(i) : rows->number(i);
}

// The general way, apart from the inline readers below.
Q_NEVER_INLINE qint64 longOfValue(const nRecordset& rs, int i) { return longOf(rs.value(i)); }
Q_NEVER_INLINE double doubleOfValue(const nRecordset& rs, int i) { return doubleOf(rs.value(i)); }
Q_NEVER_INLINE bool boolOfValue(const nRecordset& rs, int i) { return boolOf(rs.value(i)); }
} // namespace

// The readers by position, inline in the readers by name and by nField. Numbers and plain text
// are taken from the engine's own form where the rows give it (they answer nothing without a
// current row); anything else, and every field of other rows, goes through value(i) as always.
Q_ALWAYS_INLINE qint64 nRecordset::longAt(int i) const
{
    const nRowSource::Number x = numberOf(m_sqlite, m_rows.get(), i);
    if (x.kind == nRowSource::Number::Whole) return x.whole;
    if (x.kind == nRowSource::Number::Real) return qRound64(x.real);
    return longOfValue(*this, i);
}

Q_ALWAYS_INLINE double nRecordset::doubleAt(int i) const
{
    const nRowSource::Number x = numberOf(m_sqlite, m_rows.get(), i);
    if (x.kind == nRowSource::Number::Whole) return double(x.whole);
    if (x.kind == nRowSource::Number::Real) return x.real;
    return doubleOfValue(*this, i);
}

Q_ALWAYS_INLINE bool nRecordset::boolAt(int i) const
{
    const nRowSource::Number x = numberOf(m_sqlite, m_rows.get(), i);
    if (x.kind == nRowSource::Number::Whole) return x.whole != 0;
    return boolOfValue(*this, i);
}

inline QString nRecordset::textAt(int i) const
{
    const char* texto = nullptr;
    int largo = 0;
    if (m_rows && m_rows->ascii(i, texto, largo)) return texto ? QString::fromLatin1(texto, largo) : QString();
    return textOf(value(i));
}

inline QDate nRecordset::dateAt(int i) const
{
    // A date stored as text, the usual case in a loop, is read without making a QString of it.
    const char* texto = nullptr;
    int largo = 0;
    QDate d;
    QTime t;
    if (m_rows && m_rows->ascii(i, texto, largo) && parseIso(texto, largo, d, t)) return d;
    return dateOf(value(i));
}

bool nRecordset::isNull(const QString& name) const { return nullOf(value(name)); }
QString nRecordset::text(const QString& name) const { return textAt(fieldIndex(name)); }
qint64 nRecordset::toLong(const QString& name) const { return longAt(fieldIndex(name)); }
double nRecordset::toDouble(const QString& name) const { return doubleAt(fieldIndex(name)); }
bool nRecordset::toBool(const QString& name) const { return boolAt(fieldIndex(name)); }
QDate nRecordset::toDate(const QString& name) const { return dateAt(fieldIndex(name)); }
QDateTime nRecordset::toDateTime(const QString& name) const { return nConnection::toDateTime(value(name)); }

nField::nField(const char* name) : m_name(QString::fromLatin1(name)), m_id(g_fieldSerial.fetchAndAddRelaxed(1)) {}

int nRecordset::findField(const nField& field) const
{
    const size_t id = size_t(field.id());
    const int i = fieldIndex(field.name());
    // Only a statement's own names are kept: a closed recordset has none yet.
    if (m_names) {
        if (m_positions.size() <= id) m_positions.resize(id + 1, 0);
        m_positions[id] = i + 2;
    }
    return i;
}

bool nRecordset::isNull(const nField& field) const { return nullOf(value(field)); }
QString nRecordset::text(const nField& field) const { return textAt(fieldIndex(field)); }
qint64 nRecordset::toLong(const nField& field) const { return longAt(fieldIndex(field)); }
double nRecordset::toDouble(const nField& field) const { return doubleAt(fieldIndex(field)); }
bool nRecordset::toBool(const nField& field) const { return boolAt(fieldIndex(field)); }
QDate nRecordset::toDate(const nField& field) const { return dateAt(fieldIndex(field)); }
QDateTime nRecordset::toDateTime(const nField& field) const { return nConnection::toDateTime(value(field)); }

// ---------------------------------------------------------------------------------------------
// nConnection

nConnection::nConnection()
    : m_name(QStringLiteral("trelmic_cnn_%1").arg(g_connectionSerial.fetchAndAddOrdered(1)))
{
}

nConnection::~nConnection()
{
    close();
}

bool nConnection::openSqliteFile(const QString& file, bool mustExist, const QString& options)
{
    close();
    // Done as the library loads; here again in case a program opens before that has run.
    nSqliteOwnLocks();
    if (mustExist && !QFileInfo(file).isFile()) {
        m_error = {};
        m_error.kind = nErrorKind::Connection;
        m_error.number = 14;
        m_error.description = QStringLiteral("No se encontró la base de datos %1.").arg(file);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(file);
    db.setConnectOptions(options);
    m_provider = nProviderSqlite;
    if (!db.open()) {
        setError(db.lastError(), QString());
        m_provider = nProviderNone;
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    return true;
}

bool nConnection::openSqlite(const QString& file, bool exclusive, bool mustExist)
{
    if (!openSqliteFile(file, mustExist, QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"))) return false;
    runPlain(QStringLiteral("PRAGMA foreign_keys=OFF"));
    if (exclusive) {
        runPlain(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    } else {
        runPlain(QStringLiteral("PRAGMA journal_mode=WAL"));
        runPlain(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // Copy the journal back into the file every 4,000 pages instead of 1,000: a page written
        // by many punches in a row is copied once instead of four times.
        runPlain(QStringLiteral("PRAGMA wal_autocheckpoint=4000"));
    }
    return finishOpen();
}

bool nConnection::openSqliteReadOnly(const QString& file)
{
    const QString opciones = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000");
    // A file kept in write-ahead-log mode with no log beside it (nobody has it open) is read as
    // it stands: SQLite would otherwise make an empty -wal and a -shm beside it, even to read.
    bool enWal = false;
    if (QFileInfo(file).isFile() && !QFileInfo::exists(file + QStringLiteral("-wal"))) {
        const QByteArray cabecera = nSqliteHeader(file, 20);
        enWal = cabecera.size() == 20 && cabecera.startsWith(kSqliteMagic) && cabecera.at(18) == 2;
    }
    const bool abierta = enWal ? openSqliteFile(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)
                                                    + QStringLiteral("?immutable=1"),
                                                false, opciones + QStringLiteral(";QSQLITE_OPEN_URI"))
                               : openSqliteFile(file, true, opciones);
    if (!abierta) return false;
    runPlain(QStringLiteral("PRAGMA query_only=ON"));
    return finishOpen();
}

QByteArray nSqliteHeader(const QString& file, int bytes)
{
    nSqliteOwnLocks();
    bytes = qBound(0, bytes, 100);
    QByteArray out;
    sqlite3* db = nullptr;
    // The engine opens the file now and reads nothing of it until asked: read-only, created never.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file* f = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods) {
            out.resize(bytes);
            // A file shorter than asked reads as none.
            if (f->pMethods->xRead(f, out.data(), bytes, 0) != SQLITE_OK) out.clear();
        }
    }
    sqlite3_close(db);
    return out;
}

bool nIsSqliteFile(const QString& file)
{
    return nSqliteHeader(file, int(kSqliteMagic.size())) == kSqliteMagic;
}

bool nConnection::openPostgres(const QString& host, int port, const QString& database, const QString& user,
                               const QString& password, int timeoutSeconds, bool systemNames)
{
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(host);
    if (port > 0) db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(password);
    QString opciones = QStringLiteral("connect_timeout=%1;application_name=Kronvale").arg(timeoutSeconds);
    if (systemNames) opciones += QStringLiteral(";options='-c search_path=pg_catalog,pg_temp'");
    db.setConnectOptions(opciones);
    m_provider = nProviderPostgres;
    const bool ok = db.open();
    db.setPassword(QString()); // kept by libpq for the session; not by us
    if (!ok) {
        setError(db.lastError(), QString());
        m_provider = nProviderNone;
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    runPlain(QStringLiteral("SET client_min_messages TO warning"));
    return finishOpen();
}

bool nConnection::openPostgres(const QString& connText, int timeoutSeconds)
{
    QString host = QStringLiteral("127.0.0.1"), db, user, password;
    int port = 5432;
    const QStringList parts = connText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString k = p.left(eq).trimmed().toLower();
        const QString v = p.mid(eq + 1).trimmed();
        if (k == QLatin1String("host")) host = v;
        else if (k == QLatin1String("port")) port = v.toInt();
        else if (k == QLatin1String("dbname")) db = v;
        else if (k == QLatin1String("user")) user = v;
        else if (k == QLatin1String("password")) password = v;
    }
    return openPostgres(host, port, db, user, password, timeoutSeconds);
}

bool nConnection::openPostgresLike(const nConnection& other, int timeoutSeconds)
{
    PGconn* c = &other != this && other.m_provider == nProviderPostgres ? pgConnOf(other.nativeHandle()) : nullptr;
    if (!c || PQstatus(c) != CONNECTION_OK) {
        close();
        nDbError e;
        e.kind = nErrorKind::Connection;
        e.description = QStringLiteral("La conexión con la base de datos no está abierta.");
        setDbError(e);
        return false;
    }
    const QSqlDatabase d = other.database();
    const char* clave = PQpass(c);
    return openPostgres(d.hostName(), d.port(), d.databaseName(), d.userName(), clave ? QString::fromUtf8(clave) : QString(),
                        timeoutSeconds);
}

bool nConnection::finishOpen()
{
    m_error = {};
    m_depth = 0;
    if (openHook()) openHook()(*this);
    return true;
}

void nConnection::close()
{
    // A connection never opened touches nothing: it may be destroyed after Qt's SQL registry.
    if (m_provider == nProviderNone) return;
    // A statement still answering is left to the session's end, which also ends its transaction.
    const bool ocupada = stopLater(true);
    // Statements prepared on a PostgreSQL server go with its session. SQLite's statements, read
    // or not, are finalized before Qt closes the handle (an open one would keep the file open);
    // a recordset still holding one reads as ended.
    m_prepared.reset();
    m_guard.reset();
    if (m_provider == nProviderSqlite && m_depth > 0) runPlain(QStringLiteral("ROLLBACK"));
    m_sqlite.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            if (m_depth > 0 && m_provider != nProviderSqlite && !ocupada) db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
    m_provider = nProviderNone;
    m_depth = 0;
}

bool nConnection::isOpen() const
{
    if (m_provider == nProviderNone) return false;
    return QSqlDatabase::database(m_name, false).isOpen();
}

QString nConnection::databaseName() const { return database().databaseName(); }
QString nConnection::hostName() const { return database().hostName(); }
QString nConnection::userName() const { return database().userName(); }

QSqlDatabase nConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QVariant nConnection::nativeHandle() const
{
    QSqlDatabase db = database();
    return db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
}

// What the connection keeps between statements on PostgreSQL (SQLite keeps its statements in
// its own store).
struct nConnection::Prepared {
    // PostgreSQL inside a transaction (see run()): a kv_stmt savepoint stands in the current
    // level, and something other than a read ran since the last restore point.
    bool stmtPoint = false;
    bool wrote = false;
    bool wholeUnit = false; // see setWholeUnit()
    // Whether each statement text with parameters only reads (stmtOnlyReads), answered once:
    // those texts come back on every call, and a long read costs a dozen scans of its text.
    static constexpr int kReadTexts = 1024;
    std::unordered_map<QString, bool> onlyReads;
    // PostgreSQL: the name each statement text with parameters is prepared under on the server.
    static constexpr int kPgTexts = 1024;
    std::unordered_map<QString, QString> pgNames;
    int pgSerial = 0;
    // PostgreSQL: writes waiting for the next statement (defer()), and the last one refused.
    struct Deferred {
        QString sql;
        QStringList texts;
        QString newName; // prepared by its first text
    };
    std::vector<Deferred> deferred;
    QString deferredRefused;

    bool readsOnly(const QString& sql)
    {
        const auto it = onlyReads.find(sql);
        if (it != onlyReads.end()) return it->second;
        const bool r = stmtOnlyReads(sql);
        if (int(onlyReads.size()) < kReadTexts) onlyReads.emplace(sql, r);
        return r;
    }

};

// On PostgreSQL a statement with parameters is prepared once per connection under a name of our
// own and run as EXECUTE with its values written in by the driver, as Qt's driver itself runs a
// prepared query; being plain text, it can go to the server in one round trip with others.
void nConnection::pgTexts(const QString& sql, const QVariantList& params, QStringList& texts, QString* newName)
{
    if (params.isEmpty()) {
        texts << translate(sql);
        return;
    }
    if (!m_prepared) m_prepared = std::make_shared<Prepared>();
    Prepared& g = *m_prepared;
    QString name;
    const auto it = g.pgNames.find(sql);
    if (it != g.pgNames.end()) {
        name = it->second;
    } else if (int(g.pgNames.size()) < Prepared::kPgTexts) {
        name = QStringLiteral("kv_p%1").arg(++g.pgSerial);
        texts << QStringLiteral("PREPARE ") + name + QStringLiteral(" AS ")
                     + conMarcas(translate(sql), [](int i) { return QLatin1Char('$') + QString::number(i + 1); });
        *newName = name;
    }
    // A kept name needs neither the text translated nor its marks counted: only the values.
    const QSqlDriver* driver = database().driver();
    QStringList values;
    values.reserve(params.size());
    for (const QVariant& p : params) {
        const QVariant v = boundValue(p);
        QSqlField f(QString(), v.metaType());
        if (nBindsNull(v)) f.clear();
        else f.setValue(v);
        values << driver->formatValue(f);
    }
    if (name.isEmpty()) // past the names kept: the values go into the text itself
        texts << conMarcas(translate(sql), [&values](int i) { return values.value(i, QStringLiteral("NULL")); });
    else
        texts << QStringLiteral("EXECUTE ") + name + QStringLiteral(" (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool nConnection::runPgTexts(QSqlQuery& q, const QStringList& texts, int* failedAt)
{
    // Each statement of the text answers in turn; the first refusal ends the text. The query is
    // left on the last statement's answer.
    *failedAt = 0;
    if (!q.exec(texts.join(QStringLiteral("; ")))) return false;
    for (int i = 1; i < texts.size(); ++i) {
        if (!q.nextResult()) {
            *failedAt = i;
            return false;
        }
    }
    *failedAt = -1;
    return true;
}

bool nConnection::runWithDeferred(QSqlQuery& q, const QStringList& texts, const QString& sql, const QString& newName,
                                  int newNameAt, int* failedAt)
{
    Prepared& g = *m_prepared;
    QStringList all;
    std::vector<int> at; // where each deferred write begins
    for (const Prepared::Deferred& d : g.deferred) {
        at.push_back(int(all.size()));
        all << d.texts;
    }
    const int base = int(all.size());
    all << texts;
    int fa = -1;
    const bool ok = runPgTexts(q, all, &fa);
    // A name is prepared once its PREPARE ran, whatever became of what followed it.
    for (size_t i = 0; i < g.deferred.size(); ++i) {
        const Prepared::Deferred& d = g.deferred[i];
        if (!d.newName.isEmpty() && (ok || fa > at[i])) g.pgNames.emplace(d.sql, d.newName);
        if (!ok && fa >= at[i] && fa < (i + 1 < at.size() ? at[i + 1] : base)) g.deferredRefused = d.sql;
    }
    if (!newName.isEmpty() && (ok || fa > base + newNameAt)) g.pgNames.emplace(sql, newName);
    g.deferred.clear();
    *failedAt = ok ? -1 : fa - base;
    return ok;
}

bool nConnection::flushDeferred()
{
    if (!m_prepared || m_prepared->deferred.empty()) return true;
    QSqlQuery q(database());
    int failedAt = 0;
    if (runWithDeferred(q, {}, QString(), QString(), 0, &failedAt)) return true;
    setError(q.lastError(), m_prepared->deferredRefused);
    return false;
}

bool nConnection::defer(const QString& sql, const QVariantList& params)
{
    if (m_provider != nProviderPostgres || m_depth == 0 || !m_prepared || !m_prepared->wholeUnit) return execute(sql, params) >= 0;
    Prepared& g = *m_prepared;
    Prepared::Deferred d;
    d.sql = sql;
    pgTexts(sql, params, d.texts, &d.newName);
    g.deferred.push_back(std::move(d));
    g.wrote = true;
    return true;
}

int nConnection::preparedCount() const
{
    return (m_prepared ? int(m_prepared->pgNames.size()) : 0) + (m_sqlite ? m_sqlite->kept() : 0);
}

QStringList nConnection::unfinishedStatements() const
{
    QStringList out;
    const QString transaccion = QStringLiteral("transacción abierta");
    if (m_provider == nProviderSqlite) {
        const QVariant h = nativeHandle();
        sqlite3* db = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
        if (!db) return out;
        for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
            if (sqlite3_stmt_busy(st)) out << QString::fromUtf8(sqlite3_sql(st));
        if (!sqlite3_get_autocommit(db) || m_depth > 0) out << transaccion;
    } else if (m_provider == nProviderPostgres) {
        PGconn* c = pgConnOf(nativeHandle());
        if (!c) return out;
        const PGTransactionStatusType st = PQtransactionStatus(c);
        if (st == PQTRANS_ACTIVE || PQisBusy(c)) out << QStringLiteral("sentencia en curso");
        if (st == PQTRANS_INTRANS || st == PQTRANS_INERROR || m_depth > 0) out << transaccion;
    }
    return out;
}

QString nConnection::translate(const QString& sql) const
{
    return translateFor(m_provider, sql);
}

QString nConnection::translateFor(int provider, const QString& sql)
{
    if (provider != nProviderPostgres) return sql;
    QString out;
    out.reserve(sql.size() + 8);
    bool inString = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (inString) {
            out += c;
            if (c == QLatin1Char('\'')) {
                if (i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('\'')) {
                    out += sql.at(++i);
                } else {
                    inString = false;
                }
            }
            continue;
        }
        if (c == QLatin1Char('\'')) {
            inString = true;
            out += c;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0) {
                out += c;
                continue;
            }
            QString name = sql.mid(i + 1, end - i - 1).toLower();
            name.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out += QLatin1Char('"') + name + QLatin1Char('"');
            i = end;
        } else {
            out += c;
        }
    }
    return out;
}

void nConnection::setError(const QSqlError& e, const QString& sql)
{
    m_error = {};
    m_error.sql = sql;
    m_error.description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    const QString code = e.nativeErrorCode();
    if (m_provider == nProviderPostgres) {
        m_error.state = code;
        m_error.number = 0;
    } else {
        m_error.number = code.toLong();
    }
    m_error.kind = classify(m_provider, m_error.number, m_error.state, e.type());
    if (m_error.kind == nErrorKind::None) m_error.kind = nErrorKind::Other;
    if (m_provider == nProviderPostgres && !isOpen()) m_error.kind = nErrorKind::Connection;
    if (errorHook()) errorHook()(m_error);
}

QVariant nConnection::boundValue(const QVariant& p) const
{
    const int t = p.metaType().id();
    if (m_provider == nProviderSqlite && t == QMetaType::QDate)
        return p.toDate().isValid() ? p.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")) : QVariant();
    if (m_provider == nProviderSqlite && t == QMetaType::QDateTime)
        return p.toDateTime().isValid() ? isoDateTime(p.toDateTime()) : QVariant();
    if (t == QMetaType::Bool) return p.toBool() ? 1 : 0;
    if (m_provider == nProviderPostgres && t == QMetaType::QDate)
        return p.toDate().isValid() ? QVariant(p.toDate().startOfDay()) : QVariant();
    return p;
}

bool nConnection::runPlain(const QString& sql, QSqlError* error)
{
    if (m_provider == nProviderSqlite) return sqlitePlain(sql, error);
    QSqlQuery q(database());
    const bool ok = q.exec(sql);
    if (!ok && error) *error = q.lastError();
    return ok;
}

bool nConnection::transFailed(const QSqlError& e, const QString& sql)
{
    setError(e, sql);
    return false;
}

long nConnection::execute(const QString& sql)
{
    return execute(sql, {});
}

bool nConnection::run(QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    // A server connection may drop at any time (SQLite statements run in nSqlite.cpp).
    if (m_provider != nProviderPostgres || !isOpen()) {
        m_error = {};
        m_error.kind = nErrorKind::Connection;
        m_error.description = QStringLiteral("La conexión con la base de datos no está abierta.");
        m_error.sql = sql;
        if (errorHook()) errorHook()(m_error);
        return false;
    }
    // PostgreSQL aborts the whole transaction on any failed statement; a restore point keeps a
    // refused statement from spoiling the work done before it.
    const bool guard = m_depth > 0;
    if (!m_prepared) m_prepared = std::make_shared<Prepared>();
    Prepared& g = *m_prepared;
    if (!guard && nWatchingWrites() && !(params.isEmpty() ? stmtOnlyReads(sql) : g.readsOnly(sql))) nBeforeWrite(*this, sql);
    QStringList texts;
    if (guard && g.wrote && !g.wholeUnit) {
        // A savepoint per statement costs two round trips a statement. Instead a restore point
        // is kept behind which only reads ran: a refused statement rolls back to it and loses
        // nothing. After a write (or a lock) the point moves past it, in the statement's own
        // round trip.
        if (g.stmtPoint) texts << QStringLiteral("RELEASE SAVEPOINT kv_stmt");
        texts << QStringLiteral("SAVEPOINT kv_stmt");
    }
    const int point = int(texts.size());
    QString newName;
    pgTexts(sql, params, texts, &newName);
    int failedAt = 0; // the text refused (below 0: a deferred write)
    const bool ok = runWithDeferred(q, texts, sql, newName, point, &failedAt);
    if (point > 0 && (ok || failedAt >= point)) {
        g.stmtPoint = true;
        g.wrote = false;
    }
    if (!ok) {
        const QSqlError err = q.lastError();
        // (Still marked written: no point could be taken, the transaction is lost as it was.)
        if (guard && !g.wrote) {
            if (g.stmtPoint) runPlain(QStringLiteral("ROLLBACK TO SAVEPOINT kv_stmt"));
            else if (m_depth > 1) runPlain(QStringLiteral("ROLLBACK TO SAVEPOINT kv_level%1").arg(m_depth - 1));
            else runPlain(QStringLiteral("ROLLBACK; BEGIN")); // only reads since BEGIN: the same state
        }
        setError(err, failedAt < 0 ? g.deferredRefused : sql);
        return false;
    }
    if (guard && !g.wrote && !(params.isEmpty() ? stmtOnlyReads(sql) : g.readsOnly(sql))) g.wrote = true;
    m_error = {};
    return true;
}

long nConnection::execute(const QString& sql, const QVariantList& params)
{
    if (m_provider == nProviderSqlite) return sqliteExecute(sql, params);
    QSqlQuery q(database());
    if (!run(q, sql, params)) return -1;
    const int n = q.numRowsAffected();
    return n < 0 ? 0 : n;
}

nRecordset nConnection::open(const QString& sql)
{
    return open(sql, {});
}

nRecordset nConnection::open(const QString& sql, const QVariantList& params)
{
    if (m_provider == nProviderSqlite) return sqliteOpen(sql, params);
    nRecordset rs;
    rs.m_provider = m_provider;
    // PostgreSQL streams a forward-only result row by row and then refuses any other statement on
    // the connection until it is read out; the program writes while it walks its reads, so the
    // result is fetched whole.
    const auto q = std::make_shared<QSqlQuery>(database());
    if (!run(*q, sql, params)) return rs;
    return recordsetOf(q);
}

void nConnection::setStatementWait(std::function<bool()> wait)
{
    if (wait) {
        m_wait = std::make_shared<nStatementWait>();
        m_wait->wait = std::move(wait);
        m_wait->since.start();
    } else {
        m_wait.reset();
    }
    sqliteWatch();
}

bool nConnection::stopRequested() const
{
    return m_wait && m_wait->stop;
}

nRecordset nConnection::openStatement(const QString& sql, bool* rows, long* affected, bool* writes, QString* command)
{
    *rows = false;
    *affected = 0;
    *writes = true;
    if (command) command->clear();
    if (m_provider == nProviderSqlite) return sqliteOpenStatement(sql, rows, affected, writes);
    nRecordset rs = pgDirect(translate(sql), {}, rows, affected, command, true);
    if (rs.ok() && *rows && insideTransaction()) {
        // Any write, a data-changing CTE's included, gives the transaction its id.
        bool r = false;
        long n = 0;
        nRecordset x = pgDirect(QStringLiteral("SELECT pg_catalog.txid_current_if_assigned() IS NOT NULL"), {}, &r, &n);
        *writes = !x.ok() || x.value(0).toBool();
    }
    return rs;
}

nRecordset nConnection::openUnnamed(const QString& sql, const QVariantList& params, long* affected)
{
    long n = 0;
    if (!affected) affected = &n;
    *affected = 0;
    if (m_provider == nProviderSqlite) return sqliteOpenUnnamed(sql, params, affected);
    bool rows = false;
    return pgDirect(conMarcas(translate(sql), [](int i) { return QLatin1Char('$') + QString::number(i + 1); }), params, &rows,
                    affected, nullptr, true);
}

bool nConnection::insideTransaction() const
{
    if (m_provider == nProviderSqlite) return sqliteInsideTransaction();
    PGconn* c = m_provider == nProviderPostgres ? pgConnOf(nativeHandle()) : nullptr;
    return c && PQtransactionStatus(c) == PQTRANS_INTRANS;
}

QString nConnection::encryptedPassword(const QString& password, const QString& role) const
{
    PGconn* c = m_provider == nProviderPostgres ? pgConnOf(nativeHandle()) : nullptr;
    if (!c) return {};
    char* e = PQencryptPasswordConn(c, password.toUtf8().constData(), role.toUtf8().constData(), nullptr);
    if (!e) return {};
    const QString out = QString::fromUtf8(e);
    PQfreemem(e);
    return out;
}

void nConnection::setDbError(const nDbError& e)
{
    m_error = e;
    if (errorHook()) errorHook()(m_error);
}

PGconn* nConnection::pgAbierta(const QString& sql)
{
    PGconn* c = m_provider == nProviderPostgres ? pgConnOf(nativeHandle()) : nullptr;
    if (c && PQstatus(c) == CONNECTION_OK) return c;
    nDbError e;
    e.sql = sql;
    e.kind = nErrorKind::Connection;
    e.description = QStringLiteral("La conexión con la base de datos no está abierta.");
    setDbError(e);
    return nullptr;
}

nRecordset nConnection::pgDirect(const QString& text, const QVariantList& params, bool* rows, long* affected, QString* command,
                                 bool interruptible)
{
    nRecordset rs;
    rs.m_provider = m_provider;
    PGconn* c = pgAbierta(text);
    if (!c) return rs;
    nDbError e;
    e.sql = text;
    // Values as text, typed by the server from the statement (dates in the stored form).
    std::vector<QByteArray> texts(size_t(params.size()));
    std::vector<const char*> values(size_t(params.size()), nullptr);
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant v = boundValue(params.at(i));
        if (nBindsNull(v)) continue;
        switch (v.metaType().id()) {
        case QMetaType::QDateTime: texts[size_t(i)] = isoDateTime(v.toDateTime()).toUtf8(); break;
        case QMetaType::QDate: texts[size_t(i)] = v.toDate().toString(Qt::ISODate).toUtf8(); break;
        case QMetaType::Double: texts[size_t(i)] = QByteArray::number(v.toDouble(), 'g', 17); break;
        default: texts[size_t(i)] = v.toString().toUtf8(); break;
        }
        values[size_t(i)] = texts[size_t(i)].constData();
    }
    if (nWatchingWrites() && PQtransactionStatus(c) == PQTRANS_IDLE && !stmtOnlyReads(text)) nBeforeWrite(*this, text);
    const QByteArray sql = text.toUtf8();
    const std::shared_ptr<nStatementWait> wait = interruptible ? m_wait : nullptr;
    std::shared_ptr<PGresult> r(wait ? pgExecWaiting(c, sql.constData(), int(params.size()), values.data(), *wait)
                                    : PQexecParams(c, sql.constData(), int(params.size()), nullptr, values.data(), nullptr, nullptr, 0),
                                PQclear);
    return pgRecordset(r, text, rows, affected, command);
}

nRecordset nConnection::pgRecordset(const std::shared_ptr<PGresult>& r, const QString& text, bool* rows, long* affected, QString* command)
{
    nRecordset rs;
    rs.m_provider = m_provider;
    PGconn* c = pgConnOf(nativeHandle());
    nDbError e;
    e.sql = text;
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) {
        m_error = {};
        *rows = st == PGRES_TUPLES_OK;
        *affected = std::max(0L, QByteArray(PQcmdTuples(r.get())).toLong());
        if (command) {
            // "INSERT 0 1", "SELECT 5", "ALTER ROLE": the words before the counts.
            QStringList words = QString::fromUtf8(PQcmdStatus(r.get())).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool number = false;
            while (!words.isEmpty() && (words.constLast().toLongLong(&number), number)) words.removeLast();
            *command = words.join(QLatin1Char(' '));
        }
        auto source = std::make_shared<PgRows>(r);
        rs.m_names = source->fieldNames();
        rs.m_index = source->fieldIndex();
        rs.m_eof = source->empty();
        rs.m_rows = std::move(source);
        rs.m_ok = true;
        return rs;
    }
    if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH) {
        // A copy would hold the session in its own protocol: the session goes with it.
        close();
        e.kind = nErrorKind::Other;
        e.state = QStringLiteral("0A000");
        e.description = QStringLiteral("COPY entre el servidor y el programa no se admite en esta conexión.");
        setDbError(e);
        return rs;
    }
    const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
    const char* message = r ? PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    e.state = QString::fromUtf8(state ? state : "");
    e.description = QString::fromUtf8(message ? message : c ? PQerrorMessage(c) : "").trimmed();
    e.kind = classify(m_provider, 0, e.state, QSqlError::StatementError);
    if (e.kind == nErrorKind::None) e.kind = nErrorKind::Other;
    if (!c || PQstatus(c) != CONNECTION_OK) e.kind = nErrorKind::Connection;
    setDbError(e);
    return rs;
}

bool nConnection::openLater(const QString& sql)
{
    stopLater();
    if (m_provider == nProviderSqlite) return sqliteOpenLater(sql);
    PGconn* c = pgAbierta(sql);
    if (!c) return false;
    nDbError e;
    e.sql = sql;
    const QByteArray text = translate(sql).toUtf8();
    if (!PQsendQueryParams(c, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        e.kind = PQstatus(c) == CONNECTION_OK ? nErrorKind::Other : nErrorKind::Connection;
        e.description = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        setDbError(e);
        return false;
    }
    m_later = std::make_shared<nLaterRead>();
    m_later->sql = sql;
    m_later->sent = true;
    return true;
}

bool nConnection::laterReady(int waitMs)
{
    if (!m_later) return true;
    if (m_provider == nProviderSqlite) {
        nLaterRead& l = *m_later;
        std::unique_lock<std::mutex> g(l.lock);
        return l.stepped.wait_for(g, std::chrono::milliseconds(std::max(0, waitMs)), [&l] { return l.done; });
    }
    PGconn* c = pgConnOf(nativeHandle());
    QElapsedTimer t;
    t.start();
    // Everything the server sent so far is read (a page of rows comes in many pieces), and then
    // what comes within waitMs; a dropped connection is told by the result.
    for (;;) {
        if (!c || !PQconsumeInput(c) || !PQisBusy(c)) return true;
        pollfd p{PQsocket(c), POLLIN, 0};
        const int n = poll(&p, 1, int(std::max<qint64>(0, waitMs - t.elapsed())));
        if (n < 0 && errno != EINTR) return true;
        if (n == 0) return false;
    }
}

int nConnection::laterSocket() const
{
    if (!m_later || m_provider != nProviderPostgres) return -1;
    PGconn* c = pgConnOf(nativeHandle());
    return c ? PQsocket(c) : -1;
}

nRecordset nConnection::laterResult()
{
    if (!m_later) {
        nRecordset rs;
        rs.m_provider = m_provider;
        return rs;
    }
    if (m_provider == nProviderSqlite) return sqliteLaterResult();
    const std::shared_ptr<nLaterRead> later = std::move(m_later);
    PGconn* c = pgConnOf(nativeHandle());
    const std::shared_ptr<PGresult> r(c ? pgLastResult(c) : nullptr, PQclear);
    bool rows = false;
    long affected = 0;
    return pgRecordset(r, later->sql, &rows, &affected, nullptr);
}

bool nConnection::stopLater(bool sessionEnds)
{
    if (!m_later) return false;
    const std::shared_ptr<nLaterRead> later = std::move(m_later);
    if (later->step.joinable()) {
        // (The one call the engine takes from another thread while a statement runs.)
        if (m_sqlite) sqlite3_interrupt(m_sqlite->db());
        later->step.join();
    } else if (later->sent) {
        if (PGconn* c = pgConnOf(nativeHandle())) {
            // Nothing to cancel once the answer is in.
            if (!PQconsumeInput(c) || !PQisBusy(c)) {
                PQclear(pgLastResult(c));
                return false;
            }
            PGcancel* k = PQgetCancel(c);
            if (sessionEnds) {
                // The cancel goes on a connection of its own, which the server answers after
                // starting a process for it: a session that ends now (a grid closed while the
                // server sorts) waits neither for that nor for the statement's end, which the
                // session's end drops. The server still stops its work.
                if (k)
                    std::thread([k] {
                        char motivo[256];
                        PQcancel(k, motivo, int(sizeof motivo));
                        PQfreeCancel(k);
                    }).detach();
                return true;
            }
            if (k) {
                char motivo[256];
                PQcancel(k, motivo, int(sizeof motivo));
                PQfreeCancel(k);
            }
            PQclear(pgLastResult(c));
        }
    }
    return false;
}

nRecordset nConnection::recordsetOf(const std::shared_ptr<QSqlQuery>& q)
{
    nRecordset rs;
    rs.m_provider = m_provider;
    auto rows = std::make_shared<QueryRows>(q);
    rs.m_names = rows->fieldNames();
    rs.m_index = rows->fieldIndex();
    rs.m_rows = std::move(rows);
    rs.m_ok = true;
    rs.m_eof = !q->next();
    return rs;
}

QVariant nConnection::scalar(const QString& sql)
{
    return scalar(sql, {});
}

QVariant nConnection::scalar(const QString& sql, const QVariantList& params)
{
    nRecordset rs = open(sql, params);
    if (rs.eof()) return {};
    return rs.value(0);
}

bool nConnection::beginTrans()
{
    if (!isOpen()) return false;
    QSqlError err;
    if (m_depth == 0) {
        // (SQLite's BEGIN IMMEDIATE is told as the write it is.)
        if (m_provider != nProviderSqlite && nWatchingWrites()) nBeforeWrite(*this, QStringLiteral("BEGIN"));
        if (m_provider == nProviderSqlite) {
            // Take the write lock at once so two workstations never deadlock on an upgrade. A
            // database locked past the busy time-out fails here and must be reported like any
            // statement, or the caller's writes would be skipped without a word.
            if (!runPlain(QStringLiteral("BEGIN IMMEDIATE"), &err)) return transFailed(err, QStringLiteral("BEGIN IMMEDIATE"));
        } else if (!database().transaction()) {
            return transFailed(database().lastError(), QStringLiteral("BEGIN"));
        }
    } else {
        if (!flushDeferred()) return false;
        // The statement point of the outer level goes first: inside the new level kv_stmt names
        // the level's own point.
        const QString sql = QStringLiteral("SAVEPOINT kv_level%1").arg(m_depth);
        const bool point = m_prepared && m_prepared->stmtPoint;
        if (!runPlain(point ? QStringLiteral("RELEASE SAVEPOINT kv_stmt; ") + sql : sql, &err)) return transFailed(err, sql);
    }
    ++m_depth;
    if (!m_prepared) m_prepared = std::make_shared<Prepared>();
    m_prepared->stmtPoint = false;
    m_prepared->wrote = false;
    return true;
}

bool nConnection::beginTransFor(const QString& sql)
{
    if (m_provider != nProviderSqlite || m_depth > 0 || !isOpen() || !sqliteReadsOnly(sql)) return beginTrans();
    QSqlError err;
    if (!runPlain(QStringLiteral("BEGIN DEFERRED"), &err)) return transFailed(err, QStringLiteral("BEGIN DEFERRED"));
    ++m_depth;
    if (!m_prepared) m_prepared = std::make_shared<Prepared>();
    m_prepared->stmtPoint = false;
    m_prepared->wrote = false;
    return true;
}

bool nConnection::beginTransWith(const QString& firstStatement)
{
    if (m_provider != nProviderPostgres) {
        if (!beginTrans()) return false;
        if (execute(firstStatement) >= 0) return true;
        const nDbError e = m_error;
        rollbackTrans();
        m_error = e;
        return false;
    }
    if (!isOpen()) return false;
    QSqlQuery q(database());
    return beginPg(firstStatement, nullptr, {}, q);
}

nRecordset nConnection::beginTransWith(const QString& firstStatement, const QString& sql, const QVariantList& params)
{
    if (m_provider != nProviderPostgres) {
        if (!beginTransWith(firstStatement)) return {};
        nRecordset rs = open(sql, params);
        if (rs.ok()) return rs;
        const nDbError e = m_error;
        rollbackTrans();
        m_error = e;
        return {};
    }
    if (!isOpen()) return {};
    const auto q = std::make_shared<QSqlQuery>(database());
    if (!beginPg(firstStatement, &sql, params, *q)) return {};
    return recordsetOf(q);
}

bool nConnection::beginPg(const QString& firstStatement, const QString* sql, const QVariantList& params, QSqlQuery& q)
{
    if (!m_prepared) m_prepared = std::make_shared<Prepared>();
    Prepared& g = *m_prepared;
    QStringList texts;
    if (m_depth == 0) {
        if (nWatchingWrites()) nBeforeWrite(*this, QStringLiteral("BEGIN"));
        texts << QStringLiteral("BEGIN");
    } else {
        if (g.stmtPoint) texts << QStringLiteral("RELEASE SAVEPOINT kv_stmt");
        texts << QStringLiteral("SAVEPOINT kv_level%1").arg(m_depth);
    }
    // No restore point behind the first statement: the next statement that needs one takes it in
    // its own round trip, and a whole unit needs none.
    texts << translate(firstStatement);
    const int read = int(texts.size());
    QString newName;
    if (sql) pgTexts(*sql, params, texts, &newName);
    int failedAt = -1;
    const bool ok = runWithDeferred(q, texts, sql ? *sql : QString(), newName, read, &failedAt);
    if (!ok) {
        const QSqlError e = q.lastError();
        q.finish();
        // Whatever of the text ran is undone: a transaction ends, an inner level goes back to
        // where it began (its savepoint may or may not have been taken).
        if (m_depth == 0) {
            database().rollback();
        } else if (runPlain(QStringLiteral("ROLLBACK TO SAVEPOINT kv_level%1; RELEASE SAVEPOINT kv_level%1").arg(m_depth))) {
            g.stmtPoint = false; // released with the text: the next statement takes a new one
            g.wrote = true;
        }
        setError(e, failedAt < 0 ? g.deferredRefused : failedAt >= read && sql ? *sql : firstStatement);
        return false;
    }
    ++m_depth;
    g.stmtPoint = false;
    g.wrote = true; // a lock or a write: a refusal after it must not roll back over it
    return true;
}

void nConnection::setWholeUnit(bool on)
{
    if (!m_prepared) m_prepared = std::make_shared<Prepared>();
    m_prepared->wholeUnit = on;
}

bool nConnection::commitTrans()
{
    if (m_depth <= 0) return false;
    if (m_depth == 1 && nWatchingWrites()) nBeforeWrite(*this, QStringLiteral("COMMIT"));
    if (!flushDeferred()) {
        rollbackTrans();
        return false;
    }
    QSqlError err;
    // The outer level's writes before the inner one stand behind no restore point now.
    if (!m_prepared) m_prepared = std::make_shared<Prepared>();
    m_prepared->stmtPoint = false;
    m_prepared->wrote = m_depth > 1;
    if (m_depth == 1) {
        m_prepared->wholeUnit = false;
        --m_depth;
        if (m_provider == nProviderSqlite) {
            if (runPlain(QStringLiteral("COMMIT"), &err)) return true;
            // A refused COMMIT leaves the transaction open; end it so the next one can start
            // and nothing half-written stays pending.
            runPlain(QStringLiteral("ROLLBACK"));
            return transFailed(err, QStringLiteral("COMMIT"));
        }
        if (database().commit()) return true;
        const QSqlError e = database().lastError();
        database().rollback();
        return transFailed(e, QStringLiteral("COMMIT"));
    }
    --m_depth;
    const QString sql = QStringLiteral("RELEASE SAVEPOINT kv_level%1").arg(m_depth);
    if (!runPlain(sql, &err)) return transFailed(err, sql);
    return true;
}

bool nConnection::rollbackTrans()
{
    if (m_depth <= 0) return false;
    bool ok;
    if (!m_prepared) m_prepared = std::make_shared<Prepared>();
    m_prepared->deferred.clear(); // never sent: nothing to undo
    m_prepared->stmtPoint = false;
    m_prepared->wrote = m_depth > 1;
    if (m_depth == 1) {
        m_prepared->wholeUnit = false;
        ok = m_provider == nProviderSqlite ? runPlain(QStringLiteral("ROLLBACK")) : database().rollback();
    } else if (m_provider == nProviderPostgres) {
        ok = runPlain(QStringLiteral("ROLLBACK TO SAVEPOINT kv_level%1; RELEASE SAVEPOINT kv_level%1").arg(m_depth - 1));
    } else {
        ok = runPlain(QStringLiteral("ROLLBACK TO SAVEPOINT kv_level%1").arg(m_depth - 1));
        runPlain(QStringLiteral("RELEASE SAVEPOINT kv_level%1").arg(m_depth - 1));
    }
    --m_depth;
    return ok;
}

void nConnection::setOpenHook(std::function<void(nConnection&)> hook)
{
    openHook() = std::move(hook);
}

void nConnection::setErrorHook(std::function<void(const nDbError&)> hook)
{
    errorHook() = std::move(hook);
}

nWriteHook nSetWriteHook(nWriteHook hook)
{
    std::swap(writeHook(), hook);
    return hook;
}

bool nWatchingWrites()
{
    return bool(writeHook());
}

void nBeforeWrite(nConnection& c, const QString& sql)
{
    if (writeHook()) writeHook()(c, sql);
}

QDateTime nConnection::toDateTime(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return {};
    QDate d;
    QTime t;
    if (parseIso(s, d, t)) return s.size() == 10 ? d.startOfDay() : QDateTime(d, t);
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) dt = d.startOfDay();
    }
    return dt;
}

QString nConnection::isoDateTime(const QDateTime& dt)
{
    if (!dt.isValid()) return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (d.year() < 1 || d.year() > 9999) return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Written digit by digit: every stored date goes through here.
    QString out(19, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    const auto put = [&p](int v, int digits) {
        for (int i = digits - 1; i >= 0; --i, v /= 10) p[i] = char16_t(u'0' + v % 10);
        p += digits;
    };
    const auto sep = [&p](char16_t c) { *p++ = c; };
    put(d.year(), 4), sep(u'-'), put(d.month(), 2), sep(u'-'), put(d.day(), 2), sep(u' ');
    put(t.hour(), 2), sep(u':'), put(t.minute(), 2), sep(u':'), put(t.second(), 2);
    return out;
}
