// The print-format designer and its picture dialog, offscreen on both engines: a format shown and
// saved again is the same file byte for byte, unsafe names, an empty format deletes its file, the
// grid's keys and line counter, the line editor through the window, the read-only user, and the
// picture dialog's centimetre and percent sizes with cancel keeping the line.
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "personnel/VAR_EDITOR.h"
#include "personnel/VAR_EDITOR_FOTOS.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace kv::personnel::formato;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// whether a file exists ask QFile::exists instead.
QByteArray varEditorBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a line whose identification is the standard name for its code. A picture line that
// carries a path has to replace that text afterwards.
Linea varEditorLinea(int id, int op, int ini, int lon, const QString& m = QString())
{
    return Linea{id, nombreParametro(id), op, ini, lon, m};
}

// A picture of 5 by 3 cm: 100 pixels a centimetre, kept exactly by the bitmap format.
QString varEditorImagen(const QString& carpeta, const QString& nombre = QStringLiteral("logo.bmp"))
{
    QImage img(500, 300, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // The resolution has to be stored in the picture, because the natural size in centimetres is
    // worked out from it: 500 pixels at 10000 a metre are 5 cm.
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    const QString ruta = QDir(carpeta).filePath(nombre);
    img.save(ruta, "BMP");
    return ruta;
}

// Fixture that points the program folder at a temporary directory, so the formats a test writes
// and the ones the window lists are the same files and vanish with the fixture.
class VentanaEditor : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        // The earlier value is kept for TearDown. The variable has to change before a window is
        // built, since the window looks for its formats in that folder.
        m_home = qEnvironmentVariable("KRONVALE_HOME");
        qputenv("KRONVALE_HOME", dir.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // The window is destroyed while the temporary folder, the user and the connection are
        // still in force.
        w.reset();
        qputenv("KRONVALE_HOME", m_home.toLocal8Bit());
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        DbTest::TearDown();
    }
    // A format of every kind of line, written by the file routines.
    QByteArray escribeMuestra(const QString& nombre)
    {
        Formato f;
        f.opciones.confirmar = true;
        f.opciones.horizontal = true;
        f.opciones.descripcion = QStringLiteral("Credencial año");
        Linea imagen = varEditorLinea(22, 0, 0, 0, Colocacion{0.5, 1, 4, 1.5, true, {}}.texto());
        // When a format is written, a picture's path travels in the identification after "Imagen:
        // ". Once read back, it is found in the mask instead.
        imagen.identificacion = QStringLiteral("Imagen: ") + dir.filePath(QStringLiteral("logo.bmp"));
        // Options count from one and the mask list from zero, so option 9 goes with
        // mascarasFecha().at(8). Eight lines here mean nine rows in the window.
        f.lineas = {varEditorLinea(99, 0, 5, 20, QStringLiteral("EMPRESA")),
                    varEditorLinea(5, 2, 10, 18, QStringLiteral("CURP")),
                    varEditorLinea(20, 9, 4, 0, mascarasFecha().at(8)),
                    varEditorLinea(112, 0, 0, 0, Fuente{QStringLiteral("DejaVu Sans"), 12, true}.texto()),
                    varEditorLinea(100, 0, 0, 3),
                    varEditorLinea(21, 0, 0, 0, Colocacion{1.5, 0.25, 2, 2.5, false, {}}.texto()),
                    imagen,
                    varEditorLinea(98, 0, 0, 0, QStringLiteral("nota"))};
        // A function that returns a value cannot use ASSERT, so a failed write is recorded here
        // and the bytes returned are then compared by the caller.
        EXPECT_EQ(escribeFormato(nombre, f, dir.path()), Escritura::Escrito);
        return varEditorBytes(dir.filePath(nombre + QStringLiteral(".CRE")));
    }
    void abre()
    {
        w = std::make_unique<VAR_EDITOR>();
    }
    // Types the name and then calls cambioNombre, the step that loads the format. Setting the text
    // alone leaves the rows as they are, which the picture test uses to save its rows under a new
    // name.
    void muestra(const QString& nombre)
    {
        w->Detalle[0]->setText(nombre);
        w->cambioNombre();
    }
    QTemporaryDir dir;
    QString m_home;
    std::unique_ptr<VAR_EDITOR> w;
};

