/*
 * Turns the stored attendance rows of an employee into evaluated days, and those days into payroll
 * concepts. preparaEmpleado goes first, on days that already have date and status, and marks rest
 * days, Sundays and holidays. evaluaFila then takes one row at a time, settles which punches
 * stand, and derives hours, movements, meals, lateness and overtime from them. ConceptosDia reads
 * the finished day and adds units to the concept accumulator. EstadoEmpleadoDia carries the totals
 * and the tolerance uses from row to row, so it belongs to a single employee and run.
 */
#include "payroll/prenomina/EvaluaDiaPrenomina.h"

#include "controls/nConnection.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "payroll/prenomina/LectorVacaciones.h"
#include "payroll/prenomina/RangosPrenomina.h"

namespace kv::payroll {

namespace evaluadia {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
} // namespace evaluadia

namespace evaluadia {
// The columns of a day row, named once: each statement finds their positions on its first row.
const nField kFecha("REG_FCH"), kTurno("REG_TURNO"), kCcto("REG_CCTO"), kDepto("REG_DEPTO"), kEntrada1("REG_ENTRADA1"),
    kSalida1("REG_SALIDA1"), kEntrada2("REG_ENTRADA2"), kSalida2("REG_SALIDA2"), kHeHoras("REG_HEHORAS"), kHeMotivo("Reg_HEMotivo"),
    kCom1("REG_COM1"), kCom2("REG_COM2"), kCom3("REG_COM3"), kEsInc("Reg_esInc"), kEsPer("Reg_esPer"), kEsSan("Reg_esSan"),
    kEsVac("Reg_esVac"), kEsPar("Reg_esPar"), kEsPEsp("Reg_esPEsp"), kPagVac("Reg_PagVac"), kIniPer("Reg_IniPer"),
    kDescanso("Reg_Descanso"), kEsFestivo("Reg_EsFestivo");
} // namespace evaluadia

FilaDiaPrenomina FilaDiaPrenomina::leer(const nRecordset& rs)
{
    using namespace evaluadia;
    FilaDiaPrenomina f;
    // Null reads as 0; a stored fraction is rounded.
    const auto n = [&](const nField& c) { return int(rs.toLong(c)); };
    f.fecha = rs.toDate(kFecha);
    f.turno = n(kTurno);
    f.ccto = n(kCcto);
    f.depto = n(kDepto);
    f.entrada1 = n(kEntrada1);
    f.salida1 = n(kSalida1);
    f.entrada2 = n(kEntrada2);
    f.salida2 = n(kSalida2);
    f.heHoras = rs.toDouble(kHeHoras);
    f.heMotivo = n(kHeMotivo);
    f.com1 = n(kCom1);
    f.com2 = n(kCom2);
    f.com3 = n(kCom3);
    f.esInc = n(kEsInc);
    f.esPer = n(kEsPer);
    f.esSan = n(kEsSan);
    f.esVac = n(kEsVac);
    f.esPar = n(kEsPar);
    f.esPEsp = n(kEsPEsp);
    f.pagVac = n(kPagVac);
    f.iniPer = n(kIniPer);
    f.descanso = n(kDescanso);
    f.esFestivo = n(kEsFestivo);
    return f;
}

// Gathers the company settings once so that no row has to look them up. The incomplete-day rules,
// the modified end date, the counting of several latenesses, the overtime warnings and the
// justification callback are not assigned here.
AjustesDia AjustesDia::leer()
{
    const tConfigEmpresa& c = ConfigEmpresa();
    AjustesDia a;
    // Normalised because later code compares it with exactly "S" and "N".
    a.diasIncompletos = c.DIAS_INCOM.trimmed().toUpper();
    a.comedor = c.IPCOMEDOR == 1;
    a.retUniret = int(RutinasAsistencia::dval(c.VALOR(QStringLiteral("RET_UNIRET"))));
    a.retMinret = int(RutinasAsistencia::dval(c.VALOR(QStringLiteral("RET_MINRET"))));
    a.extras = AjustesHorasExtras::leer();
    a.restarComida = c.RESTAMIN_COM;
    return a;
}

// Builds two parallel lists indexed by days since inicio: holiday or not, and holiday of option 1
// or not.
FestivosPeriodo FestivosPeriodo::leer(const QDate& inicio, const QDate& fin)
{
    FestivosPeriodo f;
    f.inicio = inicio;
    int cuantos = 0;
    RutinasAsistencia::LeerFestivos(f.festivo, inicio, fin, cuantos);
    // Sized after LeerFestivos has filled the first list, so one index is valid in both.
    f.opcion1.assign(f.festivo.size(), false);
    if (cuantos == 0) return f;
    // The upper bound is the day after fin, exclusive, so a date stored with a time on the last
    // day still counts.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Fecha FROM [Catalogo Dias Festivos] WHERE Opcion = 1 AND Fecha >= ? AND Fecha < ?"),
                                   {Sql::fechaParam(inicio), Sql::fechaParam(fin.addDays(1))},
                                   kv::sql::Donde(evaluadia::kModulo, QStringLiteral("LeerFestivos")));
    // If this read fails, the holidays stand and none is marked as option 1.
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const qint64 i = inicio.daysTo(rs.toDate(QStringLiteral("Fecha")));
        if (i >= 0 && i < qint64(f.opcion1.size())) f.opcion1[size_t(i)] = true;
    }
    return f;
}

