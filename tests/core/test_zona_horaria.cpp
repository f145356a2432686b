#include "core/ZonaHoraria.h"

#include <QDateTime>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// The process's zone for one case; the zone before is set back after it.
class ZonaDePrueba {
public:
    explicit ZonaDePrueba(const char* zona) : m_antes(qgetenv("TZ")), m_habia(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaDePrueba()
    {
        if (m_habia) qputenv("TZ", m_antes);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_antes;
    bool m_habia;
};

} // namespace

// Dates of daylight-saving and standard-offset changes, old and recent, and dates without one:
// the shortcut for dates of one offset gives what the full conversion gives, on the date,
// the day before and the day after, at any time of the day.
TEST(DiasLocales, AgreeWithTheFullConversionAroundOffsetChanges)
{
    const struct {
        const char* zona;
        QDate fecha;
        bool cambio; // the date has an offset change
    } cases[] = {
        {"America/Mexico_City", QDate(1922, 1, 1), true},   // local mean time to -7
        {"America/Mexico_City", QDate(1927, 6, 10), true},  // -7 to -6 at midnight: no midnight
        {"America/Mexico_City", QDate(1930, 11, 14), true}, // back to -7 at its end: its last hour twice
        {"America/Mexico_City", QDate(1950, 2, 12), true},  // daylight saving of the forties and fifties
        {"America/Mexico_City", QDate(1950, 7, 29), true},  // ended at its end
        {"America/Mexico_City", QDate(1996, 4, 7), true},   // first of the later daylight saving
        {"America/Mexico_City", QDate(1996, 10, 27), true},
        {"America/Mexico_City", QDate(2001, 5, 6), true},   // the year the dates moved
        {"America/Mexico_City", QDate(2001, 9, 30), true},
        {"America/Mexico_City", QDate(2022, 4, 3), true},
        {"America/Mexico_City", QDate(2022, 10, 30), true}, // the last change
        {"America/Mexico_City", QDate(2023, 4, 2), false},  // none since
        {"America/Mexico_City", QDate(2026, 7, 15), false},
        {"America/Tijuana", QDate(2026, 3, 8), true},        // still changing
        {"America/Tijuana", QDate(2026, 11, 1), true},
        {"America/Havana", QDate(2024, 3, 10), true},        // midnight skipped
        {"America/Havana", QDate(2024, 11, 3), true},        // the hour after midnight twice
        {"UTC", QDate(2026, 3, 8), false},
    };
    const int segundos[] = {0, 1, 1799, 3599, 3600, 5400, 7199, 7200, 7201, 10800, 43200, 82800, 84600, 86399};
    for (const auto& c : cases) {
        ZonaDePrueba zona(c.zona);
        kv::DiasLocales dias;
        const std::string caso = std::string(c.zona) + " " + c.fecha.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(dias.unaHora(c.fecha, c.fecha), !c.cambio) << caso;
        EXPECT_FALSE(c.cambio && dias.unaHora(c.fecha.addDays(-1), c.fecha.addDays(1))) << caso;
        for (int dd = -1; dd <= 1; ++dd) {
            const QDate d = c.fecha.addDays(dd);
            for (int s : segundos) {
                const QDateTime completa = d.startOfDay().addSecs(s);
                const qint64 t = completa.toSecsSinceEpoch();
                EXPECT_EQ(dias.segundos(d, s), t) << caso << " day " << dd << " +" << s;
                // A clock time the next date skips has no one answer: the C library's own
                // answer there varies from one call to the next.
                if (!QDateTime(d.addDays(1), completa.time()).isValid()) continue;
                const qint64 siguiente = dias.diaSiguiente(d, t);
                EXPECT_EQ(siguiente, QDateTime::fromSecsSinceEpoch(t).addDays(1).toSecsSinceEpoch()) << caso << " day " << dd << " +" << s;
                // Over two dates of one offset, as the clock time of the date's own start moved on.
                if (dias.unaHora(d, d.addDays(1))) {
                    EXPECT_EQ(siguiente, completa.addDays(1).toSecsSinceEpoch()) << caso << " day " << dd;
                }
            }
        }
    }
}
