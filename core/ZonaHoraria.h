#pragma once
#include <QDate>
#include <QtGlobal>
#include <unordered_map>

namespace kv {

// Fixes the process's time zone to the system's own zone file once, before any thread starts.
// Without TZ, the C library checks /etc/localtime on every local-time conversion, and the
// engine converts local times for every punch it places; with TZ naming the same file, the
// zone is read once. A TZ already set is left as it is.
void fijaZonaHoraria();

// Local times of dates as seconds since the epoch, each date converted once (a placement works
// on a few dates over and over). A date whose UTC offset and daylight-saving flag are the same
// from the second before it starts to the second after it ends has no change in it: its times
// lie at fixed distances from its midnight. Any other date, and any date before 1971 or after
// 2037, is converted in full every time.
// One per thread and zone.
class DiasLocales {
public:
    // d.startOfDay().addSecs(segundos), in seconds since the epoch.
    qint64 segundos(const QDate& d, qint64 segundos);
    // QDateTime::fromSecsSinceEpoch(t).addDays(1) in seconds since the epoch, t being a time of
    // the date d (the same clock time on the next date).
    qint64 diaSiguiente(const QDate& d, qint64 t);
    // True when every time from the start of desde to the end of hasta has one UTC offset and
    // one daylight-saving flag.
    bool unaHora(const QDate& desde, const QDate& hasta);

private:
    struct Dia {
        qint64 inicio = 0; // the start of the date, when fijo
        int offset = 0;
        bool verano = false;
        bool fijo = false; // no change from the second before the date to the second after it
    };
    const Dia& dia(const QDate& d);
    std::unordered_map<qint64, Dia> m_dias;
};

} // namespace kv