// Takes the period from the first and last day, so the days must already be dated. An empty list
// returns before estado is touched.
void EvaluaDiaPrenomina::preparaEmpleado(tCacheEmpDescansos& descansos, const FestivosPeriodo& festivos, const EmpleadoDia& e,
                                         std::vector<DiaPrenomina>& dias, EstadoEmpleadoDia& estado, bool nominaQuincenal)
{
    if (dias.empty()) return;
    const QDate ini = dias.front().Fecha, fin = dias.back().Fecha;
    std::vector<int> turnos;
    int turnoProgramado = 0;
    descansos.Buscar(e.ntrab, ini, fin, e.diasDescanso, e.ccto, e.depto, estado.mascaraDescansos, &turnos, estado.diasDescanso,
                     estado.descansoFlotante, e.puesto, estado.descansoVariable, turnoProgramado);
    const int n = int(dias.size());
    // Used later to spread the seventh day: 7 days with 1 of rest leave 6.
    estado.diasLaborables = n - estado.diasDescanso;
    estado.diasActivos = 0;
    for (int i = 0; i < n; ++i) {
        DiaPrenomina& d = dias[size_t(i)];
        if (d.Estatus == QLatin1String("A")) ++estado.diasActivos;
        // A floating rest day has no fixed date, so the mask then marks nothing. The flag is only
        // ever raised here, not cleared.
        if (i < int(estado.mascaraDescansos.size()) && estado.mascaraDescansos[size_t(i)] && !estado.descansoFlotante) d.EsDescanso = true;
        d.EsDomingo = RutinasAsistencia::DiaSemana(d.Fecha) == 7;
        // The holiday lists may start on another date than the days, so the offset is taken from
        // their own start and checked against their size.
        const qint64 k = festivos.inicio.daysTo(d.Fecha);
        if (k >= 0 && k < qint64(festivos.festivo.size())) {
            d.EsFestivo = festivos.festivo[size_t(k)];
            d.FestivoOpcion1 = festivos.opcion1[size_t(k)];
        }
    }
    // A fortnightly payroll pays a fixed 15 days, however many of them have status A.
    if (nominaQuincenal) estado.diasPagar = 15;
    else if (estado.diasActivos <= n) estado.diasPagar = estado.diasActivos;
    // The payroll number is tested by its first decimal digit, so 1, 12 and 105 all qualify.
    if (QString::number(e.nnomi).startsWith(QLatin1Char('1')) && (estado.diasLaborables == 0 || estado.diasLaborables >= 7) &&
        !estado.descansoVariable)
        m_avisos.agregaError(17, e.ntrab, e.nombre, QStringLiteral("No tiene definido su día de descanso."), QDate());
}

