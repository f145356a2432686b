// nGrid: filling the rows from a SELECT on the library's shared connection.
#include "NewModule.h"
#include "nGrid.h"
#include "nHeader.h"

#include <QScrollBar>
#include <QSqlError>
#include <QTimer>

#include <limits>

namespace {
constexpr long kBlock = 1000; // rows reserved at a time
constexpr long kFirst = 20;   // rows of the first batch at least (a screen's worth when more)
constexpr long kPage = 1000;  // rows of each background batch
} // namespace

void nGrid::copyRecord(nRecordset& rs, long r)
{
    for (long c = 1; c <= m_cols; ++c) {
        const QString& f = m_columns[c - 1].AdoCampo;
        if (f.isEmpty()) continue;
        GridCell& gc = cell(r, c);
        gc.Value = rs.value(f);
        gc.Modificado = false;
    }
}

void nGrid::cutStorage()
{
    reserveRows(qMax(m_rows, 1L), true);
    if (m_rows == 0) reserveRows(1, false);
}

void nGrid::fillSinc(const QString& sql)
{
    m_rows = 0;
    const long oldCols = m_cols;
    Q_UNUSED(oldCols);
    reserveRows(kBlock, false);
    nConnection* cnn = NewModule::cnn();
    nRecordset rs;
    if (cnn) rs = cnn->open(sql);
    if (!cnn || !rs.ok()) {
        const QString title = QStringLiteral("nGrid (SQLFillGridSinc)");
        if (cnn) {
            const nDbError& e = cnn->lastError();
            NewModule::MsgBox(QString::number(e.number) + QStringLiteral("\r\n") + e.description, NewModule::vbCritical, title);
        } else {
            NewModule::MsgBox(QStringLiteral("10001\r\nNo hay conexión a la base de datos."), NewModule::vbCritical, title);
        }
        cutStorage();
        return;
    }
    // a bound field the statement does not return is a failure
    for (long c = 1; c <= m_cols; ++c) {
        const QString& f = m_columns[c - 1].AdoCampo;
        if (!f.isEmpty() && !rs.hasField(f)) {
            NewModule::MsgBox(QStringLiteral("0\r\nNo se encontró el campo ") + f + QLatin1Char('.'), NewModule::vbCritical,
                              QStringLiteral("nGrid (SQLFillGridSinc)"));
            cutStorage();
            return;
        }
    }
    long r = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++r;
        if (r > m_capRows) reserveRows(m_capRows + kBlock, true);
        copyRecord(rs, r);
        m_rows = r;
    }
    m_rows = r;
    cutStorage();
}

void nGrid::fillAsinc(const QString& sql)
{
    m_rows = 0;
    m_row = 1;
    reserveRows(kBlock, false);
    m_asincActive = false;
    m_asincEof = false;
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';'))) s = s.chopped(1).trimmed();
    m_asincSql = s;
    // the first screen at once, the rest in background batches
    if (!startAsinc(s, qMax(kFirst, m_rowsVisibles + 1))) {
        releaseAsinc();
        cutStorage();
        return;
    }
    m_asincActive = true;
    if (!m_asincTimer) {
        m_asincTimer = new QTimer(this);
        m_asincTimer->setSingleShot(true);
        m_asincTimer->setInterval(0);
        connect(m_asincTimer, &QTimer::timeout, this, [this] { asincBatch(); });
    }
    handleScrollVert();
    repaintRows();
    m_asincTimer->start();
}

