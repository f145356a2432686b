/*
 * Converts between calendar cells and dates, and computes week numbers and rest flags per day. The
 * grid functions share filaMes, which decodes a row, and most align days to the weekday of 1
 * January, so that a column has the same weekday in every month row. fechaCelda and celda are
 * inverses and must change together. Nothing is kept between calls except constant texts.
 */
#include "engine/CalendarioRoles.h"

#include "engine/ResolutorTurnos.h"

namespace CalendarioRoles {

namespace {

const QStringList kMeses{QStringLiteral("Ene"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Abr"),
                         QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
                         QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dic")};

// Year offset (0, 1, 2) and month of a row; month 0 for a separator row or a row out of range.
void filaMes(int fila, int* anio, int* mes)
{
    *anio = 0;
    *mes = 0;
    // Each year takes 13 rows, so row 20 is month 7 of the second year. Separator rows still set
    // the year offset, because etiquetaFila prints it.
    if (fila >= 1 && fila <= 12) *mes = fila;
    else if (fila >= 14 && fila <= 25) { *anio = 1; *mes = fila - 13; }
    else if (fila >= 27 && fila <= 38) { *anio = 2; *mes = fila - 26; }
    else if (fila == 13) *anio = 1;
    else if (fila == 26) *anio = 2;
}

} // namespace

QString etiquetaFila(int anioTrabajo, int fila)
{
    int a = 0, m = 0;
    filaMes(fila, &a, &m);
    if (m > 0) return kMeses[m - 1];
    return QStringLiteral("-%1 -").arg(anioTrabajo + a);
}

int diaSemanaColumna(int anioTrabajo, int columna)
{
    const int primero = QDate(anioTrabajo, 1, 1).dayOfWeek();
    // 2026 begins on a Thursday (4), so column 1 gives 4 and column 5 gives (3 + 4) % 7 + 1 = 1,
    // Monday.
    return (primero - 1 + columna - 1) % 7 + 1;
}

QString letraColumna(int anioTrabajo, int columna)
{
    static const QString letras = QStringLiteral("LMMJVSD");
    return letras.mid(diaSemanaColumna(anioTrabajo, columna) - 1, 1);
}

int desplazamiento(int anioTrabajo, int fila)
{
    int a = 0, m = 0;
    filaMes(fila, &a, &m);
    if (m == 0) return 0;
    const int primero = QDate(anioTrabajo, 1, 1).dayOfWeek();
    // Adding 7 keeps the remainder from going negative. February 2026 begins on a Sunday: (7 - 4 +
    // 7) % 7 = 3 blanks, so day 1 falls in column 4. At most 6 blanks and 31 days fill the 37
    // slots.
    return (QDate(anioTrabajo + a, m, 1).dayOfWeek() - primero + 7) % 7;
}

QDate fechaCelda(int anioTrabajo, int fila, int columna, bool ajustarFinDeMes)
{
    int a = 0, m = 0;
    filaMes(fila, &a, &m);
    if (m == 0 || columna < 1 || columna >= kColumnas) return QDate();
    // In February 2026, with 3 blanks, column 3 gives day 0 and no date, column 4 gives the 1st,
    // and column 32 gives day 29, which is either pulled back to the 28th or invalid.
    const int dia = columna - desplazamiento(anioTrabajo, fila);
    const QDate primero(anioTrabajo + a, m, 1);
    if (dia < 1) return QDate();
    if (dia > primero.daysInMonth()) return ajustarFinDeMes ? QDate(primero.year(), m, primero.daysInMonth()) : QDate();
    return QDate(primero.year(), m, dia);
}

bool celda(int anioTrabajo, const QDate& d, int* fila, int* columna)
{
    const int a = d.year() - anioTrabajo;
    // Outside the three years fila and columna are left as they were, so the caller must test the
    // result. March of the second year gives row 3 + 13 = 16.
    if (a < 0 || a > 2) return false;
    *fila = d.month() + 13 * a;
    *columna = desplazamiento(anioTrabajo, *fila) + d.day();
    return true;
}

int diasDelAnio(int anioTrabajo)
{
    return QDate(anioTrabajo, 1, 1).daysInYear();
}

QVector<int> semanas(int anioTrabajo, int inicioSemana)
{
    const int n = diasDelAnio(anioTrabajo);
    QVector<int> out(n);
    int semana = 1;
    QDate d(anioTrabajo, 1, 1);
    for (int k = 0; k < n; ++k, d = d.addDays(1)) {
        // The k > 0 test keeps 1 January in week 1 even when it falls on the start weekday. For
        // 2026 with Monday as start, week 2 begins on 5 January.
        if (k > 0 && d.dayOfWeek() == inicioSemana) ++semana;
        out[k] = semana;
    }
    return out;
}

// The rotation window's own reading walks the stored weeks alone; the calendar follows the
// resolver instead, so that it never shows a rest day the placement does not apply (a fixed
// mask, another source's rest days, floating rest days).
QVector<bool> descansosEmpleado(long empleado, const QDate& ini, const QDate& fin)
{
    // Both ends count, so 1 to 7 March gives 7 flags; a fin before ini is held at 0 and gives an
    // empty list.
    QVector<bool> out(int(qMax<qint64>(ini.daysTo(fin) + 1, 0)), false);
    kv::engine::ResolutorTurnos::Empleado e;
    if (out.isEmpty() || !kv::engine::ResolutorTurnos::leerEmpleado(empleado, e)) return out;
    kv::engine::ResolutorTurnos r(fin, empleado);
    const std::vector<kv::engine::ResolutorTurnos::Dia> dias = r.dias(e, ini, fin);
    // Bounded by both sizes: days the resolver does not answer stay false.
    for (int k = 0; k < out.size() && size_t(k) < dias.size(); ++k) out[k] = dias[size_t(k)].descanso;
    return out;
}

} // namespace CalendarioRoles
