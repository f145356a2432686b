#pragma once
// How the program was started: normally (company menu and login), as a PC terminal (a command
// line names company, screen and terminal: unattended, no login) or in the clock-reading mode
// (the program's name holds "LEERRELOJES": only punch collection, no login).
#include <QChar>
#include <QString>

namespace kv {

enum class ModoInicio { Normal, Terminal, LeerRelojes };

ModoInicio modoInicio();
void setModoInicio(ModoInicio modo);
inline bool modoLeerRelojes() { return modoInicio() == ModoInicio::LeerRelojes; }
// Set by the terminal start: the screens run unattended and end the program when they close.
inline bool modoDesatendido() { return modoInicio() == ModoInicio::Terminal; }

} // namespace kv
