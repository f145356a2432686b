// Punch encoding, staging and placement.
#include "ColocacionFixture.h"
#include "core/Globales.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/clsChecadas.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <functional>
#include <tuple>

using namespace kvtest;
namespace RA = RutinasAsistencia;

// A stored punch is hhmm followed by a digit 1: 08:30 is 830 as a plain time and 8301 as stored.
// The second argument of Time2Int and Int2Seg tells whether that last digit is present.
TEST(Encoding, StoredPunchForm)
{
    EXPECT_EQ(RA::Time2Int(QTime(0, 0), 1), 1);
    // A punch at midnight is stored as one minute past, 1 followed by 1, where the plain
    // conversion above gives just 1.
    EXPECT_EQ(RA::codificaChecada(QTime(0, 0)), 11);
    EXPECT_EQ(RA::Time2Int(QTime(8, 30, 59), 0), 830);
    EXPECT_EQ(RA::Time2Int(QTime(8, 30, 59), 1), 8301);
    EXPECT_EQ(RA::IntTime2str(0), QString());
    // Only 0 means no time. Any other value loses its last digit first, so 7 leaves 0 and reads as
    // midnight.
    EXPECT_EQ(RA::IntTime2str(7), QStringLiteral("00:00"));
    EXPECT_EQ(RA::IntTime2str(11), QStringLiteral("00:01"));
    EXPECT_EQ(RA::IntTime2str(8301), QStringLiteral("08:30"));
    EXPECT_EQ(RA::IntTime2str(23591), QStringLiteral("23:59"));
    // The minutes are not checked against 59 when the text is made.
    EXPECT_EQ(RA::IntTime2str(23991), QStringLiteral("23:99"));
    EXPECT_EQ(RA::IntBd2Int(8301), 830);
    EXPECT_EQ(RA::Int2Seg(8301, 1), RA::Int2Seg(830, 0));
    // 24:00 counts as the end of the day, 24 * 3600 seconds, and not as 0.
    EXPECT_EQ(RA::Int2Seg(2400, 0), 86400);
    // An exit earlier than the entry is taken as the next day: 22:00 to 06:00 is 8. The last
    // argument picks the unit, 1 for hours and 0 for minutes, so 06:00 to 22:00 gives 960.
    EXPECT_DOUBLE_EQ(RA::CalcularTiempo(QTime(22, 0), QTime(6, 0), 1), 8.0);
    EXPECT_DOUBLE_EQ(RA::CalcularTiempo(QTime(6, 0), QTime(22, 0), 0), 960.0);
    EXPECT_DOUBLE_EQ(RA::CalcularTiempo(QTime(8, 0), QTime(8, 0), 0), 0.0);
    EXPECT_DOUBLE_EQ(RA::CalcularTiempo(QDateTime(), QDateTime(), 0), 0.0);
    EXPECT_EQ(RA::HorasF(0), QString());
    EXPECT_EQ(RA::HorasF(0.25), QStringLiteral("00:15"));
    EXPECT_EQ(RA::HorasF(8.5), QStringLiteral("08:30"));
    // Minutes are rounded, not cut: 0.33 * 60 is 19.8 and shows as 20.
    EXPECT_EQ(RA::HorasF(8.33), QStringLiteral("08:20"));
}

// The placement fixture with the meal punches counted.
class Checadas : public ColocacionTest {
protected:
    void SetUp() override
    {
        ColocacionTest::SetUp();
        // A skip in the parent's SetUp only leaves that function, so it has to be asked for again
        // here.
        if (IsSkipped()) return;
        base.PER_COMSE = "S";
        // Settings reach only the engine objects created after this call. Tests that change base
        // later must call ajustes again and build a new clsChecadas.
        ajustes(base);
    }
};

