/*
 * Builds an .xlsx book with libxlsxwriter in a hidden temporary file beside the target, and gives
 * it the target's name only when it is saved. The first write adds a sheet if there is none; cell,
 * row, column, merge and filter calls act on the sheet added last. Results and numbers that
 * libxlsxwriter cannot spell as wanted go in first in a form it accepts, and are noted per sheet
 * in m_typed, m_errors and m_exact. save() closes the library's book, has finishParts() correct
 * those cells in the sheets' XML, and then renames. After save() the writer accepts nothing more.
 */
#include "core/XlsxWriter.h"

#include "controls/ArchivoPrivado.h"
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"
#include "core/ZipPartes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <algorithm>
#include <vector>
#include <xlsxwriter.h>

XlsxWriter::XlsxWriter(const QString& file) : m_file(file)
{
    const QFileInfo fi(file);
    // In the target's own folder, so that the rename in save() stays within one file system. The
    // process number keeps two processes writing the same book apart: "ventas.xlsx" in process 812
    // gives ".ventas.xlsx.812.tmp".
    m_temp = fi.absolutePath() + QStringLiteral("/.%1.%2.tmp").arg(fi.fileName()).arg(qint64(::getpid()));
    if (!fi.absoluteDir().exists()) {
        // From here m_wb stays null, so each later call that writes fails and repeats this
        // message.
        m_error = QStringLiteral("No existe la carpeta '%1'.").arg(fi.absolutePath());
        return;
    }
    lxw_workbook_options options{};
    // With constant memory off the library keeps the rows until the close, which lets callers set
    // cells in any order and write one twice. Turned on, rows would have to come in ascending
    // order.
    options.constant_memory = LXW_FALSE;
    options.tmpdir = nullptr;
    // The writer empties the file and keeps its mode: the book takes its name private.
    if (kv::preparaPrivado(m_temp)) m_wb = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
    // Reached with no book both when the temporary file could not be prepared and when the library
    // refused to create it.
    if (!m_wb) {
        QFile::remove(m_temp);
        m_error = QStringLiteral("No se pudo crear el libro '%1'.").arg(file);
    }
}

// A book dropped without save() leaves the target as it was, since only the rename in save()
// touches it. Once save() has closed the book m_wb is null, even if saving failed, so it is not
// closed twice.
XlsxWriter::~XlsxWriter()
{
    if (m_wb && !m_saved) {
        workbook_close(m_wb); // frees it; the temporary file is removed below
        QFile::remove(m_temp);
    }
}

// Gate for the calls that take a cell. It adds the first sheet when needed and takes 1-based
// positions, so after a true result m_ws is set and row - 1 and column - 1 fit the library's
// 0-based types. The last cell accepted is XFD1048576.
bool XlsxWriter::cellReady(int row, int column)
{
    // Without a book the constructor's message is the useful one, so an error already kept wins
    // over the "already saved" text.
    if (!m_wb || m_saved) return fail(m_error.isEmpty() ? QStringLiteral("El libro ya fue guardado.") : m_error);
    if (!m_ws && !addSheet()) return false;
    if (row < 1 || row > int(LXW_ROW_MAX) || column < 1 || column > int(LXW_COL_MAX))
        return fail(QStringLiteral("La celda (%1, %2) está fuera de la hoja.").arg(row).arg(column));
    return true;
}

