// The per-employee programming window driven offscreen: the year calendar (366 columns in a
// leap year, week labels from the chosen week start), reading one employee or a group, notes,
// single-day changes, the programming tools, the stored order and the settings it keeps.
#include "test_shift_fixture.h"

#include "common/Teclea.h"

#include "controls/NewModule.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "engine/SchemaEngine.h"
#include "engine/VAR_GENROLESEMP.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

class ProgramEmpWindow : public ShiftsDbTest {
protected:
    void registerSchema() override
    {
        ShiftsDbTest::registerSchema();
        kv::schema::registerEngine(kv::schema::catalogue());
    }
    void SetUp() override
    {
        ShiftsDbTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        NewModule::AddCatalogo(QStringLiteral("EMPLEADOS,CATALOGO EMPLEADOS,|NTRAB,9|NNOM,50"));
        NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50"));
        NewModule::AddCatalogo(QStringLiteral("AGRUPADORES,Catalogo Agrupadores|AGR_CVE,2|AGR_DESC,35"));
        m_anio = ConfigEmpresa().IP_ANIO;
        m_por = ConfigEmpresa().TURNO_POR;
        ConfigEmpresa().IP_ANIO = 2024;
        // Rest days come from the employee's programming.
        ConfigEmpresa().TURNO_POR = QStringLiteral("E");
    }
    void TearDown() override
    {
        w.reset();
        ConfigEmpresa().IP_ANIO = m_anio;
        ConfigEmpresa().TURNO_POR = m_por;
        NewModule::shared().gCnn = nullptr;
        NewModule::shared().gCatalogos.clear();
        ShiftsDbTest::TearDown();
    }
    void empleado(long n, const QString& grupos = QString(), int ccto = 1)
    {
        addEmployee(n, 0, true, ccto, 1, grupos);
        cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDESCVARIABLE = 1, NDIASDESC = 'NNNNNNN' WHERE NTRAB = ?"),
                      {qlonglong(n)});
    }
    void abrir()
    {
        w = std::make_unique<VAR_GENROLESEMP>();
        w->resize(1200, 800);
        w->show();
    }
    QString dias(long e, const QDate& a, const QDate& b)
    {
        QString s;
        for (QDate d = a; d <= b; d = d.addDays(1)) s += w->celda(e, d) == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('.');
        return s;
    }
    void dobleClic(long e, const QDate& d) { w->fg2_DblClick(w->filaEmpleado(e), w->columna(d)); }
    void clic(long e, const QDate& a, const QDate& b)
    {
        w->fg2->setCurrentCell(w->filaEmpleado(e), w->columna(b));
        w->seleccion(w->filaEmpleado(e), w->columna(a), w->columna(b), true);
    }

    std::unique_ptr<VAR_GENROLESEMP> w;
    int m_anio = 0;
    QString m_por;
};

TEST_P(ProgramEmpWindow, LeapYearCalendarWithWeeksFromTheChosenStart)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("DIA_INICIOR"), QStringLiteral("7"));
    abrir();
    EXPECT_EQ(w->inicioSemana(), 7);
    QTableWidget* g = w->fg2;
    ASSERT_EQ(g->columnCount(), 2 + 366);
    EXPECT_EQ(w->fechaColumna(g->columnCount() - 1), D(2024, 12, 31));
    EXPECT_EQ(g->item(3, g->columnCount() - 1)->text(), QStringLiteral("31"));
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("No."));
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("N o m b r e"));
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("Enero"));
    EXPECT_EQ(g->item(2, 2)->text(), QStringLiteral("L"));
    EXPECT_EQ(g->item(3, 2)->text(), QStringLiteral("1"));
    // 1 January 2024 is a Monday: week 2 starts on Sunday 7 January.
    EXPECT_EQ(g->item(1, w->columna(D(2024, 1, 6)))->text(), QStringLiteral("Semana 1"));
    EXPECT_EQ(g->item(1, w->columna(D(2024, 1, 7)))->text(), QStringLiteral("Semana 2"));
    EXPECT_EQ(g->columnSpan(0, 2), 31);
    EXPECT_EQ(g->columnSpan(1, 2), 6);

    // "Actualizar" with Monday: week 2 starts on 8 January, and "Mostrar empleados" stores it.
    w->nText3->setListIndex(1);
    w->nButton1_Click();
    EXPECT_EQ(w->fg2->item(1, w->columna(D(2024, 1, 8)))->text(), QStringLiteral("Semana 2"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("DIA_INICIOR")), QStringLiteral("1"));
}

