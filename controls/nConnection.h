#pragma once
// The database connection that the connection control owns and every data-bound control,
// and the whole program, runs its statements on.
//
// Two engines stand behind it: an SQLite file (provider kind 1, the embedded company database)
// and a PostgreSQL server (provider kind 0, several workstations on one database). SQL is
// written once with [BRACKETED NAME] identifiers; for PostgreSQL each bracketed name outside a
// string literal becomes a double-quoted lower-case name.

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class nRowSource;
class nSqliteRows;
class nSqliteStore;

#if defined(TRELMIC_BUILD)
#define TRELMIC_EXPORT Q_DECL_EXPORT
#else
#define TRELMIC_EXPORT Q_DECL_IMPORT
#endif

// Provider kinds as the rest of the program numbers them.
enum nProvider : int {
    nProviderPostgres = 0, // server engine (several workstations)
    nProviderSqlite = 1,   // embedded file engine (one machine)
    nProviderNone = -1,
};

// Error class of a failed statement, used by the error reporter to choose its answer.
enum class nErrorKind {
    None,
    Transient, // busy / locked / connection dropped: worth a pause and a silent retry
    Syntax,
    Constraint,
    Connection,
    Other,
};

struct TRELMIC_EXPORT nDbError {
    long number = 0;         // native code (SQLite extended code; PostgreSQL: 0, see state)
    QString state;           // PostgreSQL SQLSTATE, empty for SQLite
    QString description;     // driver text
    QString sql;             // statement that failed (as written by the caller)
    nErrorKind kind = nErrorKind::None;
    bool isError() const { return kind != nErrorKind::None; }
};

// A field that a loop reads on every row, named once (a static of the reading code): each
// recordset finds its position on first use and keeps it while the statement is open, so the
// rows after the first are read without looking the name up.
//   static const nField kEntrada("REG_ENTRADA1");  ...  rs.toLong(kEntrada)
class TRELMIC_EXPORT nField {
public:
    explicit nField(const char* name);
    const QString& name() const { return m_name; }
    int id() const { return m_id; }

private:
    QString m_name;
    int m_id;
};

// A forward-only, read-only cursor positioned on its first row once opened, the way the
// program's loops read: while (!rs.eof()) { ...; rs.moveNext(); }.
// Field look-up is case-insensitive.
class TRELMIC_EXPORT nRecordset {
public:
    nRecordset() = default;
    bool ok() const { return m_ok; }
    // Also true once the connection it was read from closed.
    bool eof() const;
    void moveNext();
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const; // -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    QVariant value(int i) const;
    QVariant value(const QString& name) const;
    QVariant operator[](const QString& name) const { return value(name); }
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;      // Null reads as ""
    qint64 toLong(const QString& name) const;     // Null reads as 0
    double toDouble(const QString& name) const;   // Null reads as 0
    bool toBool(const QString& name) const;       // any non-zero is true
    QDate toDate(const QString& name) const;      // invalid date for Null
    QDateTime toDateTime(const QString& name) const;

    // The same reads by a field named once, found by position after its first use.
    int fieldIndex(const nField& field) const
    {
        const size_t id = size_t(field.id());
        return id < m_positions.size() && m_positions[id] != 0 ? m_positions[id] - 2 : findField(field);
    }
    QVariant value(const nField& field) const { return value(fieldIndex(field)); }
    bool isNull(const nField& field) const;
    QString text(const nField& field) const;
    qint64 toLong(const nField& field) const;
    double toDouble(const nField& field) const;
    bool toBool(const nField& field) const;
    QDate toDate(const nField& field) const;
    QDateTime toDateTime(const nField& field) const;

    // Reads the rows not yet read into memory and lets the statement go: the recordset reads on
    // as before, and the connection holds nothing for it. On SQLite an unfinished statement keeps
    // the connection's read snapshot, and with it every write of the connection fails once
    // another connection commits; a recordset kept beyond the handling of one event (a record
    // bar's row, a grid filled in batches) is detached first. A copy made before stays on the
    // statement, read to its end.
    void detach();

private:
    friend class nConnection;
    int findField(const nField& field) const;
    qint64 longAt(int i) const;
    double doubleAt(int i) const;
    bool boolAt(int i) const;
    QString textAt(int i) const;
    QDate dateAt(int i) const;
    // By nField id: the field's position + 2 (1: missing), 0 while not looked up.
    mutable std::vector<int> m_positions;
    std::shared_ptr<nRowSource> m_rows;
    const nSqliteRows* m_sqlite = nullptr; // m_rows when they are an SQLite statement's
    std::shared_ptr<QHash<QString, int>> m_index; // lower-case names, and the names as given
    std::shared_ptr<QStringList> m_names; // as the engine gives them, read once per open
    bool m_ok = false;
    bool m_eof = true;
    int m_provider = nProviderNone;
};

