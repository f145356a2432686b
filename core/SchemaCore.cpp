// Tables of the shared services: settings, change counters, audit, employees and catalogues.
#include "core/Schema.h"
#include "core/SchemaFrame.h"

namespace kv::schema {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

void registerCore(Catalogue& cat)
{
    using T = ColType;
    cat.add(Table(S("REGISTRO"))
                .col(S("USUARIO"), T::Long, 0, S("0"))
                .text(S("CLAVE"), 50)
                .text(S("VALOR"), 255)
                .key({S("USUARIO"), S("CLAVE")}));
    cat.add(Table(S("Registros MEMO")).text(S("CLAVE"), 50).col(S("VALOR"), T::Memo).key({S("CLAVE")}));
    cat.add(Table(S("Configuracion de Empresa")).text(S("ID"), 50).text(S("VALOR"), 255).key({S("ID")}));
    cat.add(Table(S("INSTALACION CONTROL DE CAMBIOS"))
                .col(S("ID"), T::Long)
                .col(S("VALOR"), T::Long, 0, S("0"))
                .key({S("ID")}));

    // The audit log keeps every row that differs in any column: older logs hold rows that share
    // employee, date-time and type, which the writer never adds (it moves on a second, cAuditoria)
    // and a repair must not lose. Aud_Cons numbers such rows (0 for the first) under a narrow key:
    // a punch's row is one entry of the key's b-tree, and a taken key is found by the insert itself.
    cat.add(Table(S("MOVIMIENTOS AUDITORIA"))
                .col(S("Aud_EmpCve"), T::Long)
                .col(S("Aud_Fecha"), T::DateTime)
                .col(S("Aud_TipoMov"), T::Integer)
                .col(S("Aud_Hora"), T::Long)
                .col(S("Aud_Importe"), T::Double)
                .col(S("Aud_Usuario"), T::Long)
                .col(S("Aud_Terminal"), T::Long)
                .col(S("Aud_Valido"), T::Bool)
                .col(S("Aud_FechaProc"), T::DateTime)
                .text(S("Aud_EntSalida"), 10)
                .text(S("Aud_Valor"), 255)
                .col(S("Aud_Cons"), T::Long, 0, S("0"))
                .key({S("Aud_EmpCve"), S("Aud_Fecha"), S("Aud_TipoMov"), S("Aud_Cons")})
                .numbered(S("Aud_Cons"))
                .storedByKey()
                .index(S("FechaProc"), {S("Aud_EmpCve"), S("Aud_FechaProc")}));
    cat.add(Table(S("Auditoria Procesos"))
                .col(S("Cons"), T::Integer)
                .col(S("Fecha"), T::DateTime)
                .col(S("USUARIO_ID"), T::Long)
                .col(S("Tipo"), T::Integer)
                .col(S("INFO1"), T::Long, 0, S("0"))
                .col(S("INFO2"), T::Long, 0, S("0"))
                .col(S("INFO3"), T::Long, 0, S("0"))
                .col(S("INFO4"), T::Long, 0, S("0"))
                .col(S("INFO5"), T::Long, 0, S("0"))
                .col(S("INFO6"), T::DateTime)
                .key({S("Fecha"), S("Cons")})
                .index(S("Tipo"), {S("Tipo"), S("INFO1"), S("INFO3")}));

    // The employee file. Every area reads it, so it is declared here only. Where earlier
    // declarations of the areas disagreed, the table's own data model decided: NNOM 60 characters;
    // NCCTO, NDEP, NNOMI, NPUESTO_NO and NROLCVE 16-bit integers; NVIGENTE and NDIASDESC keep the
    // defaults a new company has always had (none is given for them).
    Table emp(S("CATALOGO EMPLEADOS"));
    emp.col(S("NTRAB"), T::Long)
        .text(S("NNOM"), 60)
        .col(S("NVIGENTE"), T::Bool)
        .col(S("NCCTO"), T::Integer, 0, S("0"))
        .col(S("NDEP"), T::Integer, 0, S("0"))
        .col(S("NTURNO"), T::Integer, 0, S("0"))
        .col(S("NTURNO2"), T::Integer, 0, S("0"))
        .col(S("NTURNO3"), T::Integer, 0, S("0"))
        .col(S("NTURNONOMI"), T::Integer, 0, S("0"))
        .col(S("NTURNOEMPLEADO"), T::Bool)
        .text(S("NDIASDESC"), 7)
        .col(S("NDESCVARIABLE"), T::Bool)
        .col(S("NDESCFLOTANTE"), T::Bool);
    for (const char* d : {"DescansoLunes", "DescansoMartes", "DescansoMiercoles", "DescansoJueves", "DescansoViernes",
                          "DescansoSabado", "DescansoDomingo"})
        emp.col(S(d), T::Bool);
    emp.col(S("NNOMI"), T::Integer, 0, S("0"))
        .col(S("NPUESTO_NO"), T::Integer, 0, S("0"))
        .col(S("NROLCVE"), T::Integer, 0, S("0"))
        .col(S("NPERCVE"), T::Integer, 0, S("0"))
        .text(S("NGRUPOS"), 50)
        .col(S("NSUP1"), T::Long, 0, S("0"))
        .col(S("NSUP2"), T::Long, 0, S("0"))
        .col(S("NSUP3"), T::Long, 0, S("0"))
        .col(S("NNTAR"), T::Long, 0, S("0"))
        .col(S("NCL"), T::Integer, 0, S("0"))
        .col(S("NSM"), T::Double, 0, S("0"))
        .col(S("NFECA"), T::DateTime)
        .col(S("NFECANT"), T::DateTime)
        .col(S("NFECV"), T::DateTime)
        .col(S("NEMPFECA"), T::DateTime)
        .text(S("NRFC"), 13)
        .text(S("NCURP"), 18)
        .text(S("NAFIL"), 11)
        .text(S("NDISP1"), 50)
        .col(S("NCONTRATISTA"), T::Long, 0, S("0"))
        .col(S("NTrabNOM"), T::Long, 0, S("0"))
        .col(S("Directivo"), T::Bool)
        .col(S("NNOVALIDAR"), T::Bool)
        .col(S("BorraHuellas"), T::Integer, 0, S("0"))
        .col(S("NTERMINAL"), T::Long, 0, S("0"))
        .text(S("MOVTOS"), 140, S("''"))
        .text(S("NIMSS_MOVTOS"), 240, S("''"));
    // The rest of the employee record: personal and payroll data, the window's attendance
    // options, lateness lock, hour balance, fingerprints and who saved last. Added to older
    // company files at login.
    emp.text(S("NUMF"), 20)
        .text(S("NSEXO"), 1)
        .col(S("NFNACIMIENTO"), T::DateTime)
        .col(S("NENTNAC"), T::Integer, 0, S("0"))
        .col(S("NNTAR_FOLIO"), T::Long, 0, S("0"))
        .col(S("NEMP"), T::Integer, 0, S("0"))
        .text(S("NPUESTO_DESC"), 60)
        .col(S("NPUESTO_E"), T::Long, 0, S("0"))
        .text(S("NPROPS"), 20)
        .col(S("NSDO"), T::Double, 0, S("0"))
        .text(S("NAGRUPACION"), 20);
    for (int i = 2; i <= 10; ++i) emp.text(S("NDISP%1").arg(i), 50); // free texts, as NDISP1
    emp.text(S("NDATOS_ADICIONALES"), 20)
        .col(S("NEMPFECB"), T::DateTime)
        .col(S("NHRASTURNO"), T::Bool, 0, S("0"))
        .text(S("OPCDIAS"), 1)
        .col(S("NEMPNOENVIAR"), T::Integer, 0, S("0"))
        .col(S("NHEXTRASCFG"), T::Integer, 0, S("0"))
        .col(S("NHEXTRASTOPE"), T::Long, 0, S("0"))
        .col(S("RET_BLOQUEO"), T::Bool, 0, S("0"))
        .col(S("RET_NUM"), T::Integer, 0, S("0"))
        .col(S("RET_FECHA"), T::DateTime) // the last late arrival counted toward the lock
        .col(S("SaldoHoras"), T::Double, 0, S("0"))
        .col(S("FIRD"), T::Memo)
        .col(S("FIRI"), T::Memo)
        .col(S("Actualizacion"), T::DateTime)
        .col(S("Usuario"), T::Long, 0, S("0"))
        .col(S("NMOD_USUARIO"), T::Long, 0, S("0"))
        .col(S("NMOD_FECHA"), T::DateTime)
        .key({S("NTRAB")})
        .index(S("CCtoDep"), {S("NCCTO"), S("NDEP")})
        .index(S("Tarjeta"), {S("NNTAR")});
    cat.add(emp);
    cat.add(Table(S("Catalogo Empleados Asistencia"))
                .col(S("EmpCve"), T::Long)
                .text(S("EmpNombre"), 80)
                .col(S("EmpActivo"), T::Bool)
                .col(S("EmpTerminal"), T::Long, 0, S("0"))
                .col(S("FIRD"), T::Memo)
                .col(S("FIRI"), T::Memo)
                .key({S("EmpCve")}));
    Table ad(S("CATALOGO EMPLEADOS DATOS ADICIONALES"));
    ad.col(S("ANTRAB"), T::Long);
    for (const char* c : {"ATALL1", "ATALL2", "ATALL3"}) ad.text(S(c), 10);
    ad.text(S("EdoCivil"), 20).text(S("TEL"), 30);
    for (int i = 1; i <= 5; ++i) ad.text(S("ABENN%1").arg(i), 80).col(S("ABENP%1").arg(i), T::Double, 0, S("0"));
    ad.text(S("AMUNI"), 60).text(S("APADRE"), 80).text(S("DISPON1"), 80).text(S("AMADRE"), 80).text(S("DISPON2"), 80)
        .col(S("Via"), T::Integer, 0, S("0")).text(S("ACALLE"), 80).text(S("Numero"), 20).text(S("ACOL"), 60)
        .text(S("Municipio"), 60).text(S("APOB"), 60).col(S("Estado"), T::Integer, 0, S("0")).text(S("ACODP"), 10)
        .col(S("TIPOVIVIENDA"), T::Integer, 0, S("0")).text(S("Piso"), 10).text(S("DEPARTAMENTO"), 20)
        .key({S("ANTRAB")});
    cat.add(ad);

    // The allowed-shift texts hold one character per shift key 1..999.
    cat.add(Table(S("Catalogo Centros de Costos"))
                .text(S("CCTO_ID"), 20)
                .col(S("NIVEL"), T::Integer, 0, S("0"))
                .text(S("ICDNOM"), 60)
                .col(S("IDTURNO"), T::Integer, 0, S("0"))
                .col(S("ICSUP1_CVE"), T::Long, 0, S("0"))
                .col(S("ICSUP2_CVE"), T::Long, 0, S("0"))
                .col(S("ICSUP3_CVE"), T::Long, 0, S("0"))
                .text(S("ICDIADESC"), 7)
                .col(S("CDESCVARIABLE"), T::Bool)
                .text(S("CTURNOS"), 999)
                .col(S("CDESCFLOTANTE"), T::Bool)
                .text(S("CSUPERVI"), 100)
                .col(S("CPRODPER"), T::Integer, 0, S("0"))
                .col(S("CROLCVE"), T::Byte, 0, S("0"))
                .text(S("CTURNOS2"), 999)
                .col(S("CTOPECHECADA"), T::Bool)
                .col(S("CTOPEMINUTOS"), T::Integer, 0, S("0"))
                .key({S("CCTO_ID")}));
    // Positions: a two-digit key; PTURNOS one character per shift key 1..99; IDTURNO the
    // position's shift (the shift catalogue refuses to delete a shift still in use).
    cat.add(Table(S("CATALOGO PUESTOS"))
                .col(S("CVEID"), T::Integer)
                .text(S("ISHDESC"), 60)
                .text(S("PTURNOS"), 99)
                .col(S("PDESCVARIABLE"), T::Bool)
                .col(S("PDESCFLOTANTE"), T::Bool)
                .text(S("PDIADESC"), 7)
                .col(S("IDTURNO"), T::Integer, 0, S("0"))
                // The category's daily wage and the factor of each of three shifts (the import of
                // a PRENOMINA INDUSTRIAL table works days and units out of them).
                .col(S("ISHSDO"), T::Double, 0, S("0"))
                .col(S("ISHFAC1"), T::Double, 0, S("0"))
                .col(S("ISHFAC2"), T::Double, 0, S("0"))
                .col(S("ISHFAC3"), T::Double, 0, S("0"))
                .key({S("CVEID")}));
    // Workstations acting as terminals; read by the terminal name look-up and the screens.
    cat.add(Table(S("CATALOGO TERMINALES")).col(S("Ter_ID"), T::Integer).text(S("Ter_Nombre"), 50).key({S("Ter_ID")}));
    cat.add(Table(S("CATALOGO AGRUPADORES")).col(S("AGR_CVE"), T::Integer).text(S("AGR_DESC"), 60).key({S("AGR_CVE")}));

    Table periodos(S("CATALOGO PERIODOS"));
    periodos.col(S("IPTIPO"), T::Integer).col(S("IPNO"), T::Integer).text(S("IPNOM"), 60).col(S("IPMES"), T::Integer, 0, S("0"))
        .text(S("IPMESP"), 20).col(S("IPFECI"), T::DateTime).col(S("IPFECF"), T::DateTime)
        .col(S("IPFECIPRE"), T::DateTime).col(S("IPFECFPRE"), T::DateTime).key({S("IPTIPO"), S("IPNO")});
    cat.add(periodos);
    Table historico = periodos;
    historico.name = S("HISTORICO DE PERIODOS");
    historico.col(S("IPYEAR"), T::Integer, 0, S("0")).key({S("IPTIPO"), S("IPYEAR"), S("IPNO")});
    cat.add(historico);

    Table nominas(S("CATALOGO NOMINAS"));
    nominas.col(S("CVENOM"), T::Long).text(S("INONOM"), 60);
    for (const char* c : {"IEF", "IMPTO_NOMINA_BASE", "INFALTAS", "INOAHOR", "INOCL", "INOCONC", "INODESP", "INODIAS",
                          "INOESTA", "INOIMPI", "INOIMPO", "INOPORC", "INOPORC_TOPE", "INOPORI", "INOSM",
                          "SDO_NOMINAL_CUOTA", "SDO_NOMINAL_PORCENTAJE", "SDO_NOMINAL_PORCENTAJE2",
                          "SDO_NOMINAL_PORCENTAJE3", "SDO_NOMINAL_TOPE", "SDO_NOMINAL_TOPE2", "SDO_NOMINAL_TOPE3"})
        nominas.col(S(c), T::Double, 0, S("0"));
    nominas.text(S("INORP"), 20).text(S("INORTP"), 20).text(S("IRPDIRE"), 120).text(S("IRPMUNI"), 60).text(S("IRPNOMB"), 120)
        .key({S("CVENOM")});
    cat.add(nominas);

    cat.add(Table(S("CATALOGO MOVIMIENTOS"))
                .col(S("CLAVE"), T::Integer)
                .text(S("NOMBRE"), 60)
                .col(S("NOMINA"), T::Long, 0, S("0"))
                .col(S("TIPOMOV"), T::Integer, 0, S("0"))
                .col(S("CONSEP"), T::Integer, 0, S("0"))
                .col(S("NVECES"), T::Integer, 0, S("0"))
                .col(S("UNIDADESHORA"), T::Bool)
                .text(S("NOMBRECORTO"), 10)
                .col(S("FORMACALC"), T::Integer, 0, S("0"))
                .text(S("VALOR"), 20)
                .col(S("CONSUMESALDO"), T::Bool)
                .col(S("Actualizacion"), T::DateTime) // last save: date and user
                .col(S("Usuario"), T::Long, 0, S("0"))
                .key({S("CLAVE")}));
    // Electronic wallet deposits: one per employee and date, with who saved it and when.
    cat.add(Table(S("Monedero Abonos"))
                .col(S("NTRAB"), T::Long)
                .col(S("Fecha"), T::DateTime)
                .col(S("Abono"), T::Double, 0, S("0"))
                .col(S("MUsuario"), T::Integer, 0, S("0"))
                .col(S("MFecha"), T::DateTime)
                .key({S("NTRAB"), S("Fecha")}));
    // Users and templates read from the clocks, one row per employee, clock kind and clock. The
    // clocks fill it; the employee listing reads who has a template.
    Table t(S("TEMPLET"));
    t.col(S("TEM_CLAVE"), T::Long).col(S("TEM_TIPO"), T::Long).col(S("TEM_RELCVE"), T::Byte).col(S("TEM_TEMHP"), T::Memo);
    for (int i = 1; i <= 10; ++i) t.col(S("TEM_TEMHD%1").arg(i), T::Memo);
    t.text(S("TEM_IP"), 50)
        .text(S("Tem_Serie"), 50)
        .text(S("Tem_Nivel"), 20)
        .text(S("Tem_Password"), 255)
        .col(S("Tem_LimiteRechazo"), T::Integer, 0, S("0"))
        .key({S("TEM_CLAVE"), S("TEM_TIPO"), S("TEM_RELCVE")});
    cat.add(t);
    // Payroll concepts and labour classes, filled by the payroll synchronisation; the vacation
    // windows read the concepts' days attribute and the classes' vacation tables (60 slots of 10).
    cat.add(Table(S("CATALOGO CONCEPTOS")).col(S("IDCONC"), T::Integer).text(S("ICNOM"), 50).text(S("ICDIAS"), 10, S("''"))
                .key({S("IDCONC")}));
    Table clases(S("INSTALACION DE CLASES LABORALES"));
    clases.col(S("IDCLASE"), T::Integer).text(S("ICLNOM"), 50).col(S("IPEPVAC"), T::Double, 0, S("0"));
    for (const char* c : {"IPVDIAS1", "IPVDIAS2", "IPVDIAS3"}) clases.text(S(c), 200, S("''"));
    clases.col(S("IGANUM"), T::Integer, 0, S("0"));
    for (const char* c : {"IGRDIAS1", "IGRDIAS2", "IGRDIAS3"}) clases.text(S(c), 200, S("''"));
    clases.col(S("IDTIPO"), T::Integer, 0, S("0")).key({S("IDCLASE")});
    cat.add(clases);
    // Vacation balances and seniority pay bases of the payroll product: the synchronisation fills
    // them, the vacation windows and the data transfers read them.
    cat.add(Table(S("Vacaciones Saldos")).col(S("ATRAB"), T::Long).col(S("AIMPO"), T::Double, 0, S("0"))
                .col(S("AUNSA"), T::Double, 0, S("0")).key({S("ATRAB")}));
    cat.add(Table(S("Instalacion de Bases de Pago por Antiguedad")).col(S("CVEID"), T::Integer).text(S("Nombre"), 50)
                .text(S("FECHAS"), 252, S("''")).text(S("IMPORTE1"), 250, S("''")).text(S("IMPORTE2"), 250, S("''"))
                .key({S("CVEID")}));
    // Columns the payroll synchronisation copies from the payroll product: the rest of each
    // payroll concept, the cost centres' extra shifts and the employees' additional data.
    Table conceptos(S("CATALOGO CONCEPTOS"));
    conceptos.col(S("Adiciona7mo"), T::Bool).col(S("BASE"), T::Double, 0, S("0")).col(S("DISPTC"), T::Double, 0, S("0"))
        .text(S("FILTRO_NOMINA"), 50).text(S("ICAJUS"), 50).text(S("ICCGON3"), 50).text(S("ICCTAA"), 30).text(S("ICCTAC"), 30)
        .text(S("ICCTAF"), 50).text(S("ICCTAP"), 50).col(S("ICDESFASE"), T::Double, 0, S("0")).text(S("ICDTOPE"), 50)
        .text(S("ICFORO"), 255).text(S("ICFORU"), 255).text(S("ICIFCVE"), 50).text(S("ICIFEXE"), 50).text(S("ICIMCVE"), 50)
        .text(S("ICPAGT"), 50).text(S("ICPAGV"), 50).col(S("ICPDIA"), T::Bool).text(S("ICPROV"), 50).text(S("ICRUCVE"), 50)
        .text(S("ICTURNO"), 50).text(S("ICVACA"), 50).col(S("IMPRIMIREN"), T::Integer, 0, S("0"))
        .col(S("ImpuestoSustitutivo"), T::Bool).col(S("PrevisionSocial"), T::Bool);
    cat.add(conceptos);
    cat.add(Table(S("Catalogo Centros de Costos")).col(S("ICTURNO2"), T::Integer, 0, S("0"))
                .col(S("ICTURNO3"), T::Integer, 0, S("0")).text(S("TURACTIVADOS"), 999));
    cat.add(Table(S("CATALOGO EMPLEADOS DATOS ADICIONALES")).text(S("ASEX"), 1).text(S("AEFN"), 60)
                .col(S("AFECN"), T::DateTime).text(S("Entrada"), 20));
    registerFrame(cat);
}

} // namespace kv::schema
