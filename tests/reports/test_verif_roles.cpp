// The vacation roster report (REP_ROLESVAC): the roster years taken whole from the date boxes,
// each period's dates from its definition, missing definitions, rows whose employee is gone,
// excluded periods, the user's rights; the blank sheet's periods by hire month, class and years.
#include "test_verif_fixture.h"

#include "reports/verification/VerificadorRoles.h"

using kv::reports::VerificadorRoles;
namespace verif = kv::reports::verif;

// Checks how the blank sheet's two periods are worked out, how a roster's dates are looked up by
// key, and how the report prints both forms. The first test needs no database; the others start
// from the shared staff, one roster definition stored by SetUp and rows added with periodo(). The
// listing combines the two tables: an employee's row gives year, roster and key, and RolFechas()
// finds the dates in the definition.
TEST(VerifRolesVacios, PeriodsByHireMonthClassAndOption)
{
    // An even first period starts in March and the next falls in September. An odd one starts in
    // September and the next is March of the following year, unless ajustar is set, which brings 5
    // and 6 back to MAR/2024 and SEP/2024. Class 6 has no second period: 0 and an empty text.
    struct Caso {
        int mesAlta, p1, clase;
        bool ajustar;
        const char* f1;
        int p2;
        const char* f2;
    } casos[] = {
        {3, 4, 1, false, "MAR/2024", 5, "SEP/2024"},
        {3, 5, 1, false, "SEP/2024", 6, "MAR/2025"},
        {9, 5, 1, true, "MAR/2024", 6, "SEP/2024"},
        {3, 5, 1, true, "MAR/2024", 6, "SEP/2024"},
        {3, 4, 6, false, "MAR/2024", 0, ""},
    };
    for (const Caso& c : casos) {
        QString f1, f2;
        // Starts at -1 so that the 0 expected for class 6 must really be written by the call.
        int p2 = -1;
        VerificadorRoles::periodosVacios(QDate(2010, c.mesAlta, 17), 2024, c.p1, c.clase, c.ajustar, f1, p2, f2);
        EXPECT_EQ(f1, QString::fromLatin1(c.f1)) << c.mesAlta << " " << c.p1 << " " << c.clase;
        EXPECT_EQ(p2, c.p2);
        EXPECT_EQ(f2, QString::fromLatin1(c.f2));
    }
}

namespace {

class VerifRoles : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        // The base SetUp may have skipped or failed, and its return does not end this one, so the
        // inserts need their own check.
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
        // Puts all employees in class 2, the class of the definition below, so the missing dates
        // in the listing have other causes. The three texts reappear on the employee's line as "5
        // 3 12".
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 2, NDISP3 = '5', NDISP4 = '3', NDISP5 = '12'"));
        // Roster 7 of 2024 for payroll 1, class 2: end dates by years of service.
        exec(QStringLiteral("INSERT INTO [ROLES DE VACACIONES] (ROLYEAR, ROLTIPO, ROLCLASELABORAL, ROLNUMERO, ROLFECHAINICIO, ROLFECHAFIN1, "
                            "ROLFECHAFIN3, ROLFECHAFIN3COM, ROLFECHAFIN11) VALUES (2024, 1, 2, 7, ?, ?, ?, ?, ?)"),
             {Sql::fechaParam(QDate(2024, 4, 1)), Sql::fechaParam(QDate(2024, 4, 6)), Sql::fechaParam(QDate(2024, 4, 10)),
              Sql::fechaParam(QDate(2024, 4, 12)), Sql::fechaParam(QDate(2024, 4, 20))});
    }
    // tipo 1 prints as "D" and 2 as "P"; estatus 3 marks the period as excluded. The defaults
    // describe an ordinary period that is not excluded.
    void periodo(long e, int anio, int n, int clave, int rol, int tipo = 1, int complemento = 2, int estatus = 0)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (ROLEMPCVE, ROLYEAR, ROLPERIODOS, PERIODOCLAVE, PERIODOROL, "
                            "PERIODOTIPO, PERIODOCOMPLEMENTO, ROLESTATUS, ROLTIPONOMINA, ROLPERIODOPAGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 8)"),
             {qlonglong(e), anio, n, clave, rol, tipo, complemento, estatus});
    }
    // Takes full dates, as the report's boxes do, although the years alone decide which rosters
    // are listed.
    VerificadorRoles::Opciones anios(const QDate& del, const QDate& al)
    {
        VerificadorRoles::Opciones o;
        o.inicio = del;
        o.fin = al;
        o.imprimir = verif::Todos;
        return o;
    }
};

} // namespace

