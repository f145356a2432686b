// The mailbox run of the e-mail requests against a private dovecot and an SMTP receiver:
// who may ask, what each subject asks for, the replies read back, and what a failure leaves.
#include "attendance/correo/ListadosCorreo.h"
#include "attendance/correo/ProcesaCorreos.h"
#include "attendance/correo/RespuestasCorreo.h"
#include "attendance/RegistroAttendance.h"
#include "attendance/correo/SolicitudCorreo.h"
#include "attendance/correo/UT_IMPORTARTURNOSTORVEX.h"
#include "common/Dovecot.h"
#include "common/Fixture.h"
#include "common/MiniSmtp.h"
#include "common/TestDb.h"
#include "core/Correo.h"
#include "core/Db.h"
#include "core/RegistroCore.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SchemaFrame.h"
#include "core/Secrets.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "maintenance/MataEnPaso.h"
#include "personnel/RegistroPersonnel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace procesa_correos_test {

namespace kc = kv::correo;
using namespace SolicitudCorreo;

// The server name has to equal the autenticador that configura stores, since a verdict counts only
// under that name. The line ends in CRLF because deposita puts it straight in front of the
// composed message as its first header.
const char* const kAutenticado = "Authentication-Results: mx.kronvale.test; dkim=pass header.d=planta.mx; dmarc=pass header.from=planta.mx\r\n";
// Same receiving server as kAutenticado but with a failed verdict, so a refusal here comes from
// the result and not from the server's name.
const char* const kFalsificado = "Authentication-Results: mx.kronvale.test; spf=fail smtp.mailfrom=planta.mx; dmarc=fail header.from=planta.mx\r\n";
// A verdict the message brought with it, under another name than the company's receiving server.
const char* const kOtroServidor = "Authentication-Results: falso.test; dmarc=pass header.from=planta.mx\r\n";

// The tables and the areas' pieces the mailbox run needs, for the fixture and for a child process.
void registraCorreo() {
    // The core registration is not done here; the child process calls kv::core::registrar itself
    // before it calls this function.
    kv::schema::registerFrame(kv::schema::catalogue());
    kv::Registro r;
    kv::engine::registrar(r);
    kv::personnel::registrar(r);
    kv::attendance::registrar(r);
}

// A mailbox run on the parent's company, mailbox and home folder, killed at the step KV_MATA_PASO:
// run by a child process of the test below (never on its own).
TEST(DISABLED_ProcesaCorreosHija, MuereEnUnPaso) {
    {
        // The inner block ends this Registro before registraCorreo builds its own.
        kv::Registro r;
        kv::core::registrar(r);
    }
    registraCorreo();
    nConnection c;
    // A fatal failure inside a helper returns only from that helper, so without this macro the
    // child would go on with a connection that never opened.
    ASSERT_NO_FATAL_FAILURE(kvtest::abreDestinoHija(c));
    kv::setCompanyConnection(&c);
    kvtest::MsgBoxRecorder boxes;
    // The home folder, IMAP port and certificate come from the environment the parent fills in.
    // The SMTP port is not among them: the child takes it from the mail configuration the parent
    // stored in the company.
    const QString home = qEnvironmentVariable("KV_HIJA_HOME");
    qputenv("KRONVALE_HOME", home.toUtf8());
    Secrets::setKeyFile(QDir(home).filePath("kronvale.key"));
    kc::instalacion().puertoImap = qEnvironmentVariable("KV_HIJA_IMAP").toInt();
    kc::instalacion().caArchivo = qEnvironmentVariable("KV_HIJA_CA");
    kc::instalacion().timeoutMs = 10000;
    // ProcesarCorreos reports each step by name through the callback, and the kill happens inside
    // that call. Whatever the run had done up to that step is therefore exactly what the parent
    // finds.
    const auto mata = kvtest::mataEnPaso();
    Salida salida;
    ProcesaCorreos::ProcesarCorreos(true, salida, [&](const QString& paso) { mata(paso); });
    // Reached only when no step killed the process. The connection is a local variable, so the
    // global pointer to it must be cleared before it goes out of scope.
    kv::setCompanyConnection(nullptr);
}

// Each test gets its own dovecot, SMTP receiver, home folder and seeded company. The usual path
// is: deposita puts a message in the mailbox, ProcesarCorreos works on it, and then respuestas
// reads what was mailed, noLeidos what stayed unread, and valor or filas what was stored. Salida
// holds the log of the latest run.
class ProcesaCorreosDb : public kvtest::DbTest {
protected:
    // Holds the key file and the workbooks that libro writes. QTemporaryDir deletes the folder
    // with the fixture, so no path in it outlives the test.
    QTemporaryDir home;
    QByteArray homeAnterior;
    std::unique_ptr<kvtest::Dovecot> imap;
    std::unique_ptr<kvtest::MiniSmtp> smtp;
    // kc::instalacion() is shared by the whole process. SetUp overwrites its ports, certificate,
    // timeout and test address, so the former values are kept here for TearDown.
    kc::Instalacion instalacionAnterior;
    Salida salida;

