// The verification listings' windows: boxes a capture window presets before the first run, the
// "Mostrar" checks and their titles, the incapacities window's per-user options, a run that
// prints the chosen rows and writes the cleaned selection back.
#include "test_verif_fixture.h"

#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "reports/verification/REP_AUSMOVTOS.h"
#include "reports/verification/REP_CAPMOV.h"
#include "reports/verification/REP_DESGLOSEDEPTOS.h"
#include "reports/verification/REP_INCAPACIDADES.h"
#include "reports/verification/REP_INCIDENCIAS.h"
#include "reports/verification/REP_PERMISOS.h"
#include "reports/verification/REP_ROLESVAC.h"
#include "reports/verification/REP_VACACIONES.h"

using namespace kv::reports;
namespace verif = kv::reports::verif;

namespace {
// A Monday. The tests date their rows on it and type it into the date boxes, so a row drops out of
// a listing only through the filter under test.
const QDate kVvLunes(2026, 3, 2);
class VerifVentanas : public kvtest::VerifTest {
protected:
    // A skip or fatal failure inside the base SetUp returns from that function alone, so it is
    // checked here before plantilla() runs. A test that inserts rows adds its own after this.
    void SetUp() override
    {
        VerifTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
    }
};
} // namespace

TEST_P(VerifVentanas, SpecialPermitsPresetsAndRun)
{
    // Two rows alike except for the employee, so the employee box alone decides which of them is
    // printed.
    exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE, INC_HINICIO, INC_HFIN, INC_VALOR) "
                        "VALUES (2, ?, 1, 10, 8001, 9001, 1), (4, ?, 1, 10, 8001, 9001, 1)"),
         {Sql::fechaParam(kVvLunes), Sql::fechaParam(kVvLunes)});
    REP_INCIDENCIAS w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reporte de permisos especiales"));
    EXPECT_EQ(w.stxt(1)->Text().toString(), QStringLiteral("Verificador de permisos especiales"));
    // As the special-permit capture opens it: its period and employee, shown before the first run.
    ASSERT_TRUE(mEngine::Preestablecer(&w, {{QStringLiteral("stxt(8)"), kVvLunes},
                                            {QStringLiteral("stxt(9)"), kVvLunes.addDays(6)},
                                            {QStringLiteral("stxt(2)"), qlonglong(4)}}));
    EXPECT_EQ(w.stxt(2)->Text().toString(), QStringLiteral("4"));
    // The preset date has to reach the selection as well as the box, since no run has taken place
    // yet.
    EXPECT_EQ(w.seleccion().desde, kVvLunes);
    w.Combo1->setListIndex(1);
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(con(QStringLiteral("DIAZ MORA IVAN")).size(), 1);
    EXPECT_TRUE(con(QStringLiteral("BRAVO SOTO LUIS")).isEmpty());
    // The cleaned text goes back into its box.
    w.stxt(2)->setText(QStringLiteral("4-2"));
    w.nNavigation1_Click(NavPrint);
    // A range typed backwards comes back in ascending order and takes in both ends: 4-2 becomes
    // 2-4, and employee 2, absent from the first run, is now listed.
    EXPECT_EQ(w.stxt(2)->Text().toString(), QStringLiteral("2-4"));
    EXPECT_EQ(con(QStringLiteral("BRAVO SOTO LUIS")).size(), 1);
}

TEST_P(VerifVentanas, PermitsChecksAndDepartmentBox)
{
    // Both rows carry REG_TIPOMOVTO 3, the kind listed when the check at index 2 is on, so the
    // department boxes are left to decide who appears.
    exec(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_DIAS) VALUES (2, ?, 3, 1), (5, ?, 3, 1)"),
         {Sql::fechaParam(kVvLunes), Sql::fechaParam(kVvLunes)});
    REP_PERMISOS w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Verificador de permisos y sanciones"));
    // ASSERT rather than EXPECT, because the next lines index the checks and must not run on a
    // shorter list.
    ASSERT_EQ(w.nCheck1.size(), 4u);
    w.nCheck1[3]->setValue(true);
    // Click is raised by hand after the value is set, since the test looks at how the window
    // answers it: the check clicked before goes off and the title follows the new one.
    emit w.nCheck1[3]->Click();
    EXPECT_FALSE(w.nCheck1[0]->Value());
    EXPECT_EQ(w.stxt(1)->Text().toString(), QStringLiteral("Reporte de captura de Faltas parciales"));
    w.nCheck1[2]->setValue(true);
    emit w.nCheck1[2]->Click();
    EXPECT_FALSE(w.nCheck1[3]->Value());
    EXPECT_EQ(w.stxt(1)->Text().toString(), QStringLiteral("Reporte de captura de Sanciones"));
    w.stxt(8)->setText(kVvLunes);
    w.stxt(9)->setText(kVvLunes);
    w.stxt(5)->setText(QStringLiteral("12"));
    // The second box adds a department to the first at the run: its last part, 02, is appended as
    // 2, giving 12,2. Employees 2 and 5 are both expected, so each listed department has to count.
    w.nText4_3->setText(QStringLiteral("01 02"));
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(w.stxt(5)->Text().toString(), QStringLiteral("12,2"));
    EXPECT_EQ(con(QStringLiteral("BRAVO SOTO LUIS")).size(), 1);
    EXPECT_EQ(con(QStringLiteral("ESPINO LARA OSCAR")).size(), 1);
    EXPECT_EQ(con(QStringLiteral("Reporte de captura de Sanciones")).size(), 1);
}

