// The designed terminal screens of edition 6 offscreen: the photo cards and their scrolling
// list, the birthday cards of the month, the late list and the final-exit rule of the time
// clock, the consumption list and the fingerprint rule of the canteen, and the notice designer.
#include "DevicesFixture.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/Ajustes.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/SimLectorHuellas.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Fuente.h"
#include "devices/terminales/CaraDisenada.h"
#include "devices/terminales/FechaFoto.h"
#include "devices/terminales/PRO_DISENADOR.h"
#include "devices/terminales/PRO_DISENO.h"
#include "devices/terminales/PRO_LECTRJ_DISE.h"
#include "devices/terminales/PRO_LECTRJ_DISECOM.h"
#include "devices/terminales/RelojTerminal.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using namespace kv::devices;
using kv::SimLectorHuellas;

namespace {

// Drives the designed screens directly instead of waiting for events: the tests type into
// stxtEmpleado, call timer and button handlers by hand, and read the outcome from labels, grids,
// cards and database tables. Plain tests cover the widgets that need no database, while the
// fixture classes add employees, a shift, settings and a replaceable clock. The screens fill their
// lists while they are being constructed, so rows and stored paths have to exist before the screen
// object does. Clock, edition, document opener and simulated reader are global state that the
// fixture sets and puts back.
const QDate kDisHoy(2026, 3, 10); // a Tuesday

TEST(TarjetasFoto, ListaApiladaYDesplazable)
{
    // The list is shown at 150 pixels high because isVisible() is true only when the parents are
    // shown too. The Add and Clear before the loop make the first real card a reused one, so its
    // position is checked after reuse as well.
    FechaFoto l;
    l.resize(300, 150);
    l.show();
    l.Add(1, QStringLiteral("A"), {}, {}, {}, false);
    l.Clear();
    for (int i = 1; i <= 3; ++i) l.Add(i, QStringLiteral("N%1").arg(i), {}, {}, QStringLiteral("/no/existe.jpg"), i == 2);
    const int h = FechaFoto::kAltoTarjeta;
    EXPECT_EQ(l.rows(), 3);
    // The second and third cards sit 60 twips higher than a plain stack.
    const int tops[] = {0, h - 4, 2 * h - 4};
    // The shift of 4 pixels does not build up: with card height h the tops are 0, h - 4 and 2h -
    // 4, not 2h - 8.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(l.tarjeta(i)->isVisible()) << i;
        EXPECT_EQ(l.tarjeta(i)->y(), tops[i - 1]) << i;
        EXPECT_EQ(l.tarjeta(i)->CapNombre(), QStringLiteral("N%1").arg(i));
        EXPECT_TRUE(l.tarjeta(i)->imgFoto->pixmap().isNull()) << "a missing photo shows nothing";
    }
    EXPECT_TRUE(l.scroll()->barraV()->isVisible()) << "three cards are taller than the list";
    // The scroll range is three full card heights minus the 150 pixels of the view; the 4 pixels
    // of overlap are not taken off.
    EXPECT_EQ(l.scroll()->barraV()->maximum(), 3 * h - 150);
    // A greeting is shown exactly while the flag is set; the list's blink start keeps each one.
    EXPECT_TRUE(l.tarjeta(2)->lblMensaje->isVisibleTo(l.tarjeta(2)));
    EXPECT_EQ(l.tarjeta(2)->lblMensaje->text(), QStringLiteral("Felicidades!"));
    // Starting the blink for the whole list must not switch on cards that were added without the
    // flag: card 2 keeps its greeting and card 1 stays without one.
    l.setIniciaBlink(true);
    EXPECT_TRUE(l.tarjeta(2)->lblMensaje->isVisibleTo(l.tarjeta(2)));
    EXPECT_FALSE(l.tarjeta(1)->lblMensaje->isVisibleTo(l.tarjeta(1)));
    EXPECT_EQ(l.tarjeta(3)->Intervalo(), 1000);
    l.tarjeta(2)->setParpadea(false);
    EXPECT_FALSE(l.tarjeta(2)->lblMensaje->isVisibleTo(l.tarjeta(2)));
    // Beyond the end scrolls to the end and reads back as the end; the cards move with the bar.
    l.scroll()->setVPosition(10000);
    EXPECT_EQ(l.scroll()->vPosition(), 3 * h - 150);
    // Scrolling moves the inner frame up by the scroll position, so its y is the negative of that
    // value, while the cards keep their place inside the frame.
    EXPECT_EQ(l.marco()->y(), -(3 * h - 150));
    l.scroll()->setVPosition(0);
    EXPECT_EQ(l.marco()->y(), 0);
    // Cleared cards are hidden and reused.
    l.Clear();
    EXPECT_EQ(l.rows(), 0);
    // A card object can still be reached by index after Clear, although rows() is already 0; the
    // next Add fills that same position again.
    EXPECT_FALSE(l.tarjeta(1)->isVisible());
    l.Add(9, QStringLiteral("otra"), {}, {}, {}, false);
    EXPECT_EQ(l.tarjeta(1)->CapNombre(), QStringLiteral("otra"));
    EXPECT_FALSE(l.tarjeta(1)->Parpadea());
}

