/*
 * Small calculations on dates, shifts and punches that stand apart from any run state: what they
 * need comes in as arguments and only HorasFijasQuincenales writes anything, its rows going to the
 * concept list it is given. Hours travel as decimal numbers and punches as minutes since midnight.
 * printHoras turns punches into such a decimal and HorasF turns a decimal into text, so 7.5 stands
 * for seven and a half hours in both.
 */
#include "payroll/prenomina/RangosPrenomina.h"

#include "core/RutinasAsistencia.h"
#include "core/Sql.h"

#include <cmath>

namespace kv::payroll {

QString notasRangos(const QDate& ini, const QDate& fin, const QDate& iniPre, const QDate& finPre)
{
    const auto puesta = [](const QDate& d) { return d.isValid() && !Sql::isZeroDate(d); };
    // Positive when iniPre lies before ini: 14 against 16 of the same month gives 2. An unset date
    // or an equal one gives 0, and a later one a negative number, so neither adds a note.
    const qint64 a = puesta(iniPre) && iniPre != ini ? iniPre.daysTo(ini) : 0;
    const qint64 b = puesta(finPre) && finPre != fin ? finPre.daysTo(fin) : 0;
    const auto f = [](const QDate& d) { return RutinasAsistencia::Date2Str(d, 16); };
    QString s;
    if (a > 0)
        s += QStringLiteral("- La fecha inicial del periodo ha sido modificada del ") + f(ini) + QStringLiteral(" al ") + f(iniPre) +
             QStringLiteral("\r\n   solo se considerarán faltas entre estas fechas\r\n");
    if (b > 0)
        s += QStringLiteral("- La fecha final del periodo ha sido modificada del ") + f(fin) + QStringLiteral(" al ") + f(finPre) +
             QStringLiteral("\r\n   no se considerarán las faltas entre estas fechas");
    return s;
}

void HorasFijasQuincenales(const std::vector<DiaPrenomina>& dias, int conceptoFijas, int puesto, ConceptosPrenomina& c)
{
    const int n = int(dias.size());
    if (n != 28 && n != 35) return;
    for (int w = 0; w < n / 7; ++w) {
        int s = dias[size_t(w * 7)].Turno;
        bool califica = true;
        int faltas = 0, descansos = 0;
        double h = 0;
        for (int k = w * 7; k < w * 7 + 7; ++k) {
            const DiaPrenomina& d = dias[size_t(k)];
            const bool vacacion = d.TipoDia == kDiaVacacion;
            if (d.Turno != s) {
                if (d.Turno != 0) {
                    if (d.Turno == 1 && d.HorasTrabajadas > 0 && s != 0) {
                        califica = false;
                        break;
                    }
                    if (d.HorasTrabajadas > 0) s = d.Turno;
                    else if (d.EsDescanso) ++descansos;
                    else if (!vacacion) ++faltas;
                } else if (d.EsDescanso) {
                    ++descansos;
                } else if (!vacacion) {
                    ++faltas;
                }
            } else if (d.Turno == 0) {
                if (d.EsDescanso) ++descansos;
                else ++faltas;
            }
            if (d.Turno == 2 || d.Turno == 4) h += 0.5;
            else if (d.Turno == 3) h += 1;
            if (d.Turno == 1 && d.HorasTrabajadas > 0) {
                califica = false;
                break;
            }
        }
        // One absence or rest day is tolerated. A rest day that carries the week's own non-zero
        // shift was not counted above.
        if (faltas + descansos > 1) califica = false;
        if (califica && s >= 2 && s <= 4) {
            const DiaPrenomina& p = dias.front();
            c.AgregaConcepto(conceptoFijas, h, 0, QString(), 0, p.CentroCosto, p.Departamento, p.Fecha, true, false, false, puesto, s,
                             QString(), QString(), QString());
        }
    }
}

QString HorasF(double horas)
{
    if (horas == 0) return QString();
    const QString t = RutinasAsistencia::FMTNUM(horas, 2);
    const int punto = int(t.indexOf(QLatin1Char('.')));
    if (punto < 0) return RutinasAsistencia::PadR(t, 2) + QStringLiteral(":00");
    // The fraction is cut from the two-decimal text, so minutes stay below 60: .99 x 60 is 59.4.
    const int minutos = int(RutinasAsistencia::FNredo0(t.mid(punto).toDouble() * 60));
    return RutinasAsistencia::PadR(t.left(punto), 2) + QLatin1Char(':') + RutinasAsistencia::PadCero(minutos, 2);
}

// Entry 480, exit 780, entry 840 and exit 1080 give a 60-minute meal, an end of 1020 and 540
// minutes, or 9 hours; 30 minutes outside leave 8.5. Without s2 the end comes from s1, then from
// permiso.
double printHoras(int e1, int s1, int e2, int s2, int permiso, bool restarComida, int minutosFuera)
{
    const auto hay = [](int m) { return m >= 0; };
    int comida = 0;
    if (hay(s1) && hay(e2)) {
        comida = e2 - s1;
        if (comida < 0) comida += 1440;
    }
    if (restarComida) comida = hay(s1) || hay(e2) ? 90 : 45;
    int fin = 0;
    bool hayFin = true;
    if (hay(s2)) fin = s2 - comida;
    else if (hay(s1)) fin = s1 - comida;
    else if (hay(permiso)) fin = permiso - comida;
    else hayFin = false;
    int trabajados = 0;
    if (hay(e1) && hayFin) {
        trabajados = fin - e1;
        // A shift that crosses midnight: 22:00 to 06:00 is 360 - 1320 = -960, and adding 1440
        // gives 480 minutes.
        if (trabajados < 0) trabajados += 1440;
    }
    const int neto = trabajados - minutosFuera;
    if (neto <= 0) return 0;
    return neto / 60 + (neto % 60) / 60.0;
}

} // namespace kv::payroll
