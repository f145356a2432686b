// The rotation window and its dialogs driven offscreen: calendar layout, selection, generation
// and deletion through the window, the single-day toggle, the rotation change (cancel does
// nothing) and the programmed-employees question.
#include "test_shift_fixture.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "controls/nCheck.h"
#include "engine/CalendarioRoles.h"
#include "engine/PRO_CAPDIASDESC.h"
#include "engine/PRO_EMPROLES.h"
#include "engine/VAR_FROL.h"
#include "engine/VAR_GENROLES.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Runs fn on the modal dialog of type T as soon as it is shown.
template <class T> void alAbrir(std::function<void(T*)> fn)
{
    QTimer::singleShot(0, [fn] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        fn(d);
    });
}

} // namespace

class RotWindow : public ShiftsDbTest {
protected:
    void SetUp() override
    {
        ShiftsDbTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        NewModule::AddCatalogo(QStringLiteral("CATROLES,CATALOGO DE ROLES|ROL_CVE,2|ROL_DESC,35"));
        NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50"));
        m_anioPrevio = ConfigEmpresa().IP_ANIO;
        m_porPrevio = ConfigEmpresa().TURNO_POR;
        ConfigEmpresa().IP_ANIO = 2024;
        kv::routeLibraryMsgBoxes(true);
    }
    void TearDown() override
    {
        w.reset();
        kv::routeLibraryMsgBoxes(false);
        ConfigEmpresa().IP_ANIO = m_anioPrevio;
        ConfigEmpresa().TURNO_POR = m_porPrevio;
        NewModule::shared().gCnn = nullptr;
        NewModule::shared().gCatalogos.clear();
        ShiftsDbTest::TearDown();
    }
    void addRol(int clave, const char* desc, int diasT = 5, int diasD = 2)
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES] (ROL_CVE, ROL_DESC, Rol_Turnos, Rol_DiasT, Rol_DiasD) "
                                               "VALUES (?, ?, '', ?, ?)"),
                                {clave, QString::fromUtf8(desc), diasT, diasD}),
                  1);
    }
    void abrir()
    {
        w = std::make_unique<VAR_GENROLES>();
        w->resize(1200, 800);
        w->show();
    }
    // A click on one day (press and release on the same cell).
    void clic(const QDate& d) { rango(d, d); }
    void rango(const QDate& a, const QDate& b)
    {
        int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
        ASSERT_TRUE(CalendarioRoles::celda(2024, a, &r0, &c0));
        ASSERT_TRUE(CalendarioRoles::celda(2024, b, &r1, &c1));
        w->seleccion(r0, c0, r1, c1, true);
    }
    QString dias(const QDate& a, const QDate& b)
    {
        QString s;
        for (QDate d = a; d <= b; d = d.addDays(1)) s += w->celda(d) == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('.');
        return s;
    }
    long movCount() { return count(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]")); }
    // The employee's calendar shows what the placement applies: his programmed weeks count when
    // the shifts come from the employee ("E") and his rest days are variable.
    void descansosVariables(long emp, bool flotante = false)
    {
        ConfigEmpresa().TURNO_POR = QStringLiteral("E");
        ASSERT_EQ(cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDESCVARIABLE = 1, NDESCFLOTANTE = ? WHERE NTRAB = ?"),
                                {flotante ? 1 : 0, qlonglong(emp)}),
                  1);
    }

    std::unique_ptr<VAR_GENROLES> w;
    int m_anioPrevio = 0;
    QString m_porPrevio;
};