// Returns false so that callers can report and leave in one statement. The text stays after later
// calls succeed: go by a call's result, not by whether m_error is empty.
bool XlsxWriter::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool XlsxWriter::addSheet(const QString& name)
{
    if (!m_wb || m_saved) return fail(m_error.isEmpty() ? QStringLiteral("El libro ya fue guardado.") : m_error);
    // An unnamed sheet is numbered by its position: the third becomes "Hoja3". If the caller
    // already used that name for an earlier sheet, the check below refuses it as a duplicate.
    const QString n = name.trimmed().isEmpty() ? QStringLiteral("Hoja%1").arg(m_sheets + 1) : name.trimmed();
    const QByteArray utf8 = n.toUtf8();
    if (workbook_validate_sheet_name(m_wb, utf8.constData()) != LXW_NO_ERROR)
        return fail(QStringLiteral("El nombre de hoja '%1' no es válido o ya existe.").arg(n));
    lxw_worksheet* ws = workbook_add_worksheet(m_wb, utf8.constData());
    if (!ws) return fail(QStringLiteral("No se pudo agregar la hoja '%1'.").arg(n));
    m_ws = ws;
    // Counted only once the sheet exists: this 1-based number keys m_typed, m_errors and m_exact,
    // and finishParts() uses it to find the part sheetN.xml. A failed attempt that counted would
    // send the corrections to the wrong sheet.
    ++m_sheets;
    return true;
}

// Gives one library format per distinct style, made on first use and owned by the workbook. Null
// means a style with nothing to apply; setCell() relies on that to tell an empty cell worth
// writing from one to leave out.
lxw_format* XlsxWriter::format(const Style& style)
{
    if (style.numberFormat.isEmpty() && !style.bold && !style.fill.isValid() && !style.border && !style.hasSides() && !style.hasFont())
        return nullptr;
    // Has to hold every property applied below. A property added to Style must also reach the test
    // above and this key; otherwise two styles that differ only in it would share whichever format
    // was made first.
    const QString key = style.numberFormat + QLatin1Char('\x1f') + (style.bold ? u'b' : u'-') + (style.border ? u'r' : u'-') +
                        (style.fill.isValid() ? style.fill.name() : QString()) +
                        QStringLiteral("|%1,%2,%3,%4").arg(style.left).arg(style.right).arg(style.top).arg(style.bottom) +
                        QLatin1Char('|') + (style.italic ? u'i' : u'-') + (style.underline ? u'u' : u'-') + (style.wrap ? u'w' : u'-') +
                        QString::number(style.fontSize) + QLatin1Char('|') + style.fontName + QLatin1Char('|') +
                        (style.fontColor.isValid() ? style.fontColor.name() : QString()) +
                        QStringLiteral("|%1,%2").arg(style.horizontal).arg(style.vertical);
    if (lxw_format* f = m_formats.value(key)) return f;
    lxw_format* f = workbook_add_format(m_wb);
    if (!f) return nullptr;
    if (!style.numberFormat.isEmpty()) format_set_num_format(f, style.numberFormat.toUtf8().constData());
    if (style.bold) format_set_bold(f);
    if (style.italic) format_set_italic(f);
    if (style.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (style.wrap) format_set_text_wrap(f);
    if (style.fontSize > 0) format_set_font_size(f, style.fontSize);
    if (!style.fontName.isEmpty()) format_set_font_name(f, style.fontName.toUtf8().constData());
    // The mask drops the alpha byte, which the library's colours do not have: opaque red
    // 0xFFFF0000 becomes 0xFF0000.
    if (style.fontColor.isValid()) format_set_font_color(f, lxw_color_t(style.fontColor.rgb() & 0xFFFFFF));
    // Both alignments go through the same library call, which tells horizontal from vertical by
    // the value. Zero leaves the spreadsheet's default.
    if (style.horizontal) format_set_align(f, uint8_t(style.horizontal));
    if (style.vertical) format_set_align(f, uint8_t(style.vertical));
    if (style.border) format_set_border(f, LXW_BORDER_THIN);
    // The single sides come after the overall border because format_set_border() sets all four: a
    // style with both gets thin lines except where a side names its own.
    if (style.left) format_set_left(f, uint8_t(style.left));
    if (style.right) format_set_right(f, uint8_t(style.right));
    if (style.top) format_set_top(f, uint8_t(style.top));
    if (style.bottom) format_set_bottom(f, uint8_t(style.bottom));
    if (style.fill.isValid()) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, lxw_color_t(style.fill.rgb() & 0xFFFFFF));
    }
    m_formats.insert(key, f);
    return f;
}

