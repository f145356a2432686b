/*
 * Turns stored punches and pay periods into what the hours listings print.
 * ChecadasDia::desdeRegistro decodes a day row once into texts and minutes; esError and printHoras
 * then work from that value alone, testing presence by the text and doing arithmetic on the
 * minutes. getPeriodos gives a listing the SQL condition and its bound values, which have to stay
 * together. No state is kept between calls.
 */
#include "reports/frame/RutinasHoras.h"

#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"

#include <algorithm>
#include <cmath>

namespace kv::reports {

namespace {

const QString kHorasModulo = QStringLiteral("RutinasHoras");
constexpr int kHorasDia = 1440;

// Minutes since midnight of a stored punch integer; hours past 23 wrap as the time of day does.
int horasMinutosDe(int guardado)
{
    // The last digit is dropped first: 8305 gives 830, then 8 * 60 + 30 = 510. An hour of 25 wraps
    // to 1, so 25100 gives 70.
    const int hhmm = guardado / 10;
    return ((hhmm / 100) % 24) * 60 + hhmm % 100;
}

} // namespace

ChecadasDia ChecadasDia::desdeRegistro(int entrada1, int salida1, int entrada2, int salida2, int inicioPermiso)
{
    ChecadasDia c;
    const int v[5] = {entrada1, salida1, entrada2, salida2, inicioPermiso};
    for (size_t i = 0; i < 5; ++i) {
        c.texto[i] = RutinasAsistencia::IntTime2str(v[i]);
        // 0 minutes stands both for no punch and for midnight, so callers must ask hay() before
        // using a slot's minutes.
        c.minutos[i] = v[i] > 0 ? horasMinutosDe(v[i]) : 0;
    }
    return c;
}

std::optional<PeriodosNomina> getPeriodos(const QDate& desde, const QDate& hasta, const QString& titulo,
                                          const QString& alias)
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT IPTIPO, IPNO, IPYEAR FROM [HISTORICO DE PERIODOS] WHERE (IPFECI <= ? AND IPFECF >= ?) "
                       "OR (IPFECI <= ? AND IPFECF >= ?) ORDER BY IPYEAR, IPTIPO, IPNO"),
        {Sql::fechaParam(desde), Sql::fechaParam(desde), Sql::fechaParam(hasta), Sql::fechaParam(hasta)}, {kHorasModulo, QStringLiteral("getPeriodos")});
    PeriodosNomina p;
    const QString pre = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QStringList alternativas;
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        // The three placeholders must keep the order in which the next statement appends type,
        // number and year, because binding is by position.
        alternativas << QStringLiteral("(%1IPTIPO = ? AND %1IPNO = ? AND %1IPYEAR = ?)").arg(pre);
        p.valores << rs.toLong(QStringLiteral("IPTIPO")) << rs.toLong(QStringLiteral("IPNO"))
                  << rs.toLong(QStringLiteral("IPYEAR"));
    }
    // A failed read also ends the loop; this test keeps a partial list of periods from being used
    // as a complete one.
    if (!rs.ok()) return std::nullopt;
    if (alternativas.isEmpty()) {
        kv::MsgBox(QStringLiteral("No hay ningún período de nómina que contenga el ") + desde.toString(QStringLiteral("dd/MM/yyyy"))
                       + QStringLiteral(" o el ") + hasta.toString(QStringLiteral("dd/MM/yyyy"))
                       + QStringLiteral(". Por favor verifique."),
                   kv::vbExclamation, titulo);
        return std::nullopt;
    }
    p.cuantos = int(alternativas.size());
    p.condicion = QLatin1Char('(') + alternativas.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return p;
}

// With none of the four punches, only a meal-hall record or a permit start makes the day an error.
// Otherwise an entry is required, and exactly one of last exit and permit start must close the
// day: both or neither is an error. A missing meal punch counts only when the shift has a time
// above 0 for it.
bool esError(cHorario& horario, int turno, const QDate& fecha, bool comedor, const ChecadasDia& c, bool probarComida)
{
    using S = ChecadasDia;
    if (!c.hay(S::Entrada) && !c.hay(S::SalidaComida) && !c.hay(S::RegresoComida) && !c.hay(S::Salida))
        return comedor || c.hay(S::InicioPermiso);
    if (!c.hay(S::Entrada)) return true;
    if (c.hay(S::Salida) == c.hay(S::InicioPermiso)) return true;
    if (!probarComida) return false;
    const int dia = RutinasAsistencia::DiaSemana(fecha);
    bool programado = false;
    if (!c.hay(S::SalidaComida) && horario.ObtenerHorario(dia, turno, 3, programado) > 0) return true;
    if (!c.hay(S::RegresoComida) && horario.ObtenerHorario(dia, turno, 4, programado) > 0) return true;
    return false;
}

