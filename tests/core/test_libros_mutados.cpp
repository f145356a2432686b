// Workbooks as a damaged or crafted mail attachment brings them: thousands of mutations of a few
// seeds, the same every run (a seeded generator), read as an import reads them. The .xls reader
// (compound file, BIFF records, formulas) and the .xlsx reader (zip, XML, formulas) refuse each
// with a message or read it; none may crash, read past what it holds, or take long. Also built
// with the address and undefined-behaviour sanitizers as tests_libros_asan.
#include "common/Fixture.h"
#include "common/LibroXls.h"
#include "core/XlsReader.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// splitmix64: small, and the same sequence on every machine.
class Azar {
public:
    explicit Azar(quint64 semilla) : m_s(semilla) {}
    quint64 siguiente()
    {
        quint64 z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int hasta(qsizetype n) { return n > 0 ? int(siguiente() % quint64(n)) : 0; }

private:
    quint64 m_s;
};

// A few changes of the kinds that break readers: bytes and bits changed, lengths and counts set
// to their edges, the data cut short, a stretch repeated elsewhere, bytes added or taken out. Half
// of them fall in the first `cabeza` bytes, where a file keeps the lengths and places of the rest
// (a compound file's header, allocation table and directory).
QByteArray mutaBytes(const QByteArray& semilla, Azar& a, int cabeza = 0)
{
    QByteArray b = semilla;
    const int cambios = 1 + a.hasta(6);
    for (int n = 0; n < cambios && !b.isEmpty(); ++n) {
        const int at = cabeza > 0 && a.hasta(2) ? a.hasta(qMin<qsizetype>(cabeza, b.size())) : a.hasta(b.size());
        switch (a.hasta(7)) {
        case 0: b[at] = char(a.siguiente()); break;
        case 1: b[at] = char(b[at] ^ (1 << a.hasta(8))); break;
        case 2: {
            static const quint32 bordes[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
            const quint32 v = bordes[a.hasta(std::size(bordes))];
            for (int k = 0; k < (a.hasta(2) ? 2 : 4) && at + k < b.size(); ++k) b[at + k] = char(v >> (8 * k));
            break;
        }
        case 3: b.truncate(at); break;
        case 4: {
            const int largo = 1 + a.hasta(64);
            const QByteArray trozo = b.mid(a.hasta(b.size()), largo);
            b.replace(at, trozo.size(), trozo);
            break;
        }
        case 5: b.insert(at, QByteArray(1 + a.hasta(16), char(a.siguiente()))); break;
        default: b.remove(at, 1 + a.hasta(16)); break;
        }
    }
    return b;
}

bool escribeArchivo(const QString& archivo, const QByteArray& datos)
{
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

QByteArray leeArchivo(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parts of an .xlsx zipped, stored as they are (so that a change to the XML reaches the
// parser instead of failing the zip's check).
QByteArray zipaPartes(const QString& archivo, const QList<QPair<QString, QByteArray>>& partes)
{
    QFile::remove(archivo);
    zipFile z = zipOpen64(QFile::encodeName(archivo).constData(), APPEND_STATUS_CREATE);
    if (!z) return {};
    for (const auto& [nombre, datos] : partes) {
        zip_fileinfo zi{};
        zipOpenNewFileInZip64(z, nombre.toUtf8().constData(), &zi, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0);
        zipWriteInFileInZip(z, datos.constData(), unsigned(datos.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
    return leeArchivo(archivo);
}

// Every sheet as an import walks it: values and problems of the used range (bounded). True when
// the book opened.
bool leeXls(const QString& archivo, bool copia, const QString& destino)
{
    XlsReader r(archivo);
    if (!r.isOpen()) {
        EXPECT_FALSE(r.error().isEmpty());
        return false;
    }
    for (int h = 1; h <= r.sheetCount(); ++h) {
        if (!r.selectSheet(h)) continue;
        for (int f = 1; f <= qMin(r.lastRow(), 200); ++f)
            for (int c = 1; c <= qMin(r.lastColumn(), 30); ++c) {
                r.value(f, c);
                r.problem(f, c);
            }
        r.problems();
    }
    if (copia && !r.saveAsXlsx(destino)) {
        EXPECT_FALSE(r.error().isEmpty());
    }
    return true;
}

bool leeXlsx(const QString& archivo)
{
    XlsxReader r(archivo);
    if (!r.isOpen()) {
        EXPECT_FALSE(r.error().isEmpty());
        return false;
    }
    for (int h = 1; h <= r.sheetCount(); ++h) {
        if (!r.selectSheet(h)) {
            EXPECT_FALSE(r.error().isEmpty());
            continue;
        }
        for (int f = qMax(1, r.firstRow()); f <= qMin(r.lastRow(), 200); ++f)
            for (int c = qMax(1, r.firstColumn()); c <= qMin(r.lastColumn(), 30); ++c) {
                r.text(f, c);
                r.problem(f, c);
            }
    }
    return true;
}

// A book small enough to mutate often, with what the .xlsx reader reads: shared and inline
// texts, dates by style, formulas with and without results, a shared formula, two sheets.
QList<QPair<QString, QByteArray>> partesXlsx()
{
    const QByteArray ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    return {
        {"xl/workbook.xml", "<workbook " + ns + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="0"/><sheets><sheet name="Datos" sheetId="1" r:id="rId1"/><sheet name="Otra" sheetId="2" r:id="rId2"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml", "<sst " + ns + R"(><si><t>EMPLEADO</t></si><si><r><t>sá</t></r><r><t>bado</t></r><rPh><t>x</t></rPh></si></sst>)"},
        {"xl/styles.xml", "<styleSheet " + ns + R"(><numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy hh:mm"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="21"/></cellXfs></styleSheet>)"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + ns + R"(><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>libre</t></is></c></row><row r="2"><c r="A2"><v>10</v></c><c r="B2" s="1"><v>46090</v></c><c r="C2" s="2"><v>46090.75</v></c><c r="D2" s="3"><v>0.5</v></c><c r="E2" t="b"><v>1</v></c><c r="F2" t="e"><v>#N/A</v></c></row><row r="3"><c r="A3"><f>A2*2+SUM(A2:A2)</f></c><c r="B3" s="1"><f>DATE(2026,3,2)</f></c><c r="C3"><f t="shared" ref="C3:C5" si="0">A2+1</f></c></row><row r="4"><c r="C4"><f t="shared" si="0"/></c><c r="D4"><f>VLOOKUP(A1,A1:B2,2)</f></c></row><row r="5"><c r="C5"><f t="shared" si="0"/><v></v></c><c r="D5" t="str"><f>A1</f><v>EMPLEADO</v></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/sheet2.xml", "<worksheet " + ns + R"(><sheetData><row><c><v>1.5</v></c><c t="d"><v>2026-03-09T08:00:00</v></c></row></sheetData></worksheet>)"},
    };
}

} // namespace

TEST(LibrosMutados, XlsNeverCrashesReadsPastItsDataOrHangs)
{
    QTemporaryDir dir;
    kvtest::HojaXls hecha{"Hecha", {{1, 1, 3.0, {}}, {2, 1, QStringLiteral("sábado"), {}}, {1, 3, {}, kvtest::sumaXls({{1, 1, 2, 1}})},
                                    {2, 3, {}, kvtest::sumaXls({{1, 1, 1, 3}, {1, 3, 1, 3}})}}};
    const QList<QByteArray> semillas{leeArchivo(kvtest::fixturePath("solicitud_horarios.xls")),
                                     leeArchivo(kvtest::fixturePath("captura_incidencias.xls")),
                                     kvtest::libroXls({hecha, {"Otra", {{3, 2, -1.25, {}}}}})};
    for (const QByteArray& s : semillas) ASSERT_FALSE(s.isEmpty());
    const QString archivo = dir.filePath("mutado.xls"), destino = dir.filePath("mutado.xlsx");
    Azar azar(81);
    int abiertos = 0;
    for (int k = 0; k < 2048; ++k) {
        QByteArray b;
        if (k < 1024) {
            // First every 16-bit field of the small book's compound file (header, allocation
            // table, directory) and of its first records set to 0xFFFF, one at a time.
            b = semillas[2];
            b[2 * k] = b[2 * k + 1] = char(0xFF);
        } else {
            b = mutaBytes(semillas[k % semillas.size()], azar, 1536);
        }
        ASSERT_TRUE(escribeArchivo(archivo, b));
        QElapsedTimer t;
        t.start();
        abiertos += leeXls(archivo, k % 8 == 0, destino) ? 1 : 0;
        EXPECT_LT(t.elapsed(), 5000) << "entrada " << k;
    }
    // Most changes fall in cells and records that the reader can still read around.
    EXPECT_GT(abiertos, 240);
}

TEST(LibrosMutados, XlsxNeverCrashesReadsPastItsDataOrHangs)
{
    QTemporaryDir dir;
    const QList<QPair<QString, QByteArray>> partes = partesXlsx();
    // A book as the program writes it, and the hand-made one zipped: mutated as bytes of the zip.
    const QString escrito = dir.filePath("escrito.xlsx");
    {
        XlsxWriter w(escrito);
        ASSERT_TRUE(w.addSheet("Hoja"));
        w.setCell(1, 1, "EMPLEADO");
        w.setCell(2, 1, 12.5);
        w.setCell(2, 2, QDate(2026, 3, 9));
        w.setFormula(3, 1, "A2*2", 25.0, {});
        ASSERT_TRUE(w.save());
    }
    const QList<QByteArray> zips{leeArchivo(escrito), zipaPartes(dir.filePath("mano.xlsx"), partes),
                                 leeArchivo(kvtest::fixturePath("xlsx_a_mano.xlsx"))};
    for (const QByteArray& z : zips) ASSERT_FALSE(z.isEmpty());
    const QString archivo = dir.filePath("mutado.xlsx");
    Azar azar(4);
    int abiertos = 0;
    for (int k = 0; k < 2000; ++k) {
        if (k % 2 == 0) {
            ASSERT_TRUE(escribeArchivo(archivo, mutaBytes(zips[k / 2 % zips.size()], azar)));
        } else {
            // One part's XML changed, the zip around it sound.
            QList<QPair<QString, QByteArray>> p = partes;
            auto& parte = p[azar.hasta(p.size())].second;
            parte = mutaBytes(parte, azar);
            ASSERT_FALSE(zipaPartes(archivo, p).isEmpty());
        }
        QElapsedTimer t;
        t.start();
        abiertos += leeXlsx(archivo) ? 1 : 0;
        EXPECT_LT(t.elapsed(), 5000) << "entrada " << k;
    }
    EXPECT_GT(abiertos, 240);
}
