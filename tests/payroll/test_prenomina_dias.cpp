// The employee's days in a run: the movements that matter read from the movement history,
// each day's employment status and date, the effective seniority split, and the day as the
// rules read it.
#include "payroll/prenomina/DiaPrenomina.h"
#include "payroll/prenomina/MovimientosPrenomina.h"

#include <gtest/gtest.h>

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

} // namespace prenomina_dias
