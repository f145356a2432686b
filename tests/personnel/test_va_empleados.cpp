// The employee window offscreen on both engines: reading an employee into it, the user's filter
// on every way the bar reaches an employee, the refused entries, the rest-day programming, the
// hour-balance grid and its adjustment, and the window chosen for the program id.
#include "SeleccionFixture.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/SimLectorHuellas.h"
#include "core/tConfigEmpresa.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/RutinasAsistenciaHoras.h"
#include "personnel/RegistroPersonnel.h"
#include "personnel/HuellaDigital.h"
#include "personnel/NOM_EMPLEADOS_LOCALIZA.h"
#include "personnel/VA_EMPLEADOS_CAMBIOHORARIO.h"
#include "personnel/cDescansosEmpleado.h"

#include <QDir>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

// Drives the employee window against a database seeded with four employees, 10 to 13. Each test
// changes rows or the shared company settings first and then calls abrir, because the window takes
// its start employee and its layout from them while it opens. From there a test moves the bar,
// types into boxes or calls handlers, and compares both the window and the stored rows. Questions
// and messages go through boxes(), where an answer has to be queued before the call that asks.
// Settings, hooks and registered programs are global, so what a test changes must be put back by
// TearDown or by the test itself.
class VentanaEmpleados : public kvtest::PersonalTest {
protected:
    // Runs before each test: the base opens the session and the database, then the shift mode and
    // the four employees are put in place. No window exists yet, so a test can still change rows
    // and settings before abrir.
    void SetUp() override
    {
        PersonalTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it is
        // checked here. Without this the inserts below would run on a connection that may not be
        // open.
        if (IsSkipped() || HasFatalFailure()) return;
        // "E" lets the employee's own rest days and shifts count; tests of the cost centre mode
        // set "C" before they open a window.
        ConfigEmpresa().TURNO_POR = QStringLiteral("E");
        // cost centre 01 01 is user 3's; payroll type 1 is his payroll filter
        empleado(10, "PEREZ/LOPEZ/JUAN CARLOS", 1, 1, 1);
        // 11 differs from 10 only in the cost centre (01 02), and 12 below only in the payroll
        // type (2). A filter test can therefore tell which of the two conditions kept an employee
        // out.
        empleado(11, "GARCIA/RUIZ/ANA", 1, 2, 1);
        empleado(12, "DIAZ/SOTO/LUIS", 1, 1, 2);
        empleado(13, "MORA/LUNA/EVA", 1, 1, 1);
    }
    // The window goes first, while the connection and settings it may use are still there. The
    // hour assignment is cleared because a test's lambda captures that test's local variables by
    // reference and would outlive them in the global hook.
    void TearDown() override
    {
        w.reset();
        RutinasAsistencia::setGeneraHoras({});
        ConfigEmpresa().TURNO_POR.clear();
        ConfigEmpresa().TIPOPERMISOS = 0;
        PersonalTest::TearDown();
    }
    // Adds one active employee whose rest days are variable. The mask has seven places from Monday
    // to Sunday, S for rest and N for work, so the default NNNNNSS rests on Saturday and Sunday.
    // The ASSERT ends only this helper, not the test that called it.
    void empleado(long n, const char* nombre, int cc, int dep, int nomina, const QString& dias = QStringLiteral("NNNNNSS"))
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI, "
                                               "NDIASDESC, NDESCVARIABLE, NCL) VALUES (?, ?, 1, ?, ?, ?, ?, 1, 1)"),
                                {qlonglong(n), QString::fromUtf8(nombre), cc, dep, nomina, dias}),
                  1);
    }
    // Stores one programmed week: the start date, and a mask in the same Monday-first form as the
    // employee's. It writes the table directly, so call it before abrir or the open window will
    // not show the week.
    void semana(long e, const QDate& d, const QString& mascara)
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Usuario, "
                                               "Mov_Fecha) VALUES (?, ?, ?, 1, ?)"),
                                {qlonglong(e), d, mascara, QDateTime(d, QTime(8, 0))}),
                  1);
    }
    // Opens the window on the given employee; W may be a window derived from VA_EMPLEADOS, as w
    // holds it through the base. To open a second one in the same test, reset w first: the new
    // window is built before the assignment destroys the old one, so both would exist for a while.
    template <class W = VA_EMPLEADOS>
    void abrir(long catemp)
    {
        // The window reads this setting to choose its first employee, so it has to be stored
        // before the constructor runs.
        RutinasAsistencia::RegisterPut(QStringLiteral("CATEMP"), QString::number(catemp));
        w = std::make_unique<W>();
        w->resize(1100, 800);
        w->show();
    }
    QString escalar(const QString& sql, const QVariantList& p = {})
    {
        return cnn().scalar(sql, p).toString();
    }
    // Writes one movement straight into the hour bank, without touching the SaldoHoras column of
    // the employee. CONSECUTIVO is fixed at 1, so the tests give each movement of an employee its
    // own date. Dates left out are stored as null, which is what a movement other than a reset
    // has.
    void movimientoHoras(long e, const QDate& fecha, int tipoSaldo, int tipoMov, double horas, const QDate& ini = {},
                         const QDate& fin = {})
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [Movimientos de Horas Consumidas] (EMPLEADO, FECHA, CONSECUTIVO, "
                                               "TipoSaldo, TipoMovimiento, PermisoEspecial, HorasAplicadas, Usuario, FechaIni, "
                                               "FechaFin) VALUES (?, ?, 1, ?, ?, 4, ?, 1, ?, ?)"),
                                {qlonglong(e), fecha, tipoSaldo, tipoMov, horas, ini.isValid() ? QVariant(ini) : QVariant(),
                                 fin.isValid() ? QVariant(fin) : QVariant()}),
                  1);
    }
    // Copies columns 1 to 8 of a grid row into a list that counts from 0, so list index i is grid
    // column i + 1. For example mid(1, 4) gives columns 2 to 5: movement, hours, balance and user.
    QStringList filaSaldos(long r) const
    {
        QStringList f;
        for (int c = 1; c <= 8; ++c) f << w->gridSaldos()->TextMatrix(r, c).toString();
        return f;
    }
    // Reads the key from the box the user sees, not from the bar's Registro(), so a window that
    // moved its record without refreshing the box is caught.
    long mostrado() const { return RutinasAsistencia::lVal(w->campo(VA_EMPLEADOS::txtClave)->Text().toString()); }

    // Owns the window through its base class. A test that hands the window to another Qt parent
    // must take it back before that parent is destroyed.
    std::unique_ptr<VA_EMPLEADOS> w;
};

TEST_P(VentanaEmpleados, AbreEnElEmpleadoGuardadoYLoMuestra)
{
    abrir(11);
    EXPECT_EQ(mostrado(), 11);
    EXPECT_EQ(w->nombre(0)->Text().toString(), QStringLiteral("GARCIA"));
    EXPECT_EQ(w->nombre(1)->Text().toString(), QStringLiteral("RUIZ"));
    EXPECT_EQ(w->nombre(2)->Text().toString(), QStringLiteral("ANA"));
    // The box joins two columns in two digits each: NCCTO 1 and NDEP 2 read "01 02".
    EXPECT_EQ(w->campo(VA_EMPLEADOS::txtCCtos)->Text().toString(), QStringLiteral("01 02"));
    EXPECT_FALSE(w->etiquetaAlta()->isVisibleTo(w.get()));
    EXPECT_EQ(w->mascaraDias(), QStringLiteral("NNNNNSS"));
    // by employee: the day boxes are editable, the programming buttons follow the variable flag
    EXPECT_TRUE(w->dia(0)->isEnabled());
    EXPECT_TRUE(w->descansoVariable());
    // the next window opens where this one was closed
    w->barra()->MoveNext();
    // 12 follows 11 in key order, and closing the window then stores 12 as the next start employee
    // in place of the 11 that abrir wrote.
    EXPECT_EQ(mostrado(), 12);
    w->close();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("CATEMP")), QStringLiteral("12"));
}

