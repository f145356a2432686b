/*
 * Runs Python and Perl scripts as child processes, so that tests can write and read office files
 * with libraries other than the project's. The Python scripts go through corre(), which passes the
 * file path as an argument and other data on standard input, and takes a JSON object from standard
 * output. Readers return that object; writers print an empty one and are judged by the error text
 * and the file on disk. libroComoElPropio() compares openpyxl's answer with XlsxReader's values,
 * cell by cell.
 */
#include "common/LectoresExternos.h"

#include "core/Xlsx.h"
#include "core/XlsxReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace kvtest {

// The fixed path comes first so that an interpreter earlier in PATH, such as a virtual
// environment's, isn't picked up; PATH is searched only when that file doesn't exist.
QString pythonDistribucion()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

namespace {

// Returns the object the script printed, or an empty one on failure. A null `datos` sends nothing,
// and the script finds its input already at its end. *error is written only on failure, so callers
// that judge by it must pass in an empty string.
QJsonObject corre(const char* guion, const QString& archivo, QString* error, const QString& datos = QString())
{
    QProcess p;
    p.start(pythonDistribucion(), {QStringLiteral("-c"), QString::fromUtf8(guion), archivo});
    // What the script reads goes through its input: a command line has a length limit.
    if (!datos.isNull()) p.write(datos.toUtf8());
    // Closing the channel gives the script its end of input; without it sys.stdin.read() would
    // block until the two-minute wait below ran out.
    p.closeWriteChannel();
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QByteArray salida = p.readAllStandardOutput();
    if (!ok) {
        if (error) *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(salida, &e);
    if (!d.isObject() && error) *error = e.errorString();
    return d.object();
}

// Loads the book twice, because openpyxl gives either a formula's text or its stored result: a
// cell holding =A1+1 with 5 stored comes out with "v" as "=A1+1" and "result" as 5. A cell with
// only a style or fill is listed too, with a null "v". Dates and times become ISO text, as JSON
// has no type for them. In "ns" an empty name stands for cell elements without a namespace.
const char* const kGuionLibro = R"PY(
import sys, json, zipfile, re
import xml.etree.ElementTree as ET
import openpyxl
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
f = sys.argv[1]
out = {"sheets": [], "ns": {}}
wb = openpyxl.load_workbook(f)
# The stored results, as readers that don't calculate (pandas) take them.
results = openpyxl.load_workbook(f, data_only=True)
def side(s):
    return s.style or ""
def plain(v):
    return v.isoformat() if hasattr(v, "isoformat") else v
for ws in wb.worksheets:
    wr = results[ws.title]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            fill = ""
            if c.fill is not None and c.fill.fill_type == "solid":
                fill = str(c.fill.fgColor.rgb)
            v = plain(c.value)
            if v is None and not fill and not c.has_style:
                continue
            cells[c.coordinate] = {"v": v, "fill": fill,
                                   "border": [side(c.border.left), side(c.border.right), side(c.border.top), side(c.border.bottom)],
                                   "f": c.data_type == "f",
                                   "result": plain(wr[c.coordinate].value), "r": plain(wr[c.coordinate].value),
                                   "format": c.number_format, "fmt": c.number_format,
                                   "font": [c.font.name, c.font.sz], "bold": bool(c.font and c.font.b),
                                   "align": [c.alignment.horizontal, c.alignment.vertical]}
    out["sheets"].append({"name": ws.title, "cells": cells, "merged": sorted(str(m) for m in ws.merged_cells.ranges)})
# Every cell element of every sheet part, by its namespace as an XML parser reads it.
with zipfile.ZipFile(f) as z:
    for n in z.namelist():
        if re.match(r"xl/worksheets/[^/]+\.xml$", n):
            root = ET.fromstring(z.read(n))
            nss = {}
            for el in root.iter():
                if el.tag.endswith("}c") or el.tag == "c":
                    ns = el.tag[1:].split("}")[0] if el.tag.startswith("{") else ""
                    nss[ns] = nss.get(ns, 0) + 1
            out["ns"][n] = nss
    # As the workbook part writes it: openpyxl reads a missing fullCalcOnLoad as set.
    calc = ET.fromstring(z.read("xl/workbook.xml")).find("{%s}calcPr" % MAIN)
    out["fullCalcOnLoad"] = calc is not None and calc.get("fullCalcOnLoad") in ("1", "true")
print(json.dumps(out))
)PY";

// children() doesn't go into an element once it matches, so the rows of a table nested in a cell
// aren't counted as the outer table's. text() builds a paragraph from its w:t elements and breaks,
// which takes in the results shown by fields. table() turns an exception from python-docx into
// null, so one awkward table doesn't lose the rest of the answer.
const char* const kGuionDocumento = R"PY(
import sys, json
import docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
def children(parent, tag):
    # Rows or cells as Word counts them: content controls and custom XML are looked through.
    out = []
    def walk(el):
        for ch in el:
            if ch.tag == W + tag: out.append(ch)
            elif ch.tag == W + "sdt":
                for sc in ch.findall(W + "sdtContent"): walk(sc)
            elif ch.tag == W + "customXml": walk(ch)
    walk(parent)
    return out
def text(el):
    ps = []
    for p in ([el] if el.tag == W + "p" else el.iter(W + "p")):
        s = ""
        for el in p.iter():
            if el.tag == W + "t": s += el.text or ""
            elif el.tag in (W + "br", W + "cr"): s += "\n"
        ps.append(s)
    return "\n".join(ps)
def table(t):
    try:
        return [[c.text for c in r.cells] for r in t.rows]
    except Exception:
        return None
out = {"paragraphs": [p.text for p in d.paragraphs],
       "texts": [text(p) for p in d.element.body.iter(W + "p")],
       "tables": [table(t) for t in d.tables],
       "controls": [[[text(c) for c in children(r, "tc")] for r in children(t._tbl, "tr")] for t in d.tables],
       "controlIds": [el.get(W + "val") for el in d.element.body.iter(W + "id")],
       "headers": {}, "footers": {}}
for rel in d.part.rels.values():
    for kind in ("header", "footer"):
        if rel.reltype.endswith("/" + kind) and not rel.is_external:
            out[kind + "s"][str(rel.target_part.partname)] = text(rel.target_part.element)
print(json.dumps(out, ensure_ascii=False))
)PY";

