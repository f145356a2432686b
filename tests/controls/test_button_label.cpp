// The command button (looks, access keys, colour shift, click paths, hover) and the label
// (caption text, hyperlink hover and click, automatic size).
#include "ControlsTestUtil.h"
#include "controls/nButton.h"
#include "controls/nLabel.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// Builds command buttons and labels, changes their properties, feeds them mouse and keyboard
// events and checks the colours, rectangles, signals and painted pixels that come back. Tests of
// pure state or geometry use a bare widget, while those that need focus, hover or real sizing put
// the control in a shown window. Geometry is asked for by drawing state, so a pressed look can be
// checked without painting it. Click tests record signals in a list, because the order in which
// they are raised is part of what callers rely on.
TEST(Button, DefaultsAndShiftColor)
{
    nButton b;
    EXPECT_EQ(b.ButtonStyle(), CustomButton);
    EXPECT_EQ(b.Alignment(), eCenter);
    EXPECT_EQ(b.Appearance(), Border3D);
    EXPECT_EQ(b.BorderStyle(), BorderSingle);
    EXPECT_EQ(b.BackColor(), QColor(192, 192, 255));
    EXPECT_EQ(b.BackOver(), QColor(192, 192, 255));
    EXPECT_EQ(b.ForeColor(), QColor(0, 0, 0));
    EXPECT_EQ(b.MaskColor(), QColor(255, 0, 255));
    EXPECT_TRUE(b.UseMaskColor());
    EXPECT_FALSE(b.CheckBoxBehaviour());
    EXPECT_FALSE(b.Value());
    EXPECT_FALSE(b.HelpStatus().isValid());
    // Text is taken as a number: the blanks around it are ignored and the fraction is dropped, so
    // 12.7 reads back as 12 and is not rounded to 13.
    b.setHelpStatus(QStringLiteral(" 12.7 "));
    EXPECT_EQ(b.HelpStatus().toLongLong(), 12);

    // (colour, delta, proportional blue) -> result; blue moves by delta * blue / 192, truncated
    struct Case {
        // Colours are packed with blue in the high byte and red in the low one: 0x604020 is red
        // 32, green 64, blue 96.
        quint32 c;
        int d;
        bool prop;
        quint32 want;
    };
    const Case cases[] = {
        {0xFFC0C0, 48, true, 0xFFF0F0},  // 192,192,255 -> 240,240,255: blue clamped
        {0x604020, 10, true, 0x654A2A},  // blue 96 + 10 * 96 / 192 = 101
        {0x604020, 10, false, 0x6A4A2A}, // blue moves by the whole delta
        {0x050505, -10, true, 0x050000}, // red and green clamped at 0; -50 / 192 truncates to 0
        {0xFFFFFF, -1, true, 0xFEFEFE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nButton::ShiftColor(c.c, c.d, c.prop), c.want) << std::hex << c.c << " " << std::dec << c.d;
}

// The blue inner lines of the focus look are also the look of the host's default button; a
// disabled button's picture shows only its dark pixels, embossed inside the picture.
TEST(Button, DefaultLookAndDisabledPicture)
{
    nButton b;
    b.resize(100, 24);
    // Renders the button off screen into a fresh image. The button is never shown and has no
    // focus, so a focus look in the image can come only from the default flag.
    const auto pintado = [&b] {
        QImage img(b.size(), QImage::Format_RGB32);
        b.render(&img);
        return img;
    };
    const QColor foco(206, 231, 255); // the top inner line of the focus look
    // Checked before the flag is set as well as after it is cleared, so the blue line is tied to
    // the flag and not to the ordinary look.
    EXPECT_NE(pintado().pixelColor(50, 1), foco);
    b.setDisplayAsDefault(true);
    EXPECT_TRUE(b.DisplayAsDefault());
    EXPECT_EQ(pintado().pixelColor(50, 1), foco);
    b.setDisplayAsDefault(false);
    EXPECT_NE(pintado().pixelColor(50, 1), foco);

    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::white);
    // The left four columns are black and the right four stay white, which puts a vertical edge
    // between columns 3 and 4 for the emboss to show on.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) pic.setPixelColor(x, y, Qt::black);
    b.setPicture(pic);
    b.setEnabled(false);
    const QImage img = pintado();
    // The face colour is sampled at x = 60, well clear of the picture, which covers x 4 to 11.
    const QColor cara = img.pixelColor(60, 12);
    // The picture starts 4 pixels from the left and is centred in height: (24 - 8) / 2 = 8.
    const int x0 = 4, y0 = (24 - 8) / 2;
    EXPECT_EQ(img.pixelColor(x0 + 1, y0 + 3), b.palette().color(QPalette::Dark));      // a dark pixel
    // Column 4 is white in the picture itself; it turns light because the emboss of the black
    // column 3 falls one pixel to its right.
    EXPECT_EQ(img.pixelColor(x0 + 4, y0 + 3), b.palette().color(QPalette::Light));     // its emboss
    EXPECT_EQ(img.pixelColor(x0 + 6, y0 + 3), cara);                                   // a light pixel
    // Row 8 is the first one past the picture. An emboss of the black pixel at (0, 7), set one
    // pixel right and down, would land here if it were not cut at the picture's edge.
    EXPECT_EQ(img.pixelColor(x0 + 1, y0 + 8), cara);                                   // below the picture
}