TEST_P(RotWindow, CalendarLayoutAndSelection)
{
    ConfigEmpresa().IP_ANIO = 2025; // 1 January 2025 is a Wednesday
    RutinasAsistencia::RegisterPut(QStringLiteral("GEN_ROLMAR"), QStringLiteral("NNSNNNN"));
    addRol(1, "Semana inglesa");
    abrir();
    QTableWidget* g = w->xGrid;
    EXPECT_EQ(g->rowCount(), 39);
    EXPECT_EQ(g->columnCount(), 38);
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("M"));
    EXPECT_EQ(g->item(0, 1)->background().color(), QColor(163, 152, 118)); // Wednesday marked in GEN_ROLMAR
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("J"));
    EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("Ene"));
    EXPECT_EQ(g->item(13, 0)->text(), QStringLiteral("-2026 -"));
    EXPECT_EQ(w->celda(D(2025, 1, 1)), QString()); // 1 January in column 1 of row 1
    EXPECT_EQ(g->item(1, 1)->text(), QString());
    EXPECT_EQ(g->item(1, 1)->background().color(), QColor(Qt::white));
    EXPECT_EQ(g->item(1, 4)->background().color(), QColor(238, 242, 248)); // Saturday 4 January
    EXPECT_EQ(g->item(2, 1)->background().color(), QColor(233, 229, 217));
    EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral(" ")); // 1 February is a Saturday: blank slots before it

    // A selection whose start lies after its end is normalised; a click enables the commands.
    w->seleccion(3, 20, 2, 10, true);
    EXPECT_EQ(w->selInicio(), CalendarioRoles::fechaCelda(2025, 2, 10));
    EXPECT_EQ(w->selFin(), CalendarioRoles::fechaCelda(2025, 3, 20));
    EXPECT_TRUE(w->nButton1->isEnabled());
    EXPECT_TRUE(w->Label1->Caption().startsWith(QStringLiteral("Selección: del ")));
    // A single click leaves them disabled, with the clicked date as start and end.
    w->seleccion(1, 5, 1, 5, true);
    EXPECT_EQ(w->selInicio(), D(2025, 1, 5));
    EXPECT_EQ(w->selFin(), D(2025, 1, 5));
    EXPECT_FALSE(w->nButton1->isEnabled());
    EXPECT_TRUE(w->Label1->Caption().startsWith(QStringLiteral("Fecha: ")));
    // A blank slot collapses the selection and clears the label.
    w->seleccion(2, 1, 2, 1, true);
    EXPECT_EQ(w->Label1->Caption(), QString());

    // Closing stores the selected list tab and the weekday marks as read.
    w->nTabStrip1->setTabSelected(3);
    w->close();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ROLTAB")), QStringLiteral("3"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ROLMAR")), QStringLiteral("NNSNNNN"));
}

