// The per-date overtime list: which day rows are listed with the hours the engine generates for
// them, the guards of the signed-in user, and saving and withdrawing authorised hours.
#include "HorasExtrasFixture.h"

#include "attendance/HorasExtrasFecha.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cHorario.h"

using namespace HorasExtrasFecha;

namespace {

class HorasExtrasFechaTest : public kvtest::HorasExtrasTest {
protected:
    QList<long> listados(const QDate& f, Seleccion sel = {})
    {
        QList<long> out;
        for (const FilaHE& r : refill(f, sel)) out << r.empleado;
        return out;
    }
    FilaHE fila(const QDate& f, long emp)
    {
        Seleccion sel;
        for (const FilaHE& r : refill(f, sel))
            if (r.empleado == emp) return r;
        return {};
    }
    void config(const char* id, const QVariant& v)
    {
        ASSERT_TRUE(ConfigEmpresa().Grabar(QString::fromLatin1(id), v));
        ConfigEmpresa().Leer(true);
    }
};

const QDate lunesHE(2024, 3, 11);

} // namespace

TEST(HorasExtrasGrupos, GrouperSelectionAndShiftLists)
{
    struct Caso { const char* sel; const char* grupos; bool pasa; };
    const Caso casos[] = {
        {"", "", true},        {"NNN", "NNS", true},  // nothing selected lets everybody through
        {"NSN", "", false},    {"NSN", "   ", false}, // an employee without groupers passes no selection
        {"NSN", "NSS", true},  {"NSN", "SNS", false}, {"nsn", "NsN", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(verifircAgrupacion(QString::fromLatin1(c.sel), QString::fromLatin1(c.grupos)), c.pasa) << c.sel << "/" << c.grupos;

    struct Turno { int turno; const char* lista; bool esta; };
    const Turno turnos[] = {
        {2, " 2 , 5-6", true}, {5, " 2 , 5-6", true}, {6, " 2 , 5-6", true}, {4, " 2 , 5-6", false},
        {7, "1-3,7", true},    {4, "1-3,7", false},   {1, "", false},         {0, ",,", false},
    };
    for (const Turno& t : turnos) EXPECT_EQ(BuscarOcurrencia(t.turno, QString::fromLatin1(t.lista)), t.esta) << t.turno << t.lista;

    EXPECT_TRUE(excluidoPorGrupo(3, QStringLiteral("NNS")));
    EXPECT_FALSE(excluidoPorGrupo(3, QStringLiteral("NN")));
    EXPECT_FALSE(excluidoPorGrupo(0, QStringLiteral("SSS")));
    EXPECT_FALSE(excluidoPorGrupo(2, QStringLiteral("SNS")));
}

TEST_P(HorasExtrasFechaTest, ListsGeneratedOrAuthorisedWithTheEnginesHours)
{
    turno(1);
    for (long e = 1; e <= 5; ++e) empleado(e, QStringLiteral("NTURNO=1;NGRUPOS='NNNN'"));
    dia(1, lunesHE, 1, 800, 1845);       // 1.75 generated
    dia(2, lunesHE, 1, 800, 1700);       // nothing generated, nothing authorised
    dia(3, lunesHE, 1, 800, 1700, 2, 0); // authorised without generated hours
    dia(4, lunesHE, 1, 800, 1930, 1.5);  // both
    dia(5, lunesHE.addDays(1), 1, 800, 1900); // another date
    EXPECT_EQ(listados(lunesHE), (QList<long>{1, 3, 4}));
    cHorario motor;
    const FilaHE uno = fila(lunesHE, 1);
    EXPECT_DOUBLE_EQ(uno.generadas, motor.CalculaHorasExtras(1, 1, 8001, 0, 0, 18451, false, lunesHE, 0, 0, nullptr, 1, false));
    EXPECT_DOUBLE_EQ(uno.generadas, 1.75);
    EXPECT_FALSE(uno.autorizado);
    EXPECT_EQ(uno.nombre, QStringLiteral("PEREZ LOPEZ JUAN1"));
    const FilaHE cuatro = fila(lunesHE, 4);
    EXPECT_DOUBLE_EQ(cuatro.generadas, 2.5);
    EXPECT_TRUE(cuatro.autorizado);
    EXPECT_DOUBLE_EQ(cuatro.horas, 1.5);
    EXPECT_EQ(cuatro.usuario, QString());
    EXPECT_EQ(fila(lunesHE, 3).generadas, 0);
    // A date with day rows but no overtime lists nobody.
    EXPECT_TRUE(listados(lunesHE.addDays(2)).isEmpty());
}

TEST_P(HorasExtrasFechaTest, GroupersSelectionsAndMinimum)
{
    turno(1);
    empleado(1, QStringLiteral("NTURNO=1;NGRUPOS='NNS'"));
    empleado(2, QStringLiteral("NTURNO=1;NGRUPOS='SNN';NCCTO=2"));
    empleado(3, QStringLiteral("NTURNO=1;NGRUPOS=''"));
    empleado(4, QStringLiteral("NTURNO=1;NGRUPOS='SN'"));
    dia(1, lunesHE, 1, 800, 1845, 2);
    dia(2, lunesHE, 1, 800, 1845);
    dia(3, lunesHE, 1, 800, 1845);
    dia(4, lunesHE, 1, 800, 1730); // half an hour
    EXPECT_EQ(listados(lunesHE), (QList<long>{1, 2, 3, 4}));
    // The grouper without overtime leaves its members out, even with authorised hours.
    RutinasAsistencia::RegisterPut(QStringLiteral("GRUPOSINHEX"), QStringLiteral("3"));
    EXPECT_EQ(listados(lunesHE), (QList<long>{2, 3, 4}));
    // A selected grouper: members only; an employee without groupers never.
    Seleccion sel;
    sel.grupos = QStringLiteral("S");
    EXPECT_EQ(listados(lunesHE, sel), (QList<long>{2, 4}));
    // Cost-centre text, written back normalised.
    sel = {};
    sel.ccto = QStringLiteral(" 2 , 2");
    QList<long> l;
    for (const FilaHE& r : refill(lunesHE, sel)) l << r.empleado;
    EXPECT_EQ(l, (QList<long>{2}));
    EXPECT_EQ(sel.ccto, QStringLiteral("2,2"));
    // A minimum of 30 minutes: exactly half an hour is not enough without authorisation.
    par.IPSUMARHE = 30;
    cParametrosMotor::fijar(par);
    const QList<long> conMinimo = listados(lunesHE);
    cHorario motor;
    const double media = motor.CalculaHorasExtras(1, 1, 8001, 0, 0, 17301, false, lunesHE, 0, 0, nullptr, 4, false);
    ASSERT_DOUBLE_EQ(media, 0.5);
    EXPECT_FALSE(conMinimo.contains(4));
    EXPECT_TRUE(conMinimo.contains(2));
}

TEST_P(HorasExtrasFechaTest, WeekendRestDayPaysEveryHourOnListedShifts)
{
    turno(7);
    turno(4);
    const QDate domingo(2024, 3, 17), sabado(2024, 3, 16);
    empleado(1, QStringLiteral("NTURNO=7;NDIASDESC='NNNNNSS'"));
    empleado(2, QStringLiteral("NTURNO=4;NDIASDESC='NNNNNSS'"));
    // 3 rests on Sunday by his rotation, not by his weekly text.
    empleado(3, QStringLiteral("NTURNO=7;NDIASDESC='NNNNNNN';NROLCVE=4"));
    kvtest::calendarioRol(cnn(), 4, domingo, domingo, [](const QDate&) { return true; });
    dia(1, domingo, 7, 800, 1400);
    dia(2, domingo, 4, 800, 1400);
    dia(3, domingo, 7, 800, 1400);
    dia(1, sabado, 7, 800, 1400);
    par.TURNO_POR = QStringLiteral("E");
    cParametrosMotor::fijar(par);
    config("HEXFINSEM", 2);
    config("HEXFINSEMTUR", QStringLiteral("1-3, 7"));
    cHorario motor;
    const double trabajadas = motor.getHorasXDia(7, 7, 1, 8001, 0, 0, 14001, 0, true);
    ASSERT_GT(trabajadas, 0);
    const FilaHE uno = fila(domingo, 1);
    EXPECT_EQ(uno.empleado, 1);
    EXPECT_DOUBLE_EQ(uno.generadas, trabajadas);
    EXPECT_DOUBLE_EQ(fila(domingo, 3).generadas, trabajadas);
    // Shift 4 is not listed for the rule, and Saturday is not its day: the evaluation's overtime
    // (none for a short day) decides.
    EXPECT_EQ(fila(domingo, 2).empleado, 0);
    EXPECT_EQ(fila(sabado, 1).empleado, 0);
    config("HEXFINSEM", 3);
    EXPECT_DOUBLE_EQ(fila(sabado, 1).generadas, trabajadas);
}

TEST_P(HorasExtrasFechaTest, UserSeesOnlyHisEmployeesAndNeverHisBlockedOne)
{
    turno(1);
    empleado(1, QStringLiteral("NTURNO=1;NNOMI=1"));
    empleado(2, QStringLiteral("NTURNO=1;NDEP=2;NNOMI=1"));
    empleado(3, QStringLiteral("NTURNO=1;NNOMI=1"));
    empleado(4, QStringLiteral("NTURNO=1;NNOMI=2"));
    for (long e = 1; e <= 4; ++e) dia(e, lunesHE, 1, 800, 1900, 1);
    EXPECT_EQ(listados(lunesHE), (QList<long>{1, 2, 3, 4}));
    entrar(3); // supervisor of 01 01 and payroll type 1; may not modify employee 3
    EXPECT_EQ(listados(lunesHE), (QList<long>{1}));
    entrar(5); // may not modify employee 2
    EXPECT_EQ(listados(lunesHE), (QList<long>{1, 3, 4}));
}

TEST_P(HorasExtrasFechaTest, SavingUpdatesOrInsertsAndLogsEachEmployee)
{
    const QDate hoy = QDate::currentDate();
    periodo(hoy.addDays(-3), hoy.addDays(3));
    turno(1);
    empleado(1, QStringLiteral("NTURNO=1"));
    empleado(2, QStringLiteral("NTURNO=9;NCCTO=4;NDEP=6"));
    dia(1, hoy, 1, 800, 1900);
    ASSERT_TRUE(grabar(hoy, {{1, 2.5, 3}, {2, 1, 0}, {0, 9, 9}}, Guardas::sesion()));
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? ORDER BY REG_EMPCVE"), {hoy});
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("REG_HEHORAS")), 2.5);
    EXPECT_EQ(rs.toLong(QStringLiteral("Reg_HEMotivo")), 3);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_HESUPCVE")), 1);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_USUARIO")), 1);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_SALIDA2")), 19001); // punches kept
    EXPECT_EQ(rs.toDateTime(QStringLiteral("REG_MODIFICADO")).date(), hoy);
    rs.moveNext();
    ASSERT_FALSE(rs.eof());
    // The new row carries the employee's shift, cost centre and department and zeros elsewhere.
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_EMPCVE")), 2);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_TURNO")), 9);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_CCTO")), 4);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_DEPTO")), 6);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_ENTRADA1")) + rs.toLong(QStringLiteral("Reg_Descanso")) + rs.toLong(QStringLiteral("REG_MOTCVE")), 0);
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("REG_HEHORAS")), 1);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(bitacoras(11), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 11 AND INFO4 = 2 AND INFO1 = 0")), 1);

    // Withdrawing keeps the day row with 0 hours and records who did it.
    entrar(5, QStringLiteral("NNNNNNN"));
    ASSERT_TRUE(borrarRegistros(hoy, 1, Guardas::sesion()));
    EXPECT_EQ(horas(1, hoy), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_HESUPCVE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1")), 5);
    // An employee without a day row stays without one.
    ASSERT_TRUE(borrarRegistros(hoy, 7, Guardas::sesion()));
    EXPECT_EQ(horas(7, hoy), -1);
}

TEST_P(HorasExtrasFechaTest, GuardsRefuseAndWriteNothing)
{
    const QDate hoy = QDate::currentDate(), ayer = hoy.addDays(-1);
    periodo(hoy.addDays(-5), hoy.addDays(5));
    turno(1);
    empleado(1, QStringLiteral("NTURNO=1"));
    empleado(2, QStringLiteral("NTURNO=1"));
    dia(1, ayer, 1, 800, 1900, 1);
    dia(2, hoy, 1, 800, 1900, 1);

    // Right 6: nothing of a past date is saved or withdrawn.
    entrar(5); // holds every right, 6 among them
    Guardas g = Guardas::sesion();
    EXPECT_FALSE(grabar(ayer, {{1, 3, 0}}, g));
    EXPECT_FALSE(borrarRegistros(ayer, 1, g));
    EXPECT_EQ(horas(1, ayer), 1);
    EXPECT_EQ(boxes().prompts(), QStringList(2, kMsgPasada));
    // Editions 12 and 23 save a past date but still do not withdraw it.
    g.edicion = 12;
    EXPECT_TRUE(grabar(ayer, {{1, 3, 0}}, g));
    EXPECT_EQ(horas(1, ayer), 3);
    EXPECT_FALSE(borrarRegistros(ayer, 1, g));
    EXPECT_EQ(horas(1, ayer), 3);

    // User 1 is never restricted; the blocked employee is refused, the others saved.
    boxes().clear();
    entrar(5);
    EXPECT_FALSE(grabar(hoy, {{2, 4, 0}, {1, 2, 0}}, Guardas::sesion()));
    EXPECT_EQ(horas(2, hoy), 1);
    EXPECT_EQ(boxes().prompts(), QStringList{kMsgBloqueado});
    EXPECT_FALSE(borrarRegistros(hoy, 2, Guardas::sesion()));
    EXPECT_EQ(horas(2, hoy), 1);
    entrar(1);
    EXPECT_FALSE(Guardas::sesion().restriccionPasado);

    // Outside the current period nothing is saved; without a period no date is inside.
    boxes().clear();
    g = Guardas::sesion();
    EXPECT_FALSE(grabar(hoy.addDays(9), {{2, 4, 0}}, g));
    EXPECT_EQ(boxes().prompts(), QStringList{kMsgFueraPeriodo});
    EXPECT_TRUE(g.fueraPeriodo(hoy.addDays(-6)));
    EXPECT_FALSE(g.fueraPeriodo(hoy));
    for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 0);
    EXPECT_TRUE(Guardas::sesion().fueraPeriodo(hoy));
    g.edicion = 23;
    EXPECT_FALSE(g.fueraPeriodo(hoy.addDays(90)));
}

