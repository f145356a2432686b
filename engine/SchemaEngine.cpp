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

    cat.add(Table(L("CATALOGO PERMISOS"))
                .col(L("Per_Cve"), T::Integer).text(L("Per_Desc"), 60)
                .col(L("Per_MinE1"), T::Integer, 0, L("0")).col(L("Per_MinE2"), T::Integer, 0, L("0"))
                .col(L("Per_MinS1"), T::Integer, 0, L("0")).col(L("Per_MinS2"), T::Integer, 0, L("0"))
                .text(L("Per_Motivo"), 100, L("''"))
                .key({L("Per_Cve")}));
    cat.add(Table(L("REGISTRO INCIDENCIAS"))
                .col(L("Inc_EmpCve"), T::Long).col(L("Inc_Fecha"), T::DateTime).col(L("Inc_Reg"), T::Integer, 0, L("0"))
                .col(L("Inc_ConCve"), T::Integer, 0, L("0")).text(L("INC_COMENTARIO"), 255, L("''"))
                .col(L("Inc_HInicio"), T::Integer, 0, L("0")).col(L("Inc_HFin"), T::Integer, 0, L("0"))
                .col(L("INC_TIPO"), T::Integer, 0, L("0")) // the balance the incidence is charged to
                .col(L("INC_TIEMPO"), T::Double, 0, L("0")).col(L("INC_VALOR"), T::Double, 0, L("0"))
                .text(L("INC_DOCTO"), 200, L("''")).col(L("INC_USUARIO"), T::Integer, 0, L("0")).col(L("INC_MODIFICADO"), T::DateTime)
                .key({L("Inc_EmpCve"), L("Inc_Fecha"), L("Inc_Reg")}));
    cat.add(Table(L("REGISTRO RETARDOS JUSTIFICADOS"))
                .col(L("REG_EMPCVE"), T::Long).col(L("REG_FECHA"), T::DateTime).col(L("Reg_Justificado"), T::Integer, 0, L("0"))
                .key({L("REG_EMPCVE"), L("REG_FECHA")}));

    // The hour bank: one row per movement; TipoSaldo 1 economic time, 2 time for time (0 from
    // older writers, read with kind 1).
    cat.add(Table(L("Movimientos de Horas Consumidas"))
                .col(L("EMPLEADO"), T::Long).col(L("FECHA"), T::DateTime).col(L("CONSECUTIVO"), T::Long, 0, L("0"))
                .col(L("TipoSaldo"), T::Integer, 0, L("0")).col(L("TipoMovimiento"), T::Integer, 0, L("0"))
                .col(L("HorasAplicadas"), T::Double, 0, L("0")).col(L("PermisoEspecial"), T::Integer, 0, L("0"))
                .col(L("Saldo"), T::Double, 0, L("0")).col(L("Usuario"), T::Integer, 0, L("0"))
                .col(L("FechaModificado"), T::DateTime).col(L("FechaIni"), T::DateTime).col(L("FechaFin"), T::DateTime)
                .key({L("EMPLEADO"), L("FECHA"), L("CONSECUTIVO")}).storedByKey());
    // Yearly balances per employee, year, balance kind and unit.
    Table saldos(L("SALDOS ANUALES"));
    saldos.col(L("IPYEAR"), T::Integer).col(L("ATRAB"), T::Long).col(L("TIPO"), T::Integer).col(L("UNI"), T::Integer, 0, L("0"));
    for (const char* c : {"ANTERIOR", "ACTUAL", "DISFRUTADA", "CANCELADA", "SALDO"}) saldos.col(L(c), T::Double, 0, L("0"));
    saldos.col(L("USUARIOID"), T::Integer, 0, L("0")).col(L("Fecha"), T::DateTime)
        .key({L("IPYEAR"), L("ATRAB"), L("TIPO"), L("UNI")}).index(L("Empleado"), {L("ATRAB"), L("IPYEAR")});
    cat.add(saldos);
    // Payroll periods already accumulated into time-for-time balances.
    cat.add(Table(L("Historico de Periodos Saldos"))
                .col(L("IPYEAR"), T::Integer).col(L("IPMES"), T::Integer).col(L("IPTIPO"), T::Integer).col(L("IPNO"), T::Integer)
                .text(L("IPNOM"), 60).col(L("IPFECI"), T::DateTime).col(L("IPFECF"), T::DateTime)
                .key({L("IPYEAR"), L("IPMES"), L("IPTIPO"), L("IPNO")}));
    // Pre-payroll movements: the conflicting-days check reads them, the pre-payroll capture
    // writes them.
    cat.add(Table(L("MOVIMIENTOS PRENOMINA"))
                .col(L("IPYEAR"), T::Integer).col(L("IPTIPO"), T::Integer).col(L("IPNO"), T::Integer).col(L("ATRAB"), T::Long)
                .col(L("ACONC"), T::Integer).col(L("ACONS"), T::Long).col(L("DOCUMENTO"), T::Long, 0, L("0"))
                .text(L("COMENTARIO"), 255, L("''")).col(L("AIMPO"), T::Double, 0, L("0")).col(L("AUNSA"), T::Double, 0, L("0"))
                .col(L("AINICIO"), T::DateTime).text(L("DOCTO"), 100, L("''"))
                .key({L("IPYEAR"), L("IPTIPO"), L("IPNO"), L("ATRAB"), L("ACONC"), L("ACONS")})
                .index(L("Empleado"), {L("ATRAB"), L("AINICIO")}));
    cat.add(Table(L("Catalogo Motivos Horas Extras"))
                .col(L("HEClave"), T::Integer).text(L("HEDescripcion"), 60).col(L("HEActivo"), T::Integer, 0, L("1"))
                .key({L("HEClave")}));
}

} // namespace kv::schema
