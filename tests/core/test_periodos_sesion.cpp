// The sign-in reads the highest period number of each payroll type from the period catalogue,
// which holds the periods of the payroll year in course (it has no year column).
#include "common/TestDb.h"
#include "core/tUsuarios.h"

namespace {
class PeriodosSesion : public kvtest::DbTest {
protected:
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        DbTest::TearDown();
    }
};

TEST_P(PeriodosSesion, SignInReadsTheHighestPeriodOfEachType)
{
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA) "
                                           "VALUES (1, 'ADMIN', 0, '', '0201000300000020252025000000000000')")),
              0);
    for (int n = 1; n <= 52; ++n)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM) VALUES (1, ?, ?)"),
                                {n, QStringLiteral("SEMANA %1").arg(n)}),
                  1);
    for (int n = 1; n <= 24; ++n)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM) VALUES (2, ?, 'Q')"), {n}), 1);
    Usuario().ComputerName = QStringLiteral("EQUIPO-P");
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(Usuario().IPNOMAX(1), 52);
    EXPECT_EQ(Usuario().IPNOMAX(2), 24);
    EXPECT_EQ(Usuario().IPNOMAX(3), 0) << "a type without periods";
}

KV_DB_TEST_SUITE(PeriodosSesion);
} // namespace
