/*
 * Works out which dates of a range are rest days for an employee, and which shift is programmed.
 * Leer loads the programmed weeks into one flat list plus an index of each employee's stretch of
 * it, and the lookups then work from that memory. Buscar picks the source of the rest days from
 * TURNO_POR, then marks dates either from one fixed weekly mask, from a rotation's calendar, or by
 * walking the programmed weeks. BuscarLECTOR is a reduced form without rotations or shifts, while
 * Programados and MascaraEnVigor consult the loaded weeks alone.
 */
#include "engine/tCacheEmpDescansos.h"

#include "controls/NewModule.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/Sql.h"
#include "engine/ResolutorTurnos.h"
#include "core/SqlEjecuta.h"

namespace {
const QString kModDescansos = QStringLiteral("tCacheEmpDescansos");
} // namespace

tCacheEmpDescansos::tCacheEmpDescansos() : m_par(cParametrosMotor::actuales()) {}

bool tCacheEmpDescansos::Leer(const QDate& referencia, long empleado, bool cargar)
{
    m_referencia = referencia;
    // Without cargar the weeks already in memory stay as they are and only the reference date
    // changes.
    if (!cargar) return true;
    QString sql = QStringLiteral("SELECT MOV_EMPCVE, MOV_DIA, MOV_FECHA, MOV_FINI, MOV_USUARIO, mov_turnos FROM "
                                 "[MOVIMIENTOS DESCANSOS] WHERE MOV_FINI <= ")
                  + Sql::sqlDate(referencia);
    if (empleado > 0) sql += QStringLiteral(" AND MOV_EMPCVE = ") + QString::number(empleado);
    // Both sort keys matter: the employee order keeps each employee's rows together, as the
    // windows need, and the descending start puts the newest week first, as the searches expect.
    sql += QStringLiteral(" ORDER BY MOV_EMPCVE, MOV_FINI DESC");
    m_filas.clear();
    m_ventanas.clear();
    m_rotaciones.clear();
    nRecordset rs = kv::sql::abrir(sql, {}, {kModDescansos, QStringLiteral("Leer")});
    if (!rs.ok()) return false;
    static const nField kEmp("MOV_EMPCVE"), kDia("MOV_DIA"), kFini("MOV_FINI"), kTurnos("mov_turnos");
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.emp = long(rs.toLong(kEmp));
        f.dia = rs.text(kDia);
        f.fini = rs.toDate(kFini);
        f.turno = int(NewModule::ValEntero(rs.text(kTurnos)));
        Ventana& v = m_ventanas[f.emp];
        // The first row seen for an employee fixes where the window starts. If one employee has
        // rows 0 to 2 and the next has rows 3 and 4, the second window is primero 3, cuenta 2.
        if (v.primero < 0) v.primero = int(m_filas.size());
        ++v.cuenta;
        m_filas.push_back(f);
    }
    return true;
}

// An employee without weeks gets primero -1 and cuenta 0, so cuenta must be checked before primero
// is used as an index.
tCacheEmpDescansos::Ventana tCacheEmpDescansos::DESCANSO_FIND_EMPLEADO(long empleado) const
{
    return m_ventanas.value(empleado, Ventana{});
}

void tCacheEmpDescansos::marcar(const QDate& ini, const QDate& d, const QString& mascara, std::vector<bool>& descansos,
                                int& cuenta) const
{
    // Qt numbers Monday 1 and Sunday 7, so the mask starts on Monday: with "NNNNNSS" a Saturday is
    // day 6 and reads position 5, an S. Days beyond the end of a short or empty mask count as
    // working days.
    const int w = d.dayOfWeek();
    if (w <= mascara.size() && mascara[w - 1] == QLatin1Char('S')) {
        descansos[size_t(ini.daysTo(d))] = true;
        ++cuenta;
    }
}

