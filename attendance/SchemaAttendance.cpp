#include "attendance/SchemaAttendance.h"

namespace kv::schema {

void registerAttendance(Catalogue& cat)
{
    using T = ColType;
    const auto L = [](const char* s) { return QString::fromLatin1(s); };

    // Permits and sanctions: one row per employee, first day and kind (1 without pay, 2 with
    // pay, 3 sanction, 4 partial absence of the listings).
    cat.add(Table(L("REGISTRO PERMISOS"))
                .col(L("REG_EMPCVE"), T::Long).col(L("REG_FECHA"), T::DateTime).col(L("REG_TIPOMOVTO"), T::Integer)
                .col(L("REG_Dias"), T::Long, 0, L("0"))
                .key({L("REG_EMPCVE"), L("REG_FECHA"), L("REG_TIPOMOVTO")}));
    // Partial absences: days missed in one department ("I" unjustified, "J" justified).
    cat.add(Table(L("REGISTRO FALTAS PARCIALES"))
                .col(L("REG_EMPCVE"), T::Long).col(L("REG_FECHA"), T::DateTime).text(L("REG_Departamento"), 10)
                .col(L("REG_Dias"), T::Double, 0, L("0")).text(L("REG_Tipo"), 1, L("'I'")).text(L("REG_Comentario"), 255, L("''"))
                .key({L("REG_EMPCVE"), L("REG_FECHA"), L("REG_Departamento")}));
    // Pay per department of the employees paid by department (partial absences, pay listing).
    cat.add(Table(L("Tabulador por Departamento"))
                .col(L("NTRAB"), T::Long).col(L("DEPARTAMENTO"), T::Integer).col(L("SUELDO"), T::Double, 0, L("0"))
                .col(L("DIASLABORABLES"), T::Double, 0, L("0")).col(L("MUSUARIO"), T::Integer, 0, L("0"))
                .col(L("MFECHA"), T::DateTime)
                .key({L("NTRAB"), L("DEPARTAMENTO")}));

    // Medical incapacities (REG_TIPOMOVTO 1), keyed by employee, capture date and start date.
    cat.add(Table(L("REGISTRO VACACIONES"))
                .col(L("REG_EMPCVE"), T::Long).col(L("REG_FECHA"), T::DateTime).col(L("REG_FECHAAPLI"), T::DateTime)
                .col(L("REG_TIPOMOVTO"), T::Integer, 0, L("0")).col(L("REG_DIAS"), T::Double, 0, L("0"))
                .col(L("REG_FECHAFIN"), T::DateTime).col(L("REG_TIPOINC"), T::Integer, 0, L("0"))
                .col(L("REG_SECUELA"), T::Integer, 0, L("0")).col(L("REG_CONTROL"), T::Integer, 0, L("0"))
                .text(L("REG_SERIE"), 20, L("''")).col(L("REG_RECAIDA"), T::Bool, 0, L("0"))
                .col(L("REG_NOMI"), T::Long, 0, L("0")).col(L("REG_MODIFICADO"), T::DateTime)
                .col(L("REG_USUARIO"), T::Integer, 0, L("0")).text(L("REG_DOCTO"), 50, L("''"))
                .text(L("REG_COMENTARIO"), 255, L("''"))
                .key({L("REG_EMPCVE"), L("REG_FECHA"), L("REG_FECHAAPLI")})
                .index(L("Aplica"), {L("REG_EMPCVE"), L("REG_FECHAAPLI")}));
}

} // namespace kv::schema
