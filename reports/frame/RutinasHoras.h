#pragma once
// Routines the hours and movement listings share, window-free: the pay periods a date range
// touches, the error test of a day, the worked time of a day and decimal hours as "hh:mm".
// Where the listings differ, the difference is a parameter, never a second copy.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

class cHorario;
class sPrinter;

namespace kv::reports {

// The punches of one day row: first entry, meal exit, meal return, last exit and the start of an
// hour permit, as "hh:mm" texts (empty = no punch) and as minutes since midnight.
struct ChecadasDia {
    enum Slot { Entrada = 0, SalidaComida = 1, RegresoComida = 2, Salida = 3, InicioPermiso = 4 };
    std::array<QString, 5> texto;
    std::array<int, 5> minutos{};

    // From the stored punch integers of a day row ((HHMM) * 10 + status digit, 0 = none).
    static ChecadasDia desdeRegistro(int entrada1, int salida1, int entrada2, int salida2, int inicioPermiso);
    bool hay(int slot) const { return !texto[size_t(slot)].trimmed().isEmpty(); }
    // Sets a slot to a time of day (minutes since midnight) without touching its text.
    void ajustaMinutos(int slot, int valor) { minutos[size_t(slot)] = valor; }
};

// Pay periods of [HISTORICO DE PERIODOS] as a condition: one alternative per period with its type,
// number and year together, so a range across a year end or two payroll types selects exactly
// the periods it touches.
struct PeriodosNomina {
    QString condicion; // "((IPTIPO = ? AND IPNO = ? AND IPYEAR = ?) OR (...))"
    QVariantList valores;
    int cuantos = 0;
};
// The periods that contain the first or the last date. None: a message (titled with the report's
// title) and no value, so the caller does not run. alias prefixes the columns ("MP" gives MP.IPTIPO).
std::optional<PeriodosNomina> getPeriodos(const QDate& desde, const QDate& hasta, const QString& titulo,
                                          const QString& alias = QString());

// Whether a day counts as an error in the movement listings. probarComida false leaves the meal
// punches untested ("No mostrar omisión de salida a comer y/o regreso de comer como Error").
bool esError(cHorario& horario, int turno, const QDate& fecha, bool comedor, const ChecadasDia& c,
             bool probarComida = true);

// How a listing takes the meal off the worked time.
enum class ComidaHoras {
    Medida,          // the span from meal exit to meal return as measured
    MedidaCruzaDia,  // the same, a negative span counting across midnight
    Fija,            // the company's fixed meal (RESTAMIN_COM): 90 with a meal punch, 45 without
    Ninguna,         // nothing taken off
};
struct OpcionesHoras {
    ComidaHoras comida = ComidaHoras::Medida;
    // Invalid punches of the day: the spans between each pair of them that falls between the first
    // entry and the meal exit are taken off too ("Restar tiempo de checadas inválidas").
    const QList<QDateTime>* invalidas = nullptr;
    QDate fecha; // the day the invalid punches must fall on
    // Whether the meal also comes off when the day ends at the meal exit (no last exit); the
    // monthly grid counts a half day as it was punched.
    bool comidaEnSalidaComida = true;
};
struct HorasTrabajadas {
    int horas = 0;
    int minutos = 0;
    double decimal() const { return horas + minutos / 60.0; }
};
// Worked time of one day: from the first entry to the last exit (else the meal exit, else the
// permit start) less the meal; work past midnight counts on. 0 when either end is missing or the
// span is not above 0.
HorasTrabajadas printHoras(const ChecadasDia& c, const OpcionesHoras& o = OpcionesHoras());

// Decimal hours as "hh:mm", rounded to two decimals first: 7.5 -> "07:30".
QString NumerosAHoras(double horas);

// The closing line of an error listing ("Sólo errores"), in bold after a blank line:
// "Total de errores: " and the count, when there is at least one error.
void imprimeTotalErrores(sPrinter& p, int errores);

} // namespace kv::reports
