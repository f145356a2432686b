/*
 * Reads an .xlsx book: a zip archive is opened through minizip, its XML parts are parsed with
 * QXmlStreamReader, and one sheet at a time is held as values keyed by row and column. Opening
 * reads the relations, shared strings and styles before any sheet, because cells point into those
 * tables by index. Selecting a sheet parses it into local maps, works out the formulas that need
 * it, which may parse and work out further sheets by recursion, and only then replaces the held
 * cells and problems. The accessors answer from that held sheet alone. What is learned about the
 * book as a whole stays cached until it is closed.
 */
#include "core/XlsxReader.h"

#include "core/Xlsx.h"
#include "core/XlsxFormula.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cmath>
#include <unzip.h>

namespace {

constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024; // a part larger than this is refused

// Turns a relation's target into the part's path inside the archive. Targets are relative to xl/,
// so "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml"; "/xl/styles.xml" counts from the
// root and only loses its slash; "../docProps/app.xml" climbs out of xl/ and gives
// "docProps/app.xml".
QString resolveTarget(const QString& target)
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

} // namespace

// Leaves the first sheet selected on success; on failure returns false with the reason in m_error
// and no book open. The two earliest exits need no clean-up, as the archive has not been opened
// yet; every later one goes through `fail`.
bool XlsxReader::open(const QString& file)
{
    close();
    m_file = file;
    // close() empties m_error, so the message is carried across it; otherwise the caller would get
    // false with no reason.
    auto fail = [this] {
        const QString e = m_error;
        close();
        m_error = e;
        return false;
    };
    if (!QFileInfo::exists(file)) {
        m_error = QStringLiteral("No existe el archivo '%1'.").arg(file);
        return false;
    }
    m_zip = unzOpen64(QFile::encodeName(file).constData());
    if (!m_zip) {
        m_error = QStringLiteral("El archivo '%1' no es un libro de Excel (.xlsx) o está dañado.").arg(file);
        return false;
    }

    QByteArray workbook, rels, data;
    if (!readPart(QStringLiteral("xl/workbook.xml"), workbook, true) ||
        !readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), rels, true)) {
        return fail();
    }
    QHash<QString, QString> targets;
    // The usual paths stand in for a book whose relations name no shared strings or styles part; a
    // relation of that type overrides them.
    QString sharedPart = QStringLiteral("xl/sharedStrings.xml"), stylesPart = QStringLiteral("xl/styles.xml");
    for (QXmlStreamReader x(rels); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")) {
            const QString target = resolveTarget(x.attributes().value(QLatin1String("Target")).toString());
            const QString type = x.attributes().value(QLatin1String("Type")).toString();
            targets.insert(x.attributes().value(QLatin1String("Id")).toString(), target);
            // Only the tail of the type is compared, since the transitional and strict forms of
            // the format put different URIs before it.
            if (type.endsWith(QLatin1String("/sharedStrings"))) sharedPart = target;
            if (type.endsWith(QLatin1String("/styles"))) stylesPart = target;
        }
    }
    QXmlStreamReader wb(workbook);
    while (!wb.atEnd()) {
        if (wb.readNext() != QXmlStreamReader::StartElement) continue;
        if (wb.name() == QLatin1String("calcPr")) {
            // Excel names its calculation engine; a writer that leaves its results to be worked out on opening says so.
            const QString full = wb.attributes().value(QLatin1String("fullCalcOnLoad")).toString();
            m_recalculate = full == QLatin1String("1") || full.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            if (wb.attributes().hasAttribute(QLatin1String("calcId"))) m_engineMark = true;
        } else if (wb.name() == QLatin1String("workbookPr")) {
            const QString v = wb.attributes().value(QLatin1String("date1904")).toString();
            m_date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (wb.name() == QLatin1String("sheet")) {
            QString rid;
            for (const QXmlStreamAttribute& a : wb.attributes())
                if (a.name() == QLatin1String("id")) rid = a.value().toString(); // r:id in any prefix
            const QString part = targets.value(rid);
            // Sheets keep the book's order, and their place in this list plus one is the index
            // used everywhere else. A sheet whose relation is not found is left out and takes no
            // index.
            if (!part.isEmpty()) m_sheets.append({wb.attributes().value(QLatin1String("name")).toString(), part});
        }
    }
    // This has to follow the loop above, which would otherwise set m_recalculate again from
    // calcPr.
    if (m_ownResults) { // the program's own copy: its results are as its reader gave them
        m_recalculate = false;
        m_engineMark = true;
    }
    if (wb.hasError() || m_sheets.isEmpty()) {
        m_error = QStringLiteral("El archivo '%1' no es un libro de Excel (.xlsx) o está dañado.").arg(file);
        return fail();
    }

    // Texts are decoded as the program that wrote the book decodes them.
    m_escapes = Xlsx::TextEscapes::Forbidden;
    // For an optional part, false means either that it is absent or that it cannot be read, and
    // only m_error tells the two apart. That works because m_error is empty here: close() cleared
    // it and each earlier failure has already returned. The escapes must be settled before the
    // shared strings, which are decoded with them just below.
    if (readPart(QStringLiteral("docProps/app.xml"), data, false)) m_escapes = Xlsx::textEscapesOf(Xlsx::applicationOf(data));
    else if (!m_error.isEmpty()) return fail();
    if (readPart(sharedPart, data, false)) {
        QXmlStreamReader x(data);
        QString current;
        bool inSi = false;
        int phonetic = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                // An item may split its text over several runs, so the pieces are joined: runs
                // "Ene" and "ro" make the single entry "Enero". Text inside rPh is a phonetic
                // guide to the reading, not part of the cell's text, and is passed over.
                if (x.name() == QLatin1String("si")) { inSi = true; current.clear(); }
                else if (x.name() == QLatin1String("rPh")) ++phonetic;
                else if (x.name() == QLatin1String("t") && inSi && phonetic == 0) current += Xlsx::unescapedText(x.readElementText(), m_escapes);
            } else if (t == QXmlStreamReader::EndElement) {
                // An empty item is appended too, since cells refer to these texts by position and
                // a gap would shift all that follow.
                if (x.name() == QLatin1String("si")) { m_shared.append(current); inSi = false; }
                else if (x.name() == QLatin1String("rPh")) --phonetic;
            }
        }
    } else if (!m_error.isEmpty()) {
        return fail();
    }

    if (readPart(stylesPart, data, false)) {
        // Kinds of the book's own number formats by id. The format places numFmts before cellXfs,
        // so the map is filled by the time the xf elements look into it; an id not found here is
        // taken as a built-in one.
        QHash<int, int> custom;
        QXmlStreamReader x(data);
        bool inXfs = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == QLatin1String("numFmt")) {
                    custom.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                  Xlsx::formatKind(0, x.attributes().value(QLatin1String("formatCode")).toString()));
                } else if (x.name() == QLatin1String("cellXfs")) {
                    // cellStyleXfs holds xf elements as well, but a cell's style number counts
                    // only those in cellXfs. Taking in the others would shift every index of
                    // m_styleKind.
                    inXfs = true;
                } else if (x.name() == QLatin1String("xf") && inXfs) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    m_styleKind.append(custom.contains(id) ? custom.value(id) : Xlsx::formatKind(id));
                }
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
                inXfs = false;
            }
        }
    } else if (!m_error.isEmpty()) {
        return fail();
    }
    // Set before selecting, because selectSheet turns down a book that is not open. A first sheet
    // that cannot be loaded makes the whole opening fail.
    m_open = true;
    if (!selectSheet(1)) {
        return fail();
    }
    return true;
}