TEST(TarjetasFoto, BarrasPorModo)
{
    LScroll s;
    s.resize(200, 100);
    s.show();
    struct Caso {
        int modo;
        bool v, h;
    };
    // Mode 0 gives only the vertical bar, 1 only the horizontal one and 2 both. The loop ends in
    // mode 2, and the size checks further down rely on both bars being allowed.
    for (const Caso& c : {Caso{0, true, false}, Caso{1, false, true}, Caso{2, true, true}}) {
        s.setScrollBars(c.modo);
        EXPECT_EQ(s.barraV()->isVisible(), c.v) << c.modo;
        EXPECT_EQ(s.barraH()->isVisible(), c.h) << c.modo;
    }
    // A step of zero is not kept: the property reads back as 100.
    s.setSmallChange(0);
    EXPECT_EQ(s.SmallChange(), 100);
    s.setScrollingWidth(500);
    s.setScrollingHeight(50); // content lower than the container: no vertical bar
    EXPECT_FALSE(s.barraV()->isVisible());
    EXPECT_TRUE(s.barraH()->isVisible());
    // Content 500 wide in a view of 200 leaves 500 - 200 = 300 to scroll.
    EXPECT_EQ(s.barraH()->maximum(), 300);
    // The content height of 50 still fits into 100, so the vertical bar can only come back because
    // of this flag; ajustar() is called before the bar is looked at.
    s.setAlwaysVisible(true);
    s.ajustar();
    EXPECT_TRUE(s.barraV()->isVisible());
}

TEST(TarjetasFoto, TextoDeArchivoRtf)
{
    struct Caso {
        const char* rtf;
        const char* texto;
    };
    const Caso casos[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0 Hola\\par mundo}", "Hola\nmundo"},
        {"{\\rtf1 Cumplea\\'f1os \\u233?xito \\{llaves\\} \\\\}", "Cumpleaños éxito {llaves} \\"},
        {"{\\rtf1{\\*\\generator Riched20;}\\b Junta\\b0\\tab 9:00}", "Junta\t9:00"},
        {"texto simple", "texto simple"},
    };
    for (const Caso& c : casos) EXPECT_EQ(CaraDisenada::textoRtf(QByteArray(c.rtf)), QString::fromUtf8(c.texto)) << c.rtf;
}

