#include "app/Catalogos.h"

#include "controls/nAdo.h"

namespace Catalogos {

const QStringList& Definiciones()
{
    static const QStringList defs{
        QStringLiteral("EMPRESAS,CATALOGO EMPRESAS,|Clave,2|Nombre,70"),
        QStringLiteral("EMPRESASKIOSKO,CATALOGO EMPRESAS KIOSKO,|Clave,2|Nombre,70"),
        QStringLiteral("TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50"),
        QStringLiteral("CONCEPTOS,CATALOGO CONCEPTOS,|IDCONC,3|ICNOM,50"),
        QStringLiteral("CCDP,CATALOGO CENTROS DE COSTOS|CCTO_ID,8|ICDNOM,30"),
        QStringLiteral("MOVIMIENTOS,CATALOGO MOVIMIENTOS,|Clave,3|Nombre,50"),
        QStringLiteral("CATFESTIVOS,CATALOGO DIAS FESTIVOS,|FECHA,10|DESCRIPCION,50"),
        QStringLiteral("EMPLEADOS,CATALOGO EMPLEADOS,|NTRAB,9|NNOM,50"),
        QStringLiteral("USUARIOS,USUARIOS|CLAVE,3|NOMBRE,15"),
        QStringLiteral("USUARIOS DERECHOS,Usuarios Derechos|Usuario_id,3|NOMBRE,15"),
        QStringLiteral("HEXTRAS,Tiempo Extra|TEFECHA,10|TEFECHA,10"),
        QStringLiteral("MOTIVOS,Catalogo Motivos|MOT_CVE,2|MOT_DESC,25"),
        QStringLiteral("REGLAS,Catalogo Reglas|Reg_Cve,2|Reg_Desc,25"),
        QStringLiteral("PUESTOS,Catalogo Puestos|CVEID,3|ISHDESC,50"),
        QStringLiteral("NOMINAS,Catalogo Nominas|CVENOM,5|INONOM,30"),
        QStringLiteral("CLASES,Instalacion de clases laborales|IDCLASE,1|ICLNOM,15"),
        QStringLiteral("CONTRATISTAS,Catalogo Contratistas|CVE,6|NOMBRE,50"),
        QStringLiteral("CATPERMISOS,CATALOGO PERMISOS|PER_CVE,6|PER_DESC,50"),
        QStringLiteral("CATROLES,CATALOGO DE ROLES|ROL_CVE,2|ROL_DESC,35"),
        QStringLiteral("AGRUPADORES,Catalogo Agrupadores|AGR_CVE,2|AGR_DESC,35"),
        QStringLiteral("MOTIVOHEXTRA,Catalogo Motivos Horas Extras|HEClave,4|HEDescripcion,50"),
        QStringLiteral("EMPSINNOMINA,Catalogo Empleados Asistencia|EmpCve,7|EmpNombre,50"),
        QStringLiteral("TERMINALES,Catalogo Terminales|Ter_ID,2|Ter_Nombre,50"),
        QStringLiteral("RELOJES,RELOJES|REL_CVE,2|REL_DESC,50"),
        QStringLiteral("VACROLES,ROLES DE VACACIONES|ROLYEAR,4|ROLTIPO,35"),
        QStringLiteral("Concesionarios,Comedor Concesionarios|CON_Clave,2|CON_Nombre,50"),
        QStringLiteral("Subsidios,Comedor Subsidios|SUB_Clave,2|SUB_Descripcion,50"),
        QStringLiteral("Platillos,Comedor Platillos|PLA_Codigo,3|PLA_Descripcion,70"),
    };
    return defs;
}

void Registrar(nAdo& ado)
{
    for (const QString& d : Definiciones()) ado.AddCatalogo(d);
}

} // namespace Catalogos
