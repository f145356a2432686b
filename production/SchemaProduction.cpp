/*
 * Describes the tables of canteen, production and piecework to the catalogue: columns, types,
 * defaults, keys and indexes. Each Table is built by chained calls, or by a loop where the columns
 * are the days of a week, and then added. A column's default is written as a SQL literal: text
 * brings its own quotes, numbers none. The windows and look-ups name these columns as plain
 * strings, so a rename here must be repeated there.
 */
#include "production/SchemaProduction.h"

namespace kv::schema {

void registerProduction(Catalogue& cat)
{
    // Each subsystem adds its tables here in a block of its own.
    // Canteen: concessionaires, dishes, subsidies, daily limits, sales and the second-meal list.
    {
        using T = ColType;
        const auto S = [](const char* t) { return QString::fromUtf8(t); };
        // CON_Usuario keeps the concessionaire's users as one list in a single text, not as rows
        // of their own. CON_ComidaDia holds a PLA_Codigo of the same concessionaire, and the two
        // CON_Conc columns hold keys from the CONCEPTOS look-up; the window saves 0 in them when
        // their box is empty.
        cat.add(Table(S("Comedor Concesionarios"))
                    .col(S("CON_Clave"), T::Integer)
                    .text(S("CON_Nombre"), 50, S("''"))
                    .col(S("CON_Usuario"), T::Memo, 0, S("''"))
                    .text(S("CON_Impresora"), 50, S("''"))
                    .col(S("CON_ComidaDia"), T::Long, 0, S("0"))
                    .col(S("CON_ConcComidaDia"), T::Long, 0, S("0"))
                    .col(S("CON_ConcConsumoGeneral"), T::Long, 0, S("0"))
                    .col(S("CON_Activo"), T::Bool, 0, S("1"))
                    .key({S("CON_Clave")}));
        // A dish code is unique within its concessionaire only: code 5 may exist under
        // concessionaires 1 and 2 as two dishes. A search by PLA_Codigo needs PLA_Concesionario
        // with it, as the dish boxes do through their restriction.
        cat.add(Table(S("Comedor Platillos"))
                    .col(S("PLA_Concesionario"), T::Integer)
                    .col(S("PLA_Codigo"), T::Long)
                    .text(S("PLA_Descripcion"), 70, S("''"))
                    .text(S("PLA_Clave"), 10, S("''"))
                    .col(S("PLA_FechaVigencia"), T::DateTime)
                    .col(S("PLA_Precio"), T::Double, 0, S("0"))
                    .col(S("PLA_IVA"), T::Double, 0, S("0"))
                    .col(S("PLA_PrecioNeto"), T::Double, 0, S("0"))
                    .col(S("PLA_Subsidios"), T::Memo, 0, S("''"))
                    .col(S("PLA_Activo"), T::Bool, 0, S("1"))
                    .key({S("PLA_Concesionario"), S("PLA_Codigo")}));
        cat.add(Table(S("Comedor Subsidios"))
                    .col(S("SUB_Clave"), T::Long)
                    .text(S("SUB_Descripcion"), 50, S("''"))
                    .col(S("SUB_MaximoVeces"), T::Integer, 0, S("0"))
                    .col(S("SUB_FechaVigencia"), T::DateTime)
                    .text(S("SUB_ValorPorcentaje"), 1, S("'P'"))
                    .col(S("SUB_Valor"), T::Double, 0, S("0"))
                    .col(S("SUB_AplicaNomina"), T::Memo, 0, S("''"))
                    .col(S("SUB_Activo"), T::Bool, 0, S("1"))
                    .key({S("SUB_Clave")}));
        cat.add(Table(S("Comedor Limites"))
                    .col(S("LIM_Nomina"), T::Long)
                    .col(S("LIM_Limite"), T::Double, 0, S("0"))
                    .key({S("LIM_Nomina")}));
        // One folio per sale and concessionaire: a second desk taking the same folio fails on
        // the key and saves under the next one.
        cat.add(Table(S("Comedor Consumos"))
                    .col(S("COM_Concesionario"), T::Integer)
                    .col(S("COM_Folio"), T::Long)
                    .col(S("COM_Fecha"), T::DateTime)
                    .col(S("COM_Hora"), T::DateTime)
                    .col(S("COM_Empleado"), T::Long)
                    .col(S("COM_Consecutivo"), T::Long)
                    .col(S("COM_Platillo"), T::Long, 0, S("0"))
                    .col(S("COM_Cantidad"), T::Double, 0, S("0"))
                    .col(S("COM_Precio"), T::Double, 0, S("0"))
                    .col(S("COM_Total"), T::Double, 0, S("0"))
                    .col(S("COM_SubsidioAplicado"), T::Double, 0, S("0"))
                    .key({S("COM_Concesionario"), S("COM_Folio"), S("COM_Consecutivo")})
                    .index(S("COM_EmpleadoFecha"), {S("COM_Empleado"), S("COM_Fecha")})
                    .index(S("COM_FechaIdx"), {S("COM_Fecha")}));
        // Concessionaire, date and employee form the key: the same employee can be listed once per
        // date under each concessionaire, and DTU_Aplicado starts at 0.
        cat.add(Table(S("Comedor DobleTurno"))
                    .col(S("DTU_Concesionario"), T::Integer)
                    .col(S("DTU_Fecha"), T::DateTime)
                    .col(S("DTU_Empleado"), T::Long)
                    .col(S("DTU_Aplicado"), T::Integer, 0, S("0"))
                    .key({S("DTU_Concesionario"), S("DTU_Fecha"), S("DTU_Empleado")}));
    }

    // Production records and piecework.
    {
        using T = ColType;
        const auto L = [](const char* s) { return QString::fromLatin1(s); };
        // One production line of an employee and day, captured for a supervisor (0: generated
        // from the departmental breakdown). User numbers are 16-bit, so the supervisor is too.
        Table prod(L("CAPTURA DE PRODUCCION"));
        // The employee isn't part of the key, so one employee can have several lines on a day when
        // CP_Consec1, CP_Consec2 or the supervisor differ; EmpFecha serves the search by employee
        // and date. CP_Cc1 to CP_Dp2 are Byte columns, while CC and DP of HISTORICO DE DESTAJOS
        // are Long: a value that fits there may not fit here.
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
        // The key is IPYEAR, IPTIPO, IPNO and GRUPO, so a group has one header for each
        // combination of the first three. The same four columns stand in HISTORICO DE DESTAJOS and
        // tie its rows to this header.
        enc.col(L("IPYEAR"), T::Integer).col(L("IPTIPO"), T::Integer).col(L("IPNO"), T::Integer).col(L("GRUPO"), T::Integer)
            .text(L("IPNOM"), 40, L("''"));
        // Seven columns named by the bare day, Friday to Thursday. The order is the piecework
        // week's, and the two loops of the next table repeat it.
        for (const char* d : {"VIERNES", "SABADO", "DOMINGO", "LUNES", "MARTES", "MIERCOLES", "JUEVES"})
            enc.col(L(d), T::Double, 0, L("0"));
        enc.col(L("USUARIO"), T::Integer, 0, L("0")).col(L("MODFECHA"), T::DateTime).col(L("ESTATUS"), T::Integer, 0, L("0"))
            .key({L("IPYEAR"), L("IPTIPO"), L("IPNO"), L("GRUPO")});
        cat.add(enc);

        // The piecework of one employee in one group and week.
        Table his(L("HISTORICO DE DESTAJOS"));
        his.col(L("IPYEAR"), T::Integer).col(L("IPTIPO"), T::Integer).col(L("IPNO"), T::Integer).col(L("ATRAB"), T::Long)
            .col(L("GRUPO"), T::Integer).col(L("CC"), T::Long, 0, L("0")).col(L("DP"), T::Long, 0, L("0"));
        // The suffix makes VIERNES_ASIST to JUEVES_ASIST, whole numbers; the next loop makes
        // VIERNES_IMPO to JUEVES_IMPO, doubles. The seven of one kind precede the seven of the
        // other, so a day's pair lies seven columns apart.
        for (const char* d : {"VIERNES", "SABADO", "DOMINGO", "LUNES", "MARTES", "MIERCOLES", "JUEVES"})
            his.col(L(d) + L("_ASIST"), T::Integer, 0, L("0"));
        for (const char* d : {"VIERNES", "SABADO", "DOMINGO", "LUNES", "MARTES", "MIERCOLES", "JUEVES"})
            his.col(L(d) + L("_IMPO"), T::Double, 0, L("0"));
        // ATRAB joins the key of the header table, so one employee can have a row in each group of
        // the same week but not two in one group.
        his.key({L("IPYEAR"), L("IPTIPO"), L("IPNO"), L("ATRAB"), L("GRUPO")});
        cat.add(his);
    }
}

} // namespace kv::schema
