/*
 * Converts between raw MIME bytes and the program's message structures with GMime, and carries
 * those bytes over IMAP and SMTP with libcurl. Reading runs in order: conectar, seleccionar, a
 * search that yields UIDs, traer for the bytes, then analizar and guardarAdjuntos. The IMAP
 * commands share one curl handle and its last error, while enviar sets up a handle of its own and
 * streams what componer built. Ports, time-out and certificate file come from the shared
 * instalacion(). Sender checks work on the headers analizar collected, in their original order.
 */
#include "core/Correo.h"

#include "controls/ArchivoPrivado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

// GLib names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#pragma push_macro("slots")
#undef signals
#undef slots
#include <gmime/gmime.h>
#pragma pop_macro("slots")
#pragma pop_macro("signals")

namespace kv::correo {

Instalacion& instalacion() {
    static Instalacion i;
    return i;
}

namespace {

void correoIniciarGmime() {
    // GMime and libcurl both need their global set-up before other calls. The entry points that
    // use them call this first, and the flag makes repeated or concurrent calls run it once.
    static std::once_flag once;
    std::call_once(once, [] {
        g_mime_init();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// Null becomes a null QString, so GMime getters can be passed in directly when a header or file
// name is absent.
QString correoTexto(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// libcurl takes a return value other than n * m as a write error and aborts the transfer. traer
// also installs this as its header callback.
size_t correoEscribir(char* p, size_t n, size_t m, void* ud) {
    static_cast<QByteArray*>(ud)->append(p, qsizetype(n * m));
    return n * m;
}

struct CorreoLectura {
    QByteArray datos;
    // Next byte to hand out; it stays between 0 and datos.size().
    qsizetype pos = 0;
};

size_t correoLeer(char* p, size_t n, size_t m, void* ud) {
    auto* l = static_cast<CorreoLectura*>(ud);
    // With 100 bytes left and room for 64, successive calls return 64, 36 and then 0, and 0 tells
    // libcurl that the upload is complete.
    const qsizetype k = qMin<qsizetype>(qsizetype(n * m), l->datos.size() - l->pos);
    memcpy(p, l->datos.constData() + l->pos, size_t(k));
    l->pos += k;
    return size_t(k);
}

// Options common to both protocols: credentials, time-out and certificate trust.
void correoComunes(CURL* h, const Cuenta& c, char* errbuf) {
    const Instalacion& in = instalacion();
    // libcurl keeps this pointer and writes to it during transfers, so the buffer must live as
    // long as the handle uses it.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // This limit covers a whole transfer, so it applies anew to each command on a kept IMAP
    // connection.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(in.timeoutMs));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(in.timeoutMs));
    if (!c.usuario.isEmpty()) {
        // libcurl copies string options, so these temporaries may die at the end of the statement.
        curl_easy_setopt(h, CURLOPT_USERNAME, c.usuario.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, c.contrasena.toUtf8().constData());
    }
    if (!in.caArchivo.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, QFile::encodeName(in.caArchivo).constData());
}

// Prefers the detailed text libcurl left in the buffer. Some failures leave it empty, and then the
// generic text for the code is used.
QString correoError(CURLcode rc, const char* errbuf) {
    QString t = QString::fromUtf8(errbuf).trimmed();
    if (t.isEmpty())
        t = QString::fromUtf8(curl_easy_strerror(rc));
    return t;
}

// The caller owns the returned message and must unref it; parser and stream are released here. A
// null result means nothing could be parsed.
GMimeMessage* correoParsear(const QByteArray& crudo) {
    GMimeStream* st = g_mime_stream_mem_new_with_buffer(crudo.constData(), size_t(crudo.size()));
    GMimeParser* p = g_mime_parser_new_with_stream(st);
    GMimeMessage* msg = g_mime_parser_construct_message(p, nullptr);
    g_object_unref(p);
    g_object_unref(st);
    return msg;
}

QStringList correoDirecciones(InternetAddressList* l) {
    QStringList r;
    if (!l)
        return r;
    for (int i = 0; i < internet_address_list_length(l); ++i) {
        InternetAddress* a = internet_address_list_get_address(l, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(a))
            r << correoTexto(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
        else if (INTERNET_ADDRESS_IS_GROUP(a))
            r << correoDirecciones(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a)));
    }
    return r;
}

QByteArray correoContenido(GMimePart* part) {
    QByteArray r;
    GMimeDataWrapper* w = g_mime_part_get_content(part);
    if (!w)
        return r;
    GMimeStream* st = g_mime_stream_mem_new();
    // Writing through the wrapper undoes the transfer encoding, so a base64 part arrives as its
    // original bytes.
    g_mime_data_wrapper_write_to_stream(w, st);
    GByteArray* b = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(st));
    // The byte array belongs to the stream, so it is copied before the unref below frees it.
    r = QByteArray(reinterpret_cast<const char*>(b->data), qsizetype(b->len));
    g_object_unref(st);
    return r;
}

// Called by g_mime_message_foreach for the parts of the tree, with the Mensaje to fill in `ud`.
// Multipart containers are not GMimePart and are passed over; their children get their own calls.
void correoParte(GMimeObject*, GMimeObject* obj, gpointer ud) {
    auto* m = static_cast<Mensaje*>(ud);
    if (!GMIME_IS_PART(obj))
        return;
    GMimePart* part = GMIME_PART(obj);
    GMimeContentType* ct = g_mime_object_get_content_type(obj);
    const QString nombre = correoTexto(g_mime_part_get_filename(part));
    const bool esTexto = g_mime_content_type_is_type(ct, "text", "html") || g_mime_content_type_is_type(ct, "text", "plain");
    // A name alone makes a non-text part an attachment: an inline "logo.png" is kept as a file,
    // while a named text/plain part not marked as attachment still counts as body text.
    if (g_mime_part_is_attachment(part) || (!nombre.isEmpty() && !esTexto)) {
        m->adjuntos.append({nombre, correoContenido(part)});
        return;
    }
    // What is left here without being text is unnamed and not marked as attachment, such as an
    // inline image; it is dropped.
    if (!GMIME_IS_TEXT_PART(obj))
        return;
    char* t = g_mime_text_part_get_text(GMIME_TEXT_PART(obj));
    QString s = correoTexto(t); // mail text travels with CR LF; the program's texts use LF
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    g_free(t);
    // The isEmpty test lets the first part with content win; later ones of the same type are
    // ignored.
    if (g_mime_content_type_is_type(ct, "text", "html") && m->html.isEmpty())
        m->html = s;
    else if (g_mime_content_type_is_type(ct, "text", "plain") && m->texto.isEmpty())
        m->texto = s;
}

// Drops "(comments)" of a structured header, nested ones included.
QString correoSinComentarios(const QString& s) {
    QString r;
    int nivel = 0;
    bool comillas = false;
    // "mx.test (v1 (beta)); spf=pass" becomes "mx.test ; spf=pass". Parentheses inside quotes are
    // kept, and quotes inside a comment do not count. A comment left open swallows the rest.
    // Callers strip comments before splitting, since a ';' inside one would otherwise cut the
    // header in the wrong place.
    for (QChar ch : s) {
        if (ch == '"' && nivel == 0)
            comillas = !comillas;
        if (!comillas && ch == '(') {
            ++nivel;
            continue;
        }
        if (!comillas && ch == ')' && nivel > 0) {
            --nivel;
            continue;
        }
        if (nivel == 0)
            r += ch;
    }
    return r;
}

QString correoDominio(QString v) {
    v = v.trimmed().toLower();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    const int at = v.lastIndexOf('@');
    return at >= 0 ? v.mid(at + 1) : v;
}

} // namespace

std::optional<Mensaje> analizar(const QByteArray& crudo) {
    correoIniciarGmime();
    GMimeMessage* msg = correoParsear(crudo);
    if (!msg)
        return std::nullopt;
    Mensaje m;
    InternetAddressList* de = g_mime_message_get_from(msg);
    if (de && internet_address_list_length(de) > 0) {
        // FALSE asks for readable text rather than encoded words; the string is ours to free.
        char* s = internet_address_list_to_string(de, nullptr, FALSE);
        m.remitente = correoTexto(s);
        g_free(s);
        const QStringList d = correoDirecciones(de);
        // Only the first From address is kept, and it is the one to check with
        // remitenteAutenticado. A group without members leaves it empty.
        if (!d.isEmpty())
            m.direccion = d.first();
    }
    m.asunto = correoTexto(g_mime_message_get_subject(msg));
    m.para = correoDirecciones(g_mime_message_get_to(msg));
    m.copia = correoDirecciones(g_mime_message_get_cc(msg));
    GMimeHeaderList* hl = g_mime_object_get_header_list(GMIME_OBJECT(msg));
    // Walks by index to keep the order of the message, which the topmost-first check in
    // remitenteAutenticado depends on. Header names are compared without regard to case.
    for (int i = 0; hl && i < g_mime_header_list_get_count(hl); ++i) {
        GMimeHeader* h = g_mime_header_list_get_header_at(hl, i);
        if (g_ascii_strcasecmp(g_mime_header_get_name(h), "Authentication-Results") == 0)
            m.autenticaciones << correoTexto(g_mime_header_get_value(h)).simplified();
    }
    // The callback copies what it needs into m, so the message can be released right after.
    g_mime_message_foreach(msg, correoParte, &m);
    g_object_unref(msg);
    return m;
}

QString nombreSeguro(const QString& nombre) {
    QString n = nombre;
    // Both separators count, whatever the platform: "..\dir/nota.txt" is cut at the last one and
    // gives "nota.txt". Neither found gives -1 and no cut.
    const int corte = qMax(n.lastIndexOf('/'), n.lastIndexOf('\\'));
    if (corte >= 0)
        n = n.mid(corte + 1);
    QString r;
    for (QChar ch : n) {
        // Format characters include the marks that reverse text direction, which can make a name
        // display with a different extension from its real one.
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format ||
            QStringLiteral(":*?\"<>|").contains(ch))
            continue;
        r += ch;
    }
    r = r.trimmed();
    // Leading dots go so that ".." cannot survive and no hidden file is made: ".perfil" becomes
    // "perfil", and ".." ends up empty and is saved as "adjunto".
    while (r.startsWith('.'))
        r.remove(0, 1);
    while (r.endsWith('.') || r.endsWith(' '))
        r.chop(1);
    if (r.isEmpty())
        return QStringLiteral("adjunto");
    // The limit counts UTF-8 bytes, as many file systems do, so "é" costs two. Cutting from the
    // front keeps the extension and leaves room for a " (2)" suffix.
    while (r.toUtf8().size() > 200)
        r.remove(0, 1);
    return r;
}

QStringList guardarAdjuntos(const Mensaje& m, const QString& carpeta) {
    QStringList r;
    if (m.adjuntos.isEmpty())
        return r;
    QDir dir(carpeta);
    // mkpath on "." creates the folder itself with its missing parents, and succeeds when it
    // already exists.
    if (!dir.mkpath(QStringLiteral(".")))
        return r;
    for (const Mensaje::Adjunto& a : m.adjuntos) {
        const QString base = nombreSeguro(a.nombre);
        const QFileInfo fi(base);
        // Splits at the last dot, so a clash on "informe.tar.gz" gives "informe.tar (2).gz", and
        // "LEEME" gives "LEEME (2)".
        const QString raiz = fi.completeBaseName().isEmpty() ? base : fi.completeBaseName();
        const QString ext = fi.suffix().isEmpty() || fi.completeBaseName().isEmpty() ? QString() : "." + fi.suffix();
        QString nombre = base;
        for (int k = 2; QFileInfo::exists(dir.filePath(nombre)); ++k)
            nombre = QStringLiteral("%1 (%2)%3").arg(raiz).arg(k).arg(ext);
        QFile f(dir.filePath(nombre));
        // NewOnly makes the open fail if the file appeared after the exists test, so it is not
        // overwritten. A failed attachment is skipped, and the returned list can be shorter than
        // m.adjuntos.
        if (!kv::abrePrivado(f, QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(a.datos) != a.datos.size())
            continue;
        f.close();
        r << f.fileName();
    }
    return r;
}

bool remitenteAutenticado(const QString& autenticacion, const QString& direccion) {
    const QString dominio = correoDominio(direccion);
    // Without '@', correoDominio returns the whole text, which would then be compared as if it
    // were a domain.
    if (dominio.isEmpty() || !direccion.contains('@'))
        return false;
    QStringList partes = correoSinComentarios(autenticacion).split(';');
    if (partes.size() < 2)
        return false;
    partes.removeFirst(); // the authserv-id
    for (const QString& parte : partes) {
        const QStringList tok = parte.simplified().split(' ', Qt::SkipEmptyParts);
        if (tok.isEmpty())
            continue;
        // The method may carry a version, as in "dkim/1=pass"; the part after '/' is dropped.
        const QString metodo = tok[0].section('=', 0, 0).section('/', 0, 0).toLower();
        const QString res = tok[0].section('=', 1).toLower();
        if (res != QLatin1String("pass"))
            continue;
        // Properties of this one result, with lower-case names; if a name repeats, the last value
        // stays.
        QHash<QString, QString> props;
        for (int i = 1; i < tok.size(); ++i)
            if (tok[i].contains('='))
                props.insert(tok[i].section('=', 0, 0).toLower(), correoDominio(tok[i].section('=', 1)));
        // A dmarc=pass without header.from is accepted, because the missing value defaults to the
        // sender's domain. dkim and spf below have no such default and must name the domain.
        if (metodo == QLatin1String("dmarc") && props.value(QStringLiteral("header.from"), dominio) == dominio)
            return true;
        if (metodo == QLatin1String("dkim") &&
            (props.value(QStringLiteral("header.d")) == dominio || props.value(QStringLiteral("header.i")) == dominio))
            return true;
        if (metodo == QLatin1String("spf") && props.value(QStringLiteral("smtp.mailfrom")) == dominio)
            return true;
    }
    return false;
}

// "MX.test 1; spf=pass" gives "mx.test". Text without ';' yields an empty id.
QString servidorAutenticacion(const QString& autenticacion) {
    const QString sin = correoSinComentarios(autenticacion);
    if (!sin.contains(';'))
        return {};
    // authserv-id [version]; the version, when written, follows the id after a blank
    return sin.section(';', 0, 0).simplified().section(' ', 0, 0).toLower();
}

bool remitenteAutenticado(const QStringList& autenticaciones, const QString& servidor, const QString& direccion) {
    const QString propio = servidor.trimmed().toLower();
    // Needed before the loop: a header without an id yields an empty text, which would equal an
    // empty server name.
    if (propio.isEmpty())
        return false;
    for (const QString& a : autenticaciones) {
        if (servidorAutenticacion(a) != propio)
            return false;
        if (remitenteAutenticado(a, direccion))
            return true;
    }
    return false;
}

// ---- IMAP

struct Imap::Impl {
    Cuenta c;
    // Null while disconnected; ejecutar then returns false without touching `error`.
    CURL* h = nullptr;
    QString buzon;
    QString error;
    // libcurl holds a pointer to this from conectar on, so Impl must not move while the handle
    // lives.
    char errbuf[CURL_ERROR_SIZE] = {};

    QString base() const {
        const Instalacion& in = instalacion();
        // An explicit port wins; 0 picks the installation's default for the chosen mode.
        const int puerto = c.puerto ? c.puerto : (c.ssl ? in.puertoImapSsl : in.puertoImap);
        return QStringLiteral("%1://%2:%3/").arg(c.ssl ? "imaps" : "imap", c.servidor.trimmed()).arg(puerto);
    }
    // Encoding the whole name keeps a '/' inside the mailbox part: "Inbox/Facturas" becomes
    // "Inbox%2FFacturas".
    QString urlBuzon() const { return base() + QString::fromLatin1(QUrl::toPercentEncoding(buzon)); }

    // One command on the kept connection; the untagged answer lines (or the message) into `out`.
    bool ejecutar(const QString& url, const QByteArray& comando, QByteArray* out) {
        if (!h)
            return false;
        QByteArray dummy;
        // Clears the text of an earlier failure, so correoError cannot report it for this one.
        errbuf[0] = 0;
        curl_easy_setopt(h, CURLOPT_URL, url.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, comando.isEmpty() ? nullptr : comando.constData());
        // Set on every run because the handle still points at the previous caller's buffer, which
        // may be gone. Unwanted output goes to `dummy`.
        curl_easy_setopt(h, CURLOPT_WRITEDATA, out ? out : &dummy);
        const CURLcode rc = curl_easy_perform(h);
        if (rc != CURLE_OK) {
            error = correoError(rc, errbuf);
            return false;
        }
        error.clear();
        return true;
    }
};

Imap::Imap(Cuenta cuenta) : d(std::make_unique<Impl>()) {
    correoIniciarGmime();
    d->c = std::move(cuenta);
}

Imap::~Imap() { desconectar(); }

bool Imap::conectar() {
    // Releases a previous handle, so conectar can also be used to reconnect.
    desconectar();
    d->h = curl_easy_init();
    if (!d->h) {
        d->error = QStringLiteral("No se pudo iniciar la conexión de correo");
        return false;
    }
    correoComunes(d->h, d->c, d->errbuf);
    // Implicit TLS on the SSL port; otherwise STARTTLS whenever the server offers it.
    curl_easy_setopt(d->h, CURLOPT_USE_SSL, long(d->c.ssl ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(d->h, CURLOPT_WRITEFUNCTION, correoEscribir);
    // A fetched message comes as response lines, and libcurl cuts a line longer than half its
    // buffer: the largest buffer keeps a long line of a message whole.
    curl_easy_setopt(d->h, CURLOPT_BUFFERSIZE, 512L * 1024L);
    // libcurl connects when a transfer runs, so this NOOP is what reaches the server and logs in.
    return d->ejecutar(d->base(), "NOOP", nullptr);
}

bool Imap::seleccionar(const QString& buzon) {
    // Kept even if the command fails; later commands build their URL from it. The mailbox in the
    // URL makes libcurl select it before sending the command.
    d->buzon = buzon;
    return d->ejecutar(d->urlBuzon(), "NOOP", nullptr);
}

std::optional<QList<qint64>> Imap::buscarNoLeidos() { return buscar("UID SEARCH UNSEEN"); }

std::optional<QList<qint64>> Imap::buscarTodos() { return buscar("UID SEARCH ALL"); }

// nullopt means the command failed, while an empty list means nothing matched. "* SEARCH 4 7 9"
// yields 4, 7 and 9; a bare "* SEARCH" leaves one empty token, which fails the number conversion
// and is skipped.
std::optional<QList<qint64>> Imap::buscar(const char* comando) {
    QByteArray out;
    if (!d->ejecutar(d->urlBuzon(), comando, &out))
        return std::nullopt;
    QList<qint64> r;
    for (const QByteArray& linea : out.split('\n')) {
        const QByteArray l = linea.trimmed();
        if (!l.toUpper().startsWith("* SEARCH"))
            continue;
        for (const QByteArray& t : l.mid(8).simplified().split(' ')) {
            bool ok = false;
            const qint64 uid = t.toLongLong(&ok);
            if (ok)
                r << uid;
        }
    }
    return r;
}

// BODY.PEEK[]: reading leaves the message unread, so a run that dies before it is done with the
// message finds it again. libcurl hands a custom command's answer over only as response lines, and
// takes no more than a few hundred kilobytes of them per command: the message comes in chunks,
// each cut out of the lines by the size its literal announces.
std::optional<QByteArray> Imap::traer(qint64 uid) {
    constexpr qsizetype kPieza = 128 * 1024;
    QByteArray mensaje;
    for (;;) {
        QByteArray lineas;
        curl_easy_setopt(d->h, CURLOPT_HEADERFUNCTION, correoEscribir);
        curl_easy_setopt(d->h, CURLOPT_HEADERDATA, &lineas);
        // The bytes gathered so far are the next offset. A message of 300000 bytes is asked for at
        // 0, 131072 and 262144, and the last answer of 37856 bytes ends the loop.
        const bool ok = d->ejecutar(d->urlBuzon(),
                                    QStringLiteral("UID FETCH %1 BODY.PEEK[]<%2.%3>").arg(uid).arg(mensaje.size()).arg(kPieza).toLatin1(),
                                    nullptr);
        // `lineas` dies with this pass while the handle lives on, so the callback is removed
        // before another command can write to it.
        curl_easy_setopt(d->h, CURLOPT_HEADERFUNCTION, nullptr);
        curl_easy_setopt(d->h, CURLOPT_HEADERDATA, nullptr);
        if (!ok)
            return std::nullopt;
        // "* n FETCH (UID u BODY[]<desde> {tam}" and the chunk, or "" past the end.
        const qsizetype abre = lineas.indexOf("BODY[]<");
        const qsizetype fin = abre < 0 ? -1 : lineas.indexOf("> ", abre);
        // No FETCH line came back, which is how a server answers for a UID that is not in the
        // mailbox.
        if (fin < 0) {
            d->error = QStringLiteral("El mensaje %1 no existe en el buzón").arg(uid);
            return std::nullopt;
        }
        qsizetype tam = 0;
        // An empty string comes when the offset is already at the end, as after a message of
        // exactly 131072 bytes; tam stays 0 and the loop stops.
        if (lineas.mid(fin + 2, 2) != "\"\"") {
            const qsizetype cierra = lineas.at(fin + 2) == '{' ? lineas.indexOf('}', fin) : -1;
            bool numero = false;
            // In "> {37856}" followed by CR LF, the digits start three places after '>', and the
            // data three places after '}'.
            tam = cierra < 0 ? -1 : lineas.mid(fin + 3, cierra - fin - 3).toLongLong(&numero);
            const qsizetype desde = cierra + 3;
            // A bad size, a missing line end or too few bytes rejects the whole message, so
            // callers do not get a truncated one.
            if (!numero || tam < 0 || tam > kPieza || lineas.mid(cierra + 1, 2) != "\r\n" || lineas.size() < desde + tam) {
                d->error = QStringLiteral("El mensaje %1 llegó incompleto del servidor").arg(uid);
                return std::nullopt;
            }
            mensaje += lineas.mid(desde, tam);
        }
        if (tam < kPieza)
            break;
    }
    if (mensaje.isEmpty()) {
        d->error = QStringLiteral("El mensaje %1 no existe en el buzón").arg(uid);
        return std::nullopt;
    }
    return mensaje;
}

bool Imap::marcarLeido(qint64 uid, bool leido) {
    // For UID 7 and true this is "UID STORE 7 +FLAGS.SILENT (\Seen)". The sign adds or removes
    // just this flag, and SILENT asks the server not to echo the new flags.
    const QByteArray cmd = QStringLiteral("UID STORE %1 %2FLAGS.SILENT (\\Seen)").arg(uid).arg(leido ? '+' : '-').toLatin1();
    return d->ejecutar(d->urlBuzon(), cmd, nullptr);
}

void Imap::desconectar() {
    // The null test lets conectar, the destructor and callers all call this, in whatever state the
    // connection is.
    if (d->h) {
        curl_easy_cleanup(d->h); // says LOGOUT on the kept connection
        d->h = nullptr;
    }
}

QString Imap::ultimoError() const { return d->error; }

// ---- SMTP

QByteArray componer(const Envio& e) {
    correoIniciarGmime();
    GMimeMessage* msg = g_mime_message_new(TRUE);
    g_mime_message_add_mailbox(msg, GMIME_ADDRESS_TYPE_FROM, e.nombreRemitente.toUtf8().constData(),
                               e.remitente.trimmed().toUtf8().constData());
    for (const QString& a : e.para)
        if (!a.trimmed().isEmpty())
            g_mime_message_add_mailbox(msg, GMIME_ADDRESS_TYPE_TO, nullptr, a.trimmed().toUtf8().constData());
    for (const QString& a : e.copia)
        if (!a.trimmed().isEmpty())
            g_mime_message_add_mailbox(msg, GMIME_ADDRESS_TYPE_CC, nullptr, a.trimmed().toUtf8().constData());
    g_mime_message_set_subject(msg, e.asunto.toUtf8().constData(), "utf-8");
    GDateTime* ahora = g_date_time_new_now_local();
    g_mime_message_set_date(msg, ahora);
    g_date_time_unref(ahora);
    const QString dominio = correoDominio(e.remitente);
    // The id takes the sender's domain, or "localhost" when the sender is empty.
    char* id = g_mime_utils_generate_message_id(dominio.isEmpty() ? "localhost" : dominio.toUtf8().constData());
    g_mime_message_set_message_id(msg, id);
    g_free(id);

    GMimeMultipart* mixto = g_mime_multipart_new_with_subtype("mixed");
    GMimeTextPart* cuerpo = g_mime_text_part_new_with_subtype("html");
    g_mime_text_part_set_text(cuerpo, e.html.toUtf8().constData());
    g_mime_part_set_content_encoding(GMIME_PART(cuerpo), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    g_mime_multipart_add(mixto, GMIME_OBJECT(cuerpo));
    // The multipart holds its own reference after the add, so ours is released; the attachments
    // and `mixto` follow the same pattern.
    g_object_unref(cuerpo);
    for (const QString& ruta : e.adjuntos) {
        QFile f(ruta);
        // A file that cannot be opened is left out, and the message is still built without it.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray datos = f.readAll();
        GMimePart* p = g_mime_part_new_with_type("application", "octet-stream");
        GMimeStream* st = g_mime_stream_mem_new_with_buffer(datos.constData(), size_t(datos.size()));
        // DEFAULT says the stream holds plain bytes; the base64 encoding chosen below is applied
        // when the message is written out.
        GMimeDataWrapper* w = g_mime_data_wrapper_new_with_stream(st, GMIME_CONTENT_ENCODING_DEFAULT);
        g_mime_part_set_content(p, w);
        g_object_unref(w);
        g_object_unref(st);
        g_mime_part_set_filename(p, QFileInfo(ruta).fileName().toUtf8().constData());
        g_mime_part_set_content_encoding(p, GMIME_CONTENT_ENCODING_BASE64);
        g_mime_multipart_add(mixto, GMIME_OBJECT(p));
        g_object_unref(p);
    }
    g_mime_message_set_mime_part(msg, GMIME_OBJECT(mixto));
    g_object_unref(mixto);

    GMimeFormatOptions* fo = g_mime_format_options_clone(nullptr);
    // SMTP needs CR LF line ends.
    g_mime_format_options_set_newline_format(fo, GMIME_NEWLINE_FORMAT_DOS);
    char* s = g_mime_object_to_string(GMIME_OBJECT(msg), fo);
    QByteArray r(s);
    g_free(s);
    g_mime_format_options_free(fo);
    g_object_unref(msg);
    return r;
}

QString enviar(const Cuenta& cuenta, const Envio& e) {
    correoIniciarGmime();
    QStringList todos;
    for (const QString& a : e.para + e.copia)
        if (!a.trimmed().isEmpty() && !todos.contains(a.trimmed(), Qt::CaseInsensitive))
            todos << a.trimmed();
    if (todos.isEmpty())
        return QStringLiteral("El correo no tiene destinatarios");
    CURL* h = curl_easy_init();
    if (!h)
        return QStringLiteral("No se pudo iniciar la conexión de correo");
    char errbuf[CURL_ERROR_SIZE] = {};
    correoComunes(h, cuenta, errbuf);
    const int puerto = cuenta.puerto ? cuenta.puerto : (cuenta.ssl ? 465 : 25);
    // TLS from the first byte is used just for `ssl` on 465. With `ssl` on 587 the URL is plain
    // smtp, and CURLUSESSL_ALL makes the transfer fail unless STARTTLS succeeds.
    const bool implicito = cuenta.ssl && puerto == 465;
    const QString url = QStringLiteral("%1://%2:%3").arg(implicito ? "smtps" : "smtp", cuenta.servidor.trimmed()).arg(puerto);
    curl_easy_setopt(h, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(cuenta.ssl ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    const QByteArray de = "<" + e.remitente.trimmed().toUtf8() + ">";
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.constData());
    // libcurl does not copy this list, so it is freed after the transfer has ended.
    curl_slist* rcpt = nullptr;
    for (const QString& a : todos)
        rcpt = curl_slist_append(rcpt, ("<" + a.toUtf8() + ">").constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
    // Must outlive curl_easy_perform, which reads from it through correoLeer.
    CorreoLectura lectura{componer(e), 0};
    curl_easy_setopt(h, CURLOPT_READFUNCTION, correoLeer);
    curl_easy_setopt(h, CURLOPT_READDATA, &lectura);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    const CURLcode rc = curl_easy_perform(h);
    QString err = rc == CURLE_OK ? QString() : correoError(rc, errbuf);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(h);
    return err;
}

} // namespace kv::correo