// Fills the day that matches the row's date; rows with no date or outside the period are skipped.
// The order of the steps matters: the punches are adjusted first, and hours, lateness and overtime
// are all worked out from the adjusted values. The meal counters add up, so each row must be
// evaluated once per estado.
void EvaluaDiaPrenomina::evaluaFila(const FilaDiaPrenomina& f, const EmpleadoDia& e, std::vector<DiaPrenomina>& dias,
                                    const QDate& primerDia, EstadoEmpleadoDia& estado, const LectoresDia& lectores)
{
    if (!f.fecha.isValid() || Sql::isZeroDate(f.fecha)) return;
    const qint64 idx = primerDia.daysTo(f.fecha);
    if (idx < 0 || idx >= qint64(dias.size())) return;
    DiaPrenomina& d = dias[size_t(idx)];
    const QDate fecha = f.fecha;
    const int dow = RutinasAsistencia::DiaSemana(fecha);
    const auto avisa = [&](int tipo, const QString& texto) { m_avisos.agregaError(tipo, e.ntrab, e.nombre, texto, fecha); };
    const bool activo = d.Estatus == QLatin1String("A");
    const bool libre = d.EsDescanso || d.EsFestivo;

    // Punches in their stored form; an hour-permit start stands for the last exit.
    int e1 = f.entrada1, s1 = f.salida1, e2 = f.entrada2, s2 = f.salida2;
    // The texts are taken before a permit start replaces the last exit, so they show the real
    // punches.
    d.Entrada1Texto = textoChecada(e1);
    d.Salida1Texto = textoChecada(s1);
    d.Entrada2Texto = textoChecada(e2);
    d.Salida2Texto = textoChecada(s2);
    if (f.iniPer > 0) {
        s2 = f.iniPer;
        d.InicioPermiso = true;
    }
    const bool hayChecadas = e1 > 0 || s1 > 0 || e2 > 0 || s2 > 0;
    {
        // -1 marks a missing punch, because 0 minutes would be midnight.
        const auto minutos = [](int v) { return v > 0 ? RutinasAsistencia::Int2Seg(v, 1) / 60 : -1; };
        const int e1m = minutos(f.entrada1), s1m = minutos(f.salida1);
        const int fuera = lectores.minutosFuera && e1m >= 0 && s1m >= 0 ? lectores.minutosFuera(f.fecha, e1m, s1m) : 0;
        d.HorasReales = printHoras(e1m, s1m, minutos(f.entrada2), minutos(f.salida2), minutos(f.iniPer), m_aj.restarComida, fuera);
    }
    if (f.turno == 0 && hayChecadas) avisa(16, QString());
    // The employee's own cost centre and department fill in a 0 only on days with status A; on
    // other days the 0 stays.
    d.CentroCosto = f.ccto == 0 && activo ? e.ccto : f.ccto;
    d.Departamento = f.depto == 0 && activo ? e.depto : f.depto;
    if (f.iniPer > 0 && f.salida2 > 0) avisa(2, QString());
    // Only the first entry and the last exit are compared: both present or both missing is
    // complete. The rearranging of punches further down does not revisit this flag.
    d.Incompleto = (e1 > 0) != (s2 > 0);
    // A justified day is not incomplete: it counts its justified hours instead (8 when none given).
    double horasJustificadas = 0;
    if (d.Incompleto && lectores.justificacion && lectores.justificacion(fecha, horasJustificadas)) {
        d.Incompleto = false;
        d.HorasPermiso = horasJustificadas > 0 ? horasJustificadas : 8;
    }

    // How the shift counts a day decides which punches stand.
    const char opcion = RutinasAsistencia::Letra(m_h.OpcionDias(f.turno));
    // Under option N, a shift whose schedule is not continuous that day needs all four punches.
    // With fewer, the first pair is dropped and everything below sees only the second.
    if (opcion == 'N' && f.turno > 0 && !m_h.esHorarioCorrido(f.turno, dow)) {
        if (!(e1 > 0 && s1 > 0 && e2 > 0 && s2 > 0)) e1 = s1 = 0;
    } else if (opcion == 'E') {
        // Only this day's pay is counted by entry: the company's day mode holds for the others.
        d.TurnoOpcionE = true;
        // A single complete pair is moved to first entry and last exit: 08:00 to 13:00 in the
        // first pair becomes e1 08:00 and s2 13:00, with the middle punches at 0.
        const bool par1 = e1 > 0 && s1 > 0, par2 = e2 > 0 && s2 > 0;
        if (par1 && !par2) {
            s2 = s1;
            s1 = 0;
        } else if (!par1 && par2) {
            e1 = e2;
            s1 = e2 = 0;
        } else if (f.turno > 0 && !m_h.esHorarioCorrido(f.turno, dow) && e1 > 0 && s2 > 0 && s1 == 0 && e2 == 0) {
            // On a split schedule an entry and a final exit with nothing between them do not prove
            // either half, so both are discarded.
            e1 = s2 = 0;
        }
    }

    cHorario::HorasDia horas;
    if (f.turno > 0) {
        horas = m_h.horasTrabajadas(f.turno, dow, e1, s1, e2, s2, e.percve);
        d.HorasCalculadas = horas.totales;
        d.HorasTrabajadas = horas.pagadas;
        d.HorasImpresas = d.HorasTrabajadas;
    }
    // The row's own marks are kept apart from EsDescanso and EsFestivo, which come from the
    // programming and the catalogue.
    d.DescansoMarcado = f.descanso == 1;
    d.FestivoMarcado = f.esFestivo == 1;
    if (m_aj.reglasDiaIncompleto && f.turno > 0 && !libre)
        d.DiaIncompleto = !m_h.DiaCompleto(f.turno, dow, -1, e1, s1, e2, s2, e.percve, false, false, 0, 0, fecha, e.ntrab);
    // With zero punches the call gives the scheduled hours. HorasJornada below uses the same call
    // and differs only in its last flag.
    d.HorasTurno = f.turno > 0 ? m_h.getHorasXDia(f.turno, dow, 0, 0, 0, 0, 0, 0, false, false, m_h.ComidaMinutos(f.turno)) : 0;
    d.HorasProgramadas = d.HorasTurno;
    if (d.HorasTrabajadas > 0 && d.Estatus == QLatin1String("B")) avisa(13, QString());
    // Attendance is recorded before the incidence readers run, so it is the first movement this
    // method gives the day. Justified hours count as attendance too.
    if ((d.HorasTrabajadas > 0 || d.HorasPermiso > 0) && !libre) m_avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaAsistencia, fecha);

    if (f.esInc == 1 && lectores.incapacidad) lectores.incapacidad(d, f);
    if (f.esPer == 1 && lectores.permiso) lectores.permiso(d, f);
    if (f.pagVac == 1 && lectores.vacacionPagada) lectores.vacacionPagada(d, f);
    // Any positive value passes because the number is the vacation kind. Rest days and holidays
    // use up no vacation, except in edition 2.
    if (f.esVac > 0 && (!libre || Insta::swEmpresa == Insta::kEdicion2) && lectores.vacacion) lectores.vacacion(d, f);
    // The sanction movement is recorded even when no reader is given.
    if (f.esSan == 1) {
        m_avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaSancion, fecha);
        if (lectores.sancion) lectores.sancion(d, f);
    }
    if (f.esPar == 1 && lectores.faltaParcial) lectores.faltaParcial(d, f);

    // Set after the readers, which find the row's shift in f. A row without shift leaves the day's
    // previous one in place.
    if (f.turno > 0) d.Turno = f.turno;
    d.TurnoEmpleado = e.turnoEmpleado;
    if (e1 > 0 && s2 > 0 && d.HorasTrabajadas == 0) avisa(3, QString());
    // The setting "S" silences an entry without exit; an exit without entry is reported
    // regardless.
    if (m_aj.diasIncompletos != QLatin1String("S") && e1 > 0 && s2 == 0) avisa(4, QStringLiteral("ENTRADA sin registro de SALIDA"));
    if (s2 > 0 && e1 == 0) avisa(4, QStringLiteral("SALIDA sin registro de ENTRADA"));

    estado.comidas1 += f.com1;
    estado.comidas2 += f.com2;
    estado.comidas3 += f.com3;
    if (m_aj.comedor) {
        if (libre) {
            // On a rest day or holiday no meal belongs to the shift, so every meal is additional.
            d.ConsumosAdicionales = f.com1 + f.com2 + f.com3;
        } else {
            // With counts 1, 2 and 0 and a shift whose meal is the second, Consumos is 2 and
            // ConsumosAdicionales 1.
            switch (m_h.ComidaDelTutno(f.turno, dow)) {
            case 1: d.Consumos = f.com1; d.ConsumosAdicionales = f.com2 + f.com3; break;
            case 2: d.Consumos = f.com2; d.ConsumosAdicionales = f.com1 + f.com3; break;
            default: d.Consumos = f.com3; d.ConsumosAdicionales = f.com1 + f.com2; break;
            }
        }
    }

    d.HorasJornada = f.turno > 0 ? m_h.getHorasXDia(f.turno, dow, 0, 0, 0, 0, 0, 0, false, true, m_h.ComidaMinutos(f.turno)) : 0;
    if (f.turno > 0 && d.HorasJornada == 0 && !d.EsDescanso)
        avisa(16, QStringLiteral("El turno ") + QString::number(f.turno) + QStringLiteral(" no tiene horario "));
    // The stored form is hour and minute followed by a status digit, so 23301 is 23:30 with status
    // 1. It has to come before evaluaRetardo, which divides by HorasJornada.
    if (Insta::swEmpresa == Insta::kEdicion31 && s2 >= 23301) d.HorasJornada = 8;

    evaluaRetardo(f, e, d, e1, s1, e2, s2, dow, estado);

    // Overtime of the day.
    DatosHorasExtras x;
    int anticipada = 0;
    // The hours worked out above are passed along only when there is a shift; without one they
    // were never filled.
    x.calculadas = m_h.CalculaHorasExtras(f.turno, dow, e1, s1, e2, s2, !libre, fecha, e.hextrasCfg, e.hextrasTope, &anticipada,
                                          e.ntrab, false, f.turno > 0 ? &horas : nullptr);
    x.minutosEntradaAnticipada = anticipada;
    x.autorizadas = f.heHoras;
    x.tope = f.turno > 0 ? m_h.TopeHrasExtras(f.turno) : 0;
    x.diaSemana = dow;
    x.claseTipo1 = e.claseTipo1;
    x.ignoraAutorizacion = e.ignoraAutorizacion;
    x.motivo = f.heMotivo > 0 ? RutinasAsistencia::MotivoHE(f.heMotivo) : QString();
    // A copy, so the two warning switches can be added without changing the shared settings.
    AjustesHorasExtras a = m_aj.extras;
    a.avisoMasDe6 = m_aj.avisoMasDe6;
    a.avisoNoAutorizadas = m_aj.avisoNoAutorizadas;
    EvaluaHorasExtras(a, x, d, avisa);
}

