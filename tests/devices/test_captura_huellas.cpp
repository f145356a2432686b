// Fingerprint enrolment on a ZK clock and the report of employees not enrolled on a clock.
#include "DevicesFixture.h"
#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "devices/ClockSdks.h"
#include "devices/REP_EMPSINHUELLA.h"
#include "devices/VA_ALTA.h"
#include "devices/cConsolaRelojes.h"
#include "devices/cEmpleadosSinHuella.h"

#include <QApplication>
#include <QTimer>

using namespace kvtest;
using namespace kv::devices;

namespace {
class AltaHuellas : public DevicesTest {
protected:
    // Stands in for the event a ZK clock sends when an enrolment ends. It goes through the shared
    // driver object, so it reaches the window that is enrolling. Error 0 means success.
    void finDeEnrolamiento(int error) { ClockSdks::zk().onEnrollEnd(error, 1); }
    // Fills the form as a user would and calls the button's handler directly, so a disabled button
    // does not stop it. The privilege is given as the position in the list, counted from 1.
    void registrar(VA_ALTA& w, const QVariant& emp, const QString& nombre, const QVariant& huella, int tipo = 1)
    {
        w.nText1->setText(emp);
        w.nText2->setText(nombre);
        w.nText3->setText(huella);
        w.nText4->setListIndex(tipo);
        w.Command1_Click(0);
    }
};
} // namespace

TEST_P(AltaHuellas, AClockThatDoesNotAnswerShowsNoWindow)
{
    // No simulated clock has this address. Doit has to give up before it opens its window, since
    // nobody in the test would close it.
    EXPECT_FALSE(VA_ALTA::Doit(QStringLiteral("10.9.9.9"), QStringLiteral("Puerta"), false));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().at(0), QStringLiteral("No se pudo conectar con el reloj. Por favor verifique."));
}

TEST_P(AltaHuellas, RegistersTheUserAndEnrolsTheChosenFinger)
{
    auto c = SimClockNet::add(QStringLiteral("10.5.0.1"));
    empleado(5, 1);
    VA_ALTA w(false);
    ASSERT_TRUE(w.conectar(QStringLiteral("10.5.0.1"), QStringLiteral("Puerta")));
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Alta de huellas  Estatus: Conectado "));
    EXPECT_EQ(w.Label3->Caption(), QStringLiteral("Terminal: Puerta"));
    EXPECT_EQ(w.nText4->ListCount(), 4);
    // The catalogue stores the parts of a name separated by slashes; this returns them joined by
    // blanks.
    EXPECT_EQ(cAltaHuellas::nombreEmpleado(5), QStringLiteral("PEREZ LOPEZ JUAN"));

    // Checks before the clock is called, in order.
    registrar(w, 0, QStringLiteral("JUAN"), 1);
    registrar(w, 5, QStringLiteral("  "), 1);
    registrar(w, 5, QStringLiteral("JUAN"), 0);
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("Debe indicar el número de empleado"),
                                              QStringLiteral("Debe indicar el nombre de empleado."),
                                              QStringLiteral("Debe indicar el número de huella a registrar")}));
    EXPECT_TRUE(c->users.isEmpty());
    boxes().clear();

    // Grabador is the third entry and goes as privilege 3.
    registrar(w, 5, QStringLiteral("JUAN"), 1, 3);
    ASSERT_TRUE(c->users.contains(5));
    EXPECT_EQ(c->users[5].name, QStringLiteral("JUAN"));
    EXPECT_EQ(c->users[5].privilege, 3);
    EXPECT_TRUE(w.alta().enrolando());
    EXPECT_FALSE(w.Label4->isHidden());
    // While a finger is awaited no second registration can be started, and the other button
    // changes from leaving to cancelling. The same handler, Command1_Click(1), therefore does
    // different things depending on whether an enrolment is open.
    EXPECT_FALSE(w.Command1[0]->isEnabled());
    EXPECT_EQ(w.Command1[1]->Caption(), QStringLiteral("Cancelar"));

    // The end event alone brings the window back to idle; no click is needed.
    finDeEnrolamiento(0);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La huella se registro exitosamente.")});
    EXPECT_TRUE(w.Command1[0]->isEnabled());
    EXPECT_EQ(w.Command1[1]->Caption(), QStringLiteral("Salir"));
    EXPECT_TRUE(c->users.contains(5));

    // Closing returns the clock to identification and ends the connection.
    w.Command1_Click(1);
    EXPECT_FALSE(c->connected);
}

