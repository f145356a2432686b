#include "common/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace kvtest {

namespace {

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
  <style:style style:name="moneda" style:family="table-cell" style:data-style-name="N2"/>
  <style:style style:name="fecha" style:family="table-cell" style:data-style-name="ND"/>
  <style:style style:name="titulo" style:family="table-cell"><style:table-cell-properties fo:background-color="#ffff00" fo:border="0.74pt solid #000000"/><style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
)";

QString escapa(const QString& s) { return s.toHtmlEscaped(); }

// One profile for every call of this test program: parallel programs do not share it.
QString perfil()
{
    static QTemporaryDir dir;
    return QUrl::fromLocalFile(dir.path()).toString();
}

} // namespace

bool escribeFods(const QString& archivo, const QList<HojaFods>& hojas)
{
    QString x = QString::fromUtf8(kCabeceraFods);
    for (const HojaFods& h : hojas) {
        x += QStringLiteral("  <table:table table:name=\"%1\">\n").arg(escapa(h.nombre));
        for (const QList<CeldaFods>& fila : h.filas) {
            x += QStringLiteral("   <table:table-row>");
            for (const CeldaFods& c : fila) {
                QString a;
                if (!c.estilo.isEmpty()) a += QStringLiteral(" table:style-name=\"%1\"").arg(c.estilo);
                if (c.unidas > 1) a += QStringLiteral(" table:number-columns-spanned=\"%1\" table:number-rows-spanned=\"1\"").arg(c.unidas);
                bool numero = false;
                c.valor.toDouble(&numero);
                if (c.valor.startsWith(QLatin1Char('=')))
                    x += QStringLiteral("<table:table-cell%1 table:formula=\"of:%2\"/>").arg(a, escapa(c.valor));
                else if (numero)
                    x += QStringLiteral("<table:table-cell%1 office:value-type=\"float\" office:value=\"%2\"/>").arg(a, c.valor);
                else if (c.valor.isEmpty())
                    x += QStringLiteral("<table:table-cell%1/>").arg(a);
                else
                    x += QStringLiteral("<table:table-cell%1 office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>")
                             .arg(a, escapa(c.valor));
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

QStringList libreOffice(const QStringList& archivos, const QString& formato, const QString& carpeta, QString* error)
{
    QString destino = formato;
    if (formato == QLatin1String("csv")) destino = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false");
    QStringList args{QStringLiteral("-env:UserInstallation=") + perfil(), QStringLiteral("--headless"), QStringLiteral("--norestore"),
                     QStringLiteral("--nologo"), QStringLiteral("--convert-to"), destino, QStringLiteral("--outdir"), carpeta};
    args << archivos;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("soffice"), args);
    const bool termino = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString salida = QString::fromUtf8(p.readAll());
    QStringList hechos;
    for (const QString& a : archivos) {
        const QString h = QDir(carpeta).filePath(QFileInfo(a).completeBaseName() + QLatin1Char('.') + formato.section(QLatin1Char(':'), 0, 0));
        if (!termino || !QFileInfo::exists(h)) {
            if (error) *error = QStringLiteral("LibreOffice no convirtió '%1' a %2: %3 %4").arg(a, formato, p.errorString(), salida);
            return {};
        }
        hechos << h;
    }
    return hechos;
}

QString hechoPorLibreOffice(const QString& nombre, const QList<HojaFods>& hojas, const QString& formato, QString* error)
{
    static QTemporaryDir dir;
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
    if (!campo.isEmpty() || !fila.isEmpty()) filas << (fila << campo);
    return filas;
}

} // namespace kvtest
