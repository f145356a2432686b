#include "production/SchemaProduction.h"

namespace kv::schema {

void registerProduction(Catalogue& cat)
{
    // Each subsystem adds its tables here in a block of its own.

    // Production records and piecework.
    {
        using T = ColType;
        const auto L = [](const char* s) { return QString::fromLatin1(s); };
        // One production line of an employee and day, captured for a supervisor (0: generated
        // from the departmental breakdown). User numbers are 16-bit, so the supervisor is too.
        Table prod(L("CAPTURA DE PRODUCCION"));
        prod.col(L("CP_Supervisor"), T::Integer).col(L("CP_Consec1"), T::Long).col(L("CP_Consec2"), T::Long)
            .col(L("CP_Fecha"), T::DateTime).col(L("CP_EMPCVE"), T::Long, 0, L("0"))
            .col(L("CP_Uni1"), T::Double, 0, L("0")).col(L("CP_Cc1"), T::Byte, 0, L("0")).col(L("CP_Dp1"), T::Byte, 0, L("0"))
            .col(L("CP_Uni2"), T::Double, 0, L("0")).col(L("CP_Cc2"), T::Byte, 0, L("0")).col(L("CP_Dp2"), T::Byte, 0, L("0"))
            .col(L("CP_Cat"), T::Integer, 0, L("0")).col(L("CP_Turno"), T::Integer, 0, L("0"))
            .col(L("CP_Usuario"), T::Integer, 0, L("0")).col(L("CP_FechaMod"), T::DateTime)
            .col(L("CP_Modificado"), T::Bool, 0, L("0"))
            .key({L("CP_Supervisor"), L("CP_Consec1"), L("CP_Consec2"), L("CP_Fecha")})
            .index(L("EmpFecha"), {L("CP_EMPCVE"), L("CP_Fecha")});
        cat.add(prod);

        // Who takes part in piecework and how it is paid; RANGOS "from,to,value|...".
        cat.add(Table(L("DESTAJOS CONFIGURACION"))
                    .col(L("ID"), T::Integer).col(L("GRUPO"), T::Integer, 0, L("0"))
                    .col(L("CCTO"), T::Integer, 0, L("0")).col(L("DEP"), T::Integer, 0, L("0"))
                    .col(L("PUESTO"), T::Integer, 0, L("0")).col(L("DISP1"), T::Double, 0, L("0"))
                    .col(L("DISP2"), T::Double, 0, L("0")).col(L("NOMI"), T::Integer, 0, L("0"))
                    .col(L("CL"), T::Integer, 0, L("0")).col(L("PORC"), T::Double, 0, L("0"))
                    .text(L("RANGOS"), 255, L("''")).col(L("USUARIO"), T::Integer, 0, L("0"))
                    .col(L("MODFECHA"), T::DateTime)
                    .key({L("ID")}));

        // The two group headers of a piecework week, with the group's daily figures.
        Table enc(L("Historico de Destajos Encabezados"));
        enc.col(L("IPYEAR"), T::Integer).col(L("IPTIPO"), T::Integer).col(L("IPNO"), T::Integer).col(L("GRUPO"), T::Integer)
            .text(L("IPNOM"), 40, L("''"));
        for (const char* d : {"VIERNES", "SABADO", "DOMINGO", "LUNES", "MARTES", "MIERCOLES", "JUEVES"})
            enc.col(L(d), T::Double, 0, L("0"));
        enc.col(L("USUARIO"), T::Integer, 0, L("0")).col(L("MODFECHA"), T::DateTime).col(L("ESTATUS"), T::Integer, 0, L("0"))
            .key({L("IPYEAR"), L("IPTIPO"), L("IPNO"), L("GRUPO")});
        cat.add(enc);

        // The piecework of one employee in one group and week.
        Table his(L("HISTORICO DE DESTAJOS"));
        his.col(L("IPYEAR"), T::Integer).col(L("IPTIPO"), T::Integer).col(L("IPNO"), T::Integer).col(L("ATRAB"), T::Long)
            .col(L("GRUPO"), T::Integer).col(L("CC"), T::Long, 0, L("0")).col(L("DP"), T::Long, 0, L("0"));
        for (const char* d : {"VIERNES", "SABADO", "DOMINGO", "LUNES", "MARTES", "MIERCOLES", "JUEVES"})
            his.col(L(d) + L("_ASIST"), T::Integer, 0, L("0"));
        for (const char* d : {"VIERNES", "SABADO", "DOMINGO", "LUNES", "MARTES", "MIERCOLES", "JUEVES"})
            his.col(L(d) + L("_IMPO"), T::Double, 0, L("0"));
        his.key({L("IPYEAR"), L("IPTIPO"), L("IPNO"), L("ATRAB"), L("GRUPO")});
        cat.add(his);
    }
}

} // namespace kv::schema