// Puts back everything learned from the book, including the answers cached about its formulas, so
// that nothing carries over into the next one. Parts handed over through setPart are not dropped
// and serve the next open as well. With no archive open it only resets the fields.
void XlsxReader::close()
{
    if (m_zip) unzClose(m_zip);
    m_zip = nullptr;
    m_open = false;
    m_error.clear();
    m_date1904 = false;
    m_recalculate = false;
    m_engineMark = false;
    m_calculated.reset();
    m_holdsResults.reset();
    m_resolved.clear();
    m_resolving.clear();
    m_outOfBudget = false;
    m_sheets.clear();
    m_shared.clear();
    m_styleKind.clear();
    m_current = 0;
    m_cells.clear();
    m_problems.clear();
    m_waitingFor.clear();
    m_work.clear();
    m_refused = false;
    m_firstRow = m_lastRow = m_firstCol = m_lastCol = 0;
}

// Makes `xml` stand for the named part in later reads, ahead of the archive. The name is the full
// path inside the archive and must match exactly, letter case included. Shared strings and styles
// are read only while opening, so a replacement for those takes effect at the next open.
void XlsxReader::setPart(const QString& part, const QByteArray& xml)
{
    m_givenParts.insert(part, xml);
    m_current = 0; // read again when selected
}

