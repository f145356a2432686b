/*
 * Reads punches, users and templates from a ZK clock and writes users, templates and the time back
 * to it, through the control held in m_CZKEM1; punches can also come from an outside SQL table
 * when gTipoConn is 4. Multimedia clocks take the user ID as text and use the SSR or Ex calls, the
 * others take a number, so many methods branch on m_bMultimedia. User lists are walked by starting
 * them with ReadAllUserID and then calling siguienteUsuario until it answers false. Arrays handed
 * back are filled from index 1.
 */
#include "devices/ZK_WZ.h"

#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "devices/ClockSdks.h"
#include "devices/Relojes.h"

#include <QCoreApplication>

namespace kv::devices {

namespace {
// The machine number given to the control's calls; AbrirComm passes it to Connect_Com and
// DeleteEnrollData receives it twice.
const int m = 1;

// Accepts a template only when the call succeeded and the text is longer than 200 characters and
// not blank: 200 characters are refused, 201 are accepted, 300 spaces are refused.
bool templateOk(bool ok, const QString& t)
{
    return ok && t.size() > 200 && !t.trimmed().isEmpty();
}
} // namespace

ZK_WZ::ZK_WZ(QObject* parent) : cDriverReloj(parent), m_CZKEM1(ClockSdks::zk())
{
    // The callback holds this object's address and turns the control's report into the EndEnroll
    // signal.
    m_CZKEM1.onEnrollEnd = [this](int error, int tmpl) { emit EndEnroll(error, tmpl); };
}

ZK_WZ::~ZK_WZ()
{
    // The control is only referenced here and can live longer than this driver; a callback left in
    // place would then reach a destroyed object.
    m_CZKEM1.onEnrollEnd = nullptr;
}

// Closes whichever source gTipoConn names, so the kind must not change between connecting and
// disconnecting. The returned false is constant and says nothing about the outcome.
bool ZK_WZ::Desconectar()
{
    QCoreApplication::processEvents();
    if (gTipoConn == 4) {
        m_CnnTraspasarOut.close();
    } else if (gTipoConn == 1 || gTipoConn == 3) {
        m_CZKEM1.Disconnect();
    }
    m_bConectado = false; // the control's disconnect event
    return false;
}

bool ZK_WZ::AbrirEthernet()
{
    // The password has to be set before Connect_Net, because the connection is made with it. Other
    // editions connect without one.
    if (Relojes::edicion() == 751) m_CZKEM1.SetCommPassword(Relojes::claveComunicacionZk().toLong());
    return m_CZKEM1.Connect_Net(gHostIp, 4370);
}

bool ZK_WZ::AbrirComm()
{
    return m_CZKEM1.Connect_Com(ComPort, m, 115200);
}

bool ZK_WZ::AbrirSQL()
{
    return Sql::OpenSQL(m_CnnTraspasarOut, Servidor, BaseDatos, Usuario, Password);
}

// Appends one registroChecada text per punch to buffer and returns how many were added. A return
// of 0 is ambiguous on its own: m_bDescargaCompleta tells an empty source from a failed read. The
// filter is used only for the SQL table; the clock's log is read whole.
qint32 ZK_WZ::GetRegistrosMultimedia(QString& buffer, const QDateTime& filtro)
{
    buffer.clear();
    // Stays false on the early exits below, so a closed connection or an abandoned query does not
    // pass for a complete download.
    m_bDescargaCompleta = false;
    qint32 count = 0;
    if (gTipoConn == 4) {
        if (!m_CnnTraspasarOut.isOpen()) return 0;
        QString cond = Campo_IdReloj + QStringLiteral("= ") + Sql::quote(IdReloj);
        // An invalid date, or one in the year 2000 or earlier, adds no condition and the reader's
        // rows are all selected.
        if (filtro.isValid() && filtro.date().year() > 2000)
            cond += QStringLiteral(" and ") + Campo_FechaHora + QStringLiteral("= ")
                    + Sql::sqlDateProveedor(filtro.date(), m_CnnTraspasarOut.provider());
        const QString sql = QStringLiteral("SELECT ") + Campo_IdTrabajador + QStringLiteral(", ") + Campo_FechaHora
                            + QStringLiteral(" FROM [") + Tabla + QStringLiteral("] where ") + cond + QStringLiteral(" Order by ")
                            + Campo_IdTrabajador + QStringLiteral(", ") + Campo_FechaHora;
        nRecordset rs = m_CnnTraspasarOut.open(sql);
        while (!rs.ok()) {
            // The same query is repeated for as long as ManejaError answers retry; another answer
            // gives up with the download marked incomplete.
            if (ManejaError(QStringLiteral("ZK_WZ"), QStringLiteral("GetRegistrosMultimedia"), sql, true) != kv::vbRetry) return 0;
            rs = m_CnnTraspasarOut.open(sql);
        }
        for (; !rs.eof(); rs.moveNext()) {
            // "A0012" is employee 12; "A-0012" reads as -12 and is skipped.
            const qint64 emp = qRound64(RutinasAsistencia::dval(rs.value(0).toString()));
            if (emp <= 0) continue;
            const QDateTime t = nConnection::toDateTime(rs.value(1));
            // The query selects only employee and time, so the state is passed as 0.
            buffer += registroChecada(emp, t.date().day(), t.date().month(), t.date().year(), t.time().hour(), t.time().minute(),
                                      t.time().second(), 0, m_bComedor);
            ++count;
        }
        m_bDescargaCompleta = true;
        return count;
    }

    if (!m_CZKEM1.ReadGeneralLogData(m)) {
        // An empty log also answers False here; the control's error code tells the two apart.
        int code = -1;
        m_CZKEM1.GetLastError(code);
        // Code 0 means the log was simply empty and counts as complete. The initial -1 keeps the
        // download incomplete if the control leaves the code unwritten.
        m_bDescargaCompleta = (code == 0);
        return 0;
    }
    while (true) {
        int state = 0, verify = 0;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        qint64 emp = 0;
        if (!m_bMultimedia) {
            long user = 0;
            QString when;
            if (!m_CZKEM1.GetGeneralLogDataStr(m, user, verify, state, when)) break;
            // The text is cut at its first space. "2024-03-05 08:15:30" gives the date parts 2024,
            // 03 and 05 and, without colons, the time "081530", read by position as 8, 15 and 30.
            // The positions rely on two digits for the hour, minute and second.
            const QStringList date = when.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('-'));
            const QString time = when.section(QLatin1Char(' '), 1).remove(QLatin1Char(':'));
            y = date.value(0).toInt();
            mo = date.value(1).toInt();
            d = date.value(2).toInt();
            h = time.mid(0, 2).toInt();
            mi = time.mid(2, 2).toInt();
            s = time.mid(4, 2).toInt();
            emp = user;
        } else {
            QString user;
            int work = 0;
            if (!m_CZKEM1.SSR_GetGeneralLogData(m, user, verify, state, y, mo, d, h, mi, s, work)) break;
            emp = user.trimmed().toLongLong();
            // An ID that is not a number reads as 0 and its punch is left out of both buffer and
            // count.
            if (emp < 1) continue;
        }
        // State 255 is recorded as 0, the same value the SQL source uses.
        if (state == 255) state = 0;
        buffer += registroChecada(emp, d, mo, y, h, mi, s, state, m_bComedor);
        ++count;
    }
    // The loop ends in the same way at the end of the log and on a broken transfer, so the last
    // error code decides. Punches read before a break stay in buffer and are counted, but the
    // download is marked incomplete.
    int code = 0;
    m_CZKEM1.GetLastError(code);
    m_bDescargaCompleta = (code == 0);
    if (!m_bDescargaCompleta)
        log(QStringLiteral("   La descarga del reloj '") + sNombre + QStringLiteral("' se interrumpió después de ")
                + QString::number(count) + QStringLiteral(" registros."), 1);
    return count;
}

