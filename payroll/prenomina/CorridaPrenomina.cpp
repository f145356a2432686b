#include "payroll/prenomina/CorridaPrenomina.h"

#include "controls/nConnection.h"
#include "core/CamposEmpleado.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheIncidencias.h"
#include "core/tCatConceptos.h"
#include "core/tCatClasesLaborales.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cHorario.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/tCacheEmpDescansos.h"
#include "production/produccion/Produccion.h"
#include "payroll/prenomina/CorridaPrenominaAnteriores.h"
#include "payroll/prenomina/EvaluaDiaPrenomina.h"
#include "payroll/prenomina/IncidenciasPrenomina.h"
#include "payroll/prenomina/InicioPrenomina.h"
#include "payroll/prenomina/LectorComedor.h"
#include "payroll/prenomina/LectorIncapacidades.h"
#include "payroll/prenomina/LectorIncidencias.h"
#include "payroll/prenomina/LectorMovimientosPrenomina.h"
#include "payroll/prenomina/LectorRolesVacaciones.h"
#include "personnel/EmpresasNomina.h"
#include "payroll/prenomina/LectorVacaciones.h"
#include "payroll/prenomina/MovimientosPrenomina.h"
#include "payroll/prenomina/PagarDias.h"
#include "payroll/prenomina/PremioMensual.h"
#include "payroll/prenomina/ProduccionPrenomina.h"
#include "payroll/prenomina/Septimos.h"
#include "payroll/prenomina/TabuladorDepartamento.h"
#include "payroll/reglas/ReglasPrenomina.h"
#include "payroll/reglas/ScriptPrenomina.h"

#include <QSet>

#include <memory>
#include <optional>

namespace kv::payroll {

namespace corrida {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
constexpr int kEdicionDestajos = 731;
bool fechaPuesta(const QDate& d) { return d.isValid() && !Sql::isZeroDate(d); }
// An employee's day of the run as one key.
quint64 claveDia(long empleado, qint64 dia) { return (quint64(empleado) << 16) ^ quint64(dia & 0xFFFF); }
} // namespace corrida

using corrida::fechaPuesta;

void CorridaPrenomina::fechasCorrida(const QDate& catIni, const QDate& catFin, QDate& ini, QDate& fin, QDate& finModificado) const
{
    ini = fechaPuesta(m_o.fechaInicial) && m_o.fechaInicial > catIni ? m_o.fechaInicial : catIni;
    finModificado = QDate();
    fin = QDate();
    if (fechaPuesta(m_o.fechaFinal) && m_o.fechaFinal < catFin) {
        finModificado = m_o.fechaFinal;
        fin = m_o.aplicarPeriodoModificado ? m_o.fechaFinal : catFin;
    } else if (fechaPuesta(m_o.fechaFinal)) {
        fin = m_o.fechaFinal;
    }
    if (!fechaPuesta(fin)) fin = fechaPuesta(catFin) ? catFin : finModificado;
}

bool CorridaPrenomina::consulta(const QDate& ini, const QDate& fin, QString& sql, QVariantList& valores, QString* error) const
{
    FiltroEmpleados filtro(QStringLiteral("EM"));
    QString texto;
    const auto sel = [&](const char* col, const QString& t) {
        texto = t;
        filtro.seleccion(QString::fromLatin1(col), texto);
    };
    sel("NNOMI", m_o.selNomina);
    sel("NCCTO", m_o.selCentroCosto);
    sel("NDEP", m_o.selDepartamento);
    sel("NTRAB", m_o.selEmpleado);
    sel("NCL", m_o.selClaseLaboral);
    sel("NPUESTO_NO", m_o.selPuesto);
    sel("NEMP", m_o.selEmpresa);
    sel("NSUP1", m_o.selSupervisor);
    if (m_o.imprimirEmpleados == 2) filtro.setEstatus(FiltroEmpleados::Activos);
    else if (m_o.imprimirEmpleados == 3) filtro.setEstatus(FiltroEmpleados::Bajas);
    if (!filtro.valido()) {
        if (error) *error = filtro.error();
        return false;
    }
    const int t = m_o.tipoNomina;
    // The columns the run reads, never the whole rows: every row of an employee repeats the
    // employee's columns, and each column read costs on every row.
    sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOM, EM.NEMPFECA, RM.REG_FCH, RM.REG_ENTRADA1, RM.REG_ENTRADA2, RM.REG_SALIDA1, "
                         "RM.REG_SALIDA2, EM.NTURNO, EM.NSDO, RM.Reg_HEHoras, EM.NIMSS_MOVTOS, RM.REG_TURNO, RM.REG_CCTO, RM.REG_DEPTO, "
                         "EM.NCCTO, EM.NDEP, RM.REG_COM1, RM.REG_COM2, RM.REG_COM3, EM.NNOMI, EM.NCL, EM.NPUESTO_NO, EM.MOVTOS, "
                         "RM.REG_ESVAC, RM.REG_ESPER, RM.REG_ESSAN, RM.REG_ESINC, RM.REG_INIPER, EM.NNOVALIDAR, EM.NDIASDESC, "
                         "RM.REG_PAGVAC, RM.Reg_HEMotivo, EM.NPERCVE, EM.NTURNONOMI, EM.NHEXTRASCFG, EM.NHEXTRASTOPE, "
                         "EM.NHRASTURNO, EM.NGRUPOS, RM.Reg_PagarIncapacidad, EM.NDESCFLOTANTE, EM.OPCDIAS, EM.NTURNOEMPLEADO, "
                         "RM.Reg_ESPAR, EM.NDATOS_ADICIONALES, EM.NDISP1, EM.NFECA, EM.NFECANT, EM.NPUESTO_DESC, RM.Reg_esPEsp, "
                         "EM.NDISP3, EM.NDISP4, EM.NDISP5, EM.NDISP6, RM.REG_DESCANSO, RM.REG_ESFESTIVO, EM.NEMP, EM.NDESCVARIABLE, "
                         "EM.NROLCVE "
                         "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] "
                         "WHERE REG_FCH BETWEEN ? AND ?) AS RM ON RM.REG_EMPCVE = EM.NTRAB "
                         "WHERE COALESCE(EM.NEMPNOENVIAR, 0) = 0 AND (EM.NNOMI BETWEEN ? AND ?) AND ");
    valores = {Sql::fechaParam(ini), Sql::fechaParam(fin), t * 1000, t * 1000 + 999};
    if (m_o.omitirBajas) {
        sql += QStringLiteral("(EM.NEMPFECB IS NULL OR EM.NEMPFECB = ?)");
        valores << Sql::fechaParam(Sql::zeroDate());
    } else {
        sql += QStringLiteral("(EM.NEMPFECB IS NULL OR EM.NEMPFECB >= ? OR EM.NEMPFECB = ?)");
        valores << Sql::fechaParam(ini) << Sql::fechaParam(Sql::zeroDate());
    }
    if (ConfigEmpresa().VALOR(QStringLiteral("ID_EMPNCHK")).trimmed().toUpper() == QLatin1String("N"))
        sql += QStringLiteral(" AND (COALESCE(EM.NNOVALIDAR, 0) = 0)");
    const QString cond = filtro.condicion();
    if (!cond.isEmpty()) {
        sql += QStringLiteral(" AND ") + cond;
        valores << filtro.valores();
    }
    switch (m_o.orden) {
    case 1: sql += QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, RM.REG_FCH"); break;
    case 2: sql += QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NTRAB, RM.REG_FCH"); break;
    default: sql += QStringLiteral(" ORDER BY EM.NTRAB, RM.REG_FCH"); break;
    }
    return true;
}

