// The vacations verifier (REP_VACACIONES): entries per employee and start date, vacations of 0
// days, rows whose employee is gone, seniority and entitlement by labour class outside the
// standard edition, the department order's totals, and edition 751's buckets with balances.
#include "test_verif_fixture.h"

#include "core/Insta.h"
#include "reports/verification/VerificadorVacaciones.h"

using kv::reports::VerificadorVacaciones;
namespace verif = kv::reports::verif;

namespace {

const QDate kVaLunes(2024, 3, 4);

class VerifVacaciones : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
        exec(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM, IPVDIAS1) VALUES "
                            "(2, 'Planta', '6,25      8,25      10,25     12,25     14,25')"));
        // Hired on 29 February 2020 and terminated on 10 March 2024; a recognised date earlier
        // than the hire date; a class.
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 2, NEMPFECA = ?, NEMPFECB = ? WHERE NTRAB = 1"),
             {Sql::fechaParam(QDate(2020, 2, 29)), Sql::fechaParam(QDate(2024, 3, 10))});
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 2, NEMPFECA = ?, NFECANT = ?, NEMPFECB = ? WHERE NTRAB = 2"),
             {Sql::fechaParam(QDate(2022, 6, 1)), Sql::fechaParam(QDate(2019, 3, 1)), Sql::fechaParam(QDate(2024, 3, 4))});
    }
    void vacacion(long e, int dia, double dias, int septimos = 0, const QVariantMap& extra = {})
    {
        QVariantMap v {{QStringLiteral("VAC_EMPCVE"), qlonglong(e)},
                       {QStringLiteral("VAC_FECHA"), Sql::fechaParam(kVaLunes.addDays(dia))},
                       {QStringLiteral("VAC_FPAG"), Sql::fechaParam(kVaLunes.addDays(dia + 7))},
                       {QStringLiteral("VAC_DIAS"), dias},
                       {QStringLiteral("VAC_7MOS"), septimos},
                       {QStringLiteral("VAC_FFIN"), Sql::fechaParam(kVaLunes.addDays(dia + qint64(dias) - 1))}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        QStringList cols, marks;
        QVariantList vals;
        for (auto it = v.begin(); it != v.end(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            vals << it.value();
        }
        exec(QStringLiteral("INSERT INTO [REGISTRO DE VACACIONES] (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             vals);
    }
    VerificadorVacaciones::Opciones semana()
    {
        VerificadorVacaciones::Opciones o;
        o.inicio = kVaLunes;
        o.fin = kVaLunes.addDays(6);
        o.imprimir = verif::Todos;
        return o;
    }
};

} // namespace

TEST_P(VerifVacaciones, EntriesZeroDaysOrphansAndTotals)
{
    vacacion(1, 0, 3, 1, {{QStringLiteral("VAC_DIAS1"), 2}});
    vacacion(1, 5, 0);   // 0 days: its start date alone, not counted
    vacacion(99, 1, 2);  // employee gone: listed, the run goes on
    vacacion(4, 2, 1);
    vacacion(4, 20, 1);  // outside the period
    VerificadorVacaciones v;
    VerificadorVacaciones::Opciones o = semana();
    ASSERT_TRUE(v.imprimir(o, 0));
    pdf(QStringLiteral("vacaciones")); // read back as a clerk reads it
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    const QStringList lunes = l.filter(QStringLiteral("Lu 04-Mar-24"));
    ASSERT_EQ(lunes.size(), 1) << todo.toStdString();
    EXPECT_TRUE(lunes[0].contains(QStringLiteral("ALBA RUIZ ANA")));
    // Return: start + days + rest days inside; pay date.
    EXPECT_TRUE(lunes[0].contains(QStringLiteral("     3   08-Mar-24  11-Mar-24"))) << lunes[0].toStdString();
    EXPECT_FALSE(lunes[0].contains(QStringLiteral("Planta")));
    EXPECT_EQ(l.filter(QStringLiteral("09-Mar-24")).value(0).trimmed(), QStringLiteral("Sá 09-Mar-24"));
    const QStringList huerfano = l.filter(QStringLiteral("Empleado no encontrado"));
    ASSERT_EQ(huerfano.size(), 1) << todo.toStdString();
    EXPECT_TRUE(huerfano[0].startsWith(QStringLiteral("   0  0  0       99"))) << huerfano[0].toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("DIAZ MORA IVAN")).size(), 1);
    EXPECT_TRUE(l.filter(QStringLiteral("25-Mar-24")).isEmpty());
    // Each employee's days, then the totals of the listing.
    const QStringList totalDias = l.filter(QStringLiteral("Total días:"));
    ASSERT_EQ(totalDias.size(), 3) << todo.toStdString();
    EXPECT_EQ(totalDias[0].mid(78).trimmed(), QStringLiteral("3"));
    EXPECT_EQ(l.filter(QStringLiteral("Total vacaciones :3")).size(), 1) << todo.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("Empleados :3")).size(), 1);

    // "Impresión compacta": one day total at the end, over every row.
    o.compacta = true;
    ASSERT_TRUE(v.imprimir(o, 0));
    const QStringList compacta = con(QStringLiteral("Total días:"));
    ASSERT_EQ(compacta.size(), 1);
    EXPECT_EQ(compacta[0].mid(78).trimmed(), QStringLiteral("6"));
}

