// Overtime a pre-payroll day carries into pay: authorisation, cap, minimum, rest days, the
// captured-hours mode, edition 5's dropped minutes and the two warnings.
#include "payroll/prenomina/HorasExtrasPrenomina.h"

#include <gtest/gtest.h>

namespace prenomina_horas_extras {

using kv::payroll::AjustesHorasExtras;
using kv::payroll::DatosHorasExtras;
using kv::payroll::DiaPrenomina;

// Each case runs one day through EvaluaHorasExtras and checks the hours to pay, the rest-day
// hours, the authorisation left afterwards and the warnings.
TEST(PrenominaHorasExtras, Casos)
{
    // Powers of two, so that a case can combine settings: kEd5 | kTope is 9, and each bit is
    // tested separately below.
    enum Ajuste { kNada = 0, kTope = 1, kCapturadas = 2, kDescansoPaga = 4, kEd5 = 8, kTraven = 16 };
    const struct {
        const char* caso;
        int ajustes;
        // In minutes, whereas the overtime figures are in hours: 0.4 hours are 24 minutes, under a
        // minimum of 30, so nothing is paid.
        int minimo;
        bool libre;
        // Without the automatic cap the smaller of calculated and authorised hours is paid: 3
        // against 2 pays 2, and 1.5 against 2 pays 1.5. With the cap, 3 hours against a cap of 1.5
        // pay 1.5, but an authorisation of 2 lifts that to 2.
        double calculadas, autorizadas, tope;
        // Minutes of early entry. With 20 of them and a minimum of 30, an authorisation of 0.25
        // hours, 15 minutes, is reset to 0 and the hour is reported as unauthorised; with kTraven
        // it stays and 0.25 is paid.
        int anticipada;
        bool ignora;
        double pagar, descanso, autorizadasFinal;
        // Each warning reads as its type, a colon and its text; an empty string demands that no
        // warning was raised.
        const char* avisos;
    } casos[] = {
        {"sin autorizar: avisada, no pagada", kNada, 0, false, 2, 0, 0, 0, false, 0, 0, 0, "14:2.00 Horas extras "},
        {"sin autorizar en descanso", kNada, 0, true, 2, 0, 0, 0, false, 0, 2, 0, ""},
        {"sin autorizar en descanso pagado", kDescansoPaga, 0, true, 2, 0, 0, 0, false, 0, 2, 0, ""},
        {"autorizacion ignorada", kNada, 0, false, 2, 0, 0, 0, true, 2, 0, 0, "14:2.00 Horas extras "},
        {"autorizadas 2 de 3", kNada, 0, false, 3, 2, 0, 0, false, 2, 0, 2, ""},
        {"autorizadas 2 de 1.5", kNada, 0, false, 1.5, 2, 0, 0, false, 1.5, 0, 2, ""},
        {"autorizadas 2 de 3, ignorada", kNada, 0, false, 3, 2, 0, 0, true, 3, 0, 2, ""},
        {"tope del turno", kTope, 0, false, 3, 0, 1.5, 0, false, 1.5, 0, 0, ""},
        {"tope por autorizacion", kTope, 0, false, 3, 2, 1.5, 0, false, 2, 0, 2, ""},
        {"bajo el minimo", kTope, 30, false, 0.4, 0, 0, 0, false, 0, 0, 0, ""},
        {"tope en descanso sin pagar", kTope, 0, true, 3, 0, 0, 0, false, 0, 3, 0, ""},
        {"capturadas", kCapturadas, 0, false, 7, 1, 0, 0, false, 1, 0, 1, ""},
        {"mas de 6", kNada, 0, false, 7, 7, 0, 0, false, 7, 0, 7, "5:7.00horas extras"},
        {"entrada anticipada borra autorizacion corta", kNada, 30, false, 1, 0.25, 0, 20, false, 0, 0, 0,
         "14:1.00 Horas extras "},
        {"entrada anticipada: TRAVEN la conserva", kTraven, 30, false, 1, 0.25, 0, 20, false, 0.25, 0, 0.25, ""},
        {"edicion 5: 15 minutos sobrantes", kEd5 | kTope, 0, false, 2.25, 0, 0, 0, false, 2, 0, 0, ""},
        {"edicion 5: media hora se queda", kEd5 | kTope, 0, false, 2.5, 0, 0, 0, false, 2.5, 0, 0, ""},
    };
    for (const auto& c : casos) {
        AjustesHorasExtras a;
        a.topeAutomatico = c.ajustes & kTope;
        a.horasCapturadas = c.ajustes & kCapturadas;
        a.descansoAPagar = c.ajustes & kDescansoPaga;
        a.edicion5 = c.ajustes & kEd5;
        a.traven = c.ajustes & kTraven;
        a.minimoMinutos = c.minimo;
        DatosHorasExtras e;
        e.calculadas = c.calculadas;
        e.autorizadas = c.autorizadas;
        e.tope = c.tope;
        e.minutosEntradaAnticipada = c.anticipada;
        e.ignoraAutorizacion = c.ignora;
        e.claseTipo1 = true;
        e.diaSemana = 3;
        DiaPrenomina d;
        d.Estatus = QStringLiteral("A");
        d.HorasTrabajadas = 8;
        d.EsDescanso = c.libre;
        QStringList avisos;
        kv::payroll::EvaluaHorasExtras(a, e, d, [&](int t, const QString& s) { avisos << QString::number(t) + QLatin1Char(':') + s; });
        EXPECT_DOUBLE_EQ(d.HorasExtras, c.pagar) << c.caso;
        // On a rest day the hours are expected here and not in HorasExtras, whether or not
        // descansoAPagar is set.
        EXPECT_DOUBLE_EQ(d.HorasExtrasDescanso, c.descanso) << c.caso;
        EXPECT_DOUBLE_EQ(d.HorasExtrasAutorizadas, c.autorizadasFinal) << c.caso;
        // The calculated figure must survive unchanged even when the paid hours are capped,
        // rounded down or refused.
        EXPECT_DOUBLE_EQ(d.HorasExtrasCalculadas, c.calculadas) << c.caso;
        EXPECT_EQ(avisos.join(QLatin1Char('|')), QString::fromUtf8(c.avisos)) << c.caso;
    }
}

} // namespace prenomina_horas_extras
