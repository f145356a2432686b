#pragma once
// Inside the connection: the rows a recordset reads, and the SQLite statements the connection
// prepares, binds and steps itself on the handle Qt opened.

#include "nConnection.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <unordered_map>
#include <vector>

// Whole numbers a double holds exactly: the range read as integers without the general
// conversion; one beyond goes the general way, rounded as it always was.
constexpr qint64 kEnteroExacto = qint64(1) << 53;

// The rows of an open recordset, positioned on its first row (if any) when handed over.
class nRowSource {
public:
    virtual ~nRowSource() = default;
    // Moves to the next row; false at the end.
    virtual bool next() = 0;
    // Field i of the current row; an invalid QVariant for a field that is not there.
    virtual QVariant value(int i) const = 0;
    // Field i as the number the readers take from value(i), without a QVariant in between (a
    // report reads a dozen such fields on every row): Whole for an integer a double holds
    // exactly, or Null (0); Real for a floating value; Other leaves it to value(i). Other too for
    // a field that is not there or when there is no current row.
    struct Number {
        enum Kind : int { Other, Whole, Real } kind = Other;
        union {
            qint64 whole;
            double real;
        };
    };
    virtual Number number(int i) const
    {
        (void)i;
        return {};
    }
    // Field i when the engine holds it as plain ASCII text: its characters, without a copy, valid
    // until the row moves; Null as no characters (texto null). False for any other field, or when
    // there is no current row.
    virtual bool ascii(int i, const char*& texto, int& largo) const
    {
        (void)i, (void)texto, (void)largo;
        return false;
    }
    // Field names, as the engine gives them.
    virtual std::shared_ptr<QStringList> fieldNames() = 0;
    // Name index for fieldNames() (null for a narrow row, searched instead); see nFieldIndex().
    virtual std::shared_ptr<QHash<QString, int>> fieldIndex() = 0;
    // False once the statement behind it is gone (its connection closed): reads as ended.
    virtual bool live() const { return true; }
};

// What a connection calls while the engine works on a long statement (see
// nConnection::setStatementWait()).
struct nStatementWait {
    static constexpr int kIntervalMs = 50;
    std::function<bool()> wait;
    QElapsedTimer since; // since wait was last called
    bool stop = false;   // wait asked the engine to stop
    bool inside = false; // wait is running
    // Calls wait once its interval has passed; true from the moment it asks to stop.
    bool poll()
    {
        if (stop) return true;
        if (inside || since.elapsed() < kIntervalMs) return false;
        inside = true;
        stop = wait();
        inside = false;
        since.restart();
        return stop;
    }
};

// Whether a bound value goes to the engine as NULL, as Qt's drivers take it: none, or a null
// string, bytes, date or identifier, an invalid date-time or time.
bool nBindsNull(const QVariant& v);

// Case-insensitive index of a wide row's names, the first field of a name winning; null for a
// row narrow enough to search along its names.
std::shared_ptr<QHash<QString, int>> nFieldIndex(const QStringList& names);

// One prepared SQLite statement and what it points at while bound.
struct nSqliteStmt {
    sqlite3_stmt* st = nullptr; // null once finalized
    QString sql;                // text it is kept under; empty when it is not kept
    bool failed = false;        // an error came out of it: dropped, not kept
    bool done = true;           // no current row
    int columns = 0;
    QVariantList bound;         // bound values whose text or bytes the statement points at
    // Field names as last given (the engine's text beside them: a table change may re-prepare
    // the statement with other fields).
    std::vector<QByteArray> rawNames;
    std::shared_ptr<QStringList> names;
    std::shared_ptr<QHash<QString, int>> index;
    nSqliteStmt* prevOut = nullptr; // statements out in use, listed by their store
    nSqliteStmt* nextOut = nullptr;
};

// The statements of one open SQLite handle: those kept per text, free for the next run, and
// those out in use, all finalized when the store goes (before the handle is closed).
class nSqliteStore {
public:
    static constexpr int kTexts = 256; // statement texts kept
    static constexpr int kPerText = 4; // statements kept per text (one read inside its own loop)

    explicit nSqliteStore(sqlite3* db);
    ~nSqliteStore();
    nSqliteStore(const nSqliteStore&) = delete;
    nSqliteStore& operator=(const nSqliteStore&) = delete;

