// Day status texts and their look-ups, and the replay of the raw punch log.
#include "ReprocesoFixture.h"
#include "core/MsgBox.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cReprocesaChecadas.h"
#include "engine/clsChecadas.h"

using namespace kvtest;
namespace RA = RutinasAsistencia;

class ReprocesoMotor : public ReprocesoTest {};

// ---- day status -------------------------------------------------------------------------------

TEST_P(ReprocesoMotor, DayStatusTexts)
{
    exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE,NOMBRE,NOMBRECORTO,TIPOMOV) VALUES (9,'Permiso especial','PE',4)");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,INC_COMENTARIO) VALUES (1,"
         + Sql::sqlDate(kLunes) + ",1,9,'boda')");
    // One row of the table: what is stored for the day, how the status is asked for, and the text
    // and kind expected back. A null cols means no day row at all, which is not the same as "|", a
    // row with no punches.
    struct Caso {
        const char* cols; // "cols|values" of the day row, or nullptr for no row
        // clave asks for the concept's key in place of a text and nombre for its short name. For
        // concept 9 that gives "9" or "PE".
        bool corto, descanso, festivo, clave, nombre;
        int edicion;
        const char* esperado;
        // The kind is filled in only when the text comes from the permit's concept, 4 here. The
        // sanction row that also has a special permit expects 0, because the sanction decided it.
        int tipo;
    };
    // The cases also show how missing data reads: on a rest day no row gives Descanso, while on a
    // holiday no row in short form gives N and a fully punched day gives a star.
    const Caso casos[] = {
        {",REG_ESVAC,REG_ENTRADA1,REG_SALIDA2|,1,8001,17001", false, true, false, false, false, 720, "DL", 0},
        {",REG_ESVAC|,1", true, false, false, false, false, 0, "V", 0},
        {",Reg_esPEsp|,1", true, false, false, true, false, 0, "9", 4},
        {",Reg_esPEsp|,1", true, false, false, false, true, 0, "PE", 4},
        // a special-permit row keeps a text whole in short mode, whatever rule gave it
        {",REG_ESSAN,Reg_esPEsp|,1,1", true, false, false, false, false, 0, "Sanción", 0},
        {",REG_ESSAN|,1", true, false, false, false, false, 0, "S", 0},
        // an incomplete past day with a special permit of kind 3 or more is not an absence
        {",Reg_esPEsp,REG_ENTRADA1|,1,8001", false, false, false, false, false, 0, "PE", 4},
        {",REG_ENTRADA1,REG_SALIDA2|,8001,17001", true, false, true, false, false, 0, "*", 0},
        {",REG_ENTRADA1,REG_SALIDA2|,8001,17001", false, false, true, false, false, 0, "Festivo", 0},
        {",REG_ENTRADA1,REG_SALIDA2|,8001,17001", true, false, false, false, false, 0, "*", 0},
        {"|", true, true, false, false, false, 0, "D", 0},
        {nullptr, false, true, false, false, false, 0, "Descanso", 0},
        {nullptr, true, false, true, false, false, 0, "N", 0},
        {nullptr, false, false, false, false, false, 0, "Falta", 0},
        {nullptr, true, false, false, false, false, 0, "F", 0},
    };
    for (const Caso& c : casos) {
        // Settings are rebuilt for each case because the edition changes the wording: 720 turns a
        // worked rest day into DL. They have to be in force before Estatus2 is called.
        cParametrosMotor p;
        p.DIAS_INCOM = "N";
        p.swEmpresa = c.edicion;
        ajustes(p);
        cnn().execute("DELETE FROM [REGISTRO MOVIMIENTOS]");
        // A null cols is replaced by the bar alone so that the text can be built; whether a row is
        // inserted still depends on the pointer.
        const QString cols = QString::fromUtf8(c.cols ? c.cols : "|");
        if (c.cols)
            exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE" + cols.section('|', 0, 0) + ") VALUES ("
                 + Sql::sqlDate(kLunes) + ",1" + cols.section('|', 1, 1) + ")");
        nRecordset rs = cnn().open("SELECT * FROM [REGISTRO MOVIMIENTOS]");
        int tipo = 0;
        // No row is told in two ways at once, a null cursor and the flag in fourth place. The
        // check after the loop covers a cursor without rows and the flag left false.
        const QString st = RA::Estatus2(c.cols ? &rs : nullptr, kLunes, c.descanso, !c.cols, c.corto, c.festivo, c.clave,
                                        c.nombre, tipo, false);
        EXPECT_EQ(st, QString::fromUtf8(c.esperado)) << (c.cols ? c.cols : "no row") << " short " << c.corto;
        EXPECT_EQ(tipo, c.tipo) << (c.cols ? c.cols : "no row");
    }

    // A false no-row flag with the cursor at its end reads as a row without punches.
    cnn().execute("DELETE FROM [REGISTRO MOVIMIENTOS]");
    {
        nRecordset rs = cnn().open("SELECT * FROM [REGISTRO MOVIMIENTOS]");
        int tipo = 0;
        EXPECT_EQ(RA::Estatus2(&rs, kLunes, true, false, false, false, false, false, tipo, false), QStringLiteral("DescansoX"));
    }

    // The same incomplete permit day: an absence when past, the permit when dated today.
    cParametrosMotor p;
    p.DIAS_INCOM = "N";
    ajustes(p);
    // The real current date is needed, since an incomplete day is judged by whether it is already
    // past. The table was emptied above, so this is its one row.
    const QDate hoy = QDate::currentDate();
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,REG_ESPER,REG_ENTRADA1) VALUES (" + Sql::sqlDate(hoy) + ",1,1,8001)");
    {
        nRecordset rs = cnn().open("SELECT * FROM [REGISTRO MOVIMIENTOS]");
        int tipo = 0;
        EXPECT_EQ(RA::Estatus2(&rs, hoy, false, false, false, false, false, false, tipo, false), QStringLiteral("Permiso"));
    }
    // An open hour permit closes the day: entry and permit start make it complete.
    cnn().execute("UPDATE [REGISTRO MOVIMIENTOS] SET REG_FCH=" + Sql::sqlDate(kLunes) + ", Reg_IniPer=16001");
    {
        nRecordset rs = cnn().open("SELECT * FROM [REGISTRO MOVIMIENTOS]");
        int tipo = 0;
        // The row was moved back to kLunes first, so being dated today cannot explain the result.
        // Without Reg_IniPer a past day with just an entry would be an absence.
        EXPECT_EQ(RA::Estatus2(&rs, kLunes, false, false, false, false, false, false, tipo, false), QStringLiteral("Permiso"));
    }
}

