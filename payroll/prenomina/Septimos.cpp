/*
 * Works out the extra pay for rest days that each day of a period earns, and adds it as concept
 * rows. The settings are read once by AjustesSeptimos::leer and handed to CalcularSeptimos, which
 * goes over the days twice. The first pass settles absences and floating rest days on the day
 * records themselves; the second reads those records to choose a concept and a quantity, so the
 * passes can't be swapped. The caller's days and employee record come back changed. DiasExtras is
 * independent of this and only counts working days on the calendar.
 */
#include "payroll/prenomina/Septimos.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tCacheIncidencias.h"
#include "core/tConfigEmpresa.h"
#include "payroll/prenomina/PagarDias.h"

#include <memory>

namespace kv::payroll {

namespace septimos {
// Reads a configuration value as a whole number; dval converts the text and the cast drops any
// fraction.
int entero(const char* id) { return int(RutinasAsistencia::dval(ConfigEmpresa().VALOR(QString::fromLatin1(id)))); }
} // namespace septimos

AjustesSeptimos AjustesSeptimos::leer()
{
    using septimos::entero;
    AjustesSeptimos a;
    a.diasSep = entero("DIAS_SEP");
    a.faltasSep = entero("FALTAS_SEP");
    a.icDiasLab = entero("ICDIASLAB");
    a.icFestPag = entero("ICFEST_PAG");
    a.incapacidades = entero("INC_CAP") != 0;
    a.incMaternidad = entero("INC_SEPMAT");
    a.incRiesgo = entero("INC_SEPRIE");
    a.incTrayecto = entero("IC_SEPTRY");
    a.incProfesional = entero("IC_SEPPRF");
    a.incEnfermedad3 = entero("INC_SEPEN3");
    a.incEnfermedad4 = entero("INC_SEPEN4");
    a.incInterna = entero("INC_SEPINT");
    a.permisoSinGoce = entero("PERSG_SEP");
    a.permisoConGoce = entero("PERCG_SEP");
    a.sancion = entero("SAN_SEP");
    a.sinCompensarPermisos = ConfigEmpresa().VALOR(QStringLiteral("HEXT_CFG")).trimmed().toUpper() == QLatin1String("S");
    a.edicion = Insta::swEmpresa;
    a.diasCompletos = ConfigEmpresa().VALOR(QStringLiteral("DIAS_CFG")).trimmed().toUpper() == QLatin1String("C");
    // The lambda shares ownership of the cache, which therefore lives as long as a copy of these
    // settings does. std::function needs a copyable target, so a unique_ptr could not be captured
    // here.
    auto cache = std::make_shared<tCacheIncidencias>();
    a.septimoIncidencia = [cache](int clave) { return cache->Buscar(clave) ? cache->CONSEP : 0; };
    return a;
}

double CalcularSeptimos(const AjustesSeptimos& a, EmpleadoSeptimos& e, const OpcionesPrenomina& o, bool nominaQuincenal,
                        std::vector<DiaPrenomina>& dias, ConceptosPrenomina& c, AvisosPrenomina& avisos)
{
    const int n = int(dias.size());
    if (n == 0) return 0;
    const QDate primerDia = dias.front().Fecha;
    const bool siete = n == 7;
    // Seven working days in a seven-day period would make f zero and leave no rest day, so the
    // employee's own record is lowered to 6. Longer or shorter periods keep the 7.
    if (siete && e.diasLaborables == 7) e.diasLaborables = 6;
    const int descansos = siete ? 7 - e.diasLaborables : n - e.diasLaborables;

    bool algunoActivo = false;
    for (const DiaPrenomina& d : dias) algunoActivo = algunoActivo || d.Estatus == QLatin1String("A");
    // Leaves before any row is added when the employee was hired after the period and has no
    // active day. The test for zero working days also protects the division that follows.
    if ((!algunoActivo && e.fechaIngreso.isValid() && e.fechaIngreso > dias.back().Fecha) || e.diasLaborables == 0) return 0;
    // Share of rest-day pay earned by one full working day. Seven days with 6 working give 7/6 - 1
    // = 0.1667, so six full days add up to 1; with 5 working it is 0.4 and five days add up to 2.
    const double f = double(n) / e.diasLaborables - 1;

    // First pass: unworked working days become absences or the floating rest day.
    int semana = 0, conDescansoMovido = 0, festivo = -1;
    bool huboFlotante = false;
    const int primerDow = RutinasAsistencia::DiaSemana(primerDia);
    for (int i = 0; i < n; ++i) {
        DiaPrenomina& d = dias[size_t(i)];
        // semana counts the unworked working days since the weekday on which the period began, so
        // the floating rest allowance starts again every seven days.
        if (RutinasAsistencia::DiaSemana(d.Fecha) == primerDow) semana = 0;
        if (!d.EsDescanso && d.Estatus == QLatin1String("A")) {
            if (d.EsFestivo) {
                festivo = i;
            } else if (d.TipoDia == kDiaNinguno) {
                d.CentroCosto = e.ccto;
                d.Departamento = e.depto;
                bool falta = true;
                if (e.descansoFlotante) {
                    huboFlotante = true;
                    // With 5 working days in a week descansos is 2: the first two unworked days
                    // become rest and the third is an absence. A noValidado employee gets just the
                    // first one.
                    const bool descansa = e.noValidado ? semana == 0 : semana <= descansos - 1;
                    if (descansa) {
                        d.EsDescanso = true;
                        falta = false;
                    }
                }
                if (falta) {
                    d.FaltaMarcada = true;
                    avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaFalta, d.Fecha);
                }
                ++semana;
                if (e.noValidado && !d.EsDescanso && !d.EsDomingo) avisos.AGREGAR_MOVTOS(dias, primerDia, kDiaAsistencia, d.Fecha);
            }
        }
        // Rest days that still carry a day type; this count is the divisor of the reduction r
        // below.
        if (d.EsDescanso && d.TipoDia > 0) ++conDescansoMovido;
    }
    // No working day was left unworked, so the floating rest has to be placed on a day that has
    // something else: the last active holiday found, or the first day of the period. Its type is
    // cleared, which makes the second pass skip it unless it is a programmed rest day. It comes
    // after the count above and so does not enter r.
    if (e.descansoFlotante && !huboFlotante) {
        DiaPrenomina& d = dias[size_t(festivo >= 0 ? festivo : 0)];
        d.EsDescanso = true;
        d.TipoDia = kDiaNinguno;
        d.FaltaMarcada = false;
    }

