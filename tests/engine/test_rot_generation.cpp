// Rotation generation: the calendar of a cycle, the rest-day rows written from it and how the
// stored rows read back by the reading rule.
#include "test_shift_fixture.h"

#include "core/MsgBox.h"
#include "engine/CalendarioRoles.h"
#include "engine/DescansosProgramados.h"
#include "engine/GeneraRoles.h"

// Its own namespace: the test program compiles its files in batches.
namespace prueba_genera_roles {

using namespace GeneraRoles;

namespace {

QStringList texto(const MovDescansos& filas)
{
    QStringList out;
    for (const MovDescanso& m : filas) out << m.fini.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + m.dia;
    return out;
}

} // namespace

TEST(RotCycle, CalendarAlternatesShiftsAndStartsEveryCycleWithWork)
{
    // 5 worked, 2 rested, from Monday 1 January 2024.
    const QList<DiaRol> dias = calendarioCiclo(D(2024, 1, 1), D(2024, 1, 14), 5, 2);
    ASSERT_EQ(dias.size(), 14);
    QString rest, turn;
    for (const DiaRol& d : dias) {
        rest += d.descanso ? QLatin1Char('D') : QLatin1Char('.');
        turn += QString::number(d.turno);
    }
    EXPECT_EQ(rest, QStringLiteral(".....DD.....DD"));
    EXPECT_EQ(turn, QStringLiteral("11111112222222"));

    // 0 worked and 2 rested: one work day then two rest days, repeated.
    rest.clear();
    for (const DiaRol& d : calendarioCiclo(D(2024, 1, 1), D(2024, 1, 6), 0, 2)) rest += d.descanso ? QLatin1Char('D') : QLatin1Char('.');
    EXPECT_EQ(rest, QStringLiteral(".DD.DD"));

    // Weekday mask mode: the mask decides, shift stays 1.
    for (const DiaRol& d : calendarioCiclo(D(2024, 1, 1), D(2024, 1, 7), 5, 2, QStringLiteral("SNNNNNN"))) {
        EXPECT_EQ(d.descanso, d.fecha.dayOfWeek() == 1);
        EXPECT_EQ(d.turno, 1);
    }
}

TEST(RotRows, RestBlocksFromCalendarWithAndWithoutClosingRows)
{
    const QList<DiaRol> dias = calendarioCiclo(D(2024, 1, 1), D(2024, 1, 14), 5, 2);
    // The second block is cut off by the range end (Sunday 14): it closes after its last rest
    // day, so Sunday stays a rest day.
    EXPECT_EQ(texto(filasDeCalendario(dias, true, true)),
              (QStringList{"2024-01-01 NNNNNNN", "2024-01-06 NNNNNSS", "2024-01-08 NNNNNNN", "2024-01-13 NNNNNSS",
                           "2024-01-15 NNNNNNN"}));
    // Edition 123 writes no closing rows; the row at the range start is always written.
    EXPECT_EQ(texto(filasDeCalendario(dias, true, false)),
              (QStringList{"2024-01-01 NNNNNNN", "2024-01-06 NNNNNSS", "2024-01-13 NNNNNSS"}));
    // A block that crosses Sunday into Monday is one mask.
    const QList<DiaRol> cruz{{D(2024, 1, 7), true, 1}, {D(2024, 1, 8), true, 1}, {D(2024, 1, 9), false, 1}};
    EXPECT_EQ(texto(filasDeCalendario(cruz, true, true)), (QStringList{"2024-01-07 SNNNNNS", "2024-01-09 NNNNNNN"}));
}

TEST(RotRows, EmployeeCycleAndWeekdayMask)
{
    EXPECT_EQ(texto(filasCiclo(D(2024, 1, 1), D(2024, 1, 10), 5, 2)),
              (QStringList{"2024-01-01 NNNNNNN", "2024-01-06 NNNNNSS", "2024-01-08 NNNNNNN"}));
    // 0 days worked: no opening row, the first date is already a rest day.
    EXPECT_EQ(texto(filasCiclo(D(2024, 1, 1), D(2024, 1, 4), 0, 2)),
              (QStringList{"2024-01-01 SSNNNNN", "2024-01-03 NNNNNNN", "2024-01-04 NNNSNNN", "2024-01-05 NNNNNNN"}));
    // Weekday mask from Wednesday to the next Tuesday.
    EXPECT_EQ(texto(filasPorDia(D(2024, 1, 3), D(2024, 1, 9), QStringLiteral("NNNNNSS"))),
              (QStringList{"2024-01-06 NNNNNSS", "2024-01-07 NNNNNSS", "2024-01-08 NNNNNNN"}));
}

class RotDb : public ShiftsDbTest {
protected:
    Contexto ctx()
    {
        Contexto c;
        c.usuario = 3;
        c.turno = QStringLiteral("4");
        return c;
    }
    QString calendario(int rol)
    {
        QString s;
        nRecordset rs = cnn().open(QStringLiteral("SELECT Rol_Desc, Rol_Turno, Rol_Color FROM [CATALOGO DE ROLES DET] "
                                                  "WHERE Rol_RolCve = ? ORDER BY Rol_Fecha"),
                                   {rol});
        for (; !rs.eof(); rs.moveNext()) {
            EXPECT_EQ(rs.toLong(QStringLiteral("Rol_Turno")), rs.toLong(QStringLiteral("Rol_Color")));
            s += rs.toBool(QStringLiteral("Rol_Desc")) ? QLatin1Char('D') : QLatin1Char('.');
        }
        return s;
    }
};

TEST_P(RotDb, RotationModeWritesCalendarAndRegeneratesVisibleEmployees)
{
    addEmployee(10, 2);
    addEmployee(11, 2, false);       // inactive employees of the rotation are regenerated too
    addEmployee(12, 2, true, 9);     // outside the supervisor's cost centres
    addEmployee(13, 0);
    Contexto c = ctx();
    c.condicionSupervisor = QStringLiteral("NCCTO IN (1)");
    ASSERT_TRUE(generarRol(2, D(2024, 1, 1), D(2024, 1, 14), 5, 2, QString(), c)) << shown();
    EXPECT_EQ(calendario(2), QStringLiteral(".....DD.....DD"));
    const QStringList esperado{"2024-01-01 NNNNNNN 4", "2024-01-06 NNNNNSS 4", "2024-01-08 NNNNNNN 4",
                               "2024-01-13 NNNNNSS 4", "2024-01-15 NNNNNNN 4"};
    EXPECT_EQ(movs(10, true), esperado);
    EXPECT_EQ(movs(11, true), esperado);
    EXPECT_TRUE(movs(12).isEmpty());
    EXPECT_TRUE(movs(13).isEmpty());

    DescansosProgramados r;
    ASSERT_TRUE(r.Leer(D(2024, 12, 31)));
    QString lectura;
    for (bool b : r.Buscar(10, D(2024, 1, 1), D(2024, 1, 16))) lectura += b ? QLatin1Char('D') : QLatin1Char('.');
    EXPECT_EQ(lectura, QStringLiteral(".....DD.....DD.."));

    // Regenerating the same range replaces, never duplicates.
    ASSERT_TRUE(generarRol(2, D(2024, 1, 1), D(2024, 1, 14), 5, 2, QString(), c));
    EXPECT_EQ(movs(10, true), esperado);

    // Deleting the range in rotation mode clears the calendar and the employees' rows in it
    // (the closing row past the range stays).
    ASSERT_TRUE(borrarPrograma(2, 0, D(2024, 1, 1), D(2024, 1, 14), c));
    EXPECT_EQ(calendario(2), QString());
    EXPECT_EQ(movs(10), (QStringList{"2024-01-15 NNNNNNN"}));
}

TEST_P(RotDb, ClosingRowPastTheRangeKeepsAnExistingRowAndWritesNothingHalfWay)
{
    addEmployee(20);
    // Later programming already starts the day after the range.
    addMov(20, D(2024, 1, 8), QStringLiteral("SNNNNNN"));
    // Range ends on Sunday inside a Saturday-Sunday block.
    ASSERT_TRUE(reprocesarRolesPorEmpleado(20, D(2024, 1, 1), D(2024, 1, 7), 5, 2, ctx()));
    EXPECT_EQ(movs(20), (QStringList{"2024-01-01 NNNNNNN", "2024-01-06 NNNNNSS", "2024-01-08 SNNNNNN"}));

    // A block starting on the end date closes on the day after it.
    ASSERT_TRUE(reprocesarRolesPorEmpleado(20, D(2024, 1, 1), D(2024, 1, 6), 5, 2, ctx()));
    EXPECT_EQ(movs(20), (QStringList{"2024-01-01 NNNNNNN", "2024-01-06 NNNNNSN", "2024-01-07 NNNNNNN", "2024-01-08 SNNNNNN"}));
}

TEST_P(RotDb, ExistingProgrammingIsFoundByItsEffectiveDate)
{
    addEmployee(30);
    // Written long ago, effective inside the range: found.
    addMov(30, D(2024, 1, 3), QStringLiteral("NNNNNSS"));
    EXPECT_TRUE(existeProgramacion(30, D(2024, 1, 1), D(2024, 1, 31)));
    EXPECT_FALSE(existeProgramacion(30, D(2024, 2, 1), D(2024, 2, 28)));

    PeticionGenerar p;
    p.empleado = 30;
    p.modoEmpleado = true;
    p.ini = D(2024, 1, 1);
    p.fin = D(2024, 1, 14);
    p.diasT = 5;
    p.diasD = 2;
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(comandoGenerar(p, ctx()));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("para este empleado")));
    EXPECT_EQ(movs(30), (QStringList{"2024-01-03 NNNNNSS"}));

    boxes().queue(kv::vbYes);
    EXPECT_TRUE(comandoGenerar(p, ctx()));
    EXPECT_EQ(movs(30).first(), QStringLiteral("2024-01-01 NNNNNNN"));

    // Weekday-mask mode through the same command.
    p.mascaraSemana = QStringLiteral("NNNNNSS");
    p.ini = D(2024, 1, 3);
    p.fin = D(2024, 1, 9);
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(comandoGenerar(p, ctx()));
    EXPECT_EQ(movs(30), (QStringList{"2024-01-01 NNNNNNN", "2024-01-06 NNNNNSS", "2024-01-07 NNNNNSS", "2024-01-08 NNNNNNN",
                                     "2024-01-13 NNNNNSS", "2024-01-15 NNNNNNN"}));
}

