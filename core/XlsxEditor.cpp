#include "core/XlsxEditor.h"

#include "core/Xlsx.h"
#include "core/XlsxFormula.h"
#include "core/XlsxReader.h"
#include "core/ZipPartes.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unzip.h>
#include <zip.h>

namespace {

constexpr qint64 kEditorMaxPart = 512LL * 1024 * 1024;

quint64 editorKey(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

QString editorTarget(const QString& target)
{
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    QString t = target;
    QString base = QStringLiteral("xl/");
    while (t.startsWith(QLatin1String("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base + t;
}


QString editorRgb(const QColor& c) { return QStringLiteral("FF%1").arg(c.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

// Sets (or adds) an attribute in the start tag of one element written as text.
QString editorAttr(QString tag, const QString& name, const QString& value)
{
    const QRegularExpression re(QStringLiteral("\\s%1=\"[^\"]*\"").arg(name));
    const QString repl = QStringLiteral(" %1=\"%2\"").arg(name, value);
    if (tag.contains(re)) return tag.replace(re, repl);
    const int at = int(tag.indexOf(QRegularExpression(QStringLiteral("\\s*/?>"))));
    return tag.insert(at, repl);
}

// Appends children to the section <name ...>...</name> of the style sheet and fixes its count;
// returns the index of the first appended child, -1 when the section is missing.
int editorAppend(QString& styles, const QString& name, const QString& childTag, const QStringList& children)
{
    const QRegularExpression open(QStringLiteral("<%1(\\s[^>]*?)?(/?)>").arg(name));
    const QRegularExpressionMatch m = open.match(styles);
    if (!m.hasMatch()) return -1;
    int existing = 0;
    if (m.captured(2).isEmpty()) {
        const int close = int(styles.indexOf(QStringLiteral("</%1>").arg(name), m.capturedEnd()));
        if (close < 0) return -1;
        const QString body = styles.mid(m.capturedEnd(), close - m.capturedEnd());
        existing = int(body.count(QRegularExpression(QStringLiteral("<%1[\\s/>]").arg(childTag))));
        styles.insert(close, children.join(QString()));
        styles.replace(m.capturedStart(), m.capturedLength(), editorAttr(m.captured(0), QStringLiteral("count"), QString::number(existing + children.size())));
    } else {
        QString tag = m.captured(0);
        tag.replace(QStringLiteral("/>"), QStringLiteral(">"));
        tag = editorAttr(tag, QStringLiteral("count"), QString::number(children.size()));
        styles.replace(m.capturedStart(), m.capturedLength(), tag + children.join(QString()) + QStringLiteral("</%1>").arg(name));
    }
    return existing;
}

// An attribute of a start tag as written, in either quote.
QString editorAttrValue(const QString& tag, const QString& name)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\s%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')").arg(QRegularExpression::escape(name))).match(tag);
    return m.hasMatch() ? m.captured(1) + m.captured(2) : QString();
}

// The XML without the elements named `local` (any prefix) that `drop` picks by their start tag.
template<class Drop>
QByteArray editorWithout(const QByteArray& bytes, const QString& local, Drop drop)
{
    QString xml = QString::fromUtf8(bytes);
    const QRegularExpression re(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?%1\\b[^>]*?(?:/>|>.*?</(?:[A-Za-z_][\\w.-]*:)?%1\\s*>)").arg(local),
                                QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!drop(m.captured(0).left(m.captured(0).indexOf(QLatin1Char('>')) + 1))) continue;
        out += QStringView(xml).mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
    }
    out += QStringView(xml).mid(at);
    return out.toUtf8();
}

} // namespace

bool XlsxEditor::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool XlsxEditor::open(const QString& file)
{
    m_file.clear();
    m_parts.clear();
    m_sheetParts.clear();
    m_sheetNames.clear();
    m_edits.clear();
    m_notices.clear();
    m_error.clear();
    m_stylesPart = QStringLiteral("xl/styles.xml");
    m_calcChainPart.clear();
    const QString bad = QStringLiteral("El archivo '%1' no es un libro de Excel (.xlsx) o está dañado.").arg(file);
    if (!QFileInfo::exists(file)) return fail(QStringLiteral("No existe el archivo '%1'.").arg(file));
    unzFile z = unzOpen64(QFile::encodeName(file).constData());
    if (!z) return fail(bad);
    for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
        char name[1024];
        if (unzGetCurrentFileInfo64(z, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        m_parts << QString::fromUtf8(name);
    }
    QByteArray workbook, rels;
    const bool ok = kv::zip::leeParte(file, QStringLiteral("xl/workbook.xml"), workbook, kEditorMaxPart) &&
                    kv::zip::leeParte(file, QStringLiteral("xl/_rels/workbook.xml.rels"), rels, kEditorMaxPart);
    unzClose(z);
    if (!ok) {
        m_parts.clear();
        return fail(bad);
    }
    QHash<QString, QString> targets;
    for (QXmlStreamReader x(rels); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("Relationship")) continue;
        const QString target = editorTarget(x.attributes().value(QLatin1String("Target")).toString());
        targets.insert(x.attributes().value(QLatin1String("Id")).toString(), target);
        if (x.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/styles"))) m_stylesPart = target;
        if (x.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/calcChain"))) m_calcChainPart = target;
    }
    // The texts written are escaped as the book's own readers decode them.
    QByteArray app;
    m_escapes = Xlsx::TextEscapes::Forbidden;
    if (m_parts.contains(QStringLiteral("docProps/app.xml")) && kv::zip::leeParte(file, QStringLiteral("docProps/app.xml"), app, kEditorMaxPart))
        m_escapes = Xlsx::textEscapesOf(Xlsx::applicationOf(app));
    m_date1904 = false;
    for (QXmlStreamReader x(workbook); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == QLatin1String("workbookPr")) {
            const QStringView v = x.attributes().value(QLatin1String("date1904"));
            m_date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
        if (x.name() != QLatin1String("sheet")) continue;
        for (const QXmlStreamAttribute& a : x.attributes())
            if (a.name() == QLatin1String("id")) {
                m_sheetParts << targets.value(a.value().toString());
                m_sheetNames << x.attributes().value(QLatin1String("name")).toString();
            }
    }
    m_file = file;
    return true;
}

XlsxEditor::Edit& XlsxEditor::edit(int sheet, int row, int column) { return m_edits[sheet][editorKey(row, column)]; }

bool XlsxEditor::setCell(int sheet, int row, int column, const QVariant& value)
{
    if (!isOpen()) return fail(QStringLiteral("No hay libro abierto."));
    if (sheet < 1 || sheet > sheetCount() || row < 1 || row > 1048576 || column < 1 || column > 16384)
        return fail(QStringLiteral("Celda fuera del libro."));
    Edit& e = edit(sheet, row, column);
    e.hasValue = true;
    e.value = value;
    e.numberFormat.clear();
    // Dates and times go in as serials with a number format, as the workbook writer puts them.
    if (const auto d = Xlsx::dateCell(value, m_date1904)) {
        e.value = d->serial ? QVariant(*d->serial) : QVariant();
        if (d->serial) e.numberFormat = d->format;
    }
    return true;
}

bool XlsxEditor::setStyle(int sheet, int row, int column, const QColor& fill, bool box)
{
    if (!isOpen()) return fail(QStringLiteral("No hay libro abierto."));
    if (sheet < 1 || sheet > sheetCount() || row < 1 || row > 1048576 || column < 1 || column > 16384)
        return fail(QStringLiteral("Celda fuera del libro."));
    if (!fill.isValid() && !box) return true;
    Edit& e = edit(sheet, row, column);
    if (fill.isValid()) e.fill = fill;
    e.box = e.box || box;
    e.styled = true;
    return true;
}

namespace {

// An A1 reference or range ("B2", "$B$2:C9"); false for anything else.
bool editorRange(const QString& ref, int& r0, int& c0, int& r1, int& c1)
{
    const qsizetype colon = ref.indexOf(QLatin1Char(':'));
    if (!Xlsx::parseCellRef(colon < 0 ? ref : ref.left(colon), r0, c0)) return false;
    if (colon < 0) {
        r1 = r0;
        c1 = c0;
        return true;
    }
    return Xlsx::parseCellRef(ref.mid(colon + 1), r1, c1) && r1 >= r0 && c1 >= c0;
}

QString editorRef(int row, int column) { return Xlsx::columnName(column) + QString::number(row); }

// A formula as it reads from a cell moved by (rows, columns): relative references follow the
// cell, absolute ones ($) stay; a reference pushed off the sheet becomes #REF!, as a spreadsheet
// program writes it. Text in quotes, quoted sheet names and structured references are left alone.
QString editorTranslate(const QString& formula, int rows, int columns)
{
    static const QRegularExpression ref(QStringLiteral("(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7})(?![A-Za-z0-9_(.!])"));
    QString out;
    qsizetype i = 0;
    const qsizetype n = formula.size();
    const auto letter = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); };
    while (i < n) {
        const QChar ch = formula.at(i);
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'') || ch == QLatin1Char('[')) {
            const QChar end = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (formula.at(j) != end) continue;
                if (end != QLatin1Char(']') && j + 1 < n && formula.at(j + 1) == end) { // doubled quote
                    ++j;
                    continue;
                }
                break;
            }
            out += formula.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if ((i == 0 || !letter(formula.at(i - 1))) && (ch == QLatin1Char('$') || ch.isLetter())) {
            const QRegularExpressionMatch m = ref.match(formula, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                int row = m.captured(4).toInt(), column = 0;
                int dummy = 0;
                const bool cell = Xlsx::parseCellRef(m.captured(2) + m.captured(4), dummy, column);
                if (cell) {
                    if (m.captured(3).isEmpty()) row += rows;
                    if (m.captured(1).isEmpty()) column += columns;
                    if (row < 1 || row > 1048576 || column < 1 || column > 16384) out += QStringLiteral("#REF!");
                    else out += m.captured(1) + Xlsx::columnName(column) + m.captured(3) + QString::number(row);
                    i = m.capturedEnd();
                    continue;
                }
            }
            // A name or function: copied whole, so its tail is not read as a reference.
            qsizetype j = i + 1;
            while (j < n && letter(formula.at(j))) ++j;
            out += formula.mid(i, j - i);
            i = j;
            continue;
        }
        out += ch;
        ++i;
    }
    return out;
}

// Text for an element's content: markup escaped, and characters XML 1.0 can't hold written
// as the spreadsheet's own _xHHHH_ escapes.
QString editorText(const QString& t)
{
    return kv::zip::textoXml(t, false, [](QChar c) {
        return QStringLiteral("_x%1_").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("_X"), QLatin1String("_x"));
    });
}
// A cell's text or a formula's text result: as editorText, and a "_xHHHH_" of the text itself
// and a carriage return escaped too, so that it reads back as it was (Xlsx::escapedText).
// A book whose readers decode no escape (Gnumeric's) takes it as its own writer writes it: no
// escape, and no character XML forbids, for no form of one reads back there; `lost` tells
// whether some were left out. Its carriage return goes as a character reference, which keeps it.
QString editorCellText(const QString& t, Xlsx::TextEscapes escapes, bool* lost = nullptr)
{
    if (escapes != Xlsx::TextEscapes::None) return editorText(Xlsx::escapedText(t));
    const QString kept = Xlsx::withoutForbidden(t);
    if (lost) *lost = kept.size() != t.size();
    return editorText(kept).replace(QLatin1Char('\r'), QLatin1String("&#13;"));
}

// Sets, adds or (with a null value) removes an attribute of a start tag as written, whatever
// quote it uses.
QString editorTagAttr(QString tag, const QString& name, const QString& value)
{
    const QRegularExpression re(QStringLiteral("\\s%1\\s*=\\s*(\"[^\"]*\"|'[^']*')").arg(QRegularExpression::escape(name)));
    const QString repl = value.isNull() ? QString() : QStringLiteral(" %1=\"%2\"").arg(name, value);
    if (tag.contains(re)) return tag.replace(re, repl);
    if (value.isNull()) return tag;
    const int at = int(tag.indexOf(QRegularExpression(QStringLiteral("\\s*/?>$"))));
    return tag.insert(at, repl);
}

// A shared formula group whose master cell was overwritten: the first remaining cell of the
// group takes the formula over.
struct EditorGroup {
    QString formula;
    int row = 0, column = 0;     // where the formula was written
    int r1 = 0, c1 = 0;          // the group's last row and column
    int newRow = 0, newColumn = 0; // the new master, 0 while none
};

// Adds the sheets a formula names ("Datos!B2", "'Mi hoja'!A1:B9") to `names`, as written;
// a name inside a text of the formula may come too.
void editorSheetsNamed(const QString& formula, QSet<QString>& names)
{
    if (!formula.contains(QLatin1Char('!'))) return;
    static const QRegularExpression re(QStringLiteral("(?:'((?:[^']|'')+)'|([^\\s!'\"(),;:=<>&+\\-*/^{}%]+))!"));
    for (auto it = re.globalMatch(formula); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        names.insert(m.capturedLength(1) ? m.captured(1).replace(QLatin1String("''"), QLatin1String("'")) : m.captured(2));
    }
}

// Reads the tokens of an XML text with where each starts and ends in it: after a text token the
// reader's own offset is already past the '<' that ends the text, so positions come from the text.
class EditorTokens {
public:
    EditorTokens(QXmlStreamReader& reader, const QString& xml) : m_r(reader), m_xml(xml) {}
    QXmlStreamReader::TokenType next()
    {
        m_start = m_end;
        const auto t = m_r.readNext();
        m_end = m_r.characterOffset();
        if (t == QXmlStreamReader::Characters && m_end > m_start && m_xml.at(m_end - 1) == QLatin1Char('<')) --m_end;
        else if ((t == QXmlStreamReader::StartElement || t == QXmlStreamReader::EndElement) && m_end > m_start)
            m_start = std::max(m_start, m_xml.lastIndexOf(QLatin1Char('<'), m_end - 1));
        return t;
    }
    // After the reader was moved on by itself (readElementText, skipCurrentElement), which ends
    // on an end tag: the offset is exact there.
    void sync() { m_end = m_r.characterOffset(); }
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }

private:
    QXmlStreamReader& m_r;
    const QString& m_xml;
    qsizetype m_start = 0, m_end = 0;
};

// The workbook with fullCalcOnLoad set in its calculation properties (added in their place when
// missing), or with `on` false taken out of them; empty when the workbook can't be read.
QByteArray editorCalcOnLoad(const QByteArray& bytes, bool on)
{
    QString xml = QString::fromUtf8(bytes);
    if (xml.startsWith(QChar(0xFEFF))) xml.remove(0, 1);
    QString ns; // the prefix (with its colon) of the workbook's own elements
    qsizetype calcStart = -1, calcEnd = -1, before = -1, rootEnd = -1;
    // Children of the workbook that come after calcPr, in the order they are written.
    static const QStringList after = {QStringLiteral("oleSize"), QStringLiteral("customWorkbookViews"), QStringLiteral("pivotCaches"),
                                      QStringLiteral("smartTagPr"), QStringLiteral("smartTagTypes"), QStringLiteral("webPublishing"),
                                      QStringLiteral("fileRecoveryPr"), QStringLiteral("webPublishObjects"), QStringLiteral("extLst")};
    QXmlStreamReader r(xml);
    EditorTokens tokens(r, xml);
    while (!r.atEnd()) {
        const auto t = tokens.next();
        const qsizetype start = tokens.start();
        if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("workbook")) {
            ns = r.prefix().isEmpty() ? QString() : r.prefix().toString() + QLatin1Char(':');
            rootEnd = tokens.end();
        } else if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("calcPr")) {
            calcStart = start;
            calcEnd = tokens.end(); // its start tag
            r.skipCurrentElement();
            tokens.sync();
        } else if (t == QXmlStreamReader::StartElement && before < 0 && after.contains(r.name().toString())) {
            before = start;
            r.skipCurrentElement();
            tokens.sync();
        } else if (t == QXmlStreamReader::StartElement && rootEnd >= 0) {
            r.skipCurrentElement();
            tokens.sync();
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("workbook") && before < 0) {
            before = start;
        }
    }
    if (r.hasError() || rootEnd < 0 || (calcStart < 0 && before < 0)) return {};
    if (calcStart >= 0) {
        const QString tag = xml.mid(calcStart, calcEnd - calcStart);
        if (!on && editorAttrValue(tag, QStringLiteral("fullCalcOnLoad")).isEmpty()) return bytes;
        return xml.replace(calcStart, calcEnd - calcStart, editorTagAttr(tag, QStringLiteral("fullCalcOnLoad"), on ? QStringLiteral("1") : QString()))
            .toUtf8();
    }
    if (!on) return bytes;
    return xml.insert(before, QStringLiteral("<%1calcPr fullCalcOnLoad=\"1\"/>").arg(ns)).toUtf8();
}