void ZK_WZ::borrarRegistros()
{
    m_CZKEM1.ClearGLog(m);
}

bool ZK_WZ::siguienteUsuario(qint64& id, QString& password, int& privilegio)
{
    QString name;
    bool enabled = false;
    // Cleared on every call, because callers reuse the same variables and a user without a
    // password must not inherit the previous one's.
    password.clear();
    privilegio = 0;
    if (!m_bMultimedia) {
        long user = 0;
        if (!m_CZKEM1.GetAllUserInfo(m, user, name, password, privilegio, enabled)) return false;
        id = user;
        return true;
    }
    QString user;
    if (!m_CZKEM1.SSR_GetAllUserInfo(m, user, name, password, privilegio, enabled)) return false;
    // Text that is not a number becomes 0; the method still answers true so that the walk goes on,
    // and the callers skip IDs below 1.
    id = user.trimmed().toLongLong();
    return true;
}

qint32 ZK_WZ::GetEmpleados(QVector<QString>& numeros)
{
    log(QStringLiteral("Obteniendo empleados desde '") + sNombre + QLatin1Char('\''));
    dimArreglo(numeros);
    // Starts the list that siguienteUsuario walks; it has to be called anew before each walk.
    m_CZKEM1.ReadAllUserID(m);
    qint32 n = 0;
    qint64 id = 0;
    QString pw;
    int priv = 0;
    while (siguienteUsuario(id, pw, priv)) {
        QCoreApplication::processEvents();
        if (id <= 0) continue;
        crecerArreglo(numeros, n + 1);
        // The counter is raised before use, so the first ID goes to index 1 and the returned n is
        // also the last index filled.
        numeros[++n] = QString::number(id);
    }
    return n;
}