TEST_P(VerifVentanas, IncapacitiesOptionsPerUser)
{
    // The stored text holds two options split by a bar: the list index of filtroFecha, then the
    // text of box 11. It must be written before the window is built, because the constructor's
    // result is what gets checked.
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_INCFG1"), QStringLiteral("2|7-9"));
    {
        REP_INCAPACIDADES w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Verificador de incapacidades"));
        EXPECT_EQ(w.filtroFecha->ListIndex(), 2);
        EXPECT_EQ(w.stxt(11)->Text().toString(), QStringLiteral("7-9"));
        // The last "Mostrar" check stays checked.
        w.nCheck1[1]->setValue(false);
        // With this one off, only the check at index 0 is left, so the title becomes that of
        // vacations. Clearing that one too is undone by its Click.
        emit w.nCheck1[1]->Click();
        EXPECT_EQ(w.stxt(1)->Text().toString(), QStringLiteral("Reporte de captura de Vacaciones"));
        w.nCheck1[0]->setValue(false);
        emit w.nCheck1[0]->Click();
        EXPECT_TRUE(w.nCheck1[0]->Value());
        // Saved at each run, also a run "Vacaciones" alone refuses.
        w.filtroFecha->setListIndex(1);
        w.stxt(11)->setText(QString());
        w.nNavigation1_Click(NavPrint);
        EXPECT_EQ(boxes().prompts().size(), 1);
    }
    // Index 1 and an emptied box 11 are stored as 1 and a bar with nothing after it. The second
    // window then has to open on index 1, not on the 2 stored at the start.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_INCFG1")), QStringLiteral("1|"));
    REP_INCAPACIDADES w;
    EXPECT_EQ(w.filtroFecha->ListIndex(), 1);
}

TEST_P(VerifVentanas, VacationsRunsTheEditionsBody)
{
    // VAC_DIAS1 is not zero because the "Vac: " line expected from edition 751 is printed only for
    // an entry with days in some bucket.
    exec(QStringLiteral("INSERT INTO [REGISTRO DE VACACIONES] (VAC_EMPCVE, VAC_FECHA, VAC_FPAG, VAC_DIAS, VAC_DIAS1, VAC_FFIN) VALUES "
                        "(1, ?, ?, 2, 2, ?)"),
         {Sql::fechaParam(kVvLunes), Sql::fechaParam(kVvLunes), Sql::fechaParam(kVvLunes.addDays(1))});
    for (int edicion : {0, Insta::kEdicionZeltamora}) {
        // The edition is shared state and is set before the window is built, as the visibility of
        // nChK2_0 is checked straight after construction.
        Insta::swEmpresa = edicion;
        REP_VACACIONES w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Verificador de vacaciones"));
        // The window is never shown, so isVisible() would be false in both editions; isVisibleTo
        // asks whether the control would appear with its window.
        EXPECT_EQ(w.nChK2_0->isVisibleTo(&w), edicion == 0);
        w.stxt(8)->setText(kVvLunes);
        w.stxt(9)->setText(kVvLunes);
        w.txtOrden->setListIndex(4);
        w.nNavigation1_Click(NavPrint);
        EXPECT_EQ(con(QStringLiteral("ALBA RUIZ ANA")).size(), 1) << edicion;
        EXPECT_EQ(con(QStringLiteral("Vac: ")).size(), edicion == 0 ? 0 : 1) << edicion;
    }
    // Put back so that later tests do not inherit edition 751. The loop uses EXPECT alone, so a
    // failed check does not skip this line.
    Insta::swEmpresa = 0;
}