// Common ground for the tests that need a database: edition 6, terminal 0, known meal windows,
// shift 1 and a clock that follows m_ahora. Tests move m_ahora to let time pass, so no test waits
// for real time.
class TerminalDisenada : public kvtest::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        m_edicion = Insta::swEmpresa;
        Insta::swEmpresa = Insta::kEdicion6;
        // The clock function reads m_ahora through this on each call, so later changes reach
        // screens that are already open. TearDown has to remove it before the fixture is
        // destroyed.
        terminal::fijarReloj([this] { return m_ahora; });
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        // Empty values remove what another test may have stored under these keys, for example a
        // fingerprint mode in BATCH_CAM.
        for (const char* k : {"BATCH_CAM", "NDIGTAR", "ETESPERA", "PER_CHKBJ", "IR_NOVALIT", "TURNO_POR", "PER_COMSE"})
            ConfigEmpresa().Grabar(QString::fromLatin1(k), QString());
        // Times are written as hour times 100 plus minutes: 700 to 1000 is 7:00 to 10:00. The
        // three windows do not overlap, so a time belongs to one meal at most.
        const char* ventanas[][2] = {{"DES_INI", "700"}, {"DES_FIN", "1000"}, {"COM_INI", "1300"},
                                     {"COM_FIN", "1600"}, {"CEN_INI", "1900"}, {"CEN_FIN", "2300"}};
        for (const auto& v : ventanas) ConfigEmpresa().Grabar(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]));
        ConfigEmpresa().Leer();
        // The shift starts at 8:00, and late minutes count from there: an entry at 8:20 is 20
        // minutes late.
        turno(1, QStringLiteral("800|1800|1300|1400"));
        SimLectorHuellas::reiniciar();
    }
    // Undoes the global changes before the base class cleans up. The document opener and the clock
    // may hold references to a test's local variables or to this fixture, so neither may outlive
    // the test.
    void TearDown() override
    {
        SimLectorHuellas::reiniciar();
        PRO_LECTRJ_DISE::setAbreDocumento({});
        terminal::fijarReloj({});
        Insta::swEmpresa = m_edicion;
        DevicesTest::TearDown();
    }
    // Makes one complete reading: the clock is set first because the Return key starts the
    // processing, which takes its time from the clock. Clearing the box keeps digits of an earlier
    // reading out of the number.
    template <class W>
    void leer(W& w, const QString& entrada, int hh, int mm)
    {
        m_ahora = QDateTime(kDisHoy, QTime(hh, mm));
        w.stxtEmpleado->clear();
        QTest::keyClicks(w.stxtEmpleado, entrada);
        QTest::keyClick(w.stxtEmpleado, Qt::Key_Return);
    }
    // Puts the first cols columns of the grid into one string, with cells split by | and rows by "
    // / ", so that content and row order are compared in one step. Rows and columns count from 1;
    // an empty grid gives an empty string.
    static QString filas(nGrid* g, int cols)
    {
        QStringList l;
        for (long r = 1; r <= g->Rows(); ++r) {
            QStringList c;
            for (int k = 1; k <= cols; ++k) c << g->TextMatrix(r, k).toString();
            l << c.join(QLatin1Char('|'));
        }
        return l.join(QStringLiteral(" / "));
    }
    QDateTime m_ahora = QDateTime(kDisHoy, QTime(7, 0));
    int m_edicion = 0;
};

// Active employees born in this month up to today, earliest first; today's blink; later days,
// other months and inactive people are left out; the position falls back to the employee's
// own text, else to "No tiene puesto asignado".
TEST_P(TerminalDisenada, Cumpleanos)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC) VALUES (7, 'SUPERVISOR')"));
    // The extra field holds further column assignments separated by semicolons; an empty one adds
    // none.
    struct Emp {
        long n;
        const char* nacimiento;
        const char* extra;
    };
    // With today as 10 March, 10 has its birthday today, 12 tomorrow and 13 next month. Employee
    // 11 has both a catalog position and a text of its own, and the text wins; 14 has neither.
    // Employee 15 would fit by date but is made inactive below.
    const Emp emps[] = {{10, "1990-03-10", "NPUESTO_NO=7"},
                        {11, "1985-03-02", "NPUESTO_NO=7;NPUESTO_DESC='JEFE DE LINEA'"},
                        {12, "1999-03-11", ""},
                        {13, "1999-04-10", ""},
                        {14, "1980-03-05", ""},
                        {15, "1981-03-01", ""}};
    for (const Emp& e : emps)
        empleado(e.n, 1,
                 QStringLiteral("NFNACIMIENTO=") + Sql::sqlDate(QDate::fromString(QString::fromLatin1(e.nacimiento), Qt::ISODate))
                     + (*e.extra ? QStringLiteral(";") + QString::fromLatin1(e.extra) : QString()));
    // The slash inside the stored name is shown as a space, so this card reads ROSA MAR.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'ROSA/MAR' WHERE NTRAB = 14"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = ") + Sql::SqlTrue(false) + QStringLiteral(" WHERE NTRAB = 15"));
    PRO_LECTRJ_DISE w;
    FechaFoto& l = *w.cara->FechaFoto1;
    // An assertion that stops the test, because the loop below reads cards 1 to 3 through
    // pointers.
    ASSERT_EQ(l.rows(), 3);
    const QString mes = RutinasAsistencia::Mes2Str(3, 0);
    struct Tarjeta {
        const char* nombre;
        const char* puesto;
        int dia;
        bool parpadea;
    };
    // The order is by day of the month, 2, 5, 10, and not by employee number or year of birth.
    const Tarjeta esperadas[] = {{"PEREZ LOPEZ JUAN", "JEFE DE LINEA", 2, false},
                                 {"ROSA MAR", "No tiene puesto asignado", 5, false},
                                 {"PEREZ LOPEZ JUAN", "SUPERVISOR", 10, true}};
    for (int i = 0; i < 3; ++i) {
        Foto* t = l.tarjeta(i + 1);
        EXPECT_EQ(t->CapNombre(), QString::fromLatin1(esperadas[i].nombre)) << i;
        EXPECT_EQ(t->CapPuesto(), QString::fromLatin1(esperadas[i].puesto)) << i;
        EXPECT_EQ(t->CapFechaNac(), QString::number(esperadas[i].dia) + QStringLiteral(" de ") + mes) << i;
        EXPECT_EQ(t->Parpadea(), esperadas[i].parpadea) << i;
    }
    // The screen itself is never shown, so isVisible() would be false for everything;
    // isVisibleTo(&w) tells whether the label would appear together with its screen.
    EXPECT_TRUE(w.cara->lblCumple->isVisibleTo(&w));
}

