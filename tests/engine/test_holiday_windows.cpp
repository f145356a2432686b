// The holiday catalogue window and the generation window driven offscreen: browsing an empty and
// a filled catalogue, capturing, refusing a save without a kind, deleting, and generating a year.
#include "test_shift_fixture.h"

#include "common/Foto.h"
#include "common/Teclea.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "engine/DiasFestivos.h"
#include "engine/VA_CATDIAS.h"
#include "engine/VA_GENDIAS.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

class HolidayWindow : public ShiftsDbTest {
protected:
    long filas() { return count(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Dias Festivos]")); }
    int opcion(const QDate& d)
    {
        return cnn().scalar(QStringLiteral("SELECT Opcion FROM [Catalogo Dias Festivos] WHERE Fecha = ?"), {d.startOfDay()}).toInt();
    }
};

TEST_P(HolidayWindow, EmptyCatalogueShowsTodayAndRefusesASaveWithoutKind)
{
    VA_CATDIAS w;
    EXPECT_EQ(w.fecha(), QDate::currentDate());
    EXPECT_TRUE(w.esNuevo());
    EXPECT_FALSE(w.tipo(0)->Value());
    EXPECT_FALSE(w.tipo(1)->Value());
    w.nBarra1_Siguiente();
    w.nBarra1_Anterior();
    EXPECT_EQ(w.fecha(), QDate::currentDate());
    EXPECT_TRUE(w.esNuevo());

    w.campoDescripcion()->setText(QStringLiteral("Aniversario"));
    QString sql;
    int modo = 0;
    bool cancel = false;
    w.nBarra1_Grabar(sql, modo, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Debe de seleccionar un tipo de día."))) << shown();

    w.nBarra1_Alta();
    EXPECT_EQ(w.fecha(), QDate::currentDate());
    EXPECT_TRUE(w.tipo(0)->Value());
}

TEST_P(HolidayWindow, CaptureSaveBrowseAndDelete)
{
    ASSERT_TRUE(DiasFestivos::grabar(QDate(2026, 1, 1), QStringLiteral("Inicio de año"), 1, 1));
    ASSERT_TRUE(DiasFestivos::grabar(QDate(2026, 5, 1), QStringLiteral("Día del trabajo"), 1, 1));
    VA_CATDIAS w;
    EXPECT_EQ(w.fecha(), QDate(2026, 1, 1));
    EXPECT_TRUE(w.tipo(1)->Value()); // a generated day is an official non-working day
    EXPECT_FALSE(w.tipo(0)->Value());

    // new: the day after the latest, "Festivo"; kind boxes are exclusive
    w.nBarra1_Alta();
    EXPECT_EQ(w.fecha(), QDate(2026, 5, 2));
    EXPECT_TRUE(w.tipo(0)->Value());
    w.nChkTipo_Click(1);
    EXPECT_FALSE(w.tipo(0)->Value());
    EXPECT_TRUE(w.barra()->Modificado());
    w.nChkTipo_Click(0);
    w.campoDescripcion()->setText(QStringLiteral("Puente"));
    QString sql;
    int modo = 0;
    bool cancel = false;
    w.nBarra1_Grabar(sql, modo, cancel);
    EXPECT_FALSE(cancel) << shown();
    EXPECT_EQ(modo, 1);
    EXPECT_TRUE(sql.isEmpty());
    EXPECT_EQ(filas(), 3);
    EXPECT_EQ(opcion(QDate(2026, 5, 2)), 0);
    EXPECT_FALSE(w.esNuevo());

    // typing the date of an existing row shows it; the save then updates it
    QVariant v = QDate(2026, 1, 1);
    bool c = false;
    w.campoFecha()->setText(v);
    w.nText1_Validar(v, c);
    EXPECT_EQ(w.campoDescripcion()->Text().toString(), QStringLiteral("Inicio de año"));
    EXPECT_TRUE(w.tipo(1)->Value());
    w.nChkTipo_Click(0);
    w.nBarra1_Grabar(sql, modo, cancel);
    EXPECT_EQ(modo, 2);
    EXPECT_EQ(opcion(QDate(2026, 1, 1)), 0);
    EXPECT_EQ(filas(), 3);

    // an empty typed date takes the first date of the catalogue
    v = QVariant();
    w.nText1_Validar(v, c);
    EXPECT_EQ(v.toDate(), QDate(2026, 1, 1));

    // deleting the last row shows the last remaining one; Cancel deletes nothing
    w.nBarra1_Ultimo();
    EXPECT_EQ(w.fecha(), QDate(2026, 5, 2));
    boxes().queue(kv::vbCancel);
    w.nBarra1_Baja();
    EXPECT_EQ(filas(), 3);
    boxes().queue(kv::vbOK);
    w.nBarra1_Baja();
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(w.fecha(), QDate(2026, 5, 1));
    w.nBarra1_Anterior();
    EXPECT_EQ(w.fecha(), QDate(2026, 1, 1));
    w.nBarra1_Anterior(); // none earlier: the first again
    EXPECT_EQ(w.fecha(), QDate(2026, 1, 1));
}

// A clerk keeps holidays by keys: "Nuevo" proposes the day after the latest, a typed date is left
// by Tab and shows its row or a new one ("ALTA: Registro nuevo" once the clerk moves on), the
// description typed, the kind chosen by Space, and the bar's "Grabar" stores what was typed.
TEST_P(HolidayWindow, CapturedByKeysAsAClerkDoes)
{
    ASSERT_TRUE(DiasFestivos::grabar(QDate(2026, 1, 1), QStringLiteral("Inicio de año"), 1, 1));
    VA_CATDIAS w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        nCheck* casilla;
        const char* texto;
    } tipos[] = {{w.tipo(0), "Festivo"}, {w.tipo(1), "No laboral u Oficial"}};
    for (const auto& t : tipos) EXPECT_EQ(t.casilla->Caption(), QString::fromUtf8(t.texto));
    EXPECT_EQ(w.campoFecha()->Caption(), QStringLiteral("Fecha:"));
    EXPECT_EQ(w.campoDescripcion()->Caption(), QStringLiteral("Descripción:"));
    EXPECT_EQ(w.fecha(), QDate(2026, 1, 1));
    EXPECT_TRUE(w.tipo(1)->Value());

    // "Nuevo": the day after the latest, "Festivo", the date box has the focus
    QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(2).center());
    EXPECT_EQ(w.fecha(), QDate(2026, 1, 2));
    EXPECT_TRUE(w.tipo(0)->Value());
    EXPECT_TRUE(kvtest::enFoco(w.campoFecha()));