// Fetches a whole part into `data`, from the given parts if it is there, else from the archive. An
// absent part sets m_error only when `required`; a part that is present but unreadable or too
// large sets it in either case. Callers rely on that difference for the optional parts.
bool XlsxReader::readPart(const QString& part, QByteArray& data, bool required)
{
    if (const auto given = m_givenParts.constFind(part); given != m_givenParts.constEnd()) {
        data = *given;
        return true;
    }
    data.clear();
    const QString bad = QStringLiteral("El archivo '%1' no es un libro de Excel (.xlsx) o está dañado.").arg(m_file);
    // The 2 asks minizip to ignore letter case in the name, so a book that writes
    // "xl/SharedStrings.xml" is still matched.
    if (unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK) {
        if (required) m_error = bad;
        return false;
    }
    unz_file_info64 info{};
    // The order matters: the declared size is checked before the entry is opened, so a refusal
    // here leaves no entry to close.
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        qint64(info.uncompressed_size) > kMaxPartBytes || unzOpenCurrentFile(m_zip) != UNZ_OK) {
        m_error = bad;
        return false;
    }
    data.reserve(qsizetype(info.uncompressed_size));
    char buf[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(m_zip, buf, sizeof buf)) > 0) {
        data.append(buf, n);
        // The declared size need not be true, so the bytes really unpacked are held to the same
        // limit. Setting n to -1 sends this case down the failure path after the entry has been
        // closed.
        if (data.size() > kMaxPartBytes) { n = -1; break; }
    }
    // minizip reports a checksum mismatch only when the entry is closed, so a read that seemed to
    // go well can still fail here.
    const bool crcOk = unzCloseCurrentFile(m_zip) == UNZ_OK;
    if (n < 0 || !crcOk) {
        m_error = bad;
        data.clear();
        return false;
    }
    return true;
}

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    for (const Sheet& s : m_sheets) names << s.name;
    return names;
}

// m_current counts from 1, and 0 means no sheet is held, which gives an empty name.
QString XlsxReader::sheetName() const
{
    return m_current > 0 ? m_sheets[m_current - 1].name : QString();
}

// Takes the first sheet whose name matches without regard to case, ignoring spaces around the name
// asked for, and hands its index to the overload below.
bool XlsxReader::selectSheet(const QString& name)
{
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return selectSheet(i + 1);
    m_error = QStringLiteral("No existe la hoja '%1' en el libro.").arg(name);
    return false;
}

// Indexes run from 1. Asking for a sheet that does not exist, or one that cannot be parsed, leaves
// the sheet held before as it was. After a refusal every call fails until the book is closed,
// which is why m_refused is tested before the shortcut for the current sheet.
bool XlsxReader::selectSheet(int index)
{
    if (!m_open) {
        m_error = QStringLiteral("No hay un libro abierto.");
        return false;
    }
    if (index < 1 || index > m_sheets.size()) {
        m_error = QStringLiteral("No existe la hoja %1 en el libro.").arg(index);
        return false;
    }
    if (m_refused) {
        m_error = Xlsx::bookRefused(m_file);
        return false;
    }
    if (index == m_current) return true;
    return loadSheet(index);
}