// Returns a reference to a member. Texts outside the table share m_textoSuelto, which the next
// such call overwrites, so callers must copy the result at once.
const QString& EvaluaDiaPrenomina::textoChecada(int v)
{
    // The text depends on the hour and minute alone: the stored form's last digit is its status.
    const int hhmm = v / 10;
    if (v <= 0 || hhmm >= 2400) {
        m_textoSuelto = RutinasAsistencia::IntTime2str(v);
        return m_textoSuelto;
    }
    // Sized once to its full length, so references already handed out survive as other slots are
    // filled. The punch 8051 falls in slot 805.
    if (m_textosChecada.empty()) m_textosChecada.resize(2400);
    QString& t = m_textosChecada[size_t(hhmm)];
    if (t.isNull()) t = RutinasAsistencia::IntTime2str(v);
    return t;
}

// Decides whether the day counts as late and in which units. It relies on Incompleto and
// HorasJornada being set, and returns early, leaving the day unmarked, when the lateness is
// forgiven.
void EvaluaDiaPrenomina::evaluaRetardo(const FilaDiaPrenomina& f, const EmpleadoDia& e, DiaPrenomina& d, int e1, int s1, int e2,
                                       int s2, int dow, EstadoEmpleadoDia& estado)
{
    if (m_aj.finModificado.isValid() && f.fecha > m_aj.finModificado) return;
    // Stored even on punctual days, because the scripts read the threshold as well.
    d.RetardoMayor = m_h.RetardoMayor(f.turno);
    int base = 0, minutos = 0, porDia = 0, contador = 0, temprano = 0;
    bool doble = false;
    int tipos[2] = {0, 0};
    const bool tarde = m_h.ValidaRetardo(RutinasAsistencia::IntBd2Int(e1), RutinasAsistencia::IntBd2Int(e2), dow, f.turno, base,
                                         RutinasAsistencia::IntBd2Int(s1), RutinasAsistencia::IntBd2Int(s2), false, minutos,
                                         e.percve, e.ntrab, f.fecha, doble, porDia, nullptr, contador, f.esPEsp, temprano, false,
                                         tipos);
    if (!tarde) return;
    // A justified lateness is no lateness (edition 751 does not look).
    if (Insta::swEmpresa != Insta::kEdicionZeltamora &&
        (m_aj.retardoJustificado ? m_aj.retardoJustificado(e.ntrab, f.fecha) : m_h.RetardoJustificado(e.ntrab, f.fecha)))
        return;
    const int entrada = tipos[0], comida = tipos[1];
    const int tolerancia2 = m_h.ToleranciaSegunda(f.turno);
    // The second tolerance forgives a late entry a limited number of times, and only if the return
    // from the meal was on time. With a tolerance of 15 allowed twice, three entries late by 12
    // leave only the third marked. Justified days returned earlier, so they use up none of the
    // allowance.
    if (entrada > 0 && comida == 0 && tolerancia2 >= 1 && tolerancia2 >= entrada &&
        estado.usosToleranciaSegunda < m_h.ToleranciaSegundaNVeces(f.turno)) {
        ++estado.usosToleranciaSegunda;
        return;
    }
    d.Retardo = true;
    d.RetardoComida = comida;
    d.DobleRetardo = m_aj.contarVariosRetardos && doble;
    d.RetardosDia = m_aj.contarVariosRetardos ? porDia : 0;
    d.MinutosTarde = minutos;
    d.MinutosSalidaAnticipada = temprano;
    if (minutos > 240) m_avisos.agregaError(3, e.ntrab, e.nombre, QString::number(minutos) + QStringLiteral(" minutos de retardo"), f.fecha);
    // The threshold itself is major: with 30, a lateness of 30 is major and one of 29 minor.
    d.RetardoMayorDia = minutos >= d.RetardoMayor;
    d.RetardoMenorDia = !d.RetardoMayorDia;
    // With both settings at 0 the unit is a fraction of the working day: 30 minutes of an 8-hour
    // day give 0.0625. Otherwise it is minutes, or a count of latenesses.
    if (m_aj.retUniret == 0 && m_aj.retMinret == 0) d.UnidadesRetardo = d.HorasJornada > 0 ? minutos / 60.0 / d.HorasJornada : 0;
    else if (m_aj.retMinret == 1) d.UnidadesRetardo = minutos;
    else d.UnidadesRetardo = d.DobleRetardo ? d.RetardosDia : 1;
    // Under "N" an incomplete day keeps Retardo but loses its units, minutes and class, so nothing
    // is charged for them.
    if (m_aj.diasIncompletos == QLatin1String("N") && d.Incompleto) {
        d.UnidadesRetardo = 0;
        d.MinutosTarde = 0;
        d.RetardoMayorDia = d.RetardoMenorDia = false;
    }
}