qint32 ZK_WZ::GetPrivilegios(QVector<QString>& privilegios, QVector<bool>& conPassword)
{
    dimArreglo(privilegios);
    dimArreglo(conPassword);
    m_CZKEM1.ReadAllUserID(m);
    qint32 n = 0;
    qint64 id = 0;
    QString pw;
    int priv = 0;
    while (siguienteUsuario(id, pw, priv)) {
        QCoreApplication::processEvents();
        if (id <= 0) continue;
        ++n;
        crecerArreglo(privilegios, n);
        crecerArreglo(conPassword, n);
        privilegios[n] = QString::number(priv);
        // Hands back only whether a password exists, at the same index as the privilege; the
        // password itself stays here.
        conPassword[n] = !pw.trimmed().isEmpty();
    }
    return n;
}

// Derives two traits from the product code, ignoring case. A code such as "iFace702" becomes
// "IFACE702" and sets face; one containing "TF" sets tf. Both can be true at once, and both are
// false when the code stays empty.
void ZK_WZ::familia(bool& face, bool& tf)
{
    QString product;
    m_CZKEM1.GetProductCode(m, product);
    const QString p = product.toUpper();
    face = false;
    for (const char* f : {"IFACE", "MULTIBIO", "MB160", "MB460", "G3PRO", "G3 PRO"})
        if (p.contains(QLatin1String(f))) face = true;
    tf = p.contains(QLatin1String("TF"));
}

