// SQLite statements prepared, bound and stepped by the connection itself through sqlite3, on
// the handle Qt's driver opened (Qt keeps opening and closing the file). Values, field names,
// rows affected and errors come out as Qt's driver gives them: the program reads and reports
// them as it always did, without the driver's per-value and per-row bookkeeping.
#include "nConnectionWrites.h"
#include "nSqlite_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace {

QString sqliteMessage(sqlite3* db)
{
    return QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db)));
}

// An error in the words of Qt's driver (translated as it translates them).
QSqlError sqliteFailure(const char* what, const QString& message, QSqlError::ErrorType type, const QString& code = {})
{
    return QSqlError(QCoreApplication::translate("QSQLiteResult", what), message, type, code);
}

bool sqliteAscii(const unsigned char* p, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < n; ++i)
        if (p[i] & 0x80) return false;
    return true;
}

// Text of a column. Plain ASCII is taken as it is stored; anything else goes through the
// engine's own UTF-16 form, the one Qt's driver reads (a malformed byte reads the same way).
QString sqliteText(const nSqliteColumn& c)
{
    const auto* p = c.text();
    const int n = c.bytes();
    if (p && sqliteAscii(p, n)) return QString::fromLatin1(reinterpret_cast<const char*>(p), n);
    const void* w = c.text16();
    return QString(reinterpret_cast<const QChar*>(w), c.bytes16() / int(sizeof(QChar)));
}

