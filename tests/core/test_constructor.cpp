/*
 * Checks that windows built from twip measures come out with captions that can be read whatever
 * the font's width. Most tests create controls through ui::Constructor on a QWidget that is never
 * shown, call terminar() once everything is in place, and then compare sizes in pixels. What
 * terminar() settles is where a caption may grow, where it is elided, and how frames, pages,
 * strips and the window follow their content. The tests share the application font, on which
 * ui::px() and the text widths depend.
 */
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/MsgBoxCaja.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// The width a caption takes in a control's font.
int ancho(const QWidget* w, const QString& texto)
{
    // Measured in the control's current font, so the result is only right once that font is final.
    return QFontMetrics(w->font()).horizontalAdvance(texto);
}

// Whether two sibling controls cover one another.
bool cubre(const QWidget* a, const QWidget* b)
{
    // geometry() is in the parent's coordinates, so the answer means nothing for controls with
    // different parents. Rectangles that merely touch do not intersect.
    return a->geometry().intersects(b->geometry());
}

const QString kLargo = QStringLiteral("Generar retardo cuando se checa antes de la hora de salida a comer");

} // namespace

TEST(Constructor, AppFontIsTheProgramsSansAtItsDrawnSize)
{
    // No font is set here: the application must already carry it when the tests start, and the
    // pixel counts below rest on it.
    const QFont f = QApplication::font();
    EXPECT_EQ(f, ui::fuenteAplicacion());
    EXPECT_FALSE(f.bold());
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 8.25);
    // The windows were drawn for this size: 15 twips to a pixel.
    EXPECT_EQ(ui::px(1500), 100);
    EXPECT_EQ(ui::px(285), 19);
}

TEST(Constructor, TwipsFollowTheApplicationFont)
{
    // The font belongs to the whole process, so it is put back before any check. The last
    // expectation shows that px() follows the font in use at each call: 1500 twips are 100 pixels
    // again.
    const QFont antes = QApplication::font();
    QFont grande = antes;
    grande.setPointSizeF(16);
    QApplication::setFont(grande);
    const int conGrande = ui::px(1500);
    QApplication::setFont(antes);
    EXPECT_GT(conGrande, 150) << "a font twice as wide takes about twice the pixels";
    EXPECT_EQ(ui::px(1500), 100);
}

// A frame draws its caption in bold, and that bold must not pass to the controls inside it.
TEST(Constructor, ControlsInsideAFrameKeepTheWindowFont)
{
    QWidget w;
    ui::Constructor b(&w);
    nFrame* f = b.marco(&w, {"Frame1", "Horario :", 120, 120, 6000, 3000, frCaptionLine});
    nCheck* c = b.casilla(f, {"nCheck1", "Horario de 24 horas", 120, 420, 3000});
    EXPECT_EQ(c->font(), QApplication::font());
    EXPECT_TRUE(f->CaptionFont().bold());
    EXPECT_FALSE(c->font().bold());
}

TEST(Constructor, CaptionThatDoesNotFitGrowsIntoFreeRoom)
{
    QWidget w;
    w.resize(800, 400);
    ui::Constructor b(&w);
    nCheck* c = b.casilla(&w, {"nCheck1", kLargo, 120, 120, 1500});
    nText* t = b.texto(&w, {"nText1", nText::numeros, "Tolerancia para la entrada a trabajar", 600, 120, 600, 1600, 2});
    nLabel* l = b.etiqueta(&w, {"", kLargo, 120, 1200, 1000});
    nButton* k = b.boton(&w, {"nButton1", "Calcular horas trabajadas", 120, 1800, 600});
    // Taken before terminar(): the field's width less its 600 twips of caption is the room of the
    // value, which must be the same afterwards.
    const int valor = t->width() - ui::px(600);
    b.terminar();

    for (QWidget* x : QList<QWidget*>{c, t, l, k}) EXPECT_TRUE(x->toolTip().isEmpty()) << x->objectName().toStdString();
    EXPECT_EQ(c->Caption(), kLargo);
    // The caption is counted from 17 pixels right of the box's position, so the control needs that
    // much besides the text itself.
    EXPECT_GE(c->width(), c->boxPos().x() + 17 + ancho(c, kLargo));
    // CaptionWidth() is in twips, hence the division by 15 before it is compared with pixels.
    EXPECT_GE(t->CaptionWidth() / 15, QFontMetrics(t->CaptionFont()).horizontalAdvance(t->Caption()));
    EXPECT_EQ(t->width() - t->CaptionWidth() / 15, valor) << "the value keeps its room";
    EXPECT_EQ(l->Caption(), kLargo);
    EXPECT_GE(l->width(), ancho(l, kLargo));
    EXPECT_GE(k->width(), ancho(k, k->Caption()));
}

