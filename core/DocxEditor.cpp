/*
 * Edits the XML of a Word package as plain text: no tree is built, and elements are half-open
 * ranges of character positions found by a small tag scanner. The free functions in the unnamed
 * namespace turn those ranges into children, texts and attributes; the class methods look a table,
 * row, cell or field up by its number and replace a piece of the text. Positions already read are
 * cached, so each edit goes through reemplaza, which shifts or drops them. A document must be
 * opened first, and edits stay in memory until save writes the parts back.
 */
#include "core/DocxEditor.h"

#include "core/ZipPartes.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <tuple>

namespace {

const QString kDocxParte = QStringLiteral("word/document.xml");
// This is 268435456 bytes, passed with each part that is read. UTF-8 never decodes to more UTF-16
// units than it has bytes, so the text of that many bytes still fits the int positions used
// throughout.
const qint64 kDocxMaximo = 256LL * 1024 * 1024;

// The page headers, then the page footers, each kind by the number in its part's name.
QStringList docxEncabezadosYPies(const QString& archivo)
{
    static const QRegularExpression nombre(QStringLiteral("^word/(header|footer)(\\d*)\\.xml$"));
    // The tuple's order is the order wanted: false sorts before true, so headers precede footers,
    // and the number is compared as a number, so header2 comes before header10. A name without
    // digits, such as word/header.xml, counts as 0 and comes first of its kind.
    QList<std::tuple<bool, qint64, QString>> v;
    for (const QString& n : kv::zip::nombres(archivo)) {
        const QRegularExpressionMatch m = nombre.match(n);
        if (m.hasMatch()) v.append({m.captured(1) == QLatin1String("footer"), m.captured(2).toLongLong(), n});
    }
    std::sort(v.begin(), v.end());
    QStringList out;
    for (const auto& t : v) out << std::get<2>(t);
    return out;
}

// One tag of the main part, its name a view into the text (valid until the text changes).
struct DocxTag {
    // Abre is a start tag, Cierra an end tag, Vacia a self-closed one such as <w:br/>, and Otra is
    // markup that is no element, whose name stays empty. The positions cover the whole tag, angle
    // brackets included.
    enum Tipo { Abre, Cierra, Vacia, Otra };
    int ini = -1, fin = -1;
    QStringView nombre;
    Tipo tipo = Otra;
};

bool docxSiguiente(const QString& x, int pos, DocxTag& e)
{
    const int n = int(x.size());
    const int i = int(x.indexOf(QLatin1Char('<'), pos));
    if (i < 0 || i + 1 >= n) return false;
    const QChar c1 = x.at(i + 1);
    if (c1 == QLatin1Char('!') || c1 == QLatin1Char('?')) {
        // A comment, a CDATA section, a declaration or a processing instruction.
        const QStringView resto = QStringView(x).mid(i);
        const QLatin1String finDe = resto.startsWith(QLatin1String("<!--"))        ? QLatin1String("-->")
                                    : resto.startsWith(QLatin1String("<![CDATA[")) ? QLatin1String("]]>")
                                    : c1 == QLatin1Char('?')                       ? QLatin1String("?>")
                                                                                   : QLatin1String(">");
        const int j = int(x.indexOf(finDe, i + 2));
        if (j < 0) return false;
        e = {i, j + int(finDe.size()), {}, DocxTag::Otra};
        return true;
    }
    // The tag ends at the first '>' outside a quoted attribute value (either quote).
    int j = i + 1;
    // Null outside quotes, otherwise the quote that opened the value, so an apostrophe within
    // double quotes doesn't end it.
    QChar comilla;
    for (; j < n; ++j) {
        const QChar c = x.at(j);
        if (!comilla.isNull()) {
            if (c == comilla) comilla = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            comilla = c;
        } else if (c == QLatin1Char('>')) {
            break;
        }
    }
    if (j >= n) return false;
    const bool cierra = c1 == QLatin1Char('/');
    // The name starts after "<" or "</" and ends at white space, a slash or the end of the tag:
    // <w:br/> and <w:br w:type="page"/> both give w:br. The prefix is part of the name and is
    // compared literally by the callers.
    int n0 = i + (cierra ? 2 : 1), n1 = n0;
    while (n1 < j && !x.at(n1).isSpace() && x.at(n1) != QLatin1Char('/')) ++n1;
    e = {i, j + 1, QStringView(x).mid(n0, n1 - n0), cierra ? DocxTag::Cierra : x.at(j - 1) == QLatin1Char('/') ? DocxTag::Vacia : DocxTag::Abre};
    return true;
}

// The element whose start tag begins at ini: [start, end of its closing tag).
std::pair<int, int> docxElemento(const QString& x, int ini)
{
    // Depth is counted over all names, not just the element's own, which relies on well-formed
    // nesting. In <a><b/></a> the depth starts at 1, the self-closed b leaves it alone and </a>
    // brings it to 0, giving [0, 11). The result is {-1, -1} when no tag begins exactly at ini or
    // the element is never closed.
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
    // The content ends at the last '<' before fin, which is where the closing tag begins: for
    // <a>xy</a>, with fin at 9, the content is [3, 5).
    DocxTag e;
    docxSiguiente(x, ini, e);
    if (e.tipo != DocxTag::Abre) return {e.fin, e.fin};
    return {e.fin, int(x.lastIndexOf(QLatin1Char('<'), fin - 1))};
}

// The child elements named tag of the element [ini, fin), in order. Content controls
// (w:sdt, through their w:sdtContent) and custom XML wrappers are looked through, as Word
// does when it counts rows and cells: a cell in a content control is still a cell of its row.
void docxHijos(const QString& x, int ini, int fin, QStringView tag, QList<std::pair<int, int>>& v)
{
    const auto [c0, c1] = docxContenido(x, ini, fin);
    DocxTag e;
    // After each child the scan jumps to that child's end, so deeper elements are not taken for
    // children: the rows of a table nested in a cell stay out of the outer table's rows. The scan
    // stops at c1, where the parent's own closing tag begins.
    for (int pos = c0; docxSiguiente(x, pos, e) && e.ini < c1;) {
        if (e.tipo == DocxTag::Abre || e.tipo == DocxTag::Vacia) {
            const auto r = docxElemento(x, e.ini);
            if (r.first < 0) break;
            // The name wanted is tested before the wrappers, which lets the w:sdt branch below ask
            // for w:sdtContent and receive that element itself. Going only through w:sdtContent
            // keeps the control's properties out of the search. The recursive calls append to the
            // same list, so document order holds.
            if (e.nombre == tag) {
                v << r;
            } else if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:customXml")) {
                docxHijos(x, r.first, r.second, tag, v);
            } else if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:sdt")) {
                QList<std::pair<int, int>> contenido;
                docxHijos(x, r.first, r.second, u"w:sdtContent", contenido);
                for (const auto& c : contenido) docxHijos(x, c.first, c.second, tag, v);
            }
            pos = r.second;
        } else {
            pos = e.fin;
        }
    }
}

