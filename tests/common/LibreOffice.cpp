/*
 * Makes small spreadsheets and has LibreOffice convert them, so that tests have books produced by
 * another program. escribeFods() writes flat ODF text, a headless soffice turns it into the wanted
 * format, and leeFods() and leeCsv() take such files apart into cells. libreOffice() runs one
 * process and waits, libreOfficeJuntos() runs several side by side, and hechoPorLibreOffice()
 * keeps its results for later calls. The LibreOffice profiles live in a temporary folder that
 * lasts as long as the test program.
 */
#include "common/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

namespace kvtest {

namespace {

// Stops with office:spreadsheet still open: escribeFods() adds the tables and closes the three
// open elements. The style:style names are what a cell's `estilo` may name, and each but "titulo"
// points to a number style, so the two names must change together.
const char* const kCabeceraFods = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:number-style style:name="N2"><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
  <number:date-style style:name="ND"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
  <number:currency-style style:name="NM"><number:currency-symbol>$</number:currency-symbol><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
  <number:percentage-style style:name="NP"><number:number number:decimal-places="2" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
  <number:time-style style:name="NH"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
  <number:date-style style:name="NF"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/><number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
  <number:text-style style:name="NT"><number:text-content/></number:text-style>
  <style:style style:name="moneda" style:family="table-cell" style:data-style-name="N2"/>
  <style:style style:name="dinero" style:family="table-cell" style:data-style-name="NM"/>
  <style:style style:name="porcentaje" style:family="table-cell" style:data-style-name="NP"/>
  <style:style style:name="hora" style:family="table-cell" style:data-style-name="NH"/>
  <style:style style:name="fechahora" style:family="table-cell" style:data-style-name="NF"/>
  <style:style style:name="texto" style:family="table-cell" style:data-style-name="NT"/>
  <style:style style:name="fecha" style:family="table-cell" style:data-style-name="ND"/>
  <style:style style:name="titulo" style:family="table-cell"><style:table-cell-properties fo:background-color="#ffff00" fo:border="0.74pt solid #000000"/><style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
)";

// HTML escaping yields only entities that XML also predefines, and it covers the double quote, so
// the result fits both element text and the double-quoted attributes used here.
QString escapa(const QString& s) { return s.toHtmlEscaped(); }

// One profile for every call of this test program: parallel programs do not share it. LibreOffices
// running at once each need their own (`cual`). One that `calcula` has LibreOffice work out every
// formula again when it loads a book.
QString perfil(int cual = 0, bool calcula = false)
{
    static QTemporaryDir dir;
    // perfil(3) uses folder "3" and perfil(3, true) uses "3c": the recalculation setting stays in
    // the profile, so the two kinds must not share one.
    const QString carpeta = dir.filePath(QString::number(cual) + (calcula ? QStringLiteral("c") : QString()));
    // Written once per folder, before soffice first runs there; LibreOffice keeps its own settings
    // in this file afterwards, and a rewrite would drop them.
    if (calcula && !QFileInfo::exists(carpeta + QStringLiteral("/user/registrymodifications.xcu"))) {
        QDir().mkpath(carpeta + QStringLiteral("/user"));
        QFile f(carpeta + QStringLiteral("/user/registrymodifications.xcu"));
        if (f.open(QIODevice::WriteOnly))
            f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
    }
    return QUrl::fromLocalFile(carpeta).toString();
}

QString filtro(const QString& formato)
{
    // These options and the parsing in leeCsv() have to agree on separator, quote and encoding.
    // Other formats pass through unchanged, including one that names a filter after a colon.
    if (formato == QLatin1String("csv")) return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false");
    return formato;
}

QStringList argumentos(const QStringList& archivos, const QString& formato, const QString& carpeta, int cual, bool calcula = false)
{
    return QStringList{QStringLiteral("-env:UserInstallation=") + perfil(cual, calcula), QStringLiteral("--headless"), QStringLiteral("--norestore"),
                       QStringLiteral("--nologo"), QStringLiteral("--convert-to"), filtro(formato), QStringLiteral("--outdir"), carpeta}
        + archivos;
}

// The converted paths, or empty and the reason in *error when LibreOffice failed or left one out.
QStringList convertidos(QProcess& p, bool termino, const QStringList& archivos, const QString& formato, const QString& carpeta, QString* error)
{
    // A normal exit isn't taken as proof: each expected output must also exist. One missing file
    // empties the whole list, so callers get all the paths or none.
    termino = termino && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString salida = QString::fromUtf8(p.readAll());
    QStringList hechos;
    for (const QString& a : archivos) {
        // LibreOffice names the output after the input: "ventas.enero.fods" with format
        // "xlsx:Filtro" is looked for as "ventas.enero.xlsx". Inputs of one call therefore need
        // different base names, even from different folders.
        const QString h = QDir(carpeta).filePath(QFileInfo(a).completeBaseName() + QLatin1Char('.') + formato.section(QLatin1Char(':'), 0, 0));
        if (!termino || !QFileInfo::exists(h)) {
            if (error) *error = QStringLiteral("LibreOffice no convirtió '%1' a %2: %3 %4").arg(a, formato, p.errorString(), salida);
            return {};
        }
        hechos << h;
    }
    return hechos;
}

} // namespace

