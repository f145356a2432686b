/*
 * Describes the four tables of the pre-payroll to the schema catalogue: the rules, the department
 * shares, the letters and the productivity amounts. Each description chains columns, defaults and
 * a primary key, and is then handed to cat.add; no data is read or written here. The keys matter
 * most to the rest of the program, since the captures number their rows to fit them.
 */
#include "payroll/SchemaPayroll.h"

namespace kv::schema {

void registerPayroll(Catalogue& cat)
{
    // Each subsystem adds its tables here in a block of its own.
    // Pre-payroll rules: one row per rule; the run loads the active ones in force.
    {
        using T = ColType;
        // Local to this block; the same two short names are declared again after it for the other
        // tables.
        const auto L = [](const char* s) { return QString::fromLatin1(s); };
        Table reglas(L("CATALOGO REGLAS"));
        // Defaults are SQL literals given as text, so an empty string is written with its quotes,
        // "''", and a zero as "0". Columns without one, such as Reg_Vigencia, get their value from
        // whoever inserts the row.
        reglas.col(L("Reg_Cve"), T::Integer).text(L("Reg_Desc"), 50, L("''"))
            .col(L("Reg_Activo"), T::Bool, 0, L("1")).col(L("Reg_Vigencia"), T::DateTime);
        // These eleven columns share one shape, so a rule inserted without them holds T in each. A
        // new column of this kind only needs its name in the list.
        for (const char* c : {"Reg_PerTipo", "Reg_TraTipo", "Reg_NomTipo", "Reg_Ccto", "Reg_DepCve", "Reg_Clalab", "Reg_PueCve",
                              "Reg_TurCve", "Reg_EmpCve", "Reg_TurAsisCve", "Reg_DiaSemana"})
            reglas.text(L(c), 255, L("'T'"));
        // Reg_Formula is a Memo and so has no declared length, unlike the text columns around it.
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
    using T = ColType;
    // In the shares table DOCUMENTO is not part of the key: within one period an employee cannot
    // have the same ACONC and ACONS twice, even in two different documents. DesgloseDepto stores
    // ACONC as 0, so ACONS alone has to tell the shares apart. The index Dia serves the look-ups
    // by employee and date that add up a day's overtime.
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
    // Pre-payroll exchange file: productivity amounts sent with the concept lines (edition 2).
    cat.add(Table(L("PRODUCTIVIDAD"))
                .col(L("PROD_NUMNOMINA"), T::Integer).col(L("PROD_ANIO"), T::Integer).col(L("PROD_EMPCVE"), T::Long)
                .col(L("PROD_CONCEPTO"), T::Integer).col(L("PROD_DIAS"), T::Double, 0, L("0")).col(L("PROD_IMPO"), T::Double, 0, L("0"))
                .col(L("PROD_CCTO"), T::Integer, 0, L("0")).col(L("PROD_DEP"), T::Integer, 0, L("0"))
                .key({L("PROD_ANIO"), L("PROD_NUMNOMINA"), L("PROD_EMPCVE"), L("PROD_CONCEPTO")}));
}

} // namespace kv::schema
