/*
 * Works one clock by two routes: direct SDK calls on an open socket handle, and requests to the
 * web kiosk that carry the clock's address. m_bMultimedia picks the route for templates, enrolment
 * and the time; reading punches has one method for each route, and restarting goes through the
 * kiosk. The direct calls need AbrirEthernet to have filled m_handle first. Both punch readers
 * fill the caller's buffer and set m_bDescargaCompleta, which tells a whole download from a broken
 * one. Results come back as false, zero or an error text, with details going to the log or a
 * message box.
 */
#include "devices/Suprema_SDK.h"

#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "devices/ClockSdks.h"

#include <QCoreApplication>

namespace kv::devices {

namespace {
// Must keep the word "Error": the kiosk helpers return this text for a status other than 200, and
// their callers recognise the failure by searching the answer for "ERROR" in upper case. Without
// the word, a failed request would pass for data.
const QString kErrorKiosko = QStringLiteral("Error en respuesta de Kiosko");
// Zero point for the clock's time, which is a count of seconds. It is built without a time zone,
// so Qt takes it as local time. Reading punches, reading the time and setting it share this same
// zero and must go on doing so.
const QDateTime& epocaSuprema()
{
    static const QDateTime e(QDate(1970, 1, 1), QTime(0, 0));
    return e;
}
} // namespace

Suprema_SDK::Suprema_SDK(QObject* parent) : cDriverReloj(parent), m_sdk(ClockSdks::newBs())
{
    m_sdk->BS_InitSDK();
}

Suprema_SDK::~Suprema_SDK() = default;

// Pending events run before the socket is closed. Only connection type 3 has a socket to close
// here; with another type the handle and m_bConectado stay as they were.
bool Suprema_SDK::Desconectar()
{
    QCoreApplication::processEvents();
    if (gTipoConn == 3) {
        m_sdk->BS_CloseSocket(m_handle);
        m_handle = 0;
        m_bConectado = false;
    }
    return false;
}

bool Suprema_SDK::AbrirEthernet()
{
    m_sdk->BS_OpenSocket(gHostIp, 51211, m_handle);
    if (m_sdk->BS_OpenSocket(gHostIp, 1471, m_handle) != 0) return false;
    quint32 id = 0;
    int type = 0;
    // An open socket is not enough. The device must report its ID and the SDK must accept that ID
    // back before the clock counts as open, and an ID of zero is a failure even when both calls
    // succeed.
    if (m_sdk->BS_GetDeviceID(m_handle, id, type) != 0) {
        log(QStringLiteral("   No se pudo conectar al reloj ") + sNombre + QStringLiteral(" terminó el tiempo de espera"));
        return false;
    }
    if (m_sdk->BS_SetDeviceID(m_handle, id, 1) != 0) return false;
    return id != 0;
}

// Reads over the SDK handle, not through the kiosk, and turns each kept record into text with
// registroChecada. The result counts the kept records, not those read: ten records of which four
// are other events or have user 0 give 6.
qint32 Suprema_SDK::GetRegistrosMultimedia(QString& buffer)
{
    buffer.clear();
    m_bDescargaCompleta = false;
    QVector<BSLogRecord> records;
    int n = 0;
    const int r = m_sdk->BS_ReadLog(m_handle, 0, 0, n, records);
    // An error gives up only when nothing arrived. With n above zero the records received are
    // still converted, and m_bDescargaCompleta stays false to show that the list is partial.
    if (r != 0 && n == 0) {
        log(QStringLiteral("   No fue posible leer los registros del reloj : ") + sNombre);
        return 0;
    }
    qint32 count = 0;
    // Bounded by both the reported count and the vector's real size, so a count larger than the
    // data cannot read past the end.
    for (int i = 0; i < n && i < records.size(); ++i) {
        const BSLogRecord& rec = records.at(i);
        if (rec.eventCode != 39 || rec.userId == 0) continue;
        const QDateTime t = epocaSuprema().addSecs(rec.eventTime);
        buffer += registroChecada(rec.userId, t.date().day(), t.date().month(), t.date().year(), t.time().hour(),
                                  t.time().minute(), t.time().second(), 0, false);
        ++count;
    }
    m_bDescargaCompleta = (r == 0);
    if (!m_bDescargaCompleta)
        log(QStringLiteral("   La descarga del reloj '") + sNombre + QStringLiteral("' se interrumpió después de ")
                + QString::number(n) + QStringLiteral(" registros."), 1);
    return count;
}

// Starting point of each kiosk request: it tells the kiosk which clock to talk to. The methods add
// their own fields to this copy.
JSON::Dict Suprema_SDK::base() const
{
    return Kiosko::base(QStringLiteral("DireccionIP"), gHostIp);
}

QString Suprema_SDK::KioskoChecadasSuprema(const QDate& inicio)
{
    JSON::Dict m = base();
    // An invalid date leaves FechaInicio out of the request altogether, so no empty date is sent.
    if (inicio.isValid()) m.insert(QStringLiteral("FechaInicio"), inicio.toString(QStringLiteral("yyyy-MM-dd")));
    const Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("ChecadasSupremaGet"), m);
    if (!r.enviada) return QString();
    return r.status == 200 ? r.texto : kErrorKiosko;
}

