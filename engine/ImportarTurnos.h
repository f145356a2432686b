#pragma once
// Shift programming import from an Excel workbook: each data row names an employee (A), the date
// from which it applies (C, day/month/year), the rest weekday or weekdays (D) and a schedule by
// its description (E), translated to a shift key through the schedule list kept under IMPTLIST.
// Every row of every imported sheet is checked first; nothing is written unless all pass, and
// then everything is written in one transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ImportarTurnos {

struct Horario {
    QString descripcion;
    long clave = 0;
};

// The schedule list: IMPTLIST of [Registros MEMO], pairs "description,key" joined by "|".
QList<Horario> cargarHorarios();
QList<Horario> parseLista(const QString& texto);
QString textoLista(const QList<Horario>& lista);
bool guardarHorarios(const QList<Horario>& lista);
// The key of the first schedule whose description matches (letter case ignored); 0 when none.
long buscarHorario(const QList<Horario>& lista, const QString& descripcion);
// Weekday 1 (Monday) .. 7 (Sunday) of a weekday name by its first three letters, letter case
// and accents ignored ("Miércoles", "sáb", " dom"); 0 when unknown.
int getNumeroDia(const QString& texto);
// The rest mask of column D: one or several weekday names separated by ","; empty when any
// name is unknown.
QString mascaraDias(const QString& texto);
// A date of column C given as text day/month/year; invalid when it is not one.
QDate fechaTexto(const QString& texto);

struct Fila {
    QString hoja;
    int renglon = 0;
    long empleado = 0;
    QDate fecha;
    QString mascara;
    long turno = 0;
};

// Progress of a run for the window's bar: inicio with the phase's total before it starts (the
// rows of the imported sheets, then the rows to write), paso with the rows reached so far.
struct Avance {
    std::function<void(long maximo)> inicio;
    std::function<void(long valor)> paso;
};

// Reads and checks the workbook: the sheets whose name holds "HORARIO" (letter case ignored),
// each from the row after its header (column A "EMPLEADO"). Every refusal is collected in
// errores, with its cell row. True when the workbook may be imported.
bool Validar(const QString& archivo, const QList<Horario>& lista, QList<Fila>* filas, QStringList* errores,
             const Avance& avance = {});
// Validates, shows every refusal in one warning, and writes all rows or none; ends with
// "Importación finalizada". False when refused or failed.
bool Importar(const QString& archivo, const QList<Horario>& lista, int usuario, const Avance& avance = {});

} // namespace ImportarTurnos