    sqlite3* db() const { return m_db; }
    // Whether a column is read through its value object: on a connection without a mutex of its
    // own (how Qt's driver opens the file, SQLite's multi-thread mode) the engine makes no
    // difference between protected and unprotected values. On any other, through the column
    // calls, which take the connection's mutex one by one.
    bool direct() const { return m_direct; }
    int kept() const { return m_kept; }
    // A kept statement for sql, or null.
    nSqliteStmt* take(const QString& sql);
    // A new statement (not yet prepared), out in use.
    nSqliteStmt* create();
    // A statement that ended its use: kept when asked and sound, else finalized.
    void giveBack(nSqliteStmt* s, bool keep);

private:
    sqlite3* m_db;
    bool m_direct;
    std::unordered_map<QString, std::vector<nSqliteStmt*>> m_free;
    nSqliteStmt* m_out = nullptr;
    int m_kept = 0;

    void markOut(nSqliteStmt* s);
};

// Column i of the current row: through its value object, one call to the engine for the column
// instead of one for each thing asked of it, where the store allows (nSqliteStore::direct()).
class nSqliteColumn {
public:
    nSqliteColumn(sqlite3_stmt* st, int i, bool direct) : m_st(st), m_i(i), m_v(direct ? sqlite3_column_value(st, i) : nullptr) {}
    int type() const { return m_v ? sqlite3_value_type(m_v) : sqlite3_column_type(m_st, m_i); }
    qint64 int64() const { return m_v ? sqlite3_value_int64(m_v) : sqlite3_column_int64(m_st, m_i); }
    double real() const { return m_v ? sqlite3_value_double(m_v) : sqlite3_column_double(m_st, m_i); }
    const unsigned char* text() const { return m_v ? sqlite3_value_text(m_v) : sqlite3_column_text(m_st, m_i); }
    const void* text16() const { return m_v ? sqlite3_value_text16(m_v) : sqlite3_column_text16(m_st, m_i); }
    const void* blob() const { return m_v ? sqlite3_value_blob(m_v) : sqlite3_column_blob(m_st, m_i); }
    int bytes() const { return m_v ? sqlite3_value_bytes(m_v) : sqlite3_column_bytes(m_st, m_i); }
    int bytes16() const { return m_v ? sqlite3_value_bytes16(m_v) : sqlite3_column_bytes16(m_st, m_i); }

private:
    sqlite3_stmt* m_st;
    int m_i;
    sqlite3_value* m_v;
};

// A statement in use: the rows of an open recordset, or the statement of one execute. Gives its
// statement back when it ends; a statement whose store is gone was finalized with it.
class nSqliteRows final : public nRowSource {
public:
    nSqliteRows() = default;
    ~nSqliteRows() override;
    nSqliteRows(const nSqliteRows&) = delete;
    nSqliteRows& operator=(const nSqliteRows&) = delete;

    bool next() override;
    QVariant value(int i) const override;
    Number number(int i) const override { return numberAt(i); }
    // The same, inline where the recordset reads its SQLite numbers without the virtual call.
    Q_ALWAYS_INLINE Number numberAt(int i) const
    {
        Number x;
        sqlite3_stmt* st = rowWith(i);
        if (!st) return x;
        const nSqliteColumn c(st, i, m_direct);
        switch (c.type()) {
        case SQLITE_INTEGER:
            x.whole = c.int64();
            if (x.whole >= -kEnteroExacto && x.whole <= kEnteroExacto) x.kind = Number::Whole;
            break;
        case SQLITE_FLOAT:
            x.real = c.real();
            x.kind = Number::Real;
            break;
        case SQLITE_NULL:
            x.whole = 0;
            x.kind = Number::Whole;
            break;
        }
        return x;
    }
    bool ascii(int i, const char*& texto, int& largo) const override;
    std::shared_ptr<QStringList> fieldNames() override;
    std::shared_ptr<QHash<QString, int>> fieldIndex() override;
    bool live() const override { return m_s && m_s->st; }

    // Takes s (out of store) for this use; kept again afterwards when keep.
    void hold(const std::shared_ptr<nSqliteStore>& store, nSqliteStmt* s, bool keep);
    nSqliteStmt* stmt() const { return m_s; }

private:
    // Column i when the statement stands on a row that has it, else null.
    sqlite3_stmt* rowWith(int i) const { return m_s && m_s->st && !m_s->done && unsigned(i) < unsigned(m_s->columns) ? m_s->st : nullptr; }

    std::weak_ptr<nSqliteStore> m_store;
    nSqliteStmt* m_s = nullptr;
    bool m_keep = false;
    bool m_direct = false; // see nSqliteStore::direct()
};

// A read started by nConnection::openLater().
struct nLaterRead {
    QString sql;
    // SQLite: the statement, whose first step (the engine's whole work before its first row) a
    // thread of its own takes; nothing else touches the connection until it is joined.
    std::shared_ptr<nSqliteRows> rows;
    std::thread step;
    std::mutex lock;
    std::condition_variable stepped;
    bool done = false; // (under lock)
    QSqlError err;
    // PostgreSQL: the statement was sent and its answer is still to be read.
    bool sent = false;
};