qint32 Suprema_SDK::GetRegistrosBiolite2Kiosko(QString& buffer, const QDate& inicio)
{
    m_bDescargaCompleta = false;
    const QString answer = KioskoChecadasSuprema(inicio);
    buffer.clear();
    if (answer.trimmed().isEmpty()) {
        log(QStringLiteral("   No se encontraron registros en ") + sNombre);
        m_bDescargaCompleta = true;
        return 0;
    }
    // The buffer then holds a message and not records. A caller must look at the count or
    // m_bDescargaCompleta before it parses the text, since the buffer is not empty after this
    // failure.
    if (answer.toUpper().contains(QLatin1String("ERROR"))) {
        buffer = QStringLiteral("   Error en ") + sNombre + QLatin1Char('-') + answer;
        return 0;
    }
    buffer = answer;
    m_bDescargaCompleta = true;
    // Records have a fixed width of 23 characters, so the count comes from the length: 230
    // characters give 10. The integer division drops an incomplete tail, so 235 characters also
    // give 10.
    return qint32(answer.size() / 23);
}

void Suprema_SDK::borrarRegistros()
{
    int deleted = 0;
    if (m_sdk->BS_DeleteAllLog(m_handle, 0, deleted) != 0)
        log(QStringLiteral("   No fue posible eliminar los registros '") + sNombre + QLatin1Char('\''));
}

// Fills three parallel arrays whose rows start at 1 and returns the last row used. Entries with
// user 0 are skipped without leaving a gap: IDs 5, 0, 7 give row 1 for 5, row 2 for 7 and a result
// of 2.
qint32 Suprema_SDK::GetPrivilegios(QVector<QString>& numeros, QVector<QString>& privilegios, QVector<QString>& passwords)
{
    dimArreglo(numeros);
    dimArreglo(privilegios);
    dimArreglo(passwords);
    int users = 0, templates = 0;
    int r = m_sdk->BS_GetUserDBInfo(m_handle, users, templates);
    if (r != 0) {
        kv::MsgBox(QStringLiteral("Cannot get user info : %1").arg(r));
        return 0;
    }
    QVector<BSUserEntry> entries(users);
    int n = users;
    r = m_sdk->BS_GetAllUserInfoBEPlus(m_handle, entries, n);
    if (r != 0) {
        kv::MsgBox(QStringLiteral("Cannot get all user info : %1").arg(r));
        return 0;
    }
    qint32 row = 0;
    for (int i = 0; i < n && i < entries.size(); ++i) {
        if (entries[i].userId == 0) continue;
        ++row;
        // The three arrays grow together before the row is written, so that one index is valid in
        // all of them.
        crecerArreglo(numeros, row);
        crecerArreglo(privilegios, row);
        crecerArreglo(passwords, row);
        numeros[row] = QString::number(entries[i].userId);
        privilegios[row] = QString::number(entries[i].adminLevel);
        passwords[row] = QString::number(entries[i].passwordMarker);
        // Keeps the window alive during a long list. Slots can run at this point, so they must not
        // touch the arrays being filled.
        QCoreApplication::processEvents();
    }
    return row;
}

