// The permits verifier (REP_PERMISOS): the "Mostrar" checks, the lines per employee and day, the
// kinds and their counts per department, cost centre and payroll, the partial absences, rows
// whose employee is gone, the filters made while reading, the user's rights and "Cancelar".
#include "test_verif_fixture.h"

#include "reports/verification/VerificadorPermisos.h"

#include <QTimer>

using kv::reports::VerificadorPermisos;
namespace verif = kv::reports::verif;

// Checks the rules for the "Mostrar" boxes without a database, then prints the permits report from
// inserted rows and compares lines, counts and return dates. The fixture loads the shared staff
// with plantilla(), permiso() adds rows counted from a Monday, and semana() gives the options a
// test then changes. imprimir() also writes back to those options, as the department box shows.
// empleados() turns printed lines into employee numbers for the filter tests.
TEST(VerifPermisosMostrar, ClickRulesAndTitle)
{
    struct Caso {
        const char* nombre;
        // Positions 0 to 3 are without pay, with pay, sanctions and partial absences. The clicked
        // one has already been flipped here, so marcaMostrar() sees the new state and corrects it.
        std::array<bool, 4> antes; // after the click flipped the member
        int n;
        std::array<bool, 4> despues;
        const char* titulo;
    };
    // Unchecking the only box left gives four false values, and the clicked box n is put back:
    // with n = 3 that is partial absences. Clicking 1 while 3 is on clears 3. The title joins the
    // checked names with "/" in position order.
    const Caso casos[] = {
        {"partial absences exclude the others", {true, true, true, true}, 3, {false, false, false, true}, "Faltas parciales"},
        {"another member clears partial absences", {false, true, false, true}, 1, {false, true, false, false}, "Permisos CG"},
        {"the last member stays checked", {false, false, false, false}, 3, {false, false, false, true}, "Faltas parciales"},
        {"the last of the three stays checked", {false, false, false, false}, 2, {false, false, true, false}, "Sanciones"},
        {"with pay and sanctions", {false, true, true, false}, 0, {false, true, true, false}, "Permisos CG/Sanciones"},
        {"all three", {true, true, true, false}, 0, {true, true, true, false}, "Permisos SG/Permisos CG/Sanciones"},
    };
    for (const Caso& c : casos) {
        VerificadorPermisos::Opciones o;
        for (int i = 0; i < 4; ++i) o.mostrar[i] = c.antes[size_t(i)];
        VerificadorPermisos::marcaMostrar(o, c.n);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(o.mostrar[i], c.despues[size_t(i)]) << c.nombre << " member " << i;
        EXPECT_EQ(o.titulo, QStringLiteral("Reporte de captura de ") + QString::fromUtf8(c.titulo)) << c.nombre;
    }
}

namespace {

const QDate kVpLunes(2026, 3, 2);

class VerifPermisos : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        // If the base SetUp skipped or failed, plantilla() must not run, because returning from
        // the base does not stop this function.
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
    }
    // tipo is 1 for without pay, 2 for with pay and 3 for a sanction. dias sets the return date
    // printed on the line: the permit's day plus that number of days.
    void permiso(long e, int dia, int tipo, int dias)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_DIAS) VALUES (?, ?, ?, ?)"),
             {qlonglong(e), Sql::fechaParam(kVpLunes.addDays(dia)), tipo, dias});
    }
    VerificadorPermisos::Opciones semana()
    {
        VerificadorPermisos::Opciones o;
        o.inicio = kVpLunes;
        o.fin = kVpLunes.addDays(6);
        o.imprimir = verif::Todos;
        return o;
    }
    // The employee numbers of the employee lines, in printed order.
    QList<long> empleados(const QStringList& l)
    {
        QList<long> n;
        for (const QString& s : l) {
            // Lines too short to hold the number column are passed over, and so is the column
            // heading.
            if (s.size() < 22 || s.startsWith(QStringLiteral("NOMI"))) continue;
            bool ok = false;
            // The employee number sits in the ten columns from 12, after three numbers of four
            // columns. Headings and totals have other text there, so toLong() fails and the line
            // is not counted.
            const long e = s.mid(12, 10).trimmed().toLong(&ok);
            // A space is also required in the text from column 24 on, as a name has, so a line
            // with nothing but a number in that column is left out.
            if (ok && s.mid(24).contains(QLatin1Char(' '))) n << e;
        }
        return n;
    }
};

} // namespace