TEST_P(ReprocesoMotor, ConceptAndReasonLookUps)
{
    exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE,NOMBRE,NOMBRECORTO,TIPOMOV) VALUES (9,'Permiso especial','PE',5)");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,INC_COMENTARIO) VALUES (1,"
         + Sql::sqlDate(kLunes) + ",1,9,'boda')");
    exec("INSERT INTO [Catalogo Motivos Horas Extras] (HEClave,HEDescripcion) VALUES (3,'Inventario')");
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE) VALUES (" + Sql::sqlDate(kLunes) + ",1)");

    QString com = QStringLiteral("sin cambio");
    EXPECT_EQ(RA::ClaveIncapacidad(1, kLunes, com), 9);
    EXPECT_EQ(com, QStringLiteral("boda"));
    // Reset because the first look-up overwrote it. On a day without an incidence the key is 0 and
    // the comment keeps what the caller had, so a caller who reuses the variable must clear it
    // himself.
    com = QStringLiteral("sin cambio");
    EXPECT_EQ(RA::ClaveIncapacidad(1, kLunes.addDays(1), com), 0);
    EXPECT_EQ(com, QStringLiteral("sin cambio"));

    long tipo = -1;
    // With true in third place the full name comes back, not the short one, and tipo receives the
    // concept's TIPOMOV.
    EXPECT_EQ(RA::PermisoNombreCorto(9, tipo, true), QStringLiteral("Permiso especial"));
    EXPECT_EQ(tipo, 5);
    tipo = -1;
    EXPECT_EQ(RA::PermisoNombreCorto(8, tipo, false), QString());
    EXPECT_EQ(tipo, -1); // a missing key leaves the kind alone

    EXPECT_EQ(RA::MotivoHE(3), QStringLiteral("Inventario"));
    EXPECT_EQ(RA::MotivoHE(4), QString());
    // A missing key is answered by an empty text, and none of these look-ups shows a message box.
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// Times are passed as hhmm, without the extra digit of the stored fields, and the result is in
// hours.
TEST(HorasDelDia, MealWithoutSpanCountsNothing)
{
    // Only the meal punches: no span to take the meal from.
    EXPECT_DOUBLE_EQ(RA::getHorasXDia(0, 1300, 1400, 0, 0), 0.0);
    // Entry and exit are both 8:00, a span of zero. Taking the hour from 13:00 to 14:00 off it
    // would give -1, so the result stays at 0.
    EXPECT_DOUBLE_EQ(RA::getHorasXDia(800, 1300, 1400, 800, 0), 0.0);
    // From 22:00 to 24:00 is 2 hours. The return at 2:00 has no exit after it and adds nothing.
    EXPECT_DOUBLE_EQ(RA::getHorasXDia(2200, 0, 200, 0, 0), 2.0); // to midnight
}

