// Filling a Word relation as the incapacities report does: a row added before the spare one and
// nine cells written per employee, the spare row deleted, the document saved; 50, 200 and 500
// employees. Beside it, the bare work: the same rows' XML put together as one text and saved.
// The official letter the same way: 100 and 400 merge fields read and given their values as the
// report does, beside the filled letter's XML written at once; and a document of 1,000 and 5,000
// small tables counted and each first cell read, beside one pass of an XML reader.
#include "common/ZipParte.h"
#include "core/DocxEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

// Measures DocxEditor against writing or reading the same content directly as XML. The small
// builders return body XML, kvtest::escribeDocx turns that into a file, and the benchmarks either
// edit such a file or build one from scratch. Both halves of a pair share their builders, so the
// two times cover comparable text. The files live in one temporary directory, created on first use
// and removed when the program ends. A failed step ends the editing early through the ok flag and
// marks the run with SkipWithError.
QString celda(const QString& texto)
{
    // The text is inserted as it comes, with no escaping, so callers must pass text free of XML
    // markup characters.
    return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"900\"/></w:tcPr><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r>"
                          "<w:rPr><w:rFonts w:ascii=\"Arial\"/><w:sz w:val=\"16\"/></w:rPr><w:t xml:space=\"preserve\">") +
           texto + QStringLiteral("</w:t></w:r></w:p></w:tc>");
}

// Row 0 stands for a blank row: nine cells with the same formatting and no text. Any other n gives
// "Empleado n dato c", the same wording BM_RelacionWord writes cell by cell.
QString fila(int n)
{
    QString s = QStringLiteral("<w:tr>");
    for (int c = 1; c <= 9; ++c) s += celda(n ? QStringLiteral("Empleado %1 dato %2").arg(n).arg(c) : QString());
    return s + QStringLiteral("</w:tr>");
}

QTemporaryDir& tempDir()
{
    static QTemporaryDir d;
    return d;
}

// Written once, on the first call, and then reused by path. Its three blank rows are the heading,
// the first row to fill and the spare row that new rows are inserted before.
QString plantilla()
{
    static const QString f = [] {
        const QString file = tempDir().filePath(QStringLiteral("plantilla.docx"));
        kvtest::escribeDocx(file, QStringLiteral("<w:tbl><w:tblPr/>") + fila(0) + fila(0) + fila(0) + QStringLiteral("</w:tbl>"));
        return file;
    }();
    return f;
}

// Row 2 already exists and takes the first employee; each later one gets a row inserted at r,
// which pushes the spare down by one. With 50 employees r runs from 2 to 51, 49 rows are inserted
// into the original three, and the spare ends as row 52.
void BM_RelacionWord(benchmark::State& state)
{
    const int empleados = int(state.range(0));
    const QString doc = tempDir().filePath(QStringLiteral("relacion.docx"));
    for (auto _ : state) {
        // Restoring the blank template is kept out of the time. The old document has to be removed
        // first because QFile::copy does not overwrite an existing file.
        state.PauseTiming();
        QFile::remove(doc);
        QFile::copy(plantilla(), doc);
        state.ResumeTiming();
        DocxEditor d;
        bool ok = d.open(doc);
        for (int r = 2; ok && r < empleados + 2; ++r) {
            if (r > 2) ok = d.insertRowBefore(1, r);
            for (int c = 1; ok && c <= 9; ++c) ok = d.setCellText(1, r, c, QStringLiteral("Empleado %1 dato %2").arg(r - 1).arg(c));
        }
        // The spare row has been pushed to empleados + 2, so this index must follow any change to
        // the loop bounds. A heading and one row per employee remain.
        ok = ok && d.deleteRow(1, empleados + 2) && d.save();
        if (!ok) state.SkipWithError("no se llenó");
    }
}

// Produces the row count the edited document ends with, a blank heading plus one row per employee.
// Putting the text together is timed along with the saving.
void BM_RelacionXmlDirecto(benchmark::State& state)
{
    const int empleados = int(state.range(0));
    const QString doc = tempDir().filePath(QStringLiteral("directo.docx"));
    for (auto _ : state) {
        QString cuerpo = QStringLiteral("<w:tbl><w:tblPr/>") + fila(0);
        for (int r = 1; r <= empleados; ++r) cuerpo += fila(r);
        if (!kvtest::escribeDocx(doc, cuerpo + QStringLiteral("</w:tbl>"))) state.SkipWithError("no se escribió");
    }
}

// A merge field as Word writes it, in runs of its own, its result the field's name.
QString campoWord(const QString& nombre, const QString& resultado)
{
    // The two spaces after MERGEFIELD matter: BM_OficioWord splits the field code on a double
    // space to find the name. Both values go through one arg call, so a percent sign inside the
    // first is not taken as a place marker for the second.
    return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> MERGEFIELD  %1 </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>%2</w:t></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(nombre, resultado);
}

// Fields cycle through these names by k % 4. "Otro" plays the field the report does not know: it
// is read but left alone, so 100 fields lead to 75 values set.
const char* const kCamposOficio[] = {"Fecha", "No", "Oficio", "Otro"};

