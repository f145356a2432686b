// Tables of the attendance engine.
#include "engine/SchemaEngine.h"

namespace kv::schema {

// Declares the attendance engine's tables in the catalogue: day rows, staged punches, permits,
// incidences, the hour bank and yearly balances, pre-payroll movements, and vacations with their
// rosters. Each table gets its columns, then its key and in some cases a further index. Tables
// with fixed columns are written as one chained call; those with numbered or repeated columns are
// built in a local with loops and added once complete. No link between tables is declared here, so
// pairs such as a stored vacation and its marks on the day rows must be kept in step by the code
// that writes them.
void registerEngine(Catalogue& cat)
{
    using T = ColType;
    // Where a column has a default, it is the last argument and is written as SQL text: a number
    // stands bare, while an empty text needs its own quotes inside the literal.
    const auto L = [](const char* s) { return QString::fromLatin1(s); };

    // The day row: one per employee and date.
    Table day(L("REGISTRO MOVIMIENTOS"));
    // The date and the employee form the key and have no default, so an insert has to supply both;
    // the columns declared with default 0 may be left out.
    day.col(L("REG_FCH"), T::DateTime).col(L("REG_EMPCVE"), T::Long).col(L("REG_TURNO"), T::Integer, 0, L("0"))
        .col(L("REG_CCTO"), T::Integer, 0, L("0")).col(L("REG_DEPTO"), T::Integer, 0, L("0"));
    for (const char* c : {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"}) day.col(L(c), T::Integer, 0, L("0"));
    day.col(L("REG_FECHAENT"), T::DateTime);
    day.col(L("REG_HESUPCVE"), T::Long, 0, L("0")).col(L("REG_HEHORAS"), T::Double, 0, L("0"))
        .col(L("REG_CIMPORTE"), T::Double, 0, L("0"));
    for (const char* c : {"REG_COM1", "REG_COM2", "REG_COM3"}) day.col(L(c), T::Integer, 0, L("0"));
    // These marks are Integer rather than Bool because some hold more than yes or no: Reg_esVac
    // takes the code that the vacation marking works out for the day, 1 to 4 under the category
    // rule and 1 to 10 under the bucket rule. Zero means no mark, which is why a fresh row can
    // start with the defaults.
    for (const char* c : {"Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso",
                          "Reg_PagVac", "Reg_IniPer", "Reg_MinPer", "REG_USUARIO", "REG_MOTCVE", "Reg_HEMotivo",
                          "Reg_PagarIncapacidad", "Reg_EsFestivo"})
        day.col(L(c), T::Integer, 0, L("0"));
    day.col(L("REG_MODIFICADO"), T::DateTime);
    // The key leads with the date and so suits reading one day for everybody. The second index
    // leads with the employee, for reading or clearing a span of days of one person, as the
    // vacation routines do.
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
    // Inc_Reg is part of the key, so an employee can have several incidences on one date. It
    // defaults to 0, so a second insert for the same date that leaves it out collides with the
    // first.
    cat.add(Table(L("REGISTRO INCIDENCIAS"))
                .col(L("Inc_EmpCve"), T::Long).col(L("Inc_Fecha"), T::DateTime).col(L("Inc_Reg"), T::Integer, 0, L("0"))
                .col(L("Inc_ConCve"), T::Integer, 0, L("0")).text(L("INC_COMENTARIO"), 255, L("''"))
                .col(L("Inc_HInicio"), T::Integer, 0, L("0")).col(L("Inc_HFin"), T::Integer, 0, L("0"))
                .col(L("INC_TIPO"), T::Integer, 0, L("0")) // the balance the incidence is charged to
                .col(L("INC_TIEMPO"), T::Double, 0, L("0")).col(L("INC_VALOR"), T::Double, 0, L("0"))
                .text(L("INC_DOCTO"), 200, L("''")).col(L("INC_USUARIO"), T::Integer, 0, L("0")).col(L("INC_MODIFICADO"), T::DateTime)
                .key({L("Inc_EmpCve"), L("Inc_Fecha"), L("Inc_Reg")}));
    // The key admits one row per employee and date, so a second justification for the same day has
    // to update the row already there.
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
    // UNI belongs to the key, so the same year, employee and balance kind has a separate row for
    // each unit, and a lookup that omits it may find several rows.
    saldos.col(L("IPYEAR"), T::Integer).col(L("ATRAB"), T::Long).col(L("TIPO"), T::Integer).col(L("UNI"), T::Integer, 0, L("0"));
    // SALDO is declared as a plain stored amount like the other four. Changing one of them does
    // not recompute it, so a writer has to store the new balance as well.
    for (const char* c : {"ANTERIOR", "ACTUAL", "DISFRUTADA", "CANCELADA", "SALDO"}) saldos.col(L(c), T::Double, 0, L("0"));
    // The key starts with the year; the extra index starts with the employee, for following one
    // person's balances across years.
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
                .col(L("AMUSUARIO"), T::Integer, 0, L("0")).col(L("AMFECHA"), T::DateTime)
                .key({L("IPYEAR"), L("IPTIPO"), L("IPNO"), L("ATRAB"), L("ACONC"), L("ACONS")})
                .index(L("Empleado"), {L("ATRAB"), L("AINICIO")}));
    // HEActivo defaults to 1, unlike the marks of the day row, so a reason inserted without it
    // starts out active.
    cat.add(Table(L("Catalogo Motivos Horas Extras"))
                .col(L("HEClave"), T::Integer).text(L("HEDescripcion"), 60).col(L("HEActivo"), T::Integer, 0, L("1"))
                .key({L("HEClave")}));
    // Vacations: one row per employee and first day, mirrored on the day rows by Reg_esVac and
    // Reg_PagVac. Rows are never updated in place: a change deletes and inserts.
    Table vac(L("REGISTRO DE VACACIONES"));
    // VAC_DIAS and the numbered day columns are Double, so they can hold fractions of a day.
    vac.col(L("VAC_EMPCVE"), T::Long).col(L("VAC_FECHA"), T::DateTime).col(L("VAC_FPAG"), T::DateTime)
        .col(L("VAC_DIAS"), T::Double, 0, L("0")).col(L("Vac_Pagadas"), T::Integer, 0, L("0"));
    // The first three of the ten day columns stand apart from the rest: the loop further down
    // continues the numbering at 4. Together they fill the ten-element cat array of VacacionDias,
    // where Vac_Dias1 is element 0 and Vac_Dias10 is element 9.
    for (const char* c : {"Vac_Dias1", "Vac_Dias2", "Vac_Dias3"}) vac.col(L(c), T::Double, 0, L("0"));
    vac.col(L("vac_ffin"), T::DateTime).col(L("Vac_7mos"), T::Integer, 0, L("0"));
    // Starts at 4 because 1 to 3 are declared above; starting lower would declare a column twice.
    for (int i = 4; i <= 10; ++i) vac.col(L("Vac_Dias%1").arg(i), T::Double, 0, L("0"));
    // The key admits one vacation per employee and first day. It does not prevent two vacations
    // from overlapping, since the end date is not part of it.
    vac.col(L("Vac_MODIFICADO"), T::DateTime).col(L("Vac_USUARIO"), T::Integer, 0, L("0")).text(L("Vac_Docto"), 50, L("''"))
        .text(L("Vac_Comentario"), 200, L("''")).key({L("VAC_EMPCVE"), L("VAC_FECHA")});
    cat.add(vac);
    // Vacation rosters by year, payroll type, labour class and number; the end-date columns are
    // indexed by years of seniority (11 serves eleven and more).
    Table roles(L("ROLES DE VACACIONES"));
    // ROLNUMERO only identifies a roster together with the year, payroll type and labour class, so
    // the same number can occur again under another combination.
    roles.col(L("ROLYEAR"), T::Integer).col(L("ROLTIPO"), T::Integer).col(L("ROLCLASELABORAL"), T::Integer)
        .col(L("ROLNUMERO"), T::Long).col(L("ROLPERIODOPAGO"), T::Long, 0, L("0")).col(L("ROLPERIODOFECHA"), T::DateTime)
        .col(L("ROLFECHAINICIO"), T::DateTime).col(L("ROLMES"), T::Integer, 0, L("0"))
        .col(L("ROLCOMPLEMENTODIAS"), T::Integer, 0, L("0")).col(L("ROLSEMESTRAL"), T::Bool, 0, L("0"))
        .text(L("ROLDESCANSOS"), 7, L("''")).col(L("ROLMODFECHA"), T::DateTime).col(L("ROLMODUSER"), T::Integer, 0, L("0"));
    // Produces ROLFECHAFIN1 to ROLFECHAFIN11. Code that builds the column name from the seniority
    // has to cap it at 11: 4 years use ROLFECHAFIN4, 14 years use ROLFECHAFIN11.
    for (int i = 1; i <= 11; ++i) roles.col(L("ROLFECHAFIN%1").arg(i), T::DateTime);
    // The second set has its number in the middle of the name, so 4 gives ROLFECHAFIN4COM. Neither
    // set has a default, so a date that was not supplied is not replaced by a made-up one.
    for (int i = 1; i <= 11; ++i) roles.col(L("ROLFECHAFIN%1COM").arg(i), T::DateTime);
    roles.key({L("ROLYEAR"), L("ROLTIPO"), L("ROLCLASELABORAL"), L("ROLNUMERO")});
    cat.add(roles);
    // The employees' roster periods of a vacation year, and the older three-slot layout they are
    // converted from.
    cat.add(Table(L("REGISTRO DE ROLES VACACIONALES2"))
                .col(L("RolEmpCve"), T::Long).col(L("RolYear"), T::Integer).col(L("RolPeriodos"), T::Integer)
                .col(L("PeriodoClave"), T::Integer, 0, L("0")).col(L("PeriodoRol"), T::Integer, 0, L("0"))
                .col(L("PeriodoTipo"), T::Integer, 0, L("1")).col(L("PeriodoS20"), T::Integer, 0, L("2"))
                .col(L("PeriodoComplemento"), T::Integer, 0, L("2")).col(L("PeriodoFecha"), T::Double, 0, L("0"))
                .text(L("RolComentario"), 255, L("''")).col(L("RolUsuario"), T::Integer, 0, L("0")).col(L("RolFechaMod"), T::DateTime)
                .text(L("RolAntiguedad"), 50, L("''")).col(L("RolPeriodoAnterior"), T::Integer, 0, L("0"))
                .col(L("RolEstatus"), T::Integer, 0, L("0")).col(L("RolTipoNomina"), T::Integer, 0, L("0"))
                .col(L("RolPeriodoPago"), T::Integer, 0, L("0"))
                .key({L("RolEmpCve"), L("RolYear"), L("RolPeriodos")}));
    Table rolesAnt(L("REGISTRO DE ROLES VACACIONALES"));
    // The key has no period number because the slot is part of the column name: one row holds up
    // to three periods of an employee's year, where the newer table has a row for each
    // RolPeriodos.
    rolesAnt.col(L("ROLEmpCve"), T::Long).col(L("ROLYEAR"), T::Integer);
    // Adds fifteen columns, slot by slot; slot 2 of PeriodoS20 becomes PeriodoS202. All default to
    // 0, whereas the newer table defaults PeriodoTipo to 1 and PeriodoS20 and PeriodoComplemento
    // to 2, so a 0 read here is not equivalent to the default there.
    for (int k = 1; k <= 3; ++k)
        for (const char* c : {"PeriodoClave", "PeriodoRol", "PeriodoTipo", "PeriodoS20", "PeriodoComplemento"})
            rolesAnt.col(L("%1%2").arg(QLatin1String(c)).arg(k), T::Integer, 0, L("0"));
    rolesAnt.col(L("RolTipoNomina"), T::Integer, 0, L("0")).key({L("ROLEmpCve"), L("ROLYEAR")});
    cat.add(rolesAnt);
}

} // namespace kv::schema
