// Day evaluation pieces: the permit catalogue cache, hour permits and justified lateness, day
// completeness with irregular punches, and overtime from punches after the exit.
#include "EngineFixture.h"
#include "engine/cHorario.h"
#include "engine/tCacheCatPermisos.h"

using namespace kvtest;

// Builds one Monday in the database and asks tCacheCatPermisos and cHorario to judge it: catalogue
// lookup, lateness, completeness and overtime. The tests that use cHorario write the shift first,
// then create the object and pass it the day's punches as arguments, while the rows from auditoria
// and permiso supply what those arguments leave out. Times come in two forms: ValidaRetardo takes
// plain hhmm, 845 for 8:45, but permit rows, DiaCompleto and CalculaHorasExtras use hhmm with one
// more digit, 8001 for 8:00.
class EvaluacionDia : public EngineTest {
protected:
    const QDate lunes{2024, 3, 11};
    // Aud_FechaProc stays on the Monday whatever the date in t, and the row is always marked
    // valid, so a test varies just the employee, the time and the movement type.
    void auditoria(long emp, const QDateTime& t, int tipo = 1)
    {
        exec("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve,Aud_Fecha,Aud_TipoMov,Aud_Valido,Aud_FechaProc,Aud_Usuario) VALUES ("
             + QString::number(emp) + "," + Sql::sqlDateTime(t) + "," + QString::number(tipo) + "," + Sql::SqlTrue(true) + ","
             + Sql::sqlDate(lunes) + ",0)");
    }
    // One employee can hold several permits on the Monday, told apart by reg. Both limits need the
    // extra digit, so 9001 ends the permit at 9:00.
    void permiso(long emp, int reg, int inicio, int fin)
    {
        exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve, Inc_Fecha, Inc_Reg, Inc_ConCve, Inc_HInicio, Inc_HFin) VALUES ("
             + QString::number(emp) + "," + Sql::sqlDate(lunes) + "," + QString::number(reg) + ", 5," + QString::number(inicio)
             + "," + QString::number(fin) + ")");
    }
};

TEST_P(EvaluacionDia, PermitCatalogueCache)
{
    tCacheCatPermisos vacio;
    vacio.Leer();
    EXPECT_FALSE(vacio.Buscar(1));
    EXPECT_EQ(vacio.m_iPerMax, 0);

    exec("INSERT INTO [CATALOGO PERMISOS] (Per_Cve,Per_Desc,Per_MinE1,Per_MinE2,Per_MinS1,Per_MinS2) VALUES (3,'A',10,0,0,0)");
    // The keys 3 and 7 leave a gap on purpose: m_iPerMax must be the highest key, 7, and not the
    // number of rows, 2.
    exec("INSERT INTO [CATALOGO PERMISOS] (Per_Cve,Per_Desc,Per_MinE1,Per_MinE2,Per_MinS1,Per_MinS2) VALUES (7,'B',1,2,3,4)");
    tCacheCatPermisos c;
    c.Leer();
    EXPECT_EQ(c.m_iPerMax, 7);
    ASSERT_TRUE(c.Buscar(7));
    EXPECT_EQ(c.Per_Desc, QStringLiteral("B"));
    // Each column has its own decimal place, 1000 + 200 + 30 + 4, so two swapped columns would
    // change the total.
    EXPECT_EQ(c.Per_MinE1 * 1000 + c.Per_MinE2 * 100 + c.Per_MinS1 * 10 + c.Per_MinS2, 1234);
    // The object still holds permit 7 when this loop starts. A failed search must clear the
    // fields, or a caller would apply the minutes of the previous permit. The key 5 lies in the
    // gap; 0 and -1 lie below the first key.
    for (int k : {5, 0, -1}) {
        EXPECT_FALSE(c.Buscar(k)) << k;
        EXPECT_EQ(c.Per_Cve + c.Per_MinE1 + c.Per_MinE2 + c.Per_MinS1 + c.Per_MinS2, 0) << k;
    }
}

