/*
 * Runs the backups a tasks file asks for, one after another, and reports each outcome in a log
 * with counts. For each backup entry it works out the latest scheduled run, derives the file name
 * from that time, and skips the entry when the run is too old or the file exists. Otherwise it
 * finds the provider in the matching company entry, opens the company through the caller's
 * callback, backs up over the shared company connection and closes it before the next entry.
 */
#include "maintenance/CorreTareas.h"

#include "core/Db.h"
#include "maintenance/ProgramaTareas.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/Tareas.h"
#include "maintenance/UT_RESPALDO.h"

#include <QFileInfo>

namespace kv::maintenance {

// The name carries the scheduled time, not the time of the actual run, so repeated calls for one
// run give the same path. A run due at 22:00 but made at 23:10 still ends in "2200".
QString archivoDeCorrida(const QString& carpeta, const QString& nombre, const QDateTime& cuando)
{
    QString c = carpeta.trimmed();
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder gets no slash, which would otherwise point at the root.
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    QString n = nombre + QLatin1Char(' ') + cuando.toString(QStringLiteral("yyyyMMdd HHmm"));
    UT_RESPALDO::ChecFileNameOk(n);
    return destinoRespaldo(c + n);
}

// A task is due when its schedule's latest run at or before now (ultimaCorrida) is at most
// kHorasDeGracia hours old and the backup file of that run is not in its folder yet: the file
// itself records the run, so the runner may be started as often as wanted and runs each
// scheduled backup once.
ResultadoTareas CorreTareas(const QString& archivo, const QDateTime& ahora, const AbreEmpresaTarea& abre,
                            const CierraEmpresaTarea& cierra)
{
    ResultadoTareas r;
    taskIni tareas;
    if (!tareas.ReadFile(archivo)) {
        r.bitacora << QStringLiteral("No se pudo leer el archivo de tareas ") + archivo + QLatin1Char('.');
        ++r.fallidas;
        return r;
    }
    // The discarded tasks are only reported; the ones that were read still run, though ok() then
    // gives false.
    if (tareas.Descartadas() > 0) {
        r.descartadas = tareas.Descartadas();
        r.bitacora << QStringLiteral("El archivo de tareas %1 tiene %2 tareas después de las %3 que se permiten; esas no se corrieron.")
                          .arg(archivo)
                          .arg(r.descartadas)
                          .arg(int(taskIni::kMaxTareas));
    }
    for (int i = 1; i <= tareas.Count(); ++i) {
        const int tipo = tareas.Data(i, 1).toInt();
        const QString nombre = tareas.Data(i, 2).toString();
        if (tipo == taskIni::TipoReporte) {
            r.bitacora << QStringLiteral("Reporte '%1': omitido (los reportes los envía el sistema de nómina).").arg(nombre);
            continue;
        }
        // Company entries are passed over here; they serve only the provider lookup below.
        if (tipo != taskIni::TipoRespaldo) continue;
        const QString etiqueta = QStringLiteral("Respaldo '%1' de %2").arg(nombre, tareas.Data(i, 3).toString());
        const QDateTime cuando = ultimaCorrida(tareas.Data(i, 5).toString(), ahora);
        // The limit is 24 * 3600 = 86400 seconds: a run exactly a day old is still made, one
        // second more and it is not.
        if (!cuando.isValid() || cuando.secsTo(ahora) > qint64(kHorasDeGracia) * 3600) {
            r.bitacora << etiqueta + QStringLiteral(": no le toca.");
            continue;
        }
        const QString destino = archivoDeCorrida(tareas.Data(i, 9).toString(), nombre, cuando);
        // Renaming a task or moving its folder changes this path, so a run still within the limit
        // is made again.
        if (QFileInfo::exists(destino)) {
            r.bitacora << etiqueta + QStringLiteral(": ya se hizo (") + destino + QStringLiteral(").");
            continue;
        }
        // The connection of the task's database is the one of its company section.
        const QString base = tareas.Data(i, 4).toString();
        // -1 stands for no usable provider: no company entry matches, or its provider is not a
        // number. The first matching entry decides.
        int proveedor = -1;
        for (int j = 1; j <= tareas.Count(); ++j)
            if (tareas.Data(j, 1).toInt() == taskIni::TipoEmpresa
                && tareas.Data(j, 4).toString().trimmed().compare(base.trimmed(), Qt::CaseInsensitive) == 0) {
                bool ok = false;
                proveedor = tareas.Data(j, 6).toString().trimmed().toInt(&ok);
                if (!ok) proveedor = -1;
                break;
            }
        QString error;
        if (proveedor != 0 && proveedor != 1) {
            r.bitacora << etiqueta + QStringLiteral(": la base de datos ") + base + QStringLiteral(" no tiene su sección de empresa.");
            ++r.fallidas;
            continue;
        }
        if (!abre(tareas.Data(i, 3).toString(), base, proveedor, error)) {
            r.bitacora << etiqueta + QStringLiteral(": no se pudo abrir la empresa: ") + error;
            ++r.fallidas;
            continue;
        }
        PeticionRespaldo p;
        p.destino = destino;
        p.archivo = QStringLiteral("Tarea ") + nombre;
        p.empresa = tareas.Data(i, 3).toString();
        // Read only after abre succeeded, since it is taken from the connection just opened.
        p.clavePg = claveDelMenu(kv::cnn());
        const ResultadoRespaldo hecho = RealizaRespaldo(kv::cnn(), p);
        if (cierra) cierra();
        if (hecho.completo) {
            r.bitacora << etiqueta + QStringLiteral(": hecho en ") + hecho.destino + QLatin1Char('.');
            ++r.hechas;
        } else {
            r.bitacora << etiqueta + QStringLiteral(": falló") + (hecho.mensaje.isEmpty() ? QString() : QStringLiteral(": ") + hecho.mensaje)
                              + QLatin1Char('.');
            ++r.fallidas;
        }
    }
    return r;
}

} // namespace kv::maintenance
