// The daily attendance report: who is shown and with which code (punches, sanction, permit,
// vacation, incapacity, a full-day permit also with punches), the compact and detailed layouts,
// "Sólo totales", the departmental pages and blocks (the incidence counters of a department stay
// with it), "CCTO-DEPTO", the weekly sign-in sheet, and a restricted user on both bodies.
#include "test_daily_fixture.h"

#include "reports/daily/AsistenciaDiaria.h"

using namespace kvtest;
using kv::reports::AsistenciaDiaria;

namespace {
class AsistenciaDiariaTest : public AusenciasTest {
protected:
    const QDate D{2026, 3, 2};
    AsistenciaDiaria::Opciones opciones()
    {
        AsistenciaDiaria::Opciones o;
        o.sel.desde = o.sel.hasta = D;
        o.sel.estatus = kv::reports::SeleccionReporte::Todos;
        return o;
    }
    // Lines of the body (no header lines), simplified, empty ones left out.
    static QStringList cuerpo()
    {
        QStringList r;
        for (const QString& l : lineas()) {
            const QString s = l.simplified();
            if (s.isEmpty() || s.startsWith(QStringLiteral("Clave")) || s.startsWith(QStringLiteral("Sal Ent")) || s.startsWith(QStringLiteral("Página"))
                || s.startsWith(QStringLiteral("Reporte de Asistencia")) || s.contains(QStringLiteral("PLANTA")) || s.contains(QStringLiteral("OFICINAS")))
                continue;
            r << s;
        }
        return r;
    }
};
} // namespace

TEST_P(AsistenciaDiariaTest, WhoIsShownWithWhichCode)
{
    for (long n = 1; n <= 7; ++n) trabajador(n);
    dia(1, D, 800, 1300, 1400, 1700);
    dia(2, D, 0, 0, 0, 0, {{QStringLiteral("Reg_esSan"), 1}});
    dia(3, D, 0);                         // a day row with nothing: an absence, not listed
    incidencia(4, D, 1);                  // no day row, a full-day permit
    dia(6, D, 755, 0, 0, 1700);           // punches and a full-day permit
    incidencia(6, D, 1);
    dia(7, D, 0, 0, 0, 0, {{QStringLiteral("Reg_esPer"), 1}, {QStringLiteral("Reg_esVac"), 1}});
    AsistenciaDiaria::Opciones o = opciones();
    AsistenciaDiaria r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.mostrados(), 5);
    EXPECT_EQ(r.asistencia(), 2);
    // Two to a line; the odd last one ends its line before the totals.
    EXPECT_EQ(cuerpo(), (QStringList{QStringLiteral("1 EMPLEADO 1 X 08:00 17:00 _____ 2 EMPLEADO 2 X _SAN__"),
                                     QStringLiteral("4 EMPLEADO 4 X _PE__ 6 EMPLEADO 6 X 07:55 17:00 _PE__"),
                                     QStringLiteral("7 EMPLEADO 7 X _PER__"), QStringLiteral("Total asistencia : 2"),
                                     QStringLiteral("Total Sanción : 1"), QStringLiteral("Total Permiso : 1"),
                                     QStringLiteral("Total Perm. especial : 2")}));
    // Detailed: one per line with the four punches.
    o.detallado = true;
    ASSERT_TRUE(r.imprimir(o));
    const QStringList ls = lineas();
    const QString uno = ls.filter(QStringLiteral("EMPLEADO 1 X")).value(0);
    EXPECT_EQ(uno.mid(48, 5), QStringLiteral("08:00"));
    EXPECT_EQ(uno.mid(55, 5), QStringLiteral("13:00"));
    EXPECT_EQ(uno.mid(62, 5), QStringLiteral("14:00"));
    EXPECT_EQ(uno.mid(69, 5), QStringLiteral("17:00"));
    EXPECT_EQ(ls.filter(QStringLiteral("EMPLEADO 2 X")).value(0).mid(77).trimmed(), QStringLiteral("_SANCION___________________________"));
    EXPECT_TRUE(pdf(QStringLiteral("asistencia-detallado")).contains(QStringLiteral("Observaciones")));
    // Totals only.
    o.soloTotales = true;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_TRUE(con(QStringLiteral("EMPLEADO")).isEmpty());
    EXPECT_EQ(con(QStringLiteral("Total asistencia")), QStringList{QStringLiteral("Total asistencia : 2")});
}

