// The grid's column page: stepping between columns applies pending edits, inserting and removing
// columns, the fields shown per edit type, and what is written back to the grid.
#include "ControlsTestUtil.h"
#include "controls/Columnas.h"
#include "controls/nGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the page through its own widgets, as a user would, and checks both what they show and
// what reaches the grid behind them. The fixture gives each test a fresh grid with headers H1 to
// H3 and hands it over with SelectionChanged, which loads column 1. From then on an edit lives
// only in the page, with Changed() true, until a step to another column or ApplyChanges() writes
// it to the grid. The test for a grid without columns builds its own pair, since the fixture
// starts with three.
class ColumnasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setCols(3);
        for (long c = 1; c <= 3; ++c) grid.setColHeader(c, QStringLiteral("H%1").arg(c));
        // Without this the isVisible() checks would all read false, because a child widget is
        // visible only when its window is shown.
        page.show();
        page.SelectionChanged(&grid);
    }
    // Declared before the page so that it is destroyed after it: the page was handed its address.
    nGrid grid;
    Columnas page;
};

TEST_F(ColumnasTest, StepsBetweenColumnsApplyingEdits)
{
    EXPECT_EQ(page.current(), 1);
    EXPECT_EQ(page.txtHeader->text(), QStringLiteral("H1"));
    EXPECT_FALSE(page.Changed()); // loading is no edit
    // At column 1 there is nowhere to go back to, so the step leaves the page where it is.
    page.cmdPrev->click();
    EXPECT_EQ(page.current(), 1);

    page.cmdNext->click();
    page.txtHeader->setText(QStringLiteral("Nombre"));
    EXPECT_TRUE(page.Changed());
    page.cmdNext->click();
    EXPECT_EQ(grid.ColHeader(2), QStringLiteral("Nombre"));
    EXPECT_EQ(page.current(), 3);
    EXPECT_FALSE(page.Changed());
    page.cmdNext->click();
    EXPECT_EQ(page.current(), 3);

    // removing the last column leaves the page on the new last one
    page.txtHeader->setText(QStringLiteral("perdido"));
    // The pending "perdido" goes away with column 3. The header then reads "Nombre", so the text
    // was not written to column 2 on the way.
    page.cmdDelete->click();
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(page.current(), 2);
    EXPECT_EQ(page.txtHeader->text(), QStringLiteral("Nombre"));
    EXPECT_FALSE(page.Changed());

    // inserting before the current column keeps showing the same column, one place right
    page.cmdPrev->click();
    // From column 1 the new column takes place 1 as "Col 1", H1 moves to place 2 and current()
    // follows it there.
    page.cmdAdd->click();
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(page.current(), 2);
    EXPECT_EQ(page.txtHeader->text(), QStringLiteral("H1"));
    EXPECT_EQ(grid.ColHeader(1), QStringLiteral("Col 1"));
}

TEST_F(ColumnasTest, FieldsShownByEditType)
{
    // txtDefault has no flag of its own: it is expected exactly when chkDefault is hidden.
    struct Case {
        const char* type;
        bool chkDefault, invertido, maxLength, mayusculas, numero, lista, permiteCero;
    } cases[] = {
        {"CheckBox", true, true, false, false, false, false, false},
        {"Alfabetico", false, false, true, true, false, false, false},
        {"numeros", false, false, true, false, true, false, true},
        {"Fecha", false, false, false, false, false, false, true},
        {"ComboDropDown", false, false, true, false, false, true, false},
        {"ComboList", false, false, false, false, false, true, false},
        {"catalogos", false, false, false, false, false, false, false},
        {"Directorio", false, false, true, false, false, false, false},
    };
    // The types run one after another on the same page with no reload, so each case also checks
    // that fields shown for the type before are hidden again.
    for (const Case& c : cases) {
        page.cmbEdit->setCurrentText(QString::fromLatin1(c.type));
        EXPECT_EQ(page.chkDefault->isVisible(), c.chkDefault) << c.type;
        EXPECT_EQ(page.txtDefault->isVisible(), !c.chkDefault) << c.type;
        EXPECT_EQ(page.chkInvertido->isVisible(), c.invertido) << c.type;
        EXPECT_EQ(page.txtMaxLength->isVisible(), c.maxLength) << c.type;
        EXPECT_EQ(page.chkMayusculas->isVisible(), c.mayusculas) << c.type;
        EXPECT_EQ(page.fraNumero->isVisible(), c.numero) << c.type;
        EXPECT_EQ(page.fraLista->isVisible(), c.lista) << c.type;
        EXPECT_EQ(page.chkPermiteCero->isVisible(), c.permiteCero) << c.type;
    }
    EXPECT_TRUE(page.Changed());
}

