// Paying the days of a period: Sunday premium, worked rest days and holidays, days worked with
// their fraction and breakdown, absences paid as worked, overtime concepts by shift and weekday,
// canteen; a day without shift hours never takes the figures of the day before.
#include "payroll/prenomina/PagarDias.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace prenomina_pagar_dias {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

std::vector<DiaPrenomina> semana()
{
    std::vector<DiaPrenomina> dias(7);
    for (int i = 0; i < 7; ++i) {
        DiaPrenomina& d = dias[size_t(i)];
        d.Fecha = kLunes.addDays(i);
        d.Estatus = QStringLiteral("A");
        d.EsDomingo = i == 6;
        d.Turno = 1;
        d.HorasTurno = 8;
        d.CentroCosto = 3;
        d.Departamento = 4;
    }
    return dias;
}

struct Corrida {
    ConceptosPrenomina conceptos {[] {
        AjustesConceptos a;
        a.reportaPorDia = [](int) { return true; };
        a.conceptoComedor = 40;
        return a;
    }()};
    AvisosPrenomina avisos;
    OpcionesPrenomina opciones;
    EmpleadoPago empleado;

    void paga(const AjustesPagarDias& a, std::vector<DiaPrenomina>& dias)
    {
        PagarDias(a, empleado, opciones, RedondeoPrenomina {}, dias, conceptos, avisos, [](int turno, int) { return turno == 5 ? 7.5 : 8.0; });
    }
    // "concept:units:secondary units@ddMM" of every row.
    QString filas() const
    {
        QStringList l;
        for (const auto& f : conceptos.filas())
            l << QStringLiteral("%1:%2:%3@%4").arg(f.Concepto).arg(f.Unidades, 0, 'g', 6).arg(f.UnidadesSec, 0, 'g', 6).arg(f.Fecha.toString(QStringLiteral("ddMM")));
        return l.join(QLatin1Char(' '));
    }
};

TEST(PrenominaPagarDias, SinConceptosNadaSePaga)
{
    auto dias = semana();
    for (auto& d : dias) d.HorasTrabajadas = 9, d.HorasExtras = 1, d.FaltaMarcada = true, d.Consumos = 1;
    Corrida c;
    c.paga(AjustesPagarDias {}, dias);
    EXPECT_EQ(c.conceptos.NumConceptos(), 0);
}

TEST(PrenominaPagarDias, DomingoYDescansos)
{
    const struct {
        const char* caso;
        bool primaNoEnDescanso, enHoras, autoriza, marcado;
        const char* filas;
    } casos[] = {
        {"prima y descanso laborado", false, false, false, false, "1:1:0@0803 2:1:9@0803"},
        {"prima en horas", false, true, false, false, "1:9:0@0803 2:1:9@0803"},
        {"sin prima en su descanso", true, false, false, false, "2:1:9@0803"},
        {"descanso sin autorizar", false, false, true, false, "1:1:0@0803"},
        {"descanso autorizado", false, false, true, true, "1:1:0@0803 2:1:9@0803"},
    };
    for (const auto& k : casos) {
        auto dias = semana();
        dias[6].EsDescanso = true;
        dias[6].HorasTrabajadas = 9;
        dias[6].DescansoMarcado = k.marcado;
        AjustesPagarDias a;
        a.icPrimaDom = 1;
        a.primaEnHoras = k.enHoras;
        a.primaNoEnDescanso = k.primaNoEnDescanso;
        a.icDesLab = 2;
        a.descansoAutoriza = k.autoriza;
        Corrida c;
        c.paga(a, dias);
        EXPECT_EQ(c.filas(), QString::fromLatin1(k.filas)) << k.caso;
    }
}

TEST(PrenominaPagarDias, DescansoSinHorasDeTurnoEmpiezaEnCero)
{
    auto dias = semana();
    for (int i : {5, 6}) {
        dias[size_t(i)].EsDescanso = true;
        dias[size_t(i)].HorasTrabajadas = 6;
    }
    dias[6].HorasTurno = 0; // no shift hours that day
    AjustesPagarDias a;
    a.icDesLab = 2;
    a.fraccionDia = true;
    Corrida c;
    c.paga(a, dias);
    EXPECT_EQ(c.filas(), QStringLiteral("2:0.75:0.75@0703 2:0:0@0803"));
}

TEST(PrenominaPagarDias, Festivos)
{
    auto dias = semana();
    dias[1].EsFestivo = true; // worked
    dias[1].HorasTrabajadas = 8;
    dias[6].EsFestivo = true; // a rest day, not worked
    dias[6].EsDescanso = true;
    dias[5].EsFestivo = true; // worked on a rest day
    dias[5].EsDescanso = true;
    dias[5].HorasTrabajadas = 8;
    AjustesPagarDias a;
    a.icFestLab = 5;
    a.icFestPag = 6;
    a.festivoPagadoSiempre = true;
    a.sinDobleEnDescanso = true;
    Corrida c;
    c.paga(a, dias);
    EXPECT_EQ(c.filas(), QStringLiteral("5:1:8@0303 6:1:8@0303 6:1:0@0803"));
}