// Needs a window with at least one row. It goes from the last date back to the first because the
// rows are newest first, so the row index only ever moves forward. With weeks starting on the 15th
// and the 8th and a range from the 6th to the 16th, the 16th and 15th use the first row, the 14th
// to the 8th the second, and the 7th and 6th the default mask.
void tCacheEmpDescansos::recorrer(const Ventana& v, const QDate& ini, const QDate& fin, const QString& defecto,
                                  std::vector<bool>& descansos, std::vector<int>* turnos, int& cuenta,
                                  QString& guardada) const
{
    int actual = v.primero;
    const int ultimo = v.primero + v.cuenta - 1;
    bool enDefecto = false;
    QString mascara = m_filas[size_t(actual)].dia;
    for (QDate d = fin; d >= ini; d = d.addDays(-1)) {
        // The row in force for a date is the newest one starting on or before it.
        while (!enDefecto && d < m_filas[size_t(actual)].fini) {
            if (actual < ultimo) {
                ++actual;
                mascara = m_filas[size_t(actual)].dia;
            } else {
                enDefecto = true;
                mascara = defecto;
            }
        }
        const size_t i = size_t(ini.daysTo(d));
        marcar(ini, d, mascara, descansos, cuenta);
        // A rest day keeps the 0 the array was filled with; working days take the shift of the
        // current row.
        if (turnos && m_par.TURNOENDESC && !descansos[i]) (*turnos)[i] = m_filas[size_t(actual)].turno;
    }
    // The walk ends at the range start, so this is the mask in force on that first date.
    guardada = mascara;
}

bool tCacheEmpDescansos::leerEmpleado(long empleado)
{
    if (m_empleado.ntrab == empleado) return true;
    // Reset before the query so that a failed read or an unknown number cannot leave the previous
    // employee's settings behind. ntrab is set again only once a row is found, so a later call for
    // the same employee retries.
    m_empleado = Empleado();
    const QString sql = QStringLiteral("SELECT NDESCVARIABLE, NDESCFLOTANTE, NDIASDESC, NROLCVE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?");
    nRecordset rs = kv::sql::abrir(sql, {qint64(empleado)}, {kModDescansos, QStringLiteral("Buscar")});
    if (!rs.ok()) return false;
    if (rs.eof()) return false;
    m_empleado.ntrab = empleado;
    m_empleado.variable = rs.toBool(QStringLiteral("NDESCVARIABLE"));
    m_empleado.flotante = rs.toBool(QStringLiteral("NDESCFLOTANTE"));
    m_empleado.dias = rs.text(QStringLiteral("NDIASDESC"));
    m_empleado.rol = int(rs.toLong(QStringLiteral("NROLCVE")));
    return true;
}