// Feeds each accepted layout to the staging table: fixed-width records, comma-separated lines,
// time/id pairs, USB lines and VORDA lines. Inicializa empties the table and restarts the totals
// between the blocks.
TEST_P(Checadas, StagingLayouts)
{
    clsChecadas c;
    c.Inicializa(&log, 1);
    // The three digits after the time are flags: the first is stored as EntradaSalida and the
    // second marks a canteen punch.
    const QString rec = "00000123" "120324" "074510" "1" "0" "0";
    const QString comida = "00000123" "120324" "133000" "0" "1" "0";
    const QString cero = "00000000" "120324" "080000" "0" "0" "0";
    EXPECT_TRUE(c.AgregarChecadas(rec + comida + cero, true, false, false, QDateTime(), false));
    // The total counts the three records read, although only one is staged: the canteen record and
    // the one of employee 0 are not in the table.
    EXPECT_EQ(c.m_lTotal, 3);
    EXPECT_EQ(c.m_lEmpComidas, 1);
    EXPECT_TRUE(log.text().contains("Error en registro. Empleado=0"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales]"), 1);
    EXPECT_EQ(contar("SELECT EntradaSalida FROM [Checadas Temporales] WHERE EmpCve=123"), 1);
    // The buffer's staging is over: another workstation sees it.
    EXPECT_EQ(cnn().transactionDepth(), 0);
    {
        // A second connection cannot see uncommitted rows, so finding the row there proves that
        // the staging was committed.
        const auto otra = db().openAnother();
        ASSERT_TRUE(otra);
        EXPECT_EQ(otra->scalar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")).toInt(), 1);
    }

    c.Inicializa(&log, 1);
    const QString nueve = "00000007" "090324" "235900" "000";
    const QString diez = "00000007" "100324" "000000" "000";
    // The first date is inclusive: 23:59 on the 9th is dropped before it is counted, and 00:00 on
    // the 10th is kept.
    EXPECT_TRUE(c.AgregarChecadas(nueve + diez, true, false, false, QDate(2024, 3, 10).startOfDay(), false));
    EXPECT_EQ(c.m_lTotal, 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales]"), 1);
    // Nine characters do not fill a 23-character record; the short text is still answered with
    // true.
    EXPECT_TRUE(c.AgregarChecadas("123456789", true, false, false, QDateTime(), false));

    c.Inicializa(&log, 1);
    // One line can carry several punches: the employee is field 1, the date field 4, and the times
    // start at field 6 with empty ones skipped. Here 08:00 and 17:05 make two rows, while the
    // total goes up by one line.
    EXPECT_TRUE(c.AgregarChecadas("25,x,x,12/03/2024,x,08:00,,17:05,", true, false, true, QDateTime(), false));
    EXPECT_EQ(c.m_lTotal, 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales] WHERE EmpCve=25 AND EntradaSalida=0"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales] WHERE Checada=" + Sql::sqlDateTime(QDateTime(QDate(2024, 3, 12), QTime(17, 5)))), 1);

    c.Inicializa(&log, 1);
    EXPECT_TRUE(c.AgregarChecadas("time=\"2024-03-12 07:45:10\" id=\"123\"", true, false, false, QDateTime(), false));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales] WHERE EmpCve=123 AND Checada="
                     + Sql::sqlDateTime(QDateTime(QDate(2024, 3, 12), QTime(7, 45, 10)))),
              1);

    c.Inicializa(&log, 1);
    // The second argument is stored with the punch in CCTODEPTO, blank included.
    c.AgregarChecadasUSB("123 2024-03-12 07:45:10", "12 7", QDateTime(), false);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales] WHERE EmpCve=123 AND CCTODEPTO='12 7'"), 1);
    // The date comes last and applies to each time before it; the empty third time adds no row, so
    // 800, 1400 and 1830 make three.
    c.AgregarChecadasVORDA("7,800,1400,,1830,12/03/2024", "", true);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales] WHERE EmpCve=7"), 3);
    // The counter goes on from the processor's own count while the table is emptied.
    EXPECT_EQ(contar("SELECT MAX(Contador) - MIN(Contador) FROM [Checadas Temporales]"), 3);
    // The processor's counter must stand at the last number used, since the next rows continue
    // from it.
    EXPECT_EQ(contar("SELECT MAX(Contador) FROM [Checadas Temporales]"), c.m_lContador);
}

