// The clock catalogue: keys of new clocks, writing a row and deleting a clock.
#include "DevicesFixture.h"
#include "core/MsgBox.h"
#include "devices/Relojes.h"
#include "devices/cConsolaRelojes.h"

using namespace kvtest;
using namespace kv::devices;

namespace {
class CatalogoRelojes : public DevicesTest {
protected:
    QVariant clave(quint8 tipo) { return Relojes::ClaveNuevaRelojes(QStringLiteral("rel_cve"), QStringLiteral("Relojes"), tipo, 0); }
};
} // namespace

TEST_P(CatalogoRelojes, NewKeyWhenTheLowKeysRunOut)
{
    // Kind 5: keys 1 to 99 all used; kind 7: 1, 2 and 4 to 99; kind 8: 1 to 99 and 101.
    ASSERT_TRUE(cnn().beginTrans());
    for (int k = 1; k <= 101; ++k) {
        if (k <= 99) reloj(k, 5, QStringLiteral("R"), QString());
        if (k <= 99 && k != 3) reloj(k, 7, QStringLiteral("R"), QString());
        if (k != 100) reloj(k, 8, QStringLiteral("R"), QString());
    }
    // The keys looked up below are per kind: the same key may be used by several kinds at once.
    ASSERT_TRUE(cnn().commitTrans());

    // Without a free key the result is an invalid QVariant, and its toInt gives 0. A caller that
    // needs a key has to test isValid first.
    const QVariant lleno = clave(5);
    EXPECT_FALSE(lleno.isValid()); // no key: the windows then show key 0
    EXPECT_EQ(quint8(lleno.toInt()), 0);
    // The lowest gap wins, here 3. For kind 8 the gap is 100, because 101 is taken above it; kind
    // 5 has no row beyond 99 and gets no key.
    EXPECT_EQ(clave(7).toInt(), 3);
    EXPECT_EQ(clave(8).toInt(), 100);
    EXPECT_EQ(clave(1).toInt(), 1); // a kind without rows
}

TEST_P(CatalogoRelojes, AFailedWriteIsReportedAndRetried)
{
    ASSERT_TRUE(Relojes::AgregarReloj(3, 5, QStringLiteral("ZK"), QStringLiteral("a|b"), true, QString()));
    // The same key and kind again: the statement is refused.
    boxes().queue(kv::vbRetry);
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(Relojes::AgregarReloj(3, 5, QStringLiteral("OTRO"), QStringLiteral("a|b"), true, QString()));
    ASSERT_EQ(boxes().prompts().size(), 2); // asked again after the retry
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("Módulo: Globales\nRutina: AgregarReloj\n")))
        << boxes().prompts().first().toStdString();
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rel_Desc FROM RELOJES WHERE Rel_Cve = 3 AND Rel_Tipo = 5")).toString(), QStringLiteral("ZK"));
}

TEST_P(CatalogoRelojes, DeletingAClockTakesOnlyItsKindAndKey)
{
    // Both clocks have key 3 and differ only in kind, so a delete by key alone would take the two
    // of them.
    reloj(3, 1, QStringLiteral("MANO"), QStringLiteral("0|9600||"));
    reloj(3, 5, QStringLiteral("ENTRADA"), datosRed(QStringLiteral("10.9.1.1"), false));
    exec(QStringLiteral("INSERT INTO TEMPLET (TEM_CLAVE,TEM_TIPO,TEM_RELCVE) VALUES (7,5,3)"));
    cConsolaRelojes consola;
    consola.CargarRelojes();
    ASSERT_EQ(consola.Rows(), 2);
    // The test does not rely on the order of the list: column 8 holds the kind and tells which row
    // is the ZK clock.
    const int fila = consola.TextMatrix(1, 8) == QLatin1String("5") ? 1 : 2;

    boxes().queue(kv::vbNo);
    // Answering No returns false and leaves both rows in the table.
    EXPECT_FALSE(consola.BorrarReloj(fila));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Está seguro que desea eliminar el reloj Bionet 3-ENTRADA?"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RELOJES")), 2);

    boxes().queue(kv::vbYes);
    EXPECT_TRUE(consola.BorrarReloj(fila));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RELOJES WHERE Rel_Tipo = 5")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RELOJES WHERE Rel_Tipo = 1 AND Rel_Cve = 3")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET")), 1); // templates stay
    // Rows does not count the heading, which is why the remaining clock is found in row 1.
    ASSERT_EQ(consola.Rows(), 1); // the list was reloaded
    EXPECT_EQ(consola.TextMatrix(1, 3), QStringLiteral("MANO"));
}

KV_DB_TEST_SUITE(CatalogoRelojes);
