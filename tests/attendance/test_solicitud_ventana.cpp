// The request window of edition 1: opened under the standard import's id in that edition only,
// the list saves and their refusals, the mailbox settings with the password sealed and masked,
// the manual import's messages, both prints and the shift suggestion read back as PDF text.
#include "attendance/RegistroAttendance.h"
#include "attendance/correo/UT_IMPORTARTURNOSTORVEX.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/SchemaFrame.h"
#include "core/Secrets.h"
#include "core/XlsxWriter.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/UT_IMPORTARTURNOS.h"
#include "engine/cParametrosMotor.h"
#include "personnel/RegistroPersonnel.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTemporaryDir>
#include <memory>

namespace solicitud_ventana_test {

// Drives the mailbox request window against a test database, both through direct calls and through
// typed keys and clicks. SetUp stores two shifts, two employees and the two lists before it builds
// the window, because the window reads the lists as it is created. The tests then change grids and
// boxes, save, and compare the stored text, the prompts or the text of a printed PDF. Edition,
// engine parameters, mailbox routine, key file and preview handler are shared beyond one window,
// so whatever replaces one of them has to put it back.
class SolicitudVentana : public kvtest::DbTest {
protected:
    // Holds the key file, the printed PDF and the workbook to import, and takes them with it when
    // the fixture is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<UT_IMPORTARTURNOSTORVEX> w;

    void registerSchema() override
    {
        kvtest::DbTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
        kv::Registro r;
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
        kv::attendance::registrar(r);
    }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the
        // inserts below would still run.
        if (IsSkipped()) return;
        // Set before the window exists, so that sealing and opening the mail password use a key
        // belonging to this test.
        Secrets::setKeyFile(dir.filePath("kronvale.key"));
        // An empty handler takes the place of the preview, so printing does not wait for a person.
        sPrinter::setPreviewHandler([](sPrinter&) {});
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        // Each day holds times as hour times 100 plus minutes: 800 and 1700 are 08:00 and 17:00.
        // Shift 2 runs one hour later, and that gap is what the suggestion test relies on.
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) VALUES "
             "(1, 'Matutino', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0')");
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) VALUES "
             "(2, 'Tarde', '900|1800|0|0', '900|1800|0|0', '900|1800|0|0', '900|1800|0|0', '900|1800|0|0', '900|1800|0|0', '900|1800|0|0')");
        // Both employees are assigned shift 1, so a suggestion of shift 2 can only come from their
        // punches.
        for (long n : {10L, 20L})
            exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NTURNO, NHEXTRASCFG, NHEXTRASTOPE) VALUES (?, ?, 1, 1, 1, 1, 0, 0)",
                 {qlonglong(n), n == 10 ? "ZAVALA/PEREZ/ANA" : "BRAVO/LUNA/EVA"});
        // Entries are separated by bars and fields by commas: key, shift, rest mask. TAR has no
        // third field, which covers entries saved without a mask.
        ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO("IMPTLIST", "MAT,1,NNNNNSS|TAR,2"));
        // The name x is deliberately not the catalogue's, so a test can tell that loading replaces
        // it.
        ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO("SUPLIST", "3,x,super@empresa.mx"));
        w = std::make_unique<UT_IMPORTARTURNOSTORVEX>();
    }
    void TearDown() override
    {
        // The window goes first, while the user session and the connection it works with are still
        // open.
        w.reset();
        Usuario().USUARIO_CLOSE();
        sPrinter::setPreviewHandler({});
        // The key path lies in this fixture's temporary directory and must not outlive it.
        Secrets::setKeyFile(QString());
        kvtest::DbTest::TearDown();
    }
    void exec(const char* sql, const QVariantList& v = {})
    {
        // A negative result means failure. The assertion leaves only this helper, so the calling
        // test goes on after a failed statement, with the failure recorded.
        ASSERT_GE(cnn().execute(QString::fromUtf8(sql), v), 0) << sql << " " << cnn().lastError().description.toStdString();
    }
    QString pdf(sPrinter& p)
    {
        const QString f = kvtest::guardarReporte(dir, QStringLiteral("solicitud.pdf"), p);
        EXPECT_FALSE(f.isEmpty());
        return kvtest::pdfText(f);
    }
};

