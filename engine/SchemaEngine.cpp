// Tables of the attendance engine.
#include "engine/SchemaEngine.h"

namespace kv::schema {

void registerEngine(Catalogue& cat)
{
    using T = ColType;
    const auto L = [](const char* s) { return QString::fromLatin1(s); };

    // The day row: one per employee and date.
    Table day(L("REGISTRO MOVIMIENTOS"));
    day.col(L("REG_FCH"), T::DateTime).col(L("REG_EMPCVE"), T::Long).col(L("REG_TURNO"), T::Integer, 0, L("0"))
        .col(L("REG_CCTO"), T::Integer, 0, L("0")).col(L("REG_DEPTO"), T::Integer, 0, L("0"));
    for (const char* c : {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"}) day.col(L(c), T::Integer, 0, L("0"));
    day.col(L("REG_FECHAENT"), T::DateTime);
    day.col(L("REG_HESUPCVE"), T::Long, 0, L("0")).col(L("REG_HEHORAS"), T::Double, 0, L("0"))
        .col(L("REG_CIMPORTE"), T::Double, 0, L("0"));
    for (const char* c : {"REG_COM1", "REG_COM2", "REG_COM3"}) day.col(L(c), T::Integer, 0, L("0"));
    for (const char* c : {"Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso",
                          "Reg_PagVac", "Reg_IniPer", "Reg_MinPer", "REG_USUARIO", "REG_MOTCVE", "Reg_HEMotivo",
                          "Reg_PagarIncapacidad", "Reg_EsFestivo"})
        day.col(L(c), T::Integer, 0, L("0"));
    day.col(L("REG_MODIFICADO"), T::DateTime);
    day.key({L("REG_FCH"), L("REG_EMPCVE")}).storedByKey().index(L("Emp"), {L("REG_EMPCVE"), L("REG_FCH")});
    cat.add(day);

    // Punches downloaded and waiting to be placed.
    cat.add(Table(L("Checadas Temporales"))
                .col(L("EmpCve"), T::Long)
                .col(L("Checada"), T::DateTime)
                .col(L("Contador"), T::Long)
                .col(L("EntradaSalida"), T::Integer, 0, L("0"))
                .text(L("CCTODEPTO"), 25, L("''"))
                .text(L("Corrida"), 48, L("''")) // the run that staged the row
                .key({L("Contador")}).index(L("Corrida"), {L("Corrida")}));

    // Columns the engine reads from the catalogues of other areas (merged into their tables).
    cat.add(Table(L("CATALOGO EMPLEADOS"))
                .col(L("NTRAB"), T::Long).text(L("NNOM"), 100).col(L("NNTAR"), T::Long, 0, L("0"))
                .col(L("NVIGENTE"), T::Bool, 0, L("1")).col(L("NTURNO"), T::Integer, 0, L("0"))
                .col(L("NTURNO2"), T::Integer, 0, L("0")).col(L("NTURNO3"), T::Integer, 0, L("0"))
                .col(L("NTURNOEMPLEADO"), T::Bool, 0, L("0")).col(L("NTURNONOMI"), T::Integer, 0, L("0"))
                .col(L("NPUESTO_NO"), T::Integer, 0, L("0")).col(L("NCCTO"), T::Integer, 0, L("0"))
                .col(L("NDEP"), T::Integer, 0, L("0")).col(L("NNOMI"), T::Integer, 0, L("0")).col(L("NCL"), T::Integer, 0, L("0"))
                .text(L("NDIASDESC"), 7, L("'NNNNNNN'")).col(L("NDESCVariable"), T::Bool, 0, L("0"))
                .col(L("NDESCFlotante"), T::Bool, 0, L("0")).col(L("NROLCVE"), T::Byte, 0, L("0"))
                .col(L("NNOVALIDAR"), T::Bool, 0, L("0")).col(L("NPERCVE"), T::Integer, 0, L("0"))
                .col(L("DescansoLunes"), T::Bool, 0, L("0")).col(L("DescansoMartes"), T::Bool, 0, L("0"))
                .col(L("DescansoMiercoles"), T::Bool, 0, L("0")).col(L("DescansoJueves"), T::Bool, 0, L("0"))
                .col(L("DescansoViernes"), T::Bool, 0, L("0")).col(L("DescansoSabado"), T::Bool, 0, L("0"))
                .col(L("DescansoDomingo"), T::Bool, 0, L("0")).text(L("MOVTOS"), 140, L("''"))
                .text(L("NIMSS_MOVTOS"), 240, L("''"))
                .key({L("NTRAB")}).index(L("Tarjeta"), {L("NNTAR")}));
    cat.add(Table(L("Catalogo Centros de Costos"))
                .text(L("CCTO_ID"), 20).col(L("NIVEL"), T::Integer, 0, L("0")).text(L("ICDNOM"), 60)
                .col(L("IDTURNO"), T::Integer, 0, L("0")).text(L("ICDIADESC"), 7, L("'NNNNNNN'"))
                .col(L("CDESCVARIABLE"), T::Bool, 0, L("0")).col(L("CDESCFLOTANTE"), T::Bool, 0, L("0"))
                .text(L("CTURNOS"), 999, L("''")).text(L("CTURNOS2"), 999, L("''"))
                .col(L("CTOPECHECADA"), T::Bool, 0, L("0")).col(L("CTOPEMINUTOS"), T::Integer, 0, L("0"))
                .key({L("CCTO_ID")}));
    cat.add(Table(L("CATALOGO PUESTOS"))
                .col(L("CVEID"), T::Integer).text(L("ISHDESC"), 60).text(L("PTURNOS"), 999, L("''"))
                .col(L("PDESCVARIABLE"), T::Bool, 0, L("0")).col(L("PDESCFLOTANTE"), T::Bool, 0, L("0"))
                .text(L("PDIADESC"), 7, L("'NNNNNNN'")).col(L("IDTURNO"), T::Integer, 0, L("0"))
                .key({L("CVEID")}));
    cat.add(Table(L("CATALOGO PERMISOS"))
                .col(L("Per_Cve"), T::Integer).text(L("Per_Desc"), 60)
                .col(L("Per_MinE1"), T::Integer, 0, L("0")).col(L("Per_MinE2"), T::Integer, 0, L("0"))
                .col(L("Per_MinS1"), T::Integer, 0, L("0")).col(L("Per_MinS2"), T::Integer, 0, L("0"))
                .key({L("Per_Cve")}));
    cat.add(Table(L("REGISTRO INCIDENCIAS"))
                .col(L("Inc_EmpCve"), T::Long).col(L("Inc_Fecha"), T::DateTime).col(L("Inc_Reg"), T::Integer, 0, L("0"))
                .col(L("Inc_ConCve"), T::Integer, 0, L("0")).text(L("INC_COMENTARIO"), 255, L("''"))
                .col(L("Inc_HInicio"), T::Integer, 0, L("0")).col(L("Inc_HFin"), T::Integer, 0, L("0"))
                .key({L("Inc_EmpCve"), L("Inc_Fecha"), L("Inc_Reg")}));
    cat.add(Table(L("CATALOGO MOVIMIENTOS"))
                .col(L("Clave"), T::Integer).text(L("Nombre"), 60).text(L("NombreCorto"), 10)
                .col(L("TIPOMOV"), T::Integer, 0, L("0")).key({L("Clave")}));
    cat.add(Table(L("REGISTRO RETARDOS JUSTIFICADOS"))
                .col(L("REG_EMPCVE"), T::Long).col(L("REG_FECHA"), T::DateTime).col(L("Reg_Justificado"), T::Integer, 0, L("0"))
                .key({L("REG_EMPCVE"), L("REG_FECHA")}));
    cat.add(Table(L("Catalogo Motivos Horas Extras"))
                .col(L("HEClave"), T::Integer).text(L("HEDescripcion"), 60).key({L("HEClave")}));

}

} // namespace kv::schema
