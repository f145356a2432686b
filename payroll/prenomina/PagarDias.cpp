/*
 * Turns the calculated days of one employee into payroll concept rows. AjustesPagarDias::leer
 * gathers the settings beforehand, and PagarDias then passes over the same days in eight sections,
 * each adding its rows to the shared ConceptosPrenomina. The sections are not fully independent:
 * holidays can be left to the rest-day section, and the absence section rewrites the day type and
 * absence mark in the caller's days. AjustaDiasPagados and CuentaFaltas work afterwards on a plain
 * list of concept rows, not on days.
 */
#include "payroll/prenomina/PagarDias.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "personnel/EmpresasNomina.h"
#include "payroll/prenomina/RangosPrenomina.h"
#include "payroll/reglas/ReglasPrenomina.h"

#include <cmath>

namespace kv::payroll {

namespace pagardias {
// The setting is converted through a double and cut toward zero, so decimals are lost; amounts
// such as the meal cost must not be read with it.
int entero(const char* id) { return int(RutinasAsistencia::dval(ConfigEmpresa().VALOR(QString::fromLatin1(id)))); }
QString texto(const char* id) { return ConfigEmpresa().VALOR(QString::fromLatin1(id)).trimmed(); }
// Exactly 1 switches an option on; 2 or any other number leaves it off.
bool uno(const char* id) { return entero(id) == 1; }
constexpr int kEdicionHorasFijas = 12;
} // namespace pagardias

QString nombreNominasEmpresa(const QString& clave)
{
    // The key is matched by content and in either case, so a key with a company number around
    // EMPNOMIF is still recognised as the absence list.
    const bool faltas = clave.toUpper().contains(QLatin1String("EMPNOMIF"));
    return clave + QStringLiteral(" (nóminas a las que se aplican los conceptos de ")
           + (faltas ? QStringLiteral("faltas") : QStringLiteral("días laborados")) + QStringLiteral(" de la empresa de nómina)");
}

// Nearly all values come from the company settings; the last two come from register rows whose
// keys carry the payroll company's number, so the result holds for that one company.
AjustesPagarDias AjustesPagarDias::leer(int empresaNomina)
{
    using namespace pagardias;
    AjustesPagarDias a;
    a.icPrimaDom = entero("ICPRIMADOM");
    a.primaEnHoras = uno("PRIMADOHRS");
    a.primaNoEnDescanso = uno("PRIMANODOM");
    a.icDesLab = entero("ICDESLAB");
    a.icDomLab = entero("ICDOM_LAB");
    a.descansoAutoriza = uno("DES_AUTORIZA");
    a.festivoAutoriza = uno("FES_AUTORIZA");
    a.fraccionDia = texto("DES_CFG").toUpper() == QLatin1String("D");
    // Unlike the options read with uno, any value other than 0 turns this on.
    a.enHoras = entero("DES_UNIHRS") != 0;
    a.minimoMinutos = entero("IPSUMARHE");
    a.icFestLab = entero("ICFEST_LAB");
    a.icFestPag = entero("ICFEST_PAG");
    a.festivoPagadoSiempre = uno("DES_FEST2");
    a.sinDobleEnDescanso = uno("ID_DIASX2");
    a.icDiasLab = entero("ICDIASLAB");
    a.minutosDiaEntero = entero("MIN_DES");
    a.icDiasAsistencia = entero("IC_DASIST");
    a.icFaltas = entero("ICFALTAS");
    a.icHExtras = entero("ICHEXTRAS");
    a.icHExtrasFijas = entero("ICHEXTRASF");
    a.hePorTurno1 = entero("HEXTRASPT1");
    a.hePorTurno2 = entero("HEXTRASPT2");
    a.filtroTurno1 = texto("HEFILTROT1");
    a.filtroTurno2 = texto("HEFILTROT2");
    a.hePorDia1 = entero("HEXTRASPD1");
    a.hePorDia2 = entero("HEXTRASPD2");
    a.filtroDia1 = texto("HEFILTROD1");
    a.filtroDia2 = texto("HEFILTROD2");
    a.prioridadTurno = uno("HEPRIORI1");
    a.icComedor = entero("ICCOMEDOR");
    a.icComedorAd = entero("ICCOMEDORAD");
    a.costoComida = RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("ICCOSTOCOM")));
    a.edicion = Insta::swEmpresa;
    a.diasCompletos = texto("DIAS_CFG").toUpper() == QLatin1String("C");
    namespace EN = kv::personnel::EmpresasNomina;
    a.conceptoEmpresa = int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(EN::claveRegistro(empresaNomina, QStringLiteral("EMPCONCS")))));
    a.nominasEmpresa = RutinasAsistencia::RegisterGet(EN::claveRegistro(empresaNomina, QStringLiteral("EMPNOMIS"))).trimmed();
    return a;
}