    // a date of its own, typed and left by Tab: new, and the label shows once the clerk is past it
    kvtest::tecleaAqui(QStringLiteral("16092026"));
    EXPECT_EQ(w.fecha(), QDate(2026, 9, 16));
    EXPECT_TRUE(w.esNuevo());
    EXPECT_TRUE(w.tipo(0)->Value());
    auto* alta = w.findChild<nLabel*>(QStringLiteral("slblAlta"));
    ASSERT_NE(alta, nullptr);
    EXPECT_TRUE(kvtest::enFoco(w.campoDescripcion()));
    EXPECT_TRUE(alta->isVisible());
    kvtest::tecleaAqui(QStringLiteral("Aniversario de la Independencia"));
    // the kind by keys: the focus on "No laboral u Oficial", Space
    w.tipo(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.tipo(1), Qt::Key_Space);
    EXPECT_TRUE(w.tipo(1)->Value());
    EXPECT_FALSE(w.tipo(0)->Value());
    QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << shown();
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(opcion(QDate(2026, 9, 16)), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Descripcion FROM [Catalogo Dias Festivos] WHERE Fecha = ?"),
                           {QDate(2026, 9, 16).startOfDay()}).toString(),
              QStringLiteral("Aniversario de la Independencia"));
    EXPECT_FALSE(w.esNuevo());

    // the date of a stored row typed by keys shows it; its description changed and saved updates it
    ASSERT_TRUE(kvtest::teclea(w.campoFecha(), QStringLiteral("01012026")));
    EXPECT_FALSE(w.esNuevo());
    EXPECT_FALSE(alta->isVisible());
    EXPECT_EQ(w.campoDescripcion()->Text().toString(), QStringLiteral("Inicio de año"));
    EXPECT_TRUE(w.tipo(1)->Value());
    ASSERT_TRUE(kvtest::teclea(w.campoDescripcion(), QStringLiteral("Año nuevo")));
    QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Descripcion FROM [Catalogo Dias Festivos] WHERE Fecha = ?"),
                           {QDate(2026, 1, 1).startOfDay()}).toString(),
              QStringLiteral("Año nuevo"));
    EXPECT_EQ(opcion(QDate(2026, 1, 1)), 1);
}

