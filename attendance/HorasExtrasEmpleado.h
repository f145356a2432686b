#pragma once
// The work of the per-employee overtime window, without a window: one employee's current pay
// period date by date, with the overtime the engine generates for each day row and the hours
// authorised, the authorising actions and the save. One load path recomputes what the user may
// see and change of the employee; the save checks the user's rights, the blocked employee, the
// inactive employee and the period on every path.
#include "attendance/RedondeoHE.h"

#include <QDate>
#include <QList>
#include <QString>

class HorasExtrasEmpleado {
public:
    struct Dia {
        QDate fecha;
        bool conGeneradas = false; // the date shows generated hours (a day row passed the rules)
        double generadas = 0;
        bool autorizado = false;
        double horas = 0;
        QString usuario;
        QString motivoTexto;
        int motivo = 0;
        bool marcado = false; // changed since the load
    };

    // Loads the employee and the current period of its payroll type. False (with the message)
    // when the employee has no payroll type; an employee outside the user's filter is not loaded.
    bool cargar(long empleado);
    // The previous or next period of the employee's payroll type (the session's current period).
    bool periodoAnterior();
    bool periodoSiguiente();

    long empleado() const { return m_empleado; }
    bool visible() const { return m_visible; }
    bool vigente() const { return m_vigente; }
    bool bloqueado() const { return m_bloqueado; }
    // Whether the user may change this employee's dates at all: not blocked, visible, active (or
    // PER_CHKBJ "1"), not in the grouper without overtime.
    bool editable() const;
    int ccto() const { return m_ccto; }
    int depto() const { return m_depto; }
    long puesto() const { return m_puesto; }
    // The position's description in its catalogue; empty when the catalogue lacks it.
    const QString& puestoNombre() const { return m_puestoNombre; }
    // Hire and termination dates; invalid when the file holds none.
    const QDate& alta() const { return m_alta; }
    const QDate& baja() const { return m_baja; }
    const QDate& inicio() const { return m_ini; }
    const QDate& fin() const { return m_fin; }
    const QString& periodoNombre() const { return m_nombrePeriodo; }
    QList<Dia>& dias() { return m_dias; }
    const QList<Dia>& dias() const { return m_dias; }
    // Every authorised hour shown.
    double total() const;
    // The detail line of a date: first entry and second exit, scheduled and real hours; empty
    // without a day row.
    QString detalle(const QDate& f) const;

    // Double click on a date: authorises the generated hours, or withdraws.
    void alternar(int i);
    // The delete key on a date (right 3, the employee editable, hours authorised): after
    // "¿Borrar Registro?" the hours become 0 and every marked date is saved. False when refused,
    // cancelled or not saved.
    bool borrar(int i);
    // "Todos": every date with generated hours gets them; true when a date changed.
    bool todos();
    // Typed hours and reason of a date; false (with the message) when they exceed the generated
    // hours without right 7.
    bool capturar(int i, double horas, int motivo);
    // The hours frame's "Redondear": authorised dates with generated hours, by the edition's rule.
    bool redondear(const RedondeoHE::Opciones& o, int edicion, const QString& empresa);
    // The status strip's "Redondear".
    bool redondearTodos(const RedondeoHE::Opciones& o);
    // Saves the marked dates, each with its process log in one transaction. Refused with its
    // message: a blocked, invisible or (without PER_CHKBJ) inactive employee; under right 6 the
    // past dates; outside the current period.
    bool Grabar();

    inline static const QString kMsgBloqueado = QStringLiteral("No se permite modicar este empleado.");
    inline static const QString kMsgMasHoras = QStringLiteral("No tiene permiso para agregar más horas extras de las generadas.");

private:
    bool leerPeriodo();
    void leerDias();
    long m_empleado = 0;
    int m_tipo = 0, m_ccto = 0, m_depto = 0, m_turno = 0;
    long m_puesto = 0;
    QString m_puestoNombre;
    QDate m_alta, m_baja;
    bool m_visible = false, m_vigente = false, m_bloqueado = false, m_sinHex = false;
    QDate m_ini, m_fin;
    QString m_nombrePeriodo;
    QList<Dia> m_dias;
};
