#pragma once
// The fixture of the listings with group totals: two payrolls of one weekly type over the week
// of Monday 2 March 2026. Payroll 1001 has cost centre 1 of exactly two departments (1 and 2)
// and cost centre 2 of one; payroll 1002 has cost centre 1 (department 1) and, last, cost
// centre 3, whose only employee comes every day on time and so has no row of any exception
// listing. Employee 104 rests by his rotation on Tuesday and Sunday (his weekly mask says
// Saturday and Sunday) and works Saturday.
//
// The week of every other employee, each day's exception given to the eight of 101-108 that
// work it: Monday late (08:30, one meal punched at the canteen clock and one bought at its
// desk, one refused punch), Tuesday absent (104 rests), Wednesday three hours of overtime of
// which two authorised, Thursday a permit with pay, Friday a vacation day; and next Monday an
// incapacity.
#include "MarcoFixture.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace kvtest {

class GruposTest : public ReporteDbTest {
protected:
    struct Empleado {
        long n;
        const char* palabra; // the one word of the name that tells the employee on a line
        long nomina;
        int cc, dep;
    };
    static const std::vector<Empleado>& empleados();
    static constexpr long kRotativo = 104, kSinFilas = 109;
    static inline const QDate kLunes{2026, 3, 2};

    void SetUp() override;
    void TearDown() override;

    // One day row with punches as HHMM (0 none) on shift 1 in the employee's groups; extra
    // columns override.
    void dia(const Empleado& e, const QDate& d, int entrada, int salida, const QVariantMap& extra = {});
    // A meal at the canteen's desk at 13:30: 50.00, 10.00 of it subsidised.
    void consumo(long empleado, const QDate& d);
    // The employee a word of the line names, none when no word does.
    static std::vector<long> nombrados(const QString& linea);
    static const Empleado& empleado(long n);
};

} // namespace kvtest