// ---- punch reprocessing ---------------------------------------------------------------------

TEST_P(ReprocesoMotor, ReprocessSkipsRepeatsWithinTheWaitingTime)
{
    diurno();
    empleado(1, 1);
    audit(1, QDateTime(kLunes, QTime(7, 55)), 1, kLunes);
    // Three minutes after the first punch: inside a waiting time of 5, so it is dropped and 2 are
    // processed. With a waiting time of 0 all 3 are.
    audit(1, QDateTime(kLunes, QTime(7, 58)), 1, kLunes);
    audit(1, QDateTime(kLunes, QTime(17, 5)), 1, kLunes);
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE) VALUES (" + Sql::sqlDate(kLunes) + ",1)");
    // Both runs read the same log, so the punch skipped by the first is still there for the
    // second. The filter is left empty, and the confirmation is queued inside the loop because
    // each run asks for it.
    for (int espera : {5, 0}) {
        cParametrosMotor p;
        p.TURNO_POR = "E";
        p.ETANTICIP = 30;
        p.IC_TMINHRA = 10;
        p.ETESPERA = espera;
        ajustes(p);
        Globales::LogBox log;
        cReprocesaChecadas r(&log);
        cReprocesaChecadas::Filtros f;
        boxes().queue(kv::vbYes);
        ASSERT_TRUE(r.reprocesar(kLunes, f, false, false));
        EXPECT_EQ(r.procesados(), espera == 5 ? 2 : 3) << "waiting time " << espera;
    }
}

TEST_P(ReprocesoMotor, ReprocessKeepsANightShiftBegunTheDayBefore)
{
    turno(3, "2200|600|0|0");
    empleado(1, 3);
    cParametrosMotor p;
    p.TURNO_POR = "E";
    // An hour of margin before the 22:00 start takes in the 21:55 entry.
    p.ETANTICIP = 60;
    p.IC_TMINHRA = 10;
    ajustes(p);
    const QDate domingo = kLunes.addDays(-1);
    {
        Globales::LogBox log;
        clsChecadas c;
        c.Inicializa(&log, 1);
        c.Inserta_Checada(1, QDateTime(domingo, QTime(21, 55)), false, 0, "", false, false, false, false, 0);
        c.Inserta_Checada(1, QDateTime(kLunes, QTime(6, 5)), false, 0, "", false, false, false, false, 0);
    }
    // Makes sure of the starting point: Monday's 6:05 exit is stored on Sunday's row. Otherwise
    // the checks after the replay would say nothing about a shift that crosses the start date.
    ASSERT_EQ(slot(1, domingo, "REG_SALIDA2"), 6051);
    // A later day row that the replay leaves empty.
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,REG_ENTRADA1) VALUES (" + Sql::sqlDate(kLunes.addDays(3)) + ",1,9001)");

    Globales::LogBox log;
    cReprocesaChecadas r(&log);
    cReprocesaChecadas::Filtros f;
    boxes().queue(kv::vbYes);
    // The replay starts on Monday, but the 6:05 punch of that day belongs to a row dated one day
    // earlier. Sunday's entry has to survive although it lies before the start.
    ASSERT_TRUE(r.reprocesar(kLunes, f, false, false));
    EXPECT_EQ(slot(1, domingo, "REG_ENTRADA1"), 21551);
    EXPECT_EQ(slot(1, domingo, "REG_SALIDA2"), 6051); // cleared and placed again on the same row
    // The row itself may remain; what counts is that its four punch fields are zero. The 9:00
    // entry on Thursday has no logged punch behind it, so the replay removes it.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=1 AND REG_FCH>=" + Sql::sqlDate(kLunes)
                     + " AND REG_ENTRADA1+REG_SALIDA1+REG_ENTRADA2+REG_SALIDA2>0"),
              0);
}

