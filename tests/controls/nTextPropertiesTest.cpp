// nText: properties, stored properties, value conversions and the record binding.
#include "ControlsTestUtil.h"
#include "controls/nText.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class TextProps : public ::testing::Test {
protected:
    void SetUp() override { ctltest::resetShared(); }
    ctltest::LibBoxes boxes;
};

// The help window of the host: answers the help of each (id, status) it is asked for.
class HelpForm : public QObject {
    Q_OBJECT
public:
    QList<QPair<int, int>> asked;
    Q_INVOKABLE QString Help(int id, int status)
    {
        asked.append({id, status});
        return QStringLiteral("Ayuda %1.%2").arg(id).arg(status);
    }
};

TEST_F(TextProps, SettingsReachWhatTheFieldDoes)
{
    ctltest::Window w;
    auto* t = w.add(new nText);
    auto* name = w.add(new QLabel);
    name->setObjectName(QStringLiteral("lblNombre"));
    auto* next = w.add(new QLineEdit);
    HelpForm help;
    NewModule::shared().gFormHelp = &help;
    QStringList helpTexts;
    QObject::connect(t, &nText::HelpText, [&helpTexts](QString& h) { helpTexts << h; });

    // the same type keeps the value, another type starts empty
    t->setEdit(nText::numeros);
    t->setText(5);
    t->setEdit(nText::numeros);
    EXPECT_EQ(t->storedText().toDouble(), 5.0);
    t->setEdit(nText::fecha);
    EXPECT_FALSE(t->storedText().toDate().isValid());

    t->setEdit(nText::ArchivoGrabar);
    t->setDialogDefaultExt(QStringLiteral(".xls")); // the point is not part of the extension
    t->setLabel(QStringLiteral("  lblNombre "));    // the label is found by its name without blanks
    t->setHelpId(3);
    t->setHelpStatus(QStringLiteral("7")); // a status written as text
    w.showActive();
    next->setFocus();
    QApplication::processEvents();
    t->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(t->isEditing());
    ASSERT_FALSE(help.asked.isEmpty());
    for (const auto& a : help.asked) EXPECT_EQ(a, (QPair<int, int>(3, 7)));
    EXPECT_EQ(helpTexts.value(0), QStringLiteral("Ayuda 3.7"));
    t->editBox()->setText(QStringLiteral("datos"));
    next->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(t->storedText().toString(), QStringLiteral("datos.xls"));
    t->setDescripcion(QStringLiteral("Nómina"));
    EXPECT_EQ(name->text(), QStringLiteral("Nómina"));

    // a status of 0 asks for no entry of the screen's help
    t->setHelpStatus(0);
    EXPECT_FALSE(t->HelpStatus().isValid());
    NewModule::shared().gFormHelp = nullptr;
}

TEST_F(TextProps, StoredPropertiesRoundTrip)
{
    nText t;
    t.readProperties({});
    EXPECT_EQ(t.ComboMax(), 12);
    EXPECT_TRUE(t.writeProperties().isEmpty());
    t.readProperties({{QStringLiteral("Edit"), 1}, {QStringLiteral("MaxLength"), 8.2},
                      {QStringLiteral("EditShowCero"), true}, {QStringLiteral("ENoBoton"), true},
                      {QStringLiteral("AdoCampo"), QStringLiteral("SUELDO")}, {QStringLiteral("cOrden"), 0}});
    EXPECT_EQ(t.Edit(), nText::numeros);
    EXPECT_TRUE(t.EditNumeroShowCero());
    EXPECT_TRUE(t.EditNoBoton());
    EXPECT_EQ(t.CatOrden(), 0);
    EXPECT_TRUE(t.SearchDatabase);
    const QVariantMap bag = t.writeProperties();
    EXPECT_EQ(bag.value(QStringLiteral("EditShowCero")).toBool(), true);
    EXPECT_EQ(bag.value(QStringLiteral("AdoCampo")).toString(), QStringLiteral("SUELDO"));
    EXPECT_DOUBLE_EQ(bag.value(QStringLiteral("MaxLength")).toDouble(), 8.2);
    EXPECT_FALSE(bag.contains(QStringLiteral("BorderStyle")));
    // a GetId field loaded from the window accepts new keys
    nText id;
    id.readProperties({{QStringLiteral("Edit"), 8}});
    EXPECT_TRUE(id.EditCatalogoNuevos());
}