// The period a run covers and what follows from it.
struct CorridaPrenomina::Periodo {
    tCatPeriodos periodos;
    int numero = 0; // the session's current period number of the payroll type
    int edicion = 0;
    bool traven = false;
    QDate catIni, catFin, finModificado;
    int dias = 0;
    bool quincenal = false;
};

// One run's state: what it reads once (catalogues, settings, the period's tables) and the stages
// each employee goes through, in the order the run takes them.
struct CorridaPrenomina::Ejecucion {
    Ejecucion(CorridaPrenomina& corrida, const Periodo& periodo, ConsumidorPrenomina& consumidor);
    Ejecucion(const Ejecucion&) = delete; // the readers' lambdas hold its address

    // Walks the employees of the statement's rows; true when the consumer cancelled the run.
    bool recorre(nRecordset& rs);

    struct Empleado;
    void leeCatalogos();
    void leeAjustesDia();
    void leeAjustesPago();
    void leeLectores();
    void leeProduccion();
    void leeAnteriores();
    void leeEmpleado(nRecordset& rs, Empleado& x);
    void preparaDias(Empleado& x);
    void preparaLectores(Empleado& x);
    void preparaVacaciones(Empleado& x);
    void leeFilas(nRecordset& rs, Empleado& x);
    void conceptosDelPeriodo(Empleado& x);
    void septimosYReglas(Empleado& x);
    void pagoYAjustes(Empleado& x);
    void scripts(Empleado& x);
    void entrega(Empleado& x);
    bool bloqueTurno(int turno, const QDate& fecha, int& e1, int& s1);
    double redondeaHoras(double h) const;

    CorridaPrenomina& c;
    const OpcionesPrenomina& o;
    const Periodo& p;
    ConsumidorPrenomina& consumidor;
    const QDate &ini, &fin; // the run's first and last day

    // Read once per run: shifts, rest-day programming, holidays, labour classes, rules, settings.
    cHorario horario;
    tCacheEmpDescansos descansos;
    FestivosPeriodo festivos;
    tCatClasesLaborales clases;
    ReglasPrenomina reglas;
    AvisosPrenomina avisos;
    AjustesDia ajDia;
    QSet<quint64> justificados; // the period's justified lateness, employee and day
    std::optional<EvaluaDiaPrenomina> evalua;
    AjustesSeptimos ajSep;
    FaltasEmpresa faltasEmpresa;
    AjustesPagarDias ajPago;
    RedondeoPrenomina redondeo;
    ConceptosPrenomina conceptos;
    TotalesConcepto totales;
    // Readers of the period's tables, each read once and walked employee by employee.
    LectorIncidencias incidencias;
    tCacheIncidencias tiposIncidencia;
    AjustesIncidencias ajInc;
    LectorIncapacidades incapacidades;
    AjustesIncapacidades ajIncap;
    LectorVacaciones vacaciones;
    AjustesVacaciones ajVac;
    AjustesConceptosDia ajCDia;
    std::optional<ConceptosDia> conceptosDia;
    LectorMovimientosPrenomina documentos;
    int anioNomina = 0, conceptoDestajo = 0;
    tCatConceptos catConceptos;
    int diasAPagar = 0;
    TabuladorDepartamento tabulador;
    AjustesFaltaParcial ajFaltaParcial;
    AjustesRolesVacaciones ajRoles;
    ScriptPrenomina scriptDia, scriptFin;
    bool hayScripts = false;
    LectorComedor comedor;
    LectorTiempoFuera tiempoFuera; // time out of the plant, subtracted on request
    bool usaDesglose = false; // production by department breakdown
    kv::production::cProduccion produccion;
    QString mesPago;
    bool filtroExterno = false; // IEXT_FIL: overtime without authorisation for a filter
    FiltroSinAutorizacion sinAutorizacion;
    DiasAnteriores anteriores; // the days before the period, evaluated apart
    bool hayAnteriores = false;
    AjustesDiasAnteriores ajAnt;
    std::unique_ptr<PremioMensual> premio;
    // Per employee, kept from one to the next so as not to be made again each time.
    std::vector<MovimientoIMSS> movtos;
    std::vector<DiaRegla> diasRegla;
    PeriodoRegla periodoRegla; // the run's, for the rules
};

