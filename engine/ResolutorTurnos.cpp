/*
 * Works out which source gives an employee's shift and rest days, and reads them from it.
 * turnoDelOrigen looks the shift up in the cost centre or position catalogue, while
 * ResolutorTurnos loads the rest-day cache once and dias turns its answer into one entry per date.
 * The two paths are independent: dias reports only programmed shifts and does not fall back on the
 * catalogues.
 */
#include "engine/ResolutorTurnos.h"

#include "core/tbEmpleados.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

namespace kv::engine {

OrigenTurno origenTurno(const QString& turnoPor)
{
    const QString por = turnoPor.trimmed().toUpper();
    if (por == QLatin1String("C")) return OrigenTurno::CentroCostos;
    if (por == QLatin1String("E")) return OrigenTurno::Empleado;
    if (por == QLatin1String("P")) return OrigenTurno::Puesto;
    return OrigenTurno::Ninguno;
}

OrigenTurno origenDescansos(const QString& turnoPor)
{
    const OrigenTurno o = origenTurno(turnoPor);
    return o == OrigenTurno::Ninguno ? OrigenTurno::Puesto : o;
}

// turno and fechaEntrada are written only when the row is found, so on false the caller's values
// stand. Buscar has to come first, as the fields read after it are those of the row it found.
bool turnoDelOrigen(OrigenTurno origen, tbCCtos& cctos, tbPuestos& puestos, int ccto, int depto, int puesto,
                    const QDateTime& t, int& turno, QDate* fechaEntrada)
{
    if (origen == OrigenTurno::CentroCostos) {
        if (!cctos.Buscar(ccto, depto, t)) return false;
        turno = cctos.IDTURNO;
        if (fechaEntrada) *fechaEntrada = cctos.FECHA_ENT;
        return true;
    }
    if (origen == OrigenTurno::Puesto) {
        if (!puestos.Buscar(puesto, t)) return false;
        turno = puestos.m_IDTURNO;
        if (fechaEntrada) *fechaEntrada = puestos.FECHA_ENT;
        return true;
    }
    return false;
}

// e is left untouched when the employee is not found.
bool ResolutorTurnos::leerEmpleado(long ntrab, Empleado& e)
{
    tbEmpleados emp;
    if (!emp.Buscar(ntrab, 0)) return false;
    e.ntrab = ntrab;
    e.diasDesc = emp.NDIASDESC;
    e.ccto = int(emp.NCCTO);
    e.depto = emp.NDEP;
    e.puesto = int(emp.NPUESTO_NO);
    return true;
}

ResolutorTurnos::ResolutorTurnos(const QDate& hasta, long empleado)
{
    m_cache.Leer(hasta, empleado, true);
}

std::vector<ResolutorTurnos::Dia> ResolutorTurnos::dias(const Empleado& e, const QDate& ini, const QDate& fin)
{
    std::vector<bool> descansos;
    std::vector<int> turnos;
    int cuenta = 0, programado = 0;
    bool flotante = false, variable = false;
    m_cache.Buscar(e.ntrab, ini, fin, e.diasDesc, e.ccto, e.depto, descansos, &turnos, cuenta, flotante, e.puesto, variable,
                   programado, tCacheEmpDescansos::Rotacion::Ignorada);
    std::vector<Dia> out(descansos.size());
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].descanso = descansos[i];
        // The shift list may be shorter than the rest-day list, hence the bound check. A rest day
        // keeps 0 even if the cache holds a shift for it.
        if (i < turnos.size() && !descansos[i]) out[i].turnoProgramado = turnos[i];
    }
    return out;
}

} // namespace kv::engine