// By the mouse: a click and a shift-click select the range between them, and every date the
// label shows is written in Spanish.
TEST_P(RotWindow, ShiftClickSelectsTheRangeInSpanish)
{
    ConfigEmpresa().IP_ANIO = 2027;
    addRol(1, "Semana inglesa");
    abrir();
    const auto pulsa = [this](const QDate& d, Qt::KeyboardModifiers mod) {
        int r = 0, c = 0;
        ASSERT_TRUE(CalendarioRoles::celda(2027, d, &r, &c));
        w->xGrid->scrollToItem(w->xGrid->item(r, c));
        QTest::mouseClick(w->xGrid->viewport(), Qt::LeftButton, mod, w->xGrid->visualItemRect(w->xGrid->item(r, c)).center());
    };
    const auto fecha = [](const QDate& d) { return RutinasAsistencia::Date2Str(d, 14); };
    const struct {
        QDate desde, hasta;
    } casos[] = {{D(2027, 1, 1), D(2027, 1, 12)}, {D(2027, 3, 20), D(2027, 3, 4)}, {D(2027, 8, 9), D(2027, 8, 9)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde.toString(Qt::ISODate).toStdString());
        pulsa(c.desde, Qt::NoModifier);
        pulsa(c.hasta, Qt::ShiftModifier);
        const QDate a = qMin(c.desde, c.hasta), b = qMax(c.desde, c.hasta);
        EXPECT_EQ(w->selInicio(), a);
        EXPECT_EQ(w->selFin(), b);
        EXPECT_EQ(w->nButton1->isEnabled(), a != b);
        EXPECT_EQ(w->Label1->Caption(), a != b ? QStringLiteral("Selección: del ") + fecha(a) + QStringLiteral("  al  ") + fecha(b)
                                               : QStringLiteral("Fecha: ") + fecha(a) + QLatin1Char('\n'));
    }
    EXPECT_EQ(fecha(D(2027, 3, 4)), QStringLiteral("Ju 04-Mar-27"));
    // A selection made by the keys reads in the program's own date form.
    pulsa(D(2027, 1, 4), Qt::NoModifier);
    QTest::keyClick(w->xGrid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(w->Label1->Caption(), QStringLiteral("Selección: del %1  al  %2")
                                        .arg(RutinasAsistencia::Date2Str(D(2027, 1, 4), 0), RutinasAsistencia::Date2Str(D(2027, 1, 5), 0)));
    EXPECT_FALSE(w->Label1->Caption().contains(QStringLiteral("Jan")));
}

TEST_P(RotWindow, WorkingYearZeroWarnsAndLeavesTheCalendarEmpty)
{
    ConfigEmpresa().IP_ANIO = 0;
    abrir();
    EXPECT_TRUE(boxes().prompts().contains(
        QStringLiteral("El año actual no ha sido indicado, por favor verifique menú variables, parámetros del sistema. ")));
    EXPECT_EQ(w->xGrid->item(1, 1), nullptr);
    w->seleccion(1, 1, 1, 3, true);
    EXPECT_FALSE(w->nButton1->isEnabled());
}

TEST_P(RotWindow, GeneratesARotationAndItsEmployeesFromTheSelection)
{
    addRol(2, "Cinco por dos");
    addEmployee(10, 2);
    addEmployee(11, 2);
    addEmployee(12, 0);
    abrir();
    EXPECT_EQ(w->ngridRoles->Rows(), 1);
    EXPECT_EQ(w->nText1[1]->Text().toString(), QStringLiteral("Cinco por dos"));
    EXPECT_EQ(w->nText4->Text().toInt(), 5);
    EXPECT_EQ(w->GridEmp->Rows(), 2);
    EXPECT_EQ(w->GridEmpSinRol->Rows(), 1);
    EXPECT_FALSE(w->modoEmpleado());

    rango(D(2024, 1, 1), D(2024, 1, 14));
    ASSERT_TRUE(w->nButton1->isEnabled());
    w->generar();
    EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 14)), QStringLiteral(".....DD.....DD")) << shown();
    EXPECT_EQ(movs(10), (QStringList{"2024-01-01 NNNNNNN", "2024-01-06 NNNNNSS", "2024-01-08 NNNNNNN", "2024-01-13 NNNNNSS",
                                     "2024-01-15 NNNNNNN"}));
    EXPECT_TRUE(movs(12).isEmpty());
    EXPECT_FALSE(w->nButton1->isEnabled());

    // Again over the same range: the overwrite question, then the programmed-employees
    // question; "Cancelar el proceso" stops before anything is written.
    rango(D(2024, 1, 1), D(2024, 1, 7));
    boxes().queue(kv::vbYes);
    boxes().queue(kv::vbYes);
    alAbrir<PRO_EMPROLES>([](PRO_EMPROLES* d) {
        EXPECT_EQ(d->nGrid1->Rows(), 2);
        emit d->nButton2->Click();
    });
    w->nText5->setText(3);
    w->generar();
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral(
        "Existe(n) empleados que ya tienen programación de descansos en este periodo. ¿Desea Verificar antes de continuar?")));
    EXPECT_EQ(movs(10).size(), 5);
    EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 7)), QStringLiteral(".....DD"));

    // Deleting the range clears the calendar and the employees' rows in it.
    rango(D(2024, 1, 1), D(2024, 1, 14));
    boxes().queue(kv::vbYes);                // "¿Borrar programación de turnos?"
    boxes().queue(kv::vbNo);                 // no need to look at the list
    w->borrar();
    EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 14)), QStringLiteral("..............")) << shown();
    EXPECT_EQ(movs(10), (QStringList{"2024-01-15 NNNNNNN"}));
}