TEST_P(VentanaEditor, AFormatShownAndSavedAgainIsTheSameFile)
{
    const QByteArray antes = escribeMuestra(QStringLiteral("Credencial"));
    escribeMuestra(QStringLiteral("Otra"));
    abre();
    muestra(QStringLiteral("Credencial"));
    ASSERT_EQ(w->filas().size(), 9); // eight lines and the spare row
    EXPECT_EQ(w->filas()[1].identificacion.trimmed(), QStringLiteral("R. F. C. del Trabajador/CURP"));
    // After reading, the row shows the generic name and no longer the path that was written with
    // it.
    EXPECT_EQ(w->filas()[6].identificacion.trimmed(), QStringLiteral("Imagen prediseñada"));
    // The sample sets confirmar and horizontal, and these two boxes have to come up ticked.
    EXPECT_TRUE(w->Check1[1]->Value());
    EXPECT_TRUE(w->Check1[5]->Value());
    // Showing a format must not count as a change. The save below is called directly and not
    // through the button.
    EXPECT_FALSE(w->guardarHabilitado());
    w->PutFormato();
    EXPECT_EQ(varEditorBytes(dir.filePath(QStringLiteral("Credencial.CRE"))), antes);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(u'|').toStdString();
    // Saved again from what it read back, still the same.
    w->PutFormato();
    EXPECT_EQ(varEditorBytes(dir.filePath(QStringLiteral("Credencial.CRE"))), antes);
}

TEST_P(VentanaEditor, UnsafeNamesAreRefusedAndNothingIsWrittenOutsideTheFolder)
{
    escribeMuestra(QStringLiteral("Credencial"));
    abre();
    muestra(QStringLiteral("Credencial"));
    const QStringList malos{QStringLiteral("../fuera"), QStringLiteral("sub/dir"), QStringLiteral("a\\b"), QStringLiteral("x.CRE")};
    for (const QString& n : malos) {
        // Emptied on each round, so every name has to produce exactly one refusal of its own.
        boxes().clear();
        w->Detalle[0]->setText(n);
        w->PutFormato();
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Nombre de formato no válido.")}) << n.toStdString();
    }
    QDir padre(dir.path());
    padre.cdUp();
    // "../fuera" would have landed in the parent of the temporary folder.
    EXPECT_FALSE(QFile::exists(padre.filePath(QStringLiteral("fuera.CRE"))));
    // The only file left is the sample, so none of the names was cleaned up and written under
    // another form either.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.CRE")}, QDir::Files), QStringList{QStringLiteral("Credencial.CRE")});
}

TEST_P(VentanaEditor, SavingWithoutLinesDeletesTheFileAndTheName)
{
    escribeMuestra(QStringLiteral("Credencial"));
    escribeMuestra(QStringLiteral("Vieja"));
    abre();
    muestra(QStringLiteral("Vieja"));
    w->Borrar();
    EXPECT_TRUE(w->guardarHabilitado());
    // Clearing leaves the spare row, and a grid with nothing but that row counts as an empty
    // format when it is saved.
    EXPECT_EQ(w->filas().size(), 1);
    w->PutFormato();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Vieja.CRE"))));
    ASSERT_EQ(w->Detalle[0]->ListCount(), 1);
    // List counts from one, so the single entry is number 1.
    EXPECT_EQ(w->Detalle[0]->List(1), QStringLiteral("Credencial"));
}

