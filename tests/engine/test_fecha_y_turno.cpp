// Work date, punch slot and shift choice of punches placed one by one: the entry work date, open
// schedules, exits-only clocks, the Sunday carry, yesterday's 24-hour and canteen-only rows, and
// the shift from the rotation, the cost centre or the position.
#include "ColocacionFixture.h"
#include "engine/RutinasAsistenciaMotor.h"

using namespace kvtest;
namespace RA = RutinasAsistencia;

class FechaYTurno : public ColocacionTest {
protected:
    const QDate domingo = lunes.addDays(-1);
    const QDate martes = lunes.addDays(1);
};

TEST_P(FechaYTurno, EntryWorkDate)
{
    turnoDias(1, {"800|1700|0|0", "800|1700|0|0", "800|1700|0|0", "800|1700|0|0", "800|1700|0|0", "0|0|0|0", "0|0|0|0"});
    const QDate sabado = lunes.addDays(5);
    struct Caso { int anticipo; QDateTime t; QDate esperado; };
    const Caso casos[] = {
        {0, QDateTime(lunes, QTime(18, 30)), martes}, // without early arrival: 10.5 h after the entry is the next date
        {0, QDateTime(lunes, QTime(17, 0)), lunes},
        {0, QDateTime(lunes, QTime(7, 0)), lunes},
        {30, QDateTime(lunes, QTime(18, 30)), lunes}, // the early-arrival window keeps a day shift on its date
        {30, QDateTime(sabado, QTime(11, 0)), sabado.addDays(1)}, // no schedule: an entry at 00:00
        {30, QDateTime(sabado, QTime(9, 0)), sabado},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.t.toString().toStdString() + " / " + std::to_string(k.anticipo));
        base.ETANTICIP = k.anticipo;
        ajustes(base);
        EXPECT_EQ(RA::DiaDeregistroEntrada(1, k.t), k.esperado);
    }
}

TEST_P(FechaYTurno, OpenScheduleFillsSlotsInArrivalOrder)
{
    turno(3, "800|1700|1300|1400", 0, "ChkComida='S'");
    turno(4, "800|1700|0|0", 0, "ChkComida='S'");
    empleado(1, 3);
    empleado(2, 4);
    clsChecadas c;
    c.Inicializa(&log, 1);
    for (int m : {0, 5, 10, 15, 20}) coloca(c, 1, QDateTime(lunes, QTime(7, m)));
    const Fila f = fila(1, lunes);
    EXPECT_EQ(f.e1, 7001);
    EXPECT_EQ(f.s1, 7051);
    EXPECT_EQ(f.e2, 7101);
    EXPECT_EQ(f.s2, 7151);
    EXPECT_EQ(auditoria("Aud_EmpCve=1 AND Aud_Valido=" + Sql::SqlTrue(false)), 1); // the fifth has no slot
    // Continuous open schedule: entry, then final exit.
    coloca(c, 2, QDateTime(lunes, QTime(7, 0)));
    coloca(c, 2, QDateTime(lunes, QTime(7, 30)));
    EXPECT_EQ(fila(2, lunes).e1, 7001);
    EXPECT_EQ(fila(2, lunes).s2, 7301);
}

TEST_P(FechaYTurno, ExitsOnlyClock)
{
    turno(1, "800|1700|1300|1400");
    empleado(3, 1);
    empleado(4, 1);
    base.IR_NOVALIT = "P";
    base.CH_ENTRADA = 1;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 3, QDateTime(lunes, QTime(7, 55)));
    coloca(c, 3, QDateTime(lunes, QTime(17, 5)));
    Fila f = fila(3, lunes);
    EXPECT_EQ(f.e1, 0);
    EXPECT_EQ(f.s1, 7551);
    EXPECT_EQ(f.s2, 17051);
    // Punches forced to be entries take the entry slots.
    struct Paso { QTime t; bool entrada; };
    for (const Paso& p : {Paso{QTime(7, 55), true}, Paso{QTime(12, 40), false}, Paso{QTime(13, 35), true}, Paso{QTime(17, 5), false}})
        coloca(c, 4, QDateTime(lunes, p.t), QString(), p.entrada);
    f = fila(4, lunes);
    EXPECT_EQ(f.e1, 7551);
    EXPECT_EQ(f.s1, 12401);
    EXPECT_EQ(f.e2, 13351);
    EXPECT_EQ(f.s2, 17051);
}

TEST_P(FechaYTurno, SundayCarryToMonday)
{
    turno(5, "800|1700|0|0", 0, "EntradaDomLunes=1");
    turno(6, "800|1700|0|0", 0, "EntradaDomLunes=1;RangoDomLunes='1800'");
    empleado(5, 5, "NTURNOEMPLEADO=1");
    base.TURNO_POR = "E";
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 5, QDateTime(domingo, QTime(8, 0)));
    EXPECT_EQ(fila(5, lunes).e1, 8001);
    EXPECT_EQ(filas(5), 1);
    // The terminals' rule carries a Sunday punch only after the shift's hour.
    for (const auto& [t, esperado] : {std::pair{QTime(17, 0), domingo}, std::pair{QTime(19, 0), lunes}}) {
        int k = 6;
        EXPECT_EQ(RA::ProcessDayNew(6, QDateTime(domingo, t), 1, 1, 0, 0, true, k), esperado) << t.toString().toStdString();
    }
}

