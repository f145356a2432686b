// The punch editor's day grid: one row per day of the pay period, each stored day evaluated by
// the engine and nothing stored; the seniority label, the justified-lateness mark and the
// details behind a day.
#include "EditorFixture.h"

#include "core/Insta.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

namespace kvtest {
namespace {

using E = EditorChecadas;

// Adds nothing to EditorTest; it gives these tests a suite name of their own, since gtest groups
// TEST_P cases and their parameters by fixture class.
class EditorDias : public EditorTest {};

TEST(EditorChecadasTexto, PunchCellsAndSeniority)
{
    // A stored punch is the clock time as HHMM times ten plus a final digit, and the cell drops
    // that digit: 8151 becomes 0815. Midnight with a digit, such as 2, is therefore a real punch
    // shown as 0000, while a plain 0 is an empty slot.
    const struct {
        int v;
        const char* texto;
    } horas[] = {{11, "0001"}, {2, "0000"}, {0, ""}, {8151, "0815"}, {23454, "2345"}};
    for (const auto& h : horas) EXPECT_EQ(E::regresaHora(h.v), QString::fromUtf8(h.texto)) << h.v;

    // Today is passed in, so the expected texts do not depend on the day the test runs.
    const QDate hoy(2026, 3, 9);
    const struct {
        QDate alta, baja;
        const char* texto;
    } ant[] = {
        {QDate(2020, 3, 10), QDate(), "Antigüedad 5 años 365 días"},
        {QDate(2025, 3, 9), QDate(), "Antigüedad 1 año 1 día"},
        {QDate(2026, 3, 8), QDate(), "Antigüedad 2 días"},
        // A terminated employee counts up to the termination date.
        {QDate(2020, 1, 1), QDate(2022, 1, 10), "Antigüedad 2 años 10 días"},
        // Termination before the hire date: counted from the termination date.
        {QDate(2026, 1, 1), QDate(2025, 12, 31), "Antigüedad 69 días"},
        {QDate(), QDate(), ""},
    };
    // Both end days count. From 10 March 2020 there are five full years up to 10 March 2025, and
    // from there to 9 March 2026 are 364 days plus one, hence 365 and not yet a sixth year. From
    // 31 December 2025 the sum is 1 + 31 + 28 + 9 = 69.
    for (const auto& a : ant) EXPECT_EQ(E::textoAntiguedad(a.alta, a.baja, hoy), QString::fromUtf8(a.texto)) << a.texto;
}

// A rotating employee's rest day is his rotation's (Wednesday), not his weekly text's Sunday.
TEST_P(EditorDias, RestDayOfARotation)
{
    exec("UPDATE [CATALOGO EMPLEADOS] SET NROLCVE = 3 WHERE NTRAB = 10");
    // The callback marks the rest days of the rotation; here only the third day of the week,
    // Wednesday, is one.
    calendarioRol(cnn(), 3, kLunes, kLunes.addDays(6), [](const QDate& d) { return d == kLunes.addDays(2); });
    auto ed = editor();
    // Rows count from 1, so row 3 is Wednesday. Row 7 must be false as well, which proves that the
    // weekly text was not used in addition.
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(ed->dia(d).descanso, d == 3) << d;
}

TEST_P(EditorDias, FillsEveryDayOfThePeriodAndEvaluatesStoredDays)
{
    cParametrosMotor fmt = base();
    // The format sets the width of both account parts: cost centre 1 and department 2 are shown as
    // 001 02.
    fmt.CCDP_FMTO = QStringLiteral("999 99");
    ajustes(fmt);
    // A shift that ends after midnight, 18:00 to 02:00. Thursday's row uses it so that the permit
    // hours have to cross the date line.
    exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Tolerancia, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) "
         "VALUES (2, 'NOCHE', 0, '1800|200|0|0', '1800|200|0|0', '1800|200|0|0', '1800|200|0|0', '1800|200|0|0', '1800|200|0|0', "
         "'1800|200|0|0')");
    dia(10, kLunes, 8201, 0, 0, 18301, 1, "REG_CCTO=1;REG_DEPTO=2");     // 20 minutes late, 1.5 h over
    dia(10, kLunes.addDays(2), 11, 0, 0, 2);                            // 00:01 by clock, 00:00 by hand
    dia(10, kLunes.addDays(3), 18001, 0, 0, 0, 2, "Reg_IniPer=23001;Reg_MinPer=30"); // permit from 23:00
    // Taken before the editor exists, so that a row written during the fill would show up in the
    // later comparison.
    const long antes = contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]");

    auto ed = editor();
    ASSERT_EQ(ed->filas(), 7);
    EXPECT_EQ(ed->inicio(), kLunes);
    EXPECT_EQ(ed->nlblSemana, QStringLiteral("Semana 10"));
    EXPECT_EQ(ed->lblNomina, QStringLiteral("Nómina: 1001"));
    const E::Dia& lun = ed->dia(1);
    EXPECT_EQ(lun.texto(E::cFechaTxt), QStringLiteral("Lu 04/03/2024"));
    EXPECT_EQ(lun.texto(E::cEnt1), QStringLiteral("0820"));
    EXPECT_EQ(lun.texto(E::cSal2), QStringLiteral("1830"));
    // 08:20 against the 08:00 entry gives 20 minutes, and 18:30 against the 17:00 exit gives the
    // 1.5 hours checked next.
    EXPECT_EQ(lun[E::cRetardo].toInt(), 20);
    EXPECT_DOUBLE_EQ(lun[E::cExtras].toDouble(), 1.5);
    EXPECT_EQ(lun.texto(E::cCuenta), QStringLiteral("001 02"));
    EXPECT_FALSE(lun[E::cRJ].toBool());
    // A day without a day row shows only its date.
    const E::Dia& mar = ed->dia(2);
    EXPECT_EQ(mar.fecha(), kLunes.addDays(1));
    EXPECT_TRUE(mar.texto(E::cEnt1).isEmpty());
    // An unevaluated day holds an invalid value rather than 0, so code reading the cell can tell
    // no data from no lateness.
    EXPECT_FALSE(mar[E::cRetardo].isValid());
    EXPECT_EQ(ed->dia(3).texto(E::cEnt1), QStringLiteral("0001"));
    EXPECT_EQ(ed->dia(3).texto(E::cSal2), QStringLiteral("0000"));
    // 23:00 to the shift's 02:00 exit is 180 minutes, plus the 30 stored.
    EXPECT_DOUBLE_EQ(ed->dia(4)[E::cTiempoPer].toDouble(), 3.5);
    EXPECT_EQ(ed->dia(4).texto(E::cIniPer), QStringLiteral("2300"));
    // Sunday is the employee's rest day.
    EXPECT_TRUE(ed->dia(7).descanso);
    EXPECT_FALSE(ed->dia(6).descanso);
    // Monday is the only late day, so the total equals its 20 minutes; the days without a row add
    // nothing.
    EXPECT_EQ(ed->totalRetardos(), 20);

    // Overtime in minutes; nothing evaluated is stored.
    ed->extrasEnMinutos = true;
    // The unit is applied while the rows are filled, so changing the flag needs a new fill before
    // the cell reads 90 instead of 1.5.
    ed->Refill(10, 1001, 0);
    EXPECT_DOUBLE_EQ(ed->dia(1)[E::cExtras].toDouble(), 90.0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), antes);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 0);

    // A late day has no overtime when lateness cancels it (a lateness past the second
    // tolerance is not recovered by staying longer).
    exec("UPDATE [CATALOGO TURNOS] SET ToleranciaSegunda = '10|0' WHERE Clave = 1");
    cParametrosMotor p = fmt;
    // Monday's 20 minutes exceed the 10 just stored as second tolerance. With this setting the 1.5
    // hours of overtime drop to 0 while the lateness itself stays at 20.
    p.IPBASERET = 2;
    ajustes(p);
    auto ed2 = editor();
    EXPECT_EQ(ed2->dia(1)[E::cRetardo].toInt(), 20);
    EXPECT_DOUBLE_EQ(ed2->dia(1)[E::cExtras].toDouble(), 0.0);
}

