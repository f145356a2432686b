// Overtime accumulated as time for time on the generator's company: one fortnight of placed
// punches, every finished day authorised one hour, then the period's report with the crediting
// of every authorised hour (annual balances, one movement per day, the period record, in one
// transaction). Reported as seconds of the run and days credited per second, on SQLite and,
// when KRONVALE_TEST_PG is set, PostgreSQL. KV_BENCH_EMPLEADOS changes the company size (2000).
#include "attendance/AcumulaSaldos.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

int empleados() { return kvbench::empleadosDeBench(2000); }

void acumula(benchmark::State& state, int provider)
{
    // Messages are answered as nobody is there; the employees without a hire movement are listed, not shown.
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    sPrinter::setPreviewHandler([](sPrinter&) {});
    kvbench::BaseBench e;
    if (!kvbench::preparaBase(e, provider, tempDir().path(), QStringLiteral("acumula"), empleados())) {
        state.SkipWithError("engine not available or catalogues not written");
        kvbench::cierraBase(e);
        return;
    }
    kvbench::Empresa emp;
    emp.empleados = empleados();
    emp.inicio = QDate(2024, 3, 1);
    emp.dias = 15;
    kvbench::colocaChecadas(kvbench::checadas(emp));
    // Everyone on the fortnightly payroll; every finished day one authorised hour.
    e.cnn.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 2001"));
    e.cnn.execute(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_HEHORAS = 1 WHERE REG_SALIDA2 > 0"));
    e.cnn.execute(QStringLiteral("DELETE FROM [CATALOGO PERIODOS] WHERE IPTIPO = 2 AND IPNO = 5"));
    e.cnn.execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (2, 5, "
                                 "'QUINCENA 5 DE 2024', 3, ?, ?)"),
                  {Sql::fechaParam(QDate(2024, 3, 1)), Sql::fechaParam(QDate(2024, 3, 15))});
    ConfigEmpresa().Leer(true);
    ConfigEmpresa().IGEANO = 2024;
    ConfigEmpresa().HEX_HCAP = 1;
    double segundos = 0, dias = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* t : {"SALDOS ANUALES", "MOVIMIENTOS DE HORAS CONSUMIDAS", "HISTORICO DE PERIODOS SALDOS"})
            e.cnn.execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        state.ResumeTiming();
        AcumulaSaldos::Parametros par;
        par.tipo = 2;
        par.periodo = 5; // 1 to 15 March
        par.acumular = true;
        sPrinter p;
        QElapsedTimer t;
        t.start();
        const AcumulaSaldos::Resultado r = AcumulaSaldos::Reporte(p, par);
        segundos = t.nsecsElapsed() / 1e9;
        if (!r.acumulado) state.SkipWithError("nothing accumulated");
        dias = r.porAcumular;
    }
    state.counters["empleados"] = emp.empleados;
    state.counters["dias_acreditados"] = dias;
    // The days the placement left finished (and so authorised): the same on both engines.
    state.counters["dias_autorizados"] =
        e.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_HEHORAS > 0 AND REG_FCH BETWEEN ? AND ?"),
                     {Sql::fechaParam(QDate(2024, 3, 1)), Sql::fechaParam(QDate(2024, 3, 15))})
            .toDouble();
    state.counters["segundos"] = segundos;
    state.counters["dias_por_s"] = segundos > 0 ? dias / segundos : 0;
    sPrinter::setPreviewHandler({});
    kvbench::cierraBase(e);
}

void BM_Acumula_Quincena_SQLite(benchmark::State& s) { acumula(s, nProviderSqlite); }
void BM_Acumula_Quincena_PostgreSQL(benchmark::State& s) { acumula(s, nProviderPostgres); }

} // namespace

BENCHMARK(BM_Acumula_Quincena_SQLite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Acumula_Quincena_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    // The report is laid out with the application's fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