TEST(Button, PredefinedLookDropsCaptionAndPicture)
{
    ctltest::Window w;
    auto* b = new nButton(&w);
    b->setGeometry(10, 10, 200, 60);
    b->setCaption(QStringLiteral("&Hola"));
    QImage pic(20, 20, QImage::Format_RGB32);
    pic.fill(Qt::red);
    b->setPicture(pic);
    b->setPictureOver(pic);
    // The caption and pictures are set before the style on purpose: choosing a predefined look has
    // to clear them and also replace the 200 x 60 size.
    b->setButtonStyle(SaveButton);
    EXPECT_TRUE(b->Caption().isEmpty());
    EXPECT_TRUE(b->Picture().isNull());
    EXPECT_TRUE(b->PictureOver().isNull());
    // At 15 twips to the pixel, 1215 / 15 = 81 and 375 / 15 = 25.
    EXPECT_EQ(b->size(), QSize(81, 25)); // 1215 x 375 twips
    // Caption() stays empty while shownCaption() gives the text that the style supplies, so code
    // that needs the visible text must ask for the latter.
    EXPECT_EQ(b->shownCaption(), QStringLiteral("&Grabar"));
    EXPECT_EQ(b->AccessKeys(), (QList<QChar>{QLatin1Char('G')}));
    EXPECT_EQ(b->pictureRect(0), QRect(4, 4, 16, 16));
    // The picture's one-pixel shift is checked with argument 1 and the caption's with argument 2.
    EXPECT_EQ(b->pictureRect(1), QRect(5, 5, 16, 16));
    // the text sits after the 16-pixel icon
    EXPECT_EQ(b->captionRect(0).left(), 20);
    EXPECT_EQ(b->captionRect(2).topLeft(), b->captionRect(0).topLeft() + QPoint(1, 1));
    b->setButtonStyle(ExitButton);
    // A predefined look may answer to more than one key, or to none as the import look does, so
    // callers must not assume a single entry.
    EXPECT_EQ(b->AccessKeys(), (QList<QChar>{QLatin1Char('S'), QLatin1Char('X')}));
    b->setButtonStyle(ImportButton);
    EXPECT_TRUE(b->AccessKeys().isEmpty());
}

TEST(Button, CustomAccessKeysAndCaptionPlace)
{
    nButton b;
    b.resize(120, 30);
    // The doubled "&" is a literal ampersand, so the mark is the single one before "dos"; the key
    // is reported in upper case.
    b.setCaption(QStringLiteral("&&Uno &dos"));
    EXPECT_EQ(b.AccessKeys(), (QList<QChar>{QLatin1Char('D')}));
    b.setCaption(QStringLiteral("&"));
    EXPECT_TRUE(b.AccessKeys().isEmpty());
    b.setCaption(QStringLiteral("ab&"));
    EXPECT_TRUE(b.AccessKeys().isEmpty()); // a trailing "&" marks nothing
    b.setCaption(QStringLiteral("Texto"));
    const QRect c = b.captionRect(0);
    // One pixel of slack covers the halving of an odd remainder: a caption 35 wide leaves 85, and
    // 85 / 2 gives 42.
    EXPECT_LE(std::abs(c.left() - (120 - c.width()) / 2), 1); // centred without a picture
    QImage pic(24, 10, QImage::Format_RGB32);
    b.setPicture(pic);
    EXPECT_EQ(b.captionRect(0).left(), 28);       // picture width + 4
    // The picture is centred in height, (30 - 10) / 2 = 10, and spans x 4 to 27, so the caption at
    // 28 begins right after it.
    EXPECT_EQ(b.pictureRect(0), QRect(4, 10, 24, 10));
    b.setAlignment(eRight);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 to compare it with the
    // edge 4 pixels in from the right.
    EXPECT_EQ(b.captionRect(0).right() + 1, 120 - 4);
}