HorasTrabajadas printHoras(const ChecadasDia& c, const OpcionesHoras& o)
{
    using S = ChecadasDia;
    int comida = 0;
    switch (o.comida) {
    case ComidaHoras::Fija:
        comida = c.hay(S::SalidaComida) || c.hay(S::RegresoComida) ? 90 : 45;
        break;
    case ComidaHoras::Medida:
    case ComidaHoras::MedidaCruzaDia:
        if (c.hay(S::SalidaComida) && c.hay(S::RegresoComida)) {
            // Medida keeps a negative span. Entry 18:00, meal 23:30 to 00:15, exit 03:00: the span
            // is -1395 and 180 + 1395 - 1080 = 495. MedidaCruzaDia makes it 45 and the day wrap
            // below reaches the same 495.
            comida = c.minutos[S::RegresoComida] - c.minutos[S::SalidaComida];
            if (comida < 0 && o.comida == ComidaHoras::MedidaCruzaDia) comida += kHorasDia;
        }
        break;
    case ComidaHoras::Ninguna:
        break;
    }
    // Invalid punches logged between the entry and the meal exit come off in pairs.
    if (o.invalidas && c.hay(S::Entrada) && c.hay(S::SalidaComida)) {
        const QDateTime desde = o.fecha.startOfDay().addSecs((c.minutos[S::Entrada] + 1) * 60);
        const QDateTime hasta = o.fecha.startOfDay().addSecs((c.minutos[S::SalidaComida] - 1) * 60);
        QList<QDateTime> dentro;
        for (const QDateTime& t : *o.invalidas)
            if (t.date() == o.fecha && t >= desde && t <= hasta) dentro << t;
        // Pairing needs time order. Punches at 10:00, 10:20 and 11:00 take off 20 minutes; the odd
        // last one has no partner and is ignored.
        std::sort(dentro.begin(), dentro.end());
        for (qsizetype i = 0; i + 1 < dentro.size(); i += 2) comida += int(dentro[i].secsTo(dentro[i + 1]) / 60);
    }
    int fin = 0;
    if (c.hay(S::Salida)) fin = c.minutos[S::Salida];
    else if (c.hay(S::SalidaComida)) {
        fin = c.minutos[S::SalidaComida];
        // This clears the invalid-punch spans added above as well as the meal.
        if (!o.comidaEnSalidaComida) comida = 0;
    }
    else if (c.hay(S::InicioPermiso)) fin = c.minutos[S::InicioPermiso];
    else return {};
    if (!c.hay(S::Entrada)) return {};
    int trabajado = fin - comida - c.minutos[S::Entrada];
    // A night shift ends at a lower clock time than it starts: 22:00 to 06:00 less 45 is 360 - 45
    // - 1320 = -1005, and adding 1440 gives 435, or 7:15.
    if (trabajado < 0) trabajado += kHorasDia;
    if (trabajado <= 0) return {};
    return {trabajado / 60, trabajado % 60};
}

QString NumerosAHoras(double horas)
{
    // Rounding before the split keeps the minutes below 60: the largest two-decimal fraction,
    // 0.99, gives 59.4 and so 59.
    const double x = RutinasAsistencia::FNredo2(horas);
    const int enteras = int(x);
    const int minutos = int(std::lround((x - enteras) * 60));
    // Two digits at least, never cut: a total of 100 hours keeps its leading digit.
    return QString::number(enteras).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
           + QString::number(minutos).rightJustified(2, QLatin1Char('0'));
}

void imprimeTotalErrores(sPrinter& p, int errores)
{
    if (errores <= 0) return;
    p.SaltoLinea();
    p.ImprimeRenglon(QString());
    p.Estilo(11);
    p.Imprime(QStringLiteral("Total de errores: ") + QString::number(errores), 0);
    p.Estilo(12);
}

} // namespace kv::reports