// The statement runs once, and each batch takes the next page of its rows: every row comes once,
// in the statement's order, whatever ties its sort leaves (a statement run again for each page
// may order tied rows another way each time, and show some twice and others never). It runs on a
// session of its own, so that nothing stays open on the shared connection between the batches:
// on PostgreSQL a cursor inside a read-only transaction, fetched a page at a time, each page read
// whole; on SQLite a statement stepped a page at a time (the file's journal lets every connection
// write meanwhile, and this one never does). Inside a transaction of the shared connection the
// statement must see that transaction's own changes: it is read there, whole, at once; so it is
// when no session of its own can be opened (a database in memory, or a file held exclusively).
bool nGrid::startAsinc(const QString& sql, long rows)
{
    const QString routine = QStringLiteral("SQLFillAsinc");
    nConnection* cnn = NewModule::cnn();
    if (!cnn) {
        NewModule::ManejaError(QStringLiteral("nGrid"), routine, QStringLiteral("No hay conexión a la base de datos."), 10001, sql);
        return false;
    }
    m_asincCnn.reset();
    if (cnn->transactionDepth() == 0 && !cnn->insideTransaction()) {
        auto own = std::make_unique<nConnection>();
        if (cnn->provider() == nProviderPostgres) {
            // the same names mean the same tables on both sessions
            const QVariant path = cnn->scalar(QStringLiteral("SELECT current_setting('search_path')"));
            if (path.isValid() && own->openPostgresLike(*cnn)
                && own->scalar(QStringLiteral("SELECT set_config('search_path', ?, false)"), {path}).isValid())
                m_asincCnn = std::move(own);
        } else if (cnn->provider() == nProviderSqlite) {
            // (A file the shared connection holds exclusively, for a backup, lets no other in.)
            const QString file = cnn->databaseName();
            if (!file.isEmpty() && file != QLatin1String(":memory:") && !file.startsWith(QLatin1String("file:"))
                && cnn->scalar(QStringLiteral("PRAGMA locking_mode")).toString().compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0
                && own->openSqlite(file, false, true))
                m_asincCnn = std::move(own);
        }
    }
    if (!m_asincCnn) {
        nRecordset rs = cnn->open(sql);
        if (!rs.ok()) {
            NewModule::ManejaErrorDb(QStringLiteral("nGrid"), routine, *cnn, sql);
            return false;
        }
        copyRows(rs, std::numeric_limits<long>::max());
        m_asincEof = true;
        return true;
    }
    nConnection& own = *m_asincCnn;
    if (own.provider() == nProviderPostgres) {
        // (On lines of their own: a statement that ends in a "--" comment would comment them out.)
        nRecordset rs = own.beginTransWith(QStringLiteral("DECLARE kv_rejilla NO SCROLL CURSOR FOR\n") + sql + QStringLiteral("\n"),
                                           QStringLiteral("FETCH FORWARD %1 FROM kv_rejilla").arg(rows), {});
        if (!rs.ok()) {
            NewModule::ManejaErrorDb(QStringLiteral("nGrid"), routine, own, sql);
            return false;
        }
        if (copyRows(rs, rows) < rows) m_asincEof = true;
        return true;
    }
    m_asincRs = own.open(sql);
    if (!m_asincRs.ok()) {
        NewModule::ManejaErrorDb(QStringLiteral("nGrid"), routine, own, sql);
        return false;
    }
    copyRows(m_asincRs, rows);
    m_asincEof = m_asincRs.eof();
    return true;
}

bool nGrid::readPage(long rows, const QString& routine)
{
    if (!m_asincCnn) {
        m_asincEof = true;
        return true;
    }
    nConnection& own = *m_asincCnn;
    if (own.provider() == nProviderPostgres) {
        nRecordset rs = own.open(QStringLiteral("FETCH FORWARD %1 FROM kv_rejilla").arg(rows));
        if (!rs.ok()) {
            NewModule::ManejaErrorDb(QStringLiteral("nGrid"), routine, own, m_asincSql);
            return false;
        }
        if (copyRows(rs, rows) < rows) m_asincEof = true;
        return true;
    }
    copyRows(m_asincRs, rows);
    m_asincEof = m_asincRs.eof();
    return true;
}

long nGrid::copyRows(nRecordset& rs, long rows)
{
    long n = 0;
    for (; n < rows && !rs.eof(); rs.moveNext()) {
        ++m_rows;
        if (m_rows > m_capRows) reserveRows(m_capRows + kBlock, true);
        copyRecord(rs, m_rows);
        ++n;
    }
    return n;
}

void nGrid::releaseAsinc()
{
    // the statement before the session it runs on (closing the session ends its transaction)
    m_asincRs = nRecordset();
    m_asincCnn.reset();
}

void nGrid::endAsinc()
{
    releaseAsinc();
    cutStorage();
    m_asincActive = false;
    m_bCancelAsinc = false;
    m_asincSql.clear();
    emit SQLFillAsincFinish();
}

bool nGrid::fillRunning() const
{
    return m_asincActive;
}

void nGrid::asincBatch()
{
    if (!m_asincActive) return;
    const long before = m_rows;
    // A page of a fixed size in each event: no event holds the window longer than one page takes.
    const bool ok = m_asincEof || readPage(kPage, QStringLiteral("rstAsinc_FetchProgress"));
    handleScrollVert();
    if (m_rowsVisibles >= before) repaintRows();
    if (!ok || m_asincEof) {
        // completion
        endAsinc();
        handleScrollVert();
        repaintRows();
        return;
    }
    if (m_bCancelAsinc) {
        endAsinc();
        return;
    }
    emit SQLFillAsincPause();
    if (m_asincActive) m_asincTimer->start();
}

void nGrid::SQLFillGrid(const QString& p_sSQL, bool p_bAscincronous, long p_lSortCol, bool p_bSortCol)
{
    if (m_bRowEdit) CancelEdit(true);
    if (m_asincActive) {
        // a new fill replaces one still running: none of its rows comes after
        m_asincActive = false;
        releaseAsinc();
    }
    if (p_bAscincronous) fillAsinc(p_sSQL);
    else fillSinc(p_sSQL);
    m_lSortCol = p_lSortCol;
    m_bSortAsc = p_bSortCol;
    m_hdr->HeaderSort(int(p_lSortCol), p_bSortCol);
    handleScrollVert();
}
