#include "payroll/prenomina/CorridaPrenomina.h"

#include "controls/nConnection.h"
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
                         "RM.REG_PAGVAC, RM.Reg_HEMotivo, EM.NPERCVE, EM.NTURNONOMI, EM.NHEXTRASCFG, EM.NHEXTRASTOPE, EM.NROLCVE, "
                         "EM.NHRASTURNO, EM.NGRUPOS, RM.Reg_PagarIncapacidad, EM.NDESCFLOTANTE, EM.OPCDIAS, EM.NTURNOEMPLEADO, "
                         "RM.Reg_ESPAR, EM.NDATOS_ADICIONALES, EM.NDISP1, EM.NFECA, EM.NFECANT, EM.NPUESTO_DESC, RM.Reg_esPEsp, "
                         "EM.NDISP3, EM.NDISP4, EM.NDISP5, EM.NDISP6, RM.REG_DESCANSO, RM.REG_ESFESTIVO, EM.NEMP "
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

CorridaPrenomina::Resultado CorridaPrenomina::Reporte(ConsumidorPrenomina& consumidor)
{
    // Employees whose every weekday is a rest day would upset the rest-day programming.
    if (ConfigEmpresa().TURNO_POR.trimmed().toUpper() == QLatin1String("E")) {
        const QVariant ntrab = kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NDIASDESC = 'SSSSSSS' ORDER BY NTRAB"),
                                                {}, kv::sql::Donde(corrida::kModulo, QStringLiteral("Reporte")));
        if (!ntrab.isNull())
            MsgBox(QStringLiteral("Se ha detectado al empleado número ") + QString::number(ntrab.toLongLong()) +
                       QStringLiteral(" con todos los días de la semana como descansos.\r\n"
                                      "Favor de verificar porque ") + QString(m_recopilar ? QStringLiteral("podrá") : QStringLiteral("podría")) +
                       QStringLiteral(" tener problemas el sistema al generar la prenómina."),
                   vbExclamation);
    }
    if (!m_recopilar && m_guardarOpciones) guardarOpcionesInicio(m_o);
    tCatPeriodos periodos;
    const int numero = m_o.tipoNomina >= 1 && m_o.tipoNomina <= tUsuarios::kTiposNomina ? Usuario().NOMINA_IPNO(m_o.tipoNomina) : 0;
    if (!periodos.Buscar(m_o.tipoNomina, numero)) return SinPeriodo;
    // Some installations run weeks (and fortnights) on the dates the user gives, not the catalogue's.
    const int edicion = Insta::swEmpresa;
    const bool traven = Insta::CIANOM.left(6).toUpper() == QLatin1String("TRAVEN");
    const bool fechasDelUsuario = (m_o.tipoNomina == 1 && (traven || edicion == Insta::kEdicion31)) ||
                                  (m_o.tipoNomina == 2 && (traven || edicion == Insta::kEdicionZeltamora));
    QDate catIni = periodos.IPFECI(), catFin = periodos.IPFECF();
    if (fechasDelUsuario) {
        if (fechaPuesta(m_o.fechaInicial)) catIni = m_o.fechaInicial;
        if (fechaPuesta(m_o.fechaFinal)) catFin = m_o.fechaFinal;
    }
    QDate finModificado;
    fechasCorrida(catIni, catFin, m_ini, m_fin, finModificado);
    if (m_recopilar) m_ini = m_o.fechaInicial, m_fin = finModificado = m_o.fechaFinal;
    const int dias = fechaPuesta(m_ini) && fechaPuesta(m_fin) ? int(m_ini.daysTo(m_fin)) + 1 : 0;
    if (dias <= 0) {
        MsgBox(QStringLiteral("Error en fechas del periodo modificado. Favor de cambiar fechas al periodo normal."), vbExclamation);
        return PeriodoVacio;
    }
    const bool quincenal = m_o.tipoNomina == 2 && edicion != Insta::kEdicionZeltamora;

    QString sql;
    QVariantList valores;
    QString error;
    if (!consulta(m_ini, m_fin, sql, valores, &error)) {
        MsgBox(error, vbExclamation);
        return Fallo;
    }

    // Read once per run: shifts, rest-day programming, holidays, labour classes, rules, settings.
    cHorario horario;
    horario.Inicializa();
    tCacheEmpDescansos descansos;
    descansos.Leer(catFin, 0, true);
    const FestivosPeriodo festivos = FestivosPeriodo::leer(m_ini, m_fin);
    tCatClasesLaborales clases;
    clases.Leer();
    ReglasPrenomina reglas;
    reglas.CargarReglas();
    AvisosPrenomina avisos;
    AjustesDia ajDia = AjustesDia::leer();
    ajDia.contarVariosRetardos = m_o.contarVariosRetardos;
    ajDia.reglasDiaIncompleto = reglas.ReglasUsanDiaIncompleto();
    ajDia.finModificado = m_o.aplicarPeriodoModificado ? QDate() : finModificado;
    ajDia.avisoMasDe6 = m_o.avisoSeleccionado(5);
    ajDia.avisoNoAutorizadas = m_o.avisoSeleccionado(14);
    // The period's justified lateness read once, instead of one statement per late day.
    QSet<quint64> justificados;
    {
        nRecordset rj = kv::sql::abrir(QStringLiteral("SELECT REG_EMPCVE, REG_FECHA FROM [REGISTRO RETARDOS JUSTIFICADOS] "
                                                      "WHERE REG_FECHA BETWEEN ? AND ? AND Reg_Justificado = 1"),
                                       {Sql::fechaParam(m_ini), Sql::fechaParam(m_fin)},
                                       kv::sql::Donde(corrida::kModulo, QStringLiteral("RetardoJustificado")));
        for (; rj.ok() && !rj.eof(); rj.moveNext()) {
            // Only a row stored on the day itself (no time of day) justifies it.
            const QDateTime f = rj.toDateTime(QStringLiteral("REG_FECHA"));
            if (f.time() == QTime(0, 0))
                justificados.insert(corrida::claveDia(long(rj.toLong(QStringLiteral("REG_EMPCVE"))), m_ini.daysTo(f.date())));
        }
        if (rj.ok())
            ajDia.retardoJustificado = [&justificados, this](long emp, const QDate& fecha) {
                return justificados.contains(corrida::claveDia(emp, m_ini.daysTo(fecha)));
            };
    }
    EvaluaDiaPrenomina evalua(horario, ajDia, avisos);
    AjustesSeptimos ajSep = AjustesSeptimos::leer();
    // The absence concepts of the payroll company in the selection (set at the run's start).
    const FaltasEmpresa faltasEmpresa = leerFaltasEmpresa(int(RutinasAsistencia::dval(m_o.selEmpresa)));
    ajSep.conceptoFaltasEmpresa = faltasEmpresa.concepto;
    ajSep.conceptoFaltasSeptimoEmpresa = faltasEmpresa.conceptoSeptimo;
    ajSep.nominasFaltasEmpresa = faltasEmpresa.nominas;
    const AjustesPagarDias ajPago = AjustesPagarDias::leer(int(RutinasAsistencia::dval(m_o.selEmpresa)));
    const RedondeoPrenomina redondeo = cargaRedondeo();
    ConceptosPrenomina conceptos(AjustesConceptos::leer(m_o.selConceptos, m_o.agregarComentarios));
    TotalesConcepto totales;
    // Readers of the period's tables, each read once and walked employee by employee.
    LectorIncidencias incidencias;
    incidencias.CargarIncidencias(m_ini, m_fin);
    tCacheIncidencias tiposIncidencia;
    const AjustesIncidencias ajInc = AjustesIncidencias::leer();
    LectorIncapacidades incapacidades;
    incapacidades.cargar(m_ini, m_fin);
    const AjustesIncapacidades ajIncap = AjustesIncapacidades::leer();
    LectorVacaciones vacaciones;
    vacaciones.cargar(m_ini, m_fin);
    const AjustesVacaciones ajVac = AjustesVacaciones::leer();
    // Half vacation days stay off: no installation of this build is told to look them up.
    const AjustesConceptosDia ajCDia = AjustesConceptosDia::leer();
    ConceptosDia conceptosDia(ajCDia, conceptos, avisos);
    // Captured movement documents and audit-log punches of the one edition that reads them.
    LectorMovimientosPrenomina documentos;
    const int anioNomina = ConfigEmpresa().IP_ANIO;
    const int conceptoDestajo = int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("CONDESTAJO"))));
    tCatConceptos catConceptos;
    catConceptos.Leer();
    if (edicion == Insta::kEdicionZeltamora) documentos.cargar(anioNomina, m_o.tipoNomina, numero, m_ini, m_fin);
    // Days to pay of the period: a week pays 7, other periods their length in the catalogue.
    const int diasAPagar = m_o.tipoNomina == 1 ? 7 : int(catIni.daysTo(catFin)) + 1;
    TabuladorDepartamento tabulador;
    const AjustesFaltaParcial ajFaltaParcial = AjustesFaltaParcial::leer();
    if (ajFaltaParcial.activo) tabulador.cargar();
    const AjustesRolesVacaciones ajRoles = AjustesRolesVacaciones::leer(m_o.tipoNomina, m_o.periodoRolVacaciones);
    // The user's scripts, read once for the run.
    const ScriptPrenomina scriptDia(m_o.codigoPorDia), scriptFin(m_o.codigoDespuesEmpleado);
    const bool hayScripts = !scriptDia.vacio() || !scriptFin.vacio();
    const auto redondeaHoras = [&](double h) { return Redondea(h, redondeo.modo, redondeo.limite1, redondeo.limite2, edicion); };
    LectorComedor comedor;
    comedor.cargar(m_ini, m_fin);
    LectorTiempoFuera tiempoFuera;
    if (m_o.restarTiempoFuera) tiempoFuera.cargar(m_ini, m_fin);
    const bool usaDesglose = UsaDesglosePorDepto();
    if (usaDesglose && !m_recopilar) TraspasaDesglose(m_ini, m_fin);
    kv::production::cProduccion produccion;
    produccion.CargarProduccion(m_ini, m_fin);
    const auto bloqueTurno = [&](int turno, const QDate& fecha, int& e1, int& s1) {
        bool hay = false;
        const int dow = RutinasAsistencia::DiaSemana(fecha);
        e1 = horario.ObtenerHorario(dow, turno, 1, hay);
        if (!hay) return false;
        // The first block ends at the meal when the shift has one.
        bool comida = false;
        const int inicioComida = horario.ObtenerHorario(dow, turno, 3, comida);
        s1 = comida && inicioComida > 0 ? inicioComida : horario.ObtenerHorario(dow, turno, 2, hay);
        return true;
    };
    const QString mesPago = periodos.IPMESP();
    const bool filtroExterno = RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("IEXT_FIL"))) == 1;
    const FiltroSinAutorizacion sinAutorizacion = FiltroSinAutorizacion::leer();

    // The days between the user's start and the period's are evaluated apart (never for the one
    // installation that runs on the user's dates, nor in a gathering run).
    DiasAnteriores anteriores;
    bool hayAnteriores = false;
    AjustesDiasAnteriores ajAnt;
    if (!m_recopilar && !traven && fechaPuesta(m_o.fechaInicial) && fechaPuesta(catIni) && m_o.fechaInicial < catIni) {
        const QDate aIni = m_o.fechaInicial, aFin = catIni.addDays(-1);
        OpcionesPrenomina oa = m_o;
        oa.imprimirEmpleados = 1;
        // The engine's evaluator walks its rows by employee number.
        oa.orden = 0;
        hayAnteriores = anteriores.abrir(aIni, aFin, [oa, aIni, aFin](long emp, QString& s, QVariantList& v) {
            OpcionesPrenomina o = oa;
            if (emp > 0) o.selEmpleado = QString::number(emp);
            return CorridaPrenomina(o).consulta(aIni, aFin, s, v);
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

    // The monthly attendance premium, in the edition that grants it (never inside a gathering run).
    const std::unique_ptr<PremioMensual> premio =
        m_recopilar ? nullptr : PremioMensual::paraCorrida(m_o, [&consumidor] { return consumidor.cancelado(); });

    nRecordset rs = kv::sql::abrir(sql, valores, kv::sql::Donde(corrida::kModulo, QStringLiteral("Reporte")));
    if (!rs.ok()) return Fallo;

    const auto n = [&](const char* c) { return long(rs.toLong(QString::fromLatin1(c))); };
    const FilaDiaPrenomina::Columnas columnasFila(rs);
    const int colNtrab = rs.fieldIndex(QStringLiteral("NTRAB")), colFecha = rs.fieldIndex(QStringLiteral("REG_FCH"));
    const auto ntrabFila = [&] { return long(qRound64(rs.value(colNtrab).toDouble())); };
    const auto txt = [&](const char* c) { return rs.text(QString::fromLatin1(c)); };
    bool cancelado = false;
    while (!rs.eof()) {
        if (consumidor.cancelado()) {
            cancelado = true;
            break;
        }
        const long ntrab = n("NTRAB");
        // Additional-data selections: characters 1-4 and 5-8 of the employee's data.
        const QString adicional = txt("NDATOS_ADICIONALES").leftJustified(20, QLatin1Char(' '));
        const int a1 = int(RutinasAsistencia::dval(m_o.selAdicional1)), a2 = int(RutinasAsistencia::dval(m_o.selAdicional2));
        const bool fuera = (a1 > 0 && int(RutinasAsistencia::dval(adicional.mid(0, 4))) != a1) ||
                           (a2 > 0 && int(RutinasAsistencia::dval(adicional.mid(4, 4))) != a2);

        EmpleadoDia e;
        e.ntrab = ntrab;
        e.nombre = txt("NNOM").replace(QLatin1Char('/'), QLatin1Char(' '));
        e.nnomi = n("NNOMI");
        e.ccto = int(n("NCCTO"));
        e.depto = int(n("NDEP"));
        e.puesto = int(n("NPUESTO_NO"));
        e.rol = int(n("NROLCVE"));
        e.diasDescanso = txt("NDIASDESC");
        e.percve = int(n("NPERCVE"));
        e.turnoEmpleado = n("NTURNOEMPLEADO") != 0;
        e.hextrasCfg = int(n("NHEXTRASCFG"));
        e.hextrasTope = int(n("NHEXTRASTOPE"));
        e.claseTipo1 = clases.Existe(int(n("NCL"))) && clases.TIPOEMPLEADO() == 1;
        const bool noValidado = n("NNOVALIDAR") != 0;
        e.ignoraAutorizacion = filtroExterno && sinAutorizacion.NoValidarAutorizacion(e.nnomi, e.ccto, int(n("NCL")), e.depto, e.puesto,
                                                                                       int(n("NTURNONOMI")));
        const QString historia = txt("NIMSS_MOVTOS");
        const QDate ingreso = rs.toDate(QStringLiteral("NEMPFECA"));
        EmpleadoRegla er;
        er.ntrab = ntrab;
        er.nombre = e.nombre;
        er.nnomi = e.nnomi;
        er.nccto = e.ccto;
        er.ndep = e.depto;
        er.ncl = n("NCL");
        const QString disp1 = txt("NDISP1").trimmed(); // for the listing; the row moves on with the days
        er.npuesto = e.puesto;
        er.nturnoNomi = n("NTURNONOMI");
        er.ngrupos = txt("NGRUPOS");
        er.nnovalidar = noValidado;
        er.salarioDiario = rs.toDouble(QStringLiteral("NSDO"));
        EmpleadoPago ep;
        ep.nnomi = e.nnomi;
        ep.nturno = int(n("NTURNO"));
        ep.nturnoNomi = int(er.nturnoNomi);
        ep.horasTurnoNomi = n("NHRASTURNO") != 0;
        ep.puesto = e.puesto;
        ep.noValidado = noValidado;
        ep.claseTipo1 = e.claseTipo1;
        ep.extrasSinAutorizacion = e.ignoraAutorizacion;

        const size_t primerAviso = avisos.avisos().size();
        avisos.empleadoActual(ntrab, e.nombre);
        conceptos.empleado(e.nnomi);
        std::vector<DiaPrenomina> diasEmp(static_cast<size_t>(dias));
        for (int i = 0; i < dias; ++i) diasEmp[size_t(i)].Fecha = m_ini.addDays(i);
        std::vector<MovimientoIMSS> movtos;
        int cuantos = 0, enPeriodo = 0;
        GET_MOVTOS(historia, m_ini, m_fin, movtos, cuantos, enPeriodo);
        const bool conHistoria = !historia.trimmed().isEmpty();
        EstadoEmpleadoDia estado;
        if (!fuera) {
            if (!conHistoria) {
                avisos.agregaAviso(1, QString(), m_ini);
            } else {
                GeneraDias(diasEmp, m_ini, movtos, cuantos);
                evalua.preparaEmpleado(descansos, festivos, e, diasEmp, estado, quincenal);
            }
        }
        if (edicion == corrida::kEdicionDestajos)
            CargarDestajos(ntrab, anioNomina, m_o.tipoNomina, numero, conceptoDestajo, conceptos);
        incapacidades.empleado(ntrab, e.ccto, e.depto, e.puesto);
        LectoresDia lectores;
        EmpleadoConceptosDia ecd;
        ecd.ntrab = ntrab;
        ecd.nnomi = e.nnomi;
        ecd.ccto = e.ccto;
        ecd.depto = e.depto;
        ecd.clase = int(n("NCL"));
        ecd.turnoNomi = int(n("NTURNONOMI"));
        ecd.puesto = e.puesto;
        ecd.noValidado = noValidado;
        ecd.diasLaborables = estado.diasLaborables;
        conceptosDia.empleado(ecd);
        lectores.incapacidad = [&](DiaPrenomina& d, const FilaDiaPrenomina& f) {
            incapacidades.LeerIncapacidades(f.fecha, diasEmp, m_ini, ajIncap, conceptos, avisos);
            conceptosDia.incapacidad(d, f.turno);
        };
        lectores.sancion = [&](DiaPrenomina& d, const FilaDiaPrenomina& f) { conceptosDia.sancion(d, f.turno); };
        lectores.permiso = [&](DiaPrenomina&, const FilaDiaPrenomina& f) {
            incapacidades.LeerPermisos(f.fecha, diasEmp, m_ini, ajIncap, conceptos, avisos);
        };
        EmpleadoVacaciones ev;
        ev.ntrab = ntrab;
        ev.nnomi = e.nnomi;
        ev.ccto = e.ccto;
        ev.depto = e.depto;
        ev.clase = int(n("NCL"));
        ev.turnoNomi = int(n("NTURNONOMI"));
        ev.puesto = e.puesto;
        ev.diasLaborables = estado.diasLaborables;
        ev.descanso = [&descansos, e](const QDate& d) {
            std::vector<bool> m;
            int cuenta = 0, programado = 0;
            bool flotante = false, variable = false;
            descansos.Buscar(e.ntrab, d, d, e.diasDescanso, e.ccto, e.depto, m, nullptr, cuenta, flotante, e.puesto, e.rol, variable,
                             programado);
            return !m.empty() && m[0];
        };
        ev.festivo = [&festivos](const QDate& d) {
            const qint64 i = festivos.inicio.daysTo(d);
            if (i >= 0 && i < qint64(festivos.festivo.size())) return bool(festivos.festivo[size_t(i)]);
            std::vector<bool> f;
            int cuantos = 0;
            RutinasAsistencia::LeerFestivos(f, d, d, cuantos);
            return cuantos > 0;
        };
        vacaciones.empleado(ev);
        const std::vector<FaltaParcialPeriodo> faltasParciales =
            ajFaltaParcial.activo ? incidencias.faltasParciales(ntrab) : std::vector<FaltaParcialPeriodo> {};
        lectores.faltaParcial = [&](DiaPrenomina&, const FilaDiaPrenomina& f) {
            PreciaFaltasParciales(faltasParciales, f.fecha, ntrab, e.puesto, f.turno, tabulador, ajFaltaParcial, conceptos);
        };
        if (m_o.restarTiempoFuera)
            lectores.minutosFuera = [&](const QDate& fecha, int entrada, int salida) {
                return tiempoFuera.minutosFuera(ntrab, fecha, entrada, salida);
            };
        // One edition reads the employee's captured incidences as the justifications of its days.
        std::vector<IncidenciaPeriodo> justificadas;
        if (edicion == Insta::kEdicion121) {
            justificadas = incidencias.justificaciones(ntrab);
            lectores.justificacion = [&justificadas](const QDate& fecha, double& horas) {
                for (const IncidenciaPeriodo& i : justificadas)
                    if (i.fecha == fecha) {
                        horas = i.tiempo;
                        return true;
                    }
                return false;
            };
        }
        // Outside the vacation filter the run pays the employee's vacation days one by one.
        bool vacacionesFueraDeFiltro = false;
        lectores.vacacionPagada = [&](DiaPrenomina&, const FilaDiaPrenomina& f) {
            if (!vacaciones.LeerVacaciones(f.fecha, m_ini, ajVac, conceptos)) vacacionesFueraDeFiltro = true;
        };
        lectores.vacacion = [&](DiaPrenomina& d, const FilaDiaPrenomina& f) {
            conceptosDia.vacacion(diasEmp, m_ini, d, f.esVac, f.turno, !ajVac.pagarCompletas || vacacionesFueraDeFiltro,
                                  EsMedioDiadeVacaciones);
        };
        // The employee's rows: one per day, or one without a day for an employee without rows.
        for (; !rs.eof() && ntrabFila() == ntrab; rs.moveNext()) {
            if (fuera || rs.value(colFecha).isNull()) continue;
            const FilaDiaPrenomina fila = FilaDiaPrenomina::leer(rs, columnasFila);
            evalua.evaluaFila(fila, e, diasEmp, m_ini, estado, lectores);
            const qint64 i = m_ini.daysTo(fila.fecha);
            if (i >= 0 && i < qint64(diasEmp.size())) conceptosDia.retardos(diasEmp[size_t(i)]);
        }
        if (fuera) continue;
        incidencias.AgregaIncidecias(ntrab, estado.diasLaborables, e.puesto, diasEmp, m_ini, tiposIncidencia, ajInc, conceptos,
                                     avisos, bloqueTurno);
        if (edicion == Insta::kEdicionZeltamora) documentos.AgregaChecadasAuditoria(ntrab, diasEmp, m_ini);
        comedor.CalcularConsumosComedor(ntrab, e.ccto, e.depto, e.puesto, conceptos);
        produccion.Filtrar_Empleado(ntrab);
        if (usaDesglose) CalculaProduccionDesglose(produccion, diasEmp, m_ini);
        else CalculaProduccionCaptura(produccion, diasEmp, m_ini, m_o.ignorarHorasProduccion);
        if (edicion == Insta::kEdicionZeltamora)
            documentos.AgregaPrenomina(
                ntrab, e.ccto, e.depto,
                [&](int clave) { return tiposIncidencia.Buscar(clave) ? int(tiposIncidencia.Nomina) : 0; },
                [&](int concepto) { return catConceptos.ICNOM(concepto); }, conceptos);

        if (m_o.habilitarFaltasPorRetardo) {
            const double faltas = FaltasPorRetardo(diasEmp, m_o.retardosPorFalta, m_o.faltasPorSancion, m_o.ignorarRetardoMayor);
            if (faltas > 0) avisos.agregaAviso(19, QString::number(faltas) + QStringLiteral(" Faltas por retardo"), QDate());
        }
        if (conHistoria) {
            EmpleadoSeptimos es;
            es.nnomi = e.nnomi;
            es.ccto = e.ccto;
            es.depto = e.depto;
            es.puesto = e.puesto;
            es.noValidado = noValidado;
            es.descansoFlotante = estado.descansoFlotante;
            es.mascaraDescansos = estado.mascaraDescansos;
            es.diasLaborables = estado.diasLaborables;
            es.fechaIngreso = ingreso;
            CalcularSeptimos(ajSep, es, m_o, quincenal, diasEmp, conceptos, avisos);
            if (reglas.HayReglas()) {
                std::vector<DiaRegla> dr;
                dr.reserve(diasEmp.size());
                for (const DiaPrenomina& d : diasEmp) dr.push_back(diaParaRegla(d));
                er.diasLaborables = es.diasLaborables;
                PeriodoRegla pr;
                pr.dias = dias;
                pr.inicio = m_ini;
                pr.al = m_fin;
                pr.mesPago = mesPago;
                pr.aviso = [&](int tipo, long emp, const QString& nombre, const QString& texto) {
                    avisos.agregaError(tipo, emp, nombre, texto, QDate());
                };
                reglas.aplicarReglas(er, dr, pr, conceptos);
            }
        }
        PagarDias(ajPago, ep, m_o, redondeo, diasEmp, conceptos, avisos, [&](int turno, int dow) {
            return horario.getHorasXDia(turno, dow, 0, 0, 0, 0, 0, 0, false, false, horario.ComidaMinutos(turno));
        });
        if (hayAnteriores) {
            EmpleadoAnteriores ea;
            ea.ntrab = ntrab;
            ea.nombre = e.nombre;
            ea.nnomi = e.nnomi;
            ea.noValidado = noValidado;
            ea.diasLaborables = estado.diasLaborables;
            ea.puesto = e.puesto;
            ea.hextrasCfg = e.hextrasCfg;
            ea.hextrasTope = e.hextrasTope;
            ea.claseTipo1 = e.claseTipo1;
            ea.ignoraAutorizacion = e.ignoraAutorizacion;
            ConceptosDiasAnteriores(ajAnt, ea, anteriores.empleado(ntrab), horario, conceptos, avisos);
        }
        if (premio) premio->aplicaPremio({ntrab, e.puesto, e.nnomi, ingreso}, conceptos, avisos);
        // Vacation rosters once the employee's concepts are complete.
        if (edicion == Insta::kEdicion121 && ajRoles.usarRoles)
            LeerRolesdeVacaciones(ntrab, int(er.ncl), e.ccto, e.depto, e.puesto, ajRoles, conceptos);
        conceptos.ORDENA_CONCEPTOS();
        if (ajPago.icDiasLab > 0 && (quincenal || diasAPagar != 7))
            AjustaDiasPagados(diasAPagar, ajCDia.cVacAplica, [&](int c) { return catConceptos.ICDIAS(c); },
                              [&](int c) { return catConceptos.ICVACA(c); }, conceptos.filas());
        if (const int faltas = CuentaFaltas(conceptos.filas(), ajPago.icFaltas,
                                              Sql::ChecarSeleccion(double(e.nnomi), faltasEmpresa.nominas) ? faltasEmpresa.concepto : 0); faltas > 3)
            avisos.agregaAviso(21, QString::number(faltas) + QStringLiteral(" faltas"), QDate());
        if (hayScripts) {
            EmpleadoConstantes ek;
            ek.nnomi = e.nnomi;
            ek.ccto = e.ccto;
            ek.depto = e.depto;
            ek.puesto = e.puesto;
            ek.clase = int(er.ncl);
            ek.noValidado = noValidado;
            ek.agrupadores = er.ngrupos;
            ek.ingreso = ingreso;
            ek.finPeriodo = m_fin;
            ek.edicion = edicion;
            ek.tipoTurno = [&](int turno) { return horario.TipoTurno(turno); };
            ek.entradaTurno = [&](int turno, const QDate& fecha, int& minutos) {
                bool hay = false;
                minutos = horario.ObtenerHorario(RutinasAsistencia::DiaSemana(fecha), turno, 1, hay) / 60;
                return hay;
            };
            EmpleadoScript es;
            es.numero = ntrab;
            es.agrupadores = er.ngrupos;
            es.adicional = adicional;
            es.ccto = e.ccto;
            es.depto = e.depto;
            es.puesto = e.puesto;
            const auto llena = [&](int d, Expresion::Constantes& k, QDate& fecha, QString& checadas) {
                DiaPrenomina& dia = diasEmp[size_t(d - 1)];
                if (dia.Turno > 0 && dia.Entrada1Texto.trimmed() == QLatin1String("24:00")) dia.Entrada1Texto = QStringLiteral("00:00");
                constantesScript(dia, ek, k);
                fecha = dia.Fecha;
                checadas = dia.ChecadasTexto;
            };
            solveE(scriptDia, scriptFin, dias, llena, es, conceptos, redondeaHoras);
        }
        for (const ConceptoPrenomina& c : conceptos.filas()) totales.AgregaTotales(ntrab, c.Concepto, c.Unidades, c.Importe);

        EmpleadoCorrida ec;
        ec.ntrab = ntrab;
        ec.nombre = e.nombre;
        ec.nnomi = e.nnomi;
        ec.ccto = e.ccto;
        ec.depto = e.depto;
        ec.puesto = e.puesto;
        ec.turnoNomi = int(er.nturnoNomi);
        ec.disp1 = disp1;
        ec.clase = int(er.ncl);
        ec.conceptos = &conceptos.filas();
        ec.dias = &diasEmp;
        ec.avisos.assign(avisos.avisos().begin() + long(primerAviso), avisos.avisos().end());
        consumidor.empleado(ec);
    }
    consumidor.fin(avisos, totales, cancelado);
    if (!m_recopilar && m_guardarOpciones) guardarOpcionesFin(m_o);
    return cancelado ? Cancelada : Terminada;
}

} // namespace kv::payroll