// The type ("" a number) and text a formula's result is stored with; nothing when the stored ones
// (`type`, `stored`) already say it, a number also when it differs from the stored one only in
// its last bits, as the spreadsheet's sums may.
std::optional<std::pair<QString, QString>> editorResult(const QVariant& v, QString type, const QString& stored, Xlsx::TextEscapes escapes)
{
    QString t, text;
    double number = 0;
    if (const QString e = Xlsx::errorOf(v); !e.isEmpty()) {
        t = QStringLiteral("e");
        text = e;
    } else if (v.typeId() == QMetaType::Bool) {
        t = QStringLiteral("b");
        text = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (v.typeId() == QMetaType::Double || Xlsx::dateCell(v)) {
        const auto d = Xlsx::dateCell(v);
        number = d ? d->serial.value_or(0) : v.toDouble();
        text = QString::number(number, 'g', QLocale::FloatingPointShortest);
    } else {
        t = QStringLiteral("str");
        text = v.toString();
    }
    if (type == QLatin1String("n")) type.clear();
    if (type != t) return std::pair(t, text);
    bool ok = false;
    const double old = stored.trimmed().toDouble(&ok);
    if (t.isEmpty() ? ok && std::fabs(old - number) <= 1e-12 * std::max({1.0, std::fabs(old), std::fabs(number)})
                    : t == QLatin1String("b") ? ok && (old != 0) == v.toBool()
                    : escapes == Xlsx::TextEscapes::None ? stored == Xlsx::withoutForbidden(text) // as its writer stored it
                                                         : Xlsx::unescapedText(stored, escapes) == text)
        return std::nullopt;
    return std::pair(t, text);
}

} // namespace

