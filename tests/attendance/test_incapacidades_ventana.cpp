// The incapacity windows offscreen: reading an employee's rows, editing and saving a row through
// the row editor, deleting, and edition 751's deletion key and consistency check.
#include "test_incapacidades_fixture.h"

#include "attendance/PRO_CAPINCAZELTAMORA.h"
#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/tConfigEmpresa.h"
#include "core/MsgBox.h"
#include "core/UT_PWNOCUENTA.h"
#include "core/sPrinter.h"

#include "common/Teclea.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace kvinc {

// Drives the two incapacity windows, the base PRO_CAPINCA and the edition window
// PRO_CAPINCAZELTAMORA, against a test database and compares what they show with what the tables
// hold. A test first puts its rows and day marks in the database, then opens the window, which
// loads employee 7 as it is built. It then calls the window's own handlers or sends keys, and
// reads the grid, the labels and the tables. Message boxes are answered from a queue, so each
// answer is queued before the call that asks. Settings, the session user and the key answerer are
// shared by the process, so order matters.
class IncapacidadVentanaTest : public IncapacidadTest {
protected:
    void SetUp() override
    {
        IncapacidadTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // lines below would go on without a prepared database.
        if (IsSkipped()) return;
        sPrinter::setPreviewHandler([](sPrinter&) {});
        // The windows take their first employee from this stored value, which is why each test
        // finds employee 7 without choosing one.
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPINCA"), QStringLiteral("7")));
        exec(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1001, 'SEMANAL'), (1002, 'QUINCENAL')"));
    }
    void TearDown() override
    {
        // The answerer outlives the test that sets it, and the one set below captures locals by
        // reference, so it has to be dropped before another test could reach it.
        UT_PWNOCUENTA::setAnswerer({});
        IncapacidadTest::TearDown();
    }
    // Builds a window without showing it. The constructor already reads the employee's rows, so
    // whatever a test wants listed must be stored before this call. As the window stays hidden,
    // visibility is asked with isVisibleTo, which ignores the hidden parent.
    template <class W>
    std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>();
        w->resize(1000, 600);
        return w;
    }
    // Grid rows count from 1, so r = 1 is the first incapacity listed.
    QString celda(PRO_CAPINCA& w, long r, int c) { return w.nGrid1->TextMatrix(r, c).toString(); }
};

TEST_P(IncapacidadVentanaTest, ReadsTheEmployeesRows)
{
    // Starts lie three days apart and each incapacity lasts two days, so none overlaps the next:
    // 1-2 January, 4-5 January and so on.
    for (int i = 0; i < 21; ++i) guardada(7, QDate(2024, 1, 1).addDays(i * 3), QDate(2024, 1, 1).addDays(i * 3), 2);
    // All rows get a sequel, including those of type 3. The blank sequel cell expected in row 1
    // therefore proves that the grid hides a stored 4 because of the type.
    exec(QStringLiteral("UPDATE [REGISTRO VACACIONES] SET REG_TIPOINC = 3, REG_SECUELA = 4"));
    // 4 January is the start for i = 1, so this changes the row listed second and leaves row 1 as
    // the contrast.
    ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [REGISTRO VACACIONES] SET REG_TIPOINC = 2, REG_SECUELA = 0, REG_CONTROL = 4, "
                                           "REG_USUARIO = 1 WHERE REG_FECHAAPLI = ?"),
                            {QDate(2024, 1, 4)}),
              1);
    auto w = abre<PRO_CAPINCA>();
    EXPECT_EQ(w->empleado(), 7);
    ASSERT_EQ(w->nGrid1->Rows(), 21);
    EXPECT_EQ(celda(*w, 1, PRO_CAPINCA::ColTipo), QStringLiteral("Inc. x Enf. Gral."));
    EXPECT_EQ(celda(*w, 1, PRO_CAPINCA::ColSecuela), QString()) << "general illness shows no sequel";
    EXPECT_EQ(celda(*w, 1, PRO_CAPINCA::ColUsuario), QString()) << "REG_USUARIO 0 shows no user";
    EXPECT_EQ(celda(*w, 1, PRO_CAPINCA::ColMarca), QString());
    EXPECT_EQ(celda(*w, 2, PRO_CAPINCA::ColTipo), QStringLiteral("Inc. x Riesgo de trabajo"));
    EXPECT_EQ(celda(*w, 2, PRO_CAPINCA::ColSecuela), QStringLiteral("0 Ninguna"));
    EXPECT_EQ(celda(*w, 2, PRO_CAPINCA::ColControl), QStringLiteral("4 Alta médica o ST-2"));
    EXPECT_EQ(celda(*w, 2, PRO_CAPINCA::ColUsuario), QStringLiteral("ADMIN"));
    EXPECT_EQ(celda(*w, 2, PRO_CAPINCA::ColMarca), QString()) << "never changed after its capture";
    // Row 21 is i = 20, which starts 60 days after 1 January. 2024 is a leap year, so January and
    // February take exactly those 60 days and the start is 1 March.
    EXPECT_EQ(w->nGrid1->TextMatrix(21, PRO_CAPINCA::ColInicio).toDate(), QDate(2024, 3, 1));
}

