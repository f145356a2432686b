#include "core/Xlsx.h"

#include <cmath>

namespace Xlsx {

namespace {
const QDate kEpoch(1899, 12, 30);
const QDate kEpoch1904(1904, 1, 1);
constexpr int kMaxColumn = 16384;
} // namespace

double toExcelSerial(const QDate& day)
{
    if (!day.isValid()) return 0;
    double serial = double(kEpoch.daysTo(day));
    // Excel counts a 29 February 1900 that never was: dates before March 1900 sit one lower.
    if (serial < 61) serial -= 1;
    return serial;
}

double toExcelSerial(const QDateTime& when)
{
    if (!when.isValid()) return 0;
    return toExcelSerial(when.date()) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromExcelSerial(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0) return {};
    // Round to the second first so 0.99999 of a day becomes the next midnight, not 23:59:59.999.
    const qint64 seconds = qint64(std::llround(serial * 86400.0));
    qint64 days = seconds / 86400;
    const int secOfDay = int(seconds % 86400);
    QDate d;
    if (date1904) {
        d = kEpoch1904.addDays(days);
    } else {
        if (days < 61 && days > 0) days += 1; // before the phantom 29 February 1900
        if (days == 0) days = 1;              // serial 0 is shown by Excel as 0 January 1900
        d = kEpoch.addDays(days);
    }
    return QDateTime(d, QTime(0, 0).addSecs(secOfDay));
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
    int i = 0;
    const QString r = ref.trimmed().toUpper();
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

} // namespace Xlsx
