// The demo company's shifts as the windows name them: the overtime lists show each shift's type,
// so the catalogue types every shift by the hour it begins.
#include "app/Arranque.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "common/TestDb.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "engine/cHorario.h"

namespace {

class DemoTurnos : public kvtest::DbTest {
protected:
    void registerSchema() override { ASSERT_TRUE(Arranque::Registrar()); }
    void TearDown() override
    {
        ConfigEmpresa() = tConfigEmpresa();
        kvtest::DbTest::TearDown();
    }
};

TEST_P(DemoTurnos, EachShiftReadsItsOwnType)
{
    kvbench::Empresa e;
    e.empleados = 8;
    e.inicio = QDate(2025, 9, 1);
    e.dias = 2;
    ASSERT_TRUE(kvbench::cargaDemo(e));
    cHorario h;
    struct Caso {
        int clave;
        const char* nombre;
        const char* tipo;
    };
    for (const Caso& c : {Caso{1, "Administrativo", "Mat"}, Caso{2, "Matutino", "Mat"}, Caso{3, "Vespertino", "Ves"}, Caso{4, "Nocturno", "Noc"}}) {
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Nombre FROM [CATALOGO TURNOS] WHERE Clave = ?"), {c.clave}).toString(),
                  QString::fromLatin1(c.nombre));
        EXPECT_EQ(RutinasAsistencia::tipoTurno2Str(h.TipoTurno(c.clave), 0), QString::fromLatin1(c.tipo)) << c.nombre;
    }
}

KV_DB_TEST_SUITE(DemoTurnos);

} // namespace