TEST_P(IncapacidadVentanaTest, EditSaveAndDeleteThroughTheWindow)
{
    diaCero(7, 10);
    auto w = abre<PRO_CAPINCA>();
    ASSERT_EQ(w->nGrid1->Rows(), 0);
    // This window lists no blank row for an employee without incapacities, so the row is added and
    // selected by hand before its editor is asked for.
    w->nGrid1->setRows(1);
    w->nGrid1->setRow(1);
    ASSERT_TRUE(w->nGrid1->RequestEdit(1));
    w->ntext1[1]->setText(d(9));
    QVariant tipo = 2;
    // Each box is handled as in typing: validar gets the box number and the value first, and only
    // then is the value placed in the box. Later boxes depend on earlier ones, so the order of the
    // boxes has to be kept.
    EXPECT_TRUE(w->validar(2, tipo));
    w->ntext1[2]->setText(2);
    EXPECT_TRUE(w->ntext1[3]->isEnabled());
    EXPECT_EQ(w->ntext1[3]->ListCount(), 10);
    QVariant secuela = 4;
    EXPECT_TRUE(w->validar(3, secuela));
    w->ntext1[3]->setText(4);
    // The control list depends on the sequel just entered: sequel 4 leaves a single choice. List
    // counts from 1, and the two trailing spaces belong to the entry's text.
    ASSERT_EQ(w->ntext1[4]->ListCount(), 1);
    EXPECT_EQ(w->ntext1[4]->List(1), QStringLiteral("6 Defunción o ST-3  "));
    w->ntext1[4]->setText(6);
    QVariant inicio = d(10);
    EXPECT_TRUE(w->validar(5, inicio));
    w->ntext1[5]->setText(d(10));
    QVariant dias = 3;
    EXPECT_TRUE(w->validar(6, dias));
    w->ntext1[6]->setText(3);
    // The end is worked out and not typed. Both ends count, so 3 days from the 10th give 10 + 3 -
    // 1 = 12.
    EXPECT_EQ(w->ntext1[7]->Text().toDate(), d(12));
    w->ntext1[9]->setText(QStringLiteral("SER1"));
    // Closing the row editor marks the row in ColMod and the bar as modified; nothing is in the
    // table until Grabar runs.
    w->terminarRenglon();
    EXPECT_EQ(celda(*w, 1, PRO_CAPINCA::ColMod), QStringLiteral("1"));
    EXPECT_TRUE(w->nBarra1->Modificado());
    ASSERT_TRUE(w->Grabar());
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_TIPOINC")), 2);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_SECUELA")), 4);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_CONTROL")), 6);
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAFIN")), d(12));
    EXPECT_EQ(rs.text(QStringLiteral("REG_SERIE")), QStringLiteral("SER1"));
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_NOMI")), 1001);
    // Lets go of the open result before the next queries use the same connection.
    rs = nRecordset();
    EXPECT_EQ(marcas(7, 10, 12), (QStringList{"1/1", "1/0", "1/0"}));
    EXPECT_FALSE(w->nBarra1->Modificado());
    w->nGrid1_Click(1);
    ASSERT_EQ(w->nGrid3->Rows(), 1) << "the history shows the capture";
    EXPECT_EQ(w->nGrid3->TextMatrix(1, 2).toString(), QStringLiteral("Captura-Alta"));
    EXPECT_EQ(w->nGrid3->TextMatrix(1, 4).toString(), QStringLiteral("ADMIN"));

    // A second row starting on the first one's start is refused; its end inside it too.
    QVariant mismo = d(10);
    w->nGrid1->setRows(2);
    w->nGrid1->setRow(2);
    ASSERT_TRUE(w->nGrid1->RequestEdit(2));
    EXPECT_FALSE(w->validar(5, mismo));
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("La fecha de inicio coincide con la fecha de inicio")));
    // Drops the refused second row, so the deletions below work with the saved one alone.
    w->cancelarRenglon();

    // Deleting: Cancel keeps it, OK deletes and releases the days.
    long fila = 1;
    // The handler answers through this flag: true tells the grid to keep the row, false lets it
    // go.
    bool cancel = false;
    boxes().queue(kv::vbCancel);
    w->nGrid1_Delete(fila, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 1);
    // The refused deletion left the flag true, so it is reset for the next call to start as the
    // grid would start it.
    cancel = false;
    boxes().queue(kv::vbOK);
    w->nGrid1_Delete(fila, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 0);
    EXPECT_EQ(marcas(7, 10, 12), (QStringList{"0/0", "0/0", "0/0"}));
}

