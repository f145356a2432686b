#include "payroll/prenomina/DiaPrenomina.h"

namespace kv::payroll {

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
    r.permiso = d.DiaPermiso > 0;
    r.turnoProgramado = d.Turno;
    return r;
}

} // namespace kv::payroll