TEST_P(VentanaEditor, ANewFormatTypedInAnEmptyFolderIsListedOnceSaved)
{
    abre();
    EXPECT_EQ(w->Detalle[0]->ListCount(), 0);
    EXPECT_EQ(w->filas().size(), 1);
    muestra(QStringLiteral("Nueva"));
    // Inserted ahead of the spare row, which has to stay last.
    w->filas().insert(0, varEditorLinea(101, 0, 0, 0));
    w->PutFormato();
    ASSERT_EQ(w->Detalle[0]->ListCount(), 1);
    EXPECT_EQ(w->Detalle[0]->List(1), QStringLiteral("Nueva"));
    EXPECT_EQ(w->filas().size(), 2);
    // Nothing shown before: the kind is written as report.
    EXPECT_EQ(varEditorBytes(dir.filePath(QStringLiteral("Nueva.CRE"))).split('\n').value(1).left(1), QByteArray("1"));
}

TEST_P(VentanaEditor, GridKeysCopyCutPasteDeleteAndTheLineCounter)
{
    abre();
    // A reference to the window's own rows: what the keys do shows up in f at once, and assigning
    // to f fills the grid.
    auto& f = w->filas();
    // The lengths 1, 2 and 3 and the masks A and B serve as labels, so each row can be recognised
    // after it has moved.
    f = {varEditorLinea(100, 0, 0, 1), varEditorLinea(99, 0, 1, 3, QStringLiteral("A")), varEditorLinea(100, 0, 0, 2),
         varEditorLinea(99, 0, 1, 3, QStringLiteral("B")), varEditorLinea(100, 0, 0, 3), Linea{}};
    w->selecciona(3);
    // The counter starts at one and includes the spare row, so index 3 of six rows reads 4/6.
    EXPECT_EQ(w->CuentaLineas(), QStringLiteral("Linea: 4/6"));

    // Copy three lines, paste on one selected line: inserted above it in their order.
    w->selecciona(0, 2);
    w->teclaGrid(Qt::Key_C, Qt::ControlModifier);
    w->selecciona(4);
    w->teclaGrid(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(f.size(), 9);
    // The three copies take positions 4 to 6 and push the old row 4, with length 3, down to 7.
    EXPECT_EQ(f[4].lon, 1);
    EXPECT_EQ(f[5].mascarilla, QStringLiteral("A"));
    EXPECT_EQ(f[6].lon, 2);
    EXPECT_EQ(f[7].lon, 3);
    EXPECT_TRUE(w->guardarHabilitado());

    // Paste with two lines selected removes them first.
    w->selecciona(1, 2);
    w->teclaGrid(Qt::Key_Insert, Qt::ShiftModifier);
    // Nine rows less the two selected plus the three pasted make ten. The clipboard still holds
    // the first copy, and B moves from 3 to 4.
    ASSERT_EQ(f.size(), 10);
    EXPECT_EQ(f[1].lon, 1);
    EXPECT_EQ(f[2].mascarilla, QStringLiteral("A"));
    EXPECT_EQ(f[4].mascarilla, QStringLiteral("B"));

    // Delete asks with the count; No keeps the lines, Yes removes them.
    boxes().queue(kv::vbNo);
    w->selecciona(0, 1);
    w->teclaGrid(Qt::Key_Delete);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Borrar 2 renglones?"));
    EXPECT_EQ(f.size(), 10);
    boxes().queue(kv::vbYes);
    // The refusal kept the selection, so the same two rows are offered again without selecting
    // them anew.
    w->teclaGrid(Qt::Key_Delete);
    EXPECT_EQ(f.size(), 8);
    EXPECT_EQ(w->filaActual(), 0);

    // Only the spare row selected: no question, nothing removed; a copy empties the clipboard.
    const int preguntas = int(boxes().prompts().size());
    // End goes to the last row, which is the spare one.
    w->teclaGrid(Qt::Key_End);
    w->teclaGrid(Qt::Key_Delete);
    EXPECT_EQ(boxes().prompts().size(), preguntas);
    w->teclaGrid(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.size(), 8);
    EXPECT_EQ(w->filaActual(), 7);
    w->selecciona(0);
    // The cut on the spare row left the clipboard empty, so this paste adds nothing to the eight
    // rows.
    w->teclaGrid(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.size(), 8);
}

TEST_P(VentanaEditor, TheLineEditorThroughTheWindowAndCancelRestoringTheLine)
{
    abre();
    // A line that starts at 2 with length 4, which makes the editor propose 6 as the start of the
    // next one.
    w->filas() = {varEditorLinea(99, 0, 2, 4, QStringLiteral("ABCD")), Linea{}};
    // A new line: code 5, the tax-id options, a wrong option beeps, option 2 stores CURP.
    w->Start_Edit(1);
    ASSERT_TRUE(w->fg_Rtxt->isVisibleTo(w.get()));
    EXPECT_TRUE(w->mnu->isVisibleTo(w.get()));
    w->escribeEditor(QStringLiteral("5"));
    w->teclaEditor(Qt::Key_Tab);
    EXPECT_EQ(w->filas()[1].id, 5);
    ASSERT_EQ(w->Mnu2->count(), 2);
    EXPECT_EQ(w->Mnu2->item(1)->text(), QStringLiteral("02 CURP"));
    // Only options 1 and 2 exist for this code, so the editor has to remain on the option step.
    w->escribeEditor(QStringLiteral("3"));
    w->teclaEditor(Qt::Key_Tab);
    EXPECT_EQ(w->editor().paso(), kv::personnel::EditorLineaFormato::Paso::Op);
    w->escribeEditor(QStringLiteral("2"));
    w->teclaEditor(Qt::Key_Return);
    EXPECT_EQ(w->filas()[1].op, 2);
    EXPECT_EQ(w->filas()[1].mascarilla, QStringLiteral("CURP"));
    EXPECT_EQ(w->editor().paso(), kv::personnel::EditorLineaFormato::Paso::Ini);
    EXPECT_EQ(w->fg_Rtxt->text(), QStringLiteral("6")); // the previous line's start plus length
    w->Cancel_Edit();
    // The code, option and mask were already written into the row while editing; the cancel has to
    // put back the blank row it started from.
    EXPECT_EQ(w->filas()[1], Linea{});
    EXPECT_FALSE(w->fg_Rtxt->isVisibleTo(w.get()));

    // An existing line changed and then cancelled by going back past its code.
    w->Start_Edit(0);
    w->escribeEditor(QStringLiteral("101"));
    w->teclaEditor(Qt::Key_Tab);
    EXPECT_EQ(w->filas()[0].id, 101);
    EXPECT_EQ(w->editor().fila(), 1); // complete at once, the next line opens
    // This cancels the row that opened by itself, not the finished one, so row 0 keeps code 101.
    w->Cancel_Edit();
    w->Start_Edit(0);
    w->escribeEditor(QStringLiteral("3"));
    w->teclaEditor(Qt::Key_Tab);
    // The first step back returns from the next field to the code, and the second leaves the
    // editor and restores the line.
    w->teclaEditor(Qt::Key_Backtab);
    w->teclaEditor(Qt::Key_Backtab);
    EXPECT_FALSE(w->editor().editando());
    EXPECT_EQ(w->filas()[0], varEditorLinea(101, 0, 0, 0));
    // Insert then cancel: the inserted line disappears.
    w->selecciona(0);
    w->teclaGrid(Qt::Key_Insert);
    // Insert adds the row and opens it in the editor in one go, which is why Escape below has to
    // take the row away as well.
    EXPECT_EQ(w->filas().size(), 3);
    w->teclaEditor(Qt::Key_Escape);
    EXPECT_EQ(w->filas().size(), 2);
}

TEST_P(VentanaEditor, AUserWithoutTheRightLooksButDoesNotEdit)
{
    escribeMuestra(QStringLiteral("Credencial"));
    abre();
    w->setPuedeModificar(false);
    muestra(QStringLiteral("Credencial"));
    // A copy and not a reference, so it keeps the rows as they were before the keys are tried.
    const auto antes = w->filas();
    w->selecciona(0, 2);
    for (int k : {int(Qt::Key_Delete), int(Qt::Key_Insert)}) w->teclaGrid(k);
    w->teclaGrid(Qt::Key_X, Qt::ControlModifier);
    w->Start_Edit(0);
    EXPECT_FALSE(w->editor().editando());
    EXPECT_EQ(w->filas(), antes);
    // Emitted by hand to act as a click on an option box; for this user it must not enable saving.
    emit w->Check1[2]->Click();
    EXPECT_FALSE(w->guardarHabilitado());
    w->Borrar();
    EXPECT_TRUE(w->guardarHabilitado());
}

TEST_P(VentanaEditor, TheExitButtonKeepsTheNameForTheNextOpening)
{
    escribeMuestra(QStringLiteral("Alfa"));
    escribeMuestra(QStringLiteral("Beta"));
    abre();
    muestra(QStringLiteral("Beta"));
    w->Salir();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("VAR_EDITOR")).trimmed(), QStringLiteral("Beta"));
    abre();
    // Alfa comes first in the list, so Beta can only come from the stored name.
    EXPECT_EQ(w->Detalle[0]->Text().toString(), QStringLiteral("Beta"));
    // Nine rows show that the format itself was loaded and not just its name.
    EXPECT_EQ(w->filas().size(), 9);
}

