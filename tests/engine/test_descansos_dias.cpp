// Rest-day cache, holidays, canteen work date, active days, day status and permit marks.
#include "EngineFixture.h"
#include "core/Globales.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cReprocesaChecadas.h"
#include "engine/cReprocesaPermisos.h"
#include "engine/clsChecadas.h"
#include "engine/cTurnosAsignados.h"
#include "engine/clAsistencia.h"
#include "engine/tCacheEmpDescansos.h"

using namespace kvtest;
namespace RA = RutinasAsistencia;

// Holds the outputs of the latest rest-day look-up as members: a test calls busca and then checks
// them. The next busca overwrites them, so the checks on one look-up have to come before the next
// call.
class DiasMotor : public EngineTest {
protected:
    // One entry per day, counted from the first date asked for. With a range that starts on
    // lunes.addDays(-14), index 14 is lunes itself; turnos is indexed the same way.
    std::vector<bool> rest;
    std::vector<int> turnos;
    // For fixed rest days cuenta is the number of days marked in rest. For floating ones it is how
    // many are due in a week, and rest then marks none of them.
    int cuenta = 0, programado = 0;
    bool flotante = false, variable = false;
    void busca(tCacheEmpDescansos& c, long emp, const QDate& a, const QDate& b, const QString& mask = "NNNNNNN")
    {
        // Cleared before the call so that a flag or number left by the previous look-up cannot
        // pass for a result of this one.
        cuenta = 0, programado = 0, flotante = false, variable = false;
        c.Buscar(emp, a, b, mask, 1, 1, rest, &turnos, cuenta, flotante, 1, variable, programado);
    }
    // A Monday, the day on which the seven-letter masks begin. In NNNNNSS the S at positions 5 and
    // 6 are Saturday and Sunday, so a range that starts here has the same indices as the mask.
    const QDate lunes{2024, 3, 4};
};

