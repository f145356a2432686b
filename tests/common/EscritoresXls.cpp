/*
 * Turns one workbook description into JSON and feeds it to embedded Python, Perl or Node scripts
 * that write it as a spreadsheet file. escribeLibro() and gnumeric() only prepare commands;
 * correJuntos() runs them and reports failures. A gnumeric() command reads a finished .xlsx, so it
 * must run in a later batch than the command that writes that file. formulaOds() is separate and
 * only rewrites formula text.
 */
#include "common/EscritoresXls.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>
#include <vector>

namespace kvtest {

namespace {

// The distribution's interpreter: the writers are its packages, not a private environment's.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// Where tools/deps.sh installs SheetJS (npm's `xlsx`).
QString modulosNode() { return QStringLiteral(KV_NODE_MODULES); }

// Takes the writer's name and the output path as arguments and the book on standard input.
// openpyxl counts rows and columns from 1 and xlwt from 0, so the first case in the first format
// is (2, 2) in one branch and (1, 1) in the other: cell B2 in both.
const char* const kPython = R"PY(
import sys, json
modo, salida = sys.argv[1], sys.argv[2]
libro = json.load(sys.stdin)
fmts, casos = libro["formats"], libro["cases"]
def valor(c):
    if c["t"] == "n": return float(c["v"])
    if c["t"] == "b": return c["v"] == "TRUE"
    return c["v"]
if modo == "openpyxl":
    import openpyxl
    from openpyxl.utils.datetime import CALENDAR_MAC_1904
    wb = openpyxl.Workbook(); ws = wb.active; ws.title = "Corpus"
    if libro["d1904"]: wb.epoch = CALENDAR_MAC_1904
    for j, f in enumerate(fmts): ws.cell(1, j + 2, f)
    for i, c in enumerate(casos):
        ws.cell(i + 2, 1, "c%d" % (i + 1))
        for j, f in enumerate(fmts):
            cell = ws.cell(i + 2, j + 2)
            if c["t"] == "f": cell.value = "=" + c["v"]
            elif c["t"] == "e": cell.value = c["v"]; cell.data_type = "e"
            else: cell.value = valor(c)
            cell.number_format = f
    wb.save(salida)
else:
    import xlwt
    wb = xlwt.Workbook(); ws = wb.add_sheet("Corpus")
    wb.dates_1904 = libro["d1904"]
    estilos = [xlwt.easyxf(num_format_str=f) for f in fmts]
    errores = {"#NULL!": 0, "#DIV/0!": 7, "#VALUE!": 15, "#REF!": 23, "#NAME?": 29, "#NUM!": 36, "#N/A": 42}
    for j, f in enumerate(fmts): ws.write(0, j + 1, f)
    for i, c in enumerate(casos):
        ws.write(i + 1, 0, "c%d" % (i + 1))
        for j in range(len(fmts)):
            if c["t"] == "f":
                try: ws.write(i + 1, j + 1, xlwt.Formula(c["v"]), estilos[j])
                except Exception: pass  # a formula xlwt cannot spell is left out
            elif c["t"] == "e": ws.row(i + 1).set_cell_error(j + 1, errores[c["v"]], estilos[j])
            else: ws.write(i + 1, j + 1, valor(c), estilos[j])
    wb.save(salida)
)PY";

// Under -e the first argument is already the output path. Booleans and errors become formulas:
// TRUE is written as =TRUE() and #N/A as =NA(). Only the two errors in the table have a spelling,
// so a new error value needs an entry here. The eval leaves a cell out when its formula cannot be
// parsed.
const char* const kPerl = R"PL(
use strict; use warnings; use JSON::PP; use Spreadsheet::WriteExcel;
my $libro = JSON::PP->new->utf8->decode(do { local $/; <STDIN> });
my $wb = Spreadsheet::WriteExcel->new($ARGV[0]) or die "no se escribe $ARGV[0]";
$wb->set_1904() if $libro->{d1904};
my $ws = $wb->add_worksheet("Corpus");
my @fmts = @{$libro->{formats}};
my @estilos = map { $wb->add_format(num_format => $_) } @fmts;
# It writes no boolean nor error cell: a sender types them as formulas.
my %errores = ("#N/A" => "NA()", "#DIV/0!" => "1/0");
for my $j (0..$#fmts) { $ws->write_string(0, $j + 1, $fmts[$j]); }
my @casos = @{$libro->{cases}};
for my $i (0..$#casos) {
  my $c = $casos[$i];
  $ws->write_string($i + 1, 0, "c" . ($i + 1));
  for my $j (0..$#fmts) {
    my ($r, $k, $e) = ($i + 1, $j + 1, $estilos[$j]);
    if ($c->{t} eq "n") { $ws->write_number($r, $k, $c->{v}, $e); }
    elsif ($c->{t} eq "s") { $ws->write_string($r, $k, $c->{v}, $e); }
    elsif ($c->{t} eq "b") { $ws->write_formula($r, $k, "=$c->{v}()", $e); }
    elsif ($c->{t} eq "e") { $ws->write_formula($r, $k, "=$errores{$c->{v}}", $e); }
    else { eval { $ws->write_formula($r, $k, "=$c->{v}", $e) }; }
  }
}
$wb->close() or die "no se cierra $ARGV[0]";
)PL";

// With node -e there is no script path in argv, so slice(1) starts at the book type. The JSON type
// letters n, s, b and e are also SheetJS's own cell types and pass straight through. '!ref' must
// cover the whole table, because cells outside it are not written: two cases in three formats give
// A1:D3.
const char* const kNode = R"JS(
const X = require('xlsx');
const [modo, salida] = process.argv.slice(1);
const libro = JSON.parse(require('fs').readFileSync(0, 'utf8'));
const ws = {}, errores = {'#N/A': 0x2A, '#DIV/0!': 0x07};
const pon = (r, c, celda) => { ws[X.utils.encode_cell({r, c})] = celda; };
libro.formats.forEach((f, j) => pon(0, j + 1, {t: 's', v: f}));
libro.cases.forEach((c, i) => {
  pon(i + 1, 0, {t: 's', v: 'c' + (i + 1)});
  // It writes values only: a formula's result would be this script's own guess.
  if (c.t === 'f') return;
  libro.formats.forEach((z, j) => {
    const v = c.t === 'n' ? Number(c.v) : c.t === 'b' ? c.v === 'TRUE' : c.t === 'e' ? errores[c.v] : c.v;
    pon(i + 1, j + 1, {t: c.t, v, z});
  });
});
ws['!ref'] = X.utils.encode_range({s: {r: 0, c: 0}, e: {r: libro.cases.length, c: libro.formats.length}});
X.writeFile({SheetNames: ['Corpus'], Sheets: {Corpus: ws}, Workbook: {WBProps: {date1904: libro.d1904}}}, salida, {bookType: modo});
)JS";

