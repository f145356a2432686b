#include "core/DocxEditor.h"

#include "core/ZipPartes.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kDocxParte = QStringLiteral("word/document.xml");

// One tag of the main part. Word escapes '>' inside attribute values, so a tag ends at the first '>'.
struct DocxTag {
    enum Tipo { Abre, Cierra, Vacia, Otra };
    int ini = -1, fin = -1;
    QString nombre;
    Tipo tipo = Otra;
};

bool docxSiguiente(const QString& x, int pos, DocxTag& e)
{
    const int i = x.indexOf(QLatin1Char('<'), pos);
    if (i < 0 || i + 1 >= x.size()) return false;
    if (x.mid(i, 4) == QLatin1String("<!--")) {
        const int j = x.indexOf(QLatin1String("-->"), i);
        if (j < 0) return false;
        e = {i, j + 3, QString(), DocxTag::Otra};
        return true;
    }
    const int j = x.indexOf(QLatin1Char('>'), i);
    if (j < 0) return false;
    if (x.at(i + 1) == QLatin1Char('?') || x.at(i + 1) == QLatin1Char('!')) {
        e = {i, j + 1, QString(), DocxTag::Otra};
        return true;
    }
    const bool cierra = x.at(i + 1) == QLatin1Char('/');
    int n0 = i + (cierra ? 2 : 1), n1 = n0;
    while (n1 < j && !x.at(n1).isSpace() && x.at(n1) != QLatin1Char('/')) ++n1;
    e = {i, j + 1, x.mid(n0, n1 - n0), cierra ? DocxTag::Cierra : x.at(j - 1) == QLatin1Char('/') ? DocxTag::Vacia : DocxTag::Abre};
    return true;
}

// The element whose start tag begins at ini: [start, end of its closing tag).
std::pair<int, int> docxElemento(const QString& x, int ini)
{
    DocxTag e;
    if (!docxSiguiente(x, ini, e) || e.ini != ini) return {-1, -1};
    if (e.tipo != DocxTag::Abre) return {ini, e.fin};
    int prof = 1, pos = e.fin;
    while (docxSiguiente(x, pos, e)) {
        if (e.tipo == DocxTag::Abre) ++prof;
        if (e.tipo == DocxTag::Cierra && --prof == 0) return {ini, e.fin};
        pos = e.fin;
    }
    return {-1, -1};
}

// Where the content of the element [ini, fin) starts and ends (an empty element has none).
std::pair<int, int> docxContenido(const QString& x, int ini, int fin)
{
    DocxTag e;
    docxSiguiente(x, ini, e);
    if (e.tipo != DocxTag::Abre) return {e.fin, e.fin};
    return {e.fin, x.lastIndexOf(QLatin1Char('<'), fin - 1)};
}

// The child elements named tag of the element [ini, fin), in order.
QList<std::pair<int, int>> docxHijos(const QString& x, int ini, int fin, const QString& tag)
{
    QList<std::pair<int, int>> v;
    const auto [c0, c1] = docxContenido(x, ini, fin);
    DocxTag e;
    for (int pos = c0; docxSiguiente(x, pos, e) && e.ini < c1;) {
        if (e.tipo == DocxTag::Abre || e.tipo == DocxTag::Vacia) {
            const auto r = docxElemento(x, e.ini);
            if (r.first < 0) break;
            if (e.nombre == tag) v << r;
            pos = r.second;
        } else {
            pos = e.fin;
        }
    }
    return v;
}

QString docxTextoCrudo(const QString& x, const std::pair<int, int>& r)
{
    return r.first < 0 ? QString() : x.mid(r.first, r.second - r.first);
}

