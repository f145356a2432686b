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

// The demo stores its schedules as the shift catalogue writes them, and the evaluation reads the
// times it always did: entry, exit and meal in seconds, none on a day off.
TEST_P(DemoTurnos, SchedulesAreStoredAsTheCatalogueWritesThem)
{
    kvbench::Empresa e;
    e.empleados = 8;
    e.inicio = QDate(2025, 9, 1);
    e.dias = 2;
    ASSERT_TRUE(kvbench::cargaDemo(e));
    cHorario h;
    const struct {
        int clave;
        const char* columna;
        const char* texto;
        int entrada, salida, comida; // hours; -1 no schedule that day
    } casos[] = {{1, "Lunes", "0800|1700|1400|1500", 8, 17, 14}, {1, "Sabado", "|||", -1, -1, -1},
                 {2, "Sabado", "0600|1400||", 6, 14, 0},           {3, "Domingo", "1400|2200||", 14, 22, 0},
                 {4, "Miercoles", "2200|0600||", 22, 6, 0}};
    const QStringList dias{QStringLiteral("Lunes"),   QStringLiteral("Martes"), QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                           QStringLiteral("Viernes"), QStringLiteral("Sabado"), QStringLiteral("Domingo")};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.clave).arg(QLatin1String(c.columna)).toStdString());
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT %1 FROM [CATALOGO TURNOS] WHERE Clave = ?").arg(QLatin1String(c.columna)), {c.clave})
                      .toString(),
                  QString::fromLatin1(c.texto));
        const cHorario::Turno::Dia& d = h.turno(c.clave).semana[size_t(dias.indexOf(QLatin1String(c.columna)))];
        EXPECT_EQ(d.hay, c.entrada >= 0);
        if (c.entrada < 0) continue;
        EXPECT_EQ(d.programado[0], c.entrada * 3600);
        EXPECT_EQ(d.programado[1], c.salida * 3600);
        EXPECT_EQ(d.programado[2], c.comida * 3600);
        EXPECT_EQ(d.corrido, c.comida == 0);
    }
}

KV_DB_TEST_SUITE(DemoTurnos);

} // namespace