    void registerSchema() override {
        kvtest::DbTest::registerSchema();
        registraCorreo();
    }
    void SetUp() override {
        // The skip comes before the base SetUp, yet gtest still calls TearDown after a skipped
        // SetUp, so TearDown has to cope with imap and smtp being null.
        if (kvtest::Dovecot::binario().isEmpty())
            GTEST_SKIP() << "dovecot no está instalado (tools/deps.sh lo instala)";
        kvtest::DbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function. Without this check the code
        // below would go on to use a database that was not set up.
        if (IsSkipped())
            return;
        homeAnterior = qgetenv("KRONVALE_HOME");
        qputenv("KRONVALE_HOME", home.path().toUtf8());
        Secrets::setKeyFile(home.filePath("kronvale.key"));
        imap = kvtest::Dovecot::arrancar();
        ASSERT_TRUE(imap->ok()) << imap->error().toStdString();
        // The receiver takes the mailbox's own user and password, because the mail configuration
        // has a single pair that serves both for reading the mailbox and for sending the answers.
        smtp = std::make_unique<kvtest::MiniSmtp>(imap->usuario(), imap->contrasena());
        instalacionAnterior = kc::instalacion();
        kc::instalacion().puertoImap = imap->puerto();
        kc::instalacion().puertoImapSsl = imap->puertoSsl();
        kc::instalacion().caArchivo = imap->certificado();
        kc::instalacion().timeoutMs = 10000;
        kc::instalacion().destinatarioPruebas = QStringLiteral("pruebas@kronvale.test");
        // Must come after both servers are up: configura reads the user and password from imap and
        // the port from smtp.
        configura(QString(), 0);

        kvtest::usuariosConDerechos(cnn()); // users 1, 3 and 5
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (1, 'Matutino')");
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (2, 'Vespertino')");
        // Ties the short codes used in workbooks and listings to the shift keys: MAT is shift 1
        // and VESP is shift 2, so a listing shows "VESP - Vespertino". VES is not in the list, and
        // a later test relies on that to get a row refused.
        RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("MAT,1,NNNNNSS|VESP,2"));
        // 9 is listed but is no user of the system.
        RutinasAsistencia::RegisterPutMEMO(QStringLiteral("SUPLIST"),
                                           QStringLiteral("3,S,super@planta.mx|5,C,captura@planta.mx|9,F,fantasma@planta.mx"));
        // The three employees differ in what the listings depend on. 10 answers to user 3, 20
        // answers to user 5 and has variable rest days, and 30 has supervisor 0, meaning none. The
        // list for user 3 therefore holds only 10, while the complete one holds all three.
        empleado(10, "ZAVALA/PEREZ/ANA", 2, 3, false);
        empleado(20, "BRAVO/LUNA/EVA", 2, 5, true);
        empleado(30, "SOTO/GIL/LUIS", 1, 0, false);
        // 20's programming: one row captured yesterday (taken), one captured after today (not).
        exec("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Usuario, Mov_Fecha, MOV_TURNOS) "
             "VALUES (20, ?, 'SNNNNNN', 1, ?, '1')",
             {QDate(2026, 1, 5), QDate::currentDate().addDays(-1)});
        // Its rest day and shift differ from those of the row in force, so a listing that took
        // this later capture would show Domingo and Vespertino for 20 instead of Lunes and
        // Matutino.
        exec("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Usuario, Mov_Fecha, MOV_TURNOS) "
             "VALUES (20, ?, 'NNNNNNS', 1, ?, '2')",
             {QDate(2026, 2, 2), QDate::currentDate().addDays(3)});
    }
    void TearDown() override {
        // The installed generators outlive a test. The one in the listing test captures a local
        // variable by reference, so leaving it installed would let a later run call into a dead
        // stack frame.
        ListadosCorreo::instalarListadoAsistencia({});
        ListadosCorreo::instalarListadoPrenomina({});
        // When SetUp skipped, imap is null and instalacionAnterior was never filled; copying it
        // back would then replace the real settings with default ones.
        if (imap)
            kc::instalacion() = instalacionAnterior;
        smtp.reset();
        imap.reset();
        // The key file lived in the temporary home, which goes away with this fixture.
        Secrets::setKeyFile(QString());
        if (!homeAnterior.isEmpty())
            qputenv("KRONVALE_HOME", homeAnterior);
        kvtest::DbTest::TearDown();
    }
    void exec(const char* sql, const QVariantList& v = {}) {
        // Zero affected rows is accepted, because the cleaning DELETEs of the kill test may match
        // nothing; only a negative result is an error. The assertion leaves just this helper, so a
        // failed statement marks the test as failed but the test body goes on.
        ASSERT_GE(cnn().execute(QString::fromUtf8(sql), v), 0) << sql << " " << cnn().lastError().description.toStdString();
    }
    QVariant valor(const char* sql, const QVariantList& v = {}) {
        nRecordset rs = cnn().open(QString::fromUtf8(sql), v);
        // No row gives an invalid QVariant, which is different from a stored null or zero. The
        // kill test uses isValid() on it to tell whether the row exists.
        return rs.eof() ? QVariant() : rs.value(0);
    }
    void empleado(long n, const char* nombre, long turno, long sup, bool variable) {
        // Every employee is created active and with 'NNNNNNS' as the fixed rest days. The seven
        // letters run from Monday to Sunday, so this is the "Domingo" the listings show for 10 and
        // 30.
        exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NTURNO, NDIASDESC, NTURNOEMPLEADO, NDESCVARIABLE, NSUP1) "
             "VALUES (?, ?, 1, ?, 'NNNNNNS', ?, ?, ?)",
             {qlonglong(n), nombre, qlonglong(turno), false, variable, qlonglong(sup)});
    }
    // Stores the mail configuration the next run will read. It has to be called again whenever
    // smtp is replaced, because each receiver may listen on another port. An empty contrasena
    // means the mailbox's real password; a test passes another one to get its login refused.
    void configura(const QString& copias, int pruebas, const QString& contrasena = QString()) {
        ConfCorreo c;
        // The run has to connect in spite of the blanks around the address.
        c.servidor = QStringLiteral(" 127.0.0.1 ");
        c.usaSsl = 0; // the mailbox still goes over STARTTLS, which dovecot offers
        c.usuario = imap->usuario();
        c.puerto = smtp->puerto();
        c.contrasena = contrasena.isEmpty() ? imap->contrasena() : contrasena;
        c.copias = copias;
        c.modoPruebas = pruebas;
        // Only an Authentication-Results header under this name counts. kAutenticado and
        // kFalsificado carry it, kOtroServidor does not.
        c.autenticador = QStringLiteral("mx.kronvale.test");
        QString error;
        ASSERT_TRUE(guardarConfCorreo(c, &error)) << error.toStdString();
    }
    // Writes the rows to an .xlsx in the home folder and returns its path. List positions start at
    // 0 and cells at 1, so with the headings in filas[0] the first data row is sheet row 2, and
    // the log's "Línea 4" is filas[3].
    QString libro(const QString& nombre, const QList<QVariantList>& filas) {
        const QString f = home.filePath(nombre);
        XlsxWriter w(f);
        w.addSheet();
        for (int r = 0; r < filas.size(); ++r)
            for (int c = 0; c < filas[r].size(); ++c)
                w.setCell(r + 1, c + 1, filas[r][c]);
        EXPECT_TRUE(w.save()) << w.error().toStdString();
        return f;
    }
    // A message as the receiving server stores it, its verdict on top.
    void deposita(const QString& de, const QString& asunto, const char* autenticacion = kAutenticado,
                  const QStringList& adjuntos = {}) {
        // The message goes straight into the mailbox and not through the SMTP receiver, so
        // smtp->recibidos() holds nothing but what the run itself sent.
        kc::Envio e;
        e.remitente = de;
        e.nombreRemitente = QStringLiteral("Remitente");
        e.para = {imap->usuario()};
        e.asunto = asunto;
        e.html = QStringLiteral("<p>solicitud</p>");
        e.adjuntos = adjuntos;
        // The verdict must come first to look like a header the receiving server added. An empty
        // autenticacion leaves the message with no verdict at all.
        imap->depositar(QByteArray(autenticacion) + kc::componer(e));
    }
    int noLeidos() {
        // Opens a session of its own, so it counts what the server really kept after the run. It
        // logs in with the mailbox's real password and not the stored one, which lets it work even
        // when a test has stored a wrong password.
        kc::Imap i({"127.0.0.1", 0, false, imap->usuario(), imap->contrasena()});
        EXPECT_TRUE(i.conectar() && i.seleccionar("Inbox")) << i.ultimoError().toStdString();
        const auto u = i.buscarNoLeidos();
        // A failed search gives -1, so it can never pass for an expected count, zero included.
        return u ? int(u->size()) : -1;
    }
    // The recipients are those the SMTP receiver recorded for the delivery, while m is the message
    // as parsed from its data; a test can thus check who really got the mail, copies included.
    struct Respuesta {
        QStringList para;
        kc::Mensaje m;
    };
    // Returns the answers in the order they arrived, counted over the life of the current smtp
    // object; a test that creates a new MiniSmtp starts again from none. A message that cannot be
    // parsed fails the test but still takes its place as an empty Mensaje, so the positions of the
    // others do not shift.
    QList<Respuesta> respuestas() {
        QList<Respuesta> r;
        for (const auto& x : smtp->recibidos()) {
            const auto m = kc::analizar(x.datos);
            EXPECT_TRUE(m);
            r.append({x.para, m.value_or(kc::Mensaje{})});
        }
        return r;
    }
    long filas(const char* sql, const QVariantList& v = {}) { return valor(sql, v).toLongLong(); }
};

