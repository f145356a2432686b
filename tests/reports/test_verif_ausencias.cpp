// The incidences report (REP_AUSMOVTOS) and its day readers: the certificate or permit that covers
// a day, kinds per day in their order, captured special permits with their hours, the kinds
// chosen, departments and cost centres with their totals, the user's rights.
#include "test_verif_fixture.h"

#include "payroll/prenomina/DiasIncidenciaReporte.h"
#include "reports/verification/ReporteIncidencias.h"

using kv::reports::ReporteIncidencias;
using kv::payroll::DiasIncidenciaReporte;
namespace verif = kv::reports::verif;

namespace {

const QDate kAuLunes(2026, 3, 2);

class VerifAusencias : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
    }
    // A day row of employee e at day (from the Monday) with the kind's mark.
    void dia(long e, int d, const char* marca)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_EMPCVE, REG_FCH, %1) VALUES (?, ?, 1)").arg(QString::fromLatin1(marca)),
             {qlonglong(e), Sql::fechaParam(kAuLunes.addDays(d))});
    }
    void permiso(long e, int d, int tipo, int dias)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_DIAS) VALUES (?, ?, ?, ?)"),
             {qlonglong(e), Sql::fechaParam(kAuLunes.addDays(d)), tipo, dias});
    }
    void incapacidad(long e, int captura, int inicio, int dias, int tipo)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_TIPOMOVTO, REG_DIAS, REG_TIPOINC) "
                            "VALUES (?, ?, ?, 1, ?, ?)"),
             {qlonglong(e), Sql::fechaParam(kAuLunes.addDays(captura)), Sql::fechaParam(kAuLunes.addDays(inicio)), dias, tipo});
    }
    ReporteIncidencias::Opciones semana()
    {
        ReporteIncidencias::Opciones o;
        o.inicio = kAuLunes;
        o.fin = kAuLunes.addDays(6);
        o.imprimir = verif::Todos;
        return o;
    }
};

} // namespace

TEST_P(VerifAusencias, ReadersFindWhatCoversTheDay)
{
    permiso(1, -10, 2, 15); // with pay, from ten days before, covering the whole week
    permiso(1, -1, 3, 5);   // a later sanction: never a paid permit
    permiso(1, 2, 1, 1);    // without pay on Wednesday, starting later than the others
    permiso(2, -5, 2, 2);   // ended before the week
    incapacidad(1, -6, -5, 10, 3); // applied five days before the range
    incapacidad(1, 1, 3, 1, 1);    // captured later: wins on its day
    DiasIncidenciaReporte d;
    ASSERT_TRUE(d.cargar(kAuLunes.addDays(6)));
    struct Caso {
        long e;
        int dia;
        DiasIncidenciaReporte::Permiso permiso;
        int incapacidad; // kind, 0 for none
    } casos[] = {
        {1, 0, DiasIncidenciaReporte::ConGoce, 3}, {1, 2, DiasIncidenciaReporte::SinGoce, 3}, {1, 3, DiasIncidenciaReporte::ConGoce, 1},
        {1, 4, DiasIncidenciaReporte::ConGoce, 3}, {1, 5, DiasIncidenciaReporte::SinPermiso, 0}, {2, 0, DiasIncidenciaReporte::SinPermiso, 0},
        {3, 0, DiasIncidenciaReporte::SinPermiso, 0},
    };
    // In the report's order and out of it: the cursor finds each employee again.
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const Caso& c : casos) {
            kv::payroll::IncapacidadDia inc;
            EXPECT_EQ(d.LeerPermisos(c.e, kAuLunes.addDays(c.dia)), c.permiso) << c.e << " " << c.dia;
            EXPECT_EQ(d.LeerIncapacidades(c.e, kAuLunes.addDays(c.dia), inc), c.incapacidad != 0) << c.e << " " << c.dia;
            EXPECT_EQ(inc.tipo, c.incapacidad) << c.e << " " << c.dia;
        }
}