// Takes one employee through the sources that can decide his rest days: programmed weeks, cost
// centre, position, his own record, the mask given by the caller and a rotation. The blocks share
// the rows inserted here and build on each other's UPDATEs, so their order matters.
TEST_P(DiasMotor, RestDaySources)
{
    // The masks differ on purpose. Cost centre and position rest on Saturday and Sunday, the
    // employee on Monday, one programmed week on Wednesday and the other on Sunday, so the marked
    // index tells which source answered.
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID,ICDNOM,ICDIADESC,CDESCVARIABLE,CDESCFLOTANTE) VALUES ('01 01','A','NNNNNSS',1,0)");
    exec("INSERT INTO [CATALOGO PUESTOS] (CVEID,ISHDESC,PDIADESC,PDESCFLOTANTE) VALUES (1,'P','NNNNNSS',1)");
    empleado(1, 1, "NDIASDESC='SNNNNNN';NDESCVARIABLE=1");
    exec("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve,Mov_FIni,Mov_Dia,Mov_Turnos) VALUES (1," + Sql::sqlDate(lunes)
         + ",'NNSNNNN','0')");
    exec("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve,Mov_FIni,Mov_Dia,Mov_Turnos) VALUES (1," + Sql::sqlDate(lunes.addDays(-7))
         + ",'NNNNNNS','5')");
    cParametrosMotor p;
    p.TURNO_POR = "c";
    p.TURNOENDESC = true;
    ajustes(p);
    {
        tCacheEmpDescansos c;
        c.Leer(lunes.addDays(6), 0, true);
        // Three weeks, 21 entries: 0 to 6 come before the programmed weeks, 7 to 13 are the older
        // one (S at 6 gives index 13) and 14 to 20 the newer one (S at 2 gives 16). Two days of
        // the cost centre plus one from each week make the 4 counted below.
        busca(c, 1, lunes.addDays(-14), lunes.addDays(6));
        // before the oldest week: the cost centre's mask; then each week's own mask
        EXPECT_TRUE(rest[5] && rest[6]);
        EXPECT_TRUE(rest[13]);
        EXPECT_FALSE(rest[12]);
        EXPECT_TRUE(rest[16]);
        EXPECT_EQ(turnos[14], 0);
        EXPECT_EQ(turnos[8], 5);
        EXPECT_TRUE(variable);
        EXPECT_EQ(cuenta, 4);
        busca(c, 1, lunes, lunes);
        EXPECT_EQ(programado, 5); // the newest week's shift is 0: passed over for the older one
    }
    p.TNOENDCERO = true;
    p.TURNO_POR = "";
    ajustes(p);
    {
        tCacheEmpDescansos c;
        c.Leer(lunes.addDays(6), 1, true);
        // A single day is asked for, yet cuenta is 2: floating rest days are a weekly number,
        // taken from the two S of the mask, and the range does not limit it. The newest week's
        // shift 0 now stands, where the block above went on to 5.
        busca(c, 1, lunes, lunes);
        EXPECT_EQ(programado, 0);
        EXPECT_TRUE(flotante); // the position's floating rest days
        EXPECT_EQ(cuenta, 2);
        EXPECT_FALSE(rest[0]);
    }
    p.TURNO_POR = "e";
    ajustes(p);
    {
        // The employee's own variable rest days: his mask where no week is programmed, and
        // floating ones counted instead of marked.
        tCacheEmpDescansos c;
        // Leer is not called on this cache, so the programmed weeks still in the table take no
        // part. The employee's SNNNNNN marks Monday, where the loaded week NNSNNNN would have
        // marked Wednesday.
        busca(c, 1, lunes, lunes.addDays(6));
        EXPECT_TRUE(variable);
        EXPECT_TRUE(rest[0]);
        EXPECT_EQ(cuenta, 1);
        exec("UPDATE [CATALOGO EMPLEADOS] SET NDESCFLOTANTE=1 WHERE NTRAB=1");
        // A new cache, so that nothing c already read about employee 1 can answer for the changed
        // record. The single S of his mask now comes back as a number, with Monday left unmarked.
        tCacheEmpDescansos otra;
        busca(otra, 1, lunes, lunes.addDays(6));
        EXPECT_TRUE(flotante);
        EXPECT_EQ(cuenta, 1);
        EXPECT_FALSE(rest[0]);
        busca(otra, 99, lunes, lunes); // no such employee: nothing of employee 1 is kept
        EXPECT_FALSE(flotante || variable);
        // Back to fixed rest days, because the blocks below check marked days.
        exec("UPDATE [CATALOGO EMPLEADOS] SET NDESCFLOTANTE=0 WHERE NTRAB=1");
    }
    {
        tCacheEmpDescansos c;
        exec("UPDATE [CATALOGO EMPLEADOS] SET NDESCVARIABLE=0 WHERE NTRAB=1");
        // With neither variable nor floating rest days on the record, the mask passed by the
        // caller decides. It marks Monday and Sunday; the record's own SNNNNNN would have given
        // Monday alone.
        busca(c, 1, lunes, lunes.addDays(6), "SNNNNNS");
        EXPECT_TRUE(rest[0] && rest[6]);
        EXPECT_EQ(cuenta, 2);
        // The row carries employee 0, not 1, and still applies to employee 1 once he is put on
        // rotation 3: rotation days are shared by whoever is on it.
        exec("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve,Rol_Fecha,Rol_EmpCve,Rol_Desc) VALUES (3," + Sql::sqlDate(lunes.addDays(2)) + ",0,1)");
        // on rotation 3 the employee's rest days are the rotation's, whatever his mask says
        exec("UPDATE [CATALOGO EMPLEADOS] SET NROLCVE=3 WHERE NTRAB=1");
        tCacheEmpDescansos rotacion;
        busca(rotacion, 1, lunes, lunes.addDays(6), "SNNNNNS");
        EXPECT_EQ(cuenta, 1);
        EXPECT_TRUE(rest[2]);
        EXPECT_FALSE(rest[0]);
        // A cache that keeps the rotations answers from what it read until it loads again; one
        // that does not sees a new rotation day at once.
        tCacheEmpDescansos recuerda;
        recuerda.RecuerdaRotaciones();
        busca(recuerda, 1, lunes, lunes.addDays(6), "SNNNNNS");
        // Friday joins the rotation after recuerda has read the week. Repeating the same range
        // still gives Wednesday alone, while a range not asked for before goes to the table and
        // finds Friday at index 0.
        exec("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve,Rol_Fecha,Rol_EmpCve,Rol_Desc) VALUES (3," + Sql::sqlDate(lunes.addDays(4)) + ",0,1)");
        busca(recuerda, 1, lunes, lunes.addDays(6), "SNNNNNS");
        EXPECT_EQ(cuenta, 1);
        EXPECT_FALSE(rest[4]);
        busca(recuerda, 1, lunes.addDays(4), lunes.addDays(4), "SNNNNNS"); // another range is read
        EXPECT_EQ(cuenta, 1);
        EXPECT_TRUE(rest[0]);
        // This cache was not told to remember, so the same question that gave 1 before the insert
        // now gives 2.
        busca(rotacion, 1, lunes, lunes.addDays(6), "SNNNNNS");
        EXPECT_EQ(cuenta, 2);
        // Leer drops the remembered rotations. A long-lived cache needs it after rotation days
        // change, or it goes on giving the earlier answer.
        recuerda.Leer(lunes.addDays(6), 0, true);
        busca(recuerda, 1, lunes, lunes.addDays(6), "SNNNNNS");
        EXPECT_EQ(cuenta, 2);
        EXPECT_TRUE(rest[2] && rest[4]);
        int laborables = 0;
        bool flot = false;
        c.BuscarLECTOR(1, lunes, lunes, "SNNNNNS", 1, 1, rest, laborables, flot, 1);
        // Working days are counted for a whole week even though the range is one day: 7 less 2
        // rest days. Rotation and passed mask have two each, so either source gives 5.
        EXPECT_EQ(laborables, 5);
    }
}

