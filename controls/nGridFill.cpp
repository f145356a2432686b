// nGrid: filling the rows from a SELECT on the library's shared connection.
#include "NewModule.h"
#include "nGrid.h"
#include "nHeader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QSqlError>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {
constexpr long kBlock = 1000; // rows reserved at a time
constexpr long kFirst = 20;   // rows of the first batch at least (a screen's worth when more)
constexpr long kPage = 1000;  // rows of each background batch
constexpr int kFirstWaitMs = 30; // the first screen's rows waited for within the fill's call
constexpr int kPollMs = 5;       // while SQLite sorts, the window looks again this often
constexpr int kVigiliaMs = 100;  // and while PostgreSQL does, besides its socket's word
constexpr qint64 kParteMin = 10000; // rowids a session sorts at least when a table is cut
constexpr int kPartesMax = 4;

// "SELECT * FROM table ORDER BY column [ASC|DESC], ...": the table and the order as written.
bool ordenLlano(const QString& sql, QString* tabla, QString* orden)
{
    static const QString id = QStringLiteral(R"((?:\[[A-Za-z_]\w*\]|"[A-Za-z_]\w*"|[A-Za-z_]\w*))");
    static const QString termino = id + QStringLiteral(R"((?:\s+(?:ASC|DESC))?)");
    static const QRegularExpression re(QStringLiteral(R"(^SELECT\s+\*\s+FROM\s+(%1)\s+ORDER\s+BY\s+(%2(?:\s*,\s*%2)*)$)").arg(id, termino),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch()) return false;
    *tabla = m.captured(1);
    *orden = m.captured(2);
    return true;
}
} // namespace

std::vector<int> nGrid::boundFields(const nRecordset& rs) const
{
    std::vector<int> at(size_t(m_cols), -2);
    for (long c = 1; c <= m_cols; ++c) {
        const QString& f = m_columns[c - 1].AdoCampo;
        if (!f.isEmpty()) at[size_t(c - 1)] = rs.fieldIndex(f);
    }
    return at;
}