TEST_F(TextProps, StatementBuilderReadsQtProperties)
{
    nText t;
    t.setEdit(nText::Alfabetico);
    t.setAdoCampo(QStringLiteral("NOMBRE"));
    t.setText(QStringLiteral("Ana"));
    EXPECT_EQ(t.property("AdoCampo").toString(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(t.property("Text").toString(), QStringLiteral("Ana"));
    EXPECT_FALSE(t.property("Modificado").toBool());
    t.setProperty("Modificado", true);
    EXPECT_TRUE(t.isModificado());
}

TEST_F(TextProps, ValueAssignmentByType)
{
    nText t;
    t.setEdit(nText::fecha);
    t.setText(QStringLiteral("31/02/2024"));
    EXPECT_FALSE(t.storedText().toDate().isValid());
    EXPECT_TRUE(t.CurrentText().isEmpty());
    t.setText(QDate(2024, 3, 5));
    EXPECT_EQ(t.FormatText(), QStringLiteral("05/03/2024"));

    t.setEdit(nText::numeros);
    t.setMaxLength(3.0);
    t.setText(7.5);
    EXPECT_EQ(t.storedText().toDouble(), 7.0);
    t.setMaxLength(3.2);
    t.setText(7.5);
    t.setEditNumeroFixed(false);
    EXPECT_EQ(t.FormatText(), QStringLiteral("7.5"));
    t.setEditNumeroFixed(true);
    EXPECT_EQ(t.FormatText(), QStringLiteral("7.50"));
    // a stored number wider than the display limit is kept whole, never cut
    t.setText(4567);
    EXPECT_EQ(t.storedText().toDouble(), 4567.0);

    t.setEdit(nText::RFC);
    t.setText(QStringLiteral("abc850101xy1"));
    EXPECT_EQ(t.storedText().toString(), QStringLiteral(" ABC850101XY1"));
    EXPECT_EQ(t.FormatText(), QStringLiteral(" ABC-850101-XY1"));

    t.setEdit(nText::hora);
    t.setText(QStringLiteral("7"));
    EXPECT_EQ(t.storedText().toString(), QStringLiteral("0700"));
    t.setText(QStringLiteral("12:30"));
    EXPECT_EQ(t.FormatText(), QStringLiteral("12:30"));
    t.setText(QStringLiteral("2430")); // not a time: empty
    EXPECT_TRUE(t.storedText().toString().isEmpty());

    t.setEdit(nText::ComboList);
    t.AddItem(QStringLiteral("Uno"), {}, 1);
    t.AddItem(QStringLiteral("Dos"), {}, 2);
    t.setText(2);
    EXPECT_EQ(t.ListIndex(), 2);
    EXPECT_EQ(t.FormatText(), QStringLiteral("Dos"));
    t.setText(9);
    EXPECT_FALSE(t.storedText().isValid());
    EXPECT_EQ(t.ListIndex(), 0);
    int clicks = 0;
    QObject::connect(&t, &nText::Click, [&clicks] { ++clicks; });
    t.setListIndex(1);
    EXPECT_EQ(t.storedText().toInt(), 1);
    t.setListIndex(0);
    EXPECT_FALSE(t.storedText().isValid());
    EXPECT_EQ(clicks, 0);
    // a default no item carries leaves the previous default
    t.setDefault(2);
    t.setDefault(7);
    EXPECT_EQ(t.Default().toInt(), 2);
}

TEST_F(TextProps, ReadingSuppliesDefaults)
{
    nText t;
    t.setEdit(nText::fecha);
    t.setEditPermiteCero(false);
    EXPECT_EQ(t.Text().toDate(), QDate::currentDate());
    EXPECT_TRUE(t.isModificado());

    nText n;
    n.setEdit(nText::numeros);
    n.setEditPermiteCero(false);
    n.setDefault(5);
    EXPECT_EQ(n.Text().toDouble(), 5.0);

    nText l;
    l.setEdit(nText::ComboList);
    l.setEditPermiteCero(false);
    l.AddItem(QStringLiteral("A"), {}, QStringLiteral("a"));
    EXPECT_EQ(l.Text().toString(), QStringLiteral("a"));
}

// An entry whose value is the empty text (the default rule of a list of codes) shows its text once
// chosen, by number or by the reading that supplies the first entry; no value still shows nothing.
TEST_F(TextProps, AnEntryCarryingTheEmptyTextShowsWhenChosen)
{
    nText l;
    l.setEdit(nText::ComboList);
    l.AddItem(QStringLiteral("Respetar la configuración global"), {}, QString());
    l.AddItem(QStringLiteral("Pagar el día completo"), {}, QStringLiteral("P"));
    EXPECT_EQ(l.FormatText(), QString());
    l.setListIndex(1);
    EXPECT_EQ(l.FormatText(), QStringLiteral("Respetar la configuración global"));
    EXPECT_EQ(l.CurrentText(), QStringLiteral("Respetar la configuración global"));
    l.setListIndex(2);
    EXPECT_EQ(l.FormatText(), QStringLiteral("Pagar el día completo"));
    l.setListIndex(0);
    EXPECT_EQ(l.FormatText(), QString());
    l.setEditPermiteCero(false);
    EXPECT_EQ(l.Text().toString(), QString());
    EXPECT_EQ(l.FormatText(), QStringLiteral("Respetar la configuración global"));
}

TEST_F(TextProps, AddItemOrderAndRemoval)
{
    nText t;
    t.setEdit(nText::ComboDropDown);
    t.AddItem(QStringLiteral("primero"));
    t.AddItem(QStringLiteral("nuevo"), {}, {}, 1);
    EXPECT_EQ(t.List(1), QStringLiteral("primero"));
    EXPECT_EQ(t.visibleText(1), QStringLiteral("nuevo"));
    EXPECT_EQ(t.ItemData(1).toString(), QString()); // no data: the empty text
    EXPECT_TRUE(t.ItemData(1).isValid());
    t.RemoveItem(1);
    EXPECT_EQ(t.ListCount(), 1);
    EXPECT_EQ(t.List(1), QStringLiteral("nuevo"));
    EXPECT_EQ(t.visibleText(1), QStringLiteral("nuevo"));
}

TEST_F(TextProps, LeerCampoFromARecord)
{
    QTemporaryDir dir;
    nConnection c;
    ASSERT_TRUE(c.openSqlite(dir.filePath(QStringLiteral("r.db"))));
    c.execute(QStringLiteral("CREATE TABLE T (ID integer, NOMBRE text, FECHA text)"));
    c.execute(QStringLiteral("INSERT INTO T VALUES (4, 'Ana', NULL)"));
    nText name, key, date;
    name.setAdoCampo(QStringLiteral("NOMBRE"));
    key.setEdit(nText::GetId);
    key.setAdoCampo(QStringLiteral("ID"));
    date.setEdit(nText::fecha);
    date.setAdoCampo(QStringLiteral("FECHA"));
    date.setText(QDate(2020, 1, 1));
    nRecordset rs = c.open(QStringLiteral("SELECT * FROM T"));
    EXPECT_TRUE(name.LeerCampo(rs));
    EXPECT_TRUE(key.LeerCampo(rs));
    EXPECT_TRUE(date.LeerCampo(rs));
    EXPECT_EQ(name.storedText().toString(), QStringLiteral("Ana"));
    EXPECT_EQ(key.storedText().toInt(), 4);
    EXPECT_FALSE(date.storedText().toDate().isValid()); // a null column empties the field
    rs.moveNext();
    // at the end of the records: the typed key stays, every other field empties
    EXPECT_FALSE(name.LeerCampo(rs));
    EXPECT_FALSE(key.LeerCampo(rs));
    EXPECT_TRUE(name.storedText().toString().isEmpty());
    EXPECT_EQ(key.storedText().toInt(), 4);
    // a closed record set with AdoMantenerDato keeps the value
    nRecordset closed;
    name.setText(QStringLiteral("Eva"));
    name.setAdoMantenerDato(true);
    EXPECT_FALSE(name.LeerCampo(closed));
    EXPECT_EQ(name.storedText().toString(), QStringLiteral("Eva"));
}

} // namespace

#include "nTextPropertiesTest.moc"