TEST_P(VerifAusencias, KindsPerDayAndTotals)
{
    dia(1, 0, "Reg_esVac");
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esSan = 1 WHERE REG_EMPCVE = 1"));
    permiso(1, 0, 3, 1);
    dia(1, 1, "Reg_esPer");
    permiso(1, 1, 2, 1);
    dia(1, 2, "Reg_esPer");
    permiso(1, 2, 1, 1);
    dia(1, 3, "Reg_esInc");
    incapacidad(1, 3, 3, 2, 2);
    exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE, INC_HINICIO, INC_HFIN) VALUES "
                        "(1, ?, 1, 10, 22001, 23001), (4, ?, 1, 10, 0, 0)"),
         {Sql::fechaParam(kAuLunes.addDays(4)), Sql::fechaParam(kAuLunes.addDays(4))});
    ReporteIncidencias r;
    ReporteIncidencias::Opciones o = semana();
    ASSERT_TRUE(r.imprimir(o));
    pdf(QStringLiteral("reporte-incidencias")); // read back as a clerk reads it
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    // Vacation and sanction on one day: the sanction first, on the employee's line.
    const QStringList lunes = l.filter(QStringLiteral("Lu 02-Mar-26"));
    ASSERT_EQ(lunes.size(), 2) << todo.toStdString();
    EXPECT_TRUE(lunes[0].contains(QStringLiteral("ALBA RUIZ ANA")) && lunes[0].contains(QString::fromUtf8("Sanción"))) << todo.toStdString();
    EXPECT_TRUE(lunes[1].contains(QString::fromUtf8("Vacación")));
    EXPECT_TRUE(l.filter(QStringLiteral("Ma 03-Mar-26")).value(0).contains(QStringLiteral("Permiso con goce")));
    EXPECT_TRUE(l.filter(QStringLiteral("Mi 04-Mar-26")).value(0).contains(QStringLiteral("Permiso sin goce")));
    EXPECT_TRUE(l.filter(QStringLiteral("Ju 05-Mar-26")).value(0).contains(QStringLiteral("Incap. x Riesgo de trab.")));
    const QStringList esp = l.filter(QStringLiteral("Per.Esp: "));
    ASSERT_EQ(esp.size(), 1) << todo.toStdString();
    EXPECT_TRUE(esp[0].contains(QStringLiteral("22:00  23:00   1.00"))) << esp[0].toStdString();
    // Employee 4's permit without hours: his line, no detail.
    EXPECT_EQ(l.filter(QStringLiteral("DIAZ MORA IVAN")).size(), 1);
    struct Total {
        const char* etiqueta;
        int cuenta;
    } totales[] = {{"Permisos      :", 2}, {"Vacaciones    :", 1}, {"Sanciones     :", 1}, {"Incapacidades :", 1}, {"Perm. Especial:", 1}};
    for (const Total& t : totales) EXPECT_EQ(l.filter(QString::fromLatin1(t.etiqueta)).value(0).mid(63).simplified(),
                                             QString::fromLatin1(t.etiqueta).simplified() + QLatin1Char(' ') + QString::number(t.cuenta))
                                       << t.etiqueta << "\n" << todo.toStdString();

    // Only sanctions: the day rows marked with one, whatever else they carry, and the captured
    // special permits.
    for (bool& m : o.mostrar) m = false;
    o.mostrar[ReporteIncidencias::Sanciones] = true;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Sanciones), 1);
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Vacaciones), 1);
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Permisos), 0);
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Incapacidades), 0);
    EXPECT_EQ(r.cuenta(ReporteIncidencias::PermisosEspeciales), 1);
    // Nothing ticked: a message, nothing printed.
    for (bool& m : o.mostrar) m = false;
    EXPECT_FALSE(r.imprimir(o));
    EXPECT_EQ(boxes().prompts().size(), 1);
}

TEST_P(VerifAusencias, DepartmentsAndRights)
{
    // Cost centre 1 with departments 1 (employees 1, 3), 2 and 12; cost centre 2 with employee 4.
    for (long e : {1, 2, 3, 4, 5}) dia(e, 0, "Reg_esSan");
    ReporteIncidencias r;
    ReporteIncidencias::Opciones o = semana();
    o.orden = verif::Departamental;
    ASSERT_TRUE(r.imprimir(o));
    pdf(QStringLiteral("reporte-incidencias-departamental"));
    const QString todo = lineas().join(QLatin1Char('\n'));
    EXPECT_EQ(lineas().filter(QStringLiteral("Total Departamento")).size(), 3) << todo.toStdString();
    EXPECT_EQ(lineas().filter(QStringLiteral("Total Centro de Costo")).size(), 2) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("PLANTA - EMBARQUES")));
    // A restricted user: the employee he may not modify is listed too.
    sesion(3);
    o = semana();
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Sanciones), 2) << lineas().join(QLatin1Char('\n')).toStdString();
}

KV_DB_TEST_SUITE(VerifAusencias);
