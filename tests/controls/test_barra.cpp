// The record bar on both engines: navigation in key order with the user filter, new records,
// saving (insert or update), refused saves, key clashes between workstations and deleting.
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nText.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>

namespace {

// Drives a record bar bound to a small table and checks what it shows, what it asks and what ends
// up stored. The fixture builds a window with the bar, a key box, a description and a check box,
// and plays the host: it notes the mode of each Leer, writes the row itself on Grabar and answers
// questions from a queue. Tests move the bar by button number, by method or by real keys and
// clicks, then compare the boxes with the table read directly. Where a second workstation matters,
// another connection to the same database writes between two steps.
class BarraTest : public kvtest::DbTest {
protected:
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // A skip in the base set-up only returns from that method; without this check the lines
        // below would go on to use the connection.
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        // Several tests expect this global to be 0 again after a save, so it starts from a known
        // value.
        NewModule::shared().gEsUpdate = 0;
        // Takes the place of the message box: the texts are kept for the checks, and each question
        // uses up one queued answer. With the queue empty the answer is vbOK, so a test that
        // queues nothing agrees to everything.
        NewModule::setMsgBoxAnswerer([this](const QString& p, int, const QString& t) {
            prompts << p;
            titles << t;
            return answers.isEmpty() ? NewModule::vbOK : answers.takeFirst();
        });
        // A failure here is fatal, and a fatal failure in the set-up keeps the test body from
        // running without its table.
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [CAT DEPTOS] ([NDEP] INTEGER PRIMARY KEY, [DESCRIP] VARCHAR(40), "
                                               "[VIGENTE] VARCHAR(1), [ACTIVO] SMALLINT)")),
                  0);
        // Ties the name Deptos to the table CAT DEPTOS. The bar is given this name further down,
        // not the name of the table.
        NewModule::AddCatalogo(QStringLiteral("Deptos,CAT DEPTOS|NDEP,5|DESCRIP,30"));
        form = new QWidget;
        // The bar and the boxes are children of the window, so deleting the window deletes them
        // too.
        bar = new nBarra(form);
        key = new nText(form);
        key->setEdit(nText::GetId);
        key->setAdoCampo(QStringLiteral("NDEP"));
        desc = new nText(form);
        desc->setAdoCampo(QStringLiteral("DESCRIP"));
        chk = new nCheck(form);
        chk->setAdoCampo(QStringLiteral("ACTIVO"));
        chk->setValueType(ChkByte);
        bar->setAdoTabla(QStringLiteral("Deptos"));
        // Notes the mode of each read: sqlUpdate when a row was found, sqlInsert when there was
        // none. The length of the list also tells whether a read took place.
        QObject::connect(bar, &nBarra::Leer, [this](nRecordset&, int& esUpdate) { reads << esUpdate; });
        QObject::connect(bar, &nBarra::Grabar, [this](QString& ssql, int& mode, bool& cancel) {
            // Noted before the refusal is looked at, so a refused save is counted as well.
            saves << mode;
            if (refuseSave) {
                cancel = true;
                return;
            }
            // the host builds its statement; values bound as parameters
            const QVariantList p{desc->Text().toString(), chk->Value() ? 1 : 0, bar->Registro()};
            // Both statements name description, check and key in the same order, so one parameter
            // list serves both. The key is the bar's current record, so the bar must still stand
            // on the edited record when it raises Grabar.
            if (mode == sqlUpdate)
                cnn().execute(QStringLiteral("UPDATE [CAT DEPTOS] SET [DESCRIP] = ?, [ACTIVO] = ? WHERE [NDEP] = ?"), p);
            else
                cnn().execute(QStringLiteral("INSERT INTO [CAT DEPTOS] ([DESCRIP], [ACTIVO], [NDEP]) VALUES (?, ?, ?)"), p);
            // The row is already written at this point, so the bar gets back an empty statement.
            ssql.clear();
        });
        form->show();
    }
    void TearDown() override
    {
        // The pointer is null when the set-up was skipped or when BackOrCancel has let the window
        // delete itself; deleting null does nothing.
        delete form;
        // The answerer captures this fixture and the shared module outlives it, so the answerer
        // and the connection pointer are dropped before the fixture goes.
        NewModule::setMsgBoxAnswerer(nullptr);
        NewModule::shared().gCnn = nullptr;
        NewModule::shared().gCatalogos.clear();
        kvtest::DbTest::TearDown();
    }
    void addRows(std::initializer_list<std::tuple<int, const char*, const char*>> rows)
    {
        // Rows go straight to the table, past the bar, so they leave no trace in saves. ACTIVO is
        // 1 in each of them.
        for (const auto& [k, d, v] : rows)
            cnn().execute(QStringLiteral("INSERT INTO [CAT DEPTOS] ([NDEP], [DESCRIP], [VIGENTE], [ACTIVO]) VALUES (?, ?, ?, 1)"),
                          {k, QString::fromUtf8(d), QString::fromUtf8(v)});
    }
    // Asks the table and not the boxes, which tells a stored text from one that is only on the
    // screen.
    QString descOf(int k)
    {
        return cnn().scalar(QStringLiteral("SELECT [DESCRIP] FROM [CAT DEPTOS] WHERE [NDEP] = ?"), {k}).toString();
    }

    QWidget* form = nullptr;
    nBarra* bar = nullptr;
    nText* key = nullptr;
    nText* desc = nullptr;
    nCheck* chk = nullptr;
    QStringList prompts, titles;
    // Taken from the front, one for each question, so they must be queued in the order the
    // questions will come.
    QList<int> answers;
    QList<int> reads, saves;
    bool refuseSave = false;
};