// A clerk works the window by keys: what it shows at load, one employee typed in "No." and left
// by Tab, the group option taken by Space, an interval typed in "No. de empleado:", "Mostrar
// empleados" and "Guardar Orden" pressed by keys.
TEST_P(ProgramEmpWindow, WorkedByKeysAsAClerkDoes)
{
    empleado(10);
    empleado(11);
    empleado(12);
    abrir();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // at load
    EXPECT_EQ(w->nTabStrip2->Caption(1), QStringLiteral("Programación"));
    EXPECT_EQ(w->nTabStrip2->Caption(2), QStringLiteral("Configuración"));
    EXPECT_EQ(w->nTabStrip2->TabSelected(), 1);
    EXPECT_EQ(w->nCheckTipo[0]->Caption(), QStringLiteral("Generar rol solamente a un empleado"));
    EXPECT_EQ(w->nCheckTipo[1]->Caption(), QStringLiteral("Generar por grupo de empleados"));
    EXPECT_TRUE(w->nCheckTipo[0]->Value());
    EXPECT_FALSE(w->nCheckTipo[1]->Value());
    EXPECT_TRUE(w->nText1->isEnabled());
    const QStringList filtros{QStringLiteral("No. de empleado:"), QStringLiteral("Centro de costo :"), QStringLiteral("Departamento :"),
                              QStringLiteral("Agrupador")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->stxt[i]->Caption(), filtros[i]);
        EXPECT_FALSE(w->stxt[i]->isEnabled()) << i;
    }
    EXPECT_FALSE(w->nButton6->isEnabled());
    EXPECT_EQ(w->nNavigation1->Style(), Print_Back);
    EXPECT_EQ(w->nText4->Text().toDate(), D(2025, 12, 31)) << "continuity ends a year after the working year";
    EXPECT_EQ(w->nText3->FormatText(), QStringLiteral("Lunes"));

    // one employee by keys
    ASSERT_TRUE(kvtest::teclea(w->nText1, QStringLiteral("11")));
    EXPECT_EQ(w->empleados(), QList<long>{11});
    EXPECT_EQ(w->nLabel4->Caption(), QStringLiteral("PEREZ LOPEZ JUAN 11"));

    // the group option by Space, an interval typed, the list by its button
    w->nCheckTipo[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->nCheckTipo[1], Qt::Key_Space);
    EXPECT_TRUE(w->nCheckTipo[1]->Value());
    EXPECT_FALSE(w->nCheckTipo[0]->Value());
    EXPECT_FALSE(w->nText1->isEnabled());
    ASSERT_TRUE(w->stxt[0]->isEnabled());
    ASSERT_TRUE(kvtest::teclea(w->stxt[0], QStringLiteral("12,10")));
    w->nButton6->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->nButton6, Qt::Key_Space);
    EXPECT_EQ(w->empleados(), (QList<long>{10, 12}));
    w->nButton2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->nButton2, Qt::Key_Return);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El orden se guardó correctamente.")) << shown();
    EXPECT_EQ(count(QStringLiteral("SELECT ORDEN FROM [ROLES ORDEN] WHERE TRAB = 12")), 2);
}

