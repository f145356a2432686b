#include "core/Xlsx.h"
#include "core/ZipPartes.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace Xlsx {

namespace {
const QDate kEpoch(1899, 12, 30);
const QDate kEpoch1904(1904, 1, 1);
constexpr int kMaxColumn = 16384;
} // namespace

double toExcelSerial(const QDate& day, bool date1904)
{
    if (!day.isValid()) return 0;
    if (date1904) return double(kEpoch1904.daysTo(day));
    double serial = double(kEpoch.daysTo(day));
    // Excel counts a 29 February 1900 that never was: dates before March 1900 sit one lower.
    if (serial < 61) serial -= 1;
    return serial;
}

double toExcelSerial(const QDateTime& when, bool date1904)
{
    if (!when.isValid()) return 0;
    return toExcelSerial(when.date(), date1904) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromExcelSerial(double serial, bool date1904)
{
    // A 1904 book counts days before 1904 down from 0: a negative serial is a day there.
    if (!std::isfinite(serial) || (serial < 0 && !date1904) || std::fabs(serial) > 1e7) return {};
    // The day is the serial's whole part, as the sheet shows it: rounding the time to the second
    // never carries a moment of one day into the next (0.999999 is 23:59:59 of its day), except
    // a hair under the next midnight that is only the arithmetic's error.
    double whole = std::floor(serial);
    double secs = (serial - whole) * 86400.0;
    if (86400.0 - secs < 0.001) {
        whole += 1;
        secs = 0;
    }
    qint64 days = qint64(whole);
    const int secOfDay = std::min(86399, int(std::llround(secs)));
    QDate d;
    if (date1904) {
        d = kEpoch1904.addDays(days);
    } else {
        if (days == 60) return {};            // the 29 February 1900 the spreadsheet counts never was
        if (days < 60 && days > 0) days += 1; // before the phantom 29 February 1900
        if (days == 0) days = 1;              // serial 0 is shown by Excel as 0 January 1900
        d = kEpoch.addDays(days);
    }
    if (d.year() > 9999) return {}; // past the spreadsheet's last day
    return QDateTime(d, QTime(0, 0).addSecs(secOfDay));
}

std::optional<DateCell> dateCell(const QVariant& value, bool date1904)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return DateCell{d.isValid() ? std::optional(toExcelSerial(d, date1904)) : std::nullopt, QStringLiteral("dd/mm/yyyy")};
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return DateCell{dt.isValid() ? std::optional(toExcelSerial(dt, date1904)) : std::nullopt, QStringLiteral("dd/mm/yyyy hh:mm:ss")};
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        return DateCell{t.isValid() ? std::optional(t.msecsSinceStartOfDay() / 86400000.0) : std::nullopt, QStringLiteral("hh:mm:ss")};
    }
    default: return std::nullopt;
    }
}

int formatKind(int id, const QString& code)
{
    if (code.isEmpty()) {
        if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58)) return 1;
        if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47)) return 2;
        if (id == 22) return 3;
        return 0;
    }
    bool date = false, time = false;
    // Only the first section (positive numbers) matters.
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == QLatin1Char(';')) break;
        if (c == QLatin1Char('"')) {
            const int close = int(code.indexOf(QLatin1Char('"'), i + 1));
            if (close < 0) break;
            i = close;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int close = int(code.indexOf(QLatin1Char(']'), i + 1));
            if (close < 0) break;
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (inner == QLatin1String("h") || inner == QLatin1String("hh") || inner == QLatin1String("m") ||
                inner == QLatin1String("mm") || inner == QLatin1String("s") || inner == QLatin1String("ss"))
                time = true;
            i = close;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        }
    }
    if (!date && !time) {
        // A lone month format ("mmm-yy" has y; "mmmm" alone) still reads as a date.
        QString bare = code;
        bare.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.")));
        if (bare.contains(QLatin1Char('m'), Qt::CaseInsensitive) && !bare.contains(QLatin1Char('0')) &&
            !bare.contains(QLatin1Char('#')) && !bare.contains(QStringLiteral("general"), Qt::CaseInsensitive))
            date = true;
    }
    return date && time ? 3 : date ? 1 : time ? 2 : 0;
}

QVariant typedNumber(double value, int kind, bool date1904)
{
    const QDateTime dt = kind ? fromExcelSerial(value, date1904) : QDateTime();
    if (!dt.isValid() || (kind == 2 && value < 0)) return value;
    // Day 0 of a 1900 book, whatever its time, is no day (a hair before 1 January 1900 rounds to
    // it): the number is the cell. What an import takes from a day is CeldaImport's to say.
    if (kind != 2 && !date1904 && value < 1) return value;
    if (kind == 2 && value < 1) {
        // A time of day stays in its day: a hair before midnight is 23:59:59, never 00:00:00.
        return dt.time() == QTime(0, 0) && value > 0.5 ? QTime(23, 59, 59) : dt.time();
    }
    if (kind == 1 && dt.time() == QTime(0, 0)) return dt.date();
    return dt;
}

QString columnName(int column)
{
    if (column < 1 || column > kMaxColumn) return {};
    QString name;
    while (column > 0) {
        const int rem = (column - 1) % 26;
        name.prepend(QChar('A' + rem));
        column = (column - 1) / 26;
    }
    return name;
}