TEST_P(VentanaEditor, PictureLinesOpenThePictureDialogAndAPhotoNeedsItsFolder)
{
    const QString ruta = varEditorImagen(dir.path());
    abre();
    // Without a photo folder the photo line stays on its code.
    w->Start_Edit(0);
    w->escribeEditor(QStringLiteral("21"));
    w->teclaEditor(Qt::Key_Tab);
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("No se ha definido el directorio de fotografías del empleado."));
    EXPECT_EQ(w->editor().paso(), kv::personnel::EditorLineaFormato::Paso::Id);
    EXPECT_EQ(w->editor().fila(), 0);

    w->escribeEditor(QStringLiteral("22"));
    bool visto = false;
    // The Tab key opens a modal dialog and does not return until it closes, so the action has to
    // be queued beforehand; it then runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<VAR_EDITOR_FOTOS*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        d->RtxtBox1[0]->setText(ruta);
        // Leaving the box is what loads the picture, so the percentage set next has a natural size
        // to work from.
        d->salirCaja(0);
        // Arrow 6 is the height in percent: 200 percent of 3 cm gives the 6 cm checked below,
        // while the width stays at 5.
        d->setArrow(6, 200);
        d->cmdOk_Click();
    });
    w->teclaEditor(Qt::Key_Tab);
    // Proves that the dialog really opened; without it the checks below would not say why they
    // failed.
    ASSERT_TRUE(visto);
    // This reference points into the window's rows and is not used after the save below, which
    // loads them again.
    const Linea& l = w->filas()[0];
    EXPECT_EQ(l.id, 22);
    EXPECT_EQ(l.identificacion, QStringLiteral("Imagen: ") + ruta);
    const Colocacion c = Colocacion::lee(l.mascarilla);
    EXPECT_DOUBLE_EQ(c.ancho, 5);
    EXPECT_DOUBLE_EQ(c.alto, 6);
    EXPECT_EQ(w->editor().fila(), 1); // complete: the next line opens
    EXPECT_TRUE(w->guardarHabilitado());
    // Saved and shown again: the path comes back in the line's Mascarilla.
    w->Cancel_Edit();
    w->Detalle[0]->setText(QStringLiteral("Fotos"));
    w->PutFormato();
    ASSERT_EQ(w->filas().size(), 2);
    // The placement takes the first 101 characters of the mask, and the path follows it.
    EXPECT_EQ(w->filas()[0].mascarilla.mid(101), ruta);
    EXPECT_EQ(w->filas()[0].identificacion.trimmed(), QStringLiteral("Imagen prediseñada"));
}