TEST_F(ColumnasTest, AppliesEveryField)
{
    page.cmbEdit->setCurrentText(QStringLiteral("CheckBox"));
    page.chkDefault->setChecked(true);
    page.cmbAlign->setCurrentText(QStringLiteral("Center"));
    page.txtWidth->setText(QStringLiteral("abc"));
    page.txtKey->setText(QStringLiteral("ACT"));
    page.txtAdoCampo->setText(QStringLiteral("ACTIVO"));
    page.ApplyChanges();
    EXPECT_EQ(grid.ColEditType(1), int(ColCheckBox));
    EXPECT_EQ(grid.ColDefault(1).typeId(), QMetaType::Bool); // never a text
    EXPECT_TRUE(grid.ColDefault(1).toBool());
    EXPECT_EQ(grid.ColAlign(1), 2); // the grid's centre
    EXPECT_EQ(grid.ColWidth(1), 10);  // no number: 0, which the grid raises
    EXPECT_EQ(grid.ColKey(1), QStringLiteral("ACT"));
    EXPECT_EQ(grid.ColAdoCampo(1), QStringLiteral("ACTIVO"));

    // The box ticked above stays ticked in the page, so the text default read back below shows
    // that the edit type decides which field supplies the default.
    page.cmbEdit->setCurrentText(QStringLiteral("Directorio"));
    page.txtDefault->setText(QStringLiteral("c:/datos"));
    page.txtMaxLength->setText(QStringLiteral("40"));
    page.ApplyChanges();
    EXPECT_EQ(grid.ColEditType(1), int(ColDirectorio));
    EXPECT_EQ(grid.ColDefault(1).toString(), QStringLiteral("c:/datos"));
    EXPECT_EQ(grid.ColMaxLength(1), 40);

    // reloading shows what was written
    page.SelectionChanged(&grid);
    EXPECT_EQ(page.cmbEdit->currentText(), QStringLiteral("Directorio"));
    EXPECT_EQ(page.cmbAlign->currentText(), QStringLiteral("Center"));
    // Loading a column with a text default clears the tick left from the first round.
    EXPECT_FALSE(page.chkDefault->isChecked());
    EXPECT_FALSE(page.Changed());
}

TEST(ColumnasEmpty, AGridWithoutColumns)
{
    nGrid grid;
    Columnas page;
    page.SelectionChanged(&grid);
    EXPECT_EQ(page.txtIndex->text(), QStringLiteral("0"));
    EXPECT_FALSE(page.txtIndex->isEnabled());
    EXPECT_FALSE(page.txtHeader->isEnabled());
    // setText still changes a disabled box, so the page itself must not count this as an edit when
    // there is no column to write to.
    page.txtHeader->setText(QStringLiteral("x"));
    EXPECT_FALSE(page.Changed());
    // Adding works from index 0 too: the new column becomes column 1, is loaded at once and
    // enables the fields.
    page.cmdAdd->click();
    EXPECT_EQ(grid.Cols(), 1);
    EXPECT_EQ(page.current(), 1);
    EXPECT_TRUE(page.txtHeader->isEnabled());
    EXPECT_EQ(page.txtHeader->text(), QStringLiteral("Col 1"));
}

} // namespace
