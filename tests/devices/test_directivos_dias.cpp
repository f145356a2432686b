// Executive punches: which days of the range are written and which are left alone, the answer
// No, and a failing read reported instead of ending in silence.
#include "DevicesFixture.h"
#include "core/Sql.h"
#include "devices/cConsolaRelojes.h"
#include "engine/cParametrosMotor.h"

using namespace kvtest;
using namespace kv::devices;

namespace {

// Checks day by day which executive punches the console generates and which days it leaves alone.
// SetUp selects the rest-day setting and creates shift 1; each test then adds employees and
// existing rows, queues the answer to the question and runs RegistrarChecadasDirectivos. Results
// are read back from the movements table and from the audit table, so a written day must show both
// its marks and its audit rows.
class DirectivosDias : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the lines below would still run.
        if (IsSkipped()) return;
        // Starts from the current settings and changes one field, so the others keep their values
        // when the whole set is put back.
        cParametrosMotor p = cParametrosMotor::actuales();
        p.TURNO_POR = QStringLiteral("E"); // rest days of the employee, programmed weeks when variable
        cParametrosMotor::fijar(p);
        turno(1, QStringLiteral("800|1700|1300|1400"));
    }
    // Mask of 7 with "S" on the weekday of d.
    static QString descansaEl(const QDate& d)
    {
        QString m(7, QLatin1Char('N'));
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the -1: a Wednesday gives
        // "NNSNNNN".
        m[d.dayOfWeek() - 1] = QLatin1Char('S');
        return m;
    }
    // Columns and values are joined into the SQL as they come, so both lists need the same order
    // and length, and text values must bring their own quotes. The date and employee are filled in
    // here.
    void fila(long emp, const QDate& d, const QString& cols, const QString& vals)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, ") + cols + QStringLiteral(") VALUES (")
             + Sql::sqlDate(d) + QLatin1Char(',') + QString::number(emp) + QLatin1Char(',') + vals + QLatin1Char(')'));
    }
    long valor(long emp, const QDate& d, const char* col)
    {
        return contar(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = %2 AND REG_FCH = ")
                          .arg(QLatin1String(col))
                          .arg(emp)
                      + Sql::sqlDate(d));
    }
    // Filters on Aud_FechaProc, the day the punch belongs to, so one day's audit rows can be
    // counted without knowing their times.
    long auditoria(long emp, const QDate& d)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = %1 AND Aud_FechaProc = ").arg(emp)
                      + Sql::sqlDate(d));
    }
    // Read once per test, so the dates built from it agree with each other.
    const QDate hoy = QDate::currentDate();
    cConsolaRelojes consola;
};

} // namespace

