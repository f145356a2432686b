#pragma once
// Start-up: the three modes, the number format and the registrations every area contributes.
#include "core/ModoInicio.h"

#include <QString>
#include <QStringList>

namespace kv {
class Registro;
}

namespace Arranque {

struct Terminal {
    QString empresa;  // text before the first underscore
    QChar pantalla;   // E card reader, P incidence reader, C canteen reader
    int numero = 0;   // digits of the rest
};

// Options of the program's own ("--demo", "--tareas FILE") are not a terminal command line.
struct Linea {
    kv::ModoInicio modo = kv::ModoInicio::Normal;
    QString terminal; // the terminal text when the mode is Terminal
    bool demo = false;
    QString tareas;
};
Linea Analizar(const QString& programPath, const QStringList& args);

// Splits "EMPRESA_E12"; false with a Spanish reason when the text does not have that form.
bool ParseTerminal(const QString& text, Terminal& t, QString& error);

// Makes the program format numbers the Mexican way ("." decimal, "," thousands) whatever the
// system's locale; false when that cannot be had.
bool FormatoNumerico();
QString mensajeFormatoNumerico();

// "--tareas FILE": runs the due backup tasks of the tasks file without a screen, each line of its
// log (and every message box, answered with its default button) on standard output. The exit
// code is 0 when every due backup was made.
int CorrerTareas(const QString& archivo);

// Every area's registration entry, in the order of their dependencies: tables, look-ups and
// program ids.
void RegistrarAreas(kv::Registro& r);
// Runs RegistrarAreas once for the program's own catalogue and navigation. False, after a box
// naming each table and column, when two declarations of a column disagree: the program must
// not start then.
bool Registrar();

} // namespace Arranque
