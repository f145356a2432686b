// Help bar, picture resources, picture painter and the text field's layout figures.
#include "ControlsTestUtil.h"
#include "controls/clsPaintEffects.h"
#include "controls/clsResources.h"
#include "controls/nAdo.h"
#include "controls/nHelpBar.h"
#include "controls/nText.h"

#include <QFontMetrics>

namespace {

// The reset also clears the shared help bar pointer, so no test starts with a bar that belonged to
// the window of an earlier one.
class Painting : public ::testing::Test {
protected:
    void SetUp() override { ctltest::resetShared(); }
    ctltest::LibBoxes boxes;
};

// Follows a help bar from being found by the connection control through its text, count, geometry,
// colours and stored properties.
TEST_F(Painting, HelpBarTextAndCount)
{
    QWidget w;
    auto* ado = new nAdo(&w);
    auto* bar = new nHelpBar(&w);
    auto* second = new nHelpBar(&w);
    // Must come after both bars exist, since it searches the window for them at this moment.
    ado->Inicializar();
    EXPECT_EQ(NewModule::shared().gHelpBar, bar); // the first help bar of the window
    NewModule::WriteHelpBar(QStringLiteral("Clave del turno|F2 busca"));
    EXPECT_EQ(bar->SimpleText(), QStringLiteral("Clave del turno|F2 busca"));
    // The stored text keeps the bar character, and only the shown text turns it into a line break.
    EXPECT_EQ(bar->shownText(), QStringLiteral("Clave del turno\nF2 busca"));
    EXPECT_TRUE(second->SimpleText().isEmpty());
    EXPECT_TRUE(bar->countText().isEmpty());
    bar->setRecords(25);
    EXPECT_EQ(bar->countText(), QStringLiteral("25 Registros"));
    // The larger count takes the shorter word, Regs. instead of Registros.
    bar->setRecords(100000);
    EXPECT_EQ(bar->countText(), QStringLiteral("100000 Regs."));
    bar->resize(400, 40);
    // The 40 pixels asked for are not taken: the bar holds its own height, 360 / 15 = 24 at 15
    // twips a pixel.
    EXPECT_EQ(bar->height(), 24); // 360 twips in the first look
    // The count area is 100 pixels wide, wider for a count that would not fit: never cut.
    const QFontMetrics fm(bar->font());
    for (int n : {0, 102, 100000}) {
        bar->setRecords(n);
        // With a width of 400 the separator stands at 300 at most, and moves left for a wide
        // count. 20 pixels of the area are not for text, so at 300 there are 400 - 300 - 20 = 80
        // left.
        EXPECT_LE(bar->separatorX(), 300) << n;
        EXPECT_GE(bar->width() - bar->separatorX() - 20, fm.horizontalAdvance(bar->countText())) << n;
    }
    bar->setRecords(0);
    // The width of the text depends on the font of the machine. The exact position is checked only
    // when the text fits with a few pixels to spare under those 80.
    if (fm.horizontalAdvance(bar->countText()) <= 76) {
        EXPECT_EQ(bar->separatorX(), 300);
    }
    // Puts back the count that the stored property is compared with at the end.
    bar->setRecords(100000);
    // The two ends of the colour run: offset 0 and the full height.
    EXPECT_EQ(bar->runColor(0, false), QColor(140, 163, 196));
    EXPECT_EQ(bar->runColor(bar->height(), false), QColor(91, 125, 173));
    EXPECT_EQ(bar->writeProperties().value(QStringLiteral("Records")).toInt(), 100000);
}

// A picture that failed to load would have an empty size and fail here. An unknown name gives a
// null picture.
TEST_F(Painting, ResourcesHaveTheirSizes)
{
    const clsResources& r = clsResources::instance();
    EXPECT_EQ(r.Check.size(), QSize(156, 26));
    EXPECT_EQ(r.Boton.size(), QSize(32, 160));
    EXPECT_EQ(r.Barra.size(), QSize(585, 205));
    EXPECT_EQ(r.Round.size(), QSize(94, 150));
    EXPECT_EQ(r.Icon.size(), QSize(50, 225));
    EXPECT_EQ(r.byName(QStringLiteral("toolicon")).size(), QSize(288, 22));
    EXPECT_TRUE(r.byName(QStringLiteral("NADA")).isNull());
}

// Magenta is the mask colour in these pictures. The destinations start green, so a pixel that was
// left alone can be told from one that was painted.
TEST_F(Painting, TransparentAndDisabledCopies)
{
    QImage src(3, 1, QImage::Format_RGB32);
    src.setPixelColor(0, 0, QColor(255, 0, 255));
    src.setPixelColor(1, 0, QColor(10, 20, 30));
    src.setPixelColor(2, 0, QColor(255, 0, 255));
    QImage dst(4, 2, QImage::Format_RGB32);
    dst.fill(Qt::green);
    {
        // The inner block ends this painter before the pixels are read, and leaves dst free for
        // the second painter further down, as an image takes only one at a time.
        QPainter p(&dst);
        EXPECT_TRUE(clsPaintEffects::instance().PaintTransparentStdPic(p, 0, 0, 3, 1, src));
    }
    EXPECT_EQ(dst.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(dst.pixelColor(1, 0), QColor(10, 20, 30));
    // Disabled: the dark pixels (nearer black than white) in the shadow colour, and again one pixel
    // right and down in the highlight colour inside the picture's rectangle; light and mask
    // pixels leave the destination as it was.
    QImage pic(3, 2, QImage::Format_RGB32);
    // Two pixels count as dark: (1, 0) and, with its 100s, (0, 1). The 200s and 220s are nearer
    // white and count as light.
    pic.setPixelColor(0, 0, QColor(255, 0, 255));
    pic.setPixelColor(1, 0, QColor(10, 20, 30));
    pic.setPixelColor(2, 0, QColor(220, 220, 220));
    pic.setPixelColor(0, 1, QColor(100, 100, 100));
    pic.setPixelColor(1, 1, QColor(200, 200, 200));
    pic.setPixelColor(2, 1, QColor(255, 255, 255));
    QImage dis(5, 4, QImage::Format_RGB32);
    dis.fill(Qt::green);
    {
        QPainter p(&dis);
        EXPECT_TRUE(clsPaintEffects::instance().PaintDisabledStdPic(p, 1, 1, 3, 2, pic, 0, 0, QColor(255, 0, 255), Qt::white,
                                                                    Qt::gray));
    }
    const QColor verde(Qt::green), gris(Qt::gray), blanco(Qt::white);
    // The picture lies at (1, 1), so dark (1, 0) lands on x 2, y 1 in grey with its highlight at x
    // 3, y 2. Dark (0, 1) lands on x 1, y 2, and its highlight would fall on y 3, below the
    // rectangle's last row.
    const QColor esperado[4][5] = {
        {verde, verde, verde, verde, verde},
        {verde, verde, gris, verde, verde},   // mask, dark, light
        {verde, gris, verde, blanco, verde},  // dark, light, the highlight of (1, 0) over a light pixel
        {verde, verde, verde, verde, verde},  // the highlight of row 1 falls outside: not drawn
    };
    // The whole canvas is compared, so paint outside the rectangle would show as well.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dis.pixelColor(x, y), esperado[y][x]) << x << "," << y;
    // no picture: reported, nothing drawn
    boxes.answers << NewModule::vbCancel;
    QPainter p(&dst);
    EXPECT_FALSE(clsPaintEffects::instance().PaintNormalStdPic(p, 0, 0, 1, 1, QImage()));
    EXPECT_FALSE(boxes.prompts.isEmpty());
}

// Checks the geometry as numbers, without showing the field. Twips become pixels at 15 to one.
TEST_F(Painting, TextFieldLayoutFigures)
{
    nText t;
    t.resize(200, 21);
    t.setCaptionWidth(1500); // 100 pixels
    EXPECT_EQ(t.captionRect(), QRect(0, 0, 100, 21));
    EXPECT_EQ(t.frameRect(), QRect(100, 0, 100, 21));
    EXPECT_TRUE(t.buttonRect().isNull());
    // QRect::right() is the last column inside the rectangle. The frame ends at column 199 and the
    // value stops one column before it.
    EXPECT_EQ(t.valueRect().right(), 198);
    t.setEdit(nText::Catalogos);
    // With a button the right end is shared out: value up to column 184, separator at 185, button
    // from 186.
    EXPECT_EQ(t.separatorRect(), QRect(185, 0, 1, 21));
    EXPECT_EQ(t.buttonRect().left(), 186);
    EXPECT_EQ(t.valueRect().right(), 184);
    EXPECT_EQ(t.editBoxGeometry().left(), 103);
    // This makes 82 pixels, and 103 + 82 - 1 = 184, the same last column as the value.
    EXPECT_EQ(t.editBoxGeometry().width(), 200 - 6 - 100 - 12);
    EXPECT_EQ(t.buttonFaceColor(), QColor(146, 166, 226));
    EXPECT_EQ(t.arrowColor(), QColor(51, 64, 124));
    const QList<QRect> rows = t.arrowRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].left(), 190);
    // The arrow is made of rows that narrow from 6 pixels to 2.
    EXPECT_EQ(rows[0].width(), 6);
    EXPECT_EQ(rows[2].width(), 2);
    t.setEnabled(false);
    EXPECT_EQ(t.frameColor(), QColor(64, 64, 64));
    EXPECT_EQ(t.buttonFaceColor(), QColor(221, 217, 205));
    EXPECT_EQ(t.arrowColor(), QColor(0, 0, 0));
    t.setEnabled(true);
    // The edit kind is still Catalogos; this setting alone takes the separator away.
    t.setEditNoBoton(true);
    EXPECT_TRUE(t.separatorRect().isNull());
    // a field narrower than its caption gets an edit box of 50 twips
    t.resize(90, 21);
    // The caption's 100 pixels exceed the field's 90, so the subtraction would give a negative
    // width. 50 / 15 = 3.33 is taken as 4.
    EXPECT_EQ(t.editBoxGeometry().width(), 4);
    // access keys
    t.setCaption(QStringLiteral("&Clave"));
    EXPECT_EQ(t.accessKey(), QLatin1Char('C'));
    t.setCaption(QStringLiteral("R&&D"));
    // A doubled ampersand is a literal one and gives no key. With several single ones the last
    // counts, and the key comes in upper case, as dos gives D.
    EXPECT_TRUE(t.accessKey().isNull());
    t.setCaption(QStringLiteral("&uno &dos"));
    EXPECT_EQ(t.accessKey(), QLatin1Char('D'));
}

// The green frame needs a field that is being edited, and a fixed border keeps its own colour even
// then.
TEST_F(Painting, FocusedFrameIsGreen)
{
    // A real, active window is needed, because a widget in a hidden or inactive one does not get
    // the focus.
    ctltest::Window w;
    auto* t = w.add(new nText);
    w.showActive();
    t->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(t->isEditing());
    EXPECT_EQ(t->frameColor(), QColor(0, 250, 0));
    t->setBorderStyle(nText::BorderFixed);
    EXPECT_EQ(t->frameColor(), t->BorderColor());
}

} // namespace