TEST_P(EvaluacionDia, HourPermitsAndJustifiedLateness)
{
    turno(1, "800|1700|1300|1400");
    turno(2, "2200|600|0|0");
    permiso(1, 1, 8001, 9001);   // entry permit, 60 minutes
    permiso(1, 2, 14001, 14301); // meal-return permit, 30 minutes
    permiso(2, 1, 22001, 301);   // entry permit across midnight, 150 minutes
    cHorario h;
    struct Caso { long emp; int turno, e1, s1, e2, s2, esp; bool tarde; };
    // With permits on, 8:45 is 45 minutes late and the 60-minute permit covers it. Back from the
    // meal, 14:25 is 25 minutes late and fits in 30, but 14:35 does not. For the night shift,
    // 23:30 is 90 minutes late; its permit runs from 22:00 to 0:30, so its length must be taken
    // across midnight. The rows with esp 0 repeat a covered entry without permits and must be
    // late.
    const Caso casos[] = {
        {1, 1, 845, 1300, 1400, 1700, 1, false}, {1, 1, 845, 1300, 1400, 1700, 0, true},
        {1, 1, 800, 1300, 1425, 1700, 1, false}, {1, 1, 800, 1300, 1435, 1700, 1, true},
        {2, 2, 2330, 0, 0, 600, 1, false},      {2, 2, 2330, 0, 0, 600, 0, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.e1) + "/" + std::to_string(k.e2) + " permisos " + std::to_string(k.esp));
        // Declared inside the loop so that nothing ValidaRetardo leaves in these variables reaches
        // the next case.
        int base = 0, mins = 0, porDia = 0, cont = 0, temprano = 0;
        bool doble = false;
        QString tipos[2];
        // The call takes both entries before the exits, while Caso lists the punches in the order
        // of the day.
        EXPECT_EQ(h.ValidaRetardo(k.e1, k.e2, 1, k.turno, base, k.s1, k.s2, false, mins, 0, k.emp, lunes, doble, porDia, tipos,
                                  cont, k.esp, temprano, false),
                  k.tarde);
    }
    exec("INSERT INTO [REGISTRO RETARDOS JUSTIFICADOS] (REG_EMPCVE, REG_FECHA, Reg_Justificado) VALUES (1, " + Sql::sqlDate(lunes)
         + ", 1)");
    // A row alone does not justify the lateness: employee 2 has one, but with Reg_Justificado at
    // 0.
    exec("INSERT INTO [REGISTRO RETARDOS JUSTIFICADOS] (REG_EMPCVE, REG_FECHA, Reg_Justificado) VALUES (2, " + Sql::sqlDate(lunes)
         + ", 0)");
    EXPECT_TRUE(h.RetardoJustificado(1, lunes));
    EXPECT_FALSE(h.RetardoJustificado(2, lunes));
    EXPECT_FALSE(h.RetardoJustificado(1, lunes.addDays(1)));
    EXPECT_FALSE(h.RetardoJustificado(0, lunes));
    EXPECT_FALSE(h.RetardoJustificado(1, QDate()));
}

