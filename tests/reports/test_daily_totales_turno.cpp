// The totals by shift report: every category from its cases (shift column clamped, discharged
// with punches, floating rest, rest day and holiday, full-day permit, exempt employee who punched,
// vacation with sanction, incapacity and permit kinds, a flagged day whose record is missing),
// the summary and the detail page with a count per list, a cancel, and a restricted user.
#include "test_daily_fixture.h"

#include "reports/daily/TotalesTurno.h"

#include <QTimer>

using namespace kvtest;
using kv::reports::TotalesTurno;

namespace {
class TotalesTurnoTest : public AusenciasTest {
protected:
    const QDate D{2026, 3, 2};
    TotalesTurno::Opciones opciones()
    {
        TotalesTurno::Opciones o;
        o.sel.desde = o.sel.hasta = D;
        return o;
    }
    void casos()
    {
        const auto t = [](int turno, const QVariantMap& extra = {}) {
            QVariantMap v{{QStringLiteral("NTURNONOMI"), turno}};
            for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
            return v;
        };
        trabajador(1, t(0));
        dia(1, D, 800, 0, 0, 1700);
        trabajador(2, t(2)); // no day row on a working day
        trabajador(3, t(5, {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}, {QStringLiteral("NDESCFLOTANTE"), 1}}));
        trabajador(4, t(1, {{QStringLiteral("MOVTOS"), QStringLiteral("B010126A010120")}, {QStringLiteral("NVIGENTE"), 0}}));
        dia(4, D, 800, 0, 0, 1700);
        trabajador(5, t(1, {{QStringLiteral("NNOVALIDAR"), 1}}));
        dia(5, D, 800, 0, 0, 1700);
        trabajador(6, t(1));
        incidencia(6, D, 1);
        trabajador(7, t(1));
        dia(7, D, 0, 0, 0, 0, {{QStringLiteral("Reg_esVac"), 1}, {QStringLiteral("Reg_esSan"), 1}});
        trabajador(8, t(2));
        dia(8, D, 0, 0, 0, 0, {{QStringLiteral("Reg_esInc"), 1}});
        insertar(QStringLiteral("REGISTRO VACACIONES"), {{QStringLiteral("REG_EMPCVE"), 8}, {QStringLiteral("REG_FECHA"), Sql::fechaParam(D)},
                                                         {QStringLiteral("REG_FECHAAPLI"), Sql::fechaParam(D.addDays(-3))},
                                                         {QStringLiteral("REG_TIPOMOVTO"), 1}, {QStringLiteral("REG_TIPOINC"), 3}});
        trabajador(9, t(2)); // incapacity flag without its record
        dia(9, D, 0, 0, 0, 0, {{QStringLiteral("Reg_esInc"), 1}});
        trabajador(10, t(2));
        dia(10, D, 0, 0, 0, 0, {{QStringLiteral("Reg_esPer"), 1}});
        insertar(QStringLiteral("REGISTRO PERMISOS"), {{QStringLiteral("REG_EMPCVE"), 10}, {QStringLiteral("REG_FECHA"), Sql::fechaParam(D)},
                                                       {QStringLiteral("REG_TIPOMOVTO"), 2}});
        trabajador(11, t(2)); // permit flag without its record
        dia(11, D, 0, 0, 0, 0, {{QStringLiteral("Reg_esPer"), 1}});
        trabajador(12, t(3, {{QStringLiteral("NDIASDESC"), QStringLiteral("SNNNNNS")}})); // rests on Mondays
    }
};
} // namespace