class TRELMIC_EXPORT nConnection {
public:
    nConnection();
    ~nConnection();
    nConnection(const nConnection&) = delete;
    nConnection& operator=(const nConnection&) = delete;

    // Opens an SQLite file (created when missing unless mustExist). Exclusive keeps other
    // processes out while the connection is open (backup and repair).
    bool openSqlite(const QString& file, bool exclusive = false, bool mustExist = false);
    // Opens an existing SQLite file only to read it: nothing in it or beside it changes (no
    // journal mode is set, no statement can write, no log is made), whatever it turns out to hold.
    bool openSqliteReadOnly(const QString& file);
    // Opens a PostgreSQL database. The password stays in memory only. systemNames: the session's
    // search_path is fixed to pg_catalog, pg_temp in the start-up packet, which no database or
    // role setting overrides, so that every unqualified name the driver and the caller send
    // (the driver's own "SELECT version()" on open) means the system's own: for a connection with
    // more rights than the owner of the database it lands on.
    bool openPostgres(const QString& host, int port, const QString& database, const QString& user,
                      const QString& password, int timeoutSeconds = 10, bool systemNames = false);
    // Opens PostgreSQL from a libpq style text: "host=... port=... dbname=... user=... password=...".
    bool openPostgres(const QString& connText, int timeoutSeconds = 10);
    // Opens another PostgreSQL session of other's server, database and user, logging in with the
    // password other's session did (it never leaves the library): a second session for work that
    // must not hold up, or be held up by, other's. False (lastError set) when other is not open.
    bool openPostgresLike(const nConnection& other, int timeoutSeconds = 10);
    void close();
    bool isOpen() const;
    int provider() const { return m_provider; }
    QString databaseName() const;
    QString hostName() const;
    QString userName() const;

    // Statement text as the engine must see it (bracket rewrite for PostgreSQL).
    QString translate(const QString& sql) const;
    static QString translateFor(int provider, const QString& sql);

    // Runs a statement; the rows affected, or -1 on error (see lastError()).
    long execute(const QString& sql);
    // Runs a statement with positional "?" parameters (dates are converted to the engine's form).
    long execute(const QString& sql, const QVariantList& params);
    // Opens a forward-only read cursor; rs.ok() false on error.
    nRecordset open(const QString& sql);
    nRecordset open(const QString& sql, const QVariantList& params);
    // First column of the first row, or an invalid QVariant when there is no row or on error.
    QVariant scalar(const QString& sql);
    QVariant scalar(const QString& sql, const QVariantList& params);
    // One statement as a user typed it (the SQL console), run once. *rows: the engine answered
    // with rows (asked of the driver once it ran, never guessed from the text); *affected: the
    // rows it changed; *writes: the engine took it for a statement that may change the database
    // (on PostgreSQL known only inside a transaction, else every statement without rows).
    // PostgreSQL takes the text as one statement of the extended protocol, which refuses a text
    // of several commands whatever its quoting; a COPY is refused and the connection closed.
    // *command (when given): on PostgreSQL the server's name of the command it ran ("UPDATE",
    // "ALTER ROLE", "DO"...), without its counts; empty on SQLite.
    nRecordset openStatement(const QString& sql, bool* rows, long* affected, bool* writes, QString* command = nullptr);
    // A statement of the program's own on a connection where a user types statements: on
    // PostgreSQL an unnamed statement with its values sent apart, so that no name the user
    // prepared on the session can stand in for it. *affected: the rows it changed.
    nRecordset openUnnamed(const QString& sql, const QVariantList& params, long* affected = nullptr);
    // A read the engine works on while the calling thread goes on (the sort of many rows before
    // the first, say): openLater starts sql and returns at once, laterReady tells whether its first
    // rows (or its failure) came, and laterResult gives them as open() does, waiting for them when
    // they have not. Meanwhile the connection runs nothing else; closing it stops the read. False
    // (lastError set) when sql could not be started.
    // (laterReady waits for them up to waitMs.)
    bool openLater(const QString& sql);
    bool laterReady(int waitMs = 0);
    // PostgreSQL: the session's socket while a read started for later is answering (a window
    // waits on it for the answer instead of looking again and again); -1 otherwise.
    int laterSocket() const;
    nRecordset laterResult();
    // Whether the engine holds a transaction open on this connection now (a statement a user
    // typed may have ended it).
    bool insideTransaction() const;
    // SQLite: from now on each text given to openStatement is checked as it is prepared, trigger
    // bodies included: refused are ATTACH and DETACH, PRAGMAs that set anything, load_extension,
    // transaction statements, triggers, and any change to protectedTable or object made on it or
    // under its name. guardRefusal() names the rule that refused the last text ("fuera",
    // "pragma", "extension", "transaccion", "disparador", "protegida"), empty when none did.
    void guardUserStatements(const QString& protectedTable);
    QString guardRefusal() const;
    // While set (an empty function clears it), the engine's work on a long statement hands the
    // calling thread back to wait about every 50 ms, so that a window keeps answering: on SQLite
    // between the engine's steps of any statement, on PostgreSQL while openStatement's or
    // openUnnamed's statement runs on the server. Once wait returns true the engine is asked to
    // stop: the statement ends with an error (SQLite also ends the rows it was still stepping
    // through), and stopRequested() tells so while the wait stays set. wait must run nothing on
    // this connection.
    void setStatementWait(std::function<bool()> wait);
    bool stopRequested() const;
    // PostgreSQL: the password in the form the server stores for role, so that the password itself
    // never travels in a statement (empty on failure).
    QString encryptedPassword(const QString& password, const QString& role) const;

