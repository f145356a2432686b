// The pre-payroll capture of a 10,000-row book (one employee a row, two concepts in units with a
// date and a comment), .xlsx and .xls, beside its own baseline in the same run: the same book read
// once by its reader (one sheet selected, each data cell read once) and the same rows written
// through the same document in one transaction. Median CPU milliseconds of KV_BENCH_VECES runs (5)
// of each and their ratio (the capture checks the whole book before writing, so the ratio is
// what its reading adds). SQLite, and PostgreSQL when KRONVALE_TEST_PG is set. The .xls is
// written by xlwt (tools/deps.sh installs it); without it that case skips.
#include "bench/Comparacion.h"
#include "bench/Principal.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/XlsReader.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"
#include "payroll/RegistroPayroll.h"
#include "payroll/capture/DocumentoPrenomina.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

// Both the default company size and the most rows the book may hold: a larger company is cut to
// this number, a smaller one gives a shorter book.
constexpr int kFilas = 10000;

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// CPU time of this process over all its threads. Waiting, the database server's work and the
// Python child are not in it, which is why captura() also keeps wall time. 2 s and 500,000,000 ns
// give 2.5.
double cpuSegundos()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Cycles through 2 to 6 March 2026 by sheet row: row 2 gives the 4th, row 5 the 2nd. The Python
// script below repeats this formula, so a change here must be made there too.
QDate dia(int fila) { return QDate(2026, 3, 2 + fila % 5); }

// The book's rows: employee, units of 20 with its date and comment, units of 21.
QString libroXlsx(const QList<long>& empleados)
{
    const QString archivo = tempDir().filePath(QStringLiteral("lectura.xlsx"));
    XlsxWriter w(archivo);
    w.addSheet(QStringLiteral("Captura"));
    const char* const codigos[] = {"INICIOINSTRUCCIONES", "EMP", "CON20U", "FEC20", "COM20", "CON21U"};
    // setCell counts rows and columns from 1. Column 1 holds only the marker of the heading row,
    // so the data cells begin in column 2.
    for (int c = 0; c < 6; ++c) w.setCell(1, c + 1, QString::fromLatin1(codigos[c]));
    for (int i = 0; i < empleados.size(); ++i) {
        // Row 1 is the heading, so employee 0 goes to row 2 and the last of 10,000 to row 10,001.
        const int fila = i + 2;
        w.setCell(fila, 2, double(empleados[i]));
        // Runs from 1 to 7 and so is never zero: row 2 gives 3, row 7 gives 1.
        w.setCell(fila, 3, double(fila % 7 + 1));
        w.setCell(fila, 4, dia(fila));
        w.setCell(fila, 5, QStringLiteral("bono semanal"));
        w.setCell(fila, 6, 1.5);
    }
    // An empty name tells the caller that the book could not be saved.
    return w.save() ? archivo : QString();
}

QString libroXls(const QList<long>& empleados)
{
    // Writes the same cells as libroXlsx. xlwt counts from 0, hence fila - 1 and columns one lower
    // than there: employee numbers go to index 1, which the reader sees as column 2. The two books
    // must stay alike for their cases to compare.
    static const char* const kGuion = R"PY(
import sys, datetime, xlwt
salida, empleados = sys.argv[1], [int(x) for x in sys.argv[2].split(",")]
wb = xlwt.Workbook()
ws = wb.add_sheet("Captura")
fecha = xlwt.easyxf(num_format_str="dd/mm/yyyy")
for c, t in enumerate(["INICIOINSTRUCCIONES", "EMP", "CON20U", "FEC20", "COM20", "CON21U"]):
    ws.write(0, c, t)
for i, e in enumerate(empleados):
    fila = i + 2
    ws.write(fila - 1, 1, e)
    ws.write(fila - 1, 2, float(fila % 7 + 1))
    ws.write(fila - 1, 3, datetime.date(2026, 3, 2 + fila % 5), fecha)
    ws.write(fila - 1, 4, "bono semanal")
    ws.write(fila - 1, 5, 1.5)
wb.save(salida)
)PY";
    const QString archivo = tempDir().filePath(QStringLiteral("lectura.xls"));
    QStringList lista;
    for (long e : empleados) lista << QString::number(e);
    QProcess p;
    // The system's python, where xlwt is installed.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    // With -c, sys.argv[0] is "-c" itself, so the file name arrives as argv[1] and the
    // comma-separated employee numbers as argv[2].
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kGuion), archivo, lista.join(QLatin1Char(','))});
    // An interpreter that does not start, more than ten minutes, a failed import of xlwt or a
    // missing file all end in an empty name, which makes the caller skip the case.
    if (!p.waitForFinished(600000) || p.exitCode() != 0 || !QFile::exists(archivo)) return QString();
    return archivo;
}

