// The rest-day capture: the rest-day and sequence texts, the shift lists per weekday, the checks
// of an acceptance with its outputs and TOPEFECROL, and the dialog driven through Doit.
#include "test_shift_fixture.h"

#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mFormas.h"
#include "core/tConfigEmpresa.h"
#include "engine/CapturaDescanso.h"
#include "engine/PRO_CAPDIASDESC.h"
#include "engine/Turnos.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

// Its own namespace: the test program compiles its files in batches.
namespace prueba_captura_descanso {

using namespace CapturaDescanso;

TEST(RestCapture, RestDayAndSequenceTexts)
{
    // One letter per weekday, Monday first: true gives S and false gives N, so the two trues at
    // indexes 5 and 6 are the trailing SS.
    EXPECT_EQ(textoDias({false, false, false, false, false, true, true}), QStringLiteral("NNNNNSS"));
    struct Caso {
        const char *mascara, *trabajan, *descansan, *esperado;
        int t, d;
    };
    // The days worked overwrite the mask from index 0 and the days rested from index 5; the other
    // letters stay. NNNNNSS with 12 and 4 becomes 12 + NNN + 4 + S, and two-digit counts fill both
    // places, as in 10SSS10. An empty count leaves its letters alone and reads back as 0.
    const Caso casos[] = {
        {"NNNNNSS", "12", "4", "12NNN4S", 12, 4},
        {"NNNNNNN", "5", "2", "5NNNN2N", 5, 2},
        {"SSSSSSS", "10", "10", "10SSS10", 10, 10},
        {"NNNNNSS", "", "3", "NNNNN3S", 0, 3},
    };
    for (const Caso& c : casos) {
        const QString s = textoSecuencia(QString::fromLatin1(c.mascara), QString::fromLatin1(c.trabajan), QString::fromLatin1(c.descansan));
        EXPECT_EQ(s, QString::fromLatin1(c.esperado));
        // Starting from -1 proves that leeSecuencia writes both outputs: in the last row the 0
        // expected for t has to come from the call.
        int t = -1, d = -1;
        leeSecuencia(s, &t, &d);
        EXPECT_EQ(t, c.t) << c.esperado;
        EXPECT_EQ(d, c.d) << c.esperado;
    }
    EXPECT_EQ(textoHorario(QStringLiteral("0800"), QStringLiteral("1700")), QStringLiteral("0800-1700"));
    // A missing exit gives an empty text, not a half-written range.
    EXPECT_EQ(textoHorario(QStringLiteral("0800"), QString()), QString());
}

// Shared setup for the database cases. The tests change two process-wide values, the TURNOENDESC
// setting and the edition in Insta::swEmpresa, so both are saved before each test and put back
// after it; otherwise one case would decide how the next one behaves.
class RestCaptureDb : public ShiftsDbTest {
protected:
    void SetUp() override
    {
        ShiftsDbTest::SetUp();
        m_turnoEnDesc = ConfigEmpresa().TURNOENDESC;
        m_edicion = Insta::swEmpresa;
    }
    void TearDown() override
    {
        ConfigEmpresa().TURNOENDESC = m_turnoEnDesc;
        Insta::swEmpresa = m_edicion;
        ShiftsDbTest::TearDown();
    }
    // Stores a shift through Turnos::grabar, the way the tests get shifts for the lists to read
    // back. Each entry of dias is one weekday from Monday, with four fields split by bars: entry,
    // exit, and a second pair that may be empty.
    void turno(int clave, const QStringList& dias)
    {
        Turnos::Turno t;
        t.clave = clave;
        t.nombre = QStringLiteral("Turno %1").arg(clave);
        t.dias = dias;
        ASSERT_TRUE(Turnos::grabar(t, 1));
    }
    // Reads the stored TOPEFECROL, trimmed so it compares directly with a dd/MM/yyyy text; it is
    // empty while no acceptance has written it.
    QString tope() { return RutinasAsistencia::RegisterGet(QStringLiteral("TOPEFECROL")).trimmed(); }