// One employee on his way through the run: his columns, his days and the readers of his rows.
struct CorridaPrenomina::Ejecucion::Empleado {
    long ntrab = 0;
    QString adicional; // additional data, 20 characters
    bool fuera = false; // outside the additional-data selections
    EmpleadoDia e;
    bool noValidado = false;
    QString historia; // the movements history (NIMSS_MOVTOS)
    QDate ingreso;
    EmpleadoRegla er;
    QString disp1; // for the listing; the row moves on with the days
    EmpleadoPago ep;
    size_t primerAviso = 0;
    std::vector<DiaPrenomina> dias;
    bool conHistoria = false;
    EstadoEmpleadoDia estado;
    LectoresDia lectores;
    std::vector<FaltaParcialPeriodo> faltasParciales;
    std::vector<IncidenciaPeriodo> justificadas;
    bool vacacionesFueraDeFiltro = false;

    // Back to a new employee; the days' storage stays for the next one.
    void siguiente()
    {
        std::vector<DiaPrenomina> d = std::move(dias);
        d.clear();
        *this = Empleado();
        dias = std::move(d);
    }
};

// Employees whose every weekday is a rest day would upset the rest-day programming.
void CorridaPrenomina::avisaSemanaDeDescansos() const
{
    if (ConfigEmpresa().TURNO_POR.trimmed().toUpper() != QLatin1String("E")) return;
    const QVariant ntrab = kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NDIASDESC = 'SSSSSSS' ORDER BY NTRAB"),
                                            {}, kv::sql::Donde(corrida::kModulo, QStringLiteral("Reporte")));
    if (!ntrab.isNull())
        MsgBox(QStringLiteral("Se ha detectado al empleado número ") + QString::number(ntrab.toLongLong()) +
                   QStringLiteral(" con todos los días de la semana como descansos.\r\n"
                                  "Favor de verificar porque ") + QString(m_recopilar ? QStringLiteral("podrá") : QStringLiteral("podría")) +
                   QStringLiteral(" tener problemas el sistema al generar la prenómina."),
               vbExclamation);
}

QString CorridaPrenomina::seleccionIlegible() const
{
    const int empresa = int(RutinasAsistencia::dval(m_o.selEmpresa));
    for (const char* nombre : {"EMPNOMIS", "EMPNOMIF"}) {
        const QString clave = personnel::EmpresasNomina::claveRegistro(empresa, QString::fromLatin1(nombre));
        const QString m = FiltroEmpleados::revisaGuardada(nombreNominasEmpresa(clave), RutinasAsistencia::RegisterGet(clave));
        if (!m.isEmpty()) return m;
    }
    if (RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("IEXT_FIL"))) != 1) return QString();
    return FiltroSinAutorizacion::leer().ilegible();
}

bool CorridaPrenomina::periodo(Periodo& p, Resultado& falla)
{
    p.numero = m_o.tipoNomina >= 1 && m_o.tipoNomina <= tUsuarios::kTiposNomina ? Usuario().NOMINA_IPNO(m_o.tipoNomina) : 0;
    if (!p.periodos.Buscar(m_o.tipoNomina, p.numero)) {
        falla = SinPeriodo;
        return false;
    }
    // Some installations run weeks (and fortnights) on the dates the user gives, not the catalogue's.
    p.edicion = Insta::swEmpresa;
    p.traven = Insta::CIANOM.left(6).toUpper() == QLatin1String("TRAVEN");
    const bool fechasDelUsuario = (m_o.tipoNomina == 1 && (p.traven || p.edicion == Insta::kEdicion31)) ||
                                  (m_o.tipoNomina == 2 && (p.traven || p.edicion == Insta::kEdicionZeltamora));
    p.catIni = p.periodos.IPFECI();
    p.catFin = p.periodos.IPFECF();
    if (fechasDelUsuario) {
        if (fechaPuesta(m_o.fechaInicial)) p.catIni = m_o.fechaInicial;
        if (fechaPuesta(m_o.fechaFinal)) p.catFin = m_o.fechaFinal;
    }
    fechasCorrida(p.catIni, p.catFin, m_ini, m_fin, p.finModificado);
    if (m_recopilar) m_ini = m_o.fechaInicial, m_fin = p.finModificado = m_o.fechaFinal;
    p.dias = fechaPuesta(m_ini) && fechaPuesta(m_fin) ? int(m_ini.daysTo(m_fin)) + 1 : 0;
    if (p.dias <= 0) {
        MsgBox(QStringLiteral("Error en fechas del periodo modificado. Favor de cambiar fechas al periodo normal."), vbExclamation);
        falla = PeriodoVacio;
        return false;
    }
    p.quincenal = m_o.tipoNomina == 2 && p.edicion != Insta::kEdicionZeltamora;
    return true;
}

CorridaPrenomina::Resultado CorridaPrenomina::Reporte(ConsumidorPrenomina& consumidor)
{
    avisaSemanaDeDescansos();
    if (!m_recopilar && m_guardarOpciones) guardarOpcionesInicio(m_o);
    Periodo p;
    Resultado falla = Fallo;
    if (!periodo(p, falla)) return falla;

    QString sql;
    QVariantList valores;
    QString error;
    if (!consulta(m_ini, m_fin, sql, valores, &error)) {
        MsgBox(error, vbExclamation);
        return Fallo;
    }
    // A selection that cannot be read would pay or deduct by no payroll without a word. A gathering
    // run (the premium's, once an employee inside a run already checked) pays nothing.
    if (const QString ilegible = m_recopilar ? QString() : seleccionIlegible(); !ilegible.isEmpty()) {
        MsgBox(ilegible + QStringLiteral(" La prenómina no se generó."), vbExclamation);
        return Fallo;
    }
    Ejecucion x(*this, p, consumidor);
    nRecordset rs = kv::sql::abrir(sql, valores, kv::sql::Donde(corrida::kModulo, QStringLiteral("Reporte")));
    if (!rs.ok()) return Fallo;
    const bool cancelado = x.recorre(rs);
    rs = nRecordset(); // a cancelled run leaves rows unread: the statement ends before anything is saved
    consumidor.fin(x.avisos, x.totales, cancelado);
    if (!m_recopilar && m_guardarOpciones) guardarOpcionesFin(m_o);
    return cancelado ? Cancelada : Terminada;
}