// Nobody's birthday so far this month: the list and its label stay hidden, also after a pass.
TEST_P(TerminalDisenada, SinCumpleanosNadaVisible)
{
    // Born on the 20th while the clock stands at the 10th: the right month, but the day is still
    // to come.
    empleado(10, 1, QStringLiteral("NFNACIMIENTO=") + Sql::sqlDate(QDate(1990, 3, 20)));
    PRO_LECTRJ_DISE w;
    EXPECT_EQ(w.cara->FechaFoto1->rows(), 0);
    EXPECT_FALSE(w.cara->FechaFoto1->isVisibleTo(&w));
    EXPECT_FALSE(w.cara->lblCumple->isVisibleTo(&w));
    leer(w, QStringLiteral("10"), 7, 55);
    EXPECT_TRUE(w.cara->Ventana->isVisibleTo(&w));
    // The clock moves on by a minute before the handler is called by hand, so the display time of
    // the pass is over and its panel closes. Returning to idle must not bring up the empty
    // birthday list.
    m_ahora = m_ahora.addSecs(60);
    w.tmr3sec_Timer();
    EXPECT_FALSE(w.cara->Ventana->isVisibleTo(&w));
    EXPECT_FALSE(w.cara->FechaFoto1->isVisibleTo(&w));
    EXPECT_FALSE(w.cara->lblCumple->isVisibleTo(&w));
}

