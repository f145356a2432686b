// Per-employee programming: weekday rest, work/rest sequences and their continuity.
#include "test_shift_fixture.h"

#include "core/MsgBox.h"
#include "engine/DescansosProgramados.h"
#include "engine/SecuenciasRol.h"

// Its own namespace: the test program compiles its files in batches.
namespace prueba_secuencias {

using namespace SecuenciasRol;

namespace {

// Turns each row into its start date and its seven-letter week, Monday first, where S is a rest
// day: "2024-03-03 NNNNNNS" rests on Sundays from 3 March on. The shifts are added only on
// request.
QStringList texto(const MovDescansos& filas, bool conTurnos = false)
{
    QStringList out;
    for (const auto& m : filas)
        out << m.fini.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + m.dia
                + (conTurnos ? QLatin1Char(' ') + m.turnos : QString());
    return out;
}

// Seven empty entries, passed both as schedules and as shifts when a test sets neither.
const QStringList kSinHorario(7);

} // namespace

TEST(ProgramSequence, FiveWorkTwoRestFromASunday)
{
    // The start, Sunday 3 March, is itself a rest day. Five work days follow (4 to 8), then rest
    // on 9 and 10. A row holds until the next one begins, so each turn of seven days takes two
    // rows: one where work starts, one where rest starts.
    const MovDescansos filas = filasSecuencia(5, 2, D(2024, 3, 3), D(2024, 3, 20), kSinHorario, kSinHorario, false);
    EXPECT_EQ(texto(filas), (QStringList{"2024-03-03 NNNNNNS", "2024-03-04 NNNNNNN", "2024-03-09 NNNNNSS", "2024-03-11 NNNNNNN",
                                         "2024-03-16 NNNNNSS", "2024-03-18 NNNNNNN"}));
    for (const auto& m : filas) {
        // S, then five numbers of three digits: 5 work days, 2 rest days, and three for the
        // shifts, zero here.
        EXPECT_EQ(m.secuencia, QStringLiteral("S005002000000000"));
        EXPECT_EQ(m.horarios, QStringLiteral("|||||||"));
        EXPECT_EQ(m.turnos, QStringLiteral("|||||||"));
    }
    // Ending on Sunday 17 inside the block: it closes after its last rest day (Monday 18).
    EXPECT_EQ(texto(filasSecuencia(5, 2, D(2024, 3, 3), D(2024, 3, 17), kSinHorario, kSinHorario, false)).mid(4),
              (QStringList{"2024-03-16 NNNNNSS", "2024-03-18 NNNNNNN"}));
}

TEST(ProgramSequence, ShiftChangeRowsAndSequenceText)
{
    // With the last argument true the first three entries are not weekdays: shift 3, for 2 days,
    // then shift 4. Work starts on Monday 4 March with 3, changes to 4 on Wednesday 6, and the
    // rest row of Saturday 9 returns to 3. Each row then holds a single shift, not a list of
    // seven.
    const QStringList turnos{"3", "2", "4", "3", "3", "3", "3"};
    const MovDescansos filas = filasSecuencia(5, 2, D(2024, 3, 3), D(2024, 3, 17), kSinHorario, turnos, true);
    EXPECT_EQ(texto(filas, true), (QStringList{"2024-03-03 NNNNNNS 3", "2024-03-04 NNNNNNN 3", "2024-03-06 NNNNNNN 4",
                                               "2024-03-09 NNNNNSS 3", "2024-03-11 NNNNNNN 3", "2024-03-13 NNNNNNN 4",
                                               "2024-03-16 NNNNNSS 3", "2024-03-18 NNNNNNN 3"}));
    EXPECT_EQ(filas.first().secuencia, QStringLiteral("S005002003002004"));
    // The same shift before and after is no change, so the last two numbers stay zero.
    EXPECT_EQ(textoSecuencia(5, 2, QStringList(7, QStringLiteral("3")), true), QStringLiteral("S005002003000000"));
    EXPECT_EQ(textoSecuencia(12, 4, kSinHorario, false), QStringLiteral("S012004000000000"));
    EXPECT_EQ(movTurnos(QStringList(7, QStringLiteral("5")), false), QStringLiteral("5|5|5|5|5|5|5|"));
    // Each of the seven places ends in a bar: the empty second entry keeps its place and the four
    // absent ones are filled in as empty.
    EXPECT_EQ(movHorarios({"0800-1700", "", "0900-1800"}), QStringLiteral("0800-1700||0900-1800|||||"));
}

TEST(ProgramSequence, EndsOnTheLastDayOfTheYearAlsoInLeapYears)
{
    // The result is the later of 31 December and the given date: a null date or 1 June gives the
    // year's end, 28 February of the next year is kept. Counting 365 days in 2024 would stop at 30
    // December.
    EXPECT_EQ(finSecuencia(2024, QDate()), D(2024, 12, 31));
    EXPECT_EQ(finSecuencia(2023, QDate()), D(2023, 12, 31));
    EXPECT_EQ(finSecuencia(2024, D(2025, 2, 28)), D(2025, 2, 28));
    EXPECT_EQ(finSecuencia(2024, D(2024, 6, 1)), D(2024, 12, 31));
}

class ProgramDb : public ShiftsDbTest {
protected:
    Opciones o;
    QString lee(long emp, const QDate& ini, const QDate& fin)
    {
        // A new reader on each call, so that it loads the rows written just before.
        DescansosProgramados r;
        EXPECT_TRUE(r.Leer(QDate()));
        QString s;
        for (bool b : r.Buscar(emp, ini, fin)) s += b ? QLatin1Char('D') : QLatin1Char('.');
        return s;
    }
};

TEST_P(ProgramDb, ExistingProgrammingFromTheStartIsReplacedOnlyAfterYes)
{
    addEmployee(1);
    addMov(1, D(2024, 5, 1), QStringLiteral("SNNNNNN"));
    addMov(1, D(2024, 1, 1), QStringLiteral("NNNNNNS"));
    // The answer is queued before the call that asks. The row of 1 May lies after the start, so
    // there is something to replace; after No both rows must be intact.
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(generarRolSecuencia(1, D(2024, 3, 3), D(2024, 3, 20), 5, 2, QString(), kSinHorario, kSinHorario, QString(), o));
    EXPECT_EQ(movs(1), (QStringList{"2024-01-01 NNNNNNS", "2024-05-01 SNNNNNN"}));

    boxes().queue(kv::vbYes);
    EXPECT_TRUE(generarRolSecuencia(1, D(2024, 3, 3), D(2024, 3, 20), 5, 2, QString(), kSinHorario, kSinHorario, QString(), o));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Generación terminada."));
    // The row of 1 January, before the start, plus the six of the 5-2 sequence; the row of 1 May
    // is gone.
    EXPECT_EQ(movs(1).size(), 7);
    EXPECT_EQ(movs(1).first(), QStringLiteral("2024-01-01 NNNNNNS"));

    // Weekday mode overwrites every row from the start with one row, document included.
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(generarRolSecuencia(1, D(2024, 3, 10), QDate(), 0, 0, QStringLiteral("NNNNNSS"), kSinHorario,
                                    QStringList(7, QStringLiteral("2")), QStringLiteral("OF-1"), o));
    // Rows before 10 March stay, those of 11, 16 and 18 March give way to the new one. The January
    // row ends in a blank because it was added without shifts.
    EXPECT_EQ(movs(1, true), (QStringList{"2024-01-01 NNNNNNS ", "2024-03-03 NNNNNNS |||||||", "2024-03-04 NNNNNNN |||||||",
                                          "2024-03-09 NNNNNSS |||||||", "2024-03-10 NNNNNSS 2|2|2|2|2|2|2|"}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Mov_Docto FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_FIni = ?"), {D(2024, 3, 10)}).toString(),
              QStringLiteral("OF-1"));
}

TEST_P(ProgramDb, ContinuityProlongsTheLastCompleteSequence)
{
    addEmployee(2);
    addEmployee(3);
    // Employee 2: a sequence that ends inside a rest block (Saturday 28 December).
    ASSERT_TRUE(ReprocesarRolesPorempleado(5, 2, 2, kSinHorario, kSinHorario, D(2024, 3, 3), D(2024, 12, 28), o));
    // Saturday 28 rests but Sunday 29 already works: the last block is cut to one day, so it is
    // not complete.
    EXPECT_EQ(lee(2, D(2024, 12, 21), D(2024, 12, 30)), QStringLiteral("DD.....D.."));
    // Employee 3: weekday programming only: nothing is written, no message.
    addMov(3, D(2024, 2, 3), QStringLiteral("NNNNNSS"));

    boxes().queue(kv::vbYes);
    EXPECT_TRUE(generarContinuidad({2, 3}, 2024, D(2025, 3, 31), false, o));
    EXPECT_EQ(boxes().prompts(), (QStringList{"¿Está seguro de generar continuidad de descansos a todos los empleados de la lista?",
                                              "Generación terminada."}));
    // Restarted at the last rest day of the previous complete block (Sunday 22): the weekly
    // Saturday-Sunday rest runs on into the next year.
    EXPECT_EQ(lee(2, D(2024, 12, 21), D(2025, 1, 7)), QStringLiteral("DD.....DD.....DD.."));
    // The added rows reach the requested end: 29 and 30 March 2025 are a weekend, Monday 31 is a
    // work day.
    EXPECT_EQ(lee(2, D(2025, 3, 29), D(2025, 3, 31)), QStringLiteral("DD."));
    EXPECT_EQ(movs(3), (QStringList{"2024-02-03 NNNNNSS"}));

    // The end of continuity must lie in a later year; a missing sequence is told in
    // single-employee mode only.
    boxes().clear();
    // 31 December 2024 is still within the year being continued, so it is refused before any
    // sequence matters: employee 2 does have one.
    EXPECT_FALSE(continuidadEmpleado(2, 2024, D(2024, 12, 31), true, o));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La fecha fin de continuidad debe ser mayor al año actual."));
    addEmployee(4);
    EXPECT_FALSE(continuidadEmpleado(4, 2024, D(2025, 6, 1), true, o));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No se encontró la secuencia de la última programación."));
    boxes().clear();
    // The same employee and dates fail again, now silently, which is how a list run can pass over
    // employees such as 3 without stopping at a message for each.
    EXPECT_FALSE(continuidadEmpleado(4, 2024, D(2025, 6, 1), false, o));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

KV_DB_TEST_SUITE(ProgramDb);

} // namespace prueba_secuencias