// In the main window's workspace, opened after another window with a record bar: the key typed
// shows its own employee at once, what is typed or chosen marks that employee changed, and
// leaving him asks first.
TEST_P(VentanaEmpleados, EnElEspacioDeTrabajoLaClaveYLosCambiosSonDeEstaVentana)
{
    // The workspace is local to the test while w belongs to the fixture, so the workspace is
    // destroyed first. That is why the last line of the test takes the window out again.
    QMdiArea area;
    auto* otra = new QWidget;
    // The second bar is there to catch mix-ups: keys and change marks must reach the bar of the
    // active window, not the one created first.
    new nBarra(otra);
    area.addSubWindow(otra)->show();
    RutinasAsistencia::RegisterPut(QStringLiteral("CATEMP"), QStringLiteral("10"));
    w = std::make_unique<VA_EMPLEADOS>();
    QMdiSubWindow* sub = area.addSubWindow(w.get());
    sub->resize(1100, 800);
    sub->show();
    area.resize(1300, 900);
    area.show();
    area.setActiveSubWindow(sub);
    QApplication::processEvents();
    // Types as a user does. Selecting everything makes the new text replace the old, and Tab
    // leaves the box, which triggers its validation. Events are processed before and after so that
    // the focus change and its effects are done when the lambda returns.
    const auto teclear = [](nText* t, const QString& texto) {
        t->setFocus();
        QApplication::processEvents();
        t->editBox()->selectAll();
        QTest::keyClicks(t->editBox(), texto);
        QTest::keyClick(t->editBox(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    EXPECT_EQ(mostrado(), 10);
    teclear(w->campo(VA_EMPLEADOS::txtClave), QStringLiteral("12"));
    // Reading an employee fills the boxes by code, and that must not count as a change; otherwise
    // each later move would ask to save.
    EXPECT_EQ(w->barra()->Registro(), 12);
    EXPECT_EQ(w->nombre(0)->Text().toString(), QStringLiteral("DIAZ"));
    EXPECT_FALSE(w->barra()->Modificado());
    // a key with no employee is refused with its reason; the key shown stays the employee's
    boxes().clear();
    teclear(w->campo(VA_EMPLEADOS::txtClave), QStringLiteral("9001"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La clave 9001 no existe.")});
    w->campo(VA_EMPLEADOS::txtAlta)->setFocus();
    QApplication::processEvents();
    // Leaving the box puts 12 back over the refused 9001, so the key on screen and the bar's
    // record agree again before anything is edited.
    EXPECT_EQ(mostrado(), 12);
    EXPECT_EQ(w->barra()->Registro(), 12);

    // a typed date marks him changed; leaving him asks, and saving lands on him
    teclear(w->campo(VA_EMPLEADOS::txtAlta), QStringLiteral("01012020"));
    // The date is typed without separators: 01012020 is read as 1 January 2020, which the stored
    // value below confirms.
    EXPECT_TRUE(w->barra()->Modificado());
    boxes().clear();
    // The answer is queued before MoveNext because the question is raised inside that call.
    boxes().queue(kv::vbOK);
    w->barra()->MoveNext();
    // value(0) gives an empty text when no question was asked, so the test reports a mismatch
    // instead of reading past the end of the list.
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Desea actualizar Registro ?"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT NFECA FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 12")).toDate(), QDate(2020, 1, 1));
    // 10 is the employee the window opened on. His row must not take the date, which would happen
    // if the save used the start record and not the current one.
    EXPECT_TRUE(cnn().scalar(QStringLiteral("SELECT NFECA FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")).toDate() != QDate(2020, 1, 1));
    // The move that raised the question is still carried out once the save is done: from 12 on to
    // 13.
    EXPECT_EQ(mostrado(), 13);

    // a choice in a list marks too; "Cancelar" on the bar gives the stored employee back
    nText* sexo = w->campo(VA_EMPLEADOS::txtSexo);
    // Typing the start of an entry selects it, and the box then gives the entry's code, "F", not
    // its words.
    teclear(sexo, QStringLiteral("Fem"));
    EXPECT_EQ(sexo->Text().toString(), QStringLiteral("F"));
    EXPECT_TRUE(w->barra()->Modificado());
    w->barra()->doBoton(11);
    EXPECT_FALSE(w->barra()->Modificado());
    EXPECT_EQ(mostrado(), 13);
    // Gives the window back to w alone. Otherwise the workspace would delete it as its child on
    // leaving the test, and TearDown would delete it a second time.
    area.removeSubWindow(w.get());
}

// Takes the supervisor through each way of reaching an employee: opening, moving, counting,
// searching and typing the key. Of the four employees only 10 and 13 meet both conditions of his
// filter.
TEST_P(VentanaEmpleados, UnSupervisorSoloAlcanzaASusEmpleados)
{
    // user 3: cost centre 01 01 and payroll type 1 only; 11 is of 01 02 and 12 of payroll 2
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    ConfigEmpresa().TURNO_POR = QStringLiteral("E");
    abrir(11);
    // From the stored 11 the window goes forward to the next one he may see. 12 is passed over as
    // well because of its payroll type, so it lands on 13.
    EXPECT_EQ(mostrado(), 13) << "the start employee outside his filter is skipped";
    nBarra* b = w->barra();
    b->MoveFirst();
    EXPECT_EQ(mostrado(), 10);
    b->MoveNext();
    EXPECT_EQ(mostrado(), 13);
    // At the last reachable employee a further move stays where it is.
    b->MoveNext();
    EXPECT_EQ(mostrado(), 13);
    b->Refresh();
    // The count follows the filter too: 2, not the 4 rows of the table.
    EXPECT_EQ(b->recordCount(), 2);
    // find: an employee outside the filter is not shown, the one shown stays
    for (long fuera : {11L, 12L}) {
        // The hook stands for the search dialog and returns the chosen key at once, so no modal
        // window opens.
        w->localizaEmpleado = [fuera] { return fuera; };
        w->nBarra1_Localizar();
        EXPECT_EQ(mostrado(), 13) << fuera;
        // The key alone would not show that the refused employee's data was left unread, so the
        // name is checked as well.
        EXPECT_NE(w->nombre(0)->Text().toString(), QStringLiteral("GARCIA"));
    }
    w->localizaEmpleado = [] { return 10L; };
    w->nBarra1_Localizar();
    EXPECT_EQ(mostrado(), 10);
    // a number typed into the key box: refused outside the filter, accepted inside it
    nText* clave = w->campo(VA_EMPLEADOS::txtClave);
    // Each number is put in the edit box and validated directly. 11 fails on the cost centre, 12
    // on the payroll type, and 13 meets both.
    for (const auto& [tecleado, aceptado] : QList<QPair<QString, bool>>{{QStringLiteral("11"), false}, {QStringLiteral("12"), false}, {QStringLiteral("13"), true}}) {
        clave->editBox()->setText(tecleado);
        EXPECT_EQ(clave->doValidate(), aceptado) << tecleado.toStdString();
    }

    // the same supervisor filtering by his employees' supervisor columns
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NSUP2 = 3 WHERE NTRAB IN (11, 13)"));
    // With 1 the filter goes by the supervisor columns instead of cost centre and payroll. 11 and
    // 13 now carry user 3 in NSUP2, so 11 becomes reachable and 10 no longer is.
    ConfigEmpresa().TIPOPERMISOS = 1;
    w.reset();
    abrir(0);
    w->barra()->MoveLast();
    EXPECT_EQ(mostrado(), 13);
    w->barra()->MovePrevious();
    EXPECT_EQ(mostrado(), 11);
    // A second step back stays on 11. Employee 10 lies before it but has no supervisor 3, although
    // the former filter let him through.
    w->barra()->MovePrevious();
    EXPECT_EQ(mostrado(), 11);
}

TEST_P(VentanaEmpleados, SinRestriccionLocalizarLlegaACualquiera)
{
    abrir(10);
    // 12 is the employee the supervisor could not reach; the session's default user has no filter
    // and gets him.
    w->localizaEmpleado = [] { return 12L; };
    w->nBarra1_Localizar();
    EXPECT_EQ(mostrado(), 12);
    EXPECT_EQ(w->nombre(0)->Text().toString(), QStringLiteral("DIAZ"));
}

// "Localizar" of the bar by keys: the search takes the keys, a name and Enter find the employee,
// Enter on the found row reads him.
TEST_P(VentanaEmpleados, LocalizarPorTeclasLeeAlEmpleadoElegido)
{
    // Makes the search open in its by-name mode, so that the letters typed below are taken as a
    // name.
    RutinasAsistencia::RegisterPut(QStringLiteral("EMP_LOCAL"), QString::number(kv::personnel::LocalizaEmpleados::Nombre));
    abrir(10);
    // Key presses depend on the focus, and the focus is only dependable in the active window, so
    // the test waits for activation before it sends any.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    nBarra* b = w->barra();
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Left); // from "Otro" to "Localizar"
    QApplication::processEvents();
    bool activa = false, enFiltro = false;
    // The search is modal: the Return below does not come back until the dialog closes. The timer
    // is set beforehand so that its code runs inside the dialog's own event loop and can type
    // there.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<kv::personnel::NOM_EMPLEADOS_LOCALIZA*>(QApplication::activeModalWidget());
        if (!d) return;
        // Waits up to two seconds for the dialog to become active. If it does not, it is rejected,
        // since an open modal dialog would hold the test for good.
        activa = QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 2000);
        if (!activa) d->reject();
        enFiltro = kvtest::enFoco(d->nText1);
        if (!activa) return;
        QTest::keyClicks(kvtest::foco(), QStringLiteral("diaz"));
        QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        // The second Enter is sent only when the search found exactly one row, so a wrong result
        // does not pick some other employee.
        if (d->nGrid1->Rows() == 1) QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        if (d->isVisible()) d->reject(); // the walk failed: the test goes on to say where
    });
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_TRUE(activa) << "the search is the active window";
    EXPECT_TRUE(enFiltro) << "the search opens with the focus in its box";
    EXPECT_EQ(mostrado(), 12);
    EXPECT_EQ(w->nombre(0)->Text().toString(), QStringLiteral("DIAZ"));
}