// A punch line refused while staging is logged with its own cause and the line itself, never as
// an employee 0; nothing of it is staged (a time out of the day is not wrapped into the next).
TEST_P(Checadas, ARefusedLineIsLoggedWithItsCause)
{
    // Chooses the reader for a line: Vorda has its own method, while Csv and Texto share
    // AgregarChecadas and differ in one flag.
    enum Via { Texto, Csv, Vorda };
    // motivo is the exact text expected between the fixed start of the message and the refused
    // line. The bad times cover hour 25 and minute 60, with and without separators.
    const struct {
        QString linea;
        Via via;
        QString motivo;
    } cases[] = {
        {"25,x,x,12/03/2024,x,08:00,25:00,,", Csv, "hora no válida (25:00)"},
        {"25,x,x,32/03/2024,x,08:00,,,", Csv, "fecha no válida"},
        {"2 5,x,x,12/03/2024,x,08:00,,,", Csv, "número de empleado no válido"},
        {"00000007120324250000000", Texto, "hora no válida (250000)"},
        {"00000007120324086000000", Texto, "hora no válida (086000)"},
        {"time=\"2024-03-12 07:45:10\" id=\"12a\"", Texto, "número de empleado no válido"},
        {"time=\"2024-03-12 24:45:10\" id=\"12\"", Texto, "fecha u hora no válida (2024-03-12 24:45:10)"},
        {"7,0860,,,,12/03/2024", Vorda, "hora no válida (0860)"},
        {"7;0800;;;;12/03/2024", Vorda, "separada por punto y coma; el archivo debe estar separado por comas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linea.toStdString());
        // The log box is shared by all the cases; without this, a message from an earlier one
        // could hide a missing one.
        log.clear();
        clsChecadas chk;
        chk.Inicializa(&log, 1);
        if (c.via == Vorda) chk.AgregarChecadasVORDA(c.linea, QString(), true);
        else chk.AgregarChecadas(c.linea, false, false, c.via == Csv, QDateTime(), false);
        EXPECT_TRUE(log.text().contains(QStringLiteral("Error en registro, ") + c.motivo + QStringLiteral(": ") + c.linea))
            << log.text().toStdString();
        EXPECT_FALSE(log.text().contains(QStringLiteral("Empleado=0"))) << log.text().toStdString();
        // The first case also has a valid 08:00 ahead of its 25:00. A count of 0 shows that one
        // bad time refuses the whole line.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales]"), 0);
    }
}

// A line of a clock's USB export is read whole, in one layout: leading blanks, a number of 1 to
// 9 digits, one blank or TAB, "YYYY-MM-DD hh:mm:ss", then anything. Real exports that carry a
// name after the number, longer numbers and prefixes longer than the old 31-character window are
// refused or read right, never turned into another employee or another time.
TEST_P(Checadas, UsbLinesAreReadWholeOrRefused)
{
    using L = clsChecadas::LineaUSB;
    // Serves both as the date of the accepted lines and as the first date asked for, so a line of
    // the 3rd is too early.
    const QDate dia(2026, 3, 4);
    // emp and hora are compared only for lines that are taken. A leading byte order mark (0xFEFF)
    // is ignored: before a valid line it does no harm, and alone it counts as an empty line.
    const struct {
        QString linea;
        L resultado;
        long emp;
        QTime hora;
    } cases[] = {
        {"123 2026-03-04 07:45:10", L::Tomada, 123, QTime(7, 45, 10)},
        {"60\t2026-03-04 08:00:00\t1\t0\t1\t0\r", L::Tomada, 60, QTime(8, 0)},
        {QChar(0xFEFF) + QStringLiteral("7\t2026-03-04 08:00:01"), L::Tomada, 7, QTime(8, 0, 1)},
        {" \t 000000009 2026-03-04 23:59:59", L::Tomada, 9, QTime(23, 59, 59)},
        {"          12 2026-03-04 08:03:07", L::Tomada, 12, QTime(8, 3, 7)},   // 13 characters before the date
        {"             13 2026-03-04 08:04:09", L::Tomada, 13, QTime(8, 4, 9)}, // 16
        {"123456789 2026-03-04 08:00:00", L::Tomada, 123456789, QTime(8, 0)},
        {"60\tTka4enko\t2026-03-04 08:00:00\t1\t0", L::NoValida, 0, {}},
        {"46\tSemen4en\t2026-03-04 08:00:00", L::NoValida, 0, {}},
        {"5 Juan Lopez 2026-03-04 08:03:07", L::NoValida, 0, {}},   // 13 characters before the date
        {"5 Anna Martinez 2026-03-04 08:04:09", L::NoValida, 0, {}}, // 16
        {"1234567890 2026-03-04 08:00:00", L::NoValida, 0, {}},
        {"1234567891 2026-03-04 08:00:00", L::NoValida, 0, {}},
        {"7  2026-03-04 08:00:00", L::NoValida, 0, {}},
        {"7-2026-03-04 08:00:00", L::NoValida, 0, {}},
        {"2026-03-04 08:00:00", L::NoValida, 0, {}},
        {"7 2026-3-4 08:00:00", L::NoValida, 0, {}},
        {"7 2026/03/04 08:00:00", L::NoValida, 0, {}},
        {"7 2026-03-04T08:00:00", L::NoValida, 0, {}},
        {"7 2026-03-04 08:00", L::NoValida, 0, {}},
        {"7 2026-02-30 08:00:00", L::NoValida, 0, {}},
        {"7 2026-03-04 24:00:00", L::NoValida, 0, {}},
        {"7 2026-03-04 08:60:00", L::NoValida, 0, {}},
        {QStringLiteral("7 2026-03-0") + QChar(0x0664) + QStringLiteral(" 08:00:00"), L::NoValida, 0, {}}, // not an ASCII digit
        {"x", L::NoValida, 0, {}},
        {"0 2026-03-04 08:00:00", L::EmpleadoCero, 0, {}},
        {"000\t2026-03-04 08:00:00", L::EmpleadoCero, 0, {}},
        {"7 2026-03-03 23:59:59", L::Anterior, 0, {}}, // before the first date asked for
        {"0 2026-03-03 08:00:00", L::Anterior, 0, {}},
        {"   \t", L::Vacia, 0, {}},
        {QString(QChar(0xFEFF)), L::Vacia, 0, {}},
    };
    clsChecadas c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.linea.toStdString());
        // Empties the staging table, so that the row count below belongs to this line alone.
        c.Inicializa(&log, 1);
        // The date is judged before the employee number: employee 0 on 3 March comes back as
        // Anterior, but on 4 March as EmpleadoCero.
        EXPECT_EQ(int(c.AgregarChecadasUSB(k.linea, "1 2", dia.startOfDay(), false)), int(k.resultado));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales]"), k.resultado == L::Tomada ? 1 : 0);
        if (k.resultado == L::Tomada) {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales] WHERE EmpCve=%1 AND CCTODEPTO='1 2' AND Checada=")
                                 .arg(k.emp)
                             + Sql::sqlDateTime(QDateTime(dia, k.hora))),
                      1);
        }
    }
    // With no first date, an early line is read like any other.
    c.Inicializa(&log, 1);
    EXPECT_EQ(c.AgregarChecadasUSB("7 2026-03-03 23:59:59", "", QDateTime(), false), L::Tomada);
    // A canteen line goes through the same reading.
    const long comidas = c.m_lEmpComidas;
    EXPECT_EQ(c.AgregarChecadasUSB("60\tTka4enko\t2026-03-04 13:00:00", "", QDateTime(), true), L::NoValida);
    // A refused canteen line must not raise the canteen count; only the accepted one further down
    // adds 1.
    EXPECT_EQ(c.m_lEmpComidas, comidas);
    EXPECT_EQ(c.AgregarChecadasUSB("60\t2026-03-04 13:00:00", "", QDateTime(), true), L::Tomada);
    EXPECT_EQ(c.m_lEmpComidas, comidas + 1);
}