// The baseline: the book read once by its reader and its rows written through the document.
template <typename Lector> bool leeYEscribe(nConnection& c, const QString& archivo, int filas, const kv::payroll::DocumentoPrenomina& doc)
{
    // Works with either reader, as both offer isOpen, selectSheet and value with the same
    // one-based cells.
    Lector x(archivo);
    if (!x.isOpen() || !x.selectSheet(1)) return false;
    // One row object serves the whole book. Each pass overwrites the same fields of concepts 20
    // and 21, so nothing of the row before is left in them.
    auto r = std::make_unique<kv::payroll::RenglonHoja>();
    // 30 December 1899 is day zero of OLE dates and stands here for no date. Concept 21 keeps it,
    // because the book has no date column for it.
    for (auto& v : r->conceptos) v.fecha = v.fechaFin = QDate(1899, 12, 30);
    // All rows share one transaction. The first row that importar refuses ends the loop with
    // false.
    return kv::inTransaction(c, [&] {
        for (int fila = 2; fila < filas + 2; ++fila) {
            r->fila = fila;
            r->empleado = long(x.value(fila, 2).toDouble());
            r->conceptos[20].unidades = x.value(fila, 3).toDouble();
            r->conceptos[20].fecha = x.value(fila, 4).toDate();
            r->conceptos[20].comentario = x.value(fila, 5).toString();
            r->conceptos[21].unidades = x.value(fila, 6).toDouble();
            if (!doc.importar(*r, 1)) return false;
        }
        return true;
    });
}