// Punches are stored as at the standard screen; late entries go to the list, most minutes
// first; a stored final exit is never replaced and nothing is written; CHKEJECUTA opens after
// a stored punch only.
TEST_P(TerminalDisenada, RelojDisenado)
{
    empleado(10, 1);
    empleado(11, 1);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'ANA/RUIZ' WHERE NTRAB = 11"));
    empleado(12, 1);
    // An earlier late arrival today is listed at opening.
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1, REG_TURNO) VALUES (")
         + Sql::sqlDate(kDisHoy) + QStringLiteral(", 12, 8051, 1)"));
    RutinasAsistencia::RegisterPut(QStringLiteral("CHKEJECUTA"), QStringLiteral("/srv/avisos/hoy.pdf"));
    QStringList abiertos;
    // Replaces the opening of documents by a recorder, so the test can count the calls and no
    // program is started.
    PRO_LECTRJ_DISE::setAbreDocumento([&](const QString& d) { abiertos << d; });
    PRO_LECTRJ_DISE w;
    // The stored 8051 stands for 8:05 with a further digit 1, which is 5 minutes after the start
    // of the shift at 8:00.
    EXPECT_EQ(filas(w.cara->nGrid1, 2), QStringLiteral("PEREZ LOPEZ JUAN|5"));
    leer(w, QStringLiteral("10"), 8, 20);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(w.cara->nText1->text(), QStringLiteral("10"));
    EXPECT_FALSE(w.cara->FechaFoto1->isVisibleTo(&w));
    leer(w, QStringLiteral("11"), 8, 10);
    // The new rows are sorted in rather than appended: 20 and 10 minutes go above the 5 that was
    // listed at opening.
    EXPECT_EQ(filas(w.cara->nGrid1, 2), QStringLiteral("PEREZ LOPEZ JUAN|20 / ANA RUIZ|10 / PEREZ LOPEZ JUAN|5"));
    EXPECT_EQ(abiertos.size(), 2);
    // 8:20 is stored as 820 times 10 plus 1, so 8201.
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 10")), 8201);

    // Writes the final exit straight into the day row, so that the punch at 18:30 finds it already
    // taken. A replaced value would read 18301 instead of 18001.
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_SALIDA2 = 18001 WHERE REG_EMPCVE = 10"));
    // Counted before the refused punch, since the two accepted ones may already have left audit
    // rows.
    const long auditorias = contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"));
    leer(w, QStringLiteral("10"), 18, 30);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("NO SE PERMITEN MÁS REGISTROS EN ESTE TURNO"));
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_SALIDA2 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 10")), 18001);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), auditorias);
    EXPECT_EQ(abiertos.size(), 2);
}

// Adds two employees who have both clocked in today at 7:58. The canteen refuses a person without
// a day row, so the meal tests depend on these entries.
class TerminalDisenadaComedor : public TerminalDisenada {
protected:
    void SetUp() override
    {
        TerminalDisenada::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        empleado(123, 1);
        empleado(124, 1);
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'ANA/RUIZ' WHERE NTRAB = 124"));
        for (int e : {123, 124})
            exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (")
                 + Sql::sqlDate(kDisHoy) + QStringLiteral(", ") + QString::number(e) + QStringLiteral(", 7581)"));
    }
    // Adds up the three meal columns over all day rows; a test can thus see that a refused meal
    // was not stored for anybody.
    long comidas() { return contar(QStringLiteral("SELECT SUM(REG_COM1 + REG_COM2 + REG_COM3) FROM [REGISTRO MOVIMIENTOS]")); }
};

// The list opens with today's canteen audit rows, latest first and at most 30; a meal adds
// its row at the top; a new day empties the list. A changed meal window applies at once.
TEST_P(TerminalDisenadaComedor, UltimosConsumos)
{
    // Creates 32 rows from 6:00 to 6:31, the odd ones for 123 and the even ones for 124. With 30
    // kept, the newest is 6:31 for 123 and the last is 6:02; 6:00 and 6:01 drop out.
    for (int i = 0; i < 32; ++i)
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (AUD_EMPCVE, AUD_FECHA, AUD_TIPOMOV, AUD_FECHAPROC) VALUES (")
             + (i % 2 ? QStringLiteral("123, ") : QStringLiteral("124, "))
             + Sql::sqlDateTime(QDateTime(kDisHoy, QTime(6, 0).addSecs(60 * i))) + QStringLiteral(", 2, ")
             + Sql::sqlDate(kDisHoy) + QLatin1Char(')'));
    // Yesterday's row must stay out of the list even though it belongs to a known employee.
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (AUD_EMPCVE, AUD_FECHA, AUD_TIPOMOV, AUD_FECHAPROC) VALUES (123, ")
         + Sql::sqlDateTime(QDateTime(kDisHoy.addDays(-1), QTime(23, 0))) + QStringLiteral(", 2, ")
         + Sql::sqlDate(kDisHoy.addDays(-1)) + QLatin1Char(')'));
    PRO_LECTRJ_DISECOM w;
    nGrid* g = w.cara->nGrid1;
    ASSERT_EQ(g->Rows(), 30);
    EXPECT_EQ(g->TextMatrix(1, 3).toString(), QStringLiteral("2026/03/10 06:31:00"));
    EXPECT_EQ(g->TextMatrix(1, 2).toString(), QStringLiteral("PEREZ LOPEZ JUAN"));
    EXPECT_EQ(g->TextMatrix(30, 3).toString(), QStringLiteral("2026/03/10 06:02:00"));

    // 8:15 is lunch time from now on.
    ConfigEmpresa().Grabar(QStringLiteral("DES_FIN"), QStringLiteral("730"));
    // Breakfast now ends at 7:30 and lunch runs from 8:00 to 16:00, so 8:15 changes from breakfast
    // to lunch. The screen is already open, which shows that it does not keep the windows it
    // started with.
    ConfigEmpresa().Grabar(QStringLiteral("COM_INI"), QStringLiteral("800"));
    leer(w, QStringLiteral("124"), 8, 15);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
    EXPECT_EQ(filas(g, 4).section(QStringLiteral(" / "), 0, 0), QStringLiteral("124|ANA RUIZ|2026/03/10 08:15:00|1"));
    // The limit of 30 applies to the rows loaded at opening; a new meal makes it 31 and pushes
    // none out.
    EXPECT_EQ(g->Rows(), 31);
    EXPECT_EQ(contar(QStringLiteral("SELECT AUD_HORA FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = 124 AND AUD_FECHA = ")
                     + Sql::sqlDateTime(QDateTime(kDisHoy, QTime(8, 15)))),
              2)
        << "the changed windows apply to the next reading";

    // Five seconds past midnight is enough: the one-second handler notices the new date without a
    // reading.
    m_ahora = QDateTime(kDisHoy.addDays(1), QTime(0, 0, 5));
    w.tmrSec_Timer();
    EXPECT_EQ(g->Rows(), 0);
}

