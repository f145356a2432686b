#pragma once
// The stored rest-day programming ([MOVIMIENTOS DESCANSOS]) read alone: per employee and date,
// whether the programmed week in force marks a rest day, with no source's mask, floating rest or
// rotation behind it. The rule is the rest-day cache's (tCacheEmpDescansos::Programados); this
// reader checks what the writers of this area store and serves the rotation benchmark. What the
// engine applies to an employee is ResolutorTurnos's answer.
#include "engine/tCacheEmpDescansos.h"

#include <QDate>
#include <QString>
#include <QVector>

class DescansosProgramados {
public:
    // Loads the rows with Mov_FIni not later than hasta (all rows when invalid), of one
    // employee or, with 0, of all. False after a failed read (reported).
    bool Leer(const QDate& hasta, long empleado = 0);
    // Rest flag per day of [ini, fin], index 0 = ini. Dates before the employee's oldest row, and
    // every date of an employee without rows, read as work days.
    QVector<bool> Buscar(long empleado, const QDate& ini, const QDate& fin) const;
    bool esDescanso(long empleado, const QDate& d) const;
    // Mov_Dia in effect on d ("" when no row applies).
    QString mascara(long empleado, const QDate& d) const;
    int filas() const { return m_cache.filas(); }

private:
    tCacheEmpDescansos m_cache;
};