TEST_P(VerifPermisos, OneLinePerDayWithItsKindsAndEndCounts)
{
    permiso(1, 0, 2, 1); // with pay and a sanction on Monday: one line
    permiso(1, 0, 3, 2);
    permiso(1, 2, 1, 3); // without pay on Wednesday
    // Monday plus 9 is 11 March, beyond the Sunday 8 March that ends the period; the filter on
    // "11-Mar-26" further down relies on this.
    permiso(1, 9, 1, 1); // outside the week
    permiso(99, 1, 3, 1); // employee gone
    VerificadorPermisos v;
    VerificadorPermisos::Opciones o = semana();
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QStringList lunes = l.filter(QStringLiteral("Lu 02-Mar-26"));
    ASSERT_EQ(lunes.size(), 1) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lunes[0].contains(QStringLiteral("1 CG")) || lunes[0].contains(QStringLiteral(" CG"))) << lunes[0].toStdString();
    // Return dates are start plus days: 2 March plus 1 is the 3rd for the permit with pay, and
    // plus 2 is the 4th for the sanction. Both stand on the same Monday line.
    EXPECT_TRUE(lunes[0].contains(QStringLiteral("03-Mar-26"))) << "with-pay return";
    EXPECT_TRUE(lunes[0].contains(QStringLiteral("04-Mar-26"))) << "sanction return";
    const QStringList miercoles = l.filter(QStringLiteral("Mi 04-Mar-26"));
    ASSERT_EQ(miercoles.size(), 1);
    EXPECT_TRUE(miercoles[0].contains(QStringLiteral("SG")));
    // Wednesday 4 March plus 3 days.
    EXPECT_TRUE(miercoles[0].contains(QStringLiteral("07-Mar-26")));
    EXPECT_TRUE(l.filter(QStringLiteral("11-Mar-26")).isEmpty());
    // The row whose employee is gone: zeros, its texts.
    const QStringList huerfano = l.filter(QStringLiteral("Empleado no encontrado"));
    ASSERT_EQ(huerfano.size(), 1);
    EXPECT_TRUE(huerfano[0].startsWith(QStringLiteral("   0   0   0        99"))) << huerfano[0].toStdString();
    EXPECT_TRUE(huerfano[0].contains(QStringLiteral("No existe empleado")));
    EXPECT_EQ(con(QStringLiteral("ALBA RUIZ ANA")).size(), 1);
    // Employee 1 and the missing 99 count as one each; rows and days do not matter here.
    EXPECT_EQ(v.empleados(), 2);
    // The counts are of rows, not days. The two sanctions last 2 and 1 days but count 2, and the
    // permit without pay lasts 3 days but counts 1. The row outside the week adds nothing.
    struct Total {
        const char* etiqueta;
        int cuenta;
    } totales[] = {{"Permisos sin goce  :", 1}, {"Permisos con goce  :", 1}, {"Sanción            :", 2}, {"Empleados          :", 2}};
    for (const Total& t : totales) {
        const QStringList x = con(QString::fromUtf8(t.etiqueta));
        ASSERT_EQ(x.size(), 1) << t.etiqueta;
        EXPECT_EQ(x[0].mid(49).trimmed().toInt(), t.cuenta) << x[0].toStdString();
    }
    // Only sanctions.
    o.mostrar[0] = o.mostrar[1] = false;
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_TRUE(con(QStringLiteral("Mi 04-Mar-26")).isEmpty());
    EXPECT_TRUE(con(QStringLiteral("Permisos con goce")).isEmpty());
    EXPECT_EQ(con(QStringLiteral("Sanción            :")).value(0).mid(49).trimmed(), QStringLiteral("2"));
}

