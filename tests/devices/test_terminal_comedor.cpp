// The canteen terminal offscreen on both engines: the meal by its window, the repeat of the
// person served last, the counter raised on the day row without touching its other columns,
// the refusal without an entry and the inactive employee's meal without an audit row.
#include "DevicesFixture.h"
#include "core/Ajustes.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "devices/terminales/PRO_LECCOM.h"
#include "devices/terminales/RelojTerminal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using kv::devices::PRO_LECCOM;

namespace {

// Every reading, seeded row and expected count uses this one day, so the meals of a test add up on
// a single day row per employee.
const QDate kComLunes(2026, 3, 2);

// Comida gets the time and three start/end pairs in HHMM form and returns 1, 2 or 3. The cases
// show that both ends of a window belong to it, that the first matching window wins, and that a
// time outside all three falls back to meal 1.
TEST(TerminalComedorVentanas, ComidaPorVentana)
{
    // The third window ends before it starts, so it runs over midnight: 1:30 is meal 3, while 2:01
    // is already past its end.
    const int normales[3][2] = {{700, 1000}, {1300, 1600}, {1900, 200}};
    // From 13:00 to 14:00 the first two windows overlap; 13:30 gives 1 by order, and 14:01 gives 2
    // because only the second still holds it.
    const int traslape[3][2] = {{700, 1400}, {1300, 1600}, {1900, 2100}};
    // A window of 0 to 0 is not skipped: it matches exactly midnight, so 0:00 gives 2, and one
    // minute later the fallback gives 1.
    const int vacias[3][2] = {{700, 1000}, {0, 0}, {1900, 2100}};
    struct Caso {
        const int (*v)[2];
        int hh, mm, comida;
    };
    // 11:00 and 2:01 lie in no window and give 1 by the fallback. 10:00 would give 1 either way,
    // so the inclusive end is really shown by 16:00, which gives 2.
    const Caso casos[] = {
        {normales, 8, 15, 1}, {normales, 14, 0, 2}, {normales, 1, 30, 3}, {normales, 11, 0, 1},
        {normales, 10, 0, 1}, {normales, 16, 0, 2}, {normales, 2, 1, 1},  {normales, 19, 0, 3},
        {traslape, 13, 30, 1}, {traslape, 14, 1, 2},
        {vacias, 0, 0, 2},     {vacias, 20, 0, 3},   {vacias, 0, 1, 1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PRO_LECCOM::Comida(QTime(c.hh, c.mm), c.v), c.comida) << c.hh << ":" << c.mm;
}

// Whole years are counted first, then the remaining days with both the first and the last day
// included. Year and day words are singular for one, and a part that is zero is left out.
TEST(TerminalComedorVentanas, Antiguedad)
{
    // A null date means that the employee has no such date; hoy is passed in so that the results
    // do not depend on the day of the run.
    struct Caso {
        QDate alta, antiguedad, baja, hoy;
        const char* texto;
    };
    // From 15 March 2020 to 20 March 2024 there are 4 years, then the 15th to the 20th make 6
    // days. From 20 December to 5 January it is 12 + 5 = 17 days. An exact anniversary therefore
    // reads as one year and one day, and a hire date after the reference gives an empty text.
    const Caso casos[] = {
        {{2020, 3, 15}, {}, {}, {2024, 3, 20}, "Antigüedad 4 años 6 días"},
        {{2024, 5, 10}, {}, {}, {2024, 5, 12}, "Antigüedad 3 días"},
        {{2023, 12, 20}, {}, {}, {2024, 1, 5}, "Antigüedad 17 días"},
        {{2023, 3, 1}, {}, {}, {2024, 3, 1}, "Antigüedad 1 año 1 día"},
        // An earlier seniority date counts; a termination date is the reference.
        {{2023, 3, 1}, {2021, 3, 1}, {2024, 3, 10}, {2026, 1, 1}, "Antigüedad 3 años 10 días"},
        {{2024, 5, 10}, {}, {}, {2024, 5, 1}, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PRO_LECCOM::CalculaAntiguedad(c.alta, c.antiguedad, c.baja, c.hoy), QString::fromUtf8(c.texto))
            << c.texto;
}

// Gives each test two active employees who already have a day row, and a clock that the test sets,
// so a reading at any hour can be repeated exactly.
class TerminalComedor : public kvtest::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The lambda reads m_ahora at each call, so leer moves the screen's time just by assigning
        // the member.
        kv::devices::terminal::fijarReloj([this] { return m_ahora; });
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        // Blank values put these settings at their defaults: no meal without an entry and none for
        // inactive employees, until a test turns one on.
        for (const char* k : {"BATCH_CAM", "NDIGTAR", "PER_CHKBJ", "PER_COMSE"}) ConfigEmpresa().Grabar(QString::fromLatin1(k), QString());
        const char* ventanas[][2] = {{"DES_INI", "700"}, {"DES_FIN", "1000"}, {"COM_INI", "1300"},
                                     {"COM_FIN", "1600"}, {"CEN_INI", "1900"}, {"CEN_FIN", "2300"}};
        for (const auto& v : ventanas) ConfigEmpresa().Grabar(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]));
        ConfigEmpresa().Leer();
        turno(2, QStringLiteral("800|1700|0|0"));
        empleado(123, 2);
        empleado(124, 2);
        // The rows carry no shift, so comidas reports t0 for them. The entry date and holiday mark
        // are there to prove later that a meal leaves them alone.
        for (int e : {123, 124})
            exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1, REG_FECHAENT, Reg_EsFestivo) "
                                "VALUES (")
                 + Sql::sqlDate(kComLunes) + QStringLiteral(", ") + QString::number(e) + QStringLiteral(", 7581, ")
                 + Sql::sqlDate(kComLunes) + QStringLiteral(", 1)"));
    }
    void TearDown() override
    {
        // The clock lambda holds this fixture's pointer, so it has to be removed before the
        // fixture is destroyed.
        kv::devices::terminal::fijarReloj({});
        DevicesTest::TearDown();
    }
    void leer(PRO_LECCOM& w, const QString& entrada, int hh, int mm)
    {
        // The time is set before the keys are sent, because Return is what makes the screen
        // process the reading.
        m_ahora = QDateTime(kComLunes, QTime(hh, mm));
        w.stxtEmpleado->clear();
        QTest::keyClicks(w.stxtEmpleado, entrada);
        QTest::keyClick(w.stxtEmpleado, Qt::Key_Return);
    }
    // Shows the three meal counters and the shift as "1/0/0 t2", or "-" if there is no day row. It
    // reads one row only, which is enough while an employee has a single day.
    QString comidas(long emp)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT REG_COM1, REG_COM2, REG_COM3, REG_TURNO FROM [REGISTRO MOVIMIENTOS] "
                                                  "WHERE REG_EMPCVE = ")
                                   + QString::number(emp));
        if (rs.eof()) return QStringLiteral("-");
        return QStringLiteral("%1/%2/%3 t%4")
            .arg(rs.toLong(QStringLiteral("REG_COM1")))
            .arg(rs.toLong(QStringLiteral("REG_COM2")))
            .arg(rs.toLong(QStringLiteral("REG_COM3")))
            .arg(rs.toLong(QStringLiteral("REG_TURNO")));
    }
    // Lists the type 2 audit rows by date as employee:meal=count, so "124:2=2" is employee 124 at
    // meal 2, with two meals so far that day.
    QString auditorias()
    {
        QStringList l;
        nRecordset rs = cnn().open(QStringLiteral("SELECT AUD_EMPCVE, AUD_HORA, AUD_IMPORTE FROM [MOVIMIENTOS AUDITORIA] "
                                                  "WHERE AUD_TIPOMOV = 2 ORDER BY AUD_FECHA"));
        for (; !rs.eof(); rs.moveNext())
            l << QStringLiteral("%1:%2=%3")
                     .arg(rs.toLong(QStringLiteral("AUD_EMPCVE")))
                     .arg(rs.toLong(QStringLiteral("AUD_HORA")))
                     .arg(rs.toLong(QStringLiteral("AUD_IMPORTE")));
        return l.join(QLatin1Char(' '));
    }
    // Holds a valid time from the start, for a screen built before the first call to leer.
    QDateTime m_ahora = QDateTime(kComLunes, QTime(7, 0));
};

