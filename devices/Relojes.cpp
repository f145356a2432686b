/*
 * Reads, checks and saves clock rows, guards the passwords they hold, and sets the rejection
 * threshold of a HandPunch user. A row travels as a ConfigReloj: LeerConfigReloj splits the
 * "|"-separated columns into it, RevisarConfigReloj checks the edited copy, and GuardarConfigReloj
 * joins it again and writes it through AgregarReloj. Field positions are the contract between
 * reading and writing, so both sides must change together. Database calls loop while the error
 * reporter answers with retry. The current clock's kind and key are globals shared by the clock
 * code.
 */
#include "devices/Relojes.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"

namespace Relojes {

int gRelojTipo = 0;
quint8 gRelojClave = 0;
bool gMostrarMensajes = false;

Globales::LogBox* Rich1()
{
    // Built at the first call and kept until the program ends, so callers share one log and must
    // not delete the pointer they get.
    static Globales::LogBox box;
    return &box;
}

Globales::LogBox* Rich2()
{
    static Globales::LogBox box;
    return &box;
}

QString ttyPath(int port)
{
    QString pattern = RutinasAsistencia::RegisterGet(QStringLiteral("RELOJ_TTY")).trimmed();
    if (pattern.isEmpty()) pattern = QStringLiteral("/dev/ttyS%1");
    if (port < 1) return QString();
    // With the default pattern port 3 gives "/dev/ttyS2". A pattern without %1 gets the index
    // appended, so "/dev/ttyUSB" gives "/dev/ttyUSB2".
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(port - 1) : pattern + QString::number(port - 1);
}

qint16 puertoHandPunch(long valorLista)
{
    return qint16(valorLista + 1);
}

int edicion()
{
    return Insta::swEmpresa;
}

QString claveComunicacionZk()
{
    return secreto(QStringLiteral("ZK_CLAVE751"), QStringLiteral("75175"));
}

QString passwordSta2()
{
    return secreto(QStringLiteral("STA2_PASSWORD"), QStringLiteral("123"));
}

QString nombreTipo(int kind)
{
    // These numbers are the Rel_Tipo values stored in the rows, and other functions here compare
    // against 1, 5 and 8 directly. A new kind needs a name here, since an unknown one gives a null
    // string.
    switch (kind) {
    case 1: return QStringLiteral("HandPunch");
    case 2: return QStringLiteral("AV-100");
    case 3: return QStringLiteral("OA-101");
    case 4: return QStringLiteral("OA-102");
    case 5: return QStringLiteral("Bionet");
    case 6: return QStringLiteral("HID");
    case 7: return QStringLiteral("BIOLITE NET");
    case 8: return QStringLiteral("STA-2");
    default: return QString();
    }
}

} // namespace Relojes

#include "core/MsgBox.h"
#include "core/Secrets.h"
#include "core/mCrypt.h"
#include "core/tSqlMake.h"
#include "core/Db.h"