TEST_P(HolidayWindow, GenerationWindowPresetYearAnswerAndList)
{
    ASSERT_TRUE(DiasFestivos::grabar(QDate(2024, 8, 1), QStringLiteral("Aniversario empresa"), 0, 1));
    VA_GENDIAS::Doit(2024);
    VA_GENDIAS g;
    EXPECT_EQ(g.anio(), 2024);
    ASSERT_EQ(g.resultados()->Rows(), 1);
    EXPECT_EQ(g.resultados()->TextMatrix(1, 2).toString(), QStringLiteral("Aniversario empresa"));

    boxes().queue(kv::vbNo);
    g.cmdGenerar_Click();
    EXPECT_EQ(g.resultados()->Rows(), 1); // No keeps the list and writes nothing
    EXPECT_EQ(filas(), 1);

    boxes().queue(kv::vbYes);
    g.cmdGenerar_Click();
    EXPECT_EQ(g.resultados()->Rows(), 10);
    EXPECT_EQ(filas(), 11);
    EXPECT_EQ(g.resultados()->TextMatrix(3, 1).toString(), QStringLiteral("18/03/2024"));
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Terminó generación del año 2024"))) << shown();
    g.cmdClear_Click();
    EXPECT_EQ(g.resultados()->Rows(), 0);

    // the preset is used once; the year field completes two digits before stepping
    VA_GENDIAS otro;
    EXPECT_EQ(otro.anio(), QDate::currentDate().year());
    EXPECT_EQ(otro.resultados()->Rows(), 0);
    otro.campoAnio()->setText(24);
    otro.stxtUD_Change(1);
    EXPECT_EQ(otro.anio(), 2025);
    otro.campoAnio()->setText(0);
    otro.stxtUD_Change(-1);
    EXPECT_EQ(otro.anio(), QDate::currentDate().year() - 1);
}

// The generation window by keys: its captions at load, a year typed and not yet left, and
// "&Generar festivos" reached by its access key: the question and the run are for the year typed.
TEST_P(HolidayWindow, GenerationByKeysTakesTheYearStillBeingTyped)
{
    VA_GENDIAS g;
    g.show();
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Generación de días festivos"));
    EXPECT_EQ(g.campoAnio()->Caption(), QStringLiteral("&Año:"));
    EXPECT_EQ(g.anio(), QDate::currentDate().year());
    ASSERT_EQ(g.resultados()->Cols(), 2);
    EXPECT_EQ(g.resultados()->ColHeader(1), QStringLiteral("Fecha"));
    EXPECT_EQ(g.resultados()->ColHeader(2), QStringLiteral("Motivo"));
    EXPECT_EQ(g.resultados()->Rows(), 0);
    QStringList botones;
    for (nButton* b : g.findChildren<nButton*>()) botones << b->Caption();
    EXPECT_EQ(botones, (QStringList{"&Generar festivos", "&Limpiar resultados", "&Salir"}));
    kvtest::foto(QStringLiteral("festivos-generacion"), &g);

    g.campoAnio()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(g.campoAnio()->isEditing());
    QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("2025"));
    boxes().queue(kv::vbNo);
    QTest::keyClick(kvtest::foco(), Qt::Key_G, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("¿Deseas generar los días festivos del año 2025?"))) << shown();
    EXPECT_EQ(filas(), 0);

    boxes().queue(kv::vbYes);
    QTest::keyClick(kvtest::foco(), Qt::Key_G, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Dias Festivos] WHERE Fecha >= '2025-01-01' AND Fecha < '2026-01-01'")), 9)
        << shown();
    ASSERT_EQ(g.resultados()->Rows(), 9);
    EXPECT_EQ(g.resultados()->TextMatrix(4, 1).toString(), QStringLiteral("17/04/2025"));
    EXPECT_EQ(g.resultados()->TextMatrix(4, 2).toString(), QStringLiteral("Semana santa"));
}

TEST_P(HolidayWindow, ArrowsTakeTheYearStillBeingTyped)
{
    VA_GENDIAS g;
    g.show();
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    for (QToolButton* b : g.findChildren<QToolButton*>()) {
        if (b->arrowType() == Qt::UpArrow) up = b;
        if (b->arrowType() == Qt::DownArrow) down = b;
    }
    ASSERT_TRUE(up && down);
    struct Case {
        const char* typed;
        QToolButton* arrow;
        int year;
    };
    const Case cases[] = {{"24", up, 2025}, {"1999", down, 1998}, {"75", up, 1976}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        g.campoAnio()->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(g.campoAnio()->isEditing());
        g.campoAnio()->editBox()->clear();
        QTest::keyClicks(g.campoAnio()->editBox(), QString::fromUtf8(c.typed));
        QTest::mouseClick(c.arrow, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(g.anio(), c.year);
        EXPECT_TRUE(g.campoAnio()->isEditing());
        EXPECT_EQ(g.campoAnio()->editBox()->text(), QString::number(c.year));
    }
}

KV_DB_TEST_SUITE(HolidayWindow);