// One paragraph per field. With lleno false the result shown is the name between « and », as in an
// unfilled template; with lleno true it is the final value, for every field including "Otro".
QString oficio(int campos, bool lleno)
{
    QString s;
    for (int k = 0; k < campos; ++k) {
        const QString nombre = QString::fromLatin1(kCamposOficio[k % 4]);
        s += QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">Párrafo %1 del oficio: </w:t></w:r>").arg(k) +
             campoWord(nombre, lleno ? QStringLiteral("valor de %1").arg(nombre) : QStringLiteral("«%1»").arg(nombre)) + QStringLiteral("</w:p>");
    }
    return s;
}

// The template depends on the field count, so it is written once per argument before the loop, and
// each iteration edits a fresh copy made while the timer is paused.
void BM_OficioWord(benchmark::State& state)
{
    const int campos = int(state.range(0));
    const QString plantillaOficio = tempDir().filePath(QStringLiteral("plantilla-oficio-%1.docx").arg(campos));
    if (!kvtest::escribeDocx(plantillaOficio, oficio(campos, false))) state.SkipWithError("sin plantilla");
    const QString doc = tempDir().filePath(QStringLiteral("oficio.docx"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(doc);
        QFile::copy(plantillaOficio, doc);
        state.ResumeTiming();
        // As the letter is filled: the fields counted once, each code read, the known ones set.
        DocxEditor d;
        bool ok = d.open(doc);
        const int n = d.fieldCount();
        for (int k = 1; ok && k <= n; ++k) {
            // For the code " MERGEFIELD  Fecha " the split gives " MERGEFIELD" and "Fecha ", and
            // trimming the second part leaves "Fecha". value(1) returns an empty string if there
            // is no second part.
            const QString nombre = d.fieldCode(k).split(QStringLiteral("  ")).value(1).trimmed();
            if (nombre != QLatin1String("Otro")) ok = d.setFieldResult(k, QStringLiteral("valor de %1").arg(nombre));
        }
        // A count other than the number of fields written fails the run, so a time is not reported
        // for a letter whose fields were only partly found.
        ok = ok && n == campos && d.save();
        if (!ok) state.SkipWithError("no se llenó");
    }
}

void BM_OficioXmlDirecto(benchmark::State& state)
{
    const int campos = int(state.range(0));
    const QString doc = tempDir().filePath(QStringLiteral("oficio-directo.docx"));
    for (auto _ : state)
        if (!kvtest::escribeDocx(doc, oficio(campos, true))) state.SkipWithError("no se escribió");
}

// Every table follows a paragraph with text of its own, which a reader must not mistake for a
// cell. The first cell holds "t" and the table number, so reading the wrong table shows up as a
// mismatch; the second cell is empty.
QString tablas(int n)
{
    QString s;
    for (int t = 1; t <= n; ++t)
        s += QStringLiteral("<w:p><w:r><w:t>Tabla %1</w:t></w:r></w:p><w:tbl><w:tblPr/>").arg(t) +
             QStringLiteral("<w:tr>") + celda(QStringLiteral("t%1").arg(t)) + celda(QString()) + QStringLiteral("</w:tr></w:tbl>");
    return s;
}

void BM_TablasWord(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString doc = tempDir().filePath(QStringLiteral("tablas-%1.docx").arg(n));
    if (!kvtest::escribeDocx(doc, tablas(n))) state.SkipWithError("sin documento");
    for (auto _ : state) {
        DocxEditor d;
        bool ok = d.open(doc) && d.tableCount() == n;
        // tableCount is asked again on each turn, so its repeated cost is part of what is
        // measured, together with finding each cell by table number.
        for (int t = 1; ok && t <= d.tableCount(); ++t) ok = d.cellText(t, 1, 1) == QStringLiteral("t%1").arg(t);
        if (!ok) state.SkipWithError("no se leyó");
    }
}

void BM_TablasXmlDirecto(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString doc = tempDir().filePath(QStringLiteral("tablas-%1.docx").arg(n));
    if (!kvtest::escribeDocx(doc, tablas(n))) state.SkipWithError("sin documento");
    for (auto _ : state) {
        // One pass: the text of each table's first w:t.
        QXmlStreamReader x(kvtest::parteZip(doc, "word/document.xml"));
        int cuenta = 0;
        // Set on entering a table and cleared at its first text. The paragraph before the next
        // table is therefore skipped, as is the empty second cell.
        bool primera = false;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement) continue;
            // name() gives the local name without the prefix, so "w:tbl" matches here while
            // "w:tblPr" does not.
            if (x.name() == QLatin1String("tbl")) {
                ++cuenta;
                primera = true;
            } else if (primera && x.name() == QLatin1String("t")) {
                primera = false;
                benchmark::DoNotOptimize(x.readElementText());
            }
        }
        if (cuenta != n) state.SkipWithError("no se leyó");
    }
}

} // namespace

// Real time is used so that waiting on the disk counts. Each size is run five times and reported
// as aggregates such as the mean and the median.
BENCHMARK(BM_OficioWord)->Arg(100)->Arg(400)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OficioXmlDirecto)->Arg(100)->Arg(400)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TablasWord)->Arg(1000)->Arg(5000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TablasXmlDirecto)->Arg(1000)->Arg(5000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RelacionWord)->Arg(50)->Arg(200)->Arg(500)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RelacionXmlDirecto)->Arg(50)->Arg(200)->Arg(500)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
