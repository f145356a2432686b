#include "core/XlsBiff.h"

#include "core/Windows1252.h"
#include "core/Xlsx.h"
#include "core/XlsxFormula.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>

namespace XlsBiff {

namespace {

constexpr qint64 kMaxFile = 256LL * 1024 * 1024; // a larger .xls is refused
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kMaxRegularSector = 0xFFFFFFFA;

// Little-endian reads that never pass the end: a read beyond it gives 0 and clears ok.
struct Bytes {
    const uchar* p = nullptr;
    qsizetype n = 0;
    mutable bool ok = true;
    Bytes() = default;
    explicit Bytes(const QByteArray& b) : p(reinterpret_cast<const uchar*>(b.constData())), n(b.size()) {}
    bool has(qsizetype at, qsizetype len) const { return at >= 0 && len >= 0 && at <= n && len <= n - at; }
    quint8 u8(qsizetype at) const
    {
        if (!has(at, 1)) return ok = false, 0;
        return p[at];
    }
    quint16 u16(qsizetype at) const
    {
        if (!has(at, 2)) return ok = false, 0;
        return quint16(p[at] | (p[at + 1] << 8));
    }
    quint32 u32(qsizetype at) const
    {
        if (!has(at, 4)) return ok = false, 0;
        return quint32(p[at]) | (quint32(p[at + 1]) << 8) | (quint32(p[at + 2]) << 16) | (quint32(p[at + 3]) << 24);
    }
    double f64(qsizetype at) const
    {
        if (!has(at, 8)) return ok = false, 0.0;
        quint64 v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | p[at + i];
        double d = 0;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
};

// ---------------------------------------------------------------- the compound file

// The workbook stream ("Workbook", or "Book" in BIFF5) of a compound file.
bool workbookStream(const QByteArray& file, QByteArray& out)
{
    const Bytes f(file);
    if (file.size() < 512 || !file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) return false;
    const int shift = f.u16(30);
    if (shift != 9 && shift != 12) return false;
    const qsizetype ss = qsizetype(1) << shift;
    const int major = f.u16(26);
    const quint32 fatCount = f.u32(44), firstDir = f.u32(48), cutoff = f.u32(56), firstMiniFat = f.u32(60),
                  firstDifat = f.u32(68), difatCount = f.u32(72);
    const quint32 sectors = quint32((file.size() - ss + ss - 1) / ss);
    if (fatCount > sectors) return false;
    auto sector = [&](quint32 s, QByteArray& to) {
        const qsizetype at = (qsizetype(s) + 1) * ss;
        if (s >= sectors || at >= file.size()) return false;
        to.append(file.constData() + at, qMin(ss, file.size() - at));
        if (qMin(ss, file.size() - at) < ss) to.append(QByteArray(ss - (file.size() - at), '\0'));
        return true;
    };
    // The sectors that hold the allocation table: 109 in the header, the rest in a chain.
    QList<quint32> fatSectors;
    for (quint32 i = 0; i < qMin<quint32>(fatCount, 109); ++i) fatSectors << f.u32(76 + 4 * i);
    quint32 d = firstDifat;
    for (quint32 k = 0; k < difatCount && d < kMaxRegularSector && quint32(fatSectors.size()) < fatCount; ++k) {
        QByteArray block;
        if (!sector(d, block)) return false;
        const Bytes b(block);
        for (qsizetype i = 0; i + 1 < ss / 4 && quint32(fatSectors.size()) < fatCount; ++i) fatSectors << b.u32(4 * i);
        d = b.u32(ss - 4);
    }
    QByteArray fatBytes;
    fatBytes.reserve(fatSectors.size() * ss);
    for (quint32 s : fatSectors)
        if (!sector(s, fatBytes)) return false;
    const Bytes fat(fatBytes);
    const quint32 entries = quint32(fatBytes.size() / 4);
    // A chain passes each sector of the file once at most: a longer one loops.
    auto chain = [&](quint32 start, qint64 limit, QByteArray& to) {
        if (limit >= 0) to.reserve(to.size() + limit + ss);
        quint32 s = start;
        for (quint32 k = 0; s != kEndOfChain; ++k) {
            if (s >= kMaxRegularSector || s >= entries || k >= sectors || !sector(s, to)) return false;
            if (limit >= 0 && to.size() >= limit) break;
            s = fat.u32(4 * qsizetype(s));
        }
        return true;
    };
    QByteArray dir;
    if (!chain(firstDir, -1, dir)) return false;
    const Bytes de(dir);
    for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
        const int len = de.u16(at + 64);
        const int type = de.u8(at + 66);
        if (type != 2 || len < 2 || len > 64) continue;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at), (len - 2) / 2);
        if (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0 && name.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0)
            continue;
        const quint32 start = de.u32(at + 116);
        qint64 size = qint64(de.u32(at + 120));
        if (major != 3) size |= qint64(de.u32(at + 124)) << 32;
        if (size > kMaxFile || size > file.size()) return false;
        out.clear();
        if (size >= qint64(cutoff)) {
            if (!chain(start, size, out) || out.size() < size) return false;
            out.truncate(size);
            return true;
        }
        // A small stream lives in 64-byte pieces of the root entry's stream.
        QByteArray mini, miniFatBytes;
        if (!chain(de.u32(116), -1, mini) || !chain(firstMiniFat, -1, miniFatBytes)) return false;
        const Bytes miniFat(miniFatBytes);
        const quint32 miniEntries = quint32(miniFatBytes.size() / 4);
        quint32 s = start;
        for (quint32 k = 0; s != kEndOfChain && out.size() < size; ++k) {
            const qsizetype pos = qsizetype(s) * 64;
            if (s >= miniEntries || k > miniEntries || pos + 64 > mini.size()) return false;
            out.append(mini.constData() + pos, 64);
            s = miniFat.u32(4 * qsizetype(s));
        }
        if (out.size() < size) return false;
        out.truncate(size);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- records

struct Record {
    quint16 type = 0;
    QByteArray data;
    QList<qsizetype> breaks; // where each CONTINUE record's data starts within data
};

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C;

class Records {
public:
    explicit Records(const QByteArray& s) : m_s(s), m_b(s) {}
    void seek(qsizetype at) { m_at = at; }
    qsizetype at() const { return m_at; }
    // The next record with its CONTINUE records joined; false at the end of the stream.
    bool next(Record& r)
    {
        if (!m_b.has(m_at, 4)) return false;
        r.type = m_b.u16(m_at);
        const quint16 len = m_b.u16(m_at + 2);
        if (!m_b.has(m_at + 4, len)) return false;
        r.data = m_s.mid(m_at + 4, len);
        r.breaks.clear();
        m_at += 4 + len;
        while (m_b.has(m_at, 4) && m_b.u16(m_at) == kContinue && r.type != kContinue) {
            const quint16 more = m_b.u16(m_at + 2);
            if (!m_b.has(m_at + 4, more)) return false;
            r.breaks << r.data.size();
            r.data.append(m_s.constData() + m_at + 4, more);
            m_at += 4 + more;
        }
        return true;
    }

private:
    const QByteArray& m_s;
    const Bytes m_b;
    qsizetype m_at = 0;
};

// A BIFF8 Unicode string of cch characters at pos (after its length and option byte): 8 or 16
// bits a character, the width chosen again at each CONTINUE break. Rich-text runs and phonetic
// data after the characters are stepped over.
QString unicodeChars(const Record& r, qsizetype& pos, int cch, quint8 options)
{
    const Bytes b(r.data);
    const int runs = (options & 0x08) ? b.u16(pos) : 0;
    if (options & 0x08) pos += 2;
    const quint32 ext = (options & 0x04) ? b.u32(pos) : 0;
    if (options & 0x04) pos += 4;
    QString s;
    s.reserve(cch);
    bool wide = options & 0x01;
    // The breaks are in order and pos only grows: the next one is kept, not searched for.
    auto next = std::lower_bound(r.breaks.cbegin(), r.breaks.cend(), pos);
    for (int i = 0; i < cch && b.ok; ++i) {
        while (next != r.breaks.cend() && *next < pos) ++next;
        if (next != r.breaks.cend() && *next == pos) wide = b.u8(pos++) & 0x01;
        if (wide) {
            s += QChar(b.u16(pos));
            pos += 2;
        } else {
            s += QChar(b.u8(pos++));
        }
    }
    pos += qsizetype(runs) * 4 + ext;
    if (!b.ok) return {};
    return s.isNull() ? QStringLiteral("") : s; // null only when the bytes are not there
}

// XLUnicodeString (16-bit length) or ShortXLUnicodeString (8-bit) in BIFF8; a byte string in BIFF5.
QString biffString(const Record& r, qsizetype& pos, bool shortLength, int biff)
{
    const Bytes b(r.data);
    const int cch = shortLength ? b.u8(pos) : b.u16(pos);
    pos += shortLength ? 1 : 2;
    if (biff < 8) {
        if (!b.has(pos, cch)) return {};
        const QString s = kv::deWindows1252(r.data.mid(pos, cch));
        pos += cch;
        return s.isNull() ? QStringLiteral("") : s;
    }
    const quint8 options = b.u8(pos++);
    return unicodeChars(r, pos, cch, options);
}

// ---------------------------------------------------------------- colours and formats

QColor paletteDefault(int i)
{
    static const quint32 colours[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080,
        0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
        0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF,
        0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00,
        0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399,
        0x333333};
    return i >= 0 && i < 56 ? QColor(QRgb(colours[i])) : QColor();
}

// The code of a built-in number format; dates in day-month order, as the program writes them.
QString builtinFormat(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("\"$\"#,##0_);\\(\"$\"#,##0\\)");
    case 6: return QStringLiteral("\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)");
    case 7: return QStringLiteral("\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)");
    case 8: return QStringLiteral("\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/?\?");
    case 14: return QStringLiteral("dd/mm/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("dd/mm/yyyy h:mm");
    case 37: return QStringLiteral("#,##0_);(#,##0)");
    case 38: return QStringLiteral("#,##0_);[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00_);(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00_);[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return {};
    }
}

struct Font {
    double size = 10;
    bool bold = false, italic = false, underline = false;
    int colour = 0x7FFF;
    QString name;
};

// ---------------------------------------------------------------- formulas

struct Function {
    int id;
    const char* name;
    int args; // fixed number of arguments; -1 when it takes a varying number
};

const Function kFunctions[] = {
    {0, "COUNT", -1},      {1, "IF", -1},          {2, "ISNA", 1},         {3, "ISERROR", 1},     {4, "SUM", -1},
    {5, "AVERAGE", -1},    {6, "MIN", -1},         {7, "MAX", -1},         {8, "ROW", -1},        {9, "COLUMN", -1},
    {10, "NA", 0},         {12, "STDEV", -1},      {15, "SIN", 1},         {16, "COS", 1},        {17, "TAN", 1},
    {18, "ATAN", 1},       {19, "PI", 0},          {20, "SQRT", 1},        {21, "EXP", 1},        {22, "LN", 1},
    {23, "LOG10", 1},      {24, "ABS", 1},         {25, "INT", 1},         {26, "SIGN", 1},       {27, "ROUND", 2},
    {28, "LOOKUP", -1},    {29, "INDEX", -1},      {30, "REPT", 2},        {31, "MID", 3},        {32, "LEN", 1},
    {33, "VALUE", 1},      {34, "TRUE", 0},        {35, "FALSE", 0},       {36, "AND", -1},       {37, "OR", -1},
    {38, "NOT", 1},        {39, "MOD", 2},         {48, "TEXT", 2},        {63, "RAND", 0},       {64, "MATCH", -1},
    {65, "DATE", 3},       {66, "TIME", 3},        {67, "DAY", 1},         {68, "MONTH", 1},      {69, "YEAR", 1},
    {70, "WEEKDAY", -1},   {71, "HOUR", 1},        {72, "MINUTE", 1},      {73, "SECOND", 1},     {74, "NOW", 0},
    {76, "ROWS", 1},       {77, "COLUMNS", 1},     {78, "OFFSET", -1},     {82, "SEARCH", -1},    {97, "ATAN2", 2},
    {98, "ASIN", 1},       {99, "ACOS", 1},        {100, "CHOOSE", -1},    {101, "HLOOKUP", -1},  {102, "VLOOKUP", -1},
    {109, "LOG", -1},      {111, "CHAR", 1},       {112, "LOWER", 1},      {113, "UPPER", 1},     {114, "PROPER", 1},
    {115, "LEFT", -1},     {116, "RIGHT", -1},     {117, "EXACT", 2},      {118, "TRIM", 1},      {119, "REPLACE", 4},
    {120, "SUBSTITUTE", -1}, {121, "CODE", 1},     {124, "FIND", -1},      {126, "ISERR", 1},     {127, "ISTEXT", 1},
    {128, "ISNUMBER", 1},  {129, "ISBLANK", 1},    {130, "T", 1},          {131, "N", 1},         {140, "DATEVALUE", 1},
    {141, "TIMEVALUE", 1}, {162, "CLEAN", 1},      {169, "COUNTA", -1},    {183, "PRODUCT", -1},  {184, "FACT", 1},
    {190, "ISNONTEXT", 1}, {197, "TRUNC", -1},     {198, "ISLOGICAL", 1},  {212, "ROUNDUP", 2},   {213, "ROUNDDOWN", 2},
    {216, "RANK", -1},     {220, "DAYS360", -1},   {221, "TODAY", 0},      {227, "MEDIAN", -1},   {228, "SUMPRODUCT", -1},
    {276, "COMBIN", 2},    {279, "EVEN", 1},       {285, "FLOOR", 2},      {288, "CEILING", 2},   {298, "ODD", 1},
    {336, "CONCATENATE", -1}, {337, "POWER", 2},   {342, "RADIANS", 1},    {343, "DEGREES", 1},   {344, "SUBTOTAL", -1},
    {345, "SUMIF", -1},    {346, "COUNTIF", 2},    {347, "COUNTBLANK", 1},
};

const Function* function(int id)
{
    for (const Function& f : kFunctions)
        if (f.id == id) return &f;
    return nullptr;
}

// The binary operators ptgAdd (0x03) to ptgRange (0x11), in order, with how tightly each binds.
struct Operator {
    const char* text;
    int binds;
};
const Operator kOperators[] = {{"+", 3}, {"-", 3},  {"*", 4}, {"/", 4},  {"^", 5}, {"&", 2},  {"<", 1}, {"<=", 1},
                               {"=", 1}, {">=", 1}, {">", 1}, {"<>", 1}, {" ", 9}, {",", 0}, {":", 9}};

// One item of the formula being spelled, with how tightly its text binds (an atom binds most).
struct Term {
    QString text;
    int binds = 10;
    bool function = false; // the name of a function called through a name: no value
};

struct Externals {
    QStringList sheets;          // every sheet's name, in the workbook's order
    QList<bool> internal;        // per SUPBOOK: it is this workbook
    QList<std::array<int, 3>> refs; // per EXTERNSHEET entry: SUPBOOK, first and last sheet
    QStringList prefixes;        // per EXTERNSHEET entry: "Name!" as a formula names it; empty when not spelled here
};

QString quotedSheet(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    int r = 0, c = 0;
    if (plain.match(name).hasMatch() && !Xlsx::parseCellRef(name, r, c)) return name;
    return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString errorText(int code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#N/A");
    }
}

// A cell reference; base row and column (0-based) for the relative forms of shared formulas.
QString cellText(int row, int colField, bool relative, int baseRow, int baseCol, bool wholeColumn = false, bool wholeRow = false)
{
    const bool colRel = colField & 0x4000, rowRel = colField & 0x8000;
    int col = colField & 0xFF;
    if (relative) {
        if (rowRel) row = (baseRow + qint16(row)) & 0xFFFF;
        if (colRel) col = (baseCol + qint8(col)) & 0xFF;
    }
    QString s;
    s.reserve(12);
    if (!wholeRow) {
        if (!colRel) s += QLatin1Char('$');
        // Column letters: at most 256 columns, so one or two.
        const int c = col + 1;
        if (c > 26) s += QLatin1Char(char('A' + (c - 1) / 26 - 1));
        s += QLatin1Char(char('A' + (c - 1) % 26));
    }
    if (!wholeColumn) {
        if (!rowRel) s += QLatin1Char('$');
        char digits[8];
        int n = 0;
        for (int v = row + 1; v > 0 || n == 0; v /= 10) digits[n++] = char('0' + v % 10);
        while (n > 0) s += QLatin1Char(digits[--n]);
    }
    return s;
}

// With `bounded`, whole columns and rows are spelled to the sheet's edge ("A$1:A$65536"): a
// .xlsx's sheet is larger, and its "A:A" would reach cells the .xls has not. With `large` (a
// book whose writer reads whole columns to a larger sheet's edge, Book::wholeRows), only the
// rows (columns) spelled fixed at both ends make a whole column (row), as those writers write
// one and read it back: a relative A1:A65536 stays those cells.
QString areaText(const Bytes& b, qsizetype at, bool relative, int baseRow, int baseCol, bool bounded = false, bool large = false)
{
    const int r1 = b.u16(at), r2 = b.u16(at + 2), c1 = b.u16(at + 4), c2 = b.u16(at + 6);
    const bool wholeColumn = !relative && r1 == 0 && r2 == 0xFFFF && (!large || !((c1 | c2) & 0x8000));
    const bool wholeRow = !relative && (c1 & 0xFF) == 0 && (c2 & 0xFF) == 0xFF && (!large || !((c1 | c2) & 0x4000));
    if (bounded && (wholeColumn || wholeRow)) {
        const int fixed = (wholeColumn ? 0x8000 : 0) | (wholeRow ? 0x4000 : 0);
        return cellText(r1, c1 & ~fixed, false, 0, 0) + QLatin1Char(':') + cellText(r2, c2 & ~fixed, false, 0, 0);
    }
    return cellText(r1, c1, relative, baseRow, baseCol, wholeColumn, wholeRow) + QLatin1Char(':') +
           cellText(r2, c2, relative, baseRow, baseCol, wholeColumn, wholeRow);
}

// How a formula names the sheets of an EXTERNSHEET entry ("Tarifas!", "'Enero:Marzo'!"); empty
// for another workbook's or an entry that names no sheet of this one.
QString sheetPrefix(const Externals& ext, int ixti)
{
    if (ixti < 0 || ixti >= ext.refs.size()) return {};
    const auto& x = ext.refs[ixti];
    if (x[0] < 0 || x[0] >= ext.internal.size() || !ext.internal[x[0]]) return {};
    if (x[1] < 0 || x[1] >= ext.sheets.size() || x[2] < 0 || x[2] >= ext.sheets.size()) return {};
    const QString first = ext.sheets[x[1]];
    if (x[1] == x[2]) return quotedSheet(first) + QLatin1Char('!');
    const QString both = first + QLatin1Char(':') + ext.sheets[x[2]];
    return QLatin1Char('\'') + QString(both).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'!");
}

// A name that stands for a function of a later spreadsheet ("_xlfn.IFERROR"), as a .xlsx spells
// it: the functions of the first .xlsx spreadsheet, and those an .xls knows by number, by their
// plain name, since a spreadsheet that meets "_xlfn.IFERROR" in a .xlsx knows no such function;
// only those added after it keep the mark ("_xlfn.IFNA"). Empty for any other name.
QString functionName(const QString& name)
{
    static const QRegularExpression later(QStringLiteral("^_xlfn\\.[A-Za-z][A-Za-z0-9_.]*$"), QRegularExpression::CaseInsensitiveOption);
    if (!later.match(name).hasMatch()) return {};
    static const QSet<QString> plain = [] {
        QSet<QString> s{"IFERROR", "SUMIFS", "COUNTIFS", "AVERAGEIF", "AVERAGEIFS", "CUBEKPIMEMBER", "CUBEMEMBER", "CUBEMEMBERPROPERTY",
                        "CUBERANKEDMEMBER", "CUBESET", "CUBESETCOUNT", "CUBEVALUE"};
        for (const Function& f : kFunctions) s.insert(QString::fromLatin1(f.name));
        return s;
    }();
    const QString bare = name.mid(6).toUpper();
    return plain.contains(bare) ? bare : name;
}

// The text of a BIFF8 parsed formula (its tokens in reverse Polish order), as a .xlsx writes
// formulas; empty when it uses a token or function not spelled here (defined names, add-ins,
// arrays, other workbooks). A function newer than the format is called through its name.
QString formulaText(const QByteArray& rgce, int baseRow, int baseCol, const Book& book, bool bounded = false)
{
    const QStringList& prefixes = book.sheetPrefixes;
    const bool large = book.wholeRows > 65536;
    const Bytes b(rgce);
    QList<Term> stack;
    auto pop = [&stack](Term& t) {
        if (stack.isEmpty() || stack.last().function) return false;
        t = stack.takeLast();
        return true;
    };
    auto binary = [&](const char* op, int binds) {
        Term r, l;
        if (!pop(r) || !pop(l)) return false;
        if (l.binds < binds) l.text = QLatin1Char('(') + l.text + QLatin1Char(')');
        if (r.binds <= binds) r.text = QLatin1Char('(') + r.text + QLatin1Char(')');
        stack.append({l.text + QLatin1String(op) + r.text, binds});
        return true;
    };
    auto call = [&](const QString& name, int argc) {
        if (argc > stack.size()) return false;
        QStringList args;
        for (int i = int(stack.size()) - argc; i < stack.size(); ++i) {
            if (stack[i].function) return false;
            args << stack[i].text;
        }
        stack.resize(stack.size() - argc);
        stack.append({name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')'), 10});
        return true;
    };
    auto sheetPrefix = [&](int ixti) -> QString { return ixti >= 0 && ixti < prefixes.size() ? prefixes[ixti] : QString(); };
    qsizetype at = 0;
    while (at < rgce.size()) {
        const int ptg = b.u8(at++);
        const int id = ptg < 0x20 ? ptg : ((ptg & 0x1F) | 0x20);
        const bool relative = id == 0x2C || id == 0x2D;
        if (id >= 0x03 && id <= 0x11) {
            const Operator& o = kOperators[id - 0x03];
            if (!binary(o.text, o.binds)) return {};
            // A union is spelled in parentheses, as it must be inside a function's arguments.
            if (id == 0x10) stack.last() = {QLatin1Char('(') + stack.last().text + QLatin1Char(')'), 10};
            continue;
        }
        switch (id) {
        case 0x12:
        case 0x13: {
            Term t;
            if (!pop(t)) return {};
            if (t.binds < 6) t.text = QLatin1Char('(') + t.text + QLatin1Char(')');
            stack.append({(id == 0x12 ? QStringLiteral("+") : QStringLiteral("-")) + t.text, 6});
            break;
        }
        case 0x14: {
            Term t;
            if (!pop(t)) return {};
            if (t.binds < 7) t.text = QLatin1Char('(') + t.text + QLatin1Char(')');
            stack.append({t.text + QLatin1Char('%'), 7});
            break;
        }
        case 0x15: {
            Term t;
            if (!pop(t)) return {};
            stack.append({QLatin1Char('(') + t.text + QLatin1Char(')'), 10});
            break;
        }
        case 0x16: stack.append({QString(), 10}); break;
        case 0x17: {
            const int cch = b.u8(at);
            const int options = b.u8(at + 1);
            at += 2;
            QString s;
            for (int i = 0; i < cch && b.ok; ++i) {
                s += (options & 1) ? QChar(b.u16(at)) : QChar(b.u8(at));
                at += (options & 1) ? 2 : 1;
            }
            stack.append({QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'), 10});
            break;
        }
        case 0x19: {
            const int options = b.u8(at);
            const int w = b.u16(at + 1);
            at += 3;
            if (options & 0x04) at += 2 * qsizetype(w + 1); // the jump table of CHOOSE
            if (options & 0x10) {                           // SUM of one argument
                if (!call(QStringLiteral("SUM"), 1)) return {};
            }
            break;
        }
        case 0x1C: stack.append({errorText(b.u8(at++)), 10}); break;
        case 0x1D: stack.append({b.u8(at++) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), 10}); break;
        case 0x1E: stack.append({QString::number(b.u16(at)), 10}); at += 2; break;
        case 0x1F: {
            const double d = b.f64(at);
            at += 8;
            if (!std::isfinite(d)) return {};
            stack.append({QString::number(d, 'g', QLocale::FloatingPointShortest).toUpper(), d < 0 ? 6 : 10});
            break;
        }
        case 0x21:
        case 0x22: {
            int argc = -1;
            int fid = 0;
            if (id == 0x22) {
                argc = b.u8(at) & 0x7F;
                fid = b.u16(at + 1) & 0x7FFF;
                at += 3;
            } else {
                fid = b.u16(at);
                at += 2;
            }
            if (fid == 0xFF && id == 0x22) {
                // A call through a name: the name first, then the arguments.
                if (argc < 1 || argc > stack.size() || !stack[stack.size() - argc].function) return {};
                const QString name = stack[stack.size() - argc].text;
                stack.remove(stack.size() - argc);
                if (!call(name, argc - 1)) return {};
                break;
            }
            const Function* f = function(fid);
            if (!f || (id == 0x21 && f->args < 0)) return {};
            if (!call(QString::fromLatin1(f->name), id == 0x21 ? f->args : argc)) return {};
            break;
        }
        case 0x24:
        case 0x2C:
            stack.append({cellText(b.u16(at), b.u16(at + 2), relative, baseRow, baseCol), 10});
            at += 4;
            break;
        case 0x25:
        case 0x2D:
            stack.append({areaText(b, at, relative, baseRow, baseCol, bounded, large), 10});
            at += 8;
            break;
        case 0x26: case 0x27: case 0x28: at += 6; break; // what follows is the expression itself
        case 0x29: case 0x2E: case 0x2F: at += 2; break;
        case 0x2A: stack.append({QStringLiteral("#REF!"), 10}); at += 4; break;
        case 0x2B: stack.append({QStringLiteral("#REF!"), 10}); at += 8; break;
        case 0x3A:
        case 0x3B: {
            const QString prefix = sheetPrefix(b.u16(at));
            if (prefix.isEmpty()) return {};
            stack.append({prefix + (id == 0x3A ? cellText(b.u16(at + 2), b.u16(at + 4), false, 0, 0) : areaText(b, at + 2, false, 0, 0, bounded, large)),
                          10});
            at += id == 0x3A ? 6 : 10;
            break;
        }
        case 0x3C: stack.append({QStringLiteral("#REF!"), 10}); at += 6; break;
        case 0x3D: stack.append({QStringLiteral("#REF!"), 10}); at += 10; break;
        case 0x23:
        case 0x39: {
            // A name: spelled only as the function a call through it makes.
            const int i = id == 0x23 ? b.u16(at) - 1 : b.u16(at + 2) - 1;
            const QStringList& names = id == 0x23 ? book.functionNames : book.externalFunctions.value(b.u16(at));
            const QString name = i >= 0 && i < names.size() ? names[i] : QString();
            if (name.isEmpty()) return {};
            stack.append({name, 10, true});
            at += id == 0x23 ? 4 : 6;
            break;
        }
        default: return {}; // arrays, tables, external workbooks
        }
        if (!b.ok) return {};
    }
    return stack.size() == 1 && !stack.first().function ? stack.first().text : QString();
}

// What a formula's tokens say but for where its cell stands, so that two cells whose formulas
// read the same once each is moved to its cell have the same: the parts of a reference that
// formulaText spells as stored and that move (no "$") are kept as the distance from the cell
// (baseRow, baseCol), modulo the sheet's size, as the relative forms are stored. Nothing for
// tokens not walked here and for a reference spelled as a whole column or row, whose text
// depends on where it stands: such a formula is spelled at its own cell (false). With `back`,
// the other way: tokens so moved placed at the cell (baseRow, baseCol), as its record holds them.
// `moves` tells whether any part of a reference moves (false: the formula reads alike at every cell).
bool movedTokens(const QByteArray& rgce, int baseRow, int baseCol, QByteArray& out, bool back = false, bool* moves = nullptr)
{
    if (moves) *moves = false;
    if (back) {
        baseRow = -baseRow;
        baseCol = -baseCol;
    }
    const qsizetype n = rgce.size();
    out.resize(n);
    const uchar* p = reinterpret_cast<const uchar*>(rgce.constData());
    uchar* o = reinterpret_cast<uchar*>(out.data());
    std::memcpy(o, p, std::size_t(n));
    // Each token's length is checked against the end before any of its bytes is read.
    const auto u16 = [p](qsizetype at) { return int(p[at] | (p[at + 1] << 8)); };
    const auto put16 = [o](qsizetype at, int v) {
        o[at] = uchar(v & 0xFF);
        o[at + 1] = uchar((v >> 8) & 0xFF);
    };
    // A cell's row (at) and column field (colAt).
    const auto corner = [&](qsizetype rowAt, qsizetype colAt) {
        const int colField = u16(colAt);
        if (colField & 0x8000) put16(rowAt, (u16(rowAt) - baseRow) & 0xFFFF);
        if (colField & 0x4000) put16(colAt, (colField & 0xFF00) | (((colField & 0xFF) - baseCol) & 0xFF));
        if (moves && (colField & 0xC000)) *moves = true;
    };
    // An area's rows (at, at + 2) and columns (at + 4, at + 6).
    const auto area = [&](qsizetype at) {
        const int r1 = u16(at), r2 = u16(at + 2), c1 = u16(at + 4), c2 = u16(at + 6);
        if (!back && ((r1 == 0 && r2 == 0xFFFF) || ((c1 & 0xFF) == 0 && (c2 & 0xFF) == 0xFF))) return false;
        corner(at, at + 4);
        corner(at + 2, at + 6);
        return true;
    };
    qsizetype at = 0;
    while (at < n) {
        const int ptg = p[at++];
        const int id = ptg < 0x20 ? ptg : ((ptg & 0x1F) | 0x20);
        if (id >= 0x03 && id <= 0x16) continue;
        qsizetype len = 0;
        switch (id) {
        case 0x17:
            if (at + 2 > n) return false;
            len = 2 + qsizetype(p[at]) * ((p[at + 1] & 1) ? 2 : 1);
            break;
        case 0x19:
            if (at + 3 > n) return false;
            len = 3 + ((p[at] & 0x04) ? 2 * qsizetype(u16(at + 1) + 1) : 0);
            break;
        case 0x1C: case 0x1D: len = 1; break;
        case 0x1E: case 0x21: case 0x29: case 0x2E: case 0x2F: len = 2; break;
        case 0x22: len = 3; break;
        case 0x1F: case 0x2B: case 0x2D: case 0x25: len = 8; break;
        case 0x2A: case 0x2C: case 0x24: case 0x23: len = 4; break;
        case 0x26: case 0x27: case 0x28: case 0x3C: case 0x3A: case 0x39: len = 6; break;
        case 0x3D: case 0x3B: len = 10; break;
        default: return false;
        }
        if (len > n - at) return false;
        if (id == 0x24) corner(at, at + 2);
        else if (id == 0x3A) corner(at + 2, at + 4);
        else if (moves && ((id == 0x2C && (u16(at + 2) & 0xC000)) || (id == 0x2D && ((u16(at + 4) | u16(at + 6)) & 0xC000))))
            *moves = true; // a shared formula's reference, kept as its distance from the cell
        else if ((id == 0x25 && !area(at)) || (id == 0x3B && !area(at + 2))) return false;
        at += len;
    }
    return true;
}

// ---------------------------------------------------------------- the workbook

// An RK number: 30 bits of an integer or of a double's high bits, possibly a hundredth of that.
double rkNumber(quint32 rk)
{
    double d = 0;
    if (rk & 0x02) {
        d = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return rk & 0x01 ? d / 100 : d;
}

// What a cell record that is no formula holds (NUMBER, RK, LABELSST, LABEL, RSTRING, BOOLERR);
// invalid for a blank cell, an empty text or an infinite number. A value that does not read as
// its record says (a record cut short, a text index past the table, a number that is none) sets
// damaged: such a cell is never read as empty.
QVariant cellValue(const Record& r, int biff, const QStringList& sst, bool& damaged)
{
    const Bytes b(r.data);
    QVariant v;
    bool read = true;
    switch (r.type) {
    case 0x0203: v = b.f64(6); break;
    case 0x027E: v = rkNumber(b.u32(6)); break;
    case 0x00FD: {
        const quint32 i = b.u32(6);
        // A text the table could not read whole is null there: the cell is damaged, not empty.
        read = i < quint32(sst.size()) && !sst[qsizetype(i)].isNull();
        if (read) v = sst[qsizetype(i)];
        break;
    }
    case 0x0204:
    case 0x00D6: {
        qsizetype pos = 6;
        const QString s = biffString(r, pos, false, biff);
        read = !s.isNull();
        v = s;
        break;
    }
    case 0x0205: v = b.u8(7) ? Xlsx::errorValue(errorText(b.u8(6))) : QVariant(bool(b.u8(6))); break;
    default: break;
    }
    if (!b.ok || !read || (v.metaType().id() == QMetaType::Double && std::isnan(v.toDouble()))) {
        damaged = true;
        return {};
    }
    if (v.metaType().id() == QMetaType::Double && !std::isfinite(v.toDouble())) return {};
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()) return {};
    return v;
}

// The text of a STRING record, when its bytes are one: read as the format has it (each
// continuation opening with its own width byte), or else as one run of the width it opened with
// (Gnumeric continues a long text so). Nothing when neither spends the record exactly.
std::optional<QString> stringResult(const Record& r, int biff)
{
    const Bytes b(r.data);
    qsizetype pos = 0;
    const QString s = biffString(r, pos, false, biff);
    if (!s.isNull() && pos == r.data.size()) return s;
    if (biff < 8 || !b.has(0, 3)) return std::nullopt;
    const int cch = b.u16(0);
    const bool wide = b.u8(2) & 0x01;
    if (b.u8(2) & ~0x01 || 3 + qsizetype(cch) * (wide ? 2 : 1) != r.data.size()) return std::nullopt;
    QString flat;
    flat.reserve(cch);
    for (qsizetype i = 0; i < cch; ++i) flat += wide ? QChar(b.u16(3 + 2 * i)) : QChar(b.u8(3 + i));
    return flat;
}

struct Pending {
    quint64 key = 0;
    QByteArray rgce;
    int row = 0, col = 0;
};

struct Shared {
    int firstRow, lastRow, firstCol, lastCol;
    QByteArray rgce;
    bool array;
};

// A worksheet's records from its BOF at offset; `end` is where they stop (offset itself for a
// sheet of another kind, whose records are not read).
// The book's formula shapes by their moved tokens (movedTokens), and the one given last in each
// column: the formulas of a column filled down come one after another there.
struct Shapes {
    Book& book;
    QHash<QByteArray, const Xlsx::FormulaShape*> byTokens; // the shapes whose references move
    QByteArray moved;
    std::array<std::pair<QByteArray, const Xlsx::FormulaShape*>, 256> lastInColumn{};

    // Gives the formula its shape, and its tokens (0-based row and column of its cell) when they
    // cannot be moved: those of a shape that can are kept once, moved (Book::shapeTokens). A
    // formula whose references are all fixed reads alike at every cell: its shape is shared down
    // its column, and not looked for elsewhere (a sheet of such formulas, each its own, would
    // keep a record of every one).
    void give(Formula& f, const QByteArray& rgce, int row, int col)
    {
        bool moves = false;
        const bool movable = movedTokens(rgce, row, col, moved, false, &moves);
        if (!movable) f.tokens = QByteArray(rgce.constData(), rgce.size());
        auto& [lastMoved, last] = lastInColumn[std::size_t(col & 0xFF)];
        if (movable && last && moved == lastMoved) {
            f.shape = last;
            return;
        }
        if (const auto s = movable && moves ? byTokens.constFind(moved) : byTokens.constEnd(); s != byTokens.constEnd()) {
            f.shape = *s;
        } else {
            auto shape = std::make_shared<Xlsx::FormulaShape>();
            shape->text = formulaText(rgce, row, col, book);
            shape->row = row + 1;
            shape->column = col + 1;
            shape->rows = book.wholeRows;
            shape->columns = book.wholeColumns;
            book.shapes.append(shape);
            f.shape = shape.get();
            if (!movable) return;
            if (moves) {
                byTokens.insert(moved, f.shape);
                book.shapeTokens.insert(f.shape, moved);
            }
        }
        std::swap(moved, lastMoved);
        last = f.shape;
    }
};

// An AUTOFILTER record: the conditions of a column of the sheet's filter (one or two, both or
// either), kept when each spells as an .xlsx's: a number or a text against an operator, blanks or
// no blanks; not a top 10 nor a logical value or error.
void filterColumn(const Record& r, Sheet& sheet)
{
    const Bytes b(r.data);
    if (!b.has(0, 24) || sheet.filter.firstRow == 0) return;
    const int options = b.u16(2);
    if (options & 0x0010) return; // the top or bottom 10
    XlsxWriter::FilterColumn f;
    f.column = sheet.filter.firstColumn + b.u16(0);
    f.either = (options & 0x0003) == 1;
    qsizetype text = 24; // the texts follow both conditions
    static const char* const kOps[] = {nullptr, "<", "=", "<=", ">", "<>", ">="};
    for (qsizetype at : {4, 14}) {
        const int type = b.u8(at), sign = b.u8(at + 1);
        if (type == 0) continue;
        XlsxWriter::FilterRule rule;
        if (type == 0x0C || type == 0x0E) {
            rule.op = type == 0x0C ? QStringLiteral("blanks") : QStringLiteral("nonblanks");
        } else {
            if (sign < 1 || sign > 6) return;
            rule.op = QLatin1String(kOps[sign]);
            if (type == 2) {
                rule.value = rkNumber(b.u32(at + 2));
            } else if (type == 4) {
                rule.value = b.f64(at + 2);
            } else if (type == 6) {
                const int cch = b.u8(at + 6);
                const quint8 wide = b.u8(text++);
                rule.value = unicodeChars(r, text, cch, quint8(wide & 0x01));
            } else {
                return;
            }
        }
        f.rules << rule;
    }
    // One condition "or" none, as Gnumeric writes one: every row passes, as Gnumeric reads it.
    if (!b.ok || f.rules.isEmpty() || (f.either && f.rules.size() == 1) || f.column > sheet.filter.lastColumn) return;
    sheet.filterColumns << f;
}

bool readSheet(const QByteArray& stream, qsizetype offset, int biff, const QStringList& sst, Sheet& sheet,
               Shapes& shapes, qsizetype& end)
{
    Records recs(stream);
    recs.seek(offset);
    end = offset;
    Record r;
    if (!recs.next(r) || r.type != kBof) return false;
    if (Bytes(r.data).u16(2) != 0x0010) {
        sheet.worksheet = false;
        return true;
    }
    // Its hidden rows: known unless rows are hidden by default or one has no height; a filter hides
    // rows as a hand does, told apart by nothing the book keeps.
    sheet.hidden.known = true;
    QList<Pending> pending;                // formulas whose tokens are a shared formula's
    QHash<quint64, qsizetype> pendingAt;   // where a cell's last such record is in `pending`
    QList<Shared> shared;
    quint64 stringFor = 0;
    bool waitingString = false;
    int depth = 0;
    while (recs.next(r)) {
        const Bytes b(r.data);
        if (r.type == kBof) {
            ++depth; // an embedded chart: skipped to its end
            continue;
        }
        if (r.type == kEof) {
            if (depth-- == 0) break;
            continue;
        }
        if (depth > 0) continue;
        if (r.type != 0x0207 && r.type != 0x04BC && r.type != 0x0221 && r.type != 0x0236) waitingString = false;
        switch (r.type) {
        case 0x0201: case 0x0203: case 0x027E: case 0x00FD: case 0x0204: case 0x00D6: case 0x0205: {
            if (!b.has(0, 6)) {
                sheet.damaged = true; // a cell record cut short: which cell it was is not known
                break;
            }
            const quint64 k = Sheet::key(b.u16(0) + 1, b.u16(2) + 1);
            sheet.xf.insert(k, b.u16(4));
            if (const QVariant v = cellValue(r, biff, sst, sheet.damaged); v.isValid()) sheet.values.insert(k, v);
            else sheet.values.remove(k);
            const bool number = r.type == 0x0203 || r.type == 0x027E;
            if (number && b.has(6, r.type == 0x0203 ? 8 : 4) && !std::isfinite(r.type == 0x0203 ? b.f64(6) : rkNumber(b.u32(6))))
                sheet.infinite.insert(k);
            else sheet.infinite.remove(k);
            break;
        }
        case 0x00BD:   // MULRK
        case 0x00BE: { // MULBLANK
            const int row = b.u16(0), first = b.u16(2);
            const int step = r.type == 0x00BD ? 6 : 2;
            const qsizetype count = (r.data.size() - 6) / step;
            for (qsizetype i = 0; i < count && i < 256; ++i) {
                const quint64 k = Sheet::key(row + 1, first + int(i) + 1);
                sheet.xf.insert(k, b.u16(4 + i * step));
                sheet.values.remove(k);
                sheet.infinite.remove(k);
                if (r.type == 0x00BD) {
                    if (const double d = rkNumber(b.u32(6 + i * step)); std::isfinite(d)) sheet.values.insert(k, d);
                    else if (std::isnan(d)) sheet.damaged = true;
                    else sheet.infinite.insert(k);
                }
            }
            break;
        }
        case 0x0006: { // FORMULA
            if (!b.has(0, 22)) break;
            const int row = b.u16(0), col = b.u16(2);
            const quint64 k = Sheet::key(row + 1, col + 1);
            sheet.xf.insert(k, b.u16(4));
            Formula f;
            const int options = b.u16(14);
            f.calculateOnLoad = options & 0x02;
            if (b.u16(12) != 0xFFFF) {
                f.result = b.f64(6);
            } else {
                switch (b.u8(6)) {
                case 0:
                    waitingString = true;
                    stringFor = k;
                    break;
                case 1: f.result = bool(b.u8(8)); break;
                case 2: f.result = Xlsx::errorValue(errorText(b.u8(8))); break;
                case 3: f.result = QString(); break;
                default: break;
                }
            }
            const int cce = b.u16(20);
            if (biff >= 8 && b.has(22, cce)) {
                const QByteArray rgce = QByteArray::fromRawData(r.data.constData() + 22, cce);
                if (rgce.size() == 5 && uchar(rgce[0]) == 0x01) {
                    // Part of a formula shared by a range (or an array formula): its tokens come later.
                    pendingAt.insert(k, pending.size());
                    pending.append({k, QByteArray(rgce.constData(), rgce.size()), row, col});
                } else {
                    // Its own tokens: any earlier record of the cell waiting for shared ones is replaced.
                    if (const auto w = pendingAt.constFind(k); w != pendingAt.constEnd()) pending[*w].rgce.clear();
                    shapes.give(f, rgce, row, col);
                }
            }
            sheet.formulas.emplace(k, std::move(f));
            break;
        }
        case 0x0207: // STRING: the text result of the formula before it
            if (waitingString && sheet.formulas.contains(stringFor)) {
                const std::optional<QString> s = stringResult(r, biff);
                if (s) sheet.formulas[stringFor].result = s->isNull() ? QStringLiteral("") : *s;
            }
            waitingString = false;
            break;
        case 0x04BC: // SHRFMLA
        case 0x0221: // ARRAY
            if (biff >= 8) {
                const bool array = r.type == 0x0221;
                const qsizetype at = array ? 14 : 10; // after the range, options and the tokens' length
                const int cce = b.u16(at - 2);
                if (b.has(at, cce)) shared.append({b.u16(0), b.u16(2), b.u8(4), b.u8(5), r.data.mid(at, cce), array});
            }
            break;
        case 0x00E5: { // MERGEDCELLS
            const int count = b.u16(0);
            for (int i = 0; i < count && b.has(2 + 8 * qsizetype(i), 8); ++i) {
                const qsizetype at = 2 + 8 * qsizetype(i);
                sheet.merges.append({b.u16(at) + 1, b.u16(at + 4) + 1, b.u16(at + 2) + 1, b.u16(at + 6) + 1});
            }
            break;
        }
        case 0x007D: { // COLINFO
            if (!b.has(0, 10)) break;
            const int first = b.u16(0), last = qMin<int>(b.u16(2), 255);
            // The stored width counts the cell's padding too; a spreadsheet shows it without.
            const double width = qMax(0.0, b.u16(4) / 256.0 - 5.0 / 7.0);
            const bool hidden = b.u16(8) & 0x0001;
            for (int c = first; c <= last; ++c) {
                sheet.widths.insert(c + 1, width);
                if (hidden) sheet.hiddenColumns.insert(c + 1);
            }
            break;
        }
        case 0x0208: // ROW
            if (b.has(0, 16) && (b.u32(12) & 0x40)) sheet.heights.insert(b.u16(0) + 1, (b.u16(6) & 0x7FFF) / 20.0);
            if (b.has(0, 16) && (b.u16(12) & 0x20)) sheet.hidden.rows.insert(b.u16(0) + 1);
            if (b.has(0, 16) && (b.u16(12) & 0x40) && (b.u16(6) & 0x7FFF) == 0) sheet.hidden.known = false;
            break;
        case 0x0225: // DEFAULTROWHEIGHT: rows hidden by default
            if (!b.has(0, 2) || (b.u16(0) & 0x02)) sheet.hidden.known = false;
            break;
        case 0x009B: // FILTERMODE
        case 0x009D: // AUTOFILTERINFO
            sheet.hidden.filtered = true;
            break;
        case 0x009E: // AUTOFILTER: a column's conditions
            if (biff >= 8) filterColumn(r, sheet);
            break;
        default: break;
        }
    }
    end = recs.at();
    for (auto it = sheet.xf.cbegin(); it != sheet.xf.cend(); ++it) {
        sheet.lastRow = qMax(sheet.lastRow, int(it.key() >> 32));
        sheet.lastColumn = qMax(sheet.lastColumn, int(it.key() & 0xffffffffu));
    }
    for (const Pending& p : pending) {
        if (p.rgce.isEmpty()) continue; // replaced by a later record of its cell
        // Its tokens are those of the range's shared formula.
        const Bytes e(p.rgce);
        const int row = e.u16(1), col = e.u16(3);
        QByteArray rgce;
        for (const Shared& s : shared)
            if (s.firstRow == row && s.firstCol == col && !s.array) rgce = s.rgce;
        if (rgce.isEmpty()) continue;
        shapes.give(sheet.formulas[p.key], rgce, p.row, p.col);
    }
    return true;
}

} // namespace

QString Book::text(quint64 key, const Formula& formula) const
{
    if (!formula.shape || formula.shape->text.isEmpty()) return {};
    const int row = int(key >> 32), column = int(key & 0xffffffffu);
    // Only a formula that keeps its own tokens may hold a whole column or row.
    if (!formula.tokens.isEmpty()) return formulaText(formula.tokens, row - 1, column - 1, *this, wholeRows == 65536);
    if (row == formula.shape->row && column == formula.shape->column) return formula.shape->text;
    const auto moved = shapeTokens.constFind(formula.shape);
    if (moved == shapeTokens.constEnd()) return formula.shape->text; // its references are all fixed
    QByteArray tokens;
    movedTokens(*moved, row - 1, column - 1, tokens, true);
    return formulaText(tokens, row - 1, column - 1, *this);
}

bool read(const QString& file, Book& book, QString& error)
{
    book = Book{};
    const QString bad = QStringLiteral("El archivo '%1' no es un libro de Excel o está dañado.").arg(file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFile) {
        error = bad;
        return false;
    }
    QByteArray stream;
    if (!workbookStream(f.readAll(), stream)) {
        error = bad;
        return false;
    }
    Records recs(stream);
    Record r;
    if (!recs.next(r) || r.type != kBof) {
        error = QStringLiteral("El archivo '%1' es de una versión de Excel anterior a la 5.0: ábralo y guárdelo como libro .xlsx.").arg(file);
        return false;
    }
    const int version = Bytes(r.data).u16(0);
    book.biff = version == 0x0600 ? 8 : version == 0x0500 ? 5 : 0;
    if (!book.biff) {
        error = bad;
        return false;
    }
    bool engineMark = false; // a spreadsheet program's calculation engine saved the book
    // Who wrote the book, for how far its whole columns and rows reach. An .xls sheet has 65,536
    // rows and 256 columns, and Excel (and what writes for it: WriteExcel, xlwt, SheetJS) counts
    // a whole column to that edge. LibreOffice and Gnumeric read an .xls into a sheet of their
    // own, 1,048,576 rows by 16,384 columns, and count (and store the results of) whole columns
    // and rows to its edge. Their books tell them apart from Excel's by what Excel never writes:
    // LibreOffice writes "Calc" where the user's name goes (WRITEACCESS); Gnumeric's BOF names
    // build 10101 of 1997 with flags 0x80C9, and it writes a built-in Sheet_Title name (0x0C)
    // for each sheet.
    const Bytes bof(r.data);
    const bool gnumericBof = book.biff == 8 && bof.has(0, 16) && bof.u16(4) == 0x2775 && bof.u16(6) == 0x07CD &&
                             bof.u32(8) == 0x80C9 && bof.u32(12) == 0x0206;
    bool libreOffice = false, sheetTitle = false;
    QList<Font> fonts;
    QHash<int, QString> formats;
    QList<QByteArray> xfs;
    QList<QColor> palette;
    for (int i = 0; i < 56; ++i) palette << paletteDefault(i);
    struct Entry {
        qsizetype offset;
        QString name;
        int type;
    };
    QList<Entry> entries;
    QHash<int, Range> filters; // per BOUNDSHEET entry, its autofilter range
    Externals ext;
    QList<QStringList> externNames; // per SUPBOOK
    QStringList sst;
    while (recs.next(r) && r.type != kEof) {
        const Bytes b(r.data);
        switch (r.type) {
        case 0x002F: // FILEPASS
            book.password = true;
            error = QStringLiteral("El archivo '%1' está protegido con contraseña.").arg(file);
            return false;
        case 0x0022: book.date1904 = b.u16(0) == 1; break;
        case 0x0031: { // FONT
            if (fonts.size() == 4) fonts.append(Font()); // there is no font 4
            Font font;
            font.size = b.u16(0) / 20.0;
            font.italic = b.u16(2) & 0x02;
            font.colour = b.u16(4);
            font.bold = b.u16(6) >= 700;
            font.underline = b.u8(10) != 0;
            qsizetype pos = 14;
            font.name = book.biff >= 8 ? biffString(r, pos, true, 8) : biffString(r, pos, true, 5);
            fonts.append(font);
            break;
        }
        case 0x041E: { // FORMAT
            qsizetype pos = 2;
            formats.insert(b.u16(0), biffString(r, pos, book.biff < 8, book.biff));
            break;
        }
        case 0x00E0: xfs.append(r.data); break;
        case 0x0092: { // PALETTE
            const int count = b.u16(0);
            for (int i = 0; i < count && i < 56 && b.has(2 + 4 * i, 4); ++i)
                palette[i] = QColor(b.u8(2 + 4 * i), b.u8(3 + 4 * i), b.u8(4 + 4 * i));
            break;
        }
        case 0x0085: { // BOUNDSHEET
            qsizetype pos = 6;
            const QString name = biffString(r, pos, true, book.biff);
            entries.append({qsizetype(b.u32(0)), name, b.u8(5)});
            break;
        }
        case 0x00FC: { // SST: the texts of the LABELSST cells
            if (book.biff < 8) break;
            const quint32 unique = b.u32(4);
            qsizetype pos = 8;
            // Three bytes a text at least: a count beyond the record is a damaged one, not a loop.
            for (quint32 i = 0; i < unique && pos + 3 <= r.data.size(); ++i) {
                const int cch = b.u16(pos);
                const quint8 options = b.u8(pos + 2);
                pos += 3;
                sst << unicodeChars(r, pos, cch, options);
            }
            break;
        }
        case 0x01AE: // SUPBOOK
            ext.internal.append(b.u16(2) == 0x0401);
            externNames.append(QStringList());
            break;
        case 0x0023: // EXTERNNAME: of the SUPBOOK before it
            if (book.biff >= 8 && !externNames.isEmpty()) {
                qsizetype pos = 6;
                externNames.last() << functionName(biffString(r, pos, true, 8));
            }
            break;
        case 0x005C: { // WRITEACCESS
            qsizetype pos = 0;
            libreOffice = biffString(r, pos, book.biff < 8, book.biff).trimmed() == QLatin1String("Calc");
            break;
        }
        case 0x0018: // NAME
            if (book.biff >= 8 && b.has(0, 16) && (b.u16(0) & 0x0020) && b.u8(3) == 1 && b.u8(15) == 0x0C) sheetTitle = true;
            // _FilterDatabase: a sheet's autofilter range, as an area of that sheet.
            if (book.biff >= 8 && b.has(0, 27) && (b.u16(0) & 0x0020) && b.u8(3) == 1 && b.u8(14) == 0 && b.u8(15) == 0x0D &&
                b.u16(4) >= 11 && (b.u8(16) & 0x1F) == 0x1B && b.u16(8) > 0)
                filters.insert(b.u16(8) - 1, {b.u16(19) + 1, (b.u16(23) & 0x00FF) + 1, b.u16(21) + 1, (b.u16(25) & 0x00FF) + 1});
            if (book.biff >= 8 && b.has(0, 15)) {
                qsizetype pos = 15;
                book.functionNames << functionName(unicodeChars(r, pos, b.u8(3), b.u8(14)));
            }
            break;
        case 0x0017:                                                  // EXTERNSHEET
            if (book.biff >= 8)
                for (int i = 0, n = b.u16(0); i < n && b.has(2 + 6 * qsizetype(i), 6); ++i)
                    ext.refs.append({b.u16(2 + 6 * i), qint16(b.u16(4 + 6 * i)), qint16(b.u16(6 + 6 * i))});
            break;
        case 0x01C1: engineMark = true; break; // RECALCID
        default: break;
        }
    }
    if (libreOffice || (gnumericBof && sheetTitle)) {
        book.wholeRows = 1048576;
        book.wholeColumns = 16384;
    }
    auto colour = [&palette](int i) { return i >= 8 && i < 64 ? palette[i - 8] : i >= 0 && i < 8 ? paletteDefault(i) : QColor(); };
    for (const QByteArray& x : xfs) {
        const Bytes b(x);
        const int font = b.u16(0), id = b.u16(2);
        const QString code = formats.contains(id) ? formats.value(id) : builtinFormat(id);
        book.kinds.append(formats.contains(id) ? Xlsx::formatKind(0, code) : Xlsx::formatKind(id));
        XlsxWriter::Style st;
        if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0) st.numberFormat = code;
        if (book.biff >= 8 && b.has(0, 20)) {
            if (font >= 0 && font < fonts.size()) {
                const Font& ft = fonts[font];
                st.bold = ft.bold;
                st.italic = ft.italic;
                st.underline = ft.underline;
                st.fontSize = ft.size;
                st.fontName = ft.name;
                if (ft.colour != 8) st.fontColor = colour(ft.colour); // black is the default
            }
            const int align = b.u8(6);
            st.horizontal = align & 0x07;
            st.wrap = align & 0x08;
            static const int vertical[] = {8, 10, 0, 11, 12, 0, 0, 0};
            st.vertical = vertical[(align >> 4) & 0x07];
            const quint32 border = b.u32(10), more = b.u32(14);
            st.left = border & 0x0F;
            st.right = (border >> 4) & 0x0F;
            st.top = (border >> 8) & 0x0F;
            st.bottom = (border >> 12) & 0x0F;
            if ((more >> 26) & 0x3F) st.fill = colour(b.u16(18) & 0x7F);
        }
        book.styles.append(st);
    }
    for (const Entry& e : entries) ext.sheets << e.name;
    for (int i = 0; i < ext.refs.size(); ++i) ext.prefixes << sheetPrefix(ext, i);
    book.sheetPrefixes = ext.prefixes;
    for (const auto& x : ext.refs) book.externalFunctions << externNames.value(x[0]);
    Shapes shapes{book, {}, {}, {}};
    // Each worksheet's records are its own: sheets that name the same records, or records
    // within another's, are a damaged file (read as they are, a small file would cost memory
    // and time without bound).
    QList<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&entries](qsizetype a, qsizetype b) { return entries[a].offset < entries[b].offset; });
    book.sheets.resize(entries.size());
    qsizetype readTo = 0;
    for (qsizetype i : order) {
        const Entry& e = entries[i];
        Sheet& s = book.sheets[i];
        s.name = e.name;
        s.worksheet = e.type == 0;
        if (!s.worksheet) continue;
        s.filter = filters.value(int(i));
        qsizetype end = 0;
        if (e.offset < readTo || !readSheet(stream, e.offset, book.biff, sst, s, shapes, end)) {
            error = bad;
            return false;
        }
        if (s.worksheet) readTo = end;
    }
    // A book never calculated holds placeholders where a generator wrote its formulas to be worked
    // out on opening: those are no results.
    book.calculated = Xlsx::bookCalculated(engineMark, [&book] {
        for (const Sheet& s : book.sheets)
            for (const Formula& f : s.formulas)
                if (Xlsx::calculatedResult(f.result)) return true;
        return false;
    });
    if (!book.calculated)
        for (Sheet& s : book.sheets)
            for (Formula& f : s.formulas)
                if (Xlsx::placeholderResult(f.result)) f.result = QVariant();
    // What a formula gives by its text is asked only to judge a saved result (Xlsx::trustedResult):
    // read for the shapes of the formulas that hold one.
    QSet<const Xlsx::FormulaShape*> judged;
    for (const Sheet& s : book.sheets)
        for (const Formula& f : s.formulas)
            if (f.shape && f.result.isValid()) judged.insert(f.shape);
    if (!judged.isEmpty())
        for (const std::shared_ptr<Xlsx::FormulaShape>& s : book.shapes)
            if (!s->text.isEmpty() && judged.contains(s.get())) s->kind = Xlsx::formulaKind(s->text);
    return true;
}

} // namespace XlsBiff
