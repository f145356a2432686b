#pragma once
// The unattended run of the tasks file ("kronvale --tareas FILE"): each backup task that is due
// is made with the program's backup; report tasks belong to the payroll product and are passed
// over. See ultimaCorrida (ProgramaTareas.h) for when a schedule asks for a run.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv::maintenance {

// Opens the company of a task as the company connection (database as the file names it, provider
// 0 server, 1 file); false with a Spanish reason.
using AbreEmpresaTarea = std::function<bool(const QString& empresa, const QString& database, int provider, QString& error)>;
using CierraEmpresaTarea = std::function<void()>;

struct ResultadoTareas {
    int hechas = 0;    // backups written
    int fallidas = 0;  // due backups that failed
    int descartadas = 0; // tasks of the file past the 99th, never looked at
    QStringList bitacora;
    bool ok() const { return fallidas == 0 && descartadas == 0; }
};

// A run at a scheduled time is missed for good once this much later: the runner catches up a
// run the machine was off for, but not an old one.
inline constexpr int kHorasDeGracia = 24;

// The backup file of a task's run scheduled at cuando, in the task's folder.
QString archivoDeCorrida(const QString& carpeta, const QString& nombre, const QDateTime& cuando);

ResultadoTareas CorreTareas(const QString& archivo, const QDateTime& ahora, const AbreEmpresaTarea& abre,
                            const CierraEmpresaTarea& cierra);

} // namespace kv::maintenance
