// The daily lateness and absence report: the classification of the days (gap days, day rows
// without punches, incidence flags, full-day permits, rest days, holidays, floating rest per
// seven-day block, a discharge inside the range, a blank employment history after another
// employee's), the lateness lines, the departmental orders with their headers and totals, the
// numeric order's grand total, and a restricted user.
#include "test_daily_fixture.h"

#include "core/ui/ctlSeleccion.h"
#include "reports/daily/RetardosFaltas.h"

#include <QRegularExpression>

using namespace kvtest;
using kv::reports::RetardosFaltas;
namespace cajaAusencias = kv::reports::cajaAusencias;

namespace {
class RetardosFaltasTest : public AusenciasTest {
protected:
    // Monday 2 to Sunday 15 March 2026: two seven-day blocks.
    const QDate S{2026, 3, 2}, E{2026, 3, 15};
    // Days worked from 08:00 to 17:00, Monday to Friday of the range, but the given dates.
    void semanas(long n, const QList<QDate>& salvo)
    {
        for (QDate d = S; d <= E; d = d.addDays(1))
            if (d.dayOfWeek() <= 5 && !salvo.contains(d)) dia(n, d, 800, 1300, 1400, 1700);
    }
    // The printed days: "employee date X" or "employee date minutes".
    static QStringList marcas()
    {
        static const QRegularExpression numero(QStringLiteral("^\\s*(\\d+)\\s+EMPLEADO"));
        static const QRegularExpression fecha(QStringLiteral("^\\S\\S (\\d\\d)-"));
        QStringList r;
        QString actual;
        for (const QString& l : lineas()) {
            if (const auto m = numero.match(l); m.hasMatch()) actual = m.captured(1);
            if (l.size() < 60) continue;
            const auto f = fecha.match(l.mid(51, 15));
            if (!f.hasMatch()) continue;
            r << actual + QLatin1Char(' ') + f.captured(1) + QLatin1Char(' ') + (l.mid(115, 1) == QLatin1String("X") ? QStringLiteral("X") : l.mid(104, 3).trimmed());
        }
        return r;
    }
};
} // namespace

