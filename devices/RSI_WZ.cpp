/*
 * Drives a HandPunch reader through IRsiSdk: opens a serial or Ethernet channel, downloads
 * punches, lists users and templates, and writes user records, rejection limits and the time.
 * AbrirComm or AbrirEthernet has to come first, since the other reader calls go through the
 * channel in mChnl, which Desconectar gives back. Reader data are raw byte blocks, packed and
 * unpacked here at fixed offsets. Some methods also give up early when m_bConectado is false.
 */
#include "devices/RSI_WZ.h"

#include "core/MsgBox.h"
#include "devices/ClockSdks.h"
#include "devices/Relojes.h"

#include <QCoreApplication>
#include <QtEndian>

namespace kv::devices {

RSI_WZ::RSI_WZ(QObject* parent) : cDriverReloj(parent), m_sdk(ClockSdks::newRsi()) {}

RSI_WZ::~RSI_WZ() = default;

void RSI_WZ::trace(const QString& text) const
{
    if (Relojes::gMostrarMensajes) log(text);
}

// Each byte holds two decimal digits, so its hex text is read as decimal: 00 00 01 23 45 gives
// "0000012345" and then 12345. The first hex letter ends the number, and fewer than five bytes
// left simply give fewer digits.
qint64 RSI_WZ::idNumero(const QByteArray& bytes, int offset)
{
    QString digits;
    for (int i = 0; i < 5 && offset + i < bytes.size(); ++i)
        digits += QString::number(quint8(bytes.at(offset + i)), 16).rightJustified(2, QLatin1Char('0'));
    qint64 v = 0;
    for (QChar c : digits) {
        if (!c.isDigit()) break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

bool RSI_WZ::AbrirComm()
{
    // A channel that is still held is used again; 0 means none.
    if (mChnl == 0) {
        mChnl = m_sdk->rsiInstallChannel(ComPort);
        if (mChnl == 0) kv::MsgBox(QStringLiteral("Puerto Comm %1 Incorrecto").arg(ComPort), kv::vbExclamation);
        trace(QStringLiteral("rsiInstallChannel_, Completado %1").arg(mChnl));
    }
    // The channel is opened inside the argument, which runs even when trace prints nothing, so
    // this line is more than a message.
    trace(QStringLiteral("rsiOpenDirectChannel_ %1").arg(m_sdk->rsiOpenDirectChannel(mChnl, BaudRate)));
    int reader = 0;
    const int r = m_sdk->rsiSetHandReader(mChnl, ReaderID, reader);
    trace(QStringLiteral("AbrirComm %1").arg(r));
    return r == 0;
}

bool RSI_WZ::AbrirEthernet()
{
    m_sdk->rsiStartupWsock();
    m_sdk->rsiSetPings(10);
    if (mChnl == 0) mChnl = m_sdk->rsiInitWsock(gHostIp, 3001);
    int reader = 0;
    return m_sdk->rsiSetHandReader(mChnl, ReaderID, reader) == 0;
}

// Closes with the library call that matches the connection type. mChnl returns to 0 so that the
// next opening asks for a new channel. The result is false on every path and tells nothing about
// the closing.
bool RSI_WZ::Desconectar()
{
    if (gTipoConn == 1) {
        if (mChnl != 0) m_sdk->rsiCloseChannel(mChnl);
        mChnl = 0;
    } else if (gTipoConn == 3) {
        if (mChnl != 0) m_sdk->rsiCloseWsock(mChnl);
        mChnl = 0;
        m_sdk->rsiCleanupWsock();
        m_bConectado = false;
    }
    return false;
}

// Appends one text record per punch to buffer and returns their count. After a broken read the
// records so far remain in buffer, and only m_bDescargaCompleta, still false, tells that the log
// is partial.
qint32 RSI_WZ::GetRegistros(QString& buffer)
{
    buffer.clear();
    m_bDescargaCompleta = false;
    qint32 count = 0;
    while (true) {
        QByteArray e;
        int r = m_sdk->rsiGetDataLogElement(mChnl, e, 0);
        // Up to three more tries for the same element, four in all, before the download counts as
        // broken.
        for (int retry = 0; r != 0 && retry < 3; ++retry) r = m_sdk->rsiGetDataLogElement(mChnl, e, 0);
        if (r != 0) {
            // The log could not be read to its end.
            log(QStringLiteral("   La descarga del reloj '") + sNombre + QStringLiteral("' se interrumpió después de ")
                    + QString::number(count) + QStringLiteral(" registros."), 1);
            return count;
        }
        if (e.size() < 28 || (e.at(4) == 0 && e.at(5) == 0 && e.at(6) == 0)) break; // no further element
        const qint32 type = qFromLittleEndian<qint32>(e.constData() + 8);
        // Elements of other types are passed over uncounted, and the loop goes on to the next one.
        if (type != 7) continue;
        const int code = quint8(e.at(20));
        buffer += registroChecada(idNumero(e, 12), quint8(e.at(4)), quint8(e.at(5)), quint8(e.at(6)), quint8(e.at(3)),
                                  quint8(e.at(2)), quint8(e.at(1)), (code == 1 || code == 2) ? 0 : 1, false);
        ++count;
    }
    m_bDescargaCompleta = true;
    return count;
}

// Walks up to eight banks of 16-byte entries; a full bank of 8,192 bytes holds 512. Results start
// at index 1, because n grows before it is used. A caller passing nums must pass plantillas too,
// since both are filled together.
qint32 RSI_WZ::leerBancos(QVector<QString>* numeros, QVector<qint32>* nums, QVector<QString>* plantillas)
{
    qint32 n = 0;
    for (int bank = 0; bank <= 7; ++bank) {
        QByteArray data;
        m_sdk->rsiGetDataBank(mChnl, bank, data);
        int inBank = 0;
        for (int off = 0; off + 16 <= data.size(); off += 16) {
            const qint64 user = idNumero(data, off);
            // User number 0 marks the end of the used entries in this bank.
            if (user == 0) break;
            ++inBank;
            ++n;
            if (numeros) {
                crecerArreglo(*numeros, n);
                (*numeros)[n] = QString::number(user);
            }
            if (nums) {
                crecerArreglo(*nums, n);
                crecerArreglo(*plantillas, n);
                (*nums)[n] = qint32(user);
                QStringList values;
                for (int i = 0; i <= 10; ++i) values << QString::number(quint8(data.at(off + i)));
                (*plantillas)[n] = values.join(QLatin1Char(' '));
            }
            // Keeps windows responsive during a long read; it also lets other event handlers run
            // in the middle of the walk.
            QCoreApplication::processEvents();
        }
        // An empty bank ends the walk, except bank 0, after which bank 1 is still tried.
        if (bank >= 1 && inBank == 0) break;
    }
    return n;
}

qint32 RSI_WZ::GetEmpleados(QVector<QString>& numeros)
{
    log(QStringLiteral("Obteniendo empleados desde '") + sNombre + QLatin1Char('\''));
    dimArreglo(numeros);
    return leerBancos(&numeros, nullptr, nullptr);
}

qint32 RSI_WZ::GetPlantillas(QVector<qint32>& numeros, QVector<QString>& plantillas, QVector<QString>&)
{
    log(QStringLiteral("Obteniendo plantillas desde '") + sNombre + QLatin1Char('\''));
    dimArreglo(numeros);
    dimArreglo(plantillas);
    if (!m_bConectado) return 0;
    return leerBancos(nullptr, &numeros, &plantillas);
}

// Takes eleven numbers from 0 to 255 separated by blanks; with fewer, or one out of range, it
// reports the error and sends nothing to the reader.
bool RSI_WZ::InsertaHuella(qint32 numero, const QString& plantilla, qint16 limite)
{
    const QStringList parts = plantilla.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = parts.size() >= 11;
    QList<uint> v;
    for (int i = 0; ok && i < 11; ++i) {
        bool good = false;
        const uint x = parts.at(i).toUInt(&good);
        ok = good && x <= 255;
        v << x;
    }
    if (!ok) {
        reportar(QStringLiteral("InsertaHuella"), QStringLiteral("La plantilla no es válida."));
        return false;
    }
    QByteArray rec(24, '\0');
    QByteArray id;
    m_sdk->rsiTextToID(QString::number(numero), id);
    // The id must be five bytes long: a shorter one would shrink rec and shift every offset below.
    rec.replace(0, 5, id.left(5));
    for (int i = 0; i < 9; ++i) rec[5 + i] = char(v.at(i));
    qToLittleEndian<quint32>(v.at(9), rec.data() + 16);
    qToLittleEndian<qint16>(limite, rec.data() + 20);
    rec[22] = char(v.at(10));
    // Starts at -1 so that a call that never sets it counts as a failure.
    int result = -1;
    m_sdk->rsiHereIsUserRecord(mChnl, rec, result);
    return result == 0;
}

bool RSI_WZ::BorrarEmpleado(qint32 numero)
{
    if (!m_bConectado) return false;
    QByteArray id;
    m_sdk->rsiTextToID(QString::number(numero), id);
    // Only a delete the reader confirmed counts.
    return m_sdk->rsiRemoveUserRecord(mChnl, id) == 0;
}

// Gives 0 when the record is too short to hold bytes 20 and 21, so 0 can mean either no record or
// a limit of 0.
qint16 RSI_WZ::GetLimiteRechazo(qint32 numero)
{
    QByteArray id, rec;
    m_sdk->rsiTextToID(QString::number(numero), id);
    m_sdk->rsiGetUserRecord(mChnl, id, rec);
    return rec.size() >= 22 ? qFromLittleEndian<qint16>(rec.constData() + 20) : 0;
}

// Reads the whole record, changes only bytes 20 and 21 and sends it back, so the user's other data
// stay as the reader had them.
bool RSI_WZ::SetLimiteRechazo(qint32 numero, qint16 limite)
{
    QByteArray id, rec;
    m_sdk->rsiTextToID(QString::number(numero), id);
    m_sdk->rsiGetUserRecord(mChnl, id, rec);
    if (rec.size() < 24 || m_sdk->rsiIDToText(rec.left(5)).toLongLong() == 0) {
        kv::MsgBox(QStringLiteral("El usuario '%1' No existe en el reloj.").arg(numero), kv::vbExclamation);
        return false;
    }
    qToLittleEndian<qint16>(limite, rec.data() + 20);
    int result = -1;
    m_sdk->rsiHereIsUserRecord(mChnl, rec, result);
    return result == 0;
}

bool RSI_WZ::SetFechaHora(int dia, int mes, int anio, int hora, int minuto, int segundo)
{
    // Each value travels in one byte, so a four-digit year such as 2025 is refused; the block runs
    // from seconds up to year.
    for (int v : {dia, mes, anio, hora, minuto, segundo}) {
        if (v < 0 || v > 255) {
            reportar(QStringLiteral("SetFechaHora"), QStringLiteral("Desbordamiento"));
            return false;
        }
    }
    QByteArray b(6, '\0');
    b[0] = char(segundo);
    b[1] = char(minuto);
    b[2] = char(hora);
    b[3] = char(dia);
    b[4] = char(mes);
    b[5] = char(anio);
    return m_sdk->rsiHereIsTime(mChnl, b) == 0;
}

// Unpacks the same byte order that SetFechaHora sends. On false the outputs are left untouched,
// and anio is the single byte the reader gave.
bool RSI_WZ::GetFechaHora(qint32& dia, qint32& mes, qint32& anio, qint32& hora, qint32& minuto, qint32& segundo)
{
    QByteArray b;
    const int r = m_sdk->rsiGetTime(mChnl, b);
    trace(QStringLiteral("clsrsiGetTime %1").arg(r));
    if (r != 0 || b.size() < 6) return false;
    segundo = quint8(b[0]);
    minuto = quint8(b[1]);
    hora = quint8(b[2]);
    dia = quint8(b[3]);
    mes = quint8(b[4]);
    anio = quint8(b[5]);
    return true;
}

QString RSI_WZ::GetSysDevice()
{
    if (!m_bConectado) return QString();
    QByteArray b;
    // The id takes bytes 40 to 43, hence the minimum of 44; a failed or short read gives an empty
    // text.
    if (m_sdk->rsiGetReaderInfo(mChnl, b) != 0 || b.size() < 44) return QString();
    return QString::number(qFromLittleEndian<qint32>(b.constData() + 40));
}

} // namespace kv::devices