TEST_P(DiasMotor, HolidaysAndCanteenWorkDate)
{
    exec("INSERT INTO [Catalogo Dias Festivos] (Fecha,Descripcion) VALUES (" + Sql::sqlDate(lunes.addDays(6)) + ",'F')");
    std::vector<bool> f;
    int n = 0;
    RA::LeerFestivos(f, lunes, lunes.addDays(6), n);
    // n counts the holidays inside the range, both ends included, and f is indexed from its first
    // day. Sunday the 10th is index 6; a range that ends on the 9th counts none.
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(f[6]);
    RA::LeerFestivos(f, lunes, lunes.addDays(5), n);
    EXPECT_EQ(n, 0);

    cParametrosMotor p;
    p.CEN_FIN = 100;
    ajustes(p);
    // With CEN_FIN at 100, a canteen punch at 00:30 still belongs to Sunday. The same minute asked
    // through ProcessDayIncidencia stays on Monday, so the two calls are not interchangeable after
    // midnight.
    EXPECT_EQ(RA::ProcessDayComedor(1, QDateTime(lunes, QTime(0, 30))), lunes.addDays(-1));
    EXPECT_EQ(RA::ProcessDayIncidencia(1, QDateTime(lunes, QTime(0, 30))), lunes);
    // Sunday's row has an entry at 22:00 and no exit. That draws employee 2's 03:00 canteen punch
    // back to Sunday, although it is later than the 00:30 case above; by 17:00 the punch counts
    // for Monday.
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,REG_ENTRADA1) VALUES (" + Sql::sqlDate(lunes.addDays(-1)) + ",2,22001)");
    EXPECT_EQ(RA::ProcessDayComedor(2, QDateTime(lunes, QTime(3, 0))), lunes.addDays(-1));
    EXPECT_EQ(RA::ProcessDayComedor(2, QDateTime(lunes, QTime(17, 0))), lunes);
}

// The history is a run of letter plus ddmmyy, newest movement first. A and R switch days on from
// their own date, B switches them off from its own date. No database is needed, hence a plain
// TEST.
TEST(DiasActivos, EmploymentHistory)
{
    const QDate ini(2024, 3, 1), fin(2024, 3, 10);
    std::vector<bool> a;
    const auto activos = [&](QString movtos) {
        RA::GetDiasMovimientos_IMSSAN(ini, fin, movtos, a);
        QString s;
        // Reads just the ten days from ini to fin. The vector can be longer than that, as the last
        // check shows, so its size must not be taken for the length of the range.
        for (int i = 0; i < 10; ++i) s += a[size_t(i)] ? '1' : '0';
        return s;
    };
    EXPECT_EQ(activos("A050324"), "0000111111");
    EXPECT_EQ(activos("B070324A010120"), "1111110000");
    // B on the 3rd leaves the 1st and 2nd active, and R on the 8th starts again with the 8th
    // itself, which gives two ones, five zeros and three ones.
    EXPECT_EQ(activos("R080324B030324A010120"), "1100000111");
    EXPECT_EQ(activos("B010224A010120"), "0000000000");
    EXPECT_EQ(activos(""), "0000000000");
    // The movement lies five days past fin, so the ten days asked for are active. The vector then
    // reaches at least the 15th, fifteen entries from the 1st.
    EXPECT_EQ(activos("B150324A010120"), "1111111111");
    EXPECT_GE(a.size(), size_t(15));
}