    // Fraction taken off the rows: 1 incapacity over 2 counted rest days gives 0.5, and a quantity
    // of 0.1667 becomes 0.0833. With no counted rest days the reduction is 0, which also avoids
    // dividing by zero.
    const double r = conDescansoMovido > 0 ? double(e.incapacidadesEnFestivo) / conDescansoMovido : 0;
    const auto agrega = [&](const DiaPrenomina& d, int concepto, double u, int ccto, int depto, bool acumular, int turno,
                            bool faltaRetardo = false, bool reduce = true) {
        c.AgregaConcepto(concepto, reduce ? u - u * r : u, 0, QString(), 0, ccto, depto, d.Fecha, acumular, false, faltaRetardo,
                         e.puesto, turno, QString(), QString(), QString());
    };
    const int conceptoDias = nominaQuincenal ? a.icDiasLab : a.diasSep;

    // Second pass: one seventh-day row per day.
    for (int i = 0; i < n; ++i) {
        DiaPrenomina& d = dias[size_t(i)];
        // The mask is matched by position in the period, not by weekday. Days beyond its end count
        // as not programmed.
        const bool programado = i < int(e.mascaraDescansos.size()) && e.mascaraDescansos[size_t(i)];
        if (programado) {
            // A programmed rest day earns a row only when it is a holiday with no type or an
            // absence, and isn't already marked as rest. Whatever the outcome, the switch below is
            // skipped.
            if ((d.TipoDia == kDiaNinguno || d.TipoDia == kDiaFalta) && !d.EsDescanso && d.EsFestivo) {
                const int concepto = a.icFestPag > 0 ? a.icFestPag : conceptoDias;
                if (concepto >= 1) agrega(d, concepto, f, e.ccto, e.depto, true, d.Turno);
            }
            continue;
        }
        switch (d.TipoDia) {
        case kDiaAsistencia: {
            double u = 0;
            // With full-day counting the day earns f whatever its hours. The 0 for seven working
            // days matters in periods that are not seven days long, where the 7 was not lowered.
            if (a.diasCompletos && !d.TurnoOpcionE) {
                u = e.diasLaborables == 7 ? 0 : f;
            } else {
                // A day without shift hours starts from 0.
                double g = 0;
                if (d.EsFestivo) {
                    g = 1;
                } else if (d.HorasTurno > 0) {
                    // In this edition overtime pays back permission time before the day is
                    // measured. With an 8-hour shift, 0.25 permission units are 2 hours; 3 hours
                    // of overtime cover them, leaving 1 hour of overtime and 0 units. Both new
                    // values stay in the day record for whoever reads it next.
                    if (a.edicion == Insta::kEdicion5 && !a.sinCompensarPermisos) {
                        double p = d.UnidadesPermiso * d.HorasTurno;
                        if (d.HorasExtras > 0 && p > 0) {
                            const double menor = std::min(d.HorasExtras, p);
                            d.HorasExtras -= menor;
                            p -= menor;
                            d.UnidadesPermiso = p / d.HorasTurno;
                        }
                    }
                    // Worked part of the shift less the permission: 4 of 8 hours without
                    // permission give 0.5, and times f = 0.1667 the day earns 0.0833. The ratio
                    // has no upper limit.
                    g = d.HorasTrabajadas / d.HorasTurno - d.UnidadesPermiso;
                }
                u = e.diasLaborables > 0 ? g * f : 0;
            }
            if (conceptoDias >= 1) {
                const double desglose = getHorasDesglose(d);
                if (desglose == 0 || a.edicion == Insta::kEdicion15) agrega(d, conceptoDias, u, d.CentroCosto, d.Departamento, false, d.Turno);
                // The slots share the already reduced total: the reduction is not applied again.
                const double t = u - u * r;
                double resto = t;
                for (size_t k = 0; k < d.Desglose.size(); ++k) {
                    const DesgloseDia& sl = d.Desglose[k];
                    if (sl.HorasNormales <= 0) continue;
                    double parte = d.HorasTurno > 0 ? RutinasAsistencia::FNredo2(t * sl.HorasNormales / d.HorasTurno) : 0;
                    resto -= parte;
                    // The last slot is the final one, or one followed by a slot without normal or
                    // broken-down overtime hours. It also takes what rounding left over, so the
                    // slots keep to the day's total: with 5 and 3 hours of an 8-hour shift they
                    // get 5/8 and 3/8 of t, and the second adds the remainder. Without shift hours
                    // every share starts at 0 and the remainder is the whole of t.
                    const bool ultimo = k + 1 >= d.Desglose.size() ||
                                        (d.Desglose[k + 1].HorasNormales <= 0 && d.Desglose[k + 1].HorasExtrasDesglose <= 0);
                    if (a.edicion != Insta::kEdicion15 && ultimo) parte += RutinasAsistencia::FNredo2(resto);
                    agrega(d, conceptoDias, parte, sl.CentroCosto1, sl.Departamento1, false, d.Turno, false, false);
                }
            }
            break;
        }
        case kDiaFalta: {
            bool comoNoValidado = e.noValidado;
            // Absences after the run's final date are turned back into attendance on the day
            // record and paid with the ordinary day concept.
            if (o.fechaFinal.isValid() && !Sql::isZeroDate(o.fechaFinal) && d.Fecha > o.fechaFinal) {
                d.TipoDia = kDiaAsistencia;
                d.FaltaMarcada = false;
                comoNoValidado = true;
            }
            int concepto = 0;
            if (!comoNoValidado) {
                concepto = a.faltasSep;
                if (a.conceptoFaltasSeptimoEmpresa > 0 && Sql::ChecarSeleccion(e.nnomi, a.nominasFaltasEmpresa))
                    concepto = a.conceptoFaltasEmpresa;
            } else {
                concepto = conceptoDias;
            }
            bool porRetardo = false;
            // An absence produced by lateness takes the concept from the run's options, overriding
            // the choice made above, even for a day past the final date.
            if (d.MarcaFaltaRetardo && o.habilitarFaltasPorRetardo) {
                concepto = o.conceptoFaltasSeptimo;
                porRetardo = true;
            }
            if (concepto == a.icDiasLab) porRetardo = false;
            if (concepto >= 1) agrega(d, concepto, f, e.ccto, e.depto, true, 0, porRetardo);
            break;
        }
        case kDiaIncapacidad: {
            if (!a.incapacidades) break;
            int concepto = 0;
            switch (d.ClaseIncapacidad) {
            case 0: concepto = a.incMaternidad; break;
            case 1: concepto = a.incRiesgo; break;
            case 2: concepto = d.TramoEnfermedad == 1 ? a.incEnfermedad3 : d.TramoEnfermedad == 2 ? a.incEnfermedad4 : 0; break;
            case 3: concepto = a.incInterna; break;
            case 4: concepto = a.incTrayecto; break;
            case 5: concepto = a.incProfesional; break;
            default: break;
            }
            if (concepto >= 1) agrega(d, concepto, f, e.ccto, e.depto, true, 0);
            break;
        }
        case kDiaPermiso: {
            const int concepto = d.TipoPermiso == 1 ? a.permisoSinGoce : d.TipoPermiso == 2 ? a.permisoConGoce : 0;
            if (concepto >= 1) agrega(d, concepto, f, e.ccto, e.depto, true, d.Turno);
            break;
        }
        case kDiaSancion:
            if (a.sancion >= 1 && !(a.edicion == Insta::kEdicion403 && e.nnomi >= 2000)) agrega(d, a.sancion, f, e.ccto, e.depto, true, d.Turno);
            break;
        case kDiaIncidencia: {
            // An empty septimoIncidencia must not be called, since std::function throws in that
            // case; such a day simply gets no row.
            const int concepto = d.IncidenciaNumero != 0 && a.septimoIncidencia ? a.septimoIncidencia(d.IncidenciaNumero) : 0;
            if (concepto >= 1) agrega(d, concepto, f, e.ccto, e.depto, true, d.Turno);
            break;
        }
        default: break; // vacations pay their own sevenths
        }
    }
    return r;
}

// Moves hasta one day at a time and counts the days that are neither rest nor holiday; an unset
// function excludes nothing. Three days from a Friday with weekends off count Friday, Monday and
// Tuesday, so hasta ends on the Tuesday. tope keeps the loop finite when every day is excluded.
void DiasExtras(const QDate& desde, int dias, QDate& hasta, const std::function<bool(const QDate&)>& descanso,
                const std::function<bool(const QDate&)>& festivo)
{
    int contados = 0;
    hasta = desde.addDays(-1);
    const QDate tope = desde.addDays(qint64(dias) * 7 + 7);
    while (contados < dias && hasta < tope) {
        hasta = hasta.addDays(1);
        if (!(descanso && descanso(hasta)) && !(festivo && festivo(hasta))) ++contados;
    }
}

} // namespace kv::payroll
