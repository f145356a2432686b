// Shift record and day evaluation: cases taken from the documented examples.
#include "EngineFixture.h"
#include "engine/cHorario.h"

using namespace kvtest;

// Checks how a shift record is read and how a day's punches become lateness, worked hours, punch
// messages and overtime. Each test defines its shifts through the fixture, passes settings to
// ajustes where they matter, and then builds a cHorario. Keep that order and build a new instance
// after each change of settings, because an instance holds loaded shifts and scheduled times
// between calls. Scheduled times are plain HHMM numbers such as 800, while punches given to the
// hours and overtime calls carry one more digit, so 8001 is 08:00.
class Horario : public EngineTest {};

TEST_P(Horario, RecordParsing)
{
    // Each record is entry|exit|meal start|meal end for one day. The empty sixth record fills only
    // slot 1 of that day, so the 800 of the seventh record lands in slot 2 and is read as 28800
    // seconds.
    turnoDias(1, {"2200|600|0|0", "2200|600|200|230", "2200|600|2300|2330", "0|0|0|0", "800|2400|2400|30", "", "800|1700|0|0"},
              0, "ToleranciaSegunda='15|2|0|1|1';HorasPago='8,8,8,8,8,5'");
    turno(2, "800|1700|0|0", 0, "ToleranciaSegunda='15|21'");
    cHorario h;
    // The name stays empty until the first ObtenerHorario call loads the shift, so this check must
    // come before it.
    EXPECT_EQ(h.Nombre(1), QString()); // nothing loaded yet
    bool f = false;
    h.ObtenerHorario(1, 1, 1, f);
    EXPECT_EQ(h.Nombre(1), QStringLiteral("T1"));
    // The expected value is 4 when only the exit falls after midnight (days 1 and 3), and 1 when
    // the meal start already does (day 2, meal at 200).
    EXPECT_EQ(h.horaQueCruzaDia(1, 1), 4);
    h.minutosTarde(1, 2, 30, 0, 0, 0); // the lateness evaluation leaves the scheduled times in the instance
    EXPECT_EQ(h.horaQueCruzaDia(1, 2), 1);
    h.minutosTarde(1, 3, 2200, 0, 0, 0);
    EXPECT_EQ(h.horaQueCruzaDia(1, 3), 4);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(h.ObtenerHorario(4, 1, s, f), 0);
        EXPECT_FALSE(f);
    }
    EXPECT_EQ(h.ObtenerHorario(5, 1, 3, f), 1); // meal start at midnight is not "no time"
    // An exit at 2400 returns 0 just like the unset times of day 4, so a caller must look at f to
    // tell midnight from no time.
    EXPECT_EQ(h.ObtenerHorario(5, 1, 2, f), 0);
    EXPECT_TRUE(f);
    // An empty Saturday column is one token: Sunday's numbers move into Saturday's slots.
    EXPECT_EQ(h.ObtenerHorario(6, 1, 2, f), 8 * 3600);
    EXPECT_EQ(h.ToleranciaSegunda(1), 15);
    EXPECT_EQ(h.ToleranciaSegundaNVeces(1), 2);
    EXPECT_FALSE(h.IgnoraComida(1));
    EXPECT_TRUE(h.IncompletoConInvalidas(1));
    EXPECT_TRUE(h.NoRecuperaEnSalidaAnticipada(1));
    // Shift 2 packs two values in its second field: "21" gives 2 times and the meal flag 1. Shift
    // 1 keeps the same flag in a field of its own.
    EXPECT_EQ(h.ToleranciaSegundaNVeces(2), 2);
    EXPECT_TRUE(h.IgnoraComida(2));
    // HorasPago lists six values for seven days; the missing last one reads as 0.
    EXPECT_EQ(h.turno(1).horasPago[6], 0.0);
}