    bool m_turnoEnDesc = false;
    qint16 m_edicion = 0;
};

TEST_P(RestCaptureDb, ShiftListsOfEachWeekday)
{
    // Five scheduled days followed by two with all fields empty, so shift 1 exists from Monday to
    // Friday only.
    turno(1, QStringList(5, QStringLiteral("0800|1700|1300|1400")) << QStringLiteral("|||") << QStringLiteral("|||"));
    turno(2, QStringList(7, QStringLiteral("2200|0600||")));
    const QList<OpcionTurno> lunes = turnosDelDia(1);
    // The fixed "Sin horario fijo" entry with key 0 comes first, then the two stored shifts.
    ASSERT_EQ(lunes.size(), 3);
    EXPECT_EQ(lunes[0].clave, 0);
    EXPECT_EQ(lunes[0].texto, QStringLiteral("Sin horario fijo"));
    EXPECT_EQ(lunes[1].texto, QStringLiteral("1 de 0800-1700 y 1300-1400"));
    EXPECT_EQ(lunes[2].texto, QStringLiteral("2 de 2200-0600 y -"));
    // The text depends on the weekday asked for: Monday's spells out both pairs of hours, while
    // Tuesday's shows only the first pair, with colons.
    const QList<OpcionTurno> martes = turnosDelDia(2);
    EXPECT_EQ(martes[1].texto, QStringLiteral("1 - 08:00-17:00"));
    const QList<OpcionTurno> sabado = turnosDelDia(6); // shift 1 has no Saturday
    ASSERT_EQ(sabado.size(), 2);
    // With shift 1 left out, position 1 now holds shift 2. A position in the list is therefore not
    // a shift key; the key has to be read from clave.
    EXPECT_EQ(sabado[1].clave, 2);
    EXPECT_EQ(sabado[1].entrada, QStringLiteral("2200"));
}

// A shift stored in any form the evaluation reads is offered on the days it has a schedule, and
// choosing it fills the day's hour boxes and its schedule with those times.
TEST_P(RestCaptureDb, ChosenShiftFillsTheDayWithItsStoredTimes)
{
    // Hours without the leading zero, and zeros instead of empty fields for the days off: 800 must
    // be read as 08:00, and 0|0|0|0 as no schedule.
    turno(1, QStringList(5, QStringLiteral("800|1700|0|0")) << QStringLiteral("0|0|0|0") << QStringLiteral("0|0|0|0"));
    turno(2, QStringList(7, QStringLiteral("9:30|18:00||")));
    turno(3, QStringList(7, QStringLiteral("0800|1775||"))); // an exit no hour box shows: not offered
    EXPECT_EQ(turnosDelDia(6).size(), 2) << "shift 1 has no Saturday";
    ConfigEmpresa().TURNOENDESC = false;
    QString texto = QStringLiteral("NNNNNSS");
    QDate fecha;
    qint16 turnoSel = 0;
    QString docto;
    QStringList horarios, turnos;
    // Doit blocks in the dialog's own event loop, so the steps are queued before the call; the
    // timer fires inside that loop, when the dialog is already the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<PRO_CAPDIASDESC*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->trabajan()->setText(5);
        d->descansan()->setText(2);
        d->expandir(true);
        // List positions count from 1 here: 1 is "Sin horario fijo", 2 is shift 1 and 3 is shift
        // 2. Shift 3 is left out because 1775 has 75 minutes, hence the count of 3 on both days.
        const struct {
            int dia, lista;
            const char* entrada;
        } casos[] = {{1, 2, "08:00"}, {2, 3, "09:30"}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.dia);
            EXPECT_EQ(d->listaDia(c.dia)->ListCount(), 3);
            d->listaDia(c.dia)->setListIndex(c.lista);
            d->nText2_Click(c.dia);
            EXPECT_EQ(d->entrada(c.dia)->FormatText(), QString::fromLatin1(c.entrada));
        }
        // Button 0 accepts and ends the modal loop, so Doit returns true; button 1 is the cancel
        // used in the later tests.
        d->Command1_Click(0);
    });
    ASSERT_TRUE(PRO_CAPDIASDESC::Doit(0, fecha, texto, QDate(), false, 0, 1, QDate(2026, 4, 6), &horarios, &turnos, turnoSel, docto))
        << shown();
    // Only Monday and Tuesday were chosen. Both stored forms, 800 and 9:30, come back as four
    // digits without a colon.
    EXPECT_EQ(horarios.mid(0, 2), (QStringList{"0800-1700", "0930-1800"}));
}

