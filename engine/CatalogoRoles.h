#pragma once
// The rotation record of [CATALOGO DE ROLES]: its shift list text, saving, and deleting (refused
// while employees are assigned to the rotation).
#include <QDate>
#include <QList>
#include <QString>

namespace CatalogoRoles {

struct TurnoRol {
    int turno = 0;
    int periodo = 0;  // 1 "Diario", 2 "Semanal", 3 "Mensual"
    QString mascara;  // rest weekdays of the shift
};

// "3|2|NNNNNSS,5|2|SNNNNNN": entries with shift 0 left out, masks padded with blanks or cut to 7.
QString textoTurnos(const QList<TurnoRol>& turnos);
QList<TurnoRol> leeTurnos(const QString& texto);
QString periodoTexto(int periodo);
// "Diario" 1, "Semanal" 2, "Mensual" 3; 0 for any other text.
int periodoNumero(const QString& texto);
// Names of the weekdays marked "S" in a mask, joined by ",": "NNNNNSS" gives "Sab,Dom".
QString nombresDias(const QString& mascara);

// Saves the rotation (insert or update by key); start and end are stored as the zero date.
bool grabar(int clave, const QString& descripcion, const QList<TurnoRol>& turnos, int diasT, int diasD,
            const QDate& inicioProgramacion);
// Deletes the rotation and its calendar after "¿Está seguro de borrar este rol de descansos?";
// refused with a warning while employees are assigned to it.
bool borrar(int clave);

} // namespace CatalogoRoles
