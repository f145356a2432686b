// Catalogue look-ups of the text field and the look-up list, on SQLite and PostgreSQL.
#include "ControlsTestUtil.h"
#include "common/TestDb.h"
#include "controls/frmCuenta.h"
#include "controls/nAdo.h"
#include "controls/nText.h"

#include <QLineEdit>
#include <QTimer>

namespace {

// Runs the catalogue look-ups against a real database table, so each test sees actual query
// results. SetUp builds the table [CAT PRUEBA] with five rows and registers it as catalogue
// PRUEBA, and the tests then reach it through a text field from catalogField, the look-up list
// frmCuenta or nAdo. The expected keys and counts all follow from those five rows, so a change to
// them means going through the expectations again.
class Lookup : public ctltest::LibDbTest {
protected:
    void SetUp() override
    {
        ctltest::LibDbTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // statements below would still run.
        if (IsSkipped()) return;
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [CAT PRUEBA] ([Clave] integer, [Nombre] varchar(50), [Activo] integer)")), 0);
        // Each row serves a case: two names share "Casa" so that one word is ambiguous, key 3
        // alone has Activo 0 so that restrictions can hide it, and the others bring an apostrophe
        // and accents.
        const char* rows[][3] = {{"1", "Casa Roja", "1"}, {"2", "Casa Verde", "1"}, {"3", "Perro Café", "0"},
                                 {"4", "Gato O'Hara", "1"}, {"5", "Recámara Azul", "1"}};
        for (auto& r : rows)
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAT PRUEBA] ([Clave], [Nombre], [Activo]) VALUES (?, ?, ?)"),
                                    {QString::fromUtf8(r[0]).toInt(), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]).toInt()}),
                      1);
        // The result must be 1 because later tests use that number directly, as catalogoIndex()
        // and as iCatalogo. The width 3 given to Clave is what cuts 12345 to 123 in
        // RecordKeysAndTheUserFilter.
        ASSERT_EQ(NewModule::AddCatalogo(QStringLiteral("PRUEBA,CAT PRUEBA|Clave,3|Nombre,50")), 1);
    }
    nText* catalogField(ctltest::Window& w)
    {
        auto* t = w.add(new nText);
        // The name is in lower case although the catalogue was registered as PRUEBA, so the
        // look-up by name has to ignore case.
        t->readProperties({{QStringLiteral("Edit"), nText::Catalogos}, {QStringLiteral("Catalogo"), QStringLiteral("prueba")}});
        return t;
    }
};

TEST_P(Lookup, DescriptionOfAKey)
{
    ctltest::Window w;
    nText* t = catalogField(w);
    QStringList shown;
    QObject::connect(t, &nText::Descripcion, [&shown](QString& d) { shown << d; });
    EXPECT_EQ(t->catalogoIndex(), 1);
    // Setting the key from the program looks up the description at once and raises Descripcion,
    // with no focus or editing involved.
    t->setText(2);
    EXPECT_EQ(t->descripcion(), QStringLiteral("Casa Verde"));
    EXPECT_EQ(shown.last(), QStringLiteral("Casa Verde"));
    QString d;
    EXPECT_FALSE(t->GetDescripcion(99, d));
    EXPECT_TRUE(d.isEmpty());
    // Key 3 is in the table, but its Activo is 0, so under the restriction it must behave like a
    // key that does not exist.
    t->setCatRestriccion(QStringLiteral("[Activo] = 1"));
    EXPECT_FALSE(t->GetDescripcion(3, d));
    EXPECT_TRUE(t->SQLcveExist(4));
    EXPECT_FALSE(t->SQLcveExist(3));
}

TEST_P(Lookup, WordsFindTheSingleRow)
{
    ctltest::Window w;
    nText* t = catalogField(w);
    // Words may come in any order and be incomplete: "ca" also occurs in "Perro Café", but only
    // "Casa Verde" holds "verde" too. The argument is rewritten with the full name of the row
    // found.
    QString text = QStringLiteral("verde ca");
    EXPECT_EQ(t->FindText(text), 2);
    EXPECT_EQ(text, QStringLiteral("Casa Verde"));
    // two rows: nothing, the text stays
    text = QStringLiteral("casa");
    EXPECT_EQ(t->FindText(text), 0);
    EXPECT_EQ(text, QStringLiteral("casa"));
    // an apostrophe is a character to search, never a break in the statement
    text = QStringLiteral("o'hara");
    EXPECT_EQ(t->FindText(text), 4);
    text = QStringLiteral("AZUL");
    EXPECT_EQ(t->FindText(text), 5);
}

