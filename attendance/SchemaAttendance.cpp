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