TEST_P(ProgramEmpWindow, OneEmployeeNotesDayChangesAndDeletion)
{
    empleado(10);
    empleado(11);
    addMov(10, D(2024, 1, 6), QStringLiteral("NNNNNSS"));
    addMov(10, D(2024, 1, 8), QStringLiteral("NNNNNNN"));
    abrir();
    w->leerEmpleado(10);
    ASSERT_EQ(w->filaEmpleado(10), VAR_GENROLESEMP::kFilaEmpleados);
    EXPECT_EQ(w->nLabel4->Caption(), QStringLiteral("PEREZ LOPEZ JUAN 10"));
    EXPECT_EQ(dias(10, D(2024, 1, 1), D(2024, 1, 14)), QStringLiteral(".....DD......."));
    // A row written by a user without a user record still gets its note.
    const QString n = w->nota(10, D(2024, 1, 6));
    EXPECT_TRUE(n.contains(QStringLiteral("Días descanso: SA,DO"))) << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral("Usuario: "))) << n.toStdString();
    EXPECT_EQ(w->lblNombre->Caption(), QString());

    // Wednesday becomes a rest day from then on: one row, its weekday marked.
    dobleClic(10, D(2024, 1, 10));
    EXPECT_EQ(dias(10, D(2024, 1, 1), D(2024, 1, 21)), QStringLiteral(".....DD..D......D....")) << shown();
    EXPECT_EQ(movs(10), (QStringList{"2024-01-06 NNNNNSS", "2024-01-08 NNNNNNN", "2024-01-10 NNSNNNN"})) << shown();
    // "Cancelar" on it: refused without a shift, then a work day with shift 4.
    clic(10, D(2024, 1, 10), D(2024, 1, 10));
    EXPECT_TRUE(w->nCancelar->isVisibleTo(w.get()));
    w->nCancelar_Click();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No ha seleccionado el turno."));
    w->nTurnos->setText(4);
    w->nCancelar_Click();
    EXPECT_EQ(dias(10, D(2024, 1, 1), D(2024, 1, 21)), QStringLiteral(".....DD..............")) << shown();
    EXPECT_TRUE(movs(10, true).contains(QStringLiteral("2024-01-10 NNNNNNN 4"))) << shown();
    EXPECT_FALSE(w->nCancelar->isVisibleTo(w.get()));
    // A range refuses "Cancelar".
    clic(10, D(2024, 1, 6), D(2024, 1, 7));
    w->nCancelar_Click();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Solo se puede cancelar 1 día seleccionado."));

    // Deleting the programming that starts inside the selection.
    clic(10, D(2024, 1, 1), D(2024, 1, 9));
    boxes().queue(kv::vbYes);
    w->borrarPrograma();
    EXPECT_EQ(movs(10), (QStringList{"2024-01-10 NNNNNNN"})) << shown();

    // An employee without programming.
    w->leerEmpleado(11);
    EXPECT_EQ(w->lblNombre->Caption(),
              QStringLiteral("No hay programación de roles para el empleado \nLos días de descanso se toman del centro de costos"));
    // An inactive employee is not read.
    addEmployee(12, 0, false);
    w->leerEmpleado(12);
    EXPECT_TRUE(w->empleados().isEmpty());
    EXPECT_EQ(w->nLabel4->Caption(), QString());
    w->leerEmpleado(11);
    // Closing remembers the employee for the next opening.
    w->close();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ROLTRAB")), QStringLiteral("11"));
    abrir();
    EXPECT_EQ(w->empleados(), QList<long>{11});
}

