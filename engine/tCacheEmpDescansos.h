#pragma once
// Rest days and programmed shifts of an employee over a range of dates, from the programmed
// weeks of [MOVIMIENTOS DESCANSOS], a rotation, or the fixed weekly mask of the employee, the
// cost centre or the position (as the company's TURNO_POR says). Arrays are indexed from 0 =
// the range start. The one implementation of the rest-day rule: ResolutorTurnos and the
// programming reader (DescansosProgramados) answer through it.
#include "engine/cParametrosMotor.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <map>
#include <tuple>
#include <vector>

class tCacheEmpDescansos {
public:
    tCacheEmpDescansos();

    // Keeps the reference date; with cargar, loads the programmed weeks starting on or before it
    // (of one employee, or of all with 0). False after a failed load (reported).
    bool Leer(const QDate& referencia, long empleado, bool cargar);
    // With rest days by employee, an employee on a rotation (NROLCVE) takes its rest days from the
    // rotation's calendar: the cache reads the rotation with the employee's other settings. The
    // punch placement and the programming's own window and report read the stored programming
    // and masks alone (Rotacion::Ignorada).
    enum class Rotacion { DelEmpleado, Ignorada };
    void Buscar(long empleado, const QDate& ini, const QDate& fin, const QString& mascaraEmpleado, int ccto, int depto,
                std::vector<bool>& descansos, std::vector<int>* turnos, int& cuenta, bool& flotante, int puesto,
                bool& variable, int& turnoProgramado, Rotacion rotacion = Rotacion::DelEmpleado);
    void BuscarLECTOR(long empleado, const QDate& ini, const QDate& fin, const QString& mascaraEmpleado, int ccto,
                      int depto, std::vector<bool>& descansos, int& laborables, bool& flotante, int puesto);

    // The loaded programmed weeks alone, by the same rule: the rest flags of [ini, fin] with no
    // source's mask behind them (dates before the employee's oldest week, and every date of an
    // employee without weeks, are working days), and the week's mask in force on a date ("" when
    // none). What the writers of the programming are checked against.
    std::vector<bool> Programados(long empleado, const QDate& ini, const QDate& fin) const;
    QString MascaraEnVigor(long empleado, const QDate& d) const;

    // The employee's own rest-day settings as the caller has just read them: kept, not read again.
    void TomaEmpleado(long empleado, bool variable, bool flotante, const QString& dias, int rol)
    {
        m_empleado = {empleado, variable, flotante, dias, rol};
    }

    // For a caller that asks about many employees of the same rotations over the same dates (a
    // period run): each rotation's rest days of a range are read once and kept until the next load.
    void RecuerdaRotaciones() { m_recuerdaRotaciones = true; }

    cParametrosMotor& parametros() { return m_par; }
    int filas() const { return int(m_filas.size()); }

private:
    struct Fila {
        long emp = 0;
        QString dia;
        QDate fini;
        int turno = 0;
    };
    struct Ventana {
        int primero = -1, cuenta = 0;
    };
    Ventana DESCANSO_FIND_EMPLEADO(long empleado) const;
    void marcar(const QDate& ini, const QDate& d, const QString& mascara, std::vector<bool>& descansos, int& cuenta) const;
    void recorrer(const Ventana& v, const QDate& ini, const QDate& fin, const QString& defecto, std::vector<bool>& descansos,
                  std::vector<int>* turnos, int& cuenta, QString& guardada) const;

    cParametrosMotor m_par;
    QDate m_referencia;
    std::vector<Fila> m_filas; // employee ascending, week start newest first
    QHash<long, Ventana> m_ventanas;
    tbCCtos m_cctos;
    tbPuestos m_puestos;
    // The employee's own rest-day settings; the last employee found is kept.
    struct Empleado {
        long ntrab = -1;
        bool variable = false, flotante = false;
        QString dias;
        int rol = 0; // NROLCVE, 0 = none
    };
    bool leerEmpleado(long empleado);
    Empleado m_empleado;
    bool m_recuerdaRotaciones = false;
    std::map<std::tuple<int, qint64, qint64>, std::vector<QDate>> m_rotaciones; // rest days by rotation and range
};
