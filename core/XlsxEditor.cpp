#include "core/XlsxEditor.h"

#include "core/Xlsx.h"
#include "core/ZipPartes.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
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
    const QRegularExpression open(QStringLiteral("<%1(\\s[^>]*)?(/?)>").arg(name));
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
    m_edits.clear();
    m_error.clear();
    m_stylesPart = QStringLiteral("xl/styles.xml");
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
    }
    for (QXmlStreamReader x(workbook); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("sheet")) continue;
        for (const QXmlStreamAttribute& a : x.attributes())
            if (a.name() == QLatin1String("id")) m_sheetParts << targets.value(a.value().toString());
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

QByteArray XlsxEditor::rewriteSheet(const QByteArray& xml, const QHash<quint64, Edit>& edits, const QHash<quint64, int>& styleOf) const
{
    // Pending edits by row, each with its columns in order.
    QMap<int, QMap<int, quint64>> pending;
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        pending[int(it.key() >> 32)].insert(int(it.key() & 0xFFFFFFFF), it.key());

    QByteArray out;
    QXmlStreamReader r(xml);
    QXmlStreamWriter w(&out);
    auto writeCell = [&](int row, int column, const QString& oldStyle) {
        const quint64 k = editorKey(row, column);
        const Edit& e = edits[k];
        const QString style = styleOf.contains(k) ? QString::number(styleOf[k]) : oldStyle;
        w.writeStartElement(QStringLiteral("c"));
        w.writeAttribute(QStringLiteral("r"), Xlsx::columnName(column) + QString::number(row));
        if (!style.isEmpty() && style != QLatin1String("0")) w.writeAttribute(QStringLiteral("s"), style);
        const QVariant& v = e.value;
        if (!v.isValid() || v.isNull()) {
        } else if (v.typeId() == QMetaType::Bool) {
            w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
            w.writeTextElement(QStringLiteral("v"), v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Float) {
            w.writeTextElement(QStringLiteral("v"), QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
        } else {
            w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
            w.writeStartElement(QStringLiteral("is"));
            w.writeStartElement(QStringLiteral("t"));
            w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(v.toString());
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    auto writeRow = [&](int row) {
        w.writeStartElement(QStringLiteral("row"));
        w.writeAttribute(QStringLiteral("r"), QString::number(row));
        for (auto c = pending[row].cbegin(); c != pending[row].cend(); ++c) writeCell(row, c.key(), QString());
        w.writeEndElement();
        pending.remove(row);
    };

    bool inData = false;
    int row = 0, column = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::Invalid) break;
        if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheetData")) {
            inData = true;
        } else if (inData && t == QXmlStreamReader::EndElement && r.name() == QLatin1String("sheetData")) {
            while (!pending.isEmpty()) writeRow(pending.firstKey());
            inData = false;
        } else if (inData && t == QXmlStreamReader::StartElement && r.name() == QLatin1String("row")) {
            const QString rr = r.attributes().value(QLatin1String("r")).toString();
            row = rr.isEmpty() ? row + 1 : rr.toInt();
            column = 0;
            while (!pending.isEmpty() && pending.firstKey() < row) writeRow(pending.firstKey());
        } else if (inData && t == QXmlStreamReader::EndElement && r.name() == QLatin1String("row")) {
            if (pending.contains(row)) {
                for (auto c = pending[row].cbegin(); c != pending[row].cend(); ++c) writeCell(row, c.key(), QString());
                pending.remove(row);
            }
        } else if (inData && t == QXmlStreamReader::StartElement && r.name() == QLatin1String("c")) {
            int cr = 0, cc = 0;
            const QString ref = r.attributes().value(QLatin1String("r")).toString();
            if (ref.isEmpty() || !Xlsx::parseCellRef(ref, cr, cc)) cc = column + 1;
            column = cc;
            if (pending.contains(row)) {
                QMap<int, quint64>& cols = pending[row];
                while (!cols.isEmpty() && cols.firstKey() < column) {
                    writeCell(row, cols.firstKey(), QString());
                    cols.remove(cols.firstKey());
                }
                if (cols.contains(column)) {
                    const quint64 k = editorKey(row, column);
                    const QString oldStyle = r.attributes().value(QLatin1String("s")).toString();
                    cols.remove(column);
                    if (cols.isEmpty()) pending.remove(row);
                    if (edits[k].hasValue) {
                        writeCell(row, column, oldStyle);
                        r.skipCurrentElement();
                        continue;
                    }
                    // Style only: the cell is copied with its new style.
                    w.writeStartElement(r.qualifiedName().toString());
                    for (const QXmlStreamAttribute& a : r.attributes())
                        if (a.qualifiedName() != QLatin1String("s") && a.qualifiedName() != QLatin1String("r")) w.writeAttribute(a);
                    w.writeAttribute(QStringLiteral("r"), Xlsx::columnName(column) + QString::number(row));
                    if (styleOf.contains(k)) w.writeAttribute(QStringLiteral("s"), QString::number(styleOf[k]));
                    continue;
                }
            }
        }
        w.writeCurrentToken(r);
    }
    if (r.hasError()) return QByteArray();
    return out;
}

bool XlsxEditor::save()
{
    if (!isOpen()) return fail(QStringLiteral("No hay libro abierto."));
    if (m_edits.isEmpty()) return true;
    const QString bad = QStringLiteral("El archivo '%1' no es un libro de Excel (.xlsx) o está dañado.").arg(m_file);
    if (!QFileInfo::exists(m_file)) return fail(bad);

    QHash<QString, QByteArray> replaced;
    // Styles first: each distinct (old style, fill, box) becomes one new cell format.
    QHash<int, QHash<quint64, int>> styleOf;
    bool anyStyle = false;
    for (auto s = m_edits.cbegin(); s != m_edits.cend() && !anyStyle; ++s)
        for (const Edit& e : s.value()) anyStyle = anyStyle || e.styled;
    QHash<QString, QByteArray> sheets;
    for (auto s = m_edits.cbegin(); s != m_edits.cend(); ++s) {
        QByteArray xml;
        if (!kv::zip::leeParte(m_file, m_sheetParts.value(s.key() - 1), xml, kEditorMaxPart)) return fail(bad);
        sheets.insert(m_sheetParts.value(s.key() - 1), xml);
    }
    if (anyStyle) {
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
        QStringList fills, borders, newXfs;
        QHash<QString, int> fillIndex, borderIndex, xfIndex;
        int fillBase = -2, borderBase = -2;
        const int xfBase = int(xfs.size());
        for (auto s = m_edits.cbegin(); s != m_edits.cend(); ++s) {
            // The style each edited cell has now.
            QHash<quint64, int> oldStyle;
            for (QXmlStreamReader x(sheets[m_sheetParts.value(s.key() - 1)]); !x.atEnd();) {
                if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("c")) continue;
                int cr = 0, cc = 0;
                if (Xlsx::parseCellRef(x.attributes().value(QLatin1String("r")).toString(), cr, cc))
                    oldStyle.insert(editorKey(cr, cc), x.attributes().value(QLatin1String("s")).toInt());
            }
            for (auto e = s.value().cbegin(); e != s.value().cend(); ++e) {
                if (!e->styled) continue;
                const int base = qBound(0, oldStyle.value(e.key()), int(xfs.size()) - 1);
                const QString sig = QStringLiteral("%1|%2|%3").arg(base).arg(e->fill.isValid() ? editorRgb(e->fill) : QString()).arg(e->box);
                if (!xfIndex.contains(sig)) {
                    QString xf = xfs[base];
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
    }
    for (auto s = m_edits.cbegin(); s != m_edits.cend(); ++s) {
        const QString part = m_sheetParts.value(s.key() - 1);
        const QByteArray xml = rewriteSheet(sheets[part], s.value(), styleOf.value(s.key()));
        if (xml.isEmpty()) return fail(bad);
        replaced.insert(part, xml);
    }

    // Every entry is copied raw, as it is stored, except the rewritten ones.
    QString error;
    if (!kv::zip::reescribe(m_file, replaced, &error)) return fail(error);
    m_edits.clear();
    return true;
}
