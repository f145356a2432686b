// Pre-payroll capture of a big book into a 10,000-employee company: 20 sheets, six rows an
// employee (each row the same two concepts, so every row after an employee's first takes the
// next consecutive of that employee and concept), 10,000 and 60,000 rows. Beside each, a raw
// insert of the same movements through the same connection in one transaction. Rows per second
// of both and their ratio, medians of KV_BENCH_VECES runs (3); SQLite, and PostgreSQL when
// KRONVALE_TEST_PG is set. The two sizes side by side show whether the import stays linear.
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

constexpr int kEmpleados = 10000;
constexpr int kHojas = 20;
// With 10,000 employees, 60,000 rows reach each of them exactly once, while 10,000 rows reach only
// the first 1,667, the last of those with four rows.
constexpr int kPorEmpleado = 6;

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// One movement the import is expected to leave. A book row yields two, so the list ends with twice
// as many entries as the book has rows; it feeds the raw insert and is the number the import is
// checked against.
struct Fila {
    long empleado;
    int concepto;
    double valor;
    QDate fecha;
};

// `filas` data rows over kHojas sheets, an employee's six rows one after another; the
// movements those rows hold are appended to `movs`.
QString libro(const QList<long>& empleados, int filas, QList<Fila>& movs)
{
    // The row count is in the name, so the two sizes do not overwrite each other's book.
    const QString archivo = tempDir().filePath(QStringLiteral("libro%1.xlsx").arg(filas));
    XlsxWriter w(archivo);
    const char* const codigos[] = {"INICIOINSTRUCCIONES", "EMP", "CON20U", "FEC20", "COM20", "CON21U"};
    // Rounded up, so that the 20 sheets hold every row: 10,000 rows give 500 a sheet and 60,000
    // give 3,000.
    const int porHoja = (filas + kHojas - 1) / kHojas;
    int n = 0;
    for (int h = 1; h <= kHojas; ++h) {
        w.addSheet(QStringLiteral("Semana %1").arg(h));
        for (int c = 0; c < 6; ++c) w.setCell(1, c + 1, QString::fromLatin1(codigos[c]));
        // n runs on across the sheets while fila starts again at 2 on each. The test on n ends the
        // last sheets early when the rows do not divide evenly.
        for (int fila = 2; fila < porHoja + 2 && n < filas; ++fila, ++n) {
            // Six consecutive values of n give the same employee, and the remainder starts over
            // when a small company runs out. A sheet may end in the middle of an employee: with
            // 500 rows a sheet, n 498 to 503 is one employee over sheets 1 and 2. The list must
            // not be empty, which the caller checks.
            const long e = empleados[(n / kPorEmpleado) % empleados.size()];
            const double unidades = double(n % 7 + 1);
            const QDate dia(2026, 3, 2 + n % 5);
            w.setCell(fila, 2, double(e));
            w.setCell(fila, 3, unidades);
            w.setCell(fila, 4, dia);
            w.setCell(fila, 5, QStringLiteral("bono semanal"));
            w.setCell(fila, 6, 150.5);
            // Concept 21 has no date column in the book, so its movement carries 30 December 1899,
            // day zero of OLE dates.
            movs << Fila{e, 20, unidades, dia} << Fila{e, 21, 150.5, QDate(1899, 12, 30)};
        }
    }
    return w.save() ? archivo : QString();
}

