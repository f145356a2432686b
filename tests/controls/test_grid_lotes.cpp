// The grid's batched fill on both engines: the first screen shown at once, the rest in batches of
// a page, every row once and in the statement's order (ties too), nothing left open on the
// connection between the batches nor anything that holds up a write, one finish, and a cancel
// that stops it.
#include "ControlsTestUtil.h"
#include "common/TestDb.h"
#include "controls/nGrid.h"
#include "core/SqlFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QScopeGuard>
#include <QTimer>

#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr long kFilas = 2345;

class GridLotes : public ctltest::LibDbTest {
protected:
    void SetUp() override
    {
        ctltest::LibDbTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [LOTES] ([K] integer PRIMARY KEY, [N] varchar(20))")), 0);
        ASSERT_TRUE(cnn().beginTrans());
        for (long k = 1; k <= kFilas; ++k)
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [LOTES] ([K], [N]) VALUES (?, ?)"), {qlonglong(k), QStringLiteral("N%1").arg(k)}),
                      1);
        ASSERT_TRUE(cnn().commitTrans());
    }
    static void columnas(nGrid& g)
    {
        g.setCols(2);
        g.setColAdoCampo(1, QStringLiteral("K"));
        g.setColAdoCampo(2, QStringLiteral("N"));
    }
    // Runs the batches to the end (the window waits for its events meanwhile, as its loop does);
    // each time the window gets control back the connection holds nothing unfinished.
    void terminar(nGrid& g)
    {
        QElapsedTimer t;
        t.start();
        while (g.fillRunning() && t.elapsed() < 60000) {
            EXPECT_TRUE(cnn().unfinishedStatements().isEmpty()) << cnn().unfinishedStatements().join(QLatin1Char('|')).toStdString();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ASSERT_FALSE(g.fillRunning());
    }
};

TEST_P(GridLotes, FirstRowsAtOnceTheRestInBatchesNothingOpenBetween)
{
    const struct {
        const char* sql;
        long filas, primera, ultima;
    } casos[] = {
        {"SELECT * FROM [LOTES] ORDER BY [K] DESC", kFilas, kFilas, 1},
        {"SELECT [K], [N] FROM [LOTES] WHERE [K] <= 1000 ORDER BY [K];", 1000, 1, 1000}, // a page exactly, a trailing ";"
        {"SELECT * FROM [LOTES] WHERE [K] = 7 -- una sola", 1, 7, 7}, // a trailing comment
        {"SELECT * FROM [LOTES] WHERE [K] < 0", 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        nGrid g;
        columnas(g);
        int fin = 0, pausas = 0;
        QObject::connect(&g, &nGrid::SQLFillAsincFinish, [&fin] { ++fin; });
        QObject::connect(&g, &nGrid::SQLFillAsincPause, [&pausas] { ++pausas; });
        g.SQLFillGrid(QString::fromLatin1(c.sql), true);
        // the first rows are there when the call returns, not the whole statement
        EXPECT_EQ(g.Rows(), std::min(c.filas, std::max(20L, g.RowsVisibles() + 1)));
        if (c.filas > 0) {
            EXPECT_EQ(g.TextMatrix(1, 1).toLongLong(), c.primera);
        }
        EXPECT_TRUE(cnn().unfinishedStatements().isEmpty());
        terminar(g);
        EXPECT_EQ(fin, 1);
        EXPECT_EQ(g.Rows(), c.filas);
        if (c.filas == 0) continue;
        EXPECT_EQ(g.TextMatrix(c.filas, 1).toLongLong(), c.ultima);
        EXPECT_EQ(g.TextMatrix(c.filas, 2).toString(), QStringLiteral("N%1").arg(c.ultima));
        long desordenadas = 0;
        for (long r = 2; r <= g.Rows(); ++r)
            if (std::abs(g.TextMatrix(r, 1).toLongLong() - g.TextMatrix(r - 1, 1).toLongLong()) != 1) ++desordenadas;
        EXPECT_EQ(desordenadas, 0);
        if (c.filas > 1000) {
            EXPECT_GE(pausas, 1);
        }
    }
}

TEST_P(GridLotes, ACancelStopsAtTheNextBatchAndALaterFillLoadsEverything)
{
    nGrid g;
    columnas(g);
    int fin = 0;
    QObject::connect(&g, &nGrid::SQLFillAsincFinish, [&fin] { ++fin; });
    g.SQLFillGrid(QStringLiteral("SELECT * FROM [LOTES] ORDER BY [K]"), true);
    g.CancelFillAsinc();
    terminar(g);
    EXPECT_EQ(fin, 1);
    EXPECT_LT(g.Rows(), kFilas);
    g.SQLFillGrid(QStringLiteral("SELECT * FROM [LOTES] ORDER BY [K]"), true);
    terminar(g);
    EXPECT_EQ(fin, 2);
    EXPECT_EQ(g.Rows(), kFilas);
    EXPECT_EQ(g.TextMatrix(kFilas, 1).toLongLong(), kFilas);
}

// No batch takes more than a page of the statement's rows: a long statement shows in many short
// events, never in one that holds the window for a third of its rows.
TEST_P(GridLotes, EachBatchTakesAPageAtMost)
{
    constexpr long kMuchas = 20000, kPagina = 1000;
    nGrid g;
    columnas(g);
    int pausas = 0;
    long antes = 0, mayor = 0;
    QObject::connect(&g, &nGrid::SQLFillAsincPause, [&] {
        ++pausas;
        mayor = std::max(mayor, g.Rows() - antes);
        antes = g.Rows();
    });
    g.SQLFillGrid(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                                 "SELECT k AS [K], 'N' || k AS [N] FROM n ORDER BY k DESC")
                      .arg(kMuchas),
                  true);
    antes = g.Rows();
    terminar(g);
    ASSERT_EQ(g.Rows(), kMuchas);
    long desordenadas = 0;
    for (long r = 1; r <= g.Rows(); ++r)
        if (g.TextMatrix(r, 1).toLongLong() != kMuchas + 1 - r) ++desordenadas;
    EXPECT_EQ(desordenadas, 0);
    EXPECT_EQ(mayor, kPagina);
    EXPECT_GE(pausas, kMuchas / kPagina - 1);
}

