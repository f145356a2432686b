/*
 * Stores one employee's permit, partial-absence and sanction rows grid by grid, stopping at the
 * first grid that fails, and separately looks for the first changed row that still lacks required
 * data. Grabar does not run that check itself, so a caller that wants its message has to ask for
 * it before saving.
 */
#include "attendance/CapturaPermisos.h"

#include "engine/DiasConflicto.h"

namespace CapturaPermisos {

bool Grabar(long empleado, Rejillas& r, bool modificado)
{
    if (empleado <= 0) return false;
    if (!Permisos::grabarFilas(empleado, Permisos::SinGoce, r.sinGoce)) return false;
    if (!Permisos::grabarFilas(empleado, Permisos::ConGoce, r.conGoce)) return false;
    if (!FaltasParciales::grabar(empleado, r.parciales)) return false;
    // The log row with 1 waits until both permit grids and the partial absences are stored.
    Permisos::bitacora(empleado, 1);
    if (!Permisos::grabarFilas(empleado, Permisos::Sancion, r.sanciones)) return false;
    Permisos::bitacora(empleado, 0);
    if (modificado) DiasConflicto::Doit(empleado);
    return true;
}

QString faltante(const Rejillas& r)
{
    const struct {
        const QList<Permisos::Fila>& filas;
        const char* titulo;
    } rejillas[] = {{r.sinGoce, "PERMISOS SIN GOCE"}, {r.conGoce, "PERMISOS CON GOCE"}, {r.sanciones, "SANCIONES"}};
    for (const auto& g : rejillas)
        for (const Permisos::Fila& f : g.filas)
            if (f.cambiada && f.tieneEntrada() && f.dias < 1)
                return QStringLiteral("Falta capturar los días del %1 en %2.").arg(Permisos::texto(f.fecha), QString::fromLatin1(g.titulo));
    for (const FaltasParciales::Fila& f : r.parciales) {
        // Unchanged rows are passed over, so an old incomplete one raises no message.
        if (!f.cambiada || !f.tieneEntrada()) continue;
        if (f.dias < 1) return QStringLiteral("Falta capturar los días del %1 en FALTAS PARCIALES.").arg(Permisos::texto(f.fecha));
        if (f.depto.trimmed().isEmpty())
            return QStringLiteral("Falta capturar el departamento del %1 en FALTAS PARCIALES.").arg(Permisos::texto(f.fecha));
    }
    return QString();
}

} // namespace CapturaPermisos