// Both refusals are checked on the message and on the table: a save that returns false must have
// written no part of the employee.
TEST_P(VentanaEmpleados, EntradasRechazadasNoEscribenNada)
{
    // an insert off a maintenance workstation
    abrir(10);
    boxes().clear();
    // No employee has key 50, so moving the bar there puts it in the new-record state.
    w->barra()->setRegistro(50);
    ASSERT_TRUE(w->barra()->isNewRecord());
    // A valid cost centre is given so that the refusal can only come from the insert and not from
    // the check tested further down.
    w->campo(VA_EMPLEADOS::txtCCtos)->setText(QStringLiteral("01 01"));
    w->nombre(2)->setText(QStringLiteral("NUEVO"));
    // The text was set by code, so the handler that follows a user's edit of this name part is
    // called by hand.
    w->stxtNombre_Modificado(2);
    EXPECT_FALSE(w->barra()->doSave());
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se pueden dar de alta empleados en Kronvale.")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 50")), QStringLiteral("0"));

    // an employee without cost centre
    w->barra()->setRegistro(11);
    boxes().clear();
    w->nombre(2)->setText(QStringLiteral("ANITA"));
    w->stxtNombre_Modificado(2);
    // "00 00" stands for no cost centre. The name was changed as well, so the unchanged NNOM below
    // shows that the whole save was held back.
    w->campo(VA_EMPLEADOS::txtCCtos)->setText(QStringLiteral("00 00"));
    EXPECT_FALSE(w->barra()->doSave());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Favor de seleccionar un centro de costo.")});
    EXPECT_EQ(escalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 11")), QStringLiteral("GARCIA/RUIZ/ANA"));
}

// A programmed week is found by its start date. Changing that date must replace the old row, not
// leave it beside a new one.
TEST_P(VentanaEmpleados, SemanaCambiadaDeFechaSeReescribeEnSuClave)
{
    semana(10, QDate(2024, 1, 1), QStringLiteral("NNNNNNS"));
    semana(10, QDate(2024, 1, 8), QStringLiteral("NNNNNSS"));
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 1500 WHERE NTRAB = 10"));
    abrir(10);
    ASSERT_EQ(w->gridProgramacion()->Rows(), 2);
    // The grid lists the newest week first: row 1 is 8 January with NNNNNSS, hence SA,DO. The week
    // of 1 January would read DO.
    EXPECT_EQ(w->gridProgramacion()->TextMatrix(1, VA_EMPLEADOS::colDias).toString(), QStringLiteral("SA,DO"));
    int tipo = -1;
    // Stands for the entry dialog. It receives the week being edited, changes date, mask and
    // document through the references, and returns true as if accepted. The payroll type is kept
    // in tipo so that it can be checked after the call.
    w->capturaDescanso = [&](qint32, QDate& fecha, QString& mascara, const QDate&, bool modifica, quint8 t, qint16&, QString& docto) {
        EXPECT_TRUE(modifica);
        tipo = t;
        fecha = QDate(2024, 1, 15);
        mascara = QStringLiteral("SNNNNNN");
        docto = QStringLiteral("OFICIO 7");
        return true;
    };
    w->gridProgramacion()->setRow(1);
    w->nButton2_Click(VA_EMPLEADOS::btnModificar);
    // The type is the payroll code divided by 1000 without remainder: 1500 gives 1.
    EXPECT_EQ(tipo, 1) << "payroll 1500 is of type 1";
    // The button's handler works on the window's list; the test calls GrabaDiasDesc itself to
    // bring the table up to date.
    ASSERT_TRUE(w->GrabaDiasDesc());
    const QString fechas = QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10");
    EXPECT_EQ(escalar(fechas), QStringLiteral("2")) << "the moved week is not a second week";
    EXPECT_EQ(escalar(fechas + QStringLiteral(" AND Mov_FIni = ? AND Mov_Dia = 'SNNNNNN' AND Mov_Docto = 'OFICIO 7'"),
                      {QDate(2024, 1, 15)}),
              QStringLiteral("1"));
    // Nothing is left under 8 January. The two rows are those of 1 January and 15 January.
    EXPECT_EQ(escalar(fechas + QStringLiteral(" AND Mov_FIni = ?"), {QDate(2024, 1, 8)}), QStringLiteral("0"));

    // a second save changes nothing more; a new week goes on top
    w->capturaDescanso = [](qint32, QDate& fecha, QString& mascara, const QDate& ultima, bool modifica, quint8, qint16&, QString&) {
        // The button for a new week passes false here and the latest date on file, which is
        // already the moved 15 January. The earlier hook expects true, so it had to be replaced.
        EXPECT_FALSE(modifica);
        EXPECT_EQ(ultima, QDate(2024, 1, 15));
        fecha = QDate(2024, 2, 5);
        mascara = QStringLiteral("NNNNNNS");
        return true;
    };
    w->nButton2_Click(VA_EMPLEADOS::btnAgregar);
    ASSERT_TRUE(w->GrabaDiasDesc());
    // Two weeks plus the added one make 3, so the moved week was not inserted again by the second
    // save.
    EXPECT_EQ(escalar(fechas), QStringLiteral("3"));
}