// Picks the overtime concept by shift, by weekday or, failing both, the base. When both filters of
// a pair match, the second wins. With shift priority on, the day filters are not consulted at all.
// With base 5, shift concept 30 and day concept 40 all applying, the result is 40 without priority
// and 30 with it.
int ConceptoHorasExtras(const AjustesPagarDias& a, int base, int turno, const QDate& fecha)
{
    int cT = 0, cD = 0;
    if (a.hePorTurno1 + a.hePorTurno2 > 0) {
        if (BuscarOcurrencia(turno, a.filtroTurno1)) cT = a.hePorTurno1;
        if (BuscarOcurrencia(turno, a.filtroTurno2)) cT = a.hePorTurno2;
    }
    if (a.hePorDia1 + a.hePorDia2 > 0 && !a.prioridadTurno) {
        const int dow = RutinasAsistencia::DiaSemana(fecha);
        if (BuscarOcurrencia(dow, a.filtroDia1)) cD = a.hePorDia1;
        if (BuscarOcurrencia(dow, a.filtroDia2)) cD = a.hePorDia2;
    }
    if (cT > 0 && cD > 0) return a.prioridadTurno ? cT : cD;
    if (cT >= 1) return cT;
    if (cD >= 1) return cD;
    return base;
}

// Adds up the normal hours of the day's breakdown, not its overtime. PagarDias takes a sum of 0 to
// mean that the day is not split between cost centres.
double getHorasDesglose(const DiaPrenomina& d)
{
    double h = 0;
    for (const DesgloseDia& s : d.Desglose) h += s.HorasNormales;
    return h;
}