TEST_P(VerifRoles, DefinitionDates)
{
    // Key 3 picks the third end date, the 10th, or its complement column, the 12th. Key 14 falls
    // back on the column for 11, the 20th. Key 0 has a start but no end. A roster or class without
    // a definition leaves both dates empty.
    struct Caso {
        int rol, clase, clave;
        bool complemento;
        QDate inicio, fin;
    } casos[] = {
        {7, 2, 3, false, QDate(2024, 4, 1), QDate(2024, 4, 10)},
        {7, 2, 3, true, QDate(2024, 4, 1), QDate(2024, 4, 12)},
        {7, 2, 14, false, QDate(2024, 4, 1), QDate(2024, 4, 20)},
        {7, 2, 0, false, QDate(2024, 4, 1), QDate()},
        {8, 2, 3, false, QDate(), QDate()}, // no such roster
        {7, 3, 3, false, QDate(), QDate()}, // nor for that class
    };
    for (const Caso& c : casos) {
        QDate i, f;
        VerificadorRoles::RolFechas(c.rol, 2024, 1, c.clase, i, f, c.clave, c.complemento);
        EXPECT_EQ(i, c.inicio) << c.rol << " " << c.clase << " " << c.clave;
        // The end date may come back invalid or as the database's zero date; both are turned into
        // QDate() so that one expected value covers them.
        EXPECT_EQ(f.isValid() && !Sql::isZeroDate(f) ? f : QDate(), c.fin) << c.rol << " " << c.clase << " " << c.clave;
    }
}