// Deleting asks first and then writes at once; GrabaDiasDesc is not called here. With no week
// left, the employee's own mask becomes NNNNNNN in the table and in the window, so no rest day of
// the deleted week stays behind.
TEST_P(VentanaEmpleados, BorrarLaUnicaSemanaDejaAlEmpleadoSinDescansos)
{
    semana(10, QDate(2024, 1, 8), QStringLiteral("NNNNNSS"));
    abrir(10);
    w->gridProgramacion()->setRow(1);
    boxes().queue(kv::vbYes);
    w->nButton2_Click(VA_EMPLEADOS::btnEliminar);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10")), QStringLiteral("0"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT NDIASDESC FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")), QStringLiteral("NNNNNNN"));
    EXPECT_EQ(w->mascaraDias(), QStringLiteral("NNNNNNN"));
}

TEST_P(VentanaEmpleados, ElProgramaAbreLaVentanaDelTipoDeUsuario)
{
    const mEngine::Programa* p = mEngine::Buscar(QStringLiteral("VA_EMPLEADOS"));
    ASSERT_NE(p, nullptr);
    // The program's function returns a bare pointer, so each call wraps it and the window is
    // destroyed at the end of its check.
    const auto crear = [&] { return std::unique_ptr<QWidget>(p->crear()); };
    EXPECT_EQ(crear()->objectName(), QStringLiteral("VA_EMPLEADOS"));
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    EXPECT_EQ(crear()->objectName(), QStringLiteral("VA_EMPLEADOS_CAMBIOHORARIO"));
    // The edition is global and TearDown does not restore it, so the test keeps the old value and
    // puts it back. The check between them is not fatal, so the last line is reached even when it
    // fails.
    const int edicion = Insta::swEmpresa;
    Insta::swEmpresa = Insta::kEdicionTorvex;
    EXPECT_EQ(crear()->objectName(), QStringLiteral("VA_EMPLEADOS_CAMBIOHORARIO_TORVEX"));
    Insta::swEmpresa = edicion;
}

// The reduced window shares the code of the full one but hides or leaves out parts of it. Hidden
// boxes are still filled, while some controls are never created.
TEST_P(VentanaEmpleados, LaVentanaDeCambioDeHorarioMuestraSoloLaAsistencia)
{
    ConfigEmpresa().TURNO_POR = QStringLiteral("C");
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNOEMPLEADO = 1 WHERE NTRAB = 10"));
    abrir<VA_EMPLEADOS_CAMBIOHORARIO>(10);
    EXPECT_EQ(mostrado(), 10);
    EXPECT_FALSE(w->tabs(1)->isVisible());
    EXPECT_TRUE(w->tabs(2)->isVisible());
    EXPECT_EQ(w->tabs(1)->Caption(5), QStringLiteral("Cambio de horario"));
    // These two controls do not exist in this window and their accessors return null, so shared
    // code has to test them before use.
    EXPECT_EQ(w->antiguedad(), nullptr);
    EXPECT_EQ(w->botonProg(VA_EMPLEADOS::btnImprimir), nullptr);
    // shifts 2 and 3 only by employee mode, whatever the employee's own check says
    EXPECT_FALSE(w->campo(VA_EMPLEADOS::txtTurno2)->isEnabled());
    EXPECT_FALSE(w->campo(VA_EMPLEADOS::txtTurno3)->isEnabled());
    // the pages out of reach are still read
    EXPECT_EQ(w->nombre(0)->Text().toString(), QStringLiteral("PEREZ"));
    EXPECT_EQ(w->campo(VA_EMPLEADOS::txtCCtos)->Text().toString(), QStringLiteral("01 01"));
}

TEST_P(VentanaEmpleados, DescansosPorCentroDeCosto)
{
    // 01 01 programs its rest days week by week, 01 02 rests on Sunday only
    cnn().execute(QStringLiteral("UPDATE [Catalogo Centros de Costos] SET ICDIADESC = 'NNNNNSS', CDESCVARIABLE = 1 WHERE CCTO_ID = '01 01'"));
    cnn().execute(QStringLiteral("UPDATE [Catalogo Centros de Costos] SET ICDIADESC = 'NNNNNNS', CDESCVARIABLE = 0 WHERE CCTO_ID = '01 02'"));
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = 'NNNNNNN' WHERE NTRAB = 10"));
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = 'SNNNNNN' WHERE NTRAB IN (11, 13)"));
    // In "C" mode the cost centre decides whether rest days are programmed by week, and supplies a
    // mask when the employee's own does not count.
    ConfigEmpresa().TURNO_POR = QStringLiteral("C");
    struct Caso {
        long empleado;
        const char* mascara;
        bool variable;
    };
    // variable: the own mask unless it has no rest day; fixed: always the cost centre's
    for (const Caso& c : {Caso{10, "NNNNNSS", true}, Caso{13, "SNNNNNN", true}, Caso{11, "NNNNNNS", false}}) {
        w.reset();
        abrir(c.empleado);
        ASSERT_EQ(mostrado(), c.empleado);
        // 10 has no rest day of his own and takes NNNNNSS from 01 01. 13 belongs to the same
        // centre but keeps his SNNNNNN. 11 also has SNNNNNN, yet 01 02 is fixed, so NNNNNNS is
        // shown.
        EXPECT_EQ(w->mascaraDias(), QString::fromLatin1(c.mascara)) << c.empleado;
        EXPECT_EQ(w->descansoVariable(), c.variable) << c.empleado;
        EXPECT_FALSE(w->dia(3)->isEnabled());
        EXPECT_FALSE(w->check(VA_EMPLEADOS::chkDescansoVariable)->isEnabled());
        // Only the programming button follows the variable flag. The day boxes and the flag's own
        // check stay disabled in this mode, since they are not the employee's to change.
        EXPECT_EQ(w->botonProg(VA_EMPLEADOS::btnAgregar)->isEnabled(), c.variable);
    }
}

TEST_P(VentanaEmpleados, OpcionesDeLaEmpresaAlAbrir)
{
    // fingerprint modes keep the fingerprint tab, the card modes remove it
    for (const auto& [modo, pestanas] : QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 4}, {3, 4}}) {
        // The tabs are decided while the window opens, so each mode needs a new one.
        w.reset();
        ConfigEmpresa().BATCH_CAM = modo;
        abrir(10);
        EXPECT_EQ(w->tabs(1)->Tabs(), pestanas) << modo;
    }
    // TearDown does not reset this setting, so it is put back here for the following tests.
    ConfigEmpresa().BATCH_CAM = 0;
    // by cost centre these four come from elsewhere
    ConfigEmpresa().TURNO_POR = QStringLiteral("C");
    w.reset();
    abrir(10);
    for (int i : {VA_EMPLEADOS::txtAntiguedad, VA_EMPLEADOS::txtVencimiento, VA_EMPLEADOS::txtContratista, VA_EMPLEADOS::txtIMSS})
        EXPECT_FALSE(w->campo(i)->isEnabled()) << i;
    EXPECT_FALSE(w->campo(VA_EMPLEADOS::txtTurno2)->isEnabled());
    // an additional list whose setting is blank is disabled, one without a setting stays as built
    cnn().execute(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, Valor) VALUES ('CATADIC3', ' ')"));
    w.reset();
    abrir(10);
    // The list index is the number in the setting plus 4: CATADIC3 belongs to adicional(7), and
    // adicional(8) is the one for CATADIC4, which has no row here.
    EXPECT_FALSE(w->adicional(7)->isEnabled());
    EXPECT_TRUE(w->adicional(8)->isEnabled());
    EXPECT_EQ(w->adicional(8)->Caption(), QStringLiteral("Adicional"));

    const int edicion = Insta::swEmpresa;
    Insta::swEmpresa = 751;
    w.reset();
    abrir(10);
    // The value is needed only while the window opens. It is restored before the checks, which
    // look at what opening left behind.
    Insta::swEmpresa = edicion;
    EXPECT_EQ(w->tabs(3)->Tabs(), 4) << "no ID-card log";
    EXPECT_EQ(w->campo(VA_EMPLEADOS::txtIMSS)->Caption(), QStringLiteral("ISSEMYM"));
    EXPECT_FALSE(w->campo(VA_EMPLEADOS::txtRol)->isEnabled());
    EXPECT_TRUE(w->campo(VA_EMPLEADOS::txtSup1)->isHidden());
}