TEST_P(EditorDias, IncidenceMarkPrecedence)
{
    exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV, NOMBRECORTO) VALUES (50, 'COMISION', 4, 'COMISION'), "
         "(51, 'OTRO', 4, '')");
    // One case per weekday, Monday first. Each pair sets the previous winner against the next
    // mark, so together they prove the whole chain: vacation, permit, sanction, incapacity, FP,
    // special permit, from weakest to strongest.
    const struct {
        const char* flags;
        const char* mov;
    } casos[] = {
        {"REG_ESVAC=1", "VAC"},
        {"REG_ESVAC=1;REG_ESPER=1", "PER"},
        {"REG_ESPER=1;REG_ESSAN=1", "SAN"},
        {"REG_ESSAN=1;REG_ESINC=1", "INC"},
        {"REG_ESINC=1;REG_ESPAR=1", "FP"},
        {"REG_ESPAR=1;Reg_esPEsp=1", "COM"}, // a special permit wins: its short name's first three
        {"REG_ESVAC=1", "VAC"},              // Sunday, a rest day
    };
    for (int i = 0; i < 7; ++i) dia(10, kLunes.addDays(i), 0, 0, 0, 0, 1, QString::fromLatin1(casos[i].flags));
    // Saturday's special permit gets its name through this row: concept 50 has the short name
    // COMISION, which is cut to COM.
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve, Inc_Fecha, Inc_Reg, Inc_ConCve) VALUES (10, ?, 1, 50)",
         {Sql::fechaParam(kLunes.addDays(5))});
    auto ed = editor();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ed->dia(i + 1).texto(E::cMov), QString::fromLatin1(casos[i].mov)) << casos[i].flags;
    EXPECT_FALSE(ed->peSinNombre);

    // A concept without a short name shows "PE*" and the label that explains it.
    exec("UPDATE [REGISTRO INCIDENCIAS] SET Inc_ConCve = 51");
    // Only the concept of the incidence row has changed, not the day row, so the grid must be
    // filled again to pick up the missing short name.
    ed->Refill(10, 1001, 0);
    EXPECT_EQ(ed->dia(6).texto(E::cMov), QStringLiteral("PE*"));
    EXPECT_TRUE(ed->peSinNombre);

    // Edition 121 hides a vacation on a rest day.
    cParametrosMotor p = base();
    // Sunday and Monday carry the same vacation mark, so the pair of checks below shows that only
    // the rest day loses it.
    p.swEmpresa = Insta::kEdicion121;
    ajustes(p);
    auto e121 = editor();
    EXPECT_EQ(e121->dia(7).texto(E::cMov), QString());
    EXPECT_EQ(e121->dia(1).texto(E::cMov), QStringLiteral("VAC"));
}