// Latin-1 maps each byte from 0 to 255 to the character of the same number, so binary data
// survives the trip. Another encoding such as UTF-8 would change the length, which the
// 768-per-finger arithmetic relies on.
QString Suprema_SDK::bytesTexto(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

// Inverse of bytesTexto, but only for text whose characters are all below 256; others have no
// Latin-1 byte.
QByteArray Suprema_SDK::textoBytes(const QString& text)
{
    return text.toLatin1();
}

qint32 Suprema_SDK::GetPlantillas(QVector<qint32>& numeros, QVector<QString>& plantillas, QVector<qint32>& privilegios,
                                  QVector<QString>& passwords)
{
    log(QStringLiteral("Obteniendo plantillas desde '") + sNombre + QLatin1Char('\''));
    if (m_bMultimedia) {
        Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("SupremaUsersGet"), base());
        QVariantList list;
        if (r.enviada && r.status == 200) {
            list = JSON::ParseJson(r.texto).toList();
            if (!JSON::lastError().isEmpty()) log(QStringLiteral("   ") + kErrorKiosko + QStringLiteral(": ") + JSON::lastError(), 1);
        } else if (r.enviada) {
            kv::MsgBox(QStringLiteral("error- "));
        }
        // A request that was not sent, a refused one and an answer that does not parse as a list
        // all leave the list empty and end here, with the caller's arrays untouched.
        if (list.isEmpty()) {
            log(QStringLiteral("   No se encontraron datos "));
            return 0;
        }
        const int n = int(list.size());
        // One slot more than there are users: row 1 holds the first user and index 0 keeps its
        // default value, so list item i - 1 goes to row i.
        numeros = QVector<qint32>(n + 1);
        plantillas = QVector<QString>(n + 1);
        privilegios = QVector<qint32>(n + 1);
        passwords = QVector<QString>(n + 1);
        for (int i = 1; i <= n; ++i) {
            const JSON::Dict o = list.at(i - 1).value<JSON::Dict>();
            numeros[i] = o.value(QStringLiteral("usuario")).toInt();
            plantillas[i] = o.value(QStringLiteral("template")).toString();
            const int level = o.value(QStringLiteral("nivelUsuario")).toInt();
            // Level 0 is handed on as 3 and other levels pass unchanged, so 0 gives 3 and 1 gives
            // 1.
            privilegios[i] = level == 0 ? 3 : level;
            passwords[i] = o.value(QStringLiteral("pinNumero")).toString();
        }
        return n;
    }

    int users = 0, templates = 0;
    int r = m_sdk->BS_GetUserDBInfo(m_handle, users, templates);
    if (r != 0) {
        kv::MsgBox(QStringLiteral("Cannot get user info : %1").arg(r));
        return 0;
    }
    QVector<BSUserEntry> entries(users);
    int n = users;
    numeros = QVector<qint32>(users + 1);
    plantillas = QVector<QString>(users + 1);
    privilegios = QVector<qint32>(users + 1);
    r = m_sdk->BS_GetAllUserInfoBEPlus(m_handle, entries, n);
    if (r != 0) {
        kv::MsgBox(QStringLiteral("Cannot get all user info : %1").arg(r));
        return 0;
    }
    // Announces the total before the loop, so a listener can size its progress display; the signal
    // inside the loop then gives the position, from 1 upwards.
    emit GetPlantillasInicio(users);
    for (int p = 1; p <= n && p <= entries.size(); ++p) {
        BSUserEntry e;
        r = m_sdk->BS_GetUserInfoBEPlus(m_handle, entries[p - 1].userId, e);
        // One unreadable user ends the whole reading with 0, although rows filled before it remain
        // in the arrays. The result, not the array size, tells the caller whether to use them.
        if (r != 0) {
            kv::MsgBox(QStringLiteral("Cannot get user info : %1").arg(r));
            return 0;
        }
        emit GetPlantillas(qint32(e.userId), p);
        // The number of fingers, known from the previous call, sets the buffer size: 768 bytes
        // each plus one spare. Two fingers give 1537 bytes, of which the first 1536 are kept as
        // the template.
        QByteArray bytes(int(e.numFingers) * 768 + 1, '\0');
        m_sdk->BS_GetUserBEPlus(m_handle, e.userId, e, bytes);
        if (p >= numeros.size()) break;
        numeros[p] = qint32(e.userId);
        plantillas[p] = e.numFingers > 0 ? bytesTexto(bytes.left(int(e.numFingers) * 768)) : QString();
        privilegios[p] = e.adminLevel;
    }
    return users;
}

bool Suprema_SDK::InsertaHuella(qint32 numero, const QVector<QString>& plantillas, qint32 privilegio, const QString& password,
                                const QString& nombre)
{
    // Row 1 matches the arrays that GetPlantillas builds. value() returns an empty string when the
    // row does not exist, where indexing would go out of bounds.
    const QString tmpl = plantillas.value(1);
    if (m_bMultimedia) {
        JSON::Dict m = base();
        JSON::Dict user;
        user.insert(QStringLiteral("Usuario"), numero);
        user.insert(QStringLiteral("Nombre"), nombre);
        user.insert(QStringLiteral("NivelUsuario"), privilegio);
        user.insert(QStringLiteral("PinNumero"), password);
        user.insert(QStringLiteral("Template"), tmpl);
        m.insert(QStringLiteral("ListaUsuarios"), QVariantList{QVariant::fromValue(user)});
        const Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("SupremaUsersPut"), m);
        // Status 200 alone does not mean the user was stored: the body must be exactly "OK".
        if (r.enviada && r.status == 200 && r.texto == QLatin1String("OK")) return true;
        if (r.enviada) kv::MsgBox(kErrorKiosko, kv::vbExclamation);
        return false;
    }
    BSUserEntry e;
    e.userId = quint32(numero);
    e.byte23 = 19;
    // The direct route knows two levels, so privileges 1, 2 and 3 all become 1. The kiosk route
    // above sends the number unchanged.
    e.adminLevel = privilegio != 0 ? 1 : 0;
    // The finger count is derived from the text length, one character per byte: 1536 / 768 gives
    // 2, and an empty template gives 0. Rounding absorbs a small difference, as 1537 still gives
    // 2.
    e.numFingers = quint16(qRound(double(tmpl.size()) / 768.0));
    const int r = m_sdk->BS_EnrollUserBEPlus(m_handle, e, textoBytes(tmpl));
    if (r != 0) {
        kv::MsgBox(QStringLiteral("Cannot enroll user : %1").arg(r));
        return false;
    }
    return true;
}