TEST_P(AltaHuellas, FingerNumbersGoOneLowerAndAHeldFingerIsRefused)
{
    auto c = SimClockNet::add(QStringLiteral("10.5.0.2"));
    c->users[5].id = 5;
    // The form counts fingers from 1 to 10, the clock from 0 to 9, and the simulated clock keeps
    // index n in slot n + 1. Finger 1 on the form is thus index 0 in slot 1, and finger 10 is
    // index 9 in slot 10.
    c->users[5].zk[1] = QStringLiteral("dedo0");  // finger index 0
    c->users[5].zk[10] = QStringLiteral("dedo9"); // finger index 9
    VA_ALTA w(false);
    ASSERT_TRUE(w.conectar(QStringLiteral("10.5.0.2"), QStringLiteral("R")));
    // Both ends of the range are tried because a missing subtraction would show there: finger 1
    // would be looked up as index 1, which is free, and the held template would not be noticed.
    for (int dedo : {1, 10}) {
        boxes().clear();
        registrar(w, 5, QStringLiteral("JUAN"), dedo);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Al parecer ya existe ese número de huella registrada.")}) << dedo;
        EXPECT_TRUE(w.Command1[0]->isEnabled());
    }
    EXPECT_TRUE(c->users.contains(5)); // still registered
    boxes().clear();
    // Finger 2 becomes index 1, whose slot is empty, so the enrolment starts although the user
    // already has other fingers.
    registrar(w, 5, QStringLiteral("JUAN"), 2);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    EXPECT_TRUE(w.alta().enrolando());
}

TEST_P(AltaHuellas, AFailedEnrolmentRemovesOnlyAUserItCreated)
{
    auto c = SimClockNet::add(QStringLiteral("10.5.0.3"));
    c->users[5].id = 5;
    c->users[5].zk[1] = QStringLiteral("dedo0");
    VA_ALTA w(false);
    ASSERT_TRUE(w.conectar(QStringLiteral("10.5.0.3"), QStringLiteral("R")));

    // User 6 is not on the clock before this call, so the registration creates it and the failure
    // has to take it away again; otherwise a user without any finger would remain.
    registrar(w, 6, QStringLiteral("NUEVO"), 1);
    ASSERT_TRUE(c->users.contains(6));
    finDeEnrolamiento(3);
    EXPECT_FALSE(c->users.contains(6));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Ocurrió un error o se canceló el proceso de registrar la huella."));
    EXPECT_EQ(w.Command1[1]->Caption(), QStringLiteral("Salir"));

    // A second finger of a user already on the clock: the user and its first finger stay.
    registrar(w, 5, QStringLiteral("JUAN"), 2);
    // Removing the user here would also lose the finger enrolled earlier. The window must remember
    // whether it created the user, and not just delete on every error.
    finDeEnrolamiento(5);
    ASSERT_TRUE(c->users.contains(5));
    EXPECT_EQ(c->users[5].zk[1], QStringLiteral("dedo0"));
}

TEST_P(AltaHuellas, CancelRestoresTheIdleStateAtOnce)
{
    SimClockNet::add(QStringLiteral("10.5.0.4"));
    VA_ALTA w(false);
    ASSERT_TRUE(w.conectar(QStringLiteral("10.5.0.4"), QStringLiteral("R")));
    registrar(w, 8, QStringLiteral("ANA"), 1);
    ASSERT_EQ(w.Command1[1]->Caption(), QStringLiteral("Cancelar"));
    // No end event is sent after this click, so the idle state has to come from the cancel itself
    // and not wait for the clock to answer.
    w.Command1_Click(1);
    EXPECT_FALSE(w.alta().enrolando());
    // This window was never shown, so isVisible would be false in any case. isHidden tells whether
    // the label itself was hidden.
    EXPECT_TRUE(w.Label4->isHidden());
    EXPECT_TRUE(w.Command1[0]->isEnabled());
    EXPECT_EQ(w.Command1[1]->Caption(), QStringLiteral("Salir"));
    EXPECT_TRUE(w.alta().zk.m_bConectado); // the window stays open
}

TEST_P(AltaHuellas, MultimediaClockPrivileges)
{
    auto c = SimClockNet::add(QStringLiteral("10.5.0.5"));
    VA_ALTA w(true);
    ASSERT_TRUE(w.conectar(QStringLiteral("10.5.0.5"), QStringLiteral("F")));
    EXPECT_EQ(w.nText4->ListCount(), 2);
    // On a multimedia clock the list has two entries and the position is not the privilege: entry
    // 1 goes as 0 and entry 2 as 2. On the other clocks the position is sent as it is, 1 as 1 and
    // 4 as 4.
    registrar(w, 1, QStringLiteral("A"), 1, 1);
    registrar(w, 2, QStringLiteral("B"), 1, 2);
    EXPECT_EQ(c->users[1].privilege, 0);
    EXPECT_EQ(c->users[2].privilege, 2);
    EXPECT_EQ(cAltaHuellas::privilegio(1, false), 1);
    EXPECT_EQ(cAltaHuellas::privilegio(4, false), 4);
}