TEST_P(ProcesaCorreosDb, WorkbookRequestImportedAndAnsweredWithItsWorkbook) {
    // The date is read day first, so 02/03/2026 is 2 March 2026, a Monday. LUN turns into
    // 'SNNNNNN', with the S in Monday's place.
    const QString f = libro(QStringLiteral("cambios.xlsx"), {{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                                            {10, "ANA", "02/03/2026", "LUN", "VESP"}});
    // The subject contains LISTA COMPLETA, yet the message brings a workbook, so it has to be
    // imported and not answered with a listing.
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Cambios LISTA COMPLETA"), kAutenticado, {f});
    const ProcesaCorreos::ResumenCorreos r = ProcesaCorreos::ProcesarCorreos(true, salida);
    ASSERT_TRUE(r.conectado) << r.error.toStdString();
    EXPECT_EQ(r.mensajes, 1);
    EXPECT_EQ(r.fallidos, 0);
    EXPECT_EQ(valor("SELECT Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10 AND Mov_FIni = ?", {QDate(2026, 3, 2)}).toString(),
              "SNNNNNN");
    EXPECT_EQ(valor("SELECT Mov_Usuario FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10").toLongLong(), 3);
    EXPECT_EQ(salida.renglones().value(0), QStringLiteral("1.- 'cambios.xlsx' enviado por Remitente <super@planta.mx>"));

    const auto rs = respuestas();
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs[0].para, QStringList{"super@planta.mx"});
    EXPECT_EQ(rs[0].m.asunto, QStringLiteral("Respuesta automática sistema de Asistencia"));
    EXPECT_EQ(rs[0].m.remitente, QStringLiteral("TORVEX - Control de asistencia <%1>").arg(imap->usuario()));
    // The single data row was applied, hence 1 updated and 0 observations.
    EXPECT_EQ(rs[0].m.html, RespuestasCorreo::cuerpoRespuesta(1, 0));
    ASSERT_EQ(rs[0].m.adjuntos.size(), 1);
    EXPECT_EQ(rs[0].m.adjuntos[0].nombre, QStringLiteral("cambios.xlsx"));
    // The attachment is written out because XlsxReader opens a workbook by its file name.
    QTemporaryDir t;
    QFile out(t.filePath("r.xlsx"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(rs[0].m.adjuntos[0].datos);
    out.close();
    XlsxReader x(out.fileName());
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_FALSE(x.text(2, 6).isEmpty()); // the result text came back in the result column
    EXPECT_EQ(noLeidos(), 0);
}

TEST_P(ProcesaCorreosDb, AnXlsRequestIsAnsweredWithAnXlsxAndTheMailSaysWhatItKeeps) {
    QTemporaryDir t;
    const QString f = t.filePath("solicitud.xls");
    // Copied so that the attachment travels as solicitud.xls; the reply must then carry the same
    // base name with the .xlsx ending.
    ASSERT_TRUE(QFile::copy(kvtest::fixturePath("solicitud_horarios.xls"), f));
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Cambios"), kAutenticado, {f});
    const ProcesaCorreos::ResumenCorreos r = ProcesaCorreos::ProcesarCorreos(true, salida);
    ASSERT_TRUE(r.conectado) << r.error.toStdString();
    const auto rs = respuestas();
    ASSERT_EQ(rs.size(), 1);
    // The first 200 characters end inside the opening sentence, well before the counts, so this
    // check holds whatever number of rows the sample workbook updates.
    EXPECT_TRUE(rs[0].m.html.startsWith(RespuestasCorreo::cuerpoRespuesta(0, 0).left(200)));
    EXPECT_TRUE(rs[0].m.html.contains("NOTA: Su archivo .xls se devuelve como libro .xlsx del mismo nombre."));
    ASSERT_EQ(rs[0].m.adjuntos.size(), 1);
    EXPECT_EQ(rs[0].m.adjuntos[0].nombre, QStringLiteral("solicitud.xlsx"));
}

// Only a listed supervisor who is a user, with a message the receiving server vouched for, is
// obeyed; anyone else gets the refusal and nothing is imported or listed.
TEST_P(ProcesaCorreosDb, ForgedOrUnlistedSendersAreRefused) {
    const QString f = libro(QStringLiteral("cambios.xlsx"), {{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                                            {10, "ANA", "02/03/2026", "LUN", "VESP"}});
    // The copy address plays two parts in a refusal: it receives a copy, and the body names it as
    // the place to write to.
    configura(QStringLiteral("rh@planta.mx"), 0);
    const struct {
        const char* de;
        const char* autenticacion;
        bool conArchivo;
    } casos[] = {
        {"super@planta.mx", kFalsificado, true},         // a listed address, but forged
        {"super@planta.mx", "", false},                   // no verdict at all
        {"super@planta.mx", kOtroServidor, false},        // a verdict another server wrote
        {"fantasma@planta.mx", kAutenticado, false},     // listed, not a user
        {"intruso@planta.mx", kAutenticado, true},       // not listed
    };
    // The messages are deposited in the order of casos, and the replies are expected in that same
    // order, which lets the loop below use one index for both.
    for (const auto& c : casos)
        deposita(QString::fromUtf8(c.de), QStringLiteral("LISTA"), c.autenticacion, c.conArchivo ? QStringList{f} : QStringList{});
    const auto r = ProcesaCorreos::ProcesarCorreos(true, salida);
    EXPECT_EQ(r.mensajes, 5);
    // The fixture seeds no movement for employee 10, so a single row here would mean that one of
    // the two refused workbooks was imported.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10"), 0);
    const auto rs = respuestas();
    ASSERT_EQ(rs.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QString de = QString::fromUtf8(casos[i].de);
        EXPECT_EQ(rs[i].para, (QStringList{de, "rh@planta.mx"}));
        // A message without a file passes an empty name, and the body then says 'No se adjunto
        // archivo' in place of the file's name.
        EXPECT_EQ(rs[i].m.html, RespuestasCorreo::cuerpoRechazo(de, "rh@planta.mx", casos[i].conArchivo ? "cambios.xlsx" : ""));
        EXPECT_EQ(rs[i].m.adjuntos.size(), casos[i].conArchivo ? 1 : 0); // the file goes back, no listing
    }
    EXPECT_TRUE(rs[1].m.html.contains("'No se adjunto archivo' "));
    EXPECT_TRUE(salida.renglones().contains(
        QStringLiteral("       Revisar --> El usuario intruso@planta.mx no esta dentro de la lista de supervisores autorizados")));
    // Refused senders who sent a file are read again next time.
    EXPECT_EQ(noLeidos(), 2);
}

TEST_P(ProcesaCorreosDb, ListingSubjectsAndTheirReplies) {
    QList<QVariantList> llamadas;
    // Stands in for the pre-payroll report: it notes the arguments and writes a tiny file at the
    // path it is given, which the run then attaches. No generator is installed for the attendance
    // listing, so the third message shows what happens when one is lacking.
    ListadosCorreo::instalarListadoPrenomina([&](long sup, const QDate& d, const QDate& h, const QString& pdf, QString&) {
        llamadas.append({qlonglong(sup), d, h});
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 prenomina") > 0;
    });
    // The subjects vary in upper and lower case and in outer blanks, and must still be recognised.
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral(" lista "));
    deposita(QStringLiteral("captura@planta.mx"), QStringLiteral("Lista completa"));
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Asistencia 01/03/2026 15/03/2026"));
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("PRENOMINA 01/03/2026 15/03/2026"));
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Hola"));
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("tiempo extra 01/03/2026 15/03/2026"));
    const auto r = ProcesaCorreos::ProcesarCorreos(true, salida);
    // Neither a listing without a generator nor a message with nothing to process counts as a
    // failure; they only get a line in the log.
    EXPECT_EQ(r.fallidos, 0);
    EXPECT_EQ(llamadas, (QList<QVariantList>{{3LL, QDate(2026, 3, 1), QDate(2026, 3, 15)}}));
    const QString de = QStringLiteral("Remitente <super@planta.mx>");
    EXPECT_EQ(salida.renglones(),
              (QStringList{"1.- Correo enviado por " + de + ", se envió listado solicitado.",
                           "2.- Correo enviado por Remitente <captura@planta.mx>, se envió listado solicitado.",
                           "3.- Correo enviado por " + de + ", no se generó el listado de ASISTENCIA: "
                               "No hay un generador instalado para el listado ReporteAsistencia.pdf",
                           "4.- Correo enviado por " + de + ", se envió listado de PRENO solicitado.",
                           "5.- Correo enviado por " + de, "       Revisar --> El correo no tiene archivos para procesar",
                           "6.- Correo enviado por " + de + ", se envió listado de TIEMPO EXTRA solicitado."}));
    const auto rs = respuestas();
    // Six messages give four answers, because the third (no generator) and the fifth (no file) are
    // not answered. So rs[0] and rs[1] answer the first two messages, rs[2] the pre-payroll
    // request and rs[3] the overtime one.
    ASSERT_EQ(rs.size(), 4);
    EXPECT_EQ(rs[3].m.html, RespuestasCorreo::cuerpoListado(RespuestasCorreo::Listado::TiempoExtra));
    ASSERT_EQ(rs[3].m.adjuntos.size(), 2);
    EXPECT_EQ(rs[3].m.adjuntos[0].nombre + "," + rs[3].m.adjuntos[1].nombre, "ReporteTiempoExtra.pdf,ListadotTE.xlsx");
    EXPECT_TRUE(rs[3].m.adjuntos[0].datos.startsWith("%PDF"));
    // Overtime and pre-payroll requests are read again by the next run, as the listing asks.
    EXPECT_EQ(noLeidos(), 2);
    EXPECT_EQ(rs[0].m.html, RespuestasCorreo::cuerpoListado(RespuestasCorreo::Listado::Empleados));
    EXPECT_EQ(rs[2].m.html, RespuestasCorreo::cuerpoListado(RespuestasCorreo::Listado::Prenomina));
    ASSERT_EQ(rs[2].m.adjuntos.size(), 1);
    EXPECT_EQ(rs[2].m.adjuntos[0].nombre, "ReportePrenomina.pdf");

    // The supervisor's list holds his employees; the complete one every active employee.
    const struct {
        int respuesta;
        QList<QStringList> filas;
    } listas[] = {
        {0, {{"10", "ZAVALA/PEREZ/ANA", "VESP - Vespertino", "Domingo", "", "SUPER"}}},
        // 20 follows the programming captured yesterday; the later capture is not yet in force.
        {1,
         {{"10", "ZAVALA/PEREZ/ANA", "VESP - Vespertino", "Domingo", "", "SUPER"},
          {"20", "BRAVO/LUNA/EVA", "MAT - Matutino", "Lunes", QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"), "CAPTURA"},
          {"30", "SOTO/GIL/LUIS", "MAT - Matutino", "Domingo", "", ""}}},
    };
    for (const auto& l : listas) {
        ASSERT_EQ(rs[l.respuesta].m.adjuntos.size(), 1);
        EXPECT_EQ(rs[l.respuesta].m.adjuntos[0].nombre, "listado.xlsx");
        QTemporaryDir t;
        QFile out(t.filePath("l.xlsx"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(rs[l.respuesta].m.adjuntos[0].datos);
        out.close();
        XlsxReader x(out.fileName());
        ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
        // Checks three headings at once by joining columns 1, 5 and 8: "EMPLEADO", "A PARTIR DE"
        // and "SUPERVISOR 3". The rows below are compared only in their first six columns.
        EXPECT_EQ(x.text(1, 1) + x.text(1, 5) + x.text(1, 8), "EMPLEADOA PARTIR DESUPERVISOR 3");
        QList<QStringList> leidas;
        for (int f = 2; f <= x.lastRow(); ++f)
            leidas.append({x.text(f, 1), x.text(f, 2), x.text(f, 3), x.text(f, 4), x.text(f, 5), x.text(f, 6)});
        // The order of the rows is not part of what is checked, so they are sorted by their text
        // before the comparison.
        std::sort(leidas.begin(), leidas.end());
        EXPECT_EQ(leidas, l.filas);
    }
}

// A message that cannot be handled is left unread and reported, and the run goes on; a reply
// that cannot be sent is logged as not sent, without a box in a run nobody watches.
TEST_P(ProcesaCorreosDb, FailuresLeaveTheMessageUnreadAndTheRunGoesOn) {
    // This message fails while its subject is being read, before any answer is attempted; the next
    // one is handled well and fails only when its answer is sent. The two end up in different
    // counters.
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("ASISTENCIA 99/99/2026 15/03/2026"));
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("LISTA"));
    smtp->rechazar = true;
    const auto r = ProcesaCorreos::ProcesarCorreos(true, salida);
    EXPECT_EQ(r.mensajes, 2);
    // Only the bad date counts as failed. The listing whose answer was refused is counted in
    // sinRespuesta instead.
    EXPECT_EQ(r.fallidos, 1);
    ASSERT_EQ(salida.renglones().size(), 2);
    EXPECT_EQ(salida.renglones()[0], "1.- Revisar --> Fecha no válida en el asunto: '99/99/2026'");
    EXPECT_TRUE(salida.renglones()[1].startsWith("2.- Correo enviado por Remitente <super@planta.mx>, no se envió el listado solicitado: "))
        << salida.renglones()[1].toStdString();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('\n').toStdString();
    EXPECT_EQ(r.sinRespuesta, 1);
    EXPECT_EQ(noLeidos(), 2); // the listing whose answer did not go is asked again

    // Watched: the message that still fails shows the reporter's box; the run closes with its message.
    smtp->rechazar = false;
    // The mailbox now holds three unread messages: the bad date, the listing left from the first
    // run and this one. The run answers the two listings and leaves the bad date, hence two
    // messages received and one unread at the end.
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("LISTA"));
    boxes().clear();
    ProcesaCorreos::ProcesarCorreos(false, salida);
    // Only the last box is compared, since the message with the bad date brings up a box of its
    // own before it.
    EXPECT_EQ(boxes().prompts().last(), "Proceso terminado");
    EXPECT_EQ(smtp->recibidos().size(), 2);
    EXPECT_EQ(noLeidos(), 1);
}

