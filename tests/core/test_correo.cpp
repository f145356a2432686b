// The mail layer against real servers on the loopback address: a private dovecot for IMAP and
// a small SMTP receiver; MIME read back from messages built here.
#include "common/Dovecot.h"
#include "common/MiniSmtp.h"
#include "core/Correo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace correo_test {

namespace kc = kv::correo;

// A request as a mail program would send it: HTML in quoted-printable, a workbook in base64
// whose name is an RFC 2231 encoded path, and two Authentication-Results (the forged one lower).
QByteArray mensajeMultiparte() {
    // One outer part XX holds the nested YY alternative and, after it, the two attachments. The
    // same letter is sent two ways, as the single byte =ED under iso-8859-1 and as =C3=AD under
    // utf-8, so a reader that ignores a part's charset gets one of the two bodies wrong.
    return QByteArray(
        "Authentication-Results: mx.kronvale.test; dkim=pass header.d=planta.mx; spf=fail smtp.mailfrom=otro.mx\r\n"
        "Authentication-Results: falso.test; dmarc=pass header.from=planta.mx\r\n"
        "From: =?UTF-8?Q?Jos=C3=A9_Pe=C3=B1a?= <jpena@planta.mx>\r\n"
        "To: buzon@kronvale.test\r\n"
        "Cc: rh@planta.mx, nomina@planta.mx\r\n"
        "Subject: =?UTF-8?B?Q2FtYmlvcyBkZSBob3JhcmlvIGRlIG1hw7FhbmE=?=\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"XX\"\r\n"
        "\r\n"
        "--XX\r\n"
        "Content-Type: multipart/alternative; boundary=\"YY\"\r\n"
        "\r\n"
        "--YY\r\n"
        "Content-Type: text/plain; charset=iso-8859-1\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "Env=EDo los cambios\r\n"
        "--YY\r\n"
        "Content-Type: text/html; charset=utf-8\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "<p>Env=C3=ADo los cambios de la semana, una l=C3=ADnea muy larga que se parte =\r\n"
        "en dos</p>\r\n"
        "--YY--\r\n"
        "--XX\r\n"
        "Content-Type: application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r\n"
        "Content-Disposition: attachment; filename*=UTF-8''..%2F..%2Fsemana%20a%C3%B1o.xlsx\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "UEsDBAoAAAAAAA==\r\n"
        "--XX\r\n"
        "Content-Type: application/pdf; name=\"=?UTF-8?Q?gu=C3=ADa.pdf?=\"\r\n"
        "Content-Disposition: attachment; filename=\"=?UTF-8?Q?gu=C3=ADa.pdf?=\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "JVBERi0=\r\n"
        "--XX--\r\n");
}

TEST(Correo, ParsesMultipartEncodingsAndTheReceivingServersAuthentication) {
    const auto m = kc::analizar(mensajeMultiparte());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->direccion, QStringLiteral("jpena@planta.mx"));
    EXPECT_TRUE(m->remitente.contains(QStringLiteral("José Peña"))) << m->remitente.toStdString();
    EXPECT_EQ(m->asunto, QStringLiteral("Cambios de horario de mañana"));
    EXPECT_EQ(m->para, QStringList{"buzon@kronvale.test"});
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // macro argument separator; the one-item list above has no comma and needs none.
    EXPECT_EQ(m->copia, (QStringList{"rh@planta.mx", "nomina@planta.mx"}));
    EXPECT_EQ(m->texto.trimmed(), QStringLiteral("Envío los cambios"));
    // The html is split in the source by a quoted-printable soft break: the = at the line's end
    // vanishes with its CRLF and the space before it stays, which gives "se parte en dos".
    // trimmed() drops only the part's closing line end.
    EXPECT_EQ(m->html.trimmed(), QStringLiteral("<p>Envío los cambios de la semana, una línea muy larga que se parte en dos</p>"));
    // Every results header, topmost first: which of them to trust is the sender check's to decide.
    ASSERT_EQ(m->autenticaciones.size(), 2);
    EXPECT_TRUE(m->autenticaciones[0].startsWith(QStringLiteral("mx.kronvale.test;")));
    EXPECT_TRUE(m->autenticaciones[1].startsWith(QStringLiteral("falso.test;")));
    EXPECT_TRUE(kc::remitenteAutenticado(m->autenticaciones, QStringLiteral("mx.kronvale.test"), m->direccion))
        << "our server found the domain's dkim signature good";
    EXPECT_FALSE(kc::remitenteAutenticado(m->autenticaciones, QStringLiteral("falso.test"), m->direccion))
        << "a header under our server's is not the receiving server's";
    ASSERT_EQ(m->adjuntos.size(), 2);
    // The parser decodes %2F to a slash and hands the name over as it was sent, path included.
    // Reducing it to a plain file name is left to nombreSeguro and guardarAdjuntos, so code that
    // uses nombre directly must not treat it as a file name.
    EXPECT_EQ(m->adjuntos[0].nombre, QStringLiteral("../../semana año.xlsx"));
    EXPECT_EQ(m->adjuntos[0].datos, QByteArray::fromBase64("UEsDBAoAAAAAAA=="));
    // This name comes as an encoded word inside a quoted parameter, a form the MIME standards do
    // not allow but mail programs do send; the first attachment uses the RFC 2231 form. Both have
    // to be decoded.
    EXPECT_EQ(m->adjuntos[1].nombre, QStringLiteral("guía.pdf"));
    EXPECT_EQ(m->adjuntos[1].datos, QByteArray("%PDF-"));
}