TEST(PrenominaPagarDias, DiasLaborados)
{
    auto dias = semana();
    dias[0].HorasTrabajadas = 8;
    dias[1].HorasTrabajadas = 7; // 30 minutes late
    dias[1].MinutosTarde = 30;
    dias[2].HorasTrabajadas = 8;
    dias[2].UnidadesPermiso = 0.5;
    dias[3].HorasTrabajadas = 8; // three breakdown slots
    dias[3].Desglose[0] = {2, 10, 1};
    dias[3].Desglose[1] = {3, 11, 1};
    dias[3].Desglose[2] = {3, 12, 1};
    dias[4].HorasTrabajadas = 7;  // a day without shift hours
    dias[4].HorasTurno = 0;
    for (int i = 0; i < 7; ++i) dias[size_t(i)].CentroCosto = 20 + i; // one row per day, not merged
    AjustesPagarDias a;
    a.icDiasLab = 7;
    a.minutosDiaEntero = 15;
    Corrida c;
    c.avisos.empleadoActual(15, QStringLiteral("PEREZ"));
    c.paga(a, dias);
    EXPECT_EQ(c.filas(), QStringLiteral("7:1:8@0203 7:0.875:7@0303 7:0.5:4@0403 7:0.25:2@0503 7:0.38:3@0503 7:0.37:3@0503 7:0:7@0603"));
    ASSERT_EQ(c.avisos.avisos().size(), 2u);
    EXPECT_EQ(c.avisos.avisos()[0].Tipo, 9);
    EXPECT_EQ(c.avisos.avisos()[0].Texto.split(QLatin1Char('|')).value(2).trimmed(), QStringLiteral("0.88 Días laborados"));
    EXPECT_EQ(c.avisos.avisos()[1].Texto.split(QLatin1Char('|')).value(3), QStringLiteral("06/03/2026"));
}

TEST(PrenominaPagarDias, Faltas)
{
    auto dias = semana();
    for (int i : {1, 3, 4, 5}) dias[size_t(i)].FaltaMarcada = true;
    dias[3].Incapacidad = true;   // covered: not an absence
    dias[4].MarcaFaltaRetardo = true;
    AjustesPagarDias a;
    a.icFaltas = 8;
    a.icDiasLab = 7;
    Corrida c;
    c.opciones.fechaFinal = kLunes.addDays(4); // Saturday lies after the typed end
    c.opciones.habilitarFaltasPorRetardo = true;
    c.opciones.conceptoFaltas = 9;
    c.opciones.faltasPorSancion = 2;
    c.paga(a, dias);
    EXPECT_EQ(c.filas(), QStringLiteral("8:1:0@0303 9:2:0@0603 7:1:0@0703")) << "no shift of its own: no hours";
    EXPECT_EQ(dias[5].TipoDia, kDiaAsistencia);
    EXPECT_FALSE(dias[5].FaltaMarcada);
    EXPECT_TRUE(c.conceptos.filas()[1].FaltaRetardo);

    // An employee whose punches are not validated: every absence is paid with the shift's hours.
    auto otra = semana();
    otra[2].FaltaMarcada = true;
    Corrida n;
    n.empleado.noValidado = true;
    n.empleado.nturno = 5;
    n.paga(a, otra);
    EXPECT_EQ(n.filas(), QStringLiteral("7:1:7.5@0403"));

    // Absences ignored on one weekday.
    auto sab = semana();
    sab[5].FaltaMarcada = true;
    Corrida s;
    s.opciones.ignorarFaltaEnDia = true;
    s.opciones.diaIgnorarFalta = 6;
    s.paga(a, sab);
    EXPECT_EQ(s.conceptos.NumConceptos(), 0);
}

TEST(PrenominaPagarDias, HorasExtrasPorFiltro)
{
    const struct {
        bool prioridadTurno;
        int concepto;
    } casos[] = {{false, 31}, {true, 21}};
    for (const auto& k : casos) {
        auto dias = semana();
        dias[0].HorasExtras = 2;
        dias[0].MotivoHorasExtras = QStringLiteral("INVENTARIO");
        dias[1].HorasExtras = 1;
        dias[1].Estatus = QStringLiteral("B"); // not paid after leaving
        AjustesPagarDias a;
        a.icHExtras = 20;
        a.hePorTurno1 = 21;
        a.filtroTurno1 = QStringLiteral("1-3");
        a.hePorDia1 = 31;
        a.filtroDia1 = QStringLiteral("1");
        a.prioridadTurno = k.prioridadTurno;
        Corrida c;
        c.paga(a, dias);
        EXPECT_EQ(c.filas(), QStringLiteral("%1:2:0@0203").arg(k.concepto)) << k.prioridadTurno;
    }
}