CorridaPrenomina::Ejecucion::Ejecucion(CorridaPrenomina& corrida, const Periodo& periodo, ConsumidorPrenomina& consumidor)
    : c(corrida), o(corrida.m_o), p(periodo), consumidor(consumidor), ini(corrida.m_ini), fin(corrida.m_fin)
{
    leeCatalogos();
    leeAjustesDia();
    leeAjustesPago();
    leeLectores();
    leeProduccion();
    leeAnteriores();
    // The monthly attendance premium, in the edition that grants it (never inside a gathering run).
    premio = c.m_recopilar ? nullptr : PremioMensual::paraCorrida(o, [&consumidor] { return consumidor.cancelado(); });
    periodoRegla.dias = p.dias;
    periodoRegla.inicio = ini;
    periodoRegla.al = fin;
    periodoRegla.mesPago = mesPago;
    periodoRegla.aviso = [this](int tipo, long emp, const QString& nombre, const QString& texto) {
        avisos.agregaError(tipo, emp, nombre, texto, QDate());
    };
}

void CorridaPrenomina::Ejecucion::leeCatalogos()
{
    horario.Inicializa();
    descansos.RecuerdaRotaciones();
    descansos.Leer(p.catFin, 0, true);
    festivos = FestivosPeriodo::leer(ini, fin);
    clases.Leer();
    reglas.CargarReglas();
}

void CorridaPrenomina::Ejecucion::leeAjustesDia()
{
    ajDia = AjustesDia::leer();
    ajDia.contarVariosRetardos = o.contarVariosRetardos;
    ajDia.reglasDiaIncompleto = reglas.ReglasUsanDiaIncompleto();
    ajDia.finModificado = o.aplicarPeriodoModificado ? QDate() : p.finModificado;
    ajDia.avisoMasDe6 = o.avisoSeleccionado(5);
    ajDia.avisoNoAutorizadas = o.avisoSeleccionado(14);
    // The period's justified lateness read once, instead of one statement per late day.
    nRecordset rj = kv::sql::abrir(QStringLiteral("SELECT REG_EMPCVE, REG_FECHA FROM [REGISTRO RETARDOS JUSTIFICADOS] "
                                                  "WHERE REG_FECHA BETWEEN ? AND ? AND Reg_Justificado = 1"),
                                   {Sql::fechaParam(ini), Sql::fechaParam(fin)},
                                   kv::sql::Donde(corrida::kModulo, QStringLiteral("RetardoJustificado")));
    for (; rj.ok() && !rj.eof(); rj.moveNext()) {
        // Only a row stored on the day itself (no time of day) justifies it.
        const QDateTime f = rj.toDateTime(QStringLiteral("REG_FECHA"));
        if (f.time() == QTime(0, 0))
            justificados.insert(corrida::claveDia(long(rj.toLong(QStringLiteral("REG_EMPCVE"))), ini.daysTo(f.date())));
    }
    if (rj.ok())
        ajDia.retardoJustificado = [this](long emp, const QDate& fecha) {
            return justificados.contains(corrida::claveDia(emp, ini.daysTo(fecha)));
        };
    evalua.emplace(horario, ajDia, avisos);
}

void CorridaPrenomina::Ejecucion::leeAjustesPago()
{
    ajSep = AjustesSeptimos::leer();
    // The absence concepts of the payroll company in the selection (set at the run's start).
    faltasEmpresa = leerFaltasEmpresa(int(RutinasAsistencia::dval(o.selEmpresa)));
    ajSep.conceptoFaltasEmpresa = faltasEmpresa.concepto;
    ajSep.conceptoFaltasSeptimoEmpresa = faltasEmpresa.conceptoSeptimo;
    ajSep.nominasFaltasEmpresa = faltasEmpresa.nominas;
    ajPago = AjustesPagarDias::leer(int(RutinasAsistencia::dval(o.selEmpresa)));
    redondeo = cargaRedondeo();
    conceptos = ConceptosPrenomina(AjustesConceptos::leer(o.selConceptos, o.agregarComentarios));
}

void CorridaPrenomina::Ejecucion::leeLectores()
{
    incidencias.CargarIncidencias(ini, fin);
    ajInc = AjustesIncidencias::leer();
    incapacidades.cargar(ini, fin);
    ajIncap = AjustesIncapacidades::leer();
    vacaciones.cargar(ini, fin);
    ajVac = AjustesVacaciones::leer();
    // Half vacation days stay off: no installation of this build is told to look them up.
    ajCDia = AjustesConceptosDia::leer();
    conceptosDia.emplace(ajCDia, conceptos, avisos);
    // Captured movement documents and audit-log punches of the one edition that reads them.
    anioNomina = ConfigEmpresa().IP_ANIO;
    conceptoDestajo = int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("CONDESTAJO"))));
    catConceptos.Leer();
    if (p.edicion == Insta::kEdicionZeltamora) documentos.cargar(anioNomina, o.tipoNomina, p.numero, ini, fin);
    // Days to pay of the period: a week pays 7, other periods their length in the catalogue.
    diasAPagar = o.tipoNomina == 1 ? 7 : int(p.catIni.daysTo(p.catFin)) + 1;
    ajFaltaParcial = AjustesFaltaParcial::leer();
    if (ajFaltaParcial.activo) tabulador.cargar();
    ajRoles = AjustesRolesVacaciones::leer(o.tipoNomina, o.periodoRolVacaciones);
    // The user's scripts, read once for the run.
    scriptDia = ScriptPrenomina(o.codigoPorDia);
    scriptFin = ScriptPrenomina(o.codigoDespuesEmpleado);
    hayScripts = !scriptDia.vacio() || !scriptFin.vacio();
    comedor.cargar(ini, fin);
    if (o.restarTiempoFuera) tiempoFuera.cargar(ini, fin);
}