void tCacheEmpDescansos::Buscar(long empleado, const QDate& ini, const QDate& fin, const QString& mascaraEmpleado,
                                int ccto, int depto, std::vector<bool>& descansos, std::vector<int>* turnos, int& cuenta,
                                bool& flotante, int puesto, bool& variable, int& turnoProgramado, Rotacion rotacion)
{
    // Both ends count, so the 1st to the 7th gives 6 + 1 = 7 entries; an inverted range gives 0
    // and empty arrays.
    const qint64 n = std::max<qint64>(ini.daysTo(fin) + 1, 0);
    descansos.assign(size_t(n), false);
    int cnt = 0;
    const Ventana v = DESCANSO_FIND_EMPLEADO(empleado);
    if (m_par.TURNOENDESC) {
        if (turnos) turnos->assign(size_t(n), 0);
        // The programmed shift is that of the week in force on the range start (the newest week
        // starting on or before it), not of a week starting later inside the range: the placement
        // asks one date at a time and must get the week that covers that date; weeks starting
        // inside a longer range give their shift date by date in the shift array.
        for (int i = 0; i < v.cuenta; ++i) {
            const Fila& f = m_filas[size_t(v.primero + i)];
            if (f.fini > ini) continue;
            turnoProgramado = f.turno;
            // With TNOENDCERO the newest week in force decides even if its shift is 0. Otherwise
            // the search goes on to older weeks until one has a shift: for shifts 0, 0, 4 from
            // newest to oldest, the result is 0 with the setting and 4 without it.
            if (m_par.TNOENDCERO || f.turno >= 1) break;
        }
    }
    const kv::engine::OrigenTurno origen = kv::engine::origenDescansos(m_par.TURNO_POR);
    QString defecto, guardada;
    bool fuenteVariable = false;
    bool hecho = false;
    if (origen == kv::engine::OrigenTurno::CentroCostos) {
        // When the lookup finds nothing, defecto stays empty and the source counts as fixed, so no
        // date is marked as rest.
        if (m_cctos.Buscar(ccto, depto)) {
            fuenteVariable = m_cctos.bDescansoVariable;
            flotante = m_cctos.bDescansoFlotante;
            defecto = m_cctos.ICDIADESC;
        }
    } else if (origen == kv::engine::OrigenTurno::Empleado) {
        int rol = 0;
        if (leerEmpleado(empleado)) {
            fuenteVariable = m_empleado.variable;
            variable = m_empleado.variable;
            flotante = m_empleado.flotante;
            if (rotacion == Rotacion::DelEmpleado) rol = m_empleado.rol;
        }
        // A rotation takes precedence over both the fixed mask and the programmed weeks, which are
        // not consulted for rest days once hecho is set.
        if (rol != 0) {
            guardada = QStringLiteral("NNNNNNN");
            descansos.assign(size_t(n), false);
            cnt = 0;
            // The range is part of the key because the stored list holds just the dates read for
            // that range.
            const auto clave = std::make_tuple(rol, ini.toJulianDay(), fin.toJulianDay());
            const auto recordada = m_recuerdaRotaciones ? m_rotaciones.find(clave) : m_rotaciones.end();
            std::vector<QDate> leidas;
            const std::vector<QDate>* fechas = &leidas;
            if (recordada != m_rotaciones.end()) {
                fechas = &recordada->second;
            } else {
                QString sql = QStringLiteral("Select Rol_fecha from [catalogo de roles det] Where rol_rolcve = ") + QString::number(rol)
                              + QStringLiteral(" and Rol_Desc = ") + Sql::SqlTrue() + QStringLiteral(" and Rol_Fecha between   ")
                              + Sql::sqlDate(ini) + QStringLiteral("  and ") + Sql::sqlDate(fin) + QStringLiteral(" order by Rol_Fecha ");
                nRecordset rs = kv::sql::abrir(sql, {}, {kModDescansos, QStringLiteral("Buscar")});
                if (!rs.ok()) return;
                static const nField kFecha("Rol_fecha");
                for (; !rs.eof(); rs.moveNext()) leidas.push_back(rs.toDate(kFecha));
                // The pointer into the map stays valid, since std::map does not move its elements.
                if (m_recuerdaRotaciones && rs.ok()) fechas = &(m_rotaciones[clave] = std::move(leidas));
            }
            for (const QDate& d : *fechas) {
                const qint64 i = ini.daysTo(d);
                if (i < 0 || i >= n) continue;
                // A date listed twice in the calendar is counted once.
                if (!descansos[size_t(i)]) ++cnt;
                descansos[size_t(i)] = true;
                // Condenses the calendar into a weekly mask: a weekday becomes S if at least one
                // of its dates is a rest day. A floating employee's count is taken from it below.
                guardada[d.dayOfWeek() - 1] = QLatin1Char('S');
            }
            hecho = true;
        } else if (!fuenteVariable) {
            // The fixed mask is the one the caller passed in, not the NDIASDESC just read; that
            // one serves as the default behind the programmed weeks.
            for (QDate d = ini; d <= fin; d = d.addDays(1)) marcar(ini, d, mascaraEmpleado, descansos, cnt);
            guardada = mascaraEmpleado;
            hecho = true;
        } else {
            defecto = m_empleado.dias;
        }
    } else {
        if (m_puestos.Buscar(puesto)) {
            fuenteVariable = m_puestos.m_PDESCVARIABLE;
            variable = m_puestos.m_PDESCVARIABLE;
            flotante = m_puestos.m_PDESCFLOTANTE;
            defecto = m_puestos.m_PDIADESC;
        }
    }
    if (!hecho) {
        if (!fuenteVariable) {
            for (QDate d = ini; d <= fin; d = d.addDays(1)) marcar(ini, d, defecto, descansos, cnt);
            guardada = defecto;
        } else if (v.cuenta == 0) {
            for (QDate d = ini; d <= fin; d = d.addDays(1)) marcar(ini, d, defecto, descansos, cnt);
            guardada = defecto;
            // Without programmed weeks, variable is raised here only if the default mask marked a
            // date inside the range.
            if (cnt > 0) variable = true;
        } else {
            recorrer(v, ini, fin, defecto, descansos, turnos, cnt, guardada);
            if (!guardada.trimmed().isEmpty()) variable = true;
        }
    }
    cuenta = cnt;
    if (flotante) {
        // A floating rest day has no fixed date, so the flags are cleared and the count comes from
        // the weekly mask rather than the range. With "NNNNNNS" over 14 days two dates were
        // marked, but cuenta becomes 1.
        cuenta = int(guardada.count(QLatin1Char('S'), Qt::CaseInsensitive));
        descansos.assign(size_t(n), false);
    }
}

