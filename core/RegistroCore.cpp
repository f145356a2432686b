/*
 * Registers the core tables in the catalogue of the given Registro, then adds the fixed look-up
 * definitions one by one in the order written.
 */
#include "core/RegistroCore.h"

namespace kv::core {

void registrar(kv::Registro& r)
{
    schema::registerCore(r.tablas());
    // For example "PUESTOS" reads Catalogo Puestos by the key CVEID, 3 wide, and describes it with
    // ISHDESC, 50 wide.
    for (const char* d : {"CCDP,CATALOGO CENTROS DE COSTOS|CCTO_ID,8|ICDNOM,30",
                          "MOVIMIENTOS,CATALOGO MOVIMIENTOS,|Clave,3|Nombre,50",
                          "EMPLEADOS,CATALOGO EMPLEADOS,|NTRAB,9|NNOM,50",
                          "USUARIOS,USUARIOS|CLAVE,3|NOMBRE,15",
                          "USUARIOS DERECHOS,Usuarios Derechos|Usuario_id,3|NOMBRE,15",
                          "PUESTOS,Catalogo Puestos|CVEID,3|ISHDESC,50",
                          "NOMINAS,Catalogo Nominas|CVENOM,5|INONOM,30",
                          "AGRUPADORES,Catalogo Agrupadores|AGR_CVE,2|AGR_DESC,35",
                          "EMPSINNOMINA,Catalogo Empleados Asistencia|EmpCve,7|EmpNombre,50"})
        r.catalogo(QString::fromUtf8(d));
}

} // namespace kv::core