TEST_P(VerifPermisos, StatusAdditionalDataDepartmentBoxAndRights)
{
    // One permit without pay per employee, all on Tuesday, so a difference between the lists can
    // come from nothing but the filters and rights.
    for (long e : {1, 2, 3, 4, 5}) permiso(e, 1, 1, 1);
    permiso(77, 1, 1, 1); // employee gone
    struct Caso {
        const char* nombre;
        int usuario;
        int imprimir;
        int adicional1;
        const char* depto;
        const char* cuenta;
        QList<long> listados;
        const char* deptoDespues;
    };
    // In the fifth case the box holds 12 and cuentaDepto "01 02" contributes its second part, 2,
    // so departments 12 and 2 are listed and the box becomes "12,2". In the sixth, 12 is already
    // there: nothing is added, but the space after the comma goes. Row 77 passes both status
    // filters and is dropped by the additional data, the departments and the restricted user.
    const Caso casos[] = {
        {"all", 1, verif::Todos, 0, "", "", {1, 2, 3, 4, 5, 77}, ""},
        {"active: the row without employee passes", 1, verif::Vigentes, 0, "", "", {1, 2, 4, 5, 77}, ""},
        {"terminated: the row without employee passes", 1, verif::Bajas, 0, "", "", {3, 77}, ""},
        {"additional data 3 is 0003, not 0030", 1, verif::Todos, 3, "", "", {1}, ""},
        {"the box's department 2 beside 12 is added", 1, verif::Todos, 0, "12", "01 02", {2, 5}, "12,2"},
        {"a department already in the box", 1, verif::Todos, 0, "2, 12", "01 12", {2, 5}, "2,12"},
        {"restricted user: cost centre 1 dep. 1, payroll 1, employee 3 (he may not modify him) listed", 3, verif::Todos, 0, "", "", {1, 3}, ""},
    };
    for (const Caso& c : casos) {
        sesion(c.usuario);
        VerificadorPermisos v;
        VerificadorPermisos::Opciones o = semana();
        o.imprimir = c.imprimir;
        o.adicional1 = c.adicional1;
        o.depto = QString::fromLatin1(c.depto);
        o.cuentaDepto = QString::fromLatin1(c.cuenta);
        ASSERT_TRUE(v.imprimir(o)) << c.nombre;
        QList<long> esperados = c.listados;
        // The lists are compared in printed order, so a change of sort order fails here too.
        EXPECT_EQ(empleados(lineas()), esperados) << c.nombre << "\n" << lineas().join(QLatin1Char('\n')).toStdString();
        // imprimir() changes the options it is given, which is why o is built anew for each case.
        EXPECT_EQ(o.depto, QString::fromLatin1(c.deptoDespues)) << c.nombre;
    }
}

TEST_P(VerifPermisos, DepartmentOrderTotals)
{
    // Payroll 1: cost centre 1 with departments 1 and 2 (2 sanctions), cost centre 2 with one
    // department (3 sanctions).
    permiso(1, 0, 3, 1);
    permiso(2, 0, 3, 1);
    permiso(4, 0, 3, 1);
    permiso(4, 1, 3, 1);
    permiso(4, 2, 3, 1);
    permiso(4, 3, 2, 1);
    VerificadorPermisos v;
    VerificadorPermisos::Opciones o = semana();
    o.orden = verif::Departamental;
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    // Three departments have rows: 1 and 2 of cost centre 1, and the one of cost centre 2.
    EXPECT_EQ(l.filter(QStringLiteral("Total Departamento")).size(), 3) << todo.toStdString();
    // Cost centre 1 had two department headers, cost centre 2 only one.
    const QStringList cc = l.filter(QStringLiteral("Total Centro de cost"));
    ASSERT_EQ(cc.size(), 1) << todo.toStdString();
    // The 1 names the cost centre. It is not a count of sanctions, since those are 2 there.
    EXPECT_EQ(cc[0].mid(50).trimmed(), QStringLiteral("1"));
    const QStringList nom = l.filter(QStringLiteral("Total Nómina"));
    ASSERT_EQ(nom.size(), 1) << todo.toStdString();
    const int i = int(l.indexOf(nom[0]));
    // The payroll total counts the kinds of both cost centres.
    EXPECT_EQ(l.value(i + 1).trimmed(), QStringLiteral("Permisos con goce   :   1")) << todo.toStdString();
    EXPECT_EQ(l.value(i + 2).trimmed(), QStringLiteral("Sanción              :   5")) << todo.toStdString();
    // Departmental order closes with the payroll total and does not add the end totals of the
    // plain listing.
    EXPECT_TRUE(l.filter(QStringLiteral("Empleados          :")).isEmpty());
    EXPECT_EQ(l.filter(QStringLiteral("PLANTA - A")).size(), 1);
    EXPECT_EQ(l.filter(QStringLiteral("OFICINAS - VENTAS")).size(), 1);
}