QList<std::pair<int, int>> docxHijos(const QString& x, int ini, int fin, QStringView tag)
{
    QList<std::pair<int, int>> v;
    docxHijos(x, ini, fin, tag, v);
    return v;
}

// Callers take a first child with value(0, {-1, -1}), so a missing child arrives here as that pair
// and becomes an empty string. A properties element that isn't there then adds nothing to the XML
// being put together.
QString docxTextoCrudo(const QString& x, const std::pair<int, int>& r)
{
    return r.first < 0 ? QString() : x.mid(r.first, r.second - r.first);
}

// A control character Word can't hold is left out.
QString docxEscapa(const QString& t)
{
    return kv::zip::textoXml(t, true, [](QChar) { return QString(); });
}

// Text as XML writes it back to characters: the five named references and numeric ones,
// decimal and hexadecimal. A malformed reference is kept as written.
QString docxDesescapa(QStringView t)
{
    QString s;
    s.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const qsizetype fin = c == QLatin1Char('&') ? t.indexOf(QLatin1Char(';'), i + 1) : -1;
        // The longest plain reference to a character, such as &#x10FFFF;, has its semicolon 9
        // places after the ampersand, so the limit of 12 leaves room for it while a stray
        // ampersand isn't paired with a semicolon far away. Only the ampersand is copied here;
        // what follows it is read as ordinary text.
        if (fin < 0 || fin - i > 12) {
            s += c;
            continue;
        }
        const QStringView nombre = t.mid(i + 1, fin - i - 1);
        char32_t u = 0;
        if (nombre == QLatin1String("lt")) u = '<';
        else if (nombre == QLatin1String("gt")) u = '>';
        else if (nombre == QLatin1String("amp")) u = '&';
        else if (nombre == QLatin1String("quot")) u = '"';
        else if (nombre == QLatin1String("apos")) u = '\'';
        else if (nombre.startsWith(QLatin1Char('#')) && nombre.size() > 1) {
            const bool hex = nombre.at(1) == QLatin1Char('x');
            bool ok = false;
            const uint v = nombre.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero, the surrogate range and values past the last Unicode code point are refused.
            // They leave u at 0, and the reference stays as written.
            if (ok && v > 0 && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) u = char32_t(v);
        }
        if (!u) {
            s += c;
            continue;
        }
        // A code point above U+FFFF becomes two QChars here, so &#128512; adds a surrogate pair.
        s += QString::fromUcs4(&u, 1);
        i = fin;
    }
    return s;
}

