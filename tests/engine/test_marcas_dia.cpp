// Day-row marks: setting inserts a zero day row, releasing works the mark out again from the
// entries that remain; the day's permit time.
#include "EngineFixture.h"
#include "engine/MarcasDia.h"
#include "engine/cReprocesaPermisos.h"

using namespace kvtest;
using MarcasDia::Marca;

class MarcasDiaTest : public EngineTest {
protected:
    const QDate dia{2024, 3, 4};
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        empleado(7, 1);
        exec("UPDATE [CATALOGO EMPLEADOS] SET NCCTO=3, NDEP=4 WHERE NTRAB=7");
        exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE,NOMBRE,TIPOMOV) VALUES (40,'DIA',4),(41,'DIA2',5),(20,'HORAS',2)");
    }
    void TearDown() override
    {
        for (Marca m : {Marca::Per, Marca::San, Marca::Par, Marca::Inc, Marca::PagarIncapacidad})
            MarcasDia::quitaCobertura(m, QStringLiteral("prueba"));
        EngineTest::TearDown();
    }
    long valor(Marca m, const QDate& f)
    {
        return contar("SELECT COALESCE(MAX(" + MarcasDia::columna(m) + "),-1) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=7 AND REG_FCH="
                      + Sql::sqlDate(f));
    }
    void incidencia(int reg, int concepto, int ini = 0, int fin = 0)
    {
        exec(QString("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES (7,%1,%2,%3,%4,%5)")
                 .arg(Sql::sqlDate(dia)).arg(reg).arg(concepto).arg(ini).arg(fin));
    }
};

bool (*const kRutinas[])(long, const QDate&, bool) = {MarcasDia::Reg_esPEsp, MarcasDia::Reg_esPer, MarcasDia::Reg_esSan,
                                                      MarcasDia::Reg_esPar, MarcasDia::Reg_esInc, MarcasDia::Reg_PagarIncapacidad};
const Marca kMarcas[] = {Marca::PEsp, Marca::Per, Marca::San, Marca::Par, Marca::Inc, Marca::PagarIncapacidad};

TEST_P(MarcasDiaTest, EachRoutineSetsOnlyItsMarkAndInsertsTheZeroRow)
{
    for (int i = 0; i < 6; ++i) {
        const QDate f = dia.addDays(i);
        ASSERT_TRUE(kRutinas[i](7, f, true));
        for (int j = 0; j < 6; ++j) EXPECT_EQ(valor(kMarcas[j], f), i == j ? 1 : 0) << i << " " << j;
        // The inserted row carries the employee's cost centre and department and no punches.
        EXPECT_EQ(contar("SELECT REG_CCTO*100+REG_DEPTO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=7 AND REG_FCH=" + Sql::sqlDate(f)), 304);
        EXPECT_EQ(contar("SELECT REG_ENTRADA1+REG_SALIDA2+Reg_MinPer+Reg_esVac FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=7 AND REG_FCH="
                         + Sql::sqlDate(f)),
                  0);
    }
    // Setting again on an existing row keeps one row and the other columns.
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=8001, Reg_esVac=2 WHERE REG_FCH=" + Sql::sqlDate(dia));
    ASSERT_TRUE(MarcasDia::Reg_esSan(7, dia, true));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(dia)), 1);
    EXPECT_EQ(contar("SELECT REG_ENTRADA1*10+Reg_esVac FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(dia)), 80012);
    EXPECT_EQ(valor(Marca::PEsp, dia), 1);
}

TEST_P(MarcasDiaTest, ReleaseWithoutDayRowInsertsNothing)
{
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(kRutinas[i](7, dia, false));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 0);
}

// Deleting one of two whole-day incidences used to clear the mark the other still needs.
TEST_P(MarcasDiaTest, SpecialPermitReleaseKeepsTheMarkWhileAWholeDayIncidenceRemains)
{
    struct Caso {
        const char* nombre;
        QList<int> restantes; // concepts left on the day after the delete
        long esperado;
    } casos[] = {
        {"another whole-day kind remains", {41}, 1},
        {"the same kind remains", {40}, 1},
        {"only a timed kind remains", {20}, 0},
        {"a row without concept remains", {0}, 0},
        {"a concept missing from the catalogue", {99}, 0},
        {"nothing remains", {}, 0},
    };
    for (const Caso& c : casos) {
        exec("DELETE FROM [REGISTRO INCIDENCIAS]");
        ASSERT_TRUE(MarcasDia::Reg_esPEsp(7, dia, true));
        int reg = 1;
        for (int k : c.restantes) incidencia(reg++, k, k == 20 ? 8002 : 0, k == 20 ? 9002 : 0);
        ASSERT_TRUE(MarcasDia::Reg_esPEsp(7, dia, false));
        EXPECT_EQ(valor(Marca::PEsp, dia), c.esperado) << c.nombre;
    }
    // Another employee's or another day's incidence does not keep it.
    exec("DELETE FROM [REGISTRO INCIDENCIAS]");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve) VALUES (8," + Sql::sqlDate(dia) + ",1,40)");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve) VALUES (7," + Sql::sqlDate(dia.addDays(1)) + ",1,40)");
    ASSERT_TRUE(MarcasDia::Reg_esPEsp(7, dia, true));
    ASSERT_TRUE(MarcasDia::Reg_esPEsp(7, dia, false));
    EXPECT_EQ(valor(Marca::PEsp, dia), 0);
}

