// The pre-payroll movements verifier (REP_CAPMOVTOS): the movements of the periods that hold the
// dates, one line each under its employee with its comment, the count and the units per concept,
// the selection boxes written back and the user's rights.
#include "test_verif_fixture.h"

#include "reports/verification/VerificadorMovimientosPrenomina.h"

using kv::reports::VerificadorMovimientosPrenomina;
namespace verif = kv::reports::verif;

namespace {

// Monday of period 10. The period limits, the movement dates and the report range are all day
// offsets from it, so moving it also changes the dates the tests expect as text, such as Ma
// 03-Mar-26.
const QDate kCmLunes(2026, 3, 2);

class VerifCapMov : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked again before any insert runs.
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
        // Only concepts 5 and 7 get a name. The tests also use concepts such as 9 that stay out of
        // the catalogue on purpose.
        exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE) VALUES (5, 'HORAS DOBLES'), (7, 'BONO')"));
        // Two adjoining weeks: period 10 runs from 2 to 8 March and period 11 from 9 to 15 March.
        exec(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO, IPNO, IPYEAR, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 2026, 'S10', ?, ?), "
                            "(1, 11, 2026, 'S11', ?, ?)"),
             {Sql::fechaParam(kCmLunes), Sql::fechaParam(kCmLunes.addDays(6)), Sql::fechaParam(kCmLunes.addDays(7)),
              Sql::fechaParam(kCmLunes.addDays(13))});
    }
    // cons serves twice, as the sequence number and as the day offset from Monday: 1 gives Tuesday
    // 3 March. The period number is passed apart and need not agree with that date.
    void movimiento(long e, int no, int concepto, int cons, double unidades, const QString& comentario = QString(), long docto = 0)
    {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, AUNSA, AINICIO, COMENTARIO, "
                            "DOCUMENTO, AMUSUARIO) VALUES (2026, 1, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
             {no, qlonglong(e), concepto, cons, unidades, Sql::fechaParam(kCmLunes.addDays(cons)), comentario, qlonglong(docto)});
    }
    VerificadorMovimientosPrenomina::Opciones semana()
    {
        VerificadorMovimientosPrenomina::Opciones o;
        // Tuesday and Wednesday only, strictly inside period 10, so a listed movement of another
        // day shows that the whole period was taken.
        o.inicio = kCmLunes.addDays(1);
        o.fin = kCmLunes.addDays(2);
        o.imprimir = verif::Todos;
        return o;
    }
};

} // namespace