TEST_P(RotWindow, EmployeeDayToggleChangesOnlyThatDate)
{
    addRol(2, "Cinco por dos");
    addEmployee(10, 2);
    descansosVariables(10);
    addMov(10, D(2024, 1, 6), QStringLiteral("NNNNNSS"));
    addMov(10, D(2024, 1, 8), QStringLiteral("NNNNNNN"));
    abrir();
    w->nTabStrip1->setTabSelected(2);
    ASSERT_TRUE(w->modoEmpleado());
    EXPECT_EQ(w->lblNombre->Caption(), QStringLiteral("10 PEREZ LOPEZ JUAN 10"));
    EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 14)), QStringLiteral(".....DD......."));

    int r = 0, c = 0;
    // An empty Wednesday becomes a rest day.
    ASSERT_TRUE(CalendarioRoles::celda(2024, D(2024, 1, 10), &r, &c));
    w->xGrid_DblClick(r, c);
    EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 14)), QStringLiteral(".....DD..D....")) << shown();
    // Undoing the Saturday of the block keeps its Sunday.
    ASSERT_TRUE(CalendarioRoles::celda(2024, D(2024, 1, 6), &r, &c));
    w->xGrid_DblClick(r, c);
    EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 14)), QStringLiteral("......D..D...."));
    // Toggling back restores the week.
    w->xGrid_DblClick(r, c);
    ASSERT_TRUE(CalendarioRoles::celda(2024, D(2024, 1, 10), &r, &c));
    w->xGrid_DblClick(r, c);
    EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 21)), QStringLiteral(".....DD.............."));

    // The toggle is ignored in rotation mode.
    w->nTabStrip1->setTabSelected(1);
    const long antes = movCount();
    w->xGrid_DblClick(r, c);
    EXPECT_EQ(movCount(), antes);
}

// The employee calendar paints the rest days the punch placement applies, not the stored weeks
// alone: each employee has the same programming (Monday rest from 8 January).
TEST_P(RotWindow, EmployeeCalendarShowsTheRestDaysThePlacementApplies)
{
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, ICDNOM, ICDIADESC, CDESCVARIABLE, "
                                           "CDESCFLOTANTE) VALUES ('01 01', 'A', 'NNNNNNS', 0, 0)")),
              1);
    const struct {
        const char* turnoPor;
        int variable, flotante;
        const char* esperado; // 1 to 14 January 2024 (a Monday to a Sunday)
    } casos[] = {
        {"E", 1, 0, ".....DDD......"}, // his mask (NNNNNSS) before the first week, then the weeks
        {"E", 0, 0, ".....DD.....DD"}, // fixed rest days: the programming is not applied
        {"E", 1, 1, ".............."}, // floating: a number per week, no date
        {"C", 1, 0, "......D......D"}, // the cost centre's fixed Sunday
    };
    abrir();
    long emp = 20;
    for (const auto& c : casos) {
        ++emp;
        addEmployee(emp, 2);
        ConfigEmpresa().TURNO_POR = QString::fromLatin1(c.turnoPor);
        ASSERT_EQ(cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDESCVARIABLE = ?, NDESCFLOTANTE = ? WHERE NTRAB = ?"),
                                {c.variable, c.flotante, qlonglong(emp)}),
                  1);
        addMov(emp, D(2024, 1, 8), QStringLiteral("SNNNNNN"));
        w->MarcarDiasEmpleado(emp);
        EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 14)), QString::fromLatin1(c.esperado)) << c.turnoPor << c.variable << c.flotante;
    }
    // An employee who is not in the file: an empty calendar.
    w->MarcarDiasEmpleado(99);
    EXPECT_EQ(dias(D(2024, 1, 1), D(2024, 1, 7)), QStringLiteral("......."));
}