// Tries the value as an error first, then as a date, then by its QVariant type; types not listed
// are written as their text. Positions are 1-based.
bool XlsxWriter::setCell(int row, int column, const QVariant& value, const Style& style)
{
    if (!cellReady(row, column)) return false;
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    Style st = style;
    lxw_error rc = LXW_NO_ERROR;
    const QString error = Xlsx::errorOf(value);
    // A cell written again is what it is now.
    const quint64 ref = Xlsx::cellKey(row, column);
    // A note left from an earlier write would be applied to the new content on saving: a cell
    // written as "#N/A" and then as 5 would turn back into the error. These removals also keep a
    // cell in at most one of the three maps, which the count in finishParts() depends on.
    if (const auto t = m_typed.find(m_sheets); t != m_typed.end()) t->remove(ref);
    if (const auto e = m_errors.find(m_sheets); e != m_errors.end()) e->remove(ref);
    if (const auto x = m_exact.find(m_sheets); x != m_exact.end()) x->remove(ref);
    if (!error.isEmpty()) {
        // Written as a number, and made the error when the book is saved.
        m_errors[m_sheets].insert(ref, error);
        // The 0 only gives the cell a value element. finishParts() expects this plain number form
        // and replaces it with the error text and the error type.
        rc = worksheet_write_number(m_ws, r, c, 0, format(st));
    } else if (const auto d = Xlsx::dateCell(value, m_date1904)) {
        // The format that comes with the date applies only if the style brings none, so a caller's
        // own date format wins. Without either, the cell would show the bare day count.
        if (st.numberFormat.isEmpty()) st.numberFormat = d->format;
        rc = d->serial ? lxw_error(writeNumber(row, column, nullptr, *d->serial, format(st))) : LXW_NO_ERROR;
    } else switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        // An empty cell is written only to carry its style, such as a border or fill. With no
        // format there is nothing to store.
        rc = format(st) ? worksheet_write_blank(m_ws, r, c, format(st)) : LXW_NO_ERROR;
        break;
    case QMetaType::Bool:
        rc = worksheet_write_boolean(m_ws, r, c, value.toBool(), format(st));
        break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float:
        // Sheet numbers are doubles, so whole numbers beyond 2^53 are rounded: 9007199254740993 is
        // stored as 9007199254740992. A typed but null number writes nothing.
        rc = value.isNull() ? LXW_NO_ERROR : lxw_error(writeNumber(row, column, nullptr, value.toDouble(), format(st)));
        break;
    default: {
        const QString s = value.toString();
        if (s.isEmpty()) {
            rc = format(st) ? worksheet_write_blank(m_ws, r, c, format(st)) : LXW_NO_ERROR;
            break;
        }
        // Counted before escaping and in UTF-16 units, so a character outside the basic plane,
        // such as an emoji, counts as two. 32767 still passes.
        if (s.size() > 32767)
            return fail(QStringLiteral("El texto de la celda %1%2 excede 32,767 caracteres.").arg(Xlsx::columnName(column)).arg(row));
        // Escaped here, every character XML cannot hold too: libxlsxwriter escapes only the
        // control characters, not a "_xHHHH_" the text holds nor U+FFFE, and ends a text at a NUL.
        rc = worksheet_write_string(m_ws, r, c, Xlsx::escapedText(s).toUtf8().constData(), format(st));
        break;
    }
    }
    if (rc != LXW_NO_ERROR)
        return fail(QStringLiteral("No se pudo escribir la celda %1%2: %3").arg(Xlsx::columnName(column)).arg(row)
                        .arg(QString::fromUtf8(lxw_strerror(rc))));
    return true;
}

bool XlsxWriter::setCell(int row, int column, const QVariant& value)
{
    return setCell(row, column, value, Style());
}