TEST_P(VerifCapMov, LinesCountAndSummary)
{
    movimiento(1, 10, 5, 1, 2.5, QStringLiteral("AUTORIZADO POR GERENCIA"));
    movimiento(1, 10, 5, 2, 3);
    // Dated Thursday 5 March, after the range ends, yet counted because its period holds the
    // dates.
    movimiento(1, 10, 7, 3, 1);
    movimiento(2, 10, 9, 1, 4);  // concept missing from the catalogue
    // Its date, 3 March, lies in the range; period 11 alone keeps it out of the count and of the
    // 5.50 units.
    movimiento(2, 11, 5, 1, 8);  // next period
    movimiento(77, 10, 7, 1, 1); // employee gone
    VerificadorMovimientosPrenomina v;
    VerificadorMovimientosPrenomina::Opciones o = semana();
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_EQ(v.movimientos(), 5) << todo.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("ALBA RUIZ ANA")).size(), 1);
    EXPECT_EQ(l.filter(QStringLiteral("HORAS DOBLES")).size(), 3) << todo.toStdString(); // two lines and the summary
    const int com = int(l.indexOf(l.filter(QStringLiteral("Com: AUTORIZADO POR GERENCIA")).value(0)));
    ASSERT_GT(com, 0) << todo.toStdString();
    // The comment goes on a line of its own under its movement, so the line before it is the
    // Tuesday one.
    EXPECT_TRUE(l.value(com - 1).contains(QStringLiteral("Ma 03-Mar-26")));
    // The movement after a comment stands in its columns, like the one above it.
    EXPECT_EQ(l.value(com + 1).indexOf(QStringLiteral("HORAS DOBLES")), l.value(com - 1).indexOf(QStringLiteral("HORAS DOBLES")))
        << todo.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("Empleado no encontrado")).size(), 1);
    EXPECT_EQ(l.filter(QStringLiteral("Total General : 5")).size(), 1);
    const int resumen = int(l.indexOf(l.filter(QStringLiteral("Resumen")).value(0)));
    ASSERT_GT(resumen, 0);
    // The first concept shares its line with the Resumen label, hence the cut at column 60; 2.5 +
    // 3 gives 5.50. The later concepts have lines of their own.
    EXPECT_EQ(l.value(resumen).mid(60).simplified(), QStringLiteral("5 HORAS DOBLES 5.50"));
    // One unit of employee 1 and one of the missing employee 77: a movement without an employee
    // still adds to the summary.
    EXPECT_EQ(l.value(resumen + 1).simplified(), QStringLiteral("7 BONO 2.00"));
    // Without a catalogue name the concept keeps its number and units.
    EXPECT_EQ(l.value(resumen + 2).simplified(), QStringLiteral("9 4.00"));
    EXPECT_TRUE(pdf(QStringLiteral("capmov")).contains(QStringLiteral("Total General : 5")));
}

TEST_P(VerifCapMov, BoxesRightsAndNoPeriod)
{
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 2 WHERE NTRAB IN (1, 2)"));
    movimiento(1, 10, 5, 1, 1, QString(), 44);
    movimiento(1, 10, 11, 2, 1);
    movimiento(2, 10, 12, 1, 1);
    movimiento(4, 10, 10, 1, 1);
    VerificadorMovimientosPrenomina v;
    VerificadorMovimientosPrenomina::Opciones o = semana();
    o.clase = QStringLiteral("2");
    // Typed backwards to see the range put in order. With class 2 it leaves concepts 11 and 12;
    // concept 5 is out of range and employee 4's concept 10 is of another class.
    o.concepto = QStringLiteral("12-10");
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(v.movimientos(), 2);
    EXPECT_EQ(o.clase, QStringLiteral("2"));
    EXPECT_EQ(o.concepto, QStringLiteral("10-12"));
    EXPECT_EQ(o.documento, QString());
    // imprimir writes into the options it is given, so each run starts from fresh ones and the
    // earlier class and concept don't narrow it.
    o = semana();
    o.documento = QStringLiteral("44");
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(v.movimientos(), 1);
    sesion(3);
    o = semana();
    ASSERT_TRUE(v.imprimir(o));
    // Employee 1's two movements; employees 2 and 4 belong to departments this user doesn't see.
    EXPECT_EQ(v.movimientos(), 2) << lineas().join(QLatin1Char('\n')).toStdString();
    sesion(1);
    o = semana();
    // No period holds 1 June: the report still succeeds, with nothing counted.
    o.inicio = o.fin = QDate(2026, 6, 1);
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(v.movimientos(), 0);
}

TEST_P(VerifCapMov, DepartmentOrderHeadsEachDepartmentOfEachCostCentre)
{
    encabezadosDepartamentales([this](const std::vector<long>& empleados) {
        // The helper calls this once per case. A row of employee 2 left from the first case would
        // come between 1 and 4 and hide the change of cost centre with the same department number.
        exec(QStringLiteral("DELETE FROM [MOVIMIENTOS PRENOMINA]"));
        for (long e : empleados) movimiento(e, 10, 5, 1, 1);
        VerificadorMovimientosPrenomina v;
        VerificadorMovimientosPrenomina::Opciones o = semana();
        o.orden = verif::Departamental;
        return v.imprimir(o);
    });
}

KV_DB_TEST_SUITE(VerifCapMov);