void CorridaPrenomina::Ejecucion::leeProduccion()
{
    usaDesglose = UsaDesglosePorDepto();
    if (usaDesglose && !c.m_recopilar) TraspasaDesglose(ini, fin);
    produccion.CargarProduccion(ini, fin);
    mesPago = p.periodos.IPMESP();
    filtroExterno = RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("IEXT_FIL"))) == 1;
    sinAutorizacion = FiltroSinAutorizacion::leer();
}

// The days between the user's start and the period's are evaluated apart (never for the one
// installation that runs on the user's dates, nor in a gathering run).
void CorridaPrenomina::Ejecucion::leeAnteriores()
{
    if (c.m_recopilar || p.traven || !fechaPuesta(o.fechaInicial) || !fechaPuesta(p.catIni) || o.fechaInicial >= p.catIni) return;
    const QDate aIni = o.fechaInicial, aFin = p.catIni.addDays(-1);
    OpcionesPrenomina oa = o;
    oa.imprimirEmpleados = 1;
    // The engine's evaluator walks its rows by employee number.
    oa.orden = 0;
    hayAnteriores = anteriores.abrir(aIni, aFin, [oa, aIni, aFin](long emp, QString& s, QVariantList& v) {
        OpcionesPrenomina op = oa;
        if (emp > 0) op.selEmpleado = QString::number(emp);
        return CorridaPrenomina(op).consulta(aIni, aFin, s, v);
    });
    ajAnt.conceptoFalta = faltasEmpresa.concepto;
    ajAnt.conceptoSeptimo = faltasEmpresa.conceptoSeptimo;
    ajAnt.nominas = faltasEmpresa.nominas;
    ajAnt.icFaltas = ajPago.icFaltas;
    ajAnt.faltasSep = ajSep.faltasSep;
    ajAnt.icRetardos = ajCDia.cRetardos;
    ajAnt.icRetardoMinutos = ajCDia.cRetardoMinutos;
    ajAnt.retSep = ajCDia.cRetardoSeptimo;
    ajAnt.retUniret = ajDia.retUniret;
    ajAnt.retMinret = ajDia.retMinret;
    ajAnt.redondeo = redondeo;
    ajAnt.extras = ajDia.extras;
    ajAnt.extras.avisoMasDe6 = ajDia.avisoMasDe6;
    ajAnt.extras.avisoNoAutorizadas = ajDia.avisoNoAutorizadas;
    ajAnt.pago = ajPago;
}

bool CorridaPrenomina::Ejecucion::bloqueTurno(int turno, const QDate& fecha, int& e1, int& s1)
{
    bool hay = false;
    const int dow = RutinasAsistencia::DiaSemana(fecha);
    e1 = horario.ObtenerHorario(dow, turno, 1, hay);
    if (!hay) return false;
    // The first block ends at the meal when the shift has one.
    bool comida = false;
    const int inicioComida = horario.ObtenerHorario(dow, turno, 3, comida);
    s1 = comida && inicioComida > 0 ? inicioComida : horario.ObtenerHorario(dow, turno, 2, hay);
    return true;
}

double CorridaPrenomina::Ejecucion::redondeaHoras(double h) const
{
    return Redondea(h, redondeo.modo, redondeo.limite1, redondeo.limite2, p.edicion);
}

bool CorridaPrenomina::Ejecucion::recorre(nRecordset& rs)
{
    Empleado x;
    while (!rs.eof()) {
        if (consumidor.cancelado()) return true;
        x.siguiente();
        leeEmpleado(rs, x);
        preparaDias(x);
        preparaLectores(x);
        leeFilas(rs, x);
        if (x.fuera) continue;
        conceptosDelPeriodo(x);
        if (x.conHistoria) septimosYReglas(x);
        pagoYAjustes(x);
        if (hayScripts) scripts(x);
        entrega(x);
    }
    return false;
}