TEST_P(SolicitudVentana, TheIdOpensThisWindowInEditionOneOnly)
{
    const mEngine::Programa* p = mEngine::Buscar("UT_IMPORTARTURNOS");
    ASSERT_NE(p, nullptr);
    // The edition is global. The loop uses EXPECT, not ASSERT, so the line that restores it is
    // reached even when a check fails.
    const qint16 antes = Insta::swEmpresa;
    for (const qint16 edicion : {qint16(Insta::kEdicionTorvex), qint16(0), qint16(Insta::kEdicionZeltamora)}) {
        Insta::swEmpresa = edicion;
        std::unique_ptr<QWidget> v(p->crear());
        EXPECT_EQ(qobject_cast<UT_IMPORTARTURNOSTORVEX*>(v.get()) != nullptr, edicion == Insta::kEdicionTorvex) << edicion;
        EXPECT_EQ(qobject_cast<UT_IMPORTARTURNOS*>(v.get()) != nullptr, edicion != Insta::kEdicionTorvex) << edicion;
    }
    Insta::swEmpresa = antes;
    EXPECT_EQ(p->titulo, "Importar horarios");
}

TEST_P(SolicitudVentana, ListsLoadSaveAndRefuseABadRestMask)
{
    nGrid* g = w->nGrid1;
    ASSERT_EQ(g->Rows(), 3); // two entries and one row to type a new one
    EXPECT_EQ(g->TextMatrix(1, 3).toString(), "Matutino");
    EXPECT_EQ(g->TextMatrix(1, 4).toString(), "NNNNNSS");
    EXPECT_EQ(w->txtFecha->Text().toDate(), QDate(2023, 4, 1));

    g->setTextMatrix(3, 1, "NOC");
    g->setTextMatrix(3, 2, 2);
    // Column 3 is left alone: the shift's name is filled from this key when the list is saved.
    g->setTextMatrix(3, 4, "nnnnns");
    // The mask has six letters where seven are needed, one per day. The refusal comes before
    // anything is written, so the stored list keeps its two entries.
    EXPECT_FALSE(w->guardarHorarios());
    EXPECT_EQ(boxes().prompts().value(0), "Los días de descanso no tienen el formato correcto\r\nhorario NOC, favor de verificar.");
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO("IMPTLIST"), "MAT,1,NNNNNSS|TAR,2");
    g->setTextMatrix(3, 4, "nnnnnss");
    ASSERT_TRUE(w->guardarHorarios());
    // Saving writes three fields for each entry, so TAR,2 gains a trailing comma, and the mask is
    // stored in capitals.
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO("IMPTLIST"), "MAT,1,NNNNNSS|TAR,2,|NOC,2,NNNNNSS");
    // Three saved entries plus a fresh blank row.
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(3, 3).toString(), "Tarde");

    // The supervisor's short name comes from the user catalogue; a row without key ends the list.
    nGrid* s = w->nGrid2;
    ASSERT_EQ(s->Rows(), 2);
    EXPECT_EQ(s->TextMatrix(1, 2).toString(), "SUPER");
    // Row 2 stays blank, so the entry typed in row 3 lies beyond the end of the list and is not
    // saved.
    s->setRows(4);
    s->setTextMatrix(3, 1, 5);
    s->setTextMatrix(3, 2, "CAPTURA");
    s->setTextMatrix(3, 3, "captura@empresa.mx");
    ASSERT_TRUE(w->guardarSupervisores());
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO("SUPLIST"), "3,SUPER,super@empresa.mx");

    sPrinter p;
    SolicitudCorreo::imprimirHorarios(p, w->horarios());
    const QString t = pdf(p);
    EXPECT_TRUE(t.contains("Descripción")) << t.toStdString();
    // Mask positions run from Monday to Sunday and S marks rest, so NNNNNSS prints as Saturday and
    // Sunday.
    EXPECT_TRUE(t.contains(QRegularExpression("MAT\\s+1\\s+Matutino\\s+Sábado,Domingo"))) << t.toStdString();
    sPrinter q;
    SolicitudCorreo::imprimirSupervisores(q, w->supervisores());
    EXPECT_TRUE(pdf(q).contains(QRegularExpression("3\\s+SUPER\\s+super@empresa.mx")));
}