TEST_P(Lookup, AccentedWordsMatchInAnyCase)
{
    // SQLite's built-in case folding covers ASCII letters only, so matching É with é cannot be
    // left to it. This sixth row, present in this test only, puts the accent inside a first word.
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAT PRUEBA] ([Clave], [Nombre], [Activo]) VALUES (6, ?, 1)"),
                            {QStringLiteral("Almacén Central")}),
              1);
    ctltest::Window w;
    nText* t = catalogField(w);
    const struct {
        const char* typed;
        int key;
        const char* found;
    } cases[] = {{"almacén", 6, "Almacén Central"}, {"ALMACÉN cen", 6, "Almacén Central"},
                 {"recámara", 5, "Recámara Azul"},  {"CAFÉ", 3, "Perro Café"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString text = QString::fromUtf8(c.typed);
        EXPECT_EQ(t->FindText(text), c.key);
        EXPECT_EQ(text, QString::fromUtf8(c.found));
    }
    // typed into the field and left without the list: found all the same
    auto* next = w.add(new QLineEdit);
    w.showActive();
    t->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(t->isEditing());
    // Setting the text directly sends no key presses, so the word must be resolved when the focus
    // leaves.
    t->editBox()->setText(QStringLiteral("almacén"));
    next->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(t->storedText().toInt(), 6);
    EXPECT_EQ(t->descripcion(), QStringLiteral("Almacén Central"));
}

TEST_P(Lookup, TypingInTheFieldValidatesAgainstTheCatalogue)
{
    ctltest::Window w;
    nText* t = catalogField(w);
    auto* next = w.add(new QLineEdit);
    w.showActive();
    next->setFocus();
    QApplication::processEvents();
    t->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(t->isEditing());
    QTest::keyClicks(t->editBox(), QStringLiteral("2"));
    QTest::keyClick(t->editBox(), Qt::Key_Return);
    EXPECT_EQ(t->storedText().toInt(), 2);
    EXPECT_EQ(t->descripcion(), QStringLiteral("Casa Verde"));
    EXPECT_TRUE(next->hasFocus());
    // a key that is not in the catalogue is refused
    t->setFocus();
    QApplication::processEvents();
    t->editBox()->setText(QStringLiteral("77"));
    // Enter can drop what stands right of the caret, so the caret goes to the end to have the
    // whole 77 judged.
    t->editBox()->end(false);
    QTest::keyClick(t->editBox(), Qt::Key_Return);
    EXPECT_EQ(t->storedText().toInt(), 2);
    EXPECT_TRUE(t->isEditing());
    // words: the search list loads the matching rows while typing
    t->editBox()->clear();
    // The refused key left the field in editing, so the words are typed in the same entry. Only
    // row 3 matches, and Enter stores its key 3, not the typed word.
    QTest::keyClicks(t->editBox(), QStringLiteral("perro"));
    EXPECT_TRUE(t->popUpVisible());
    EXPECT_EQ(t->visibleCount(), 1);
    EXPECT_EQ(t->visibleData(1).toInt(), 3);
    QTest::keyClick(t->editBox(), Qt::Key_Return);
    EXPECT_EQ(t->storedText().toInt(), 3);
    EXPECT_EQ(t->descripcion(), QStringLiteral("Perro Café"));
}

TEST_P(Lookup, EmptyEntryTakesTheLowestKeyUnderTheRestriction)
{
    ctltest::Window w;
    nText* t = catalogField(w);
    auto* next = w.add(new QLineEdit);
    t->setEditPermiteCero(false);
    // The restriction leaves keys 3, 4 and 5, so the lowest is 3. The second field below has no
    // restriction and gets 1.
    t->setCatRestriccion(QStringLiteral("[Clave] > 2"));
    w.showActive();
    next->setFocus();
    QApplication::processEvents();
    t->setFocus();
    QApplication::processEvents();
    QTest::keyClick(t->editBox(), Qt::Key_Return);
    EXPECT_EQ(t->storedText().toInt(), 3);
    // reading Text of an empty field supplies the first key too
    nText* u = catalogField(w);
    u->setEditPermiteCero(false);
    EXPECT_EQ(u->Text().toInt(), 1);
}