// Reads one sheet into the caller's maps and touches no member but m_error, so it serves both the
// sheet being selected and others consulted along the way. A formula cell goes to `formulas` with
// its saved result, not to `cells`; a cell with nothing in it goes to neither. After a false
// return the maps may be half filled and must not be used.
bool XlsxReader::parseSheet(int index, QHash<quint64, QVariant>& cells, QHash<quint64, Xlsx::SavedFormula>& formulas,
                            Xlsx::HiddenRows* hidden)
{
    QByteArray data;
    if (!readPart(m_sheets[index - 1].part, data, true)) return false;
    // Gives 0 for a style number outside the table, and for every style when m_plainNumbers is
    // set, so that numbers then get no kind from their format.
    const auto kindOf = [this](int style) { return !m_plainNumbers && style >= 0 && style < m_styleKind.size() ? m_styleKind[style] : 0; };
    // A formula filled down or across may be given only by its group, its text on the group's first cell.
    QHash<quint64, QString> groupOf;
    // The text of a shared formula and the cell it was written for; the position is needed to
    // shift its references for the other cells of the group.
    struct Master {
        QString formula;
        int row = 0, column = 0;
    };
    QHash<QString, Master> masters;
    int row = 0, col = 0;
    bool damaged = false;
    // Which rows are hidden: known unless rows are hidden by default or some row has no height,
    // which spreadsheets read each their own way. A filter hides rows as a hand does, told apart by
    // neither the book's autofilter, its filter mode nor its tables' filters.
    Xlsx::HiddenRows rows;
    rows.known = true;
    const auto yes = [](QStringView v) { return v == QLatin1String("1") || v == QLatin1String("true"); };
    QXmlStreamReader x(data);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == QLatin1String("row")) {
            const QXmlStreamAttributes a = x.attributes();
            const int r = a.value(QLatin1String("r")).toInt();
            // The row number is optional in the file. A row without one follows the last: after
            // row 5 comes 6. Columns start over with each row.
            row = r > 0 ? r : row + 1;
            col = 0;
            if (yes(a.value(QLatin1String("hidden")))) rows.rows.insert(row);
            if (a.hasAttribute(QLatin1String("ht")) && a.value(QLatin1String("ht")).toDouble() == 0) rows.known = false;
            continue;
        }
        if (x.name() == QLatin1String("sheetFormatPr")) {
            if (yes(x.attributes().value(QLatin1String("zeroHeight")))) rows.known = false;
            continue;
        }
        if (x.name() == QLatin1String("sheetPr")) {
            rows.filtered = rows.filtered || yes(x.attributes().value(QLatin1String("filterMode")));
            continue;
        }
        if (x.name() == QLatin1String("autoFilter") || x.name() == QLatin1String("tablePart")) {
            rows.filtered = true;
            continue;
        }
        if (x.name() != QLatin1String("c")) continue;
        const QXmlStreamAttributes a = x.attributes();
        int r = row, c = col + 1;
        if (a.hasAttribute(QLatin1String("r")) && !Xlsx::parseCellRef(a.value(QLatin1String("r")).toString(), r, c)) {
            // Both are set again, so nothing a failed parse may have left in them is used; the
            // cell then counts as the next one in its row.
            r = row;
            c = col + 1;
        }
        if (r < 1) r = qMax(1, row);
        // Kept for a following cell that gives no reference: after C2 such a cell is D2.
        col = c;
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();
        QString raw, formula, group;
        bool hasValue = false, hasFormula = false;
        // Read the cell's children: <v>, <is><t>..., <f>.
        while (!x.atEnd()) {
            // readElementText consumes the closing tags of v, f and t, so the end tag this loop
            // waits for is the cell's own. A file cut short ends the loop through atEnd, and the
            // error is picked up after the outer loop.
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("c")) break;
            if (t != QXmlStreamReader::StartElement) continue;
            if (x.name() == QLatin1String("v")) {
                raw = x.readElementText();
                hasValue = true;
            } else if (x.name() == QLatin1String("f")) {
                hasFormula = true;
                const QXmlStreamAttributes fa = x.attributes();
                const bool shared = fa.value(QLatin1String("t")) == QLatin1String("shared");
                const QString si = fa.value(QLatin1String("si")).toString();
                formula = x.readElementText().trimmed();
                // The cell that carries the text becomes the master of its group and keeps that
                // text as its own formula. The others carry only the group's number and get their
                // text once the sheet has been read.
                if (shared && !formula.isEmpty()) masters.insert(si, {formula, r, c});
                else if (shared) group = si;
            } else if (x.name() == QLatin1String("is")) {
                QString s;
                int phonetic = 0;
                while (!x.atEnd()) {
                    const auto u = x.readNext();
                    if (u == QXmlStreamReader::EndElement && x.name() == QLatin1String("is")) break;
                    if (u == QXmlStreamReader::StartElement && x.name() == QLatin1String("rPh")) ++phonetic;
                    else if (u == QXmlStreamReader::EndElement && x.name() == QLatin1String("rPh")) --phonetic;
                    else if (u == QXmlStreamReader::StartElement && x.name() == QLatin1String("t") && phonetic == 0)
                        s += Xlsx::unescapedText(x.readElementText(), m_escapes);
                }
                raw = s;
                hasValue = true;
            }
        }
        // A cell that has only a style holds nothing and is not recorded.
        if (!hasValue && !hasFormula) continue;
        QVariant v; // the value, or a formula's saved result
        // A value that does not read as its type says (a string index past the table, a word as
        // a number or a logical value) is a damaged cell, never an empty one, 0 or FALSE; in a
        // formula it is no saved result.
        bool malformed = false;
        const QString trimmed = raw.trimmed();
        if (!hasValue) {
            // a formula without a result
        } else if (type == QLatin1String("s")) {
            // With 10 shared texts the valid indexes are 0 to 9; "10" or "abc" marks the cell as
            // damaged, while an empty value just leaves it without one.
            bool ok = false;
            const int i = raw.toInt(&ok);
            if (ok && i >= 0 && i < m_shared.size()) v = m_shared[i];
            else malformed = !trimmed.isEmpty();
        } else if (type == QLatin1String("inlineStr")) {
            v = raw;
        } else if (type == QLatin1String("str")) {
            v = Xlsx::unescapedText(raw, m_escapes);
        } else if (type == QLatin1String("e")) {
            v = Xlsx::errorValue(raw);
        } else if (type == QLatin1String("b")) {
            const bool verdadero = trimmed == QLatin1String("1") || trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            if (verdadero || trimmed == QLatin1String("0") || trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) v = verdadero;
            else malformed = !trimmed.isEmpty();
        } else if (type == QLatin1String("d")) { // ISO date text; one that does not read stays text
            // A date with midnight as its time is kept as a plain date, any other as date and
            // time. As a formula's result it becomes a serial number.
            QDateTime dt = QDateTime::fromString(raw.trimmed(), Qt::ISODate);
            if (!dt.isValid()) v = raw;
            else if (hasFormula) v = Xlsx::toExcelSerial(dt, m_date1904); // a result is typed by its cell as any number
            else v = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        } else {
            // An empty number is no result; one past the range of numbers is an infinite one,
            // named by loadSheet as the .xls reader names it.
            bool ok = false;
            const double d = trimmed.toDouble(&ok);
            if ((ok && !std::isnan(d)) || std::isinf(d)) v = hasFormula ? QVariant(d) : Xlsx::typedNumber(d, kindOf(style), m_date1904);
            else malformed = !trimmed.isEmpty();
        }
        // One damaged plain cell makes the whole sheet fail: the break leaves the loop over the
        // sheet. In a formula cell the same fault only means there is no saved result.
        if (malformed && !hasFormula) {
            damaged = true;
            break;
        }
        if (hasFormula) {
            if (!group.isEmpty()) groupOf.insert(key(r, c), group);
            // The text is still empty for a cell known only by its group. The recalculate mark
            // goes along with each formula, so whoever weighs its saved result knows the book
            // asked for a fresh calculation.
            formulas.insert(key(r, c), {formula, kindOf(style), v, m_recalculate});
            continue;
        }
        // Empty texts are dropped, so a key in `cells` means there is something to show; the
        // extent of the sheet is measured from these keys.
        if (!v.isValid() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())) continue;
        cells.insert(key(r, c), v);
    }
    if (x.hasError() || damaged) {
        m_error = Xlsx::damagedSheet(m_sheets[index - 1].name, m_file);
        return false;
    }
    // Done after the whole sheet is read, so it does not matter whether a master came before its
    // followers. With the master on C2, a follower on C5 is shifted by 3 rows and 0 columns. A
    // group with no master leaves the text empty, and the saved result stays as it was.
    for (auto it = groupOf.cbegin(); it != groupOf.cend(); ++it) {
        const int rr = int(it.key() >> 32), cc = int(it.key() & 0xffffffffu);
        const Master m = masters.value(*it);
        formulas[it.key()].text = m.formula.isEmpty() ? QString() : Xlsx::shiftFormula(m.formula, rr - m.row, cc - m.column);
    }
    if (hidden) *hidden = std::move(rows);
    return true;
}

