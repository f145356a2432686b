#include "devices/UT_LISTARCHECADAS.h"

#include <QFile>
#include <QSet>
#include <algorithm>

namespace kv::devices::UT_LISTARCHECADAS {

QList<QDateTime> Checadas(const QString& archivo, long empleado, const QDate& del, const QDate& al, bool* ok)
{
    QFile f(archivo);
    if (ok) *ok = f.open(QIODevice::ReadOnly);
    if (!f.isOpen()) return {};
    QSet<QDateTime> vistos;
    QList<QDateTime> out;
    while (!f.atEnd()) {
        // An item ends at a comma or a line end.
        for (const QByteArray& item : f.readLine().trimmed().split(',')) {
            if (item.startsWith('[')) continue;
            for (int p = 0; p + 23 <= item.size(); p += 23) {
                const QByteArray r = item.mid(p, 23);
                if (r.trimmed().isEmpty()) break;
                if (r.left(8).toLong() != empleado) continue;
                const int yy = r.mid(12, 2).toInt();
                const QDate d(yy < 30 ? 2000 + yy : 1900 + yy, r.mid(10, 2).toInt(), r.mid(8, 2).toInt());
                const QTime t(r.mid(14, 2).toInt(), r.mid(16, 2).toInt(), r.mid(18, 2).toInt());
                if (!d.isValid() || !t.isValid() || d < del || d > al) continue;
                const QDateTime dt(d, t);
                if (vistos.contains(dt)) continue;
                vistos.insert(dt);
                out << dt;
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

QList<QPair<QDate, QList<QTime>>> PorFecha(const QList<QDateTime>& checadas)
{
    QList<QPair<QDate, QList<QTime>>> out;
    for (const QDateTime& c : checadas) {
        if (out.isEmpty() || out.last().first != c.date()) out.append({c.date(), {}});
        if (out.last().second.size() < 100) out.last().second << c.time();
    }
    return out;
}

} // namespace kv::devices::UT_LISTARCHECADAS
