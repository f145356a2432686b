#pragma once
// The schedule of a task (its Tarea value "code|detail|dd/MM/yyyy HH:mm"): how the task
// administrator builds, lists and reloads it, and when the task runner finds it due.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kv::maintenance {

// The frequencies in the order of their check boxes.
enum class Frecuencia { Unica = 0, Diaria, Semanal, Quincenal, Mensual, Anual, Cada };
const QStringList& captionsFrecuencia();  // "Sólo una vez" .. "Cada"
const QStringList& diasSemana();          // "Lunes" .. "Domingo"
const QStringList& unidadesTarea();       // "Días", "Semanas", "Meses", "Años"

struct Programa {
    Frecuencia frecuencia = Frecuencia::Unica;
    QString dia;      // weekly: the day name
    QString diaMes;   // monthly: the day of the month as typed
    QString numero;   // every n units: n
    QString unidad;   // every n units: the unit
    QString fecha;    // dd/MM/yyyy
    QString hora;     // the time box's text: its first two and last two characters are used
};

struct ProgramaArmado {
    QString codigo;      // code and detail, "W|Lunes"
    QString inicio;      // "dd/MM/yyyy HH:mm"
    QString tarea;       // codigo + "|" + inicio
    QString descripcion; // the summary's sentence
};
ProgramaArmado armaPrograma(const Programa& p);

// The task list's "Programa" column for a code and its detail.
QString textoPrograma(const QString& codigo, const QString& detalle);
// The frequency boxes read back from a "Programa" text (the start is not in it).
Programa programaDeTexto(const QString& texto);

// The last run the schedule asks for at or before ahora; invalid when none (not started yet, an
// unknown code or a start that does not read).
QDateTime ultimaCorrida(const QString& tarea, const QDateTime& ahora);

} // namespace kv::maintenance