bool escribeFods(const QString& archivo, const QList<HojaFods>& hojas, bool fecha1904)
{
    QString x = QString::fromUtf8(kCabeceraFods);
    // ODF's order of elements puts the calculation settings before the first table.
    if (fecha1904)
        x += QStringLiteral("  <table:calculation-settings><table:null-date table:date-value=\"1904-01-01\"/></table:calculation-settings>\n");
    for (const HojaFods& h : hojas) {
        x += QStringLiteral("  <table:table table:name=\"%1\">\n").arg(escapa(h.nombre));
        for (const QList<CeldaFods>& fila : h.filas) {
            x += QStringLiteral("   <table:table-row>");
            for (const CeldaFods& c : fila) {
                QString a;
                if (!c.estilo.isEmpty()) a += QStringLiteral(" table:style-name=\"%1\"").arg(c.estilo);
                if (c.unidas > 1) a += QStringLiteral(" table:number-columns-spanned=\"%1\" table:number-rows-spanned=\"1\"").arg(c.unidas);
                bool numero = false;
                // Text that parses as a number in the C locale becomes a float cell, so "1234.50"
                // is numeric. `texto` turns off both this and the formula test: "007" keeps its
                // zeros and "=A1" stays text.
                c.valor.toDouble(&numero);
                if (c.texto) numero = false;
                // The formula goes out without a value, so LibreOffice has to work it out on
                // loading. It must come in OpenFormula notation, as in =SUM([.A1:.A3]), since only
                // the prefix is added.
                if (c.valor.startsWith(QLatin1Char('=')) && !c.texto)
                    x += QStringLiteral("<table:table-cell%1 table:formula=\"of:%2\"/>").arg(a, escapa(c.valor));
                else if (numero)
                    x += QStringLiteral("<table:table-cell%1 office:value-type=\"float\" office:value=\"%2\"/>").arg(a, c.valor);
                else if (c.valor.isEmpty())
                    x += QStringLiteral("<table:table-cell%1/>").arg(a);
                else
                    x += QStringLiteral("<table:table-cell%1 office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>")
                             .arg(a, escapa(c.valor));
                // A cell with `unidas` 3 in column A must be followed by two covered cells, so
                // that the next one lands in D.
                for (int k = 1; k < c.unidas; ++k) x += QStringLiteral("<table:covered-table-cell/>");
            }
            x += QStringLiteral("</table:table-row>\n");
        }
        x += QStringLiteral("  </table:table>\n");
    }
    x += QStringLiteral(" </office:spreadsheet></office:body>\n</office:document>\n");
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly) && f.write(x.toUtf8()) > 0;
}

bool hayLibreOffice() { return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(); }

// Blocks for up to five minutes. It uses profile 0, which libreOfficeJuntos() leaves free by
// counting from 1, and merges the channels so that a failure message carries LibreOffice's own
// words.
QStringList libreOffice(const QStringList& archivos, const QString& formato, const QString& carpeta, QString* error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("soffice"), argumentos(archivos, formato, carpeta, 0));
    const bool termino = p.waitForFinished(300000);
    return convertidos(p, termino, archivos, formato, carpeta, error);
}