TEST_P(DirectivosDias, WhichDaysAreWritten)
{
    const QDate ayer = hoy.addDays(-1);
    // Shift 2 has no entry on yesterday's weekday and no meal.
    QString dias;
    // Builds the seven day values in the column order Lunes to Domingo, each with a leading comma
    // because they continue the VALUES list. If yesterday was a Tuesday, the second value is
    // 0|0|0|0.
    for (int w = 1; w <= 7; ++w)
        dias += QStringLiteral(",'") + (w == ayer.dayOfWeek() ? QStringLiteral("0|0|0|0") : QStringLiteral("800|1700|0|0"))
                + QLatin1Char('\'');
    exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                        "VALUES (2,'T2',0")
         + dias + QLatin1Char(')'));
    const QString dir = QStringLiteral("Directivo=1");
    empleado(60, 1, dir);                                                              // never punched
    empleado(61, 1, dir);                                                              // clock punch, vacation, empty row
    empleado(62, 2, dir);                                                              // no entry yesterday
    empleado(63, 1, dir + QStringLiteral(";NDIASDESC='") + descansaEl(ayer) + QLatin1Char('\''));   // rests yesterday
    empleado(64, 1, dir + QStringLiteral(";NDESCVARIABLE=1;NDIASDESC='NNNNNNN'"));      // programmed rest yesterday
    empleado(65, 1, dir + QStringLiteral(";NDESCVARIABLE=1;NDIASDESC='") + descansaEl(ayer) + QLatin1Char('\'')); // programmed work
    empleado(66, 1, dir + QStringLiteral(";NEMPFECA=") + Sql::sqlDate(hoy.addDays(1))); // starts tomorrow
    empleado(67, 1, dir);                                                              // not active
    // The employee is otherwise like number 60, who does get punches today, so NVIGENTE alone
    // accounts for the difference.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 67"));

    fila(61, hoy.addDays(-3), QStringLiteral("REG_SALIDA2"), QStringLiteral("17001"));
    fila(61, hoy.addDays(-2), QStringLiteral("Reg_esVac"), QStringLiteral("1"));
    // An entry of 0 counts as no punch, so this row must be filled in. Shift 9 is there to show
    // that the shift is rewritten as well.
    fila(61, ayer, QStringLiteral("REG_ENTRADA1, REG_TURNO"), QStringLiteral("0, 9"));
    // Generation starts after the last punched day. Employee 60, who has none, gets today only; a
    // punch two days ago brings yesterday into the range, so an empty yesterday really comes from
    // the rest or shift rule.
    for (long e : {62L, 63L, 64L, 65L}) fila(e, hoy.addDays(-2), QStringLiteral("REG_ENTRADA1"), QStringLiteral("8011"));
    // The programmed week contradicts each employee's own mask: 64 rests yesterday only by
    // programme, 65 only by mask. For variable rest days the programme must win, so 64 is skipped
    // and 65 is written.
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia) VALUES (64, ") + Sql::sqlDate(hoy.addDays(-10))
         + QStringLiteral(", '") + descansaEl(ayer) + QStringLiteral("'), (65, ") + Sql::sqlDate(hoy.addDays(-10))
         + QStringLiteral(", 'NNNNNNN')"));

    // No: nothing is written and there is no final message.
    boxes().queue(kv::vbNo);
    consola.RegistrarChecadasDirectivos(true);
    // Comparing the whole list proves that the question was the only box shown.
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("¿Desea generar las checadas de Directivos en este momento?\r\n"
                                                            "Este proceso puede tardar varios minutos.")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_ENTRADA1 = 8001")), 0);

    boxes().queue(kv::vbYes);
    consola.RegistrarChecadasDirectivos(true);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado."));

    struct Caso {
        long emp;
        int dia; // days from today
        long entrada, comida, salida, auditoria;
    };
    // A mark is the shift time with a 1 appended: 800 becomes 8001 and 1300 becomes 13001. A full
    // shift leaves 4 audit rows; shift 2 has no meal, so it leaves 2 and a meal mark of 0. Rows
    // inserted by the test itself have no audit.
    const QList<Caso> casos{
        {60, 0, 8001, 13001, 17001, 4},  {60, -1, 0, 0, 0, 0},
        {61, -3, 0, 0, 17001, 0},         // the clock's punch stays as it was
        {61, -2, 0, 0, 0, 0},             // vacation
        {61, -1, 8001, 13001, 17001, 4}, {61, 0, 8001, 13001, 17001, 4},
        {62, -1, 0, 0, 0, 0},             {62, 0, 8001, 0, 17001, 2},
        {63, -1, 0, 0, 0, 0},             {63, 0, 8001, 13001, 17001, 4},
        {64, -1, 0, 0, 0, 0},             {64, 0, 8001, 13001, 17001, 4},
        {65, -1, 8001, 13001, 17001, 4}, {65, 0, 8001, 13001, 17001, 4},
        {66, 0, 0, 0, 0, 0},              {67, 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        // Gives each case its own number in a failure: employee 61 three days ago is 61 * 10 + 3 =
        // 613.
        SCOPED_TRACE(c.emp * 10 - c.dia);
        const QDate d = hoy.addDays(c.dia);
        EXPECT_EQ(valor(c.emp, d, "REG_ENTRADA1"), c.entrada);
        EXPECT_EQ(valor(c.emp, d, "REG_SALIDA1"), c.comida);
        EXPECT_EQ(valor(c.emp, d, "REG_SALIDA2"), c.salida);
        EXPECT_EQ(auditoria(c.emp, d), c.auditoria);
    }
    // The empty row was updated in place: its shift and marks rewritten, not duplicated.
    EXPECT_EQ(valor(61, ayer, "REG_TURNO"), 1);
    // Three rows were inserted by the test, and the run adds just one, for today.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 61")), 4);
    EXPECT_EQ(valor(61, hoy.addDays(-2), "Reg_esVac"), 1);
}

TEST_P(DirectivosDias, AFailingReadIsReported)
{
    empleado(60, 1, QStringLiteral("Directivo=1"));
    // Makes the read fail after the question has been answered with Yes.
    exec(QStringLiteral("DROP TABLE [REGISTRO MOVIMIENTOS]"));
    boxes().queue(kv::vbYes);
    consola.RegistrarChecadasDirectivos(true);
    // Two boxes, the question and the error: the closing "Proceso terminado." must not appear
    // after a failure.
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("Módulo: VAR_RELOJES\nRutina: RegistrarChecadasDirectivos")))
        << boxes().prompts().last().toStdString();
}

KV_DB_TEST_SUITE(DirectivosDias);