// Both lists are typed as a clerk types them: Enter opens the row, Tab goes through its cells and
// on to the next row, and every row typed so is kept, the second and third as the first.
TEST_P(SolicitudVentana, ListsAreTypedByKeysRowAfterRow)
{
    ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO("IMPTLIST", ""));
    ASSERT_TRUE(RutinasAsistencia::RegisterPutMEMO("SUPLIST", ""));
    // The window already loaded the lists in SetUp, so emptying the stored text needs a reload to
    // reach the grids.
    w->cargarHorarios();
    w->cargarSupervisores();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Keys go to whichever widget has the focus at that moment. Events are processed after each
    // one so that a change of focus takes effect before the next key.
    auto tecla = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    auto teclea = [](const QString& t) {
        QTest::keyClicks(QApplication::focusWidget(), t);
        QApplication::processEvents();
    };
    // Every cell ends with Tab, the last one too, and that Tab moves on to the next row. Name
    // columns are not typed, since Tab passes over them: MAT, 1, nnnnnss land in columns 1, 2 and
    // 4.
    auto renglon = [&](const QStringList& celdas) {
        for (const QString& c : celdas) {
            teclea(c);
            tecla(Qt::Key_Tab);
        }
    };

    w->nTabStrip1->setTabSelected(2);
    QApplication::processEvents();
    w->nGrid1->surface()->setFocus();
    QApplication::processEvents();
    tecla(Qt::Key_Return);
    ASSERT_TRUE(w->nGrid1->isRowEdit());
    renglon({"MAT", "1", "nnnnnss"});
    renglon({"VES", "2", "nnnnnns"});
    // The last row is saved while still being typed.
    renglon({"NOC", "1"});
    // No Tab follows, so the click on the save button has to take in the cell still being edited.
    teclea("nnnnnss");
    QTest::mouseClick(w->nButtonGuardaHorarios, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO("IMPTLIST"), "MAT,1,NNNNNSS|VES,2,NNNNNNS|NOC,1,NNNNNSS");
    EXPECT_EQ(w->nGrid1->Rows(), 4);
    EXPECT_EQ(w->nGrid1->TextMatrix(2, 3).toString(), "Tarde");

    w->nTabStrip1->setTabSelected(3);
    QApplication::processEvents();
    w->nGrid2->surface()->setFocus();
    QApplication::processEvents();
    tecla(Qt::Key_Return);
    ASSERT_TRUE(w->nGrid2->isRowEdit());
    renglon({"3", "super@empresa.mx"});
    renglon({"5", "captura@empresa.mx"});
    renglon({"1"});
    teclea("admin@empresa.mx");
    QTest::mouseClick(w->nButtonGuardaSupervisores, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO("SUPLIST"),
              "3,SUPER,super@empresa.mx|5,CAPTURA,captura@empresa.mx|1,ADMIN,admin@empresa.mx");

    // Enter on a kept row opens it at the cell the clerk is on.
    nGrid* s = w->nGrid2;
    s->surface()->setFocus();
    // One row height and four pixels down falls in the second row, and five pixels past the
    // column's left edge falls in the address cell.
    QTest::mouseClick(s->surface(), Qt::LeftButton, {}, QPoint(s->ColLeft(3) + 5, s->RowHeight() * 1 + 4));
    QApplication::processEvents();
    EXPECT_EQ(s->Row(), 2);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(s->isRowEdit());
    EXPECT_EQ(s->editCol(), 3);
}