// A new document shaped by the given lines, which see it as `d` and `campo(parrafo, nombre,
// simple)`: a merge field showing «nombre» at the end of a python-docx paragraph, a w:fldSimple
// or a field of begin, code, separate, result and end runs.
const char* const kGuionPythonDocx = R"PY(
import sys
import docx
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
def elemento(tag, texto=None, **attrs):
    e = OxmlElement(tag)
    for k, v in attrs.items(): e.set(qn(k.replace("_", ":", 1)), v)
    if texto is not None: e.text = texto
    return e
def corrida(*hijos):
    r = elemento("w:r")
    for h in hijos: r.append(h)
    return r
def campo(parrafo, nombre, simple):
    codigo = " MERGEFIELD  %s " % nombre
    muestra = corrida(elemento("w:t", "\u00ab%s\u00bb" % nombre))
    if simple:
        f = elemento("w:fldSimple", w_instr=codigo)
        f.append(muestra)
        parrafo._p.append(f)
        return
    instr = elemento("w:instrText", codigo)
    instr.set("{http://www.w3.org/XML/1998/namespace}space", "preserve")
    for r in (corrida(elemento("w:fldChar", w_fldCharType="begin")), corrida(instr),
              corrida(elemento("w:fldChar", w_fldCharType="separate")), muestra,
              corrida(elemento("w:fldChar", w_fldCharType="end"))):
        parrafo._p.append(r)
d = docx.Document()
exec(sys.stdin.read())
d.save(sys.argv[1])
print("{}")
)PY";

// The default sheet is removed first so that the book holds just the requested ones, in their
// order. openpyxl takes text starting with "=" as a formula, so such values need no special case
// here.
const char* const kGuionOpenpyxl = R"PY(
import sys, json
import openpyxl
wb = openpyxl.Workbook()
wb.remove(wb.active)
for nombre, celdas in json.load(sys.stdin):
    ws = wb.create_sheet(nombre)
    for ref, valor, formato in celdas:
        ws[ref] = valor
        if formato:
            ws[ref].number_format = formato
wb.save(sys.argv[1])
print("{}")
)PY";

// xlwt takes 0-based numbers, not references: in "AB12" the letters give 1 * 26 + 2 = 28, so the
// cell is written at row 11, column 27. Unlike openpyxl it needs a Formula object, built from the
// text without its "=".
const char* const kGuionXlwt = R"PY(
import sys, json, re
import xlwt
wb = xlwt.Workbook()
hojas = json.load(sys.stdin)
# Every sheet first: a formula may name a later one.
ws = {nombre: wb.add_sheet(nombre) for nombre, celdas in hojas}
for nombre, celdas in hojas:
    for ref, valor, formato in celdas:
        letras, numero = re.match(r"([A-Z]+)([0-9]+)$", ref).groups()
        columna = 0
        for l in letras:
            columna = columna * 26 + ord(l) - 64
        if isinstance(valor, str) and valor.startswith("="):
            valor = xlwt.Formula(valor[1:])
        estilo = xlwt.easyxf(num_format_str=formato) if formato else xlwt.Style.default_style
        ws[nombre].write(int(numero) - 1, columna - 1, valor, estilo)