// Runs holding the text, its lines apart by breaks.
QString docxCorridas(const QString& texto, const QString& rPr)
{
    // Empty text gives no run at all, so an emptied cell holds a bare paragraph. Otherwise "a\nb"
    // becomes one run with two w:t elements and a w:br between them. The text is escaped line by
    // line, while rPr is raw XML copied from the document and goes first, where WordprocessingML
    // expects run properties.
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
    // The scan goes through the whole range whatever the nesting, so the texts of a table inside a
    // cell are included. A line break is added when a second or later paragraph opens: paragraphs
    // "A" and "B" give "A\nB", with no break at either end.
    for (int pos = ini; docxSiguiente(x, pos, e) && e.ini < fin; pos = e.fin) {
        if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:p")) {
            if (!primerParrafo) s += QLatin1Char('\n');
            primerParrafo = false;
        } else if (e.tipo == DocxTag::Vacia && (e.nombre == QLatin1String("w:br") || e.nombre == QLatin1String("w:cr"))) {
            s += QLatin1Char('\n');
        } else if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:t")) {
            const int c = int(x.indexOf(QLatin1String("</w:t>"), e.fin));
            if (c < 0) break;
            s += docxDesescapa(QStringView(x).mid(e.fin, c - e.fin));
            // Moves past the closing </w:t>, which is 6 characters long; the loop takes its next
            // position from e.fin.
            e.fin = c + 6;
        }
    }
    return s;
}

// An attribute of a start tag, in either quote, with blanks allowed around '='.
QString docxAtributo(QStringView tag, QLatin1String nombre)
{
    // A hit counts only when white space stands before it and '=' follows, so a search for w:val
    // passes over w:value. A name that turns up inside another one just moves the search on to the
    // next hit.
    for (qsizetype i = tag.indexOf(nombre); i >= 0; i = tag.indexOf(nombre, i + 1)) {
        if (i == 0 || !tag.at(i - 1).isSpace()) continue;
        qsizetype j = i + nombre.size();
        while (j < tag.size() && tag.at(j).isSpace()) ++j;
        if (j >= tag.size() || tag.at(j) != QLatin1Char('=')) continue;
        ++j;
        while (j < tag.size() && tag.at(j).isSpace()) ++j;
        if (j >= tag.size() || (tag.at(j) != QLatin1Char('"') && tag.at(j) != QLatin1Char('\''))) continue;
        const qsizetype fin = tag.indexOf(tag.at(j), j + 1);
        if (fin < 0) return QString();
        return docxDesescapa(tag.mid(j + 1, fin - j - 1));
    }
    return QString();
}

} // namespace

// Returns false so that a method can record its message and fail in one statement. Only open
// clears the message, so error() means something only right after a call that returned false.
bool DocxEditor::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool DocxEditor::open(const QString& file)
{
    // All state of the previous document goes first, and m_file is set last, once the main text
    // and each header and footer have been read. isOpen depends on m_file, so a failed open leaves
    // no document open, not even the earlier one.
    m_file.clear();
    m_xml.clear();
    m_error.clear();
    m_ids.reset();
    m_partes.clear();
    olvida();
    if (!QFileInfo::exists(file)) return fail(QStringLiteral("No existe el archivo '%1'.").arg(file));
    const auto danado = [&] {
        m_xml.clear();
        m_partes.clear();
        return fail(QStringLiteral("El archivo '%1' no es un documento de Word (.docx) o está dañado.").arg(file));
    };
    QByteArray xml;
    if (!kv::zip::leeParte(file, kDocxParte, xml, kDocxMaximo)) return danado();
    m_xml = QString::fromUtf8(xml);
    for (const QString& nombre : docxEncabezadosYPies(file)) {
        if (!kv::zip::leeParte(file, nombre, xml, kDocxMaximo)) return danado();
        // The fields of a header or footer are not read yet; campos does that when a field is
        // first asked for.
        m_partes.append({nombre, QString::fromUtf8(xml), std::nullopt, false});
    }
    m_file = file;
    return true;
}

// Drops the positions cached for the main text. The headers and footers keep their field lists
// inside m_partes, which open empties separately.
void DocxEditor::olvida()
{
    m_tablas.reset();
    m_campos.reset();
    m_indice = {};
}

const QList<std::pair<int, int>>& DocxEditor::tablas() const
{
    if (!m_tablas) {
        // Tables of the body in order, in one pass; a table inside a cell belongs to its table.
        QList<std::pair<int, int>> v;
        DocxTag e;
        // The scan enters all elements except tables, so a table inside a content control is found
        // too. A table that is never closed ends the list there.
        for (int pos = 0; docxSiguiente(m_xml, pos, e);) {
            if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:tbl")) {
                const auto r = docxElemento(m_xml, e.ini);
                if (r.first < 0) break;
                v << r;
                pos = r.second;
            } else {
                pos = e.fin;
            }
        }
        m_tablas = std::move(v);
    }
    return *m_tablas;
}