TEST_P(RestCaptureDb, AcceptanceChecksAndOutputs)
{
    // The same day serves as the latest change and as the new date, which tests the boundary: a
    // new change must be strictly later, so an equal date is refused.
    const QDate limite(2026, 3, 2);
    Captura c;
    c.empleado = 7;
    c.fechaTope = limite;
    c.fecha = limite;
    c.dias = {false, false, false, false, false, true, true};
    c.docto = QStringLiteral("Oficio 12");
    c.hasta = QDate(2026, 12, 31);
    Resultado r;
    r.docto = QStringLiteral("antes");
    Foco foco = Ninguno;

    // a new change on the date of the latest one is refused; modifying it is accepted
    EXPECT_FALSE(aceptar(c, &r, &foco));
    EXPECT_EQ(foco, FocoFecha);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La fecha del nuevo descanso debe de ser mayor a la fecha del último descanso: 02/03/2026."));
    // A refused acceptance leaves TOPEFECROL unwritten, so the checks must run before anything is
    // stored.
    EXPECT_EQ(tope(), QString());
    c.modifica = true;
    ASSERT_TRUE(aceptar(c, &r, &foco)) << shown();
    EXPECT_EQ(r.diaDesc, QStringLiteral("NNNNNSS"));
    EXPECT_EQ(r.docto, QStringLiteral("Oficio 12"));
    EXPECT_EQ(r.fecha, limite);
    EXPECT_EQ(tope(), QStringLiteral("31/12/2026")); // written in the weekday mode too

    // without employee the date is not checked and the document is not returned
    Captura sin = c;
    // Employee 0 passes even with a null date and modifica off, the flag that would otherwise
    // bring back the date check. The preset "antes" shows that docto is left alone, not cleared.
    sin.empleado = 0;
    sin.modifica = false;
    sin.fecha = QDate();
    Resultado r2;
    r2.docto = QStringLiteral("antes");
    ASSERT_TRUE(aceptar(sin, &r2));
    EXPECT_EQ(r2.docto, QStringLiteral("antes"));

    // edition 751 asks for the document
    c.edicion = 751;
    // The capture still has modifica set from above, so it gets past the date check and it is the
    // empty document that stops it.
    c.docto.clear();
    EXPECT_FALSE(aceptar(c, &r, &foco));
    EXPECT_EQ(foco, FocoDocto);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe indicar el documento u oficio del cambio del horario"));

    // weekday hours and shifts: "Sin horario fijo" gives "0" and the typed hours
    c.edicion = 0;
    // Index 0 is Monday. The hours come from the typed boxes and are not looked up from the shift:
    // Monday has shift 1 and returns its typed 0800-1700, Tuesday has shift 1 with empty boxes and
    // returns an empty text.
    c.turnoDia = {1, 1, 0, 1, 1, 0, 0};
    c.de[2] = QStringLiteral("0900");
    c.a[2] = QStringLiteral("1500");
    c.de[0] = QStringLiteral("0800");
    c.a[0] = QStringLiteral("1700");
    ASSERT_TRUE(aceptar(c, &r));
    EXPECT_EQ(r.turnos, (QStringList{"1", "1", "0", "1", "1", "0", "0"}));
    EXPECT_EQ(r.horarios, (QStringList{"0800-1700", "", "0900-1500", "", "", "", ""}));
}