// The length of service runs from the first date present, in the order seniority, entry, hire, up
// to the leaving date. Both end days count.
TEST_P(VentanaEmpleados, AntiguedadDeLasFechasDelEmpleado)
{
    abrir(10);
    struct Caso {
        QDate antiguedad, ingreso, alta, baja;
        const char* texto;
    };
    // In the first case one year reaches 10 March 2021, and 10 to 14 March are 5 days with both
    // ends. In the third the entry date wins over the older hire date: 31 December to 5 January
    // gives 6 days. With no start date the text is empty.
    const QList<Caso> casos{{QDate(2020, 3, 10), {}, {}, QDate(2021, 3, 14), "1 año 5 días"},
                            {QDate(2021, 3, 14), {}, {}, QDate(2021, 3, 14), " 1 día"},
                            {{}, QDate(2020, 12, 31), QDate(2019, 1, 1), QDate(2021, 1, 5), " 6 días"},
                            {{}, {}, QDate(2018, 6, 1), QDate(2021, 6, 1), "3 años 1 día"},
                            {{}, {}, {}, QDate(2021, 6, 1), ""}};
    for (const Caso& c : casos) {
        w->campo(VA_EMPLEADOS::txtAntiguedad)->setText(c.antiguedad);
        w->campo(VA_EMPLEADOS::txtIngreso)->setText(c.ingreso);
        w->campo(VA_EMPLEADOS::txtAlta)->setText(c.alta);
        w->campo(VA_EMPLEADOS::txtBaja)->setText(c.baja);
        // Called once all four boxes hold the case's dates; setting them by code is not relied on
        // to refresh the label.
        w->SetAntiguedad();
        EXPECT_EQ(w->antiguedad()->Caption(), QString::fromUtf8(c.texto)) << c.texto;
    }
}

TEST_P(VentanaEmpleados, LaFotoDelEmpleadoYElNombreEnPartes)
{
    QTemporaryDir fotos;
    // Points the photo folder at a temporary one, which is deleted with its files when the test
    // ends.
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path());
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(Qt::red);
    // written with the extension in another case: still the employee's photo
    ASSERT_TRUE(img.save(fotos.path() + QStringLiteral("/10.jpg"), "JPG", 90));
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'DE LA/ROSA/ANA' WHERE NTRAB = 10"));
    abrir(10);
    EXPECT_FALSE(w->foto()->pixmap().isNull());
    w->barra()->MoveNext();
    // 11 has no photo file. The picture must be cleared, or he would be shown with the face of 10.
    EXPECT_TRUE(w->foto()->pixmap().isNull());
    // without "/" the blanks split the name; one word is the given names only
    const QList<QPair<QString, QStringList>> nombres{
        {QStringLiteral("DE LA/ROSA/ANA"), {QStringLiteral("DE LA"), QStringLiteral("ROSA"), QStringLiteral("ANA")}},
        {QStringLiteral("A/B/C D"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C D")}},
        {QStringLiteral("a b c"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {QStringLiteral("UNO"), {QString(), QString(), QStringLiteral("UNO")}}};
    for (const auto& [nombre, partes] : nombres) {
        // Where there is a "/", blanks stay inside their part, so "DE LA" remains one surname.
        // Without it "a b c" becomes three parts, put in upper case.
        w->SetNombre(nombre);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(w->nombre(i)->Text().toString(), partes[i]) << nombre.toStdString() << i;
    }
}

// A user's entry as the controls mark it.
void teclea(nText* t, const QVariant& v)
{
    // A value set by code does not count as the user's. The mark is set by hand because a save
    // leaves unmarked boxes as they are stored.
    t->setText(v);
    t->setModificado(true);
}
void marca(nCheck* c, bool v)
{
    c->setValue(v);
    c->setModificado(true);
}

// Saves the same employee twice: first with nothing changed, then with a change in many kinds of
// control. Between opening and saving the row is altered directly, as another workstation would,
// to show that untouched columns are not written back from old values.
TEST_P(VentanaEmpleados, UnEmpleadoLeidoYGrabadoDeVuelta)
{
    cnn().execute(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, Valor) VALUES ('CATADIC2', 'Talla')"));
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (2, 7, 'GRANDE'), "
                                 "(2, 12, 'CHICA')"));
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDATOS_ADICIONALES = '00000007', RET_NUM = 2, FIRD = 'PLANTILLA' "
                                 "WHERE NTRAB = 10"));
    abrir(10);
    // NDATOS_ADICIONALES holds a four-digit key for each list: 0000 for the first and 0007 for the
    // second. The second list is adicional(6).
    ASSERT_EQ(w->adicional(6)->Text().toInt(), 7);
    const QString fila = QStringLiteral("SELECT %1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10");
    const QString auditoria = QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 10");

    // untouched: a save writes no audit row and keeps what others store meanwhile
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET RET_NUM = 4, FIRD = 'OTRA' WHERE NTRAB = 10"));
    // No box is marked; only the bar is, which makes doSave run in full. That separates the bar's
    // reason to save from the columns that really changed.
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave());
    EXPECT_EQ(escalar(auditoria), QStringLiteral("0"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("RET_NUM"))), QStringLiteral("4"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("FIRD"))), QStringLiteral("OTRA"));
    // Reads the row again so that the window starts the next part from the values stored
    // meanwhile, 4 and OTRA.
    w->barra()->Reload();

    // the user's changes
    teclea(w->nombre(2), QStringLiteral("juan 3"));
    // Cleans the part just typed: the digit and the blank before it go and the rest becomes upper
    // case, so "juan 3" is stored as JUAN.
    w->stxtNombre_Modificado(2);
    teclea(w->campo(VA_EMPLEADOS::txtRFC), QStringLiteral("PELJ800101AB1"));
    teclea(w->campo(VA_EMPLEADOS::txtCCtos), QStringLiteral("01 02"));
    marca(w->dia(0), true);
    marca(w->check(VA_EMPLEADOS::chkNoEnviar), true);
    marca(w->check(VA_EMPLEADOS::chkBloqueado), true);
    teclea(w->retardos(), 5);
    // Entry 3 is the one with key 12, as the saved text below shows. The field is written back at
    // full length, five groups of four digits: 0000 0012 0000 0000 0000.
    w->adicional(6)->setListIndex(3);
    w->adicional(6)->setModificado(true);
    w->barra()->setModificado(true);
    boxes().clear();
    ASSERT_TRUE(w->barra()->doSave()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NNOM"))), QStringLiteral("PEREZ/LOPEZ/JUAN"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NRFC"))), QStringLiteral("PELJ800101AB1"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NCCTO || '-' || NDEP"))), QStringLiteral("1-2"));
    // Day 0 is Monday: marking it turns NNNNNSS into SNNNNSS.
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NDIASDESC"))), QStringLiteral("SNNNNSS"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NEMPNOENVIAR"))), QStringLiteral("1"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("RET_BLOQUEO"))), QStringLiteral("1"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("RET_NUM"))), QStringLiteral("5"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NDATOS_ADICIONALES"))), QStringLiteral("00000012000000000000"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("FIRD"))), QStringLiteral("OTRA"));
    // lock and lateness count: two audit rows, shown in the lock history
    EXPECT_EQ(escalar(auditoria + QStringLiteral(" AND Aud_TipoMov IN (63, 65)")), QStringLiteral("2"));
    // The history grid is filled from the table when the employee is read, so the new audit rows
    // appear only after a reload.
    w->barra()->Reload();
    EXPECT_EQ(w->nombre(2)->Text().toString(), QStringLiteral("JUAN"));
    EXPECT_EQ(w->gridBloqueos()->Rows(), 2);
    EXPECT_EQ(w->gridBloqueos()->TextMatrix(1, 3).toString(), QStringLiteral("ADMIN"));
}