// The employee's columns, read on his first row.
void CorridaPrenomina::Ejecucion::leeEmpleado(nRecordset& rs, Empleado& x)
{
    const auto n = [&](const nField& col) { return long(rs.toLong(col)); };
    const auto txt = [&](const nField& col) { return rs.text(col); };
    const long ntrab = x.ntrab = n(campos::NTRAB);
    // Additional-data selections: characters 1-4 and 5-8 of the employee's data.
    x.adicional = txt(campos::NDATOS_ADICIONALES).leftJustified(20, QLatin1Char(' '));
    const int a1 = int(RutinasAsistencia::dval(o.selAdicional1)), a2 = int(RutinasAsistencia::dval(o.selAdicional2));
    x.fuera = (a1 > 0 && int(RutinasAsistencia::dval(x.adicional.mid(0, 4))) != a1) ||
              (a2 > 0 && int(RutinasAsistencia::dval(x.adicional.mid(4, 4))) != a2);

    EmpleadoDia& e = x.e;
    e.ntrab = ntrab;
    e.nombre = txt(campos::NNOM).replace(QLatin1Char('/'), QLatin1Char(' '));
    e.nnomi = n(campos::NNOMI);
    e.ccto = int(n(campos::NCCTO));
    e.depto = int(n(campos::NDEP));
    e.puesto = int(n(campos::NPUESTO_NO));
    e.diasDescanso = txt(campos::NDIASDESC);
    // The rest-day settings go to the rest-day reader from this row, not read again per employee.
    descansos.TomaEmpleado(ntrab, rs.toBool(campos::NDESCVARIABLE), rs.toBool(campos::NDESCFLOTANTE), e.diasDescanso,
                           int(n(campos::NROLCVE)));
    e.percve = int(n(campos::NPERCVE));
    e.turnoEmpleado = n(campos::NTURNOEMPLEADO) != 0;
    e.hextrasCfg = int(n(campos::NHEXTRASCFG));
    e.hextrasTope = int(n(campos::NHEXTRASTOPE));
    e.claseTipo1 = clases.Existe(int(n(campos::NCL))) && clases.TIPOEMPLEADO() == 1;
    x.noValidado = n(campos::NNOVALIDAR) != 0;
    e.ignoraAutorizacion = filtroExterno && sinAutorizacion.NoValidarAutorizacion(e.nnomi, e.ccto, int(n(campos::NCL)), e.depto, e.puesto,
                                                                                   int(n(campos::NTURNONOMI)));
    x.historia = txt(campos::NIMSS_MOVTOS);
    x.ingreso = rs.toDate(campos::NEMPFECA);
    EmpleadoRegla& er = x.er;
    er.ntrab = ntrab;
    er.nombre = e.nombre;
    er.nnomi = e.nnomi;
    er.nccto = e.ccto;
    er.ndep = e.depto;
    er.ncl = n(campos::NCL);
    x.disp1 = txt(campos::NDISP1).trimmed();
    er.npuesto = e.puesto;
    er.nturnoNomi = n(campos::NTURNONOMI);
    er.ngrupos = txt(campos::NGRUPOS);
    er.nnovalidar = x.noValidado;
    er.salarioDiario = rs.toDouble(campos::NSDO);
    EmpleadoPago& ep = x.ep;
    ep.nnomi = e.nnomi;
    ep.nturno = int(n(campos::NTURNO));
    ep.nturnoNomi = int(er.nturnoNomi);
    ep.horasTurnoNomi = n(campos::NHRASTURNO) != 0;
    ep.puesto = e.puesto;
    ep.noValidado = x.noValidado;
    ep.claseTipo1 = e.claseTipo1;
    ep.extrasSinAutorizacion = e.ignoraAutorizacion;
}

// The employee's days of the period from his movements history, his piecework and the day readers' employee.
void CorridaPrenomina::Ejecucion::preparaDias(Empleado& x)
{
    const EmpleadoDia& e = x.e;
    x.primerAviso = avisos.avisos().size();
    avisos.empleadoActual(x.ntrab, e.nombre);
    conceptos.empleado(e.nnomi);
    x.dias.resize(static_cast<size_t>(p.dias));
    for (int i = 0; i < p.dias; ++i) x.dias[size_t(i)].Fecha = ini.addDays(i);
    int cuantos = 0, enPeriodo = 0;
    GET_MOVTOS(x.historia, ini, fin, movtos, cuantos, enPeriodo);
    x.conHistoria = !QStringView(x.historia).trimmed().isEmpty();
    if (!x.fuera) {
        if (!x.conHistoria) {
            avisos.agregaAviso(1, QString(), ini);
        } else {
            GeneraDias(x.dias, ini, movtos, cuantos);
            evalua->preparaEmpleado(descansos, festivos, e, x.dias, x.estado, p.quincenal);
        }
    }
    if (p.edicion == corrida::kEdicionDestajos)
        CargarDestajos(x.ntrab, anioNomina, o.tipoNomina, p.numero, conceptoDestajo, conceptos);
    incapacidades.empleado(x.ntrab, e.ccto, e.depto, e.puesto);
    EmpleadoConceptosDia ecd;
    ecd.ntrab = x.ntrab;
    ecd.nnomi = e.nnomi;
    ecd.ccto = e.ccto;
    ecd.depto = e.depto;
    ecd.clase = int(x.er.ncl);
    ecd.turnoNomi = int(x.er.nturnoNomi);
    ecd.puesto = e.puesto;
    ecd.noValidado = x.noValidado;
    ecd.diasLaborables = x.estado.diasLaborables;
    conceptosDia->empleado(ecd);
}

// What the day evaluation asks of the period's readers while it walks the employee's rows.
void CorridaPrenomina::Ejecucion::preparaLectores(Empleado& x)
{
    LectoresDia& lectores = x.lectores;
    lectores.incapacidad = [this, &x](DiaPrenomina& d, const FilaDiaPrenomina& f) {
        incapacidades.LeerIncapacidades(f.fecha, x.dias, ini, ajIncap, conceptos, avisos);
        conceptosDia->incapacidad(d, f.turno);
    };
    lectores.sancion = [this](DiaPrenomina& d, const FilaDiaPrenomina& f) { conceptosDia->sancion(d, f.turno); };
    lectores.permiso = [this, &x](DiaPrenomina&, const FilaDiaPrenomina& f) {
        incapacidades.LeerPermisos(f.fecha, x.dias, ini, ajIncap, conceptos, avisos);
    };
    preparaVacaciones(x);
    x.faltasParciales = ajFaltaParcial.activo ? incidencias.faltasParciales(x.ntrab) : std::vector<FaltaParcialPeriodo> {};
    lectores.faltaParcial = [this, &x](DiaPrenomina&, const FilaDiaPrenomina& f) {
        PreciaFaltasParciales(x.faltasParciales, f.fecha, x.ntrab, x.e.puesto, f.turno, tabulador, ajFaltaParcial, conceptos);
    };
    if (o.restarTiempoFuera)
        lectores.minutosFuera = [this, &x](const QDate& fecha, int entrada, int salida) {
            return tiempoFuera.minutosFuera(x.ntrab, fecha, entrada, salida);
        };
    // One edition reads the employee's captured incidences as the justifications of its days.
    if (p.edicion == Insta::kEdicion121) {
        x.justificadas = incidencias.justificaciones(x.ntrab);
        lectores.justificacion = [&x](const QDate& fecha, double& horas) {
            for (const IncidenciaPeriodo& i : x.justificadas)
                if (i.fecha == fecha) {
                    horas = i.tiempo;
                    return true;
                }
            return false;
        };
    }
    // Outside the vacation filter the run pays the employee's vacation days one by one.
    lectores.vacacionPagada = [this, &x](DiaPrenomina&, const FilaDiaPrenomina& f) {
        if (!vacaciones.LeerVacaciones(f.fecha, ini, ajVac, conceptos)) x.vacacionesFueraDeFiltro = true;
    };
    lectores.vacacion = [this, &x](DiaPrenomina& d, const FilaDiaPrenomina& f) {
        conceptosDia->vacacion(x.dias, ini, d, f.esVac, f.turno, !ajVac.pagarCompletas || x.vacacionesFueraDeFiltro,
                               EsMedioDiadeVacaciones);
    };
}