TEST_P(HorasExtrasFechaTest, EachEmployeeIsSavedWithItsLogRowOrNotAtAll)
{
    const QDate hoy = QDate::currentDate();
    periodo(hoy.addDays(-3), hoy.addDays(3));
    empleado(1);
    dia(1, hoy, 1, 800, 1900, 1);
    exec(QStringLiteral("DROP TABLE [Auditoria Procesos]"));
    EXPECT_FALSE(grabar(hoy, {{1, 5, 0}, {2, 5, 0}}, Guardas::sesion()));
    EXPECT_EQ(horas(1, hoy), 1);
    EXPECT_EQ(horas(2, hoy), -1);
}

TEST_P(HorasExtrasFechaTest, NavigationByAuthorisedDates)
{
    EXPECT_FALSE(primero().isValid());
    EXPECT_FALSE(ultimo().isValid());
    EXPECT_EQ(alta(), QDate::currentDate());
    empleado(1);
    dia(1, lunesHE, 1, 800, 1700, 1);
    dia(1, lunesHE.addDays(2), 1, 800, 1700);   // no authorised hours
    dia(1, lunesHE.addDays(5), 1, 800, 1700, 2);
    EXPECT_EQ(siguiente(lunesHE), lunesHE.addDays(5));
    EXPECT_FALSE(siguiente(lunesHE.addDays(5)).isValid());
    EXPECT_EQ(anterior(lunesHE.addDays(5)), lunesHE);
    EXPECT_EQ(primero(), lunesHE);
    EXPECT_EQ(ultimo(), lunesHE.addDays(5));
    EXPECT_EQ(alta(), lunesHE.addDays(6));
    EXPECT_TRUE(tieneAutorizadas(lunesHE));
    EXPECT_FALSE(tieneAutorizadas(lunesHE.addDays(2)));
}

KV_DB_TEST_SUITE(HorasExtrasFechaTest);
