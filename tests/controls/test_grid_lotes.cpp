// The grid's batched fill on both engines: the first screen shown at once, the rest in batches of
// a page, every row once and in the statement's order (ties too), nothing left open on the
// connection between the batches nor anything that holds up a write, one finish, and a cancel
// that stops it.
#include "ControlsTestUtil.h"
#include "common/TestDb.h"
#include "controls/nGrid.h"

#include <QCoreApplication>

#include <cstdlib>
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
    // Runs the batches to the end; each time the window gets control back the connection holds
    // nothing unfinished.
    void terminar(nGrid& g)
    {
        for (int i = 0; i < 1000 && g.fillRunning(); ++i) {
            EXPECT_TRUE(cnn().unfinishedStatements().isEmpty()) << cnn().unfinishedStatements().join(QLatin1Char('|')).toStdString();
            QCoreApplication::processEvents();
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

KV_DB_TEST_SUITE(GridLotes);

} // namespace
