// The grid's batched fill of 50,000 rows × 84 columns (KV_BENCH_FILAS changes the rows), ordered
// by the key and, as a listing by name is, by a text column with no index: the time until the
// first rows show (the engine sorting every row first, for the second order), the time until the
// last, the longest event the window spends filling, the fill's own call included (the window
// answers nothing meanwhile), and the peak resident memory, beside the way it was read before,
// kept here as the baseline: the whole statement read into memory first (nRecordset::detach),
// then copied into the grid's cells, all in one event.
// Each run is a child process of its own so that its peak is its own; the table is written once,
// into an SQLite file and, when KRONVALE_TEST_PG is set, into a schema of that PostgreSQL
// database (dropped at the end). KV_BENCH_REPETICIONES (5) runs of each, alternating; medians,
// and the ratio of each figure to the baseline's. Each median also goes out on a line of its own,
// "FILA motor orden modo primera ultima evento pico", for a script to pair runs of two builds.
#include "bench/Hijo.h"
#include "controls/NewModule.h"
#include "controls/nGrid.h"
#include "core/Memoria.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

constexpr int kCols = 84;
const struct {
    const char* nombre;
    QString sql;
} kOrdenes[] = {
    {"clave", QStringLiteral("SELECT * FROM [EMPLEADOS] ORDER BY [C1]")},
    {"texto", QStringLiteral("SELECT * FROM [EMPLEADOS] ORDER BY [C3]")},
};

double picoMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0; // kilobytes on Linux
}

// One column in three a text, one a whole number, one an amount, as an employee file has.
QVariant valor(long fila, int col)
{
    switch (col % 3) {
    case 0: return QStringLiteral("TEXTO %1 DE LA FILA %2").arg(col).arg(fila);
    case 1: return qlonglong(fila * 31 + col);
    default: return fila * 0.25 + col;
    }
}

// PostgreSQL: the same values made by the server, in the schema given.
bool escribePostgres(nConnection& cnn, const QString& esquema, long filas)
{
    QStringList cols{QStringLiteral("[C1] INTEGER PRIMARY KEY")}, valores{QStringLiteral("g")};
    for (int c = 2; c <= kCols; ++c) {
        cols << QStringLiteral("[C%1] %2").arg(c).arg(c % 3 == 0 ? QStringLiteral("TEXT") : c % 3 == 1 ? QStringLiteral("BIGINT") : QStringLiteral("DOUBLE PRECISION"));
        valores << (c % 3 == 0 ? QStringLiteral("'TEXTO %1 DE LA FILA ' || g").arg(c)
                    : c % 3 == 1 ? QStringLiteral("g::bigint * 31 + %1").arg(c)
                                 : QStringLiteral("g * 0.25 + %1").arg(c));
    }
    return cnn.execute(QStringLiteral("CREATE SCHEMA ") + esquema) >= 0 && cnn.execute(QStringLiteral("SET search_path TO ") + esquema) >= 0
           && cnn.execute(QStringLiteral("CREATE TABLE [EMPLEADOS] (") + cols.join(QLatin1Char(',')) + QLatin1Char(')')) >= 0
           && cnn.execute(QStringLiteral("INSERT INTO [EMPLEADOS] SELECT ") + valores.join(QLatin1Char(','))
                          + QStringLiteral(" FROM generate_series(1, %1) AS g").arg(filas))
                  == filas
           && cnn.execute(QStringLiteral("ANALYZE [EMPLEADOS]")) >= 0;
}

bool abre(nConnection& cnn, const QString& donde)
{
    // An SQLite file, or "pg:" and the schema of the PostgreSQL database.
    if (!donde.startsWith(QLatin1String("pg:"))) return cnn.openSqlite(donde);
    return cnn.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")) && cnn.execute(QStringLiteral("SET search_path TO ") + donde.mid(3)) >= 0;
}