TEST_P(RotDb, RotationCommandAsksAndHonoursTheProgrammedEmployeesCheck)
{
    addEmployee(40, 5);
    PeticionGenerar p;
    p.rol = 5;
    p.ini = D(2024, 1, 1);
    p.fin = D(2024, 1, 7);
    p.diasT = 5;
    p.diasD = 2;
    EXPECT_FALSE(comandoGenerar(p, ctx(), [](int, const QDate&) { return true; }));
    EXPECT_EQ(calendario(5), QString());
    EXPECT_TRUE(comandoGenerar(p, ctx(), [](int, const QDate&) { return false; }));
    EXPECT_EQ(calendario(5), QStringLiteral(".....DD"));
    EXPECT_TRUE(boxes().prompts().isEmpty());

    // Edition 751 needs a shift.
    Contexto c = ctx();
    c.edicion = 751;
    c.turno = QStringLiteral("0");
    EXPECT_FALSE(comandoGenerar(p, c));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe indicar el horario de la programación."));

    // Delete: No keeps everything; no rotation chosen gives its message.
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(comandoBorrar(5, 0, false, p.ini, p.fin, ctx()));
    EXPECT_EQ(calendario(5), QStringLiteral(".....DD"));
    EXPECT_FALSE(comandoBorrar(0, 0, false, p.ini, p.fin, ctx()));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No hay ningún rol selecionado "));
    EXPECT_FALSE(comandoBorrar(5, 0, true, p.ini, p.fin, ctx()));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No hay ningún empleado selecionado "));

    QString motivo;
    EXPECT_TRUE(rolEnUso(5, &motivo));
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_FALSE(rolEnUso(6));
}