TEST(Button, RunTimeBackColorLeavesBackOver)
{
    nButton b;
    b.setBackColor(QColor(10, 20, 30));
    EXPECT_EQ(b.BackOver(), QColor(192, 192, 255));
    // In design mode the base colours carry their hover colours along; at run time, as checked
    // above, the hover background keeps its own value.
    b.setDesignMode(true);
    b.setBackColor(QColor(1, 2, 3));
    b.setForeColor(QColor(4, 5, 6));
    EXPECT_EQ(b.BackOver(), QColor(1, 2, 3));
    EXPECT_EQ(b.ForeOver(), QColor(4, 5, 6));
}

TEST(Button, MouseAndKeyboardClicks)
{
    ctltest::Window w;
    auto* b = w.add(new nButton);
    auto* other = w.add(new nButton);
    w.showActive();
    QStringList order;
    // The mouse button arrives as a number, 1 for left and 2 for right, and the lambdas take their
    // arguments by reference because the signals pass them so.
    QObject::connect(b, &nButton::MouseDown, [&](int& bt, int&, float&, float&) { order << QStringLiteral("down%1").arg(bt); });
    QObject::connect(b, &nButton::MouseUp, [&](int& bt, int&, float&, float&) { order << QStringLiteral("up%1").arg(bt); });
    QObject::connect(b, &nButton::Click, [&] { order << QStringLiteral("click"); });
    QObject::connect(b, &nButton::KeyPress, [&](int& k) { order << QStringLiteral("press%1").arg(k); });
    QObject::connect(b, &nButton::KeyUp, [&](int& k, int&) { order << QStringLiteral("keyup%1").arg(k); });

    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(order, (QStringList{"down1", "up1", "click"}));
    order.clear();
    QTest::mouseClick(b, Qt::RightButton); // no pressed look, no click
    EXPECT_EQ(order, (QStringList{"down2", "up2"}));
    EXPECT_EQ(b->lastState(), 0);

    // Key events act on the focused button, so focus is set explicitly before the keyboard checks.
    b->setFocus();
    order.clear();
    QTest::keyClick(b, Qt::Key_Return); // Enter clicks even after a right press
    EXPECT_EQ(order, (QStringList{"press13", "click", "keyup13"}));
    order.clear();
    QTest::keyClick(b, Qt::Key_Space);
    // Space clicks on release, after KeyUp, and raises no KeyPress, whereas Enter clicks between
    // KeyPress and KeyUp.
    EXPECT_EQ(order, (QStringList{"keyup32", "click"}));

    order.clear();
    // a double click (press, release, double click, release) is one click
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        // The four events are built by hand to fix their exact sequence. The held-buttons argument
        // is empty on a release because Qt reports the state after the event.
        QMouseEvent ev(t, QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                       t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &ev);
    }
    EXPECT_EQ(order.count(QStringLiteral("click")), 1);

    b->setEnabled(false);
    order.clear();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(order.contains(QStringLiteral("click")));
    // Enabled again because a disabled widget cannot take the focus that the next steps need.
    b->setEnabled(true);

    b->setFocus();
    // Down passes the focus on to the other button, and Escape there brings it back.
    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_TRUE(other->hasFocus());
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_TRUE(b->hasFocus());
}

TEST(Button, CheckBoxBehaviourTogglesBeforeClick)
{
    ctltest::Window w;
    auto* b = w.add(new nButton);
    w.showActive();
    b->setCheckBoxBehaviour(true);
    QList<bool> seen;
    // The value is read inside the handler, which proves that the toggle is done by the time Click
    // is raised; a handler may therefore trust Value().
    QObject::connect(b, &nButton::Click, [&] { seen << b->Value(); });
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(seen, (QList<bool>{true}));
    EXPECT_EQ(b->lastState(), 2); // latched: drawn pressed
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    EXPECT_EQ(b->lastState(), 0);
}

