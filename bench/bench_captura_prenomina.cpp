// Pre-payroll movement capture on the generator's company: a 10,000-row instruction-block
// workbook (one employee a row, two concepts with their dates) imported into one document, then
// that document renumbered. Rows per second on SQLite and, when KRONVALE_TEST_PG is set,
// PostgreSQL; the medians of KV_BENCH_VECES runs (3). Targets on SQLite: the import under 5 s,
// the renumbering under 2 s.
#include "bench/Comparacion.h"
#include "bench/Principal.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/XlsxWriter.h"
#include "payroll/RegistroPayroll.h"
#include "payroll/capture/DocumentoPrenomina.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// The default company size and the cap on the book: a larger company still gives 10,000 rows, a
// smaller one gives fewer.
constexpr int kFilas = 10000;

// Holds the workbook and the benchmark's files until the process exits.
QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// Builds the company with the payroll tables and puts in the two concepts the book uses. A false
// result may leave the base partly made, so captura() calls cierraBase on that path as well.
bool prepara(kvbench::BaseBench& e, int provider)
{
    if (!kvbench::preparaBase(e, provider, tempDir().path(), QStringLiteral("captura"), kvbench::empleadosDeBench(kFilas),
                              [](kv::Registro& r) { kv::payroll::registrar(r); }))
        return false;
    // Deleted first, so the insert cannot meet the same keys already in the catalogue. Deleting
    // nothing returns 0, which passes the test; only a negative result is an error.
    e.ok = e.cnn.execute(QStringLiteral("DELETE FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE IN (20, 21)")) >= 0
           && e.cnn.execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (20, 'BONO', 6), (21, 'PREMIO', 6)")) >= 0;
    return e.ok;
}

// One row per employee, concepts 20 and 21 with a start date; written once per run.
QString libro(const QList<long>& empleados)
{
    const QString archivo = tempDir().filePath(QStringLiteral("captura.xlsx"));
    XlsxWriter w(archivo);
    w.addSheet(QStringLiteral("Captura"));
    const char* const codigos[] = {"INICIOINSTRUCCIONES", "EMP", "CON20U", "FEC20", "COM20", "CON21U"};
    // Row and column numbers start at 1. The marker takes column 1 of the heading row only, so the
    // data cells begin in column 2.
    for (int c = 0; c < 6; ++c) w.setCell(1, c + 1, QString::fromLatin1(codigos[c]));
    int fila = 2;
    for (long e : empleados) {
        w.setCell(fila, 2, double(e));
        // Units go from 1 to 7 and the dates below from 2 to 6 March 2026, both by sheet row: row
        // 2 has 3 units on the 4th. No row has zero units.
        w.setCell(fila, 3, double(fila % 7 + 1));
        w.setCell(fila, 4, QDate(2026, 3, 2 + fila % 5));
        w.setCell(fila, 5, QStringLiteral("bono semanal"));
        w.setCell(fila, 6, 150.5);
        ++fila;
    }
    return w.save() ? archivo : QString();
}

// Each pass imports the book, renumbers what it wrote, counts the movements and empties the
// document. Renumbering needs the imported rows, so the steps cannot change places.
void captura(benchmark::State& state, int provider)
{
    kvbench::BaseBench e;
    if (!prepara(e, provider)) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    QList<long> empleados;
    for (nRecordset rs = e.cnn.open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB")); !rs.eof() && empleados.size() < kFilas;
         rs.moveNext())
        empleados << long(rs.toLong(QStringLiteral("NTRAB")));
    const QString archivo = libro(empleados);
    if (archivo.isEmpty()) {
        state.SkipWithError("workbook not written");
        kvbench::cierraBase(e);
        return;
    }
    // Unset or 0 means 3 runs, and a negative number is raised to 1, so there is always a time to
    // take the median of.
    const int veces = std::max(1, qEnvironmentVariableIntValue("KV_BENCH_VECES") ? qEnvironmentVariableIntValue("KV_BENCH_VECES") : 3);
    QList<double> importa, reordena;
    long escritos = 0, movimientos = 0;
    for (auto _ : state) {
        for (int i = 0; i < veces; ++i) {
            // One document, emptied after each run, so every repetition imports and renumbers the
            // same rows.
            const kv::payroll::DocumentoPrenomina doc({2026, 1, 10, 100});
            kv::payroll::ImportadorHoja imp;
            imp.modulo = QLatin1String(kv::payroll::DocumentoPrenomina::kModulo);
            // Called by the reader with a row of the book. It refers to doc without owning it, so
            // doc must live until leer returns.
            imp.escribir = [&doc](const kv::payroll::RenglonHoja& r) { return doc.importar(r, 1); };
            QElapsedTimer t;
            t.start();
            const kv::payroll::ResultadoHoja r = kv::payroll::LectorInstrucciones(imp).leer(archivo, QStringLiteral("Captura"));
            importa << t.nsecsElapsed() / 1e9;
            escritos = r.escritos;
            // Restarted so that the renumbering is timed apart from the import.
            t.restart();
            if (!doc.reordenar()) state.SkipWithError("renumbering failed");
            reordena << t.nsecsElapsed() / 1e9;
            // Counted after the clock is read and before the document is emptied; any later it
            // would find nothing.
            movimientos = long(e.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE DOCUMENTO = ?"), {qlonglong(100)}).toLongLong());
            doc.borrarDocumento();
        }
    }
    const double si = mediana(importa), sr = mediana(reordena);
    state.counters["renglones"] = double(escritos);
    state.counters["movimientos"] = double(movimientos);
    state.counters["importa_s"] = si;
    // Here the unit is a book row, while reordena_por_s counts movements. With two concepts a row,
    // 10,000 rows are 20,000 movements, so the two rates do not compare directly.
    state.counters["importa_por_s"] = si > 0 ? escritos / si : 0;
    state.counters["reordena_s"] = sr;
    state.counters["reordena_por_s"] = sr > 0 ? movimientos / sr : 0;
    kvbench::cierraBase(e);
}

void BM_CapturaPrenomina_SQLite(benchmark::State& s) { captura(s, nProviderSqlite); }
// A single iteration, because captura() already repeats the work itself, and wall time, which also
// covers waiting on the database.
BENCHMARK(BM_CapturaPrenomina_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CapturaPrenomina_PostgreSQL(benchmark::State& s) { captura(s, nProviderPostgres); }
BENCHMARK(BM_CapturaPrenomina_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return principalBench(argc, argv, tempDir().path()); }