// Counter numbers are shared by all workstations. The test takes the next two behind the
// processor's back and then stages four records in one call, which must all get in with numbers of
// their own.
TEST_P(Checadas, AClockBufferStagedTogetherStepsOverCountersAnotherWorkstationTook)
{
    clsChecadas c;
    c.Inicializa(&log, 1);
    ASSERT_TRUE(c.AgregarChecadas("00000123" "120324" "074510" "000", true, false, false, QDateTime(), false));
    const long antes = c.m_lContador;
    {
        // Another workstation stages the next two numbers after this processor read the counter.
        const auto otra = db().openAnother();
        ASSERT_TRUE(otra);
        // These are exactly the numbers the processor would use next, going by the count it holds
        // in memory.
        for (long n : {antes + 1, antes + 2})
            ASSERT_EQ(otra->execute(QStringLiteral("INSERT INTO [Checadas Temporales] (EmpCve, Checada, Contador, Corrida) "
                                                   "VALUES (9, '2024-03-12 09:00:00', ?, 'otra')"),
                                    {qint64(n)}),
                      1);
    }
    QString buffer;
    // Four complete 23-character records, joined without a separator.
    for (const char* h : {"080000", "130000", "140000", "170000"}) buffer += QStringLiteral("00000123" "120324") + h + "000";
    ASSERT_TRUE(c.AgregarChecadas(buffer, true, false, false, QDateTime(), false));
    EXPECT_EQ(cnn().transactionDepth(), 0);
    // Corrida tells this processor's rows from those the other connection wrote under 'otra'.
    const QString mia = "FROM [Checadas Temporales] WHERE Corrida = " + Sql::quote(c.Corrida());
    // The first record plus the four of the buffer. With the two foreign rows the table holds 7,
    // each with its own number.
    EXPECT_EQ(contar("SELECT COUNT(*) " + mia), 5);
    EXPECT_EQ(contar("SELECT COUNT(DISTINCT Contador) FROM [Checadas Temporales]"), 7);
    // The four new rows lie beyond both taken numbers: none was lost, and none was numbered from
    // the old count.
    EXPECT_EQ(contar("SELECT COUNT(*) " + mia + " AND Contador > " + QString::number(antes + 2)), 4);
    // The last record of the buffer checks that values stay in their own columns when several rows
    // are staged together, and that a missing CCTODEPTO is stored as NULL.
    EXPECT_EQ(contar("SELECT COUNT(*) " + mia + " AND EntradaSalida = 0 AND CCTODEPTO IS NULL AND Checada = "
                     + Sql::sqlDateTime(QDateTime(QDate(2024, 3, 12), QTime(17, 0)))),
              1);
    EXPECT_EQ(contar("SELECT MAX(Contador) FROM [Checadas Temporales]"), c.m_lContador);
    // The rows are durable: another workstation sees them all.
    const auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    EXPECT_EQ(otra->scalar("SELECT COUNT(*) " + mia).toInt(), 5);
}

// In edition 403 the second field is the clock's event text. A line saying that authentication
// succeeded is staged, while a denied access is neither staged nor counted. Date and time share
// the fourth field here.
TEST_P(Checadas, BioStarEdition403)
{
    base.swEmpresa = 403;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    c.AgregarChecadas("25,1:N authentication succeeded (Fingerprint),x,12/03/2024 08:00:00", true, false, true, QDateTime(), true);
    c.AgregarChecadas("26,Acceso denegado,x,12/03/2024 08:00:00", true, false, true, QDateTime(), true);
    EXPECT_EQ(c.m_lTotal, 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Checadas Temporales]"), 1);
}

TEST_P(Checadas, DayShiftSlots)
{
    turno(1, "800|1700|1300|1400");
    turno(2, "800|1700|1300|1400", 0, "MinComida=30");
    empleado(1, 1);
    empleado(2, 1);
    empleado(3, 2);
    clsChecadas c;
    c.Inicializa(&log, 1);
    // Against a shift of 8 to 17 with a meal from 13 to 14, the four punches fill entry, meal
    // exit, meal return and final exit in that order, each stored with the trailing 1.
    for (QTime t : {QTime(7, 55), QTime(12, 40), QTime(13, 35), QTime(16, 35)}) coloca(c, 1, QDateTime(lunes, t));
    Fila f = fila(1, lunes);
    EXPECT_EQ(f.e1, 7551);
    EXPECT_EQ(f.s1, 12401);
    EXPECT_EQ(f.e2, 13351);
    EXPECT_EQ(f.s2, 16351);
    EXPECT_EQ(f.turno, 1);
    EXPECT_EQ(auditoria("Aud_EmpCve=1 AND Aud_Valido=1 AND Aud_TipoMov=1"), 4);
    // In the audit log the time ends in the slot instead of the fixed 1: 1635 followed by 4, the
    // fourth slot.
    EXPECT_EQ(auditoria("Aud_EmpCve=1 AND Aud_Hora=16354"), 1);

    // With entry and meal exit already placed, 16:20 is taken as the meal return, although it is
    // more than two hours after the end of the meal and only 40 minutes before the end of the
    // shift.
    for (QTime t : {QTime(7, 55), QTime(12, 40), QTime(16, 20)}) coloca(c, 2, QDateTime(lunes, t));
    EXPECT_EQ(fila(2, lunes).e2, 16201);

    // Shift 2 has the same hours but sets MinComida. With no meal punches at all, 16:05 lands in
    // the final exit and not in a meal slot.
    coloca(c, 3, QDateTime(lunes, QTime(7, 55)));
    coloca(c, 3, QDateTime(lunes, QTime(16, 5))); // meal-out missing: S moved back twice
    EXPECT_EQ(fila(3, lunes).s2, 16051);
}