// Binds v (which lives as long as the binding) as Qt's driver binds it: integers and doubles as
// numbers, strings as text, bytes as a blob, anything else as its text.
int sqliteBind(sqlite3_stmt* st, int at, const QVariant& v)
{
    if (nBindsNull(v)) return sqlite3_bind_null(st, at);
    switch (v.metaType().id()) {
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(st, at, b->constData(), int(b->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, at, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, at, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(st, at, v.toDouble());
    case QMetaType::QString: {
        const auto* s = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(st, at, s->constData(), int(s->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default: {
        const QString s = v.toString();
        return sqlite3_bind_text16(st, at, s.constData(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

// Steps s to its next row: false at the end (the statement reset, as Qt's driver leaves it) or
// on an error (then err, when given, tells it as Qt's driver does).
bool sqliteStepRow(nSqliteStmt& s, QSqlError* err)
{
    if (!s.st) {
        s.done = true;
        s.failed = true;
        if (err)
            *err = sqliteFailure("Unable to fetch row", QCoreApplication::translate("QSQLiteResult", "No query"),
                                 QSqlError::ConnectionError);
        return false;
    }
    const int rc = sqlite3_step(s.st);
    if (rc == SQLITE_ROW) {
        s.done = false;
        return true;
    }
    s.done = true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(s.st);
        return false;
    }
    s.failed = true;
    sqlite3* db = sqlite3_db_handle(s.st);
    int code = rc;
    QString message;
    if (rc == SQLITE_ERROR) {
        code = sqlite3_reset(s.st); // the plain error code's own text comes with the reset
        message = sqliteMessage(db);
    } else {
        message = sqliteMessage(db);
        sqlite3_reset(s.st);
    }
    if (err) *err = sqliteFailure("Unable to fetch row", message, QSqlError::ConnectionError, QString::number(code));
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// nSqliteStore

// The engine tells a connection without a mutex of its own by giving none.
nSqliteStore::nSqliteStore(sqlite3* db) : m_db(db), m_direct(sqlite3_db_mutex(db) == nullptr) {}

nSqliteStore::~nSqliteStore()
{
    for (auto& [sql, list] : m_free)
        for (nSqliteStmt* s : list) {
            sqlite3_finalize(s->st);
            delete s;
        }
    // Statements still read by a recordset go too: the handle closes after this, and those
    // recordsets read as ended.
    for (nSqliteStmt* s = m_out; s; s = s->nextOut) {
        sqlite3_finalize(s->st);
        s->st = nullptr;
        s->done = true;
        s->prevOut = nullptr;
    }
}

void nSqliteStore::markOut(nSqliteStmt* s)
{
    s->prevOut = nullptr;
    s->nextOut = m_out;
    if (m_out) m_out->prevOut = s;
    m_out = s;
}

nSqliteStmt* nSqliteStore::take(const QString& sql)
{
    const auto it = m_free.find(sql);
    if (it == m_free.end() || it->second.empty()) return nullptr;
    nSqliteStmt* s = it->second.back();
    it->second.pop_back();
    --m_kept;
    markOut(s);
    return s;
}

nSqliteStmt* nSqliteStore::create()
{
    auto* s = new nSqliteStmt;
    markOut(s);
    return s;
}

void nSqliteStore::giveBack(nSqliteStmt* s, bool keep)
{
    if (s->prevOut) s->prevOut->nextOut = s->nextOut;
    else m_out = s->nextOut;
    if (s->nextOut) s->nextOut->prevOut = s->prevOut;
    s->prevOut = s->nextOut = nullptr;
    if (keep && s->st && !s->failed && !s->sql.isEmpty()) {
        sqlite3_reset(s->st);
        sqlite3_clear_bindings(s->st);
        s->bound.clear();
        s->done = true;
        auto it = m_free.find(s->sql);
        if (it == m_free.end() && int(m_free.size()) < kTexts)
            it = m_free.emplace(s->sql, std::vector<nSqliteStmt*>()).first;
        if (it != m_free.end() && int(it->second.size()) < kPerText) {
            it->second.push_back(s);
            ++m_kept;
            return;
        }
    }
    sqlite3_finalize(s->st);
    delete s;
}

// ---------------------------------------------------------------------------------------------
// nSqliteRows

nSqliteRows::~nSqliteRows()
{
    if (!m_s) return;
    if (const auto store = m_store.lock()) store->giveBack(m_s, m_keep);
    else delete m_s; // finalized with its store
}

void nSqliteRows::hold(const std::shared_ptr<nSqliteStore>& store, nSqliteStmt* s, bool keep)
{
    m_store = store;
    m_s = s;
    m_keep = keep;
    m_direct = store->direct();
}

bool nSqliteRows::next()
{
    if (!m_s || !m_s->st || m_s->done) return false;
    return sqliteStepRow(*m_s, nullptr);
}

QVariant nSqliteRows::value(int i) const
{
    sqlite3_stmt* st = rowWith(i);
    if (!st) return {};
    const nSqliteColumn c(st, i, m_direct);
    switch (c.type()) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(c.int64()));
    case SQLITE_FLOAT:
        return QVariant(c.real());
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto* b = static_cast<const char*>(c.blob());
        return QVariant(QByteArray(b, c.bytes()));
    }
    default:
        return QVariant(sqliteText(c));
    }
}

bool nSqliteRows::ascii(int i, const char*& texto, int& largo) const
{
    sqlite3_stmt* st = rowWith(i);
    if (!st) return false;
    const nSqliteColumn c(st, i, m_direct);
    const int tipo = c.type();
    if (tipo == SQLITE_NULL) {
        texto = nullptr;
        largo = 0;
        return true;
    }
    if (tipo != SQLITE_TEXT) return false;
    const auto* p = c.text();
    const int n = c.bytes();
    if (!p || !sqliteAscii(p, n)) return false;
    texto = reinterpret_cast<const char*>(p);
    largo = n;
    return true;
}

std::shared_ptr<QStringList> nSqliteRows::fieldNames()
{
    if (!m_s || !m_s->st) return std::make_shared<QStringList>();
    nSqliteStmt& s = *m_s;
    const int n = s.columns;
    bool same = s.names && int(s.rawNames.size()) == n;
    for (int i = 0; same && i < n; ++i) {
        const char* name = sqlite3_column_name(s.st, i);
        same = name && s.rawNames[size_t(i)] == name;
    }
    if (!same) {
        auto names = std::make_shared<QStringList>();
        names->reserve(n);
        // Qt's driver drops the double quotes of a name.
        for (int i = 0; i < n; ++i)
            names->append(QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(s.st, i))).remove(QLatin1Char('"')));
        s.rawNames.clear();
        for (int i = 0; i < n; ++i) s.rawNames.emplace_back(sqlite3_column_name(s.st, i));
        s.index = nFieldIndex(*names);
        s.names = std::move(names);
    }
    return s.names;
}

std::shared_ptr<QHash<QString, int>> nSqliteRows::fieldIndex()
{
    return m_s ? m_s->index : nullptr;
}

// ---------------------------------------------------------------------------------------------
// nConnection, SQLite

bool nConnection::sqliteStart(nSqliteRows& rows, const QString& sql, const QVariantList& params, bool keep, QSqlError& err, bool step)
{
    if (!m_sqlite) {
        const QVariant h = nativeHandle();
        sqlite3* db = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
        if (!db) {
            err = QSqlError(QStringLiteral("La conexión con la base de datos no está abierta."), QString(),
                            QSqlError::ConnectionError);
            return false;
        }
        m_sqlite = std::make_shared<nSqliteStore>(db);
    }
    if (sql.isEmpty()) { // as Qt's query refuses it: no statement, no text
        err = QSqlError();
        return false;
    }
    nSqliteStore& store = *m_sqlite;
    sqlite3* db = store.db();
    nSqliteStmt* s = keep ? store.take(sql) : nullptr;
    if (s) {
        rows.hold(m_sqlite, s, true);
    } else {
        s = store.create();
        rows.hold(m_sqlite, s, keep);
        if (keep) s->sql = sql;
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()) + 1, &s->st, &tail);
        if (rc != SQLITE_OK) {
            s->failed = true;
            err = sqliteFailure("Unable to execute statement", sqliteMessage(db), QSqlError::StatementError, QString::number(rc));
            return false;
        }
        // One statement a text: a second one would silently not run. (The engine has no message
        // of its own for it: its last one reads "not an error".)
        if (tail && *tail && !QString::fromUtf8(tail).trimmed().isEmpty()) {
            s->failed = true;
            err = sqliteFailure("Unable to execute multiple statements at a time", QStringLiteral("multiple statements in one text"),
                                QSqlError::StatementError, QString::number(SQLITE_MISUSE));
            return false;
        }
    }
    const int count = s->st ? sqlite3_bind_parameter_count(s->st) : 0;
    if (count != params.size()) {
        s->failed = true;
        err = sqliteFailure("Parameter count mismatch", QString(), QSqlError::StatementError);
        return false;
    }
    if (count > 0) {
        s->bound.reserve(count);
        for (int i = 0; i < count; ++i) {
            s->bound.append(boundValue(params.at(i)));
            const int rc = sqliteBind(s->st, i + 1, s->bound.constLast());
            if (rc != SQLITE_OK) {
                s->failed = true;
                err = sqliteFailure("Unable to bind parameters", sqliteMessage(db), QSqlError::StatementError, QString::number(rc));
                return false;
            }
        }
    }
    // A write outside a transaction takes the write lock at its first step.
    if (nWatchingWrites() && sqlite3_get_autocommit(db) && !sqlite3_stmt_readonly(s->st)) nBeforeWrite(*this, sql);
    if (step) sqliteStepRow(*s, &err);
    if (s->failed) return false;
    s->columns = sqlite3_column_count(s->st);
    return true;
}

bool nConnection::sqliteOpenLater(const QString& sql)
{
    auto rows = std::make_shared<nSqliteRows>();
    QSqlError err;
    if (!sqliteStart(*rows, sql, {}, false, err, false)) {
        setError(err, sql);
        return false;
    }
    auto later = std::make_shared<nLaterRead>();
    later->sql = sql;
    later->rows = rows;
    nSqliteStmt* st = rows->stmt();
    nLaterRead* l = later.get();
    later->step = std::thread([st, l] {
        sqliteStepRow(*st, &l->err);
        const std::lock_guard<std::mutex> g(l->lock);
        l->done = true;
        l->stepped.notify_all();
    });
    m_later = std::move(later);
    return true;
}

nRecordset nConnection::sqliteLaterResult()
{
    const std::shared_ptr<nLaterRead> later = std::move(m_later);
    later->step.join();
    nRecordset rs;
    rs.m_provider = m_provider;
    if (later->rows->stmt()->failed) {
        setError(later->err, later->sql);
        return rs;
    }
    m_error = {};
    rs.m_names = later->rows->fieldNames();
    rs.m_index = later->rows->fieldIndex();
    rs.m_eof = later->rows->stmt()->done;
    rs.m_sqlite = later->rows.get();
    rs.m_rows = later->rows;
    rs.m_ok = true;
    return rs;
}

long nConnection::sqliteExecute(const QString& sql, const QVariantList& params)
{
    nSqliteRows rows;
    QSqlError err;
    if (!sqliteStart(rows, sql, params, !params.isEmpty(), err)) {
        setError(err, sql);
        return -1;
    }
    m_error = {};
    // What the engine counts for the last write, after any statement, as Qt's driver answers.
    const int n = sqlite3_changes(m_sqlite->db());
    return n < 0 ? 0 : n;
}

nRecordset nConnection::sqliteOpen(const QString& sql, const QVariantList& params)
{
    nRecordset rs;
    rs.m_provider = m_provider;
    auto rows = std::make_shared<nSqliteRows>();
    QSqlError err;
    if (!sqliteStart(*rows, sql, params, !params.isEmpty(), err)) {
        setError(err, sql);
        return rs;
    }
    m_error = {};
    rs.m_names = rows->fieldNames();
    rs.m_index = rows->fieldIndex();
    rs.m_eof = rows->stmt()->done;
    rs.m_sqlite = rows.get();
    rs.m_rows = std::move(rows);
    rs.m_ok = true;
    return rs;
}

// What a guarded connection refuses in a text a user typed (see guardUserStatements()).
struct nSqliteGuard {
    sqlite3* db = nullptr;
    QString table;
    bool active = false;
    QString refusal;
    ~nSqliteGuard()
    {
        if (db) sqlite3_set_authorizer(db, nullptr, nullptr);
    }
};

namespace {

// PRAGMAs that only tell, with no value, and those whose argument names what they tell about.
bool pragmaOnlyReads(const char* name, const char* arg)
{
    static const char* const kTell[] = {"application_id", "auto_vacuum",   "cache_size",    "collation_list", "compile_options",
                                        "data_version",   "database_list", "encoding",      "foreign_keys",   "freelist_count",
                                        "function_list",  "journal_mode",  "locking_mode",  "module_list",    "page_count",
                                        "page_size",      "pragma_list",   "schema_version", "synchronous",   "table_list",
                                        "user_version",   "integrity_check", "quick_check", "foreign_key_check"};
    static const char* const kAbout[] = {"table_info",       "table_xinfo",     "index_info",  "index_xinfo", "index_list",
                                         "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check", "table_list"};
    if (!name) return false;
    const auto in = [name](const auto& list) {
        for (const char* p : list)
            if (sqlite3_stricmp(name, p) == 0) return true;
        return false;
    };
    return arg ? in(kAbout) : in(kTell);
}

int guardAuthorizer(void* p, int action, const char* a1, const char* a2, const char* /*db*/, const char* /*trigger*/)
{
    auto* g = static_cast<nSqliteGuard*>(p);
    if (!g->active) return SQLITE_OK;
    const auto deny = [g](const char* why) {
        if (g->refusal.isEmpty()) g->refusal = QString::fromLatin1(why);
        return SQLITE_DENY;
    };
    const auto isTable = [g](const char* name) { return name && QString::fromUtf8(name).compare(g->table, Qt::CaseInsensitive) == 0; };
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH: return deny("fuera");
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: return deny("transaccion");
    case SQLITE_PRAGMA: return pragmaOnlyReads(a1, a2) ? SQLITE_OK : deny("pragma");
    case SQLITE_FUNCTION: return a2 && sqlite3_stricmp(a2, "load_extension") == 0 ? deny("extension") : SQLITE_OK;
    // A trigger would run later on the program's own statements, where nothing checks it.
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER: return deny("disparador");
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_ALTER_TABLE: return isTable(a2) ? deny("protegida") : SQLITE_OK;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: return isTable(a1) ? deny("protegida") : SQLITE_OK;
    default: return SQLITE_OK;
    }
}

} // namespace

void nConnection::guardUserStatements(const QString& protectedTable)
{
    if (m_provider != nProviderSqlite) return;
    QSqlError err;
    nSqliteRows none;
    if (!m_sqlite) sqliteStart(none, QString(), {}, false, err); // takes the handle, runs nothing
    if (!m_sqlite) return;
    auto g = std::make_shared<nSqliteGuard>();
    g->db = m_sqlite->db();
    g->table = protectedTable;
    sqlite3_set_authorizer(g->db, guardAuthorizer, g.get());
    m_guard = std::move(g);
}

QString nConnection::guardRefusal() const
{
    return m_guard ? m_guard->refusal : QString();
}

bool nConnection::sqliteInsideTransaction() const
{
    return m_sqlite && sqlite3_get_autocommit(m_sqlite->db()) == 0;
}

nRecordset nConnection::sqliteOpenUnnamed(const QString& sql, const QVariantList& params, long* affected)
{
    nRecordset rs = sqliteOpen(sql, params);
    if (rs.ok()) *affected = std::max(0, sqlite3_changes(m_sqlite->db()));
    return rs;
}

nRecordset nConnection::sqliteOpenStatement(const QString& sql, bool* rows, long* affected, bool* writes)
{
    sqlite3* db = m_sqlite ? m_sqlite->db() : nullptr;
    const long antes = db ? sqlite3_total_changes(db) : 0;
    // The guard watches the text while it is prepared and its first step runs.
    if (m_guard) {
        m_guard->refusal.clear();
        m_guard->active = true;
    }
    nRecordset rs = sqliteOpen(sql, {});
    if (m_guard) m_guard->active = false;
    if (!rs.ok() || !db) return rs;
    const nSqliteStmt* s = static_cast<const nSqliteRows*>(rs.m_rows.get())->stmt();
    *rows = s && s->columns > 0;
    *writes = !s || !s->st || !sqlite3_stmt_readonly(s->st);
    *affected = std::max(0L, long(sqlite3_total_changes(db)) - antes);
    return rs;
}

bool nConnection::sqliteReadsOnly(const QString& sql) const
{
    sqlite3* db = m_sqlite ? m_sqlite->db() : nullptr;
    if (!db) return false;
    // Prepared only to be asked, under the guard: a PRAGMA takes effect as it is prepared.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    if (m_guard) m_guard->active = true;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, &resto);
    if (m_guard) m_guard->active = false;
    if (rc != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return false;
    }
    // Only a text that is this one statement: the engine runs no second one after it.
    const bool lee = sqlite3_stmt_readonly(st) != 0 && QByteArray(resto ? resto : "").trimmed().isEmpty();
    sqlite3_finalize(st);
    return lee;
}

bool nConnection::sqlitePlain(const QString& sql, QSqlError* error)
{
    // Transaction statements run for every write: kept prepared.
    nSqliteRows rows;
    QSqlError err;
    if (sqliteStart(rows, sql, {}, true, err)) return true;
    if (error) *error = err;
    return false;
}

bool nBindsNull(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return true;
    switch (v.metaType().id()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return v.toUuid().isNull();
    default: return false;
    }
}

namespace {

// The engine calls back every so many of its steps: often enough to answer within the wait's
// interval, seldom enough to cost nothing.
constexpr int kStepsBetweenWaits = 1000;

int waitBetweenSteps(void* p)
{
    return static_cast<nStatementWait*>(p)->poll() ? 1 : 0; // non-zero stops the statement
}

} // namespace

void nConnection::sqliteWatch()
{
    if (m_provider != nProviderSqlite) return;
    QSqlError err;
    nSqliteRows none;
    if (!m_sqlite) sqliteStart(none, QString(), {}, false, err); // takes the handle, runs nothing
    if (!m_sqlite) return;
    if (m_wait)
        sqlite3_progress_handler(m_sqlite->db(), kStepsBetweenWaits, waitBetweenSteps, m_wait.get());
    else
        sqlite3_progress_handler(m_sqlite->db(), 0, nullptr, nullptr);
}