TEST_P(DiasMotor, DayStatus)
{
    exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE,NOMBRE,NOMBRECORTO,TIPOMOV) VALUES (9,'Permiso especial','PE',2)");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve) VALUES (1," + Sql::sqlDate(lunes) + ",1,9)");
    // cols holds extra column names and their values, split by the bar, so each case writes just
    // the fields it needs. The table is emptied first because the SELECT has no filter and the
    // status must come from the one row just written.
    const auto estatus = [&](const QString& cols, bool corto, bool descanso = false, bool festivo = false, bool noValidar = false) {
        cnn().execute("DELETE FROM [REGISTRO MOVIMIENTOS]");
        exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE" + cols.section('|', 0, 0) + ") VALUES (" + Sql::sqlDate(lunes)
             + ",1" + cols.section('|', 1, 1) + ")");
        nRecordset rs = cnn().open("SELECT * FROM [REGISTRO MOVIMIENTOS]");
        int tipo = 0;
        return RA::Estatus2(&rs, lunes, descanso, false, corto, festivo, false, false, tipo, noValidar);
    };
    cParametrosMotor p;
    p.DIAS_INCOM = "N";
    p.ID_EMPNCHK = "T";
    ajustes(p);
    // A sanction outranks a vacation on the same row. On a rest day, as the next two cases show,
    // the vacation mark yields to the rest text, and the X tells a rest day without punches from
    // one that was worked.
    EXPECT_EQ(estatus(",REG_ESSAN,REG_ESVAC|,1,2", false), QStringLiteral("Sanción"));
    EXPECT_EQ(estatus(",REG_ESVAC,REG_ENTRADA1,REG_SALIDA2|,1,8001,17001", false, true), QStringLiteral("Descanso"));
    EXPECT_EQ(estatus(",REG_ESVAC|,1", false, true), QStringLiteral("DescansoX"));
    EXPECT_EQ(estatus(",REG_ESPER|,1", true), QStringLiteral("P"));
    EXPECT_EQ(estatus(",Reg_esPEsp|,1", true), QStringLiteral("E"));
    EXPECT_EQ(estatus(",Reg_esPEsp|,1", false), QStringLiteral("PE"));
    // Entry without exit leaves the day incomplete, and with DIAS_INCOM at N a past incomplete day
    // is an absence even though the permit mark is set.
    EXPECT_EQ(estatus(",REG_ESPER,REG_ENTRADA1|,1,8001", false), QStringLiteral("Falta"));
    EXPECT_EQ(estatus(",REG_ENTRADA1,REG_SALIDA2|,8001,17001", false), QString());
    // noValidar keeps a day without punches from becoming an absence. The long form gives no text
    // and the short form a star.
    EXPECT_EQ(estatus("|", false, false, false, true), QString());
    EXPECT_EQ(estatus("|", true, false, false, true), QStringLiteral("*"));
    EXPECT_EQ(estatus("|", false, false, true), QStringLiteral("Festivo"));
}