// Returns false for any input, yet nombre is also an output: a blank name comes back as
// "Aceptado".
bool Suprema_SDK::InsertaEmpleado(qint32, QString& nombre, qint32, bool)
{
    // No path for this family: the user is written with its template by InsertaHuella.
    if (nombre.trimmed().isEmpty()) nombre = QStringLiteral("Aceptado");
    return false;
}

bool Suprema_SDK::BorrarEmpleado(qint32 numero)
{
    // Without a connection the SDK is not called and nothing is logged; only a deletion the clock
    // refuses leaves a line in the log.
    if (!m_bConectado) return false;
    if (m_sdk->BS_DeleteUser(m_handle, quint32(numero)) == 0) return true;
    log(QStringLiteral("   No fue posible eliminar el usuario '%1'").arg(numero));
    return false;
}

bool Suprema_SDK::KioskoFijaHoraSuprema(const QDateTime& t)
{
    JSON::Dict m = base();
    if (t.isValid()) m.insert(QStringLiteral("FechaActual"), t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    const Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("SupremaSetTime"), m);
    if (!r.enviada) return false;
    if (r.status == 200) return true;
    kv::MsgBox(kErrorKiosko, kv::vbExclamation);
    return false;
}

bool Suprema_SDK::KioskoLeeHoraSuprema(QDateTime& t)
{
    const Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("SupremaGetTime"), base());
    if (!r.enviada) return false;
    if (r.status != 200) {
        kv::MsgBox(QStringLiteral("Error en respuesta de Kiosko:\n") + r.texto, kv::vbExclamation);
        return false;
    }
    const QString s = r.texto;
    // Fields are taken by position and the separators are not looked at: "2024-05-07T08:09:10"
    // gives 7 May 2024, 08:09:10. Missing or non-numeric parts become 0, and a month or day of 0
    // makes the date invalid, so a short answer returns false.
    t = QDateTime(QDate(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt()),
                  QTime(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt()));
    return t.isValid();
}

QString Suprema_SDK::KioskoReiniciaSuprema(bool& enviada)
{
    const Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("SupremaReincia"), base());
    // Set on both paths, because an empty return value may also be a 200 answer with an empty
    // body.
    enviada = r.enviada;
    if (!r.enviada) return QString();
    return r.status == 200 ? r.texto : kErrorKiosko;
}

bool Suprema_SDK::SetFechaHora(const QDateTime& t)
{
    // secsTo is the inverse of the addSecs in GetFechaHora, so both must use epocaSuprema. A
    // failure on either route ends in the same log line.
    const bool ok = m_bMultimedia ? KioskoFijaHoraSuprema(t) : m_sdk->BS_SetTime(m_handle, epocaSuprema().secsTo(t)) == 0;
    if (!ok) log(QStringLiteral("   No fue posible establecer la hora al reloj: ") + sNombre);
    return ok;
}

// The six outputs are written only after a successful reading; on false they keep the caller's
// values.
bool Suprema_SDK::GetFechaHora(qint32& dia, qint32& mes, qint32& anio, qint32& hora, qint32& minuto, qint32& segundo)
{
    QDateTime t;
    if (m_bMultimedia) {
        if (!KioskoLeeHoraSuprema(t)) return false;
    } else {
        qint64 secs = 0;
        if (m_sdk->BS_GetTime(m_handle, secs) != 0) return false;
        t = epocaSuprema().addSecs(secs);
    }
    dia = t.date().day();
    mes = t.date().month();
    anio = t.date().year();
    hora = t.time().hour();
    minuto = t.time().minute();
    segundo = t.time().second();
    return true;
}

bool Suprema_SDK::Reiniciar()
{
    bool enviada = false;
    const QString answer = KioskoReiniciaSuprema(enviada);
    // No answer at all is not a restart.
    if (!enviada) {
        log(QStringLiteral("  ") + sNombre + QStringLiteral("-Sin respuesta del Kiosko"));
        return false;
    }
    // The word "error" in the answer, in upper or lower case, counts as a failed restart,
    // including the kErrorKiosko text for a bad status.
    if (answer.toUpper().contains(QLatin1String("ERROR"))) {
        log(QStringLiteral("  ") + sNombre + QLatin1Char('-') + answer);
        return false;
    }
    log(QStringLiteral("Listo."));
    return true;
}

} // namespace kv::devices