TEST_P(EditorDias, WithoutPayrollTypeOrPeriod)
{
    // Without a payroll type there is no period to take days from, so the grid stays empty instead
    // of showing a default week.
    exec("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 0");
    auto ed = editor();
    EXPECT_EQ(ed->filas(), 0);
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_EQ(boxes().prompts().last(),
              QStringLiteral("El empleado no tiene nómina asignada. Por favor verifique el catálogo de empleados."));

    // No current period for the type: warned, and the fill goes on.
    boxes().clear();
    exec("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 1001");
    // Period 0 for type 1 stands for no current period. The warning names the type, 'Semanal', so
    // the user knows which one to set.
    Usuario().SET_IPNO(1, 0);
    auto ed2 = editor();
    EXPECT_TRUE(boxes().prompts().contains(
        QStringLiteral("No ha indicado el período actual para las nóminas del tipo 'Semanal'. Menú Procesos >> Indicaciones del período actual.")));
}

TEST_P(EditorDias, JustifiedLatenessToggles)
{
    // Monday's entry is 08:20, which is late, and Tuesday's is 07:55, which is not; only the first
    // can be justified.
    dia(10, kLunes, 8201, 0, 0, 17001);
    dia(10, kLunes.addDays(1), 7551, 0, 0, 17001);
    auto ed = editor();
    const QString n = QStringLiteral("SELECT COUNT(*) FROM [REGISTRO RETARDOS JUSTIFICADOS]");
    const QString v = QStringLiteral("SELECT Reg_Justificado FROM [REGISTRO RETARDOS JUSTIFICADOS]");
    // Not late: nothing happens.
    EXPECT_FALSE(ed->toggleJustificado(2));
    EXPECT_EQ(contar(n), 0);
    // The first toggle creates the row with 1, and later ones switch that same row between 2 and
    // 1, so a withdrawn justification stays stored as 2. The cell is true for 1 only.
    for (int esperado : {1, 2, 1}) {
        EXPECT_TRUE(ed->toggleJustificado(1));
        EXPECT_EQ(contar(v), esperado);
        EXPECT_EQ(ed->dia(1)[E::cRJ].toBool(), esperado == 1);
    }
    EXPECT_EQ(contar(n), 1);
    // What the engine reads back on the next fill.
    ed->Refill(10, 1001, 0);
    // The fill rebuilds the rows, so a true value here comes from the stored mark and not from
    // what the toggle left in memory.
    EXPECT_TRUE(ed->dia(1)[E::cRJ].toBool());

    cParametrosMotor p = base();
    // In this edition the cell stays invalid and the toggle refuses even a late day; the mark
    // stored earlier must remain 1.
    p.swEmpresa = Insta::kEdicionZeltamora;
    ajustes(p);
    auto e751 = editor();
    EXPECT_FALSE(e751->dia(1)[E::cRJ].isValid());
    EXPECT_FALSE(e751->toggleJustificado(1));
    EXPECT_EQ(contar(v), 1);
}