TEST_P(Checadas, WaitingTimeAndTakenSlot)
{
    turno(1, "800|1700|0|0");
    empleado(1, 1);
    empleado(2, 1);
    base.ETESPERA = 5;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 1, QDateTime(lunes, QTime(7, 59)));
    coloca(c, 1, QDateTime(lunes, QTime(8, 3)));
    EXPECT_TRUE(log.text().contains("Está tratando de registrarse dos veces. Empleado: 1"));
    EXPECT_EQ(auditoria("Aud_EmpCve=1"), 1);
    // The wait runs from the last accepted punch: 8:05 is 6 minutes after 7:59 and passes,
    // although it is only 2 minutes after the refused 8:03. It is logged, but as not valid.
    coloca(c, 1, QDateTime(lunes, QTime(8, 5)));
    EXPECT_EQ(auditoria("Aud_EmpCve=1"), 2);
    EXPECT_EQ(auditoria("Aud_EmpCve=1 AND Aud_Valido=0"), 1); // second entry: slot taken

    // With a wait of 0 the check is off: two punches 30 seconds apart are both logged.
    base.ETESPERA = 0;
    ajustes(base);
    clsChecadas c2;
    c2.Inicializa(&log, 1);
    coloca(c2, 2, QDateTime(lunes, QTime(7, 59)));
    coloca(c2, 2, QDateTime(lunes, QTime(7, 59, 30)));
    EXPECT_EQ(auditoria("Aud_EmpCve=2"), 2);
}

// With a waiting time the placement reads the employee, the log around the punch and the day
// rows in one statement; without one, statement by statement. Both place alike: day shift,
// night shifts that read the day before, a punch logged twice, an employee not in the catalogue.
TEST_P(Checadas, OneReadWithAWaitingTimePlacesAsSeparateReads)
{
    turno(1, "800|1700|1300|1400");
    turno(2, "2200|600|0|0");
    turno(3, "2200|600|0|0", 0, "EntradaNextDay=1");
    const QDate martes = lunes.addDays(1);
    // The fifth punch repeats the first, and employee 4 is never created. These two cover the
    // duplicate and the unknown employee on both reading paths.
    const struct {
        int emp;
        QDate dia;
        QTime hora;
    } punches[] = {
        {1, lunes, {7, 55}}, {1, lunes, {12, 40}}, {1, lunes, {13, 35}}, {1, lunes, {16, 35}}, {1, lunes, {7, 55}},
        {2, lunes, {21, 50}}, {2, martes, {6, 5}}, {3, lunes, {21, 50}}, {3, martes, {6, 5}}, {4, lunes, {8, 0}},
    };
    for (int espera : {0, 1}) {
        // Gives each path its own employees, 11 to 14 without a wait and 21 to 24 with one, so
        // that the results can be compared pair by pair in the same tables.
        const int e = 10 * (espera + 1);
        empleado(e + 1, 1);
        empleado(e + 2, 2);
        empleado(e + 3, 3, "NTURNOEMPLEADO=1");
        base.ETESPERA = espera;
        ajustes(base);
        clsChecadas c;
        c.Inicializa(&log, 1);
        for (const auto& p : punches) coloca(c, e + p.emp, QDateTime(p.dia, p.hora));
    }
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // A day without a row reads as -1 in all fields, so a row that only one path writes also
        // shows up as a difference.
        for (const QDate& d : {lunes, martes}) {
            const Fila a = fila(10 + k, d), b = fila(20 + k, d);
            EXPECT_EQ(std::tie(a.e1, a.s1, a.e2, a.s2, a.turno), std::tie(b.e1, b.s1, b.e2, b.s2, b.turno));
        }
        EXPECT_EQ(auditoria(QStringLiteral("Aud_EmpCve=%1").arg(10 + k)), auditoria(QStringLiteral("Aud_EmpCve=%1").arg(20 + k)));
        EXPECT_EQ(auditoria(QStringLiteral("Aud_EmpCve=%1 AND Aud_Valido=1").arg(10 + k)),
                  auditoria(QStringLiteral("Aud_EmpCve=%1 AND Aud_Valido=1").arg(20 + k)));
    }
    // What both placed, once.
    EXPECT_EQ(fila(21, lunes).s2, 16351);
    // Five punches were sent, but the repeated 7:55 leaves no second entry in the log.
    EXPECT_EQ(auditoria("Aud_EmpCve=21"), 4);
    // The exit at 6:05 on Tuesday closes Monday's row. For employee 23, whose shift has
    // EntradaNextDay, both punches are in Tuesday's row instead.
    EXPECT_EQ(fila(22, lunes).s2, 6051);
    EXPECT_EQ(fila(23, martes).e1, 21501);
    EXPECT_EQ(fila(23, martes).s2, 6051);
    EXPECT_EQ(auditoria("Aud_EmpCve=24 AND Aud_Valido=0"), 1);
}

// With NDIGTAR at 2 the last two digits of a number are the card and the rest is the employee:
// 4217 is employee 42 with card 17.
TEST_P(Checadas, CardNumbers)
{
    turno(1, "800|1700|0|0");
    empleado(42, 1, "NNTAR=16");
    empleado(43, 1, "NNTAR=18");
    base.NDIGTAR = 2;
    ajustes(base);
    clsChecadas c;
    c.InicializaReproceso(); // origin 0: the card split is on
    c.Inserta_Checada(4217, QDateTime(lunes, QTime(8, 0)), false, 0, "", false, false, false, false, 0);
    // The stored card was 16. A punch with the next number, 17, is accepted and becomes the stored
    // one.
    EXPECT_EQ(contar("SELECT NNTAR FROM [CATALOGO EMPLEADOS] WHERE NTRAB=42"), 17);
    EXPECT_EQ(fila(42, lunes).e1, 8001);
    Globales::LogBox l2;
    clsChecadas d;
    d.Inicializa(&l2, 0);
    d.InicializaReproceso();
    // Card 17 is lower than the 18 stored for employee 43, so the punch is refused and no day row
    // appears. In the next call, 57 has no digits left for an employee.
    d.Inserta_Checada(4317, QDateTime(lunes, QTime(8, 0)), false, 0, "", false, false, false, false, 0);
    d.Inserta_Checada(57, QDateTime(lunes, QTime(8, 0)), false, 0, "", false, false, false, false, 0);
    EXPECT_EQ(fila(43, lunes).e1, -1);

    // From here on the number is looked up as a card: 18 leads to employee 43. No one has card 99,
    // so that punch is logged as not valid under the number received.
    base.BATCH_CAM = 1;
    ajustes(base);
    clsChecadas e;
    e.Inicializa(&log, 1);
    coloca(e, 18, QDateTime(lunes, QTime(8, 0)));
    EXPECT_EQ(fila(43, lunes).e1, 8001);
    coloca(e, 99, QDateTime(lunes, QTime(8, 0)));
    EXPECT_TRUE(log.text().contains("No existe el empleado : 99."));
    EXPECT_EQ(auditoria("Aud_EmpCve=99 AND Aud_Valido=0"), 1);
}

