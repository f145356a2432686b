#pragma once
// The holiday calendar [Catalogo Dias Festivos]: the work of the holiday catalogue window
// (showing, saving, deleting, printing) and of the generation of the official non-working days
// of a year, without any window.
#include <QDate>
#include <QList>
#include <QString>

class sPrinter;

namespace DiasFestivos {

struct Festivo {
    QDate fecha;
    QString descripcion;
    int opcion = 1; // 0 holiday ("Festivo"), 1 official non-working day
};

// Easter Sunday of a year (Gregorian calendar).
QDate domingoPascua(int anio);
// The official non-working days of a year by the fixed calendar rules, in the order the
// generation writes them. Edition 121 adds 15 September and 1 January of the next year.
QList<Festivo> festivosOficiales(int anio, int edicion = 0);
// Writes them (update or insert, Opcion 1) in one transaction after the question
// "¿Deseas generar los días festivos del año ...?"; ends with "Terminó generación del año ...".
// The written rows are returned in escritos. False when answered No or on failure (nothing written).
bool generar(int anio, int edicion, int usuario, QList<Festivo>* escritos = nullptr);
// The rows of a year as the generation window lists them on opening.
QList<Festivo> delAnio(int anio);
// The year field's completion: 0 the current year, 1-49 -> 2000 + i, 50-99 -> 1900 + i,
// 100-999 -> 1000 + i.
int completaAnio(int i, int anioActual);

// Catalogue window work. Navigation answers the date to show (invalid when the catalogue is
// empty): first, last, next (the last when none later), previous (the first when none earlier).
QDate primero();
QDate ultimo();
QDate siguiente(const QDate& d);
QDate anterior(const QDate& d);
// The date proposed for a new row: the latest date plus one, or today when empty.
QDate fechaNueva(const QDate& hoy = QDate::currentDate());
// Reads one row; false when the date has none.
bool leer(const QDate& d, Festivo* f);
// Saves (update or insert by date). opcion -1 (no kind chosen) is refused with
// "Debe de seleccionar un tipo de día.".
bool grabar(const QDate& d, const QString& descripcion, int opcion, int usuario);
// Deletes after "¿Borrar Registro?" (OK / Cancel); returns the date to show next.
bool borrar(const QDate& d, QDate* mostrar = nullptr);

// "Reporte de Días Festivos" through the printing component.
void reporte(sPrinter& p);

} // namespace DiasFestivos