TEST(EditorChecadasTexto, HistoryKinds)
{
    // For type 1 the last digit of the hour tells the slot: 8151 is an entry, 8153 a meal punch
    // and 17054 an exit, and a negative hour also reads as an exit. For type 2 the hour is a code,
    // 1 or 0, that selects the meal. The remaining types speak for themselves.
    const struct {
        int tipo;
        long hora;
        const char* texto;
    } casos[] = {{1, 8151, "Reloj-Entrada"}, {1, 8153, "Reloj-RegCom"}, {1, 17054, "Reloj-Salida"}, {1, -5, "Reloj-Salida"},
                 {2, 1, "Comedor-Des"},    {2, 0, "Comedor-Cen"},     {9, 0, "Borrado"},          {11, 0, "Mod. Entrada"},
                 {14, 17004, "Mod. Salida"}, {22, 0, "Mod. Com"},     {71, 0, "Omision. Ent"},    {74, 0, "Omision. Sal"}};
    for (const auto& c : casos) EXPECT_EQ(E::tipoHistoria(c.tipo, c.hora), QString::fromUtf8(c.texto)) << c.tipo << " " << c.hora;
}

TEST_P(EditorDias, DetailsOfADay)
{
    exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV, NOMBRECORTO) VALUES (60, 'PERMISO', 1, 'PCG'), "
         "(61, 'SIN GOCE', 2, ''), (62, 'DIA', 4, '')");
    dia(10, kLunes, 7551, 0, 8153, 17001);
    // The two log rows belong to the same Monday but were processed on different days. Details are
    // gathered by punch day and sorted by processing time, so Tuesday's change comes first.
    audit(10, QDateTime(kLunes, QTime(8, 15)), 1, kLunes, 8153);
    audit(10, QDateTime(kLunes.addDays(1), QTime(9, 0)), 11, kLunes, 0);
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve, Inc_Fecha, Inc_Reg, Inc_ConCve, Inc_HInicio, Inc_HFin) VALUES "
         "(10, ?, 1, 60, 22001, 6001), (10, ?, 2, 61, 0, 0), (10, ?, 3, 62, 0, 0)",
         {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes), Sql::fechaParam(kLunes)});
    auto ed = editor();
    E::Detalle d = ed->detalle(1);
    EXPECT_EQ(d.turno, QStringLiteral("Entrada: 08:00   Salida: 17:00  Horas por turno:  9"));
    ASSERT_EQ(d.historia.size(), 2u);
    // Newest first.
    EXPECT_EQ(d.historia[0].tipo, QStringLiteral("Mod. Entrada"));
    // An hour of 0 in the log shows as blank, not as midnight.
    EXPECT_EQ(d.historia[0].hora, QString());
    EXPECT_EQ(d.historia[0].usuario, QString());
    EXPECT_EQ(d.historia[1].tipo, QStringLiteral("Reloj-RegCom"));
    EXPECT_EQ(d.historia[1].hora, QStringLiteral("0815"));
    // This text is the moment of processing, with its seconds, while hora beside it is the punch
    // taken from the log.
    EXPECT_EQ(d.historia[1].texto, QStringLiteral("Lu 04-Mar-24 08:15:00"));
    ASSERT_EQ(d.permisos.size(), 3u);
    QStringList permisos;
    for (const auto& p : d.permisos) permisos << p.tipo + QLatin1Char('=') + p.horas;
    // The permits are sorted because their order is not part of what is checked. 22:00 to 06:00
    // passes midnight and gives 8.00 hours; the two rows without hours show a word or question
    // marks instead of a number.
    permisos.sort();
    EXPECT_EQ(permisos.join(QLatin1Char(';')), QStringLiteral("PCG=8.00;Per. Con goce=completo;Per. sin goce=??"));

    // A day without shift.
    EXPECT_EQ(ed->detalle(2).turno, QStringLiteral("Turno asignado:1 - DIURNO"));
    cParametrosMotor p = base();
    // With this setting the shift is looked up through the cost centre, which has none here, so
    // the text says so instead of naming shift 1.
    p.TURNO_POR = QStringLiteral("C");
    ajustes(p);
    EXPECT_EQ(editor()->detalle(2).turno, QStringLiteral("Sin horario."));
}