void captura(benchmark::State& state, int provider)
{
    const int filas = int(state.range(0));
    kvbench::BaseBench e;
    // Each size gets a database name of its own, so the 60,000-row case does not find what the
    // 10,000-row case wrote.
    if (!kvbench::preparaBase(e, provider, tempDir().path(), QStringLiteral("libro%1").arg(filas), kEmpleados,
                              [](kv::Registro& r) { kv::payroll::registrar(r); })
        || e.cnn.execute(QStringLiteral("DELETE FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE IN (20, 21)")) < 0
        || e.cnn.execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (20, 'BONO', 6), (21, 'PREMIO', 6)")) < 0) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    QList<long> empleados;
    for (nRecordset rs = e.cnn.open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB")); !rs.eof(); rs.moveNext())
        empleados << long(rs.toLong(QStringLiteral("NTRAB")));
    QList<Fila> movs;
    const QString archivo = empleados.isEmpty() ? QString() : libro(empleados, filas, movs);
    if (archivo.isEmpty()) {
        state.SkipWithError("workbook not written");
        kvbench::cierraBase(e);
        return;
    }
    // Fourteen columns but thirteen parameters, because AIMPO is the literal 0. The list bound
    // below must keep this order; the book's value goes to AUNSA.
    const QString insercion = QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, COMENTARIO, AIMPO, "
                                             "AUNSA, AINICIO, DOCTO, AMUSUARIO, AMFECHA, DOCUMENTO) VALUES (?,?,?,?,?,?,?,0,?,?,?,?,?,?)");
    const int veces = std::max(1, qEnvironmentVariableIntValue("KV_BENCH_VECES") ? qEnvironmentVariableIntValue("KV_BENCH_VECES") : 3);
    QList<double> importa, inserta;
    long escritos = 0, movimientos = 0;
    bool ok = true;
    for (auto _ : state) {
        for (int i = 0; i < veces; ++i) {
            const kv::payroll::DocumentoPrenomina doc({2026, 1, 10, 100});
            kv::payroll::ImportadorHoja imp;
            imp.modulo = QLatin1String(kv::payroll::DocumentoPrenomina::kModulo);
            imp.escribir = [&doc](const kv::payroll::RenglonHoja& r) { return doc.importar(r, 1); };
            QElapsedTimer t;
            t.start();
            kv::payroll::ResultadoHoja r;
            // The import runs in one transaction, as the raw insert does, so both sides pay for a
            // single commit. The lambda returns true whatever happened; the counts below tell
            // whether every row arrived.
            kv::inTransaction(e.cnn, [&] {
                r = kv::payroll::LectorInstrucciones(imp).leer(archivo, QStringLiteral("Captura"));
                return true;
            });
            importa << t.nsecsElapsed() / 1e9;
            escritos = r.escritos;
            movimientos = long(e.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE DOCUMENTO = ?"), {qlonglong(100)}).toLongLong());
            // Both counts must agree: 60,000 book rows written and 120,000 movements stored.
            ok = ok && escritos == filas && movimientos == movs.size();
            doc.borrarDocumento();

            // The same movements, numbered as the import numbers them, inserted bare.
            QHash<QPair<long, int>, long> siguiente;
            // Taken once, before the clock restarts, so every movement of the pass has the same
            // stamp.
            const QDateTime ahora = QDateTime::currentDateTime();
            t.restart();
            bool bien = e.cnn.beginTrans();
            for (const Fila& f : movs) {
                // QHash starts a missing key at 0, so the first movement of an employee and
                // concept gets 1 and the sixth gets 6. The hash is new in each pass, since the
                // document has been emptied.
                const long cons = ++siguiente[{f.empleado, f.concepto}];
                // Compared with 1 because each statement inserts one row. It stands before bien,
                // so a failure is remembered but the remaining rows are still tried.
                bien = e.cnn.execute(insercion, {2026, 1, 10, qlonglong(f.empleado), f.concepto, qlonglong(cons), QStringLiteral("bono semanal"),
                                                 f.valor, f.fecha, QString(), 1, ahora, qlonglong(100)})
                           == 1
                       && bien;
            }
            // commitTrans comes first in the chain, so it is called even when an insert failed.
            ok = e.cnn.commitTrans() && bien && ok;
            inserta << t.nsecsElapsed() / 1e9;
            doc.borrarDocumento();
        }
    }
    if (!ok) state.SkipWithError("a run did not write every row");
    const double si = mediana(importa), sr = mediana(inserta);
    state.counters["renglones"] = double(escritos);
    state.counters["movimientos"] = double(movimientos);
    // Both rates count book rows, not movements, so that they compare directly: 60,000 rows in 12
    // s are 5,000 a second on either side.
    state.counters["importa_renglones_por_s"] = si > 0 ? escritos / si : 0;
    state.counters["crudo_renglones_por_s"] = sr > 0 ? escritos / sr : 0;
    anotaComparacion(state, "importa_s", si, "crudo_s", sr, "razon");
    kvbench::cierraBase(e);
}

void BM_CapturaLibro_SQLite(benchmark::State& s) { captura(s, nProviderSqlite); }
// The argument is the number of book rows; captura() reads it with range(0).
BENCHMARK(BM_CapturaLibro_SQLite)->Arg(10000)->Arg(60000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CapturaLibro_PostgreSQL(benchmark::State& s) { captura(s, nProviderPostgres); }
BENCHMARK(BM_CapturaLibro_PostgreSQL)->Arg(10000)->Arg(60000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return principalBench(argc, argv, tempDir().path()); }
