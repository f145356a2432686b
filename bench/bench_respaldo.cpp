// Backup and restore of the generator's company (2,000 employees, three months of placed
// punches): the backup with its read-back (join and unpack of the volumes) and the restore, each
// beside plain gzip / gunzip of the same database file, with their ratios. SQLite, and
// PostgreSQL when KRONVALE_TEST_PG is set (pg_dump / pg_restore). The target on SQLite is under
// 15 seconds for each. KV_BENCH_EMPLEADOS changes the company size.
#include "BaseMantenimiento.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Gzip.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/ZonaHoraria.h"
#include "maintenance/RecuperaEmpresa.h"
#include "maintenance/RespaldoEmpresa.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
using namespace kv::maintenance;

QTemporaryDir& dirRespaldo()
{
    static QTemporaryDir d;
    return d;
}

double segundosDe(const std::function<bool()>& fn, bool& ok)
{
    QElapsedTimer t;
    t.start();
    ok = fn() && ok;
    return double(t.nsecsElapsed()) / 1e9;
}

void respaldo(benchmark::State& state, int provider)
{
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    const int empleados = kvbench::empleadosDeBench(2000);
    kvbench::BaseBench b;
    if (!preparaMantenimiento(state, b, provider, dirRespaldo().path(), QStringLiteral("respaldo"), empleados)) return;
    const qint64 filas = b.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toLongLong();

    const QString destino = destinoRespaldo(dirRespaldo().filePath(QStringLiteral("respaldo.gz")));
    const QString unido = dirRespaldo().filePath(QStringLiteral("leido.gz"));
    const QString copia = dirRespaldo().filePath(QStringLiteral("copia"));
    double tRespaldo = 0, tLectura = 0, tRecupera = 0, tGzip = 0, tGunzip = 0;
    qint64 bytes = 0;
    bool ok = true;
    for (auto _ : state) {
        QFile::remove(destino);
        tRespaldo = segundosDe(
            [&] {
                PeticionRespaldo p;
                p.destino = destino;
                p.empresa = QStringLiteral("Bench");
                return RealizaRespaldo(b.cnn, p).completo;
            },
            ok);
        bytes = QFileInfo(destino).size();
        tLectura = segundosDe(
            [&] {
                EncabezadoRespaldo e;
                return UneVolumenes(destino, unido, e, provider)
                       && kv::gzip::decompressFile(unido, copia, qint64(1) << 36).isEmpty();
            },
            ok);
        tRecupera = segundosDe(
            [&] {
                PeticionRecupera p;
                p.respaldo = destino;
                p.empresa = QStringLiteral("Bench");
                return RealizaRecuperacion(b.cnn, p).ok;
            },
            ok);
        // The same bytes through plain gzip and gunzip.
        QFile::remove(copia + QStringLiteral(".gz"));
        tGzip = segundosDe([&] { return kv::gzip::compressFile(copia, copia + QStringLiteral(".gz")).isEmpty(); }, ok);
        QFile::remove(copia);
        tGunzip = segundosDe([&] { return kv::gzip::decompressFile(copia + QStringLiteral(".gz"), copia, qint64(1) << 36).isEmpty(); }, ok);
    }
    if (!ok) state.SkipWithError("a step failed");
    state.counters["filas_dia"] = double(filas);
    state.counters["respaldo_kb"] = double(bytes / 1024);
    state.counters["respaldo_s"] = tRespaldo;
    state.counters["lectura_s"] = tLectura;
    state.counters["recupera_s"] = tRecupera;
    state.counters["gzip_s"] = tGzip;
    state.counters["gunzip_s"] = tGunzip;
    state.counters["respaldo_y_lectura_vs_gzip"] = tGzip > 0 ? (tRespaldo + tLectura) / tGzip : 0;
    state.counters["recupera_vs_gunzip"] = tGunzip > 0 ? tRecupera / tGunzip : 0;
    kvbench::cierraBase(b);
    kv::setMsgBoxAnswerer(nullptr);
    for (const QString& f : {destino, unido, copia, copia + QStringLiteral(".gz")})
        QFile::remove(f);
}

void BM_Respaldo_SQLite(benchmark::State& s) { respaldo(s, nProviderSqlite); }
BENCHMARK(BM_Respaldo_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_Respaldo_PostgreSQL(benchmark::State& s) { respaldo(s, nProviderPostgres); }
BENCHMARK(BM_Respaldo_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirRespaldo().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
