// Filling a Word relation as the incapacities report does: a row added before the spare one and
// nine cells written per employee, the spare row deleted, the document saved; 50, 200 and 500
// employees. Beside it, the bare work: the same rows' XML put together as one text and saved.
#include "common/ZipParte.h"
#include "core/DocxEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString celda(const QString& texto)
{
    return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"900\"/></w:tcPr><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r>"
                          "<w:rPr><w:rFonts w:ascii=\"Arial\"/><w:sz w:val=\"16\"/></w:rPr><w:t xml:space=\"preserve\">") +
           texto + QStringLiteral("</w:t></w:r></w:p></w:tc>");
}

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

QString plantilla()
{
    static const QString f = [] {
        const QString file = tempDir().filePath(QStringLiteral("plantilla.docx"));
        kvtest::escribeDocx(file, QStringLiteral("<w:tbl><w:tblPr/>") + fila(0) + fila(0) + fila(0) + QStringLiteral("</w:tbl>"));
        return file;
    }();
    return f;
}

void BM_RelacionWord(benchmark::State& state)
{
    const int empleados = int(state.range(0));
    const QString doc = tempDir().filePath(QStringLiteral("relacion.docx"));
    for (auto _ : state) {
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
        ok = ok && d.deleteRow(1, empleados + 2) && d.save();
        if (!ok) state.SkipWithError("no se llenó");
    }
}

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

} // namespace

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