wb.save(sys.argv[1])
print("{}")
)PY";

// Shape: [[sheet, [[ref, value, format], ...]], ...]. The scripts unpack these arrays by position,
// so a change of order here must be made in the openpyxl, xlwt and Perl writers as well.
QString hojasJson(const QList<QPair<QString, QList<CeldaOpenpyxl>>>& hojas)
{
    QJsonArray todo;
    for (const auto& h : hojas) {
        QJsonArray celdas;
        for (const CeldaOpenpyxl& c : h.second) celdas.append(QJsonArray{c.ref, QJsonValue::fromVariant(c.valor), c.formato});
        todo.append(QJsonArray{h.first, celdas});
    }
    return QString::fromUtf8(QJsonDocument(todo).toJson(QJsonDocument::Compact));
}

} // namespace

// The script prints an empty object on success too, so corre()'s return says nothing here: success
// is an empty error text plus a file at the path. *error is cleared when nothing failed.
bool escribeConXlwt(const QString& xls, const QList<QPair<QString, QList<CeldaOpenpyxl>>>& hojas, QString* error)
{
    QString e;
    corre(kGuionXlwt, xls, &e, hojasJson(hojas));
    if (error) *error = e;
    return e.isEmpty() && QFile::exists(xls);
}

// The script tells JSON numbers from JSON strings by Perl's internal flags: 7 has a numeric flag
// and no string flag and goes to write_number, while "007" has the string flag and keeps its zeros
// as text. Formulas are tested before that, or "=A1" would be stored as text.
bool escribeConWriteExcel(const QString& xls, const QList<QPair<QString, QList<CeldaOpenpyxl>>>& hojas, QString* error)
{
    static const char* const guion = R"PL(
use strict; use warnings; use JSON::PP; use B; use Spreadsheet::WriteExcel;
binmode STDIN;
my $hojas = JSON::PP->new->utf8->decode(do { local $/; <STDIN> });
my $wb = Spreadsheet::WriteExcel->new($ARGV[0]) or die "no se escribe $ARGV[0]";
# Every sheet first: a formula may name a later one.
my %ws = map { $_->[0] => $wb->add_worksheet($_->[0]) } @$hojas;
for my $h (@$hojas) {
    my ($nombre, $celdas) = @$h;
    for my $c (@$celdas) {
        my ($ref, $valor, $formato) = @$c;
        my @estilo = $formato ? ($wb->add_format(num_format => $formato)) : ();
        my $flags = ref($valor) ? 0 : B::svref_2object(\$valor)->FLAGS;
        if (JSON::PP::is_bool($valor)) { $ws{$nombre}->write_formula($ref, $valor ? '=TRUE()' : '=FALSE()', @estilo); }
        elsif ($valor =~ /^=/) { $ws{$nombre}->write_formula($ref, $valor, @estilo); }
        elsif (($flags & (B::SVp_IOK | B::SVp_NOK)) && !($flags & B::SVp_POK)) { $ws{$nombre}->write_number($ref, $valor, @estilo); }
        else { $ws{$nombre}->write_string($ref, $valor, @estilo); }
    }
}
$wb->close() or die "no se cerró $ARGV[0]";
)PL";
    QProcess p;
    p.start(QStringLiteral("perl"), {QStringLiteral("-e"), QString::fromUtf8(guion), xls});
    p.write(hojasJson(hojas).toUtf8());
    p.closeWriteChannel();
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Here *error is touched only on failure, whereas the Python writers also clear it on success.
    if (!ok && error) *error = QStringLiteral("Spreadsheet::WriteExcel: ") + p.errorString() + QLatin1Char(' ') + QString::fromUtf8(p.readAllStandardError());
    return ok && QFile::exists(xls);
}

bool escribeConOpenpyxl(const QString& xlsx, const QList<QPair<QString, QList<CeldaOpenpyxl>>>& hojas, QString* error)
{
    QString e;
    corre(kGuionOpenpyxl, xlsx, &e, hojasJson(hojas));
    if (error) *error = e;
    return e.isEmpty() && QFile::exists(xlsx);
}

QJsonObject libroExterno(const QString& xlsx, QString* error) { return corre(kGuionLibro, xlsx, error); }

// A sheet index out of range or an unknown reference runs through the chain as empty objects, so
// no checks are needed on the way.
QJsonObject celdaExterna(const QJsonObject& libro, int hoja, const QString& ref)
{
    return libro.value(QStringLiteral("sheets")).toArray().at(hoja).toObject().value(QStringLiteral("cells")).toObject().value(ref).toObject();
}