TEST_P(EvaluacionDia, DayCompleteness)
{
    turno(1, "800|1700|1300|1330", 0, "MinComida=30;ToleranciaSegunda='0|0|0|1|0'");
    turno(2, "800|1700|0|0", 10, "HorasPago='8,8,8,8,8,8,8'");
    cHorario h;
    const auto completo = [&](int k, int e1, int s1, int e2, int s2, bool horasTurno = false) {
        return h.DiaCompleto(k, 1, -1, e1, s1, e2, s2, 0, false, horasTurno, 0, 0, lunes, 1);
    };
    // Irregular punches inside the day: pairs count as time away, an unpaired one makes it incomplete.
    EXPECT_TRUE(completo(1, 8001, 13001, 13301, 17001));
    struct Caso { std::vector<QTime> log; bool completo; };
    // The stored punches give only 8:00 and 17:00, so the time away comes from the log. 13:00 to
    // 13:30 uses exactly the 30 minutes of the meal; 13:45 exceeds them by 15. The message below
    // reads log.back(), so a new case needs at least one punch.
    const Caso casos[] = {
        {{QTime(13, 0), QTime(13, 30)}, true},
        {{QTime(13, 0), QTime(13, 45)}, false},
        {{QTime(13, 0), QTime(13, 30), QTime(15, 0)}, false},
    };
    for (const Caso& k : casos) {
        // Rows left from the previous case would add punches and change the pairing.
        exec("DELETE FROM [MOVIMIENTOS AUDITORIA]");
        auditoria(1, QDateTime(lunes, QTime(8, 0)));
        auditoria(1, QDateTime(lunes, QTime(17, 0)));
        // Counted as a punch, this row would leave the first case with three irregular punches,
        // one of them unpaired, and that day would no longer be complete.
        auditoria(1, QDateTime(lunes, QTime(12, 0)), 12); // a manual change is not a punch
        for (const QTime& t : k.log) auditoria(1, QDateTime(lunes, t));
        EXPECT_EQ(completo(1, 8001, 0, 0, 17001), k.completo) << k.log.size() << " / " << k.log.back().toString().toStdString();
    }
    // The tolerance is added back; hours to pay make any day complete.
    EXPECT_TRUE(completo(2, 8101, 0, 0, 17001));
    EXPECT_FALSE(completo(2, 8111, 0, 0, 17001));
    EXPECT_TRUE(completo(2, 8001, 0, 0, 12001, true));
}

TEST_P(EvaluacionDia, OvertimeAfterTheExit)
{
    turno(1, "800|1700|0|0");
    cParametrosMotor p;
    p.HEXT_CFG = "S";
    ajustes(p);
    {
        cHorario h;
        // From 17:00 to 18:45 there are 105 minutes, which is 1.75 hours.
        EXPECT_NEAR(h.CalculaHorasExtras(1, 1, 8001, 0, 0, 18451, false, lunes, 0, 0, nullptr, 1, false), 1.75, 1e-9);
        EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(1, 1, 8001, 0, 0, 17001, false, lunes, 0, 0, nullptr, 1, false), 0.0);
        // 13 hours after the scheduled exit is not overtime.
        EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(1, 1, 8001, 0, 0, 6001, false, lunes, 0, 0, nullptr, 1, false), 0.0);
    }
    p.HEXT_CFG = "T";
    p.HE_PPM = true;
    ajustes(p);
    cHorario h;
    for (QTime t : {QTime(17, 0), QTime(17, 2), QTime(18, 0), QTime(20, 0)}) auditoria(1, QDateTime(lunes, t));
    // The 2.0 hours match the span from 18:00 to 20:00. The punch at 17:02 must not open a span
    // that lasts until 18:00, nor may the whole time since 17:00 count, which would give 3.
    EXPECT_NEAR(h.CalculaHorasExtras(1, 1, 8001, 0, 0, 17001, false, lunes, 0, 0, nullptr, 1, false), 2.0, 1e-9);
    // Edited by hand: the log after the exit is not looked at.
    EXPECT_DOUBLE_EQ(h.CalculaHorasExtras(1, 1, 8001, 0, 0, 17001, false, lunes, 0, 0, nullptr, 1, true), 0.0);
    auditoria(2, QDateTime(lunes, QTime(22, 30)));
    // A single punch after the exit still gives hours, though not the 5.5 between 17:00 and 22:30.
    // Employee 3 has no log at all and gets zero.
    EXPECT_DOUBLE_EQ(h.getHorasExtrasPPM(lunes, 2, QDateTime(lunes, QTime(17, 0))), 1.48);
    EXPECT_DOUBLE_EQ(h.getHorasExtrasPPM(lunes, 3, QDateTime(lunes, QTime(17, 0))), 0.0);
}

KV_DB_TEST_SUITE(EvaluacionDia);
