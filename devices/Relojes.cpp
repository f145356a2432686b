#include "devices/Relojes.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"

namespace Relojes {

int gRelojTipo = 0;
quint8 gRelojClave = 0;
bool gMostrarMensajes = false;

Globales::LogBox* Rich1()
{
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
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(qMax(0, port - 1)) : pattern + QString::number(qMax(0, port - 1));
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

QVariant ClaveNuevaRelojes(const QString& campo, const QString& tabla, quint8 tipo, long maximo)
{
    if (maximo == 0) maximo = 99;
    QString sql = QStringLiteral("Select max(%1) from %2 where rel_tipo= %3").arg(campo, tabla).arg(tipo);
    QVariant v = kv::cnn().scalar(sql);
    while (!v.isValid() && kv::cnn().lastError().isError()) {
        if (ManejaError(QStringLiteral("Globales"), QStringLiteral("ClaveNuevaRelojes"), sql, true) != kv::vbRetry) return {};
        v = kv::cnn().scalar(sql);
    }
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
    return s.Execute() >= 0;
}

QString secreto(const QString& clave, const QString& porOmision)
{
    const QString stored = RutinasAsistencia::RegisterGet(clave).trimmed();
    if (stored.isEmpty()) return porOmision;
    if (!Secrets::isSealed(stored)) return stored;
    bool ok = false;
    const QString clear = Secrets::unseal(stored, &ok);
    return ok ? clear : porOmision;
}

bool guardarSecreto(const QString& clave, const QString& valor)
{
    if (valor.isEmpty()) return RutinasAsistencia::RegisterPut(clave, QString());
    const QString sealed = Secrets::seal(valor);
    return !sealed.isEmpty() && RutinasAsistencia::RegisterPut(clave, sealed);
}

QString passwordGuardado(const QString& campo)
{
    if (!Secrets::isSealed(campo)) return campo;
    bool ok = false;
    const QString clear = Secrets::unseal(campo, &ok);
    return ok ? clear : QString();
}

QString guardarPassword(const QString& clear)
{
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
