// The mass assignment dialog and the shift import window driven offscreen.
#include "test_shift_fixture.h"

#include "common/Foto.h"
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

#include <QApplication>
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
        addRolDia(3, D(2024, 1, d), d <= 7);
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
    kvtest::foto(QStringLiteral("rol-masiva"), &dlg);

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

// The mass assignment by keys: its captions at load, a cost-centre interval typed and left by Tab,
// "Mostrar empleados" by Space, the rotation typed and "&Generar" reached by its access key while
// the rotation box is still being typed in: the rotation typed is the one assigned.
TEST_P(ProgramWindows, MassAssignmentByKeys)
{
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES] (ROL_CVE, ROL_DESC, Rol_Turnos, Rol_DiasT, Rol_DiasD) "
                                           "VALUES (3, 'Cinco por dos', '', 5, 2)")),
              1);
    for (int d = 6; d <= 8; ++d)
        addRolDia(3, D(2024, 1, d), d <= 7);
    addEmployee(1, 0, true, 1);
    addEmployee(2, 0, true, 2);
    addEmployee(3, 0, true, 7);
    PRO_ROLMASIVA dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.lblCaption->Caption(), QStringLiteral("Asignación masiva Roles de descansos."));
    EXPECT_EQ(dlg.nText1->Caption(), QStringLiteral("Rol a asignar"));
    const QStringList seleccion{QStringLiteral("Nómina"),          QStringLiteral("Centro de costo :"), QStringLiteral("Departamento :"),
                                QStringLiteral("No de empleado :"), QStringLiteral("Clase laboral :"),  QStringLiteral("Turno :"),
                                QStringLiteral("Puesto :")};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dlg.stxt[i]->Caption(), seleccion[i]);
    EXPECT_EQ(dlg.stxt[8]->Caption(), QStringLiteral("Agrupador"));
    const QStringList columnas{QStringLiteral("Clave"), QStringLiteral("Nombre"), QStringLiteral("Rol")};
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(dlg.nGrid1->ColHeader(c), columnas[c - 1]);
    EXPECT_EQ(dlg.nGrid1->Rows(), 0);

    ASSERT_TRUE(kvtest::teclea(dlg.stxt[1], QStringLiteral("1-2")));
    dlg.nButton1[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dlg.nButton1[0], Qt::Key_Space);
    EXPECT_EQ(dlg.empleados(), (QList<long>{1, 2}));
    EXPECT_EQ(dlg.lblRegs->Caption(), QStringLiteral("2"));

    ASSERT_TRUE(kvtest::teclea(dlg.txtFecha, QStringLiteral("01012024")));
    dlg.nText1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("3"));
    boxes().queue(kv::vbYes);
    QTest::keyClick(kvtest::foco(), Qt::Key_G, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(boxes().prompts().contains(QStringLiteral("No ha indicado rol de descansos que desea generar."))) << shown();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NROLCVE = 3")), 2) << shown();
    EXPECT_EQ(movs(1), (QStringList{"2024-01-06 NNNNNSS", "2024-01-08 NNNNNNN"}));
    EXPECT_TRUE(movs(3).isEmpty());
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

// The schedule list by keys and clicks: a click on a kept row's "Clave de horario" (the last
// column, drawn to the list's right edge) and Enter open the row at that cell, and what is typed
// replaces the key, not the description.
TEST_P(ProgramWindows, EnterAfterAClickOnTheScheduleListOpensTheClickedCell)
{
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("MAT,2|VES,3"));
    UT_IMPORTARTURNOS w;
    w.resize(1366, 768);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.nTabStrip1->setTabSelected(2);
    QApplication::processEvents();
    nGrid* g = w.nGrid1;
    ASSERT_TRUE(g->isVisible());
    // past the column's own width, where it is drawn on to the edge
    const int x = int(g->ColLeft(2) + g->ColWidth(2) + 40);
    ASSERT_LT(x, g->surface()->width());
    QTest::mouseClick(g->surface(), Qt::LeftButton, {}, QPoint(x, g->RowHeight() + g->RowHeight() / 2));
    ASSERT_EQ(g->Row(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(g->isRowEdit());
    EXPECT_EQ(g->editCol(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QTest::mouseClick(w.nButton1, Qt::LeftButton);
    EXPECT_TRUE(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")).startsWith(QStringLiteral("MAT,2|VES,4")))
        << RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")).toStdString();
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
        // what the window shows, held against its Part
        EXPECT_EQ(w.nTabStrip1->Caption(1), QStringLiteral("Importar horarios"));
        EXPECT_EQ(w.nTabStrip1->Caption(2), QStringLiteral("Horarios"));
        EXPECT_EQ(w.nTabStrip1->TabSelected(), 1);
        EXPECT_EQ(w.RtxtBox1->Caption(), QStringLiteral("Archivo de entrada"));
        EXPECT_EQ(w.nGrid1->ColHeader(1), QStringLiteral("Descripción Horario "));
        EXPECT_EQ(w.nGrid1->ColHeader(2), QStringLiteral("Clave de horario"));
        EXPECT_EQ(w.nButton1->shownCaption(), QStringLiteral("Guardar"));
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
