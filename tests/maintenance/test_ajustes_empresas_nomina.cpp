// The payroll companies' pre-payroll settings an earlier version kept with the company number in
// front are moved once to the keys the pre-payroll reads: every value kept, said line by line and
// logged, a blank one only removed, and a second opening does nothing.
#include "common/TestDb.h"
#include "core/RutinasAsistencia.h"
#include "maintenance/AjustesEmpresasNomina.h"
#include "maintenance/test_respaldo_esquema.h"

using kv::maintenance::AsientaAjustesEmpresasNomina;

namespace {

class AjustesEmpresasNomina : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void pon(const char* clave, const char* valor)
    {
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QString::fromLatin1(clave), QString::fromUtf8(valor)));
    }
    // The stored value, or "-" when the key has no row.
    QString fila(const char* clave)
    {
        const QVariant v = cnn().scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {QString::fromLatin1(clave)});
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }
};

TEST_P(AjustesEmpresasNomina, MovedOnceToTheKeysTheRunReads)
{
    pon("05EMPCONCS", "11");
    pon("05EMPCONCS7", "12");
    pon("05EMPNOMIS", "1,3-5");
    pon("05EMPNOMIF", " ");      // never typed: nothing to carry
    pon("07EMPCONCF", "43");
    pon("EMPCONCF07", "40");     // the run's key held another value
    pon("07EMPCONCF7", "44");
    pon("EMPCONCF707", "44");    // the same value: said as moved
    pon("105EMPCONCF", "51");    // three digits
    pon("EMPCONCF12", "61");     // already where the run reads it: untouched
    pon("X07EMPCONCF", "9");     // not a key of the window: untouched

    const QStringList lineas = AsientaAjustesEmpresasNomina(cnn());
    const struct {
        const char* clave;
        const char* queda;
    } casos[] = {
        {"EMPCONCS05", "11"},   {"EMPCONCS705", "12"},  {"EMPNOMIS05", "1,3-5"}, {"EMPNOMIF05", "-"},
        {"EMPCONCF07", "43"},   {"EMPCONCF707", "44"},  {"EMPCONCF_105", "51"},  {"EMPCONCF12", "61"},
        {"X07EMPCONCF", "9"},   {"05EMPCONCS", "-"},    {"05EMPCONCS7", "-"},    {"05EMPNOMIS", "-"},
        {"05EMPNOMIF", "-"},    {"07EMPCONCF", "-"},    {"07EMPCONCF7", "-"},    {"105EMPCONCF", "-"},
    };
    for (const auto& c : casos) EXPECT_EQ(fila(c.clave), QString::fromUtf8(c.queda)) << c.clave;

    ASSERT_EQ(lineas.size(), 7) << lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Conceptos de prenómina de las empresas de nómina guardados por una versión anterior, "
                                                    "revisados el ")))
        << lineas[0].toStdString();
    const QStringList esperadas{
        QStringLiteral("Empresa de nómina 5, \"Días laborados\": \"11\" pasa de 05EMPCONCS a EMPCONCS05, donde la prenómina lo lee; "
                       "hasta ahora no lo aplicaba."),
        QStringLiteral("Empresa de nómina 5, \"Séptimo días laborados\": \"12\" pasa de 05EMPCONCS7 a EMPCONCS705, donde la prenómina lo "
                       "lee; hasta ahora no lo aplicaba."),
        QStringLiteral("Empresa de nómina 5, \"Filtro de nóminas de días laborados\": \"1,3-5\" pasa de 05EMPNOMIS a EMPNOMIS05, donde la "
                       "prenómina lo lee; hasta ahora no lo aplicaba."),
        QStringLiteral("Empresa de nómina 7, \"Faltas\": \"43\", el de la ventana (07EMPCONCF), reemplaza en EMPCONCF07 a \"40\", que la "
                       "prenómina aplicaba hasta ahora."),
        QStringLiteral("Empresa de nómina 7, \"Séptimo faltas\": \"44\" pasa de 07EMPCONCF7 a EMPCONCF707, donde la prenómina lo lee; hasta "
                       "ahora no lo aplicaba."),
        QStringLiteral("Empresa de nómina 105, \"Faltas\": \"51\" pasa de 105EMPCONCF a EMPCONCF_105, donde la prenómina lo lee; hasta "
                       "ahora no lo aplicaba."),
    };
    for (const QString& e : esperadas) EXPECT_TRUE(lineas.contains(e)) << e.toStdString() << "\n--\n" << lineas.join(QLatin1Char('\n')).toStdString();
    // Kept where anyone can read it again.
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("AJUSTESEMPNOM")), lineas.join(QLatin1Char('\n')));

    // Once: a key of the old form written afterwards (by an older station) is left alone.
    pon("09EMPCONCS", "70");
    EXPECT_TRUE(AsientaAjustesEmpresasNomina(cnn()).isEmpty());
    EXPECT_EQ(fila("09EMPCONCS"), QStringLiteral("70"));
    EXPECT_EQ(fila("EMPCONCS09"), QStringLiteral("-"));
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("AJUSTESEMPNOM")), lineas.join(QLatin1Char('\n')));
}

// Nothing of the old form: nothing said, nothing logged, and the company is marked gone through.
TEST_P(AjustesEmpresasNomina, NothingToMoveSaysNothing)
{
    pon("EMPCONCF07", "40");
    EXPECT_TRUE(AsientaAjustesEmpresasNomina(cnn()).isEmpty());
    EXPECT_EQ(fila("EMPCONCF07"), QStringLiteral("40"));
    EXPECT_EQ(fila("AJUSTESEMPNOM"), QStringLiteral("1"));
    EXPECT_TRUE(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("AJUSTESEMPNOM")).isEmpty());
}

} // namespace

KV_DB_TEST_SUITE(AjustesEmpresasNomina);