QString docxEscapa(const QString& t)
{
    QString s = t;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

QString docxDesescapa(const QString& t)
{
    QString s = t;
    s.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
    return s.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// Runs holding the text, its lines apart by breaks.
QString docxCorridas(const QString& texto, const QString& rPr)
{
    if (texto.isEmpty()) return QString();
    QStringList t;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        t << QStringLiteral("<w:t xml:space=\"preserve\">") + docxEscapa(l) + QStringLiteral("</w:t>");
    return QStringLiteral("<w:r>") + rPr + t.join(QStringLiteral("<w:br/>")) + QStringLiteral("</w:r>");
}

// The texts of the w:t elements in [ini, fin), a new paragraph or a break as a line break.
QString docxTexto(const QString& x, int ini, int fin)
{
    QString s;
    bool primerParrafo = true;
    DocxTag e;
    for (int pos = ini; docxSiguiente(x, pos, e) && e.ini < fin; pos = e.fin) {
        if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:p")) {
            if (!primerParrafo) s += QLatin1Char('\n');
            primerParrafo = false;
        } else if (e.tipo == DocxTag::Vacia && (e.nombre == QLatin1String("w:br") || e.nombre == QLatin1String("w:cr"))) {
            s += QLatin1Char('\n');
        } else if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:t")) {
            const int c = x.indexOf(QLatin1String("</w:t>"), e.fin);
            if (c < 0) break;
            s += docxDesescapa(x.mid(e.fin, c - e.fin));
            e.fin = c + 6;
        }
    }
    return s;
}

QString docxAtributo(const QString& tag, const QString& nombre)
{
    const QRegularExpressionMatch m = QRegularExpression(QRegularExpression::escape(nombre) + QStringLiteral("=\"([^\"]*)\"")).match(tag);
    return m.hasMatch() ? docxDesescapa(m.captured(1)) : QString();
}

} // namespace

bool DocxEditor::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool DocxEditor::open(const QString& file)
{
    m_file.clear();
    m_xml.clear();
    m_error.clear();
    m_indice = {};
    if (!QFileInfo::exists(file)) return fail(QStringLiteral("No existe el archivo '%1'.").arg(file));
    QByteArray xml;
    if (!kv::zip::leeParte(file, kDocxParte, xml, 256LL * 1024 * 1024))
        return fail(QStringLiteral("El archivo '%1' no es un documento de Word (.docx) o está dañado.").arg(file));
    m_xml = QString::fromUtf8(xml);
    m_file = file;
    return true;
}

DocxEditor::Rango DocxEditor::tabla(int table) const
{
    // Tables of the body in order; a table inside a cell belongs to its table.
    DocxTag e;
    int n = 0;
    for (int pos = 0; docxSiguiente(m_xml, pos, e);) {
        if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:tbl")) {
            const auto r = docxElemento(m_xml, e.ini);
            if (r.first < 0) break;
            if (++n == table) return {r.first, r.second};
            pos = r.second;
        } else {
            pos = e.fin;
        }
    }
    return {};
}

int DocxEditor::tableCount() const
{
    int n = 0;
    while (tabla(n + 1).valido()) ++n;
    return n;
}

const DocxEditor::Indice* DocxEditor::indice(int table) const
{
    if (m_indice.tabla != table) {
        m_indice = {};
        const Rango t = tabla(table);
        if (!t.valido()) return nullptr;
        m_indice = {table, docxHijos(m_xml, t.ini, t.fin, QStringLiteral("w:tr"))};
    }
    return &m_indice;
}

void DocxEditor::corrige(int pos, int before, int after)
{
    const int delta = after - before;
    // Elements are nested: one lies wholly after the change, holds it, or lies before it.
    const auto mueve = [&](int& ini, int& fin) {
        if (ini >= pos + before) {
            ini += delta;
            fin += delta;
        } else if (fin > pos) {
            fin += delta;
        }
    };
    for (auto& [ini, fin] : m_indice.filas) mueve(ini, fin);
}

DocxEditor::Rango DocxEditor::fila(int table, int row) const
{
    const Indice* i = indice(table);
    if (!i || row < 1 || row > i->filas.size()) return {};
    return {i->filas[row - 1].first, i->filas[row - 1].second};
}

int DocxEditor::rowCount(int table) const
{
    const Indice* i = indice(table);
    return i ? int(i->filas.size()) : 0;
}

DocxEditor::Rango DocxEditor::celda(int table, int row, int column) const
{
    const Rango f = fila(table, row);
    if (!f.valido() || column < 1) return {};
    const auto celdas = docxHijos(m_xml, f.ini, f.fin, QStringLiteral("w:tc"));
    if (column > celdas.size()) return {};
    return {celdas[column - 1].first, celdas[column - 1].second};
}

QString DocxEditor::cellText(int table, int row, int column) const
{
    const Rango c = celda(table, row, column);
    return c.valido() ? docxTexto(m_xml, c.ini, c.fin) : QString();
}