TEST_P(Checadas, CardMessages)
{
    turno(1, "800|1700|0|0");
    empleado(43, 1, "NNTAR=18");
    base.NDIGTAR = 2;
    ajustes(base);
    clsChecadas d;
    // No log box has been handed over, so this also covers refusals with nowhere to write a
    // message. They must leave the audit log empty too.
    d.InicializaReproceso();
    d.Inserta_Checada(4317, QDateTime(lunes, QTime(8, 0)), false, 0, "", false, false, false, false, 0);
    d.Inserta_Checada(57, QDateTime(lunes, QTime(8, 0)), false, 0, "", false, false, false, false, 0);
    EXPECT_EQ(fila(43, lunes).e1, -1);
    EXPECT_EQ(auditoria("1=1"), 0);
}

TEST_P(Checadas, MidnightExitCapAndNoSchedule)
{
    // Monday starts at 0 but ends at 800, so it is a real schedule from midnight. Saturday and
    // Sunday have all four values at 0 and count as days without a schedule.
    turnoDias(1, {"0|800|0|0", "800|1700|0|0", "800|1700|0|0", "800|1700|0|0", "800|1700|0|0", "0|0|0|0", "0|0|0|0"});
    // The limit belongs to cost centre '01 01', which matches the 1 and 1 that empleado() writes
    // as cost centre and department.
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, ICDNOM, CTOPECHECADA, CTOPEMINUTOS) VALUES ('01 01','A',1,15)");
    empleado(1, 1);
    empleado(2, 1);
    empleado(3, 1);
    empleado(4, 1);
    empleado(5, 1);
    base.IC_TMINHRA = 4;
    base.ETANTICIP = 0;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 1, QDateTime(lunes, QTime(0, 0)));
    // The midnight punch is stored as 00:01, which keeps it apart from an empty slot.
    EXPECT_EQ(fila(1, lunes).e1, 11);
    const QDate martes = lunes.addDays(1);
    // The limit is 15 minutes past 17:00. An exit at 17:10 is within it and stays, and 19:37 is
    // brought back to 17:13. 21:30 is 4 and a half hours past the end, more than the 4 of
    // IC_TMINHRA, and is stored as punched.
    struct { long emp; QTime sal; int esperado; } casos[] = {{2, QTime(17, 10), 17101}, {3, QTime(19, 37), 17131}, {4, QTime(21, 30), 21301}};
    for (auto& k : casos) {
        coloca(c, k.emp, QDateTime(martes, QTime(8, 0)));
        coloca(c, k.emp, QDateTime(martes, k.sal));
        EXPECT_EQ(fila(k.emp, martes).s2, k.esperado) << k.emp;
    }
    // Monday plus 5 is Saturday. The punch gets a message, but no audit entry is made for it, not
    // even one marked as not valid.
    coloca(c, 5, QDateTime(lunes.addDays(5), QTime(8, 0)));
    EXPECT_TRUE(log.text().contains("Empleado(5). No existe horario para este día de la semana: "));
    EXPECT_EQ(auditoria("Aud_EmpCve=5"), 0);
}

// A night shift can be filed under the day it starts or, with EntradaNextDay, under the day it
// ends. Both punches must land in the same row either way, so the second depends on where the
// first was put.
TEST_P(Checadas, NightShift)
{
    turno(1, "2200|600|0|0");
    turno(2, "2200|600|0|0", 0, "EntradaNextDay=1");
    empleado(1, 1);
    empleado(2, 2, "NTURNOEMPLEADO=1");
    empleado(3, 1);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 1, QDateTime(lunes, QTime(21, 50)));
    coloca(c, 1, QDateTime(lunes.addDays(1), QTime(6, 5)));
    EXPECT_EQ(fila(1, lunes).e1, 21501);
    EXPECT_EQ(fila(1, lunes).s2, 6051);

    coloca(c, 2, QDateTime(lunes, QTime(21, 50)));
    // Tells that the punch just placed went to the following day, which the row checks below
    // confirm.
    EXPECT_TRUE(c.siguienteDia());
    coloca(c, 2, QDateTime(lunes.addDays(1), QTime(6, 5)));
    EXPECT_EQ(fila(2, lunes.addDays(1)).e1, 21501);
    EXPECT_EQ(fila(2, lunes.addDays(1)).s2, 6051);

    // 8:00 comes 10 hours and 10 minutes after the entry at 21:50. That exceeds the new limit of 9
    // hours, so the punch opens Tuesday's row as an entry instead of closing Monday's.
    base.IC_TMINHRA = 9;
    ajustes(base);
    clsChecadas d;
    d.Inicializa(&log, 1);
    coloca(d, 3, QDateTime(lunes, QTime(21, 50)));
    coloca(d, 3, QDateTime(lunes.addDays(1), QTime(8, 0)));
    EXPECT_EQ(fila(3, lunes.addDays(1)).e1, 8001);
}

