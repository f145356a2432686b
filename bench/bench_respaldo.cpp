// Backup and restore of the generator's company (2,000 employees, three months of placed
// punches), each beside plain gzip / gunzip of the same data in the same repetition: the backup
// against gzip of the database file (or the server's archive) it holds, the restore against
// gunzip of that gzip. The medians of KV_BENCH_VECES repetitions (5) and their ratios; the targets
// are a backup within 1.5x gzip and a restore within 3x gunzip. SQLite, and PostgreSQL when
// KRONVALE_TEST_PG is set (pg_dump / pg_restore). A server's archive is already compressed, so
// there the floor is the server's own tools on the same schema: pg_dump plus gzip of its archive,
// and gunzip plus pg_restore of it into an empty database. KV_BENCH_EMPLEADOS changes the company
// size.
#include "BaseMantenimiento.h"
#include "Comparacion.h"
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
#include <algorithm>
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

double mediana(QList<double> v)
{
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

void respaldo(benchmark::State& state, int provider)
{
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    const int empleados = kvbench::empleadosDeBench(2000);
    const int veces = qMax(1, qEnvironmentVariableIntValue("KV_BENCH_VECES") ? qEnvironmentVariableIntValue("KV_BENCH_VECES") : 5);
    kvbench::BaseBench b;
    if (!preparaMantenimiento(state, b, provider, dirRespaldo().path(), QStringLiteral("respaldo"), empleados)) return;
    const qint64 filas = b.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toLongLong();

    const QString destino = destinoRespaldo(dirRespaldo().filePath(QStringLiteral("respaldo.gz")));
    const QString unido = dirRespaldo().filePath(QStringLiteral("leido.gz"));
    const QString copia = dirRespaldo().filePath(QStringLiteral("copia"));
    const QString comprimida = copia + QStringLiteral(".gz");
    QList<double> tRespaldo, tRecupera, tGzip, tGunzip, tDump, tRestore;
    const bool pg = provider == nProviderPostgres;
    const ServidorPg servidor = pg ? servidorDe(b.cnn, QString()) : ServidorPg();
    ServidorPg vacia = servidor;
    vacia.base = QStringLiteral("kvbench_restore_%1").arg(QCoreApplication::applicationPid());
    const QString archivo = dirRespaldo().filePath(QStringLiteral("archivo.dump"));
    const QString esquema = QLatin1Char('"') + servidor.esquema + QLatin1Char('"');
    QString error;
    qint64 bytes = 0, datos = 0;
    bool ok = true;
    PeticionRespaldo pideRespaldo;
    pideRespaldo.destino = destino;
    pideRespaldo.empresa = QStringLiteral("Bench");
    PeticionRecupera pideRecupera;
    pideRecupera.respaldo = destino;
    pideRecupera.empresa = QStringLiteral("Bench");
    for (auto _ : state) {
        for (int vez = 0; vez < veces && ok; ++vez) {
            QFile::remove(destino);
            tRespaldo << segundosDe([&] { return RealizaRespaldo(b.cnn, pideRespaldo).completo; }, ok);
            bytes = QFileInfo(destino).size();
            // The data the backup holds, unpacked: the file plain gzip compresses.
            EncabezadoRespaldo e;
            ok = UneVolumenes(destino, unido, e, provider) && kv::gzip::decompressFile(unido, copia, qint64(1) << 36).isEmpty() && ok;
            datos = QFileInfo(copia).size();
            tRecupera << segundosDe([&] { return RealizaRecuperacion(b.cnn, pideRecupera).ok; }, ok);
            QFile::remove(comprimida);
            tGzip << segundosDe([&] { return kv::gzip::compressFile(copia, comprimida).isEmpty(); }, ok);
            QFile::remove(copia);
            tGunzip << segundosDe([&] { return kv::gzip::decompressFile(comprimida, copia, qint64(1) << 36).isEmpty(); }, ok);
            if (!pg) continue;
            // The server's tools alone: the archive the backup makes, compressed as it is kept;
            // then unpacked and restored into an empty database.
            QFile::remove(archivo);
            QFile::remove(comprimida);
            tDump << segundosDe([&] {
                return correClientePg(QStringLiteral("pg_dump"),
                                      {QStringLiteral("-Fc"), QStringLiteral("-n"), esquema,
                                       QStringLiteral("--exclude-table-data=") + esquema + QStringLiteral(".\"usuarios locks\""),
                                       QStringLiteral("-f"), archivo},
                                      servidor, error)
                       && kv::gzip::compressFile(archivo, comprimida).isEmpty();
            }, ok);
            QFile::remove(archivo);
            b.cnn.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + vacia.base);
            ok = b.cnn.execute(QStringLiteral("CREATE DATABASE ") + vacia.base) >= 0 && ok;
            tRestore << segundosDe([&] {
                return kv::gzip::decompressFile(comprimida, archivo, qint64(1) << 36).isEmpty()
                       && correClientePg(QStringLiteral("pg_restore"), {QStringLiteral("--no-owner"), QStringLiteral("-d"), vacia.base, archivo}, vacia, error);
            }, ok);
            b.cnn.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + vacia.base);
        }
    }
    if (!ok) state.SkipWithError(error.isEmpty() ? "a step failed" : qPrintable(error));
    const double respaldo = mediana(tRespaldo), recupera = mediana(tRecupera), gzip = mediana(tGzip), gunzip = mediana(tGunzip);
    state.counters["veces"] = double(tRespaldo.size());
    state.counters["filas_dia"] = double(filas);
    state.counters["datos_kb"] = double(datos / 1024);
    state.counters["respaldo_kb"] = double(bytes / 1024);
    anotaComparacion(state, "respaldo_s", respaldo, "gzip_s", gzip, "respaldo_vs_gzip");
    anotaComparacion(state, "recupera_s", recupera, "gunzip_s", gunzip, "recupera_vs_gunzip");
    if (pg) {
        anotaComparacion(state, "respaldo_s", respaldo, "pg_dump_gzip_s", mediana(tDump), "respaldo_vs_pg_dump");
        anotaComparacion(state, "recupera_s", recupera, "gunzip_pg_restore_s", mediana(tRestore), "recupera_vs_pg_restore");
    }
    kvbench::cierraBase(b);
    kv::setMsgBoxAnswerer(nullptr);
    for (const QString& f : {destino, unido, copia, comprimida, archivo})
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