// Walks the user list twice: once to count and size the arrays, once to read each user's
// templates. Index 0 is unused in all four arrays, and a row number means the same user in each of
// them.
qint32 ZK_WZ::GetPlantillas(QVector<qint32>& numeros, QVector<QVector<QString>>& plantillas, QVector<qint32>& privilegios,
                            QVector<QString>& passwords)
{
    dimArreglo(numeros);
    dimArreglo(privilegios);
    dimArreglo(passwords);
    // Room for users 1 to 500 and, in each row, columns 1 to 10; finger 0 goes to column 1 and
    // finger 9 to column 10.
    plantillas = QVector<QVector<QString>>(501, QVector<QString>(11));
    log(QStringLiteral("Respaldando huellas desde ") + sNombre);
    bool face = false, tf = false;
    familia(face, tf);

    m_CZKEM1.ReadAllUserID(m);
    qint32 count = 0;
    qint64 id = 0;
    QString pw;
    int priv = 0;
    while (siguienteUsuario(id, pw, priv)) {
        if (id < 1) continue;
        ++count;
        // Grows the arrays before the count reaches their last index: at 501 entries, the 500th
        // user makes them 701. All four grow together so that one row number stays valid in each.
        if (count >= numeros.size() - 1) {
            numeros.resize(numeros.size() + 200);
            privilegios.resize(privilegios.size() + 200);
            passwords.resize(passwords.size() + 200);
            plantillas.resize(plantillas.size() + 200, QVector<QString>(11));
        }
    }

    // The counting walk used the list up, so it is started again, and the templates are read in
    // before they are asked for one by one.
    m_CZKEM1.ReadAllUserID(m);
    m_CZKEM1.ReadAllTemplate(m);
    int row = 0;
    while (siguienteUsuario(id, pw, priv)) {
        QCoreApplication::processEvents();
        if (id < 1) continue;
        // The clock may hold more users now than when they were counted; the extra ones are left
        // out because the arrays were sized by the first walk.
        if (++row > count) break;
        numeros[row] = qint32(id);
        privilegios[row] = priv;
        passwords[row] = pw;
        const QString idText = QString::number(id);
        for (int finger = 0; finger <= 9; ++finger) {
            QString t;
            int len = 0, flag = 0;
            // Only a clock that is neither multimedia nor TF uses the call with a numeric ID; the
            // others need the Ex call with the ID as text.
            bool ok = (!m_bMultimedia && !tf) ? m_CZKEM1.GetUserTmpStr(m, long(id), finger, t, len)
                                             : m_CZKEM1.GetUserTmpExStr(m, idText, finger, flag, t, len);
            if (m_bMultimedia ? templateOk(ok, t) : (ok && t.size() > 200)) plantillas[row][finger + 1] = t;
        }
        if (m_bMultimedia && face) {
            QString t;
            int len = 0;
            const bool ok = m_CZKEM1.GetUserFaceStr(m, idText, 50, t, len);
            // The face shares column 10 with finger 9 and replaces it when both exist.
            // InsertaHuella makes the same choice when writing, so the two must change together.
            if (templateOk(ok, t)) plantillas[row][10] = t;
        }
    }
    return count;
}

// Writes the user record first and then the templates that belong to it. An empty plantilla1
// selects the plantillas array; otherwise the two single templates go to fingers 0 and 1, on
// clocks that are not multimedia.
bool ZK_WZ::InsertaHuella(qint32 numero, const QString& plantilla1, const QString& plantilla2, const QVector<QString>& plantillas,
                          qint32 privilegio, const QString& password, QString nombre)
{
    if (nombre.trimmed().isEmpty()) nombre = QStringLiteral("ACEPTADO");
    bool face = false, tf = false;
    familia(face, tf);
    const QString idText = QString::number(numero);
    bool result = false;
    if (m_bMultimedia) {
        m_CZKEM1.EnableDevice(m, true);
        result = m_CZKEM1.SSR_SetUserInfo(m, idText, nombre, password, privilegio, true);
    } else {
        result = m_CZKEM1.SetUserInfo(m, numero, nombre, password, privilegio, true);
    }
    if (plantilla1.isEmpty()) {
        for (int finger = 0; finger <= 9; ++finger) {
            // value() yields an empty text past the end of the array, so a short or empty array
            // just means fewer templates are written.
            const QString t = plantillas.value(finger + 1);
            if (t.isEmpty()) continue;
            // Column 10 is sent as a face on clocks with face support and as an ordinary tenth
            // finger on the rest.
            if (m_bMultimedia && face && finger == 9)
                result = m_CZKEM1.SetUserFaceStr(m, idText, 50, t, int(t.size()));
            else if (m_bMultimedia || tf)
                result = m_CZKEM1.SetUserTmpExStr(m, idText, finger, 1, t);
            else
                result = m_CZKEM1.SetUserTmpStr(m, numero, finger, t);
        }
    } else if (!m_bMultimedia) {
        result = m_CZKEM1.SetUserTmpStr(m, numero, 0, plantilla1);
        if (!plantilla2.isEmpty()) result = m_CZKEM1.SetUserTmpStr(m, numero, 1, plantilla2);
    }
    // Makes the clock take up the data just written.
    m_CZKEM1.RefreshData(m);
    return result;
}