// A request is done only once its answer is sent: a run that cannot send leaves it unread with its
// rows stored, and the next run sends the answer made then, storing nothing again. A row naming a
// shift code that is not in the list is refused as the log says, not marked "Procesado".
TEST_P(ProcesaCorreosDb, AnUnsentAnswerIsSentByTheNextRunWithoutStoringTheRowsAgain) {
    // One row of each kind: 10 is complete, 20 names a shift code that is not in IMPTLIST, and 30
    // gives its rest days as full names and no shift. The first and the last are stored, the
    // middle one is refused.
    const QString f = libro(QStringLiteral("cambios.xlsx"), {{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                                            {10, "ANA", "02/03/2026", "LUN", "VESP"},
                                                            {20, "EVA", "02/03/2026", "SAB,DOM", "VES"},
                                                            {30, "LUIS", "02/03/2026", "Sabado,Domingo", ""}});
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Cambios"), kAutenticado, {f});
    smtp.reset(); // nothing listens where the answers go
    const QDate d(2026, 3, 2);
    const long antes = filas("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]");
    auto r = ProcesaCorreos::ProcesarCorreos(false, salida);
    ASSERT_TRUE(r.conectado) << r.error.toStdString();
    // The import itself succeeded, so the message is not a failure; it is only counted as left
    // without an answer.
    EXPECT_EQ(r.fallidos, 0);
    EXPECT_EQ(r.sinRespuesta, 1);
    EXPECT_EQ(noLeidos(), 1);
    EXPECT_EQ(valor("SELECT Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10 AND Mov_FIni = ?", {d}).toString(), "SNNNNNN");
    EXPECT_EQ(valor("SELECT Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 30 AND Mov_FIni = ?", {d}).toString(), "NNNNNSS");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 20 AND Mov_FIni = ?", {d}), 0);
    // Three data rows add two movements, because the refused row of 20 stores nothing.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]"), antes + 2);
    // One box, the closing one; what the run found is in its log.
    ASSERT_EQ(boxes().prompts().size(), 1) << boxes().prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes().prompts()[0].startsWith("Proceso terminado\r\n1 correo no se pudo responder")) << boxes().prompts()[0].toStdString();
    const QStringList log1 = salida.renglones();
    EXPECT_TRUE(log1.contains("       Revisar--> Línea 4, sin horario: solo se cambiaron los días de descanso.")) << log1.join('\n').toStdString();
    EXPECT_TRUE(log1.filter("Revisar --> No se envió la respuesta").size() == 1) << log1.join('\n').toStdString();
    // One entry for each data row, the refused one included. The next run, which only sends the
    // kept answer, leaves the list empty.
    EXPECT_EQ(salida.movtos().size(), 3);

    // Meanwhile 10's row is corrected by hand: the next run must not write it again.
    exec("UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Dia = 'NNNNNNS' WHERE Mov_EmpCve = 10 AND Mov_FIni = ?", {d});
    // The new receiver has its own port, so the configuration must be stored again before the run
    // can reach it. Its list of received messages also starts empty, which the counts below rely
    // on.
    smtp = std::make_unique<kvtest::MiniSmtp>(imap->usuario(), imap->contrasena());
    configura(QString(), 0);
    boxes().clear();
    r = ProcesaCorreos::ProcesarCorreos(true, salida);
    // The message is still unread, so it is met again and counted, although its rows are not
    // imported a second time.
    EXPECT_EQ(r.mensajes, 1);
    EXPECT_EQ(r.sinRespuesta, 0);
    EXPECT_EQ(noLeidos(), 0);
    // The hand-made value is still there; importing the workbook again would have put back
    // 'SNNNNNN'.
    EXPECT_EQ(valor("SELECT Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10 AND Mov_FIni = ?", {d}).toString(), "NNNNNNS");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]"), antes + 2);
    EXPECT_TRUE(salida.movtos().isEmpty());
    EXPECT_TRUE(boxes().prompts().isEmpty());

    const auto rs = respuestas();
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs[0].para, QStringList{"super@planta.mx"});
    // The counts are those of the first run, 2 updated (10 and 30) and 1 observation (20),
    // although this run stored nothing.
    EXPECT_EQ(rs[0].m.html, RespuestasCorreo::cuerpoRespuesta(2, 1));
    ASSERT_EQ(rs[0].m.adjuntos.size(), 1);
    QTemporaryDir t;
    QFile out(t.filePath("r.xlsx"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(rs[0].m.adjuntos[0].datos);
    out.close();
    XlsxReader x(out.fileName());
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_EQ(x.text(1, 6), "Resultado");
    EXPECT_EQ(x.text(2, 6), "Procesado");
    EXPECT_EQ(x.text(3, 6), QString::fromUtf8("Error, el horario VES no está registrado"));
    EXPECT_EQ(x.text(4, 6), "Procesado");

    // Answered: a third run finds nothing to do.
    r = ProcesaCorreos::ProcesarCorreos(true, salida);
    EXPECT_EQ(r.mensajes, 0);
    EXPECT_EQ(smtp->recibidos().size(), 1);
}

// An answer an earlier version kept without whom it goes to (its run died after the import and the
// message was left read) goes to the sender of the message it came in, found in the mailbox; one
// whose message is no longer there is named in the log and the closing box at every run, never
// passed over without a line.
TEST_P(ProcesaCorreosDb, AnAnswerAnEarlierVersionKeptWithoutItsRecipientIsSentOrNamed) {
    const QString f = libro(QStringLiteral("cambios.xlsx"), {{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                                            {10, "ANA", "02/03/2026", "LUN", "VESP"}});
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Cambios"), kAutenticado, {f});
    // The kept answer is found by a hash of the message, so the test needs the exact bytes the
    // mailbox returns and not the ones it deposited.
    QByteArray crudo;
    {
        kc::Imap i({"127.0.0.1", 0, false, imap->usuario(), imap->contrasena()});
        ASSERT_TRUE(i.conectar() && i.seleccionar("Inbox")) << i.ultimoError().toStdString();
        const auto uids = i.buscarNoLeidos();
        ASSERT_TRUE(uids && uids->size() == 1);
        const auto m = i.traer(uids->first());
        ASSERT_TRUE(m);
        crudo = *m;
        // Once marked as read, the message no longer shows up in the search for unread ones; the
        // run can only reach it by way of the stored answer.
        ASSERT_TRUE(i.marcarLeido(uids->first(), true));
    }
    // The key is "RESPUESTA " followed by the first 32 hexadecimal digits, that is 16 of the 32
    // bytes, of the SHA-256 of the raw message.
    const auto clave = [](const QByteArray& b) {
        return QStringLiteral("RESPUESTA ") + QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().left(32));
    };
    // The records as the earlier version wrote them: the answer's workbook and counts, no recipient.
    const QString respuesta = libro(QStringLiteral("respuesta.xlsx"), {{"EMPLEADO", "Resultado"}, {10, "Procesado"}});
    // %1 is the name of the file that was asked about and %2 the path of the answer's workbook. No
    // field says whom it goes to, which is the point of the test.
    const QString antes = QStringLiteral("{\"%1\":{\"libro\":\"%2\",\"actualizados\":1,\"observaciones\":0,\"xls\":false,\"problemas\":[]}}");
    exec("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES (?, ?)", {clave(crudo), antes.arg("cambios.xlsx", respuesta)});
    // No message in the mailbox has the hash of these bytes, so this record stands for an answer
    // whose message is gone.
    exec("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES (?, ?)", {clave(QByteArray("borrado")), antes.arg("viejo.xlsx", respuesta)});

    auto r = ProcesaCorreos::ProcesarCorreos(false, salida);
    ASSERT_TRUE(r.conectado) << r.error.toStdString();
    // A pending answer is sent without its message being counted, since the message was already
    // read.
    EXPECT_EQ(r.mensajes, 0);
    EXPECT_EQ(r.sinRespuesta, 0);
    EXPECT_EQ(r.sinDestinatario, 1) << salida.renglones().join('\n').toStdString();
    const auto rs = respuestas();
    ASSERT_EQ(rs.size(), 1);
    // The record has no recipient, so this address can only have come from the message found in
    // the mailbox.
    EXPECT_EQ(rs[0].para, QStringList{"super@planta.mx"});
    EXPECT_EQ(rs[0].m.html, RespuestasCorreo::cuerpoRespuesta(1, 0));
    ASSERT_EQ(rs[0].m.adjuntos.size(), 1);
    const QStringList nombrada{"Respuesta pendiente de 'viejo.xlsx'",
                               "       Revisar --> No se envió: una versión anterior la guardó sin su destinatario y su mensaje ya "
                               "no está en el buzón."};
    const QStringList log1 = salida.renglones();
    EXPECT_TRUE(log1.contains("Respuesta pendiente de 'cambios.xlsx' para super@planta.mx")) << log1.join('\n').toStdString();
    EXPECT_TRUE(log1.contains("       Se envió la respuesta pendiente.")) << log1.join('\n').toStdString();
    for (const QString& l : nombrada) EXPECT_TRUE(log1.contains(l)) << l.toStdString() << "\n" << log1.join('\n').toStdString();
    EXPECT_EQ(boxes().prompts(), QStringList{"Proceso terminado\r\n1 respuesta pendiente de una versión anterior no se envió: no se sabe "
                                             "a quién va. Revise la bitácora."});

    // The next run sends nothing twice and names the lost one again.
    r = ProcesaCorreos::ProcesarCorreos(true, salida);
    EXPECT_EQ(r.sinDestinatario, 1);
    // The receiver is the same for both runs, so a total of one shows that the second run sent
    // nothing.
    EXPECT_EQ(smtp->recibidos().size(), 1);
    const QStringList log2 = salida.renglones();
    for (const QString& l : nombrada) EXPECT_TRUE(log2.contains(l)) << l.toStdString() << "\n" << log2.join('\n').toStdString();
}

// A run killed (SIGKILL) at each of its steps while it holds a request, then a run to its end: the
// request is imported once and answered once, also when the mailbox's reader opened the message
// meanwhile. A row the kill left stored and a clerk then corrected is not written again. Killed
// between the answer's going out and its record, the answer goes again: nothing tells the two apart.
TEST_P(ProcesaCorreosDb, ARunKilledAtAnyStepImportsAndAnswersTheRequestOnce) {
    const bool pg = GetParam() == kvtest::Engine::Postgres;
    // This is how the child is told which company to open: by schema name on Postgres, by database
    // name on the other engine.
    const QString destino = pg ? cnn().scalar("SELECT current_schema()").toString() : cnn().databaseName();
    const QString f = libro(QStringLiteral("cambios.xlsx"), {{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                                            {10, "ANA", "02/03/2026", "LUN", "VESP"}});
    const QDate d(2026, 3, 2);
    const struct {
        // Name of the step at which the child is killed, as ProcesarCorreos reports it to its
        // callback.
        const char* paso;
        bool leidoEntretanto; // the mailbox's reader opens the message before the next run
        bool guardado;        // the kill left the rows stored
        // Answers received over the killed run and the next one together, since both send to the
        // same receiver.
        int respuestas;
    } casos[] = {
        {"mensaje", false, false, 1},    {"importacion", false, false, 1}, {"pendiente", false, false, 1},
        {"respuesta", false, true, 1},   {"respuesta", true, true, 1},     {"enviada", false, true, 2},
        {"enviada", true, true, 2},      {"leido", false, true, 1},        {"leido", true, true, 1},
        {"terminar", false, true, 1},    {"pendientes", false, true, 1},
    };
    QTemporaryDir marcas;
    for (const auto& c : casos) {
        // Adds the step's name to every failure in this pass, without which the cases could not be
        // told apart.
        SCOPED_TRACE(std::string(c.paso) + (c.leidoEntretanto ? " (leído entretanto)" : ""));
        // Each case starts clean: no movement of 10, no kept answer from the case before, and a
        // new receiver whose count starts at zero. A leftover record or message would change the
        // counts of the next case.
        exec("DELETE FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10");
        exec("DELETE FROM [Registros MEMO] WHERE CLAVE LIKE 'RESPUESTA %'");
        smtp = std::make_unique<kvtest::MiniSmtp>(imap->usuario(), imap->contrasena());
        configura(QString(), 0);
        deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Cambios"), kAutenticado, {f});
        QMap<QString, QString> entorno{{"KV_HIJA_DESTINO", destino},
                                       {"KV_HIJA_HOME", home.path()},
                                       {"KV_HIJA_IMAP", QString::number(imap->puerto())},
                                       {"KV_HIJA_CA", imap->certificado()}};
        if (pg)
            entorno.insert("KV_HIJA_PG", "1");
        QString hija;
        ASSERT_TRUE(kvtest::correYMataEn("DISABLED_ProcesaCorreosHija.MuereEnUnPaso", c.paso, marcas.filePath("marca"), entorno, &hija))
            << hija.toStdString();
        const char* const fila = "SELECT Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10 AND Mov_FIni = ?";
        // Checks what the kill left before anything else touches it. A valid value means the row
        // is there.
        ASSERT_EQ(valor(fila, {d}).isValid(), c.guardado);
        // Puts in a value the workbook would never give, so a second import would be noticed as
        // 'SNNNNNN'.
        if (c.guardado)
            exec("UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Dia = 'NNNNNNS' WHERE Mov_EmpCve = 10");
        // A message marked as read is no longer found by the search for unread ones, so the next
        // run has to go by the answer it kept. These cases are listed only for steps where the
        // rows are already stored.
        if (c.leidoEntretanto) {
            kc::Imap lector({"127.0.0.1", 0, false, imap->usuario(), imap->contrasena()});
            ASSERT_TRUE(lector.conectar() && lector.seleccionar("Inbox"));
            for (qint64 uid : lector.buscarNoLeidos().value_or(QList<qint64>{}))
                ASSERT_TRUE(lector.marcarLeido(uid, true));
        }

        auto r = ProcesaCorreos::ProcesarCorreos(true, salida);
        EXPECT_EQ(r.fallidos, 0) << salida.renglones().join('\n').toStdString();
        EXPECT_EQ(r.sinRespuesta, 0) << salida.renglones().join('\n').toStdString();
        // When the kill left nothing stored, the value comes from this run's own import; otherwise
        // it must still be the clerk's correction.
        EXPECT_EQ(valor(fila, {d}).toString(), c.guardado ? "NNNNNNS" : "SNNNNNN");
        EXPECT_EQ(filas("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10"), 1);
        EXPECT_EQ(noLeidos(), 0);
        const auto rs = respuestas();
        ASSERT_EQ(rs.size(), c.respuestas) << salida.renglones().join('\n').toStdString();
        for (const auto& x : rs) {
            EXPECT_EQ(x.para, QStringList{"super@planta.mx"});
            EXPECT_EQ(x.m.html, RespuestasCorreo::cuerpoRespuesta(1, 0));
            ASSERT_EQ(x.m.adjuntos.size(), 1);
            EXPECT_EQ(x.m.adjuntos[0].nombre, QStringLiteral("cambios.xlsx"));
        }
        // Nothing more is owed: the next run finds nothing to read and nothing to send.
        r = ProcesaCorreos::ProcesarCorreos(true, salida);
        EXPECT_EQ(r.mensajes, 0);
        EXPECT_EQ(smtp->recibidos().size(), c.respuestas);
    }
}

// The record that keeps a request's answer cannot be written: nothing is imported, the message
// stays unread, and the failure is told in a box once the import's transaction is over, never
// while it holds the company.
TEST_P(ProcesaCorreosDb, AnAnswerThatCannotBeKeptIsToldOnceTheCompanyIsFree) {
    // The trigger makes only the records whose key starts with RESPUESTA fail, so every other
    // write to the same table still works. RAISE(ABORT) undoes the insert and returns its text as
    // the error.
    if (GetParam() == kvtest::Engine::Sqlite) {
        exec("CREATE TRIGGER sinRegistro BEFORE INSERT ON [Registros MEMO] WHEN NEW.CLAVE LIKE 'RESPUESTA%' "
             "BEGIN SELECT RAISE(ABORT, 'registro lleno'); END");
    } else {
        // Same effect on Postgres, where a trigger needs a function: the exception cancels the
        // insert, and RETURN NEW lets the rows with other keys through.
        exec("CREATE FUNCTION sinregistro() RETURNS trigger AS $$ BEGIN IF NEW.clave LIKE 'RESPUESTA%' THEN "
             "RAISE EXCEPTION 'registro lleno'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        exec("CREATE TRIGGER sinregistro BEFORE INSERT ON \"registros memo\" FOR EACH ROW EXECUTE FUNCTION sinregistro()");
    }
    const QString f = libro(QStringLiteral("cambios.xlsx"), {{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"},
                                                            {10, "ANA", "02/03/2026", "LUN", "VESP"}});
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Cambios"), kAutenticado, {f});
    QStringList textos;
    QList<bool> enTransaccion;
    // Notes, at the moment each box comes up, whether the company's connection is inside a
    // transaction. A box shown within one would hold the company for as long as nobody answers it.
    // The two lists grow together, one entry for each box.
    kv::setMsgBoxAnswerer([&](const QString& texto, int flags, const QString&) {
        textos << texto;
        enTransaccion << cnn().insideTransaction();
        return kv::defaultAnswer(flags);
    });
    const auto r = ProcesaCorreos::ProcesarCorreos(false, salida);
    // The answerer captures local variables by reference, so it must be removed before the test
    // returns.
    kv::setMsgBoxAnswerer(nullptr);
    EXPECT_EQ(r.fallidos, 1);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 10"), 0);
    EXPECT_TRUE(smtp->recibidos().isEmpty());
    EXPECT_EQ(noLeidos(), 1);
    // Two boxes are expected: first the failure, with the database's own text in it, and then the
    // closing message.
    ASSERT_EQ(textos.size(), 2) << textos.join("\n---\n").toStdString();
    EXPECT_TRUE(textos[0].contains("No se pudo guardar la respuesta pendiente") && textos[0].contains("registro lleno"))
        << textos[0].toStdString();
    EXPECT_EQ(textos[1], "Proceso terminado");
    EXPECT_EQ(enTransaccion, (QList<bool>{false, false}));
}

TEST_P(ProcesaCorreosDb, ARefusedLoginEndsTheRunWithNothingTouched) {
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("LISTA"));
    // Only the stored password is wrong; the mailbox keeps its real one, so noLeidos can still
    // look at it afterwards.
    configura(QString(), 0, QStringLiteral("otra"));
    const auto r = ProcesaCorreos::ProcesarCorreos(false, salida);
    // The refusal comes back in the summary and not in a box, even though this run is a watched
    // one, and there is no closing message either.
    EXPECT_FALSE(r.conectado);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(salida.renglones().isEmpty());
    EXPECT_TRUE(boxes().prompts().isEmpty());
    EXPECT_TRUE(smtp->recibidos().isEmpty());
    EXPECT_EQ(noLeidos(), 1);
}

TEST_P(ProcesaCorreosDb, TheRequestWindowsButtonRunsTheMailbox) {
    deposita(QStringLiteral("super@planta.mx"), QStringLiteral("Hola"));
    // The window reaches the mailbox run through this hook, so it must be set before it is called.
    ASSERT_TRUE(UT_IMPORTARTURNOSTORVEX::procesarCorreos);
    UT_IMPORTARTURNOSTORVEX::procesarCorreos(true, salida);
    EXPECT_EQ(salida.renglones().value(0), QStringLiteral("1.- Correo enviado por Remitente <super@planta.mx>"));
}

TEST_P(ProcesaCorreosDb, RecipientsFollowTheCopyListAndTheTestMode) {
    const struct {
        const char* copias;
        int pruebas;
        QStringList para;
    } casos[] = {
        {"", 0, {"jefe@planta.mx"}},
        {" rh@planta.mx, nomina@planta.mx ", 0, {"jefe@planta.mx", "rh@planta.mx", "nomina@planta.mx"}},
        {"rh@planta.mx", 1, {"pruebas@kronvale.test", "rh@planta.mx"}},
        {"", 1, {"pruebas@kronvale.test"}},
    };
    for (const auto& c : casos) {
        configura(QString::fromUtf8(c.copias), c.pruebas);
        // An empty string means the mail was sent; otherwise the text is the error. The
        // configuration is stored anew for each case, so every call must read it again.
        EXPECT_EQ(RespuestasCorreo::enviarCorreo(" jefe@planta.mx ", "<p>x</p>"), QString());
        EXPECT_EQ(smtp->recibidos().last().para, c.para) << c.copias << c.pruebas;
    }
}

TEST(RespuestasCorreo, ReplyBodiesAreTheFixedParagraphs) {
    using namespace RespuestasCorreo;
    // The pieces that wrap the paragraphs: p1 opens a normal one, and n1 and n2 open and close a
    // bold note. The comparisons are exact, so a changed blank or tag in a body fails here.
    const QString p1 = "<p><span style=\"font-family:Verdana,Geneva,sans-serif\"><span style=\"font-size:12pt\">";
    const QString n1 = "<p><strong><span style=\"font-size:12px\"><span style=\"font-family:Verdana,Geneva,sans-serif\">";
    const QString n2 = "</span></span></strong></p>";
    EXPECT_EQ(cuerpoRespuesta(4, 2),
              p1 + "Esta es la respuesta para informar la aplicaci&oacute;n de los movimientos de cambios de horarios, "
                   "d&iacute;as de descanso y asignaci&oacute;n de supervisores </span></span></p> " +
                  p1 + "resumen: <br/> Actualizados: 4 <br/> Observaciones: 2 </span></span></p><p>&nbsp;</p><p>&nbsp;</p>" + n1 +
                  "NOTA: Se adjunta archivo con el detalle de las observaciones para ser revisadas y en caso de haber errores que "
                  "requieran ser corregidos" + n2 + n1 + "deber&aacute;n de enviar de nuevo el archivo corregido a esta cuenta." + n2);
    // One word in this body, "asignación", carries its accent as a plain character, while other
    // bodies use entities such as &oacute;; the exact comparison tells the two forms apart.
    EXPECT_EQ(cuerpoListado(Listado::TiempoExtra),
              p1 + "Esta es la respuesta del listado solicitado.</span></span></p> <p>&nbsp;</p><p>&nbsp;</p>" + n1 +
                  "NOTA: Se adjunta archivo con el listado de TIEMPO EXTRA solo de los trabajadores de los cuales usted es "
                  "supervisor, en caso de trabajadores asignados" + n2 + n1 +
                  "incorrectamente favor de corregir utilizando el formato para asignación supervisores a los trabajadores." + n2 +
                  "<p>&nbsp;</p>" + n1 + "Recuerde que los supervisores deben de enviar los cambios de horario de sus trabajadores." + n2);
    // The answer to an .xls says what the .xlsx made from it keeps.
    EXPECT_EQ(cuerpoRespuesta(4, 2, true),
              cuerpoRespuesta(4, 2) + "<p>&nbsp;</p>" + n1 +
                  "NOTA: Su archivo .xls se devuelve como libro .xlsx del mismo nombre. Conserva el valor de cada celda, las "
                  "f&oacute;rmulas con su resultado (una f&oacute;rmula que el sistema no sabe escribir queda como su resultado), "
                  "las celdas combinadas, los formatos de n&uacute;mero, las fuentes, los rellenos (en color s&oacute;lido), los "
                  "bordes (en negro), la alineaci&oacute;n, el ancho de las columnas y el alto de las filas; lo dem&aacute;s del "
                  "libro (gr&aacute;ficos, im&aacute;genes, comentarios, validaciones, formatos condicionales, configuraci&oacute;n "
                  "de impresi&oacute;n, macros) no se conserva." + n2);
    // What the message brought is text, never markup.
    EXPECT_EQ(cuerpoRechazo("<b>x@y</b>", "rh@planta.mx", "a<img>.xlsx"),
              n1 + "El usuario &lt;b&gt;x@y&lt;/b&gt; no esta dentro de la lista de supervisores para realizar cambios de horarios." +
                  n2 + n1 + "Favor de notificar a RECURSOS HUMANOS a los correos rh@planta.mx, no es necesario que envie nuevamente "
                  "el archivo: 'a&lt;img&gt;.xlsx' " + n2);
}

// Creates the instances of the TEST_P tests above, with the database engine as parameter; the TEST
// cases do not depend on it.
KV_DB_TEST_SUITE(ProcesaCorreosDb);

} // namespace procesa_correos_test
