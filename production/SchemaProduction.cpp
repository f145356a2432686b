#include "production/SchemaProduction.h"

namespace kv::schema {

void registerProduction(Catalogue& cat)
{
    // Each subsystem adds its tables here in a block of its own.
    (void)cat;
    // Canteen: concessionaires, dishes, subsidies, daily limits, sales and the second-meal list.
    {
        using T = ColType;
        const auto S = [](const char* t) { return QString::fromUtf8(t); };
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
        cat.add(Table(S("Comedor DobleTurno"))
                    .col(S("DTU_Concesionario"), T::Integer)
                    .col(S("DTU_Fecha"), T::DateTime)
                    .col(S("DTU_Empleado"), T::Long)
                    .col(S("DTU_Aplicado"), T::Integer, 0, S("0"))
                    .key({S("DTU_Concesionario"), S("DTU_Fecha"), S("DTU_Empleado")}));
    }
}

} // namespace kv::schema