// The vacation reader's employee, with his rest days and the holidays of any day it asks about.
void CorridaPrenomina::Ejecucion::preparaVacaciones(Empleado& x)
{
    const EmpleadoDia& e = x.e;
    EmpleadoVacaciones ev;
    ev.ntrab = x.ntrab;
    ev.nnomi = e.nnomi;
    ev.ccto = e.ccto;
    ev.depto = e.depto;
    ev.clase = int(x.er.ncl);
    ev.turnoNomi = int(x.er.nturnoNomi);
    ev.puesto = e.puesto;
    ev.diasLaborables = x.estado.diasLaborables;
    ev.descanso = [this, e](const QDate& d) {
        std::vector<bool> m;
        int cuenta = 0, programado = 0;
        bool flotante = false, variable = false;
        descansos.Buscar(e.ntrab, d, d, e.diasDescanso, e.ccto, e.depto, m, nullptr, cuenta, flotante, e.puesto, variable,
                         programado);
        return !m.empty() && m[0];
    };
    ev.festivo = [this](const QDate& d) {
        const qint64 i = festivos.inicio.daysTo(d);
        if (i >= 0 && i < qint64(festivos.festivo.size())) return bool(festivos.festivo[size_t(i)]);
        std::vector<bool> f;
        int cuantos = 0;
        RutinasAsistencia::LeerFestivos(f, d, d, cuantos);
        return cuantos > 0;
    };
    vacaciones.empleado(ev);
}

// The employee's rows: one per day, or one without a day for an employee without rows.
void CorridaPrenomina::Ejecucion::leeFilas(nRecordset& rs, Empleado& x)
{
    static const nField kFecha("REG_FCH");
    for (; !rs.eof() && long(rs.toLong(campos::NTRAB)) == x.ntrab; rs.moveNext()) {
        if (x.fuera) continue;
        const FilaDiaPrenomina fila = FilaDiaPrenomina::leer(rs);
        // The one row of an employee without day rows has no day (a read date is never null).
        if (!fila.fecha.isValid() && rs.isNull(kFecha)) continue;
        evalua->evaluaFila(fila, x.e, x.dias, ini, x.estado, x.lectores);
        const qint64 i = ini.daysTo(fila.fecha);
        if (i >= 0 && i < qint64(x.dias.size())) conceptosDia->retardos(x.dias[size_t(i)]);
    }
}

// The period's own concepts: captured incidences, audit punches, canteen, production, documents
// and absences for lateness.
void CorridaPrenomina::Ejecucion::conceptosDelPeriodo(Empleado& x)
{
    const EmpleadoDia& e = x.e;
    const long ntrab = x.ntrab;
    incidencias.AgregaIncidecias(ntrab, x.estado.diasLaborables, e.puesto, x.dias, ini, tiposIncidencia, ajInc, conceptos, avisos,
                                 [this](int turno, const QDate& fecha, int& e1, int& s1) { return bloqueTurno(turno, fecha, e1, s1); });
    if (p.edicion == Insta::kEdicionZeltamora) documentos.AgregaChecadasAuditoria(ntrab, x.dias, ini);
    comedor.CalcularConsumosComedor(ntrab, e.ccto, e.depto, e.puesto, conceptos);
    produccion.Filtrar_Empleado(ntrab);
    if (usaDesglose) CalculaProduccionDesglose(produccion, x.dias, ini);
    else CalculaProduccionCaptura(produccion, x.dias, ini, o.ignorarHorasProduccion);
    if (p.edicion == Insta::kEdicionZeltamora)
        documentos.AgregaPrenomina(
            ntrab, e.ccto, e.depto,
            [&](int clave) { return tiposIncidencia.Buscar(clave) ? int(tiposIncidencia.Nomina) : 0; },
            [&](int concepto) { return catConceptos.ICNOM(concepto); }, conceptos);

    if (o.habilitarFaltasPorRetardo) {
        const double faltas = FaltasPorRetardo(x.dias, o.retardosPorFalta, o.faltasPorSancion, o.ignorarRetardoMayor);
        if (faltas > 0) avisos.agregaAviso(19, QString::number(faltas) + QStringLiteral(" Faltas por retardo"), QDate());
    }
}

// Seventh days and the period's rules, for an employee with a movements history.
void CorridaPrenomina::Ejecucion::septimosYReglas(Empleado& x)
{
    const EmpleadoDia& e = x.e;
    EmpleadoSeptimos es;
    es.nnomi = e.nnomi;
    es.ccto = e.ccto;
    es.depto = e.depto;
    es.puesto = e.puesto;
    es.noValidado = x.noValidado;
    es.descansoFlotante = x.estado.descansoFlotante;
    es.mascaraDescansos = x.estado.mascaraDescansos;
    es.diasLaborables = x.estado.diasLaborables;
    es.fechaIngreso = x.ingreso;
    CalcularSeptimos(ajSep, es, o, p.quincenal, x.dias, conceptos, avisos);
    if (!reglas.HayReglas()) return;
    diasRegla.clear();
    for (const DiaPrenomina& d : x.dias) diasRegla.push_back(diaParaRegla(d));
    x.er.diasLaborables = es.diasLaborables;
    reglas.aplicarReglas(x.er, diasRegla, periodoRegla, conceptos);
}