QByteArray json(const LibroCorpus& libro)
{
    // Indexed by CasoLibro::Tipo, so the order must match the enum: Numero is 0 and gives "n",
    // Formula is 4 and gives "f".
    static const char* const tipos[] = {"n", "s", "b", "e", "f"};
    QJsonArray casos;
    // Numbers travel as text too; the scripts convert "1234.5" according to its type letter.
    for (const CasoLibro& c : libro.casos) casos.append(QJsonObject{{"t", QLatin1String(tipos[c.tipo])}, {"v", c.valor}});
    return QJsonDocument(QJsonObject{{"d1904", libro.fecha1904}, {"formats", QJsonArray::fromStringList(libro.formatos)}, {"cases", casos}})
        .toJson(QJsonDocument::Compact);
}

bool correBien(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // waitForFinished() is also false when the program could not start, so a missing interpreter
    // reads as a failed check.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// The Python and Perl writers are tested by really loading the module. Any name not listed falls
// through to the Node checks, just as escribeLibro() treats it.
QString faltaEscritor(const QString& escritor)
{
    if (escritor == QLatin1String("xlwt") || escritor == QLatin1String("openpyxl"))
        return correBien(python(), {QStringLiteral("-c"), QStringLiteral("import ") + escritor}) ? QString() : QStringLiteral("python3-") + escritor;
    if (escritor == QLatin1String("writeexcel"))
        return correBien(QStringLiteral("perl"), {QStringLiteral("-MSpreadsheet::WriteExcel"), QStringLiteral("-e1")})
                   ? QString()
                   : QStringLiteral("libspreadsheet-writeexcel-perl");
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) return QStringLiteral("nodejs");
    if (!QDir(modulosNode() + QStringLiteral("/xlsx")).exists()) return QStringLiteral("xlsx de npm en ") + modulosNode();
    return {};
}