XlsxEditor::Rewrite XlsxEditor::rewriteSheet(const QByteArray& bytes, const QHash<quint64, Edit>& edits, const QHash<quint64, int>& styleOf,
                                              bool dropResults, const Results& results) const
{
    Rewrite result;
    // Pending edits by row, each with its columns in order.
    QMap<int, QMap<int, quint64>> pending;
    int minRow = 0, minCol = 0, maxRow = 0, maxCol = 0;
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        const int row = int(it.key() >> 32), column = int(it.key() & 0xFFFFFFFF);
        pending[row].insert(column, it.key());
        if (!it->hasValue) continue;
        minRow = minRow ? std::min(minRow, row) : row;
        minCol = minCol ? std::min(minCol, column) : column;
        maxRow = std::max(maxRow, row);
        maxCol = std::max(maxCol, column);
    }

    // The sheet is copied as written, character for character, and only the edited cells, the
    // rows that hold new cells and the dimension are changed: every namespace declaration,
    // prefix and extension the sheet had stays as it was.
    QString xml = QString::fromUtf8(bytes);
    if (xml.startsWith(QChar(0xFEFF))) xml.remove(0, 1);
    QString out;
    out.reserve(xml.size() + 256 * edits.size());
    qsizetype copied = 0; // xml[0, copied) is in out
    const auto copyTo = [&](qsizetype pos) {
        out += QStringView(xml).mid(copied, pos - copied);
        copied = pos;
    };
    QString ns; // the prefix (with its colon) of the sheet's own elements
    const auto el = [&](const char* name) { return ns + QLatin1String(name); };

    auto cellXml = [&](int row, int column, const QString& oldStyle) {
        const quint64 k = editorKey(row, column);
        const Edit& e = edits[k];
        const QString style = styleOf.contains(k) ? QString::number(styleOf[k]) : oldStyle;
        QString c = QLatin1Char('<') + el("c") + QStringLiteral(" r=\"%1\"").arg(editorRef(row, column));
        if (!style.isEmpty() && style != QLatin1String("0")) c += QStringLiteral(" s=\"%1\"").arg(style);
        const QVariant& v = e.value;
        const int type = v.typeId();
        if (!v.isValid() || v.isNull()) return c + QStringLiteral("/>");
        if (type == QMetaType::Bool)
            return c + QStringLiteral(" t=\"b\"><%1>%2</%1></%3>").arg(el("v"), v.toBool() ? QStringLiteral("1") : QStringLiteral("0"), el("c"));
        if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
            type == QMetaType::Float) {
            const double d = v.toDouble();
            if (!std::isfinite(d)) return c + QStringLiteral("/>");
            return c + QStringLiteral("><%1>%2</%1></%3>").arg(el("v"), QString::number(d, 'g', QLocale::FloatingPointShortest), el("c"));
        }
        bool lost = false;
        const QString text = editorCellText(v.toString(), m_escapes, &lost);
        if (lost) result.leftOut.insert(k, false);
        return c + QStringLiteral(" t=\"inlineStr\"><%1><%2 xml:space=\"preserve\">%3</%2></%1></%4>").arg(el("is"), el("t"), text, el("c"));
    };
    auto rowCells = [&](int row) {
        QString s;
        for (auto c = pending[row].cbegin(); c != pending[row].cend(); ++c) s += cellXml(row, c.key(), QString());
        pending.remove(row);
        return s;
    };
    auto newRow = [&](int row) {
        return QStringLiteral("<%1 r=\"%2\">").arg(el("row")).arg(row) + rowCells(row) + QStringLiteral("</%1>").arg(el("row"));
    };
    auto newRowsBefore = [&](int limit) {
        QString s;
        while (!pending.isEmpty() && (limit <= 0 || pending.firstKey() < limit)) s += newRow(pending.firstKey());
        return s;
    };

    QHash<QString, EditorGroup> groups; // si -> group whose master was overwritten
    // The ranges array formulas fill: their cells hold results without a formula of their own.
    QList<std::array<int, 4>> arrays;
    const auto inArray = [&](int row, int column) {
        for (const auto& a : arrays)
            if (row >= a[0] && row <= a[2] && column >= a[1] && column <= a[3]) return true;
        return false;
    };
    QXmlStreamReader r(xml);
    EditorTokens tokens(r, xml);
    bool inData = false;
    int row = 0, column = 0;
    qsizetype rowTagEnd = -1; // where the start tag of the current row ends
    while (!r.atEnd()) {
        const auto t = tokens.next();
        if (t == QXmlStreamReader::Invalid) break;
        const qsizetype tokenStart = tokens.start(), tokenEnd = tokens.end();
        const bool selfClosing = t == QXmlStreamReader::StartElement && xml.mid(tokenStart, tokenEnd - tokenStart).endsWith(QLatin1String("/>"));
        if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("worksheet")) {
            ns = r.prefix().isEmpty() ? QString() : r.prefix().toString() + QLatin1Char(':');
        } else if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("dimension") && maxRow > 0) {
            int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
            const QString ref = r.attributes().value(QLatin1String("ref")).toString();
            QString wide = editorRef(minRow, minCol) + QLatin1Char(':') + editorRef(maxRow, maxCol);
            if (editorRange(ref, r0, c0, r1, c1))
                wide = editorRef(std::min(r0, minRow), std::min(c0, minCol)) + QLatin1Char(':') + editorRef(std::max(r1, maxRow), std::max(c1, maxCol));
            copyTo(tokenStart);
            out += editorTagAttr(xml.mid(tokenStart, tokenEnd - tokenStart), QStringLiteral("ref"), wide);
            copied = tokenEnd;
        } else if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheetData")) {
            inData = true;
            if (selfClosing && !pending.isEmpty()) {
                copyTo(tokenStart);
                QString open = xml.mid(tokenStart, tokenEnd - tokenStart);
                open.chop(2);
                out += open.trimmed() + QLatin1Char('>') + newRowsBefore(0) + QStringLiteral("</%1>").arg(el("sheetData"));
                copied = tokenEnd;
            }
        } else if (inData && t == QXmlStreamReader::EndElement && r.name() == QLatin1String("sheetData")) {
            copyTo(tokenStart);
            out += newRowsBefore(0);
            inData = false;
        } else if (inData && t == QXmlStreamReader::StartElement && r.name() == QLatin1String("row")) {
            const QString rr = r.attributes().value(QLatin1String("r")).toString();
            row = rr.isEmpty() ? row + 1 : rr.toInt();
            column = 0;
            copyTo(tokenStart);
            out += newRowsBefore(row);
            rowTagEnd = tokenEnd;
            if (pending.contains(row)) {
                // The row's span hint would no longer cover its cells; it is optional.
                out += editorTagAttr(xml.mid(tokenStart, tokenEnd - tokenStart), QStringLiteral("spans"), QString());
                copied = tokenEnd;
                if (selfClosing) {
                    while (out.endsWith(QLatin1Char('/')) || out.endsWith(QLatin1Char('>')) || out.back().isSpace()) out.chop(1);
                    out += QLatin1Char('>') + rowCells(row) + QStringLiteral("</%1>").arg(el("row"));
                }
            }
        } else if (inData && t == QXmlStreamReader::EndElement && r.name() == QLatin1String("row")) {
            if (pending.contains(row) && tokenStart > rowTagEnd) {
                copyTo(tokenStart);
                out += rowCells(row);
            }
        } else if (inData && t == QXmlStreamReader::StartElement && r.name() == QLatin1String("c")) {
            int cr = 0, cc = 0;
            const QString ref = r.attributes().value(QLatin1String("r")).toString();
            if (ref.isEmpty() || !Xlsx::parseCellRef(ref, cr, cc)) cc = column + 1;
            column = cc;
            const quint64 k = editorKey(row, column);
            QMap<int, quint64>* cols = pending.contains(row) ? &pending[row] : nullptr;
            if (cols) {
                QString before;
                while (!cols->isEmpty() && cols->firstKey() < column) {
                    before += cellXml(row, cols->firstKey(), QString());
                    cols->remove(cols->firstKey());
                }
                if (!before.isEmpty()) {
                    copyTo(tokenStart);
                    out += before;
                }
            }
            const bool edited = cols && cols->contains(column);
            const QString oldStyle = r.attributes().value(QLatin1String("s")).toString();
            const QString oldType = r.attributes().value(QLatin1String("t")).toString();
            const QString startTag = xml.mid(tokenStart, tokenEnd - tokenStart);
            if (edited) {
                cols->remove(column);
                if (cols->isEmpty()) pending.remove(row);
            }
            // The cell's formula, read before anything of it is written.
            QString fType, fSi, fRef, fText, vText;
            qsizetype fStart = -1, fEnd = -1, vStart = -1, vEnd = -1;
            bool hasFormula = false;
            if (!selfClosing) {
                while (!r.atEnd()) {
                    const auto u = tokens.next();
                    const qsizetype s0 = tokens.start();
                    if (u == QXmlStreamReader::Invalid) break;
                    if (u == QXmlStreamReader::EndElement && r.name() == QLatin1String("c")) break;
                    if (u == QXmlStreamReader::StartElement && r.name() == QLatin1String("f")) {
                        hasFormula = true;
                        result.formulas = true;
                        fStart = s0;
                        fType = r.attributes().value(QLatin1String("t")).toString();
                        fSi = r.attributes().value(QLatin1String("si")).toString();
                        fRef = r.attributes().value(QLatin1String("ref")).toString();
                        fText = r.readElementText();
                        editorSheetsNamed(fText, result.reads);
                        tokens.sync();
                        fEnd = tokens.end();
                    } else if (u == QXmlStreamReader::StartElement && r.name() == QLatin1String("v")) {
                        vStart = s0;
                        vText = r.readElementText(QXmlStreamReader::SkipChildElements);
                        tokens.sync();
                        vEnd = tokens.end();
                    } else if (u == QXmlStreamReader::StartElement) {
                        r.skipCurrentElement();
                        tokens.sync();
                    }
                }
                if (r.hasError()) break;
            }
            const qsizetype cellEnd = tokens.end();
            int a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            if (hasFormula && (fType == QLatin1String("array") || fType == QLatin1String("dataTable")) && editorRange(fRef, a0, a1, a2, a3))
                arrays.append({a0, a1, a2, a3});
            if (edited && edits[k].hasValue) {
                if (hasFormula) result.formulaOverwritten = true;
                if (hasFormula && fType == QLatin1String("shared") && !fText.isEmpty()) {
                    EditorGroup g;
                    int r0 = 0, c0 = 0;
                    if (!editorRange(fRef, r0, c0, g.r1, g.c1)) {
                        g.r1 = row;
                        g.c1 = column;
                    }
                    g.formula = fText;
                    g.row = row;
                    g.column = column;
                    groups.insert(fSi, g);
                }
                copyTo(tokenStart);
                out += cellXml(row, column, oldStyle);
                copied = cellEnd;
            } else {
                // A stale result goes with its type, and the cell reads as a formula to calculate.
                const bool dropValue = dropResults && vStart >= 0 && (hasFormula || inArray(row, column));
                // Or the formula's new result takes the place of the stored one.
                const auto fresh = hasFormula && results ? editorResult(results(row, column), oldType, vText, m_escapes) : std::nullopt;
                QString tag = startTag;
                if (edited && styleOf.contains(k)) tag = editorTagAttr(tag, QStringLiteral("s"), QString::number(styleOf[k]));
                if (dropValue) tag = editorTagAttr(tag, QStringLiteral("t"), QString());
                else if (fresh) tag = editorTagAttr(tag, QStringLiteral("t"), fresh->first.isEmpty() ? QString() : fresh->first);
                if (tag != startTag) {
                    copyTo(tokenStart);
                    out += tag;
                    copied = tokenEnd;
                }
                if (hasFormula && fType == QLatin1String("shared") && groups.contains(fSi)) {
                    EditorGroup& g = groups[fSi];
                    const QString text = editorText(editorTranslate(g.formula, row - g.row, column - g.column));
                    QString f;
                    if (!g.newRow) {
                        // The first cell left takes the master's place for the rest of the range.
                        g.newRow = row;
                        g.newColumn = column;
                        f = QStringLiteral("<%1 t=\"shared\" ref=\"%2\" si=\"%3\">%4</%1>")
                                .arg(el("f"), g.r1 > row || g.c1 > column ? editorRef(row, column) + QLatin1Char(':') + editorRef(g.r1, g.c1) : editorRef(row, column), fSi, text);
                    } else if (row < g.newRow || column < g.newColumn) {
                        // Outside the new master's range (a block filled both ways): a formula of its own.
                        f = QStringLiteral("<%1>%2</%1>").arg(el("f"), text);
                    }
                    if (!f.isEmpty() && fStart >= copied) {
                        copyTo(fStart);
                        out += f;
                        copied = fEnd;
                    }
                }
                if (dropValue && vStart >= copied) {
                    copyTo(vStart);
                    copied = vEnd;
                }
                if (fresh) {
                    bool lost = false;
                    const QString v = QStringLiteral("<%1>%2</%1>").arg(el("v"), editorCellText(fresh->second, m_escapes, &lost));
                    if (lost) result.leftOut.insert(k, true);
                    if (vStart >= copied) {
                        copyTo(vStart);
                        out += v;
                        copied = vEnd;
                    } else if (vStart < 0 && fEnd >= copied) { // after the formula, as a cell orders them
                        copyTo(fEnd);
                        out += v;
                    }
                }
            }
            continue;
        }
    }
    if (r.hasError()) return {};
    copyTo(xml.size());
    result.arrays = !arrays.isEmpty();
    result.changed = out != xml;
    result.xml = out.toUtf8();
    return result;
}

