#include "core/ZonaHoraria.h"

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>
#include <ctime>

namespace kv {

void fijaZonaHoraria()
{
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

const DiasLocales::Dia& DiasLocales::dia(const QDate& d)
{
    const auto it = m_dias.find(d.toJulianDay());
    if (it != m_dias.end()) return it->second;
    Dia n;
    const QDateTime inicio = d.startOfDay();
    n.inicio = inicio.toSecsSinceEpoch();
    n.offset = inicio.offsetFromUtc();
    n.verano = inicio.isDaylightTime();
    // Before 1970 the conversions of an instant and of a clock time follow different rules, and
    // past 2037 the C library may not know the zone's rules: those dates are never taken as fixed.
    n.fijo = d.year() >= 1971 && d.year() <= 2037 && inicio.time() == QTime(0, 0);
    // Converted from the instants (one answer each): the second before midnight, the last
    // second of the date and the second after it.
    for (const qint64 t : {n.inicio - 1, n.inicio + 86399, n.inicio + 86400}) {
        if (!n.fijo) break;
        const QDateTime x = QDateTime::fromSecsSinceEpoch(t);
        n.fijo = x.offsetFromUtc() == n.offset && x.isDaylightTime() == n.verano;
    }
    return m_dias.emplace(d.toJulianDay(), n).first->second;
}

qint64 DiasLocales::segundos(const QDate& d, qint64 segundos)
{
    const Dia& x = dia(d);
    if (x.fijo) return x.inicio + segundos;
    return d.startOfDay().addSecs(segundos).toSecsSinceEpoch();
}

qint64 DiasLocales::diaSiguiente(const QDate& d, qint64 t)
{
    const Dia& hoy = dia(d);
    const Dia& manana = dia(d.addDays(1));
    // Within dates of one offset and flag, t's clock time is its distance from midnight.
    if (hoy.fijo && manana.fijo && hoy.offset == manana.offset && hoy.verano == manana.verano && t >= hoy.inicio
        && t - hoy.inicio < 86400)
        return manana.inicio + (t - hoy.inicio);
    return QDateTime::fromSecsSinceEpoch(t).addDays(1).toSecsSinceEpoch();
}

bool DiasLocales::unaHora(const QDate& desde, const QDate& hasta)
{
    const Dia& primero = dia(desde);
    for (QDate d = desde; d <= hasta; d = d.addDays(1)) {
        const Dia& x = dia(d);
        if (!x.fijo || x.offset != primero.offset || x.verano != primero.verano) return false;
    }
    return true;
}

} // namespace kv
