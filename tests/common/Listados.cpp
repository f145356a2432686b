#include "common/Listados.h"

#include "common/PdfText.h"
#include "core/sPrinter.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kvtest {

namespace {

struct Tramo {
    int campo = 0;
    double x1 = 0, x2 = 0;
    QString texto;
};

double traslape(double a1, double a2, double b1, double b2)
{
    return std::min(a2, b2) - std::max(a1, b1);
}

// The words of a page that fall in a field: on its line and across its columns by more than a
// quarter of a column (a glyph's side bearing is not a touch).
bool enCampo(const PdfWord& w, const sPrinter::Campo& c)
{
    const double cy = (w.y + w.y2) / 2;
    return cy >= c.caja.top() && cy < c.caja.bottom() && traslape(w.x, w.x2, c.caja.left(), c.caja.right()) > c.anchoColumna / 4;
}

// The rules of a drawn grid part fields as blanks do; they are neither values nor headings.
bool esRaya(QChar c)
{
    return c == QChar(0xA6) || c == QLatin1Char('|') || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('=') ||
           c == QLatin1Char('_');
}

bool soloRaya(const QString& t)
{
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return esRaya(c) || c.isSpace(); });
}

// A word cut at the grid's bars, each part with its share of the box (the listing's font is
// monospaced); parts of rules alone are dropped.
QList<PdfWord> sinBarras(const PdfWord& w)
{
    QList<PdfWord> piezas;
    const double paso = (w.x2 - w.x) / std::max<qsizetype>(1, w.text.size());
    qsizetype desde = 0;
    for (qsizetype i = 0; i <= w.text.size(); ++i) {
        if (i < w.text.size() && w.text[i] != QChar(0xA6) && w.text[i] != QLatin1Char('|')) continue;
        const QString t = w.text.mid(desde, i - desde);
        // A part cut at a bar keeps a blank's worth less of box on that side, so that headings
        // parted by a bar are not read as one heading.
        const double izq = desde > 0 ? paso / 2 : 0, der = i < w.text.size() ? paso / 2 : 0;
        if (!t.isEmpty() && !soloRaya(t)) piezas.append({w.page, w.x + desde * paso + izq, w.y, t, w.x + i * paso - der, w.y2});
        desde = i + 1;
    }
    return piezas;
}

// Where the bars of a word stand (their middles).
QList<double> barras(const PdfWord& w)
{
    QList<double> xs;
    const double paso = (w.x2 - w.x) / std::max<qsizetype>(1, w.text.size());
    for (qsizetype i = 0; i < w.text.size(); ++i)
        if (w.text[i] == QChar(0xA6) || w.text[i] == QLatin1Char('|')) xs.append(w.x + (i + 0.5) * paso);
    return xs;
}

// Where a heading's ruling line ("----+---+") crosses the grid's bars: a heading that draws its
// bars only there still stands over them.
QList<double> cruces(const PdfWord& w)
{
    QList<double> xs;
    if (!soloRaya(w.text)) return xs;
    const double paso = (w.x2 - w.x) / std::max<qsizetype>(1, w.text.size());
    for (qsizetype i = 0; i < w.text.size(); ++i)
        if (w.text[i] == QLatin1Char('+')) xs.append(w.x + (i + 0.5) * paso);
    return xs;
}

} // namespace

