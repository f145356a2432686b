/*
 * Settles how much of a day's overtime is recorded and paid, in one pass over the day record. The
 * evaluator's hours are trimmed or replaced by the captured ones, then limited by a cap or by the
 * authorisation. Order matters: the long-overtime warning sees the untouched hours, the
 * unauthorised one sees the hours and authorisation left by the steps before it.
 */
#include "payroll/prenomina/HorasExtrasPrenomina.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"

#include <cmath>

namespace kv::payroll {

AjustesHorasExtras AjustesHorasExtras::leer()
{
    const tConfigEmpresa& c = ConfigEmpresa();
    AjustesHorasExtras a;
    a.horasCapturadas = c.HEX_HCAP == 1;
    a.topeAutomatico = RutinasAsistencia::dval(c.VALOR(QStringLiteral("IPHEAUT"))) != 0;
    a.minimoMinutos = c.IPSUMARHE;
    a.descansoAPagar = c.DES_CFG.trimmed().toUpper() == QLatin1String("H");
    a.traven = Insta::CIANOM.left(6).toUpper() == QLatin1String("TRAVEN");
    a.edicion5 = Insta::swEmpresa == Insta::kEdicion5;
    return a;
}

void EvaluaHorasExtras(const AjustesHorasExtras& a, const DatosHorasExtras& e, DiaPrenomina& d, const AvisoDia& aviso)
{
    const bool libre = d.EsDescanso || d.EsFestivo;
    double ot = e.calculadas;
    d.HorasExtrasCalculadas = ot;
    const auto texto = [](double h) { return RutinasAsistencia::FMTNUM(RutinasAsistencia::FNredo2(h), 2); };
    if (ot > 6 && !a.horasCapturadas && a.avisoMasDe6 && aviso) aviso(5, texto(ot) + QStringLiteral("horas extras"));

    double aut = e.autorizadas;
    d.MotivoHorasExtras = e.motivo;
    // On a working weekday an early entry voids an authorisation below the company minimum: with a
    // minimum of 30, 0.25 hours (15 minutes) becomes 0 while 0.5 stays.
    if (!a.traven && e.minutosEntradaAnticipada > 0 && e.diaSemana <= 5 && !d.EsFestivo && a.minimoMinutos > aut * 60) aut = 0;

    if (a.edicion5 && e.claseTipo1) {
        double m = ot * 60;
        const int anticipada = d.EsFestivo ? 0 : e.minutosEntradaAnticipada;
        if (anticipada != 0 && anticipada != m) m -= anticipada;
        // Only the minutes beyond full hours count: 2.25 hours without early entry are 135
        // minutes, leaving 15, so ot drops to 2; 2.5 hours leave 30 and stay whole.
        m = std::fmod(std::round(m), 60.0);
        if (m < 20) ot -= m / 60.0;
    }

    d.HorasExtrasAutorizadas = aut;
    if (a.horasCapturadas) {
        ot = aut;
        d.HorasExtras = aut;
    }
    // Authorised hours replace the shift's cap, even when they are higher; a cap of 0 sets no
    // limit.
    const double tope = aut > 0 ? aut : e.tope;

    if (ot > 0) {
        if (a.topeAutomatico) {
            if (tope > 0) ot = std::min(ot, tope);
            if (a.minimoMinutos > ot * 60) ot = 0;
            if (libre) {
                d.HorasExtrasDescanso = ot;
                if (a.descansoAPagar) d.HorasExtras = ot;
            } else {
                d.HorasExtras = ot;
            }
        } else {
            if (libre) d.HorasExtrasDescanso = ot;
            if (!libre || a.descansoAPagar) {
                // With 3 hours computed and 2 authorised, 2 are paid, or 3 for an employee on the
                // filter.
                if (aut > 0) d.HorasExtras = ot > aut && !e.ignoraAutorizacion ? aut : ot;
                else if (e.ignoraAutorizacion) d.HorasExtras = ot;
            }
        }
    }
    if (!a.topeAutomatico && d.Estatus == QLatin1String("A") && d.HorasTrabajadas > 0 && ot > 0 && aut == 0 && !libre &&
        a.avisoNoAutorizadas && aviso)
        aviso(14, texto(ot) + QStringLiteral(" Horas extras "));
}

} // namespace kv::payroll