TEST_P(VentanaEditor, OpenedOnANameShowsThatFormatOrTheFirstOne)
{
    escribeMuestra(QStringLiteral("Alfa"));
    Formato corto;
    corto.lineas = {varEditorLinea(101, 0, 0, 0)};
    ASSERT_EQ(escribeFormato(QStringLiteral("Beta"), corto, dir.path()), Escritura::Escrito);
    abre();
    struct Caso {
        const char* archivo;
        const char* nombre;
        qsizetype filas;
    };
    const Caso casos[] = {{"Beta.CRE", "Beta", 2}, {"Falta.CRE", "Alfa", 9}};
    for (const Caso& c : casos) {
        QString nombre;
        qsizetype filas = 0;
        // Doit blocks until the window closes, so the values are taken from inside its event loop,
        // and reject then lets it return.
        QTimer::singleShot(0, [&] {
            nombre = w->Detalle[0]->Text().toString();
            filas = w->filas().size();
            w->reject();
        });
        // A name with no file falls back to the first format, Alfa with its nine rows, while Beta
        // has one line and the spare row.
        w->Doit(QString::fromUtf8(c.archivo));
        EXPECT_EQ(nombre, QString::fromUtf8(c.nombre)) << c.archivo;
        EXPECT_EQ(filas, c.filas) << c.archivo;
    }
    // Closed other than by its exit button: the name is not kept.
    EXPECT_TRUE(RutinasAsistencia::RegisterGet(QStringLiteral("VAR_EDITOR")).trimmed().isEmpty());
}

