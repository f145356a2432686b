#include "attendance/SchemaAttendance.h"

namespace kv::schema {

void registerAttendance(Catalogue& cat)
{
    using T = ColType;
    const auto L = [](const char* s) { return QString::fromLatin1(s); };

    // Pay per department of the employees paid by department (partial absences, pay listing).
    cat.add(Table(L("Tabulador por Departamento"))
                .col(L("NTRAB"), T::Long).col(L("DEPARTAMENTO"), T::Integer).col(L("SUELDO"), T::Double, 0, L("0"))
                .col(L("DIASLABORABLES"), T::Double, 0, L("0")).col(L("MUSUARIO"), T::Integer, 0, L("0"))
                .col(L("MFECHA"), T::DateTime)
                .key({L("NTRAB"), L("DEPARTAMENTO")}));
}

} // namespace kv::schema