bool XlsxEditor::save()
{
    m_notices.clear();
    if (!isOpen()) return fail(QStringLiteral("No hay libro abierto."));
    if (m_edits.isEmpty()) return true;
    const QString bad = QStringLiteral("El archivo '%1' no es un libro de Excel (.xlsx) o está dañado.").arg(m_file);
    if (!QFileInfo::exists(m_file)) return fail(bad);

    bool anyStyle = false, anyValue = false;
    for (auto s = m_edits.cbegin(); s != m_edits.cend(); ++s)
        for (const Edit& e : s.value()) {
            anyStyle = anyStyle || ownFormat(e);
            anyValue = anyValue || e.hasValue;
        }
    // The sheets as they are: the edited ones, and every other one when a value changes, since a
    // formula anywhere may read it.
    QHash<QString, QByteArray> sheets;
    for (int i = 1; i <= sheetCount(); ++i) {
        const QString part = m_sheetParts.value(i - 1);
        if (!m_edits.contains(i) && (!anyValue || part.isEmpty() || !m_parts.contains(part))) continue;
        QByteArray xml;
        if (!kv::zip::leeParte(m_file, part, xml, kEditorMaxPart)) return fail(bad);
        sheets.insert(part, xml);
    }
    QHash<QString, QByteArray> replaced;
    QHash<int, QHash<quint64, int>> styleOf;
    if (anyStyle && !mergeStyles(sheets, replaced, styleOf)) return false;

    // Each sheet with its edits; with a changed value, every stored formula result goes too.
    bool dropChain = false, arrays = false, formulas = false;
    QSet<QString> withFormulas;
    QHash<int, QSet<QString>> reads; // per sheet, the sheets its formulas name
    QMap<int, QMap<quint64, bool>> leftOut; // per sheet, the cells whose text lost characters
    for (int i = 1; i <= sheetCount(); ++i) {
        const QString part = m_sheetParts.value(i - 1);
        if (!sheets.contains(part)) continue;
        const Rewrite rw = rewriteSheet(sheets.value(part), m_edits.value(i), styleOf.value(i), anyValue);
        if (rw.xml.isEmpty()) return fail(bad);
        if (rw.changed || m_edits.contains(i)) replaced.insert(part, rw.xml);
        if (rw.formulas) withFormulas.insert(part);
        if (!rw.reads.isEmpty()) reads.insert(i, rw.reads);
        if (!rw.leftOut.isEmpty()) leftOut.insert(i, rw.leftOut);
        dropChain = dropChain || rw.formulaOverwritten;
        arrays = arrays || rw.arrays;
        formulas = formulas || rw.formulas;
    }
    QSet<QString> dropped;
    if (dropChain && !dropCalcChain(replaced, dropped)) return fail(bad);

    if (anyValue && formulas) {
        // The results worked out here over the new values; where some formula is not (an array
        // formula is never: it is not worked out as the spreadsheet does), the book asks to be
        // calculated when opened, without a stored result anyone could take.
        QByteArray workbook;
        if (!kv::zip::leeParte(m_file, QStringLiteral("xl/workbook.xml"), workbook, kEditorMaxPart)) return fail(bad);
        QMap<int, QMap<quint64, bool>> resultsLeftOut;
        const bool known = !arrays && workOutResults(sheets, withFormulas, reads, replaced, styleOf, resultsLeftOut);
        if (known)
            for (auto s = resultsLeftOut.cbegin(); s != resultsLeftOut.cend(); ++s) leftOut[s.key()].insert(s.value());
        // A full calculation the sender asked for, having no results of its own, is answered by these.
        const QByteArray calc = editorCalcOnLoad(workbook, !known);
        if (calc.isEmpty()) return fail(bad);
        if (calc != workbook) replaced.insert(QStringLiteral("xl/workbook.xml"), calc);
    }

    // Every entry is copied raw, as it is stored, except the rewritten ones.
    QString error;
    if (!kv::zip::reescribe(m_file, replaced, &error, dropped)) return fail(error);
    m_edits.clear();
    for (auto s = leftOut.cbegin(); s != leftOut.cend(); ++s)
        for (auto c = s->cbegin(); c != s->cend(); ++c)
            m_notices << (c.value() ? QStringLiteral("El resultado de la fórmula de la celda %1 de la hoja '%2' llevaba caracteres que un libro "
                                                     "de Gnumeric no puede guardar; se dejaron fuera.")
                                    : QStringLiteral("La celda %1 de la hoja '%2' llevaba caracteres que un libro de Gnumeric no puede "
                                                     "guardar; se dejaron fuera."))
                             .arg(editorRef(int(c.key() >> 32), int(c.key() & 0xFFFFFFFF)), m_sheetNames.value(s.key() - 1));
    return true;
}