// The number and name of each employee listed stay on screen, whole, wherever the calendar is
// scrolled (it opens scrolled to the current period): one employee, then a group.
TEST_P(ProgramEmpWindow, EmployeeNamesStayInViewWhileTheCalendarScrolls)
{
    empleado(10);
    empleado(11);
    abrir();
    QTableWidget* g = w->fg2;
    const auto seVe = [&](long e) -> ::testing::AssertionResult {
        const int r = w->filaEmpleado(e);
        if (r < 0) return ::testing::AssertionFailure() << e << " no está en la lista";
        const QString nombre = g->item(r, 1) ? g->item(r, 1)->text() : QString();
        const int x = g->columnViewportPosition(1);
        if (!g->isColumnHidden(1) && x >= 0 && x + g->columnWidth(1) <= g->viewport()->width()) return ::testing::AssertionSuccess();
        const QTableWidgetItem* h = g->verticalHeaderItem(r);
        const QString texto = h ? h->text() : QString();
        if (!g->verticalHeader()->isVisible() || !texto.contains(QString::number(e)) || nombre.isEmpty() || !texto.contains(nombre))
            return ::testing::AssertionFailure() << e << " " << nombre.toStdString() << " no se ve; su encabezado dice \"" << texto.toStdString()
                                                 << "\"";
        const int ancho = g->verticalHeader()->fontMetrics().horizontalAdvance(texto);
        if (g->verticalHeader()->width() < ancho)
            return ::testing::AssertionFailure() << "\"" << texto.toStdString() << "\" necesita " << ancho << " px y tiene "
                                                 << g->verticalHeader()->width();
        return ::testing::AssertionSuccess();
    };
    const auto revisa = [&](const QList<long>& lista) {
        QApplication::processEvents();
        for (const bool alFinal : {false, true}) {
            g->horizontalScrollBar()->setValue(alFinal ? g->horizontalScrollBar()->maximum() : 0);
            QApplication::processEvents();
            for (long e : lista) EXPECT_TRUE(seVe(e)) << (alFinal ? "al final del año" : "al principio del año");
        }
    };
    w->leerEmpleado(10);
    revisa({10});
    w->nCheckTipo_Click(1);
    w->stxt[0]->setText(QStringLiteral("10-11"));
    w->nButton6_Click();
    ASSERT_EQ(w->empleados(), (QList<long>{10, 11}));
    revisa({10, 11});
}

// "Guardar Orden" and "Generar continuidad" with no employee listed (none typed in "No.", or a
// group that lists nobody) say so and change nothing, instead of reporting work done.
TEST_P(ProgramEmpWindow, ListActionsWithNoEmployeeListedSaySo)
{
    empleado(10);
    const QString aviso = QStringLiteral("El proceso no se aplica a ningún empleado de la selección. No se hizo ningún cambio.");
    const struct {
        const char* caso;
        bool grupo;
        nButton* VAR_GENROLESEMP::*boton;
    } casos[] = {
        {"Guardar Orden, un empleado sin número", false, &VAR_GENROLESEMP::nButton2},
        {"Generar continuidad, un empleado sin número", false, &VAR_GENROLESEMP::nButton3},
        {"Guardar Orden, un grupo sin nadie", true, &VAR_GENROLESEMP::nButton2},
        {"Generar continuidad, un grupo sin nadie", true, &VAR_GENROLESEMP::nButton3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        RutinasAsistencia::RegisterPut(QStringLiteral("GEN_ROLTRAB"), QStringLiteral("0"));
        abrir();
        if (c.grupo) {
            w->nCheckTipo_Click(1);
            w->stxt[0]->setText(QStringLiteral("500-600"));
            w->nButton6_Click();
        }
        ASSERT_TRUE(w->empleados().isEmpty());
        boxes().clear();
        nButton* b = (*w).*c.boton;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(boxes().prompts(), QStringList{aviso});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [ROLES ORDEN]")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]")), 0);
        w.reset();
    }
}