    // Transactions nest: inner levels are savepoints.
    bool beginTrans();
    // Begins the transaction of a statement a user typed (see openStatement): on SQLite a text
    // the engine takes for a pure read (sqlite3_stmt_readonly) begins deferred and takes no write
    // lock, so that other connections write while it runs; anything else as beginTrans.
    bool beginTransFor(const QString& sql);
    bool commitTrans();
    bool rollbackTrans();
    int transactionDepth() const { return m_depth; }
    // Begins a transaction (or an inner level) whose first statement is a lock or a write whose
    // result is not read (say an advisory lock). On PostgreSQL the beginning and the statement go
    // in one round trip; a refusal later rolls back no further than past it. False, with nothing
    // begun, when either fails (lastError set).
    bool beginTransWith(const QString& firstStatement);
    // The same, and then opens sql: on PostgreSQL the beginning, the first statement and the read
    // go in one round trip. Not ok, with nothing begun, when any of them fails (lastError set).
    nRecordset beginTransWith(const QString& firstStatement, const QString& sql, const QVariantList& params);
    // While set, statements inside a transaction take no restore point before them: the caller
    // rolls the whole transaction back on any refusal (a unit that is all or nothing).
    void setWholeUnit(bool on);
    // A write whose count nobody reads, inside a whole unit: on PostgreSQL it goes to the server
    // with the connection's next statement, in the same round trip, and a refusal fails that
    // statement (lastError tells the write's own error). Anywhere else it runs at once. False
    // when it was run and refused.
    bool defer(const QString& sql, const QVariantList& params = {});

    const nDbError& lastError() const { return m_error; }
    void clearError() { m_error = {}; }

    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // Native handle for engine-specific registrations (sqlite3* for SQLite).
    QVariant nativeHandle() const;

    // Statements with parameters are prepared once and kept, per statement text, while the
    // connection is open; this tells how many are kept now.
    int preparedCount() const;

    // What the connection holds unfinished now, each told by its text: on SQLite a statement
    // stepped and neither read to its end nor reset, on PostgreSQL a command still running; and a
    // transaction open, as "transacción abierta". Between a user's actions it must be empty (a
    // debug check: see detach()).
    QStringList unfinishedStatements() const;

    // Called after every successful open (the program registers its SQL functions there).
    static void setOpenHook(std::function<void(nConnection&)> hook);
    // Called on every failed statement (the program records it for its error reporter).
    static void setErrorHook(std::function<void(const nDbError&)> hook);