namespace Relojes {

// Gives up with an invalid QVariant also when the user declines to retry after a database error,
// so the caller cannot tell that case from a full catalogue by the result alone.
QVariant ClaveNuevaRelojes(const QString& campo, const QString& tabla, quint8 tipo, long maximo)
{
    if (maximo == 0) maximo = 99;
    QString sql = QStringLiteral("Select max(%1) from %2 where rel_tipo= %3").arg(campo, tabla).arg(tipo);
    QVariant v = kv::cnn().scalar(sql);
    // An invalid value alone is not taken as a failure; the connection must also report an error
    // before the user is asked to retry.
    while (!v.isValid() && kv::cnn().lastError().isError()) {
        if (ManejaError(QStringLiteral("Globales"), QStringLiteral("ClaveNuevaRelojes"), sql, true) != kv::vbRetry) return {};
        v = kv::cnn().scalar(sql);
    }
    // The maximum over no rows is null, which counts as 0 and makes the first key of a kind 1.
    const long highest = v.isNull() ? 0 : v.toLongLong();
    long candidate = highest + 1;
    if (candidate <= maximo) return qlonglong(candidate < 1 ? 1 : candidate);

    sql = QStringLiteral("Select %1 from %2 where rel_tipo = %3 order by %1").arg(campo, tabla).arg(tipo);
    nRecordset rs = kv::cnn().open(sql);
    while (!rs.ok()) {
        if (ManejaError(QStringLiteral("Globales"), QStringLiteral("ClaveNuevaRelojes"), sql, true) != kv::vbRetry) return {};
        rs = kv::cnn().open(sql);
    }
    candidate = 1;
    // Relies on the ascending order of the query. With keys 1, 2, 4 and 99 and a maximum of 99,
    // the candidate moves to 2 and then 3; key 4 lies above it, so 3 is free. A key 0 leaves the
    // candidate at 1.
    for (; !rs.eof(); rs.moveNext()) {
        const long key = long(rs.value(0).toLongLong());
        if (key > candidate) return qlonglong(candidate);
        candidate = key + 1;
    }
    return {};
}

bool AgregarReloj(quint8 clave, quint8 tipo, const QString& descripcion, const QString& datos, bool nuevo,
                  const QString& sqlData)
{
    tSqlMake s;
    s.Inicializa(QStringLiteral("Relojes"), nuevo ? tSqlMake::Insert : tSqlMake::Update);
    s.AddKey(QStringLiteral("Rel_Cve"), int(clave));
    s.AddKey(QStringLiteral("Rel_Tipo"), int(tipo));
    s.Add(QStringLiteral("Rel_Desc"), descripcion);
    s.Add(QStringLiteral("Rel_Datos"), datos);
    s.Add(QStringLiteral("Rel_SQLData"), sqlData);
    const QString sql = s.sql();
    // Only a negative result counts as failure. The statement is built once and repeated unchanged
    // for as long as the user chooses to retry.
    while (kv::cnn().execute(sql) < 0) {
        if (ManejaError(QStringLiteral("Globales"), QStringLiteral("AgregarReloj"), s.shown(), true) != kv::vbRetry) return false;
    }
    return true;
}

QString secreto(const QString& clave, const QString& porOmision)
{
    const QString stored = RutinasAsistencia::RegisterGet(clave).trimmed();
    if (stored.isEmpty()) return porOmision;
    if (!Secrets::isSealed(stored)) return stored;
    bool ok = false;
    const QString clear = Secrets::unseal(stored, &ok);
    // A sealed value that cannot be opened gives the default, so the sealed text itself is never
    // handed out as if it were the secret.
    return ok ? clear : porOmision;
}

bool guardarSecreto(const QString& clave, const QString& valor)
{
    // A blank value clears the setting instead of being sealed, which makes secreto return its
    // default again.
    if (valor.isEmpty()) return RutinasAsistencia::RegisterPut(clave, QString());
    const QString sealed = Secrets::seal(valor);
    // When sealing fails the stored setting is left as it was and the caller gets false.
    return !sealed.isEmpty() && RutinasAsistencia::RegisterPut(clave, sealed);
}

QString passwordGuardado(const QString& campo)
{
    if (!Secrets::isSealed(campo)) return campo;
    bool ok = false;
    const QString clear = Secrets::unseal(campo, &ok);
    // A failed unsealing looks the same as no password to the caller.
    return ok ? clear : QString();
}

QString guardarPassword(const QString& clear)
{
    // Empty stays empty to mean no password. An empty result for a non-empty input therefore means
    // that sealing failed, which RevisarConfigReloj tests for.
    return clear.isEmpty() ? QString() : Secrets::seal(clear);
}

QString passwordPlantilla(const QString& guardado, int tipo)
{
    if (Secrets::isSealed(guardado)) return passwordGuardado(guardado);
    return tipo == 8 ? mCrypt::DeCrypt(guardado, QString()) : guardado;
}

QString passwordFuenteSql(const QString& campo)
{
    if (Secrets::isSealed(campo)) return passwordGuardado(campo);
    // Scrambled by older versions with the outside-database key (a setting; this is its default).
    const QString key = RutinasAsistencia::RegisterGet(QStringLiteral("CLAVE_BDEXTERNA")).trimmed();
    return mCrypt::DeCrypt(campo, (key.isEmpty() ? QStringLiteral("KRONVAL") : key).toUpper());
}

} // namespace Relojes

#include "devices/RSI_WZ.h"

#include <QCoreApplication>

