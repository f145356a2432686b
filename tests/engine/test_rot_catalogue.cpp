// The rotation record: its shift list text, saving and guarded deletion.
#include "test_shift_fixture.h"

#include "core/MsgBox.h"
#include "engine/CatalogoRoles.h"

// Its own namespace: the test program compiles its files in batches.
namespace prueba_catalogo_roles {

using namespace CatalogoRoles;

TEST(RotCatalogue, ShiftListText)
{
    const QList<TurnoRol> l{{3, 2, QStringLiteral("NNNNNSS")}, {0, 1, QStringLiteral("SSSSSSS")}, {5, 2, QStringLiteral("SN")}};
    // The entry with shift 0 is left out, and the short mask "SN" is padded with five blanks to
    // seven characters, one per weekday.
    EXPECT_EQ(textoTurnos(l), QStringLiteral("3|2|NNNNNSS,5|2|SN     "));
    const QList<TurnoRol> r = leeTurnos(QStringLiteral("3|2|NNNNNSS,5|2|SNNNNNN"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].turno, 5);
    EXPECT_EQ(r[1].periodo, 2);
    EXPECT_EQ(r[1].mascara, QStringLiteral("SNNNNNN"));
    EXPECT_TRUE(leeTurnos(QString()).isEmpty());
    EXPECT_EQ(periodoTexto(3), QStringLiteral("Mensual"));
    EXPECT_EQ(periodoTexto(0), QString());
}

// Adds nothing to the fixture; the separate type gives these tests their own suite name, which
// TEST_P and KV_DB_TEST_SUITE both refer to.
class RotCatalogueDb : public ShiftsDbTest {};

TEST_P(RotCatalogueDb, SaveAndGuardedDelete)
{
    ASSERT_TRUE(grabar(4, QStringLiteral("Cinco por dos"), {{3, 2, QStringLiteral("NNNNNSS")}}, 5, 2, QDate(2024, 1, 1))) << shown();
    // Key 4 already exists, so this save must replace its description; an empty shift list and a
    // null date are accepted.
    ASSERT_TRUE(grabar(4, QStringLiteral("5x2"), {}, 5, 2, QDate()));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ROL_DESC FROM [CATALOGO DE ROLES] WHERE ROL_CVE = 4")).toString(), QStringLiteral("5x2"));
    // One calendar row for rotation 4, so the final delete has detail to remove.
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc) VALUES (4, ?, 0, 1)"),
                  {QDate(2024, 1, 6)});
    // While an employee's NROLCVE is 4, deletion is refused with a message.
    addEmployee(1, 4);
    EXPECT_FALSE(borrar(4));
    EXPECT_TRUE(boxes().prompts().last().contains(QStringLiteral("asignado")));
    // Releases the employee so the next attempts get as far as the confirmation, whose answer must
    // be queued beforehand.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NROLCVE = 0"));
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(borrar(4));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES DET]")), 1);
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(borrar(4));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES]")), 0);
    // Calendar rows must go with their record, or a later rotation saved under key 4 would inherit
    // them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES DET]")), 0);
}

KV_DB_TEST_SUITE(RotCatalogueDb);

} // namespace prueba_catalogo_roles
