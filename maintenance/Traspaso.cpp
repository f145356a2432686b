/*
 * Copies the company open in origen into a new database of the other engine and then changes its
 * entry in the company menu to name the new one. Traspasa picks the direction from origen's
 * provider, creates the target, copies the tables, verifies them and edits the menu last, so a
 * failure before that point leaves the menu as it was. The paso hook can stop the run before a
 * step, and descarta removes the half-built target. The small helpers check a database name,
 * propose a file and list the servers already in the menu.
 */
#include "maintenance/Traspaso.h"

#include "core/DataFolder.h"
#include "core/clsIni.h"
#include "maintenance/BitacoraMantenimiento.h"
#include "maintenance/MotorBases.h"

#include <QFile>
#include <QFileInfo>

namespace kv::maintenance {

namespace {
// host, host:port or host,port
void partesServidor(const QString& servidor, QString& host, int& puerto)
{
    host = servidor.trimmed();
    puerto = 5432;
    // The later of the two separators wins. "srv:5433" gives host "srv" and port 5433, while "srv"
    // keeps port 5432. A separator in first place is not split off, as it would leave an empty
    // host, and "srv,abc" stays whole because "abc" is no number.
    const qsizetype sep = qMax(host.lastIndexOf(QLatin1Char(':')), host.lastIndexOf(QLatin1Char(',')));
    if (sep <= 0) return;
    bool ok = false;
    const int p = host.mid(sep + 1).toInt(&ok);
    if (!ok) return;
    puerto = p;
    host = host.left(sep);
}
} // namespace

// The dot is tested before the blank, and the null string returned at the end means the name was
// accepted.
QString ValidaNombreBase(const QString& base)
{
    if (base.contains(QLatin1Char('.'))) return QStringLiteral("El nombre de la base de datos no puede contener el caracter del punto '.'");
    if (base.trimmed().isEmpty()) return QStringLiteral("No se encontró archivo de entrada ") + base;
    return {};
}

// Menu entries count from 1. An entry is on a server when its Servidor field is "0", the value
// Traspasa writes for PostgreSQL. Names differing only in case count as one, and the first
// spelling stays.
QStringList ServidoresDelMenu(const clsIni& menu)
{
    QStringList out;
    for (int i = 1; i <= menu.Count(); ++i) {
        const QString s = menu.Data(i, clsIni::Ubicacion).trimmed();
        if (menu.Data(i, clsIni::Servidor).trimmed() == QLatin1String("0") && !s.isEmpty() && !out.contains(s, Qt::CaseInsensitive))
            out << s;
    }
    return out;
}

QString ArchivoPropuesto(const QString& base)
{
    return kv::dataFile(base + QStringLiteral(".db"));
}

ResultadoTraspaso Traspasa(nConnection& origen, const QString& baseOrigen, const DestinoTraspaso& d, const OpcionesTraspaso& o)
{
    ResultadoTraspaso r;
    // Without a hook each step passes. A refusal leaves its text in r.mensaje, which is why later
    // code fills r.mensaje only when it is still empty.
    auto paso = [&](const char* nombre) {
        if (!o.antesDe || o.antesDe(QString::fromLatin1(nombre))) return true;
        r.mensaje = QStringLiteral("Falló el paso \"%1\" del traspaso.").arg(QString::fromLatin1(nombre));
        return false;
    };
    const bool aSqlite = origen.provider() == nProviderPostgres;
    QString error;
    // The new SQLite file is built beside its place and moved there once whole.
    const QString temporal = d.archivo + QStringLiteral(".Traspaso");
    nConnection servidor, nueva;
    if (aSqlite) {
        if (d.archivo.trimmed().isEmpty()) {
            r.mensaje = QStringLiteral("No se ha indicado la base de datos SQLite.");
            return r;
        }
        if (QFileInfo::exists(d.archivo) && !o.sobreescribir) {
            r.mensaje = QStringLiteral("Esta base de datos ya existe.");
            return r;
        }
        // Clears what an interrupted run may have left under the temporary name.
        BorraArchivoSqlite(temporal);
        if (!paso("crear") || !CreateAccess(temporal, error)) {
            if (r.mensaje.isEmpty()) r.mensaje = error;
            BorraArchivoSqlite(temporal);
            return r;
        }
        if (!OpenAccess2(nueva, temporal)) {
            r.mensaje = QStringLiteral("No se pudo abrir la conexión a ") + temporal + QLatin1Char('.');
            BorraArchivoSqlite(temporal);
            return r;
        }
    } else {
        r.mensaje = ValidaNombreBase(d.base);
        if (!r.mensaje.isEmpty()) return r;
        QString host;
        int puerto = 5432;
        partesServidor(d.servidor, host, puerto);
        // This connection goes to the "postgres" database, not the new one, and stays open to the
        // end: PostgreSQL cannot drop a database from a session inside it, and descarta needs to.
        if (!servidor.openPostgres(host, puerto, QStringLiteral("postgres"), d.usuario, d.password)) {
            r.mensaje = QStringLiteral("No se pudo conectar con el servidor %1: %2").arg(d.servidor, servidor.lastError().description.trimmed());
            return r;
        }
        if (!paso("crear") || !CreateSQL(servidor, d.base, error)) {
            if (r.mensaje.isEmpty()) r.mensaje = error;
            return r;
        }
        if (!OpenSQL(servidor, d.base, nueva)) {
            r.mensaje = QStringLiteral("No se pudo abrir la conexión a ") + d.base + QLatin1Char('.');
            sqlDeleteDatabase(servidor, d.base);
            return r;
        }
    }
    // What was built goes on every way out but success.
    auto descarta = [&] {
        // The close comes first, because PostgreSQL refuses to drop a database that still has
        // sessions and Windows refuses to delete an open file.
        nueva.close();
        if (aSqlite) BorraArchivoSqlite(temporal);
        else sqlDeleteDatabase(servidor, d.base);
    };

    // The same options serve verificaCopia below, so the tables compared are the tables copied.
    // Names starting with "sys" or "MSys" are left out.
    OpcionesCopia copia;
    for (const QString& t : tablasDe(origen))
        if (!t.startsWith(QLatin1String("sys"), Qt::CaseInsensitive) && !t.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            copia.tablas << t;
    copia.cancelar = o.cancelar;
    qint64 antes = 0;
    copia.alEmpezar = [&](const QString& tabla, qint64 total) {
        if (o.bitacora) o.bitacora->AgregaInfo(tabla, total);
        antes = 0;
    };
    // hechas is a running total, while the log advances one row per call. Totals of 500 and then
    // 800 make 500 calls and then 300 more; alEmpezar sets antes back to 0 for the next table.
    copia.avance = [&](const QString&, qint64 hechas, qint64) {
        if (!o.bitacora) return;
        for (; antes < hechas; ++antes) o.bitacora->ActualizaInfo();
        o.bitacora->TerminaInfo();
    };
    const ResultadoCopia rc = paso("copia") ? copiaTablas(origen, nueva, copia) : ResultadoCopia{};
    r.avisos << rc.avisos;
    if (!rc.ok) {
        r.cancelado = rc.cancelado;
        if (!rc.mensaje.isEmpty()) r.mensaje = rc.mensaje;
        descarta();
        return r;
    }
    if (!paso("verifica")) {
        descarta();
        return r;
    }
    const Verificacion v = verificaCopia(origen, nueva, copia);
    if (!v.ok()) {
        r.mensaje = QStringLiteral("La copia no coincide con la base de la empresa en: %1.").arg(v.diferentes().join(QStringLiteral(", ")));
        descarta();
        return r;
    }
    nueva.close();
    if (aSqlite) {
        // QFile::rename does not overwrite, so a file being replaced has to be removed first. This
        // happens only after the copy was verified.
        if (!paso("menu") || (QFileInfo::exists(d.archivo) && !QFile::remove(d.archivo)) || !QFile::rename(temporal, d.archivo)) {
            if (r.mensaje.isEmpty()) r.mensaje = QStringLiteral("No se pudo poner la base de datos en %1.").arg(d.archivo);
            descarta();
            return r;
        }
    } else if (!paso("menu")) {
        descarta();
        return r;
    }

    // The new database is complete from here on, so trouble with the menu becomes a notice in
    // r.avisos and the result is still ok.
    clsIni menu;
    menu.ReadFile(o.menu);
    const int i = menu.dbFind(baseOrigen);
    if (i <= 0) {
        r.avisos << QStringLiteral("No se pudo dar de alta la empresa. Dar de alta manualmente.");
    } else {
        // The entry is rewritten for the new engine: SQLite takes the file, its folder, "1" and no
        // login; PostgreSQL takes the database name, the server as given with its port, "0" and
        // the login.
        menu.setData(i, clsIni::BaseDatos, aSqlite ? d.archivo : d.base);
        menu.setData(i, clsIni::Ubicacion, aSqlite ? QFileInfo(d.archivo).absolutePath() : d.servidor);
        menu.setData(i, clsIni::Clave, aSqlite ? QString() : d.password);
        menu.setData(i, clsIni::Servidor, aSqlite ? QStringLiteral("1") : QStringLiteral("0"));
        menu.setData(i, clsIni::Usuario, aSqlite ? QString() : d.usuario);
        menu.setData(i, clsIni::Inicio, QString());
        if (!menu.SaveFile()) r.avisos << menu.error();
    }
    r.ok = true;
    return r;
}

} // namespace kv::maintenance
