#pragma once
// The one clock the terminal screens read: the system time, or a time a test sets and steps.
#include <QDateTime>
#include <functional>

namespace kv::devices::terminal {

QDateTime ahora();
// Replaces the clock; an empty function gives back the system time.
void fijarReloj(std::function<QDateTime()> reloj);

} // namespace kv::devices::terminal