TEST_P(Horario, Lateness)
{
    turno(1, "800|1700|0|0", 10);
    // The meal allowance is 30 minutes, so 1400 to 1440 is 10 too long. A return at 1510 makes the
    // meal 70 minutes, yet the result is the 10 minutes past the scheduled 1500, not 40. A return
    // at 1503 is within the tolerance of 5 and gives 0.
    turno(2, "800|1700|1400|1500", 0, "MinComida=30;ToleranciaComida=5");
    turno(3, "2200|600|200|230", 0);
    // A tolerance of 1440 minutes spans the whole day, so even an entry two hours late gives 0.
    turno(4, "800|1700|0|0", 1440);
    // Permit 3 takes 30 minutes off the entry: 825 leaves nothing, 845 leaves 45 - 30 = 15.
    exec("INSERT INTO [CATALOGO PERMISOS] (Per_Cve,Per_Desc,Per_MinE1) VALUES (3,'P',30)");
    cHorario h;
    struct Caso { int turno, e1, s1, e2, s2, permiso, esperado; const char* que; };
    const Caso casos[] = {
        {1, 810, 0, 0, 1700, 0, 0, "within tolerance"},
        {1, 811, 0, 0, 1700, 0, 11, "one minute past tolerance counts whole"},
        {1, 1800, 0, 0, 0, 0, 0, "over 579 minutes is not lateness"},
        {4, 1000, 0, 0, 1700, 0, 0, "shift without lateness"},
        {1, 825, 0, 0, 1700, 3, 0, "permit minutes"},
        {1, 845, 0, 0, 1700, 3, 15, "permit minutes, still late"},
        {2, 800, 1400, 1440, 1700, 0, 10, "meal longer than allowance"},
        {2, 800, 1400, 1510, 1700, 0, 10, "late return replaces meal length"},
        {3, 30, 0, 0, 600, 0, 150, "entry after midnight on a night shift"},
        {2, 800, 1400, 1503, 1700, 0, 0, "zero minutes is not late"},
    };
    for (const Caso& c : casos) {
        // mins starts at -1 so that a result never written cannot pass for an expected 0.
        int base = 0, mins = -1, porDia = 0, cont = 0, temprano = 0;
        bool doble = false;
        QString tipos[2];
        // The argument order differs from the case table: both entries come first, then day and
        // shift, and the meal start and final exit follow after base.
        const bool tarde = h.ValidaRetardo(c.e1, c.e2, 1, c.turno, base, c.s1, c.s2, false, mins, c.permiso, 0, QDate(), doble,
                                           porDia, tipos, cont, 0, temprano, false);
        EXPECT_EQ(mins, c.esperado) << c.que;
        EXPECT_EQ(tarde, c.esperado > 0) << c.que;
    }
}

TEST_P(Horario, LatenessEditionsRecoveryAndSecondTolerance)
{
    turno(1, "800|1700|0|0", 10);
    turno(2, "800|1700|0|0", 5, "ToleranciaSegunda='15|2|0|0|0'");
    turno(3, "800|1700|0|0", 5);
    cParametrosMotor p;
    p.swEmpresa = 99;
    ajustes(p);
    {
        cHorario h;
        // An entry at 811 is 11 minutes late with a tolerance of 10. Under this swEmpresa value
        // and the next one only the minute past the tolerance counts, whereas the Lateness test
        // expects all 11.
        EXPECT_EQ(h.minutosTarde(1, 1, 811, 0, 0, 1700), 1);
    }
    p.swEmpresa = 121;
    ajustes(p);
    {
        cHorario h;
        EXPECT_EQ(h.minutosTarde(1, 1, 811, 0, 0, 1700), 1);
    }
    p.swEmpresa = 0;
    p.IPBASERET = 2;
    ajustes(p);
    {
        cHorario h;
        // The entry is 10 minutes late in these three calls. Staying 25 minutes past 1700 clears
        // it and staying 15 leaves 5, unless the last argument turns recovery off.
        EXPECT_EQ(h.minutosTarde(3, 1, 810, 0, 0, 1725), 0);
        EXPECT_EQ(h.minutosTarde(3, 1, 810, 0, 0, 1715), 5);
        EXPECT_EQ(h.minutosTarde(3, 1, 810, 0, 0, 1715, 0, true), 10); // for overtime: no recovery
    }
    p.IPBASERET = 1;
    ajustes(p);
    cHorario h;
    // cont lives outside the loop because it carries the number of forgiven days from one call to
    // the next; resetting it per day would forgive the third one too.
    int cont = 0;
    std::vector<int> doce, veinte;
    for (int d = 0; d < 3; ++d) {
        int base = 0, mins = 0, porDia = 0, temprano = 0;
        bool doble = false;
        QString t[2];
        h.ValidaRetardo(812, 0, 1, 2, base, 0, 1700, false, mins, 0, 0, QDate(), doble, porDia, t, cont, 0, temprano, false);
        doce.push_back(mins);
    }
    // 12 minutes is over the first tolerance of 5 but within the second of 15, which may be used
    // twice. The third day therefore counts in full.
    EXPECT_EQ(doce, (std::vector<int>{0, 0, 12}));
    cont = 0;
    int base = 0, mins = 0, porDia = 0, temprano = 0;
    bool doble = false;
    QString t[2];
    h.ValidaRetardo(820, 0, 1, 2, base, 0, 1700, false, mins, 0, 0, QDate(), doble, porDia, t, cont, 0, temprano, false);
    // 20 minutes exceeds the second tolerance as well, so it counts at once even though cont is
    // back at 0.
    EXPECT_EQ(mins, 20);
}