// The name is passed by reference, so a caller that sent a blank one finds "Aceptado" in it
// afterwards. The last parameter is not used: the user is written as enabled, with an empty
// password.
bool ZK_WZ::InsertaEmpleado(qint32 numero, QString& nombre, qint32 privilegio, bool)
{
    if (nombre.trimmed().isEmpty()) nombre = QStringLiteral("Aceptado");
    if (m_bMultimedia) {
        m_CZKEM1.EnableDevice(m, true);
        return m_CZKEM1.SSR_SetUserInfo(m, QString::number(numero), nombre, QString(), privilegio, true);
    }
    return m_CZKEM1.SetUserInfo(m, numero, nombre, QString(), privilegio, true);
}

bool ZK_WZ::BorrarEmpleado(qint32 numero)
{
    // Without a connection the control is not touched and the user counts as not deleted.
    if (!m_bConectado) return false;
    const bool ok = m_bMultimedia ? m_CZKEM1.SSR_DeleteEnrollData(m, QString::number(numero), 12)
                                  : m_CZKEM1.DeleteEnrollData(m, numero, m, 12);
    m_CZKEM1.RefreshData(m);
    return ok;
}

bool ZK_WZ::SetFechaHora(int dia, int mes, int anio, int hora, int minuto, int segundo)
{
    // The control wants the year first: 5, 3, 2024 arrives here as day, month and year and leaves
    // as 2024, 3, 5.
    const bool ok = m_CZKEM1.SetDeviceTime2(m, anio, mes, dia, hora, minuto, segundo);
    m_CZKEM1.RegEvent96();
    m_CZKEM1.RegEvent100(-1);
    m_CZKEM1.RefreshData(m);
    return ok;
}

bool ZK_WZ::GetFechaHora(qint32& dia, qint32& mes, qint32& anio, qint32& hora, qint32& minuto, qint32& segundo)
{
    m_CZKEM1.EnableDevice(m, true);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const bool ok = m_CZKEM1.GetDeviceTime(m, y, mo, d, h, mi, s);
    // The caller's variables are written only after a successful read; on failure they keep their
    // earlier values.
    if (ok) {
        dia = d;
        mes = mo;
        anio = y;
        hora = h;
        minuto = mi;
        segundo = s;
    }
    return ok;
}

QString ZK_WZ::GetSysDevice()
{
    QString text;
    m_CZKEM1.GetDeviceText(m, text);
    return text;
}

QString ZK_WZ::ProductoNombre(int maquina, QString& producto)
{
    // The product code is handed back twice, in the caller's variable and as the result.
    m_CZKEM1.GetProductCode(maquina, producto);
    return producto;
}

bool ZK_WZ::ExisteTabla(const QString& tabla)
{
    nRecordset rs = m_CnnTraspasarOut.open(QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("] LIMIT 1"));
    // The table exists if the query runs at all; an empty table still answers true. ExisteCampo
    // tests a column in the same way.
    return rs.ok();
}

bool ZK_WZ::ExisteCampo(const QString& tabla, const QString& campo)
{
    nRecordset rs = m_CnnTraspasarOut.open(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM [") + tabla + QStringLiteral("] LIMIT 1"));
    return rs.ok();
}

bool ZK_WZ::RestartDevice()
{
    m_CZKEM1.RestartDevice(m);
    return false;
}

bool ZK_WZ::enroll(qint32 numero, int dedo)
{
    // Ends an operation still pending on the sensor before a new one starts. The result below only
    // says that the enrolment began; its end is reported later through EndEnroll.
    m_CZKEM1.CancelOperation();
    return m_bMultimedia ? m_CZKEM1.StartEnrollEx(QString::number(numero), dedo, 0) : m_CZKEM1.StartEnroll(numero, dedo);
}

bool ZK_WZ::CancelEnroll()
{
    m_CZKEM1.CancelOperation();
    return true;
}

void ZK_WZ::StartIdentification()
{
    m_CZKEM1.StartIdentify();
}

// The argument is ignored; the clock addressed is the connected one.
bool ZK_WZ::BorrarAdmins(int)
{
    return m_CZKEM1.ClearAdministrators(m);
}

} // namespace kv::devices