TEST_P(RotWindow, RotationChangeCancelledDoesNothingAcceptedRegeneratesFromTheSelection)
{
    addRol(2, "Cinco por dos");
    addRol(3, "Fines");
    addEmployee(10, 2);
    descansosVariables(10);
    addMov(10, D(2023, 12, 1), QStringLiteral("SNNNNNN"));
    for (int d = 1; d <= 14; ++d)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc, Rol_Turno, "
                                               "Rol_Color) VALUES (3, ?, 0, ?, 1, 1)"),
                                {D(2024, 1, d), D(2024, 1, d).dayOfWeek() >= 6}),
                  1);
    abrir();
    w->nTabStrip1->setTabSelected(2);
    clic(D(2024, 1, 1));

    // Cancel: nothing runs, nothing is written.
    alAbrir<VAR_FROL>([](VAR_FROL* d) {
        EXPECT_EQ(d->nLabel1->Caption(), QStringLiteral("Rol actual:  2  Cinco por dos"));
        EXPECT_FALSE(d->nCheck1->isEnabled());
        emit d->nButton1[1]->Click();
    });
    w->SSTOOL_ToolClick(QStringLiteral("ID_ProgramarconotroRol"));
    EXPECT_EQ(movs(10), QStringList{"2023-12-01 SNNNNNN"}) << shown();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = 2")), 0);

    // Accept rotation 3: programming from the selected date follows its calendar; the older
    // history stays; the employee file records the rotation.
    alAbrir<VAR_FROL>([](VAR_FROL* d) {
        d->nText2->setText(3);
        emit d->nButton1[0]->Click();
    });
    w->SSTOOL_ToolClick(QStringLiteral("ID_ProgramarconotroRol"));
    // The new programming opens on the selected date with a work day, so the older rest mask
    // stops there.
    EXPECT_EQ(movs(10), (QStringList{"2023-12-01 SNNNNNN", "2024-01-01 NNNNNNN", "2024-01-06 NNNNNSS", "2024-01-08 NNNNNNN",
                                     "2024-01-13 NNNNNSS", "2024-01-15 NNNNNNN"}))
        << shown();
    EXPECT_EQ(count(QStringLiteral("SELECT NROLCVE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")), 3);
    EXPECT_EQ(dias(D(2024, 1, 6), D(2024, 1, 8)), QStringLiteral("DD."));
}

TEST_P(RotWindow, WeekdayToolRunsOnlyWithAMaskAndThenForgetsIt)
{
    addRol(2, "Cinco por dos");
    addEmployee(10, 2);
    abrir();
    w->nTabStrip1->setTabSelected(2);
    rango(D(2024, 1, 3), D(2024, 1, 9));
    // The capture dialog cancelled: nothing runs.
    alAbrir<PRO_CAPDIASDESC>([](PRO_CAPDIASDESC* d) { d->Command1_Click(1); });
    w->SSTOOL_ToolClick(QStringLiteral("DES_DIASEMANA"));
    EXPECT_EQ(movCount(), 0);
    // Saturday and Sunday ticked and accepted.
    alAbrir<PRO_CAPDIASDESC>([](PRO_CAPDIASDESC* d) {
        d->dia(6)->setValue(true);
        d->dia(7)->setValue(true);
        d->Command1_Click(0);
        if (d->isVisible()) d->Command1_Click(1); // refused: leave the dialog so the test can report
    });
    w->SSTOOL_ToolClick(QStringLiteral("DES_DIASEMANA"));
    EXPECT_EQ(movs(10), (QStringList{"2024-01-06 NNNNNSS", "2024-01-07 NNNNNSS", "2024-01-08 NNNNNNN"})) << shown();
    // The next run is a cycle again.
    rango(D(2024, 1, 15), D(2024, 1, 21));
    w->generar();
    EXPECT_EQ(movs(10).mid(3), (QStringList{"2024-01-15 NNNNNNN", "2024-01-20 NNNNNSS", "2024-01-22 NNNNNNN"})) << shown();
}