bool escribe(const QString& archivo, long filas)
{
    nConnection cnn;
    if (!cnn.openSqlite(archivo)) return false;
    QStringList cols{QStringLiteral("[C1] INTEGER PRIMARY KEY")}, marcas{QStringLiteral("?")};
    for (int c = 2; c <= kCols; ++c) {
        cols << QStringLiteral("[C%1] %2").arg(c).arg(c % 3 == 0 ? QStringLiteral("TEXT") : c % 3 == 1 ? QStringLiteral("INTEGER") : QStringLiteral("REAL"));
        marcas << QStringLiteral("?");
    }
    if (cnn.execute(QStringLiteral("CREATE TABLE [EMPLEADOS] (") + cols.join(QLatin1Char(',')) + QLatin1Char(')')) < 0) return false;
    const QString ins = QStringLiteral("INSERT INTO [EMPLEADOS] VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    cnn.beginTrans();
    for (long f = 1; f <= filas; ++f) {
        QVariantList v{qlonglong(f)};
        for (int c = 2; c <= kCols; ++c) v << valor(f, c);
        if (cnn.execute(ins, v) != 1) return false;
    }
    return cnn.commitTrans();
}

void columnas(nGrid& g)
{
    g.setCols(kCols);
    for (int c = 1; c <= kCols; ++c) g.setColAdoCampo(c, QStringLiteral("C%1").arg(c));
}

// The child: one fill; prints "primera_ms ultima_ms pico_mb antes_mb filas evento_ms".
int hijo(const QString& modo, const QString& archivo, int orden)
{
    const QString& kSql = kOrdenes[orden].sql;
    nConnection cnn;
    if (!abre(cnn, archivo)) return 2;
    NewModule::shared().gCnn = &cnn;
    nGrid g;
    g.resize(800, 600);
    columnas(g);
    const double antes = picoMb();
    QElapsedTimer t;
    double primera = 0, evento = 0;
    t.start();
    if (modo == QLatin1String("lotes")) {
        // The fill's call is an event of its own; the first rows show after it or after a later one.
        g.SQLFillGrid(kSql, true);
        evento = t.nsecsElapsed() / 1e6;
        if (g.Rows() > 0) primera = evento;
        QElapsedTimer e;
        while (g.fillRunning()) {
            e.start();
            QCoreApplication::processEvents();
            evento = std::max(evento, e.nsecsElapsed() / 1e6);
            if (primera == 0 && g.Rows() > 0) primera = t.nsecsElapsed() / 1e6;
        }
    } else {
        // before: every row read into memory, then the first shown, then the rest copied
        nRecordset rs = cnn.open(kSql);
        rs.detach();
        long f = 0;
        for (; !rs.eof(); rs.moveNext()) {
            ++f;
            if (f > g.Rows()) g.setRows(g.Rows() + 1000);
            for (int c = 1; c <= kCols; ++c) g.setTextMatrix(f, c, rs.value(c - 1));
            if (f == 1) primera = t.nsecsElapsed() / 1e6;
        }
        g.setRows(f);
    }
    const double ultima = t.nsecsElapsed() / 1e6;
    if (modo != QLatin1String("lotes")) evento = ultima;
    std::printf("%.1f %.1f %.1f %.1f %ld %.1f\n", primera, ultima, picoMb(), antes, g.Rows(), evento);
    std::fflush(stdout);
    NewModule::shared().gCnn = nullptr;
    return 0;
}

struct Medida {
    double primera = 0, ultima = 0, pico = 0, antes = 0;
    long filas = 0;
    double evento = 0;
    bool ok = false;
};

Medida corre(const QString& modo, const QString& archivo, int orden)
{
    Medida m;
    const QStringList v = kvbench::corridaHija(QCoreApplication::applicationFilePath(), {modo, archivo, QString::number(orden)}, 6);
    if (v.size() < 6) return m;
    m = {v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toLong(), v[5].toDouble(), true};
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    kv::ajustaMemoria(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--hijo") == 0)
        return hijo(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::clamp(std::atoi(argv[4]), 0, 1));

    const long filas = qEnvironmentVariableIntValue("KV_BENCH_FILAS") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_FILAS") : 50000;
    const int repeticiones =
        qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") : 5;
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("rejilla.db"));
    std::fprintf(stderr, "Escribiendo %ld filas de %d columnas...\n", filas, kCols);
    if (!escribe(archivo, filas)) {
        std::fprintf(stderr, "No se pudo escribir la tabla.\n");
        return 1;
    }
    struct Motor {
        const char* nombre;
        QString donde;
    };
    std::vector<Motor> motores{{"SQLite", archivo}};
    nConnection pg;
    const QString esquema = QStringLiteral("kv_bench_rejilla_%1").arg(QCoreApplication::applicationPid());
    if (!qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG")) {
        if (!pg.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")) || !escribePostgres(pg, esquema, filas)) {
            std::fprintf(stderr, "No se pudo escribir la tabla en PostgreSQL: %s\n", qPrintable(pg.lastError().description));
            return 1;
        }
        motores.push_back({"PostgreSQL", QStringLiteral("pg:") + esquema});
    }
    const auto limpia = [&] {
        if (pg.isOpen()) pg.execute(QStringLiteral("DROP SCHEMA ") + esquema + QStringLiteral(" CASCADE"));
    };
    const QStringList modos{QStringLiteral("antes"), QStringLiteral("lotes")};
    for (const Motor& motor : motores) {
        std::printf("%ld filas x %d columnas, %s, medianas de %d corridas\n", filas, kCols, motor.nombre, repeticiones);
        std::printf("%-26s %14s %14s %16s %12s %16s %8s\n", "", "primera fila ms", "ultima fila ms", "evento mas largo", "pico MB",
                    "pico - inicio MB", "filas");
        for (int o = 0; o < 2; ++o) {
            std::vector<std::vector<Medida>> m(2);
            for (int r = 0; r < repeticiones; ++r)
                for (int i = 0; i < 2; ++i) {
                    // (the order flipped each round)
                    const int k = r % 2 == 0 ? i : 1 - i;
                    m[size_t(k)].push_back(corre(modos[k], motor.donde, o));
                    if (!m[size_t(k)].back().ok) {
                        std::fprintf(stderr, "Falló la corrida %s.\n", qPrintable(modos[k]));
                        limpia();
                        return 1;
                    }
                }
            struct Fila {
                double primera, ultima, evento, pico, delta;
                long filas;
            } f[2];
            for (int i = 0; i < 2; ++i) {
                std::vector<double> a, b, c, d, e;
                for (const Medida& x : m[size_t(i)]) {
                    a.push_back(x.primera);
                    b.push_back(x.ultima);
                    c.push_back(x.pico);
                    d.push_back(x.pico - x.antes);
                    e.push_back(x.evento);
                }
                f[i] = {mediana(a), mediana(b), mediana(e), mediana(c), mediana(d), m[size_t(i)].front().filas};
            }
            std::printf("ORDER BY %s\n", kOrdenes[o].nombre);
            const char* nombres[] = {"antes (todo en memoria)", "lotes por pagina"};
            for (int i = 0; i < 2; ++i)
                std::printf("%-26s %14.1f %14.1f %16.1f %12.1f %16.1f %8ld\n", nombres[i], f[i].primera, f[i].ultima, f[i].evento, f[i].pico,
                            f[i].delta, f[i].filas);
            std::printf("%-26s %14.4f %14.2f %16.3f %12.2f %16.2f\n", "razon lotes / antes", f[1].primera / f[0].primera,
                        f[1].ultima / f[0].ultima, f[1].evento / f[0].evento, f[1].pico / f[0].pico, f[1].delta / f[0].delta);
            for (int i = 0; i < 2; ++i)
                std::printf("FILA %s %s %s %.1f %.1f %.1f %.1f\n", motor.nombre, kOrdenes[o].nombre, qPrintable(modos[i]), f[i].primera,
                            f[i].ultima, f[i].evento, f[i].pico);
            std::fflush(stdout);
        }
    }
    limpia();
    return 0;
}
