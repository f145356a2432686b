#pragma once
// Waiting for another workstation's write on an SQLite company file: the wait is done in small
// steps, up to the connection's busy time, and the user is told about it in the status bar
// instead of the program standing still without a word.
#include <QString>
#include <functional>

class nConnection;

namespace kv {
// Installs the waiting steps on an SQLite connection (others are left alone).
void instalaAvisoEspera(nConnection& c);
// Told while a statement waits (milliseconds waited so far) and once with 0 when the wait
// ended; by default the main window's status bar shows it. nullptr restores the default.
void setAvisoEspera(std::function<void(int ms)> aviso);
// The text the status bar shows after the given wait.
QString textoEspera(int ms);
} // namespace kv
