// The incapacities verifier (REP_INCAPACIDADES): its saved date filter and users, the "Mostrar"
// checks, the lines and their code texts, incapacities of 0 days, the period on either date,
// rows whose employee is gone, the department order's totals and the user's rights.
#include "test_verif_fixture.h"

#include "core/RutinasAsistencia.h"
#include "reports/verification/VerificadorIncapacidades.h"

using kv::reports::VerificadorIncapacidades;
namespace verif = kv::reports::verif;

// Checks the static helpers that need no database, so a plain TEST does. A code with a text gives
// that text, and a code without one gives an empty string instead of a message or the bare number.
TEST(VerifIncapacidadesTextos, CodesAndMostrar)
{
    EXPECT_EQ(VerificadorIncapacidades::tipo(7), QStringLiteral("Inc. x Enf. Gral. > 4 días"));
    EXPECT_EQ(VerificadorIncapacidades::tipo(11), QStringLiteral("Inc. x Licencia 140 Bis"));
    // The kind codes have gaps: 7 and 11 carry a text and 8 does not, so a caller has to expect an
    // empty string in the middle of the range too.
    EXPECT_EQ(VerificadorIncapacidades::tipo(8), QString());
    EXPECT_EQ(VerificadorIncapacidades::secuela(0), QStringLiteral("Ninguna"));
    EXPECT_EQ(VerificadorIncapacidades::secuela(10), QString());
    EXPECT_EQ(VerificadorIncapacidades::control(4), QStringLiteral("Alta médica o ST-2"));
    // Each case holds the two checks as they stand after a click, the index n of the box clicked
    // (0 vacations, 1 incapacities), the state wanted afterwards and the end of the title.
    struct Caso {
        bool vac, inc;
        int n;
        bool vacDespues, incDespues;
        const char* titulo;
    } casos[] = {
        {false, false, 0, true, false, "Vacaciones"},
        {false, false, 1, false, true, "Incapacidades"},
        {true, true, 1, true, true, "Vacaciones/Incapacidades"},
        {false, true, 0, false, true, "Incapacidades"},
    };
    for (const Caso& c : casos) {
        VerificadorIncapacidades::Opciones o;
        o.vacaciones = c.vac;
        o.incapacidades = c.inc;
        // At least one check has to stay on. With both off, the box just clicked is set again: n =
        // 1 brings incapacities back. When the other box is still on, as in the last case, nothing
        // changes but the title.
        VerificadorIncapacidades::marcaMostrar(o, c.n);
        EXPECT_EQ(o.vacaciones, c.vacDespues);
        EXPECT_EQ(o.incapacidades, c.incDespues);
        EXPECT_EQ(o.titulo, QStringLiteral("Reporte de captura de ") + QString::fromLatin1(c.titulo));
    }
}

namespace {

// A Monday. The rows below are placed by their distance from it, so day 6 is Sunday 8 March, the
// last day of the week listed, and day 8 falls outside.
const QDate kVcLunes(2026, 3, 2);

class VerifIncapacidades : public kvtest::VerifTest {
protected:
    // A skip or a fatal failure in the base SetUp only returns from that function, so it must be
    // tested here before plantilla() writes to a database that may not be there.
    void SetUp() override
    {
        VerifTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
    }
    // An incapacity captured on day captura, starting on day inicio (days from the Monday).
    void incapacidad(long e, int captura, int inicio, int dias, int tipo = 3, const QString& serie = QStringLiteral("AB123"), int mov = 1)
    {
        // The capture date goes to REG_FECHA and the start date to REG_FECHAAPLI, the two dates
        // the filter chooses between. Sequel 1 and control 2 are constant, so the listing shows
        // the same two texts on each counted line.
        exec(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_TIPOMOVTO, REG_DIAS, "
                            "REG_TIPOINC, REG_SECUELA, REG_CONTROL, REG_SERIE) VALUES (?, ?, ?, ?, ?, ?, 1, 2, ?)"),
             {qlonglong(e), Sql::fechaParam(kVcLunes.addDays(captura)), Sql::fechaParam(kVcLunes.addDays(inicio)), mov, dias, tipo, serie});
    }
    // A fresh set of options for 2 to 8 March with no employee filtered by status. Tests take a
    // new one before each different run, because imprimir() writes back into the options it is
    // given.
    VerificadorIncapacidades::Opciones semana()
    {
        VerificadorIncapacidades::Opciones o;
        o.inicio = kVcLunes;
        o.fin = kVcLunes.addDays(6);
        o.imprimir = verif::Todos;
        return o;
    }
};

} // namespace