// Gives the parameterised tests of this fixture their engines; the dialog tests below use TEST_F
// and run once, without a database.
KV_DB_TEST_SUITE(VentanaEditor);

// Fixture for the picture dialog alone. The message recorder is declared before the dialog, so it
// outlives it and is in place for all its questions.
class DialogoFotos : public ::testing::Test {
protected:
    // Runs the dialog modally and acts on it once it shows.
    bool corre(const std::function<bool()>& abre, const std::function<void()>& accion)
    {
        // Queued before the dialog opens because abre blocks until it closes. The action must
        // therefore end by accepting or cancelling, or the call would not return.
        QTimer::singleShot(0, [&] { accion(); });
        return abre();
    }
    QTemporaryDir dir;
    kvtest::MsgBoxRecorder cajas;
    VAR_EDITOR_FOTOS d;
};

TEST_F(DialogoFotos, CentimetreAndPercentSizesOfAPictureFile)
{
    const QString ruta = varEditorImagen(dir.path());
    Linea l = varEditorLinea(22, 0, 0, 0);
    const bool ok = corre([&] { return d.Imagenes(l, dir.path()); }, [&] {
        // Accepting without a picture asks for one and leaves the dialog open, so the steps below
        // still work on it.
        d.cmdOk_Click(); // no picture yet
        d.RtxtBox1[0]->setText(ruta);
        d.salirCaja(0);
        EXPECT_DOUBLE_EQ(d.valorCaja(3), 5.0);
        EXPECT_DOUBLE_EQ(d.valorCaja(4), 3.0);
        // Arrows 5 and 6 hold the width and height as percentages of the natural size, and boxes 3
        // and 4 the same sizes in centimetres.
        EXPECT_EQ(d.arrow(5), 100);
        EXPECT_EQ(d.arrow(6), 100);
        d.setArrow(5, 50);
        EXPECT_DOUBLE_EQ(d.valorCaja(3), 2.5);
        // The height is unchanged: the two sizes are scaled independently here.
        EXPECT_DOUBLE_EQ(d.valorCaja(4), 3.0);
        d.setArrow(3, 0); // back to the natural width
        // Arrow 3 counts hundredths of a centimetre, so 500 is the natural 5 cm, and the
        // percentage goes back to 100 with it.
        EXPECT_EQ(d.arrow(3), 500);
        EXPECT_EQ(d.arrow(5), 100);
        d.RtxtBox1[4]->setText(1.5);
        d.salirCaja(4);
        // Typing a size updates its percentage as well: 1.5 of 3 cm is 50.
        EXPECT_EQ(d.arrow(6), 50);
        d.RtxtBox1[1]->setText(0.75);
        d.salirCaja(1);
        d.cmdOk_Click();
    });
    ASSERT_TRUE(ok);
    // A single question, from the first attempt; the second one was accepted.
    EXPECT_EQ(cajas.prompts(), QStringList{QStringLiteral("Favor de seleccionar una imagen.")});
    EXPECT_EQ(l.identificacion, QStringLiteral("Imagen: ") + ruta);
    const Colocacion c = Colocacion::lee(l.mascarilla);
    EXPECT_DOUBLE_EQ(c.arriba, 0.75);
    EXPECT_DOUBLE_EQ(c.ancho, 5);
    EXPECT_DOUBLE_EQ(c.alto, 1.5);
    // The width is fixed, because whoever reads a stored mask finds the path right after it.
    EXPECT_EQ(l.mascarilla.size(), 101);
}

