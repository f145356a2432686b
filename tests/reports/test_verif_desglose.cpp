// The departmental breakdown verifier (REP_DESGLOSEDEPTOS): lines beside the day row's shift, the
// one-day and range conditions, the summary per charged cost centre and department, the boxes
// written back and the user's rights.
#include "test_verif_fixture.h"

#include "reports/verification/VerificadorDesglose.h"

#include <QRegularExpression>

using kv::reports::VerificadorDesglose;
namespace verif = kv::reports::verif;

namespace {

// Monday from which the breakdown dates and the report range are counted.
const QDate kDgLunes(2026, 3, 2);

class VerifDesglose : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
        // Cost centre 3 has no employees in the company of the fixture. It only receives charges,
        // which keeps the charged department apart from the employee's own in the results.
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, CSUPERVI) VALUES "
                            "('03', 1, 'TALLER', 'SSS'), ('03 01', 2, 'PINTURA', 'SSS'), ('03 02', 2, 'SOLDADURA', 'SSS')"));
    }
    // Unlike the date, the period is fixed at 10, and cons is independent of the day. concepto
    // comes last to have a default but is bound second, after the employee.
    void desglose(long e, int dia, int cons, int cc, int dep, double horas, double extras = 0, int concepto = 1)
    {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESGLOSE DEPARTAMENTO] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, AINICIO, ACCTO, ADEP, "
                            "HORAS, HORASEXTRAS, COMENTARIO) VALUES (2026, 1, 10, ?, ?, ?, ?, ?, ?, ?, ?, 'APOYO')"),
             {qlonglong(e), concepto, cons, Sql::fechaParam(kDgLunes.addDays(dia)), cc, dep, horas, extras});
    }
    VerificadorDesglose::Opciones semana()
    {
        VerificadorDesglose::Opciones o;
        o.inicio = kDgLunes;
        o.fin = kDgLunes.addDays(6);
        return o;
    }
};

} // namespace

TEST_P(VerifDesglose, LinesAndSummary)
{
    desglose(1, 0, 1, 3, 1, 2);
    desglose(1, 1, 2, 3, 2, 4, 1);
    desglose(2, 1, 1, 3, 1, 1.5);
    // Wednesday 11 March. It carries period 10 like the others, so its date is what leaves it out.
    desglose(2, 9, 2, 3, 1, 8); // outside the range
    VerificadorDesglose v;
    VerificadorDesglose::Opciones o = semana();
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_EQ(v.lineas(), 3) << todo.toStdString();
    // No day row: an empty shift and no time worked.
    const QStringList lunes = l.filter(QRegularExpression(QStringLiteral("^\\s+02-Mar-26")));
    ASSERT_EQ(lunes.size(), 1) << todo.toStdString();
    // After the date come the time worked, the hours charged, the extra hours and the charged
    // department. The empty shift vanishes when the spaces are collapsed.
    EXPECT_EQ(lunes[0].mid(30).simplified(), QStringLiteral("02-Mar-26 0.00 2.00 0.00 03 01 APOYO")) << lunes[0].toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("Total General : 3")).size(), 1);
    const int r = int(l.indexOf(l.filter(QStringLiteral("R E S U M E N:")).value(0)));
    ASSERT_GT(r, 0) << todo.toStdString();
    // 2 hours of employee 1 plus 1.5 of employee 2. A total of zero extra hours is left blank
    // here, while the detail line prints 0.00.
    EXPECT_EQ(l.value(r + 1).simplified(), QStringLiteral("03 01 TALLER - PINTURA 3.50"));
    EXPECT_EQ(l.value(r + 2).simplified(), QStringLiteral("03 02 TALLER - SOLDADURA 4.00 1.00"));

    // One day: the equality form; no lines, no summary.
    o.inicio = o.fin = kDgLunes.addDays(1);
    ASSERT_TRUE(v.imprimir(o));
    // Tuesday's two lines, one for each employee.
    EXPECT_EQ(v.lineas(), 2);
    o.inicio = o.fin = kDgLunes.addDays(5);
    // A day without rows is still a successful print, not an error.
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(v.lineas(), 0);
    EXPECT_TRUE(con(QStringLiteral("R E S U M E N")).isEmpty());
}

TEST_P(VerifDesglose, BoxesAndRights)
{
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 2 WHERE NTRAB IN (1, 2)"));
    desglose(1, 0, 1, 3, 1, 1, 0, 10);
    desglose(2, 0, 1, 3, 1, 1, 0, 12);
    desglose(4, 0, 1, 3, 1, 1, 0, 11);
    desglose(1, 1, 2, 3, 1, 1, 0, 20);
    VerificadorDesglose v;
    VerificadorDesglose::Opciones o = semana();
    o.clase = QStringLiteral("2");
    o.concepto = QStringLiteral("12-10");
    ASSERT_TRUE(v.imprimir(o));
    // Concepts 10 and 12 of employees 1 and 2. Concept 11 falls to the class, as employee 4 is not
    // in class 2, and concept 20 to the range.
    EXPECT_EQ(v.lineas(), 2);
    EXPECT_EQ(o.clase, QStringLiteral("2"));
    EXPECT_EQ(o.concepto, QStringLiteral("10-12"));
    EXPECT_EQ(o.documento, QString());
    sesion(3);
    o = semana();
    ASSERT_TRUE(v.imprimir(o));
    // Both are employee 1's, concepts 10 and 20. All the rows are charged to 03 01, so the rights
    // go by the employee's own department and not by the charged one.
    EXPECT_EQ(v.lineas(), 2) << lineas().join(QLatin1Char('\n')).toStdString();
}

TEST_P(VerifDesglose, DepartmentOrderHeadsEachDepartmentOfEachCostCentre)
{
    encabezadosDepartamentales([this](const std::vector<long>& empleados) {
        exec(QStringLiteral("DELETE FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO]"));
        // Every row is charged to the same department, yet the headers expected are those of the
        // employees' own departments. The delete above keeps the first case's rows out of the
        // second.
        for (long e : empleados) desglose(e, 0, 1, 3, 1, 1);
        VerificadorDesglose v;
        VerificadorDesglose::Opciones o = semana();
        o.orden = verif::Departamental;
        return v.imprimir(o);
    });
}

KV_DB_TEST_SUITE(VerifDesglose);