TEST_P(Checadas, NearestShiftAndForcedShift)
{
    turno(1, "600|1400|0|0");
    turno(2, "1400|2200|0|0");
    turno(7, "800|1700|0|0");
    base.ETANTICIP = 60;
    ajustes(base);
    clsChecadas c;
    c.InicializaReproceso();
    // Position n - 1 of the mask stands for shift n. Only 1 and 2 are allowed, so shift 7 is never
    // chosen although its start at 8:00 is nearest to some of the times.
    QString mask(999, 'N');
    mask[0] = 'S', mask[1] = 'S';
    // With 60 minutes of early arrival, 5:20 fits shift 1 and 13:30 fits shift 2. 12:00 is 2 hours
    // ahead of shift 2, too early for it, and stays with shift 1.
    struct { QTime t; int esperado; } casos[] = {{QTime(5, 20), 1}, {QTime(13, 30), 2}, {QTime(12, 0), 1}, {QTime(6, 0), 1}};
    for (auto& k : casos) {
        int id = -1;
        c.BuscarTurno(false, QDateTime(lunes, k.t), mask, id);
        EXPECT_EQ(id, k.esperado) << k.t.toString().toStdString();
    }
    int id = -1;
    c.BuscarTurno(false, QDateTime(lunes, QTime(12, 0)), QString(), id);
    // An empty mask allows no shift, and the result is then set to 0 rather than left at -1.
    EXPECT_EQ(id, 0);
    base.ETANTICIP = 0;
    ajustes(base);
    clsChecadas d;
    d.InicializaReproceso();
    d.BuscarTurno(false, QDateTime(lunes, QTime(12, 0)), mask, id);
    // Without an early-arrival limit the nearest start wins: 12:00 is 2 hours from 14:00 and 6
    // hours from 6:00.
    EXPECT_EQ(id, 2);

    // The employee's second shift comes from NTURNO2; 13:50 is 10 minutes before its start, so the
    // day row gets shift 2.
    empleado(1, 1, "NTURNO2=2;NTURNOEMPLEADO=1");
    d.Inserta_Checada(1, QDateTime(lunes, QTime(13, 50)), false, 0, "", false, false, false, false, 0);
    EXPECT_EQ(fila(1, lunes).turno, 2);
    empleado(2, 1, "NTURNOEMPLEADO=1");
    // The last argument forces the shift: the row takes 7, although the employee's record only has
    // shift 1.
    d.Inserta_Checada(2, QDateTime(lunes, QTime(7, 50)), false, 0, "", false, false, false, false, 7);
    EXPECT_EQ(fila(2, lunes).turno, 7);
}

TEST_P(Checadas, Canteen)
{
    turno(1, "800|1700|0|0");
    empleado(1, 1);
    empleado(2, 1);
    // Limits are plain hhmm values, and the third window crosses midnight, from 22:00 to 2:00. The
    // punch at 11:00 falls between the first two windows and is counted in REG_COM1.
    base.DES_INI = 700, base.DES_FIN = 1000, base.COM_INI = 1300, base.COM_FIN = 1600, base.CEN_INI = 2200, base.CEN_FIN = 200;
    // This wait is in seconds: 13:01:20 is 80 seconds after 13:00 and is ignored. 13:02:40 is
    // again 80 seconds after the ignored punch but 160 after the accepted one, so it counts and
    // REG_COM2 reaches 2.
    base.CTESPERA = 90;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    c.Inserta_ChecadaComedor(1, QDateTime(lunes, QTime(11, 0)), false);
    c.Inserta_ChecadaComedor(1, QDateTime(lunes, QTime(13, 0)), false);
    c.Inserta_ChecadaComedor(1, QDateTime(lunes, QTime(13, 1, 20)), false);
    EXPECT_TRUE(log.text().contains("Se ignoró registro duplicado de comedor. Empleado: 1"));
    c.Inserta_ChecadaComedor(1, QDateTime(lunes, QTime(13, 2, 40)), false);
    c.Inserta_ChecadaComedor(1, QDateTime(lunes, QTime(23, 30)), false);
    nRecordset rs = cnn().open("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=1");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toLong("REG_COM1"), 1);
    EXPECT_EQ(rs.toLong("REG_COM2"), 2);
    EXPECT_EQ(rs.toLong("REG_COM3"), 1);
    rs = nRecordset(); // read: the program writes on this connection next
    EXPECT_EQ(auditoria("Aud_EmpCve=1 AND Aud_TipoMov=2 AND Aud_Hora=2 AND Aud_Importe=3"), 1);

    // With "N" a canteen punch needs an entry to the company on that day. Employee 2 has none, so
    // the punch is refused with a message and must not create the day row. Under "S", employee 1
    // was accepted without one.
    base.PER_COMSE = "N";
    ajustes(base);
    clsChecadas d;
    d.Inicializa(&log, 1);
    d.Inserta_ChecadaComedor(2, QDateTime(lunes, QTime(13, 0)), false);
    EXPECT_TRUE(log.text().contains("NO REGISTRÓ SU ENTRADA A LA EMPRESA EL TRABAJADOR: 2"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=2"), 0);
}

// A read of the placement that fails reaches the reporter with module and routine and no
// statement text; Retry runs it again, Cancel ends the placement with nothing written.
TEST_P(Checadas, AFailedReadIsReportedWithoutItsStatementAndRetried)
{
    turno(1, "800|1700|0|0");
    empleado(1, 1);
    // The missing table makes the placement's read fail each time, the retry included.
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
    const struct {
        const char* rutina;
        std::function<void(clsChecadas&)> coloca;
    } casos[] = {
        {"Inserta_Checada", [this](clsChecadas& c) { coloca(c, 1, QDateTime(lunes, QTime(7, 55))); }},
        {"Inserta_ChecadaComedor", [this](clsChecadas& c) {
             // Dropped inside the second case, because the first still has to find employee 1. The
             // order of the two cases therefore matters.
             ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [CATALOGO EMPLEADOS]")), 0);
             c.Inserta_ChecadaComedor(1, QDateTime(lunes, QTime(13, 0)), false);
         }},
    };
    for (const auto& caso : casos) {
        boxes().clear();
        // The answers are used in order: Retry runs the read again, which fails a second time, and
        // Cancel then ends it. That is why at least two prompts are expected.
        boxes().queue(kv::vbRetry);
        boxes().queue(kv::vbCancel);
        clsChecadas c;
        c.Inicializa(&log, 1);
        caso.coloca(c);
        const QStringList p = boxes().prompts();
        ASSERT_GE(p.size(), 2) << caso.rutina;
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(p[i].startsWith(QStringLiteral("Módulo: clsChecadas\nRutina: ") + QLatin1String(caso.rutina))) << p[i].toStdString();
            EXPECT_FALSE(p[i].contains(QStringLiteral("Sintaxis"))) << p[i].toStdString();
        }
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 0);
}

