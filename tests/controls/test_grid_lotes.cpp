// The grid's batched fill on both engines: the first screen shown at once, the rest in batches,
// every row once and in the statement's order, nothing left open on the connection between the
// batches, one finish, and a cancel that stops it.
#include "ControlsTestUtil.h"
#include "common/TestDb.h"
#include "controls/nGrid.h"

#include <QCoreApplication>

#include <cstdlib>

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

// Each page runs the statement again and steps over the rows before it, so the pages must grow
// with what is read: pages of a fixed size make the fill quadratic in the rows (20 pages of 1000
// here, each sorting the whole statement again).
TEST_P(GridLotes, PagesGrowSoALongStatementRunsAFewTimesOnly)
{
    constexpr long kMuchas = 20000;
    nGrid g;
    columnas(g);
    int pausas = 0;
    QObject::connect(&g, &nGrid::SQLFillAsincPause, [&pausas] { ++pausas; });
    g.SQLFillGrid(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                                 "SELECT k AS [K], 'N' || k AS [N] FROM n ORDER BY k DESC")
                      .arg(kMuchas),
                  true);
    terminar(g);
    ASSERT_EQ(g.Rows(), kMuchas);
    long desordenadas = 0;
    for (long r = 1; r <= g.Rows(); ++r)
        if (g.TextMatrix(r, 1).toLongLong() != kMuchas + 1 - r) ++desordenadas;
    EXPECT_EQ(desordenadas, 0);
    EXPECT_LE(pausas, 6);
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