TEST_P(VerifPermisos, PartialAbsencesListEachRowAndCountNothing)
{
    exec(QStringLiteral("INSERT INTO [REGISTRO FALTAS PARCIALES] (REG_EMPCVE, REG_FECHA, REG_DEPARTAMENTO, REG_DIAS, REG_TIPO) VALUES "
                        "(1, ?, 'PINTURA', 0.5, 'J'), (1, ?, 'SOLDADURA', 2, 'I'), (88, ?, 'PINTURA', 1, 'I')"),
         {Sql::fechaParam(kVpLunes), Sql::fechaParam(kVpLunes.addDays(1)), Sql::fechaParam(kVpLunes)});
    // A sanction on the same Monday as a partial absence; it must not appear once partial absences
    // are the kind shown.
    permiso(1, 0, 3, 1);
    VerificadorPermisos v;
    VerificadorPermisos::Opciones o = semana();
    VerificadorPermisos::marcaMostrar(o, 3);
    // marcaMostrar() expects the state after the click, so the box is set first and the call then
    // clears the other three.
    o.mostrar[3] = true;
    VerificadorPermisos::marcaMostrar(o, 3);
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_EQ(l.filter(QStringLiteral("Justificada")).size(), 1) << todo.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("Injustificada")).size(), 2);
    EXPECT_TRUE(l.filter(QStringLiteral("PINTURA")).value(0).contains(QStringLiteral("0.5")));
    // Tuesday 3 March plus 2 days returns on the 5th.
    EXPECT_EQ(l.filter(QStringLiteral("SOLDADURA")).value(0).contains(QStringLiteral("05-Mar-26")), true) << todo.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("Empleado no encontrado")).size(), 1);
    EXPECT_FALSE(todo.contains(QStringLiteral("Empleados"))) << "no end totals";
    EXPECT_FALSE(todo.contains(QStringLiteral("Sanción")));
}

TEST_P(VerifPermisos, RefusalsPrintNothingAndCancelStopsTheRun)
{
    permiso(1, 0, 1, 1);
    permiso(2, 0, 1, 1);
    VerificadorPermisos v;
    VerificadorPermisos::Opciones o = semana();
    // The start becomes Monday 9 March, one day after the end.
    o.inicio = o.fin.addDays(1);
    EXPECT_FALSE(v.imprimir(o));
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."));
    o = semana();
    o.empleado = QStringLiteral("1; DROP");
    EXPECT_FALSE(v.imprimir(o));
    // Prompts accumulate over the test, so the second refusal is at index 1.
    EXPECT_TRUE(boxes().prompts().value(1).contains(QStringLiteral("No. de empleado")));

    // "Cancelar" pressed while the first row is read: the document is still handed over.
    o = semana();
    // A zero timer fires when events are next processed, not here, so the cancellation arrives
    // while imprimir() is running. The run depends on handling events between rows; without that
    // it would count both employees.
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    // A cancelled run still returns true, unlike the refusals above, which return false.
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_EQ(v.empleados(), 0);
    // The next run starts clear.
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(v.empleados(), 2);
    EXPECT_TRUE(pdf(QStringLiteral("permisos")).contains(QStringLiteral("BRAVO SOTO LUIS")));
}

TEST_P(VerifPermisos, PartialAbsencesHeadingPerCostCentreAndDepartment)
{
    // Employee 1 in cost centre 1, department 1; employee 4 in department 1 of cost centre 2.
    exec(QStringLiteral("INSERT INTO [REGISTRO FALTAS PARCIALES] (REG_EMPCVE, REG_FECHA, REG_DEPARTAMENTO, REG_DIAS, REG_TIPO) VALUES "
                        "(1, ?, 'PINTURA', 1, 'J'), (4, ?, 'PINTURA', 1, 'I')"),
         {Sql::fechaParam(kVpLunes), Sql::fechaParam(kVpLunes)});
    VerificadorPermisos v;
    VerificadorPermisos::Opciones o = semana();
    // The box is set before the call so that the other kinds are cleared and the report lists
    // partial absences alone.
    o.mostrar[3] = true;
    VerificadorPermisos::marcaMostrar(o, 3);
    o.orden = verif::Departamental;
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    // Both employees are in a department numbered 1, so the second heading appears only if the
    // cost centre is compared as well.
    EXPECT_EQ(l.filter(QStringLiteral("PLANTA - A")).size(), 1) << todo.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("OFICINAS - VENTAS")).size(), 1) << todo.toStdString();
}

KV_DB_TEST_SUITE(VerifPermisos);
