/*
 * Drives one clock through its SDK object: opens and closes the network link, downloads punches,
 * people and fingerprint templates, and uploads people, templates and the time. Password goes
 * along with the calls as the clock's identifier, so it must be set before the link is opened.
 * Downloads open a list and then fetch blocks until the library answers 1, freeing each block once
 * it has been copied. The arrays of people start at row 1, and GetEmpleados() and GetPlantillas()
 * both build on GetPrivilegios(), so the same row number means the same person in all of them.
 */
#include "devices/Anviz_SDK.h"

#include "core/MsgBox.h"
#include "devices/ClockSdks.h"
#include "devices/Relojes.h"

#include <QCoreApplication>
#include <QThread>

namespace kv::devices {

Anviz_SDK::Anviz_SDK(QObject* parent) : cDriverReloj(parent), m_sdk(ClockSdks::newTc400()) {}

Anviz_SDK::~Anviz_SDK() = default;

// m_bConectado is cleared only for connection type 3. The result is false on either path, so it
// tells the caller nothing about the outcome.
bool Anviz_SDK::Desconectar()
{
    QCoreApplication::processEvents();
    if (gTipoConn == 3) {
        m_sdk->CKT_UnregisterSnoNet(Password);
        m_bConectado = false;
    }
    return false;
}

bool Anviz_SDK::AbrirEthernet()
{
    if (m_sdk->CKT_RegisterNet(Password, gHostIp) == 1) return true;
    log(QStringLiteral("   No se pudo conectar al reloj ") + sNombre + QStringLiteral(" terminó el tiempo de espera"));
    return false;
}

qint32 Anviz_SDK::GetRegistrosMultimedia(QString& buffer)
{
    buffer.clear();
    // Stays false on both early exits and turns true only after the last block, so the caller can
    // tell a partial download from a complete one.
    m_bDescargaCompleta = false;
    int list = 0;
    if (m_sdk->CKT_GetClockingRecordEx(Password, list) == 0) return 0;
    qint32 count = 0;
    int position = 0;
    while (true) {
        int n = 0;
        const CktClockingRecord* block = nullptr;
        const int r = m_sdk->CKT_GetClockingRecordProgress(list, position, n, block);
        if (r == 0) {
            // The list broke off: what came so far is kept, but the download is not complete.
            log(QStringLiteral("   La descarga del reloj '") + sNombre + QStringLiteral("' se interrumpió después de ")
                    + QString::number(count) + QStringLiteral(" registros."), 1);
            return count;
        }
        // The library may hand back no block, so the pointer is tested together with the count.
        for (int i = 0; i < n && block; ++i) {
            // The time text is cut by position: "2024-03-15 08:05:30" gives day 15, month 3, year
            // 24, then 8, 5 and 30. The year goes on with two digits.
            const QString& t = block[i].time;
            buffer += registroChecada(block[i].personId, t.mid(8, 2).toInt(), t.mid(5, 2).toInt(), t.mid(2, 2).toInt(),
                                      t.mid(11, 2).toInt(), t.mid(14, 2).toInt(), t.mid(17, 2).toInt(), 0, false);
            ++count;
        }
        if (block) m_sdk->CKT_FreeMemory(block);
        if (r == 1) break;
    }
    m_bDescargaCompleta = true;
    return count;
}

// m_bDescargaCompleta is not consulted here; a caller that clears the clock after a download has
// to check it first.
void Anviz_SDK::borrarRegistros()
{
    m_sdk->CKT_ClearClockingRecord(Password);
}

qint32 Anviz_SDK::GetPrivilegios(QVector<QString>& numeros, QVector<QString>& privilegios, QVector<QString>& passwords,
                                 QVector<QString>& tarjetas)
{
    dimArreglo(numeros);
    dimArreglo(privilegios);
    dimArreglo(passwords);
    dimArreglo(tarjetas);
    int list = 0;
    if (m_sdk->CKT_ListPersonInfoEx(Password, list) == 0) return 0;
    qint32 row = 0;
    int position = 0;
    while (true) {
        int n = 0;
        const CktPersonRecord* block = nullptr;
        const int r = m_sdk->CKT_ListPersonProgress(list, position, n, block);
        // Unlike the punches, a broken list of people counts as nothing: 0 is returned even if
        // rows were already filled, so callers must go by the result and not by the array sizes.
        if (r == 0) return 0;
        for (int i = 0; i < n && block; ++i) {
            const CktPersonRecord& p = block[i];
            // Skipped records do not advance row, so the filled rows stay consecutive.
            if (p.personId <= 0) continue;
            QCoreApplication::processEvents();
            ++row;
            crecerArreglo(numeros, row);
            crecerArreglo(privilegios, row);
            crecerArreglo(passwords, row);
            crecerArreglo(tarjetas, row);
            numeros[row] = QString::number(p.personId);
            // A password that is zero or not a number becomes empty, which InsertaHuella() later
            // replaces with the configured default.
            const qint64 pw = p.password.trimmed().toLongLong();
            passwords[row] = pw > 0 ? QString::number(pw) : QString();
            privilegios[row] = QString::number(p.privilege);
            if (p.cardNo > 0) tarjetas[row] = QString::number(p.cardNo);
        }
        if (block) m_sdk->CKT_FreeMemory(block);
        if (r == 1) break;
    }
    return row;
}

qint32 Anviz_SDK::GetEmpleados(QVector<QString>& numeros)
{
    log(QStringLiteral("Obteniendo empleados desde '") + sNombre + QLatin1Char('\''));
    QVector<QString> privilegios, passwords, tarjetas;
    return GetPrivilegios(numeros, privilegios, passwords, tarjetas);
}

QString Anviz_SDK::plantillaTexto(const QByteArray& bytes)
{
    QString text;
    // The cast to quint8 keeps bytes above 7F from turning negative. Values are not padded to two
    // digits, so the space after each one is what separates them.
    for (char b : bytes) text += QString::number(quint8(b), 16).toUpper() + QLatin1Char(' ');
    return text;
}

QByteArray Anviz_SDK::plantillaBytes(const QString& text)
{
    QByteArray bytes;
    // Skipping empty parts keeps the trailing space left by plantillaTexto() from adding a byte.
    for (const QString& par : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) bytes.append(char(par.toUInt(nullptr, 16)));
    return bytes;
}

qint32 Anviz_SDK::GetPlantillas(QVector<qint32>& numeros, QVector<QVector<QString>>& plantillas, QVector<qint32>& privilegios,
                                QVector<QString>& passwords, QVector<QString>& tarjetas)
{
    log(QStringLiteral("Obteniendo plantillas desde '") + sNombre + QLatin1Char('\''));
    QVector<QString> nums, privs;
    const qint32 n = GetPrivilegios(nums, privs, passwords, tarjetas);
    emit GetPlantillasInicio(n);
    // One element more than the number of people, because row 0 is unused. Each person gets 11
    // template slots, of which only fingers 0 and 1 are filled.
    numeros = QVector<qint32>(n + 1);
    privilegios = QVector<qint32>(n + 1);
    passwords.resize(qMax<int>(passwords.size(), n + 1));
    tarjetas.resize(qMax<int>(tarjetas.size(), n + 1));
    plantillas = QVector<QVector<QString>>(n + 1, QVector<QString>(11));
    for (int j = 1; j <= n; ++j) {
        const qint32 person = nums.value(j).toInt();
        for (int finger = 0; finger <= 1; ++finger) {
            const char* pointer = nullptr;
            int length = 0;
            if (m_sdk->CKT_GetFPTemplate(Password, person, finger, pointer, length) == 1) {
                // The bytes are copied into the QByteArray before the library's memory is freed;
                // reading through the pointer afterwards would be invalid.
                const QByteArray bytes(pointer, length);
                m_sdk->CKT_FreeMemory(pointer);
                emit GetPlantillas(person, j);
                plantillas[j][finger] = plantillaTexto(bytes);
            } else {
                plantillas[j][finger] = QString();
            }
        }
        numeros[j] = person;
        privilegios[j] = privs.value(j).toInt();
    }
    return n;
}

// Changes texto in place and also returns it. Each letter becomes the character whose code stands
// beside it, so a later toLatin1() writes that code as one byte: ñ goes out as A4 instead of F1.
// Replacements are one for one, so the length does not change.
QString Anviz_SDK::Win2Msdos(QString& texto)
{
    static const struct { const char16_t* from; char to; } map[] = {
        {u"á", char(0xA0)}, {u"é", char(0x82)}, {u"í", char(0xA1)}, {u"ó", char(0xA2)}, {u"ú", char(0xA3)},
        {u"ü", char(0x81)}, {u"Ü", char(0x9A)}, {u"ñ", char(0xA4)}, {u"Ñ", char(0xA5)}};
    for (const auto& e : map) texto.replace(QString::fromUtf16(e.from), QString(QChar::fromLatin1(e.to)));
    return texto;
}

bool Anviz_SDK::InsertaHuella(qint32 numero, QVector<QString>& plantillas, qint32, const QString& password, QString nombre,
                              const QString& tarjeta)
{
    Win2Msdos(nombre);
    CktPersonRecord p;
    p.personId = numero;
    p.name = nombre.left(12).toLatin1();
    // Each person gets its own clock password when one is known, else the installation's
    // configured default.
    const QString pw = password.trimmed().isEmpty() ? Relojes::passwordSta2() : password.trimmed();
    p.password = pw.left(8);
    p.cardNo = tarjeta.toLongLong() > 0 ? qint32(tarjeta.toLongLong()) : 0;
    // The person record goes first, and if the library refuses it no template is sent.
    if (m_sdk->CKT_ModifyPersonInfo(Password, p) == -1) return false;
    for (int finger = 0; finger <= 1; ++finger) {
        // plantillas may hold fewer than two entries; a blank entry is skipped, and the next
        // finger is still tried.
        if (plantillas.size() <= finger) break;
        plantillas[finger] = plantillas[finger].trimmed();
        if (plantillas[finger].isEmpty()) continue;
        const QByteArray bytes = plantillaBytes(plantillas[finger]);
        // A template above 1001 bytes ends the upload, but the person record, and finger 0 if it
        // was the second that failed, have already been sent.
        if (bytes.size() > 1001) {
            reportar(QStringLiteral("InsertaHuella"), QStringLiteral("Subíndice fuera del intervalo"));
            return false;
        }
        m_sdk->CKT_PutFPTemplate(Password, numero, finger, bytes, int(bytes.size()));
    }
    return false; // the library confirms nothing: callers do not rely on it
}

// Sends nothing to the clock; it only gives a blank name a default through the reference. The
// person record is written by InsertaHuella().
bool Anviz_SDK::InsertaEmpleado(qint32, QString& nombre, qint32, bool)
{
    if (nombre.trimmed().isEmpty()) nombre = QStringLiteral("Aceptado");
    return false;
}

bool Anviz_SDK::BorrarEmpleado(qint32 numero)
{
    // The library call takes a 16-bit number. Without this test 40000 would wrap to -25536 and the
    // request would name another person.
    if (numero > 32767 || numero < -32768) {
        reportar(QStringLiteral("BorrarEmpleado"), QStringLiteral("Desbordamiento"));
        return false;
    }
    if (!m_bConectado) return false;
    QThread::msleep(200);
    m_sdk->CKT_DeletePersonInfo(Password, qint16(numero), 255);
    return true;
}

bool Anviz_SDK::SetFechaHora(const QDateTime& t)
{
    // The date and the time are two separate calls. If the second fails, the result is false
    // although the new date has already been sent.
    if (m_sdk->CKT_SetDeviceDate(Password, t.date().year(), t.date().month(), t.date().day()) != 1) return false;
    QThread::msleep(300);
    return m_sdk->CKT_SetDeviceTime(Password, t.time().hour(), t.time().minute(), t.time().second()) == 1;
}

bool Anviz_SDK::GetFechaHora(qint32& dia, qint32& mes, qint32& anio, qint32& hora, qint32& minuto, qint32& segundo)
{
    CktDeviceClock c;
    // On failure the six output values are left as the caller had them.
    if (m_sdk->CKT_GetDeviceClock(Password, c) != 1) return false;
    dia = c.day;
    mes = c.month;
    anio = c.year;
    hora = c.hour;
    minuto = c.minute;
    segundo = c.second;
    return true;
}

} // namespace kv::devices