TEST_P(VerifVacaciones, SeniorityAndEntitlementOutsideTheStandardEdition)
{
    vacacion(1, 0, 3);
    vacacion(2, 1, 2);
    VerificadorVacaciones v;
    VerificadorVacaciones::Opciones o = semana();
    ASSERT_TRUE(v.imprimir(o, Insta::kEdicion5));
    pdf(QStringLiteral("vacaciones-antiguedad"));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_EQ(l.filter(QStringLiteral("Aniv.")).size(), 1) << todo.toStdString();
    // Hired 29-Feb-2020, terminated 10-Mar-2024: 4 years, 11 days since 29-Feb-2024; class 2 grants 12.
    const QStringList alba = l.filter(QStringLiteral("Lu 04-Mar-24"));
    ASSERT_EQ(alba.size(), 1);
    EXPECT_EQ(alba[0].mid(117).simplified(), QStringLiteral("4 11 12")) << alba[0].toStdString();
    // Recognised from 1-Mar-2019, terminated 4-Mar-2024: 5 years, 4 days; class 2 grants 14 (5th slot).
    const QStringList bravo = l.filter(QStringLiteral("Ma 05-Mar-24"));
    ASSERT_EQ(bravo.size(), 1);
    EXPECT_EQ(bravo[0].mid(117).simplified(), QStringLiteral("5 4 14")) << bravo[0].toStdString();
}

TEST_P(VerifVacaciones, DepartmentOrderAndWhoIsListed)
{
    for (long e : {1, 2, 3, 4, 5}) vacacion(e, 0, 1);
    vacacion(1, 2, 1);
    VerificadorVacaciones v;
    VerificadorVacaciones::Opciones o = semana();
    o.orden = verif::Departamental;
    ASSERT_TRUE(v.imprimir(o, 0));
    pdf(QStringLiteral("vacaciones-departamental")); // employee 1's second entry under the first
    const QString todo = lineas().join(QLatin1Char('\n'));
    // Cost centre 1: department 1 (employees 1 and 3, 3 lines), 2 (1), 12 (1); cost centre 2: 1.
    for (const char* t : {"Total Departamento 1: 3", "Total Departamento 2: 1", "Total Departamento 12: 1", "Total Centro de costo 1: 5",
                          "Total departamento 1:       1", "Total Centro de costo 2:    1", "Total Nómina 1:          6"})
        EXPECT_TRUE(todo.contains(QString::fromUtf8(t))) << t << "\n" << todo.toStdString();
    // Each employee's day total closes his lines: the group totals he ends come after it.
    const QStringList l = lineas();
    int grupos = 0;
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (!l[i].contains(QStringLiteral("Total Departamento")) && !l[i].contains(QStringLiteral("Total departamento"))) continue;
        ++grupos;
        qsizetype j = i - 1;
        while (j >= 0 && l[j].trimmed().isEmpty()) --j;
        EXPECT_TRUE(j >= 0 && l[j].contains(QString::fromUtf8("Total días:"))) << l[i].toStdString() << "\n" << todo.toStdString();
    }
    EXPECT_EQ(grupos, 4);
    EXPECT_EQ(l.filter(QString::fromUtf8("Total días:")).size(), 5);
    struct Caso {
        const char* nombre;
        int usuario, imprimir;
        int vacaciones;
    } casos[] = {{"active", 1, verif::Vigentes, 5}, {"terminated", 1, verif::Bajas, 1}, {"restricted user, the employee he may not modify listed", 3, verif::Todos, 3}};
    for (const Caso& c : casos) {
        sesion(c.usuario);
        o = semana();
        o.imprimir = c.imprimir;
        ASSERT_TRUE(v.imprimir(o, 0));
        EXPECT_EQ(v.vacaciones(), c.vacaciones) << c.nombre;
    }
}