// Starts the batches before waiting for the first, so they run side by side. The answer has one
// list per batch, in order; a batch without files gets an empty list and isn't a failure, but one
// failed batch empties the whole answer.
QList<QStringList> libreOfficeJuntos(const QList<LoteLibreOffice>& lotes, QString* error)
{
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < lotes.size(); ++i) {
        procesos.push_back(std::make_unique<QProcess>());
        procesos.back()->setProcessChannelMode(QProcess::MergedChannels);
        // With no file LibreOffice would wait for a user.
        if (!lotes[i].archivos.isEmpty())
            procesos.back()->start(QStringLiteral("soffice"),
                                   argumentos(lotes[i].archivos, lotes[i].formato, lotes[i].carpeta, i + 1, lotes[i].calcula));
    }
    QList<QStringList> hechos;
    bool bien = true;
    for (int i = 0; i < lotes.size(); ++i) {
        if (lotes[i].archivos.isEmpty()) {
            hechos << QStringList();
            continue;
        }
        const bool termino = procesos[i]->waitForFinished(600000);
        // Only the first failure writes *error, so later ones don't overwrite its reason. The
        // remaining batches are still waited for, as destroying a running QProcess kills it.
        hechos << convertidos(*procesos[i], termino, lotes[i].archivos, lotes[i].formato, lotes[i].carpeta, bien ? error : nullptr);
        bien = bien && !hechos.last().isEmpty();
    }
    if (!bien) return {};
    return hechos;
}

QString hechoPorLibreOffice(const QString& nombre, const QList<HojaFods>& hojas, const QString& formato, QString* error)
{
    static QTemporaryDir dir;
    // The key is name and format alone, so a call with the same pair gets the first result even if
    // `hojas` differs; each different book needs its own name. Failures are kept too, and are
    // reported again without a new try.
    static QHash<QString, QPair<QString, QString>> hechos; // name.format -> file, failure
    const QString clave = nombre + QLatin1Char('.') + formato;
    if (!hechos.contains(clave)) {
        const QString fods = dir.filePath(nombre + QStringLiteral(".fods"));
        QString fallo;
        QString hecho;
        if (!escribeFods(fods, hojas)) fallo = QStringLiteral("No se escribió ") + fods;
        else hecho = libreOffice({fods}, formato, dir.path(), &fallo).value(0);
        hechos.insert(clave, {hecho, fallo});
    }
    if (error) *error = hechos.value(clave).second;
    return hechos.value(clave).first;
}

