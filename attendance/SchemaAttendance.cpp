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
    // Vacation ledger of the balance-ledger capture: one row per employee and vacation year.
    {
        Table t(L("VACACIONES CONTROL"));
        t.col(L("ATRAB"), T::Long).col(L("IPYEAR"), T::Integer).col(L("PROCESO"), T::Integer, 0, L("1"))
            .col(L("FECHA"), T::DateTime).col(L("USUARIO"), T::Integer, 0, L("0"));
        const char* dias[] = {"VPER1_ANT", "VPER1_ANT_DIS", "VPER1_ANT_CANC", "VPER1_ANT_SALDO", "VPER2_ANT", "VPER2_ANT_DIS",
                              "VPER2_ANT_CANC", "VPER2_ANT_SALDO", "VPER1_ACT", "VPER1_ACT_DIS", "VPER1_ACT_SALDO", "VPER2_ACT",
                              "VPER2_ACT_DIS", "VPER2_ACT_SALDO", "QPER1_ANT", "QPER1_ANT_DIS", "QPER1_ANT_CANC", "QPER1_ANT_SALDO",
                              "QPER2_ANT", "QPER2_ANT_DIS", "QPER2_ANT_CANC", "QPER2_ANT_SALDO", "QPER1_ACT", "QPER1_ACT_DIS",
                              "QPER1_ACT_SALDO", "QPER2_ACT", "QPER2_ACT_DIS", "QPER2_ACT_SALDO", "QNOR_ANT", "QNOR_ACT",
                              "QNOR_DIS", "QNOR_CANC", "QNOR_SALDO", "DECO_ANT", "DECO_ACT", "DECO_DIS", "DECO_CANC", "DECO_SALDO"};
        for (const char* c : dias) t.col(L(c), T::Double, 0, L("0"));
        cat.add(t.key({L("ATRAB"), L("IPYEAR")}));
    }
}

} // namespace kv::schema
