// Stored properties of the record bar, grid, button and label: what a window keeps of them,
// defaults left out, and a load giving back the control that was stored.
#include "ControlsTestUtil.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"

namespace {

// Each test sets properties on a control, writes them to a property bag, reads that bag into a
// second control and compares the two. The bags are also checked key by key, since a value at its
// default may be left out and the load must then supply the same value for the missing key. Some
// tests start from a hand-made or empty bag to pin down how odd or absent values are read. The
// fixture resets the library's shared state before each test and holds the message boxes, whose
// prompts must stay empty where a load should be silent.
class StoredProperties : public ::testing::Test {
protected:
    void SetUp() override { ctltest::resetShared(); }
    ctltest::LibBoxes boxes;
};

TEST_F(StoredProperties, RecordBar)
{
    nBarra fresh;
    // a new bar stores nothing
    EXPECT_TRUE(fresh.writeProperties().isEmpty());

    // The catalogue has to be registered before the bag is read, because assigning AdoTabla looks
    // the name up. The bag gives the table name with spaces around it, and the lookup still has to
    // reach catalogue 1 and keep the trimmed name.
    NewModule::AddCatalogo(QStringLiteral("Deptos,CAT DEPTOS|NDEP,5|DESCRIP,30"));
    const QVariantMap bag{{QStringLiteral("MsgBaja"), QStringLiteral("¿Borrar el departamento?")},
                          {QStringLiteral("Manual"), false},
                          {QStringLiteral("ManualLocalizar"), true},
                          {QStringLiteral("HelpId"), 12},
                          {QStringLiteral("HelpStatus"), QStringLiteral("7 y algo")},
                          {QStringLiteral("EnableImprimir"), false},
                          {QStringLiteral("EnableBaja"), false},
                          {QStringLiteral("AdoTabla"), QStringLiteral(" CAT DEPTOS ")}};
    nBarra bar;
    bar.readProperties(bag);
    EXPECT_EQ(bar.catalogIndex(), 1); // looked up through the assignment (table name accepted)
    EXPECT_EQ(bar.AdoTabla(), QStringLiteral("CAT DEPTOS"));
    EXPECT_FALSE(bar.buttonEnabled(1));
    EXPECT_FALSE(bar.buttonEnabled(3));
    EXPECT_TRUE(bar.buttonEnabled(2));
    // Text with a leading number keeps just that number: "7 y algo" is held as 7 and written back
    // as 7, not as the original text.
    EXPECT_EQ(bar.HelpStatus().toInt(), 7);
    const QVariantMap out = bar.writeProperties();
    EXPECT_EQ(out.value(QStringLiteral("MsgBaja")).toString(), QStringLiteral("¿Borrar el departamento?"));
    // Manual was in the bag that was read, yet it isn't written: what decides is whether the value
    // equals the default, not whether it was loaded.
    EXPECT_FALSE(out.contains(QStringLiteral("Manual")));
    EXPECT_FALSE(out.contains(QStringLiteral("EnableAlta")));
    EXPECT_EQ(out.value(QStringLiteral("HelpStatus")).toInt(), 7);
    EXPECT_EQ(out.value(QStringLiteral("AdoTabla")).toString(), QStringLiteral("CAT DEPTOS"));

    // in manual mode the name is only kept
    nBarra manual;
    // A QVariantMap sorts its keys, so AdoTabla comes before Manual whatever the order here. The
    // load can't lean on the bag's order to know the mode before it handles the name. An unknown
    // name must give index 0 and no prompt.
    manual.readProperties({{QStringLiteral("Manual"), true}, {QStringLiteral("AdoTabla"), QStringLiteral("nada")}});
    EXPECT_EQ(manual.catalogIndex(), 0);
    EXPECT_TRUE(boxes.prompts.isEmpty());
}

TEST_F(StoredProperties, GridAndItsColumns)
{
    nGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setAllowSort(false);
    g.setRowHeight(20);
    g.setGridLinesRow(Claro);
    g.setColHeader(1, QStringLiteral("Clave"));
    g.setColWidth(1, 60);
    g.setColAlign(2, 2); // centre
    g.setColEditType(2, ColCheckBox);
    g.setColDefault(2, true);
    g.setColPermiteCero(3, false);
    g.setColMaxLength(3, 8.2);
    g.setColVisible(3, false);
    const QVariantMap bag = g.writeProperties();
    EXPECT_EQ(bag.value(QStringLiteral("Cols")).toInt(), 3);
    EXPECT_EQ(bag.value(QStringLiteral("m_GridLinesRow")).toInt(), int(Claro));
    EXPECT_FALSE(bag.contains(QStringLiteral("AllowEdit")));
    EXPECT_FALSE(bag.contains(QStringLiteral("ColKey1")));     // "Col1" is its default
    EXPECT_EQ(bag.value(QStringLiteral("ColAlign2")).toInt(), 1); // held in the header strip's order
    // Comparing with QVariant(false) tells a stored false from a missing key, which toBool() would
    // also turn into false. The difference matters because a missing ColPermiteCero loads as true.
    EXPECT_EQ(bag.value(QStringLiteral("ColPermiteCero3")), QVariant(false));

    nGrid h;
    h.readProperties(bag);
    EXPECT_EQ(h.Cols(), 3);
    EXPECT_EQ(h.Rows(), 4);
    EXPECT_FALSE(h.AllowSort());
    EXPECT_EQ(h.RowHeight(), 20);
    EXPECT_EQ(h.ColHeader(1), QStringLiteral("Clave"));
    EXPECT_EQ(h.ColWidth(1), 60);
    // The test never sets a column's left edge. Column 1 is 60 wide, so column 2 must start at 60
    // once the widths are loaded.
    EXPECT_EQ(h.ColLeft(2), 60);
    EXPECT_EQ(h.ColAlign(2), 2);
    EXPECT_EQ(h.ColEditType(2), int(ColCheckBox));
    EXPECT_TRUE(h.ColDefault(2).toBool());
    EXPECT_FALSE(h.ColPermiteCero(3)); // survives the reload
    EXPECT_TRUE(h.ColPermiteCero(1));  // missing: true
    EXPECT_DOUBLE_EQ(h.ColMaxLength(3), 8.2);
    EXPECT_FALSE(h.ColVisible(3));
    // Writing the loaded grid again must give the same bag, which catches a property that the
    // checks above don't name.
    EXPECT_EQ(h.writeProperties(), bag);
}

TEST_F(StoredProperties, ButtonPointerAndFont)
{
    nButton b;
    b.setCaption(QStringLiteral("&Grabar"));
    b.setMousePointer(11);
    EXPECT_EQ(b.cursor().shape(), Qt::WaitCursor);
    b.setHandPointer(true);
    EXPECT_EQ(b.MousePointer(), nButton::vbCustom);
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    b.setHandPointer(false);
    // Taking the hand away doesn't bring back the 11 set before it: the pointer becomes 1 and the
    // icon is dropped.
    EXPECT_EQ(b.MousePointer(), 1);
    EXPECT_TRUE(b.MouseIcon().isNull());
    // The pointer goes back to 0 before the bag is written, and the key must still be in it.
    b.setMousePointer(0);

    b.setFontName(QStringLiteral("Tahoma"));
    b.setFontSize(11);
    b.setFontBold(true);
    b.setFontItalic(true);
    EXPECT_EQ(b.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(b.FontSize(), 11);
    EXPECT_TRUE(b.FontBold());
    EXPECT_TRUE(b.FontItalic());
    EXPECT_FALSE(b.FontUnderline());

    const QVariantMap bag = b.writeProperties();
    // every value is written but the four left out at their defaults
    EXPECT_TRUE(bag.contains(QStringLiteral("Value")));
    EXPECT_TRUE(bag.contains(QStringLiteral("MousePointer")));
    for (const char* n : {"HelpStatus", "BorderStyle", "Appearance", "Alignment"})
        EXPECT_FALSE(bag.contains(QString::fromLatin1(n))) << n;
    nButton c;
    c.readProperties(bag);
    EXPECT_EQ(c.Caption(), QStringLiteral("&Grabar"));
    EXPECT_TRUE(c.FontBold());
    EXPECT_EQ(c.FontSize(), 11);
    // The access key comes from the "&" in the loaded caption: "&Grabar" gives G.
    EXPECT_EQ(c.AccessKeys(), (QList<QChar>{QLatin1Char('G')}));

    // a stored custom pointer survives a load of a button without the hand
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    c.setMouseIcon(icon);
    c.setMousePointer(nButton::vbCustom);
    // Switching the hand off reset the pointer and dropped the icon above. Loading a button whose
    // hand is off must not do the same, so the bitmap cursor shows that both the stored image and
    // the custom pointer came through.
    nButton d;
    d.readProperties(c.writeProperties());
    EXPECT_EQ(d.MousePointer(), nButton::vbCustom);
    EXPECT_EQ(d.cursor().shape(), Qt::BitmapCursor);
}

TEST_F(StoredProperties, Label)
{
    nLabel l;
    // a new label has an opaque RGB(255, 254, 249) face, which differs from the missing value
    QVariantMap bag = l.writeProperties();
    EXPECT_EQ(bag.value(QStringLiteral("BackColor")).value<QColor>(), QColor(255, 254, 249));
    // A new label has false here but a missing key loads as true, so leaving the value out would
    // switch AutoRedraw on at the next load.
    EXPECT_EQ(bag.value(QStringLiteral("AutoRedraw")), QVariant(false)); // always written
    EXPECT_FALSE(bag.contains(QStringLiteral("Caption")));

    l.setCaption(QStringLiteral("Nombre:"));
    l.setCaptionId(40);
    l.setHiperLink(true);
    l.setBorderStyle(BorderSingle);
    bag = l.writeProperties();
    nLabel m;
    m.readProperties(bag);
    EXPECT_EQ(m.Caption(), QStringLiteral("Nombre:"));
    EXPECT_EQ(m.CaptionId(), 40);
    EXPECT_TRUE(m.HiperLink());
    EXPECT_EQ(m.BorderStyle(), int(BorderSingle));
    EXPECT_FALSE(m.AutoRedraw());
    EXPECT_EQ(m.writeProperties(), bag);

    // an empty bag: magenta face, AutoRedraw on
    nLabel n;
    n.readProperties({});
    EXPECT_EQ(n.BackColor(), QColor(255, 0, 255));
    EXPECT_TRUE(n.AutoRedraw());
}

} // namespace