// Reads the XML as a stream and keeps its place in `fila` and `columna`, counted from 1. A parse
// error gives an empty list even if some sheets had been read. Attributes are looked up by
// prefixed name, such as "table:name", so the file must use the usual ODF prefixes.
QList<HojaLibreOffice> leeFods(const QString& archivo, QString* error)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("No se abre ") + archivo;
        return {};
    }
    QList<HojaLibreOffice> hojas;
    QXmlStreamReader x(&f);
    int fila = 0, columna = 0, filasRepetidas = 1, columnasRepetidas = 1, parrafos = 0;
    CeldaLibreOffice celda;
    bool enCelda = false, enParrafo = false;
    auto atributo = [&x](const char* nombre) { return x.attributes().value(QLatin1String(nombre)).toString(); };
    while (!x.atEnd()) {
        x.readNext();
        const QStringView n = x.name();
        if (x.isStartElement()) {
            if (n == u"table" && x.namespaceUri() == u"urn:oasis:names:tc:opendocument:xmlns:table:1.0") {
                hojas.append({atributo("table:name"), {}});
                fila = 0;
            } else if (n == u"table-row") {
                // A missing attribute converts to 0, which qMax turns into one repetition. The
                // counter moves to the first row of a run here and over the rest at the row's end:
                // a row repeated 3 times after row 1 covers 2 to 4, and the next is 5.
                filasRepetidas = qMax(1, atributo("table:number-rows-repeated").toInt());
                ++fila;
                columna = 0;
            } else if (n == u"table-cell" || n == u"covered-table-cell") {
                columnasRepetidas = qMax(1, atributo("table:number-columns-repeated").toInt());
                ++columna;
                enCelda = true;
                parrafos = 0;
                celda = {};
                celda.tipo = atributo("office:value-type");
                // The calcext type overrides the office one, which has no kind for errors.
                if (atributo("calcext:value-type") == QLatin1String("error")) celda.tipo = QStringLiteral("error");
                for (const char* a : {"office:value", "office:date-value", "office:time-value", "office:boolean-value"})
                    if (x.attributes().hasAttribute(QLatin1String(a))) celda.valor = atributo(a);
                if (x.attributes().hasAttribute(QLatin1String("office:string-value"))) celda.valor = atributo("office:string-value");
            } else if (enCelda && n == u"p") {
                enParrafo = true;
                if (parrafos++) celda.texto += QLatin1Char('\n');
            } else if (enCelda && n == u"s") {
                // ODF collapses runs of blanks in text, so further spaces come as an element with
                // a count, or one space when the count is absent.
                celda.texto += QString(qMax(1, atributo("text:c").toInt()), QLatin1Char(' '));
            } else if (enCelda && n == u"tab") {
                celda.texto += QLatin1Char('\t');
            } else if (enCelda && n == u"line-break") {
                celda.texto += QLatin1Char('\n');
            }
        } else if (x.isCharacters() && enParrafo) {
            celda.texto += x.text();
        } else if (x.isEndElement()) {
            if (n == u"p") {
                enParrafo = false;
            } else if ((n == u"table-cell" || n == u"covered-table-cell") && enCelda) {
                enCelda = false;
                if (celda.tipo == QLatin1String("string") && celda.valor.isEmpty()) celda.valor = celda.texto;
                // Repeated cells that hold something are each a cell; empty ones only move on.
                if (!celda.tipo.isEmpty() && !hojas.isEmpty())
                    for (int r = 0; r < filasRepetidas; ++r)
                        for (int c = 0; c < columnasRepetidas; ++c) hojas.last().celdas.insert({fila + r, columna + c}, celda);
                // The loops above store the cell for the full run: 2 repeated rows by 3 repeated
                // columns give 6 entries. The column then moves past the run even for an empty
                // cell, or later cells would shift left.
                columna += columnasRepetidas - 1;
            } else if (n == u"table-row") {
                fila += filasRepetidas - 1;
            }
        }
    }
    if (x.hasError()) {
        if (error) *error = archivo + QStringLiteral(": ") + x.errorString();
        return {};
    }
    return hojas;
}

// Walks the text character by character, with `comillas` telling whether it is inside quotes.
// There commas and line ends belong to the field: a,"b ""c"", d" gives two fields, a and b "c", d.
// A file that can't be opened gives an empty list, just as an empty one does.
QList<QStringList> leeCsv(const QString& archivo)
{
    QFile f(archivo);
    QList<QStringList> filas;
    if (!f.open(QIODevice::ReadOnly)) return filas;
    const QString t = QString::fromUtf8(f.readAll());
    QStringList fila;
    QString campo;
    bool comillas = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (comillas) {
            // A doubled quote is one literal quote, and ++i steps over its second half; this test
            // must come before that of the closing quote.
            if (c == u'"' && i + 1 < t.size() && t[i + 1] == u'"') campo += u'"', ++i;
            else if (c == u'"') comillas = false;
            else campo += c;
        } else if (c == u'"') {
            comillas = true;
        } else if (c == u',') {
            fila << campo;
            campo.clear();
        } else if (c == u'\n') {
            fila << campo;
            filas << fila;
            fila.clear();
            campo.clear();
        } else if (c != u'\r') {
            campo += c;
        }
    }
    // Picks up a last line that has no newline at its end. After a final newline both are empty,
    // so no extra row appears; a last line "x," still gives two fields.
    if (!campo.isEmpty() || !fila.isEmpty()) filas << (fila << campo);
    return filas;
}

} // namespace kvtest