TEST_P(DiasMotor, PermitMarks)
{
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE) VALUES (" + Sql::sqlDate(lunes) + ",1)");
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE) VALUES (" + Sql::sqlDate(lunes.addDays(2)) + ",1)");
    bool borrar = false;
    // Monday and Wednesday have rows and Tuesday has none. The count of 3 shows that a missing day
    // is created with the mark, not skipped.
    RA::ActualizaMovimientosPermisos(lunes, lunes.addDays(2), 1, QDate(), 1, borrar);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPer=1"), 3);
    // The permit now ends on Monday, and the fourth argument reaches to Wednesday. The days after
    // the new end lose the mark, and borrar reports that something was cut.
    RA::ActualizaMovimientosPermisos(lunes, lunes.addDays(0), 1, lunes.addDays(2), 1, borrar);
    EXPECT_TRUE(borrar);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPer=1"), 1);

    // Hour permits: two closed ones add up, an open one keeps its start, one whose end comes
    // before its start runs into the next day (15:00 to 14:00 is 1380 minutes).
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES (1," + Sql::sqlDate(lunes) + ",1,5,9001,10001)");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES (1," + Sql::sqlDate(lunes) + ",2,5,12001,12301)");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES (1," + Sql::sqlDate(lunes.addDays(2)) + ",1,5,16001,0)");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES (1," + Sql::sqlDate(lunes.addDays(2)) + ",2,5,15001,14001)");
    // A leftover on a day without hour permits. Tuesday must end at 0, so the run also resets days
    // for which it finds nothing to add.
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_MinPer=77 WHERE REG_FCH=" + Sql::sqlDate(lunes.addDays(1)));
    cReprocesaPermisos r;
    EXPECT_TRUE(r.Reprocesa_Permisos());
    // 9:00 to 10:00 is 60 minutes and 12:00 to 12:30 is 30. Times are stored as hhmm followed by
    // one more digit, so the fields cannot be subtracted as they stand.
    EXPECT_EQ(contar("SELECT Reg_MinPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(lunes)), 90);
    EXPECT_EQ(contar("SELECT Reg_IniPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(lunes)), 0);
    EXPECT_EQ(contar("SELECT Reg_IniPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(lunes.addDays(2))), 16001);
    EXPECT_EQ(contar("SELECT Reg_MinPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(lunes.addDays(2))), 1380);
    EXPECT_EQ(contar("SELECT Reg_MinPer FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH=" + Sql::sqlDate(lunes.addDays(1))), 0);
}

TEST_P(DiasMotor, ReprocessReplaysTheLogPerEmployee)
{
    turno(1, "800|1700|0|0");
    empleado(1, 1);
    empleado(2, 1);
    cParametrosMotor p;
    p.TURNO_POR = "E";
    p.ETANTICIP = 30;
    p.IC_TMINHRA = 10;
    ajustes(p);
    Globales::LogBox log;
    {
        clsChecadas c;
        c.Inicializa(&log, 1);
        for (long e : {1L, 2L}) {
            c.Inserta_Checada(e, QDateTime(lunes, QTime(7, 55)), false, 0, "", false, false, false, false, 0);
            c.Inserta_Checada(e, QDateTime(lunes, QTime(17, 5)), false, 0, "", false, false, false, false, 0);
        }
    }
    // A manual correction that the replay drops, and a cleared slot that it rebuilds.
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001, REG_SALIDA2=0 WHERE REG_EMPCVE=1");
    // The replay works from the logged punches, not from the day row. The 9:00 typed over the
    // entry therefore gives way to the logged 7:55, stored as 7551.
    cReprocesaChecadas r(&log);
    cReprocesaChecadas::Filtros f;
    f.empleado = "1";
    // The answer must be queued before the call that asks. On No the run returns false and leaves
    // the day row alone.
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(r.reprocesar(lunes, f, false, false));
    EXPECT_EQ(contar("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=1"), 9001);
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(r.reprocesar(lunes, f, false, false));
    EXPECT_EQ(contar("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=1"), 7551);
    EXPECT_EQ(contar("SELECT REG_SALIDA2 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=1"), 17051);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE=1"), 2); // updated, not added

    f.empleado = "999";
    boxes().queue(kv::vbYes);
    // Confirmed, but no punch matches the filter: the result is false again, this time with a
    // message.
    EXPECT_FALSE(r.reprocesar(lunes, f, false, false));
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se encontró información")));
}


TEST_P(DiasMotor, AssignedShiftListing)
{
    turno(3, "900|1800|0|0");
    turno(12, "700|1500|0|0");
    QString mask(20, 'N');
    // Position n - 1 of the mask stands for shift n, so these two letters assign shifts 3 and 12.
    mask[2] = 'S', mask[11] = 'S';
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID,ICDNOM,CTURNOS) VALUES ('01 01','A','" + mask + "')");
    empleado(1, 3);
    cParametrosMotor p;
    p.TURNO_POR = "c";
    ajustes(p);
    int actual = 0;
    EXPECT_TRUE(cTurnosAsignados::lista(1, lunes, 3, actual).isEmpty()); // only an upper-case "C" lists
    p.TURNO_POR = "C";
    ajustes(p);
    const auto l = cTurnosAsignados::lista(1, lunes, 3, actual);
    ASSERT_EQ(l.size(), 2);
    // The list does not follow shift numbers: 12, which starts at 7:00, comes before 3, which
    // starts at 9:00. actual is the position in this list of the shift passed in, here 1 for shift
    // 3, and -1 when it is not listed.
    EXPECT_EQ(l[0].turno, 12);
    EXPECT_EQ(actual, 1);
    cTurnosAsignados::lista(1, lunes, 5, actual);
    EXPECT_EQ(actual, -1);
}

TEST_P(DiasMotor, PayPeriodClassification)
{
    turno(1, "800|1700|0|0", 0, "HorasxDia='9,9,9,9,9,9,9'");
    empleado(1, 1, "NDIASDESC='NNNNNNS';NIMSS_MOVTOS='A010120'");
    // B080324 is Friday of the first week, index 4. Blanks separate the two movements here, while
    // DiasActivos writes them back to back.
    empleado(2, 1, "NDIASDESC='NNNNNSS';NDESCFLOTANTE=1;NIMSS_MOVTOS='B080324                 A010120'");
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,REG_TURNO,REG_ENTRADA1,REG_SALIDA2) VALUES (" + Sql::sqlDate(lunes) + ",1,1,8001,17001)");
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,Reg_esPer) VALUES (" + Sql::sqlDate(lunes.addDays(1)) + ",1,1)");
    cParametrosMotor p;
    p.TURNO_POR = "E";
    ajustes(p);
    clAsistencia a;
    a.Inicializar(lunes, lunes.addDays(13));
    // The caller's cursor on a connection of its own: a PostgreSQL cursor does not survive other
    // statements on its connection, and the classification reads the catalogues as it goes.
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    // Both ProcesarEmpleado calls use this one cursor, so it has to be ordered by employee and
    // date and the calls must follow that order. The LEFT JOIN keeps employee 2, who has no day
    // rows.
    nRecordset rs = otra->open("SELECT CE.*, RM.* FROM [CATALOGO EMPLEADOS] AS CE LEFT JOIN [REGISTRO MOVIMIENTOS] AS RM ON "
                               "RM.REG_EMPCVE = CE.NTRAB ORDER BY CE.NTRAB, RM.REG_FCH");
    a.ProcesarEmpleado(rs, 1, false);
    EXPECT_TRUE(a.dias[0].cubierto);
    EXPECT_DOUBLE_EQ(a.dias[0].horas, 9.0);
    EXPECT_TRUE(a.dias[1].cubierto);
    // Wednesday has no row and is a working day in NNNNNNS, so it is an absence. Tuesday counts as
    // covered by its permit mark alone.
    EXPECT_TRUE(a.dias[2].falta);
    EXPECT_FALSE(a.dias[6].falta); // Sunday rest
    EXPECT_TRUE(a.dias[0].nomina);
    a.ProcesarEmpleado(rs, 2, false);
    int faltas = 0;
    for (int i = 0; i < 7; ++i) faltas += a.dias[size_t(i)].falta;
    EXPECT_FALSE(a.dias[0].falta || a.dias[1].falta); // two floating rest days a week
    // The two floating rest days go to the first two days without punches, and the other five are
    // absences. Saturday and Sunday are among them although he has already left: falta and nomina
    // are set independently, so look at both.
    EXPECT_EQ(faltas, 5);
    // The termination day is still on the payroll here, whereas GetDiasMovimientos_IMSSAN already
    // reports it as not active.
    EXPECT_TRUE(a.dias[4].nomina); // on the payroll up to and including the termination day
    EXPECT_FALSE(a.dias[5].nomina);
}

KV_DB_TEST_SUITE(DiasMotor);