TEST_P(EditorDias, DeletingALogRowNeedsTheRightAndLeavesATrace)
{
    // The processing time is what picks the log row to delete, so the same value is used for
    // writing and for deleting.
    const QDateTime t(kLunes, QTime(8, 15));
    audit(10, t, 1, kLunes, 8151);
    const QString n = QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]");
    denegarDerecho3(5);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    // The fill depends on the current period of the signed-in user, so it is set after changing
    // user and before building the editor.
    Usuario().SET_IPNO(1, 10);
    auto ed = editor();
    EXPECT_FALSE(ed->borraHistoria(t));
    // The right is checked before anything is asked: a refused user sees no question.
    EXPECT_TRUE(boxes().prompts().isEmpty());
    EXPECT_EQ(contar(n), 1);

    // The editor built under user 5 now obeys user 1, so the right is looked up at each call and
    // not kept from construction.
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(ed->borraHistoria(t));
    EXPECT_EQ(contar(n), 1);
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(ed->borraHistoria(t));
    EXPECT_EQ(contar(n), 0);
    // The trace keeps the user and the hour of the deleted row, 8151, so the removed punch can
    // still be identified.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE USUARIO_ID = 1 AND INFO1 = 1 AND INFO2 = 8151 AND INFO4 = 10"), 1);
}

KV_DB_TEST_SUITE(EditorDias);

} // namespace
} // namespace kvtest