TEST_P(FechaYTurno, YesterdaysTwentyFourHourAndCanteenRows)
{
    turno(1, "800|1700|0|0");
    turno(7, "800|800|0|0", 0, "SalidaNextDay=1");
    empleado(7, 7);
    empleado(8, 1);
    base.TURNO_POR = "E";
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 7, QDateTime(lunes, QTime(8, 0)));
    // Any punch of the next day belongs to the 24-hour day; the terminals' rule has no such case.
    int k = 7;
    EXPECT_EQ(c.ProcessDayNew(7, QDateTime(martes, QTime(10, 0)), 1, 1, 0, 0, false, k, QString()), lunes);
    EXPECT_EQ(RA::ProcessDayNew(7, QDateTime(martes, QTime(10, 0)), 1, 1, 0, 0, false, k), martes);
    coloca(c, 7, QDateTime(martes, QTime(8, 5)));
    EXPECT_EQ(fila(7, lunes).s2, 8051);
    EXPECT_EQ(filas(7), 1);

    // Yesterday holds only canteen punches: today's punch goes there, except in edition 5.
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, "
         "REG_COM1, REG_COM2, REG_COM3) VALUES (" + Sql::sqlDate(lunes) + ", 8, 1, 0, 0, 0, 0, 0, 1, 0)");
    k = 1;
    EXPECT_EQ(c.ProcessDayNew(8, QDateTime(martes, QTime(8, 0)), 1, 1, 0, 0, false, k, QString()), lunes);
    base.swEmpresa = 5;
    ajustes(base);
    clsChecadas d;
    d.InicializaReproceso();
    EXPECT_EQ(d.ProcessDayNew(8, QDateTime(martes, QTime(8, 0)), 1, 1, 0, 0, false, k, QString()), martes);
}

TEST_P(FechaYTurno, ProgrammedShiftWins)
{
    turno(1, "800|1700|0|0");
    turno(12, "1400|2200|0|0");
    empleado(1, 1, "NDESCVARIABLE=1;NDIASDESC='NNNNNNN'");
    empleado(2, 1, "NDESCVARIABLE=1;NDIASDESC='NNNNNNN'");
    for (const auto& [emp, t] : {std::pair{1, "12"}, std::pair{2, "0"}})
        ASSERT_EQ(cnn().execute("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Usuario, Mov_Fecha, Mov_Turnos) "
                                "VALUES (?, ?, 'NNNNNNN', 0, ?, ?)",
                                {emp, QDate(2024, 3, 4).startOfDay(), QDate(2024, 3, 1).startOfDay(), QString::fromLatin1(t)}),
                  1);
    base.TURNO_POR = "E";
    base.TURNOENDESC = true;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 1, QDateTime(lunes, QTime(7, 55)));
    coloca(c, 2, QDateTime(lunes, QTime(7, 55)));
    EXPECT_EQ(fila(1, lunes).turno, 12); // whatever the nearest entry says
    EXPECT_EQ(fila(1, lunes).e1, 7551);
    EXPECT_EQ(fila(2, lunes).turno, 1); // programmed 0: the nearest entry stays
}

TEST_P(FechaYTurno, ShiftOfARowWithoutEntryAndOfCostCentresAndPositions)
{
    turno(1, "800|1700|0|0");
    turno(13, "1400|2200|0|0");
    // Rule C: a row opened by a canteen punch, without entry or shift.
    empleado(3, 1);
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, "
         "REG_COM1, REG_COM2, REG_COM3) VALUES (" + Sql::sqlDate(lunes) + ", 3, 0, 0, 0, 0, 0, 0, 1, 0)");
    base.TURNO_POR = "E";
    ajustes(base);
    {
        clsChecadas c;
        c.Inicializa(&log, 1);
        coloca(c, 3, QDateTime(lunes, QTime(7, 55)));
        EXPECT_EQ(fila(3, lunes).turno, 1);
        EXPECT_EQ(fila(3, lunes).e1, 7551);
    }
    // Cost centre and position: the candidate nearest to the punch.
    QString mascara(20, 'N');
    mascara[0] = 'S', mascara[12] = 'S';
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, ICDNOM, IDTURNO, CTURNOS) VALUES ('01 01', 'A', 1, '" + mascara + "')");
    exec("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, IDTURNO, PTURNOS) VALUES (2, 'P', 1, '" + mascara + "')");
    empleado(4, 0);
    empleado(5, 0, "NPUESTO_NO=2");
    for (const auto& [por, emp] : {std::pair{"C", 4}, std::pair{"P", 5}}) {
        SCOPED_TRACE(por);
        base.TURNO_POR = QString::fromLatin1(por);
        ajustes(base);
        clsChecadas c;
        c.Inicializa(&log, 1);
        coloca(c, emp, QDateTime(lunes, QTime(13, 50)));
        coloca(c, emp, QDateTime(martes, QTime(7, 50)));
        EXPECT_EQ(fila(emp, lunes).turno, 13);
        EXPECT_EQ(fila(emp, lunes).e1, 13501);
        EXPECT_EQ(fila(emp, martes).turno, 1);
    }
}

TEST_P(FechaYTurno, RestDayFillsSlotsInArrivalOrder)
{
    turno(20, "800|1700|1300|1400");
    empleado(6, 20, "NDIASDESC='SNNNNNN'");
    empleado(7, 20, "NDIASDESC='NNNNNNN'");
    base.TURNO_POR = "E";
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 6, QDateTime(lunes, QTime(16, 0)));
    coloca(c, 7, QDateTime(lunes, QTime(16, 0)));
    EXPECT_EQ(fila(6, lunes).e1, 16001); // Monday is his rest day
    EXPECT_EQ(fila(7, lunes).e2, 16001); // by the schedule: back from the meal
}

KV_DB_TEST_SUITE(FechaYTurno);
