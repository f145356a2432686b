/*
 * Reads the kiosk company list, turns each stored password into clear text on the way, and opens a
 * company's database from the resulting record. The sealing and old-form checks work on the same
 * stored field.
 */
#include "devices/kiosko/EmpresasKiosko.h"

#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/mCrypt.h"

namespace kv::kiosko {

QString passwordKiosko(const QString& guardado)
{
    if (guardado.isEmpty()) return QString();
    if (Secrets::isSealed(guardado)) {
        bool ok = false;
        const QString clear = Secrets::unseal(guardado, &ok);
        // A seal that cannot be opened gives the same empty text as no password, so the caller
        // cannot tell the two apart.
        return ok ? clear : QString();
    }
    // Scrambled by older versions under the kiosk key (a setting; this is its default).
    const QString key = RutinasAsistencia::RegisterGet(QStringLiteral("CLAVE_KIOSKO")).trimmed();
    // The key is upper-cased, so the letter case of the setting does not matter.
    return mCrypt::DeCrypt(guardado, (key.isEmpty() ? QStringLiteral("KRONVAL") : key).toUpper());
}

bool sellarPasswordKiosko(const QString& clear, QString& guardado)
{
    // Cleared first, so a failed seal never leaves an earlier value in guardado.
    guardado.clear();
    if (clear.isEmpty()) return true;
    guardado = Secrets::seal(clear);
    return !guardado.isEmpty();
}

bool passwordAntiguo(const QString& guardado)
{
    return !guardado.isEmpty() && !Secrets::isSealed(guardado);
}

bool empresasKiosko(QList<EmpresaKiosko>& lista)
{
    lista.clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("Select * from [Catalogo Empresas Kiosko] ORDER BY Clave"), {},
                                   kv::sql::Donde(QStringLiteral("KIOSKO_SINCRONIZA"), QStringLiteral("TraspasaIncidencias")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        EmpresaKiosko e;
        e.clave = rs.toLong(QStringLiteral("Clave"));
        e.nombre = rs.text(QStringLiteral("Nombre")).trimmed();
        // Upper-cased because abrirKiosko compares with a capital "A"; a stored "a" would
        // otherwise be opened as a server database.
        e.tipo = rs.text(QStringLiteral("TIPOBD")).trimmed().toUpper();
        e.servidor = rs.text(QStringLiteral("BDSERVER")).trimmed();
        e.nomina = rs.text(QStringLiteral("Nomina")).trimmed();
        e.usuario = rs.text(QStringLiteral("BDUSUARIO")).trimmed();
        e.password = passwordKiosko(rs.text(QStringLiteral("BDPASS")).trimmed());
        lista << e;
    }
    return true;
}

bool abrirKiosko(nConnection& c, const EmpresaKiosko& e)
{
    // For a file database nomina is what gets opened, and servidor, usuario and password are
    // ignored.
    if (e.tipo == QLatin1String("A")) return Sql::OpenAccess(c, e.nomina);
    return Sql::OpenSQL(c, e.servidor, e.nomina, e.usuario, e.password);
}

} // namespace kv::kiosko