TEST_P(RotDb, SingleDayToggleChangesOnlyThatDate)
{
    addEmployee(50);
    ASSERT_TRUE(generarRol(1, D(2024, 1, 1), D(2024, 1, 21), 5, 2, QString(), ctx()));
    DescansosProgramados r;
    auto lee = [&] {
        EXPECT_TRUE(r.Leer(QDate()));
        QString s;
        for (bool b : r.Buscar(50, D(2024, 1, 1), D(2024, 1, 21))) s += b ? QLatin1Char('D') : QLatin1Char('.');
        return s;
    };
    addEmployee(51, 1);
    ASSERT_TRUE(reprocesarRoles(1, D(2024, 1, 1), D(2024, 1, 21), ctx()));
    const QString antes = lee().isEmpty() ? QString() : QString();
    Q_UNUSED(antes);
    // Employee 51 has the rotation; toggle its Saturday 6 (rest) off: Sunday 7 stays rest.
    r.Leer(QDate());
    auto fila = [&](long e) {
        QString s;
        for (bool b : r.Buscar(e, D(2024, 1, 1), D(2024, 1, 21))) s += b ? QLatin1Char('D') : QLatin1Char('.');
        return s;
    };
    EXPECT_EQ(fila(51), QStringLiteral(".....DD.....DD.....DD"));
    EXPECT_EQ(alternarDescanso(51, D(2024, 1, 6), ctx()), std::optional<bool>(false));
    r.Leer(QDate());
    EXPECT_EQ(fila(51), QStringLiteral("......D.....DD.....DD"));
    // An empty Wednesday becomes rest; the next weeks' Wednesdays stay work days.
    EXPECT_EQ(alternarDescanso(51, D(2024, 1, 10), ctx()), std::optional<bool>(true));
    r.Leer(QDate());
    EXPECT_EQ(fila(51), QStringLiteral("......D..D..DD.....DD"));
    // Undo both: back to the generated reading.
    EXPECT_EQ(alternarDescanso(51, D(2024, 1, 10), ctx()), std::optional<bool>(false));
    EXPECT_EQ(alternarDescanso(51, D(2024, 1, 6), ctx()), std::optional<bool>(true));
    r.Leer(QDate());
    EXPECT_EQ(fila(51), QStringLiteral(".....DD.....DD.....DD"));
    // Cancelling a rest day with a shift: an all-"N" row on the date carries that shift.
    Contexto c = ctx();
    c.turno = QStringLiteral("7");
    ASSERT_EQ(alternarDiaEmpleado(51, D(2024, 1, 14), true, true, c), std::optional<bool>(false));
    r.Leer(QDate());
    EXPECT_EQ(fila(51), QStringLiteral(".....DD.....D......DD"));
    EXPECT_TRUE(movs(51, true).contains(QStringLiteral("2024-01-14 NNNNNNN 7"))) << movs(51, true).join(' ').toStdString();
}