// The two labels over the calendar show their texts of two lines whole (the note on an employee
// without programming, the chosen day), and the calendar stays where it is while they change, so
// the second click of a double click lands on the day the first one chose.
TEST_P(ProgramEmpWindow, LabelsOverTheCalendarShowTwoLinesWithoutMovingIt)
{
    empleado(10);
    empleado(11);
    addMov(10, D(2024, 1, 6), QStringLiteral("NNNNNSS"));
    abrir();
    w->leerEmpleado(10);
    QApplication::processEvents();
    const int arriba = w->fg2->mapTo(w.get(), QPoint()).y();
    const auto entera = [](const nLabel* l) {
        const int alto = l->fontMetrics().size(0, l->CurrentCaption()).height();
        return ::testing::AssertionResult(l->height() >= alto)
            << "\"" << l->CurrentCaption().toStdString() << "\" necesita " << alto << " px y tiene " << l->height();
    };
    const struct {
        const char* paso;
        std::function<void()> hace;
        nLabel* VAR_GENROLESEMP::*etiqueta;
    } pasos[] = {
        {"empleado sin programación", [&] { w->leerEmpleado(11); }, &VAR_GENROLESEMP::lblNombre},
        {"un día elegido", [&] { clic(11, D(2024, 1, 10), D(2024, 1, 10)); }, &VAR_GENROLESEMP::Label1},
        {"empleado con programación", [&] { w->leerEmpleado(10); }, &VAR_GENROLESEMP::lblNombre},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.paso);
        p.hace();
        QApplication::processEvents();
        EXPECT_TRUE(entera((*w).*p.etiqueta));
        EXPECT_EQ(w->fg2->mapTo(w.get(), QPoint()).y(), arriba);
    }
    EXPECT_TRUE(w->lblNombre->Caption().isEmpty());
    EXPECT_TRUE(w->Label1->Caption().startsWith(QStringLiteral("Fecha: "))) << w->Label1->Caption().toStdString();
}

// A double click makes a work day a rest day by one row on it (the weekday from then on) and
// back by deleting that row: the shift programmed for the day and the days after is kept, and a
// day on which a block ends (an all-"N" row) gives its shift to the row that replaces it.
TEST_P(ProgramEmpWindow, DoubleClickTogglesADayKeepingItsShift)
{
    const struct {
        const char* caso;
        QDate dia;
        QStringList conDescanso; // rows while the day is a rest day
        QStringList alFinal;     // rows after the second double click
    } casos[] = {
        {"a day inside a block", D(2024, 1, 10),
         {"2024-01-06 NNNNNSS 2", "2024-01-08 NNNNNNN 2", "2024-01-10 NNSNNNN 2"},
         {"2024-01-06 NNNNNSS 2", "2024-01-08 NNNNNNN 2"}},
        {"the day a block ends", D(2024, 1, 8),
         {"2024-01-06 NNNNNSS 2", "2024-01-08 SNNNNNN 2"},
         // the row that ended the block was replaced, so the block before runs on, with its shift
         {"2024-01-06 NNNNNSS 2"}},
    };
    empleado(10);
    abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cnn().execute(QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS]"));
        addMov(10, D(2024, 1, 6), QStringLiteral("NNNNNSS"), QStringLiteral("2"));
        addMov(10, D(2024, 1, 8), QStringLiteral("NNNNNNN"), QStringLiteral("2"));
        w->leerEmpleado(10);
        dobleClic(10, c.dia);
        EXPECT_EQ(w->celda(10, c.dia), QStringLiteral("D"));
        EXPECT_EQ(movs(10, true), c.conDescanso) << shown();
        dobleClic(10, c.dia);
        EXPECT_NE(w->celda(10, c.dia), QStringLiteral("D"));
        EXPECT_EQ(movs(10, true), c.alFinal) << shown();
    }
}

