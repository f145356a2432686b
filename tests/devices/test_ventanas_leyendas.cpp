// The clock dialogs placed from twips show each caption whole inside the window, the clock
// configuration windows keep room for every value, each tab of the punch-file import shows its
// own page, and the console's wrapped settings hints keep the height of their text.
#include "DevicesFixture.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "devices/HE_IMPORTARUSB.h"
#include "devices/HE_IMPORTATXT.h"
#include "devices/REP_EMPSINHUELLA.h"
#include "devices/UT_PONERHORA.h"
#include "devices/VAR_RECOLECTA.h"
#include "devices/VAR_RELOJES.h"
#include "devices/VA_ALTA.h"
#include "devices/VA_CATREL.h"
#include "devices/VA_CATRELSTA2.h"
#include "devices/VA_CATRELSUPREMA.h"
#include "devices/VA_CATRELZK.h"
#include "devices/cConsolaRelojes.h"
#include "common/Foto.h"
#include "core/mFormas.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>

using namespace kvtest;
using namespace kv::devices;

namespace {

// Opens the clock windows, lets the event loop settle them, and measures the live widgets or a
// grabbed image against plain geometric rules. The first two tests share DialogosReloj, which
// builds a fresh set of dialogs for the test that declares it; the others build their own windows.
// cortadasOFuera turns a window into a list of complaints, so a passing dialog is one whose list
// is empty. Sizes are read after show() and processEvents(), because before that the layout may
// not be final.
class VentanasLeyendas : public DevicesTest {};

// The captions of w's controls that were cut to an ellipsis, and the controls reaching outside w.
QStringList cortadasOFuera(QWidget& w)
{
    // A control that is both cut and out of bounds adds two entries, told apart by their prefix.
    QStringList out;
    auto revisar = [&](QWidget* c, const QString& caption) {
        // Looks for the single character U+2026, not three typed dots. Hidden controls are checked
        // here too, unlike in the bounds check below.
        if (caption.contains(QChar(0x2026))) out << QStringLiteral("cortada: ") + caption;
        // mapTo gives the position within w even for a control nested in a frame. In a window 300
        // wide, a control at x 280 with width 40 ends at 319 and is reported.
        if (c->isVisibleTo(&w) && !w.rect().contains(QRect(c->mapTo(&w, QPoint()), c->size())))
            out << QStringLiteral("fuera: ") + caption;
    };
    for (nText* t : w.findChildren<nText*>()) revisar(t, t->Caption());
    for (nCheck* c : w.findChildren<nCheck*>()) revisar(c, c->Caption());
    for (nLabel* l : w.findChildren<nLabel*>()) revisar(l, l->Caption());
    for (nButton* b : w.findChildren<nButton*>()) revisar(b, b->Caption());
    return out;
}

// The clock dialogs placed from twips, each as it opens.
struct DialogosReloj {
    // Must stay declared before recolecta, whose initializer receives it: members are built in
    // declaration order and destroyed in reverse.
    cConsolaRelojes consola;
    HE_IMPORTATXT texto;
    HE_IMPORTARUSB usb;
    VA_ALTA alta{false};
    VAR_RECOLECTA recolecta{consola, 0, false};
    UT_PONERHORA hora;
    REP_EMPSINHUELLA sinHuella{{}, 0, QStringLiteral("1 - Reloj de la entrada principal")};
    DialogosReloj() { texto.nTabStrip1->FormLoad(); }
    // The pointers refer to members, so the list is valid only while this object lives. consola is
    // left out: it is here to serve recolecta.
    QList<QDialog*> todos() { return {&texto, &usb, &alta, &recolecta, &hora, &sinHuella}; }
};

} // namespace

TEST_P(VentanasLeyendas, DialogsPlacedFromTwipsShowEveryCaptionWholeInsideTheWindow)
{
    DialogosReloj dialogos;
    for (QDialog* d : dialogos.todos()) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(cortadasOFuera(*d), QStringList());
        d->hide();
    }
}

