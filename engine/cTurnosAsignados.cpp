/*
 * Turns the S marks of a cost centre's shift mask into rows of scheduled times for one weekday,
 * sorted by entry, and gives an empty list as soon as the parameter, the employee or the cost
 * centre rules it out.
 */
#include "engine/cTurnosAsignados.h"

#include "core/tCacheCCostos.h"
#include "core/tbEmpleados.h"
#include "engine/cHorario.h"

#include <algorithm>

QVector<cTurnosAsignados::Fila> cTurnosAsignados::lista(long empleado, const QDate& fecha, int turno, int& actual)
{
    actual = -1;
    QVector<Fila> out;
    cHorario h;
    if (h.parametros().TURNO_POR != QLatin1String("C")) return out;
    tbEmpleados emp;
    if (!emp.Buscar(empleado, 0)) return out;
    // The catalogue as it is now (it may have changed since the session loaded its copy).
    tCacheCCostos cache;
    if (!cache.Leer() || !cache.Buscar(long(emp.NCCTO), long(emp.NDEP))) return out;
    const QString mascara = cache.m_sTurnos;
    const int dia = fecha.dayOfWeek();
    // Position k - 1 of the mask stands for shift k: "NSS" lists shifts 2 and 3.
    for (int k = 1; k <= 999 && k <= mascara.size(); ++k) {
        if (mascara[k - 1] != QLatin1Char('S')) continue;
        bool f = false;
        out.append({k, h.ObtenerHorario(dia, k, 1, f), h.ObtenerHorario(dia, k, 2, f), h.ObtenerHorario(dia, k, 3, f),
                    h.ObtenerHorario(dia, k, 4, f)});
    }
    std::stable_sort(out.begin(), out.end(), [](const Fila& a, const Fila& b) { return a.entrada < b.entrada; });
    // Searched after the sort, which moves the rows.
    for (int i = 0; i < out.size(); ++i)
        if (out[i].turno == turno) actual = i;
    return out;
}