TEST_P(ProgramEmpWindow, ProgrammingToolsUseTheCaptureDialogAndTheSelectedDate)
{
    empleado(10);
    abrir();
    w->leerEmpleado(10);
    clic(10, D(2024, 3, 3), D(2024, 3, 3));
    int llamadas = 0;
    w->capturaDescanso = [&](int tipo, const QDate& inicio, QString& mascara, QStringList&, QStringList&, QString& docto) {
        ++llamadas;
        EXPECT_EQ(inicio, D(2024, 3, 3));
        if (tipo == 1) mascara = QStringLiteral("5NNNN2S"); // 5 worked, 2 rested
        else mascara = QStringLiteral("NNNNNSS");
        docto = QStringLiteral("OF-1");
        return llamadas > 1;                                 // the first call is cancelled
    };
    w->SSTOOL_ToolClick(QStringLiteral("ID_ProgramarSecuencia"));
    EXPECT_TRUE(movs(10).isEmpty());
    w->SSTOOL_ToolClick(QStringLiteral("ID_ProgramarSecuencia"));
    const QStringList filas = movs(10);
    ASSERT_GE(filas.size(), 6) << shown();
    EXPECT_EQ(filas.mid(0, 6), (QStringList{"2024-03-03 NNNNNNS", "2024-03-04 NNNNNNN", "2024-03-09 NNNNNSS", "2024-03-11 NNNNNNN",
                                            "2024-03-16 NNNNNSS", "2024-03-18 NNNNNNN"}));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Generación terminada."));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Mov_Secuencia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10 LIMIT 1")).toString(),
              QStringLiteral("S005002000000000"));
    EXPECT_EQ(dias(10, D(2024, 3, 3), D(2024, 3, 10)), QStringLiteral("D.....DD"));

    // "Generar continuidad" prolongs the sequence into the next year.
    w->nText4->setText(D(2025, 1, 31));
    boxes().queue(kv::vbYes);
    w->nButton3_Click();
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10 AND Mov_FIni >= ")
                    + Sql::sqlDate(D(2025, 1, 1))),
              0)
        << shown();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Generación terminada."));

    // Weekday programming over it: asks, then one row from the date.
    boxes().queue(kv::vbYes);
    w->SSTOOL_ToolClick(QStringLiteral("DES_DIASEMANA"));
    EXPECT_EQ(movs(10), QStringList{"2024-03-03 NNNNNSS"}) << shown();
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Mov_Docto FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10")).toString(),
              QStringLiteral("OF-1"));
}

TEST_P(ProgramEmpWindow, GroupListingFiltersAndStoredOrder)
{
    empleado(1, QStringLiteral("NNS"));
    empleado(2, QStringLiteral("NNN"));
    empleado(3, QStringLiteral("S"), 2);
    empleado(4, QStringLiteral("NNS"), 9);
    cnn().execute(QStringLiteral("INSERT INTO [ROLES ORDEN] (TRAB, ORDEN) VALUES (1, 2)"));
    cnn().execute(QStringLiteral("INSERT INTO [ROLES ORDEN] (TRAB, ORDEN) VALUES (3, 1)"));
    abrir();
    w->nCheckTipo_Click(1);
    EXPECT_FALSE(w->nText1->isEnabled());
    EXPECT_TRUE(w->nButton6->isEnabled());
    w->stxt[1]->setText(QStringLiteral("1-2"));
    w->stxt[3]->setText(3);
    w->nButton6_Click();
    // Agrupador 3: "NNS" listed, "NNN" not, "S" (shorter, with an "S") listed; stored order first.
    EXPECT_EQ(w->empleados(), (QList<long>{3, 1}));

    w->stxt[3]->setText(0);
    w->nButton6_Click();
    EXPECT_EQ(w->empleados(), (QList<long>{2, 3, 1}));
    // The user drags employee 1 to the top of the list; header rows cannot move.
    w->fg2->verticalHeader()->moveSection(6, 4);
    w->fg2->verticalHeader()->moveSection(0, 5);
    EXPECT_EQ(w->fg2->verticalHeader()->visualIndex(0), 0);
    EXPECT_EQ(w->empleados(), (QList<long>{1, 2, 3}));
    w->nButton2_Click();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El orden se guardó correctamente."));
    EXPECT_EQ(count(QStringLiteral("SELECT ORDEN FROM [ROLES ORDEN] WHERE TRAB = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT ORDEN FROM [ROLES ORDEN] WHERE TRAB = 3")), 3);
    w->nButton6_Click();
    EXPECT_EQ(w->empleados(), (QList<long>{1, 2, 3}));

    // Printing checks the report dates first.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    w->nFechaIni->setText(D(2024, 3, 2));
    w->nFechaFin->setText(D(2024, 3, 1));
    w->Reporte();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La fecha de inicio debe ser menor a la fecha fin."));
    sPrinter::setPreviewHandler({});
}

KV_DB_TEST_SUITE(ProgramEmpWindow);