void tCacheEmpDescansos::BuscarLECTOR(long empleado, const QDate& ini, const QDate& fin, const QString& mascaraEmpleado,
                                      int ccto, int depto, std::vector<bool>& descansos, int& laborables, bool& flotante,
                                      int puesto)
{
    const qint64 n = std::max<qint64>(ini.daysTo(fin) + 1, 0);
    descansos.assign(size_t(n), false);
    int cnt = 0;
    const kv::engine::OrigenTurno origen = kv::engine::origenDescansos(m_par.TURNO_POR);
    QString defecto, guardada;
    bool fuenteVariable = false;
    if (origen == kv::engine::OrigenTurno::Empleado) {
        // By employee, the caller's mask is the whole answer here: programmed weeks are not
        // consulted and flotante keeps the value the caller gave it.
        for (QDate d = ini; d <= fin; d = d.addDays(1)) marcar(ini, d, mascaraEmpleado, descansos, cnt);
        guardada = mascaraEmpleado;
    } else {
        if (origen == kv::engine::OrigenTurno::CentroCostos) {
            if (m_cctos.Buscar(ccto, depto)) {
                fuenteVariable = m_cctos.bDescansoVariable;
                flotante = m_cctos.bDescansoFlotante;
                defecto = m_cctos.ICDIADESC;
            }
        } else if (m_puestos.Buscar(puesto)) {
            fuenteVariable = m_puestos.m_PDESCVARIABLE;
            flotante = m_puestos.m_PDESCFLOTANTE;
            defecto = m_puestos.m_PDIADESC;
        }
        const Ventana v = DESCANSO_FIND_EMPLEADO(empleado);
        if (!fuenteVariable || v.cuenta == 0) {
            for (QDate d = ini; d <= fin; d = d.addDays(1)) marcar(ini, d, defecto, descansos, cnt);
            guardada = defecto;
        } else {
            recorrer(v, ini, fin, defecto, descansos, nullptr, cnt, guardada);
        }
    }
    // Working days are counted in the weekly mask, not over the range: "NNNNNSS" gives 5 however
    // long the range is.
    laborables = int(guardada.count(QLatin1Char('N')));
    if (flotante) descansos.assign(size_t(n), false);
}

std::vector<bool> tCacheEmpDescansos::Programados(long empleado, const QDate& ini, const QDate& fin) const
{
    const qint64 n = std::max<qint64>(ini.daysTo(fin) + 1, 0);
    std::vector<bool> descansos(size_t(n), false);
    const Ventana v = DESCANSO_FIND_EMPLEADO(empleado);
    // recorrer reads the window's first row at once, so an employee without weeks has to return
    // before it.
    if (v.cuenta == 0 || n == 0) return descansos;
    int cuenta = 0;
    QString guardada;
    // The empty default mask marks nothing, which leaves dates before the oldest week as working
    // days.
    recorrer(v, ini, fin, QString(), descansos, nullptr, cuenta, guardada);
    return descansos;
}

QString tCacheEmpDescansos::MascaraEnVigor(long empleado, const QDate& d) const
{
    const Ventana v = DESCANSO_FIND_EMPLEADO(empleado);
    for (int i = 0; i < v.cuenta; ++i) {
        const Fila& f = m_filas[size_t(v.primero + i)];
        // Newest first, so the first week starting on or before the date is the one in force.
        if (f.fini <= d) return f.dia;
    }
    return QString();
}
