// The mass assignment dialog and the shift import window driven offscreen.
#include "test_shift_fixture.h"

#include "common/Teclea.h"
#include "controls/NewModule.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/XlsxWriter.h"
#include "engine/PRO_ROLMASIVA.h"
#include "engine/UT_IMPORTARTURNOS.h"

#include <QFile>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

class ProgramWindows : public ShiftsDbTest {
protected:
    void SetUp() override
    {
        ShiftsDbTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        NewModule::AddCatalogo(QStringLiteral("CATROLES,CATALOGO DE ROLES|ROL_CVE,2|ROL_DESC,35"));
        NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50"));
    }
    void TearDown() override
    {
        NewModule::shared().gCnn = nullptr;
        NewModule::shared().gCatalogos.clear();
        ShiftsDbTest::TearDown();
    }
    QTemporaryDir dir;
};

TEST_P(ProgramWindows, MassAssignmentListsAssignsFromTheDateAndRefusesUnknownCsvLines)
{
    for (int d = 6; d <= 8; ++d)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc, Rol_Turno, "
                                               "Rol_Color) VALUES (3, ?, 0, ?, 1, 1)"),
                                {D(2024, 1, d), d <= 7}),
                  1);
    addEmployee(1, 0, true, 1);
    addEmployee(2, 0, true, 2);
    addEmployee(3, 0, true, 7);
    addMov(1, D(2023, 12, 4), QStringLiteral("SNNNNNN"));
    PRO_ROLMASIVA dlg;
    dlg.stxt[1]->setText(QStringLiteral("1-2"));
    dlg.FillGrid();
    EXPECT_EQ(dlg.empleados(), (QList<long>{1, 2}));
    EXPECT_EQ(dlg.nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("PEREZ LOPEZ JUAN 1"));
    EXPECT_EQ(dlg.lblRegs->Caption(), QStringLiteral("2"));

    // No rotation: warned, nothing written.
    dlg.generar();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No ha indicado rol de descansos que desea generar."));
    // Rotation 3 from 1 January 2024, confirmed: older history stays.
    dlg.nText1->setText(3);
    dlg.txtFecha->setText(D(2024, 1, 1));
    boxes().queue(kv::vbYes);
    dlg.generar();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado.\n\nSe aplicó a 2 empleado(s).")) << shown();
    EXPECT_EQ(movs(1), (QStringList{"2023-12-04 SNNNNNN", "2024-01-06 NNNNNSS", "2024-01-08 NNNNNNN"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NROLCVE = 3")), 2);

    // CSV list: unknown lines are told and left out.
    const QString csv = dir.filePath(QStringLiteral("lista.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("00003\n\n999\n");
    f.close();
    dlg.leerCsv(csv);
    EXPECT_EQ(dlg.empleados(), QList<long>{3});
    EXPECT_TRUE(boxes().prompts().last().contains(QStringLiteral("999"))) << shown();
    dlg.leerCsv(dir.filePath(QStringLiteral("lista.txt")));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El archivo debe de ser un csv."));
    EXPECT_EQ(dlg.empleados(), QList<long>{3});
}

TEST_P(ProgramWindows, ImportWindowKeepsItsScheduleListAndImportsWithTheListOnScreen)
{
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("A,1|B,2"));
    UT_IMPORTARTURNOS w;
    ASSERT_EQ(w.nGrid1->Rows(), 3);
    EXPECT_EQ(w.nGrid1->TextMatrix(2, 1).toString(), QStringLiteral("B"));
    EXPECT_EQ(w.nGrid1->TextMatrix(3, 1).toString(), QString());
    // the row the window adds for typing is no entry of the list
    w.guardar();
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")), QStringLiteral("A,1|B,2"));
    EXPECT_EQ(w.nGrid1->Rows(), 3);

    // A schedule typed on the tab and not saved is used by the import.
    w.nGrid1->setTextMatrix(3, 1, QStringLiteral("Matutino"));
    w.nGrid1->setTextMatrix(3, 2, 3);
    addEmployee(105);
    const QString file = dir.filePath(QStringLiteral("turnos.xlsx"));
    {
        XlsxWriter x(file);
        x.addSheet(QStringLiteral("Horarios"));
        x.setCell(1, 1, QStringLiteral("Empleado"));
        x.setCell(1, 5, QStringLiteral("Horario"));
        x.setCell(2, 1, QStringLiteral("105"));
        x.setCell(2, 3, QStringLiteral("04/03/2024"));
        x.setCell(2, 4, QStringLiteral("sab,dom"));
        x.setCell(2, 5, QStringLiteral("MATUTINO"));
        ASSERT_TRUE(x.save());
    }
    w.RtxtBox1->setText(QString());
    EXPECT_FALSE(w.importar());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No ha seleccionado el archivo a importar"));
    w.RtxtBox1->setText(file);
    EXPECT_TRUE(w.importar()) << shown();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Importación finalizada"));
    EXPECT_EQ(movs(105, true), QStringList{"2024-03-04 NNNNNSS 3"});
}

TEST_P(ProgramWindows, ImportWindowShowsProgressAndStaysPutWhileItRuns)
{
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("Matutino,3"));
    UT_IMPORTARTURNOS w;
    w.show();
    addEmployee(105);
    const QString file = dir.filePath(QStringLiteral("turnos.xlsx"));
    {
        XlsxWriter x(file);
        x.addSheet(QStringLiteral("Horarios"));
        x.setCell(1, 1, QStringLiteral("Empleado"));
        x.setCell(1, 5, QStringLiteral("Horario"));
        for (int r = 2; r <= 4; ++r) {
            x.setCell(r, 1, QStringLiteral("105"));
            x.setCell(r, 3, QStringLiteral("0%1/03/2024").arg(r + 2));
            x.setCell(r, 4, QStringLiteral("dom"));
            x.setCell(r, 5, QStringLiteral("Matutino"));
        }
        ASSERT_TRUE(x.save());
    }
    w.RtxtBox1->setText(file);
    // Events handled while the run yields: a close request and a second import are refused.
    int eventos = 0;
    bool barraVisible = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, &w, [&] {
        if (!w.importando()) return;
        ++eventos;
        barraVisible = barraVisible || w.nNavigation1->barShown();
        EXPECT_FALSE(w.nTabStrip1->isEnabled());
        w.close();
        EXPECT_FALSE(w.importar());
    });
    t.start(0);
    EXPECT_TRUE(w.importar()) << shown();
    t.stop();
    EXPECT_GT(eventos, 0);
    EXPECT_TRUE(barraVisible);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.nTabStrip1->isEnabled());
    EXPECT_FALSE(w.nNavigation1->barShown());
    EXPECT_EQ(w.nNavigation1->FillMax(), 3);
    EXPECT_EQ(w.nNavigation1->FillValue(), 3);
    EXPECT_EQ(movs(105, true), (QStringList{"2024-03-04 NNNNNNS 3", "2024-03-05 NNNNNNS 3", "2024-03-06 NNNNNNS 3"}));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Importación finalizada"));

    // A window dropped by the navigation engine in mid-run: the run ends whole without it.
    cnn().execute(QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS]"));
    auto* v = new UT_IMPORTARTURNOS;
    QPointer<UT_IMPORTARTURNOS> vivo(v);
    v->RtxtBox1->setText(file);
    QTimer::singleShot(0, [&] { delete vivo.data(); });
    EXPECT_TRUE(v->importar());
    EXPECT_TRUE(vivo.isNull());
    EXPECT_EQ(movs(105).size(), 3);
}

