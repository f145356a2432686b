/*
 * Reads fixed-width movement entries into the list a run works with, and splits seniority days
 * into years, fortnights and a remainder; neither function keeps state between calls or touches
 * the database.
 */
#include "payroll/prenomina/MovimientosPrenomina.h"

#include "core/RutinasAsistencia.h"

#include <cmath>

namespace kv::payroll {

void GET_MOVTOS(const QString& historia, const QDate& primerDia, const QDate& ultimoDia, std::vector<MovimientoIMSS>& movtos,
                int& cuantos, int& enPeriodo)
{
    movtos.clear();
    enPeriodo = 0;
    cuantos = 0;
    // The history reads as 240 characters, blanks past its end; only the entries are copied.
    if (QStringView(historia).left(240).trimmed().isEmpty()) return;
    // Pads a short slice with blanks, so Str2Date6 gets six characters even past the end of the
    // text.
    const auto tramo = [&historia](qsizetype desde, qsizetype n) {
        const QString t = historia.mid(desde, n);
        return t.size() < n ? t.leftJustified(n, QLatin1Char(' ')) : t;
    };
    QChar ultimaLetra;
    QDate ultimaFecha;
    bool decidido = false;
    for (int i = 0; i < 10 && !decidido; ++i) {
        const QChar letra = 24 * i < historia.size() ? historia.at(24 * i) : QLatin1Char(' ');
        const QDate fecha = RutinasAsistencia::Str2Date6(tramo(24 * i + 1, 6));
        // The comparison is strict: a movement dated on primerDia itself is already in force and
        // can end the search. With primerDia the 16th, a B on the 20th and an A on the 1st give B
        // then A, with cuantos 1.
        if (fecha.isValid() && fecha > primerDia) {
            if (letra == QLatin1Char('B') || letra == QLatin1Char('R') || letra == QLatin1Char('A')) {
                movtos.push_back({letra, fecha});
                ++cuantos;
                if (fecha <= ultimoDia) enPeriodo = 1;
            }
            continue;
        }
        ultimaLetra = letra;
        ultimaFecha = fecha;
        if (letra == QLatin1Char('B')) {
            movtos.push_back({letra, fecha});
            decidido = true;
        } else if (letra == QLatin1Char('A') || letra == QLatin1Char('R')) {
            movtos.push_back({QLatin1Char('A'), fecha});
            ++enPeriodo;
            decidido = true;
        }
    }
    if (movtos.empty() && ultimaLetra == QLatin1Char('M')) {
        movtos.push_back({QLatin1Char('A'), ultimaFecha});
        ++enPeriodo;
    }
}

void CalcularAntiguedadEfectiva(double dias, double& anios, double& quincenas, double& resto)
{
    // 800 days give 2 years and leave 80, which give 5 fortnights and leave 5.
    anios = std::trunc(dias / 360.0);
    const double r = dias - 360.0 * anios;
    quincenas = std::trunc(r / 15.0);
    resto = r - 15.0 * quincenas;
}

} // namespace kv::payroll
