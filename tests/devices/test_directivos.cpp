// Executive punches generated from the shift, logged at their own times.
#include "DevicesFixture.h"
#include "core/Sql.h"
#include "devices/cConsolaRelojes.h"

using namespace kvtest;
using namespace kv::devices;

class Directivos : public DevicesTest {};

TEST_P(Directivos, DaysAfterTheLastPunchedDayGetTheShiftPunches)
{
    turno(1, QStringLiteral("800|1700|1300|1400"));
    empleado(50, 1, QStringLiteral("Directivo=1"));
    empleado(51, 1); // not an executive
    const QDate hoy = QDate::currentDate();
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (") + Sql::sqlDate(hoy.addDays(-3))
         + QStringLiteral(", 50, 8011)"));
    // A vacation day in between is left alone.
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, Reg_esVac) VALUES (") + Sql::sqlDate(hoy.addDays(-1))
         + QStringLiteral(", 50, 1)"));
    cConsolaRelojes consola;
    boxes().queue(kv::vbYes);
    consola.RegistrarChecadasDirectivos(true);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado."));

    auto slot = [this](const QDate& d, const char* col) {
        return contar(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 50 AND REG_FCH = ").arg(QLatin1String(col))
                      + Sql::sqlDate(d));
    };
    EXPECT_EQ(slot(hoy.addDays(-2), "REG_ENTRADA1"), 8001);
    EXPECT_EQ(slot(hoy.addDays(-2), "REG_SALIDA1"), 13001);
    EXPECT_EQ(slot(hoy.addDays(-2), "REG_ENTRADA2"), 14001);
    EXPECT_EQ(slot(hoy.addDays(-2), "REG_SALIDA2"), 17001);
    EXPECT_EQ(slot(hoy, "REG_SALIDA2"), 17001);
    EXPECT_EQ(slot(hoy.addDays(-1), "REG_ENTRADA1"), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 51")), 0);

    // The audit rows carry the punch time, not the moment they were generated.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 50")), 8);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 50 AND Aud_Fecha = ")
                     + Sql::sqlDateTime(QDateTime(hoy.addDays(-2), QTime(17, 0)))),
              1);

    // Run again: nothing more is written. No to the question: nothing at all.
    boxes().queue(kv::vbYes);
    consola.RegistrarChecadasDirectivos(true);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 50")), 8);
}

KV_DB_TEST_SUITE(Directivos);