// The answer holds for the whole book and is kept until close, so the sheet passed in matters only
// to the first call. The search for results is passed as a function because it may have to read
// every sheet.
bool XlsxReader::bookCalculated(int index, const QHash<quint64, Xlsx::SavedFormula>& formulas)
{
    if (!m_calculated) m_calculated = Xlsx::bookCalculated(m_engineMark, [&] { return bookHoldsResults(index, formulas); });
    return *m_calculated;
}

// True as soon as one formula anywhere in the book holds a calculated result. The formulas at hand
// are tried first, then the remaining sheets in order up to the first that has one; the answer is
// kept, so this reading happens once per book.
bool XlsxReader::bookHoldsResults(int index, const QHash<quint64, Xlsx::SavedFormula>& formulas)
{
    if (m_holdsResults) return *m_holdsResults;
    const auto trueResult = [](const QHash<quint64, Xlsx::SavedFormula>& fs) {
        for (const Xlsx::SavedFormula& f : fs)
            if (Xlsx::calculatedResult(f.result)) return true;
        return false;
    };
    bool holds = trueResult(formulas);
    // The other sheets are read for it only when this one tells nothing; one that does not read tells nothing either.
    const QString error = m_error;
    for (int i = 1; !holds && i <= m_sheets.size(); ++i) {
        QHash<quint64, QVariant> cells;
        QHash<quint64, Xlsx::SavedFormula> others;
        if (i != index && parseSheet(i, cells, others)) holds = trueResult(others);
    }
    // A failed parse of some other sheet writes its message to m_error; putting the old one back
    // keeps that out of the caller's sight.
    m_error = error;
    m_holdsResults = holds;
    return holds;
}