TEST_P(RestCaptureDb, SequenceWithTwoShifts)
{
    Captura c;
    c.secuencia = true;
    c.dias = {false, false, false, false, false, true, true};
    c.hasta = QDate(2027, 1, 31);
    Resultado r;
    Foco foco = Ninguno;
    // Each count is left out in turn: the message is the same, but the focus goes to the box that
    // is empty.
    c.trabajan = QStringLiteral("12");
    EXPECT_FALSE(aceptar(c, &r, &foco));
    EXPECT_EQ(foco, FocoDescansan);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe indicar cuantos días se trabajan y cuantos se descansan."));
    c.trabajan.clear();
    c.descansan = QStringLiteral("4");
    EXPECT_FALSE(aceptar(c, &r, &foco));
    EXPECT_EQ(foco, FocoTrabajan);
    c.trabajan = QStringLiteral("12");
    ASSERT_TRUE(aceptar(c, &r));
    EXPECT_EQ(r.diaDesc, QStringLiteral("12NNN4S"));
    // With turnoEnDesc off and no weekday shift chosen, the list still has seven entries, all "0".
    EXPECT_EQ(r.turnos, QStringList(7, QStringLiteral("0")));

    c.turnoEnDesc = true;
    // Only the second row has a shift, so the refusal must point to the first.
    c.turno2 = 3;
    EXPECT_FALSE(aceptar(c, &r, &foco));
    EXPECT_EQ(foco, FocoTurno1);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe configurar el turno en el primer renglón"));
    c.turno1 = 2;
    c.turno2 = 0;
    // Days in the second row without a shift for it are refused; the first row is now complete, so
    // the check gets this far.
    c.dias2 = 4;
    EXPECT_FALSE(aceptar(c, &r, &foco));
    EXPECT_EQ(foco, FocoTurno2);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe configurar el turno del segundo renglón"));
    c.turno2 = 3;
    c.dias1 = 8;
    ASSERT_TRUE(aceptar(c, &r));
    EXPECT_EQ(r.turno, 2);
    // In this mode the list is not one shift per weekday: it holds the first shift (2), its days
    // (8), the second shift (3), and then the first shift repeated to fill seven places. The
    // second row's 4 days are not in it; they equal the 12 worked days less 8.
    EXPECT_EQ(r.turnos, (QStringList{"2", "8", "3", "2", "2", "2", "2"}));
    EXPECT_EQ(tope(), QStringLiteral("31/01/2027"));
}

// "Asignar horarios >>" opens the weekday panel in place: the dialog stays where it is, and each
// weekday's hours read "De" and "a " before their boxes, both captions drawn whole.
TEST_P(RestCaptureDb, TheWeekdayPanelOpensInPlaceWithItsCaptions)
{
    ConfigEmpresa().TURNOENDESC = false;
    QString texto = QStringLiteral("NNNNNSS");
    QDate fecha;
    qint16 turnoSel = 0;
    QString docto;
    bool visto = false;
    // over the window that opens it, as the per-employee programming does
    QWidget ventana;
    ventana.setGeometry(200, 150, 900, 560);
    auto* dentro = new QWidget(&ventana);
    dentro->setGeometry(20, 40, 800, 480);
    ventana.show();
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<PRO_CAPDIASDESC*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        // Lets the window settle before its position is read; the wait after expandir likewise
        // gives a late move time to show up in pos().
        QTest::qWait(50);
        const QPoint donde = d->pos();
        d->expandir(true);
        QTest::qWait(50);
        EXPECT_EQ(d->pos(), donde);
        for (int dia = 1; dia <= 7; ++dia) {
            SCOPED_TRACE(dia);
            for (const auto& [caja, caption] : {std::pair{d->entrada(dia), QStringLiteral("De")}, std::pair{d->salida(dia), QStringLiteral("a ")}}) {
                EXPECT_EQ(caja->Caption(), caption);
                // Measured in the box's own caption font, so the room kept for the caption must be
                // at least the width of its text.
                EXPECT_GE(caja->captionPixels(), QFontMetrics(caja->CaptionFont()).horizontalAdvance(caption));
            }
        }
        d->Command1_Click(1);
    });
    EXPECT_FALSE(PRO_CAPDIASDESC::Doit(0, fecha, texto, QDate(), false, 0, 1, QDate(2026, 4, 6), nullptr, nullptr, turnoSel, docto, dentro));
    // The checks sit in the queued lambda; without this flag the test could pass although none of
    // them had run.
    EXPECT_TRUE(visto);
}