TEST_P(BarraTest, WalksTheRowsInKeyOrder)
{
    // Stored as 20, 10, 30, so starting on 10 shows that the key decides the order.
    addRows({{20, "Ventas", "S"}, {10, "Almacén", "S"}, {30, "Caja", "S"}});
    bar->InitData();
    EXPECT_EQ(bar->Registro(), 10);
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Almacén"));
    EXPECT_EQ(key->Text().toLongLong(), 10);
    EXPECT_TRUE(chk->Value());
    EXPECT_EQ(reads, (QList<int>{sqlUpdate}));

    // Beeps are compared with the count at this point, so those made earlier do not matter.
    const int beeps = NewModule::beepCount();
    struct Step {
        int button;
        int registro;
        int direction;
        // Button 7 goes to the next row, 6 to the previous, 8 to the last and 5 to the first. A
        // move past an end keeps the record, beeps and turns the direction round: a third 7 stays
        // on 30 with direction -1, and a 6 on 10 stays there with direction 1. Each step starts
        // where the one before ended, so their order matters.
        bool beep;
    } steps[] = {{7, 20, 1, false}, {7, 30, 1, false}, {7, 30, -1, true}, {6, 20, -1, false},
                 {6, 10, -1, false}, {6, 10, 1, true}, {8, 30, -1, false}, {5, 10, 1, false}};
    int expectedBeeps = beeps;
    for (const Step& s : steps) {
        bar->doBoton(s.button);
        if (s.beep) ++expectedBeeps;
        EXPECT_EQ(bar->Registro(), s.registro) << "button " << s.button;
        EXPECT_EQ(bar->direction(), s.direction) << "button " << s.button;
        EXPECT_EQ(NewModule::beepCount(), expectedBeeps) << "button " << s.button;
    }
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Almacén"));
    bar->setRegistro(30);
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Caja"));
    const int readsBefore = int(reads.size());
    bar->setRegistro(30); // same value: no reread
    EXPECT_EQ(reads.size(), readsBefore);
}

TEST_P(BarraTest, EmptyTable)
{
    bar->InitData();
    // With no rows the bar stands on key 1 and the read is reported as an insert.
    EXPECT_EQ(bar->Registro(), 1);
    EXPECT_EQ(reads, (QList<int>{sqlInsert}));
    bar->doBoton(7);
    EXPECT_EQ(bar->Registro(), 1);
    // There is nothing to move to either way, so the direction is 0, not the 1 or -1 it takes at
    // an end of a table with rows.
    EXPECT_EQ(bar->direction(), 0);
    // Starts at a value that is not expected as a key, so an Alta that is never raised shows up in
    // the check.
    qint32 proposed = -1;
    QObject::connect(bar, &nBarra::Alta, [&](qint32& k) { proposed = k; });
    bar->doBoton(2);
    EXPECT_EQ(proposed, 1);
    EXPECT_TRUE(bar->isNewRecord());
}

