#include "payroll/prenomina/IncidenciasPrenomina.h"

#include "core/Sql.h"
#include "core/tConfigEmpresa.h"

namespace kv::payroll {

namespace incidenciasprenomina {
// Converts attendance days from desde on until the value is used up; what is left comes back.
double convierte(std::vector<DiaPrenomina>& dias, size_t desde, double restante)
{
    for (size_t k = desde; k < dias.size() && restante > 0; ++k) {
        DiaPrenomina& d = dias[k];
        if (d.TipoDia != kDiaAsistencia || d.EsDescanso || d.EsFestivo) continue;
        d.FaltaMarcada = true;
        d.MarcaFaltaRetardo = true;
        d.TipoDia = kDiaFalta;
        d.HorasTrabajadas = 0;
        restante -= restante == 0.5 ? 0.5 : 1;
    }
    return restante;
}
} // namespace incidenciasprenomina

double FaltasPorRetardo(std::vector<DiaPrenomina>& dias, int porFalta, double valor, bool ignorarRetardoMayor)
{
    if (porFalta <= 0) return 0;
    int cuenta = 0;
    double total = 0;
    for (size_t i = 0; i < dias.size(); ++i) {
        const DiaPrenomina& d = dias[i];
        if (d.EsDescanso || d.EsFestivo || !d.Retardo) continue;
        if (d.DobleRetardo) cuenta += d.RetardosDia;
        else if (!(ignorarRetardoMayor && d.RetardoMayor > 0) || d.MinutosTarde < d.RetardoMayor) cuenta += 1;
        if (cuenta < porFalta) continue;
        cuenta -= porFalta;
        total += valor;
        const double restante = incidenciasprenomina::convierte(dias, i, valor);
        if (restante > 0) {
            incidenciasprenomina::convierte(dias, 0, restante);
            return total;
        }
    }
    return total;
}

FiltroSinAutorizacion FiltroSinAutorizacion::leer()
{
    const tConfigEmpresa& c = ConfigEmpresa();
    FiltroSinAutorizacion f;
    f.nominas = c.VALOR(QStringLiteral("IEXT_NOMI")).trimmed();
    f.cctos = c.VALOR(QStringLiteral("IEXT_CCTO")).trimmed();
    f.clases = c.VALOR(QStringLiteral("IEXT_CLAB")).trimmed();
    f.deptos = c.VALOR(QStringLiteral("IEXT_DEP")).trimmed();
    f.puestos = c.VALOR(QStringLiteral("IEXT_PUE")).trimmed();
    f.turnos = c.VALOR(QStringLiteral("IEXT_TUR")).trimmed();
    return f;
}

bool FiltroSinAutorizacion::NoValidarAutorizacion(long nnomi, int ccto, int clase, int depto, int puesto, int turnoNomi) const
{
    return Sql::ChecarSeleccion(nnomi, nominas) && Sql::ChecarSeleccion(ccto, cctos) && Sql::ChecarSeleccion(clase, clases) &&
           Sql::ChecarSeleccion(depto, deptos) && Sql::ChecarSeleccion(puesto, puestos) && Sql::ChecarSeleccion(turnoNomi, turnos);
}

} // namespace kv::payroll