TEST_P(RotWindow, ProgrammedEmployeesQuestion)
{
    addRol(2, "Cinco por dos");
    addEmployee(10, 2);
    addEmployee(11, 2);
    // Nobody programmed from the date: no question.
    EXPECT_FALSE(PRO_EMPROLES::Doit(2, D(2024, 1, 1)));
    EXPECT_TRUE(boxes().prompts().isEmpty());
    addMov(11, D(2024, 2, 1), QStringLiteral("NNNNNSS"));
    // "No": carry on unseen.
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(PRO_EMPROLES::Doit(2, D(2024, 1, 1)));
    EXPECT_EQ(boxes().prompts().size(), 1);
    // "Yes", then "Aceptar y continuar".
    boxes().queue(kv::vbYes);
    alAbrir<PRO_EMPROLES>([](PRO_EMPROLES* d) {
        EXPECT_EQ(d->nGrid1->TextMatrix(1, 1).toLongLong(), 11);
        EXPECT_EQ(d->nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("PEREZ LOPEZ JUAN 11"));
        emit d->nButton1->Click();
    });
    EXPECT_FALSE(PRO_EMPROLES::Doit(2, D(2024, 1, 1)));
    // Deleting for one employee never asks.
    boxes().clear();
    EXPECT_FALSE(PRO_EMPROLES::DoitDelete(2, D(2024, 1, 1), D(2024, 12, 31), 11));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

TEST_P(RotWindow, RecordSaveAndDeleteThroughTheBar)
{
    addRol(2, "Cinco por dos");
    addEmployee(10, 2);
    abrir();
    // A new key: the record is new, the calendar empty.
    w->nBarra1->setRegistro(5);
    EXPECT_TRUE(w->slblAlta->isVisibleTo(w.get()));
    EXPECT_EQ(w->nText4->Text().toInt(), 0);
    w->nText1[1]->setText(QStringLiteral("Seis por uno"));
    w->nText4->setText(6);
    w->nText5->setText(1);
    ASSERT_TRUE(w->nBarra1->doSave()) << shown();
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ROL_DESC FROM [CATALOGO DE ROLES] WHERE ROL_CVE = 5")).toString(), QStringLiteral("Seis por uno"));
    EXPECT_EQ(count(QStringLiteral("SELECT Rol_DiasT * 10 + Rol_DiasD FROM [CATALOGO DE ROLES] WHERE ROL_CVE = 5")), 61);
    EXPECT_EQ(w->ngridRoles->Rows(), 2);

    // A rotation with employees cannot be deleted.
    w->nBarra1->setRegistro(2);
    EXPECT_FALSE(w->slblAlta->isVisibleTo(w.get()));
    bool cancel = false;
    emit w->nBarra1->Baja(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES] WHERE ROL_CVE = 2")), 1);
    // One without: asked, "No" keeps it, "Yes" removes it with its calendar.
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc, Rol_Turno, "
                                           "Rol_Color) VALUES (5, ?, 0, 1, 1, 1)"),
                            {D(2024, 1, 6)}),
              1);
    w->nBarra1->setRegistro(5);
    cancel = false;
    boxes().queue(kv::vbNo);
    emit w->nBarra1->Baja(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Está seguro de borrar este rol de descansos?"));
    cancel = false;
    boxes().queue(kv::vbYes);
    emit w->nBarra1->Baja(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES] WHERE ROL_CVE = 5")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = 5")), 0);
    EXPECT_EQ(w->ngridRoles->Rows(), 1);
}