TEST_P(BarraTest, UserFilterRestrictsEveryRead)
{
    addRows({{10, "A", "S"}, {20, "B", "N"}, {30, "C", "S"}});
    key->setFiltroUsuario(QStringLiteral("[VIGENTE] = 'S'"));
    bar->InitData();
    // The first read has no key condition, so the filter stands alone after WHERE. Moves do have
    // one, and there the filter follows in parentheses after AND.
    EXPECT_TRUE(bar->lastSql().contains(QStringLiteral(" WHERE [VIGENTE] = 'S'"))) << bar->lastSql().toStdString();
    bar->doBoton(7);
    EXPECT_EQ(bar->Registro(), 30); // 20 is not the user's
    bar->doBoton(6);
    EXPECT_EQ(bar->Registro(), 10);
    EXPECT_TRUE(bar->lastSql().contains(QStringLiteral(" AND ([VIGENTE] = 'S')"))) << bar->lastSql().toStdString();
    bar->setRegistro(20); // a direct read finds nothing either
    // Row 20 exists, but with VIGENTE 'N' it is hidden, so the read counts as finding no row and
    // the description is empty.
    EXPECT_EQ(reads.last(), sqlInsert);
    EXPECT_TRUE(desc->Text().toString().isEmpty());
    qint32 records = 0;
    QObject::connect(bar, &nBarra::Records, [&](qint32& n) { records = n; });
    bar->Refresh();
    // Two of the three rows pass the filter; the count leaves out row 20.
    EXPECT_EQ(records, 2);
    // deleting a row outside the filter deletes nothing
    bar->doBoton(3);
    // The bar still stands on key 20 and an empty queue would answer any question with vbOK, so it
    // is not the answer that keeps the row.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CAT DEPTOS]")).toInt(), 3);
}

TEST_P(BarraTest, UserFilterKeepsItsTextAndItsOwnConditions)
{
    // quoted values stay as written (upper-cased they would match nothing) and an OR inside the
    // filter stays inside it
    addRows({{10, "A", "s"}, {20, "B", "N"}, {30, "C", "x"}, {40, "D", "s"}});
    key->setFiltroUsuario(QStringLiteral("[VIGENTE] = 's' OR [VIGENTE] = 'x'"));
    bar->InitData();
    EXPECT_EQ(bar->Registro(), 10);
    // Row 30 passes only through the second half of the OR.
    bar->setRegistro(30);
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("C"));
    bar->doBoton(7);
    EXPECT_EQ(bar->Registro(), 40);
    // AND binds tighter than OR. Without the parentheses a condition for key 20 would read as (key
    // AND 's') OR 'x', and row 30, whose value is 'x', would come back for it.
    EXPECT_TRUE(bar->lastSql().contains(QStringLiteral(" AND ([VIGENTE] = 's' OR [VIGENTE] = 'x')")))
        << bar->lastSql().toStdString();
    bar->doBoton(6);
    EXPECT_EQ(bar->Registro(), 30);
    // a key outside the filter reads no row, not another row the filter lets through
    bar->setRegistro(20);
    EXPECT_EQ(reads.last(), sqlInsert);
    EXPECT_TRUE(desc->Text().toString().isEmpty());
}

TEST_P(BarraTest, SavesChangesAndNewRecords)
{
    addRows({{10, "A", "S"}});
    bar->InitData();
    int others = 0;
    QObject::connect(bar, &nBarra::Otro, [&] { ++others; });
    desc->setText(QStringLiteral("Nuevo nombre"));
    // Set by hand because the text is assigned from code; the workspace test covers the flag being
    // raised by typing.
    bar->setModificado(true);
    // Button 1 is off while there are unsaved edits and comes back once the save has gone through.
    EXPECT_FALSE(bar->buttonEnabled(1));
    bar->doBoton(10);
    EXPECT_EQ(saves, (QList<int>{sqlUpdate}));
    EXPECT_EQ(descOf(10), QStringLiteral("Nuevo nombre"));
    EXPECT_FALSE(bar->Modificado());
    EXPECT_TRUE(bar->buttonEnabled(1));
    // Otro follows a save that succeeded; the test of refused saves shows that it is not raised
    // after one that failed.
    EXPECT_EQ(others, 1);
    EXPECT_EQ(NewModule::shared().gEsUpdate, 0);

    bar->doBoton(2); // new record: key 11 proposed
    EXPECT_EQ(bar->Registro(), 11);
    EXPECT_EQ(key->Text().toLongLong(), 11);
    EXPECT_TRUE(desc->Text().toString().isEmpty());
    desc->setText(QStringLiteral("Otro"));
    bar->setModificado(true);
    bar->doBoton(10);
    // The same button now reports an insert. Once the row is stored the record is no longer new.
    EXPECT_EQ(saves.last(), sqlInsert);
    EXPECT_EQ(descOf(11), QStringLiteral("Otro"));
    EXPECT_FALSE(bar->isNewRecord());
}