TEST_F(DialogoFotos, AStoredPlacementReopensAndCancelKeepsTheLine)
{
    varEditorImagen(dir.path());
    Linea l = varEditorLinea(22, 0, 0, 0, Colocacion{1.5, 0.25, 2, 2.5, true, QStringLiteral("logo.bmp")}.texto());
    // Copied before the dialog gets the line, so that any change made to it would show in the
    // comparison at the end.
    const Linea antes = l;
    const bool ok = corre([&] { return d.Imagenes(l, dir.path()); }, [&] {
        // A name without a folder is looked for in the program folder.
        EXPECT_DOUBLE_EQ(d.anchoNatural(), 5.0);
        EXPECT_DOUBLE_EQ(d.valorCaja(1), 1.5);
        EXPECT_DOUBLE_EQ(d.valorCaja(2), 0.25);
        EXPECT_DOUBLE_EQ(d.valorCaja(3), 2.0);
        EXPECT_DOUBLE_EQ(d.valorCaja(4), 2.5);
        EXPECT_TRUE(d.Check1->Value());
        // Changes a value before cancelling, so there is something that must not reach the line.
        d.setArrow(1, 900);
        d.cmdCancel_Click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(l, antes);
}

TEST_F(DialogoFotos, APhotoFolderWithoutPicturesAsksForTheWidth)
{
    Linea l = varEditorLinea(21, 0, 0, 0);
    const bool ok = corre([&] { return d.Empleados(l, dir.path()); }, [&] {
        // The folder is empty, so there is no picture to measure and the width starts at zero.
        EXPECT_EQ(d.anchoNatural(), 0);
        EXPECT_EQ(d.valorCaja(3), 0);
        d.cmdOk_Click();
        d.RtxtBox1[3]->setText(2.0);
        // The width typed is taken without leaving its box first. Each attempt reports one missing
        // size, so this one asks for the height and only the third closes the dialog.
        d.cmdOk_Click();
        d.RtxtBox1[4]->setText(3.0);
        d.cmdOk_Click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(cajas.prompts(), (QStringList{QStringLiteral("Favor de indicar el ancho de la imagen."),
                                            QStringLiteral("Favor de indicar el alto de la imagen.")}));
    const Colocacion c = Colocacion::lee(l.mascarilla);
    EXPECT_DOUBLE_EQ(c.ancho, 2);
    EXPECT_DOUBLE_EQ(c.alto, 3);
}

} // namespace