TEST(Button, HoverEndsAtTimerTick)
{
    ctltest::Window w;
    auto* b = w.add(new nButton);
    w.showActive();
    QSignalSpy over(b, &nButton::MouseOver), out(b, &nButton::MouseOut);
    // The real cursor is moved as well as the event sent, since the end of the hover is later
    // decided with no further event reaching the button.
    QCursor::setPos(b->mapToGlobal(QPoint(5, 5)));
    QTest::mouseMove(b, QPoint(5, 5));
    if (!b->isHover()) { // some platforms deliver the move without tracking
        QMouseEvent mv(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(b, &mv);
    }
    ASSERT_TRUE(b->isHover());
    EXPECT_EQ(over.count(), 1);
    EXPECT_TRUE(b->overTimer()->isActive());
    EXPECT_EQ(b->overTimer()->interval(), 50);
    QCursor::setPos(b->mapToGlobal(QPoint(-500, -500))); // a jump with no move on the button
    if (b->rect().contains(b->mapFromGlobal(QCursor::pos()))) GTEST_SKIP() << "cursor cannot be moved here";
    // 500 ms allows about ten ticks of the 50 ms timer, enough for a slow machine.
    EXPECT_TRUE(out.wait(500));
    EXPECT_FALSE(b->isHover());
    // The timer has to stop with the hover, or an idle button would go on waking the program.
    EXPECT_FALSE(b->overTimer()->isActive());
}

TEST(Button, LayoutBesideAStretchGivesRoomForCaptionAndPicture)
{
    // (style, caption, picture width): a layout gives each button a size that draws it whole
    struct Case {
        int style;
        const char* caption;
        int pic;
    };
    const Case cases[] = {
        {SaveButton, "", 0},
        {ImportButton, "", 0},
        {CustomButton, "&Probar conexión con el reloj", 0},
        {CustomButton, "Buscar", 24},
        {CustomButton, "", 32},
    };
    for (const Case& c : cases) {
        QWidget w;
        auto* row = new QHBoxLayout(&w);
        // The stretch takes the spare width, so the button is left with the size it asks for
        // itself; a poor size hint would show up as a cut caption or picture.
        row->addStretch();
        auto* b = new nButton(&w);
        b->setButtonStyle(c.style);
        b->setCaption(QString::fromUtf8(c.caption));
        if (c.pic) {
            QImage img(c.pic, c.pic, QImage::Format_RGB32);
            img.fill(Qt::blue);
            b->setPicture(img);
        }
        row->addWidget(b);
        w.resize(600, 100);
        w.show();
        // Lets the layout give the button its final size before it is measured.
        QCoreApplication::processEvents();
        SCOPED_TRACE(c.caption);
        EXPECT_GT(b->width(), 0);
        EXPECT_GT(b->height(), 0);
        const QString text = b->shownCaption();
        // A custom button with a picture and no caption has no text to measure, while a predefined
        // one shows its own text even though the caption set is empty.
        if (!text.isEmpty()) {
            // The mnemonic flag keeps the "&" marker out of the measured width, as it is not
            // drawn.
            const QSize need = b->fontMetrics().size(Qt::TextShowMnemonic, text);
            EXPECT_GE(b->captionRect(0).width(), need.width());
            EXPECT_EQ(b->captionRect(0).height(), need.height()); // one line, not wrapped
            EXPECT_TRUE(b->rect().contains(b->captionRect(0)));
        }
        if (c.pic) {
            EXPECT_TRUE(b->rect().contains(b->pictureRect(0)));
        }
        if (c.style != CustomButton) {
            EXPECT_GE(b->width(), 81);
        }
    }
}

TEST(Label, DefaultsAndCaptionText)
{
    nLabel l;
    EXPECT_EQ(l.Alignment(), LeftCenter);
    EXPECT_EQ(l.BorderStyle(), BorderNone);
    EXPECT_EQ(l.BackColor(), QColor(255, 254, 249));
    EXPECT_EQ(l.BackStyle(), vbOpaco);
    EXPECT_EQ(l.HiperLinkColor(), QColor(42, 96, 176));
    EXPECT_TRUE(l.UseMnemonic());
    EXPECT_FALSE(l.AutoSize());
    EXPECT_FALSE(l.WordWrap());
    EXPECT_FALSE(l.HiperLink());

    // A "|" in the caption stands for a line break. With mnemonics off, each "&" is doubled so
    // that Qt draws it as a character and does not underline the next letter.
    l.setCaption(QStringLiteral("Uno|Dos & tres"));
    EXPECT_EQ(l.CurrentCaption(), QStringLiteral("Uno\r\nDos & tres"));
    l.setUseMnemonic(false);
    EXPECT_EQ(l.CurrentCaption(), QStringLiteral("Uno\r\nDos && tres"));
}

TEST(Label, VerticalPlacement)
{
    nLabel l;
    l.resize(100, 41);
    l.setCaption(QStringLiteral("x"));
    // the height the label lays its text out with, which the font's line height may round apart from
    const int h = l.fontMetrics().boundingRect(QRect(0, 0, 96, 41), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("x")).height();
    l.setAlignment(TopLeft);
    // Two pixels are kept free on each side: 100 - 2 * 2 = 96.
    EXPECT_EQ(l.textArea(), QRect(2, 0, 96, 41));
    l.setAlignment(BottomRight);
    EXPECT_EQ(l.textArea().top(), 41 - h);
    l.setBorderStyle(BorderSingle);
    // With h = 16 this is 25, the same as 41 - 16 without a border: the frame moves the left edge
    // from 2 to 3 but leaves the bottom-aligned top where it was.
    EXPECT_EQ(l.textArea().top(), 1 + 40 - h); // the framed area, moved by its bottom less the text height
    EXPECT_EQ(l.textArea().left(), 3);
}

TEST(Label, HyperlinkHoverAndClick)
{
    ctltest::Window w;
    auto* l = w.add(new nLabel);
    l->setCaption(QStringLiteral("Enlace"));
    w.showActive();
    QSignalSpy click(l, &nLabel::Click);
    QTest::mouseClick(l, Qt::LeftButton); // not a hyperlink: nothing
    EXPECT_EQ(click.count(), 0);
    l->setHiperLink(true);
    QMouseEvent in(QEvent::MouseMove, QPointF(3, 3), l->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(l, &in);
    EXPECT_TRUE(l->isHot());
    // This point lies 4 pixels left of the label, yet the event goes to the label itself, as
    // happens while a widget holds the mouse.
    QMouseEvent outMove(QEvent::MouseMove, QPointF(-4, 3), l->mapToGlobal(QPointF(-4, 3)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(l, &outMove);
    EXPECT_FALSE(l->isHot());
    // A label that kept the mouse grab after the pointer left would take the mouse events of the
    // other widgets.
    EXPECT_NE(QWidget::mouseGrabber(), l);
    QTest::mousePress(l, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(click.count(), 0);
    QTest::mousePress(l, Qt::LeftButton, {}, QPoint(3, 3));
    // The click is counted before any release is sent: a hyperlink fires on the left press, unlike
    // the command button.
    EXPECT_EQ(click.count(), 1);
    EXPECT_TRUE(l->isHot());
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::sendEvent(l, &outMove);
}

TEST(Label, AutoSizeWidthThenHeight)
{
    ctltest::Window w;
    auto* l = new nLabel(&w);
    l->setGeometry(0, 0, 10, 10);
    w.show();
    l->setCaption(QStringLiteral("Un texto largo"));
    l->setBorderStyle(BorderSingle);
    const QFontMetrics fm(l->font());
    // Measured in a 1000 x 1000 area without a wrap flag, so the text stays on one line. The 2
    // added below is the border's pixel on both sides.
    const QRect m = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextShowMnemonic, l->CurrentCaption());
    l->setAutoSize(true); // the resize redraws, which then fits the height
    EXPECT_EQ(l->size(), QSize(m.width() + 2, m.height() + 2));

    l->setWordWrap(true);
    // The height of 5 is too small on purpose, to show that it is corrected while the width of 300
    // is respected.
    l->resize(300, 5);
    EXPECT_EQ(l->width(), 300); // with word wrap only the height follows
    EXPECT_EQ(l->height(), m.height() + 2);
}

TEST(Label, OpaqueRestoresWholeRectangle)
{
    ctltest::Window w;
    auto* l = new nLabel(&w);
    l->setGeometry(0, 0, 120, 30);
    l->setCaption(QStringLiteral("Hola"));
    w.show();
    l->setBackStyle(vbTransparente);
    EXPECT_FALSE(l->mask().isEmpty());
    // The transparent label is cut to a mask smaller than its rectangle, so what lies behind shows
    // through the rest.
    EXPECT_NE(l->mask(), QRegion(l->rect()));
    l->setBackStyle(vbOpaco);
    EXPECT_TRUE(l->mask().isEmpty()); // no mask: the full rectangle
}