TEST(Constructor, CaptionWithANeighbourInTheWayElidesWithTheWholeTextAsTooltip)
{
    QWidget w;
    w.resize(800, 400);
    ui::Constructor b(&w);
    nCheck* c = b.casilla(&w, {"nCheck7", kLargo, 120, 120, 3000});
    // The check box ends at 120 + 3000 = 3120 twips and this field starts at 3200, so only about
    // five pixels are free to its right, too few for the caption.
    nText* vecino = b.texto(&w, {"nText1_7", nText::numeros, "Tolerancia", 1000, 3200, 100, 1600, 2});
    nText* t = b.texto(&w, {"nText1", nText::numeros, "Tolerancia para la entrada a trabajar", 600, 120, 600, 1600, 2});
    nLabel* tope = b.etiqueta(&w, {"", "Hrs.", 1800, 600, 500});
    b.terminar();

    EXPECT_EQ(c->toolTip(), kLargo);
    // U+2026 is the ellipsis character, a single one rather than three dots.
    EXPECT_TRUE(c->Caption().endsWith(QChar(0x2026))) << c->Caption().toStdString();
    EXPECT_LE(c->boxPos().x() + 17 + ancho(c, c->Caption()), c->width());
    EXPECT_FALSE(cubre(c, vecino));
    EXPECT_EQ(t->toolTip(), QStringLiteral("Tolerancia para la entrada a trabajar"));
    EXPECT_LE(QFontMetrics(t->CaptionFont()).horizontalAdvance(t->Caption()), t->CaptionWidth() / 15);
    EXPECT_FALSE(cubre(t, tope));
}

TEST(Constructor, WrappedLabelGrowsDownward)
{
    QWidget w;
    w.resize(400, 400);
    ui::Constructor b(&w);
    const QString texto = kLargo + QLatin1Char(' ') + kLargo + QLatin1Char(' ') + kLargo;
    // This label is given a height, 450 twips, and so wraps: its width stays at 2000 twips and
    // only the height may change.
    nLabel* l = b.etiqueta(&w, {"", texto, 120, 120, 2000, 450});
    b.terminar();
    // The height of 10000 leaves the wrapped text room to run down, so the result is the full
    // height it needs at the label's width.
    const int alto = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width() - 4, 10000), Qt::TextWordWrap, texto).height();
    EXPECT_GE(l->height(), alto);
    EXPECT_EQ(l->width(), ui::px(2000));
}

// A window laid out by layouts: each label and check box gets the room of its whole caption, and
// keeps a larger room the window asked for before (a count whose later text is longer).
TEST(Constructor, LaidOutCaptionsKeepTheRoomTheWindowAskedFor)
{
    QWidget w;
    ui::Constructor b(&w);
    nLabel* cuenta = b.etiqueta(&w, {"", "0"});
    // Asked for before terminar(), in pixels; the caption "0" needs less, so the 60 must survive.
    cuenta->setMinimumWidth(60);
    nCheck* marca = b.casilla(&w, {"", "Sí"});
    marca->setMinimumWidth(90);
    nLabel* titulo = b.etiqueta(&w, {"", kLargo});
    nCheck* casilla = b.casilla(&w, {"", kLargo});
    auto* lay = new QHBoxLayout(&w);
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (QWidget* c : {static_cast<QWidget*>(cuenta), static_cast<QWidget*>(marca), static_cast<QWidget*>(titulo), static_cast<QWidget*>(casilla)})
        lay->addWidget(c);
    b.terminar();
    EXPECT_EQ(cuenta->minimumWidth(), 60);
    EXPECT_EQ(marca->minimumWidth(), 90);
    EXPECT_GE(titulo->minimumWidth(), ancho(titulo, kLargo));
    EXPECT_GE(casilla->minimumWidth(), ancho(casilla, kLargo));
}