TEST_P(VerifVentanas, RosterYearBoxesAndBlankSheet)
{
    // Set before the window is built: the selection's first and last day are taken from this year,
    // 1 January to 31 December 2025.
    ConfigEmpresa().VACROLYEAR = 2025;
    exec(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (ROLEMPCVE, ROLYEAR, ROLPERIODOS, PERIODOROL, ROLPERIODOPAGO) "
                        "VALUES (1, 2025, 1, 7, 8), (2, 2025, 1, 9, 8)"));
    REP_ROLESVAC w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Verificador de roles vacacionales"));
    EXPECT_EQ(w.seleccion().desde, QDate(2025, 1, 1));
    EXPECT_EQ(w.seleccion().hasta, QDate(2025, 12, 31));
    w.Combo1->setListIndex(1);
    w.stxt(7)->setText(QStringLiteral("9-7"));
    w.nNavigation1_Click(NavPrint);
    // Employee 2 has PERIODOROL 9, so 7-9 lists that row and 7 alone drops it.
    EXPECT_EQ(w.stxt(7)->Text().toString(), QStringLiteral("7-9"));
    EXPECT_EQ(con(QStringLiteral("BRAVO SOTO LUIS")).size(), 1);
    w.stxt(7)->setText(QStringLiteral("7"));
    w.nNavigation1_Click(NavPrint);
    EXPECT_TRUE(con(QStringLiteral("BRAVO SOTO LUIS")).isEmpty());
    // The blank sheet lists the employee file.
    w.nChK2[1]->setValue(true);
    w.nNavigation1_Click(NavPrint);
    // Employee 5 has no roster row and box 7 still holds 7, yet the blank sheet lists them.
    EXPECT_EQ(con(QStringLiteral("ESPINO LARA OSCAR")).size(), 1);
    ConfigEmpresa().VACROLYEAR = 0;
}

TEST_P(VerifVentanas, IncidencesKindChecks)
{
    // One row of each kind on the same day: with the vacations check off, employee 2's must stay
    // and employee 4's must go.
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_EMPCVE, REG_FCH, Reg_esSan) VALUES (2, ?, 1)"), {Sql::fechaParam(kVvLunes)});
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_EMPCVE, REG_FCH, Reg_esVac) VALUES (4, ?, 1)"), {Sql::fechaParam(kVvLunes)});
    REP_AUSMOVTOS w;
    ASSERT_EQ(w.nCheck1.size(), 5u);
    EXPECT_EQ(w.stxt(1)->Text().toString(), QStringLiteral("Reporte de incidencias "));
    w.stxt(8)->setText(kVvLunes);
    w.stxt(9)->setText(kVvLunes);
    w.nCheck1[0]->setValue(false); // no vacations
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(con(QStringLiteral("BRAVO SOTO LUIS")).size(), 1);
    EXPECT_TRUE(con(QStringLiteral("DIAZ MORA IVAN")).isEmpty());
}

TEST_P(VerifVentanas, PrePayrollMovementsBoxes)
{
    REP_CAPMOV w;
    // The object name differs from the class name, so code that looks the window up by name needs
    // this one.
    EXPECT_EQ(w.objectName(), QStringLiteral("REP_CAPMOVTOS"));
    w.stxt(10)->setText(QStringLiteral("2"));
    w.stxt(11)->setText(QStringLiteral("12-10"));
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(w.stxt(10)->Text().toString(), QStringLiteral("2"));
    EXPECT_EQ(w.stxt(11)->Text().toString(), QStringLiteral("10-12"));
    // A box left empty stays empty after the run.
    EXPECT_EQ(w.stxt(7)->Text().toString(), QString());
    // The test adds no movements, and the listing still prints its general total, at 0.
    EXPECT_EQ(con(QStringLiteral("Total General : 0")).size(), 1);
}

TEST_P(VerifVentanas, BreakdownStartsOnAllEmployees)
{
    REP_DESGLOSEDEPTOS w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Verificador de desglose x deptos"));
    EXPECT_EQ(w.seleccion().estatus, verif::Todos);
    w.stxt(11)->setText(QStringLiteral("12-10"));
    // No dates or rows are given here; the run is made for the rewriting of box 11 alone.
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(w.stxt(11)->Text().toString(), QStringLiteral("10-12"));
}

// TEST_P bodies run only once their suite is instantiated, so a new fixture needs its own line
// like this.
KV_DB_TEST_SUITE(VerifVentanas);