// No day row: the designed wording; the repeat message in its own size.
TEST_P(TerminalDisenadaComedor, TextosPropios)
{
    // Takes away the entry that SetUp stored, so 124 counts as not having come to work.
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 124"));
    PRO_LECTRJ_DISECOM w;
    leer(w, QStringLiteral("124"), 14, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("NO REGISTRÓ SU ENTRADA A LA EMPRESA"));
    EXPECT_EQ(w.slblMensaje->font().pointSize(), 29);
    leer(w, QStringLiteral("123"), 14, 0);
    // Still inside the lunch window one minute later, so this second reading is refused and the
    // sum of meals stays at 1.
    leer(w, QStringLiteral("123"), 14, 1);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ESTÁ TRATANDO DE REGISTRAR UNA COMIDA DOS VECES"));
    EXPECT_EQ(w.slblMensaje->font().pointSize(), 28);
    EXPECT_EQ(comidas(), 1);
}

// Typed numbers with fingerprints (mode 2): the finger must be the employee's, or nothing is
// stored. Mode 3 finds the person by the finger; an attendance-only person is no employee.
TEST_P(TerminalDisenadaComedor, HuellaDelEmpleado)
{
    // SetUp only resets the simulated reader; a test that uses fingers has to connect it.
    SimLectorHuellas::conectar();
    // Only 123 gets a template. Employee 124 stays without one, which gives the separate message
    // for missing fingerprints.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET FIRD = '") + SimLectorHuellas::plantillaDe(QStringLiteral("juan"))
         + QStringLiteral("' WHERE NTRAB = 123"));
    ConfigEmpresa().Grabar(QStringLiteral("BATCH_CAM"), QStringLiteral("2"));
    {
        // The inner block destroys this screen before the mode changes, so only one screen at a
        // time uses the reader.
        PRO_LECTRJ_DISECOM w;
        SimLectorHuellas::presentarDedo(QStringLiteral("ana"));
        leer(w, QStringLiteral("123"), 14, 0);
        EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("Huella digital no identificada"));
        EXPECT_EQ(comidas(), 0) << "someone else's finger takes no meal";
        leer(w, QStringLiteral("124"), 14, 1);
        EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("No hay huellas digitales registradas para este empleado"));
        SimLectorHuellas::presentarDedo(QStringLiteral("juan"));
        leer(w, QStringLiteral("123"), 14, 2);
        EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
        EXPECT_EQ(comidas(), 1);
    }
    ConfigEmpresa().Grabar(QStringLiteral("BATCH_CAM"), QStringLiteral("3"));
    exec(QStringLiteral("INSERT INTO [Catalogo Empleados Asistencia] (EmpCve, EmpNombre, EmpActivo, EmpTerminal, FIRD, FIRI) "
                        "VALUES (9001, 'VISITA', ")
         + Sql::SqlTrue() + QStringLiteral(", 0, '") + SimLectorHuellas::plantillaDe(QStringLiteral("visita")) + QStringLiteral("', '')"));
    PRO_LECTRJ_DISECOM w;
    // The finger is presented twice because one pass takes two captures: one for the search among
    // employees, one for the search among attendance-only people.
    SimLectorHuellas::presentarDedo(QStringLiteral("visita"));
    SimLectorHuellas::presentarDedo(QStringLiteral("visita"));
    w.tmrSec_Timer();
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("NO EXISTE EL EMPLEADO"));
    SimLectorHuellas::presentarDedo(QStringLiteral("juan"));
    // 20:00 lies in the dinner window. Lunch was taken at 14:02, so another reading at that hour
    // would be refused as a repeat.
    m_ahora = QDateTime(kDisHoy, QTime(20, 0));
    w.tmr3sec_Timer(); // back to idle: a finger starts a reading only then
    w.tmrSec_Timer();
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("COMIDA REGISTRADA"));
    EXPECT_EQ(comidas(), 2);
}