KV_DB_TEST_SUITE(AltaHuellas);

namespace {
class SinHuella : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to stop by itself
        // before it touches the database.
        if (IsSkipped()) return;
        // Entry e - 1 belongs to employee e. Employee 2 has another cost centre and department, 3
        // another payroll type and 4 is inactive, so each filter or order below changes the result
        // visibly.
        const char* datos[] = {"NNOM='BUENO/ALBA/ANA'", "NNOM='ZETA/ROCA/LUIS', NCCTO=3, NDEP=12", "NNOM='CRUZ/MAR/EVA', NNOMI=2",
                               "NNOM='DIAZ/SOL/IVAN', NVIGENTE=0", "NNOM='ARCE/PAZ/OLGA'"};
        for (int e = 1; e <= 5; ++e) {
            empleado(e, 1);
            exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET ") + QString::fromUtf8(datos[e - 1])
                 + QStringLiteral(" WHERE NTRAB = ") + QString::number(e));
        }
        // Printed text is collected instead of shown. Each preview first empties the buffer, so it
        // holds the last print only.
        sPrinter::setPreviewHandler([this](sPrinter& p) {
            impreso.clear();
            for (int i = 0; i < p.Paginas(); ++i) impreso += p.TextoPagina(i).join(QLatin1Char('\n'));
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture and must be removed before the fixture is destroyed.
        // The user's payroll filter is global as well and would reach later tests.
        sPrinter::setPreviewHandler({});
        Usuario().swNominaFiltro = false;
        Usuario().NOMINA_FILTRO.clear();
        DevicesTest::TearDown();
    }
    // By default the clock holds users 1 and 3. Element 0 of the list is not a user, hence the
    // count of size - 1, and an entry may carry a name after its number, as "3 Eva" does.
    QStringList reporte(EmpleadosSinHuella::Filtros f, const QVector<QString>& usuarios = {QString(), QStringLiteral("1"), QStringLiteral("3 Eva")})
    {
        bool ok = false;
        const QStringList r = EmpleadosSinHuella::Reporte(usuarios, qint32(usuarios.size() - 1), f, ok);
        EXPECT_TRUE(ok);
        return r;
    }
    // Reduces each row to its second field: "1 03 12|2|ZETA ROCA LUIS" gives "2".
    static QStringList numeros(const QStringList& r)
    {
        QStringList out;
        for (const QString& t : r) out << t.section(QLatin1Char('|'), 1, 1);
        return out;
    }
    QString impreso;
};
} // namespace

TEST_P(SinHuella, ListsEmployeesNotOnTheClockWithTheirFilters)
{
    EmpleadosSinHuella::Filtros f;
    const QStringList r = reporte(f);
    // Of the five, 1 and 3 are on the clock and 4 is inactive, which leaves 2 and 5 in order of
    // number. The first field holds payroll type, cost centre and department, the last two padded
    // to two digits.
    EXPECT_EQ(r, (QStringList{QStringLiteral("1 03 12|2|ZETA ROCA LUIS"), QStringLiteral("1 01 01|5|ARCE PAZ OLGA")}));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ORDEN")), QStringLiteral("1"));

    // In the third order, 5 and 4 share type 1, centre 01 and department 01, so the name decides,
    // ARCE before DIAZ; 2 follows with centre 03. The range "4-2" is accepted backwards and covers
    // 2 to 4, of which 3 is on the clock.
    struct Caso {
        int orden, estatus;
        QString empleados;
        QStringList esperado;
    } casos[] = {
        {2, 1, QString(), {"5", "2"}},          // alphabetic
        {1, 3, QString(), {"2", "4", "5"}},     // "Todos": no active condition
        {1, 2, QString(), {"4"}},               // "Baja"
        {3, 3, QString(), {"5", "4", "2"}},     // payroll type, cost centre, department, name
        {1, 3, QStringLiteral("4-2"), {"2", "4"}},
    };
    for (const Caso& c : casos) {
        EmpleadosSinHuella::Filtros g;
        g.orden = c.orden;
        g.estatus = c.estatus;
        g.empleados = c.empleados;
        EXPECT_EQ(numeros(reporte(g)), c.esperado) << c.orden << "/" << c.estatus;
    }
    // Each report stores its order, so the value is that of the last case.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ORDEN")), QStringLiteral("1"));

    // The user's payroll filter applies as well.
    Usuario().swNominaFiltro = true;
    Usuario().NOMINA_FILTRO = QStringLiteral("2");
    EmpleadosSinHuella::Filtros g;
    // The clock has no users in this call, so only the payroll filter limits the list: employee 3
    // is the one with payroll type 2.
    EXPECT_TRUE(reporte(g, {QString()}).join(QString()).contains(QStringLiteral("|3|")));
    EXPECT_EQ(reporte(g, {QString()}).size(), 1);
}