TEST_P(VerifRoles, RosterYearsDatesAndWhoIsListed)
{
    periodo(1, 2024, 1, 3, 7);
    periodo(1, 2024, 2, 1, 7, 2);          // kind "P": no dates
    periodo(1, 2023, 1, 1, 90);            // roster 90: no dates
    periodo(1, 2022, 1, 1, 7);             // outside the years
    periodo(2, 2024, 1, 1, 8);             // definition missing: empty dates
    periodo(4, 2024, 1, 1, 7, 1, 2, 3);    // excluded
    periodo(99, 2024, 1, 1, 7);            // employee gone
    VerificadorRoles v;
    // The range ends on 1 March 2024, yet roster 7, which starts in April, must be listed: the
    // boxes stand for the whole of 2023 and 2024.
    VerificadorRoles::Opciones o = anios(QDate(2023, 6, 15), QDate(2024, 3, 1));
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    // Seven rows were inserted and the one of 2022 drops out. The excluded period and the missing
    // employee both count.
    EXPECT_EQ(v.lineas(), 6) << todo.toStdString();
    // Employee 1: 2023's roster 90 first, with the seniority texts; no dates for 90 nor for kind "P".
    const QStringList alba = l.filter(QStringLiteral("ALBA RUIZ ANA"));
    ASSERT_EQ(alba.size(), 1) << todo.toStdString();
    EXPECT_TRUE(alba[0].contains(QStringLiteral("5   3 12      0     8            1  D   90  No   No"))) << alba[0].toStdString();
    // Cuts the line seven characters after "No   No" starts, which is that text's length. If the
    // trimmed line is the same, no dates follow it.
    EXPECT_EQ(alba[0].trimmed(), alba[0].left(alba[0].indexOf(QStringLiteral("No   No")) + 7).trimmed());
    EXPECT_TRUE(l.filter(QStringLiteral("  1  P    7")).value(0).trimmed().endsWith(QStringLiteral("No   No")));
    // Key 3 of roster 7: the third end date; the definition of roster 8 is missing: no dates.
    EXPECT_EQ(l.filter(QStringLiteral("3  D    7  No   No  01/04/2024 10/04/2024")).size(), 1) << todo.toStdString();
    EXPECT_TRUE(l.filter(QStringLiteral("BRAVO SOTO LUIS")).value(0).trimmed().endsWith(QStringLiteral("1  D    8  No   No")));
    // Key 1 takes the first end date, 6 April. An excluded period keeps its dates and gets the
    // word after them.
    EXPECT_EQ(l.filter(QStringLiteral("01/04/2024 06/04/2024 Excluido")).size(), 1);
    EXPECT_EQ(l.filter(QStringLiteral("Empleado no encontrado")).size(), 1);
    EXPECT_TRUE(l.filter(QStringLiteral("2022")).filter(QStringLiteral("/2022")).isEmpty());

    o.ignorarExcluidos = true;
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_TRUE(con(QStringLiteral("Excluido")).isEmpty());
    // Leaving out the excluded period of employee 4 takes the count from 6 to 5.
    EXPECT_EQ(v.lineas(), 5);

    // The restricted user: cost centre 1, department 1, not employee 3.
    sesion(3);
    o = anios(QDate(2024, 1, 1), QDate(2024, 12, 31));
    o.depto = QStringLiteral("10");
    o.cuentaDepto = QStringLiteral("01 01");
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(o.depto, QStringLiteral("10,1"));
    // The two rows of 2024 that belong to employee 1. The second part of cuentaDepto, 1, was added
    // to the box beside 10, which is what lets his department through.
    EXPECT_EQ(v.lineas(), 2) << lineas().join(QLatin1Char('\n')).toStdString();
}

TEST_P(VerifRoles, BlankSheetSecondLine)
{
    // Sets the roster year that the blank sheet's periods are worked out from.
    ConfigEmpresa().VACROLYEAR = 2024;
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NFECA = ?, NDISP1 = '3', NDISP2 = '0'"), {Sql::fechaParam(QDate(2005, 3, 8))});
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP3 = '19' WHERE NTRAB = 1"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP3 = '22' WHERE NTRAB = 2"));
    // Same NDISP3 as employee 2 but class 5, so the class alone explains why this employee gets no
    // second line.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP3 = '22', NCL = 5 WHERE NTRAB = 4"));
    VerificadorRoles v;
    VerificadorRoles::Opciones o = anios(QDate(2024, 1, 1), QDate(2024, 12, 31));
    o.formatoVacio = true;
    o.empleado = QStringLiteral("1,2,4");
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    // Counts employees, not printed lines: the two second lines checked below do not add to it.
    EXPECT_EQ(v.lineas(), 3);
    EXPECT_EQ(l.filter(QStringLiteral("Calendario vacacional del 01/01/2024 al 31/12/2024")).size(), 1) << todo.toStdString();
    // P1 = 4 (even): March and September of the roster year.
    EXPECT_TRUE(l.filter(QStringLiteral("ALBA RUIZ ANA")).value(0).contains(QStringLiteral("MAR/2024   5 SEP/2024"))) << todo.toStdString();
    const QStringList marzo = l.filter(QStringLiteral("Marzo"));
    ASSERT_EQ(marzo.size(), 2) << todo.toStdString(); // class 5: no second line
    // simplified() reduces runs of blanks to one, so the order of the values is checked and not
    // their exact columns.
    EXPECT_TRUE(marzo[0].simplified().startsWith(QStringLiteral("0 220Marzo")));
    EXPECT_TRUE(marzo[1].simplified().startsWith(QStringLiteral("222 223Marzo")));
}

KV_DB_TEST_SUITE(VerifRoles);