// The notice paths: a missing file changes nothing; saving stores both boxes (an empty one
// clears its setting); a resize shows the stored paths again.
TEST_P(TerminalDisenada, AvisosDelDiseno)
{
    const QString pic = archivo(QStringLiteral("aviso.jpg")), rtf = archivo(QStringLiteral("aviso.rtf"));
    // A real picture file is needed here, as the test later checks that the loaded pixmap is not
    // null.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(pic, "JPG"));
    {
        // The block closes the file, so the text is written out before the designer reads it.
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 Junta general\\par viernes}");
    }
    RutinasAsistencia::RegisterPut(QStringLiteral("DCH_PIC"), pic);
    PRO_DISENO d;
    EXPECT_EQ(d.nText1->Text().toString(), pic);
    EXPECT_FALSE(d.Image1->pixmap().isNull());
    EXPECT_FALSE(d.nButton1->isEnabled());
    d.nText2->setText(archivo(QStringLiteral("falta.rtf")));
    // Setting the text from code does not leave the field as a user would, so the validation is
    // called directly. A path without a file leaves both the preview and the save button as they
    // were.
    d.nText2_Validar();
    EXPECT_FALSE(d.nButton1->isEnabled());
    EXPECT_EQ(d.RichTextBox1->toPlainText(), QString());
    d.nText2->setText(rtf);
    d.nText2_Validar();
    EXPECT_TRUE(d.nButton1->isEnabled());
    EXPECT_EQ(d.RichTextBox1->toPlainText(), QStringLiteral("Junta general\nviernes"));
    d.Form_Resize();
    EXPECT_EQ(d.nText2->Text().toString(), QString()) << "an unsaved choice gives way to the stored path";
    d.nText2->setText(rtf);
    // Emptying the picture box and saving has to clear the stored path. No validation runs for
    // this box, so the button takes what both boxes hold at that moment.
    d.nText1->setText(QString());
    d.nButton1_Click();
    EXPECT_FALSE(d.nButton1->isEnabled());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("DCH_TEXT")), rtf);
    // Trimmed, so that an empty setting read back as blanks still counts as empty.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("DCH_PIC")).trimmed(), QString());

    // The designed screens show the saved notice; the picture no longer.
    PRO_LECTRJ_DISE w;
    EXPECT_EQ(w.cara->RichTextBox1->toPlainText(), QStringLiteral("Junta general\nviernes"));
    EXPECT_TRUE(w.cara->Image1->pixmap().isNull());
}