TEST_P(VerifIncapacidades, SavedOptionsPerUser)
{
    exec(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, "
                        "USUARIOBLOCK) VALUES (22, 'ENFERMERIA', 0, '', '', '', '', 0)"));
    sesion(22);
    VerificadorIncapacidades::Opciones o;
    // User 22 has saved nothing yet, so this reads the defaults: the capture date and users 20-24.
    VerificadorIncapacidades::leeOpciones(o);
    EXPECT_EQ(o.filtroFecha, VerificadorIncapacidades::FechaCaptura);
    EXPECT_EQ(o.usuarios, QStringLiteral("20-24"));
    o.filtroFecha = VerificadorIncapacidades::FechaInicio;
    // An empty list of users is a choice of its own. It must come back empty after saving and not
    // be replaced by the default 20-24.
    o.usuarios = QString();
    ASSERT_TRUE(VerificadorIncapacidades::guardaOpciones(o));
    // The stored form is the date filter's number, a bar and the users: start date is 2 and no
    // users leaves nothing after the bar. The key ends in the user's number, which keeps the users
    // apart.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_INCFG22")), QStringLiteral("2|"));
    VerificadorIncapacidades::Opciones r;
    VerificadorIncapacidades::leeOpciones(r);
    EXPECT_EQ(r.filtroFecha, VerificadorIncapacidades::FechaInicio);
    EXPECT_EQ(r.usuarios, QString());
    // Another user keeps his own; the value is stored as typed, bound.
    sesion(1);
    VerificadorIncapacidades::Opciones u;
    u.usuarios = QStringLiteral("1'; --");
    ASSERT_TRUE(VerificadorIncapacidades::guardaOpciones(u));
    // r still holds user 22's start date filter, so this also shows that reading overwrites both
    // fields.
    VerificadorIncapacidades::leeOpciones(r);
    EXPECT_EQ(r.filtroFecha, VerificadorIncapacidades::FechaCaptura);
    EXPECT_EQ(r.usuarios, QStringLiteral("1'; --"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_INCFG22")), QStringLiteral("2|"));
}

// Six rows, each differing in one respect, are listed first by capture date and then by start
// date, so that the same rows fall in or out of the week by the date chosen.
TEST_P(VerifIncapacidades, LinesZeroDaysOrphansAndEndTotals)
{
    // Starts on 2 March and lasts 3 days, so it ends on 4 March: the first day counts, and the end
    // is the start plus days minus one.
    incapacidad(1, 0, 0, 3, 7, QStringLiteral("XY555"));
    incapacidad(1, 1, 5, 0);        // 0 days: its date alone, not counted
    incapacidad(99, 2, 2, 1, 2);    // employee gone
    incapacidad(2, 0, 10, 2);       // started later, captured this week
    incapacidad(3, 8, 3, 2);        // captured later, started this week
    incapacidad(4, 0, 0, 5, 3, QStringLiteral("VAC"), 2); // not an incapacity
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones o = semana();
    // A lone blank in the cost centre must act as no filter. It is checked after printing, where
    // imprimir() has handed the field back empty.
    o.ccto = QStringLiteral(" ");
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    const QStringList xy = l.filter(QStringLiteral("XY555"));
    ASSERT_EQ(xy.size(), 1) << todo.toStdString();
    EXPECT_TRUE(xy[0].contains(QStringLiteral("02-Mar-26")));
    // The text of kind 7 is 26 characters long and the check stops at 25, without the final s, so
    // it also holds when the column cuts the text.
    EXPECT_TRUE(xy[0].contains(QStringLiteral("Inc. x Enf. Gral. > 4 día"))) << xy[0].toStdString();
    EXPECT_TRUE(xy[0].contains(QStringLiteral("Incapacidad t")));
    EXPECT_TRUE(xy[0].contains(QStringLiteral("Inicial")));
    EXPECT_TRUE(xy[0].contains(QStringLiteral("02-Mar-26     04-Mar-26"))) << xy[0].toStdString();
    // The 0-day row was captured on 3 March and starts on 7 March. Its line must hold the capture
    // date and nothing else, hence the comparison of the whole trimmed line.
    const QStringList cero = l.filter(QStringLiteral("03-Mar-26"));
    ASSERT_EQ(cero.size(), 1);
    EXPECT_EQ(cero[0].trimmed(), QStringLiteral("03-Mar-26"));
    const QStringList huerfano = l.filter(QStringLiteral("Empleado no encontrado"));
    ASSERT_EQ(huerfano.size(), 1);
    // With no catalogue row to read from, payroll, cost centre and department print as 0, while
    // the employee number 99 comes from the incapacity itself.
    EXPECT_TRUE(huerfano[0].startsWith(QStringLiteral("   0   0   0        99 "))) << huerfano[0].toStdString();
    EXPECT_TRUE(huerfano[0].contains(QStringLiteral("No existe empleado")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Inc. x Riesgo de Trab.")));
    EXPECT_TRUE(l.filter(QStringLiteral("VAC")).isEmpty());
    EXPECT_TRUE(l.filter(QStringLiteral("CRUZ PAZ EVA")).isEmpty());
    // The three counted are the 3-day row of employee 1, the orphan and employee 2's. The 0-day
    // row is printed but adds nothing, and the orphan counts as an employee as well.
    EXPECT_EQ(v.incapacidades(), 3);
    EXPECT_EQ(v.empleados(), 3);
    EXPECT_EQ(l.filter(QStringLiteral("Total incapacidades :3")).size(), 1) << todo.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("Empleados :3")).size(), 1);
    EXPECT_EQ(o.ccto, QString());

    // By start date: employee 3's, not employee 2's.
    o = semana();
    o.filtroFecha = VerificadorIncapacidades::FechaInicio;
    o.imprimir = verif::Bajas;
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(con(QStringLiteral("CRUZ PAZ EVA")).size(), 1);
    EXPECT_EQ(con(QStringLiteral("Empleado no encontrado")).size(), 1) << "passes Bajas";
    // Employee 1's rows also start in this week but do not pass Bajas, which leaves employee 3's
    // row and the orphan's.
    EXPECT_EQ(con(QStringLiteral("Total incapacidades :2")).size(), 1);
}

TEST_P(VerifIncapacidades, RefusalsAndWhoIsListed)
{
    for (long e : {1, 2, 3, 4, 5}) incapacidad(e, 0, 0, 1);
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones o = semana();
    o.incapacidades = false;
    // Without the incapacities check there is nothing for this verifier to list, so it refuses
    // with a single message naming that check.
    EXPECT_FALSE(v.imprimir(o));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts()[0].contains(QStringLiteral("Incapacidades")));
    // Each case gives the session's user, the department list and the box's account text, then the
    // lines expected and the list as it must read afterwards. In "3,120" the 12 is only part of
    // another number, so it must still be appended: entries are compared whole, not as text.
    struct Caso {
        const char* nombre;
        int usuario;
        const char* depto;
        const char* cuenta;
        int incapacidades;
        const char* deptoDespues;
    } casos[] = {
        {"box department 12 beside 1,2", 1, "1,2", "01 12", 5, "1,2,12"},
        {"box department 12 beside 3,120", 1, "3,120", "01 12", 1, "3,120,12"},
        {"normalised", 1, "5-1", "", 4, "1-5"},
        {"restricted user, the employee he may not modify listed", 3, "", "", 2, ""},
    };
    for (const Caso& c : casos) {
        sesion(c.usuario);
        // Options are built anew for each case, since the previous run has rewritten the
        // department list.
        o = semana();
        o.depto = QString::fromLatin1(c.depto);
        o.cuentaDepto = QString::fromLatin1(c.cuenta);
        ASSERT_TRUE(v.imprimir(o)) << c.nombre;
        EXPECT_EQ(v.incapacidades(), c.incapacidades) << c.nombre << "\n" << lineas().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(o.depto, QString::fromLatin1(c.deptoDespues)) << c.nombre;
    }
}

