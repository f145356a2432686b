#include "payroll/SchemaPayroll.h"

namespace kv::schema {

void registerPayroll(Catalogue& cat)
{
    // Each subsystem adds its tables here in a block of its own.
    (void)cat;

    // Pre-payroll rules: one row per rule; the run loads the active ones in force.
    {
        using T = ColType;
        const auto L = [](const char* s) { return QString::fromLatin1(s); };
        Table reglas(L("CATALOGO REGLAS"));
        reglas.col(L("Reg_Cve"), T::Integer).text(L("Reg_Desc"), 50, L("''"))
            .col(L("Reg_Activo"), T::Bool, 0, L("1")).col(L("Reg_Vigencia"), T::DateTime);
        for (const char* c : {"Reg_PerTipo", "Reg_TraTipo", "Reg_NomTipo", "Reg_Ccto", "Reg_DepCve", "Reg_Clalab", "Reg_PueCve",
                              "Reg_TurCve", "Reg_EmpCve", "Reg_TurAsisCve", "Reg_DiaSemana"})
            reglas.text(L(c), 255, L("'T'"));
        reglas.text(L("Reg_BaseOper"), 1, L("'U'")).text(L("Reg_PagarEn"), 1, L("'C'")).col(L("Reg_Formula"), T::Memo)
            .text(L("Reg_FormaApli"), 1, L("'N'")).text(L("Reg_NoAplicaPara"), 17, L("''"))
            .col(L("Reg_DiasTope"), T::Integer, 0, L("0")).text(L("Reg_PagarPC"), 1, L("''"))
            .col(L("Reg_PerMin"), T::Integer, 0, L("0")).col(L("Reg_IdConCve"), T::Integer, 0, L("0"))
            .text(L("Reg_PerTrab"), 1, L("'T'")).col(L("Reg_PDia"), T::Bool, 0, L("0"))
            .col(L("Reg_NoDiaxDiaTurno"), T::Bool, 0, L("0")).col(L("Reg_NoDiaxDiaDia"), T::Bool, 0, L("0"))
            .col(L("ROPCAGRUPA"), T::Integer, 0, L("0")).text(L("RAGRUPACION"), 100, L("''"))
            .key({L("Reg_Cve")});
        cat.add(reglas);
    }
}

} // namespace kv::schema
