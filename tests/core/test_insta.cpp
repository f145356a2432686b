/*
 * Checks how the installation record in the database becomes the values kept under Insta, and how
 * a company name maps to an edition code. The database tests write a row through cnn(), call
 * Insta::Leer() and then look at the fields it filled. Those fields are shared state that outlives
 * a single read, so both database tests end with Insta::Limpiar().
 */
#include "common/TestDb.h"
#include "core/Insta.h"
#include "core/SchemaFrame.h"

class InstaTest : public kvtest::DbTest {
protected:
    // Adds to what the base fixture registers, so the base call has to stay.
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
    }
};

TEST(Insta, EditionFromCompanyName)
{
    // Case and outer spaces are ignored, but the whole name must match: "TORVEX SA" gives 0.
    const struct { const char* name; int code; } cases[] = {
        {"TORVEX", 1}, {" torvex ", 1}, {"ZELTAMORA", 751}, {"Zeltamora", 751}, {"ACME", 0}, {"", 0}, {"TORVEX SA", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Insta::EdicionDeEmpresa(QString::fromUtf8(c.name)), c.code) << c.name;
}

TEST_P(InstaTest, ReadsRecordAndModuleFlags)
{
    EXPECT_FALSE(Insta::Leer()) << "no row yet";
    EXPECT_TRUE(Insta::CIANOM.isEmpty());
    // The flags go by position: S stands in places 12 and 14 here. The name carries a trailing
    // space that must be gone after reading.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, Modulos, VERSION, NominaIndustrial) "
                                           "VALUES ('Zeltamora ', 'NNNNNNNNNNNSNS', 2023.191, 1)")),
              0);
    ASSERT_TRUE(Insta::Leer());
    EXPECT_EQ(Insta::CIANOM, QStringLiteral("Zeltamora"));
    EXPECT_EQ(Insta::swEmpresa, 751);
    EXPECT_TRUE(Insta::CIAMO12);
    EXPECT_TRUE(Insta::modulo_KIOSKO);
    EXPECT_TRUE(Insta::NominaIndustrial);
    EXPECT_DOUBLE_EQ(Insta::VERSION, Insta::VersionPrograma);
    // Short flag texts leave the missing flags off.
    cnn().execute(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET Modulos = 'SSSSSSSSSSS', CIANOM = 'ACME'"));
    ASSERT_TRUE(Insta::Leer());
    EXPECT_FALSE(Insta::CIAMO12);
    EXPECT_FALSE(Insta::modulo_KIOSKO);
    EXPECT_EQ(Insta::swEmpresa, 0);
    Insta::Limpiar();
}

// The edition is the one the record holds, but a named customer's comes from its name; a
// database from before the column reads as the standard product.
TEST_P(InstaTest, EditionFromTheRecord)
{
    // A known name beats the stored number, so TORVEX with 5 gives 1. Other names keep theirs, as
    // ACME with 731 does, except that a negative one reads as 0.
    const struct {
        const char* nombre;
        int guardada;
        int edicion;
    } casos[] = {
        {"ACME", 731, 731}, {"ACME", 0, 0}, {"Club", 721, 721}, {"TORVEX", 0, 1},
        {"TORVEX", 5, 1},   {" zeltamora", 0, 751}, {"ACME", -3, 0},
    };
    // The table holds this single row, which is why the updates below need no WHERE.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM) VALUES ('x')")), 0);
    for (const auto& c : casos) {
        ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET CIANOM = ?, swEmpresa = ?"),
                                {QString::fromLatin1(c.nombre), c.guardada}),
                  0);
        ASSERT_TRUE(Insta::Leer()) << c.nombre;
        EXPECT_EQ(Insta::swEmpresa, c.edicion) << c.nombre << " " << c.guardada;
    }
    // Rebuilds the table with the name column alone; reading must still succeed when all the
    // others are absent.
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [INSTALACION DE EMPRESA]")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [INSTALACION DE EMPRESA] (CIANOM varchar(100))")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM) VALUES ('ACME')")), 0);
    ASSERT_TRUE(Insta::Leer());
    EXPECT_EQ(Insta::CIANOM, QStringLiteral("ACME"));
    EXPECT_EQ(Insta::swEmpresa, 0);
    Insta::Limpiar();
}

KV_DB_TEST_SUITE(InstaTest);