KV_DB_TEST_SUITE(ProgramWindows);

// At its own size the list takes Enter (its schedule column is wider than the grid shows) and is
// The list saved again and again by "Guardar", as it stands or with a key typed over and left
// open: it holds the clerk's rows, his own blank ones too, and never grows by the row the window
// adds for typing.
TEST_P(ProgramWindows, ImportListSavedAgainKeepsItsEntries)
{
    struct Caso {
        const char* guardada;
        long fila; // the row whose key is typed over and left open; 0 for none
        const char* clave;
        const char* esperada;
    };
    const Caso casos[] = {
        {"MAT,2|VES,3", 0, "", "MAT,2|VES,3"},
        {"MAT,2|VES,3", 2, "4", "MAT,2|VES,4"},
        {"MAT,2|,|VES,3", 0, "", "MAT,2|,|VES,3"},
        {"MAT,2|,", 1, "5", "MAT,5|,"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardada);
        RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QString::fromLatin1(c.guardada));
        for (int vez = 0; vez < 3; ++vez) {
            UT_IMPORTARTURNOS w;
            w.resize(700, 450);
            w.show();
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.nTabStrip1->setTabSelected(2);
            QApplication::processEvents();
            if (c.fila > 0 && vez == 0) {
                ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, c.fila));
                kvtest::tecleaAqui(QString(), Qt::Key_Tab); // the description as it is
                ASSERT_EQ(kvtest::columnaEditada(w.nGrid1), 2);
                QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(kvtest::foco(), QString::fromLatin1(c.clave));
                ASSERT_TRUE(w.nGrid1->isRowEdit());
            }
            QTest::mouseClick(w.nButton1, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")), QString::fromLatin1(c.esperada)) << "save " << vez;
            // the entries and one row to type a new one
            EXPECT_EQ(w.nGrid1->Rows(), QString::fromLatin1(c.esperada).split(QLatin1Char('|')).size() + 1) << "save " << vez;
            w.close();
        }
    }
}

// typed a row by keys; "Guardar" clicked while the second row is still being typed stores both,
// and the window opened again shows them.
TEST_P(ProgramWindows, ImportWindowSavesTheRowStillBeingTyped)
{
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QString());
    {
        UT_IMPORTARTURNOS w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.nTabStrip1->setTabSelected(2);
        QApplication::processEvents();
        ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 1));
        kvtest::tecleaAqui(QStringLiteral("Primero"));
        kvtest::tecleaAqui(QStringLiteral("11"));
        ASSERT_TRUE(w.nGrid1->isRowEdit());
        ASSERT_EQ(w.nGrid1->Row(), 2);
        kvtest::tecleaAqui(QStringLiteral("Segundo"));
        QTest::keyClicks(kvtest::foco(), QStringLiteral("22"));
        // room for the button, the row still open
        w.resize(700, 450);
        QApplication::processEvents();
        ASSERT_TRUE(w.nGrid1->isRowEdit());
        QTest::mouseClick(w.nButton1, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")), QStringLiteral("Primero,11|Segundo,22"));
        w.close();
    }
    UT_IMPORTARTURNOS otra;
    ASSERT_GE(otra.nGrid1->Rows(), 2);
    EXPECT_EQ(otra.nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("Primero"));
    EXPECT_EQ(otra.nGrid1->TextMatrix(2, 1).toString(), QStringLiteral("Segundo"));
    EXPECT_EQ(otra.nGrid1->TextMatrix(2, 2).toLongLong(), 22);
}