// The dialogs without a title bar of their own show a frame and, across their top, the caption
// band with their title, which no control covers.
TEST_P(VentanasLeyendas, DialogsWithoutTitleBarShowTheirFrameAndCaptionBand)
{
    DialogosReloj dialogos;
    for (QDialog* d : dialogos.todos()) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        QCoreApplication::processEvents();
        const QImage img = d->grab().toImage();
        kvtest::foto(d->objectName(), d);
        // The expected colours come from the dialog's own palette, so the check does not depend on
        // a fixed theme colour.
        const QColor banda = d->palette().color(QPalette::Highlight);
        // The band is sampled three pixels in from the top right corner, past the frame; the frame
        // is sampled on the outermost columns, so a border one pixel thick is enough. darker(150)
        // divides the brightness by 1.5, for example 240 to 160.
        EXPECT_EQ(img.pixel(d->width() - 3, 3), banda.rgb());
        EXPECT_EQ(img.pixel(0, d->height() / 2), banda.darker(150).rgb());
        EXPECT_EQ(img.pixel(d->width() - 1, d->height() - 3), banda.darker(150).rgb());
        for (QWidget* c : d->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(d)) continue;
            // The height is taken in the dialog's coordinates: a control at y 5 in a frame at y 30
            // counts as 35.
            EXPECT_GE(c->mapTo(d, QPoint()).y(), mFormas::kCaptionHeight) << c->metaObject()->className();
        }
        d->hide();
    }
}

TEST_P(VentanasLeyendas, ClockConfigurationFieldsShowTheirCaptionAndRoomForTheirValue)
{
    VA_CATREL handPunch;
    VA_CATRELZK zk;
    VA_CATRELSUPREMA suprema;
    VA_CATRELSTA2 sta2;
    // The list type is spelled out because pointers to four different classes would not deduce a
    // common element type.
    for (cVentanaReloj* w : std::initializer_list<cVentanaReloj*>{&handPunch, &zk, &suprema, &sta2}) {
        SCOPED_TRACE(w->tipo());
        w->show();
        QCoreApplication::processEvents();
        for (nText* t : w->findChildren<nText*>()) {
            if (!t->isVisible()) continue;
            // CaptionWidth is in twips, 15 to the pixel, while the font metrics and width() use
            // pixels: 1500 becomes 100.
            const int caption = t->CaptionWidth() / 15;
            EXPECT_LE(QFontMetrics(t->CaptionFont()).horizontalAdvance(t->Caption()), caption) << t->Caption().toStdString();
            EXPECT_GE(t->width() - caption, 40) << t->Caption().toStdString();
        }
        w->hide();
    }
}

TEST_P(VentanasLeyendas, EachTabOfTheImportWindowShowsItsOwnPage)
{
    HE_IMPORTATXT w;
    w.show();
    QCoreApplication::processEvents();
    // If both tabs were bound to one frame, the visibility checks below could not tell the pages
    // apart.
    ASSERT_NE(w.nTabStrip1->boundFrame(1), w.nTabStrip1->boundFrame(2));
    struct Caso {
        int tab;
        nText* visible;
        nText* oculto;
    };
    // Going to tab 2 and then back to 1 makes both pages appear and disappear once.
    for (const Caso& c : {Caso{2, w.txtRuta, w.txtArchivo}, Caso{1, w.txtArchivo, w.txtRuta}}) {
        w.nTabStrip1->setTabSelected(c.tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.visible->isVisible()) << c.tab;
        EXPECT_FALSE(c.oculto->isVisible()) << c.tab;
    }
}

TEST_P(VentanasLeyendas, SettingsHintsOfTheConsoleKeepTheHeightOfTheirText)
{
    VAR_RELOJES w;
    w.resize(1000, 700);
    w.show();
    w.nLabel4_Click();
    // Counts the wrapped labels, so that the loop cannot pass by finding none to measure.
    int avisos = 0;
    for (int tab : {1, 2}) {
        w.nTabStrip2->setTabSelected(tab);
        QCoreApplication::processEvents();
        for (nLabel* l : w.nTabStrip2->boundFrame(tab)->findChildren<nLabel*>()) {
            if (!l->WordWrap()) continue;
            ++avisos;
            // Wraps the caption in the label's width less 4 pixels, inside a rectangle far taller
            // than the text, which gives the height the text really needs.
            const int alto = l->fontMetrics().boundingRect(QRect(0, 0, l->width() - 4, 100000), Qt::TextWordWrap, l->Caption()).height();
            EXPECT_GE(l->height(), alto) << l->Caption().toStdString();
        }
    }
    EXPECT_EQ(avisos, 3);
}

KV_DB_TEST_SUITE(VentanasLeyendas);