TEST_P(Horario, HoursWorked)
{
    turno(1, "800|1700|1400|1500", 0, "HorasxDia='8,8,8,8,8,8,8'");
    turno(2, "800|1700|1400|1500", 0, "HorasxDia='8,8,8,8,8,8,8';HorasPago='9,9,9,9,9,9,9'");
    turno(3, "2200|600|0|0");
    turno(4, "800|800|0|0", 0, "SalidaNextDay=1");
    cParametrosMotor p;
    p.HEXT_CFG = "S";
    ajustes(p);
    {
        cHorario h;
        // With 0 as third argument and no punches the scheduled hours come back; the calls with -1
        // work from the punches.
        EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, 0, 0, 0, 0, 0), 8.0);
        EXPECT_DOUBLE_EQ(h.getHorasXDia(2, 1, 0, 0, 0, 0, 0, 0, false, true), 9.0);
        EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, -1, 7551, 14001, 15001, 17101), 8.0);
        EXPECT_DOUBLE_EQ(h.getHorasXDia(3, 1, -1, 22001, 0, 0, 6001), 8.0);
        EXPECT_DOUBLE_EQ(h.getHorasXDia(4, 1, 0, 0, 0, 0, 0), 24.0);
    }
    p.HEXT_CFG = "T";
    ajustes(p);
    {
        cHorario h;
        EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, -1, 7551, 14001, 15001, 17101), 8.0);
        // 07:55 to 17:10 is 9 h 15 min, less the one-hour meal is 8.25. The call above, without
        // the totals flag, stops at the day's 8 hours.
        EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, -1, 7551, 14001, 15001, 17101, 0, true), 8.25);
        EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, -1, 8001, 9001, 14001, 17001, 0, true), 9.0); // a 5-hour meal counts 0
    }
    p.DIAS_INCOM = "S";
    ajustes(p);
    {
        cHorario h;
        EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, -1, 0, 14001, 15001, 17001), 0.0);
    }
    p.DIAS_INCOM = "";
    p.RESTAMIN_COM = true;
    ajustes(p);
    {
        cHorario h;
        // 08:00 to 17:00 is 9 hours. With no meal punches 45 minutes are deducted; with a meal
        // start but no return, 90 minutes are.
        EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, -1, 8001, 0, 0, 17001, 0, true), 8.25);
        EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, -1, 8001, 14001, 0, 17001, 0, true), 7.5);
    }
    p.RESTAMIN_COM = false;
    p.DIAS_CFG = "C";
    ajustes(p);
    cHorario h;
    bool incompleto = false;
    // 08:30 to 15:00 is only 6.5 hours, yet the day yields its full 8 and the shortfall is
    // reported through incompleto.
    EXPECT_DOUBLE_EQ(h.getHorasXDia(1, 1, -1, 8301, 0, 0, 15001, 0, false, false, 0, &incompleto), 8.0);
    EXPECT_TRUE(incompleto);
}