// Works out the formulas of one sheet: results go to `worked`, the cells that could not be worked
// out to `unknown`. It calls itself, through otherSheets, for sheets whose results are needed
// first. `formulas` is changed in place, losing the placeholder results not to be trusted. False
// means the work allowed ran out, which ends it for the whole book.
bool XlsxReader::resolve(int index, QHash<quint64, QVariant>& cells, QHash<quint64, Xlsx::SavedFormula>& formulas,
                         QHash<quint64, QVariant>& worked, QList<quint64>& unknown, const Xlsx::HiddenRows& hidden)
{
    // A book no calculating program saved, whose formulas all hold 0 or an empty text, holds no
    // results: a writer that does not calculate left them to be worked out on opening.
    bool placeholders = false;
    for (const Xlsx::SavedFormula& f : std::as_const(formulas)) placeholders = placeholders || Xlsx::placeholderResult(f.result);
    // Asked only when some formula does hold a placeholder, and last of the three conditions,
    // since bookCalculated may have to parse all the other sheets.
    if (placeholders && !m_recalculate && !bookCalculated(index, formulas))
        for (Xlsx::SavedFormula& f : formulas)
            if (Xlsx::placeholderResult(f.result)) f.result = QVariant();

    // A formula may look into the book's other sheets: at their values, and at their formulas'
    // saved results where those can be trusted, as this sheet's are (nothing of a sheet that does
    // not read, or of a name no sheet has, is known). Each name a formula spells is read once.
    struct Other {
        // Stays false for a name no sheet has as well as for a sheet that does not parse. Both are
        // stored all the same, so neither is tried again under that name.
        bool read = false;
        int index = 0;
        QHash<quint64, QVariant> cells;
        QHash<quint64, Xlsx::SavedFormula> formulas;
        Xlsx::HiddenRows hidden;
        std::pair<int, int> reach{0, 0}; // its last row and column holding anything
    };
    // The furthest row and column are taken separately: cells A10 and D2 give (10, 4). Formula
    // cells count even without a result.
    const auto reachOf = [](const QHash<quint64, QVariant>& cs, const QHash<quint64, Xlsx::SavedFormula>& fs) {
        std::pair<int, int> r{0, 0};
        const auto take = [&r](quint64 k) {
            r.first = std::max(r.first, int(k >> 32));
            r.second = std::max(r.second, int(k & 0xffffffffu));
        };
        for (auto it = cs.cbegin(); it != cs.cend(); ++it) take(it.key());
        for (auto it = fs.cbegin(); it != fs.cend(); ++it) take(it.key());
        return r;
    };
    QHash<QString, Other> others;
    QList<int> waitingFor; // sheets whose formulas this one reads with no result stored
    // Another sheet as the formulas name it, read once.
    const auto readOther = [&](const QString& name) -> const Other& {
        // The reference returned points into `others`, and adding another name can move the
        // entries of a QHash, so it must not be held across a further call with a new name.
        auto n = others.find(name);
        if (n == others.end()) {
            Other o;
            for (int i = 1; i <= m_sheets.size(); ++i)
                if (m_sheets[i - 1].name.compare(name, Qt::CaseInsensitive) == 0) {
                    const QString error = m_error;
                    o.index = i;
                    o.read = parseSheet(i, o.cells, o.formulas, &o.hidden);
                    o.reach = reachOf(o.cells, o.formulas);
                    m_error = error;
                    break;
                }
            n = others.insert(name, o);
        }
        return *n;
    };
    // The flag returned beside the value says whether it is known. A formula cell is answered from
    // its saved result if that can be trusted, else by working out its sheet; any other cell from
    // the value read.
    const auto otherSheets = [&](const QString& name, int row, int column) -> Xlsx::FormulaCell {
        const Other& o = readOther(name);
        const quint64 k = key(row, column);
        if (!o.read) return {{}, false};
        if (const auto f = o.formulas.constFind(k); f != o.formulas.constEnd()) {
            // Noted before anything is worked out, so the sheet is listed even if its result can
            // then be calculated.
            if (!f->result.isValid() && !waitingFor.contains(o.index)) waitingFor << o.index;
            const bool placeholder = Xlsx::placeholderResult(f->result) && !m_recalculate && !bookCalculated(index, formulas);
            if (!placeholder)
                if (const Xlsx::FormulaCell saved = Xlsx::savedFormulaCell(*f, m_date1904); saved.known) return saved;
            // Without a result to trust, the other sheet's formulas are worked out first (once),
            // unless that sheet waits on this one.
            if (m_outOfBudget || m_resolving.contains(o.index) || m_resolving.size() >= Xlsx::WorkbookFormulas::kMaxSheetDepth)
                return {{}, false};
            // resolve alters the formulas it is given, so it gets copies and the entry in `others`
            // stays as parsed. The outcome is kept for the book, and later sheets that look into
            // this one reuse it.
            if (!m_resolved.contains(o.index)) {
                QHash<quint64, QVariant> cs = o.cells, values;
                QHash<quint64, Xlsx::SavedFormula> fs = o.formulas;
                QList<quint64> none;
                if (!resolve(o.index, cs, fs, values, none, o.hidden)) return {{}, false};
                m_resolved.insert(o.index, {values, QSet<quint64>(none.cbegin(), none.cend())});
            }
            const Resolved& r = m_resolved[o.index];
            if (r.unknown.contains(k)) return {{}, false};
            return {r.values.value(k), true};
        }
        // A cell that is absent gives an invalid value marked as known: empty is an answer, not a
        // gap. An infinite number is passed on as unknown.
        const QVariant v = o.cells.value(k);
        if (v.metaType().id() == QMetaType::Double && !std::isfinite(v.toDouble())) return {{}, false};
        return {v, true};
    };
    // How far each sheet's cells reach, for whole columns and rows.
    const std::pair<int, int> ownReach = reachOf(cells, formulas);
    // An empty name stands for the sheet being worked out. A sheet that could not be read reaches
    // (0, 0), that is, nowhere.
    const auto extent = [&](const QString& name) -> std::pair<int, int> {
        if (name.isEmpty()) return ownReach;
        const Other& o = readOther(name);
        return o.read ? o.reach : std::pair(0, 0);
    };
    // Marks the sheet as in progress while resolveSheet calls back into otherSheets. If sheet 1
    // reads sheet 2 and that one reads sheet 1 again, the mark is found and the cell is given as
    // unknown, where the two would otherwise call each other without end.
    m_resolving.insert(index);
    const bool done = m_work.resolveSheet(index, formulas, [&cells](int rr, int cc) { return cells.value(key(rr, cc)); }, m_date1904, worked,
                                          unknown, otherSheets, extent, m_sheets[index - 1].name, &hidden);
    m_resolving.remove(index);
    if (m_resolving.isEmpty()) m_waitingFor = std::move(waitingFor); // the sheet asked for, not one worked out for it
    // A sheet worked out for another may be the one that runs out, and its caller sees only an
    // unknown cell. The member flag carries the failure outwards, so every level fails and no
    // partial result is taken for a full one.
    if (!done || m_outOfBudget) {
        m_outOfBudget = true;
        return false;
    }
    return true;
}