TEST_P(BarraTest, FailedSaveKeepsTheEditsAndStopsTheMove)
{
    addRows({{10, "A", "S"}, {20, "B", "S"}});
    bar->InitData();
    desc->setText(QStringLiteral("cambiado"));
    bar->setModificado(true);
    // Makes the host's Grabar set cancel. The answer to the question is still to save, so the move
    // must stop because of the host and not because of the user.
    refuseSave = true;
    answers << NewModule::vbOK; // "Desea actualizar Registro ?": save
    bar->doBoton(7);
    EXPECT_EQ(prompts.value(0), QStringLiteral("Desea actualizar Registro ?"));
    EXPECT_EQ(titles.value(0), QStringLiteral("Actualizar información"));
    // The move is given up as a whole: record, edits and changed flag stay, and the stored row
    // keeps its old text.
    EXPECT_EQ(bar->Registro(), 10);
    EXPECT_TRUE(bar->Modificado());
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("cambiado"));
    EXPECT_EQ(descOf(10), QStringLiteral("A"));
    // button 10 with a refused save: nothing else happens
    int others = 0;
    QObject::connect(bar, &nBarra::Otro, [&] { ++others; });
    bar->doBoton(10);
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(bar->Modificado());
    // answering Cancel drops the edits and moves on
    answers << NewModule::vbCancel;
    bar->doBoton(7);
    // The same press as before now reaches 20, and since the edits were dropped row 10 still holds
    // its first text.
    EXPECT_EQ(bar->Registro(), 20);
    EXPECT_FALSE(bar->Modificado());
    EXPECT_EQ(descOf(10), QStringLiteral("A"));
}

TEST_P(BarraTest, KeyTakenByAnotherWorkstationIsNotOverwritten)
{
    addRows({{10, "A", "S"}});
    bar->InitData();
    bar->doBoton(2);
    // The highest key is 10, so 11 is proposed. It is not reserved in the table, which is what
    // lets the other connection take it.
    ASSERT_EQ(bar->Registro(), 11);
    desc->setText(QStringLiteral("mío"));
    bar->setModificado(true);
    // meanwhile the other workstation stores key 11
    auto other = db().openAnother();
    ASSERT_TRUE(other);
    // The result is the number of rows written; without this row there would be no clash to meet.
    ASSERT_EQ(other->execute(QStringLiteral("INSERT INTO [CAT DEPTOS] ([NDEP], [DESCRIP]) VALUES (11, 'suyo')")), 1);
    bar->doBoton(10);
    EXPECT_TRUE(saves.isEmpty()); // the host was not asked to write
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("La clave 11 ya fue registrada"))) << prompts.last().toStdString();
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("Se propone la clave 12")));
    EXPECT_EQ(descOf(11), QStringLiteral("suyo"));
    EXPECT_TRUE(bar->Modificado());
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("mío"));
    // The first press only changes the key: the edits stay, still unsaved, and both the bar and
    // the key box show 12. The user has to press again to store them.
    EXPECT_EQ(bar->Registro(), 12);
    EXPECT_EQ(key->Text().toLongLong(), 12);
    bar->doBoton(10);
    // One entry for two presses, and it is an insert, so the row of the other workstation was
    // never updated.
    EXPECT_EQ(saves, (QList<int>{sqlInsert}));
    EXPECT_EQ(descOf(12), QStringLiteral("mío"));
    EXPECT_EQ(NewModule::shared().gEsUpdate, 0);
}