// A change made by keys as a clerk makes it: a name part typed in lower case and left by Tab,
// the RFC and "UMF" typed and left by Tab, "Prop." still being typed when "Grabar" is clicked.
// The row then holds what was typed, and a column the clerk did not touch keeps what another
// workstation stored meanwhile.
TEST_P(VentanaEmpleados, UnCambioTecleadoSeGrabaComoSeTecleo)
{
    kvtest::CierraModales modales;
    abrir(10);
    // Runs after the window has read the row. A save that wrote all the columns would put back the
    // old NCURP.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCURP = 'OTRA' WHERE NTRAB = 10"));
    ASSERT_TRUE(kvtest::teclea(w->nombre(2), QStringLiteral("juan josé")));
    ASSERT_TRUE(kvtest::teclea(w->campo(VA_EMPLEADOS::txtRFC), QStringLiteral("gode561231gr8")));
    ASSERT_TRUE(kvtest::teclea(w->campo(VA_EMPLEADOS::txtUMF), QStringLiteral("37")));
    nText* props = w->campo(VA_EMPLEADOS::txtProps);
    // First a complete entry, left by Tab, then a second one that is not left. Ctrl+A makes the 8
    // replace the 5, and the click on the bar has to take over the 8 still being typed.
    ASSERT_TRUE(kvtest::teclea(props, QStringLiteral("5"), Qt::Key_Tab));
    props->setFocus();
    QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("8"));
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    const QString fila = QStringLiteral("SELECT %1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10");
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NNOM"))), QStringLiteral("PEREZ/LOPEZ/JUAN JOSÉ")) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // the box shows the dashes, the row keeps the code without them
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NRFC"))), QStringLiteral("GODE561231GR8"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NUMF"))), QStringLiteral("37"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NPROPS"))), QStringLiteral("8"));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("NCURP"))), QStringLiteral("OTRA"));
    EXPECT_FALSE(w->barra()->Modificado());
}

TEST_P(VentanaEmpleados, LaFotoTomadaEsLaQueSeMuestra)
{
    QTemporaryDir fotos;
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path());
    // an older photo whose extension differs in case: the new one replaces it
    QImage vieja(20, 20, QImage::Format_RGB32);
    vieja.fill(Qt::blue);
    ASSERT_TRUE(vieja.save(fotos.path() + QStringLiteral("/10.jpg"), "JPG", 90));
    abrir(10);
    QImage nueva(40, 50, QImage::Format_RGB32);
    nueva.fill(Qt::green);
    // Puts a picture where a capture would leave it and sets the flag that asks for it to be
    // written. The photo is a file and not a column, so the bar is marked as well to make the save
    // run.
    w->m_cDib = nueva;
    w->m_bGrabarFotoGrafia = true;
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave());
    // The save must clear the flag; left set, the next employee saved would be given this photo.
    EXPECT_FALSE(w->m_bGrabarFotoGrafia);
    w->barra()->Reload();
    ASSERT_FALSE(w->foto()->pixmap().isNull());
    // The size tells the pictures apart: 40 by 50 is the new one, 20 by 20 the old. A single file
    // in the folder shows that the old one did not stay beside it.
    EXPECT_EQ(w->foto()->pixmap().size(), QSize(40, 50));
    EXPECT_EQ(QDir(fotos.path()).entryList(QDir::Files).size(), 1);
}

TEST_P(VentanaEmpleados, AmbasVentanasGrabanLoMismo)
{
    QStringList filas;
    for (int v = 0; v < 2; ++v) {
        // 10 and 13 have the same cost centre, payroll type and mask, so both windows start from
        // equal data and the stored results can be compared.
        const long e = v == 0 ? 10 : 13;
        w.reset();
        if (v == 0) abrir(e);
        else abrir<VA_EMPLEADOS_CAMBIOHORARIO>(e);
        ASSERT_EQ(mostrado(), e);
        marca(w->dia(2), true);
        teclea(w->campo(VA_EMPLEADOS::txtTurno), 3);
        marca(w->check(VA_EMPLEADOS::chkBloqueado), true);
        w->barra()->setModificado(true);
        ASSERT_TRUE(w->barra()->doSave());
        // Joins the mask, shift and lock, then cuts at the first "/" of the name. Each pass adds
        // two entries: 0 and 1 come from the full window, 2 and 3 from the reduced one.
        filas << escalar(QStringLiteral("SELECT NDIASDESC || NTURNO || RET_BLOQUEO || NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                         {qlonglong(e)})
                     .section(QLatin1Char('/'), 0, 0)
              << escalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = ? AND Aud_TipoMov = 63"),
                         {qlonglong(e)});
    }
    // Wednesday marked gives NNSNNSS, followed by shift 3 and lock 1. Only these nine characters
    // are compared, since the surname comes after them.
    EXPECT_EQ(filas[0].left(9), QStringLiteral("NNSNNSS31"));
    EXPECT_EQ(filas[0].left(9), filas[2].left(9));
    EXPECT_EQ(filas[1], QStringLiteral("1"));
    EXPECT_EQ(filas[3], QStringLiteral("1"));
}

TEST_P(VentanaEmpleados, BitacoraDeCredencialesYMovimientos)
{
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET MOVTOS = 'B150324B010220A010199' WHERE NTRAB = 10"));
    // Three card prints on successive days. The last, with i = 2, differs in reason, number (102)
    // and increment, so its place in the grid shows the order.
    for (int i = 0; i < 3; ++i)
        cnn().execute(QStringLiteral("INSERT INTO [Auditoria Impresion de Credenciales] (ITRAB, IFECHA, IMOTIVO, INCREDENCIAL, "
                                     "IINCREMENTO, iUsuario) VALUES (10, ?, ?, ?, ?, 1)"),
                      {QDateTime(QDate(2024, 1, 1 + i), QTime(9, 0)), i == 2 ? 1 : 0, 100 + i, i == 2 ? 1 : 0});
    abrir(10);
    // the movements tab is shown at opening: its grid and the sequence warning
    EXPECT_EQ(w->gridMovimientos()->Rows(), 3);
    // MOVTOS is a run of seven-character entries, a letter and ddmmyy, newest first. B150324 is a
    // leaving on 15 March 2024, and the older entry after it is another leaving, which causes the
    // warning.
    EXPECT_EQ(w->gridMovimientos()->TextMatrix(1, 2).toString(), QStringLiteral("Baja"));
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral(
        "Error en Movimientos Fecha 15/03/2024 no se puede dar una baja sin un reingreso previo, verifique y corrija")));
    w->tabs(3)->setTabSelected(5);
    // The log is filled on demand; after choosing the tab by code the test calls the loading
    // itself.
    w->LlenaGrid3();
    ASSERT_EQ(w->gridCredenciales()->Rows(), 3);
    const QStringList primera{w->gridCredenciales()->TextMatrix(1, 2).toString(), w->gridCredenciales()->TextMatrix(1, 3).toString(),
                              w->gridCredenciales()->TextMatrix(1, 4).toString(), w->gridCredenciales()->TextMatrix(1, 5).toString()};
    EXPECT_EQ(primera, (QStringList{QStringLiteral("R"), QStringLiteral("102"), QStringLiteral("S"), QStringLiteral("ADMIN")}));
    EXPECT_EQ(w->gridCredenciales()->TextMatrix(3, 2).toString(), QStringLiteral("P"));
}