TEST(Constructor, FramesPagesAndTheWindowHoldTheirControls)
{
    QWidget w;
    w.resize(100, 100);
    ui::Constructor b(&w);
    nFrame* f = b.marco(&w, {"", "Opciones", 120, 120, 1500, 600, frCaptionLine});
    nText* t = b.texto(f, {"nText1", nText::numeros, "Minutos", 800, 120, 420, 3000, 2});
    nTabStrip* s = b.pestanas(&w, QStringLiteral("nTabStrip1"), 120, 1000, 2000, 1000, {QStringLiteral("General")});
    nFrame* p = b.pagina(s, 1, QStringLiteral("Frame1"));
    // Runs to 9120 twips in a strip 2000 wide, so growth must pass from the page to the strip and
    // on to the window.
    nCheck* c = b.casilla(p, {"nCheck1", kLargo, 120, 1500, 9000});
    s->FormLoad();
    b.terminar();

    EXPECT_TRUE(f->rect().contains(t->geometry())) << "the frame grew to its field";
    EXPECT_TRUE(s->clientRect().size().width() >= c->geometry().right() && s->clientRect().height() >= c->geometry().bottom())
        << "the strip grew so that its page holds the check box";
    EXPECT_TRUE(p->rect().contains(c->geometry()));
    EXPECT_TRUE(w.rect().contains(f->geometry()));
    EXPECT_TRUE(w.rect().contains(s->geometry()));
    // QRect::right() is left + width - 1, hence the + 1; the margin of 120 twips adds 8 pixels.
    EXPECT_EQ(w.width(), s->geometry().right() + 1 + ui::px(120)) << "the window opens at the size of its content";
    EXPECT_EQ(w.height(), s->geometry().bottom() + 1 + ui::px(120));
}

// One page's wide content widens the strip: the frame beside the strip with its width, and on
// the other page the frame and the check box that reached across it, widen along; the check box
// elided in the narrower page gets its whole caption back. What stays narrow stays.
TEST(Constructor, AWidenedStripTakesAlongWhatHadItsWidth)
{
    QWidget w;
    w.resize(100, 100);
    ui::Constructor b(&w);
    nFrame* arriba = b.marco(&w, {"", "Catálogo", 120, 120, 4000, 700, frCaptionLine});
    nFrame* angosto = b.marco(&w, {"", "", 120, 900, 1500, 400});
    nTabStrip* s = b.pestanas(&w, QStringLiteral("nTabStrip1"), 120, 1400, 4000, 2500, {QStringLiteral("Uno"), QStringLiteral("Dos")});
    nFrame* p1 = b.pagina(s, 1, QStringLiteral("Frame1"));
    nFrame* p2 = b.pagina(s, 2, QStringLiteral("Frame2"));
    nCheck* largo = b.casilla(p1, {"nCheck1", kLargo, 120, 60, 3600});
    nFrame* enPagina = b.marco(p1, {"", "Horario", 120, 500, 3600, 600});
    nCheck* corto = b.casilla(p1, {"nCheck2", "Uno", 480, 330, 1200}); // right under it: no free room
    // Twice the long text on the second page is what forces the strip wider.
    b.etiqueta(p2, {"", kLargo + QLatin1Char(' ') + kLargo, 120, 60, 3700});
    s->FormLoad();
    b.terminar();

    // The growth depends on the font, so it is measured, not written down. Were it zero, the
    // equalities below would hold without anything having widened, so the test stops there.
    const int dx = s->width() - ui::px(4000);
    ASSERT_GT(dx, 0) << "the second page widened the strip";
    EXPECT_EQ(arriba->width(), s->width());
    EXPECT_EQ(angosto->width(), ui::px(1500));
    // The frame in the page grows by the strip's increase, not to its width: with 100 pixels more,
    // 240 become 340.
    EXPECT_EQ(enPagina->width(), ui::px(3600) + dx);
    EXPECT_EQ(corto->width(), ui::px(1200));
    EXPECT_EQ(largo->Caption(), kLargo);
    EXPECT_TRUE(largo->toolTip().isEmpty());
    EXPECT_LE(largo->boxPos().x() + 17 + ancho(largo, kLargo), largo->width());
    EXPECT_LE(largo->geometry().right(), p1->width());
}

TEST(Constructor, MessageBoxIsAtLeastAsWideAsItsTitle)
{
    const QString titulo = QStringLiteral("Importación de checadas desde un archivo de texto");
    QMessageBox box;
    kv::prepararMsgBox(box, QStringLiteral("Listo."), kv::vbOKOnly | kv::vbInformation, titulo);
    // The box is never shown, so it has to be told to take its size before its width is read.
    box.adjustSize();
    QFont bold = box.font();
    bold.setBold(true);
    EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(titulo));
    EXPECT_EQ(box.windowTitle(), titulo);
    EXPECT_EQ(box.text(), QStringLiteral("Listo."));
}