QStringList faltasDeListado(const QString& pdfFile, const sPrinter& printer)
{
    QStringList faltas;
    const QList<PdfWord> palabras = pdfWords(pdfFile);
    if (palabras.isEmpty()) return {QStringLiteral("%1: no words could be read").arg(pdfFile)};
    for (int pagina = 0; pagina < printer.Paginas(); ++pagina) {
        const QList<sPrinter::Campo> campos = printer.CamposPagina(pagina);
        QList<PdfWord> enPagina;
        for (const PdfWord& w : palabras)
            if (w.page == pagina) enPagina.append(sinBarras(w));
        const QString donde = QStringLiteral("page %1").arg(pagina + 1);

        // A grid's bars run straight from its headings through its lines.
        QList<double> barrasTitulo;
        QList<QPair<double, double>> palabrasTitulo; // the heading words' spans, bars left out
        QList<QPair<int, double>> barrasCuerpo;
        double columna = 0;
        for (const PdfWord& w : palabras) {
            if (w.page != pagina) continue;
            const double cy = (w.y + w.y2) / 2;
            for (const sPrinter::Campo& c : campos) {
                if (cy < c.caja.top() || cy >= c.caja.bottom()) continue;
                columna = c.anchoColumna;
                for (double x : barras(w)) {
                    if (c.papel == sPrinter::Papel::Encabezado) barrasTitulo.append(x);
                    if (c.papel == sPrinter::Papel::Cuerpo) barrasCuerpo.append({c.linea, x});
                }
                if (c.papel == sPrinter::Papel::Encabezado) {
                    barrasTitulo.append(cruces(w));
                    for (const PdfWord& t : sinBarras(w)) palabrasTitulo.append({t.x, t.x2});
                }
                break;
            }
        }
        int lineaFuera = -1;
        const double ultimaTitulo = barrasTitulo.isEmpty() ? 0 : *std::max_element(barrasTitulo.cbegin(), barrasTitulo.cend());
        for (const auto& b : barrasCuerpo) {
            if (barrasTitulo.isEmpty() || b.first == lineaFuera) continue;
            const bool bajo = std::any_of(barrasTitulo.cbegin(), barrasTitulo.cend(), [&](double h) { return std::abs(h - b.second) < columna / 2; });
            if (bajo) continue;
            // The grid's closing edge, past the headings' last bar, under the last heading (one
            // that draws no bar after it, as a "Total" does) closes that heading's column.
            const bool ultima = std::none_of(barrasCuerpo.cbegin(), barrasCuerpo.cend(), [&](const auto& o) { return o.first == b.first && o.second > b.second; });
            const bool cierra = ultima && b.second > ultimaTitulo + columna / 2
                                && std::any_of(palabrasTitulo.cbegin(), palabrasTitulo.cend(), [&](const auto& t) { return t.first <= b.second && b.second <= t.second; });
            if (cierra) continue;
            lineaFuera = b.first;
            faltas << QStringLiteral("%1 line %2: a bar of the grid at %3 pt stands under no bar of the headings").arg(donde).arg(b.first).arg(b.second, 0, 'f', 1);
        }

        // A stored name keeps "/" between its parts; people write blanks.
        static const QRegularExpression guardado(QStringLiteral("^\\p{Lu}{2,}(/\\p{Lu}{2,})+$"));
        for (const PdfWord& w : enPagina)
            if (guardado.match(w.text).hasMatch()) faltas << QStringLiteral("%1: name printed as stored: \"%2\"").arg(donde, w.text);

        // Each field's words; a word in two fields joins them.
        QList<QList<PdfWord>> deCampo(campos.size());
        for (const PdfWord& w : enPagina) {
            QList<int> en;
            for (int i = 0; i < campos.size(); ++i)
                if (campos[i].papel != sPrinter::Papel::Titulo && !soloRaya(campos[i].texto) && enCampo(w, campos[i])) en.append(i);
            if (en.size() > 1) {
                QStringList juntos;
                for (int i : en) juntos << QLatin1Char('"') + campos[i].texto + QLatin1Char('"');
                faltas << QStringLiteral("%1 line %2: fields touch in \"%3\": %4").arg(donde).arg(campos[en[0]].linea).arg(w.text, juntos.join(QLatin1String(", ")));
            }
            for (int i : en) deCampo[i].append(w);
        }

        // Headings: runs of words one blank apart within one heading field.
        QList<Tramo> titulos;
        for (int i = 0; i < campos.size(); ++i) {
            if (campos[i].papel != sPrinter::Papel::Encabezado) continue;
            QList<PdfWord> ws = deCampo[i];
            std::sort(ws.begin(), ws.end(), [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
            for (const PdfWord& w : ws) {
                const double paso = (w.x2 - w.x) / std::max<qsizetype>(1, w.text.size());
                if (!titulos.isEmpty() && titulos.last().campo == i && w.x - titulos.last().x2 < 1.5 * paso) {
                    titulos.last().x2 = w.x2;
                    titulos.last().texto += QLatin1Char(' ') + w.text;
                } else {
                    titulos.append({i, w.x, w.x2, w.text});
                }
            }
        }
        if (titulos.isEmpty()) continue;
        QStringList nombres;
        for (const Tramo& t : titulos) nombres << t.texto;

        // The values of each body line and whether each stands under a heading. A line of three
        // fields or more is a row of the table; shorter lines (a label and its count, a note) are
        // left alone.
        QMap<int, QList<QPair<int, bool>>> lineas;
        for (int i = 0; i < campos.size(); ++i) {
            // Emphasis marks a group's header line, which spans the columns.
            if (campos[i].papel != sPrinter::Papel::Cuerpo || campos[i].resaltado || deCampo[i].isEmpty()) continue;
            double x1 = deCampo[i].first().x, x2 = deCampo[i].first().x2;
            for (const PdfWord& w : deCampo[i]) {
                x1 = std::min(x1, w.x);
                x2 = std::max(x2, w.x2);
            }
            const bool bajo = std::any_of(titulos.cbegin(), titulos.cend(), [&](const Tramo& t) { return traslape(x1, x2, t.x1, t.x2) > campos[i].anchoColumna / 4; });
            lineas[campos[i].linea].append({i, bajo});
        }
        for (auto l = lineas.cbegin(); l != lineas.cend(); ++l) {
            if (l->size() < 3) continue;
            for (const auto& v : *l)
                if (!v.second)
                    faltas << QStringLiteral("%1 line %2: \"%3\" stands under no heading of \"%4\"").arg(donde).arg(l.key()).arg(campos[v.first].texto, nombres.join(QLatin1String(" | ")));
        }
    }
    return faltas;
}

} // namespace kvtest