DocxEditor::Rango DocxEditor::tabla(int table) const
{
    const auto& t = tablas();
    if (table < 1 || table > t.size()) return {};
    return {t[table - 1].first, t[table - 1].second};
}

int DocxEditor::tableCount() const { return int(tablas().size()); }

const DocxEditor::Indice* DocxEditor::indice(int table) const
{
    // Rows are kept for one table at a time, so going back and forth between two tables reads the
    // rows again at each switch. Table 0 equals the "none yet" mark and can return the empty index
    // instead of null; callers get no rows either way. The pointer refers to m_indice itself and
    // holds only until another table is asked for or an edit drops the index.
    if (m_indice.tabla != table) {
        m_indice = {};
        const Rango t = tabla(table);
        if (!t.valido()) return nullptr;
        m_indice = {table, docxHijos(m_xml, t.ini, t.fin, u"w:tr")};
    }
    return &m_indice;
}

// Changes to the main text must come through here: a direct change to m_xml would leave the cached
// tables, rows and fields pointing at the wrong characters.
void DocxEditor::reemplaza(int pos, int before, const QString& text)
{
    m_xml.replace(pos, before, text);
    corrige(pos, before, int(text.size()));
}

void DocxEditor::reemplaza(int parte, int pos, int before, const QString& text)
{
    // Part 0 also has tables and rows to keep in step; the others have only fields. Marking the
    // part as changed is what makes save write it. A field list not read yet needs no correction,
    // and one that lost a field is dropped and read again on demand.
    if (parte == 0) return reemplaza(pos, before, text);
    Parte& p = m_partes[parte - 1];
    p.xml.replace(pos, before, text);
    p.cambiada = true;
    if (p.campos && !corrigeCampos(*p.campos, pos, before, int(text.size()))) p.campos.reset();
}

// Example: 10 characters at 100 replaced by 4 give a delta of -6. An element at [200, 240) moves
// to [194, 234), one at [50, 150) that holds the change becomes [50, 144), and one starting at 105
// is lost. Complex fields have -1 in elemento and pass through these tests unchanged. When the
// result is false, some entries have moved and others haven't, so the caller must discard the
// list.
bool DocxEditor::corrigeCampos(QList<Campo>& v, int pos, int before, int after)
{
    const int delta = after - before;
    bool perdido = false;
    for (Campo& c : v) {
        // The element of a simple field: after the change, holding it, or before it.
        if (c.elemento.ini >= pos + before) {
            c.elemento.ini += delta;
            c.elemento.fin += delta;
        } else if (c.elemento.ini > pos || (c.elemento.ini == pos && before > 0)) {
            perdido = true;
        } else if (c.elemento.fin > pos) {
            c.elemento.fin += delta;
        }
        // A place (where a complex field's result starts or ends) moves when the change lies before it.
        for (int* p : {&c.resultado, &c.fin}) {
            if (*p < 0) continue;
            // Text inserted exactly at a place pushes the place forward, since with before at 0
            // the test is *p >= pos. setFieldResult relies on this for the end of a result, and
            // sets the start back itself when both lie at the same point.
            if (*p >= pos + before) *p += delta;
            else if (*p > pos) perdido = true;
        }
    }
    return !perdido;
}

void DocxEditor::corrige(int pos, int before, int after)
{
    const int delta = after - before;
    // Elements are nested: one lies wholly after the change, holds it, or lies before it. One
    // that began inside the replaced text is gone, and its list is read again when next needed.
    bool perdido = false;
    const auto mueve = [&](int& ini, int& fin) {
        if (ini >= pos + before) {
            ini += delta;
            fin += delta;
        } else if (ini > pos || (ini == pos && before > 0)) {
            perdido = true;
        } else if (fin > pos) {
            fin += delta;
        }
    };
    // The rows are corrected apart from the tables, so losing a row drops only the row index.
    // Losing a table drops both, because the index is tied to a table number that may then mean
    // another table.
    for (auto& [ini, fin] : m_indice.filas) mueve(ini, fin);
    if (perdido) m_indice = {};
    perdido = false;
    if (m_tablas)
        for (auto& [ini, fin] : *m_tablas) mueve(ini, fin);
    if (perdido) {
        m_tablas.reset();
        m_indice = {};
    }
    if (m_campos && !corrigeCampos(*m_campos, pos, before, after)) m_campos.reset();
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
    // The cells are read from the row's text at each call, so they need no correction after an
    // edit. A column is the position of a w:tc among the row's cells, so a cell spanning several
    // grid columns counts as one.
    const auto celdas = docxHijos(m_xml, f.ini, f.fin, u"w:tc");
    if (column > celdas.size()) return {};
    return {celdas[column - 1].first, celdas[column - 1].second};
}