bool XlsxEditor::mergeStyles(const QHash<QString, QByteArray>& sheets, QHash<QString, QByteArray>& replaced,
                             QHash<int, QHash<quint64, int>>& styleOf)
{
    // Each distinct (old style, fill, box, number format) becomes one new cell format.
    const QString bad = QStringLiteral("El archivo '%1' no es un libro de Excel (.xlsx) o está dañado.").arg(m_file);
    QByteArray raw;
    if (!kv::zip::leeParte(m_file, m_stylesPart, raw, kEditorMaxPart)) return fail(QStringLiteral("El libro '%1' no tiene hoja de estilos.").arg(m_file));
    QString styles = QString::fromUtf8(raw);
    // The cell formats as they stand, to clone the one a cell already has.
    QStringList xfs;
    const QRegularExpressionMatch sec = QRegularExpression(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>"),
                                                           QRegularExpression::DotMatchesEverythingOption).match(styles);
    if (sec.hasMatch()) {
        auto it = QRegularExpression(QStringLiteral("<xf\\b[^>]*?(/>|>.*?</xf>)"), QRegularExpression::DotMatchesEverythingOption).globalMatch(sec.captured(1));
        while (it.hasNext()) xfs << it.next().captured(0);
    }
    if (xfs.isEmpty()) xfs << QStringLiteral("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
    // Number formats by their code, to reuse one the book has; new ones take the next free id.
    QHash<QString, int> numFmtId;
    int nextNumFmt = 164; // the first id of a format of the book's own
    const QRegularExpressionMatch fmts = QRegularExpression(QStringLiteral("<numFmts[^>]*>(.*?)</numFmts>"),
                                                            QRegularExpression::DotMatchesEverythingOption).match(styles);
    for (auto it = QRegularExpression(QStringLiteral("<numFmt\\b[^>]*>")).globalMatch(fmts.captured(1)); it.hasNext();) {
        const QString tag = it.next().captured(0);
        const int id = editorAttrValue(tag, QStringLiteral("numFmtId")).toInt();
        numFmtId.insert(editorAttrValue(tag, QStringLiteral("formatCode")), id);
        nextNumFmt = std::max(nextNumFmt, id + 1);
    }
    QStringList fills, borders, newXfs, numFmts;
    QHash<QString, int> fillIndex, borderIndex, xfIndex;
    int fillBase = -2, borderBase = -2;
    const int xfBase = int(xfs.size());
    for (auto s = m_edits.cbegin(); s != m_edits.cend(); ++s) {
        // The style each edited cell has now.
        QHash<quint64, int> oldStyle;
        for (QXmlStreamReader x(sheets.value(m_sheetParts.value(s.key() - 1))); !x.atEnd();) {
            if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("c")) continue;
            int cr = 0, cc = 0;
            if (Xlsx::parseCellRef(x.attributes().value(QLatin1String("r")).toString(), cr, cc))
                oldStyle.insert(editorKey(cr, cc), x.attributes().value(QLatin1String("s")).toInt());
        }
        for (auto e = s.value().cbegin(); e != s.value().cend(); ++e) {
            if (!ownFormat(*e)) continue;
            const int base = qBound(0, oldStyle.value(e.key()), int(xfs.size()) - 1);
            const QString sig = QStringLiteral("%1|%2|%3|%4").arg(base).arg(e->fill.isValid() ? editorRgb(e->fill) : QString()).arg(e->box).arg(e->numberFormat);
            if (!xfIndex.contains(sig)) {
                QString xf = xfs[base];
                if (!e->numberFormat.isEmpty()) {
                    if (!numFmtId.contains(e->numberFormat)) {
                        numFmtId.insert(e->numberFormat, nextNumFmt);
                        numFmts << QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(nextNumFmt++).arg(e->numberFormat);
                    }
                    xf = editorAttr(xf, QStringLiteral("numFmtId"), QString::number(numFmtId[e->numberFormat]));
                    xf = editorAttr(xf, QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
                }
                if (e->fill.isValid()) {
                    const QString rgb = editorRgb(e->fill);
                    if (!fillIndex.contains(rgb)) {
                        fillIndex.insert(rgb, int(fills.size()));
                        fills << QStringLiteral("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"%1\"/><bgColor indexed=\"64\"/></patternFill></fill>").arg(rgb);
                    }
                    xf = editorAttr(xf, QStringLiteral("fillId"), QStringLiteral("@F%1@").arg(fillIndex[rgb]));
                    xf = editorAttr(xf, QStringLiteral("applyFill"), QStringLiteral("1"));
                }
                if (e->box) {
                    if (!borderIndex.contains(QStringLiteral("thin"))) {
                        borderIndex.insert(QStringLiteral("thin"), int(borders.size()));
                        QString b = QStringLiteral("<border>");
                        for (const char* side : {"left", "right", "top", "bottom"})
                            b += QStringLiteral("<%1 style=\"thin\"><color indexed=\"64\"/></%1>").arg(QLatin1String(side));
                        borders << b + QStringLiteral("<diagonal/></border>");
                    }
                    xf = editorAttr(xf, QStringLiteral("borderId"), QStringLiteral("@B%1@").arg(borderIndex[QStringLiteral("thin")]));
                    xf = editorAttr(xf, QStringLiteral("applyBorder"), QStringLiteral("1"));
                }
                xfIndex.insert(sig, xfBase + int(newXfs.size()));
                newXfs << xf;
            }
            styleOf[s.key()].insert(e.key(), xfIndex[sig]);
        }
    }
    if (!numFmts.isEmpty()) {
        if (!QRegularExpression(QStringLiteral("<numFmts[\\s/>]")).match(styles).hasMatch()) {
            // The number formats come first in the style sheet.
            const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("<styleSheet\\b[^>]*>")).match(styles);
            if (!root.hasMatch()) return fail(bad);
            styles.insert(root.capturedEnd(), QStringLiteral("<numFmts count=\"0\"/>"));
        }
        if (editorAppend(styles, QStringLiteral("numFmts"), QStringLiteral("numFmt"), numFmts) < 0) return fail(bad);
    }
    if (!fills.isEmpty() && (fillBase = editorAppend(styles, QStringLiteral("fills"), QStringLiteral("fill"), fills)) < 0)
        return fail(bad);
    if (!borders.isEmpty() && (borderBase = editorAppend(styles, QStringLiteral("borders"), QStringLiteral("border"), borders)) < 0)
        return fail(bad);
    for (QString& xf : newXfs) {
        for (int i = 0; i < fills.size(); ++i) xf.replace(QStringLiteral("@F%1@").arg(i), QString::number(fillBase + i));
        for (int i = 0; i < borders.size(); ++i) xf.replace(QStringLiteral("@B%1@").arg(i), QString::number(borderBase + i));
    }
    if (!sec.hasMatch()) {
        const int at = int(styles.indexOf(QStringLiteral("</styleSheet>")));
        if (at < 0) return fail(bad);
        styles.insert(at, QStringLiteral("<cellXfs count=\"0\"></cellXfs>"));
        newXfs.prepend(xfs.first());
        for (auto& v : styleOf)
            for (int& i : v) ++i; // the default format was added first
    }
    if (editorAppend(styles, QStringLiteral("cellXfs"), QStringLiteral("xf"), newXfs) < 0) return fail(bad);
    replaced.insert(m_stylesPart, styles.toUtf8());
    return true;
}