TEST_P(SinHuella, ASelectionWithOtherCharactersIsRefused)
{
    EmpleadosSinHuella::Filtros f;
    f.cctos = QStringLiteral("1) OR (1=1");
    // Starts as true so that the false below must come from Reporte. The flag lets a caller tell a
    // refused selection from a list that is simply empty.
    bool ok = true;
    EXPECT_TRUE(EmpleadosSinHuella::Reporte({QString()}, 0, f, ok).isEmpty());
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes().prompts().size(), 1);
}

TEST_P(SinHuella, PrintsTheListWithATotalOnlyForTwoOrMore)
{
    EmpleadosSinHuella::Imprimir({QStringLiteral("1 03 12|2|ZETA ROCA LUIS"), QStringLiteral("1 01 01|5|ARCE PAZ OLGA")},
                                 QStringLiteral("ZK # 1/ Puerta"));
    EXPECT_TRUE(impreso.contains(QStringLiteral("Empleados sin captura de huella en el reloj ZK # 1/ Puerta")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("Nomi Cc Dp Empleado  Nombre")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("ZETA ROCA LUIS")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("Total 2 empleados.")));

    EmpleadosSinHuella::Imprimir({QStringLiteral("1 01 01|5|ARCE PAZ OLGA")}, QStringLiteral("R"));
    EXPECT_TRUE(impreso.contains(QStringLiteral("ARCE PAZ OLGA")));
    EXPECT_FALSE(impreso.contains(QStringLiteral("Total")));

    // An empty list never reaches the preview, so the handler does not empty the buffer; without
    // this line the previous print would still be there.
    impreso.clear();
    EmpleadosSinHuella::Imprimir({}, QStringLiteral("R"));
    EXPECT_TRUE(impreso.isEmpty());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No se encontró información a imprimir.")});
}

TEST_P(SinHuella, DialogCancelAndAccept)
{
    // The dialog opens with the order stored by the last report, while the status starts at 1.
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ORDEN"), QStringLiteral("2"));
    {
        REP_EMPSINHUELLA d({QString(), QStringLiteral("1")}, 1, QStringLiteral("ZK # 1/ Puerta"));
        d.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.txtDesglose->Text().toInt(), 2);
        EXPECT_EQ(d.nText2->Text().toInt(), 1);
        EXPECT_EQ(d.lblReloj->Caption(), QStringLiteral("ZK # 1/ Puerta"));
        d.nButton1_Click(1);
        EXPECT_TRUE(d.cancelado());
        EXPECT_TRUE(d.resultado().isEmpty());
    }
    REP_EMPSINHUELLA d({QString(), QStringLiteral("1")}, 1, QStringLiteral("R"));
    d.nText2->setText(3);
    d.stxt[2]->setText(QStringLiteral("1-4"));
    // Status 3 brings in the inactive employee 4, and the range 1-4 minus user 1 on the clock
    // leaves 2, 3 and 4. The stored order 2 sorts them by name: CRUZ, DIAZ, ZETA.
    d.nButton1_Click(0);
    EXPECT_FALSE(d.cancelado());
    EXPECT_EQ(numeros(d.resultado()), (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2")}));
}

TEST_P(SinHuella, ConsoleCommandOnAZkClock)
{
    auto c = SimClockNet::add(QStringLiteral("10.6.0.1"));
    for (qint64 id : {1, 2, 3}) c->users[id].id = id;
    reloj(1, 5, QStringLiteral("Puerta"), datosRed(QStringLiteral("10.6.0.1"), false));
    cConsolaRelojes consola;
    consola.CargarRelojes();
    ASSERT_TRUE(consola.conectarComando(1));
    // Accept the dialog as soon as it shows.
    auto* timer = new QTimer;
    // The command waits in its dialog until somebody answers, so the timer is started before it
    // and fires while the dialog is open. It stops itself before the click so that the button is
    // pressed once.
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<REP_EMPSINHUELLA*>(w); d && d->isVisible()) {
                timer->stop();
                d->nButton1_Click(0);
            }
    });
    timer->start(10);
    EmpleadosSinHuella::GetEmpleadosSinHuella(consola, 1);
    delete timer;
    consola.desconectarComando();
    // Users 1 to 3 are read from the clock and 4 is inactive, so one employee is left, and a list
    // of one has no total.
    EXPECT_TRUE(impreso.contains(QStringLiteral("ARCE PAZ OLGA")));
    EXPECT_FALSE(impreso.contains(QStringLiteral("ZETA ROCA LUIS")));
    EXPECT_FALSE(impreso.contains(QStringLiteral("Total")));
}

KV_DB_TEST_SUITE(SinHuella);
