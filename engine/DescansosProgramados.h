#pragma once
// A plain reader of [MOVIMIENTOS DESCANSOS] by its reading rule (see GeneraRoles.h): loads the
// rows once and answers, per employee and date, whether the programmed mask marks a rest day.
// It knows nothing of the rest-day sources (cost centre, position, rotation calendar, floating
// rest): the attendance engine's rest-day cache is the reader the program uses; this one checks
// what the writers of this area store, and serves the rotation benchmark.
#include <QDate>
#include <QHash>
#include <QList>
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
    int filas() const { return m_filas; }

private:
    struct Fila {
        qint64 dia;     // Julian day of Mov_FIni
        QString mascara;
    };
    QHash<long, QList<Fila>> m_rows; // per employee, oldest first
    int m_filas = 0;
};