TEST_P(IncapacidadVentanaTest, EmployeeLinesPhotoAndEdition751Search)
{
    // The folder is removed when this object goes out of scope, so it is declared ahead of the
    // windows that read photos from it.
    QTemporaryDir fotos;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    // The photo is found by the employee number as file name, here 7.
    ASSERT_TRUE(img.save(fotos.filePath(QStringLiteral("7.JPG")), "JPG"));
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    {
        auto w = abre<PRO_CAPINCA>();
        EXPECT_FALSE(w->sFoto->pixmap().isNull());
        EXPECT_FALSE(w->Label2->isVisibleTo(w.get()));
        EXPECT_TRUE(w->lblDepto->isVisibleTo(w.get()));
    }
    // Edition 751: both keys at the widths of the account format, the payroll with its name.
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("CCDP_FMTO"), QStringLiteral("999 99")));
    // Rereads the settings so that the window sees the format just stored. "999 99" gives widths
    // of three and two digits, so cost centre 1 shows as 001 and department 1 as 01.
    ConfigEmpresa().Leer(true);
    auto w = abre<PRO_CAPINCAZELTAMORA>();
    EXPECT_FALSE(w->sFoto->pixmap().isNull());
    EXPECT_EQ(w->lblCtos->Caption(), QStringLiteral("CCtos. 001 Dep. 01"));
    EXPECT_EQ(w->Label2->Caption(), QStringLiteral("Nómina: 1001 SEMANAL"));
    EXPECT_FALSE(w->lblDepto->isVisibleTo(w.get()));
    // The bar's search goes to the chosen employee; none chosen stays.
    long elegido = 0;
    // Takes the place of the search dialog. The variable is captured by reference, so changing
    // elegido changes the next answer; 0 means that nobody was chosen.
    w->localizaEmpleado = [&elegido] { return elegido; };
    w->nBarra1->doBoton(9);
    EXPECT_EQ(w->empleado(), 7);
    elegido = 8;
    w->nBarra1->doBoton(9);
    EXPECT_EQ(w->empleado(), 8);
    // Moving to an employee without a file must empty the box, or the photo of employee 7 would
    // stay beside the data of employee 8.
    EXPECT_TRUE(w->sFoto->pixmap().isNull()) << "employee 8 has no photo";
    EXPECT_EQ(w->Label2->Caption(), QStringLiteral("Nómina: 1001 SEMANAL"));
}