QString DocxEditor::cellText(int table, int row, int column) const
{
    const Rango c = celda(table, row, column);
    // A cell that doesn't exist and an empty one both give an empty string; rowCount can tell
    // whether the row is there.
    return c.valido() ? docxTexto(m_xml, c.ini, c.fin) : QString();
}

bool DocxEditor::setCellText(int table, int row, int column, const QString& text)
{
    const Rango c = celda(table, row, column);
    if (!c.valido())
        return fail(QStringLiteral("La tabla %1 del documento no tiene la celda (%2, %3).").arg(table).arg(row).arg(column));
    const auto [c0, c1] = docxContenido(m_xml, c.ini, c.fin);
    // The cell, paragraph and run properties are copied out as text before the replacement,
    // because the positions they came from stop being right once the text changes. Only direct
    // children are looked at, through content controls and custom XML, so a paragraph without such
    // a run gives no run format.
    const QString tcPr = docxTextoCrudo(m_xml, docxHijos(m_xml, c.ini, c.fin, u"w:tcPr").value(0, {-1, -1}));
    QString pPr, rPr;
    const auto p = docxHijos(m_xml, c.ini, c.fin, u"w:p").value(0, {-1, -1});
    if (p.first >= 0) {
        pPr = docxTextoCrudo(m_xml, docxHijos(m_xml, p.first, p.second, u"w:pPr").value(0, {-1, -1}));
        const auto r = docxHijos(m_xml, p.first, p.second, u"w:r").value(0, {-1, -1});
        if (r.first >= 0) rPr = docxTextoCrudo(m_xml, docxHijos(m_xml, r.first, r.second, u"w:rPr").value(0, {-1, -1}));
    }
    // The whole content is replaced, so further paragraphs, nested tables and fields in the cell
    // go with it, and field numbers after them can change. The paragraph is written even for empty
    // text, because a Word table cell must contain one.
    reemplaza(c0, c1 - c0, tcPr + QStringLiteral("<w:p>") + pPr + docxCorridas(text, rPr) + QStringLiteral("</w:p>"));
    return true;
}

bool DocxEditor::insertRowBefore(int table, int row)
{
    const Rango f = fila(table, row);
    if (!f.valido()) return fail(QStringLiteral("La tabla %1 del documento no tiene el renglón %2.").arg(table).arg(row));
    const QString copia = idsNuevos(m_xml.mid(f.ini, f.fin - f.ini));
    reemplaza(f.ini, 0, copia);
    // The correction has already moved the old row and those after it, so only the copy's own
    // entry is missing. With row 2 at [300, 400) and a copy of 102 characters, the old row now
    // lies at [402, 502) and [300, 402) goes in at index 1.
    if (m_indice.tabla != table) indice(table);
    else m_indice.filas.insert(row - 1, {f.ini, f.ini + int(copia.size())});
    // The copy is now row `row`: its texts are emptied, those in content controls too.
    const int columnas = int(docxHijos(m_xml, f.ini, f.ini + int(copia.size()), u"w:tc").size());
    // Emptying a cell leaves the number of cells unchanged, so the count taken before the loop
    // holds. It also removes the fields copied inside the cells, which a field list already read
    // doesn't contain.
    for (int c = 1; c <= columnas; ++c)
        if (!setCellText(table, row, c, QString())) return false;
    return true;
}

QString DocxEditor::idsNuevos(QString copia)
{
    // Captures the attribute up to its '=' and the quoted value apart, so the replacement keeps
    // the first and writes only a new value.
    static const QRegularExpression val(QStringLiteral("(\\sw:val\\s*=\\s*)(\"[^\"]*\"|'[^']*')"));
    const auto ids = [](const QString& x, int ini, int fin, const auto& cada) {
        DocxTag e;
        for (int pos = ini; docxSiguiente(x, pos, e) && e.ini < fin; pos = e.fin)
            if ((e.tipo == DocxTag::Vacia || e.tipo == DocxTag::Abre) && e.nombre == QLatin1String("w:id")) cada(e);
    };
    // Built once from the whole main text and then added to with each id given out. Ids of rows
    // deleted later stay in the set, which only means they are not used again. The largest starts
    // at 0, so negative ids don't affect it and new ids begin at 1 or above.
    if (!m_ids) {
        m_ids.emplace();
        m_idMayor = 0;
        ids(m_xml, 0, int(m_xml.size()), [&](const DocxTag& e) {
            const qint64 id = docxAtributo(QStringView(m_xml).mid(e.ini, e.fin - e.ini), QLatin1String("w:val")).toLongLong();
            m_ids->insert(id);
            m_idMayor = std::max(m_idMayor, id);
        });
    }
    // From the last so the earlier places hold. An id is a signed 32-bit number: past the
    // largest, the first one free.
    QList<std::pair<int, int>> tags;
    ids(copia, 0, int(copia.size()), [&](const DocxTag& e) { tags << std::pair{e.ini, e.fin}; });
    for (qsizetype i = tags.size() - 1; i >= 0; --i) {
        // With 41 as the largest id and two controls in the copy, the last one gets 42 and the
        // first 43. Once the largest is 2147483647, the sum no longer fits and the search goes up
        // from 1 to the first id not in the set.
        qint64 id = m_idMayor + 1;
        if (id > std::numeric_limits<qint32>::max())
            for (id = 1; m_ids->contains(id); ++id) {}
        m_ids->insert(id);
        m_idMayor = std::max(m_idMayor, id);
        QString tag = copia.mid(tags[i].first, tags[i].second - tags[i].first);
        tag.replace(val, QStringLiteral("\\1\"%1\"").arg(id));
        copia.replace(tags[i].first, tags[i].second - tags[i].first, tag);
    }
    return copia;
}

