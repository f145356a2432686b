// Vacations paid complete on their payment day, read once for the run, and the filters of
// vacation payment and premium.
#include "attendance/SchemaAttendance.h"
#include "PrenominaFixture.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/LectorVacaciones.h"

#include <gtest/gtest.h>

#include <map>

namespace prenomina_lect_vac {

using namespace kv::payroll;

// These tests check how vacations are chosen and paid: the six-part filter text, the complete
// payment on the payment day, and the half-day lookup. Dates are offsets from this Monday, so
// offset 2 is the Wednesday and offset 6 the Sunday. For the complete payment the order is fixed:
// insert the rows, load the run's range with cargar, set the employee with empleado, then call
// LeerVacaciones for a day.
const QDate kLunes(2026, 3, 2);

TEST(PrenominaLectorVacacionesFiltro, FiltroPrimaoVac)
{
    const struct {
        const char* filtro;
        long nnomi;
        bool pasa;
        // The filter is passed as a variable because the call may rewrite it: an empty text
        // becomes five bars and outer blanks are dropped. A text with fewer than six parts fails
        // and is left as it was, even though 2 lies within 1-3.
        const char* queda;
    } casos[] = {
        {"", 5, true, "|||||"},
        {"  |||||  ", 5, true, "|||||"},
        {"1-3|||||", 2, true, "1-3|||||"},
        {"1-3|||||", 4, false, "1-3|||||"},
        {"1-3", 2, false, "1-3"}, // fewer than six parts
        {"|7||||", 2, true, "|7||||"}, // the class (7) matches
        {"|8||||", 2, false, "|8||||"},
    };
    for (const auto& k : casos) {
        QString f = QString::fromLatin1(k.filtro);
        EXPECT_EQ(FiltroPrimaoVac(k.nnomi, 1, 1, 7, 1, 1, f), k.pasa) << k.filtro;
        EXPECT_EQ(f, QString::fromLatin1(k.queda)) << k.filtro;
    }
}

class PrenominaLectorVacaciones : public kvtest::PrenominaDbTest {
protected:
    // desde and pago are days counted from kLunes, and may be negative for vacations before the
    // run.
    void vacacion(long emp, int desde, int pago, double dias)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO DE VACACIONES] (VAC_EMPCVE, VAC_FECHA, VAC_FPAG, VAC_DIAS) VALUES (?, ?, ?, ?)"),
             {qlonglong(emp), Sql::fechaParam(kLunes.addDays(desde)), Sql::fechaParam(kLunes.addDays(pago)), dias});
    }
};

TEST_P(PrenominaLectorVacaciones, PagoCompletoEnElDiaDePago)
{
    vacacion(11, 0, 0, 6);   // six days, no holiday
    vacacion(12, 0, 0, 6);   // with a holiday on the Wednesday
    vacacion(13, 0, 1, 4);   // two rows paid the same day: summed
    vacacion(13, 7, 1, 2);
    vacacion(14, 0, 2, 3);   // paid on day 2, flagged on day 3: nothing
    vacacion(14, -40, -40, 1); // long before the run
    LectorVacaciones l;
    ASSERT_TRUE(l.cargar(kLunes, kLunes.addDays(6)));
    AjustesVacaciones aj;
    aj.pagarCompletas = aj.pagarPrima = true;
    aj.cVacacion = 70;
    aj.cPrima = 71;
    aj.cSeptimo = 72;
    const struct {
        long emp;
        int diaPago;
        // Expected units by concept. Six days with six working days a week earn 42 / 6 - 6 = 1
        // seventh day; the holiday of employee 12 adds one to the 42, giving 43 / 6 - 6, about
        // 1.167. Employee 13 reaches the same 6 days as 4 + 2.
        std::map<int, double> esperado;
    } casos[] = {
        {11, 0, {{70, 6}, {71, 6}, {72, 1}}},
        {12, 0, {{70, 6}, {71, 6}, {72, (1 + 42.0) / 6 - 6}}},
        {13, 1, {{70, 6}, {71, 6}, {72, 1}}},
        {14, 3, {}},
    };
    for (const auto& k : casos) {
        EmpleadoVacaciones e;
        e.ntrab = k.emp;
        e.nnomi = 1000 + k.emp;
        e.diasLaborables = 6;
        e.descanso = [](const QDate& d) { return d.dayOfWeek() == 7; };
        // The lambda holds k by reference, so e must not be used beyond this turn of the loop.
        e.festivo = [&](const QDate& d) { return k.emp == 12 && d == kLunes.addDays(2); };
        l.empleado(e);
        ConceptosPrenomina c;
        // The result is true even for employee 14, who is paid nothing: it says that complete
        // payment applies, not that a payment was found.
        EXPECT_TRUE(l.LeerVacaciones(kLunes.addDays(k.diaPago), kLunes, aj, c));
        std::map<int, double> u;
        for (const auto& f : c.filas()) u[f.Concepto] += f.Unidades;
        // The sizes are compared first because u[concepto] below would add a missing concept with
        // 0 units.
        ASSERT_EQ(u.size(), k.esperado.size()) << k.emp;
        for (const auto& [concepto, unidades] : k.esperado) EXPECT_NEAR(u[concepto], unidades, 1e-9) << k.emp << " " << concepto;
    }

    // Outside the vacation filter: nothing paid, the run takes the days one by one.
    aj.filtroVacaciones = QStringLiteral("1-5|||||");
    // Employee 11 was paid above; now the payroll number 1011 lies outside 1-5, so the filter
    // alone turns the payment away.
    EmpleadoVacaciones fuera;
    fuera.ntrab = 11;
    fuera.nnomi = 1011;
    l.empleado(fuera);
    ConceptosPrenomina c;
    EXPECT_FALSE(l.LeerVacaciones(kLunes, kLunes, aj, c));
    EXPECT_TRUE(c.filas().empty());
}

TEST_P(PrenominaLectorVacaciones, MedioDiaDeVacaciones)
{
    vacacion(11, 0, 0, 0.5);
    vacacion(11, 1, 1, 1);
    vacacion(12, 0, 0, 1.5);
    const struct {
        long emp;
        int dia;
        // Only a vacation of exactly 0.5 days counts here: 1.5 days is not a half day, and neither
        // is a date or an employee without a row.
        bool medio;
    } casos[] = {{11, 0, true}, {11, 1, false}, {11, 2, false}, {12, 0, false}, {13, 0, false}};
    for (const auto& k : casos) EXPECT_EQ(EsMedioDiadeVacaciones(kLunes.addDays(k.dia), k.emp), k.medio) << k.emp << " " << k.dia;
}

KV_DB_TEST_SUITE(PrenominaLectorVacaciones);

} // namespace prenomina_lect_vac