// Writes the formula with the result a reader sees before any recalculation. Text and numbers use
// the library's own calls; errors, booleans and unknown results go through typed() and get their
// final form in finishParts().
bool XlsxWriter::setFormula(int row, int column, const QString& formula, const QVariant& result, const Style& style)
{
    if (!cellReady(row, column)) return false;
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    const QByteArray f = formula.toUtf8();
    Style st = style;
    lxw_error rc = LXW_NO_ERROR;
    const quint64 ref = Xlsx::cellKey(row, column);
    // A typed result goes in as a text one, and takes its type when the book is saved.
    const auto typed = [&](char type, const QString& value) {
        // The type is the letter for the cell's t attribute, 'e' for an error and 'b' for a
        // boolean. 'u' is a mark of this class alone and never reaches the file: it tells
        // finishParts() to drop the stored result. So TRUE goes in as the text "1" with 'b' noted
        // beside it.
        m_typed[m_sheets].insert(ref, {type, value});
        return worksheet_write_formula_str(m_ws, r, c, f.constData(), format(st), value.toUtf8().constData());
    };
    if (const auto t = m_typed.find(m_sheets); t != m_typed.end()) t->remove(ref);
    if (const auto e = m_errors.find(m_sheets); e != m_errors.end()) e->remove(ref);
    if (const auto x = m_exact.find(m_sheets); x != m_exact.end()) x->remove(ref);
    if (const QString e = Xlsx::errorOf(result); !e.isEmpty()) {
        rc = typed('e', e);
    } else if (const auto d = Xlsx::dateCell(result, m_date1904)) {
        if (st.numberFormat.isEmpty()) st.numberFormat = d->format;
        // A date value without a serial has no number to store, so the formula is kept with no
        // result.
        rc = d->serial ? lxw_error(writeNumber(row, column, f.constData(), *d->serial, format(st))) : typed('u', QString());
    } else switch (result.metaType().id()) {
    case QMetaType::Bool:
        rc = typed('b', result.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    case QMetaType::QString: // a text, even one that spells an error: an error comes as Xlsx::CellError
        // libxlsxwriter writes a text result as it comes, control characters too.
        rc = worksheet_write_formula_str(m_ws, r, c, f.constData(), format(st), Xlsx::escapedText(result.toString()).toUtf8().constData());
        break;
    case QMetaType::UnknownType: // no result known: none stored, the spreadsheet calculates it
        rc = typed('u', QString());
        break;
    default:
        rc = lxw_error(writeNumber(row, column, f.constData(), result.toDouble(), format(st)));
        break;
    }
    if (rc != LXW_NO_ERROR)
        return fail(QStringLiteral("No se pudo escribir la fórmula de la celda %1%2: %3").arg(Xlsx::columnName(column)).arg(row)
                        .arg(QString::fromUtf8(lxw_strerror(rc))));
    return true;
}

// Writes a plain number, or a formula's numeric result when formula is not null, and notes the
// values that 16 digits would change. 0.1 survives the round trip and is not noted; 0.1 + 0.2 is
// 0.30000000000000004, comes back from 16 digits as 0.3, and is. Infinities and NaN are left out,
// since NaN differs from itself and would always be noted.
int XlsxWriter::writeNumber(int row, int column, const char* formula, double d, lxw_format* format)
{
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    const lxw_error rc = formula ? worksheet_write_formula_num(m_ws, r, c, formula, format, d) : worksheet_write_number(m_ws, r, c, d, format);
    // libxlsxwriter spells a number with 16 significant digits: one that needs 17 is put right at save.
    if (rc == LXW_NO_ERROR && std::isfinite(d) && QString::number(d, 'g', 16).toDouble() != d)
        m_exact[m_sheets].insert(Xlsx::cellKey(row, column), d);
    return rc;
}

bool XlsxWriter::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const Style& style)
{
    // Both corners are checked, so the whole rectangle lies within the sheet once the order test
    // below passes. A range of a single cell passes too, but libxlsxwriter refuses it.
    if (!cellReady(firstRow, firstColumn) || !cellReady(lastRow, lastColumn)) return false;
    if (lastRow < firstRow || lastColumn < firstColumn)
        return fail(QStringLiteral("El rango (%1, %2) - (%3, %4) no es válido.").arg(firstRow).arg(firstColumn).arg(lastRow).arg(lastColumn));
    // The library writes the first cell empty and fills the others with blanks in the same format,
    // replacing what was there. Merge first, then set the first cell's value with the same style.
    const lxw_error rc = worksheet_merge_range(m_ws, lxw_row_t(firstRow - 1), lxw_col_t(firstColumn - 1), lxw_row_t(lastRow - 1),
                                               lxw_col_t(lastColumn - 1), "", format(style));
    if (rc != LXW_NO_ERROR)
        return fail(QStringLiteral("No se pudieron combinar las celdas %1%2:%3%4: %5").arg(Xlsx::columnName(firstColumn)).arg(firstRow)
                        .arg(Xlsx::columnName(lastColumn)).arg(lastRow).arg(QString::fromUtf8(lxw_strerror(rc))));
    return true;
}