// The test below this line still belongs to the suite, because GoogleTest joins parameters and
// TEST_P bodies only when the program starts.
KV_DB_TEST_SUITE(Checadas);

// Outside worker status (edition 15): a real PostgreSQL database of its own.
TEST_P(Checadas, OutsideWorkerStatus)
{
    if (!postgresAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG no está definido";
    const QString conn = qEnvironmentVariable("KRONVALE_TEST_PG");
    nConnection admin;
    ASSERT_TRUE(admin.openPostgres(conn));
    // Process id and engine go into the name, so that parallel runs and the other engines do not
    // share a database.
    const QString db = QStringLiteral("kv_workers_%1_%2").arg(QCoreApplication::applicationPid()).arg(int(GetParam()));
    admin.execute("DROP DATABASE IF EXISTS " + db);
    ASSERT_GE(admin.execute("CREATE DATABASE " + db), 0);
    {
        // Lives in an inner block so that it is closed before the final DROP DATABASE; PostgreSQL
        // refuses to drop a database that still has sessions.
        nConnection w;
        QString c2 = conn;
        // Relies on the variable being a keyword string with a dbname= part; the rest of the
        // connection stays as given.
        c2.replace(QRegularExpression("dbname=\\S+"), "dbname=" + db);
        ASSERT_TRUE(w.openPostgres(c2));
        ASSERT_GE(w.execute("CREATE TABLE workers (pay_number integer, worker_status_id integer, updated_at timestamp)"), 0);
        ASSERT_GE(w.execute("INSERT INTO workers VALUES (1, 0, NULL)"), 0);
        QString host = "127.0.0.1", port = "5432", user = "postgres";
        for (const QString& kv : conn.split(' ', Qt::SkipEmptyParts)) {
            if (kv.startsWith("host=")) host = kv.mid(5);
            if (kv.startsWith("port=")) port = kv.mid(5);
            if (kv.startsWith("user=")) user = kv.mid(5);
        }
        exec("INSERT INTO REGISTRO (USUARIO,CLAVE,VALOR) VALUES (0,'SQLPOSTACTI','1')");
        // The setting is host:port, database and user separated by bars, with an empty last field.
        exec("INSERT INTO REGISTRO (USUARIO,CLAVE,VALOR) VALUES (0,'SQLPOSTGRES','" + host + ":" + port + "|" + db + "|" + user + "|')");
        turno(1, "800|1700|0|0");
        empleado(1, 1);
        empleado(2, 1);
        base.swEmpresa = 15;
        ajustes(base);
        clsChecadas c;
        c.InicializaRecolectar(&log, 1);
        coloca(c, 1, QDateTime(lunes, QTime(8, 0)));
        // The entry at 8:00 sets the status to 1649 and stamps the row, whose time was NULL. The
        // exit at 17:00 then changes it to 1126.
        EXPECT_EQ(w.scalar("SELECT worker_status_id FROM workers WHERE pay_number=1").toInt(), 1649);
        EXPECT_TRUE(w.scalar("SELECT updated_at IS NOT NULL FROM workers WHERE pay_number=1").toBool());
        coloca(c, 1, QDateTime(lunes, QTime(17, 0)));
        EXPECT_EQ(w.scalar("SELECT worker_status_id FROM workers WHERE pay_number=1").toInt(), 1126);
        // A failing outside server leaves the punch placed, with the three lines.
        w.execute("DROP TABLE workers");
        // The update outside fails now that its table is gone, but the day row must still be
        // written.
        coloca(c, 2, QDateTime(lunes, QTime(8, 0)));
        EXPECT_EQ(fila(2, lunes).e1, 8001);
        EXPECT_TRUE(log.text().contains("Error con BD externa. Trabajador:2, Entrada:"));
        EXPECT_TRUE(log.text().contains("Ref2: 99"));
    }
    admin.execute("DROP DATABASE IF EXISTS " + db);
}