TEST_P(RetardosFaltasTest, DaysClassifiedAndPrinted)
{
    exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES (?, 'FESTIVO')"), {Sql::fechaParam(QDate(2026, 3, 12))});
    // 1: a missing day row, a late day, a day row without punches, a flagged day, a holiday.
    trabajador(1);
    semanas(1, {QDate(2026, 3, 3), QDate(2026, 3, 4), QDate(2026, 3, 5), QDate(2026, 3, 12), QDate(2026, 3, 13)});
    dia(1, QDate(2026, 3, 4), 830, 1300, 1400, 1700);
    dia(1, QDate(2026, 3, 5), 0);
    dia(1, QDate(2026, 3, 13), 0, 0, 0, 0, {{QStringLiteral("Reg_esPer"), 1}});
    // 2: two days without rows, one covered by a full-day permit, a partial permit elsewhere.
    trabajador(2);
    semanas(2, {QDate(2026, 3, 9), QDate(2026, 3, 10)});
    incidencia(2, QDate(2026, 3, 10), 1);
    incidencia(2, QDate(2026, 3, 11), 2);
    // 3: floating rest, one day a week: the first uncovered day of each block is its rest.
    trabajador(3, {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}, {QStringLiteral("NDESCFLOTANTE"), 1}});
    for (QDate d = S; d <= E; d = d.addDays(1))
        if (d < QDate(2026, 3, 6) || (d > QDate(2026, 3, 8) && d < E)) dia(3, d, 800, 1300, 1400, 1700);
    // 4: discharged on Friday 6: nothing after.
    trabajador(4, {{QStringLiteral("NIMSS_MOVTOS"), QStringLiteral("B060326") + QString(17, QLatin1Char(' ')) + alta2020()},
                   {QStringLiteral("NVIGENTE"), 0}});
    for (QDate d = S; d < QDate(2026, 3, 6); d = d.addDays(1)) dia(4, d, 800, 1300, 1400, 1700);
    // 5: a blank employment history right after 4: MOVTOS says he is employed.
    trabajador(5, {{QStringLiteral("NIMSS_MOVTOS"), QString()}, {QStringLiteral("MOVTOS"), QStringLiteral("A010120")}});
    semanas(5, {QDate(2026, 3, 11)});
    // 6: does not validate the clock: never listed.
    trabajador(6, {{QStringLiteral("NNOVALIDAR"), 1}});

    RetardosFaltas::Opciones o;
    o.sel.desde = S;
    o.sel.hasta = E;
    RetardosFaltas r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(marcas(), (QStringList{QStringLiteral("1 03 X"), QStringLiteral("1 04 30"), QStringLiteral("1 05 X"), QStringLiteral("2 09 X"),
                                     QStringLiteral("3 07 X"), QStringLiteral("3 08 X"), QStringLiteral("5 11 X")}));
    EXPECT_EQ(r.empleados(), 4);
    EXPECT_EQ(r.faltas(), 6);
    EXPECT_EQ(r.retardos(), 1);
    // The lateness line carries the day's four punches.
    const QString tarde = lineas().filter(QStringLiteral("Mi 04-")).value(0);
    EXPECT_EQ(tarde.mid(67, 5), QStringLiteral("08:30"));
    EXPECT_EQ(tarde.mid(76, 5), QStringLiteral("13:00"));
    EXPECT_EQ(tarde.mid(85, 5), QStringLiteral("14:00"));
    EXPECT_EQ(tarde.mid(94, 5), QStringLiteral("17:00"));
    // Numeric order: the grand total only.
    EXPECT_EQ(con(QStringLiteral("Total")), QStringList{QStringLiteral("Total General, No. Empleados : 4")});
    o.detalleYTotales = true;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(con(QStringLiteral(" : ")), (QStringList{QStringLiteral("Total General, No. Empleados : 4"), QStringLiteral("Faltas : 6"),
                                                       QStringLiteral("Retardos : 1")}));
    const QString texto = pdf(QStringLiteral("retardos-faltas"));
    for (const char* t : {"del día 02-", "al día 15-", "Falta", "EMPLEADO 1 X", "08:30"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();

    // A one-day range on a working day without a row is one absence; the dates the other way
    // round are refused.
    o.sel.desde = o.sel.hasta = QDate(2026, 3, 11);
    o.sel.texto(cajaAusencias::Empleado) = QStringLiteral("5");
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(marcas(), QStringList{QStringLiteral("5 11 X")});
    o.sel.desde = E;
    o.sel.hasta = S;
    EXPECT_FALSE(r.imprimir(o));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."));
}

// A rotating employee rests on his rotation's Wednesdays and works its weekends (his weekly text's
// rest days): no absence on either, as the pre-payroll pays them; a day of his rotation's weekends
// without punches is one.
TEST_P(RetardosFaltasTest, RestDaysOfARotation)
{
    calendarioRol(cnn(), 7, S, E, [](const QDate& d) { return d.dayOfWeek() == 3; });
    trabajador(7, {{QStringLiteral("NROLCVE"), 7}});
    for (QDate d = S; d <= E; d = d.addDays(1))
        if (d.dayOfWeek() != 3 && d != QDate(2026, 3, 14)) dia(7, d, 800, 1300, 1400, 1700);
    RetardosFaltas::Opciones o;
    o.sel.desde = S;
    o.sel.hasta = E;
    RetardosFaltas r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(marcas(), QStringList{QStringLiteral("7 14 X")});
    EXPECT_EQ(r.faltas(), 1);
}

TEST_P(RetardosFaltasTest, DepartmentalOrdersHeadersAndTotals)
{
    struct E_ {
        long n;
        const char* nombre;
        int nomi, cc, dep;
    };
    // Each one misses Tuesday 3; 4 is also late on Wednesday 4.
    for (const E_& e : {E_{1, "ALBA/A/A", 1, 1, 1}, E_{2, "BETA/B/B", 1, 1, 1}, E_{3, "CASA/C/C", 1, 1, 2}, E_{4, "DUNA/D/D", 1, 2, 1},
                        E_{5, "ERA/E/E", 1, 2, 1}, E_{6, "FARO/F/F", 2, 1, 1}}) {
        empleado(e.n, QString::fromLatin1(e.nombre),
                 {{QStringLiteral("NIMSS_MOVTOS"), alta2020()}, {QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNSS")},
                  {QStringLiteral("NNOMI"), e.nomi}, {QStringLiteral("NCCTO"), e.cc}, {QStringLiteral("NDEP"), e.dep}});
        dia(e.n, S, 800, 1300, 1400, 1700);
        dia(e.n, S.addDays(2), e.n == 4 ? 845 : 800, 1300, 1400, 1700);
    }
    RetardosFaltas::Opciones o;
    o.sel.desde = S;
    o.sel.hasta = S.addDays(2);
    o.desglose = RetardosFaltas::Departamental;
    o.detalleYTotales = true;
    RetardosFaltas r;
    const auto grupos = [] {
        QStringList g;
        for (const QString& l : lineas()) {
            const QString s = l.simplified();
            if (s.contains(QStringLiteral(" - ")) || s.startsWith(QStringLiteral("Total")) || s.startsWith(QStringLiteral("Faltas"))
                || s.startsWith(QStringLiteral("Retardos :")))
                g << s;
        }
        return g;
    };
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(grupos(), (QStringList{QStringLiteral("1 1 1 PLANTA - PRODUCCION"), QStringLiteral("Total Departemento, No. Empleados : 2"),
                                     QStringLiteral("Faltas : 2"), QStringLiteral("1 1 2 PLANTA - ALMACEN"),
                                     QStringLiteral("Total Ctro de costo, No. Empleados : 3"), QStringLiteral("Faltas : 3"),
                                     QStringLiteral("1 2 1 OFICINAS - VENTAS"), QStringLiteral("Total Ctro de costo, No. Empleados : 2"),
                                     QStringLiteral("Faltas : 2"), QStringLiteral("Retardos : 1"),
                                     QStringLiteral("Total Nómina, No. Empleados : 5"), QStringLiteral("Faltas : 5"),
                                     QStringLiteral("Retardos : 1"), QStringLiteral("2 1 1 PLANTA - PRODUCCION"),
                                     QStringLiteral("Total General, No. Empleados : 6"), QStringLiteral("Faltas : 6"),
                                     QStringLiteral("Retardos : 1")}));
    EXPECT_TRUE(pdf(QStringLiteral("retardos-faltas-departamental")).contains(QStringLiteral("PLANTA - ALMACEN")));

    // Without "Detalle y totales" only the headers.
    o.detalleYTotales = false;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(grupos(), (QStringList{QStringLiteral("1 1 1 PLANTA - PRODUCCION"), QStringLiteral("1 1 2 PLANTA - ALMACEN"),
                                     QStringLiteral("1 2 1 OFICINAS - VENTAS"), QStringLiteral("2 1 1 PLANTA - PRODUCCION")}));

    // By cost centre: headers at payroll or cost-centre changes with the short name, no
    // department totals during the run.
    o.desglose = RetardosFaltas::DepartamentalCC;
    o.detalleYTotales = true;
    ASSERT_TRUE(r.imprimir(o));
    QStringList cabeceras;
    for (const QString& l : lineas())
        if (QRegularExpression(QStringLiteral("^\\s+\\d+\\s+\\d+\\s+\\d+ [A-Z]+\\s*$")).match(l).hasMatch()) cabeceras << l.simplified();
    EXPECT_EQ(cabeceras, (QStringList{QStringLiteral("1 1 1 PLANTA"), QStringLiteral("1 2 1 OFICINAS"), QStringLiteral("2 1 1 PLANTA")}));
    EXPECT_TRUE(con(QStringLiteral("Total Departemento")).isEmpty());
    EXPECT_EQ(con(QStringLiteral("Total Ctro de costo")).size(), 2);

    // Without the payroll level: cost centre and department across payrolls, payroll printed 0.
    o.desglose = RetardosFaltas::Departamental;
    o.sinNomina = true;
    ASSERT_TRUE(r.imprimir(o));
    const QStringList g = grupos();
    EXPECT_EQ(g.first(), QStringLiteral("0 1 1 PLANTA - PRODUCCION"));
    EXPECT_EQ(g.filter(QStringLiteral("PRODUCCION")).size(), 1);
    EXPECT_TRUE(g.contains(QStringLiteral("Total Departemento, No. Empleados : 3")));
    EXPECT_TRUE(con(QStringLiteral("Total Nómina")).isEmpty());
}

// A restricted user gets exactly the employees of the employee filter, which this report did not
// check before.
TEST_P(RetardosFaltasTest, ARestrictedUserSeesOnlyHisEmployees)
{
    exec(QStringLiteral("DELETE FROM [Catalogo Centros de Costos]"));
    usuariosConDerechos(cnn());
    trabajador(1);
    trabajador(2, {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    trabajador(3);
    trabajador(4, {{QStringLiteral("NNOMI"), 2}});
    trabajador(5);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    RetardosFaltas::Opciones o;
    o.sel.desde = o.sel.hasta = S;
    RetardosFaltas r;
    ASSERT_TRUE(r.imprimir(o));
    // Employee 3, whom user 3 may not modify, is still his to see: the listing lists him.
    EXPECT_EQ(marcas(), (QStringList{QStringLiteral("1 02 X"), QStringLiteral("3 02 X"), QStringLiteral("5 02 X")}));
    ConfigEmpresa().TIPOPERMISOS = 1;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(marcas(), QStringList{QStringLiteral("2 02 X")});
}

KV_DB_TEST_SUITE(RetardosFaltasTest);