namespace evaluadia {
// Fixed concept for lateness after the meal; retardos uses it only in edition 121.
constexpr int kConceptoRetardoComida = 145;
} // namespace evaluadia

// Reads the concept numbers from the configuration. A concept left at 0 is switched off, because
// agrega drops it.
AjustesConceptosDia AjustesConceptosDia::leer()
{
    const tConfigEmpresa& c = ConfigEmpresa();
    const auto n = [&](const char* id) { return int(RutinasAsistencia::dval(c.VALOR(QString::fromLatin1(id)))); };
    AjustesConceptosDia a;
    a.cIncapacidad = n("C_INC_APLI");
    a.cVacAplica = n("C_VAC_APLI");
    a.cVacacion = n("CVACACION");
    a.cPrima = n("CPRIMA_VAC");
    a.cSeptimo = n("C7MOVAC");
    for (int k = 0; k < 3; ++k) {
        // The temporary byte array lives until the call ends, and n makes its own string from it.
        a.cVacAplicaOtras[k] = n(QStringLiteral("CAPLIVAC%1").arg(k + 1).toLatin1().constData());
        a.cVacOtras[k] = n(QStringLiteral("CVAC%1").arg(k + 1).toLatin1().constData());
    }
    a.pagarCompletas = n("IV_PVACCOM") != 0;
    a.pagarPrima = n("IV_PAGPRIM") == 1;
    a.filtroPrima = RutinasAsistencia::RegisterGet(QStringLiteral("PRIMAFILTR"));
    a.cSancion = c.CSANCION;
    a.cRetardos = n("ICRETARDOS");
    a.cRetardoMinutos = n("ICRETARDOM");
    a.cRetardoMayor = n("ICRETMAYOR");
    a.cRetardoMenor = n("ICRETMENOR");
    a.cRetardoSeptimo = n("RET_SEP");
    a.retardoEnDescanso = n("RET_EN_DESC") != 0;
    a.edicion = Insta::swEmpresa;
    return a;
}