TEST_P(Lookup, LookUpListFiltersSortsAndCounts)
{
    frmCuenta f;
    f.iCatalogo = 1;
    ASSERT_TRUE(f.loadRows(f.buildQuery(false, false)));
    EXPECT_EQ(f.countText(), QStringLiteral("5/5 Registros"));
    EXPECT_FALSE(f.scrollEnabled());
    EXPECT_EQ(f.selected(), 1);
    // The highlight moves to key 2, which the next filter hides; it then has to fall back to the
    // first listed row.
    f.moveSelection(1);
    f.applyFilter(QStringLiteral("sa ro"));
    EXPECT_EQ(f.listedCount(), 1); // only "Casa Roja" holds both words
    EXPECT_EQ(f.keyAt(1), QStringLiteral("1"));
    EXPECT_EQ(f.selected(), 1);
    f.applyFilter(QStringLiteral(""));
    // The highlight follows the key it fell back to, and does not return to key 2 when the filter
    // is cleared.
    EXPECT_EQ(f.keyAt(f.selected()), QStringLiteral("1"));
    f.moveSelection(1);
    f.applyFilter(QStringLiteral("CASA"));
    EXPECT_EQ(f.countText(), QStringLiteral("2/5"));
    EXPECT_EQ(f.keyAt(f.selected()), QStringLiteral("2")); // the selected row stays selected
    f.headerClick(2);
    // The first click on the column sorts it ascending and the second reverses it, which puts
    // "Casa Verde" before "Casa Roja".
    f.headerClick(2); // description, descending
    EXPECT_EQ(f.descriptionAt(1), QStringLiteral("Casa Verde"));
    f.applyFilter(QStringLiteral("nada"));
    EXPECT_EQ(f.listedCount(), 0);
    // Rows count from 1, so 0 means that no row is selected.
    EXPECT_EQ(f.selected(), 0);
    f.applyFilter(QStringLiteral("   "));
    EXPECT_EQ(f.listedCount(), 5);
    // Unlike the typed filter, which changes only the listed count, the restriction goes into the
    // query. It takes effect on the next load and lowers the total itself, from 5 to 4.
    f.sRestriction = QStringLiteral("[Activo] = 1");
    EXPECT_EQ(f.buildQuery(false, false),
              QStringLiteral("Select [Clave],[Nombre] From [CAT PRUEBA] WHERE [Activo] = 1 Order by [Clave]"));
    ASSERT_TRUE(f.loadRows(f.buildQuery(false, false)));
    EXPECT_EQ(f.totalCount(), 4);
}

TEST_P(Lookup, RecordKeysAndTheUserFilter)
{
    ctltest::Window w;
    auto* t = w.add(new nText);
    t->readProperties({{QStringLiteral("Edit"), nText::GetId}, {QStringLiteral("Catalogo"), QStringLiteral("PRUEBA")}});
    auto* next = w.add(new QLineEdit);
    w.showActive();
    // Focusing next first ends whatever entry the previous call left open, including a refused
    // one, so every call starts a new entry. The text is set without key presses, so limits on
    // typing do not apply and the checks on leaving are what is tested.
    auto leaveWith = [&](const QString& text) {
        next->setFocus();
        QApplication::processEvents();
        t->setFocus();
        QApplication::processEvents();
        t->editBox()->setText(text);
        t->editBox()->end(false);
        QTest::keyClick(t->editBox(), Qt::Key_Return);
    };
    // a new key is accepted (the window is about to create the record)
    leaveWith(QStringLiteral("9"));
    EXPECT_EQ(t->storedText().toInt(), 9);
    // typing beyond the key width is cut to the width
    leaveWith(QStringLiteral("12345"));
    EXPECT_EQ(t->storedText().toInt(), 123);
    // with the user's filter, a key outside it is refused with the permissions message
    t->setFiltroUsuario(QStringLiteral("[Activo] = 1"));
    leaveWith(QStringLiteral("3"));
    // Key 3 exists but has Activo 0; the 123 accepted before the filter was set stays.
    EXPECT_EQ(t->storedText().toInt(), 123);
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No cuenta con permisos suficientes para consultar la información "
                                                      "solicitada, por favor verfique."));
    leaveWith(QStringLiteral("4"));
    EXPECT_EQ(t->storedText().toInt(), 4);
    // empty: the first key under the filter
    leaveWith(QString());
    EXPECT_EQ(t->storedText().toInt(), 1);
}

