// The grid with 10,000 rows: filling, sorting by a header and by SortColumn, scrolling and
// painting the visible rows.
#include "controls/NewModule.h"
#include "controls/nGrid.h"
#include "controls/nHeader.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every benchmark here works on this many rows, and the two sorts and the scroll also use it as
// their upper bound.
constexpr long kRows = 10000;

// Rows and columns count from 1. The cell values are computed from the row number, so each run
// sorts and paints the same data.
void fill(nGrid& g, long rows)
{
    g.setReDraw(false);
    g.setCols(4);
    g.setColEditType(2, Colnumeros);
    g.setColEditType(3, ColFecha);
    g.setColMaxLength(2, 10.2);
    g.setRows(rows);
    for (long r = 1; r <= rows; ++r) {
        // 7919 shares no factor with 10,000, so the names are a shuffle without repeats: row 1
        // gets 7919, row 2 gets 5838, row 10,000 gets 0.
        g.setTextMatrix(r, 1, QStringLiteral("Empleado %1").arg((r * 7919) % rows));
        // Amounts run from 0 to 1249.75 (row 1 gets 4729 / 4 = 1182.25), and with 10,000 rows each
        // one occurs twice, so a sort meets ties.
        g.setTextMatrix(r, 2, double((r * 104729) % 5000) / 4.0);
        g.setTextMatrix(r, 3, QDate(2024, 1, 1).addDays(r % 365));
        g.setTextMatrix(r, 4, (r % 3) == 0);
    }
    g.setReDraw(true);
}

void BM_FillTextMatrix(benchmark::State& state)
{
    for (auto _ : state) {
        // Built inside the loop, so creating and destroying the grid counts in the time.
        nGrid g;
        fill(g, kRows);
        benchmark::DoNotOptimize(g.Rows());
    }
}
BENCHMARK(BM_FillTextMatrix)->Unit(benchmark::kMillisecond);

void BM_FillFromSql(benchmark::State& state)
{
    QTemporaryDir dir;
    nConnection cnn;
    cnn.openSqlite(dir.filePath(QStringLiteral("g.db")));
    cnn.execute(QStringLiteral("CREATE TABLE [T] ([K] INTEGER, [N] TEXT, [V] REAL)"));
    // One transaction for all the inserts; otherwise SQLite would commit each row by itself.
    cnn.beginTrans();
    for (long r = 1; r <= kRows; ++r)
        cnn.execute(QStringLiteral("INSERT INTO [T] VALUES (?, ?, ?)"), {qlonglong(r), QStringLiteral("N%1").arg(r), r * 0.5});
    cnn.commitTrans();
    NewModule::shared().gCnn = &cnn;
    for (auto _ : state) {
        nGrid g;
        g.setCols(3);
        g.setColAdoCampo(1, QStringLiteral("K"));
        g.setColAdoCampo(2, QStringLiteral("N"));
        g.setColAdoCampo(3, QStringLiteral("V"));
        g.SQLFillGrid(QStringLiteral("SELECT * FROM [T] ORDER BY [K]"), false);
        benchmark::DoNotOptimize(g.Rows());
    }
    // The shared pointer must not outlive the local connection.
    NewModule::shared().gCnn = nullptr;
}
BENCHMARK(BM_FillFromSql)->Unit(benchmark::kMillisecond);

// A header click: the text column, then the number column.
void BM_HeaderSort(benchmark::State& state)
{
    nGrid g;
    fill(g, kRows);
    int col = int(state.range(0));
    for (auto _ : state) {
        // The grid is filled once, so each later click starts from the order the previous one
        // left.
        emit g.header()->Click(col);
        benchmark::DoNotOptimize(g.TextMatrix(1, col));
    }
}
BENCHMARK(BM_HeaderSort)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SortColumn(benchmark::State& state)
{
    nGrid g;
    fill(g, kRows);
    bool asc = true;
    for (auto _ : state) {
        g.SortColumn(2, asc, 1, kRows);
        // Flipping the direction keeps a pass from sorting rows already in the order it asks for.
        asc = !asc;
    }
}
BENCHMARK(BM_SortColumn)->Unit(benchmark::kMillisecond);

// Scrolling one page and painting the visible rows off screen.
void BM_ScrollAndPaint(benchmark::State& state)
{
    nGrid g;
    g.resize(800, 600);
    g.Resize(); // a hidden widget gets no resize event
    fill(g, kRows);
    g.setFixCols(1);
    QImage img(g.surface()->size(), QImage::Format_ARGB32_Premultiplied);
    long pos = 0;
    for (auto _ : state) {
        // Wraps before the last page: with 25 visible rows, 9950 + 25 gives 0. The visible rows
        // must number fewer than kRows, or the divisor reaches zero.
        pos = (pos + g.RowsVisibles()) % (kRows - g.RowsVisibles());
        g.vScroll()->setValue(int(pos));
        QPainter p(&img);
        g.paintRows(p);
    }
}
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform on construction; a value already set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