void nGrid::copyRecord(nRecordset& rs, long r, const std::vector<int>& at)
{
    for (long c = 1; c <= m_cols; ++c) {
        const int i = at[size_t(c - 1)];
        if (i == -2) continue;
        GridCell& gc = cell(r, c);
        gc.Value = rs.value(i);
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
    const std::vector<int> at = boundFields(rs);
    for (; !rs.eof(); rs.moveNext()) {
        ++r;
        if (r > m_capRows) reserveRows(m_capRows + kBlock, true);
        copyRecord(rs, r, at);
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
    // the first screen as soon as the engine gives it, the rest in background batches
    if (!startAsinc(s, qMax(kFirst, m_rowsVisibles + 1))) {
        releaseAsinc();
        cutStorage();
        return;
    }
    m_asincActive = true;
    if (!m_asincTimer) {
        m_asincTimer = new QTimer(this);
        m_asincTimer->setSingleShot(true);
        connect(m_asincTimer, &QTimer::timeout, this, [this] { asincBatch(); });
    }
    handleScrollVert();
    repaintRows();
    if (m_asincFase == AsincFase::Paginas || m_asincEof) m_asincTimer->start(0);
    else waitAsinc();
}

void nGrid::CancelFillAsinc()
{
    m_bCancelAsinc = true;
    // a fill waiting on its server ends now, not when the server answers
    if (m_asincActive && m_asincTimer) m_asincTimer->start(0);
}

void nGrid::AvisoBorra::operator()(QSocketNotifier* n) const
{
    delete n;
}

// The fill waits for its engine: on PostgreSQL the session's socket tells when the server
// answers (no wake-ups while it sorts); SQLite's read is looked at again shortly.
void nGrid::waitAsinc()
{
    const int s = m_asincCnn ? m_asincCnn->laterSocket() : -1;
    if (s < 0) {
        m_asincAviso.reset();
        m_asincTimer->start(kPollMs);
        return;
    }
    if (!m_asincAviso || m_asincAviso->socket() != s) {
        m_asincAviso.reset(new QSocketNotifier(s, QSocketNotifier::Read));
        // The batch runs from the timer: never inside the notifier's own signal, which a batch
        // that ends the fill would delete.
        connect(m_asincAviso.get(), &QSocketNotifier::activated, this, [this] {
            m_asincAviso->setEnabled(false);
            m_asincTimer->start(0);
        });
    }
    m_asincAviso->setEnabled(true);
    // An encrypted session may hold an answer already read from the socket: looked at seldom too.
    m_asincTimer->start(kVigiliaMs);
}

// The statement runs once, and each batch takes the next page of its rows: every row comes once,
// in the statement's order, whatever ties its sort leaves (a statement run again for each page
// may order tied rows another way each time, and show some twice and others never). It runs on a
// session of its own, so that nothing stays open on the shared connection between the batches:
// on PostgreSQL a cursor inside a read-only transaction, fetched a page at a time, each page read
// whole; on SQLite a statement stepped a page at a time (the file's journal lets every connection
// write meanwhile, and this one never does). An order without an index makes the engine sort
// every row before its first: the first screen comes from the statement cut to a page (which an
// engine sorts keeping that page alone), and the engine works on both without holding the window;
// the run's own first rows then take the first page's place. Inside a transaction of the shared
// connection the statement must see that transaction's own changes: it is read there, whole, at
// once; so it is when no session of its own can be opened (a database in memory, or a file held
// exclusively).
bool nGrid::startAsinc(const QString& sql, long rows)
{
    const QString routine = QStringLiteral("SQLFillAsinc");
    nConnection* cnn = NewModule::cnn();
    if (!cnn) {
        NewModule::ManejaError(QStringLiteral("nGrid"), routine, QStringLiteral("No hay conexión a la base de datos."), 10001, sql);
        return false;
    }
    releaseAsinc();
    m_asincFase = AsincFase::Paginas;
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
    m_asincPrimera = rows;
    m_asincFase = AsincFase::Primera;
    // (On lines of their own: a statement that ends in a "--" comment would comment them out.)
    const QString primera = QStringLiteral("SELECT * FROM (\n") + sql + QStringLiteral("\n) AS kv_pagina LIMIT %1").arg(rows);
    // One snapshot for the first page and the run on PostgreSQL, whose cursor needs a transaction.
    if (own.provider() == nProviderPostgres
            ? !own.beginTransWith(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")) || !own.openLater(primera)
            : !startByKeys(own.databaseName()) && !own.openLater(primera)) {
        NewModule::ManejaErrorDb(QStringLiteral("nGrid"), routine, own, sql);
        return false;
    }
    // The first screen within the call when the engine gives it at once, as it does for an order
    // along an index.
    return !startedReady(kFirstWaitMs) || takeStarted();
}

// SQLite, an order no index gives: the engine reads every row of the table before its first,
// and a wide table's rows cost more to read than to sort. For a plain order over one table's
// columns the first page is found from the sort keys and rowids alone, the table cut by rowid
// among up to four sessions that read their parts at once; the rows of the keys found are then
// read in the statement's order (firstByKeys). False, with nothing started, for another shape.
bool nGrid::startByKeys(const QString& file)
{
    nConnection& own = *m_asincCnn;
    QString tabla, orden;
    if (!ordenLlano(m_asincSql, &tabla, &orden)) return false;
    // The plan is asked once per statement and state of the file's schema (an index made or
    // dropped changes it): a listing filled again, along its index as most are, asks nothing more.
    static QHash<QString, bool> ordenaPorPlan;
    const QString clave = file + QLatin1Char('\n') + own.scalar(QStringLiteral("PRAGMA schema_version")).toString()
                          + QLatin1Char('\n') + m_asincSql;
    auto visto = ordenaPorPlan.constFind(clave);
    if (visto == ordenaPorPlan.constEnd()) {
        bool ordena = false;
        nRecordset plan = own.open(QStringLiteral("EXPLAIN QUERY PLAN ") + m_asincSql);
        for (; plan.ok() && !plan.eof(); plan.moveNext()) {
            const QString paso = plan.value(plan.fieldCount() - 1).toString();
            ordena = ordena || (paso.contains(QLatin1String("TEMP B-TREE")) && paso.contains(QLatin1String("ORDER BY")));
        }
        if (!plan.ok()) return false;
        if (ordenaPorPlan.size() >= 256) ordenaPorPlan.clear();
        visto = ordenaPorPlan.insert(clave, ordena);
    }
    const bool ordena = *visto;
    if (!ordena) return false;
    // An ordinary table whose rowid no column of its own hides.
    const QString nombre = tabla.startsWith(QLatin1Char('[')) || tabla.startsWith(QLatin1Char('"')) ? tabla.mid(1, tabla.size() - 2) : tabla;
    const QString crea =
        own.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {nombre}).toString();
    static const QRegularExpression sinRowid(QStringLiteral(R"(^\s*CREATE\s+VIRTUAL\s|WITHOUT\s+ROWID)"), QRegularExpression::CaseInsensitiveOption);
    if (crea.isEmpty() || sinRowid.match(crea).hasMatch()
        || own.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE lower(name) IN ('rowid', '_rowid_', 'oid')"), {nombre})
                   .toLongLong()
               != 0)
        return false;
    nRecordset extremos = own.open(QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)").arg(tabla));
    if (!extremos.ok() || extremos.eof() || extremos.value(0).isNull()) return false;
    const __int128 lo = extremos.value(0).toLongLong(), largo = __int128(extremos.value(1).toLongLong()) - lo + 1;
    extremos = nRecordset();
    if (largo < kParteMin) return false; // a small table sorts at once anyway
    const int partes = int(std::clamp<__int128>(std::min<__int128>(QThread::idealThreadCount(), largo / kParteMin), 1, kPartesMax));
    for (int i = 1; i < partes; ++i) {
        auto p = std::make_unique<nConnection>();
        if (!p->openSqlite(file, false, true)) {
            m_asincPartes.clear();
            return false;
        }
        m_asincPartes.push_back(std::move(p));
    }
    for (int i = 0; i < partes; ++i) {
        const qint64 desde = qint64(lo + largo * i / partes), hasta = qint64(lo + largo * (i + 1) / partes - 1);
        nConnection& c = i == 0 ? own : *m_asincPartes[size_t(i - 1)];
        if (!c.openLater(QStringLiteral("SELECT rowid FROM %1 WHERE rowid BETWEEN %2 AND %3 ORDER BY %4 LIMIT %5")
                             .arg(tabla, QString::number(desde), QString::number(hasta), orden)
                             .arg(m_asincPrimera))) {
            m_asincPartes.clear();
            return false;
        }
    }
    m_asincTabla = tabla;
    m_asincOrden = orden;
    return true;
}

// Whether the first page (every part of it) or the run came, waiting for it up to waitMs.
bool nGrid::startedReady(int waitMs)
{
    QElapsedTimer t;
    t.start();
    if (!m_asincCnn->laterReady(waitMs)) return false;
    for (const auto& p : m_asincPartes)
        if (!p->laterReady(int(std::max<qint64>(0, waitMs - t.elapsed())))) return false;
    return true;
}

// The rows of the keys the parts found, in the statement's order: its first page, which lies
// among the first pages of the parts.
nRecordset nGrid::firstByKeys(nRecordset& mine)
{
    QVariantList llaves;
    const auto toma = [&llaves](nRecordset& rs) {
        for (; !rs.eof(); rs.moveNext()) llaves << rs.value(0);
    };
    toma(mine);
    mine = nRecordset();
    for (const auto& p : m_asincPartes) {
        nRecordset rs = p->laterResult();
        if (!rs.ok()) {
            NewModule::ManejaErrorDb(QStringLiteral("nGrid"), QStringLiteral("SQLFillAsinc"), *p, m_asincSql);
            return {};
        }
        toma(rs);
    }
    m_asincPartes.clear();
    const QStringList marcas(llaves.size(), QStringLiteral("?"));
    nRecordset rs = m_asincCnn->open(QStringLiteral("SELECT * FROM %1 WHERE rowid IN (%2) ORDER BY %3 LIMIT %4")
                                         .arg(m_asincTabla, marcas.join(QLatin1Char(',')), m_asincOrden)
                                         .arg(m_asincPrimera),
                                     llaves);
    if (!rs.ok()) NewModule::ManejaErrorDb(QStringLiteral("nGrid"), QStringLiteral("SQLFillAsinc"), *m_asincCnn, m_asincSql);
    return rs;
}

bool nGrid::startCursor()
{
    nConnection& own = *m_asincCnn;
    m_asincFase = AsincFase::Cursor;
    const bool ok = own.provider() == nProviderPostgres
                        ? own.openUnnamed(QStringLiteral("DECLARE kv_rejilla NO SCROLL CURSOR FOR\n") + m_asincSql + QStringLiteral("\n"), {}).ok()
                              && own.openLater(QStringLiteral("FETCH FORWARD %1 FROM kv_rejilla").arg(m_asincPrimera))
                        : own.openLater(m_asincSql);
    if (!ok) NewModule::ManejaErrorDb(QStringLiteral("nGrid"), QStringLiteral("SQLFillAsinc"), own, m_asincSql);
    return ok;
}

// Takes what the session's engine gave for the first page or for the run; false on its error.
bool nGrid::takeStarted()
{
    nConnection& own = *m_asincCnn;
    nRecordset rs = own.laterResult();
    if (!rs.ok()) {
        NewModule::ManejaErrorDb(QStringLiteral("nGrid"), QStringLiteral("SQLFillAsinc"), own, m_asincSql);
        return false;
    }
    if (m_asincFase == AsincFase::Primera) {
        const bool porClaves = !m_asincTabla.isEmpty();
        if (porClaves) {
            rs = firstByKeys(rs);
            if (!rs.ok()) return false;
        }
        // A first page short of full is the whole statement; not one found by its keys, which other
        // sessions read each at its moment (a row deleted meanwhile leaves it short): the run tells.
        if (copyRows(rs, m_asincPrimera) < m_asincPrimera && !porClaves) {
            m_asincEof = true;
            return true;
        }
        return startCursor();
    }
    // The run's first rows in place of the first page's: the same rows but for the order of ties.
    m_rows = 0;
    m_asincFase = AsincFase::Paginas;
    if (own.provider() == nProviderPostgres) {
        if (copyRows(rs, m_asincPrimera) < m_asincPrimera) m_asincEof = true;
        return m_asincEof || fetchNext();
    }
    m_asincRs = rs;
    copyRows(m_asincRs, m_asincPrimera);
    m_asincEof = m_asincRs.eof();
    return true;
}

// PostgreSQL: the cursor's next page asked for; the server finds and sends it while the window
// answers, and the next batch takes it.
bool nGrid::fetchNext()
{
    nConnection& own = *m_asincCnn;
    if (own.openLater(QStringLiteral("FETCH FORWARD %1 FROM kv_rejilla").arg(kPage))) return true;
    NewModule::ManejaErrorDb(QStringLiteral("nGrid"), QStringLiteral("rstAsinc_FetchProgress"), own, m_asincSql);
    return false;
}

bool nGrid::readPage(long rows, const QString& routine, bool* waiting)
{
    *waiting = false;
    if (!m_asincCnn) {
        m_asincEof = true;
        return true;
    }
    nConnection& own = *m_asincCnn;
    if (own.provider() == nProviderPostgres) {
        if (!own.laterReady()) {
            *waiting = true;
            return true;
        }
        nRecordset rs = own.laterResult();
        if (!rs.ok()) {
            NewModule::ManejaErrorDb(QStringLiteral("nGrid"), routine, own, m_asincSql);
            return false;
        }
        if (copyRows(rs, rows) < rows) m_asincEof = true;
        return m_asincEof || fetchNext();
    }
    copyRows(m_asincRs, rows);
    m_asincEof = m_asincRs.eof();
    return true;
}

long nGrid::copyRows(nRecordset& rs, long rows)
{
    long n = 0;
    // Each bound field's place found once for the rows (a wide row's names looked up per cell
    // cost as much as its values).
    const std::vector<int> at = boundFields(rs);
    for (; n < rows && !rs.eof(); rs.moveNext()) {
        ++m_rows;
        if (m_rows > m_capRows) reserveRows(m_capRows + kBlock, true);
        copyRecord(rs, m_rows, at);
        ++n;
    }
    return n;
}

void nGrid::releaseAsinc()
{
    // the statement before the session it runs on (closing the session ends its transaction)
    m_asincRs = nRecordset();
    m_asincAviso.reset();
    m_asincPartes.clear();
    m_asincTabla.clear();
    m_asincOrden.clear();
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
    if (m_asincFase != AsincFase::Paginas && !m_asincEof) {
        if (m_bCancelAsinc) {
            endAsinc();
            return;
        }
        // The engine still sorts: the window looks again shortly.
        if (!startedReady(0)) {
            waitAsinc();
            return;
        }
        const bool ok = takeStarted();
        handleScrollVert();
        repaintRows();
        if (!ok) {
            endAsinc();
            return;
        }
        emit SQLFillAsincPause();
        if (m_asincActive && (m_asincFase == AsincFase::Paginas || m_asincEof)) m_asincTimer->start(0);
        else if (m_asincActive) waitAsinc();
        return;
    }
    const long before = m_rows;
    // A page of a fixed size in each event: no event holds the window longer than one page takes.
    bool waiting = false;
    const bool ok = m_asincEof || readPage(kPage, QStringLiteral("rstAsinc_FetchProgress"), &waiting);
    if (waiting && !m_bCancelAsinc) {
        waitAsinc();
        return;
    }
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
