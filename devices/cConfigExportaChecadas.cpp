/*
 * Keeps two connection setups, each as one text of fields joined with "|" in a register of
 * RutinasAsistencia: the target of the attendance export and a PostgreSQL server. LoadData takes
 * the fields by position, so the writing side must keep the same order. SaveData checks the
 * members, writes them and loads them again, which leaves the members equal to what was stored.
 * Passwords are converted by Relojes in both directions.
 */
#include "devices/cConfigExportaChecadas.h"

#include "controls/nConnection.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "devices/Relojes.h"

namespace kv::devices {

namespace {
const QString kTituloExporta = QStringLiteral("Configuración del control de asistencia");
}

void cConfigExportaChecadas::LoadData()
{
    const QString v = RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL"));
    // An empty register leaves the members as they are.
    if (v.trimmed().isEmpty()) return;
    const QStringList f = v.split(QLatin1Char('|'));
    activa = f.value(0) == QLatin1String("S");
    // Anything but "A" counts as SQL Server, a missing field included, because value() gives an
    // empty string beyond the end of the list.
    sqlServer = f.value(1) != QLatin1String("A");
    if (!sqlServer) {
        // "S|A|C:\datos.mdb|3|15" gives an active export with that path, empresa 3 and dias 15.
        ruta = f.value(2);
        empresa = RutinasAsistencia::lVal(f.value(3));
        dias = RutinasAsistencia::lVal(f.value(4));
        // Fields of the kind not in use are emptied, so nothing remains from an earlier load.
        servidor.clear();
        baseDatos.clear();
        usuario.clear();
        password.clear();
    } else {
        servidor = f.value(2);
        baseDatos = f.value(3);
        usuario = f.value(4);
        password = Relojes::passwordGuardado(f.value(5));
        empresa = RutinasAsistencia::lVal(f.value(6));
        dias = RutinasAsistencia::lVal(f.value(7));
        ruta.clear();
    }
}

QString cConfigExportaChecadas::valor() const
{
    // The second field decides how many follow: the path kind has five in all, the SQL Server kind
    // eight, with empresa and dias last in both.
    QString v = activa ? QStringLiteral("S|") : QStringLiteral("N|");
    if (!sqlServer) v += QStringLiteral("A|") + ruta + QLatin1Char('|');
    else
        v += QStringLiteral("S|") + servidor + QLatin1Char('|') + baseDatos + QLatin1Char('|') + usuario + QLatin1Char('|')
             + Relojes::guardarPassword(password) + QLatin1Char('|');
    return v + QString::number(empresa) + QLatin1Char('|') + QString::number(dias);
}

bool cConfigExportaChecadas::SaveData(bool soloRevisar, bool rutaHabilitada)
{
    if (empresa == 0) {
        kv::MsgBox(QStringLiteral("Indique el número de empresa."), kv::vbExclamation, kTituloExporta);
        return false;
    }
    // An empty path passes when the caller says the path is not enabled.
    if (!sqlServer && ruta.isEmpty() && rutaHabilitada) {
        kv::MsgBox(QStringLiteral("Indique la ruta de la base de datos."), kv::vbExclamation, kTituloExporta);
        return false;
    }
    if (sqlServer && servidor.isEmpty()) {
        kv::MsgBox(QStringLiteral("Indique el nombre del servidor."), kv::vbExclamation, kTituloExporta);
        return false;
    }
    if (sqlServer && baseDatos.isEmpty()) {
        kv::MsgBox(QStringLiteral("Indique el nombre de la base de datos."), kv::vbExclamation, kTituloExporta);
        return false;
    }
    // A separator inside a value would shift the later fields: server "a|b" would load as server
    // "a" and database "b". All five are checked, whichever kind is chosen.
    for (const QString* s : {&ruta, &servidor, &baseDatos, &usuario, &password}) {
        if (s->contains(QLatin1Char('|'))) {
            kv::MsgBox(QStringLiteral("Los datos de conexión no pueden contener el carácter \"|\"."), kv::vbExclamation, kTituloExporta);
            return false;
        }
    }
    // A check-only call ends here, before the length test, and writes nothing.
    if (soloRevisar) return true;
    const QString v = valor();
    // The limit applies to the joined text, so the password counts in its stored form and not as
    // typed.
    if (v.size() > 250) {
        kv::MsgBox(QStringLiteral("Los datos de conexión son demasiado largos para guardarse."), kv::vbExclamation, kTituloExporta);
        return false;
    }
    if (!RutinasAsistencia::RegisterPut(QStringLiteral("AS_CONTROL"), v)) return false;
    LoadData();
    return true;
}

void cConfigPostgres::LoadData()
{
    const QString v = RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTGRES"));
    if (!v.trimmed().isEmpty()) {
        const QStringList f = v.split(QLatin1Char('|'));
        servidor = f.value(0);
        baseDatos = f.value(1);
        usuario = f.value(2);
        password = Relojes::passwordGuardado(f.value(3));
    }
    // Held in its own register and read even when the connection text is empty; only the value 1
    // means active.
    activa = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTACTI"))) == 1;
}

bool cConfigPostgres::SaveData()
{
    for (const QString* s : {&servidor, &baseDatos, &usuario, &password}) {
        if (s->contains(QLatin1Char('|'))) {
            kv::MsgBox(QStringLiteral("Los datos de conexión no pueden contener el carácter \"|\"."), kv::vbExclamation);
            return false;
        }
    }
    RutinasAsistencia::RegisterPut(QStringLiteral("SQLPOSTGRES"), servidor + QLatin1Char('|') + baseDatos + QLatin1Char('|') + usuario
                                                                       + QLatin1Char('|') + Relojes::guardarPassword(password));
    RutinasAsistencia::RegisterPut(QStringLiteral("SQLPOSTACTI"), activa ? QStringLiteral("1") : QStringLiteral("0"));
    LoadData();
    return true;
}

bool cConfigPostgres::Probar()
{
    nConnection c;
    // Tries the members as they stand, saved or not, on the standard PostgreSQL port.
    const bool ok = c.openPostgres(servidor, 5432, baseDatos, usuario, password, 10);
    // Closed before the message, so no connection stays open while the box waits for the user.
    c.close();
    if (ok) kv::MsgBox(QStringLiteral("Conexión exitosa"), kv::vbInformation);
    else kv::MsgBox(QStringLiteral("Error en la prueba de conexión."), kv::vbExclamation);
    return ok;
}

} // namespace kv::devices
