#pragma once
// The one clock the terminal screens read: the system time, or a time a test sets and steps.
#include <QDateTime>
#include <functional>

class QLabel;

namespace kv::devices::terminal {

QDateTime ahora();
// Replaces the clock; an empty function gives back the system time.
void fijarReloj(std::function<QDateTime()> reloj);

// Seconds since midnight of a time: the unit of the screens' idle and focus counters.
int segundosDelDia(const QDateTime& t);
// The date line of the screens ("lunes, 14 de diciembre de 2026").
QString fechaLarga(const QDate& d);
// The screens' second tick: both time labels when the second changed, both date labels when
// the day changed (fechaActual keeps the day shown).
void muestraReloj(const QDateTime& ahora, QLabel* hora, QLabel* hora2, QDate& fechaActual, QLabel* fecha, QLabel* fechaS);

} // namespace kv::devices::terminal