TEST_P(Lookup, LocalizarClaveTakesTheChosenKey)
{
    nAdo ado;
    qint32 key = -5;
    // the user types a word, moves down and accepts
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<frmCuenta*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        QTest::keyClicks(f->filterBox(), QStringLiteral("casa"));
        QTest::keyClick(f->filterBox(), Qt::Key_Down);
        QTest::keyClick(f->filterBox(), Qt::Key_Return);
    });
    EXPECT_TRUE(ado.LocalizarClave(QStringLiteral("prueba"), QString(), key));
    EXPECT_EQ(key, 2);
    // Escape: nothing chosen, the key stays
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<frmCuenta*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f->filterBox(), Qt::Key_Escape);
    });
    EXPECT_FALSE(ado.LocalizarClave(QStringLiteral("prueba"), QString(), key));
    EXPECT_EQ(key, 2);
    // a catalogue that is not registered
    EXPECT_FALSE(ado.LocalizarClave(QStringLiteral("nada"), QString(), key));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No se encontró el catálogo nada."));
}

TEST_P(Lookup, AccountCodesLevelByLevel)
{
    ASSERT_GE(cnn().execute(QStringLiteral(
                  "CREATE TABLE [CAT CUENTAS] ([CCTO_ID] varchar(8), [ICDNOM] varchar(30), [NIVEL] integer, [NIVELA] integer)")),
              0);
    // NIVELA is 0 only for "01", the one code here that is continued at a second level.
    const char* rows[][4] = {{"01", "Planta", "1", "0"}, {"01 05", "Pintura", "2", "1"}, {"02", "Oficinas", "1", "1"}};
    for (auto& r : rows)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAT CUENTAS] VALUES (?, ?, ?, ?)"),
                                {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]).toInt(),
                                 QString::fromUtf8(r[3]).toInt()}),
                  1);
    NewModule::AddCatalogo(QStringLiteral("CCDP,CAT CUENTAS|CCTO_ID,8|ICDNOM,30"));
    ctltest::Window w;
    auto* t = w.add(new nText);
    // The format "99 99" gives two levels of two digits: a typed 1 becomes "01", a typed 5 becomes
    // "05", and the stored code joins them with the blank, as the table does.
    t->readProperties({{QStringLiteral("Edit"), nText::Cuenta}, {QStringLiteral("Catalogo"), QStringLiteral("CCDP")},
                       {QStringLiteral("CuentaFormato"), QStringLiteral("99 99")}});
    auto* next = w.add(new QLineEdit);
    w.showActive();
    next->setFocus();
    QApplication::processEvents();
    t->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(t->isEditing());
    EXPECT_EQ(t->nivelActual(), 1);
    QTest::keyClicks(t->editBox(), QStringLiteral("1"));
    QTest::keyClick(t->editBox(), Qt::Key_Return);
    // 01 exists and does not end the code: the editing moves to level 2
    EXPECT_EQ(t->nivelCodigo(1), QStringLiteral("01"));
    EXPECT_EQ(t->nivelNombre(1), QStringLiteral("Planta"));
    EXPECT_EQ(t->nivelActual(), 2);
    EXPECT_EQ(t->CuentaMayor(), QStringLiteral("01"));
    QTest::keyClicks(t->editBox(), QStringLiteral("5"));
    QTest::keyClick(t->editBox(), Qt::Key_Return);
    EXPECT_EQ(t->storedText().toString(), QStringLiteral("01 05"));
    EXPECT_EQ(t->descripcion(), QStringLiteral("Pintura"));
    // codes with apostrophes are quoted safely
    EXPECT_EQ(t->CargaCuenta(QStringLiteral("0' 1")), QStringLiteral("0' 1"));
    EXPECT_TRUE(t->nivelNombre(1).isEmpty());
}

// TEST_P only defines the tests; unless the suite is instantiated with its parameters, none of
// them runs.
KV_DB_TEST_SUITE(Lookup);

} // namespace