TEST_P(BarraTest, DeleteAsksAndMovesOn)
{
    addRows({{10, "A", "S"}, {20, "B", "S"}, {30, "C", "S"}});
    bar->InitData();
    bar->setRegistro(20);
    bool refuse = true;
    // Takes refuse by reference, so changing the variable later changes the answer without
    // connecting again.
    QObject::connect(bar, &nBarra::Baja, [&](bool& cancel) { cancel = refuse; });
    bar->doBoton(3);
    // The question was asked and, with the queue empty, answered with vbOK; the row survives
    // because Baja set cancel.
    EXPECT_EQ(prompts.value(0), QStringLiteral("Borrar Registro ?"));
    EXPECT_EQ(titles.value(0), QStringLiteral("Borrar"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CAT DEPTOS]")).toInt(), 3);
    refuse = false;
    // Now Baja agrees and the user does not. Either refusal alone must keep the row.
    answers << NewModule::vbCancel;
    bar->doBoton(3);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CAT DEPTOS]")).toInt(), 3);
    // The queue is empty again, so the answer is vbOK, and Baja agrees: row 20 goes and the bar
    // moves forward to 30, not back to 10.
    bar->doBoton(3);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CAT DEPTOS]")).toInt(), 2);
    EXPECT_EQ(bar->Registro(), 30);
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("C"));
    // a record never saved: no question, nothing deleted, next record shown
    bar->doBoton(2);
    // Emptied so that the check below sees only the questions of this press.
    prompts.clear();
    bar->doBoton(3);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CAT DEPTOS]")).toInt(), 2);
}

TEST_P(BarraTest, BackOrCancel)
{
    addRows({{10, "A", "S"}});
    bar->InitData();
    desc->setText(QStringLiteral("x"));
    bar->setModificado(true);
    int cancels = 0;
    QObject::connect(bar, &nBarra::Cancel, [&] { ++cancels; });
    // Button 11 does two things. With unsaved edits it raises Cancel and shows the stored text
    // again; with none, as in the second press below, it closes the window.
    bar->doBoton(11);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("A"));
    EXPECT_FALSE(bar->Modificado());
    // Follows the window, which is going to delete itself, and turns null when it does.
    QPointer<QWidget> f = form;
    form->setAttribute(Qt::WA_DeleteOnClose);
    bar->doBoton(11);
    QApplication::processEvents();
    // Closing with WA_DeleteOnClose only posts the deletion, and processEvents() does not deliver
    // deletions posted this way outside an event loop, so they are sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    // Keeps TearDown from deleting the window a second time.
    form = nullptr;
}