KV_DB_TEST_SUITE(RotDb);

TEST(RotCalendar, ThreeYearLayoutAndLeapYearColumns)
{
    using namespace CalendarioRoles;
    // 2025 starts on a Wednesday: column 1 is headed "M" and holds 1 January.
    EXPECT_EQ(letraColumna(2025, 1), QStringLiteral("M"));
    EXPECT_EQ(diaSemanaColumna(2025, 1), 3);
    EXPECT_EQ(fechaCelda(2025, 1, 1), QDate(2025, 1, 1));
    EXPECT_EQ(etiquetaFila(2025, 13), QStringLiteral("-2026 -"));
    EXPECT_EQ(etiquetaFila(2025, 14), QStringLiteral("Ene"));
    EXPECT_FALSE(fechaCelda(2025, 13, 5).isValid());
    int f = 0, c = 0;
    for (const QDate& d : {QDate(2025, 3, 17), QDate(2026, 2, 28), QDate(2027, 12, 31)}) {
        ASSERT_TRUE(celda(2025, d, &f, &c));
        EXPECT_EQ(fechaCelda(2025, f, c), d);
        EXPECT_EQ(diaSemanaColumna(2025, c), d.dayOfWeek());
    }
    EXPECT_FALSE(celda(2025, QDate(2028, 1, 1), &f, &c));
    EXPECT_EQ(fechaCelda(2025, 2, 37, true), QDate(2025, 2, 28));

    EXPECT_EQ(diasDelAnio(2024), 366);
    EXPECT_EQ(diasDelAnio(2025), 365);
    const QVector<int> s = semanas(2025, 1); // Wednesday 1 January, weeks from Monday
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[4], 1);  // Sunday 5
    EXPECT_EQ(s[5], 2);  // Monday 6
    EXPECT_EQ(s.last(), 53);
}

TEST_P(RotDb, EmployeeListsFollowTheSupervisorRestriction)
{
    addEmployee(60, 2);
    addEmployee(61, 2, true, 9);
    addEmployee(62, 0);
    addEmployee(63, 2, false);
    Contexto c = ctx();
    c.condicionSupervisor = QStringLiteral("NCCTO IN (1)");
    auto claves = [](const QList<QPair<long, QString>>& l) {
        QList<long> out;
        for (const auto& p : l) out << p.first;
        return out;
    };
    EXPECT_EQ(claves(listaEmpleados(2, c)), (QList<long>{60}));
    EXPECT_EQ(claves(listaEmpleados(2, ctx())), (QList<long>{60, 61}));
    EXPECT_EQ(claves(listaEmpleados(0, c)), (QList<long>{62}));
    EXPECT_EQ(listaEmpleados(0, c).first().second, QStringLiteral("PEREZ LOPEZ JUAN 62"));

    addMov(60, D(2024, 2, 1), QStringLiteral("NNNNNSS"));
    addMov(63, D(2024, 2, 1), QStringLiteral("NNNNNSS"));
    addMov(61, D(2023, 2, 1), QStringLiteral("NNNNNSS"));
    EXPECT_EQ(claves(empleadosProgramados(2, D(2024, 1, 1), 0, ctx())), (QList<long>{60, 63}));
    EXPECT_EQ(claves(empleadosProgramados(2, D(2024, 1, 1), 63, ctx())), (QList<long>{63}));
    EXPECT_EQ(claves(empleadosProgramados(2, D(2024, 1, 1), 0, c)), (QList<long>{60, 63}));
}

} // namespace prueba_genera_roles