bool DocxEditor::setCellText(int table, int row, int column, const QString& text)
{
    const Rango c = celda(table, row, column);
    if (!c.valido())
        return fail(QStringLiteral("La tabla %1 del documento no tiene la celda (%2, %3).").arg(table).arg(row).arg(column));
    const auto [c0, c1] = docxContenido(m_xml, c.ini, c.fin);
    const QString tcPr = docxTextoCrudo(m_xml, docxHijos(m_xml, c.ini, c.fin, QStringLiteral("w:tcPr")).value(0, {-1, -1}));
    QString pPr, rPr;
    const auto p = docxHijos(m_xml, c.ini, c.fin, QStringLiteral("w:p")).value(0, {-1, -1});
    if (p.first >= 0) {
        pPr = docxTextoCrudo(m_xml, docxHijos(m_xml, p.first, p.second, QStringLiteral("w:pPr")).value(0, {-1, -1}));
        const auto r = docxHijos(m_xml, p.first, p.second, QStringLiteral("w:r")).value(0, {-1, -1});
        if (r.first >= 0) rPr = docxTextoCrudo(m_xml, docxHijos(m_xml, r.first, r.second, QStringLiteral("w:rPr")).value(0, {-1, -1}));
    }
    const QString contenido = tcPr + QStringLiteral("<w:p>") + pPr + docxCorridas(text, rPr) + QStringLiteral("</w:p>");
    m_xml.replace(c0, c1 - c0, contenido);
    corrige(c0, c1 - c0, int(contenido.size()));
    return true;
}

bool DocxEditor::insertRowBefore(int table, int row)
{
    const Rango f = fila(table, row);
    if (!f.valido()) return fail(QStringLiteral("La tabla %1 del documento no tiene el renglón %2.").arg(table).arg(row));
    const QString copia = m_xml.mid(f.ini, f.fin - f.ini);
    m_xml.insert(f.ini, copia);
    corrige(f.ini, 0, int(copia.size()));
    m_indice.filas.insert(row - 1, {f.ini, f.ini + int(copia.size())});
    // The copy is now row `row`: its texts are emptied.
    const int columnas = int(docxHijos(m_xml, f.ini, f.ini + int(copia.size()), QStringLiteral("w:tc")).size());
    for (int c = 1; c <= columnas; ++c)
        if (!setCellText(table, row, c, QString())) return false;
    return true;
}

bool DocxEditor::deleteRow(int table, int row)
{
    const Rango f = fila(table, row);
    if (!f.valido()) return fail(QStringLiteral("La tabla %1 del documento no tiene el renglón %2.").arg(table).arg(row));
    m_xml.remove(f.ini, f.fin - f.ini);
    m_indice.filas.removeAt(row - 1);
    corrige(f.ini, f.fin - f.ini, 0);
    return true;
}

QList<DocxEditor::Campo> DocxEditor::campos() const
{
    QList<Campo> v;
    QList<int> abiertos; // complex fields begun and not ended, innermost last
    QList<bool> enCodigo;
    DocxTag e;
    for (int pos = 0; docxSiguiente(m_xml, pos, e);) {
        const QString tag = m_xml.mid(e.ini, e.fin - e.ini);
        if ((e.tipo == DocxTag::Abre || e.tipo == DocxTag::Vacia) && e.nombre == QLatin1String("w:fldSimple")) {
            const auto r = docxElemento(m_xml, e.ini);
            if (r.first < 0) break;
            Campo c;
            c.simple = true;
            c.elemento = {r.first, r.second};
            c.codigo = docxAtributo(tag, QStringLiteral("w:instr"));
            v << c;
            pos = r.second;
            continue;
        }
        if (e.nombre == QLatin1String("w:fldChar") && e.tipo != DocxTag::Cierra) {
            const QString tipo = docxAtributo(tag, QStringLiteral("w:fldCharType"));
            if (tipo == QLatin1String("begin")) {
                v << Campo();
                abiertos << int(v.size()) - 1;
                enCodigo << true;
            } else if (tipo == QLatin1String("separate") && !abiertos.isEmpty()) {
                const int finCorrida = m_xml.indexOf(QLatin1String("</w:r>"), e.fin);
                v[abiertos.last()].resultado = finCorrida < 0 ? e.fin : finCorrida + 6;
                enCodigo.last() = false;
            } else if (tipo == QLatin1String("end") && !abiertos.isEmpty()) {
                const int corrida = std::max(m_xml.lastIndexOf(QLatin1String("<w:r>"), e.ini), m_xml.lastIndexOf(QLatin1String("<w:r "), e.ini));
                v[abiertos.last()].fin = corrida < 0 ? e.ini : corrida;
                abiertos.removeLast();
                enCodigo.removeLast();
            }
        } else if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:instrText") && !abiertos.isEmpty() && enCodigo.last()) {
            const int c = m_xml.indexOf(QLatin1String("</w:instrText>"), e.fin);
            if (c < 0) break;
            v[abiertos.last()].codigo += docxDesescapa(m_xml.mid(e.fin, c - e.fin));
            pos = c;
            continue;
        }
        pos = e.fin;
    }
    // A field never ended is no field.
    QList<Campo> completos;
    for (const Campo& c : v)
        if (c.simple || c.fin >= 0) completos << c;
    return completos;
}