bool XlsxEditor::dropCalcChain(QHash<QString, QByteArray>& replaced, QSet<QString>& dropped) const
{
    if (m_calcChainPart.isEmpty() || !m_parts.contains(m_calcChainPart)) return true;
    // The chain goes with its relationship and its content type.
    QByteArray rels, types;
    if (!kv::zip::leeParte(m_file, QStringLiteral("xl/_rels/workbook.xml.rels"), rels, kEditorMaxPart) ||
        !kv::zip::leeParte(m_file, QStringLiteral("[Content_Types].xml"), types, kEditorMaxPart))
        return false;
    replaced.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), editorWithout(rels, QStringLiteral("Relationship"), [](const QString& tag) {
                        return editorAttrValue(tag, QStringLiteral("Type")).endsWith(QLatin1String("/calcChain"));
                    }));
    const QString partName = QLatin1Char('/') + m_calcChainPart;
    replaced.insert(QStringLiteral("[Content_Types].xml"), editorWithout(types, QStringLiteral("Override"), [&](const QString& tag) {
                        return editorAttrValue(tag, QStringLiteral("PartName")).compare(partName, Qt::CaseInsensitive) == 0;
                    }));
    dropped.insert(m_calcChainPart);
    return true;
}

bool XlsxEditor::workOutResults(const QHash<QString, QByteArray>& sheets, const QSet<QString>& withFormulas,
                                const QHash<int, QSet<QString>>& reads, QHash<QString, QByteArray>& replaced,
                                const QHash<int, QHash<quint64, int>>& styleOf, QMap<int, QMap<quint64, bool>>& leftOut) const
{
    // The edited book as it would be saved with no stored result, read from memory as any sender's
    // book is: every formula worked out over the new values. A sheet whose formulas read another
    // sheet's formulas is worked out once that sheet is, its results written in for it to read.
    XlsxReader reader;
    reader.setPlainNumbers(true); // the results go back as the numbers they are
    reader.setOwnResults(true);
    for (auto p = replaced.cbegin(); p != replaced.cend(); ++p) reader.setPart(p.key(), p.value());
    if (!reader.open(m_file) || reader.sheetCount() != sheetCount()) return false;
    QHash<QString, QByteArray> fresh; // sheet part -> the sheet with its formulas' new results
    QList<int> state(sheetCount() + 1, 0); // 0 not yet, 1 being worked out, 2 done
    const std::function<bool(int)> work = [&](int i) {
        state[i] = 1;
        // The sheets its formulas name first; those it reads by other means as it finds them.
        for (const QString& name : reads.value(i))
            for (int other = 1; other <= sheetCount(); ++other)
                if (state[other] == 0 && m_sheetNames.value(other - 1).compare(name, Qt::CaseInsensitive) == 0 &&
                    withFormulas.contains(m_sheetParts.value(other - 1)) && !work(other))
                    return false;
        if (!reader.selectSheet(i)) return false; // refused: its formulas cost too much
        while (!reader.problems().isEmpty()) {
            bool more = false;
            for (int other : reader.waitingFor())
                if (state.value(other, 2) == 0) {
                    if (!work(other)) return false;
                    more = true;
                }
            if (!more || !reader.selectSheet(i)) return false; // some formula is not worked out here
        }
        const QString part = m_sheetParts.value(i - 1);
        const Rewrite rw = rewriteSheet(sheets.value(part), m_edits.value(i), styleOf.value(i), false,
                                        [&reader](int row, int column) { return reader.cell(row, column); });
        if (rw.xml.isEmpty()) return false;
        if (!rw.leftOut.isEmpty()) leftOut.insert(i, rw.leftOut);
        fresh.insert(part, rw.xml);
        reader.setPart(part, rw.xml);
        state[i] = 2;
        return true;
    };
    for (int i = 1; i <= sheetCount(); ++i)
        if (state[i] == 0 && withFormulas.contains(m_sheetParts.value(i - 1)) && !work(i)) return false;
    // The sheets with their results in place of those without, each left as it was where nothing changed.
    for (auto f = fresh.cbegin(); f != fresh.cend(); ++f) {
        if (f.value() != sheets.value(f.key())) replaced.insert(f.key(), f.value());
        else replaced.remove(f.key());
    }
    return true;
}
