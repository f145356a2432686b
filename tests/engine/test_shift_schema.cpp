// The area's tables exist on both engines with their keys.
#include "test_shift_fixture.h"

class ShiftSchema : public ShiftsDbTest {};

TEST_P(ShiftSchema, TablesAcceptRowsAndKeysRefuseDuplicates)
{
    addMov(7, QDate(2024, 3, 2), QStringLiteral("NNNNNSS"));
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia) VALUES (?, ?, 'NNNNNNN')"),
                            {7, QDate(2024, 3, 2).startOfDay()}),
              -1);
    EXPECT_EQ(cnn().execute(QStringLiteral("UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Dia = 'SSSSSSS' WHERE Mov_EmpCve = ? AND Mov_FIni = ?"),
                            {7, QDate(2024, 3, 9)}),
              0);
    EXPECT_EQ(cnn().execute(QStringLiteral("UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Dia = 'SSSSSSS' WHERE Mov_EmpCve = ? AND Mov_FIni = ?"),
                            {8, QDate(2024, 3, 2)}),
              0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Mov_Secuencia FROM [MOVIMIENTOS DESCANSOS]")).toString(), QString());
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (1, 'Matutino')")), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Lunes FROM [CATALOGO TURNOS] WHERE Clave = 1")).toString(), QStringLiteral("|||"));

    // Each of the other tables takes a row by its key, refuses the same key again and fills the
    // column it does not get with its default.
    const struct {
        const char* tabla;
        const char* insert; // the key's columns and values
        const char* leer;   // a defaulted column of the row
        int defecto;
    } casos[] = {
        {"CATALOGO DE ROLES", "(ROL_CVE, ROL_DESC) VALUES (1, 'Rol A')", "Rol_DiasT", 0},
        {"CATALOGO DE ROLES DET", "(Rol_RolCve, Rol_Fecha, Rol_Desc) VALUES (1, '2024-03-02', 1)", "Rol_Turno", 1},
        {"Catalogo Dias Festivos", "(Fecha, Descripcion) VALUES ('2024-03-18', 'Natalicio')", "Opcion", 0},
        {"ROLES ORDEN", "(TRAB) VALUES (7)", "ORDEN", 0},
    };
    for (const auto& c : casos) {
        const QString insert = QStringLiteral("INSERT INTO [%1] %2").arg(QLatin1String(c.tabla), QLatin1String(c.insert));
        EXPECT_EQ(cnn().execute(insert), 1) << c.tabla;
        EXPECT_EQ(cnn().execute(insert), -1) << c.tabla;
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT %1 FROM [%2]").arg(QLatin1String(c.leer), QLatin1String(c.tabla))).toInt(),
                  c.defecto)
            << c.tabla;
    }
    // The rotation calendar's key includes the employee: the same date for another employee is a new row.
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc) "
                                           "VALUES (1, '2024-03-02', 7, 1)")),
              1);
}

KV_DB_TEST_SUITE(ShiftSchema);
