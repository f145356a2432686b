#include "attendance/CapturaPermisos.h"

namespace CapturaPermisos {

namespace {
std::function<void(long)>& revisionConflictos()
{
    static std::function<void(long)> r;
    return r;
}
} // namespace

void setRevisionConflictos(std::function<void(long empleado)> revision)
{
    revisionConflictos() = std::move(revision);
}

bool Grabar(long empleado, Rejillas& r, bool modificado)
{
    if (empleado <= 0) return false;
    if (!Permisos::grabarFilas(empleado, Permisos::SinGoce, r.sinGoce)) return false;
    if (!Permisos::grabarFilas(empleado, Permisos::ConGoce, r.conGoce)) return false;
    if (!FaltasParciales::grabar(empleado, r.parciales)) return false;
    Permisos::bitacora(empleado, 1);
    if (!Permisos::grabarFilas(empleado, Permisos::Sancion, r.sanciones)) return false;
    Permisos::bitacora(empleado, 0);
    if (modificado && revisionConflictos()) revisionConflictos()(empleado);
    return true;
}

} // namespace CapturaPermisos