// A, A again (refused), B, A: A's second meal counts; the day row keeps its entry date and
// holiday mark; every meal leaves its audit row with the day's meals so far.
TEST_P(TerminalComedor, RepeticionYContador)
{
    PRO_LECCOM w;
    leer(w, QStringLiteral("123"), 8, 15);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
    EXPECT_EQ(w.slblMensaje->font().pointSize(), 34);
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("Número de comidas registradas = 1"));
    leer(w, QStringLiteral("123"), 8, 20);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ESTÁ TRATANDO DE REGISTRAR UNA COMIDA DOS VECES"));
    EXPECT_EQ(w.slblMensaje->font().pointSize(), 30);
    EXPECT_EQ(comidas(123), QStringLiteral("1/0/0 t0"));
    // Serving 124 makes 123 no longer the last person served, so the next reading of 123 is
    // accepted although it falls in the same meal window.
    leer(w, QStringLiteral("124"), 8, 21);
    leer(w, QStringLiteral("123"), 9, 0);
    EXPECT_EQ(comidas(123), QStringLiteral("2/0/0 t0"));
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("Número de comidas registradas = 2"));
    leer(w, QStringLiteral("124"), 14, 0);
    EXPECT_EQ(comidas(124), QStringLiteral("1/1/0 t0"));
    // Five readings leave four rows, since the refused repeat writes none. The last number counts
    // all of the day's meals, not those of one window: 124 had one at meal 1 and one at meal 2.
    EXPECT_EQ(auditorias(), QStringLiteral("123:1=1 124:1=1 123:1=2 124:2=2"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_EsFestivo = 1 AND REG_FECHAENT IS NOT NULL")), 2)
        << "a meal writes only its counter";
}

// Without a day row the meal is refused unless PER_COMSE allows it; then a new row carries
// the shift and a count of one.
TEST_P(TerminalComedor, SinEntrada)
{
    // Removes the rows seeded by SetUp, so that the screen finds no entry for the day.
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
    {
        PRO_LECCOM w;
        leer(w, QStringLiteral("123"), 14, 0);
        EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("NO REGISTRO SU ENTRADA A LA EMPRESA"));
        EXPECT_EQ(w.lblObs->text(), QStringLiteral("Por favor pase a registrar su entrada"));
        EXPECT_EQ(comidas(123), QStringLiteral("-"));
        EXPECT_EQ(auditorias(), QString());
    }
    ConfigEmpresa().Grabar(QStringLiteral("PER_COMSE"), QStringLiteral("S"));
    ConfigEmpresa().Leer();
    PRO_LECCOM w;
    leer(w, QStringLiteral("123"), 14, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
    // Here t2 is the employee's shift, which only a row created by the meal receives; rows that
    // already existed stay at t0.
    EXPECT_EQ(comidas(123), QStringLiteral("0/1/0 t2"));
    EXPECT_EQ(auditorias(), QStringLiteral("123:2=1"));
}

// A row another workstation inserted after this screen found none is updated, not clashed with.
TEST_P(TerminalComedor, FilaInsertadaEntretanto)
{
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
    // Without this setting the meal would be refused for lack of an entry and the insert under
    // test would never be reached.
    ConfigEmpresa().Grabar(QStringLiteral("PER_COMSE"), QStringLiteral("S"));
    ConfigEmpresa().Leer();
    // Runs after the screen has looked for the day row and before it writes, which is the moment
    // when another workstation can get in first.
    PRO_LECCOM::setAntesDeGrabar([this] {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1, REG_COM2) VALUES (")
             + Sql::sqlDate(kComLunes) + QStringLiteral(", 123, 13001, 1)"));
    });
    PRO_LECCOM w;
    leer(w, QStringLiteral("123"), 14, 0);
    // The hook is static and captures this fixture, so it must be cleared or it would also run in
    // later tests.
    PRO_LECCOM::setAntesDeGrabar({});
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
    // The other row brought a count of 1 and this meal raises it to 2. The shift stays at 0, which
    // shows an update and not a replaced row.
    EXPECT_EQ(comidas(123), QStringLiteral("0/2/0 t0"));
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 123")), 13001);
    // The audit count is 2 as well, so it includes the meal that the other workstation had stored.
    EXPECT_EQ(auditorias(), QStringLiteral("123:2=2"));
}

