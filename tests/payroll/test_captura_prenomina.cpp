// The pre-payroll movement window offscreen: a document loaded, a row captured through the edit
// frame and saved, the authorised row and document deletes, the proposed start date, the period
// buttons, the Excel import and the find dialog stepping through an employee's rows.
#include "test_captura_fixture.h"

#include "common/Foto.h"
#include "common/Teclea.h"
#include <iostream>
#include "common/LectoresExternos.h"
#include "common/QtPrinters.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/UT_PWNOCUENTA.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/DiasConflicto.h"
#include "payroll/capture/NOM_CAPTURA_INDUSTRIAL_FIND.h"
#include "payroll/capture/PRO_CAPPRENOMINA.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

class CapturaPrenominaTest : public kvtest::CapturaTest {
protected:
    void SetUp() override
    {
        kvtest::CapturaTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn());
        exec("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, USUARIOBLOCK) "
             "VALUES (24, 'AUTORIZA', 0, '', '', '', '', 0), (25, 'CAPTURA2', 0, '', '', '', '', 0)");
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2026));
        exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 1, 'Semana 1', 1, ?, ?), "
             "(1, 10, 'Semana 10', 2, ?, ?)",
             {QDate(2026, 1, 1), QDate(2026, 1, 7), QDate(2026, 2, 26), QDate(2026, 3, 4)});
        exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (20, 'BONO', 6)");
        for (long e : {1, 2, 3}) empleado(e);
        abrirComo(1);
    }
    void TearDown() override
    {
        w.reset();
        UT_PWNOCUENTA::setAnswerer({});
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        DiasConflicto::setPresentador({});
        kvtest::CapturaTest::TearDown();
    }
    void abrirComo(int usuario)
    {
        w.reset();
        Usuario().USUARIO_CLOSE();
        ASSERT_TRUE(Usuario().USUARIO_OPEN(usuario));
        Usuario().SET_IPNO(1, 10);
        w = std::make_unique<PRO_CAPPRENOMINA>();
        w->resize(1000, 600);
    }
    void mov(long emp, long cons, long doc = 7)
    {
        exec("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, DOCUMENTO, AUNSA, AINICIO, AMUSUARIO) "
             "VALUES (2026, 1, 10, ?, 20, ?, ?, 1, ?, 4)",
             {qlonglong(emp), qlonglong(cons), qlonglong(doc), QDate(2026, 3, 2)});
    }
    void documento(long d)
    {
        w->nText2->setText(qlonglong(d));
        w->documentoTecleado();
    }
    long movimientos(long doc = 7) { return contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE DOCUMENTO = ?", {qlonglong(doc)}); }
    // Document 7 with employee 1's bonus shown in the active window, as a clerk finds it.
    void muestraDocumento()
    {
        mov(1, 1);
        documento(7);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // As a clerk imports: the panel opened, the book's name typed and the panel's button pressed.
    void importaTecleando(const QString& archivo)
    {
        if (!w->Frame3->isVisible()) w->nButtonImportar->Click();
        QLineEdit* e = w->nText4->editBox();
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, archivo);
        QTest::keyClick(e, Qt::Key_Tab);
        w->nButton7->Click();
    }
    // A book of three employees, concept 20 in units, as LibreOffice-less writers make it.
    bool libroTres(const QString& archivo, const QVariant& ultima, QString* error)
    {
        const QList<QPair<QString, QList<kvtest::CeldaOpenpyxl>>> celdas{{"Hoja1", {
            {"A1", "INICIOINSTRUCCIONES", {}}, {"B1", "EMPLEADO", {}}, {"C1", "CON20U", {}},
            {"B2", 1, {}}, {"C2", 1.5, {}}, {"B3", 2, {}}, {"C3", 2, {}}, {"B4", 3, {}}, {"C4", ultima, {}}}}};
        return archivo.endsWith(".xls") ? kvtest::escribeConXlwt(archivo, celdas, error) : kvtest::escribeConOpenpyxl(archivo, celdas, error);
    }
    std::unique_ptr<PRO_CAPPRENOMINA> w;
};

