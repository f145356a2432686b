// The punch editor's reprocess of one employee: day rows reset and the punch log replayed
// through the engine's placement; hand punches kept when asked, canteen left alone unless
// asked, repeated punches and punches before the hour skipped, omission rows of special permits
// replayed and removed again.
#include "EditorFixture.h"

#include "core/tUsuarios.h"

namespace kvtest {
namespace {

using E = EditorChecadas;

class EditorReproceso : public EditorTest {
protected:
    E::OpcionesReproceso semana() const
    {
        E::OpcionesReproceso o;
        o.desde = kLunes;
        o.hasta = kDomingo;
        return o;
    }
    QDateTime a(int dia, int h, int m) const { return QDateTime(kLunes.addDays(dia), QTime(h, m)); }
};

TEST_P(EditorReproceso, ReplaysTheLogIntoResetDays)
{
    dia(10, kLunes, 9001, 0, 0, 19001, 1, "REG_COM2=1");
    audit(10, a(0, 7, 55), 1, kLunes);
    audit(10, a(0, 17, 5), 1, kLunes);
    audit(10, a(0, 13, 0), 2, kLunes);
    auto ed = editor();
    int total = 0;
    ed->progreso = [&total](int, int n) { total = n; };
    ASSERT_TRUE(ed->reprocesar(semana()));
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 7551);
    EXPECT_EQ(valor(10, kLunes, "REG_SALIDA2"), 17051);
    EXPECT_EQ(valor(10, kLunes, "REG_TURNO"), 1);
    // Canteen option off: the count stays and canteen punches are not replayed.
    EXPECT_EQ(valor(10, kLunes, "REG_COM2"), 1);
    EXPECT_EQ(total, 2);
    // No new log rows for replayed punches; the grid shows the result.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 3);
    EXPECT_EQ(ed->dia(1).texto(E::cEnt1), QStringLiteral("0755"));
}

TEST_P(EditorReproceso, KeepsHandPunchesWhenAsked)
{
    // A hand-typed entry (status digit 2) and a clock exit.
    dia(10, kLunes, 8002, 0, 0, 19001, 1);
    audit(10, a(0, 17, 5), 1, kLunes);
    auto ed = editor();
    E::OpcionesReproceso o = semana();
    o.respetarAjustes = true;
    ASSERT_TRUE(ed->reprocesar(o));
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 8002);
    EXPECT_EQ(valor(10, kLunes, "REG_SALIDA2"), 17051);
    EXPECT_EQ(valor(10, kLunes, "REG_TURNO"), 1);

    // Without the option the hand entry goes too.
    o.respetarAjustes = false;
    ASSERT_TRUE(ed->reprocesar(o));
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 0);
}

TEST_P(EditorReproceso, HandChangesAreReplayedAtTheDayTheyChanged)
{
    // The entry was typed a week later; the exit typed and then cleared again.
    dia(10, kLunes, 8152, 0, 0, 17051, 1);
    audit(10, a(0, 17, 5), 1, kLunes);
    audit(10, a(9, 10, 0), 11, kLunes, 8151);
    audit(10, a(9, 10, 1), 14, kLunes, 19004);
    audit(10, a(9, 10, 2), 14, kLunes, 0);
    auto ed = editor();
    ASSERT_TRUE(ed->reprocesar(semana()));
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 8151);
    EXPECT_EQ(valor(10, kLunes, "REG_SALIDA2"), 17051);
}

TEST_P(EditorReproceso, RepeatedPunchesAndTheStartHour)
{
    cParametrosMotor p = base();
    p.ETESPERA = 5;
    ajustes(p);
    audit(10, a(0, 7, 55), 1, kLunes);
    audit(10, a(0, 7, 58), 1, kLunes);
    audit(10, a(1, 7, 50), 1, kLunes.addDays(1));
    audit(10, a(1, 17, 0), 1, kLunes.addDays(1));
    auto ed = editor();
    int hechos = 0;
    ed->progreso = [&hechos](int n, int) { hechos = n; };
    E::OpcionesReproceso o = semana();
    o.hora = QTime(8, 0);
    ASSERT_TRUE(ed->reprocesar(o));
    // The Monday punches fall before 08:00 of the range's first day.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = " + Sql::sqlDate(kLunes)
                     + " AND REG_ENTRADA1 + REG_SALIDA1 + REG_ENTRADA2 + REG_SALIDA2 > 0"),
              0);
    EXPECT_EQ(valor(10, kLunes.addDays(1), "REG_ENTRADA1"), 7501);
    EXPECT_EQ(valor(10, kLunes.addDays(1), "REG_SALIDA2"), 17001);
    EXPECT_EQ(hechos, 2);

    // Without the hour, the punch 3 minutes after another is not placed.
    ed->progreso = {};
    ASSERT_TRUE(ed->reprocesar(semana()));
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 7551);
    EXPECT_EQ(valor(10, kLunes, "REG_SALIDA1") + valor(10, kLunes, "REG_ENTRADA2") + valor(10, kLunes, "REG_SALIDA2"), 0);
}

TEST_P(EditorReproceso, ASpecialPermitsOmissionIsReplayedAndRemoved)
{
    exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV, NOMBRECORTO) VALUES (70, 'OLVIDO ENTRADA', 7, 'OLV'), "
         "(71, 'OTRO', 7, 'OTR')");
    dia(10, kLunes, 0, 0, 0, 17051, 0, "Reg_esPEsp=1");
    dia(10, kLunes.addDays(1), 0, 0, 0, 0, 0, "Reg_esPEsp=1");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve, Inc_Fecha, Inc_Reg, Inc_ConCve, INC_COMENTARIO) VALUES "
         "(10, ?, 1, 70, 'Sin gafete (9)'), (10, ?, 1, 71, 'sin hora')",
         {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(1))});
    audit(10, a(0, 17, 5), 1, kLunes);
    auto ed = editor();
    ASSERT_TRUE(ed->reprocesar(semana()));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov IN (71, 74)"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE 9001 IN (REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2)"), 0);
    EXPECT_EQ(valor(10, kLunes, "REG_SALIDA2"), 17051);
}

TEST_P(EditorReproceso, NothingToReplay)
{
    dia(10, kLunes, 7551, 0, 0, 17051, 1);
    auto ed = editor();
    EXPECT_FALSE(ed->reprocesar(semana()));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No hay checadas que procesar"));
    // The reset stays.
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 0);
    EXPECT_EQ(valor(10, kLunes, "REG_USUARIO"), 1);
    // Employee 0: nothing at all.
    E vacio;
    EXPECT_FALSE(vacio.reprocesar(semana()));
}

KV_DB_TEST_SUITE(EditorReproceso);

} // namespace
} // namespace kvtest