TEST_P(RestCaptureDb, DialogSequenceModeThroughDoit)
{
    turno(1, QStringList(7, QStringLiteral("0800|1700|1300|1400")));
    ConfigEmpresa().TURNOENDESC = false;
    QString texto = QStringLiteral("NNNNNSS");
    QDate fecha;
    qint16 turnoSel = 0;
    QString docto;
    QStringList horarios, turnos;
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<PRO_CAPDIASDESC*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        // its caption label is the caption band, not a second title under it
        const nLabel* caption = d->findChild<nLabel*>(QStringLiteral("lblCaption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->geometry(), QRect(0, 0, d->width(), mFormas::kCaptionHeight));
        EXPECT_EQ(d->tabs()->TabSelected(), 2);
        EXPECT_FALSE(d->tabs()->TabEnabled(1));
        // The date handed to Doit is shown in field 1 but cannot be edited, and field 0 is hidden.
        EXPECT_EQ(d->campo(1)->Text().toDate(), QDate(2026, 4, 6));
        EXPECT_FALSE(d->campo(1)->isEnabled());
        EXPECT_TRUE(d->campo(0)->isHidden());
        d->trabajan()->setText(12);
        d->descansan()->setText(4);
        // Wednesday without a fixed schedule: typed hours
        d->expandir(true);
        EXPECT_TRUE(d->expandido());
        // Position 2 is shift 1, whose stored entry fills the box and locks it. Going back to
        // position 1 afterwards shows that the lock is released and the hours can be typed again.
        d->listaDia(3)->setListIndex(2);
        d->nText2_Click(3);
        EXPECT_EQ(d->entrada(3)->Text().toString(), QStringLiteral("0800"));
        EXPECT_FALSE(d->entrada(3)->isEnabled());
        d->listaDia(3)->setListIndex(1);
        d->nText2_Click(3);
        EXPECT_TRUE(d->entrada(3)->isEnabled());
        d->entrada(3)->setText(QStringLiteral("0900"));
        d->salida(3)->setText(QStringLiteral("1500"));
        d->Command1_Click(0);
    });
    ASSERT_TRUE(PRO_CAPDIASDESC::Doit(0, fecha, texto, QDate(), false, 0, 1, QDate(2026, 4, 6), &horarios, &turnos, turnoSel, docto))
        << shown();
    EXPECT_TRUE(visto);
    // texto goes in as the weekday mask and is replaced on acceptance by the sequence text: 12
    // over the first two letters, 4 over the sixth.
    EXPECT_EQ(texto, QStringLiteral("12NNN4S"));
    EXPECT_EQ(horarios.value(2), QStringLiteral("0900-1500"));
    EXPECT_EQ(turnos.value(2), QStringLiteral("0"));

    // cancel: nothing comes back
    QString antes = QStringLiteral("NNNNNSS");
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<PRO_CAPDIASDESC*>(QApplication::activeModalWidget())) d->Command1_Click(1);
    });
    // The output lists may be null. Cancelling returns false and leaves the caller's text as it
    // was.
    EXPECT_FALSE(PRO_CAPDIASDESC::Doit(5, fecha, antes, QDate(), false, 1, 0, QDate(), nullptr, nullptr, turnoSel, docto));
    EXPECT_EQ(antes, QStringLiteral("NNNNNSS"));
}

// GoogleTest runs TEST_P cases only for a suite instantiated with parameters; the plain TEST of
// the texts needs neither this nor a database.
KV_DB_TEST_SUITE(RestCaptureDb);

} // namespace prueba_captura_descanso