TEST_P(CapturaPrenominaTest, TheEmployeeBoxShowsThePhoto)
{
    QTemporaryDir fotos;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    ASSERT_TRUE(img.save(fotos.filePath(QStringLiteral("2.JPG")), "JPG"));
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    abrirComo(1); // the folder is read when the window opens
    // Employee 3 has no file and 0 is no employee: both clear the photo shown before.
    const struct { const char* valor; bool foto; } casos[] = {{"2", true}, {"3", false}, {"2", true}, {"0", false}, {"2", true}, {"", false}};
    for (const auto& c : casos) {
        QVariant v = QString::fromUtf8(c.valor);
        bool cancel = false;
        emit w->ntxtEmpCve->Validar(v, cancel);
        EXPECT_EQ(!w->sFoto->pixmap().isNull(), c.foto) << c.valor;
    }
}

TEST_P(CapturaPrenominaTest, LoadsADocumentAndSavesARowCapturedInTheEditFrame)
{
    mov(1, 1);
    mov(2, 2);
    EXPECT_EQ(w->tipo(), 1);
    EXPECT_EQ(w->nlblSemana->Caption(), "Semana 10");
    documento(7);
    ASSERT_EQ(w->nGrid1->Rows(), 3); // two rows and the empty one for capture
    EXPECT_EQ(w->nGrid1->TextMatrix(1, PRO_CAPPRENOMINA::ColConcepto).toString(), "BONO");
    EXPECT_EQ(w->nGrid1->TextMatrix(2, PRO_CAPPRENOMINA::ColNombre).toString(), "PEREZ LOPEZ JUAN2");
    EXPECT_EQ(w->nLabel4_2->Caption(), "2");

    w->nGrid1->setRow(3);
    ASSERT_TRUE(w->nGrid1->RequestEdit(3));
    w->ntext1[1]->setText(3);
    w->ntext1[4]->setText(20);
    w->ntext1[6]->setText(1.5);
    w->ntext1[7]->setText(QDate(2026, 3, 3));
    w->ntext1[8]->setText(QStringLiteral("turno doble"));
    w->terminarRenglon();
    EXPECT_EQ(w->nGrid1->TextMatrix(3, PRO_CAPPRENOMINA::ColModificado).toInt(), 1);
    EXPECT_TRUE(w->nBarra1->Modificado());
    ASSERT_TRUE(w->GrabaChecada());
    EXPECT_FALSE(w->nBarra1->Modificado());
    EXPECT_EQ(w->nLabel4_2->Caption(), "3") << "the counter shows the row just saved";
    EXPECT_EQ(contar("SELECT ACONS FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 3"), 3);
    EXPECT_EQ(cnn().scalar("SELECT COMENTARIO FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 3").toString(), "turno doble");
    EXPECT_EQ(contar("SELECT AMUSUARIO FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 3"), 1);

    // Saving the same row again updates it: still three rows.
    w->nGrid1->setTextMatrix(3, PRO_CAPPRENOMINA::ColUnidades, 4);
    w->nGrid1->setTextMatrix(3, PRO_CAPPRENOMINA::ColModificado, 1);
    ASSERT_TRUE(w->GrabaChecada());
    EXPECT_EQ(movimientos(), 3);
    EXPECT_EQ(cnn().scalar("SELECT AUNSA FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 3").toDouble(), 4);
}

TEST_P(CapturaPrenominaTest, RowAndDocumentDeletesAskTheAuthorisingKey)
{
    ASSERT_TRUE(tUsuarios::GuardaClave(24, QStringLiteral("Llave-24")));
    mov(1, 1);
    mov(2, 2);
    abrirComo(25);
    documento(7);
    QString tecleo = QStringLiteral("otra");
    UT_PWNOCUENTA::setAnswerer([&](bool& c) {
        c = false;
        return tecleo;
    });
    EXPECT_FALSE(w->borrarRenglon(3)) << "the empty last row";
    EXPECT_TRUE(boxes().prompts().isEmpty());
    boxes().queue(kv::vbOK);
    EXPECT_FALSE(w->borrarRenglon(1));
    EXPECT_EQ(boxes().prompts().last(), "La clave es incorrecta.");
    EXPECT_FALSE(w->borrarDocumento());
    EXPECT_EQ(movimientos(), 2);
    tecleo = QStringLiteral("Llave-24");
    boxes().queue(kv::vbOK);
    EXPECT_TRUE(w->borrarRenglon(1));
    EXPECT_EQ(movimientos(), 1);
    EXPECT_TRUE(w->borrarDocumento());
    EXPECT_EQ(movimientos(), 0);

    // Users below 20 are not asked.
    mov(1, 1);
    abrirComo(1);
    documento(7);
    int preguntas = 0;
    UT_PWNOCUENTA::setAnswerer([&](bool& c) {
        ++preguntas;
        c = true;
        return QString();
    });
    EXPECT_TRUE(w->borrarDocumento());
    EXPECT_EQ(preguntas, 0);
}

