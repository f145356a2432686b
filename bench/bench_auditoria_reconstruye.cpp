// The first sign-in after an update rebuilds an audit log written before its numbered key: an
// SQLite company whose [MOVIMIENTOS AUDITORIA] holds a million rows of the older form (800
// employees, punches over a year, a few equal rows among them), timed from the sign-in's call
// to the rebuilt log. KV_BENCH_FILAS changes the number of rows (1000000).
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& dirAuditoria()
{
    static QTemporaryDir d;
    return d;
}

int filas()
{
    const int n = qEnvironmentVariableIntValue("KV_BENCH_FILAS");
    return n > 0 ? n : 1000000;
}

bool preparaLog(nConnection& c, int n)
{
    if (c.execute(QStringLiteral("DROP TABLE IF EXISTS [MOVIMIENTOS AUDITORIA]")) < 0
        || c.execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, "
                                    "Aud_Hora INTEGER, Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, "
                                    "Aud_Valido INTEGER, Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255))"))
               < 0)
        return false;
    if (!c.beginTrans()) return false;
    const QDateTime inicio(QDate(2025, 1, 1), QTime(6, 0));
    for (int i = 0; i < n; ++i) {
        // One row in a thousand repeats the one before it.
        const int k = i % 1000 == 999 ? i - 1 : i;
        const QDateTime t = inicio.addSecs(qint64(k / 800) * 1800);
        if (c.execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] VALUES (?, ?, 1, ?, 0, 1, 3, 1, ?, 'E', '')"),
                      {k % 800 + 1, Sql::fechaParam(t), t.time().hour() * 100 + t.time().minute(), Sql::fechaParam(t.date())})
            != 1) {
            c.rollbackTrans();
            return false;
        }
    }
    return c.commitTrans();
}

void BM_ReconstruyeAuditoria_SQLite(benchmark::State& state)
{
    kv::Registro r;
    kv::core::registrar(r);
    nConnection c;
    const int n = filas();
    if (!c.openSqlite(dirAuditoria().filePath(QStringLiteral("auditoria.db"))) || !preparaLog(c, n)) {
        state.SkipWithError("could not build the log");
        return;
    }
    double segundos = 0;
    int agregadas = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        agregadas = kv::schema::catalogue().addMissingColumns(c, QStringLiteral("MOVIMIENTOS AUDITORIA"));
        segundos = t.nsecsElapsed() / 1e9;
    }
    if (agregadas != 1) state.SkipWithError("the log was not rebuilt");
    state.counters["filas"] = n;
    state.counters["quedan"] = c.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toDouble();
    state.counters["segundos"] = segundos;
}
BENCHMARK(BM_ReconstruyeAuditoria_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirAuditoria().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