TEST_P(ReprocesoMotor, ReprocessSpecialModeAndCancel)
{
    diurno();
    empleado(1, 1);
    empleado(2, 1);
    jornada(1);
    jornada(2);
    // Both entries are set to a value the log does not hold. From here on 9001 means the employee
    // was not rebuilt and 7551 that he was.
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001");

    // Special mode clears nothing and replays only manual punches (there are none).
    Globales::LogBox log;
    cReprocesaChecadas r(&log);
    cReprocesaChecadas::Filtros f;
    boxes().queue(kv::vbYes);
    // Having nothing to replay counts as success in this mode. A normal run that finds no punches
    // returns false and shows a message.
    EXPECT_TRUE(r.reprocesar(kLunes, f, true, false));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_ENTRADA1=9001"), 2);
    EXPECT_FALSE(boxes().prompts().contains(QStringLiteral("No se encontró información")));

    // Stopped after the first employee: he is rebuilt, the second one untouched.
    int preguntas = 0;
    // Answers no the first time it is asked and yes from the second time on, which lets exactly
    // one employee through.
    r.cancelado = [&preguntas] { return ++preguntas > 1; };
    boxes().queue(kv::vbYes);
    // False means the run did not reach its end, not that nothing changed: what was finished
    // before the stop is kept, and the message gives the number of employees.
    EXPECT_FALSE(r.reprocesar(kLunes, f, false, false));
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), 7551);
    EXPECT_EQ(slot(2, kLunes, "REG_ENTRADA1"), 9001);
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Proceso cancelado por el usuario\n\nSe aplicó a 1 empleado(s)."))) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

TEST_P(ReprocesoMotor, ReprocessPausesOnceADay)
{
    diurno();
    empleado(1, 1);
    jornada(1);
    // A punch on the following day is what brings up the pause, after Monday's two have been
    // processed. The message dates the pause by this punch and the error report by the day before.
    audit(1, QDateTime(kLunes.addDays(1), QTime(6, 30)), 1, kLunes.addDays(1));
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001");
    Globales::LogBox log;
    cReprocesaChecadas r(&log);
    cReprocesaChecadas::Filtros f;
    // Hour 0650 rounds to 6 (a half goes to the even hour): Tuesday 06:30 is past the pause.
    const QString pausa = QStringLiteral("Pausa el día 05/03/2024 06:30:00\r\nRegistros procesados: 2\r\n"
                                         "Favor de obtener el reporte de errores del día 04/03/2024\r\n"
                                         "Presione aceptar para continuar");
    boxes().queue(kv::vbYes);
    // Answers are used in the order queued: Yes starts the run, Cancel is given at the pause.
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(r.reprocesar(kLunes, f, false, false, true, 650));
    EXPECT_TRUE(boxes().prompts().contains(pausa));
    // Monday's two punches had been processed, yet the count is 0. An employee's changes take
    // effect only when he is finished, so cancelling in the middle loses them and his old row
    // stays.
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Proceso cancelado por el usuario\n\nSe aplicó a 0 empleado(s).")));
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), 9001); // the employee in hand is left as he was

    // Drops the prompts of the cancelled run as well, so the count of 1 below belongs to this run
    // alone.
    boxes().clear();
    boxes().queue(kv::vbYes);
    boxes().queue(kv::vbOK);
    EXPECT_TRUE(r.reprocesar(kLunes, f, false, false, true, 650));
    EXPECT_EQ(boxes().prompts().count(pausa), 1);
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), 7551);
}

TEST_P(ReprocesoMotor, SanctionMarksAndLongHours)
{
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,REG_ENTRADA1) VALUES (" + Sql::sqlDate(kLunes) + ",1,8001)");
    bool borrar = false;
    // Kind 3 marks sanctions, where 1 marks permits. No earlier end date is given, so nothing is
    // cut and borrar stays false.
    RA::ActualizaMovimientosPermisos(kLunes, kLunes.addDays(1), 3, QDate(), 1, borrar);
    EXPECT_FALSE(borrar);
    // the existing row only gets the mark; the missing day is created as a sanction day
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), 8001);
    EXPECT_EQ(slot(1, kLunes, "Reg_esSan"), 1);
    EXPECT_EQ(slot(1, kLunes.addDays(1), "Reg_esSan"), 1);
    EXPECT_EQ(slot(1, kLunes.addDays(1), "Reg_esPer"), 0);
    // shortened by a day: the cut day is cleared, nothing inserted
    RA::ActualizaMovimientosPermisos(kLunes, kLunes, 3, kLunes.addDays(2), 1, borrar);
    EXPECT_TRUE(borrar);
    EXPECT_EQ(slot(1, kLunes.addDays(1), "Reg_esSan"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 2);

    // The fraction is turned into minutes, 0.5 of an hour being 30, and the hours are grouped by
    // thousands. They are not wrapped at 24.
    EXPECT_EQ(RA::HorasF(1234.5), QStringLiteral("1,234:30"));
    EXPECT_EQ(RA::HorasF(12), QStringLiteral("12:00"));
}

KV_DB_TEST_SUITE(ReprocesoMotor);