void PagarDias(const AjustesPagarDias& a, const EmpleadoPago& e, const OpcionesPrenomina& o, const RedondeoPrenomina& r,
               std::vector<DiaPrenomina>& dias, ConceptosPrenomina& c, AvisosPrenomina& avisos, const HorasDeTurno& horasTurno)
{
    // Rounding mode 0 returns the hours untouched.
    const auto redondea = [&](double h) { return r.modo > 0 ? Redondea(h, r.modo, r.limite1, r.limite2, a.edicion) : h; };
    // Common path for dated rows: u is the units and s the accompanying figure, usually hours. The
    // cost centre and department are passed in because breakdown slices carry their own; enLugar
    // uses those of the day.
    const auto agrega = [&](const DiaPrenomina& d, int concepto, double u, double s, bool acumular, int ccto, int depto,
                            double importe = 0, bool faltaRetardo = false, const QString& comentario2 = QString()) {
        c.AgregaConcepto(concepto, u, importe, QString(), s, ccto, depto, d.Fecha, acumular, false, faltaRetardo, e.puesto, d.Turno,
                         QString(), comentario2, QString());
    };
    const auto enLugar = [&](const DiaPrenomina& d, int concepto, double u, double s, bool acumular) {
        agrega(d, concepto, u, s, acumular, d.CentroCosto, d.Departamento);
    };
    const bool e5 = a.edicion == Insta::kEdicion5;
    // Gives 0 for shift 0 or when no lookup function was supplied, so callers need no check of
    // their own.
    const auto horasDe = [&](int turno, const QDate& f) { return turno > 0 && horasTurno ? horasTurno(turno, RutinasAsistencia::DiaSemana(f)) : 0.0; };
    // Edition 5's authorised-hours cap and dropped minutes of worked rest days.
    const auto topeE5 = [&](const DiaPrenomina& d, double u) {
        // The cap comes before the minutes are dropped. Without free overtime, 9.25 hours with 8
        // authorised become 8, and with none authorised become 0.
        if (!e.extrasSinAutorizacion) u = d.HorasExtrasAutorizadas > 0 ? std::min(u, d.HorasExtrasAutorizadas) : 0;
        if (e.claseTipo1) {
            // Fewer than 20 minutes past the hour are dropped: 8.25 hours has 15 and becomes 8,
            // while 8.5 has 30 and stays.
            const long m = std::lround(u * 60) % 60;
            if (m < 20) u -= m / 60.0;
        }
        return d.SinPago ? 0 : u;
    };

    // 1. Sunday premium.
    if (a.icPrimaDom > 0)
        for (const DiaPrenomina& d : dias)
            if (d.EsDomingo && d.HorasTrabajadas > 0 && !(a.primaNoEnDescanso && d.EsDescanso))
                enLugar(d, a.icPrimaDom, a.primaEnHoras ? d.HorasTrabajadas : 1, 0, true);

    // 2. Worked rest days. Every day starts from 0: a day without shift hours pays nothing.
    if (a.icDesLab > 0) {
        for (const DiaPrenomina& d : dias) {
            // This test also guarantees worked hours above 0, which the division by
            // HorasTrabajadas further down relies on.
            if (!(d.HorasTrabajadas > 0 && d.EsDescanso) || (a.descansoAutoriza && !d.DescansoMarcado)) continue;
            const int concepto = a.icDomLab > 0 && d.EsDomingo ? a.icDomLab : a.icDesLab;
            double u = 0, s = 0;
            if (a.fraccionDia) {
                if (d.HorasTurno > 0) {
                    double h = d.HorasTrabajadas;
                    // Rest-day overtime is compared in whole minutes and counts in full once it
                    // reaches the minimum. With a minimum of 30, 0.4 hours (24 minutes) adds
                    // nothing and 0.5 hours adds all 30 minutes.
                    const long m = std::lround(d.HorasExtrasDescanso * 60);
                    if (m > 0 && m >= a.minimoMinutos) h += d.HorasExtrasDescanso;
                    // One unit of leave is worth 8 hours here whatever the shift length: 6 hours
                    // worked with half a unit leave 2. The floor of 0 prevents negative pay.
                    h = std::max(0.0, h - d.UnidadesPermiso * 8);
                    if (!a.enHoras) {
                        // Paid in days of the shift's own length: 12 hours on an 8-hour shift give
                        // 1.5.
                        u = h / d.HorasTurno;
                    } else if (!e5) {
                        u = h;
                    } else {
                        // Edition 5 does not use h. It adds the gap between scheduled and shift
                        // hours to the hours worked, so 8 worked with 9 scheduled on an 8-hour
                        // shift give 9 before the cap. The gap is negative when less was scheduled
                        // than the shift holds.
                        const double dif = d.HorasProgramadas > 0 ? d.HorasProgramadas - d.HorasTurno : 0;
                        u = topeE5(d, dif + d.HorasTrabajadas - d.HorasTurno * d.UnidadesPermiso);
                    }
                    s = u;
                }
            } else {
                const double h = std::max(0.0, d.HorasTrabajadas - d.UnidadesPermiso * 8);
                if (!a.enHoras) {
                    // The units are the share of the worked hours not covered by leave, not a
                    // share of the shift: 10 hours with half a unit of leave give 6 / 10 = 0.6.
                    // The shift hours serve just as a condition.
                    u = d.HorasTurno > 0 ? h / d.HorasTrabajadas : 0;
                    s = h;
                } else {
                    u = redondea(h);
                }
            }
            enLugar(d, concepto, u, s, false);
        }
    }

    // 3. Holidays.
    if (a.icDesLab > 0 || a.icFestLab > 0) {
        // Positions that keep the configured holiday concept in edition 729; the others are moved
        // to concept 287 below.
        static const QList<int> puestos729 {50, 54, 58, 59, 60, 63, 64, 109, 110, 112, 116, 128, 129, 131};
        for (const DiaPrenomina& d : dias) {
            if (!d.EsFestivo) continue;
            if (d.HorasTrabajadas > 0) {
                // With this setting a worked holiday that falls on a rest day is left to section
                // 2, so the same hours are not paid under both headings.
                if (a.sinDobleEnDescanso && d.EsDescanso) continue;
                double u = 0, s = 0;
                if (a.fraccionDia) {
                    if (d.HorasTurno > 0) {
                        double h = d.HorasTrabajadas + d.HorasExtrasDescanso;
                        // The extra minutes are the rest-day overtime plus the hours beyond 8. If
                        // together they do not exceed the minimum they are taken off again: 8.25
                        // hours with a minimum of 30 has 15 extra minutes and becomes 8, while 9
                        // hours keeps its 60.
                        long m = std::lround(d.HorasExtrasDescanso * 60);
                        if (d.HorasTrabajadas > 8) m += std::lround((d.HorasTrabajadas - 8) * 60);
                        if (m > 0 && a.minimoMinutos >= m) h -= m / 60.0;
                        if (!a.enHoras) {
                            h -= d.UnidadesPermiso * 8;
                            // Holiday days are measured against a fixed 8 hours, not the shift's
                            // length; HorasTurno above 0 is just the entry condition.
                            u = h / 8;
                            s = h;
                            // Edition 729 pays at least one day: 4 hours give 0.5, which is raised
                            // to 1.
                            if (a.edicion == 729) u = u < 1 ? 1 : RutinasAsistencia::FNredo0(u);
                        } else {
                            u = e5 ? topeE5(d, h) : h;
                            s = u;
                        }
                    }
                } else {
                    const double h = std::max(0.0, d.HorasTrabajadas - d.UnidadesPermiso * 8);
                    if (!a.enHoras) {
                        u = h / d.HorasTrabajadas;
                        s = h;
                    } else {
                        u = h;
                    }
                }
                // The section runs when either concept is set, so the fallback leaves a usable
                // number here.
                int concepto = a.icFestLab > 0 ? a.icFestLab : a.icDesLab;
                if (a.edicion == 729 && !puestos729.contains(e.puesto)) concepto = 287;
                // When holidays need authorisation, an unmarked one adds nothing here, and the
                // extra paid-holiday unit is not added even for a marked one.
                if (a.festivoAutoriza) {
                    if (d.FestivoMarcado) enLugar(d, concepto, u, s, false);
                } else {
                    enLugar(d, concepto, u, s, false);
                    if (a.festivoPagadoSiempre && a.icFestPag >= 1) enLugar(d, a.icFestPag, 1, s, false);
                }
            } else if (d.EsDescanso && a.festivoPagadoSiempre && a.icFestPag >= 1) {
                // A holiday on a rest day that was not worked. Unworked holidays on other days are
                // handled in section 4, which skips rest days.
                enLugar(d, a.icFestPag, 1, 0, false);
            }
        }
    }

    // 4. Days worked.
    const auto filaAsistencia = [&](const DiaPrenomina& d) {
        // The attendance row carries no date, cost centre or department, unlike the rows added
        // through agrega.
        if (a.icDiasAsistencia > 0)
            c.AgregaConcepto(a.icDiasAsistencia, 1, 0, QString(), 0, 0, 0, QDate(), false, false, false, e.puesto, d.Turno, QString(),
                             QString(), QString());
    };
    if (a.icDiasLab >= 1) {
        for (const DiaPrenomina& d : dias) {
            // A holiday without work counts as a day when it has no other day type and the
            // employee is active. Rest days are excluded because section 2 deals with them.
            const bool cuenta = d.HorasTrabajadas > 0 || (d.EsFestivo && d.TipoDia == kDiaNinguno && d.Estatus == QLatin1String("A"));
            if (!cuenta || d.EsDescanso) continue;
            int concepto = a.icDomLab > 0 && d.EsDomingo ? a.icDomLab : a.icDiasLab;
            // The holiday concept is chosen after the Sunday one and so replaces it. Outside
            // edition 5 this happens just for holidays without worked hours, as section 3 pays the
            // worked ones.
            if (d.EsFestivo && a.icFestPag >= 1 && (d.HorasTrabajadas == 0 || e5)) concepto = a.icFestPag;
            const double desglose = getHorasDesglose(d);
            // Stays 0 when the day is not granted whole and has no shift hours to divide by.
            // Otherwise lateness below the limit still earns a full day; with a limit of 30,
            // arriving 40 minutes late and working 7 of 8 hours gives 0.875 and a kind 9 warning.
            double frac = 0;
            if (desglose == 0 && ((a.diasCompletos && !d.TurnoOpcionE) || d.EsFestivo)) frac = 1;
            else if (d.HorasTurno > 0) frac = d.MinutosTarde < a.minutosDiaEntero || d.EsFestivo ? 1 : d.HorasTrabajadas / d.HorasTurno;
            if (frac < 1)
                avisos.agregaAviso(9, QString::number(RutinasAsistencia::FNredo2(frac)) + QStringLiteral(" Días laborados"), d.Fecha);
            // Leave is deducted from ordinary days but not from holidays: a full day with half a
            // unit of leave pays 0.5.
            const double u = d.EsFestivo ? frac : frac - d.UnidadesPermiso;
            double s = 0;
            if (a.edicion == 33) {
                s = u * 9.6;
            } else if (a.edicion == 812) {
                s = 1;
            } else {
                // Scheduled time beyond the shift is added to the hours worked, and leave is
                // deducted at the shift's length. Edition 5 applies the difference even when the
                // schedule is shorter than the shift.
                const double extra = d.HorasProgramadas > d.HorasTurno || (e5 && d.HorasProgramadas > 0) ? d.HorasProgramadas - d.HorasTurno : 0;
                s = extra + d.HorasTrabajadas - d.HorasTurno * d.UnidadesPermiso;
            }
            // Edition 5 converts the hours to the employee's payroll shift when another was
            // worked: 8 of 10 scheduled hours, with a payroll shift of 8 on that weekday, become
            // 6.4.
            if (e5 && e.nturnoNomi >= 1 && e.nturnoNomi <= 3 && e.horasTurnoNomi && d.Turno != e.nturnoNomi)
                s = d.HorasProgramadas > 0 ? s / d.HorasProgramadas * horasDe(e.nturnoNomi, d.Fecha) : 0;
            // A split day is represented by its slices alone, except in edition 15, which gets the
            // whole-day row as well.
            if (desglose == 0 || a.edicion == Insta::kEdicion15) enLugar(d, concepto, u, s, true);
            // What is left of the day's units goes to the last slice, so the slices add up to u.
            // For u = 1 on an 8-hour shift, slices of 4 and 2 hours give 0.5 and 0.25 + 0.25 =
            // 0.5.
            double resto = u;
            for (size_t k = 0; k < d.Desglose.size(); ++k) {
                const DesgloseDia& sl = d.Desglose[k];
                if (sl.HorasNormales <= 0) continue;
                double parte = d.HorasTurno > 0 ? RutinasAsistencia::FNredo2(sl.HorasNormales / d.HorasTurno) : 0;
                resto -= parte;
                // A following slice without hours marks the end, so the filled slices must stand
                // together from the front; a gap would hand out the remainder early.
                const bool ultimo = k + 1 >= d.Desglose.size() || d.Desglose[k + 1].HorasNormales <= 0;
                if (ultimo && a.edicion != Insta::kEdicion15) parte += resto;
                agrega(d, concepto, parte, sl.HorasNormales, false, sl.CentroCosto1, sl.Departamento1);
            }
            filaAsistencia(d);
        }
    }

    // 5. Absences.
    if (a.icFaltas > 0 || a.edicion == Insta::kEdicion31) {
        // The days are taken by non-const reference because assumed attendance is written back to
        // them.
        for (DiaPrenomina& d : dias) {
            if (!d.FaltaMarcada || d.DiaPermiso || d.Incapacidad || d.Estatus != QLatin1String("A")) continue;
            // A day after the closing date cannot be judged yet, so it is paid as worked instead
            // of being charged as an absence. Employees flagged noValidado get the same treatment
            // on all their marked days, but their absence mark is kept.
            const bool despuesDelFin = o.fechaFinal.isValid() && !Sql::isZeroDate(o.fechaFinal) && d.Fecha > o.fechaFinal;
            if (despuesDelFin || e.noValidado) {
                if (despuesDelFin) d.FaltaMarcada = false;
                int concepto = a.icDiasLab;
                // The payroll company's own concept replaces the general one when the employee's
                // payroll is in its list.
                if (a.conceptoEmpresa > 0 && Sql::ChecarSeleccion(e.nnomi, a.nominasEmpresa))
                    concepto = a.conceptoEmpresa;
                d.TipoDia = kDiaAsistencia;
                // The hours are those of the employee's assigned shift on that weekday, not of the
                // shift recorded in the day.
                enLugar(d, concepto, 1, horasDe(e.nturno, d.Fecha), true);
                filaAsistencia(d);
                continue;
            }
            int concepto = a.icFaltas;
            double u = 1;
            bool porRetardo = false;
            // An absence caused by lateness takes its concept and size from the run's options, so
            // it may be worth 0.5 instead of a whole unit.
            if (d.MarcaFaltaRetardo && o.habilitarFaltasPorRetardo) {
                concepto = o.conceptoFaltas;
                u = o.faltasPorSancion;
                porRetardo = true;
            }
            if (u <= 0) continue;
            // The ignored weekday is matched against the ordinary absence concept, so a lateness
            // penalty with a different concept is still charged on that day.
            if (concepto == a.icFaltas && o.ignorarFaltaEnDia && RutinasAsistencia::DiaSemana(d.Fecha) == o.diaIgnorarFalta) continue;
            agrega(d, concepto, u, 0, true, d.CentroCosto, d.Departamento, 0, porRetardo);
        }
    }

    // 6. Overtime.
    if (a.icHExtras > 0) {
        // The base is the fallback: a shift or weekday concept found by ConceptoHorasExtras
        // replaces it, even this edition's 27.
        const int base = a.edicion == Insta::kEdicion2 && e.claseTipo1 ? 27 : a.icHExtras;
        for (const DiaPrenomina& d : dias) {
            if (!(d.HorasExtras > 0 && (d.Estatus == QLatin1String("A") || o.horasExtrasEnBaja))) continue;
            // Cost centre and department switch to production together, decided by the cost centre
            // alone, so the pair is never mixed.
            const int ccto = d.CentroCostoProduccion > 0 ? d.CentroCostoProduccion : d.CentroCosto;
            const int depto = d.CentroCostoProduccion > 0 ? d.DepartamentoProduccion : d.Departamento;
            const int concepto = ConceptoHorasExtras(a, base, d.Turno, d.Fecha);
            const double horas = redondea(d.HorasExtras);
            // The first slice tells whether the overtime is split, so Desglose must hold at least
            // one element. Edition 15 receives the total in addition to the slices.
            if (d.Desglose[0].HorasExtrasDesglose <= 0 || a.edicion == Insta::kEdicion15)
                agrega(d, concepto, horas, 0, false, ccto, depto, 0, false, d.MotivoHorasExtras);
            for (const DesgloseDia& sl : d.Desglose) {
                // The first slice without overtime ends the list. Slices are passed on unrounded,
                // unlike the total.
                if (sl.HorasExtrasDesglose <= 0) break;
                agrega(d, concepto, sl.HorasExtrasDesglose, 0, false, sl.CentroCosto2, sl.Departamento2);
            }
        }
    }

    // 7. Canteen.
    if (a.icComedor > 0) {
        for (const DiaPrenomina& d : dias) {
            if (d.Estatus != QLatin1String("A") || d.Consumos + d.ConsumosAdicionales < 1) continue;
            // The units are the number of meals and the amount is that number times the cost: 3
            // meals at 12.5 give 37.5. Additional meals use the same cost but need their own
            // concept to be charged.
            if (d.Consumos > 0) agrega(d, a.icComedor, d.Consumos, 0, true, d.CentroCosto, d.Departamento, d.Consumos * a.costoComida);
            if (a.icComedorAd >= 1 && d.ConsumosAdicionales > 0)
                agrega(d, a.icComedorAd, d.ConsumosAdicionales, 0, true, d.CentroCosto, d.Departamento,
                       d.ConsumosAdicionales * a.costoComida);
        }
    }

    // 8. Fixed overtime of the shifts 2 to 4, paid per week.
    if (a.edicion != pagardias::kEdicionHorasFijas || a.icHExtrasFijas <= 0 || dias.empty()) return;
    // Runs of four or five whole weeks are worked out by HorasFijasQuincenales; the weekly count
    // below accepts at most 7 days.
    const size_t n = dias.size();
    if (n == 28 || n == 35) {
        HorasFijasQuincenales(dias, a.icHExtrasFijas, e.puesto, c);
        return;
    }
    // Holds the last shift other than 0, which must end up between 2 and 4 and is recorded on the
    // row. If the first day has no shift, the next one found takes its place.
    int semana = dias.front().Turno;
    double medios = 0, enteros = 0, vacaciones = 0;
    int faltas = 0, descansos = 0;
    bool marcada = false;
    for (const DiaPrenomina& d : dias) {
        if (d.Turno != 0 && d.Turno != semana) {
            if (semana != 0 && d.Turno < 2) return;
            semana = d.Turno;
        }
        switch (d.Turno) {
        // Days without a shift are sorted into rest, vacation (worth half a unit) or absence; rest
        // is tested first.
        case 0:
            if (d.EsDescanso) ++descansos;
            else if (d.TipoDia == kDiaVacacion) vacaciones += 0.5;
            else ++faltas;
            break;
        // A single day on shift 1 cancels the fixed overtime of the whole week.
        case 1: return;
        case 2: medios += 0.5; break;
        case 3: enteros += 1; break;
        case 4:
            medios += 0.5;
            marcada = true;
            break;
        default: break;
        }
    }
    // One absence or one rest day is tolerated, but not one of each.
    if (faltas > 1 || descansos > 1 || (faltas == 1 && descansos == 1) || n > 7 || semana < 2 || semana > 4) return;
    const DiaPrenomina& primero = dias.front();
    // Five days on shift 2, one vacation day and one rest day give 2.5 + 0.5 = 3. Once shift 4
    // appears, vacation days stop counting: the same week on shift 4 gives 2.5.
    c.AgregaConcepto(a.icHExtrasFijas, medios + enteros + (marcada ? 0 : vacaciones), 0, QString(), 0, primero.CentroCosto,
                     primero.Departamento, primero.Fecha, true, false, false, e.puesto, semana, QString(), QString(), QString());
}