TEST_P(CapturaPrenominaTest, DocumentNumbersPeriodsAndNavigation)
{
    mov(1, 1, 3);
    mov(1, 2, 9);
    struct Caso { long documento; QDate fecha; };
    // The period starts on 26 February: 131 gives the last day of February, 100 leaves the box.
    const Caso casos[] = {{131, QDate(2026, 2, 28)}, {105, QDate(2026, 2, 5)}, {100, QDate(2026, 2, 5)}};
    for (const Caso& c : casos) {
        documento(c.documento);
        EXPECT_EQ(w->nText3->Text().toDate(), c.fecha) << c.documento;
    }
    w->navegar(-2);
    EXPECT_EQ(w->clave().documento, 3);
    w->navegar(1);
    EXPECT_EQ(w->clave().documento, 9);
    w->navegar(1); // nothing after the last: stays
    EXPECT_EQ(w->clave().documento, 9);
    w->cambiarPeriodo(1);
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), 11);
    Usuario().SET_IPNO(1, 1);
    w->cambiarPeriodo(-1);
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), 1);
}

TEST_P(CapturaPrenominaTest, ImportsAWorkbookIntoTheDocumentShown)
{
    const QString archivo = kvtest::libroPrueba(dir.filePath("prenomina.xlsx"), {
        {"Hoja1", {{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMPLEADO"}, {1, 3, "CON20U"}, {1, 4, "FEC20"}, {1, 5, "INS"},
                   {2, 2, 1}, {2, 3, 2}, {2, 4, QDate(2026, 3, 2)},
                   {3, 2, 77}, {3, 3, 1},
                   {4, 2, 2}, {4, 3, 3}, {4, 5, "S"}}},
    });
    documento(12);
    w->show();
    w->nButtonImportar->Click();
    QApplication::processEvents();
    const QPoint archivoEn = w->nText4->mapTo(w.get(), QPoint());
    w->nText4->setText(archivo);
    w->IMPORTAR();
    EXPECT_EQ(boxes().prompts().last(), "Importación terminada.");
    EXPECT_EQ(movimientos(12), 1);
    EXPECT_EQ(cnn().scalar("SELECT AUNSA FROM [MOVIMIENTOS PRENOMINA] WHERE DOCUMENTO = 12").toDouble(), 2);
    EXPECT_EQ(w->Label2[2]->Caption(), "Registros importados 1");
    EXPECT_FALSE(w->Frame3->isVisible());
    // Opened again with its stage lines written, the panel keeps its "Archivo" box in place.
    w->nButtonImportar->Click();
    QApplication::processEvents();
    EXPECT_TRUE(w->Label2[2]->isVisible());
    EXPECT_EQ(w->nText4->mapTo(w.get(), QPoint()), archivoEn);
}

// A book is stored whole or not at all, .xlsx and .xls alike: a cell refused on its last row
// leaves the company as it was and is told once; the corrected book then stores each row once.
TEST_P(CapturaPrenominaTest, ABookRefusedAtItsLastRowStoresNothing)
{
    const auto celdas = [](const QVariant& ultima) {
        return QList<QPair<QString, QList<kvtest::CeldaOpenpyxl>>>{{"Hoja1", {
            {"A1", "INICIOINSTRUCCIONES", {}}, {"B1", "EMPLEADO", {}}, {"C1", "CON20U", {}},
            {"B2", 1, {}}, {"C2", 1.5, {}}, {"B3", 2, {}}, {"C3", 2, {}}, {"B4", 3, {}}, {"C4", ultima, {}}}}};
    };
    documento(12);
    for (const char* tipo : {"xlsx", "xls"}) {
        SCOPED_TRACE(tipo);
        const bool xls = QLatin1String(tipo) == QLatin1String("xls");
        const QString mal = dir.filePath(QStringLiteral("mal.") + tipo), bien = dir.filePath(QStringLiteral("bien.") + tipo);
        QString error;
        for (const auto& [archivo, ultima] : {std::pair{mal, QVariant("tres")}, std::pair{bien, QVariant(3)}})
            ASSERT_TRUE(xls ? kvtest::escribeConXlwt(archivo, celdas(ultima), &error) : kvtest::escribeConOpenpyxl(archivo, celdas(ultima), &error))
                << error.toStdString();
        exec("DELETE FROM [MOVIMIENTOS PRENOMINA]");
        const QByteArray antes = db().estado();
        boxes().clear();
        w->nText4->setText(mal);
        w->IMPORTAR();
        EXPECT_EQ(boxes().prompts().filter("La celda C4 de la hoja Hoja1 debe tener un número y tiene el texto \"tres\"").size(), 1)
            << boxes().prompts().join('|').toStdString();
        EXPECT_FALSE(boxes().prompts().contains("Importación terminada.")) << boxes().prompts().join('|').toStdString();
        EXPECT_EQ(db().estado(), antes);
        // The corrected book: each row once, however the refused one was tried before.
        w->nText4->setText(bien);
        w->IMPORTAR();
        EXPECT_EQ(boxes().prompts().last(), "Importación terminada.");
        EXPECT_EQ(movimientos(12), 3);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = 1 AND AUNSA = 1.5"), 1);
    }
}

// Nothing passed over without a line: a word among the rows of the employee column is refused
// by name (one under the last employee ends the data), and an amount column, which this window
// does not store, is named in the closing message instead of stored as rows of 0 units.
TEST_P(CapturaPrenominaTest, AWordAmongTheRowsAndAnAmountColumnAreNamed)
{
    const auto libro = [this](const QVariant& b3, const QVariant& b4) {
        return kvtest::libroPrueba(dir.filePath("palabras.xlsx"), {
            {"Hoja1", {{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMPLEADO"}, {1, 3, "CON20U"}, {1, 4, "CON 7"},
                       {2, 2, 1}, {2, 3, 1}, {2, 4, 500},
                       {3, 2, b3}, {3, 3, 2}, {4, 2, b4}, {4, 3, 1}}},
        });
    };
    documento(12);
    w->nText4->setText(libro("Juan5", 2));
    w->IMPORTAR();
    EXPECT_EQ(boxes().prompts().filter("La celda B3 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene "
                                       "el texto \"Juan5\"").size(), 1)
        << boxes().prompts().join('|').toStdString();
    EXPECT_EQ(movimientos(12), 0);
    boxes().clear();
    w->nText4->setText(libro(2, "Total"));
    w->IMPORTAR();
    EXPECT_EQ(boxes().prompts(), QStringList{"Importación terminada.\nLa columna CON 7 es un importe y esta ventana guarda unidades: sus "
                                             "valores no se importaron."});
    kvtest::fotoCaja(QStringLiteral("captura_importes"), boxes().prompts().value(0), kv::vbInformation, QStringLiteral("Kronvale"));
    EXPECT_EQ(movimientos(12), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE ACONC = 7"), 0);
}

// A row the database refuses takes the whole book back, .xlsx and .xls alike: nothing stays of the
// rows before it, the database's words are in the message, and once the cause is gone the same
// book stores each row once. The window then shows the rows it stored, its bar at rest, each
// with its concept's name and no day zero for a book without dates.
TEST_P(CapturaPrenominaTest, ARowTheDatabaseRefusesTakesTheBookBackAndTheRetryStoresEachRowOnce)
{
    w->show();
    documento(12);
    // A folder whose name the keys can type whole.
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/capturaXXXXXX"));
    for (const char* tipo : {"xlsx", "xls"}) {
        SCOPED_TRACE(tipo);
        const QString archivo = carpeta.filePath(QStringLiteral("tres.") + tipo);
        QString error;
        ASSERT_TRUE(libroTres(archivo, 3, &error)) << error.toStdString();
        exec("DELETE FROM [MOVIMIENTOS PRENOMINA]");
        w->Refill(12);
        rechazo("MOVIMIENTOS PRENOMINA", "NEW.ATRAB = 3", "el empleado 3 tiene la nomina cerrada");
        const QByteArray antes = db().estado();
        boxes().clear();
        importaTecleando(archivo);
        ASSERT_EQ(boxes().prompts().size(), 1) << boxes().prompts().join('|').toStdString();
        kvtest::fotoCaja(QStringLiteral("captura_rechazo_base"), boxes().prompts()[0], kv::vbExclamation, QStringLiteral("Kronvale"));
        EXPECT_TRUE(boxes().prompts()[0].startsWith("La base de datos no aceptó el renglón 4 de la hoja Hoja1; no se importó ningún "
                                                    "registro del libro.\n"))
            << boxes().prompts()[0].toStdString();
        EXPECT_TRUE(boxes().prompts()[0].contains("el empleado 3 tiene la nomina cerrada")) << boxes().prompts()[0].toStdString();
        EXPECT_EQ(db().estado(), antes);
        EXPECT_EQ(w->nLabel4_2->Caption(), "0");

        quitaRechazo("MOVIMIENTOS PRENOMINA");
        boxes().clear();
        importaTecleando(archivo);
        EXPECT_EQ(boxes().prompts(), QStringList{"Importación terminada."});
        EXPECT_EQ(movimientos(12), 3);
        for (long e : {1, 2, 3})
            EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE ATRAB = ?", {qlonglong(e)}), 1) << e;
        // Stored with the day zero a book without dates gives; shown as no date.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA] WHERE AINICIO = ?", {QDate(1899, 12, 30)}), 3);
        EXPECT_EQ(w->nLabel4_2->Caption(), "3");
        EXPECT_FALSE(w->nBarra1->Modificado());
        EXPECT_EQ(w->nGrid1->TextMatrix(1, PRO_CAPPRENOMINA::ColTrab).toLongLong(), 1);
        EXPECT_EQ(w->nGrid1->TextMatrix(2, PRO_CAPPRENOMINA::ColUnidades).toDouble(), 2);
        for (long r = 1; r <= 3; ++r) {
            EXPECT_EQ(w->nGrid1->TextMatrix(r, PRO_CAPPRENOMINA::ColConcepto).toString(), "BONO") << r;
            EXPECT_TRUE(w->nGrid1->TextMatrix(r, PRO_CAPPRENOMINA::ColInicio).toString().isEmpty()) << r;
        }
    }
    kvtest::foto(QStringLiteral("captura_importada"), w.get());
}

// Nothing waits on a box while the company is held: the category warning, a refused cell and the
// missing employee column are told while the book is read, before its transaction begins. While
// each box is up, the company connection holds no transaction and another workstation writes.
TEST_P(CapturaPrenominaTest, TheReadingsBoxesHoldNothing)
{
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    if (db().engine() == kvtest::Engine::Sqlite) otra->execute("PRAGMA busy_timeout = 500");
    struct Caso {
        const char* nombre;
        QList<kvtest::CeldaPrueba> celdas;
        const char* caja;
        long guardados;
    };
    const Caso casos[] = {
        {"categoria", {{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMPLEADO"}, {1, 3, "CON20U"}, {1, 4, "CAT2UV"}, {2, 2, 1}, {2, 3, 1}, {2, 4, 5}},
         "No se están evaluando las unidades de categorías.", 1},
        {"celda", {{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMPLEADO"}, {1, 3, "CON20U"}, {2, 2, 1}, {2, 3, 1}, {3, 2, 2}, {3, 3, "dos"}},
         "La celda C3 de la hoja Hoja1 debe tener un número y tiene el texto \"dos\": corríjala y vuelva a importar el libro.", 0},
        {"sinEmpleado", {{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "CON20U"}, {2, 2, 1}},
         "Falta especificar el campo para identificar al empleado, use 'EMPLEADO' o 'RFC' para identificar al empleado. ", 0},
    };
    documento(12);
    int clave = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        exec("DELETE FROM [MOVIMIENTOS PRENOMINA]");
        const QString archivo = kvtest::libroPrueba(dir.filePath(QString::fromLatin1(c.nombre) + ".xlsx"), {{"Hoja1", c.celdas}});
        QStringList cajas;
        QList<int> botones;
        kv::setMsgBoxAnswerer([&](const QString& texto, int flags, const QString&) {
            cajas << texto;
            botones << (flags & 0xF);
            // The box is open: the company is free for everybody else.
            EXPECT_FALSE(cnn().unfinishedStatements().contains(QStringLiteral("transacción abierta"))) << texto.toStdString();
            EXPECT_EQ(otra->execute("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (?, 'OTRA', 6)", {++clave}), 1)
                << texto.toStdString() << " " << otra->lastError().description.toStdString();
            return kv::defaultAnswer(flags);
        });
        w->nText4->setText(archivo);
        w->IMPORTAR();
        kv::setMsgBoxAnswerer(nullptr);
        ASSERT_FALSE(cajas.isEmpty());
        EXPECT_EQ(cajas[0], QString::fromUtf8(c.caja));
        EXPECT_EQ(botones[0], kv::vbOKOnly) << "a box with nothing to try again";
        kvtest::fotoCaja(QStringLiteral("captura_caja_") + QString::fromLatin1(c.nombre), cajas[0], kv::vbExclamation, QStringLiteral("Kronvale"));
        EXPECT_EQ(movimientos(12), c.guardados);
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO MOVIMIENTOS] WHERE NOMBRE = 'OTRA'"), clave - 100);
}

TEST_P(CapturaPrenominaTest, FindStepsThroughTheRowsOfOneEmployee)
{
    mov(1, 1);
    mov(2, 2);
    mov(1, 3);
    mov(1, 4);
    documento(7);
    NOM_CAPTURA_INDUSTRIAL_FIND f(w->nGrid1, w.get());
    f.RtxtBox1->setText(1);
    w->nGrid1->setRow(2);
    struct Paso { const char* accion; bool ok; long fila; };
    const Paso pasos[] = {{"P", true, 1}, {"S", true, 3}, {"S", true, 4}, {"S", false, 4}, {"A", true, 3}, {"U", true, 4}};
    for (const Paso& p : pasos) {
        const char a = p.accion[0];
        const bool ok = a == 'P' ? f.Buscar() : a == 'S' ? f.siguiente() : a == 'A' ? f.anterior() : f.ultimo();
        EXPECT_EQ(ok, p.ok) << p.accion;
        EXPECT_EQ(w->nGrid1->Row(), p.fila) << p.accion;
    }
    f.RtxtBox1->setText(9);
    EXPECT_FALSE(f.Buscar());
    EXPECT_EQ(boxes().prompts().last(), "Empleado no encontrado en captura.");
    boxes().clear();
    EXPECT_FALSE(f.siguiente());
    EXPECT_TRUE(boxes().prompts().isEmpty()) << "only the first search says so";
    f.RtxtBox1->setText(0);
    f.verificateclas('u');
    EXPECT_EQ(w->nGrid1->Row(), 4);
    f.verificateclas('t');
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

KV_DB_TEST_SUITE(CapturaPrenominaTest);

// Typed by keys, the boxes laid over the open row keep to their cells: each box left shows what
// was typed (or what the window filled in), none lies over another or grows out of the frame.
TEST_P(CapturaPrenominaTest, TheRowBoxesShowWhatWasTypedWhileTheRowIsOpen)
{
    kvtest::CierraModales modales;
    ASSERT_NO_FATAL_FAILURE(muestraDocumento());
    ASSERT_TRUE(kvtest::abreRenglon(w->nGrid1, 2));
    kvtest::tecleaAqui(QStringLiteral("3"));
    kvtest::tecleaAqui(QStringLiteral("20"));
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[PRO_CAPPRENOMINA::ColUnidades]));
    QTest::keyClicks(kvtest::foco(), QStringLiteral("2"));
    kvtest::foto(QStringLiteral("prenomina-renglon-abierto"), w.get());
    nGrid* g = w->nGrid1;
    const struct {
        int col;
        const char* visto;
    } casos[] = {{PRO_CAPPRENOMINA::ColTrab, "3"},
                 {PRO_CAPPRENOMINA::ColNombre, "PEREZ LOPEZ JUAN3"},
                 {PRO_CAPPRENOMINA::ColConc, "20"},
                 {PRO_CAPPRENOMINA::ColConcepto, "BONO"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.col);
        // the box lies over its cell, and is what is seen there
        nText* t = w->ntext1[c.col];
        const QRect sobre(t->mapTo(g->surface(), QPoint(0, 0)), t->size());
        EXPECT_GE(sobre.left(), g->ColLeft(c.col) - 1);
        EXPECT_LE(sobre.right(), g->ColLeft(c.col) + g->ColWidth(c.col));
        QWidget* visto = g->surface()->childAt(sobre.center());
        nText* caja = nullptr;
        for (QWidget* p = visto; p && !caja; p = p->parentWidget()) caja = qobject_cast<nText*>(p);
        EXPECT_EQ(caja, w->ntext1[c.col]) << (visto ? visto->objectName().toStdString() : std::string("(nada)"));
        EXPECT_EQ(w->ntext1[c.col]->FormatText().toStdString(), c.visto);
    }
    // every box of the row within its cell
    for (int c = PRO_CAPPRENOMINA::ColTrab; c <= PRO_CAPPRENOMINA::ColOficio; ++c) {
        EXPECT_EQ(w->ntext1[c]->width(), g->ColWidth(c)) << c;
        EXPECT_LE(w->ntext1[c]->height(), w->ntext1[c]->parentWidget()->height()) << c;
    }
}

// A click on a cell of a stored row and Enter: the row opens with the clerk in the box over the
// cell clicked, the boxes before it passed by Tab (the employee's disabled lines skipped).
TEST_P(CapturaPrenominaTest, EnterAfterAClickOpensTheClickedCell)
{
    kvtest::CierraModales modales;
    ASSERT_NO_FATAL_FAILURE(muestraDocumento());
    nGrid* g = w->nGrid1;
    for (int col : {PRO_CAPPRENOMINA::ColUnidades, PRO_CAPPRENOMINA::ColConc, PRO_CAPPRENOMINA::ColObs, PRO_CAPPRENOMINA::ColTrab}) {
        SCOPED_TRACE(col);
        QTest::mouseClick(g->surface(), Qt::LeftButton, {}, QPoint(int(g->ColLeft(col) + g->ColWidth(col) / 2), g->RowHeight() / 2));
        ASSERT_EQ(g->Row(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(g->isRowEdit());
        EXPECT_TRUE(kvtest::enFoco(w->ntext1[col]));
        EXPECT_EQ(w->ntext1[PRO_CAPPRENOMINA::ColTrab]->Text().toInt(), 1);
        EXPECT_EQ(w->ntext1[PRO_CAPPRENOMINA::ColConc]->Text().toInt(), 20);
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        g->CancelEdit(true);
        g->setFocus();
    }
    EXPECT_FALSE(w->nBarra1->Modificado());
}

// The window shown, as a clerk opens it and types into it.
class CapturaPrenominaTecleoTest : public CapturaPrenominaTest {
protected:
    void SetUp() override
    {
        CapturaPrenominaTest::SetUp();
        if (IsSkipped()) return;
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
};

// At load: the columns in their order (the last four hidden), document 1 with only the row for
// capture, the bar's "new" off. Document 131 typed proposes the last day of the period's first
// month; a row typed box by box takes that date, and saved with its last box still open it is
// stored as typed.
TEST_P(CapturaPrenominaTecleoTest, OpensAsItIsDescribedAndARowTypedByKeysIsStored)
{
    kvtest::CierraModales cierra;
    struct Columna { const char* titulo; bool visible; };
    const Columna columnas[] = {{"Trab", true}, {"CL", true}, {"Nombre", true}, {"Conc.", true}, {"Concepto", true},
                                {"Dias/Impo", true}, {"Inicio", true}, {"Observaciones", true}, {"Oficio", true},
                                {"Usuario", false}, {"F. mod.", false}, {"Reg.", false}, {"Modificado", false}};
    for (int c = 1; c <= 13; ++c) {
        EXPECT_EQ(w->nGrid1->ColHeader(c), QString::fromUtf8(columnas[c - 1].titulo)) << c;
        EXPECT_EQ(w->nGrid1->ColVisible(c), columnas[c - 1].visible) << c;
    }
    EXPECT_EQ(w->nText2->Text().toString(), "1");
    EXPECT_EQ(w->nGrid1->Rows(), 1);
    EXPECT_FALSE(w->nBarra1->EnableAlta());
    EXPECT_EQ(w->nlblSemana->Caption(), "Semana 10");

    ASSERT_TRUE(kvtest::teclea(w->nText2, QStringLiteral("131")));
    EXPECT_EQ(w->nText3->Text().toDate(), QDate(2026, 2, 28)) << "the period starts on 26/02/2026";

    ASSERT_TRUE(kvtest::abreRenglon(w->nGrid1, 1));
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[1]));
    kvtest::tecleaAqui(QStringLiteral("3"));
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[4])) << "name and free field are not typed";
    EXPECT_EQ(w->ntext1[3]->Text().toString(), "PEREZ LOPEZ JUAN3");
    kvtest::tecleaAqui(QStringLiteral("20"));
    EXPECT_EQ(w->ntext1[5]->Text().toString(), "BONO");
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[6]));
    kvtest::tecleaAqui(QStringLiteral("1.5"));
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[7]));
    EXPECT_EQ(w->ntext1[7]->Text().toDate(), QDate(2026, 2, 28)) << "the proposed start date";
    kvtest::tecleaAqui(QStringLiteral("03032026"));
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[8]));
    kvtest::tecleaAqui(QStringLiteral("turno doble"));
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[9]));
    QTest::keyClicks(kvtest::foco(), QStringLiteral("OF-12"));
    QTest::mouseClick(w->nBarra1, Qt::LeftButton, {}, w->nBarra1->buttonRect(10).center());
    QApplication::processEvents();

    nRecordset rs = cnn().open("SELECT * FROM [MOVIMIENTOS PRENOMINA]");
    ASSERT_FALSE(rs.eof()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rs.toLong("DOCUMENTO"), 131);
    EXPECT_EQ(rs.toLong("ATRAB"), 3);
    EXPECT_EQ(rs.toLong("ACONC"), 20);
    EXPECT_EQ(rs.toLong("ACONS"), 1);
    EXPECT_EQ(rs.toDouble("AUNSA"), 1.5);
    EXPECT_EQ(rs.toDate("AINICIO"), QDate(2026, 3, 3));
    EXPECT_EQ(rs.value("COMENTARIO").toString(), "turno doble");
    EXPECT_EQ(rs.value("DOCTO").toString(), "OF-12");
    rs.moveNext();
    EXPECT_TRUE(rs.eof()) << "one row";
    EXPECT_FALSE(w->nBarra1->Modificado());
    EXPECT_EQ(w->nLabel4_2->Caption(), "1");
    EXPECT_EQ(w->nGrid1->TextMatrix(1, PRO_CAPPRENOMINA::ColInicio).toDate(), QDate(2026, 3, 3));
}