TEST_P(Horario, MealOfShiftAndException)
{
    turno(1, "800|1700|0|0", 10);
    cParametrosMotor p;
    p.DES_INI = 600, p.DES_FIN = 1000, p.COM_INI = 1200, p.COM_FIN = 1600, p.CEN_INI = 2200, p.CEN_FIN = 200;
    ajustes(p);
    cHorario h;
    // Of the three windows only COM_INI to COM_FIN lies wholly inside 800 to 1700; it is the
    // second of them.
    EXPECT_EQ(h.ComidaDelTutno(1, 1), 2);
    const QDate d(2024, 3, 11);
    struct Caso { int hh, mm, slot; bool res; int tarde; const char* msg; };
    const Caso casos[] = {
        {8, 12, 1, true, 12, "La entrada se registró fuera del rango permitido, con retardo de 12 minutos"},
        {8, 5, 1, true, -1, "La entrada se registró con retardo de 5 minutos"},
        {9, 30, 1, true, 90, "La entrada se registró fuera del rango permitido, con retardo de 1 hora 30 minutos"},
        {16, 50, 2, false, -1, "La salida se registró 10 minutos antes de la hora de salida"},
    };
    for (const Caso& c : casos) {
        QString msg;
        // The -1 must survive when the entry is within the tolerance of 10 or the punch is an
        // exit; tarde is written only for the 12 and 90 minute cases.
        int tarde = -1;
        EXPECT_EQ(h.getExepcion(QDateTime(d, QTime(c.hh, c.mm)), 1, c.slot, msg, 1, d, tarde), c.res);
        EXPECT_EQ(msg, QString::fromUtf8(c.msg));
        EXPECT_EQ(tarde, c.tarde);
    }
}

TEST_P(Horario, Overtime)
{
    turno(1, "800|1700|0|0", 0, "HorasxDia='9,9,9,9,9,9,9'");
    turno(2, "2200|600|0|0");
    turno(3, "800|1600|0|0");
    cParametrosMotor p;
    p.HEXT_CFG = "S";
    ajustes(p);
    const QDate d(2024, 3, 11);
    {
        cHorario h;
        // 08:00 to 18:45 is 10.75 hours, less the 9 of the day gives 1.75.
        EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(1, 1, 8001, 0, 0, 18451, false, d, 0, 0, nullptr, 1, false), 1.75);
        EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(1, 1, 8001, 0, 0, 17001, false, d, 0, 0, nullptr, 1, false), 0.0);
        EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(2, 1, 22001, 0, 0, 7151, false, d, 0, 0, nullptr, 1, false), 1.25);
        int ant = 0;
        // The punch is 30 minutes early, but with 20 passed in only 20 minutes count, both in the
        // result and in ant.
        EXPECT_NEAR(h.CalculaHorasExtras(1, 1, 7301, 0, 0, 17001, true, d, 1, 20, &ant, 1, false), 20 / 60.0, 1e-9);
        EXPECT_EQ(ant, 20);
    }
    p.HEXT_CFG = "T";
    p.IPSUMARHE = 30;
    ajustes(p);
    cHorario h;
    EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(3, 1, 8001, 0, 0, 17301, false, d, 0, 0, nullptr, 1, false), 1.5);
    // IPSUMARHE acts as a minimum here: 20 minutes past the exit are dropped, while 30 minutes
    // count in full as 0.5.
    EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(3, 1, 8001, 0, 0, 16201, true, d, 0, 0, nullptr, 1, false), 0.0);
    EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(3, 1, 8001, 0, 0, 16301, true, d, 0, 0, nullptr, 1, false), 0.5);
}

