#include "attendance/CapturaPermisos.h"

#include "engine/DiasConflicto.h"

namespace CapturaPermisos {

bool Grabar(long empleado, Rejillas& r, bool modificado)
{
    if (empleado <= 0) return false;
    if (!Permisos::grabarFilas(empleado, Permisos::SinGoce, r.sinGoce)) return false;
    if (!Permisos::grabarFilas(empleado, Permisos::ConGoce, r.conGoce)) return false;
    if (!FaltasParciales::grabar(empleado, r.parciales)) return false;
    Permisos::bitacora(empleado, 1);
    if (!Permisos::grabarFilas(empleado, Permisos::Sancion, r.sanciones)) return false;
    Permisos::bitacora(empleado, 0);
    if (modificado) DiasConflicto::Doit(empleado);
    return true;
}

} // namespace CapturaPermisos