TEST_P(AsistenciaDiariaTest, DepartmentPagesAndBlocks)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1, 'SEMANAL')"));
    struct E_ {
        long n;
        int cc, dep;
        bool sancion;
    };
    // Department 1 1 came; 1 2 only a sanction; 2 1 one came, one sanction.
    for (const E_& e : {E_{1, 1, 1, false}, E_{2, 1, 1, false}, E_{3, 1, 2, true}, E_{4, 2, 1, false}, E_{5, 2, 1, true}}) {
        trabajador(e.n, {{QStringLiteral("NCCTO"), e.cc}, {QStringLiteral("NDEP"), e.dep}});
        if (e.sancion) dia(e.n, D, 0, 0, 0, 0, {{QStringLiteral("Reg_esSan"), 1}});
        else dia(e.n, D, 800, 0, 0, 1700);
    }
    AsistenciaDiaria::Opciones o = opciones();
    o.sel.orden = AsistenciaDiaria::Departamental;
    AsistenciaDiaria r;
    ASSERT_TRUE(r.imprimir(o));
    QStringList bloques;
    for (const QString& l : lineas())
        if (l.contains(QStringLiteral("Total"))) bloques << l.simplified();
    EXPECT_EQ(bloques, (QStringList{QStringLiteral("Total asistencia : 2"), QStringLiteral("Total asistencia : 0"),
                                    QStringLiteral("Total Sanción : 1"), QStringLiteral("Total asistencia : 1"),
                                    QStringLiteral("Total Sanción : 1")}));
    ASSERT_EQ(kv::printer().Paginas(), 3);
    EXPECT_TRUE(kv::printer().TextoPagina(0).join(QLatin1Char('\n')).contains(QStringLiteral("1 SEMANAL  CL <TODOS>   1 1 PLANTA - PRODUCCION")));
    EXPECT_TRUE(kv::printer().TextoPagina(2).join(QLatin1Char('\n')).contains(QStringLiteral("2 1 OFICINAS - VENTAS")));
    // Without the payroll level and no payroll chosen: every payroll.
    o.sinNomina = true;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_TRUE(kv::printer().TextoPagina(0).join(QLatin1Char('\n')).contains(QStringLiteral("NOM <TODAS>  CL <TODOS>")));
    EXPECT_TRUE(pdf(QStringLiteral("asistencia-departamental")).contains(QStringLiteral("NOM <TODAS>")));
    // "CCTO-DEPTO": grouped without pages, one grand total.
    o = opciones();
    o.sel.orden = AsistenciaDiaria::CctoDepto;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(kv::printer().Paginas(), 1);
    EXPECT_EQ(con(QStringLiteral("Total asistencia")), QStringList{QStringLiteral("Total asistencia : 3")});
    EXPECT_EQ(con(QStringLiteral("Total Sanción")), QStringList{QStringLiteral("Total Sanción : 2")});
}

TEST_P(AsistenciaDiariaTest, WeeklySignInSheet)
{
    struct E_ {
        long n;
        int cc, dep, puesto;
    };
    for (const E_& e : {E_{1, 1, 1, 1}, E_{2, 1, 1, 2}, E_{3, 1, 2, 3}, E_{4, 2, 1, 4}})
        trabajador(e.n, {{QStringLiteral("NCCTO"), e.cc}, {QStringLiteral("NDEP"), e.dep}, {QStringLiteral("NPUESTO_NO"), e.puesto}});
    AsistenciaDiaria::Opciones o = opciones();
    o.sel.orden = AsistenciaDiaria::Departamental;
    o.periodo = QStringLiteral("SEMANA 10");
    o.sel.texto(AsistenciaDiaria::Empleado) = QStringLiteral("4-1");
    AsistenciaDiaria r;
    ASSERT_TRUE(r.imprimirListado(o));
    EXPECT_EQ(o.sel.texto(AsistenciaDiaria::Empleado), QStringLiteral("1-4"));
    EXPECT_EQ(r.mostrados(), 4);
    const QStringList ls = lineas();
    const QString uno = ls.filter(QStringLiteral("EMPLEADO 1 X")).value(0);
    EXPECT_EQ(uno.count(QStringLiteral("________")), 7);
    EXPECT_EQ(uno.simplified().left(17), QStringLiteral("1 EMPLEADO 1 X A "));
    QStringList totales;
    for (const QString& l : ls)
        if (l.contains(QStringLiteral("Total"))) totales << l.simplified();
    // Every group closes with its total, the last ones too; cost centre 2 of one department prints
    // only its own, the same count.
    EXPECT_EQ(totales, (QStringList{QStringLiteral("**Total Departamento :1 2"), QStringLiteral("**Total Departamento :2 1"),
                                    QStringLiteral("**Total Centro de costos :1 3"), QStringLiteral("**Total Centro de costos :2 1"),
                                    QStringLiteral("Total asistencia : 4")}));
    EXPECT_EQ(kv::printer().Paginas(), 3);
    const QString texto = pdf(QStringLiteral("asistencia-semanal"));
    for (const char* t : {"Reporte semanal SEMANA 10", "MIE", "MAR", "EMPLEADO 4 X"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

// A restricted user gets exactly the employees of the employee filter on both bodies.
TEST_P(AsistenciaDiariaTest, ARestrictedUserSeesOnlyHisEmployees)
{
    exec(QStringLiteral("DELETE FROM [Catalogo Centros de Costos]"));
    usuariosConDerechos(cnn());
    trabajador(1);
    trabajador(2, {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    trabajador(3);
    trabajador(4, {{QStringLiteral("NNOMI"), 2}});
    trabajador(5);
    for (long n = 1; n <= 5; ++n) dia(n, D, 800, 0, 0, 1700);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    AsistenciaDiaria::Opciones o = opciones();
    AsistenciaDiaria r;
    ASSERT_TRUE(r.imprimir(o));
    // Employee 3, whom user 3 may not modify, is still his to see: the listing lists him.
    EXPECT_EQ(r.mostrados(), 3);
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 3 X")).size(), 1);
    ASSERT_TRUE(r.imprimirListado(o));
    EXPECT_EQ(r.mostrados(), 3);
    ConfigEmpresa().TIPOPERMISOS = 1;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(con(QStringLiteral("EMPLEADO")).size(), 1);
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 2 X")).size(), 1);
    ASSERT_TRUE(r.imprimirListado(o));
    EXPECT_EQ(r.mostrados(), 1);
}

KV_DB_TEST_SUITE(AsistenciaDiariaTest);