// The pre-payroll's day hours worked out once must equal the two separate evaluations and leave the
// shift where they leave it; the overtime evaluation that takes them must not change either.
TEST_P(Horario, HoursWorkedBothWaysAtOnce)
{
    turno(1, "800|1700|1400|1500", 10, "HorasxDia='8,8,8,8,8,8,8'");
    turno(2, "800|1600|0|0");
    turno(3, "2200|600|0|0");
    turno(4, "2200|700|200|300", 0, "HorasxDia='8,8,8,8,8,8,8'");
    turno(5, "800|800|0|0", 0, "SalidaNextDay=1");
    turno(6, "800|1700|1400|1500", 0, "OpcDias='E'");
    turno(7, "800|1700|1400|1500", 0, "OpcDias='P'");
    turno(8, "800|1600|0|0", 0, "OpcDias='S'");
    turno(9, "0|0|0|0"); // no schedule: no scheduled hours cap the day
    exec("INSERT INTO [CATALOGO PERMISOS] (Per_Cve,Per_Desc,Per_MinE1,Per_MinS2) VALUES (3,'P',30,20)");
    struct Dia { int e1, s1, e2, s2; };
    // A 0 is a missing punch. The rows mix full days, lone entries or exits, and exits whose clock
    // time is earlier than the entry.
    const Dia dias[] = {{8001, 14001, 15001, 17001}, {7301, 14001, 15101, 18301}, {8201, 0, 0, 16001}, {8001, 0, 0, 0},
                        {0, 0, 0, 17001},           {22001, 0, 0, 6001},          {21301, 2001, 3101, 8001}, {8001, 0, 0, 7301},
                        {9001, 13001, 14001, 15001}, {6001, 0, 0, 23001},       {9001, 0, 0, 18001}};
    struct Ajuste { const char* hext; const char* dias; const char* incom; int base; };
    const Ajuste ajustesDia[] = {{"T", "0", "", 0}, {"S", "0", "", 1}, {"E", "C", "", 0}, {"S", "C", "P", 2}, {"T", "0", "S", 0}};
    const QDate fecha(2024, 3, 11);
    for (const Ajuste& a : ajustesDia) {
        cParametrosMotor p;
        p.HEXT_CFG = QString::fromLatin1(a.hext);
        p.DIAS_CFG = QString::fromLatin1(a.dias);
        p.DIAS_INCOM = QString::fromLatin1(a.incom);
        p.IPBASERET = a.base;
        ajustes(p);
        // Two instances are needed because evaluations leave scheduled times behind; sharing one
        // would let the separate calls hide a difference in the combined one.
        cHorario separado, juntos;
        for (int k = 1; k <= 9; ++k)
            for (const Dia& d : dias)
                for (const int permiso : {0, 3}) {
                    const QString caso = QStringLiteral("%1/%2 turno %3 %4-%5-%6-%7 permiso %8")
                                             .arg(QLatin1String(a.hext), QLatin1String(a.dias))
                                             .arg(k)
                                             .arg(d.e1)
                                             .arg(d.s1)
                                             .arg(d.e2)
                                             .arg(d.s2)
                                             .arg(permiso);
                    const double totales = separado.getHorasXDia(k, 1, -1, d.e1, d.s1, d.e2, d.s2, permiso, true);
                    const double pagadas = separado.getHorasXDia(k, 1, -1, d.e1, d.s1, d.e2, d.s2, permiso);
                    const cHorario::HorasDia h = juntos.horasTrabajadas(k, 1, d.e1, d.s1, d.e2, d.s2, permiso);
                    // Exact equality on doubles is intended: a combined evaluation that rounds or
                    // sums differently must fail.
                    EXPECT_EQ(h.totales, totales) << caso.toStdString();
                    EXPECT_EQ(h.pagadas, pagadas) << caso.toStdString();
                    EXPECT_EQ(juntos.horaQueCruzaDia(k, 1), separado.horaQueCruzaDia(k, 1)) << caso.toStdString();
                    int antS = -1, antJ = -1;
                    const double extrasS = separado.CalculaHorasExtras(k, 1, d.e1, d.s1, d.e2, d.s2, true, fecha, 1, 0, &antS, 1, false);
                    // Passing &h makes the overtime evaluation take the hours already worked out,
                    // so its result, ant and the state left in the instance are compared with the
                    // run that computes them itself.
                    const double extrasJ =
                        juntos.CalculaHorasExtras(k, 1, d.e1, d.s1, d.e2, d.s2, true, fecha, 1, 0, &antJ, 1, false, &h);
                    EXPECT_EQ(extrasJ, extrasS) << caso.toStdString();
                    EXPECT_EQ(antJ, antS) << caso.toStdString();
                    EXPECT_EQ(juntos.horaQueCruzaDia(k, 1), separado.horaQueCruzaDia(k, 1)) << caso.toStdString();
                }
    }
}

// TEST_P bodies run only once their suite is instantiated with parameters, so a new fixture class
// needs its own such line.
KV_DB_TEST_SUITE(Horario);