bool celdasEnSuNamespace(const QJsonObject& libro, QString* detalle)
{
    static const QString principal = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QJsonObject partes = libro.value(QStringLiteral("ns")).toObject();
    // No sheet part at all counts as a failure, since then nothing was examined; a part without
    // cells passes.
    bool ok = !partes.isEmpty();
    for (auto p = partes.begin(); p != partes.end(); ++p)
        for (const QString& ns : p.value().toObject().keys())
            if (ns != principal) {
                ok = false;
                if (detalle) *detalle += QStringLiteral("%1: <c> en '%2'; ").arg(p.key(), ns);
            }
    return ok;
}

// The checks are non-fatal, so one call can report several differences. The own reader's values
// are looked up in openpyxl's answer one by one; the counts compared after each sheet cover the
// other direction. If openpyxl has B2 and C3 and XlsxReader only B2, the B2 check passes and 2
// against 1 fails.
QJsonObject libroComoElPropio(const QString& xlsx)
{
    SCOPED_TRACE(xlsx.toStdString());
    QString error, detalle;
    const QJsonObject libro = libroExterno(xlsx, &error);
    EXPECT_FALSE(libro.isEmpty()) << error.toStdString();
    EXPECT_TRUE(celdasEnSuNamespace(libro, &detalle)) << detalle.toStdString();
    XlsxReader r(xlsx);
    EXPECT_TRUE(r.isOpen()) << r.error().toStdString();
    const QJsonArray hojas = libro.value(QStringLiteral("sheets")).toArray();
    EXPECT_EQ(hojas.size(), r.sheetCount());
    for (int h = 0; h < hojas.size() && h < r.sheetCount(); ++h) {
        EXPECT_TRUE(r.selectSheet(h + 1));
        EXPECT_EQ(hojas[h].toObject().value(QStringLiteral("name")).toString(), r.sheetName());
        const QJsonObject celdas = hojas[h].toObject().value(QStringLiteral("cells")).toObject();
        int conValor = 0;
        // Cells listed only for their style have a null "v" and don't count as values.
        for (auto c = celdas.begin(); c != celdas.end(); ++c) conValor += c.value().toObject().value(QStringLiteral("v")).isNull() ? 0 : 1;
        int propios = 0;
        for (int f = r.firstRow(); f >= 1 && f <= r.lastRow(); ++f)
            for (int k = r.firstColumn(); k >= 1 && k <= r.lastColumn(); ++k) {
                const QVariant v = r.value(f, k);
                if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) continue;
                ++propios;
                const QString ref = Xlsx::columnName(k) + QString::number(f);
                const QJsonValue e = celdas.value(ref).toObject().value(QStringLiteral("v"));
                // openpyxl's side is ISO text, so a date is compared by prefix and matches the
                // same day followed by T00:00:00. Date-times are compared to the minute, and times
                // are searched for inside the text, where a date may come before them.
                if (v.typeId() == QMetaType::QDate) EXPECT_TRUE(e.toString().startsWith(v.toDate().toString(Qt::ISODate))) << ref.toStdString();
                else if (v.typeId() == QMetaType::QDateTime) EXPECT_TRUE(e.toString().startsWith(v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm")))) << ref.toStdString();
                else if (v.typeId() == QMetaType::QTime) EXPECT_TRUE(e.toString().contains(v.toTime().toString(QStringLiteral("HH:mm")))) << ref.toStdString();
                else if (v.typeId() == QMetaType::Bool) EXPECT_EQ(e.toBool(), v.toBool()) << ref.toStdString();
                else if (e.isDouble()) EXPECT_DOUBLE_EQ(e.toDouble(), v.toDouble()) << ref.toStdString();
                else EXPECT_EQ(e.toString(), v.toString()) << ref.toStdString();
            }
        EXPECT_EQ(conValor, propios) << "hoja " << h + 1;
    }
    return libro;
}

QJsonObject documentoExterno(const QString& docx, QString* error) { return corre(kGuionDocumento, docx, error); }

// The lines travel on standard input and run with exec() at the script's top level, which is why
// they see `d` and `campo`. An exception in them ends the script before d.save().
bool escribeConPythonDocx(const QString& docx, const QString& lineas, QString* error)
{
    QString e;
    corre(kGuionPythonDocx, docx, &e, lineas);
    if (error) *error = e;
    return e.isEmpty() && QFile::exists(docx);
}

// Merging the channels lets readAll() return qpdf's whole report. A qpdf that can't be started or
// runs over two minutes gives the "no terminó" text, so it isn't mistaken for a sound file.
QString qpdfRevisa(const QString& pdf)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("qpdf no terminó con '%1'").arg(pdf);
    // 0: sound; 2 errors, 3 warnings.
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
}

} // namespace kvtest