bool XlsxWriter::setColumnWidth(int column, double width) { return setColumn(column, width, false); }

// Every call states the row anew: a row hidden earlier through setRow() is shown again by this
// one. setColumnWidth() does the same for columns.
bool XlsxWriter::setRowHeight(int row, double height) { return setRow(row, height, false); }

bool XlsxWriter::setRow(int row, double height, bool hidden)
{
    if (!m_wb || m_saved) return fail(m_error.isEmpty() ? QStringLiteral("El libro ya fue guardado.") : m_error);
    if (!m_ws && !addSheet()) return false;
    if (row < 1 || row > int(LXW_ROW_MAX)) return fail(QStringLiteral("El renglón %1 está fuera de la hoja.").arg(row));
    lxw_row_col_options options{};
    options.hidden = hidden ? 1 : 0;
    // A negative height stands for the library's default, which lets a caller hide a row without
    // choosing a height.
    return worksheet_set_row_opt(m_ws, lxw_row_t(row - 1), height >= 0 ? height : LXW_DEF_ROW_HEIGHT, nullptr, &options) == LXW_NO_ERROR;
}

bool XlsxWriter::setColumn(int column, double width, bool hidden)
{
    if (!m_wb || m_saved) return fail(m_error.isEmpty() ? QStringLiteral("El libro ya fue guardado.") : m_error);
    if (!m_ws && !addSheet()) return false;
    if (column < 1 || column > int(LXW_COL_MAX)) return fail(QStringLiteral("La columna %1 está fuera de la hoja.").arg(column));
    lxw_row_col_options options{};
    options.hidden = hidden ? 1 : 0;
    const lxw_col_t c = lxw_col_t(column - 1);
    // The same column is given as first and last, since the library call takes a range. A negative
    // width means the default width.
    return worksheet_set_column_opt(m_ws, c, c, width >= 0 ? width : LXW_DEF_COL_WIDTH, nullptr, &options) == LXW_NO_ERROR;
}

