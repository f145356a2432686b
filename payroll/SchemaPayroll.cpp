#include "payroll/SchemaPayroll.h"

namespace kv::schema {

void registerPayroll(Catalogue& cat)
{
    // Each subsystem adds its tables here in a block of its own.
    using T = ColType;
    const auto L = [](const char* s) { return QString::fromLatin1(s); };

    // Pre-payroll captures: one share of an employee's day given to a cost centre and department.
    cat.add(Table(L("MOVIMIENTOS DESGLOSE DEPARTAMENTO"))
                .col(L("IPYEAR"), T::Integer).col(L("IPTIPO"), T::Integer).col(L("IPNO"), T::Integer).col(L("ATRAB"), T::Long)
                .col(L("ACONC"), T::Integer, 0, L("0")).col(L("ACONS"), T::Long).col(L("DOCUMENTO"), T::Long, 0, L("0"))
                .text(L("COMENTARIO"), 255, L("''")).col(L("AIMPO"), T::Double, 0, L("0")).col(L("AUNSA"), T::Double, 0, L("0"))
                .col(L("AINICIO"), T::DateTime).text(L("DOCTO"), 100, L("''")).col(L("AMUSUARIO"), T::Integer, 0, L("0"))
                .col(L("AMFECHA"), T::DateTime).col(L("ACCTO"), T::Integer, 0, L("0")).col(L("ADEP"), T::Integer, 0, L("0"))
                .col(L("HORAS"), T::Double, 0, L("0")).col(L("HorasExtras"), T::Double, 0, L("0"))
                .key({L("IPYEAR"), L("IPTIPO"), L("IPNO"), L("ATRAB"), L("ACONC"), L("ACONS")})
                .index(L("Dia"), {L("ATRAB"), L("AINICIO")}));
    // Official letters of an employee that did not apply in a pay period.
    cat.add(Table(L("REGISTRO OFICIOS"))
                .col(L("Ofi_EmpCve"), T::Long).col(L("Ofi_Fecha"), T::DateTime).col(L("Ofi_Cons"), T::Long)
                .col(L("Ofi_Usuario"), T::Integer, 0, L("0")).col(L("Ofi_Modificado"), T::DateTime).col(L("Ofi_Tipo"), T::Integer, 0, L("0"))
                .col(L("Ofi_Inicio"), T::DateTime).text(L("Ofi_Desc"), 100, L("''")).text(L("Ofi_Comentario"), 100, L("''"))
                .text(L("Ofi_Oficio"), 100, L("''")).col(L("Ofi_ipyear"), T::Integer, 0, L("0")).col(L("Ofi_iptipo"), T::Integer, 0, L("0"))
                .col(L("Ofi_ipno"), T::Integer, 0, L("0"))
                .key({L("Ofi_EmpCve"), L("Ofi_Fecha"), L("Ofi_Cons")}));
}

} // namespace kv::schema
