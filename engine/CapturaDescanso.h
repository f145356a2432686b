#pragma once
// The work of the rest-day capture dialog, without the dialog: the rest-day text of the weekday
// boxes and of a work/rest sequence, the shift lists per weekday, the payroll periods, and the
// checks and outputs of an acceptance (which also stores TOPEFECROL). Nothing here writes the
// rest-day tables: the callers store what the dialog returns.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace CapturaDescanso {

// "S"/"N" per weekday, Monday first.
QString textoDias(const QList<bool>& dias);
// The sequence text: characters 1-2 take the work-days text and characters 6-7 the rest-days
// text over the weekday text (a one-digit count overwrites only the first of its pair):
// "NNNNNSS", "12", "4" -> "12NNN4S".
QString textoSecuencia(const QString& mascara, const QString& trabajan, const QString& descansan);
// The counts a sequence text carries (characters 1-2 and 6-7).
void leeSecuencia(const QString& texto, int* trabajan, int* descansan);
// "0800-1700" when both times are given, else empty.
QString textoHorario(const QString& de, const QString& a);

// One item of a weekday's shift list; clave 0 is "Sin horario fijo".
struct OpcionTurno {
    int clave = 0;
    QString texto;
    QString entrada, salida; // the shift's times on that weekday as its hour boxes take them ("HHMM")
};
// The list of weekday dia (1 Monday .. 7 Sunday): "Sin horario fijo" and every shift with an
// entry and an exit that day.
QList<OpcionTurno> turnosDelDia(int dia);

struct Periodo {
    int numero = 0;
    QString nombre;
};
// The periods of a payroll type by number.
QList<Periodo> periodos(int tipo);
// The number of the type's period that holds the date (0 when none).
int periodoDe(const QDate& fecha, int tipo);

// What the dialog shows when the user accepts.
struct Captura {
    qint32 empleado = 0;      // 0: no employee (no date checks, no document returned)
    bool modifica = false;    // an existing change is being modified
    QDate fechaTope;          // the employee's latest change
    int edicion = 0;
    bool turnoEnDesc = false; // company setting TURNOENDESC
    bool secuencia = false;   // the sequence tab is the one shown
    QDate fecha;              // "Descanso a partir de"
    QList<bool> dias = QList<bool>(7, false);
    QString docto;
    int turno = 0;            // "Horario" of the weekday tab
    QString trabajan, descansan;
    int turno1 = 0, dias1 = 0, turno2 = 0, dias2 = 0; // "Programar turno"
    QDate hasta;
    QStringList de = QStringList(7), a = QStringList(7);
    QList<int> turnoDia = QList<int>(7, 0);
};

struct Resultado {
    QDate fecha;
    QString diaDesc;
    QString docto;
    QStringList horarios, turnos;
    int turno = 0;
};

// Where the focus goes after a refusal.
enum Foco { Ninguno, FocoFecha, FocoDocto, FocoTurno1, FocoTurno2, FocoTrabajan, FocoDescansan };

// Checks an acceptance and builds its outputs; out holds the inputs that stay when nothing is
// returned (turno and docto). A refusal is shown and answers false with where the focus goes.
// On success TOPEFECROL receives the "Hasta" date.
bool aceptar(const Captura& c, Resultado* out, Foco* foco = nullptr);

// "Hasta" of a payroll year: 31 December (of the current year when the setting is not set).
QDate hastaDeAnio(int anioNomina);

} // namespace CapturaDescanso
