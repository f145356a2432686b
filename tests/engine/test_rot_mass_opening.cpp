// Regeneration from an effective date that falls on a work day of the rotation: the new rotation
// takes effect at the date, the employee's older rest pattern does not leak into it.
#include "test_shift_fixture.h"

#include "engine/GeneraRoles.h"
#include "engine/RolMasiva.h"

class RotMassOpening : public ShiftsDbTest {};

TEST_P(RotMassOpening, CalendarStartingOnAWorkDayOpensAtTheDate)
{
    // Rotation 4 from Tuesday 9 to Monday 22 January 2024: rest on Saturday 20 and Sunday 21 only.
    for (int d = 9; d <= 22; ++d)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc, "
                                               "Rol_Turno, Rol_Color) VALUES (4, ?, 0, ?, 1, 1)"),
                                {D(2024, 1, d), d == 20 || d == 21}),
                  1);
    GeneraRoles::Contexto ctx;
    struct Caso { bool asignar; int edicion; };
    for (const Caso c : {Caso{false, 0}, Caso{true, 0}, Caso{false, 123}}) {
        SCOPED_TRACE(c.edicion);
        cnn().execute(QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS]"));
        cnn().execute(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        addEmployee(1, c.asignar ? 0 : 4);
        // Old pattern: a Monday rest block whose closing row on Tuesday the regeneration replaces.
        addMov(1, D(2024, 1, 8), QStringLiteral("SNNNNNN"));
        addMov(1, D(2024, 1, 9), QStringLiteral("NNNNNNN"));
        ctx.edicion = c.edicion;
        ASSERT_TRUE(c.asignar ? RolMasiva::AsignarRoles(4, {1}, D(2024, 1, 9), ctx)
                              : RolMasiva::ReprocesarRoles2(4, {1}, D(2024, 1, 9), ctx))
            << shown();
        // Monday 15 is a work day of the new rotation: the row in effect then is the opening row.
        QStringList esperado{"2024-01-08 SNNNNNN", "2024-01-09 NNNNNNN", "2024-01-20 NNNNNSS"};
        if (c.edicion != 123) esperado << "2024-01-22 NNNNNNN";
        EXPECT_EQ(movs(1), esperado);
    }
}

KV_DB_TEST_SUITE(RotMassOpening);