TEST_P(VentanaEmpleados, LaHuellaTomadaLlegaALaFilaAlGrabar)
{
    // The simulated reader keeps its state between tests, so it is reset before it is connected,
    // and again at the end, where the installed reader is removed too.
    kv::SimLectorHuellas::reiniciar();
    kv::SimLectorHuellas::conectar();
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET FIRI = 'IZQUIERDA' WHERE NTRAB = 10"));
    abrir(10);
    // The finger has to be on the reader before the capture starts, as the capture takes what is
    // there at that moment.
    kv::SimLectorHuellas::presentarDedo(QStringLiteral("juan-pulgar-der"));
    w->huella()->Command1_Click(1);
    // The print waits in the window until the save; taking it marks the bar so that moving away
    // would not lose it silently.
    EXPECT_TRUE(w->barra()->Modificado());
    ASSERT_TRUE(w->barra()->doSave());
    const QString fila = QStringLiteral("SELECT %1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10");
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("FIRD"))), kv::SimLectorHuellas::plantillaDe(QStringLiteral("juan-pulgar-der")));
    EXPECT_EQ(escalar(fila.arg(QStringLiteral("FIRI"))), QStringLiteral("IZQUIERDA"));
    // the next employee saved does not get it
    w->barra()->MoveNext();
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave());
    // One row only: the template held for the save must be dropped afterwards, or employee 11
    // would be stored with the finger of 10.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE FIRD <> ''")), QStringLiteral("1"));
    kv::SimLectorHuellas::reiniciar();
    kv::LectorHuellas::instalar({});
}

TEST_P(VentanaEmpleados, DatosAdicionalesAlElegirSuPestana)
{
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS DATOS ADICIONALES] (ANTRAB, ATALL1, TEL, ABENN1, ABENP1, ACALLE, "
                                 "Numero, ACOL, Municipio, APOB, Estado, ACODP, TIPOVIVIENDA, Piso, DEPARTAMENTO) VALUES "
                                 "(10, 'M', '555-1234', 'MARIA', 50, 'REFORMA', '12', 'CENTRO', 'CUAUHTEMOC', 'CDMX', 0, '06000', "
                                 "0, '', '')"));
    abrir(10);
    // The address data sits in its own table and is read late, so the boxes are still empty
    // although 10 has a row.
    EXPECT_TRUE(w->datoAdicional(0)->Text().toString().isEmpty()) << "loaded only when its tab is chosen";
    w->tabs(1)->setTabSelected(3);
    w->CargaDatosAdicionales();
    EXPECT_EQ(w->datoAdicional(0)->Text().toString(), QStringLiteral("M"));
    EXPECT_EQ(w->datoAdicional(4)->Text().toString(), QStringLiteral("555-1234"));
    EXPECT_EQ(w->datoAdicional(5)->Text().toString(), QStringLiteral("MARIA"));
    const QString crlf = QStringLiteral("\r\n");
    // The name of the street type comes before the street; trimming removes the leading blank when
    // that name is empty.
    const QString calle = (RutinasAsistencia::TIPOCALLE(0) + QStringLiteral(" REFORMA")).trimmed();
    EXPECT_EQ(w->direccion()->Caption(), calle + QStringLiteral("    Número: 12") + crlf + QStringLiteral("CENTRO") + crlf +
                                             QStringLiteral("CUAUHTEMOC") + crlf + QStringLiteral("CDMX") + crlf +
                                             QStringLiteral("C.P.06000") + crlf);
    // an employee without a row shows empty boxes
    w->barra()->MoveNext();
    // With the tab already loaded, moving to 11 has to empty the boxes, or they would show the
    // address of 10.
    EXPECT_TRUE(w->datoAdicional(0)->Text().toString().isEmpty());
    EXPECT_TRUE(w->datoAdicional(5)->Text().toString().isEmpty());
}

// The grid keeps a running balance by date: 20, then the reset sets it to 8 whatever came before,
// the permission takes 2.5 to leave 5.5, and the adjustment of -1 leaves 4.5.
TEST_P(VentanaEmpleados, SaldosDeHorasConReinicioPermisoYAjuste)
{
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET SaldoHoras = 4.5 WHERE NTRAB = 10"));
    // an older balance, then a reset that starts over; kind 0 rows (older writers) belong to kind 1
    movimientoHoras(10, QDate(2023, 6, 1), 1, RutinasAsistencia::MovTiempoXTiempo, 20);
    movimientoHoras(10, QDate(2024, 1, 1), 1, RutinasAsistencia::MovReinicio, 8, QDate(2024, 1, 1), QDate(2024, 12, 31));
    movimientoHoras(10, QDate(2024, 2, 1), 1, RutinasAsistencia::MovPermiso, 2.5);
    movimientoHoras(10, QDate(2024, 3, 1), 0, RutinasAsistencia::MovAjuste, -1);
    // neither the other kind nor another employee's bank
    movimientoHoras(10, QDate(2024, 4, 1), 2, RutinasAsistencia::MovTiempoXTiempo, 6);
    movimientoHoras(11, QDate(2024, 1, 1), 1, RutinasAsistencia::MovReinicio, 30);
    abrir(10);
    // Four of the five movements of 10 belong here; the one of kind 2 is left out.
    ASSERT_EQ(w->gridSaldos()->Rows(), 4);
    EXPECT_EQ(filaSaldos(1).mid(1, 4), (QStringList{"Tiempo x Tiempo acum.", "20", "20", "ADMIN"}));
    EXPECT_EQ(filaSaldos(2).mid(1, 3), (QStringList{"Saldo inicial/Reinicio", "8", "8"}));
    EXPECT_EQ(w->gridSaldos()->TextMatrix(2, 7).toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(w->gridSaldos()->TextMatrix(2, 8).toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(w->gridSaldos()->TextMatrix(2, 6).toInt(), int(RutinasAsistencia::MovReinicio));
    // A permission is stored as a positive number and subtracted, while an adjustment is added
    // with its own sign.
    EXPECT_EQ(filaSaldos(3).mid(2, 2), (QStringList{"2.5", "5.5"}));
    EXPECT_EQ(filaSaldos(4).mid(2, 2), (QStringList{"-1", "4.5"}));
    // Index 6 of the list is grid column 7, the start of the validity period.
    EXPECT_TRUE(filaSaldos(4).at(6).isEmpty()) << "only a reset shows its window";
    // The box shows the stored SaldoHoras, set to 4.5 at the start so that it agrees with the last
    // row of the grid.
    EXPECT_DOUBLE_EQ(w->saldoHoras()->Text().toDouble(), 4.5);
    // the next employee's own bank, and one without movements
    w->barra()->MoveNext();
    ASSERT_EQ(w->gridSaldos()->Rows(), 1);
    EXPECT_EQ(w->gridSaldos()->TextMatrix(1, 4).toDouble(), 30.0);
    w->barra()->MoveNext();
    EXPECT_EQ(w->gridSaldos()->Rows(), 0);
}

TEST_P(VentanaEmpleados, AjustarAsignaElSaldoYLaVentanaLoMuestra)
{
    movimientoHoras(10, QDate(2024, 1, 1), 1, RutinasAsistencia::MovReinicio, 8, QDate(2024, 1, 1), QDate(2024, 12, 31));
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET SaldoHoras = 8 WHERE NTRAB = 10"));
    abrir(10);
    ASSERT_EQ(w->empleado(), 10);
    ASSERT_EQ(w->gridSaldos()->Rows(), 1);
    // without the assignment in the program the link does nothing
    emit w->enlaceAjustar()->Click();
    EXPECT_EQ(w->gridSaldos()->Rows(), 1);

    // the assignment as the hour banks run it: an adjustment up to the new balance
    QList<long> pedidos;
    bool cancelar = true;
    // The hook returns true only when it has changed the balance, and reports a cancelled run
    // through the second argument. The window reads the grid again only in the first case.
    RutinasAsistencia::setGeneraHoras([&](long e, bool& cancelado, double& saldo) {
        pedidos << e;
        cancelado = cancelar;
        if (cancelar) return false;
        // The movement is the difference to the target, not the target itself: the balance is 8,
        // so 12.5 - 8 = 4.5 is stored. Its kind 0 counts with kind 1 in the grid.
        const double actual = RutinasAsistencia::MovimientosySaldoHoras(RutinasAsistencia::SaldoEconomico, e);
        EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO [Movimientos de Horas Consumidas] (EMPLEADO, FECHA, CONSECUTIVO, "
                                               "TipoSaldo, TipoMovimiento, PermisoEspecial, HorasAplicadas, Usuario) "
                                               "VALUES (?, ?, 1, 0, 99, 0, ?, 1)"),
                                {qlonglong(e), QDate(2024, 5, 2), 12.5 - actual}),
                  1);
        // The stored balance and the movements are separate data, so both are written; otherwise
        // box and grid would disagree.
        EXPECT_TRUE(RutinasAsistencia::GrabaSaldoHoras(e, 12.5));
        saldo = 12.5;
        return true;
    });
    // closed without running: nothing is read again
    emit w->enlaceAjustar()->Click();
    EXPECT_EQ(pedidos, QList<long>{10});
    EXPECT_EQ(w->gridSaldos()->Rows(), 1);
    EXPECT_DOUBLE_EQ(w->saldoHoras()->Text().toDouble(), 8.0);

    cancelar = false;
    emit w->enlaceAjustar()->Click();
    EXPECT_EQ(pedidos, (QList<long>{10, 10}));
    ASSERT_EQ(w->gridSaldos()->Rows(), 2);
    EXPECT_EQ(w->gridSaldos()->TextMatrix(2, 2).toString(), QStringLiteral("Ajuste de saldo"));
    EXPECT_DOUBLE_EQ(w->gridSaldos()->TextMatrix(2, 4).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(w->saldoHoras()->Text().toDouble(), 12.5);
    // the balance shown is the stored one: saving the employee leaves it as the assignment wrote it
    EXPECT_FALSE(w->saldoHoras()->isModificado());
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET SaldoHoras = 13 WHERE NTRAB = 10"));
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave());
    // Another writer stored 13 while the window still showed 12.5. The box was never marked, so
    // the save leaves 13 in place.
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT SaldoHoras FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")).toDouble(), 13.0);
}