// Inactive: refused by default; with PER_CHKBJ 1 the meal counts, with no audit row. Unknown
// employees are refused.
TEST_P(TerminalComedor, BajaYDesconocido)
{
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = ") + Sql::SqlTrue(false) + QStringLiteral(" WHERE NTRAB = 124"));
    {
        PRO_LECCOM w;
        leer(w, QStringLiteral("124"), 8, 0);
        EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("EMPLEADO DADO DE BAJA"));
        EXPECT_EQ(w.lblObs->text(), QStringLiteral("Por favor pase a recursos humanos"));
        leer(w, QStringLiteral("777"), 8, 1);
        EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("NO EXISTE EL EMPLEADO"));
        // The refused reading leaves the seeded row in place with its counters still at zero.
        EXPECT_EQ(comidas(124), QStringLiteral("0/0/0 t0"));
    }
    ConfigEmpresa().Grabar(QStringLiteral("PER_CHKBJ"), QStringLiteral("1"));
    ConfigEmpresa().Leer();
    PRO_LECCOM w;
    leer(w, QStringLiteral("124"), 20, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("Empleado Dado de BAJA"));
    EXPECT_EQ(w.slblMensaje->font().pointSize(), 28);
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("Número de comidas registradas = 1"));
    // 20:00 lies in the 1900 to 2300 window, so the third counter is the one raised.
    EXPECT_EQ(comidas(124), QStringLiteral("0/0/1 t0"));
    EXPECT_EQ(auditorias(), QString());
}

} // namespace

// Runs the TEST_P cases on each engine; the two TerminalComedorVentanas tests use no database and
// are not part of it.
KV_DB_TEST_SUITE(TerminalComedor);