bool DocxEditor::deleteRow(int table, int row)
{
    const Rango f = fila(table, row);
    if (!f.valido()) return fail(QStringLiteral("La tabla %1 del documento no tiene el renglón %2.").arg(table).arg(row));
    // The row leaves the index before its text does. Otherwise corrige would find a row starting
    // where text was removed, take it as lost and drop the whole index, so deleting many rows
    // would read the table again each time.
    m_indice.filas.removeAt(row - 1);
    reemplaza(f.ini, f.fin - f.ini, QString());
    return true;
}

const QList<DocxEditor::Campo>& DocxEditor::campos(int parte) const
{
    std::optional<QList<Campo>>& c = camposDe(parte);
    // Read on first use and again after an edit has dropped the list. The reference returned
    // refers to the cached list, so it shouldn't be held across an edit.
    if (!c) c = leeCampos(xmlDe(parte));
    return *c;
}

std::pair<int, int> DocxEditor::ubica(int field) const
{
    if (field < 1) return {-1, -1};
    int k = field - 1;
    // Each part's fields are subtracted in turn. With 3 fields in the main text and 2 in the first
    // header, field 5 starts as k = 4, becomes 1 after the main text and gives {1, 1}.
    for (int p = 0; p <= int(m_partes.size()); ++p) {
        const int n = int(campos(p).size());
        if (k < n) return {p, k};
        k -= n;
    }
    return {-1, -1};
}

QList<DocxEditor::Campo> DocxEditor::leeCampos(const QString& x)
{
    QList<Campo> v;
    // The two lists grow and shrink together, one entry for each open field. Positions in v are
    // stored rather than pointers, because v may move its elements as it grows. Fields are added
    // where they begin, so an outer field comes before those nested in it.
    QList<int> abiertos; // complex fields begun and not ended, innermost last
    QList<bool> enCodigo;
    int corrida = -1; // the start of the last run opened
    DocxTag e;
    for (int pos = 0; docxSiguiente(x, pos, e);) {
        const QStringView tag = QStringView(x).mid(e.ini, e.fin - e.ini);
        if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:r")) corrida = e.ini;
        if ((e.tipo == DocxTag::Abre || e.tipo == DocxTag::Vacia) && e.nombre == QLatin1String("w:fldSimple")) {
            const auto r = docxElemento(x, e.ini);
            if (r.first < 0) break;
            Campo c;
            c.simple = true;
            c.elemento = {r.first, r.second};
            c.codigo = docxAtributo(tag, QLatin1String("w:instr"));
            v << c;
            // The scan goes on after the simple field, so fields inside it are not listed by
            // themselves.
            pos = r.second;
            continue;
        }
        if (e.nombre == QLatin1String("w:fldChar") && e.tipo != DocxTag::Cierra) {
            const QString tipo = docxAtributo(tag, QLatin1String("w:fldCharType"));
            if (tipo == QLatin1String("begin")) {
                v << Campo();
                abiertos << int(v.size()) - 1;
                enCodigo << true;
            } else if (tipo == QLatin1String("separate") && !abiertos.isEmpty()) {
                const int finCorrida = int(x.indexOf(QLatin1String("</w:r>"), e.fin));
                // The result starts after the run that holds the separate mark, 6 being the length
                // of </w:r>, and ends where the run with the end mark starts. Both places thus lie
                // between runs, and whole runs can be inserted there.
                v[abiertos.last()].resultado = finCorrida < 0 ? e.fin : finCorrida + 6;
                enCodigo.last() = false;
            } else if (tipo == QLatin1String("end") && !abiertos.isEmpty()) {
                v[abiertos.last()].fin = corrida < 0 ? e.ini : corrida;
                abiertos.removeLast();
                enCodigo.removeLast();
            }
        } else if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:instrText") && !abiertos.isEmpty() && enCodigo.last()) {
            const int c = int(x.indexOf(QLatin1String("</w:instrText>"), e.fin));
            if (c < 0) break;
            // Code is appended because one field code may be spread over several runs: " MERGE"
            // and "FIELD Fecha " join into a single code. Text goes to the innermost open field,
            // and only until its separate mark.
            v[abiertos.last()].codigo += docxDesescapa(QStringView(x).mid(e.fin, c - e.fin));
            pos = c;
            continue;
        }
        pos = e.fin;
    }
    // A field never ended is no field.
    v.removeIf([](const Campo& c) { return !c.simple && c.fin < 0; });
    return v;
}

