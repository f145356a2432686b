// The employee's concept table: merging consecutive days, the concept filter and comments, the
// final sort and merge, the run's grand totals, and the two overtime roundings.
#include "core/Insta.h"
#include "payroll/prenomina/ConceptosPrenomina.h"

#include <gtest/gtest.h>

namespace prenomina_conceptos {

using kv::payroll::AjustesConceptos;
using kv::payroll::ConceptosPrenomina;

const QDate kD(2026, 3, 2);

// "concept:units:amount:ddMM:days" of every row.
QString resumen(const ConceptosPrenomina& t)
{
    // A row without a valid date prints an empty fourth field, which leaves two colons together,
    // as in 18:1:10::1.
    QStringList l;
    for (const auto& f : t.filas())
        l << QStringLiteral("%1:%2:%3:%4:%5").arg(f.Concepto).arg(f.Unidades).arg(f.Importe).arg(f.Fecha.toString(QStringLiteral("ddMM"))).arg(f.Dias);
    return l.join(QLatin1Char(' '));
}

// Reports every concept by day, so rows keep their dates. With default settings the date is
// dropped, and the tests on consecutive days would have nothing to compare.
AjustesConceptos porDia(int comedor = 0)
{
    AjustesConceptos a;
    a.conceptoComedor = comedor;
    a.reportaPorDia = [](int) { return true; };
    return a;
}

// The amount is ten times the units, so a merge that adds one and forgets the other shows up in
// the summary.
void agrega(ConceptosPrenomina& t, int c, double u, const QDate& f, bool acumular = true, int ccto = 1, int depto = 2)
{
    t.AgregaConcepto(c, u, u * 10, QString(), 0, ccto, depto, f, acumular, false, false, 0, 1, QString(), QString(), QString());
}

TEST(PrenominaConceptos, AcumulaDiasSeguidos)
{
    ConceptosPrenomina t(porDia());
    // Set before the rows are added, because each row takes the payroll number current at that
    // moment; the check on 1101 below relies on it.
    t.empleado(1101);
    agrega(t, 20, 1, kD);
    agrega(t, 20, 1, kD.addDays(1));
    agrega(t, 21, 1, kD);
    agrega(t, 21, 1, kD.addDays(2)); // a gap: a row of its own
    agrega(t, 21, 1, kD.addDays(3)); // extends the second row, not the first
    agrega(t, 22, 1, kD);
    agrega(t, 22, 1, kD.addDays(1), false); // not asked to merge
    // A merged row keeps the first date of its stretch and counts its days. Concept 21 gives one
    // row for the 2nd alone and another starting on the 4th with 2 days.
    EXPECT_EQ(resumen(t), QStringLiteral("20:2:20:0203:2 21:1:10:0203:1 21:2:20:0403:2 22:1:10:0203:1 22:1:10:0303:1"));
    EXPECT_EQ(t.filas().front().Nomina, 1101);

    // The canteen concept is never merged on adding; the final merge joins equal dates only.
    ConceptosPrenomina c(porDia(30));
    agrega(c, 30, 1, kD);
    agrega(c, 30, 1, kD.addDays(1));
    agrega(c, 30, 2, kD);
    EXPECT_EQ(c.NumConceptos(), 3);
    // The two rows of the 2nd join as 1 + 2 = 3 units and still count one day; the row of the 3rd
    // stays apart although the dates are consecutive.
    c.ORDENA_CONCEPTOS();
    EXPECT_EQ(resumen(c), QStringLiteral("30:3:30:0203:1 30:1:10:0303:1"));
}

TEST(PrenominaConceptos, FechaCentroYFiltro)
{
    // Without a per-day concept nor comments the date goes: concepts above 100 merge across
    // cost centres, the others keep their centres apart.
    ConceptosPrenomina t;
    agrega(t, 150, 1, kD, true, 3, 1);
    agrega(t, 150, 1, kD.addDays(5), true, 4, 1);
    agrega(t, 50, 1, kD, true, 3, 1);
    agrega(t, 50, 1, kD, true, 4, 1);
    // Concept 150 leaves one row and concept 50 two, one for each cost centre.
    ASSERT_EQ(t.NumConceptos(), 3);
    // A row that joins several centres belongs to none of them, hence centre 0. The five days
    // between the two additions do not matter because the date is gone.
    EXPECT_EQ(t.filas()[0].Ccto, 0);
    EXPECT_EQ(t.filas()[0].Unidades, 2);
    EXPECT_FALSE(t.filas()[0].Fecha.isValid());

    AjustesConceptos a;
    a.selConceptos = QStringLiteral("17,18,53");
    ConceptosPrenomina f(a);
    agrega(f, 20, 1, kD);
    agrega(f, 18, 1, kD);
    agrega(f, 210, 1, kD);
    // Only 18 is in the selection, so 20 and 210 leave no row at all, not an empty one.
    EXPECT_EQ(resumen(f), QStringLiteral("18:1:10::1"));
    a.edicion = Insta::kEdicion121;
    ConceptosPrenomina e121(a);
    agrega(e121, 210, 1, kD);
    EXPECT_EQ(e121.NumConceptos(), 1) << "edition 121 always keeps concept 210";

    // Comments: kept only when asked for.
    ConceptosPrenomina sin;
    sin.AgregaConcepto(5, 1, 0, QString(), 0, 0, 0, kD, false, false, false, 0, 0, QStringLiteral("c1"), QStringLiteral("c2"), QString());
    EXPECT_TRUE(sin.filas()[0].Comentario.isEmpty() && sin.filas()[0].Comentario2.isEmpty());
    AjustesConceptos com;
    com.agregarComentarios = true;
    ConceptosPrenomina con(com);
    con.AgregaConcepto(5, 1, 0, QString(), 0, 0, 0, kD, false, false, false, 0, 0, QStringLiteral("c1"), QStringLiteral("c2"), QString());
    EXPECT_EQ(con.filas()[0].Comentario, QStringLiteral("c1"));
    EXPECT_EQ(con.filas()[0].Fecha, kD) << "comments keep the date";
}

TEST(PrenominaConceptos, Ordena)
{
    // Rows go in out of order and without merging on entry, so whatever is joined in the result
    // was joined by the final sort.
    ConceptosPrenomina t(porDia());
    agrega(t, 40, 1, kD.addDays(2), false);
    agrega(t, 10, 1, kD.addDays(1), false);
    agrega(t, 40, 1, kD, false);
    agrega(t, 10, 2, kD.addDays(1), false); // same concept and date: absorbed
    agrega(t, 25, 0, kD, false);            // neither units nor amount: dropped
    t.AgregaConcepto(26, 0, 0, QString(), 5, 0, 0, kD, false, false, false, 0, 0, {}, {}, {}); // secondary units alone
    t.AgregaConcepto(10, 1, 0, QString(), 0, 0, 0, kD.addDays(1), false, true, false, 0, 0, {}, {}, {}); // previous period
    agrega(t, 40, 1, kD.addDays(1), false);
    t.ORDENA_CONCEPTOS();
    // Order is by concept, then by date. Concept 10 joins 1 + 2 units into 3, while the row of the
    // previous period stays separate despite its equal concept and date. Concept 26 is gone:
    // secondary units alone do not keep a row.
    EXPECT_EQ(resumen(t), QStringLiteral("10:3:30:0303:1 10:1:0:0303:1 40:1:10:0203:1 40:1:10:0303:1 40:1:10:0403:1"));
}

TEST(PrenominaConceptos, TablaDeLasReglas)
{
    ConceptosPrenomina t(porDia());
    // Calls go through the base reference because that is the view the rules have of the table:
    // adding, asking whether a concept exists on a date, and deleting.
    kv::payroll::TablaConceptos& tabla = t;
    kv::payroll::ConceptoNuevo c;
    c.concepto = 7;
    c.unidades = 1;
    c.fecha = kD;
    tabla.AgregaConcepto(c);
    tabla.AgregaConcepto(c);
    EXPECT_TRUE(tabla.existe(kD, 7));
    EXPECT_FALSE(tabla.existe(kD.addDays(1), 7));
    // Deleting sets the concept to 0 and leaves the reason in the comment, so positions stay valid
    // until the sort, which then discards the rows.
    tabla.borra(kD, 7, QStringLiteral("borrado"));
    EXPECT_EQ(t.NumConceptos(), 2) << "rows keep their places";
    EXPECT_EQ(t.filas()[1].Concepto, 0);
    EXPECT_EQ(t.filas()[1].Comentario, QStringLiteral("borrado"));
    t.ORDENA_CONCEPTOS();
    EXPECT_EQ(t.NumConceptos(), 0);
}

TEST(PrenominaConceptos, TotalesSinLimite)
{
    kv::payroll::TotalesConcepto t;
    for (int c = 1; c <= 31; ++c) t.AgregaTotales(1, c, 1, 10);
    // Concept 5 ends with 1 + 1 + 2 = 4 units and 10 + 10 + 20 = 40 in amount. The first argument
    // is the employee, and employee 1 is counted once although he comes twice, so the count is 2.
    t.AgregaTotales(1, 5, 1, 10);
    t.AgregaTotales(2, 5, 2, 20);
    ASSERT_EQ(t.filas().size(), 31u) << "the 31st concept is totalled too";
    EXPECT_EQ(t.filas()[30].Concepto, 31);
    EXPECT_EQ(t.filas()[4].Empleados, 2);
    EXPECT_EQ(t.filas()[4].Unidades, 4);
    EXPECT_EQ(t.filas()[4].Importe, 40);
}

TEST(PrenominaConceptos, Redondeos)
{
    // The limits are minutes of the fraction. With 45 and 15, 2.80 hours is 48 minutes and goes up
    // to 3, while 2.20 is 12 minutes and goes down to 2; read as hundredths, 20 would lie above
    // the lower limit.
    const struct {
        int modo;
        double l1, l2, horas, r;
    } casos[] = {{1, 50, 10, 2.90, 3}, {1, 50, 10, 2.15, 2}, {1, 50, 10, 2.50, 2.5}, {1, 50, 10, 3, 3},
                 {2, 45, 15, 2.50, 2.5}, {2, 45, 15, 2.80, 3},  {2, 45, 15, 2.20, 2}, {2, 45, 15, 2.5, 2.5}};
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(kv::payroll::Redondea(c.horas, c.modo, c.l1, c.l2), c.r) << c.modo << " " << c.horas;
    // Edition 403 compares hundredths: .40 is 40, between the limits.
    EXPECT_DOUBLE_EQ(kv::payroll::Redondea(2.40, 2, 45, 15, Insta::kEdicion403), 2.5);

    // Less than a full hour gives nothing, so 0.8 becomes 0 although 1.8 goes up to 2. Both 1.5
    // and 1.75 are left as they are.
    const struct {
        double horas, r;
    } dostrin[] = {{0.8, 0}, {1.5, 1.5}, {1.8, 2}, {1.2, 1}, {1.75, 1.75}};
    for (const auto& c : dostrin) EXPECT_DOUBLE_EQ(kv::payroll::redondeoDostrin(c.horas), c.r) << c.horas;
}

} // namespace prenomina_conceptos