TEST(PrenominaPagarDias, Comedor)
{
    auto dias = semana();
    dias[0].Consumos = 2;
    dias[0].ConsumosAdicionales = 1;
    dias[1].Consumos = 1;
    dias[2].Consumos = 1;
    dias[2].Estatus = QStringLiteral("B");
    AjustesPagarDias a;
    a.icComedor = 40;
    a.icComedorAd = 41;
    a.costoComida = 12.5;
    Corrida c;
    c.paga(a, dias);
    ASSERT_EQ(c.conceptos.NumConceptos(), 3);
    EXPECT_EQ(c.conceptos.filas()[0].Importe, 25);
    EXPECT_EQ(c.conceptos.filas()[1].Concepto, 41);
    EXPECT_EQ(c.conceptos.filas()[2].Fecha, kLunes.addDays(1)) << "canteen rows of consecutive days are not merged";
}

// Fixed overtime of one edition: a week on shift 2, 3 or 4 pays half and whole days, with at
// most one absence or one rest day.
TEST(PrenominaPagarDias, HorasExtrasFijasPorSemana)
{
    // Shifts Monday to Sunday; 0 = no shift that day ("D" rest, "V" vacation, else absent).
    const struct {
        const char* turnos;
        const char* sinTurno;
        const char* esperado; // concept:units:secondary units@ddMM, or empty
    } casos[] = {
        {"3333330", "      D", "60:6:0@0203"},
        {"2222220", "      D", "60:3:0@0203"},
        {"3333300", "     VD", "60:5.5:0@0203"},     // half a day for the vacation day
        {"4333300", "     VD", "60:4.5:0@0203"},     // a marked week: the vacation counts nothing
        {"3333000", "    VVD", "60:5:0@0203"},
        {"3333300", "     AD", ""},                  // one absence and one rest day
        {"3333300", "     DD", ""},                  // two rest days
        {"3331330", "      D", ""},                  // a day on shift 1
        {"1333330", "      D", ""},
        {"0333333", "A      ", "60:6:0@0203"},      // the week's shift comes from the first working day
    };
    for (const auto& k : casos) {
        auto dias = semana();
        for (int i = 0; i < 7; ++i) {
            DiaPrenomina& d = dias[size_t(i)];
            d.Turno = k.turnos[i] - '0';
            d.EsDescanso = k.sinTurno[i] == 'D';
            if (k.sinTurno[i] == 'V') d.TipoDia = kDiaVacacion;
        }
        AjustesPagarDias a;
        a.edicion = 12;
        a.icHExtrasFijas = 60;
        Corrida c;
        c.paga(a, dias);
        EXPECT_EQ(c.filas().toStdString(), k.esperado) << k.turnos << " " << k.sinTurno;
    }
    // Another edition, or a period longer than a week, pays nothing here.
    for (const auto& [edicion, largo] : {std::pair {0, 7}, std::pair {12, 14}}) {
        std::vector<DiaPrenomina> dias = semana();
        if (largo == 14) dias.insert(dias.end(), dias.begin(), dias.end());
        for (auto& d : dias) d.Turno = 3;
        AjustesPagarDias a;
        a.edicion = edicion;
        a.icHExtrasFijas = 60;
        Corrida c;
        c.paga(a, dias);
        EXPECT_EQ(c.conceptos.NumConceptos(), 0) << edicion << " " << largo;
    }
}

// A fortnight pays its days less those the absences, incapacities and applied vacations take.
TEST(PrenominaPagarDias, AjusteDeDiasEnPeriodosNoSemanales)
{
    // Concept 2 takes days ("R"), 3 too unless its vacation mark is "V", 5 is the applied vacation.
    const auto icdias = [](int c) { return c == 2 || c == 3 || c == 4 ? QStringLiteral(" r") : QString(); };
    const auto icvaca = [](int c) { return c == 3 ? QStringLiteral("V") : c == 4 ? QStringLiteral("I") : QString(); };
    const auto fila = [](int c, double u) {
        ConceptoPrenomina f;
        f.Concepto = c;
        f.Unidades = u;
        return f;
    };
    const struct {
        std::vector<std::pair<int, double>> filas;
        int dias;
        const char* esperado;
    } casos[] = {
        {{{1, 13}, {2, 2}}, 15, "1:13 2:2"},
        {{{1, 9}, {2, 2}, {3, 4}, {4, 1}, {5, 1.5}}, 15, "1:10.5 2:2 3:4 4:1 5:1.5"},
        {{{1, 0}, {2, 16}}, 15, "2:16"},  // no day left to pay: dropped
        {{{2, 1}}, 16, "2:1"},            // nothing to adjust
        {{{1, 5}, {7, 1}, {1, 2}}, 14, "1:14 7:1 1:14"},
    };
    for (const auto& k : casos) {
        std::vector<ConceptoPrenomina> filas;
        for (const auto& [c, u] : k.filas) filas.push_back(fila(c, u));
        AjustaDiasPagados(k.dias, 5, icdias, icvaca, filas);
        QStringList l;
        for (const auto& f : filas) l << QStringLiteral("%1:%2").arg(f.Concepto).arg(f.Unidades);
        EXPECT_EQ(l.join(QLatin1Char(' ')).toStdString(), k.esperado);
    }
    EXPECT_EQ(CuentaFaltas({fila(2, 1), fila(3, 9), fila(2, 2.5)}, 2), 3);
    EXPECT_EQ(CuentaFaltas({fila(2, 4)}, 0), 0);
}

} // namespace prenomina_pagar_dias