int DocxEditor::fieldCount() const
{
    int n = 0;
    for (int p = 0; p <= int(m_partes.size()); ++p) n += int(campos(p).size());
    return n;
}

QString DocxEditor::fieldCode(int field) const
{
    const auto [p, i] = ubica(field);
    return p < 0 ? QString() : campos(p)[i].codigo;
}

namespace {

// The words of a field code: any white space parts them; quotes hold one word whole, where a
// backslash before a quote or a backslash stands for that character.
struct DocxPalabra {
    QString texto;
    // Tells a quoted word from a bare one, so that a quoted "\*" is taken as text and not as a
    // switch.
    bool citada = false;
};
QList<DocxPalabra> docxPalabras(const QString& code)
{
    QList<DocxPalabra> palabras;
    for (qsizetype i = 0; i < code.size();) {
        if (code.at(i).isSpace()) {
            ++i;
            continue;
        }
        DocxPalabra p;
        if (code.at(i) == QLatin1Char('"')) {
            p.citada = true;
            for (++i; i < code.size() && code.at(i) != QLatin1Char('"'); ++i) {
                // Skips the backslash so the character after it is taken literally: "Nombre \"A\""
                // gives the word Nombre "A". A backslash before any other character stays in the
                // word. A quote that is never closed takes the rest of the code.
                if (code.at(i) == QLatin1Char('\\') && i + 1 < code.size() && (code.at(i + 1) == QLatin1Char('"') || code.at(i + 1) == QLatin1Char('\\'))) ++i;
                p.texto += code.at(i);
            }
            ++i;
        } else {
            for (; i < code.size() && !code.at(i).isSpace() && code.at(i) != QLatin1Char('"'); ++i) p.texto += code.at(i);
        }
        palabras << p;
    }
    return palabras;
}

// The text as the field's case switches (\* Upper, \* Lower, \* FirstCap, \* Caps) show it, in
// their order; the other format switches leave it as it is.
QString docxMayusculas(const QString& code, QString text)
{
    const QList<DocxPalabra> palabras = docxPalabras(code);
    // The bound guarantees a word after the switch, and ++i takes it, so it isn't examined as a
    // switch itself. Switches build on each other: with \* Lower \* FirstCap, "ANA LUZ" turns into
    // "ana luz" and then "Ana luz".
    for (qsizetype i = 0; i + 1 < palabras.size(); ++i) {
        if (palabras[i].citada || palabras[i].texto != QLatin1String("\\*")) continue;
        const QString s = palabras[++i].texto;
        if (s.compare(QLatin1String("Upper"), Qt::CaseInsensitive) == 0) {
            text = text.toUpper();
        } else if (s.compare(QLatin1String("Lower"), Qt::CaseInsensitive) == 0) {
            text = text.toLower();
        } else if (s.compare(QLatin1String("FirstCap"), Qt::CaseInsensitive) == 0) {
            // The first letter of the first word.
            for (QChar& c : text)
                if (c.isLetter()) {
                    c = c.toUpper();
                    break;
                }
        } else if (s.compare(QLatin1String("Caps"), Qt::CaseInsensitive) == 0) {
            // The first letter of each word.
            bool inicio = true;
            // Only the character after white space, or the first one, is raised; the rest stays as
            // it came, so "ana LUZ" gives "Ana LUZ".
            for (QChar& c : text) {
                if (inicio && !c.isSpace()) c = c.toUpper();
                inicio = c.isSpace();
            }
        }
    }
    return text;
}

} // namespace

QString DocxEditor::mergeFieldName(const QString& code)
{
    const QList<DocxPalabra> palabras = docxPalabras(code);
    if (palabras.isEmpty() || palabras.first().citada || palabras.first().texto.compare(QLatin1String("MERGEFIELD"), Qt::CaseInsensitive) != 0)
        return QString();
    // The first word that is neither a switch nor a switch's argument is the name. In MERGEFIELD
    // \b "Sr. " Nombre, the \b makes the loop skip "Sr. " and the result is Nombre. A quoted word
    // is accepted even if it begins with a backslash.
    for (qsizetype i = 1; i < palabras.size(); ++i) {
        const DocxPalabra& p = palabras[i];
        if (p.citada || !p.texto.startsWith(QLatin1Char('\\'))) return p.texto;
        // A switch; the general ones (\* \# \@) and the merge field's \b and \f take a word.
        static const QString conArgumento = QStringLiteral("*#@bBfF");
        if (p.texto.size() == 2 && conArgumento.contains(p.texto.at(1))) ++i;
    }
    return QString();
}