// A grid of the window typed in its own cells (the record's description), its row still open when
// the bar leaves the record: answered Sí, the row is saved with its record; answered No, or with
// "Cancelar", it goes with it. The record shown next keeps its own cell, no row stays open, and
// its "Grabar" stores nothing of the row.
TEST_P(BarraTest, ARowStillOpenStaysWithItsRecord)
{
    struct Caso {
        const char* nombre;
        std::function<void()> accion;
        // A 0 means that no question is expected and no answer is queued.
        int respuesta; // to "Desea actualizar Registro ?"
        const char* uno; // record 1 afterwards
        int muestra;     // the record shown
    };
    // Clicks the middle of the button with the mouse instead of calling doBoton, so the row is
    // left open by the same route a user takes.
    const auto boton = [this](int b) { return [this, b] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(b).center()); }; };
    const auto clave = [this] { kvtest::teclea(key, QStringLiteral("2")); };
    const Caso casos[] = {
        {"Siguiente, Sí", boton(7), NewModule::vbOK, "TECLEADO", 2},
        {"Siguiente, No", boton(7), NewModule::vbCancel, "UNO", 2},
        {"clave, Sí", clave, NewModule::vbOK, "TECLEADO", 2},
        {"clave, No", clave, NewModule::vbCancel, "UNO", 2},
        {"Cancelar", boton(11), 0, "UNO", 1},
    };
    addRows({{1, "UNO", "S"}, {2, "DOS", "S"}});
    auto* g = new nGrid(form);
    g->setCols(1);
    g->setColWidth(1, 150);
    g->setRows(1);
    // With inserting and deleting off, the grid keeps to the single row that stands for the
    // description.
    g->setAllowInsert(false);
    g->setAllowDelete(false);
    g->setGeometry(0, 60, 200, 60);
    g->show();
    // the grid's row is the record's description: read with it, saved through it
    QObject::connect(bar, &nBarra::Leer, g, [g, this](nRecordset&, int&) {
        g->setTextMatrix(1, 1, desc->Text());
        // The text was just read from the record, so it must not count as typed in the cell.
        g->setCellModificado(1, 1, false);
    });
    // This is how the typed cell reaches the record: when its edit ends, the text goes to the
    // description box and the bar is marked as changed, which is what makes it ask.
    QObject::connect(g, &nGrid::CellEditEnd, desc, [this](QVariant& v, long&, long&, int&, bool&, long&) {
        desc->setText(v);
        bar->setModificado(true);
    });
    form->resize(500, 200);
    QApplication::setActiveWindow(form);
    // Keys go to the widget with the focus, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A case answered with vbOK leaves TECLEADO in row 1, so both texts are put back before
        // each case.
        cnn().execute(QStringLiteral("UPDATE [CAT DEPTOS] SET [DESCRIP] = CASE WHEN [NDEP] = 1 THEN 'UNO' ELSE 'DOS' END"));
        // Setting the record it already shows does not read again, so the bar passes through 2 to
        // make sure that 1 is read after the update above.
        bar->setRegistro(2);
        bar->setRegistro(1);
        ASSERT_TRUE(kvtest::abreRenglon(g, 1));
        // Selects the old text so that the typing replaces it and is not added to it.
        QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kvtest::foco(), QStringLiteral("TECLEADO"));
        prompts.clear();
        answers.clear();
        if (c.respuesta) answers << c.respuesta;
        c.accion();
        EXPECT_EQ(prompts, c.respuesta ? QStringList{QStringLiteral("Desea actualizar Registro ?")} : QStringList());
        EXPECT_FALSE(g->isRowEdit());
        EXPECT_EQ(bar->Registro(), c.muestra);
        // After a move to record 2 the cell must show that record's own text. After Cancelar the
        // bar is still on record 1 and the cell shows UNO again.
        EXPECT_EQ(g->TextMatrix(1, 1).toString().toStdString(), c.muestra == 2 ? "DOS" : c.uno);
        EXPECT_EQ(descOf(1).toStdString(), c.uno);
        EXPECT_EQ(descOf(2).toStdString(), "DOS");
        // Presses Grabar with nothing typed since. If any of the left row had stayed behind, it
        // would now be written to the record shown, so both rows are checked once more.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(10).center());
        EXPECT_EQ(descOf(1).toStdString(), c.uno);
        EXPECT_EQ(descOf(2).toStdString(), "DOS");
    }
}

TEST_P(BarraTest, EditingNotAllowed)
{
    addRows({{10, "A", "S"}});
    bar->InitData();
    bar->EnableMODIFICAR(false);
    bar->setModificado(true);
    // With editing off, the changed flag cannot be raised.
    EXPECT_FALSE(bar->Modificado());
    for (int b : {2, 3, 4}) EXPECT_FALSE(bar->buttonEnabled(b));
    int altas = 0;
    QObject::connect(bar, &nBarra::Alta, [&](qint32&) { ++altas; });
    // Called directly, past the disabled button, so the refusal has to come from the action
    // itself.
    bar->doBoton(2);
    EXPECT_EQ(altas, 0);
}

TEST_P(BarraTest, ManualModeOnlyRaisesEvents)
{
    addRows({{10, "A", "S"}});
    // Set without calling InitData, so the bar has read no row when the buttons are pressed.
    bar->setManual(true);
    QStringList events;
    QObject::connect(bar, &nBarra::Primero, [&] { events << "Primero"; });
    QObject::connect(bar, &nBarra::Siguiente, [&] { events << "Siguiente"; });
    QObject::connect(bar, &nBarra::Alta, [&](qint32& k) { events << QStringLiteral("Alta %1").arg(k); });
    QObject::connect(bar, &nBarra::Grabar, [&](QString&, int& mode, bool&) { events << QStringLiteral("Grabar %1").arg(mode); });
    bar->doBoton(5);
    bar->doBoton(7);
    bar->doBoton(2);
    bar->setModificado(true);
    bar->doBoton(10);
    // Alta brings key 0 and Grabar mode 0, because in this mode the bar looks up neither; it does
    // still clear the changed flag after Grabar.
    EXPECT_EQ(events, (QStringList{"Primero", "Siguiente", "Alta 0", "Grabar 0"}));
    EXPECT_FALSE(bar->Modificado());
    EXPECT_TRUE(reads.isEmpty());
}