TEST_P(IncapacidadVentanaTest, EditionZeltamoraAsksTheApproversKey)
{
    exec(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, "
                        "USUARIOBLOCK) VALUES (24, 'AUTORIZA', 0, '', '', '', '', 0), (25, 'CAPTURA2', 0, '', '', '', '', 0)"));
    // Gives user 24 the key that the deletion below accepts while user 25 holds the session.
    ASSERT_TRUE(tUsuarios::GuardaClave(24, QStringLiteral("Llave-24")));
    Fila f = nueva(d(9), d(10), 3);
    ASSERT_TRUE(grabar(7, f, QDateTime(d(9), QTime(8, 0)), true, Opciones()));
    // The row is saved under the fixture's user before the session passes to user 25, so the one
    // deleting is neither its capturer nor the owner of the key.
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(25));
    auto w = abre<PRO_CAPINCAZELTAMORA>();
    ASSERT_EQ(w->nGrid1->Rows(), 2) << "one row and the empty one";
    EXPECT_EQ(celda(*w, 1, PRO_CAPINCA::ColTipo), QStringLiteral("Enf. no profesional"));
    long fila = 1;
    bool cancel = false;
    QString tecleo = QStringLiteral("otra");
    // Stands in for the key dialog: c = false means it was accepted and not cancelled, and the
    // returned text is the key typed. tecleo is captured by reference, so the second attempt only
    // needs a new value in it.
    UT_PWNOCUENTA::setAnswerer([&](bool& c) {
        c = false;
        return tecleo;
    });
    // This OK answers the deletion question only; the wrong key then still stops the deletion and
    // leaves the row in the table.
    boxes().queue(kv::vbOK);
    w->nGrid1_Delete(fila, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La clave es incorrecta."));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 1);
    tecleo = QStringLiteral("Llave-24");
    cancel = false;
    boxes().queue(kv::vbOK);
    w->nGrid1_Delete(fila, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 0);
}