Orden escribeLibro(const QString& escritor, const LibroCorpus& libro, const QString& archivo)
{
    Orden o;
    o.entrada = json(libro);
    if (escritor == QLatin1String("xlwt") || escritor == QLatin1String("openpyxl")) {
        o.programa = python();
        o.argumentos = {QStringLiteral("-c"), QString::fromUtf8(kPython), escritor, archivo};
    } else if (escritor == QLatin1String("writeexcel")) {
        o.programa = QStringLiteral("perl");
        o.argumentos = {QStringLiteral("-e"), QString::fromUtf8(kPerl), archivo};
    } else {
        o.programa = QStringLiteral("node");
        // The part after the dash is the SheetJS book type: "sheetjs-biff5" passes "biff5".
        o.argumentos = {QStringLiteral("-e"), QString::fromUtf8(kNode), escritor.section(QLatin1Char('-'), 1), archivo};
        // A script given with -e has no folder of its own to find packages from, so NODE_PATH
        // tells require() where xlsx is.
        o.entorno.insert(QStringLiteral("NODE_PATH"), modulosNode());
    }
    return o;
}

bool hayGnumeric() { return !QStandardPaths::findExecutable(QStringLiteral("ssconvert")).isEmpty(); }

Orden gnumeric(const QString& xlsx, const QString& destino, const QString& exportador)
{
    // ssconvert works from files, so its input is empty; the environment keeps its default, the
    // system's.
    return {QStringLiteral("ssconvert"), {QStringLiteral("-T"), QStringLiteral("Gnumeric_Excel:") + exportador, xlsx, destino}, {}};
}

QStringList correJuntos(const QList<Orden>& ordenes)
{
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const Orden& o : ordenes) {
        procesos.push_back(std::make_unique<QProcess>());
        procesos.back()->setProcessEnvironment(o.entorno);
        procesos.back()->setProcessChannelMode(QProcess::MergedChannels);
        procesos.back()->start(o.programa, o.argumentos);
        procesos.back()->write(o.entrada);
        // The scripts read to the end of their input before they write anything, so without this
        // they would wait forever. Input still buffered is sent before the channel closes.
        procesos.back()->closeWriteChannel();
    }
    QStringList errores;
    for (size_t i = 0; i < procesos.size(); ++i) {
        QProcess& p = *procesos[i];
        // The five minutes count from the moment this process is waited for, not from its start.
        const bool bien = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        // A success adds an empty string rather than nothing, so that result i belongs to order i.
        errores << (bien ? QString() : ordenes[int(i)].programa + QStringLiteral(": ") + p.errorString() + QLatin1Char(' ') + QString::fromUtf8(p.readAll()));
    }
    return errores;
}

QString formulaOds(const QString& formula)
{
    // The lookahead rejects function names such as LOG10(. It excludes digits as well as the
    // parenthesis, or the match could back off to LOG1 and still succeed.
    static const QRegularExpression celda(QStringLiteral("^\\$?[A-Z]{1,3}\\$?[0-9]+(?![0-9(])"));
    QString o = QStringLiteral("=");
    bool texto = false;
    for (int i = 0; i < formula.size(); ++i) {
        const QChar c = formula[i];
        // A doubled quote inside a text switches the state off and on again, so what follows is
        // still copied unchanged.
        if (c == u'"') texto = !texto;
        if (texto || c == u'"') {
            o += c;
            continue;
        }
        // A reference may not start in the middle of a word: without this check, ABCD1 would match
        // from its second letter as BCD1.
        const bool inicio = i == 0 || !(formula[i - 1].isLetterOrNumber() || formula[i - 1] == u'$');
        const QRegularExpressionMatch m = inicio ? celda.match(formula.mid(i)) : QRegularExpressionMatch();
        if (m.hasMatch()) {
            o += QStringLiteral("[.") + m.captured() + QLatin1Char(']');
            // The loop adds the last step itself: $B$5 has four characters, so i moves by three
            // here.
            i += int(m.capturedLength()) - 1;
        } else {
            // Outside texts the comma separates arguments, which ODF writes as a semicolon.
            o += c == u',' ? QChar(u';') : c;
        }
    }
    return o;
}

} // namespace kvtest
