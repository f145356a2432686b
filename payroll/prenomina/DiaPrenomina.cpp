/*
 * Prepares the day records of one employee and hands them on in other forms. GeneraDias dates the
 * days and gives them their employment status. diaParaRegla copies a day into the record the pay
 * rules read, and constantesScript spreads it, with the employee's values, over the numbered slots
 * the scripts read. Both translations only read the day, so they pass on whatever it holds at the
 * moment of the call.
 */
#include "payroll/prenomina/DiaPrenomina.h"

#include "core/Insta.h"
#include "core/Sql.h"

#include <algorithm>

namespace kv::payroll {

// Keeps i on the oldest movement still ahead; its index is i - 1 because the list runs newest
// first. Before a movement's date the status is the opposite of what it brings. With a termination
// on the 3rd and cuantos 1, days 1 and 2 get A and day 3 gets B; i is then 0 and the newest
// movement decides the remaining days. An empty list leaves the status untouched.
void GeneraDias(std::vector<DiaPrenomina>& dias, const QDate& primerDia, const std::vector<MovimientoIMSS>& movtos, int cuantos)
{
    const auto alta = [](QChar t) { return t == QLatin1Char('A') || t == QLatin1Char('R'); };
    int i = std::min<int>(cuantos, int(movtos.size()));
    QDate fecha = primerDia;
    for (DiaPrenomina& d : dias) {
        if (i > 0) {
            const MovimientoIMSS& m = movtos[size_t(i - 1)];
            const bool alcanzado = fecha >= m.fecha;
            d.Estatus = alta(m.tipo) == alcanzado ? QStringLiteral("A") : QStringLiteral("B");
            if (alcanzado) --i; // one movement per day: a second one of the same date waits a day
        } else if (!movtos.empty()) {
            d.Estatus = alta(movtos.front().tipo) ? QStringLiteral("A") : QStringLiteral("B");
        }
        d.Fecha = fecha;
        fecha = fecha.addDays(1);
    }
}

DiaRegla diaParaRegla(const DiaPrenomina& d)
{
    DiaRegla r;
    r.fecha = d.Fecha;
    r.activo = d.Estatus == QLatin1String("A");
    r.descanso = d.EsDescanso;
    r.septimo = d.EsDomingo;
    r.retardo = d.Retardo;
    r.festivo = d.EsFestivo;
    r.horasTrabajadas = d.HorasTrabajadas;
    r.horasExtrasPagar = d.HorasExtras * 60.0; // the rules count overtime in minutes
    r.incompleto = d.Incompleto;
    r.diaIncompleto = d.DiaIncompleto;
    r.turno = d.Turno;
    r.tipoDia = d.TipoDia;
    r.tipoIncapacidad = d.ClaseIncapacidad;
    r.subtipoIncapacidad = d.TramoEnfermedad;
    r.tipoPermiso = d.TipoPermiso;
    r.permisoParcialSinGoce = d.PermisoParcialSinGoce;
    r.permisoParcialConGoce = d.PermisoParcialConGoce;
    r.ultimoTipo = d.UltimoTipo;
    r.incapacidad = d.Incapacidad;
    r.vacacion = d.EsVacacion;
    // Only the day-permit field counts here; partial permits reach the rules through their own two
    // flags.
    r.permiso = d.DiaPermiso > 0;
    r.turnoProgramado = d.Turno;
    return r;
}

// Slots 27, 43 and kAntiguedadDias are written only when their data exists. Otherwise k keeps what
// it held, so it has to come in zeroed for them to read 0.
void constantesScript(const DiaPrenomina& d, const EmpleadoConstantes& e, Expresion::Constantes& k)
{
    const auto b = [](bool v) { return v ? 1.0 : 0.0; };
    const auto hay = [](const QString& t) {
        for (QChar c : t)
            if (!c.isSpace()) return true;
        return false;
    };
    k[1] = b(d.EsDescanso);
    k[2] = b(d.EsDomingo);
    k[3] = d.MinutosTarde;
    k[4] = b(d.EsFestivo);
    k[5] = b(d.FestivoOpcion1);
    k[6] = b(d.Incapacidad);
    k[7] = b(e.edicion == Insta::kEdicionZeltamora ? d.EsVacacion : d.TipoDia == kDiaVacacion);
    k[8] = b(d.FaltaMarcada);
    k[9] = b(d.Incompleto);
    k[10] = b(d.HorasTrabajadas > 0);
    k[11] = d.HorasCalculadas;
    k[12] = d.HorasTurno - (e.edicion == Insta::kEdicion31 && e.agrupadores.startsWith(QLatin1Char('S')) ? 1 : 0);
    k[13] = d.HorasProgramadas;
    k[15] = double(e.nnomi);
    k[16] = e.ccto;
    k[17] = e.depto;
    k[18] = d.HorasExtras;
    k[19] = d.HorasExtrasAutorizadas;
    k[20] = d.Fecha.isValid() ? double(Sql::zeroDate().daysTo(d.Fecha)) : 0;
    k[21] = d.TipoMovIncidencia;
    k[22] = d.IncidenciaClave;
    k[23] = b(hay(d.Entrada1Texto));
    k[24] = b(hay(d.Salida1Texto));
    k[25] = b(hay(d.Entrada2Texto));
    k[26] = b(hay(d.Salida2Texto));
    if (d.Turno > 0 && e.tipoTurno) k[27] = e.tipoTurno(d.Turno);
    k[28] = d.Turno;
    k[29] = b(d.DiaPermiso > 0 || d.PermisoParcialConGoce || d.PermisoParcialSinGoce || d.TipoDia == kDiaIncidencia);
    k[30] = b(d.TurnoEmpleado);
    k[31] = d.RetardoMayor;
    k[32] = b(d.OmisionEntrada);
    k[33] = b(d.OmisionSalida);
    k[34] = b(d.PermisoDiaConGoce);
    k[35] = b(d.EsVacacion);
    k[36] = e.puesto;
    k[37] = d.Consumos + d.ConsumosAdicionales;
    k[38] = d.MinutosSalidaAnticipada;
    k[39] = b(e.noValidado);
    // Minutes the first entry came before the shift's scheduled entry.
    int programada = 0;
    if (d.Turno > 0 && hay(d.Entrada1Texto) && e.entradaTurno && e.entradaTurno(d.Turno, d.Fecha, programada)) {
        // "HH:MM": the hours before the first colon, the minutes up to the next one.
        const QStringView t = QStringView(d.Entrada1Texto).trimmed();
        const auto digito = [&](qsizetype i) {
            return t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9') ? t[i].unicode() - '0' : -1;
        };
        int entrada = -1;
        if (t.size() == 5 && t[2] == QLatin1Char(':') && digito(0) >= 0 && digito(1) >= 0 && digito(3) >= 0 && digito(4) >= 0)
            entrada = (digito(0) * 10 + digito(1)) * 60 + digito(3) * 10 + digito(4); // the usual punch, read at once
        if (entrada < 0) {
            // Other shapes are split by hand: 7:45 gives 465, 07:45:10 also gives 465, and a text
            // without a colon counts as whole hours.
            const qsizetype dos = t.indexOf(QLatin1Char(':'));
            QStringView minutos = dos < 0 ? QStringView() : t.mid(dos + 1);
            if (const qsizetype otro = minutos.indexOf(QLatin1Char(':')); otro >= 0) minutos = minutos.left(otro);
            entrada = (dos < 0 ? t : t.left(dos)).toInt() * 60 + minutos.toInt();
        }
        // Positive when early, negative when late: 480 scheduled less 465 punched gives 15.
        k[43] = programada - entrada;
    }
    k[44] = e.clase;
    k[45] = d.IncidenciaNumero;
    k[46] = d.HorasReales;
    // Both ends count: from the 1st to the 15th daysTo gives 14 and the slot 15. A seniority date
    // after the period's end gives 0.
    if (e.ingreso.isValid() && !Sql::isZeroDate(e.ingreso) && e.finPeriodo.isValid())
        k[Expresion::kAntiguedadDias] = std::max<double>(0, double(e.ingreso.daysTo(e.finPeriodo)) + 1);
}

} // namespace kv::payroll