// Sets concept 1 to the days left after the other concepts are deducted: 15 days to pay, less 2
// units marked R and 3 of vacation, leave 10. If the list has no concept 1 row, none is created.
void AjustaDiasPagados(int diasPagar, int conceptoVacaciones, const std::function<QString(int)>& icdias,
                       const std::function<QString(int)>& icvaca, std::vector<ConceptoPrenomina>& filas)
{
    double resto = diasPagar;
    for (const ConceptoPrenomina& f : filas) {
        // A catalogue mark is one letter in either case, blanks around it.
        const bool restaDias = icdias && RutinasAsistencia::Letra(icdias(f.Concepto)) == 'R';
        const QString vaca = icvaca ? icvaca(f.Concepto) : QString();
        const bool vacaAplica = QStringView(vaca).trimmed().isEmpty() || RutinasAsistencia::Letra(vaca) == 'I';
        // A row that meets both conditions is still subtracted once.
        if ((restaDias && vacaAplica) || (conceptoVacaciones > 0 && f.Concepto == conceptoVacaciones))
            resto -= f.Unidades;
    }
    // Going backwards keeps the remaining indexes valid when a row is erased. Concept 1 is removed
    // altogether when nothing is left to pay.
    for (size_t k = filas.size(); k-- > 0;) {
        if (filas[k].Concepto != 1) continue;
        if (resto <= 0) filas.erase(filas.begin() + long(k));
        else filas[k].Unidades = resto;
    }
}

// Adds the units of the current and earlier absence concepts; a concept number of 0 matches
// nothing, and equal numbers are not counted twice. The cut to whole absences comes after the sum,
// so three halves make 1.5 and return 1.
int CuentaFaltas(const std::vector<ConceptoPrenomina>& filas, int icFaltas, int faltasAnteriores)
{
    double faltas = 0;
    for (const ConceptoPrenomina& f : filas)
        if ((icFaltas > 0 && f.Concepto == icFaltas) || (faltasAnteriores > 0 && f.Concepto == faltasAnteriores)) faltas += f.Unidades;
    return int(faltas);
}

} // namespace kv::payroll