TEST(Correo, AttachmentNamesNeverBecomePaths) {
    // Both slash kinds cut the name down to its last piece, control characters and ? are dropped,
    // and dots or spaces at the ends go, while a space before the extension stays. When nothing is
    // left the name is "adjunto". The literal with \x1f is split in two because the b after it
    // would otherwise be read as a further hex digit.
    const struct {
        const char* dado;
        const char* guardado;
    } casos[] = {
        {"../../etc/cron.d/x", "x"},
        {"C:\\Windows\\..\\semana.xlsx", "semana.xlsx"},
        {"..", "adjunto"},
        {"", "adjunto"},
        {"   ", "adjunto"},
        {".oculto.xlsx", "oculto.xlsx"},
        {"a\x01\x1f" "b?.xlsx", "ab.xlsx"},
        {"con espacio .xlsx", "con espacio .xlsx"},
        {"reporte.xlsx. . ", "reporte.xlsx"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(kc::nombreSeguro(QString::fromUtf8(c.dado)), QString::fromUtf8(c.guardado)) << c.dado;

    // The temporary directory goes away with this object. The subfolders of carpeta are not
    // created here, so guardarAdjuntos has to make them.
    QTemporaryDir raiz;
    const QString carpeta = raiz.path() + "/HorariosCambios/uno";
    kc::Mensaje m;
    // Three of the four names reduce to fuera.xlsx, so they collide in one folder and must get
    // numbers; "sin" covers a name without extension.
    m.adjuntos = {{"../fuera.xlsx", "1"}, {"/tmp/fuera.xlsx", "2"}, {"fuera.xlsx", "3"}, {"sin", "4"}};
    const QStringList rutas = kc::guardarAdjuntos(m, carpeta);
    ASSERT_EQ(rutas.size(), 4);
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files, QDir::Name),
              (QStringList{"fuera (2).xlsx", "fuera (3).xlsx", "fuera.xlsx", "sin"}));
    // This is where "../fuera.xlsx" would land if it were joined to carpeta as it stands, one
    // level above "uno".
    EXPECT_FALSE(QFile::exists(raiz.path() + "/HorariosCambios/fuera.xlsx"));
    // absolutePath() strips the file name from the saved path, while absoluteFilePath() leaves the
    // folder whole, so the two agree only for files directly in carpeta.
    for (const QString& r : rutas)
        EXPECT_EQ(QFileInfo(r).absolutePath(), QFileInfo(carpeta).absoluteFilePath());
    // Numbers follow the order of the attachments, so the third one keeps its own content and
    // nothing is overwritten.
    QFile f(carpeta + "/fuera (3).xlsx");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("3"));
}