TEST_P(TotalesTurnoTest, EveryCategoryAndTheDetailPage)
{
    casos();
    TotalesTurno::Opciones o = opciones();
    TotalesTurno r;
    ASSERT_TRUE(r.imprimir(o));
    struct Caso {
        int categoria;
        int t1, t2, t3;
    };
    const Caso esperados[] = {
        {TotalesTurno::Activos, 4, 5, 2},          {TotalesTurno::Asistencia, 3, 0, 0},
        {TotalesTurno::FaltaInjustificada, 0, 1, 0}, {TotalesTurno::DescansosFlotantes, 0, 0, 1},
        {TotalesTurno::PermisoEspecial, 1, 0, 0},   {TotalesTurno::Vacaciones, 1, 0, 0},
        {TotalesTurno::FaltaSancion, 1, 0, 0},      {TotalesTurno::IncapEnfermedad, 0, 1, 0},
        {TotalesTurno::IncapInterna, 0, 1, 0},      {TotalesTurno::PermisoConGoce, 0, 1, 0},
        {TotalesTurno::PermisoSinGoce, 0, 0, 0},    {TotalesTurno::SinFaltaSinAsistencia, 1, 0, 1},
        {TotalesTurno::BajasConAsistencia, 1, 0, 0}, {TotalesTurno::IncapRiesgo, 0, 0, 0},
        {TotalesTurno::IncapMaternidad, 0, 0, 0},
    };
    for (const Caso& c : esperados) {
        EXPECT_EQ(r.cuenta(c.categoria, 1), c.t1) << c.categoria;
        EXPECT_EQ(r.cuenta(c.categoria, 2), c.t2) << c.categoria;
        EXPECT_EQ(r.cuenta(c.categoria, 3), c.t3) << c.categoria;
    }
    QStringList resumen;
    for (const QString& l : lineas()) resumen << l.simplified();
    for (const char* l : {"ACTIVOS 4 5 2 11", "ASISTENCIA 3 0 0 3", "DIFERENCIAS 1 5 2 8", "DESCANSOS FLOTANTES 0 0 1 1",
                          "TOTAL AUSENTISMOS 3 4 1 8", "SIN FALTA Y SIN ASISTENCIA 1 0 1 2", "Empleados que no checan o descansos",
                          "DADOS DE BAJA CON ASISTENCIA 1 0 0 1"})
        EXPECT_TRUE(resumen.contains(QString::fromUtf8(l))) << l;
    // The detail page: each list with its own count.
    ASSERT_EQ(kv::printer().Paginas(), 2);
    const QStringList hoja = kv::printer().TextoPagina(1);
    QStringList detalle;
    for (const QString& l : hoja)
        if (!l.simplified().isEmpty()) detalle << l.simplified();
    EXPECT_EQ(detalle.mid(detalle.indexOf(QStringLiteral("EMPLEADOS SIN FALTA Y SIN ASISTENCIA"))),
              (QStringList{QStringLiteral("EMPLEADOS SIN FALTA Y SIN ASISTENCIA"), QStringLiteral("Empleados marcados como 'No validar checador'"),
                           QStringLiteral("5 EMPLEADO/5/X"), QStringLiteral("Total empleados: 1"),
                           QStringLiteral("Empleados detectados como descansos"), QStringLiteral("12 EMPLEADO/12/X"),
                           QStringLiteral("Total empleados: 1"), QStringLiteral("EMPLEADOS DADOS DE BAJA Y CON ASISTENCIA"),
                           QStringLiteral("4 EMPLEADO/4/X")}));
    const QString texto = pdf(QStringLiteral("totales-turno"));
    for (const char* t : {"Totales por turno del día 02/03/2026", "T o t a l", "FALTA X SANCIÓN", "(Detalle en la siguiente hoja)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    // On a holiday an employee without a day row rests; no floating rests: no such line.
    exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES (?, 'FESTIVO')"), {Sql::fechaParam(D)});
    o.sel.texto(TotalesTurno::Empleado) = QStringLiteral("2");
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.total(TotalesTurno::FaltaInjustificada), 0);
    EXPECT_EQ(r.descansos().size(), 1);
    EXPECT_TRUE(con(QStringLiteral("DESCANSOS FLOTANTES")).isEmpty());
}

// Rest days by a rotation: the rotation's rest day is a rest, the rotation's working day an
// absence when unpunched, whatever the employees' weekly texts say.
TEST_P(TotalesTurnoTest, RestDaysOfARotation)
{
    calendarioRol(cnn(), 7, D, D, [](const QDate&) { return true; });
    calendarioRol(cnn(), 8, D, D, [](const QDate&) { return false; });
    trabajador(13, {{QStringLiteral("NTURNONOMI"), 1}, {QStringLiteral("NROLCVE"), 7}});
    trabajador(14, {{QStringLiteral("NTURNONOMI"), 1}, {QStringLiteral("NROLCVE"), 8}, {QStringLiteral("NDIASDESC"), QStringLiteral("SNNNNNS")}});
    TotalesTurno::Opciones o = opciones();
    TotalesTurno r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.cuenta(TotalesTurno::FaltaInjustificada, 1), 1);
    ASSERT_EQ(r.descansos().size(), 1);
    EXPECT_EQ(r.descansos().front().simplified(), QStringLiteral("13 EMPLEADO/13/X"));
}

// A cancel prints the summary and the detail page with the counts reached.
TEST_P(TotalesTurnoTest, CancelPrintsThePartialCounts)
{
    casos();
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    TotalesTurno::Opciones o = opciones();
    TotalesTurno r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_LT(r.total(TotalesTurno::Activos), 11);
    EXPECT_EQ(kv::printer().Paginas(), 2);
    EXPECT_EQ(con(QStringLiteral("ACTIVOS")).size(), 1);
}

TEST_P(TotalesTurnoTest, ARestrictedUserSeesOnlyHisEmployees)
{
    exec(QStringLiteral("DELETE FROM [Catalogo Centros de Costos]"));
    usuariosConDerechos(cnn());
    trabajador(1);
    trabajador(2, {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    trabajador(3);
    trabajador(4, {{QStringLiteral("NNOMI"), 2}});
    trabajador(5);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    TotalesTurno::Opciones o = opciones();
    TotalesTurno r;
    ASSERT_TRUE(r.imprimir(o));
    // Employee 3, whom user 3 may not modify, is still his to see: the listing lists him.
    EXPECT_EQ(r.total(TotalesTurno::Activos), 3);
    ConfigEmpresa().TIPOPERMISOS = 1;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.total(TotalesTurno::Activos), 1);
}

KV_DB_TEST_SUITE(TotalesTurnoTest);
