// The employee's days in a run: the movements that matter read from the movement history,
// each day's employment status and date, the effective seniority split, and the day as the
// rules read it.
#include "payroll/prenomina/DiaPrenomina.h"
#include "payroll/prenomina/MovimientosPrenomina.h"

#include <gtest/gtest.h>

#include <map>

namespace prenomina_dias {

using kv::payroll::DiaPrenomina;
using kv::payroll::MovimientoIMSS;

// A history entry: letter, ddmmyy and 17 characters not read.
QString entrada(char letra, const char* ddmmyy) { return QLatin1Char(letra) + QString::fromLatin1(ddmmyy) + QString(17, QLatin1Char('x')); }

QString resumen(const std::vector<MovimientoIMSS>& m)
{
    QStringList l;
    for (const auto& e : m) l << e.tipo + e.fecha.toString(QStringLiteral("ddMMyy"));
    return l.join(QLatin1Char(' '));
}

const QDate kPrimero(2026, 3, 1);
const QDate kUltimo(2026, 3, 15);

TEST(PrenominaMovimientos, GetMovtos)
{
    const struct {
        QString historia;
        const char* movtos;
        int cuantos, enPeriodo;
    } casos[] = {
        {QString(), "", 0, 0},
        {QStringLiteral("   "), "", 0, 0},
        {entrada('A', "010120"), "A010120", 0, 1},
        {entrada('R', "010120"), "A010120", 0, 1}, // a rehire in force reads as a hire
        {entrada('B', "100326") + entrada('A', "010120"), "B100326 A010120", 1, 2},
        // Newer than the run: counted but outside it; a salary change is passed over.
        {entrada('B', "200426") + entrada('M', "050326") + entrada('A', "010326"), "B200426 A010326", 1, 1},
        {entrada('B', "010226") + entrada('A', "010120"), "B010226", 0, 0}, // left before the run
        // Only salary changes: the oldest of ten counts as the hire; fewer leave blanks read last.
        {QString(entrada('M', "010125")).repeated(9) + entrada('M', "010124"), "A010124", 0, 1},
        {entrada('M', "010125") + entrada('M', "010124"), "", 0, 0},
    };
    for (const auto& c : casos) {
        std::vector<MovimientoIMSS> m {{QLatin1Char('Z'), QDate(2000, 1, 1)}};
        int n = -1, v = -1;
        kv::payroll::GET_MOVTOS(c.historia, kPrimero, kUltimo, m, n, v);
        EXPECT_EQ(resumen(m), QString::fromLatin1(c.movtos)) << c.historia.toStdString();
        EXPECT_EQ(n, c.cuantos) << c.historia.toStdString();
        EXPECT_EQ(v, c.enPeriodo) << c.historia.toStdString();
    }
}

QString estatus(const QString& historia, int diasRun = 15)
{
    std::vector<MovimientoIMSS> m;
    int n = 0, v = 0;
    kv::payroll::GET_MOVTOS(historia, kPrimero, kPrimero.addDays(diasRun - 1), m, n, v);
    std::vector<DiaPrenomina> dias(static_cast<size_t>(diasRun));
    kv::payroll::GeneraDias(dias, kPrimero, m, n);
    QString s;
    for (const auto& d : dias) s += d.Estatus.isEmpty() ? QStringLiteral("-") : d.Estatus;
    EXPECT_EQ(dias.back().Fecha, kPrimero.addDays(diasRun - 1));
    return s;
}

TEST(PrenominaMovimientos, EstatusDeCadaDia)
{
    EXPECT_EQ(estatus(entrada('A', "010120")), QStringLiteral("AAAAAAAAAAAAAAA"));
    EXPECT_EQ(estatus(entrada('B', "100326") + entrada('A', "010120")), QStringLiteral("AAAAAAAAABBBBBB"));
    EXPECT_EQ(estatus(entrada('A', "050326")), QStringLiteral("BBBBAAAAAAAAAAA"));
    EXPECT_EQ(estatus(entrada('B', "010226") + entrada('A', "010120")), QStringLiteral("BBBBBBBBBBBBBBB"));
    // Left and came back within the run.
    EXPECT_EQ(estatus(entrada('R', "080326") + entrada('B', "040326") + entrada('A', "010120")), QStringLiteral("AAABBBBAAAAAAAA"));
    // Two movements of one date: the second is taken the next day.
    EXPECT_EQ(estatus(entrada('A', "050326") + entrada('B', "050326") + entrada('A', "010120")), QStringLiteral("AAAABAAAAAAAAAA"));
    // No movement history: no day is employed.
    EXPECT_EQ(estatus(QString()), QStringLiteral("---------------"));
}

TEST(PrenominaMovimientos, AntiguedadEfectiva)
{
    const struct {
        double dias, anios, quincenas, resto;
    } casos[] = {{1000, 2, 18, 10}, {14, 0, 0, 14}, {360, 1, 0, 0}, {375.5, 1, 1, 0.5}, {0, 0, 0, 0}};
    for (const auto& c : casos) {
        double a = -1, q = -1, r = -1;
        kv::payroll::CalcularAntiguedadEfectiva(c.dias, a, q, r);
        EXPECT_EQ(a, c.anios) << c.dias;
        EXPECT_EQ(q, c.quincenas) << c.dias;
        EXPECT_EQ(r, c.resto) << c.dias;
    }
}

TEST(PrenominaDias, DiaParaLasReglas)
{
    DiaPrenomina d;
    d.Fecha = kPrimero;
    d.Estatus = QStringLiteral("A");
    d.HorasExtras = 1.5;
    d.TipoDia = kv::payroll::kDiaIncapacidad;
    d.ClaseIncapacidad = 2;
    d.TramoEnfermedad = 1;
    d.DiaPermiso = 1;
    const auto r = kv::payroll::diaParaRegla(d);
    EXPECT_TRUE(r.activo);
    EXPECT_EQ(r.horasExtrasPagar, 90) << "minutes";
    EXPECT_EQ(r.tipoDia, 4);
    EXPECT_EQ(r.tipoIncapacidad, 2);
    EXPECT_EQ(r.subtipoIncapacidad, 1);
    EXPECT_TRUE(r.permiso);
    d.Estatus = QStringLiteral("B");
    EXPECT_FALSE(kv::payroll::diaParaRegla(d).activo);
}

// The day's values as the scripts read them, slot by slot; what a day does not have reads 0.
TEST(PrenominaDias, ConstantesDeLosScripts)
{
    DiaPrenomina d;
    d.EsDescanso = true;
    d.MinutosTarde = 12;
    d.FestivoOpcion1 = true;
    d.TipoDia = kv::payroll::kDiaVacacion;
    d.Incompleto = true;
    d.HorasTrabajadas = 7.5;
    d.HorasCalculadas = 7.25;
    d.HorasTurno = 8;
    d.HorasProgramadas = 9;
    d.HorasExtras = 2;
    d.HorasExtrasAutorizadas = 1.5;
    d.Fecha = QDate(2026, 3, 4);
    d.TipoMovIncidencia = 4;
    d.IncidenciaClave = 280;
    d.Entrada1Texto = QStringLiteral("07:40");
    d.Salida2Texto = QStringLiteral("17:00");
    d.Salida1Texto = QStringLiteral("  ");
    d.Turno = 3;
    d.TurnoEmpleado = true;
    d.RetardoMayor = 30;
    d.OmisionSalida = true;
    d.Consumos = 1;
    d.ConsumosAdicionales = 2;
    d.MinutosSalidaAnticipada = 5;
    d.IncidenciaNumero = 17;
    d.HorasReales = 8.5;
    kv::payroll::EmpleadoConstantes e;
    e.nnomi = 1001;
    e.ccto = 2;
    e.depto = 3;
    e.puesto = 4;
    e.clase = 5;
    e.noValidado = true;
    e.agrupadores = QStringLiteral("SN");
    e.ingreso = QDate(2026, 3, 1);
    e.finPeriodo = QDate(2026, 3, 8);
    e.tipoTurno = [](int t) { return t == 3 ? 2 : 9; };
    e.entradaTurno = [](int, const QDate&, int& m) {
        m = 8 * 60;
        return true;
    };
    kv::payroll::Expresion::Constantes k {};
    kv::payroll::constantesScript(d, e, k);
    const std::map<int, double> esperado {
        {1, 1},  {3, 12},  {5, 1},       {7, 1},  {9, 1},   {10, 1},  {11, 7.25}, {12, 8},  {13, 9},  {15, 1001},
        {16, 2}, {17, 3},  {18, 2},      {19, 1.5}, {20, 46085}, {21, 4}, {22, 280}, {23, 1}, {26, 1}, {27, 2},
        {28, 3}, {30, 1},  {31, 30},     {33, 1}, {36, 4},  {37, 3},  {38, 5},    {39, 1},  {43, 20}, {44, 5},
        {45, 17}, {46, 8.5}, {kv::payroll::Expresion::kAntiguedadDias, 8},
    };
    for (int i = 0; i < kv::payroll::Expresion::kConstantes; ++i) {
        const auto it = esperado.find(i);
        EXPECT_DOUBLE_EQ(k[size_t(i)], it == esperado.end() ? 0.0 : it->second) << "slot " << i;
    }
    // The first entry in other writings than "HH:MM": hours up to the first colon, minutes to the next.
    for (const auto& [entrada, antes] :
         {std::pair{" 7:05 ", 55}, std::pair{"7:5", 55}, std::pair{"07:40:30", 20}, std::pair{"9", -60}}) {
        d.Entrada1Texto = QString::fromLatin1(entrada);
        kv::payroll::constantesScript(d, e, k);
        EXPECT_DOUBLE_EQ(k[43], antes) << entrada;
    }
    d.Entrada1Texto = QStringLiteral("07:40");

    // Edition 31 takes an hour off the day's hours of employees of the first grouper; edition 751
    // reads the vacation from the day's mark, not its kind.
    const struct {
        int edicion;
        const char* agrupadores;
        double horasDia, vacacion;
    } casos[] = {{31, "SN", 7, 1}, {31, "NS", 8, 1}, {0, "SN", 8, 1}, {751, "SN", 8, 0}};
    for (const auto& c : casos) {
        e.edicion = c.edicion;
        e.agrupadores = QString::fromLatin1(c.agrupadores);
        k.fill(0);
        kv::payroll::constantesScript(d, e, k);
        EXPECT_DOUBLE_EQ(k[12], c.horasDia) << c.edicion << c.agrupadores;
        EXPECT_DOUBLE_EQ(k[7], c.vacacion) << c.edicion;
    }
}

} // namespace prenomina_dias