TEST_P(MarcasDiaTest, RegisteredSourcesDecideTheRelease)
{
    // A source that covers only the 5th: a range release keeps that day.
    MarcasDia::registraCobertura(Marca::Per, QStringLiteral("prueba"), [&](long e, const QDate& f, bool& ok) {
        ok = true;
        return e == 7 && f == dia.addDays(1);
    });
    ASSERT_TRUE(MarcasDia::marcaRango(Marca::Per, 7, dia, dia.addDays(2), true));
    ASSERT_TRUE(MarcasDia::marcaRango(Marca::Per, 7, dia, dia.addDays(2), false));
    EXPECT_EQ(valor(Marca::Per, dia), 0);
    EXPECT_EQ(valor(Marca::Per, dia.addDays(1)), 1);
    EXPECT_EQ(valor(Marca::Per, dia.addDays(2)), 0);
    // Another mark is not kept by it.
    ASSERT_TRUE(MarcasDia::Reg_esSan(7, dia.addDays(1), true));
    ASSERT_TRUE(MarcasDia::Reg_esSan(7, dia.addDays(1), false));
    EXPECT_EQ(valor(Marca::San, dia.addDays(1)), 0);
    // A failed source read leaves the mark as it was and reports the failure.
    MarcasDia::registraCobertura(Marca::Per, QStringLiteral("prueba"), [](long, const QDate&, bool& ok) {
        ok = false;
        return false;
    });
    ASSERT_TRUE(MarcasDia::Reg_esPer(7, dia, true));
    EXPECT_FALSE(MarcasDia::Reg_esPer(7, dia, false));
    EXPECT_EQ(valor(Marca::Per, dia), 1);
}

TEST(MarcasDiaPermiso, DayPermitTime)
{
    struct Caso {
        const char* nombre;
        QList<QPair<int, int>> horas;
        int minutos, inicio;
    } casos[] = {
        {"two closed permits add up", {{8002, 9002}, {13002, 13302}}, 90, 0},
        {"an open permit keeps its start", {{9002, 10002}, {10002, 0}}, 60, 10002},
        {"the last open start wins", {{10002, 0}, {11002, 0}}, 0, 11002},
        {"a closed permit after an open one keeps the open start", {{10002, 0}, {9002, 10002}}, 60, 10002},
        {"a permit past midnight runs into the next day", {{22002, 2002}}, 240, 0},
        {"an end before the start lies on the next day", {{15002, 14002}}, 1380, 0},
        {"a row without start is passed over", {{0, 9002}, {0, 0}}, 0, 0},
        {"midnight start (stored 2) to 01:00", {{2, 1002}}, 60, 0},
        {"nothing", {}, 0, 0},
    };
    for (const Caso& c : casos) {
        const auto p = MarcasDia::permisoDia(c.horas);
        EXPECT_EQ(p.minutos, c.minutos) << c.nombre;
        EXPECT_EQ(p.inicio, c.inicio) << c.nombre;
    }
}

TEST_P(MarcasDiaTest, ReprocessWritesTheDayPermitTimeAndInsertsTheDayRow)
{
    incidencia(1, 20, 8002, 9002);
    incidencia(2, 20, 13002, 13302);
    incidencia(3, 20, 16002, 0);
    ASSERT_TRUE(MarcasDia::ReprocesaIncidencia(7, dia));
    EXPECT_EQ(contar("SELECT Reg_MinPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(dia)), 90);
    EXPECT_EQ(contar("SELECT Reg_IniPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(dia)), 16002);
    EXPECT_EQ(contar("SELECT REG_CCTO FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(dia)), 3);
    // The last incidence gone: the time drops, the row stays with its other marks.
    ASSERT_TRUE(MarcasDia::Reg_esPer(7, dia, true));
    exec("DELETE FROM [REGISTRO INCIDENCIAS]");
    ASSERT_TRUE(MarcasDia::ReprocesaIncidencia(7, dia));
    EXPECT_EQ(contar("SELECT Reg_MinPer+Reg_IniPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(dia)), 0);
    EXPECT_EQ(valor(Marca::Per, dia), 1);
}

// An open permit keeps its start when a closed permit is captured after it: the closed one
// says nothing of when the employee came back. The day's recalculation and the reprocess of
// every permit write the same marks.
TEST_P(MarcasDiaTest, OpenStartSurvivesALaterClosedPermitInBothWriters)
{
    incidencia(1, 20, 10002, 0);
    incidencia(2, 20, 8002, 9002);
    const QString marcas = "SELECT Reg_MinPer * 100000 + Reg_IniPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(dia);
    ASSERT_TRUE(MarcasDia::ReprocesaIncidencia(7, dia));
    EXPECT_EQ(contar(marcas), 60 * 100000 + 10002);
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_MinPer = 0, Reg_IniPer = 0");
    cReprocesaPermisos todos;
    ASSERT_TRUE(todos.Reprocesa_Permisos());
    EXPECT_EQ(contar(marcas), 60 * 100000 + 10002);
}

KV_DB_TEST_SUITE(MarcasDiaTest);