TEST_P(BarraTest, KeyboardAndMouse)
{
    addRows({{10, "A", "S"}, {20, "B", "S"}});
    bar->InitData();
    bar->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(7).center());
    EXPECT_EQ(bar->Registro(), 20);
    // A click also selects the button, so the arrow keys go on from 7.
    EXPECT_EQ(bar->selectedButton(), 7);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(bar->selectedButton(), 6);
    // Return presses the selected button, here 6, and the bar goes back from 20 to 10.
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_EQ(bar->Registro(), 10);
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(bar->selectedButton(), 11);
    QTest::keyClick(bar, Qt::Key_Right);
    // The selection goes round: right of the last button, 11, comes 1.
    EXPECT_EQ(bar->selectedButton(), 1);
}

// Windows opened in the main window's workspace: the key box, the edits and the question before
// leaving a changed record all belong to the window they are typed in, never to another window's
// bar opened before it.
TEST_P(BarraTest, InAWorkspaceTheKeyShownIsTheRecordShown)
{
    addRows({{10, "A", "S"}, {20, "B", "S"}, {30, "Caja", "S"}});
    key->setCatalogo(QStringLiteral("Deptos"));
    QMdiArea area;
    // A second window with its own bar on the same catalogue, opened first so that a search for
    // the bar that ignored the window could find the wrong one.
    auto* otra = new QWidget;
    auto* otraBarra = new nBarra(otra);
    auto* otraClave = new nText(otra);
    otraClave->setEdit(nText::GetId);
    (new nText(otra))->setAdoCampo(QStringLiteral("DESCRIP"));
    otraBarra->setAdoTabla(QStringLiteral("Deptos"));
    area.addSubWindow(otra)->show();
    QMdiSubWindow* sub = area.addSubWindow(form);
    sub->show();
    area.resize(900, 700);
    area.show();
    area.setActiveSubWindow(sub);
    otraBarra->InitData();
    bar->InitData();
    // Both bars start on 10, so a later difference comes from what is typed.
    ASSERT_EQ(bar->Registro(), 10);

    auto teclea = [&](nText* t, const QString& texto, Qt::Key fin) {
        t->setFocus();
        QApplication::processEvents();
        // Without this the digits would be added to the key already in the box.
        t->editBox()->selectAll();
        QTest::keyClicks(t->editBox(), texto);
        // Key_unknown is not sent as a key; it stands for leaving the box without one.
        if (fin == Qt::Key_unknown) chk->setFocus(); // the focus leaves by a click elsewhere
        else QTest::keyClick(t->editBox(), fin);
        QApplication::processEvents();
    };
    struct Caso {
        const char* tecleado;
        Qt::Key fin;
        int registro;
        const char* descripcion;
    };
    // Three ways out of the key box: Return, Tab and the focus going elsewhere. The last case goes
    // back to 10, which is the record the rest of the test edits.
    for (const Caso& c : {Caso{"20", Qt::Key_Return, 20, "B"}, Caso{"30", Qt::Key_Tab, 30, "Caja"},
                          Caso{"10", Qt::Key_unknown, 10, "A"}}) {
        teclea(key, QString::fromLatin1(c.tecleado), c.fin);
        EXPECT_EQ(bar->Registro(), c.registro) << c.tecleado;
        EXPECT_EQ(key->Text().toInt(), c.registro) << c.tecleado;
        EXPECT_EQ(desc->Text().toString(), QString::fromUtf8(c.descripcion)) << c.tecleado;
    }
    // The other bar has not followed to 20 or 30, and no question came up because nothing had been
    // changed.
    EXPECT_EQ(otraBarra->Registro(), 10);
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join(QLatin1Char('|')).toStdString();

    // typing into a bound box marks this window's record changed, not the other window's
    teclea(desc, QStringLiteral("Deposito"), Qt::Key_Tab);
    EXPECT_TRUE(bar->Modificado());
    EXPECT_FALSE(otraBarra->Modificado());
    // a new key asks first; a refused save keeps the record and its key
    refuseSave = true;
    answers << NewModule::vbOK;
    teclea(key, QStringLiteral("20"), Qt::Key_Return);
    // Comparing the whole list shows that the question comes once, although Return and the loss of
    // focus could each have raised it.
    EXPECT_EQ(prompts, QStringList{QStringLiteral("Desea actualizar Registro ?")});
    EXPECT_EQ(bar->Registro(), 10);
    // The box held the typed 20; after the refusal it shows the key of the record that stayed.
    EXPECT_EQ(key->Text().toInt(), 10);
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Deposito"));
    EXPECT_TRUE(bar->Modificado());
    // saved on the question: the change lands on the record it was typed on
    refuseSave = false;
    answers << NewModule::vbOK;
    teclea(key, QStringLiteral("30"), Qt::Key_Return);
    EXPECT_EQ(bar->Registro(), 30);
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Caja"));
    // Grabar binds the bar's record as the key, so the save has to run before the bar moves to 30.
    // In the other order the text would land on row 30.
    EXPECT_EQ(descOf(10), QStringLiteral("Deposito"));
    EXPECT_EQ(descOf(30), QStringLiteral("Caja"));
    // Takes the window back from the workspace, a local object that destroys its children when the
    // test ends; TearDown still has to delete this window.
    area.removeSubWindow(form);
    form->setParent(nullptr);
}