// The single way into the accumulator. It drops unconfigured concepts, so callers need not check
// them; zero units are still passed on.
void ConceptosDia::agrega(const DiaPrenomina& d, int concepto, double unidades, int turno, const QString& descripcion)
{
    if (concepto <= 0) return;
    m_c.AgregaConcepto(concepto, unidades, 0, QString(), 0, d.CentroCosto, d.Departamento, d.Fecha, true, false, false, m_e.puesto,
                       turno, QString(), QString(), descripcion);
}

void ConceptosDia::incapacidad(const DiaPrenomina& d, int turno)
{
    agrega(d, m_aj.cIncapacidad, 1, turno);
}

// Kind 1 is the main vacation and kinds 2 to 4 use the three alternative concepts at index esVac -
// 2; other values are ignored.
void ConceptosDia::vacacion(std::vector<DiaPrenomina>& dias, const QDate& primerDia, DiaPrenomina& d, int esVac, int turno,
                            bool pagoPorDia, const std::function<bool(const QDate&, long)>& medioDia)
{
    if (esVac < 1 || esVac > 4) return;
    const double unidades = esVac == 1 && m_aj.medioDia && medioDia && medioDia(d.Fecha, m_e.ntrab) ? 0.5 : 1;
    // The applied vacation is recorded even on a rest day; the movement and the pay below are not.
    agrega(d, esVac == 1 ? m_aj.cVacAplica : m_aj.cVacAplicaOtras[esVac - 2], unidades, turno);
    if (d.EsDescanso) return;
    m_avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaVacacion, d.Fecha);
    if (!pagoPorDia) return;
    if (esVac > 1) {
        agrega(d, m_aj.cVacOtras[esVac - 2], 1, turno);
        return;
    }
    agrega(d, m_aj.cVacacion, unidades, turno);
    // A copy goes to the filter call, so the configured text stays as it was read.
    QString filtro = m_aj.filtroPrima;
    if (m_aj.pagarPrima && FiltroPrimaoVac(m_e.nnomi, m_e.ccto, m_e.depto, m_e.clase, m_e.turnoNomi, m_e.puesto, filtro))
        agrega(d, m_aj.cPrima, 1, turno);
    // Adds the share of the paid rest day each vacation day earns: with 6 working days, 7 / 6 - 1
    // is about 0.167. Without working days it is 0, which avoids the division.
    agrega(d, m_aj.cSeptimo, m_e.diasLaborables > 0 ? 7.0 / m_e.diasLaborables - 1 : 0, turno);
}