// 20,000 rows over 50 values in a shuffled order, sorted by the value alone: the ties may come in
// any order, but every row comes once, sorted.
TEST_P(GridLotes, TiedRowsComeOnceEachInTheStatementsOrder)
{
    constexpr long kMuchas = 20000, kValores = 50;
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [EMPATES] ([K] integer PRIMARY KEY, [V] integer, [N] varchar(40))")), 0);
    ASSERT_TRUE(cnn().beginTrans());
    for (long i = 0; i < kMuchas; ++i) {
        const long k = (i * 7919) % kMuchas + 1; // every key once, out of order
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [EMPATES] ([K], [V], [N]) VALUES (?, ?, ?)"),
                                {qlonglong(k), qlonglong(k % kValores), QStringLiteral("EMPLEADO CON NOMBRE %1").arg(k % kValores)}),
                  1);
    }
    ASSERT_TRUE(cnn().commitTrans());
    for (const char* sql : {"SELECT [N], [K] FROM [EMPATES] ORDER BY [N]", "SELECT [V] AS [N], [K] FROM [EMPATES] ORDER BY [V] DESC"}) {
        SCOPED_TRACE(sql);
        nGrid g;
        g.setCols(2);
        g.setColAdoCampo(1, QStringLiteral("K"));
        g.setColAdoCampo(2, QStringLiteral("N"));
        g.SQLFillGrid(QString::fromLatin1(sql), true);
        terminar(g);
        ASSERT_EQ(g.Rows(), kMuchas);
        std::vector<int> vistas(size_t(kMuchas + 1), 0);
        long repetidas = 0, faltan = 0, desordenadas = 0;
        const bool desc = QByteArray(sql).contains("DESC");
        for (long r = 1; r <= g.Rows(); ++r) {
            const long k = long(g.TextMatrix(r, 1).toLongLong());
            ASSERT_TRUE(k >= 1 && k <= kMuchas) << r;
            if (++vistas[size_t(k)] > 1) ++repetidas;
            if (r > 1) {
                const QVariant a = g.TextMatrix(r - 1, 2), b = g.TextMatrix(r, 2);
                const bool fuera = desc ? a.toLongLong() < b.toLongLong() : a.toString() > b.toString();
                if (fuera) ++desordenadas;
            }
        }
        for (long k = 1; k <= kMuchas; ++k)
            if (vistas[size_t(k)] == 0) ++faltan;
        EXPECT_EQ(repetidas, 0);
        EXPECT_EQ(faltan, 0);
        EXPECT_EQ(desordenadas, 0);
    }
}

