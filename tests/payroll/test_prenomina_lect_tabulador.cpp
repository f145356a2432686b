// Salaries by department for partial absences, read once for the run, on both engines.
#include "attendance/SchemaAttendance.h"
#include "PrenominaFixture.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/TabuladorDepartamento.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace prenomina_lect_tab {

using namespace kv::payroll;

// Each test writes its rows into [Tabulador por Departamento] first and calls cargar after that,
// because the table is read once and the lookups answer from that read. The first test asks for
// salaries directly through SueldoTabuladorPorDepto. The second hands the loaded table to
// PreciaFaltasParciales, which turns the partial absences of one day into concept rows, and
// compares those rows as one text.
class PrenominaTabulador : public kvtest::PrenominaDbTest {};

TEST_P(PrenominaTabulador, SueldoPorDepartamento)
{
    // Employee 11 has two departments, 12 has one and 13 has none, so the lookups below meet
    // several rows, a single row and no row.
    for (const auto& f : {std::tuple {11, 3, 300.0, 5}, std::tuple {11, 5, 500.0, 6}, std::tuple {12, 5, 90.0, 4}})
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Tabulador por Departamento] (NTRAB, DEPARTAMENTO, SUELDO, DIASLABORABLES) "
                                               "VALUES (?, ?, ?, ?)"),
                                {std::get<0>(f), std::get<1>(f), std::get<2>(f), std::get<3>(f)}),
                  0);
    TabuladorDepartamento t;
    ASSERT_TRUE(t.cargar());
    // Asked out of employee order too: the cursor searches again from the top.
    const struct {
        long emp;
        int depto;
        double sueldo;
        // filas counts the employee's rows even when the department is not among them: 11 with
        // department 9 gives salary 0 but filas 2. Department 0 adds the employee's salaries, 300
        // + 500 = 800, and gives no working days, so dias is -1.
        int dias, filas;
    } casos[] = {
        {11, 5, 500, 6, 2}, {11, 0, 800, -1, 2}, {11, 9, 0, -1, 2}, {12, 5, 90, 4, 1}, {11, 3, 300, 5, 2}, {13, 5, 0, -1, 0},
    };
    for (const auto& k : casos) {
        int dias = -1, filas = -1;
        EXPECT_DOUBLE_EQ(t.SueldoTabuladorPorDepto(k.emp, k.depto, dias, filas), k.sueldo) << k.emp << "/" << k.depto;
        EXPECT_EQ(dias, k.dias) << k.emp << "/" << k.depto;
        EXPECT_EQ(filas, k.filas) << k.emp << "/" << k.depto;
    }
}

// Partial absences priced with the salary of their department: hours x salary / working days.
TEST_P(PrenominaTabulador, FaltasParcialesConSueldoDelDepartamento)
{
    for (const auto& f : {std::tuple {11, 3, 300.0, 6}, std::tuple {11, 5, 500.0, 0}})
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Tabulador por Departamento] (NTRAB, DEPARTAMENTO, SUELDO, DIASLABORABLES) "
                                               "VALUES (?, ?, ?, ?)"),
                                {std::get<0>(f), std::get<1>(f), std::get<2>(f), std::get<3>(f)}),
                  0);
    const QDate dia(2026, 3, 4);
    // The hours travel in the dias field, and desfase moves the absence that many days after dia.
    // The account "12 03" comes back in the rows as cost centre 12, department 3.
    const auto falta = [&](const char* cuenta, double horas, const char* tipo, int desfase = 0) {
        FaltaParcialPeriodo f;
        f.empleado = 11;
        f.fecha = dia.addDays(desfase);
        f.dias = horas;
        f.departamento = QString::fromLatin1(cuenta);
        f.tipo = QString::fromLatin1(tipo);
        return f;
    };
    // The third absence falls on the next day and must stay out: department 3 gets 2 hours below,
    // not 6.
    const std::vector<FaltaParcialPeriodo> faltas {falta("12 03", 2, "I"), falta("12 05", 1, "J"), falta("12 03", 4, "I", 1)};
    const struct {
        int concepto;
        bool doble, fraccion;
        // Department 3 pays 300 / 6 = 50 an hour, so 2 hours give 100 and the doubled 4 give 200.
        // Sharing halves the units, 2 to 1 and 1 to 0.5, but the amount stays 100. With concept 90
        // the amount goes on a 225 row, followed by a 90 row with the same hours and amount 0.
        const char* esperado; // concept:units:amount:cost centre:department
    } casos[] = {
        {150, false, false, "150:2:100:12:3 150:1:0:12:5"}, // department 5 has no working days: no amount
        {150, true, false, "150:4:200:12:3 150:1:0:12:5"},  // unjustified hours count twice
        {150, false, true, "150:1:100:12:3 150:0.5:0:12:5"}, // hours shared among the two departments
        {90, false, false, "225:2:100:12:3 90:2:0:12:3 225:1:0:12:5 90:1:0:12:5"},
        {0, false, false, ""},
    };
    for (const auto& k : casos) {
        TabuladorDepartamento t;
        ASSERT_TRUE(t.cargar());
        AjustesFaltaParcial aj;
        aj.activo = true;
        aj.conceptoFalta = k.concepto;
        aj.dobleInjustificada = k.doble;
        aj.fraccion = k.fraccion;
        ConceptosPrenomina c;
        PreciaFaltasParciales(faltas, dia, 11, 7, 1, t, aj, c);
        // Joining the rows into one text also checks their order and that there are no extra ones.
        QStringList l;
        for (const auto& f : c.filas())
            l << QStringLiteral("%1:%2:%3:%4:%5").arg(f.Concepto).arg(f.Unidades).arg(f.Importe).arg(f.Ccto).arg(f.Depto);
        EXPECT_EQ(l.join(QLatin1Char(' ')).toStdString(), k.esperado) << k.concepto << k.doble << k.fraccion;
    }
}

KV_DB_TEST_SUITE(PrenominaTabulador);

} // namespace prenomina_lect_tab