TEST_P(VerifIncapacidades, DepartmentOrderTotals)
{
    // Cost centre 1: department 1 with 3, department 2 with 2; cost centre 2 with 1.
    for (int i = 0; i < 3; ++i) incapacidad(1, i, i, 1);
    for (int i = 0; i < 2; ++i) incapacidad(2, i, i, 1);
    // Employee 4 belongs to cost centre 2, so his row closes centre 1 in the middle of the
    // listing.
    incapacidad(4, 0, 0, 1);
    VerificadorIncapacidades v;
    VerificadorIncapacidades::Opciones o = semana();
    o.orden = verif::Departamental;
    ASSERT_TRUE(v.imprimir(o));
    const QString todo = lineas().join(QLatin1Char('\n'));
    // A group closed by the next one and a group closed at the end of the listing are written with
    // different wording and spacing. Department 2 is followed by centre 2 and has one blank before
    // its total; the last department has a lower-case d and a wider gap.
    for (const char* t : {"Total Departamento 1: 3", "Total Departamento 2: 2", "Total Centro de costo 1: 5", "Total departamento 1:       1",
                          "Total Centro de costo 2:    1", "Total Nómina 1:          6", "PLANTA - A", "OFICINAS - VENTAS"})
        EXPECT_TRUE(todo.contains(QString::fromUtf8(t))) << t << "\n" << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("Total incapacidades")));
    // The cost centre that closes at the end totals 5 as well.
    exec(QStringLiteral("DELETE FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 4"));
    // With employee 4 gone, centre 1 is the last group and takes the wider spacing. The same
    // verifier object prints again, so its group totals must start from zero to give 5.
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_TRUE(lineas().join(QLatin1Char('\n')).contains(QStringLiteral("Total Centro de costo 1:    5")));
}

KV_DB_TEST_SUITE(VerifIncapacidades);