// While the grid takes its batches, the shared connection and another station write, rows the
// fill is reading too: nothing waits for the fill and nothing fails. Inside a transaction of the
// shared connection the fill sees that transaction's own rows.
TEST_P(GridLotes, WritesGoThroughWhileTheFillRunsAndATransactionSeesItsOwnRows)
{
    auto otra = db().openAnother();
    ASSERT_TRUE(otra && otra->isOpen());
    nGrid g;
    columnas(g);
    long escritas = 0;
    QObject::connect(&g, &nGrid::SQLFillAsincPause, [&] {
        const qlonglong k = kFilas + 1 + escritas;
        EXPECT_EQ(cnn().execute(QStringLiteral("UPDATE [LOTES] SET [N] = ? WHERE [K] = ?"), {QStringLiteral("CAMBIO"), k - kFilas}), 1);
        EXPECT_EQ(otra->execute(QStringLiteral("INSERT INTO [LOTES] ([K], [N]) VALUES (?, ?)"), {k, QStringLiteral("OTRA")}), 1)
            << otra->lastError().description.toStdString();
        ++escritas;
    });
    g.SQLFillGrid(QStringLiteral("SELECT * FROM [LOTES] ORDER BY [K]"), true);
    terminar(g);
    EXPECT_GE(escritas, 1);
    // the rows as they were when the fill began
    ASSERT_EQ(g.Rows(), kFilas);
    EXPECT_EQ(g.TextMatrix(1, 2).toString(), QStringLiteral("N1"));
    EXPECT_EQ(g.TextMatrix(kFilas, 1).toLongLong(), kFilas);

    ASSERT_TRUE(cnn().beginTrans());
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [LOTES] ([K], [N]) VALUES (?, ?)"), {qlonglong(-1), QStringLiteral("PROPIA")}), 1);
    g.SQLFillGrid(QStringLiteral("SELECT * FROM [LOTES] WHERE [K] < 3 ORDER BY [K]"), true);
    ASSERT_TRUE(cnn().commitTrans());
    terminar(g);
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 2).toString(), QStringLiteral("PROPIA"));
}