// Builds the sheet in local variables and moves them into the members at the very end, so a sheet
// that does not parse leaves the earlier selection untouched.
bool XlsxReader::loadSheet(int index)
{
    QHash<quint64, QVariant> cells;
    QHash<quint64, Xlsx::SavedFormula> formulas;
    Xlsx::HiddenRows hidden;
    if (!parseSheet(index, cells, formulas, &hidden)) return false;
    QHash<quint64, QVariant> worked;
    QList<quint64> unknown;
    if (!resolve(index, cells, formulas, worked, unknown, hidden)) {
        // Nothing of the book is read any more, not even the sheet selected before.
        m_refused = true;
        m_error = Xlsx::bookRefused(m_file);
        m_current = 0;
        m_cells.clear();
        m_problems.clear();
        m_firstRow = m_lastRow = m_firstCol = m_lastCol = 0;
        return false;
    }
    // Results join the plain cells under the same rule: an empty text is not stored.
    for (auto it = worked.cbegin(); it != worked.cend(); ++it)
        if (it->isValid() && !(it->metaType().id() == QMetaType::QString && it->toString().isEmpty())) cells.insert(it.key(), *it);
    QHash<quint64, QString> problems;
    const QString sheet = m_sheets[index - 1].name;
    // A book whose writer calculates none of its formulas has no sender who could save its results.
    const auto source = !unknown.isEmpty() && !bookHoldsResults(index, formulas) && (m_recalculate || !bookCalculated(index, formulas))
                            ? Xlsx::BookSource::Generated
                            : Xlsx::BookSource::Calculated;
    for (quint64 k : unknown) problems.insert(k, Xlsx::formulaProblem(sheet, int(k >> 32), int(k & 0xffffffffu), source));
    // A number that is no value (infinite, or not a number) is named, never read as a figure.
    for (auto it = cells.begin(); it != cells.end();) {
        // The problem is recorded before erasing, while the iterator still gives the key. erase
        // returns the next entry, so the step forward belongs only to the other branch.
        if (it->metaType().id() == QMetaType::Double && !std::isfinite(it->toDouble())) {
            problems.insert(it.key(), Xlsx::infiniteProblem(sheet, int(it.key() >> 32), int(it.key() & 0xffffffffu)));
            it = cells.erase(it);
        } else {
            ++it;
        }
    }

    // Rows and columns count from 1, so 0 means nothing seen yet. Cells B3 and D7 give rows 3 to 7
    // and columns 2 to 4; a sheet with nothing in it keeps all four at 0.
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    auto extend = [&](quint64 k) {
        const int r = int(k >> 32), c = int(k & 0xffffffffu);
        if (firstRow == 0 || r < firstRow) firstRow = r;
        if (r > lastRow) lastRow = r;
        if (firstCol == 0 || c < firstCol) firstCol = c;
        if (c > lastCol) lastCol = c;
    };
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) extend(it.key());
    // Cells with a problem widen the range too, so that a row holding nothing else is not missed
    // by a caller that walks from first to last.
    for (auto it = problems.cbegin(); it != problems.cend(); ++it) extend(it.key());
    m_cells = std::move(cells);
    m_problems = std::move(problems);
    m_firstRow = firstRow;
    m_lastRow = lastRow;
    m_firstCol = firstCol;
    m_lastCol = lastCol;
    m_current = index;
    return true;
}

QString XlsxReader::problem(int row, int column) const
{
    return m_problems.value(key(row, column));
}

QStringList XlsxReader::problems(int row) const
{
    return Xlsx::problemLines(m_problems, row);
}

QVariant XlsxReader::value(int row, int column) const { return Xlsx::shownValue(cell(row, column)); }

// The value as stored, before shownValue; invalid for an empty cell and for any place outside the
// sheet.
QVariant XlsxReader::cell(int row, int column) const
{
    return m_cells.value(key(row, column));
}

// Builds on value(), not cell(), and writes logical values and dates the Spanish way. An empty
// cell gives an empty text.
QString XlsxReader::text(int row, int column) const
{
    const QVariant v = value(row, column);
    switch (v.metaType().id()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole numbers below 1e15 in size are written in full, so 1234.0 gives "1234"; the bound
        // also keeps the cast to qint64 in range. The rest get 15 significant digits, which hides
        // binary noise: 0.1 + 0.2 shows as "0.3".
        if (std::fabs(d) < 1e15 && d == std::floor(d)) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
    }
}