TEST(Correo, SenderAuthenticatedOnlyForTheFromDomain) {
    // A dmarc=pass without header.from counts, but one naming another domain does not. Domains
    // match whole and without regard to case: Planta.MX passes and sub.planta.mx fails. Text in
    // parentheses or quotes is not a verdict, so the dkim=pass inside a comment is ignored even
    // after a semicolon. An address without a domain matches nothing.
    const struct {
        const char* resultados;
        const char* de;
        bool ok;
    } casos[] = {
        {"mx.test; dmarc=pass (p=none) header.from=planta.mx", "a@planta.mx", true},
        {"mx.test; dmarc=pass", "a@planta.mx", true},
        {"mx.test; dmarc=pass header.from=otro.mx", "a@planta.mx", false},
        {"mx.test; dmarc=fail header.from=planta.mx; dkim=pass header.d=otro.mx", "a@planta.mx", false},
        {"mx.test; dkim=pass header.d=Planta.MX header.s=s1", "a@planta.mx", true},
        {"mx.test; dkim=pass header.i=@planta.mx", "a@planta.mx", true},
        {"mx.test; dkim=pass header.d=sub.planta.mx", "a@planta.mx", false},
        {"mx.test; spf=pass smtp.mailfrom=jefe@planta.mx", "a@planta.mx", true},
        {"mx.test; spf=softfail smtp.mailfrom=planta.mx", "a@planta.mx", false},
        {"mx.test; spf=pass smtp.mailfrom=\"x@planta.mx\" (comentario; dkim=pass header.d=planta.mx)", "a@planta.mx", true},
        {"mx.test; spf=none (dkim=pass header.d=planta.mx) smtp.mailfrom=planta.mx", "a@planta.mx", false},
        {"mx.test; none", "a@planta.mx", false},
        {"dkim=pass header.d=planta.mx", "a@planta.mx", false}, // no authserv-id: not a results header
        {"", "a@planta.mx", false},
        {"mx.test; dmarc=pass", "sin-dominio", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(kc::remitenteAutenticado(QString::fromUtf8(c.resultados), QString::fromUtf8(c.de)), c.ok)
            << c.resultados << " / " << c.de;
}

// Only the company's receiving server is believed: the headers it stamped on top, named by the
// authserv-id of the settings. What a message brings along, under any name, counts for nothing.
TEST(Correo, OnlyTheCompanysReceivingServerIsBelieved) {
    const QString propio = QStringLiteral("mx.kronvale.test");
    // Headers from the top that carry our id are read together, so a pass in the second makes up
    // for spf=none in the first. The id is compared without case, and after the version and
    // comment are cut off: "MX.Kronvale.Test 1 (postfix)" is ours. It must match whole, so
    // mx.kronvale.test.falso.test is not.
    const struct {
        QStringList resultados; // topmost first
        const char* servidor;
        bool ok;
    } casos[] = {
        {{"mx.kronvale.test; dmarc=pass header.from=planta.mx"}, "mx.kronvale.test", true},
        {{"MX.Kronvale.Test 1 (postfix); dkim=pass header.d=planta.mx"}, "mx.kronvale.test", true},
        {{"mx.kronvale.test; spf=none", "mx.kronvale.test; dkim=pass header.d=planta.mx"}, "mx.kronvale.test", true},
        {{}, "mx.kronvale.test", false},                                                  // no verdict at all
        {{"falso.test; dmarc=pass header.from=planta.mx"}, "mx.kronvale.test", false},    // another server's
        {{"mx.kronvale.test; dmarc=fail header.from=planta.mx", "falso.test; dmarc=pass header.from=planta.mx"},
         "mx.kronvale.test", false},                                                      // forged, below ours
        {{"relevo.test; none", "mx.kronvale.test; dmarc=pass header.from=planta.mx"}, "mx.kronvale.test",
         false},                                                                          // our id, under another server's
        {{"mx.kronvale.test; dmarc=pass header.from=planta.mx"}, "", false},              // no server named
        {{"mx.kronvale.test.falso.test; dmarc=pass header.from=planta.mx"}, "mx.kronvale.test", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(kc::remitenteAutenticado(c.resultados, QString::fromUtf8(c.servidor), QStringLiteral("a@planta.mx")), c.ok)
            << c.resultados.join(" / ").toStdString();
    // The text before the first semicolon is a method result, not a server id, so the answer is
    // empty.
    EXPECT_EQ(kc::servidorAutenticacion(QStringLiteral("dkim=pass header.d=planta.mx")), QString());
    // Outer blanks and the version number go and the rest is lowercased, leaving
    // "mx.kronvale.test".
    EXPECT_EQ(kc::servidorAutenticacion(QStringLiteral(" Mx.Kronvale.Test  1 ; none")), propio);
}

class CorreoImap : public ::testing::Test {
protected:
    void SetUp() override {
        if (kvtest::Dovecot::binario().isEmpty())
            GTEST_SKIP() << "dovecot no está instalado (tools/deps.sh lo instala)";
        srv = kvtest::Dovecot::arrancar();
        ASSERT_TRUE(srv->ok()) << srv->error().toStdString();
        // The mail settings are one shared object, so the copy must be taken before the lines
        // below change it; TearDown writes it back for the tests that follow.
        previo = kc::instalacion();
        kc::instalacion().puertoImap = srv->puerto();
        kc::instalacion().puertoImapSsl = srv->puertoSsl();
        // The server's own certificate is made the trusted one; without it the TLS connection is
        // refused, as the last part of the refused login test shows.
        kc::instalacion().caArchivo = srv->certificado();
        kc::instalacion().timeoutMs = 10000;
    }
    // GoogleTest runs TearDown after a skipped SetUp too. Then srv is null and previo was never
    // filled, and copying it back would wipe the settings.
    void TearDown() override {
        if (srv)
            kc::instalacion() = previo;
    }
    // Port 0 leaves the choice to the settings filled in SetUp: puertoImapSsl with ssl, puertoImap
    // without.
    kc::Cuenta cuenta(bool ssl) const { return {"127.0.0.1", 0, ssl, srv->usuario(), srv->contrasena()}; }
    std::unique_ptr<kvtest::Dovecot> srv;
    kc::Instalacion previo;
};

TEST_F(CorreoImap, ReadsUnseenByUidFetchesAndSetsOrClearsSeen) {
    srv->depositar("From: a@planta.mx\r\nSubject: uno\r\n\r\nhola\r\n");
    // The true stores this message as already read, so the search must return two of the three.
    srv->depositar("From: b@planta.mx\r\nSubject: leido\r\n\r\nya\r\n", true);
    srv->depositar(mensajeMultiparte());
    // Both passes use the same mailbox, so each has to leave the flags as it found them; the
    // clearing of the flag below is what lets the second pass find two unread messages again.
    for (bool ssl : {true, false}) {
        SCOPED_TRACE(ssl ? "imaps" : "imap + STARTTLS");
        kc::Imap imap(cuenta(ssl));
        ASSERT_TRUE(imap.conectar()) << imap.ultimoError().toStdString();
        // IMAP treats the name INBOX without regard to case, so this spelling opens it.
        ASSERT_TRUE(imap.seleccionar("Inbox")) << imap.ultimoError().toStdString();
        const auto uids = imap.buscarNoLeidos();
        ASSERT_TRUE(uids);
        ASSERT_EQ(uids->size(), 2);
        // UIDs rise in order of arrival, so the second unread one is the multipart message.
        const auto crudo = imap.traer(uids->at(1));
        ASSERT_TRUE(crudo) << imap.ultimoError().toStdString();
        const auto m = kc::analizar(*crudo);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->asunto, QStringLiteral("Cambios de horario de mañana"));
        EXPECT_EQ(m->adjuntos.size(), 2);
        // Fetching leaves it unread: a run that dies before it is done finds it again. Setting
        // the flag takes it out of the next search, clearing it puts it back.
        EXPECT_EQ(*imap.buscarNoLeidos(), *uids);
        ASSERT_TRUE(imap.marcarLeido(uids->at(1), true)) << imap.ultimoError().toStdString();
        EXPECT_EQ(imap.buscarNoLeidos()->size(), 1);
        ASSERT_TRUE(imap.marcarLeido(uids->at(1), false)) << imap.ultimoError().toStdString();
        EXPECT_EQ(*imap.buscarNoLeidos(), *uids);
        // A server answers a fetch of an unknown UID with success and no data, so traer must turn
        // the missing message into an error itself.
        EXPECT_FALSE(imap.traer(uids->last() + 100));
        EXPECT_FALSE(imap.ultimoError().isEmpty());
        imap.desconectar();
    }
}

// A message comes back byte for byte, whatever its lines look like to the protocol: a line that
// opens as a server's answer would, a line far longer than a read, no line end at its close.
TEST_F(CorreoImap, AFetchedMessageIsTheStoredOneByteForByte) {
    const QByteArray cabecera = "From: a@planta.mx\r\nSubject: raro\r\n\r\n";
    // The second body is 70000 + 2 + 200000 + 5 = 270007 bytes. Only counting the bytes the server
    // announces gets all three right; looking for a closing line would stop early in the first.
    const QByteArray cuerpos[] = {
        "* 1 FETCH (UID 9 BODY[] {3}\r\nA001 OK hecho\r\n+ sigue\r\n)\r\n",
        QByteArray(70000, 'x') + "\r\n" + QByteArray(200000, 'y') + "\r\nfin",
        "sin fin de linea",
    };
    for (const QByteArray& c : cuerpos)
        srv->depositar(cabecera + c);
    kc::Imap imap(cuenta(false));
    ASSERT_TRUE(imap.conectar() && imap.seleccionar("Inbox")) << imap.ultimoError().toStdString();
    const auto uids = imap.buscarNoLeidos();
    ASSERT_TRUE(uids);
    ASSERT_EQ(uids->size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto crudo = imap.traer(uids->at(i));
        ASSERT_TRUE(crudo) << i << " " << imap.ultimoError().toStdString();
        EXPECT_EQ(crudo->size(), (cabecera + cuerpos[i]).size()) << i;
        // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing hundreds of
        // thousands of bytes; the size check above tells how far off it is.
        EXPECT_TRUE(*crudo == cabecera + cuerpos[i]) << i;
    }
    EXPECT_EQ(imap.buscarNoLeidos()->size(), 3);
}

TEST_F(CorreoImap, RefusedLoginAndUnknownMailboxFail) {
    kc::Cuenta mala = cuenta(true);
    mala.contrasena = "otra";
    kc::Imap imap(mala);
    EXPECT_FALSE(imap.conectar());
    EXPECT_FALSE(imap.ultimoError().isEmpty());

    kc::Imap bien(cuenta(false));
    ASSERT_TRUE(bien.conectar()) << bien.ultimoError().toStdString();
    EXPECT_FALSE(bien.seleccionar("NoExiste"));

    // Certificate not trusted: TLS fails rather than going on unchecked.
    kc::instalacion().caArchivo.clear();
    // Login and password are right here, so the certificate is the one thing that can fail. The
    // change to the shared settings is undone in TearDown.
    kc::Imap sinCa(cuenta(true));
    EXPECT_FALSE(sinCa.conectar());
}

TEST(CorreoSmtp, SendsWithLoginRecipientsHtmlAndAttachmentsReadBack) {
    kvtest::MiniSmtp smtp("buzon@kronvale.test", "Secreta#1");
    QTemporaryDir dir;
    const QString libro = dir.path() + "/semana año.xlsx";
    QFile f(libro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray binario;
    // 3000 bytes run through all 256 values eleven times and then some, so NUL, CR and LF are
    // among them.
    for (int i = 0; i < 3000; ++i)
        binario += char(i % 256);
    // A line with a lone dot ends the data in SMTP, and a line opening with a dot loses it unless
    // doubled. Sent raw, this tail would cut the message short.
    binario += "\r\n.\r\n.linea";
    f.write(binario);
    f.close();

    kc::Envio e;
    // The blanks around the address must be gone both from the envelope and from the From header
    // checked below.
    e.remitente = " buzon@kronvale.test ";
    e.nombreRemitente = QStringLiteral("TORVEX - Control de asistencia");
    e.para = {"jefe@planta.mx", "rh@planta.mx"};
    e.asunto = QStringLiteral("Respuesta automática sistema de Asistencia");
    // The lone dot line tests the same rule in the body, which is later compared without trimming.
    e.html = QStringLiteral("<p>Actualizados: 3 <br/>\n.\n</p>");
    // The second file does not exist. It is left out and the mail still goes, which is why one
    // attachment is expected below.
    e.adjuntos = {libro, dir.path() + "/no-existe.pdf"};
    const kc::Cuenta c{"127.0.0.1", smtp.puerto(), false, "buzon@kronvale.test", "Secreta#1"};
    // Here the empty text means sent; a failure returns its message.
    EXPECT_EQ(kc::enviar(c, e), QString());
    const auto rec = smtp.recibidos();
    ASSERT_EQ(rec.size(), 1);
    EXPECT_EQ(rec[0].usuario, QStringLiteral("buzon@kronvale.test"));
    EXPECT_EQ(rec[0].de, QStringLiteral("buzon@kronvale.test"));
    EXPECT_EQ(rec[0].para, (QStringList{"jefe@planta.mx", "rh@planta.mx"}));
    const auto m = kc::analizar(rec[0].datos);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->asunto, e.asunto);
    EXPECT_EQ(m->remitente, QStringLiteral("TORVEX - Control de asistencia <buzon@kronvale.test>"));
    EXPECT_EQ(m->para, e.para);
    EXPECT_EQ(m->html, e.html);
    ASSERT_EQ(m->adjuntos.size(), 1);
    EXPECT_EQ(m->adjuntos[0].nombre, QStringLiteral("semana año.xlsx"));
    EXPECT_EQ(m->adjuntos[0].datos, binario);

    // A wrong password and a refused message are errors with a text, never "sent".
    kc::Cuenta mala = c;
    mala.contrasena = "x";
    EXPECT_FALSE(kc::enviar(mala, e).isEmpty());
    // The count shows that the attempt reached the server and was turned down at login, not
    // earlier.
    EXPECT_EQ(smtp.loginsFallidos(), 1);
    smtp.rechazar = true;
    EXPECT_FALSE(kc::enviar(c, e).isEmpty());
    // Still the one message from the first sending: neither the bad login nor the refusal added
    // another.
    EXPECT_EQ(smtp.recibidos().size(), 1);
    EXPECT_FALSE(kc::enviar(c, kc::Envio{}).isEmpty());
}

} // namespace correo_test
