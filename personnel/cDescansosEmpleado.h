#pragma once
// What the employee window shows and writes beside the employee row, without a window: the
// weekly rest days and their dated programming in [MOVIMIENTOS DESCANSOS], and the read-only
// histories (employment movements, printed ID cards, lateness lock).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class cDescansosEmpleado {
public:
    // One week of the programming grid. fechaOriginal is the week's stored date (invalid for a
    // week not stored yet): a week whose date was changed is rewritten under its stored key.
    struct Semana {
        QDate fecha;
        QString mascara;      // 7 "S"/"N", Monday first
        QString usuario;      // name of the user who wrote it
        int turno = 0;        // 0 none
        QString docto;
        QDate fechaOriginal;
        bool cambiada = false;
    };
    struct Movimiento {
        QDate fecha;
        QChar tipo;           // 'A' alta, 'R' reingreso, 'M' modificación, 'B' baja
        QString descripcion;  // "Alta", "Reingreso", ...
    };
    struct Credencial {
        QDateTime fecha;
        QString motivo;       // "R" reprint, "P" first print
        long numero = 0;
        QString incremento;   // "S" / "N"
        QString usuario;
    };
    struct Bitacora {
        QDateTime fecha;
        QString tipo;
        QString usuario;
    };

    // "LU,MA,...,DO" of the mask's rest days, without a trailing comma.
    static QString listaDias(const QString& mascara);
    // The payroll type of a payroll code: the thousands (the rest is the payroll group).
    static int tipoNomina(long nomina);

    // The employee's programmed weeks, newest first. False after a reported read failure.
    static bool leer(long empleado, QList<Semana>& semanas);
    // Writes the changed weeks (the first one also sets the employee's NDIASDESC unless rest
    // days go by employee): a week is updated under its stored date, else inserted. False when a
    // statement failed (the weeks written so far stay; the failed one keeps its mark).
    static bool grabar(long empleado, QList<Semana>& semanas, const QString& turnoPor, bool turnoEnDesc, int usuario);
    // Deletes one week and gives the employee the mask of the most recently written remaining
    // week ("NNNNNNN" when none is left), which is returned. False after a failure.
    static bool eliminar(long empleado, const QDate& fecha, QString& mascaraEmpleado);

    // The employment movements of a MOVTOS text, newest first as stored.
    static QList<Movimiento> movimientos(const QString& movtos);
    static bool leerMovimientos(long empleado, QList<Movimiento>& lista);
    // The first inconsistency of the sequence (rows newest first), or "".
    static QString revisaSecuencia(const QList<Movimiento>& lista);

    static bool leerCredenciales(long empleado, QList<Credencial>& lista);
    static bool leerBloqueos(long empleado, QList<Bitacora>& lista);
    // One of the five additional-data lists: whether its setting CATADICk exists, its caption
    // (the setting's value) and its entries (description, key) of [CATALOGO DATOS ADICIONALES].
    struct ListaAdicional {
        bool existe = false;
        QString titulo;
        QList<QPair<QString, long>> entradas;
    };
    static ListaAdicional listaAdicional(int k);
};
