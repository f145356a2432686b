// What the grid's first screen costs besides its rows, on a table of 50,000 rows × 84 columns
// (KV_BENCH_FILAS changes the rows): on PostgreSQL, ordered by a text column with no index (the
// server sorts every row before the first), the time a window takes to close the grid while the
// server still sorts, and the processor time the window spends until the first rows show; on
// SQLite, ordered by the key, the time until the first screen shows (within the fill's call).
// Each figure comes from child processes, KV_BENCH_REPETICIONES (7) of each, medians. With
// KV_BENCH_OTRO naming this bench built from other sources, its children alternate with this
// build's and both medians are printed: "before" and "after" in one run.
#include "bench/Hijo.h"
#include "controls/NewModule.h"
#include "controls/nGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

constexpr int kCols = 84;

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

QString tipo(int c, bool pg)
{
    return c % 3 == 0 ? QStringLiteral("TEXT") : c % 3 == 1 ? (pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER"))
                                                            : (pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"));
}

// The same values on both engines, made by a statement of each.
bool escribe(nConnection& cnn, long filas, bool pg)
{
    QStringList cols{QStringLiteral("[C1] INTEGER PRIMARY KEY")}, valores{QStringLiteral("g")};
    for (int c = 2; c <= kCols; ++c) {
        cols << QStringLiteral("[C%1] %2").arg(c).arg(tipo(c, pg));
        valores << (c % 3 == 0 ? QStringLiteral("'TEXTO %1 DE LA FILA ' || g").arg(c)
                    : c % 3 == 1 ? QStringLiteral("g * 31 + %1").arg(c)
                                 : QStringLiteral("g * 0.25 + %1").arg(c));
    }
    const QString serie = pg ? QStringLiteral(" FROM generate_series(1, %1) AS g").arg(filas)
                             : QStringLiteral(" FROM (WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                              "SELECT g FROM s)")
                                   .arg(filas);
    return cnn.execute(QStringLiteral("CREATE TABLE [EMPLEADOS] (") + cols.join(QLatin1Char(',')) + QLatin1Char(')')) >= 0
           && cnn.execute(QStringLiteral("INSERT INTO [EMPLEADOS] SELECT ") + valores.join(QLatin1Char(',')) + serie) == filas
           && cnn.execute(QStringLiteral("ANALYZE [EMPLEADOS]")) >= 0;
}

bool abre(nConnection& cnn, const QString& donde)
{
    if (!donde.startsWith(QLatin1String("pg:"))) return cnn.openSqlite(donde);
    return cnn.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")) && cnn.execute(QStringLiteral("SET search_path TO ") + donde.mid(3)) >= 0;
}

void columnas(nGrid& g)
{
    g.setCols(kCols);
    for (int c = 1; c <= kCols; ++c) g.setColAdoCampo(c, QStringLiteral("C%1").arg(c));
}

// The child, one case: prints its figure.
int hijo(const QString& caso, const QString& donde)
{
    nConnection cnn;
    if (!abre(cnn, donde)) return 2;
    NewModule::shared().gCnn = &cnn;
    const QString porTexto = QStringLiteral("SELECT * FROM [EMPLEADOS] ORDER BY [C3]");
    double cifra = 0;
    if (caso == QLatin1String("cierre")) {
        // closed as soon as the fill started: the server is still sorting
        auto* g = new nGrid;
        g->resize(800, 600);
        columnas(*g);
        g->SQLFillGrid(porTexto, true);
        if (!g->fillRunning()) return 3;
        QElapsedTimer t;
        t.start();
        delete g;
        cifra = t.nsecsElapsed() / 1e6;
    } else if (caso == QLatin1String("cpu")) {
        // the window's own processor time until the first rows show, its event loop idle between
        nGrid g;
        g.resize(800, 600);
        columnas(g);
        QEventLoop bucle;
        QObject::connect(&g, &nGrid::SQLFillAsincPause, &bucle, &QEventLoop::quit);
        QObject::connect(&g, &nGrid::SQLFillAsincFinish, &bucle, &QEventLoop::quit);
        const double antes = cpuMs();
        g.SQLFillGrid(porTexto, true);
        if (g.Rows() == 0 && g.fillRunning()) bucle.exec();
        cifra = cpuMs() - antes;
        if (g.Rows() == 0) return 3;
    } else {
        // the key's order: the time until the first screen, many fills
        nGrid g;
        g.resize(800, 600);
        columnas(g);
        constexpr int kVeces = 200;
        qint64 ns = 0;
        for (int i = 0; i < kVeces; ++i) {
            QElapsedTimer t;
            t.start();
            g.SQLFillGrid(QStringLiteral("SELECT * FROM [EMPLEADOS] ORDER BY [C1]"), true);
            while (g.Rows() == 0 && g.fillRunning()) QCoreApplication::processEvents();
            ns += t.nsecsElapsed();
            if (g.Rows() == 0) return 3;
            g.CancelFillAsinc();
            while (g.fillRunning()) QCoreApplication::processEvents();
        }
        cifra = ns / 1e3 / kVeces;
    }
    std::printf("%.3f\n", cifra);
    std::fflush(stdout);
    NewModule::shared().gCnn = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--hijo") == 0) return hijo(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const long filas = qEnvironmentVariableIntValue("KV_BENCH_FILAS") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_FILAS") : 50000;
    const int repeticiones =
        qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") : 7;
    QStringList programas{QCoreApplication::applicationFilePath()};
    if (!qEnvironmentVariableIsEmpty("KV_BENCH_OTRO")) programas.prepend(qEnvironmentVariable("KV_BENCH_OTRO"));
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("rejilla.db"));
    {
        nConnection lite;
        if (!lite.openSqlite(archivo) || !escribe(lite, filas, false)) {
            std::fprintf(stderr, "No se pudo escribir la tabla.\n");
            return 1;
        }
    }
    nConnection pg;
    const QString esquema = QStringLiteral("kv_bench_primera_%1").arg(QCoreApplication::applicationPid());
    const bool hayPg = !qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG");
    if (hayPg
        && (!pg.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")) || pg.execute(QStringLiteral("CREATE SCHEMA ") + esquema) < 0
            || pg.execute(QStringLiteral("SET search_path TO ") + esquema) < 0 || !escribe(pg, filas, true))) {
        std::fprintf(stderr, "No se pudo escribir la tabla en PostgreSQL: %s\n", qPrintable(pg.lastError().description));
        return 1;
    }
    struct Caso {
        const char* nombre;
        const char* descripcion;
        QString donde;
    };
    std::vector<Caso> casos{{"primera", "SQLite, orden de la clave: hasta la primera pantalla, us", archivo}};
    if (hayPg) {
        casos.push_back({"cierre", "PostgreSQL, orden sin indice: cerrar mientras ordena, ms", QStringLiteral("pg:") + esquema});
        casos.push_back({"cpu", "PostgreSQL, orden sin indice: CPU hasta la primera fila, ms", QStringLiteral("pg:") + esquema});
    }
    int fallas = 0;
    std::printf("%ld filas x %d columnas, medianas de %d corridas\n", filas, kCols, repeticiones);
    for (const Caso& c : casos) {
        std::vector<std::vector<double>> cifras(size_t(programas.size()));
        for (int r = 0; r < repeticiones; ++r)
            for (int i = 0; i < programas.size(); ++i) {
                const int k = r % 2 == 0 ? i : int(programas.size()) - 1 - i; // the order flipped each round
                QString falla;
                const QStringList v = kvbench::corridaHija(programas[k], {QString::fromLatin1(c.nombre), c.donde}, 1, &falla);
                if (v.isEmpty()) {
                    std::fprintf(stderr, "Falló %s (%s): %s\n", c.nombre, qPrintable(programas[k]), qPrintable(falla));
                    ++fallas;
                    continue;
                }
                cifras[size_t(k)].push_back(v[0].toDouble());
            }
        std::printf("%-60s", c.descripcion);
        for (auto& v : cifras) std::printf(" %10.3f", v.empty() ? -1.0 : mediana(v));
        std::printf("\n");
        std::fflush(stdout);
    }
    if (hayPg) pg.execute(QStringLiteral("DROP SCHEMA ") + esquema + QStringLiteral(" CASCADE"));
    return fallas == 0 ? 0 : 1;
}