// A statement the engine refuses goes to the library's error reporter; the grid stays empty.
TEST_P(GridLotes, ARefusedStatementLeavesTheGridEmpty)
{
    nGrid g;
    columnas(g);
    int fin = 0;
    QObject::connect(&g, &nGrid::SQLFillAsincFinish, [&fin] { ++fin; });
    g.SQLFillGrid(QStringLiteral("SELECT * FROM [NO EXISTE]"), true);
    EXPECT_FALSE(g.fillRunning());
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_TRUE(cnn().unfinishedStatements().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(fin, 0);
}

// Two gates a statement's sort key passes through, which the test opens: the first call (the
// first page's sort) waits for the first one, the call after as many as the table has rows (the
// run's own sort) for the second. SQLite calls it on the fill's thread of its own, PostgreSQL on
// the server (a lock the test holds); either gives up after 5 s.
struct Compuertas {
    std::mutex m;
    std::condition_variable cv;
    bool abierta[2] = {false, false};
    long llamadas = 0;
    void pasa()
    {
        std::unique_lock<std::mutex> g(m);
        const long n = ++llamadas;
        const int i = n == 1 ? 0 : n == kFilas + 1 ? 1 : -1;
        if (i >= 0) cv.wait_for(g, std::chrono::seconds(5), [&] { return abierta[i]; });
    }
    void abre(int i)
    {
        {
            const std::lock_guard<std::mutex> g(m);
            abierta[i] = true;
        }
        cv.notify_all();
    }
};
Compuertas* g_compuertas = nullptr;

void fnEspera(sqlite3_context* ctx, int, sqlite3_value** v)
{
    g_compuertas->pasa();
    sqlite3_result_value(ctx, v[0]);
}

// An order the engine must sort every row for: the first screen shows once the first page's sort
// is done, while the engine still sorts for the statement's run, and the window answers all
// along; the run's rows then come, each once, in order.
TEST_P(GridLotes, TheFirstScreenComesBeforeTheWholeSortAndTheWindowAnswersMeanwhile)
{
    const bool pg = cnn().provider() == nProviderPostgres;
    Compuertas compuertas;
    g_compuertas = &compuertas;
    const qint64 llave[2] = {0x4B5647524931, 0x4B5647524932};
    if (pg) {
        for (const qint64 k : llave) ASSERT_TRUE(cnn().scalar(QStringLiteral("SELECT pg_advisory_lock(?) IS NULL"), {k}).isValid());
        ASSERT_GE(cnn().execute(QStringLiteral(
                      "CREATE FUNCTION espera(k integer) RETURNS integer LANGUAGE plpgsql AS $f$ "
                      "DECLARE n integer := coalesce(nullif(current_setting('kv.llamadas', true), ''), '0')::integer + 1; "
                      "BEGIN PERFORM set_config('kv.llamadas', n::text, false); "
                      "IF n = 1 OR n = %1 THEN PERFORM set_config('lock_timeout', '5s', true); "
                      "PERFORM pg_advisory_xact_lock_shared(CASE WHEN n = 1 THEN %2 ELSE %3 END); END IF; "
                      "RETURN k; END $f$")
                                    .arg(kFilas + 1)
                                    .arg(llave[0])
                                    .arg(llave[1])),
                  0)
            << cnn().lastError().description.toStdString();
    } else {
        nConnection::setOpenHook([](nConnection& c) {
            kv::registerSqlFunctions(c);
            const QVariant h = c.nativeHandle();
            if (qstrcmp(h.typeName(), "sqlite3*") == 0)
                sqlite3_create_function(*static_cast<sqlite3* const*>(h.constData()), "espera", 1, SQLITE_UTF8, nullptr, fnEspera, nullptr,
                                        nullptr);
        });
    }
    const auto abre = [&](int i) {
        if (pg)
            cnn().scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {llave[i]});
        else
            compuertas.abre(i);
    };
    const auto vuelve = qScopeGuard([&] {
        abre(0);
        abre(1);
        if (!pg) kv::installSqlFunctions();
        g_compuertas = nullptr;
    });
    // The window's own events: a timer that beats while the engine is held.
    int latidos = 0;
    QTimer latido;
    QObject::connect(&latido, &QTimer::timeout, [&] { ++latidos; });
    latido.start(10);
    const auto atiende = [&](int ms, const std::function<bool()>& hasta) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !hasta()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };

    nGrid g;
    columnas(g);
    QElapsedTimer llamada;
    llamada.start();
    g.SQLFillGrid(QStringLiteral("SELECT * FROM [LOTES] ORDER BY espera([K]) DESC"), true);
    // The call gives the window back while the engine is held on the first page's sort.
    EXPECT_LT(llamada.elapsed(), 2000);
    EXPECT_TRUE(g.fillRunning());
    EXPECT_EQ(g.Rows(), 0);
    atiende(100, [] { return false; });
    EXPECT_GE(latidos, 3);
    EXPECT_EQ(g.Rows(), 0);
    // The first page: the first screen shows while the run's sort is held.
    abre(0);
    const long primera = std::min(kFilas, std::max(20L, g.RowsVisibles() + 1));
    atiende(5000, [&] { return g.Rows() > 0; });
    latidos = 0;
    atiende(100, [] { return false; });
    EXPECT_GE(latidos, 3);
    EXPECT_TRUE(g.fillRunning());
    ASSERT_EQ(g.Rows(), primera);
    EXPECT_EQ(g.TextMatrix(1, 1).toLongLong(), kFilas);
    EXPECT_EQ(g.TextMatrix(primera, 1).toLongLong(), kFilas + 1 - primera);
    // The run: every row once, in order.
    abre(1);
    terminar(g);
    ASSERT_EQ(g.Rows(), kFilas);
    long desordenadas = 0;
    for (long r = 1; r <= kFilas; ++r)
        if (g.TextMatrix(r, 1).toLongLong() != kFilas + 1 - r) ++desordenadas;
    EXPECT_EQ(desordenadas, 0);
}