TEST_P(RotWindow, HiddenFieldsCarryTheRecordAndTheWeekdayMarks)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("GEN_ROLMAR"), QStringLiteral("NNNNNSS"));
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (3, 'Matutino')")), 1);
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES] (ROL_CVE, ROL_DESC, Rol_Turnos, Rol_DiasT, Rol_DiasD, "
                                           "Rol_Fini, Rol_Finiprog) VALUES (2, 'Cinco por dos', '3|2|NNNNNSS,5|1|SN,', 5, 2, ?, ?)"),
                            {D(2024, 1, 1), D(2024, 2, 1)}),
              1);
    abrir();
    // Weekday marks from GEN_ROLMAR, hidden, and the header follows them (1 January 2024 is a Monday).
    EXPECT_EQ(w->marcasSemana(), QStringLiteral("NNNNNSS"));
    EXPECT_EQ(w->nCheck2[6]->Caption(), QStringLiteral("Sábado"));
    EXPECT_EQ(w->xGrid->item(0, 6)->background().color(), QColor(163, 152, 118));
    EXPECT_NE(w->xGrid->item(0, 5)->background().color(), QColor(163, 152, 118));
    for (QWidget* h : std::initializer_list<QWidget*>{w->nText3, w->nGrid1, w->nLabel1, w->nCheck2[1], w->nText1[2], w->nText1[3]})
        EXPECT_FALSE(h->isVisibleTo(w.get()));
    EXPECT_FALSE(w->nText1[2]->isEnabled());

    // The record's hidden values: start date, programming start and the shift list rows.
    EXPECT_EQ(w->nText1[2]->Text().toDate(), D(2024, 1, 1));
    EXPECT_EQ(w->nText3->Text().toDate(), D(2024, 2, 1));
    ASSERT_EQ(w->nGrid1->Rows(), 2);
    const QStringList fila1{w->nGrid1->TextMatrix(1, 1).toString(), w->nGrid1->TextMatrix(1, 2).toString(),
                            w->nGrid1->TextMatrix(1, 3).toString(), w->nGrid1->TextMatrix(1, 4).toString(),
                            w->nGrid1->TextMatrix(1, 5).toString()};
    EXPECT_EQ(fila1, (QStringList{"3", "Matutino", "Semanal", "Sab,Dom", "NNNNNSS"}));
    EXPECT_EQ(w->nGrid1->TextMatrix(2, 3).toString(), QStringLiteral("Diario"));
    EXPECT_EQ(w->nGrid1->TextMatrix(2, 4).toString(), QStringLiteral("Lun"));

    // Saving writes them back: masks padded to 7, start and end as the zero date.
    w->nText1[1]->setText(QStringLiteral("5x2"));
    ASSERT_TRUE(w->nBarra1->doSave()) << shown();
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [CATALOGO DE ROLES] WHERE ROL_CVE = 2"));
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("Rol_Turnos")), QStringLiteral("3|2|NNNNNSS,5|1|SN     "));
        EXPECT_EQ(rs.toDate(QStringLiteral("Rol_Finiprog")), D(2024, 2, 1));
        EXPECT_TRUE(Sql::isZeroDate(rs.toDate(QStringLiteral("Rol_Fini"))));
    }

    // A new record starts with an empty list and no programming start.
    w->nBarra1->setRegistro(7);
    EXPECT_EQ(w->nGrid1->Rows(), 0);
    EXPECT_FALSE(w->nText3->Text().toDate().isValid());
    w->nText1[1]->setText(QStringLiteral("Nuevo"));
    ASSERT_TRUE(w->nBarra1->doSave()) << shown();
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rol_Turnos FROM [CATALOGO DE ROLES] WHERE ROL_CVE = 7")).toString(), QString());

    // Closing stores the weekday marks as the check boxes hold them.
    w->nCheck2[1]->setValue(true);
    w->close();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ROLMAR")), QStringLiteral("SNNNNSS"));
}

KV_DB_TEST_SUITE(RotWindow);