// Each move reads the row shown and lets its statement go: another workstation's commits never
// stop the bar's own save (on SQLite a statement left open would pin the read snapshot, and every
// write of the connection would fail), and the next row is asked of the table as it stands.
TEST_P(BarraTest, MovesHoldNothingOpenAndTheNextRowIsReadAsTheTableStands)
{
    addRows({{10, "Almacén", "S"}, {20, "Ventas", "S"}, {30, "Caja", "S"}, {40, "Compras", "S"}});
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    const struct {
        const char* accion;
        std::function<void()> mueve;
        int registro;
    } pasos[] = {
        {"InitData", [this] { bar->InitData(); }, 10},
        {"Ultimo", [this] { bar->MoveLast(); }, 40},
        {"Anterior", [this] { bar->MovePrevious(); }, 30},
        {"Primero", [this] { bar->MoveFirst(); }, 10},
        {"Siguiente", [this] { bar->MoveNext(); }, 20},
        {"InitData desde 25", [this] { bar->InitData(25); }, 30},
        {"Registro", [this] { bar->setRegistro(20); }, 20},
    };
    int n = 0;
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.accion);
        p.mueve();
        ASSERT_EQ(bar->Registro(), p.registro);
        // Checked before the other connection writes, so a statement left open is reported by name
        // and not only as a failed save later.
        EXPECT_EQ(cnn().unfinishedStatements(), QStringList());
        // Writes the value row 40 already has: the commit is what counts, and the bar's rows stay
        // as the steps expect.
        ASSERT_EQ(otra->execute(QStringLiteral("UPDATE [CAT DEPTOS] SET [VIGENTE] = 'S' WHERE [NDEP] = 40")), 1);
        // The number makes each text new, so a row saved in an earlier step, such as 10 or 30,
        // cannot pass the check with its old text.
        desc->setText(QStringLiteral("Cambio %1").arg(++n));
        bar->setModificado(true);
        bar->doBoton(10);
        EXPECT_FALSE(bar->Modificado());
        EXPECT_EQ(descOf(p.registro), QStringLiteral("Cambio %1").arg(n));
    }
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join(QLatin1Char('|')).toStdString();

    // a row another workstation stores between two moves is met by the next one
    bar->MoveFirst();
    ASSERT_EQ(otra->execute(QStringLiteral("INSERT INTO [CAT DEPTOS] ([NDEP], [DESCRIP], [VIGENTE], [ACTIVO]) VALUES (15, 'Nuevo', 'S', 1)")),
              1);
    bar->MoveNext();
    // From 10 the next key is now 15. A list of keys kept from before the insert would have given
    // 20.
    EXPECT_EQ(bar->Registro(), 15);
    EXPECT_EQ(desc->Text().toString(), QStringLiteral("Nuevo"));
    bar->MoveLast();
    ASSERT_EQ(otra->execute(QStringLiteral("DELETE FROM [CAT DEPTOS] WHERE [NDEP] = 30")), 1);
    bar->MovePrevious();
    // With 30 gone, the row before 40 is 20.
    EXPECT_EQ(bar->Registro(), 20);
}

KV_DB_TEST_SUITE(BarraTest);

} // namespace