// An order no index gives, over a table whose keys are spread wide, negative ones too: the first
// screen holds the statement's own first rows, and then every row comes in its order; so too
// where a column of the table is named as SQLite's row number (empty in the rows that lead).
TEST_P(GridLotes, AnOrderWithoutAnIndexShowsTheStatementsOwnFirstRows)
{
    constexpr long kN = 3001; // prime: i * 7919 % kN takes each value once
    const bool pg = cnn().provider() == nProviderPostgres;
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [ESPARCIDOS] ([K] integer PRIMARY KEY, [V] integer, [N] varchar(40))")), 0);
    if (!pg) {
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [SOMBRA] ([K] integer PRIMARY KEY, [V] integer, [rowid] integer)")), 0);
    }
    ASSERT_TRUE(cnn().beginTrans());
    for (long i = 0; i < kN; ++i) {
        const long lugar = i * 7919 % kN;
        const qlonglong k = qlonglong(lugar - kN / 2) * 997;
        // the rows of the lowest and highest keys lead the first order
        const qlonglong v = lugar == 0 || lugar == kN - 1 ? 99 : i % 37;
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [ESPARCIDOS] ([K], [V], [N]) VALUES (?, ?, ?)"),
                                {k, v, QStringLiteral("NOMBRE %1").arg(i % 53)}),
                  1);
        if (!pg) {
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [SOMBRA] ([K], [V], [rowid]) VALUES (?, ?, ?)"),
                                    {k, qlonglong(i % 37), i % 37 >= 35 ? QVariant() : QVariant(k)}),
                      1);
        }
    }
    ASSERT_TRUE(cnn().commitTrans());
    QStringList sentencias{QStringLiteral("SELECT * FROM [ESPARCIDOS] ORDER BY [V] DESC, [K]"),
                           QStringLiteral("select * from ESPARCIDOS order by N asc, K desc")};
    if (!pg) sentencias << QStringLiteral("SELECT * FROM [SOMBRA] ORDER BY [V] DESC, [K]");
    for (const QString& sql : sentencias) {
        SCOPED_TRACE(sql.toStdString());
        std::vector<qlonglong> esperadas;
        for (nRecordset rs = cnn().open(sql); !rs.eof(); rs.moveNext()) esperadas.push_back(rs.value(QStringLiteral("K")).toLongLong());
        ASSERT_EQ(long(esperadas.size()), kN);
        nGrid g;
        g.setCols(1);
        g.setColAdoCampo(1, QStringLiteral("K"));
        g.SQLFillGrid(sql, true);
        QElapsedTimer t;
        t.start();
        while (g.Rows() == 0 && g.fillRunning() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const long primera = std::max(20L, g.RowsVisibles() + 1);
        ASSERT_EQ(g.Rows(), primera);
        long distintas = 0;
        for (long r = 1; r <= primera; ++r)
            if (g.TextMatrix(r, 1).toLongLong() != esperadas[size_t(r - 1)]) ++distintas;
        EXPECT_EQ(distintas, 0);
        terminar(g);
        ASSERT_EQ(g.Rows(), kN);
        distintas = 0;
        for (long r = 1; r <= kN; ++r)
            if (g.TextMatrix(r, 1).toLongLong() != esperadas[size_t(r - 1)]) ++distintas;
        EXPECT_EQ(distintas, 0);
    }
}

KV_DB_TEST_SUITE(GridLotes);

} // namespace
