#include "personnel/RegistroPersonnel.h"

#include "personnel/REP_EMPLEADOS.h"
#include "personnel/SchemaPersonnel.h"

namespace kv::personnel {

void registrar(kv::Registro& r)
{
    schema::registerPersonnel(r.tablas());
    for (const char* d : {"EMPRESAS,CATALOGO EMPRESAS,|Clave,2|Nombre,70", "CONTRATISTAS,Catalogo Contratistas|CVE,6|NOMBRE,50",
                          "CLASES,Instalacion de clases laborales|IDCLASE,1|ICLNOM,15"})
        r.catalogo(QString::fromUtf8(d));
    r.programa(QStringLiteral("REP_EMPLEADOS"), [] { return new REP_EMPLEADOS; });
}

} // namespace kv::personnel