// Writes the filter's range and its conditions only. libxlsxwriter does not test the rows against
// them, so the caller must hide those that do not match with setRow().
bool XlsxWriter::setAutoFilter(int firstRow, int firstColumn, int lastRow, int lastColumn, const QList<FilterColumn>& columns)
{
    if (!cellReady(firstRow, firstColumn) || !cellReady(lastRow, lastColumn)) return false;
    const QString range = Xlsx::columnName(firstColumn) + QString::number(firstRow) + QLatin1Char(':') + Xlsx::columnName(lastColumn) +
                          QString::number(lastRow);
    if (lastRow < firstRow || lastColumn < firstColumn) return fail(QStringLiteral("El filtro %1 no es válido.").arg(range));
    // Has to come before the column rules: the library accepts a rule only for a column inside a
    // filter range already set.
    if (worksheet_autofilter(m_ws, lxw_row_t(firstRow - 1), lxw_col_t(firstColumn - 1), lxw_row_t(lastRow - 1), lxw_col_t(lastColumn - 1)) !=
        LXW_NO_ERROR)
        return fail(QStringLiteral("No se pudo escribir el filtro %1.").arg(range));
    for (const FilterColumn& f : columns) {
        // A column takes one or two rules. f.column is the sheet's 1-based column, not an offset
        // into the range: for a filter over B:D the valid values are 2 to 4.
        if (f.rules.isEmpty() || f.rules.size() > 2 || f.column < firstColumn || f.column > lastColumn)
            return fail(QStringLiteral("El filtro de la columna %1 no es válido.").arg(Xlsx::columnName(f.column)));
        // The texts live until the rules are written.
        QList<QByteArray> texts;
        // Zeroed so that a rule sets only what it needs: a numeric one keeps a null value_string,
        // and "blanks" needs no value at all.
        lxw_filter_rule rules[2]{};
        for (qsizetype i = 0; i < f.rules.size(); ++i) {
            static const QHash<QString, uint8_t> kCriteria{
                {QStringLiteral("="), LXW_FILTER_CRITERIA_EQUAL_TO},     {QStringLiteral("<>"), LXW_FILTER_CRITERIA_NOT_EQUAL_TO},
                {QStringLiteral(">"), LXW_FILTER_CRITERIA_GREATER_THAN}, {QStringLiteral("<"), LXW_FILTER_CRITERIA_LESS_THAN},
                {QStringLiteral(">="), LXW_FILTER_CRITERIA_GREATER_THAN_OR_EQUAL_TO},
                {QStringLiteral("<="), LXW_FILTER_CRITERIA_LESS_THAN_OR_EQUAL_TO},
                {QStringLiteral("blanks"), LXW_FILTER_CRITERIA_BLANKS},  {QStringLiteral("nonblanks"), LXW_FILTER_CRITERIA_NON_BLANKS}};
            const FilterRule& r = f.rules[i];
            if (!kCriteria.contains(r.op)) return fail(QStringLiteral("El filtro de la columna %1 no es válido.").arg(Xlsx::columnName(f.column)));
            rules[i].criteria = kCriteria.value(r.op);
            if (r.value.metaType().id() == QMetaType::QString) {
                texts << r.value.toString().toUtf8();
                // Adding the second text may move the QByteArray objects but not the bytes they
                // own, so the first rule's pointer stays valid.
                rules[i].value_string = texts.last().data();
            } else {
                rules[i].value = r.value.toDouble();
            }
        }
        const lxw_col_t c = lxw_col_t(f.column - 1);
        // With two rules, either chooses between OR and AND: ">=" 10 and "<=" 20 keep 10 to 20
        // under AND, while under OR every number would pass.
        const lxw_error rc = f.rules.size() == 1 ? worksheet_filter_column(m_ws, c, &rules[0])
                                                 : worksheet_filter_column2(m_ws, c, &rules[0], &rules[1], f.either ? LXW_FILTER_OR : LXW_FILTER_AND);
        if (rc != LXW_NO_ERROR) return fail(QStringLiteral("No se pudo escribir el filtro de la columna %1.").arg(Xlsx::columnName(f.column)));
    }
    return true;
}

// Can run once. The order matters: the close writes the temporary file, finishParts() corrects it,
// and the rename comes last, so the target is replaced only by a finished book. Each failure after
// the close removes the temporary file.
bool XlsxWriter::save()
{
    if (!m_wb || m_saved) return fail(m_error.isEmpty() ? QStringLiteral("El libro ya fue guardado.") : m_error);
    if (!m_ws) addSheet(); // Excel refuses a workbook without sheets
    const lxw_error rc = workbook_close(m_wb);
    // Set before the result is looked at: workbook_close() frees the book even when it fails, so
    // neither another save() nor the destructor may use the pointer again.
    m_saved = true;
    m_wb = nullptr;
    if (rc != LXW_NO_ERROR) {
        QFile::remove(m_temp);
        return fail(QStringLiteral("No se pudo guardar el libro '%1': %2").arg(m_file, QString::fromUtf8(lxw_strerror(rc))));
    }
    if (!finishParts()) {
        QFile::remove(m_temp);
        return false;
    }
    // rename() replaces an existing target in one step; if it fails, the earlier file is still
    // there.
    if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_file).constData()) != 0) {
        QFile::remove(m_temp);
        return fail(QStringLiteral("No se pudo escribir el archivo '%1'.").arg(m_file));
    }
    return true;
}

