// Table export to comma-separated text and its replace import, on the generator's company (2,000
// employees and three months of placed punches; KV_BENCH_EMPLEADOS changes the size): the day
// rows [REGISTRO MOVIMIENTOS] exported and read back, each beside its raw yardstick on the same
// connection (a plain read of every value of the rows; a bulk insert of the same rows, prepared
// and in one transaction). Three runs of each, medians in seconds and the ratios; SQLite, and
// PostgreSQL when KRONVALE_TEST_PG names a server. Target: under 5 s each on SQLite.
#include "Comparacion.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/ZonaHoraria.h"
#include "maintenance/ImportaTexto.h"
#include "maintenance/RegistroMaintenance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>

namespace {
using namespace kv::maintenance;

const QString kDias = QStringLiteral("REGISTRO MOVIMIENTOS");

QTemporaryDir& dirImporta()
{
    static QTemporaryDir d;
    return d;
}

double mediana(const std::function<void()>& antes, const std::function<bool()>& paso, bool& ok)
{
    QList<double> t;
    for (int i = 0; i < 3; ++i) {
        if (antes) antes();
        QElapsedTimer r;
        r.start();
        ok = paso() && ok;
        t << r.nsecsElapsed() / 1e9;
    }
    std::sort(t.begin(), t.end());
    return t.at(1);
}

void importa(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!kvbench::preparaBase(e, provider, dirImporta().path(), QStringLiteral("importa"), kvbench::empleadosDeBench(2000),
                              [](kv::Registro& r) { kv::maintenance::registrar(r); })) {
        state.SkipWithError("engine not available or catalogues not written");
        kvbench::cierraBase(e);
        return;
    }
    kvbench::Empresa emp;
    emp.empleados = kvbench::empleadosDeBench(2000);
    emp.inicio = QDate(2024, 3, 1);
    emp.dias = 92;
    kvbench::colocaChecadas(kvbench::checadas(emp));
    nConnection& c = e.cnn;
    const qint64 filas = c.scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toLongLong();
    const QList<ColumnaTexto> cols = columnasDeTabla(c, kDias);
    const QString archivo = dirImporta().filePath(QStringLiteral("dias.csv"));

    // The rows in memory, for the bulk insert.
    QList<QVariantList> memoria;
    {
        nRecordset rs = c.open(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS]"));
        for (; !rs.eof(); rs.moveNext()) {
            QVariantList v;
            for (int i = 0; i < rs.fieldCount(); ++i) v << rs.value(i);
            memoria << v;
        }
    }
    QStringList nombres, marcas;
    for (const ColumnaTexto& col : cols) {
        nombres << QLatin1Char('[') + col.nombre + QLatin1Char(']');
        marcas << QStringLiteral("?");
    }
    const QString insercion = QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (") + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                              + marcas.join(QLatin1Char(',')) + QLatin1Char(')');

    bool ok = filas > 0;
    double exporta = 0, lee = 0, importa = 0, inserta = 0;
    for (auto _ : state) {
        exporta = mediana({}, [&] { return ExportaTabla(c, kDias, archivo).exportados == filas; }, ok);
        lee = mediana({},
                      [&] {
                          qint64 n = 0, largo = 0;
                          nRecordset rs = c.open(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS]"));
                          for (; !rs.eof(); rs.moveNext(), ++n)
                              for (int i = 0; i < rs.fieldCount(); ++i) largo += rs.value(i).toString().size();
                          return n == filas && largo > 0;
                      },
                      ok);
        importa = mediana({},
                          [&] {
                              ImportaTexto imp(c);
                              ImportaTexto::Opciones op;
                              op.tabla = kDias;
                              op.archivo = archivo;
                              return imp.Importar(op).importados == filas;
                          },
                          ok);
        inserta = mediana([&] { c.execute(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]")); },
                          [&] {
                              bool bien = c.beginTrans();
                              for (const QVariantList& v : memoria) bien = c.execute(insercion, v) == 1 && bien;
                              return c.commitTrans() && bien;
                          },
                          ok);
    }
    if (!ok) state.SkipWithError("a run did not move every row");
    state.counters["filas"] = double(filas);
    anotaComparacion(state, "exporta_s", exporta, "lectura_s", lee, "razon_exporta");
    anotaComparacion(state, "importa_s", importa, "insercion_s", inserta, "razon_importa");
    kvbench::cierraBase(e);
}

void BM_Importa_SQLite(benchmark::State& s) { importa(s, nProviderSqlite); }
void BM_Importa_PostgreSQL(benchmark::State& s) { importa(s, nProviderPostgres); }

} // namespace

BENCHMARK(BM_Importa_SQLite)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Importa_PostgreSQL)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria();
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", dirImporta().path().toUtf8());
    // Nobody answers: the replace question is taken as accepted, the rest by their default.
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) {
        return (flags & 7) == kv::vbOKCancel ? kv::vbOK : kv::defaultAnswer(flags);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
