#pragma once
// The second-meal list of a concessionaire and date, without its window. An entry is pending
// (DTU_Aplicado 0) until a sale pays a subsidy through it; used entries are never removed here.
#include <QDate>
#include <QList>
#include <QString>

class nConnection;

namespace kv::production::comedor {

struct EntradaDobleTurno {
    qint64 empleado = 0;
    QString nombre;
    int aplicado = 0;
};

QList<EntradaDobleTurno> ListaDobleTurno(nConnection& c, int concesionario, const QDate& fecha);
// The message that refuses an employee for the list (empty when accepted).
QString ValidaEmpleadoDobleTurno(nConnection& c, qint64 empleado, const QList<qint64>& enLista);
// Replaces the pending entries of the date by the list's pending rows in one transaction; an
// entry a sale used meanwhile stays used. False after the reporter was told.
bool GrabarDobleTurno(nConnection& c, int concesionario, const QDate& fecha, const QList<EntradaDobleTurno>& filas);
bool BorrarDobleTurno(nConnection& c, int concesionario, const QDate& fecha);
// The date of the concessionaire's list before or after the given one, or its first or last
// (a null date when there is none).
enum class MueveLista { Primero, Ultimo, Siguiente, Anterior };
QDate FechaDobleTurno(nConnection& c, int concesionario, const QDate& desde, MueveLista m);
void ReporteDobleTurno(int concesionario, const QString& nombreConcesionario, const QString& fecha,
                       const QList<EntradaDobleTurno>& filas);

} // namespace kv::production::comedor