namespace Relojes {

namespace {
bool esHandPunch(int tipo)
{
    return tipo == 1;
}

// Expects c.tipo to be set already, because the default port depends on it; tipo and clave are
// kept.
void nuevoReloj(ConfigReloj& c)
{
    c.descripcion.clear();
    c.serie.clear();
    c.password.clear();
    c.ip.clear();
    // Both defaults mean COM 1: HandPunch rows count ports from 0, the other kinds from 1.
    c.puerto = esHandPunch(c.tipo) ? 0 : 1;
    c.velocidad = 9600;
    c.borrar = c.comedor = c.multimedia = c.rostro = c.soloKiosko = c.importarKiosko = c.conexionSql = false;
    c.espera.clear();
    c.sql = QStringList();
    // LeerConfigReloj assigns to these entries by index, so all nine must exist beforehand.
    for (int i = 0; i < 9; ++i) c.sql << QString();
}

QString banderaDatos(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The communication password as the row keeps it: sealed, or "0" for none. Rows saved before
// kept the number in clear; they still read and are sealed when saved again.
QString passwordDatos(const QString& password)
{
    // The password goes through a number, so leading zeros are lost: "0042" is sealed as "42".
    const long pw = RutinasAsistencia::lVal(password);
    return pw == 0 ? QStringLiteral("0") : guardarPassword(QString::number(pw));
}
} // namespace

bool LeerConfigReloj(int tipo, quint8 clave, ConfigReloj& c)
{
    // Set before any return, since nuevoReloj reads the kind and the caller needs the key even
    // when no row is found.
    c.tipo = tipo;
    c.clave = clave;
    const QString sql = QStringLiteral("SELECT * FROM [RELOJES] WHERE REL_TIPO= %1 AND REL_CVE = %2").arg(tipo).arg(clave);
    nRecordset rs = kv::cnn().open(sql);
    while (!rs.ok()) {
        // Declining to retry ends like a missing row: c holds a new clock's defaults and the
        // result is false.
        if (ManejaError(QStringLiteral("Globales"), QStringLiteral("BuscaRegistro"), sql, true) != kv::vbRetry) {
            nuevoReloj(c);
            return false;
        }
        rs = kv::cnn().open(sql);
    }
    if (rs.eof()) {
        nuevoReloj(c);
        return false;
    }
    nuevoReloj(c);
    c.descripcion = rs.text(QStringLiteral("rel_desc"));
    const QStringList f = rs.text(QStringLiteral("rel_datos")).split(QLatin1Char('|'));
    auto on = [&f](int i) { return f.value(i) == QLatin1String("1"); };
    // With fewer than two fields the new-clock defaults stay. From two fields on, a missing one
    // reads as an empty text instead, so an absent flag is off.
    if (f.size() >= 2) {
        // A HandPunch row such as "0|9600||5" means COM 1 at 9600, no network address and a wait
        // of 5 seconds.
        if (esHandPunch(tipo)) {
            c.puerto = int(RutinasAsistencia::lVal(f.value(0)));
            c.velocidad = int(RutinasAsistencia::lVal(f.value(1)));
            c.ip = f.value(2);
            c.espera = f.value(3);
        } else {
            c.serie = f.value(0);
            // The password is unsealed before it is read as a number; 0 is the stored mark for
            // none and becomes an empty text.
            const long pw = RutinasAsistencia::lVal(passwordGuardado(f.value(1)));
            c.password = pw == 0 ? QString() : QString::number(pw);
            c.puerto = int(RutinasAsistencia::lVal(f.value(2)));
            c.velocidad = int(RutinasAsistencia::lVal(f.value(3)));
            c.ip = f.value(4);
            c.limite = RutinasAsistencia::lVal(f.value(5));
            c.borrar = on(6);
            c.comedor = on(7);
            c.multimedia = on(8);
            // Kind 5 alone carries the four flags in fields 9 to 12, which DatosConfigReloj
            // appends in this same order.
            if (tipo == 5) {
                c.rostro = on(9);
                c.soloKiosko = on(10);
                c.importarKiosko = on(11);
                c.conexionSql = on(12);
            }
        }
    }
    if (tipo == 5) {
        const QStringList q = rs.text(QStringLiteral("rel_SQLData")).split(QLatin1Char('|'));
        // An empty column splits into a single piece, so the nine blank entries stay. Field 3 is
        // the password and the only one converted; pieces past the ninth are ignored.
        if (q.size() >= 2) {
            for (int i = 0; i < 9 && i < q.size(); ++i) c.sql[i] = i == 3 ? passwordFuenteSql(q.at(i)) : q.at(i);
        }
    }
    return true;
}

// The reverse of LeerConfigReloj: 4 fields for HandPunch, 13 for kind 5 and 9 for the others. A
// new field belongs at the end, or rows already saved would be read shifted.
QString DatosConfigReloj(const ConfigReloj& c)
{
    const QChar s(QLatin1Char('|'));
    if (esHandPunch(c.tipo))
        return QString::number(c.puerto) + s + QString::number(c.velocidad) + s + c.ip + s + c.espera;
    QString d = c.serie + s + passwordDatos(c.password) + s + QString::number(c.puerto) + s
                + QString::number(c.velocidad) + s + c.ip + s + QString::number(c.limite) + s + banderaDatos(c.borrar);
    d += s + banderaDatos(c.comedor) + s + banderaDatos(c.multimedia);
    if (c.tipo == 5)
        d += s + banderaDatos(c.rostro) + s + banderaDatos(c.soloKiosko) + s + banderaDatos(c.importarKiosko) + s + banderaDatos(c.conexionSql);
    return d;
}

QString SqlDataConfigReloj(const ConfigReloj& c)
{
    if (c.tipo != 5) return QString();
    QStringList q;
    for (int i = 0; i < 9; ++i) q << (i == 3 ? guardarPassword(c.sql.value(i)) : c.sql.value(i));
    return q.join(QLatin1Char('|'));
}

// Must be called before GuardarConfigReloj, which writes without checking anything itself.
bool RevisarConfigReloj(const ConfigReloj& c)
{
    // The texts are checked as typed, because one extra "|" would shift every field after it when
    // the row is read back.
    QStringList textos{c.descripcion, c.serie, c.password, c.ip, c.espera};
    textos << c.sql;
    for (const QString& t : textos) {
        if (t.contains(QLatin1Char('|'))) {
            kv::MsgBox(QStringLiteral("Los datos de conexión no pueden contener el carácter \"|\"."), kv::vbExclamation);
            return false;
        }
    }
    // Seals the SQL password on trial: the sealed text goes into a "|"-separated column too, so it
    // must be neither empty nor contain the separator.
    const QString sealed = c.tipo == 5 && !c.sql.value(3).isEmpty() ? guardarPassword(c.sql.value(3)) : QString();
    // Without this test a failed sealing would save an empty field, and the clock would read back
    // as having no password.
    const bool selloFallido = !esHandPunch(c.tipo) && RutinasAsistencia::lVal(c.password) != 0 && guardarPassword(c.password).isEmpty();
    if (selloFallido || (c.tipo == 5 && !c.sql.value(3).isEmpty() && (sealed.isEmpty() || sealed.contains(QLatin1Char('|'))))) {
        kv::MsgBox(QStringLiteral("Caracter no válido (|), al encriptar Password.") + QString(30, QLatin1Char(' ')), kv::vbExclamation);
        return false;
    }
    // 255 is the width of both columns in the table's declaration. The joined texts are measured,
    // with the passwords already sealed.
    if (DatosConfigReloj(c).size() > 255 || SqlDataConfigReloj(c).size() > 255) {
        kv::MsgBox(QStringLiteral("Los datos de conexión son demasiado largos para guardarse."), kv::vbExclamation);
        return false;
    }
    return true;
}

bool GuardarConfigReloj(const ConfigReloj& c, bool nuevo)
{
    return AgregarReloj(c.clave, quint8(c.tipo), c.descripcion, DatosConfigReloj(c), nuevo, SqlDataConfigReloj(c));
}

ResultadoLimite AplicarLimiteRechazo(quint8 reloj, qint64 empleado, int limite, const std::function<void()>& antesDeConectar)
{
    if (reloj == 0) {
        kv::MsgBox(QStringLiteral("No ha seleccionado Reloj."), kv::vbExclamation);
        return LimiteSinReloj;
    }
    if (empleado == 0) {
        kv::MsgBox(QStringLiteral("No ha seleccionado Usuario."), kv::vbExclamation);
        return LimiteSinUsuario;
    }
    // 0, 40 and 200 pass; 39 and 201 are refused.
    if (limite != 0 && (limite < 40 || limite > 200)) {
        kv::MsgBox(QStringLiteral("Favor de revisar el límite. Sólo puede ser de 40 a 200 ó cero."), kv::vbExclamation);
        return LimiteInvalido;
    }
    kv::devices::RSI_WZ rsi;
    const QString sql = QStringLiteral("SELECT * FROM [RELOJES] WHERE REL_TIPO= 1 AND REL_CVE = %1").arg(reloj);
    nRecordset rs = kv::cnn().open(sql);
    while (!rs.ok()) {
        // Giving up on the catalogue query is reported as no connection, before antesDeConectar
        // has run.
        if (ManejaError(QStringLiteral("UT_LIMITERECHAZO"), QStringLiteral("btnAplicar_Click"), sql, true) != kv::vbRetry)
            return LimiteSinConexion;
        rs = kv::cnn().open(sql);
    }
    if (!rs.eof()) {
        const QStringList f = rs.text(QStringLiteral("Rel_Datos")).split(QLatin1Char('|'));
        rsi.gHostIp = f.value(2);
        rsi.BaudRate = 9600;
        // The row counts ports from 0 and the driver from 1, so a stored 0 becomes COM 1.
        rsi.ComPort = puertoHandPunch(RutinasAsistencia::lVal(f.value(0)));
    }
    if (antesDeConectar) antesDeConectar();
    gRelojTipo = 1;
    gRelojClave = reloj;
    // A blank address selects connection type 1, which uses the serial port; with an address it is
    // type 3, the network.
    rsi.gTipoConn = rsi.gHostIp.trimmed().isEmpty() ? 1 : 3;
    if (!rsi.Conectar()) return LimiteSinConexion;
    const bool ok = rsi.SetLimiteRechazo(qint32(empleado), qint16(limite));
    // The outcome is held in ok so that the reader is disconnected after a refusal as well as
    // after a success.
    rsi.Desconectar();
    return ok ? LimiteListo : LimiteFallo;
}

} // namespace Relojes
