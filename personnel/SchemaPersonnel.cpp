#include "personnel/SchemaPersonnel.h"

namespace kv::schema {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

void registerPersonnel(Catalogue& cat)
{
    using T = ColType;
    // One movement per employee, date and type; MOVTOS and NIMSS_MOVTOS are built from these.
    cat.add(Table(S("CATALOGO EMPLEADOS MOVIMIENTOS"))
                .col(S("MTRAB"), T::Long)
                .col(S("MFECHA"), T::DateTime)
                .text(S("MTIPO"), 1)
                .col(S("MSUELDO"), T::Double, 0, S("0"))
                .col(S("MSDI"), T::Double, 0, S("0"))
                .col(S("MMOTIVO"), T::Integer, 0, S("0"))
                .col(S("MNOMINA"), T::Long, 0, S("0"))
                .key({S("MTRAB"), S("MFECHA"), S("MTIPO")}));
    cat.add(Table(S("CATALOGO DATOS ADICIONALES"))
                .col(S("CVETIPO"), T::Integer)
                .col(S("CVEID"), T::Long)
                .text(S("DESCRIPCION"), 60)
                .text(S("CODIF1"), 20) // codes the payroll product gives each value
                .text(S("CODIF2"), 20)
                .key({S("CVETIPO"), S("CVEID")}));
    // Contractors, kept by the payroll product and copied by the payroll synchronisation.
    cat.add(Table(S("CATALOGO CONTRATISTAS")).col(S("CVE"), T::Long).text(S("NOMBRE"), 50).col(S("ACTIVO"), T::Bool)
                .col(S("AGRUPACION"), T::Long, 0, S("0")).key({S("CVE")}));
    cat.add(Table(S("Auditoria Impresion de Credenciales"))
                .col(S("ITRAB"), T::Long)
                .col(S("IFECHA"), T::DateTime)
                .col(S("IMOTIVO"), T::Integer, 0, S("0"))
                .col(S("INCREDENCIAL"), T::Long, 0, S("0"))
                .col(S("IINCREMENTO"), T::Bool, 0, S("0"))
                .col(S("iUsuario"), T::Integer, 0, S("0"))
                .key({S("ITRAB"), S("IFECHA")}));
    // The payroll companies; BDPASS holds the database password sealed with the installation key.
    cat.add(Table(S("CATALOGO EMPRESAS"))
                .col(S("Clave"), T::Integer)
                .text(S("Nombre"), 70)
                .text(S("Nomina"), 255)
                .col(S("PrefijoNomina"), T::Long, 0, S("0"))
                .col(S("Actualizacion"), T::DateTime)
                .col(S("Usuario"), T::Integer, 0, S("0"))
                .text(S("TIPOBD"), 1)
                .text(S("BDSERVER"), 50)
                .text(S("BDUSUARIO"), 50)
                .text(S("BDPASS"), 255)
                .key({S("Clave")}));
    // Employees who do not receive the quality bonus (its settings are company settings).
    cat.add(Table(S("EMPLEADOS SIN BONO")).col(S("NTRAB"), T::Long).key({S("NTRAB")}));
    // Wallet spending, filled from outside the system; read to compute the wallet balance.
    cat.add(Table(S("Monedero Consumos"))
                .col(S("NTRAB"), T::Long)
                .col(S("NIMPORTE"), T::Double, 0, S("0"))
                .index(S("Empleado"), {S("NTRAB")}));
}

} // namespace kv::schema
