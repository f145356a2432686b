#pragma once
// The register of official letters of an employee: each letter by capture date and consecutive,
// tied to the pay period in which it did not apply.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kv::payroll {

struct Oficio {
    QDate fecha;       // capture date (key)
    long cons = 0;     // consecutive within the date (key)
    int usuario = 0;
    QDateTime modificado;
    QString descripcion;
    QString comentario;
    QString oficio;
    int anio = 0, tipo = 0, numero = 0; // the period
    QString periodo;                    // its name
};

namespace RegistroOficios {

// The employee's letters by capture date.
QList<Oficio> leer(long empleado);
// Writes a letter by its key: updated where stored, else inserted. False on a refused write.
bool Grabar(long empleado, const Oficio& o);
bool borrar(long empleado, const QDate& fecha, long cons);
// The name of a period of the history, empty when missing.
QString getPeriodoDesc(int anio, int tipo, int numero);

} // namespace RegistroOficios

} // namespace kv::payroll
