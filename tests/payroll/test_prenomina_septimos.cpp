// Seventh days: the day factor, absences and the floating rest day for validated and
// non-validated employees, absences after the typed end, incapacity sevenths, and the share of
// the breakdown slots reduced once.
#include "payroll/prenomina/Septimos.h"

#include <gtest/gtest.h>

namespace prenomina_septimos {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

std::vector<DiaPrenomina> periodo(int n, bool asistidos)
{
    std::vector<DiaPrenomina> dias(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        DiaPrenomina& d = dias[size_t(i)];
        d.Fecha = kLunes.addDays(i);
        d.Estatus = QStringLiteral("A");
        d.EsDomingo = d.Fecha.dayOfWeek() == 7;
        d.HorasTurno = 8;
        if (asistidos) {
            d.TipoDia = kDiaAsistencia;
            d.HorasTrabajadas = 8;
        }
    }
    return dias;
}

AjustesSeptimos ajustes()
{
    AjustesSeptimos a;
    a.diasSep = 10;
    a.faltasSep = 11;
    a.icDiasLab = 12;
    a.incapacidades = true;
    a.incEnfermedad3 = 13;
    a.incEnfermedad4 = 14;
    return a;
}

struct Resultado {
    ConceptosPrenomina conceptos {[] {
        AjustesConceptos a;
        a.reportaPorDia = [](int) { return true; };
        return a;
    }()};
    AvisosPrenomina avisos;
    QString filas() const
    {
        QStringList l;
        for (const auto& f : conceptos.filas()) l << QStringLiteral("%1:%2").arg(f.Concepto).arg(f.Unidades, 0, 'g', 4);
        return l.join(QLatin1Char(' '));
    }
};

TEST(PrenominaSeptimos, FactorDelDia)
{
    const struct {
        int dias, laborables;
        int filas;
    } casos[] = {{7, 7, 7}, {14, 12, 14}};
    for (const auto& k : casos) {
        auto dias = periodo(k.dias, true);
        EmpleadoSeptimos e;
        e.diasLaborables = k.laborables;
        Resultado r;
        CalcularSeptimos(ajustes(), e, OpcionesPrenomina {}, false, dias, r.conceptos, r.avisos);
        ASSERT_EQ(r.conceptos.NumConceptos(), k.filas) << k.dias;
        EXPECT_NEAR(r.conceptos.filas().front().Unidades, 1.0 / 6.0, 1e-12) << k.dias;
        EXPECT_EQ(r.conceptos.filas().front().Concepto, 10);
    }
    // Without working days nothing is paid.
    auto dias = periodo(7, true);
    EmpleadoSeptimos e;
    Resultado r;
    CalcularSeptimos(ajustes(), e, OpcionesPrenomina {}, false, dias, r.conceptos, r.avisos);
    EXPECT_EQ(r.conceptos.NumConceptos(), 0);
}

TEST(PrenominaSeptimos, DescansoFlotanteYFaltas)
{
    for (bool noValidado : {false, true}) {
        auto dias = periodo(7, true);
        for (int i : {1, 2}) dias[size_t(i)].TipoDia = kDiaNinguno, dias[size_t(i)].HorasTrabajadas = 0;
        EmpleadoSeptimos e;
        e.diasLaborables = 6;
        e.descansoFlotante = true;
        e.noValidado = noValidado;
        e.ccto = 5;
        Resultado r;
        CalcularSeptimos(ajustes(), e, OpcionesPrenomina {}, false, dias, r.conceptos, r.avisos);
        EXPECT_TRUE(dias[1].EsDescanso) << noValidado;
        EXPECT_FALSE(dias[1].FaltaMarcada) << noValidado;
        EXPECT_TRUE(dias[2].FaltaMarcada) << noValidado;
        EXPECT_EQ(dias[2].TipoDia, kDiaFalta) << noValidado;
        EXPECT_EQ(dias[2].TipoDia2, noValidado ? kDiaAsistencia : 0) << "a non-validated absence is also marked attended";
        EXPECT_EQ(dias[2].CentroCosto, 5);
        // Five attended days and the absence's seventh: FALTAS_SEP, or DIAS_SEP when not validated.
        const QString sexto = QStringLiteral("0.1667");
        EXPECT_EQ(r.filas(), QStringLiteral("10:%1 %2:%1 10:%1 10:%1 10:%1 10:%1").arg(sexto).arg(noValidado ? 10 : 11)) << noValidado;
    }

    // Every working day attended: the first day takes the floating rest.
    auto dias = periodo(7, true);
    EmpleadoSeptimos e;
    e.diasLaborables = 6;
    e.descansoFlotante = true;
    Resultado r;
    CalcularSeptimos(ajustes(), e, OpcionesPrenomina {}, false, dias, r.conceptos, r.avisos);
    EXPECT_TRUE(dias[0].EsDescanso);
    EXPECT_EQ(dias[0].TipoDia, kDiaNinguno);
    EXPECT_EQ(r.conceptos.NumConceptos(), 6);
}

TEST(PrenominaSeptimos, FaltaTrasElFinEIncapacidad)
{
    auto dias = periodo(7, true);
    dias[5].TipoDia = kDiaFalta;
    dias[5].FaltaMarcada = true;
    dias[3].TipoDia = kDiaIncapacidad;
    dias[3].ClaseIncapacidad = 2;
    dias[3].TramoEnfermedad = 2;
    dias[4].HorasTurno = 0; // no shift hours: no seventh from this day
    EmpleadoSeptimos e;
    e.diasLaborables = 6;
    e.ccto = 5;
    OpcionesPrenomina o;
    o.fechaFinal = kLunes.addDays(4);
    Resultado r;
    CalcularSeptimos(ajustes(), e, o, false, dias, r.conceptos, r.avisos);
    EXPECT_EQ(r.filas(), QStringLiteral("10:0.1667 10:0.1667 10:0.1667 14:0.1667 10:0 10:0.1667 10:0.1667"));
    EXPECT_EQ(dias[5].TipoDia, kDiaAsistencia);
    EXPECT_FALSE(dias[5].FaltaMarcada);

    // A fortnightly run pays the days-worked concept instead.
    auto q = periodo(7, true);
    Resultado rq;
    EmpleadoSeptimos eq;
    eq.diasLaborables = 6;
    CalcularSeptimos(ajustes(), eq, OpcionesPrenomina {}, true, q, rq.conceptos, rq.avisos);
    EXPECT_EQ(rq.conceptos.filas().front().Concepto, 12);
}

TEST(PrenominaSeptimos, DesgloseReducidoUnaVez)
{
    auto dias = periodo(7, true);
    dias[0].Desglose[0] = {4, 20, 1};
    dias[0].Desglose[1] = {4, 21, 1};
    EmpleadoSeptimos e;
    e.diasLaborables = 5;
    e.mascaraDescansos = std::vector<bool>(7, false);
    for (int i : {5, 6}) {
        dias[size_t(i)].EsDescanso = true; // rest days with an incapacity count for the ratio
        dias[size_t(i)].TipoDia = kDiaIncapacidad;
        e.mascaraDescansos[size_t(i)] = true;
    }
    e.incapacidadesEnFestivo = 1; // ratio 1/2
    Resultado r;
    const double ratio = CalcularSeptimos(ajustes(), e, OpcionesPrenomina {}, false, dias, r.conceptos, r.avisos);
    EXPECT_EQ(ratio, 0.5);
    // f = 7/5 - 1 = 0.4, halved once to 0.2 and shared by the two slots.
    EXPECT_EQ(r.filas(), QStringLiteral("10:0.1 10:0.1 10:0.2 10:0.2 10:0.2 10:0.2"));
    EXPECT_EQ(r.conceptos.filas()[0].Ccto, 20);
    EXPECT_EQ(r.conceptos.filas()[1].Ccto, 21);
}

// The last day of a span holding a number of working days: rest days (Sundays) and a Wednesday
// holiday skipped; a span that never finds a working day stops after its weeks.
TEST(PrenominaSeptimos, DiasExtras)
{
    const QDate lunes(2026, 3, 2), miercoles(2026, 3, 4);
    const auto domingo = [](const QDate& d) { return d.dayOfWeek() == 7; };
    const auto festivo = [&](const QDate& d) { return d == miercoles; };
    const struct {
        QDate desde;
        int dias;
        QDate hasta;
    } casos[] = {
        {lunes, 0, lunes.addDays(-1)}, {lunes, 1, lunes},         {lunes, 3, lunes.addDays(3)},
        {lunes, 6, lunes.addDays(7)},  {lunes.addDays(-1), 1, lunes},
    };
    for (const auto& k : casos) {
        QDate hasta;
        DiasExtras(k.desde, k.dias, hasta, domingo, festivo);
        EXPECT_EQ(hasta, k.hasta) << k.desde.toString(Qt::ISODate).toStdString() << " " << k.dias;
    }
    QDate hasta;
    DiasExtras(lunes, 2, hasta, [](const QDate&) { return true; }, {});
    EXPECT_EQ(hasta, lunes.addDays(21));
}

} // namespace prenomina_septimos
