#pragma once
// Which shift and which rest flag an employee has on a date. The company setting TURNO_POR says
// where both come from and is read here only; the rest days and programmed shifts come from the
// rest-day cache (tCacheEmpDescansos), the one implementation of the rest-day rule. The punch
// placement, the work-date rule and the calendars ask here, so that a calendar shows the rest
// days the placement applies.
#include "engine/tCacheEmpDescansos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class tbCCtos;
class tbPuestos;

namespace kv::engine {

// Source of an employee's shifts, from TURNO_POR trimmed and in upper case: "C" the cost centre
// and department, "E" the employee, "P" the position; any other value chooses none.
enum class OrigenTurno { CentroCostos, Empleado, Puesto, Ninguno };
OrigenTurno origenTurno(const QString& turnoPor);
// Source of the rest days: rest days always have one, so any value other than "C" and "E" (the
// empty default included) reads the position's.
OrigenTurno origenDescansos(const QString& turnoPor);

// The shift of the cost centre ("C") or the position ("P") for a punch at t (an invalid t: the
// row alone), with the work date the row's entry gives; false for the other sources or when the
// row is not in the catalogue.
bool turnoDelOrigen(OrigenTurno origen, tbCCtos& cctos, tbPuestos& puestos, int ccto, int depto, int puesto,
                    const QDateTime& t, int& turno, QDate* fechaEntrada = nullptr);

class ResolutorTurnos {
public:
    // What the rules read of the employee file.
    struct Empleado {
        long ntrab = 0;
        QString diasDesc; // NDIASDESC
        int ccto = 0, depto = 0, puesto = 0;
    };
    // The employee's row; false when he is not in the file.
    static bool leerEmpleado(long ntrab, Empleado& e);

    struct Dia {
        bool descanso = false;
        int turnoProgramado = 0; // programmed shift of a work day with TURNOENDESC, else 0
    };

    // Loads the rest-day programming of one employee (0: of all) up to hasta, the last date asked.
    explicit ResolutorTurnos(const QDate& hasta, long empleado = 0);

    // Each date of [ini, fin] as the punch placement reads it: the source TURNO_POR chooses,
    // programmed weeks when that source's rest days are variable, none when they float, and no
    // rotation key (the placement passes none).
    std::vector<Dia> dias(const Empleado& e, const QDate& ini, const QDate& fin);

    tCacheEmpDescansos& cache() { return m_cache; }

private:
    tCacheEmpDescansos m_cache;
};

} // namespace kv::engine