// Works on the closed temporary file: reads each sheet that has noted cells, replaces those cells
// in its XML, adjusts the workbook part if needed, and writes all changed parts back together.
// Anything not found in the expected form fails the save instead of leaving a wrong value in the
// book.
bool XlsxWriter::finishParts()
{
    const bool calculated = m_knownResults;
    QHash<QString, QByteArray> parts;
    const QString bad = QStringLiteral("No se pudo guardar el libro '%1'.").arg(m_file);
    QSet<int> sheets;
    // A map entry can be empty after its cells were written again with ordinary values; such a
    // sheet needs no reading.
    for (auto s = m_typed.cbegin(); s != m_typed.cend(); ++s)
        if (!s->isEmpty()) sheets.insert(s.key());
    for (auto s = m_errors.cbegin(); s != m_errors.cend(); ++s)
        if (!s->isEmpty()) sheets.insert(s.key());
    for (auto s = m_exact.cbegin(); s != m_exact.cend(); ++s)
        if (!s->isEmpty()) sheets.insert(s.key());
    const auto xmlText = [](const QString& t) { return kv::zip::textoXml(t, false, [](QChar) { return QString(); }); };
    for (int sheet : std::as_const(sheets)) {
        const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet);
        QByteArray bytes;
        if (!kv::zip::leeParte(m_temp, part, bytes)) return fail(bad);
        const QString xml = QString::fromUtf8(bytes);
        const QHash<quint64, QPair<char, QString>> typed = m_typed.value(sheet);
        const QHash<quint64, QString> errors = m_errors.value(sheet);
        const QHash<quint64, double> exact = m_exact.value(sheet);
        // libxlsxwriter writes a text result as <c r="B4" s="1" t="str"><f>...</f><v>...</v></c>,
        // a number as <c r="B4" s="1"><v>0</v></c>, a formula's number as <c r="B4"><f>...</f><v>0</v></c>.
        static const QRegularExpression cellRe(
            QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)( t=\"str\")?>(<f>[^<]*</f>)?<v>[^<]*</v></c>"));
        // Only the cells kept are looked at, found in the order libxlsxwriter writes them (row by
        // row, left to right): the sheet is read once whatever it holds.
        std::vector<quint64> keys;
        keys.reserve(std::size_t(typed.size() + errors.size() + exact.size()));
        for (auto k = typed.keyBegin(); k != typed.keyEnd(); ++k) keys.push_back(*k);
        for (auto k = errors.keyBegin(); k != errors.keyEnd(); ++k) keys.push_back(*k);
        for (auto k = exact.keyBegin(); k != exact.keyEnd(); ++k) keys.push_back(*k);
        // The key holds the row in its upper 32 bits and the column in the lower, so numeric order
        // is the order of the XML: B4, then C4, then A5. The search below moves only forward and
        // would miss a cell that came out of order.
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        QString out;
        out.reserve(xml.size());
        qsizetype at = 0;
        int done = 0;
        for (const quint64 key : keys) {
            const QString ref = Xlsx::columnName(int(key & 0xffffffffu)) + QString::number(int(key >> 32));
            // The closing quote is part of the search, so that B4 does not stop at B40.
            const qsizetype found = xml.indexOf(QStringLiteral("<c r=\"%1\"").arg(ref), at);
            const qsizetype end = found < 0 ? -1 : xml.indexOf(QLatin1String("</c>"), found);
            if (end < 0) return fail(bad);
            // Matched within the cell alone: a match over the whole sheet costs the whole sheet each time.
            const QRegularExpressionMatch c = cellRe.match(QStringView(xml).mid(found, end + 4 - found), 0, QRegularExpression::NormalMatch,
                                                           QRegularExpression::AnchorAtOffsetMatchOption);
            // The match must end exactly at the cell's closing tag, the 4 being the length of that
            // tag. Otherwise the text between is not one cell of the known form and must not be
            // replaced.
            if (!c.hasMatch() || c.capturedLength(0) != end + 4 - found) return fail(bad);
            // A note is applied only to the form its cell was written in: a typed result to a
            // formula with a text result, an error to a plain number, an exact number to a number
            // with or without a formula. Any other pairing skips the cell and leaves done short.
            const bool text = c.capturedLength(3) > 0, formula = c.capturedLength(4) > 0;
            QString cell;
            // For 'u' both the text type and the value element go, leaving the formula alone;
            // keeping them would store an empty text as its result.
            if (const auto t = typed.constFind(key); text && formula && t != typed.constEnd() && t->first == 'u')
                cell = QStringLiteral("<c r=\"%1\"%2>%3</c>").arg(c.captured(1), c.captured(2), c.captured(4));
            else if (text && formula && t != typed.constEnd())
                cell = QStringLiteral("<c r=\"%1\"%2 t=\"%3\">%4<v>%5</v></c>")
                           .arg(c.captured(1), c.captured(2), QString(QChar::fromLatin1(t->first)), c.captured(4), xmlText(t->second));
            else if (const auto e = errors.constFind(key); !text && !formula && e != errors.constEnd())
                cell = QStringLiteral("<c r=\"%1\"%2 t=\"e\"><v>%3</v></c>").arg(c.captured(1), c.captured(2), xmlText(*e));
            else if (const auto x = exact.constFind(key); !text && x != exact.constEnd())
                cell = QStringLiteral("<c r=\"%1\"%2>%3<v>%4</v></c>")
                           .arg(c.captured(1), c.captured(2), c.captured(4), QString::number(*x, 'g', QLocale::FloatingPointShortest).toUpper());
            else
                continue;
            // Copies the XML since the last replaced cell unchanged; at then moves past this cell,
            // so no stretch is copied twice or lost.
            out += QStringView(xml).mid(at, found - at);
            out += cell;
            at = end + 4;
            ++done;
        }
        // Each cell sits in only one map, so the sizes add up to the cells to replace: 5 typed, 2
        // errors and 1 exact number need done to be 8.
        if (done != typed.size() + errors.size() + exact.size()) return fail(bad);
        out += QStringView(xml).mid(at);
        parts.insert(part, out.toUtf8());
    }
    if (calculated || m_date1904) {
        QByteArray workbook;
        if (!kv::zip::leeParte(m_temp, QStringLiteral("xl/workbook.xml"), workbook)) return fail(bad);
        QString xml = QString::fromUtf8(workbook);
        // libxlsxwriter always asks for the book to be calculated when opened, and counts days from 1900.
        static const QRegularExpression fullRe(QStringLiteral("\\s+fullCalcOnLoad=\"(1|true)\""));
        // Only when the caller vouches for the results through m_knownResults; in other books the
        // request stays, and the spreadsheet calculates the formulas on opening.
        if (calculated) xml.remove(fullRe);
        static const QRegularExpression propertiesRe(QStringLiteral("<workbookPr\\b"));
        // The dates were already turned into day counts from 1904. If the book could not be marked
        // so, each would read 1462 days off, so the save fails instead.
        if (m_date1904 && !xml.contains(propertiesRe)) return fail(bad);
        if (m_date1904) xml.replace(propertiesRe, QStringLiteral("<workbookPr date1904=\"1\""));
        if (xml.toUtf8() != workbook) parts.insert(QStringLiteral("xl/workbook.xml"), xml.toUtf8());
    }
    QString error;
    // One rewrite of the zip takes all the changed parts; a book with nothing to correct stays as
    // the library wrote it.
    if (!parts.isEmpty() && !kv::zip::reescribe(m_temp, parts, &error)) return fail(error.isEmpty() ? bad : error);
    return true;
}