// The program ids of edition 6 open the designed screens; other editions the standard ones.
TEST_P(TerminalDisenada, PantallasPorEdicion)
{
    struct Caso {
        int edicion;
        const char* id;
        const char* objeto;
    };
    // The same id leads to different screens depending on the edition. The spelling with a double
    // T is an id of its own and opens the same clock screen.
    const Caso casos[] = {{Insta::kEdicion6, "PRO_LECTRJ", "PRO_LECTRJ_DISE"},
                          {Insta::kEdicion6, "PRO_LECCOM", "PRO_LECTRJ_DISECOM"},
                          {Insta::kEdicion6, "PRO_LECTRJ_DISE", "PRO_LECTRJ_DISE"},
                          {Insta::kEdicion6, "PRO_LECTTRJ_DISE", "PRO_LECTRJ_DISE"},
                          {Insta::kEdicion2, "PRO_LECTRJ", "PRO_LECTRJ"},
                          {Insta::kEdicion2, "PRO_LECCOM", "PRO_LECCOM"}};
    for (const Caso& c : casos) {
        // Set before the lookup, since the edition decides what is found or created; TearDown
        // restores the earlier one.
        Insta::swEmpresa = c.edicion;
        const mEngine::Programa* p = mEngine::Buscar(QString::fromLatin1(c.id));
        ASSERT_TRUE(p) << c.id;
        // crear() hands over a raw pointer, so the smart pointer deletes each screen before the
        // next one is made.
        std::unique_ptr<QWidget> w(p->crear());
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.objeto)) << c.id << " " << c.edicion;
    }
}

} // namespace

// Tests written with TEST_P run only once their suite is instantiated; a new fixture class needs a
// line of its own here.
KV_DB_TEST_SUITE(TerminalDisenada);
KV_DB_TEST_SUITE(TerminalDisenadaComedor);

namespace {

// Handles sit around the selected element; dragging moves it; a handle moves only its edges.
TEST(DisenadorPantalla, ManijasYMovimiento)
{
    PRO_DISENADOR d;
    const char* primeros[] = {"Izquierda", "Son borde", "Arial"};
    // The initial values sit in the odd boxes 1, 3 and 5.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.txtPropiedad[2 * i + 1]->Text().toString(), QString::fromLatin1(primeros[i]));
    QLabel* img = d.Command1_Click();
    EXPECT_EQ(img->pos(), QPoint(ui::px(1000), 0));
    img->setGeometry(100, 100, 60, 40);
    d.presiona(img, {5, 5});
    const int w = PRO_DISENADOR::kManija;
    // Clockwise from the top left corner, for an element at 100,100 of 60 by 40. The handles lie
    // outside and touch its edges: the left ones start one handle width before 100, and the middle
    // ones are centred on x 130 or y 120.
    const QPoint sitios[8] = {{100 - w, 100 - w}, {130 - w / 2, 100 - w}, {160, 100 - w}, {160, 120 - w / 2},
                              {160, 140},         {130 - w / 2, 140},     {100 - w, 140}, {100 - w, 120 - w / 2}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(d.Picture1[i]->pos(), sitios[i]) << i;
        EXPECT_TRUE(d.Picture1[i]->isVisibleTo(&d));
    }
    // Positions are relative to the element and count from the point where it was grabbed: 15 - 5
    // = 10 to the right and 25 - 5 = 20 down.
    d.mueve(img, {15, 25});
    EXPECT_EQ(img->geometry(), QRect(110, 120, 60, 40));
    EXPECT_FALSE(d.Picture1[0]->isVisibleTo(&d)) << "handles hide while dragging";
    d.suelta(img);
    EXPECT_TRUE(d.Picture1[0]->isVisibleTo(&d));
    struct Caso {
        int manija, dx, dy;
        QRect r;
    };
    // Each case starts from the result of the one before, so the order matters. Handle 4 adds 10
    // and 20 to the size. Handle 0 moves left and top by -10 and 5, so 70 by 60 becomes 80 by 55
    // and the opposite corner stays. Handle 1 ignores the 30 sideways, and handle 7 ignores the 50
    // down.
    const Caso casos[] = {{4, 10, 20, {110, 120, 70, 60}}, {0, -10, 5, {100, 125, 80, 55}},
                          {1, 30, -5, {100, 120, 80, 60}}, {7, 20, 50, {120, 120, 60, 60}}};
    for (const Caso& c : casos) {
        QLabel* m = d.Picture1[c.manija];
        d.presiona(m, {1, 1});
        d.mueve(m, {1 + c.dx, 1 + c.dy});
        d.suelta(m);
        EXPECT_EQ(img->geometry(), c.r) << c.manija;
    }
}

} // namespace