    // Value conversions shared by readers.
    static QDateTime toDateTime(const QVariant& v);
    static QString isoDateTime(const QDateTime& dt); // "yyyy-MM-dd HH:mm:ss"

private:
    // Opens the SQLite file with the driver's options; no statement run yet.
    bool openSqliteFile(const QString& file, bool mustExist, const QString& options);
    bool finishOpen();
    void setError(const class QSqlError& e, const QString& sql);
    // A parameter in the form this engine stores (dates as text on SQLite, Bool as 0/1).
    QVariant boundValue(const QVariant& p) const;
    bool runPlain(const QString& sql, QSqlError* error = nullptr);
    // Starting or ending a transaction failed: lastError set and the error hook told.
    bool transFailed(const QSqlError& e, const QString& sql);
    // PostgreSQL: runs one statement with the transaction guard; false (and lastError set) on
    // failure.
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& params);
    // PostgreSQL: appends to texts what runs sql with params (see the .cpp); *newName is set when
    // the texts prepare it under a new name.
    void pgTexts(const QString& sql, const QVariantList& params, QStringList& texts, QString* newName);
    // PostgreSQL: runs texts in one round trip; false when one is refused, *failedAt its index.
    static bool runPgTexts(QSqlQuery& q, const QStringList& texts, int* failedAt);
    // The beginning of a transaction level with its first statement, and optionally a read.
    bool beginPg(const QString& firstStatement, const QString* sql, const QVariantList& params, QSqlQuery& q);
    // PostgreSQL: runs deferred writes, then texts, in one round trip (see runPgTexts); a refusal
    // of a deferred write is told as its own error. The names prepared on the way are kept.
    bool runWithDeferred(QSqlQuery& q, const QStringList& texts, const QString& sql, const QString& newName, int newNameAt,
                         int* failedAt);
    bool flushDeferred();
    nRecordset recordsetOf(const std::shared_ptr<QSqlQuery>& q);

    // SQLite: statements prepared, bound and stepped through sqlite3 (nSqlite.cpp).
    // step: takes the first row (else the statement is left prepared and bound).
    bool sqliteStart(nSqliteRows& rows, const QString& sql, const QVariantList& params, bool keep, QSqlError& err, bool step = true);
    bool sqliteOpenLater(const QString& sql);
    nRecordset sqliteLaterResult();
    // Stops the read openLater started, if any. With the session about to end, PostgreSQL's statement is
    // asked to cancel and its answer not waited for (the session's end drops it); true then when
    // the session still has that answer coming.
    bool stopLater(bool sessionEnds = false);
    // PostgreSQL: the recordset of a statement's result r (null when none came), or its error.
    nRecordset pgRecordset(const std::shared_ptr<struct pg_result>& r, const QString& text, bool* rows, long* affected, QString* command);
    long sqliteExecute(const QString& sql, const QVariantList& params);
    nRecordset sqliteOpen(const QString& sql, const QVariantList& params);
    nRecordset sqliteOpenStatement(const QString& sql, bool* rows, long* affected, bool* writes);
    nRecordset sqliteOpenUnnamed(const QString& sql, const QVariantList& params, long* affected);
    bool sqliteInsideTransaction() const;
    bool sqliteReadsOnly(const QString& sql) const;
    // The session's libpq connection when it is open; else the error "not open" is set for sql.
    struct pg_conn* pgAbierta(const QString& sql);
    // PostgreSQL through libpq on the driver's own session (see openStatement, openUnnamed).
    // interruptible: the statement is sent and waited for through the statement wait, if set.
    nRecordset pgDirect(const QString& text, const QVariantList& params, bool* rows, long* affected, QString* command = nullptr,
                        bool interruptible = false);
    // SQLite: hands the engine's steps to the statement wait, or takes them back when none is set.
    void sqliteWatch();
    void setDbError(const nDbError& e);
    bool sqlitePlain(const QString& sql, QSqlError* error);

    struct Prepared;
    QString m_name;
    int m_provider = nProviderNone;
    int m_depth = 0;
    nDbError m_error;
    std::shared_ptr<Prepared> m_prepared;
    std::shared_ptr<nSqliteStore> m_sqlite; // while an SQLite file is open
    std::shared_ptr<struct nSqliteGuard> m_guard; // see guardUserStatements()
    std::shared_ptr<struct nStatementWait> m_wait; // see setStatementWait()
    std::shared_ptr<struct nLaterRead> m_later;    // see openLater()
};