void ConceptosDia::sancion(const DiaPrenomina& d, int turno)
{
    agrega(d, m_aj.cSancion, 1, turno);
}

// Charges the lateness evaluaRetardo left in the day, so it must run after it.
void ConceptosDia::retardos(const DiaPrenomina& d)
{
    if (!d.Retardo) return;
    const bool e121 = m_aj.edicion == Insta::kEdicion121;
    // Lateness on a rest day or holiday is charged only if the setting says so, except that
    // edition 121 also charges it on holidays that are not rest days.
    const bool cuenta = m_aj.retardoEnDescanso || (!d.EsDescanso && (!d.EsFestivo || e121));
    if (!cuenta) return;
    const double u = d.UnidadesRetardo;
    agrega(d, m_aj.cRetardos, u, d.Turno);
    agrega(d, m_aj.cRetardoMinutos, d.MinutosTarde, d.Turno);
    if (d.RetardoMayorDia && !m_e.noValidado) agrega(d, m_aj.cRetardoMayor, 1, d.Turno, QStringLiteral("Retardo mayor"));
    if (d.RetardoMenorDia) agrega(d, m_aj.cRetardoMenor, 1, d.Turno);
    // The matching share of the seventh day: 1 unit over 6 working days adds about 0.167.
    agrega(d, m_aj.cRetardoSeptimo, m_e.diasLaborables > 0 ? u * 7 / m_e.diasLaborables - u : 0, d.Turno);
    if (e121 && m_aj.cRetardos > 0 && d.RetardoComida > 0) agrega(d, evaluadia::kConceptoRetardoComida, d.RetardoComida, d.Turno);
}

} // namespace kv::payroll
