// The settings of "Parámetros del sistema": each stored through the writer of the table its
// readers read, a setting shown as stored and left alone is not rewritten whatever form it was
// stored in, and a value too long for a settings row is refused by its caption with nothing
// written. On SQLite and PostgreSQL.
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "maintenance/ParametrosSistema.h"
#include "payroll/prenomina/Septimos.h"
#include "test_respaldo_esquema.h"
#include "tests/common/TestDb.h"

#include <QTime>

namespace parametros_sistema_test {
namespace par = kv::maintenance::parametros;

class ParametrosSistemaTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    QString configuracion(const char* id)
    {
        return cnn().scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = ?"), {QString::fromLatin1(id)}).toString();
    }
    long filasRegistro(const char* clave)
    {
        return long(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE = ?"), {QString::fromLatin1(clave)}).toLongLong());
    }
};

TEST_P(ParametrosSistemaTest, CadaUnoVaALaTablaDeQuienLoLee)
{
    ASSERT_TRUE(par::Grabar({{QStringLiteral("FILE_OUT"), QStringLiteral("/datos/Checadas.txt")},
                             {QStringLiteral("DIAS_SEP"), QStringLiteral("3")},
                             {QStringLiteral("ERFOTOS"), QStringLiteral("/datos/fotos")},
                             {QStringLiteral("DES_INI"), QStringLiteral("730")}}));
    // The collection and the photo readers read REGISTRO's company row; the pre-payroll and the
    // canteen the company settings.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("FILE_OUT"), 0), QStringLiteral("/datos/Checadas.txt"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("ERFOTOS"), 0), QStringLiteral("/datos/fotos"));
    EXPECT_EQ(configuracion("FILE_OUT"), QString());
    EXPECT_EQ(kv::payroll::AjustesSeptimos::leer().diasSep, 3);
    EXPECT_EQ(ConfigEmpresa().DES_INI, 730) << "the settings are read again once written";
    EXPECT_EQ(filasRegistro("DIAS_SEP"), 0);
    // Written again: one row each, the new value.
    ASSERT_TRUE(par::Grabar({{QStringLiteral("FILE_OUT"), QStringLiteral("/otra/Checadas.txt")}, {QStringLiteral("DIAS_SEP"), QStringLiteral("4")}}));
    EXPECT_EQ(filasRegistro("FILE_OUT"), 1);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("FILE_OUT"), 0), QStringLiteral("/otra/Checadas.txt"));
    EXPECT_EQ(configuracion("DIAS_SEP"), QStringLiteral("4"));
}

// What a box shows for a stored text, and that the same box left alone is no change: the stored
// forms a clerk or an older version left, and the settings never stored.
TEST_P(ParametrosSistemaTest, LoQueNoSeTocaNoCambia)
{
    const struct {
        const char* id;
        const char* guardado;
        QVariant mostrado;
    } casos[] = {
        {"FALTAS_SEP", " 02", 2},
        {"DES_INI", "730", QTime(7, 30)},
        {"CEN_FIN", "0", QString()},
        {"PER_COMSE", "s", true},
        {"DES_CFG", "H", false}, // a code the check does not offer stays as it is
        {"INC_CAP", "", true},   // never stored: the incapacities go to the pre-payroll
        {"INC_CAP", "0", false},
        {"TURNOENDESC", "S", true},
        {"DIAS_INCOM", "n", QStringLiteral("N")},
        {"ICCOSTOCOM", "12.50", 12.5},
        {"HEFILTROT1", " 1,3-4 ", QStringLiteral("1,3-4")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        const par::Parametro* p = par::Buscar(QString::fromLatin1(c.id));
        ASSERT_TRUE(p);
        const QString guardado = QString::fromUtf8(c.guardado);
        const QVariant v = par::AControl(*p, guardado);
        EXPECT_EQ(v, c.mostrado);
        EXPECT_FALSE(par::Cambio(*p, v, guardado));
    }
    // Changed, each is stored in the form its readers take.
    const par::Parametro* cena = par::Buscar(QStringLiteral("CEN_FIN"));
    EXPECT_TRUE(par::Cambio(*cena, QStringLiteral("2130"), QStringLiteral("0")));
    EXPECT_EQ(par::AGuardar(*cena, QStringLiteral("2130")), QStringLiteral("2130"));
    EXPECT_EQ(par::AGuardar(*par::Buscar(QStringLiteral("DES_CFG")), true), QStringLiteral("D"));
    EXPECT_EQ(par::AGuardar(*par::Buscar(QStringLiteral("PER_COMSE")), false), QStringLiteral("N"));
    EXPECT_EQ(par::AGuardar(*par::Buscar(QStringLiteral("DIAS_SEP")), QString()), QStringLiteral("0"));
}

TEST_P(ParametrosSistemaTest, UnValorDemasiadoLargoSeRechazaPorSuNombre)
{
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), QStringLiteral("https://kiosko.example")));
    QString fallido;
    EXPECT_FALSE(par::Grabar({{QStringLiteral("DIAS_SEP"), QStringLiteral("3")}, {QStringLiteral("URL_KIOSKO"), QString(251, QLatin1Char('x'))}},
                             &fallido));
    EXPECT_EQ(fallido, QStringLiteral("URL_KIOSKO"));
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("\"URL del Kiosko Web Paylorn\" tiene más de 250 caracteres y no se puede guardar.")});
    // Nothing of the save was written: not the long value cut, nor the one before it.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("URL_KIOSKO"), 0), QStringLiteral("https://kiosko.example"));
    EXPECT_EQ(configuracion("DIAS_SEP"), QString());
}

// A setting the database refuses after another of the same save was written: the save is
// refused whole, with the earlier one not kept either, and the failing one named.
TEST_P(ParametrosSistemaTest, UnoQueNoSeGuardaNoDejaGuardadosLosDemas)
{
    ASSERT_TRUE(par::Grabar({{QStringLiteral("DIAS_SEP"), QStringLiteral("2")}}));
    ASSERT_GE(cnn().execute(QStringLiteral("ALTER TABLE REGISTRO RENAME COLUMN VALOR TO VALOR_X")), 0);
    QString fallido;
    const bool ok = par::Grabar({{QStringLiteral("DIAS_SEP"), QStringLiteral("3")}, {QStringLiteral("URL_KIOSKO"), QStringLiteral("https://otro")}},
                                &fallido);
    ASSERT_GE(cnn().execute(QStringLiteral("ALTER TABLE REGISTRO RENAME COLUMN VALOR_X TO VALOR")), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(fallido, QStringLiteral("URL_KIOSKO"));
    EXPECT_FALSE(boxes().prompts().isEmpty()) << "the failure is told";
    EXPECT_EQ(configuracion("DIAS_SEP"), QStringLiteral("2"));
    EXPECT_EQ(filasRegistro("URL_KIOSKO"), 0);
}

KV_DB_TEST_SUITE(ParametrosSistemaTest);

} // namespace parametros_sistema_test