// Day payment, the days before the period, the monthly premium, vacation rosters; then the
// concepts sorted, the days paid adjusted and the absences counted.
void CorridaPrenomina::Ejecucion::pagoYAjustes(Empleado& x)
{
    const EmpleadoDia& e = x.e;
    const long ntrab = x.ntrab;
    PagarDias(ajPago, x.ep, o, redondeo, x.dias, conceptos, avisos, [this](int turno, int dow) {
        return horario.getHorasXDia(turno, dow, 0, 0, 0, 0, 0, 0, false, false, horario.ComidaMinutos(turno));
    });
    if (hayAnteriores) {
        EmpleadoAnteriores ea;
        ea.ntrab = ntrab;
        ea.nombre = e.nombre;
        ea.nnomi = e.nnomi;
        ea.noValidado = x.noValidado;
        ea.diasLaborables = x.estado.diasLaborables;
        ea.puesto = e.puesto;
        ea.hextrasCfg = e.hextrasCfg;
        ea.hextrasTope = e.hextrasTope;
        ea.claseTipo1 = e.claseTipo1;
        ea.ignoraAutorizacion = e.ignoraAutorizacion;
        ConceptosDiasAnteriores(ajAnt, ea, anteriores.empleado(ntrab), horario, conceptos, avisos);
    }
    if (premio) premio->aplicaPremio({ntrab, e.puesto, e.nnomi, x.ingreso}, conceptos, avisos);
    // Vacation rosters once the employee's concepts are complete.
    if (p.edicion == Insta::kEdicion121 && ajRoles.usarRoles)
        LeerRolesdeVacaciones(ntrab, int(x.er.ncl), e.ccto, e.depto, e.puesto, ajRoles, conceptos);
    conceptos.ORDENA_CONCEPTOS();
    if (ajPago.icDiasLab > 0 && (p.quincenal || diasAPagar != 7))
        AjustaDiasPagados(diasAPagar, ajCDia.cVacAplica, [&](int c) { return catConceptos.ICDIAS(c); },
                          [&](int c) { return catConceptos.ICVACA(c); }, conceptos.filas());
    if (const int faltas = CuentaFaltas(conceptos.filas(), ajPago.icFaltas,
                                          Sql::ChecarSeleccion(double(e.nnomi), faltasEmpresa.nominas) ? faltasEmpresa.concepto : 0); faltas > 3)
        avisos.agregaAviso(21, QString::number(faltas) + QStringLiteral(" faltas"), QDate());
}

// The user's scripts over the employee's days, with his constants.
void CorridaPrenomina::Ejecucion::scripts(Empleado& x)
{
    const EmpleadoDia& e = x.e;
    EmpleadoConstantes ek;
    ek.nnomi = e.nnomi;
    ek.ccto = e.ccto;
    ek.depto = e.depto;
    ek.puesto = e.puesto;
    ek.clase = int(x.er.ncl);
    ek.noValidado = x.noValidado;
    ek.agrupadores = x.er.ngrupos;
    ek.ingreso = x.ingreso;
    ek.finPeriodo = fin;
    ek.edicion = p.edicion;
    ek.tipoTurno = [this](int turno) { return horario.TipoTurno(turno); };
    ek.entradaTurno = [this](int turno, const QDate& fecha, int& minutos) {
        bool hay = false;
        minutos = horario.ObtenerHorario(RutinasAsistencia::DiaSemana(fecha), turno, 1, hay) / 60;
        return hay;
    };
    EmpleadoScript es;
    es.numero = x.ntrab;
    es.agrupadores = x.er.ngrupos;
    es.adicional = x.adicional;
    es.ccto = e.ccto;
    es.depto = e.depto;
    es.puesto = e.puesto;
    const auto llena = [&](int d, Expresion::Constantes& k, QDate& fecha, QString& checadas) {
        DiaPrenomina& dia = x.dias[size_t(d - 1)];
        if (dia.Turno > 0 && QStringView(dia.Entrada1Texto).trimmed() == QLatin1String("24:00"))
            dia.Entrada1Texto = QStringLiteral("00:00");
        constantesScript(dia, ek, k);
        fecha = dia.Fecha;
        checadas = dia.ChecadasTexto;
    };
    solveE(scriptDia, scriptFin, p.dias, llena, es, conceptos, [this](double h) { return redondeaHoras(h); });
}

// The employee's totals added to the run's, and the employee handed to the consumer.
void CorridaPrenomina::Ejecucion::entrega(Empleado& x)
{
    for (const ConceptoPrenomina& k : conceptos.filas()) totales.AgregaTotales(x.ntrab, k.Concepto, k.Unidades, k.Importe);
    EmpleadoCorrida ec;
    ec.ntrab = x.ntrab;
    ec.nombre = x.e.nombre;
    ec.nnomi = x.e.nnomi;
    ec.ccto = x.e.ccto;
    ec.depto = x.e.depto;
    ec.puesto = x.e.puesto;
    ec.turnoNomi = int(x.er.nturnoNomi);
    ec.disp1 = x.disp1;
    ec.clase = int(x.er.ncl);
    ec.conceptos = &conceptos.filas();
    ec.dias = &x.dias;
    ec.avisos.assign(avisos.avisos().begin() + long(x.primerAviso), avisos.avisos().end());
    consumidor.empleado(ec);
}

} // namespace kv::payroll