TEST_P(VerifVacaciones, Edition751BucketsAndBalances)
{
    ConfigEmpresa().IP_ANIOVAC = 2024;
    exec(QStringLiteral("INSERT INTO [VACACIONES CONTROL] (ATRAB, IPYEAR, VPER1_ANT_SALDO, VPER2_ACT_SALDO, QNOR_SALDO, DECO_SALDO) VALUES "
                        "(1, 2024, 4, 7, 2, 1), (1, 2023, 99, 99, 99, 99)"));
    // Started before the period and ends after it; charged to two periods and the economic days.
    vacacion(1, -3, 12, 2, {{QStringLiteral("VAC_DIAS1"), 3}, {QStringLiteral("VAC_DIAS4"), 5}, {QStringLiteral("VAC_DIAS10"), 2},
                            {QStringLiteral("VAC_DOCTO"), QStringLiteral("OF-17")}});
    vacacion(4, 1, 2, 0, {{QStringLiteral("VAC_DIAS9"), 2}}); // no balances that year: zeros
    vacacion(5, 2, 1);                                        // every bucket at 0: no bucket line
    vacacion(99, 1, 2, 0, {{QStringLiteral("VAC_DIAS1"), 2}}); // employee gone: left out
    VerificadorVacaciones v;
    VerificadorVacaciones::Opciones o = semana();
    ASSERT_TRUE(v.imprimir(o, Insta::kEdicionZeltamora));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    const QStringList vac = l.filter(QStringLiteral("Vac: "));
    ASSERT_EQ(vac.size(), 1) << todo.toStdString();
    EXPECT_TRUE(vac[0].contains(QStringLiteral("ALBA RUIZ ANA")));
    EXPECT_TRUE(vac[0].contains(QStringLiteral("01/03/24 12/03/24    8    2     3     0     0     5 OF-17"))) << vac[0].toStdString();
    const int i = int(l.indexOf(vac[0]));
    EXPECT_EQ(l.value(i + 1).mid(62).simplified(), QStringLiteral("Sdo: 4 0 0 7")) << todo.toStdString();
    EXPECT_EQ(l.value(i + 2).mid(62, 24).trimmed(), QStringLiteral("DEco:"));
    EXPECT_EQ(l.value(i + 2).mid(86, 5).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(l.value(i + 3).mid(62).simplified(), QStringLiteral("Sdo: 1"));
    const QStringList qnor = l.filter(QStringLiteral("QNor:"));
    ASSERT_EQ(qnor.size(), 1);
    EXPECT_EQ(l.value(int(l.indexOf(qnor[0])) + 1).mid(62).simplified(), QStringLiteral("Sdo: 0"));
    EXPECT_EQ(l.filter(QStringLiteral("ESPINO LARA OSCAR")).size(), 1);
    EXPECT_TRUE(l.filter(QStringLiteral("Empleado no encontrado")).isEmpty());
    const QStringList total = l.filter(QStringLiteral("Total General : "));
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(total[0].simplified(), QStringLiteral("Total General : 3 12")) << total[0].toStdString();
}

TEST_P(VerifVacaciones, DepartmentOrderHeadsEachCostCentreAfterAnUncountedOne)
{
    // Employee 1 (cost centre 1, department 1) then 4 (2/1): the second cost centre starts with
    // the same department number. Neither an entry of 0 days nor edition 751 (which counts no
    // lines) may leave employee 4 under the first cost centre's header.
    struct Caso {
        const char* nombre;
        int edicion;
        double diasPrimero;
    } casos[] = {{"standard, first cost centre with an entry of 0 days", 0, 0}, {"edition 751", Insta::kEdicionZeltamora, 1}};
    for (const Caso& c : casos) {
        exec(QStringLiteral("DELETE FROM [REGISTRO DE VACACIONES]"));
        vacacion(1, 0, c.diasPrimero, 0, {{QStringLiteral("VAC_DIAS1"), c.diasPrimero}});
        vacacion(4, 0, 1, 0, {{QStringLiteral("VAC_DIAS1"), 1}});
        VerificadorVacaciones v;
        VerificadorVacaciones::Opciones o = semana();
        o.orden = verif::Departamental;
        ASSERT_TRUE(v.imprimir(o, c.edicion)) << c.nombre;
        const QStringList l = lineas();
        const std::string todo = l.join(QLatin1Char('\n')).toStdString();
        const QStringList h = l.filter(QStringLiteral("OFICINAS - VENTAS"));
        ASSERT_EQ(h.size(), 1) << c.nombre << "\n" << todo;
        EXPECT_LT(l.indexOf(l.filter(QStringLiteral("ALBA RUIZ ANA")).value(0)), l.indexOf(h[0])) << c.nombre << "\n" << todo;
        EXPECT_LT(l.indexOf(h[0]), l.indexOf(l.filter(QStringLiteral("DIAZ MORA IVAN")).value(0))) << c.nombre << "\n" << todo;
    }
}

KV_DB_TEST_SUITE(VerifVacaciones);
