// Labour-class vacation tables and payroll concept attributes, read from the company database.
#include "common/TestDb.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/tCatClasesLaborales.h"
#include "core/tCatConceptos.h"

using namespace kvtest;

class ClasesLaborales : public DbTest {
protected:
    void insertar(int clase, const QString& d1, const QString& d2 = QString(), const QString& d3 = QString())
    {
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM, IPVDIAS1, IPVDIAS2, "
                                               "IPVDIAS3) VALUES (?, ?, ?, ?, ?)"),
                                {clase, QStringLiteral("Clase %1").arg(clase), d1, d2, d3}),
                  1);
    }
};

// Slots of ten characters run across the three columns: each column is brought to 200
// characters first, so slot 21 is the start of the second column whatever the first holds.
TEST_P(ClasesLaborales, SlotsAcrossTheThreeColumns)
{
    QString d1 = QStringLiteral("6,25      8,25      ") + QStringLiteral(",7        ") + QStringLiteral("12        ") +
                 QStringLiteral("          ") + QStringLiteral("7.5,30    ");
    QString d2 = QStringLiteral("20,50");               // short: padded to 200
    QString d3 = QString(190, QLatin1Char(' ')) + QStringLiteral("30,99     "); // slot 60
    insertar(1, d1, d2, d3);
    insertar(150, QStringLiteral("99")); // outside 0..99: ignored
    tCatClasesLaborales c;
    ASSERT_TRUE(c.Leer());
    EXPECT_EQ(c.nombre(1), QStringLiteral("Clase 1"));
    EXPECT_FALSE(c.existe(150));

    struct K { int anios; int opcion; QVariant want; int held; };
    for (const K& k : {K{1, 1, 6.0, 1}, K{1, 2, 25.0, 1}, K{1, 0, QStringLiteral("6,25"), 1}, K{2, 1, 8.0, 2},
                       K{3, 1, 0.0, 3},              // comma first: the whole slot, which is no number
                       K{3, 2, 0.0, 3},              // nothing after a leading comma counts
                       K{4, 1, 12.0, 4}, K{4, 2, 0.0, 4}, // no comma
                       K{5, 1, 0.0, 5}, K{5, 0, QString(), 5}, // blank slot
                       K{6, 1, 7.5, 6}, K{6, 2, 30.0, 6},
                       K{0, 1, 6.0, 1}, K{-4, 2, 25.0, 1}, // below one counts as the first year
                       K{21, 1, 20.0, 21}, K{21, 2, 50.0, 21}, K{22, 1, 0.0, 22},
                       K{60, 1, 30.0, 60}, K{75, 2, 99.0, 60}, // above sixty counts as sixty
                       K{1, 7, QVariant(), 1}}) {
        int anios = k.anios;
        const QVariant v = c.IPVDIAS(1, anios, k.opcion);
        EXPECT_EQ(anios, k.held) << k.anios;
        if (k.opcion == 0) EXPECT_EQ(v.toString(), k.want.toString()) << k.anios;
        else if (!k.want.isValid()) EXPECT_FALSE(v.isValid());
        else EXPECT_DOUBLE_EQ(v.toDouble(), k.want.toDouble()) << k.anios << "/" << k.opcion;
    }
    EXPECT_DOUBLE_EQ(c.diasVacaciones(1, 0), 6.0);
    EXPECT_DOUBLE_EQ(c.diasVacaciones(7, 3), 0.0); // unknown class: nothing granted
}

// A concept's days attribute; a concept beyond the catalogue's range goes to the error reporter.
TEST_P(ClasesLaborales, ConceptDaysAttribute)
{
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM, ICDIAS) VALUES (5, 'Vacaciones', 'R'), "
                                           "(6, 'Prima', '')")),
              1);
    tCatConceptos c;
    ASSERT_TRUE(c.Leer());
    EXPECT_EQ(c.ICDIAS(5), QStringLiteral("R"));
    EXPECT_EQ(c.ICNOM(5), QStringLiteral("Vacaciones"));
    EXPECT_EQ(c.ICDIAS(6).trimmed(), QString());
    EXPECT_EQ(c.ICDIAS(7), QString());
    boxes().clear();
    EXPECT_EQ(c.ICDIAS(301), QString());
    EXPECT_EQ(boxes().prompts().size(), 1);
}

KV_DB_TEST_SUITE(ClasesLaborales);