int DocxEditor::fieldCount() const { return int(campos().size()); }

QString DocxEditor::fieldCode(int field) const { return campos().value(field - 1).codigo; }

QString DocxEditor::fieldResult(int field) const
{
    const QList<Campo> v = campos();
    if (field < 1 || field > v.size()) return QString();
    const Campo& c = v[field - 1];
    if (c.simple) return docxTexto(m_xml, c.elemento.ini, c.elemento.fin);
    return c.resultado < 0 ? QString() : docxTexto(m_xml, c.resultado, c.fin);
}

bool DocxEditor::setFieldResult(int field, const QString& text)
{
    m_indice = {}; // the field may lie anywhere: the rows are read again when next needed
    const QList<Campo> v = campos();
    if (field < 1 || field > v.size()) return fail(QStringLiteral("El documento no tiene el campo %1.").arg(field));
    const Campo& c = v[field - 1];
    if (c.simple) {
        const auto [c0, c1] = docxContenido(m_xml, c.elemento.ini, c.elemento.fin);
        const auto r = docxHijos(m_xml, c.elemento.ini, c.elemento.fin, QStringLiteral("w:r")).value(0, {-1, -1});
        const QString rPr = r.first < 0 ? QString() : docxTextoCrudo(m_xml, docxHijos(m_xml, r.first, r.second, QStringLiteral("w:rPr")).value(0, {-1, -1}));
        if (c0 == c1) {
            // <w:fldSimple .../>: opened to hold its result.
            const QString tag = m_xml.mid(c.elemento.ini, c.elemento.fin - c.elemento.ini);
            QString abre = tag;
            abre.chop(2);
            m_xml.replace(c.elemento.ini, tag.size(), abre.trimmed() + QLatin1Char('>') + docxCorridas(text, rPr) + QStringLiteral("</w:fldSimple>"));
        } else {
            m_xml.replace(c0, c1 - c0, docxCorridas(text, rPr));
        }
        return true;
    }
    if (c.resultado < 0) {
        m_xml.insert(c.fin, QStringLiteral("<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>") + docxCorridas(text, QString()));
        return true;
    }
    // The first text of the result takes the value, the others are emptied; from the last one
    // so the earlier positions hold.
    QList<std::pair<int, int>> textos;
    DocxTag e;
    for (int pos = c.resultado; docxSiguiente(m_xml, pos, e) && e.ini < c.fin; pos = e.fin) {
        if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:t")) {
            const auto r = docxElemento(m_xml, e.ini);
            if (r.first < 0) break;
            textos << r;
            e.fin = r.second;
        }
    }
    if (textos.isEmpty()) {
        m_xml.insert(c.fin, docxCorridas(text, QString()));
        return true;
    }
    for (qsizetype i = textos.size() - 1; i >= 0; --i) {
        QString valor = i == 0 ? docxEscapa(text) : QString();
        valor.replace(QLatin1Char('\n'), QStringLiteral("</w:t><w:br/><w:t xml:space=\"preserve\">"));
        m_xml.replace(textos[i].first, textos[i].second - textos[i].first, QStringLiteral("<w:t xml:space=\"preserve\">") + valor + QStringLiteral("</w:t>"));
    }
    return true;
}

bool DocxEditor::save()
{
    if (!isOpen()) return fail(QStringLiteral("No hay documento abierto."));
    QString error;
    if (!kv::zip::reescribe(m_file, {{kDocxParte, m_xml.toUtf8()}}, &error)) return fail(error);
    return true;
}