bool parseCellRef(const QString& ref, int& row, int& column)
{
    return parseCellRef(QStringView(ref), row, column);
}

bool parseCellRef(QStringView ref, int& row, int& column)
{
    // The common plain form ("$B$12", "c3": ASCII letters then up to nine digits) is read in
    // place; anything else takes the general path below.
    {
        qsizetype i = 0;
        const qsizetype n = ref.size();
        if (i < n && ref[i] == u'$') ++i;
        int col = 0;
        const qsizetype colStart = i;
        while (i < n && col <= kMaxColumn) {
            const char16_t ch = ref[i].unicode();
            if (ch >= u'a' && ch <= u'z') col = col * 26 + (ch - u'a' + 1);
            else if (ch >= u'A' && ch <= u'Z') col = col * 26 + (ch - u'A' + 1);
            else break;
            ++i;
        }
        if (i > colStart && col <= kMaxColumn && i < n) {
            if (ref[i] == u'$') ++i;
            const qsizetype digits = n - i;
            int rw = 0;
            bool plain = digits >= 1 && digits <= 9;
            for (qsizetype k = i; plain && k < n; ++k) {
                const char16_t ch = ref[k].unicode();
                plain = ch >= u'0' && ch <= u'9';
                rw = rw * 10 + (ch - u'0');
            }
            if (plain) {
                if (rw < 1) return false;
                row = rw;
                column = col;
                return true;
            }
        }
    }
    int i = 0;
    const QString r = ref.trimmed().toString().toUpper();
    if (i < r.size() && r[i] == QLatin1Char('$')) ++i;
    int col = 0;
    const int colStart = i;
    while (i < r.size() && r[i] >= QLatin1Char('A') && r[i] <= QLatin1Char('Z')) {
        col = col * 26 + (r[i].unicode() - 'A' + 1);
        if (col > kMaxColumn) return false;
        ++i;
    }
    if (i == colStart) return false;
    if (i < r.size() && r[i] == QLatin1Char('$')) ++i;
    bool ok = false;
    const int rw = r.mid(i).toInt(&ok);
    if (!ok || rw < 1 || r.mid(i).startsWith(QLatin1Char('+')) || r.mid(i).startsWith(QLatin1Char('-'))) return false;
    row = rw;
    column = col;
    return true;
}

namespace {

// The "_xHHHH_" at `at` (its code), or -1.
int escapeAt(const QString& t, qsizetype at)
{
    if (at + 7 > t.size() || t[at] != u'_' || t[at + 1] != u'x' || t[at + 6] != u'_') return -1;
    int code = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const char16_t c = t[i].unicode();
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        code = code * 16 + d;
    }
    return code;
}

} // namespace

bool xmlForbids(const QString& text, qsizetype i)
{
    // The carriage return too, which an XML reader would turn into a line feed.
    return text[i] == u'\r' || kv::zip::xmlNoAdmite(text, i);
}

QString withoutForbidden(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && !kv::zip::xmlNoAdmite(text, first)) ++first;
    if (first == text.size()) return text;
    QString s = text.left(first);
    // Each character judged in the text as given: a pair stays whole, half of one goes alone.
    for (qsizetype i = first; i < text.size(); ++i)
        if (!kv::zip::xmlNoAdmite(text, i)) s += text[i];
    return s;
}

QString escapedText(const QString& text)
{
    // Every underscore before an "x" is escaped, whatever follows: a character escaped after it
    // could close it into an escape of its own ("_x0042" and U+001D), and LibreOffice, meeting an
    // "_x" that is no escape, passes over the next underscore, an escape's first one too.
    const auto needs = [&text](qsizetype i) {
        if (text[i] == u'_') return i + 1 < text.size() && text[i + 1] == u'x';
        return xmlForbids(text, i);
    };
    qsizetype first = 0;
    while (first < text.size() && !needs(first)) ++first;
    if (first == text.size()) return text;
    QString s = text.left(first);
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!needs(i)) s += c;
        else if (c == u'_') s += QLatin1String("_x005F_");
        else s += QStringLiteral("_x%1_").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    return s;
}

TextEscapes textEscapesOf(const QString& application)
{
    return application.trimmed().startsWith(QLatin1String("gnumeric"), Qt::CaseInsensitive) ? TextEscapes::None : TextEscapes::Forbidden;
}

QString applicationOf(const QByteArray& appXml)
{
    for (QXmlStreamReader x(appXml); !x.atEnd();)
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Application")) return x.readElementText();
    return {};
}

QString unescapedText(const QString& text, TextEscapes which)
{
    if (which == TextEscapes::None || !text.contains(QLatin1String("_x"))) return text;
    const auto decoded = [](int code) { return code < 0x20 || code == 0x5F || (code >= 0xD800 && code <= 0xDFFF) || code >= 0xFFFE; };
    QString s;
    s.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = text[i] == u'_' ? escapeAt(text, i) : -1;
        if (code < 0 || !decoded(code)) {
            s += text[i];
            continue;
        }
        s += QChar(char16_t(code));
        i += 6;
    }
    return s;
}

} // namespace Xlsx