TEST_P(SolicitudVentana, MailSettingsWithAndWithoutTheOptionalFieldsKeepThePasswordSealed)
{
    // An older value without fields 6 and 7, password in clear.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut("CAMHOREMAIL", "mail.empresa.mx|1|buzon@empresa.mx|465|secreta|rh@empresa.mx"));
    w->cargarConfCorreo();
    EXPECT_EQ(w->txtServidor->Text().toString(), "mail.empresa.mx");
    // List positions start at 1 while stored values start at 0, so a stored 1 selects entry 2. The
    // missing test field counts as 0 and selects entry 1.
    EXPECT_EQ(w->cmbSsl->ListIndex(), 2);
    EXPECT_EQ(w->txtPuerto->Text().toInt(), 465);
    EXPECT_EQ(w->cmbPruebas->ListIndex(), 1);
    EXPECT_EQ(w->txtContrasena->PasswordChar(), "*");
    EXPECT_EQ(w->txtContrasena->Text().toString(), "secreta");
    EXPECT_TRUE(w->txtAutenticador->Text().toString().isEmpty());
    w->cmbPruebas->setListIndex(2);
    w->txtServidor->setText(QString());
    w->txtAutenticador->setText(QStringLiteral("mx.empresa.mx"));
    ASSERT_TRUE(w->guardarConfCorreo());
    const QStringList f = RutinasAsistencia::RegisterGet("CAMHOREMAIL").split('|');
    // Saving writes the optional fields as well, so the six stored before become eight.
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f[7], "mx.empresa.mx"); // the receiving server whose verdict is trusted
    EXPECT_EQ(f[0], "");
    EXPECT_EQ(f[2], "buzon@empresa.mx"); // an empty server keeps the user in its place
    EXPECT_TRUE(Secrets::isSealed(f[4]));
    EXPECT_EQ(f[5], "rh@empresa.mx");
    EXPECT_EQ(f[6], "1");
    // Only the stored copy is sealed; the box keeps the readable text behind its mask character.
    EXPECT_EQ(w->txtContrasena->Text().toString(), "secreta");
}

