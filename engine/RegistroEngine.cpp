/*
 * Enters the engine's tables, look-ups and windows into the registry it is given, in that order,
 * through one call to registrar.
 */
#include "engine/RegistroEngine.h"

#include "engine/ProgramasEngine.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"

namespace kv::engine {

void registrar(kv::Registro& r)
{
    schema::registerEngine(r.tablas());
    schema::registerShifts(r.tablas());
    // One text per look-up, starting with its name; CATROLES is the one the rotation box of
    // PRO_ROLMASIVA asks for.
    for (const char* d : {"TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50",
                          "CATFESTIVOS,CATALOGO DIAS FESTIVOS,|FECHA,10|DESCRIPCION,50",
                          "CATPERMISOS,CATALOGO PERMISOS|PER_CVE,6|PER_DESC,50",
                          "CATROLES,CATALOGO DE ROLES|ROL_CVE,2|ROL_DESC,35",
                          "MOTIVOHEXTRA,Catalogo Motivos Horas Extras|HEClave,4|HEDescripcion,50"})
        r.catalogo(QString::fromUtf8(d));
    registrarProgramasMotor(r);
    registrarProgramasTurnos(r);
    registrarProgramasRoles(r);
}

} // namespace kv::engine
