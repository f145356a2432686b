/*
 * Answers rest-day questions from one tCacheEmpDescansos, which Leer has to fill before the
 * lookups mean anything.
 */
#include "engine/DescansosProgramados.h"

bool DescansosProgramados::Leer(const QDate& hasta, long empleado)
{
    // The far date stands in for "no limit".
    return m_cache.Leer(hasta.isValid() ? hasta : QDate(9999, 12, 31), empleado, true);
}

QString DescansosProgramados::mascara(long empleado, const QDate& d) const
{
    return m_cache.MascaraEnVigor(empleado, d);
}

bool DescansosProgramados::esDescanso(long empleado, const QDate& d) const
{
    const std::vector<bool> r = m_cache.Programados(empleado, d, d);
    // A one-day range; an empty result reads as a work day.
    return !r.empty() && r[0];
}

QVector<bool> DescansosProgramados::Buscar(long empleado, const QDate& ini, const QDate& fin) const
{
    const std::vector<bool> r = m_cache.Programados(empleado, ini, fin);
    return QVector<bool>(r.begin(), r.end());
}
