// The attendance export to the web kiosk: the generator's 2,000 employees × 15 days of day rows
// built into the records body and posted to a loopback HTTP server, on SQLite and, when
// KRONVALE_TEST_PG is set, PostgreSQL. Medians of KV_BENCH_REPETICIONES runs (5), against two
// raw baselines: the plain read of the same rows and the same bytes posted as they are.
// KV_BENCH_EMPLEADOS changes the company size. The target on SQLite is under 3 seconds.
#include "attendance/RegistroAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "common/MiniHttp.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Http.h"
#include "core/JSON.h"
#include "core/Kiosko.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/ZonaHoraria.h"
#include "core/tConfigEmpresa.h"
#include "devices/RegistroDevices.h"
#include "devices/kiosko/ExportaChecadasKiosko.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

QTemporaryDir& dirExp()
{
    static QTemporaryDir d;
    return d;
}

const QDate kExpInicio(2024, 3, 4);
constexpr int kExpDias = 15;

int expRepeticiones()
{
    const int n = qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES");
    return n > 0 ? n : 5;
}

double expMediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Fifteen days of day rows per employee: a rest day without a row each week (filled by the
// export), and a late entry every fifth day so lateness and overtime are worked out.
bool expDiasProcesados(nConnection& cnn, int empleados)
{
    return kv::inTransaction(cnn, [&] {
        for (long n = 1; n <= empleados; ++n)
            for (int d = 0; d < kExpDias; ++d) {
                if ((d + n) % 7 == 6) continue;
                const int entrada = (d + n) % 5 == 0 ? 8151 : 7551;
                if (cnn.execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, "
                                               "REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2) VALUES (?, ?, 1, ?, 14001, 15001, 18301)"),
                                {Sql::fechaParam(kExpInicio.addDays(d)), qlonglong(n), entrada}) < 0)
                    return false;
            }
        return true;
    });
}

// The raw read: the export's own rows, every column touched once.
long expLecturaCruda(const QDate& ini, const QDate& fin)
{
    nRecordset rs = kv::cnn().open(
        QStringLiteral("SELECT EM.*, RM.* FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] "
                       "WHERE REG_FCH BETWEEN ? AND ?) AS RM ON RM.REG_EMPCVE = EM.NTRAB ORDER BY EM.NTRAB, RM.REG_FCH"),
        {Sql::fechaParam(ini), Sql::fechaParam(fin)});
    long filas = 0;
    for (; !rs.eof(); rs.moveNext()) {
        for (int c = 0; c < rs.fieldCount(); ++c) benchmark::DoNotOptimize(rs.value(c));
        ++filas;
    }
    return filas;
}

void exportacionKio(benchmark::State& state, int provider)
{
    kvbench::BaseBench base;
    nConnection& cnn = base.cnn;
    const int empleados = kvbench::empleadosDeBench(2000);
    bool ok = kvbench::preparaBase(base, provider, dirExp().path(), QStringLiteral("kioexp"), empleados, [](kv::Registro& r) {
        kv::personnel::registrar(r);
        kv::attendance::registrar(r);
        kv::devices::registrar(r);
    });
    // The kiosk service: answers "0,<records>" as the service counts them (every record new), so
    // the client parses a real answer.
    kvtest::MiniHttp servidor;
    servidor.responderCon([](const kvtest::MiniHttp::Peticion& p) {
        return qMakePair(200, "0," + QByteArray::number(p.cuerpo.count("\"Fecha\"")));
    });
    if (ok) {
        ok = expDiasProcesados(cnn, empleados) && RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), servidor.url())
             && RutinasAsistencia::RegisterPut(QStringLiteral("NOM_EMP"), QStringLiteral("EMPRESA DE PRUEBA"));
        ConfigEmpresa().Leer(true);
    }
    QStringList avisos;
    kv::setMsgBoxAnswerer([&](const QString& t, int, const QString&) {
        avisos << t;
        return 1;
    });
    if (!ok) {
        state.SkipWithError("engine not available");
    } else {
        const QDate fin = kExpInicio.addDays(kExpDias - 1);
        std::vector<double> exporta, armado, escrito, lectura, envio;
        long registros = 0, filas = 0;
        QString linea;
        for (auto _ : state) {
            for (int i = 0; i < expRepeticiones(); ++i) {
                kv::kiosko::ExportaChecadas e;
                e.hoy = fin;
                e.log = [&](const QString& l) { avisos << l; };
                QElapsedTimer t;
                t.start();
                linea = e.ExportaChecadasAKiosko(0, kExpInicio, fin);
                exporta.push_back(t.nsecsElapsed() / 1e9);
                registros = e.conteo().nuevos;

                // The same body built alone, written as JSON, then its bytes posted raw.
                JSON::Dict cuerpo;
                QDate hasta = fin;
                t.restart();
                e.armaJsonChecadasKronvale(0, kExpInicio, hasta, cuerpo);
                armado.push_back(t.nsecsElapsed() / 1e9);
                t.restart();
                const QByteArray json = JSON::ToJson(QVariant::fromValue(cuerpo)).toUtf8();
                escrito.push_back(t.nsecsElapsed() / 1e9);
                t.restart();
                const kv::http::Response resp = kv::http::post(kv::Kiosko::direccion(QStringLiteral("ChecadasKronvaleAdd"), false),
                                                               json, kv::http::kJson);
                envio.push_back(t.nsecsElapsed() / 1e9);
                if (resp.status != 200) state.SkipWithError("the loopback server did not answer");

                t.restart();
                filas = expLecturaCruda(kExpInicio, fin);
                lectura.push_back(t.nsecsElapsed() / 1e9);
            }
        }
        const double base = expMediana(lectura) + expMediana(envio);
        state.counters["registros"] = double(registros);
        state.counters["filas_leidas"] = double(filas);
        state.counters["MB_enviados"] = (servidor.peticiones().isEmpty() ? 0 : servidor.peticiones().constLast().cuerpo.size()) / 1e6;
        state.counters["exporta_s"] = expMediana(exporta);
        state.counters["armado_s"] = expMediana(armado);
        state.counters["json_s"] = expMediana(escrito);
        state.counters["lectura_cruda_s"] = expMediana(lectura);
        state.counters["envio_crudo_s"] = expMediana(envio);
        state.counters["veces_base"] = base > 0 ? expMediana(exporta) / base : 0;
        state.counters["registros_por_segundo"] = expMediana(exporta) > 0 ? registros / expMediana(exporta) : 0;
        state.SetLabel(linea.simplified().toStdString());
    }
    kv::setMsgBoxAnswerer({});
    kvbench::cierraBase(base);
}

void BM_KioskoExporta_SQLite(benchmark::State& s) { exportacionKio(s, nProviderSqlite); }
BENCHMARK(BM_KioskoExporta_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_KioskoExporta_PostgreSQL(benchmark::State& s) { exportacionKio(s, nProviderPostgres); }
BENCHMARK(BM_KioskoExporta_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirExp().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
