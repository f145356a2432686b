#pragma once
// The audit trail of punches and captured changes, [MOVIMIENTOS AUDITORIA].
#include <QDate>
#include <QDateTime>
#include <QString>

#include "controls/nConnection.h"

class cAuditoria {
public:
    // Inserts one row with Aud_Terminal 0. Aud_Usuario is 0 for movement types 1 to 3, 61 and
    // 62 while punches are processed unattended, else the session user. When the key (employee,
    // date-time, type) is taken the date-time moves on one second, up to 100 times. True when
    // a row was written.
    bool Agregar(long empleado, const QDateTime& fecha, long hora, int tipoMov, double importe, bool valido,
                 const QDate& fechaProc, const QString& entSalida, const QString& valor);
    // Updates the row keyed by employee, date-time and type; adds no row when none matches.
    // The rows changed, or -1 after a reported failure.
    long Actualiza(long empleado, const QDateTime& fecha, long hora, int tipoMov, double importe, bool valido,
                   const QDate& fechaProc, const QString& entSalida, const QString& valor);
    // The employee's rows of a movement group whose Aud_FechaProc is fechaIni (fechaFin invalid
    // or zero) or lies in the range, with the user's NOMBRE, newest first.
    nRecordset Buscar(long empleado, const QDate& fechaIni, const QDate& fechaFin, int opcion);

    // Condition on AUD_TIPOMOV of a movement group (1 punches and changes, 2 special permits,
    // 3 vacations, 4 incapacities, 5 lateness lock, 6 unpaid permits); "" for an unknown group.
    static QString condicionOpcion(int opcion);
    // The date-time the last successful Agregar wrote (moved on when the key was taken).
    const QDateTime& ultimaFecha() const { return m_ultima; }
    // On SQLite, Agregar and Actualiza run one fixed statement text each with every value bound
    // (a bulk placement writes thousands of rows): the same rows, no text built per row.
    void TextoFijo(bool fijo) { m_fijo = fijo; }

private:
    QDateTime m_ultima;
    bool m_fijo = false;
};