QString DocxEditor::fieldResult(int field) const
{
    const auto [p, i] = ubica(field);
    if (p < 0) return QString();
    const Campo& c = campos(p)[i];
    const QString& x = xmlDe(p);
    if (c.simple) return docxTexto(x, c.elemento.ini, c.elemento.fin);
    // A complex field without a separate mark has no result and gives an empty string. Otherwise
    // the texts of nested fields' results are included, while their codes are not, as those aren't
    // w:t elements.
    return c.resultado < 0 ? QString() : docxTexto(x, c.resultado, c.fin);
}

bool DocxEditor::setFieldResult(int field, const QString& value)
{
    const auto [p, k] = ubica(field);
    if (p < 0) return fail(QStringLiteral("El documento no tiene el campo %1.").arg(field));
    // A copy, because the edits below shift the cached entry or drop its list, while the steps
    // here need the positions as they were before the first change.
    const Campo c = campos(p)[k];
    const QString text = docxMayusculas(c.codigo, value);
    const QString& x = xmlDe(p); // the part's text, as it stands after each change
    const auto cambia = [this, parte = p](int pos, int before, const QString& t) { reemplaza(parte, pos, before, t); };
    std::optional<QList<Campo>>& v = camposDe(p);
    if (c.simple) {
        const auto [c0, c1] = docxContenido(x, c.elemento.ini, c.elemento.fin);
        const auto r = docxHijos(x, c.elemento.ini, c.elemento.fin, u"w:r").value(0, {-1, -1});
        const QString rPr = r.first < 0 ? QString() : docxTextoCrudo(x, docxHijos(x, r.first, r.second, u"w:rPr").value(0, {-1, -1}));
        if (c0 == c1) {
            // <w:fldSimple .../>: opened to hold its result.
            const int barra = int(x.lastIndexOf(QLatin1Char('/'), c.elemento.fin - 1));
            cambia(barra, c.elemento.fin - barra, QLatin1Char('>') + docxCorridas(text, rPr) + QStringLiteral("</w:fldSimple>"));
        } else {
            cambia(c0, c1 - c0, docxCorridas(text, rPr));
        }
        return true;
    }
    if (c.resultado < 0) {
        const QString marca = QStringLiteral("<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>");
        cambia(c.fin, 0, marca + docxCorridas(text, QString()));
        // The correction skips a start of -1, so it is set by hand. With the end at 500 and a mark
        // of 48 characters, the result starts at 548, and the end has already moved past the new
        // runs.
        if (v) (*v)[k].resultado = c.fin + int(marca.size());
        return true;
    }
    // The first text of the result takes the value, the others are emptied; from the last one
    // so the earlier positions hold.
    QList<std::pair<int, int>> textos;
    DocxTag e;
    for (int pos = c.resultado; docxSiguiente(x, pos, e) && e.ini < c.fin; pos = e.fin) {
        if (e.tipo == DocxTag::Abre && e.nombre == QLatin1String("w:t")) {
            const auto r = docxElemento(x, e.ini);
            if (r.first < 0) break;
            textos << r;
            e.fin = r.second;
        }
    }
    if (textos.isEmpty()) {
        cambia(c.fin, 0, docxCorridas(text, QString()));
        // In an empty result the start and the end are the same place, and the insertion moved
        // both. Setting the start back leaves the new run inside the result, where fieldResult and
        // a later call can find it.
        if (v) (*v)[k].resultado = c.resultado;
        return true;
    }
    for (qsizetype i = textos.size() - 1; i >= 0; --i) {
        QString valor = i == 0 ? docxEscapa(text) : QString();
        // Breaks are put in after escaping, so that their tags remain markup. The new w:t elements
        // stay in the run of the first text and so keep its format.
        valor.replace(QLatin1Char('\n'), QStringLiteral("</w:t><w:br/><w:t xml:space=\"preserve\">"));
        cambia(textos[i].first, textos[i].second - textos[i].first, QStringLiteral("<w:t xml:space=\"preserve\">") + valor + QStringLiteral("</w:t>"));
    }
    return true;
}

bool DocxEditor::save()
{
    if (!isOpen()) return fail(QStringLiteral("No hay documento abierto."));
    // The main text is written at each save, a header or footer only if one of its fields was
    // changed. The change marks are not cleared, so a later save writes those parts again, and the
    // document stays open for more edits.
    QHash<QString, QByteArray> partes{{kDocxParte, m_xml.toUtf8()}};
    for (const Parte& p : m_partes)
        if (p.cambiada) partes.insert(p.nombre, p.xml.toUtf8());
    QString error;
    if (!kv::zip::reescribe(m_file, partes, &error)) return fail(error);
    return true;
}