TEST_P(IncapacidadVentanaTest, EditionZeltamoraSavesCommentAndReportsCollidingDays)
{
    diaCero(7, 11);
    // Makes the 11th a vacation day, so the incapacity of the 10th to the 12th entered below
    // collides on its middle day.
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esVac = 1"));
    auto w = abre<PRO_CAPINCAZELTAMORA>();
    // This edition lists an empty row even without incapacities, so it is edited directly and no
    // row is added first.
    ASSERT_EQ(w->nGrid1->Rows(), 1);
    w->nGrid1->setRow(1);
    ASSERT_TRUE(w->nGrid1->RequestEdit(1));
    EXPECT_EQ(w->ntext1[1]->Text().toDate(), QDate::currentDate()) << "the capture date is today's";
    w->ntext1[2]->setText(3);
    w->ntext1[5]->setText(d(10));
    w->ntext1[6]->setText(3);
    w->ntext1[11]->setText(QStringLiteral("FRACTURA"));
    w->ntext1[12]->setText(QStringLiteral("OF-9"));
    w->terminarRenglon();
    // Answers the question about duplicated days. Declining the list does not undo the save, which
    // still returns true.
    boxes().queue(kv::vbNo); // not shown the list
    ASSERT_TRUE(w->Grabar());
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHA")), QDate::currentDate());
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_TIPOINC")), 3);
    EXPECT_EQ(rs.text(QStringLiteral("REG_COMENTARIO")), QStringLiteral("FRACTURA"));
    EXPECT_EQ(rs.text(QStringLiteral("REG_DOCTO")), QStringLiteral("OF-9"));
    rs = nRecordset();
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Existen días duplicados. ¿Desea verlos?")))
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

TEST_P(IncapacidadVentanaTest, ConsistencyOfIncapacitiesAndDayRows)
{
    // 10-12 March with the 11th unmarked: "de menos". 20-21 March marked, the 22nd marked too and
    // no later incapacity: "de mas". 1-2 March well marked: nothing.
    for (int i : {10, 12, 20, 21, 22, 1, 2}) diaCero(7, i);
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esInc = 1"));
    // Stored after the day marks are set. The check relies on guardada leaving the day rows alone:
    // had it marked the 11th, the first line expected below would not appear.
    guardada(7, d(9), d(10), 3);
    guardada(7, d(19), d(20), 2);
    guardada(7, d(1), d(1), 2);
    const QStringList l = verificaConsistencia(2024);
    EXPECT_EQ(l, (QStringList{QStringLiteral("El empleado ,7, Tiene un error en las Incapacidades capturadas el día 10/03/2024 al parecer "
                                             "tiene incapacidades de menos en el la captura de movimientos"),
                              QStringLiteral("El empleado ,7, Tiene un error en las incapacidades capturadas el día 20/03/2024 al parecer "
                                             "tiene incapacidades de más en la captura de movimientos")}));
}

// A new incapacity typed by keys and saved with its last box open is no changed row: it carries no
// "M" and its line names the user alone, when saved and when read again, on both engines; a row
// changed later shows the day and time of the change.
TEST_P(IncapacidadVentanaTest, ANewIncapacityShowsNoChangeUntilItIsChanged)
{
    kvtest::CierraModales cierra;
    auto w = abre<PRO_CAPINCA>();
    w->show();
    // Keys go to whichever widget has the focus, so this test, unlike the others, needs its window
    // shown and active.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(w->empleado(), 7);
    ASSERT_EQ(w->nGrid1->Rows(), 0);
    w->nGrid1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(w->nGrid1->isRowEdit()) << "the empty grid starts a row";
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[1]));
    kvtest::tecleaAqui(QStringLiteral("09032024"));
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[2]));
    // Typing part of a name searches the list, Down moves to an entry and Return takes it.
    QTest::keyClicks(kvtest::foco(), QStringLiteral("enf"));
    QTest::keyClick(kvtest::foco(), Qt::Key_Down);
    QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    QApplication::processEvents();
    // An empty entry accepts what a box proposes and moves on. The limit of three tries keeps a
    // lost focus from looping forever; the assertion after it then reports the failure.
    for (int i = 0; i < 3 && !kvtest::enFoco(w->ntext1[5]); ++i) kvtest::tecleaAqui(QString()); // the lists as proposed
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[5]));
    kvtest::tecleaAqui(QStringLiteral("10032024"));
    kvtest::tecleaAqui(QStringLiteral("3"));
    for (int i = 0; i < 3 && !kvtest::enFoco(w->ntext1[9]); ++i) kvtest::tecleaAqui(QString());
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[9]));
    // The text is typed but the box is not left, so the click on the bar has to take the open box
    // into the row before saving.
    QTest::keyClicks(kvtest::foco(), QStringLiteral("AB123"));
    QTest::mouseClick(w->nBarra1, Qt::LeftButton, {}, w->nBarra1->buttonRect(10).center());
    QApplication::processEvents();
    ASSERT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = 7 AND REG_SERIE = 'AB123'"), 1)
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // Checks both places where a change would show: the mark in the grid and the user line, which
    // is filled by clicking the row.
    const auto sinCambio = [&](PRO_CAPINCA& v, const char* cuando) {
        EXPECT_EQ(celda(v, 1, PRO_CAPINCA::ColMarca), QString()) << cuando;
        v.nGrid1_Click(1);
        EXPECT_EQ(v.nlblUserMod->Caption(), QStringLiteral("Usuario: ADMIN")) << cuando;
    };
    sinCambio(*w, "saved");
    // Closes the saving window, so the second check can only pass on what was read back from the
    // database.
    w.reset();
    sinCambio(*abre<PRO_CAPINCA>(), "read again");

    // Sets the moment of change directly in the table. The same row then shows "M" and the line
    // adds 20/03/2024 10:30.
    ASSERT_EQ(cnn().execute(QStringLiteral("UPDATE [REGISTRO VACACIONES] SET REG_MODIFICADO = ?"), {QDateTime(d(20), QTime(10, 30))}), 1);
    auto cambiada = abre<PRO_CAPINCA>();
    EXPECT_EQ(celda(*cambiada, 1, PRO_CAPINCA::ColMarca), QStringLiteral("M"));
    cambiada->nGrid1_Click(1);
    EXPECT_EQ(cambiada->nlblUserMod->Caption(), QStringLiteral("Usuario: ADMIN Modificado: 20/03/2024 10:30"));
}

// TEST_P only defines the tests; this instantiates them for the database engines.
KV_DB_TEST_SUITE(IncapacidadVentanaTest);

} // namespace kvinc