// Each repetition runs the import and then the baseline into the same document, which is emptied
// after both, so each side starts with no rows of it.
void captura(benchmark::State& state, int provider, bool xls)
{
    kvbench::BaseBench e;
    // The name differs by format, so the .xls and .xlsx cases do not share a database. Concepts 20
    // and 21 are deleted before the insert in case the catalogue already has them; a DELETE that
    // finds none returns 0, which is not below 0 and so no error.
    if (!kvbench::preparaBase(e, provider, tempDir().path(), xls ? QStringLiteral("lectura_xls") : QStringLiteral("lectura_xlsx"), kvbench::empleadosDeBench(kFilas),
                              [](kv::Registro& r) { kv::payroll::registrar(r); })
        || e.cnn.execute(QStringLiteral("DELETE FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE IN (20, 21)")) < 0
        || e.cnn.execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (20, 'BONO', 6), (21, 'PREMIO', 6)")) < 0) {
        state.SkipWithError("engine not available");
        kvbench::cierraBase(e);
        return;
    }
    QList<long> empleados;
    for (nRecordset rs = e.cnn.open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB")); !rs.eof() && empleados.size() < kFilas;
         rs.moveNext())
        empleados << long(rs.toLong(QStringLiteral("NTRAB")));
    const QString archivo = xls ? libroXls(empleados) : libroXlsx(empleados);
    if (archivo.isEmpty()) {
        state.SkipWithError("workbook not written");
        kvbench::cierraBase(e);
        return;
    }
    // An unset or zero variable gives 5, and max lifts a negative one to 1, so the medians always
    // have at least one value.
    const int veces = std::max(1, qEnvironmentVariableIntValue("KV_BENCH_VECES") ? qEnvironmentVariableIntValue("KV_BENCH_VECES") : 5);
    QList<double> importa, base, importaReal, baseReal;
    long escritos = 0;
    bool ok = true;
    // The last value, 100, is the DOCUMENTO that the count below looks for.
    const kv::payroll::ClaveDocumento clave{2026, 1, 10, 100};
    for (auto _ : state) {
        // The repetitions are looped here, inside the single benchmark iteration, so that each
        // one's time can be kept for the median.
        for (int i = 0; i < veces; ++i) {
            {
                const kv::payroll::DocumentoPrenomina doc(clave);
                kv::payroll::ImportadorHoja imp;
                imp.modulo = QLatin1String(kv::payroll::DocumentoPrenomina::kModulo);
                // The lambda holds doc by reference, so doc has to outlive the call to leer; both
                // are in the same block.
                imp.escribir = [&doc](const kv::payroll::RenglonHoja& r) { return doc.importar(r, 1); };
                QElapsedTimer t;
                t.start();
                const double cpu = cpuSegundos();
                const kv::payroll::ResultadoHoja r = kv::payroll::LectorInstrucciones(imp).leer(archivo, QStringLiteral("Captura"));
                importa << cpuSegundos() - cpu;
                importaReal << t.nsecsElapsed() / 1e9;
                escritos = r.escritos;
                ok = ok && r.escritos == empleados.size();
                // Runs after both clocks are read, so emptying the document is in neither figure.
                doc.borrarDocumento();
            }
            {
                const kv::payroll::DocumentoPrenomina doc(clave);
                QElapsedTimer t;
                t.start();
                const double cpu = cpuSegundos();
                // The call stands to the left of ok, so the baseline is run and timed even after
                // an earlier failure.
                ok = (xls ? leeYEscribe<XlsReader>(e.cnn, archivo, int(empleados.size()), doc)
                          : leeYEscribe<XlsxReader>(e.cnn, archivo, int(empleados.size()), doc))
                     && ok;
                base << cpuSegundos() - cpu;
                baseReal << t.nsecsElapsed() / 1e9;
                // Each book row holds two concepts, so 10,000 employees must leave 20,000
                // movements.
                ok = ok && e.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE DOCUMENTO = 100")).toLongLong() == 2 * empleados.size();
                doc.borrarDocumento();
            }
        }
    }
    if (!ok) state.SkipWithError("a run did not write every row");
    state.counters["renglones"] = double(escritos);
    // The times are kept in seconds and reported in milliseconds. This pair is CPU time; the next
    // is wall time, which also takes in waiting for the disk or the server.
    anotaComparacion(state, "captura_cpu_ms", mediana(importa) * 1000, "lectura_y_escritura_cpu_ms", mediana(base) * 1000, "razon_cpu");
    anotaComparacion(state, "captura_ms", mediana(importaReal) * 1000, "lectura_y_escritura_ms", mediana(baseReal) * 1000, "razon");
    kvbench::cierraBase(e);
}

void BM_CapturaContraLectura_Xlsx_SQLite(benchmark::State& s) { captura(s, nProviderSqlite, false); }
BENCHMARK(BM_CapturaContraLectura_Xlsx_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CapturaContraLectura_Xls_SQLite(benchmark::State& s) { captura(s, nProviderSqlite, true); }
BENCHMARK(BM_CapturaContraLectura_Xls_SQLite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CapturaContraLectura_Xlsx_PostgreSQL(benchmark::State& s) { captura(s, nProviderPostgres, false); }
BENCHMARK(BM_CapturaContraLectura_Xlsx_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_CapturaContraLectura_Xls_PostgreSQL(benchmark::State& s) { captura(s, nProviderPostgres, true); }
BENCHMARK(BM_CapturaContraLectura_Xls_PostgreSQL)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The directory given here is the same one that holds the books.
int main(int argc, char** argv) { return principalBench(argc, argv, tempDir().path()); }