TEST_P(VentanaEmpleados, AjustarSaldosDeHorasAbreLaAsignacionModal)
{
    int abiertas = 0;
    // Registers a counter in place of the real program. It returns null, so no window is shown and
    // the click does not wait for one to close.
    mEngine::Registrar(QStringLiteral("UT_GENERAHORAS"), [&abiertas]() -> QWidget* {
        ++abiertas;
        return nullptr;
    }, mEngine::Modal);
    abrir(10);
    emit w->botonSaldos()->Click();
    EXPECT_EQ(abiertas, 1);
    // The registry outlives the test and the first function refers to the local abiertas, so it is
    // replaced by one that captures nothing.
    mEngine::Registrar(QStringLiteral("UT_GENERAHORAS"), [] { return static_cast<QWidget*>(nullptr); }, mEngine::Modal);
}

// The TEST_P cases above run only through an instantiation of their suite. The tests that follow
// are plain ones and need neither a window nor a database.
KV_DB_TEST_SUITE(VentanaEmpleados);

// ---- window-free rules, as tables of cases

TEST(EmpleadosDescansos, ListaDeDiasYTipoDeNomina)
{
    const QList<QPair<QString, QString>> listas{{QStringLiteral("NNNNNNN"), QString()},
                                                {QStringLiteral("SSSSSSS"), QStringLiteral("LU,MA,MI,JU,VI,SA,DO")},
                                                {QStringLiteral("SNSNNNN"), QStringLiteral("LU,MI")},
                                                {QStringLiteral("NNNNNSS"), QStringLiteral("SA,DO")},
                                                {QStringLiteral("NNNNNSN"), QStringLiteral("SA")}};
    for (const auto& [m, l] : listas) EXPECT_EQ(cDescansosEmpleado::listaDias(m), l) << m.toStdString();
    // code = type * 1000 + group
    const QList<QPair<long, int>> tipos{{999, 0}, {1000, 1}, {1499, 1}, {1500, 1}, {1999, 1}, {2500, 2}, {5001, 5}};
    // Whole division drops the group: 1999 is still type 1, and 999 is type 0.
    for (const auto& [codigo, tipo] : tipos) EXPECT_EQ(cDescansosEmpleado::tipoNomina(codigo), tipo) << codigo;
}

TEST(EmpleadosDescansos, MovimientosYSuSecuencia)
{
    // Cuts the text into entries of seven characters and keeps their order, newest first.
    // Two-digit years fall in either century: 24 is 2024 and 99 is 1999.
    const auto lista = cDescansosEmpleado::movimientos(QStringLiteral("B150324R010220A010199"));
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0].fecha, QDate(2024, 3, 15));
    EXPECT_EQ(lista[0].descripcion, QStringLiteral("Baja"));
    EXPECT_EQ(lista[1].descripcion, QStringLiteral("Reingreso"));
    EXPECT_EQ(lista[2].fecha, QDate(1999, 1, 1));
    EXPECT_TRUE(cDescansosEmpleado::movimientos(QString()).isEmpty());
    EXPECT_EQ(cDescansosEmpleado::movimientos(QStringLiteral("A010120M020220")).size(), 2);

    const QList<QPair<const char*, const char*>> casos{
        {"B150324R010220A010199", ""},
        {"A150324A010199", "Error en Movimientos Fecha 15/03/2024 sólo puede existir una alta de empleado, verifique y corrija"},
        {"B150324B010220A010199",
         "Error en Movimientos Fecha 15/03/2024 no se puede dar una baja sin un reingreso previo, verifique y corrija"},
        {"A010199", ""}};
    // The date in the message is that of the newer movement, the one its older neighbour does not
    // allow. A single hire, or a leaving that follows a re-entry, gives an empty text.
    for (const auto& [movtos, msg] : casos)
        EXPECT_EQ(cDescansosEmpleado::revisaSecuencia(cDescansosEmpleado::movimientos(QString::fromLatin1(movtos))),
                  QString::fromUtf8(msg))
            << movtos;
}

TEST(EmpleadosNombre, PartesDelNombreYAntiguedad)
{
    // Digits and the "/" are removed and the ends trimmed. An apostrophe becomes a blank, while
    // accents and hyphens stay.
    const QList<QPair<QString, QString>> limpios{{QStringLiteral("JUAN 3"), QStringLiteral("JUAN")},
                                                 {QStringLiteral("  MARÍA-JOSÉ/ "), QStringLiteral("MARÍA-JOSÉ")},
                                                 {QStringLiteral("O'HARA"), QStringLiteral("O HARA")}};
    for (auto [texto, limpio] : limpios) EXPECT_EQ(VA_EMPLEADOS::QuitarCodigos(texto), limpio);
    const QList<QPair<std::array<int, 3>, QString>> textos{{{1, 5, 0}, QStringLiteral("1 año 5 días")},
                                                           {{0, 1, 0}, QStringLiteral(" 1 día")},
                                                           {{2, 0, 3}, QStringLiteral("2 años 3 meses")},
                                                           {{0, 0, 0}, QString()}};
    // The arguments are years, days and months, in that order: {1, 5, 0} is one year and 5 days.
    // Parts that are zero are left out, 1 takes the singular, and without years the text starts
    // with a blank.
    for (const auto& [n, t] : textos) EXPECT_EQ(VA_EMPLEADOS::Antiguedad2Str(n[0], n[1], n[2]), t);
}

} // namespace