TEST_P(SolicitudVentana, TheFileImportShowsItsCountsAndRefusesAnEmptyPath)
{
    w->RtxtBox1->setText(QString());
    EXPECT_FALSE(w->importar());
    EXPECT_EQ(boxes().prompts(), QStringList{"No ha seleccionado el archivo a importar"});
    boxes().clear();

    const QString f = dir.filePath("manual.xlsx");
    XlsxWriter x(f);
    x.addSheet();
    const QVariantList filas[] = {{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                  {10, "ANA", "02/03/2026", "SAB,DOM", "MAT"},
                                  {20, "EVA", "02/03/2026", "LUN", "TAR"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < filas[r].size(); ++c) x.setCell(r + 1, c + 1, filas[r][c]);
    ASSERT_TRUE(x.save());
    w->RtxtBox1->setText(f);
    ASSERT_TRUE(w->importar());
    EXPECT_EQ(boxes().prompts(), QStringList{"Importación finalizada \r\nregistros agregados = 2"});
    boxes().clear();
    // Importing the same workbook again finds the two rows already there and updates them. A count
    // of zero gets no line in the message.
    ASSERT_TRUE(w->importar());
    EXPECT_EQ(boxes().prompts(), QStringList{"Importación finalizada \r\nregistros actualizados = 2"});
    // The movement carries the user opened in SetUp.
    EXPECT_EQ(cnn().scalar("SELECT Mov_Usuario FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 20").toInt(), 1);
}

TEST_P(SolicitudVentana, TheMailboxRunFillsTheLogAndTheMovementGrid)
{
    const auto corrida = UT_IMPORTARTURNOSTORVEX::procesarCorreos;
    ASSERT_TRUE(corrida);
    // Stands in for the mailbox run, so no mail server is needed. Twelve movements are sent
    // because growth by tens then leaves spare rows to cut.
    UT_IMPORTARTURNOSTORVEX::procesarCorreos = [](bool sinPantalla, SolicitudCorreo::Salida& salida) {
        EXPECT_FALSE(sinPantalla);
        salida.log("1.- Correo enviado por Ana <ana@empresa.mx>");
        for (long e = 1; e <= 12; ++e)
            salida.agregaMovto({e, "EMPLEADO", QDate(2026, 3, 2), "Cambio de Horario", "VESP", "MAT", "SUPER"});
    };
    // Text left from before must be gone afterwards, which shows that a run starts with an empty
    // log.
    w->RtxtLog->setPlainText("de la corrida anterior");
    w->actualizar();
    // Restored before the checks, since a failed ASSERT would leave the test with the replacement
    // still in place.
    UT_IMPORTARTURNOSTORVEX::procesarCorreos = corrida;
    EXPECT_EQ(w->RtxtLog->toPlainText(), "1.- Correo enviado por Ana <ana@empresa.mx>\n");
    ASSERT_EQ(w->nGridMovtos->Rows(), 12); // grown ten at a time, then cut to the rows added
    EXPECT_EQ(w->nGridMovtos->TextMatrix(12, 1).toLongLong(), 12);
    EXPECT_EQ(w->nGridMovtos->TextMatrix(1, 3).toString(), "02/03/2026");
    EXPECT_EQ(w->nGridMovtos->TextMatrix(1, 6).toString(), "MAT");
}

TEST_P(SolicitudVentana, TheShiftSuggestionFollowsThePunches)
{
    cParametrosMotor par = cParametrosMotor::actuales();
    par.TURNO_POR = QStringLiteral("E");
    par.HEXT_CFG = QStringLiteral("S");
    cParametrosMotor::fijar(par);
    // Builds a stored punch, the time followed by a digit 1: 07:50 becomes 7501 and 18:10 becomes
    // 18101.
    const auto punch = [](int hh, int mm) { return (hh * 100 + mm) * 10 + 1; };
    // Employee 10 arrives 07:50 and leaves 18:10 Monday to Sunday; 20 only on weekdays, at 08:55.
    const QDate lunes(2026, 3, 2);
    for (int i = 0; i < 7; ++i) {
        exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) VALUES (?, 10, 1, ?, ?)",
             {lunes.addDays(i), punch(7, 50), punch(18, 10)});
        if (i < 5)
            exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) VALUES (?, 20, 1, ?, ?)",
                 {lunes.addDays(i), punch(8, 55), punch(18, 30)});
    }
    sPrinter p;
    const QList<SolicitudCorreo::SugerenciaHorario> s = SolicitudCorreo::relacionHorarios(p, lunes);
    // Dropped before the first ASSERT, so the changed parameters cannot reach another test.
    cParametrosMotor::olvidar();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].empleado, 10);
    EXPECT_EQ(s[0].turno, 1);
    // Punches on all seven days leave no rest day; employee 20 has none on Saturday and Sunday,
    // hence the SS below.
    EXPECT_EQ(s[0].descanso, "NNNNNNN");
    EXPECT_EQ(s[1].turno, 2); // late for the morning shift, early for the afternoon one
    EXPECT_EQ(s[1].descanso, "NNNNNSS");
    const QString t = pdf(p);
    EXPECT_TRUE(t.contains("Relación de horarios")) << t.toStdString();
    // The slashes of the stored name are printed as spaces.
    EXPECT_TRUE(t.contains(QRegularExpression("10\\s+ZAVALA PEREZ ANA\\s+1\\s+NNNNNNN"))) << t.toStdString();
    // No punches from that date on: nobody to suggest for.
    sPrinter q;
    // Thirty days on is 1 April, after the last punch of 8 March.
    EXPECT_TRUE(SolicitudCorreo::relacionHorarios(q, lunes.addDays(30)).isEmpty());
}

KV_DB_TEST_SUITE(SolicitudVentana);

} // namespace solicitud_ventana_test