// "Localizar" on the bar opens "Buscar empleado" over the grid: a number typed and left by Enter
// selects the employee's first row, "S" on a button his next, again "S" past his last keeps the
// row, and "T" closes the dialog with the grid on the row found.
TEST_P(CapturaPrenominaTecleoTest, TheFindDialogIsWorkedByKeys)
{
    mov(1, 1);
    mov(2, 2);
    mov(1, 3);
    ASSERT_TRUE(kvtest::teclea(w->nText2, QStringLiteral("7")));
    ASSERT_EQ(w->nGrid1->Rows(), 4);
    ASSERT_TRUE(kvtest::vaARenglon(w->nGrid1, 2));
    QStringList visto;
    QList<long> filas;
    bool abierto = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<NOM_CAPTURA_INDUSTRIAL_FIND*>(QApplication::activeModalWidget());
        if (!d) return;
        abierto = true;
        visto << d->windowTitle();
        for (nButton* b : {d->cmdFirst, d->cmdPrevious, d->cmdNext, d->cmdLast, d->Command2}) visto << b->Caption();
        if (!kvtest::teclea(d->RtxtBox1, QStringLiteral("1"), Qt::Key_Return)) return;
        filas << w->nGrid1->Row();
        for (Qt::Key k : {Qt::Key_S, Qt::Key_S, Qt::Key_T}) {
            QTest::keyClick(kvtest::foco(), k);
            filas << w->nGrid1->Row();
        }
        if (d->isVisible()) d->reject(); // never left open over the test
    });
    QTest::mouseClick(w->nBarra1, Qt::LeftButton, {}, w->nBarra1->buttonRect(9).center());
    QApplication::processEvents();
    ASSERT_TRUE(abierto);
    EXPECT_EQ(visto, (QStringList{"Buscar empleado", "<<", "<", ">", ">>", "Acep&tar"}));
    EXPECT_EQ(filas, (QList<long>{1, 3, 3, 3}));
    EXPECT_EQ(w->nGrid1->Row(), 3);
    QApplication::setActiveWindow(w.get()); // the platform gives the window back its activation
    QApplication::processEvents();
    EXPECT_TRUE(kvtest::enFoco(w->nGrid1)) << "the grid takes the focus back";

    // A number in no row: Enter says so once and brings the focus back to the box; Escape
    // there closes the dialog, the grid's row unchanged.
    boxes().clear();
    bool cerrado = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<NOM_CAPTURA_INDUSTRIAL_FIND*>(QApplication::activeModalWidget());
        if (!d) return;
        if (!kvtest::teclea(d->RtxtBox1, QStringLiteral("9"), Qt::Key_Return)) return;
        if (!kvtest::enFoco(d->RtxtBox1)) return;
        QTest::keyClick(kvtest::foco(), Qt::Key_Escape);
        QApplication::processEvents();
        cerrado = !d->isVisible();
        if (d->isVisible()) d->reject();
    });
    QTest::mouseClick(w->nBarra1, Qt::LeftButton, {}, w->nBarra1->buttonRect(9).center());
    QApplication::processEvents();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Empleado no encontrado en captura.")});
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(w->nGrid1->Row(), 3);
}

KV_DB_TEST_SUITE(CapturaPrenominaTecleoTest);
