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
    for (const char* t : {"CATALOGO DE ROLES", "CATALOGO DE ROLES DET", "Catalogo Dias Festivos", "ROLES ORDEN"})
        EXPECT_GE(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(t))).toInt(), 0) << t;
}

KV_DB_TEST_SUITE(ShiftSchema);
