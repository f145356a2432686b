/*
 * Turns accumulated lateness into absences and decides whose overtime needs no authorisation. The
 * first part walks the days in order, counts lateness and, at each full count, rewrites attendance
 * days as absences in the same vector. The second part holds six selection texts that are loaded,
 * checked and matched by one shared index, so the key table and the member list in texto must keep
 * the same order.
 */
#include "payroll/prenomina/IncidenciasPrenomina.h"

#include "core/FiltroEmpleados.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"

namespace kv::payroll {

namespace incidenciasprenomina {
// Converts attendance days from desde on until the value is used up; what is left comes back.
double convierte(std::vector<DiaPrenomina>& dias, size_t desde, double restante)
{
    for (size_t k = desde; k < dias.size() && restante > 0; ++k) {
        DiaPrenomina& d = dias[k];
        // A day already turned into an absence no longer has the attendance type, so later
        // conversions pass over it.
        if (d.TipoDia != kDiaAsistencia || d.EsDescanso || d.EsFestivo) continue;
        d.FaltaMarcada = true;
        d.MarcaFaltaRetardo = true;
        d.TipoDia = kDiaFalta;
        d.HorasTrabajadas = 0;
        // A remainder of exactly 0.5 still marks a whole day: 1.5 goes to 0.5 and then 0, marking
        // two days. Other fractions end below zero, which also stops the loop.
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
        // When greater lateness is ignored, a day counts only below its limit: with RetardoMayor
        // 30, 29 minutes count and 30 do not. Days with DobleRetardo skip this test.
        if (d.DobleRetardo) cuenta += d.RetardosDia;
        else if (!(ignorarRetardoMayor && d.RetardoMayor > 0) || d.MinutosTarde < d.RetardoMayor) cuenta += 1;
        if (cuenta < porFalta) continue;
        // The surplus carries over: with porFalta 3, a count of 4 leaves 1 towards the next
        // absence.
        cuenta -= porFalta;
        total += valor;
        const double restante = incidenciasprenomina::convierte(dias, i, valor);
        // Too few attendance days were left from here to the end, so the rest is taken from the
        // start of the period. The full valor stays in the total even if that also falls short,
        // and counting ends.
        if (restante > 0) {
            incidenciasprenomina::convierte(dias, 0, restante);
            return total;
        }
    }
    return total;
}

namespace {
struct AjusteSinAutorizacion {
    const char* clave;
    const char* que;
};
const AjusteSinAutorizacion kSinAutorizacion[FiltroSinAutorizacion::kAjustes] = {
    {"IEXT_NOMI", "nóminas"},  {"IEXT_CCTO", "centros de costo"}, {"IEXT_CLAB", "clases laborales"},
    {"IEXT_DEP", "departamentos"}, {"IEXT_PUE", "puestos"},       {"IEXT_TUR", "turnos de nómina"},
};
} // namespace

QString FiltroSinAutorizacion::clave(int ajuste)
{
    return ajuste >= 0 && ajuste < kAjustes ? QString::fromLatin1(kSinAutorizacion[ajuste].clave) : QString();
}

QString FiltroSinAutorizacion::nombre(int ajuste)
{
    if (ajuste < 0 || ajuste >= kAjustes) return QString();
    return clave(ajuste) + QStringLiteral(" (") + QString::fromUtf8(kSinAutorizacion[ajuste].que)
           + QStringLiteral(" cuyas horas extras no requieren autorización)");
}

QString* FiltroSinAutorizacion::texto(int ajuste)
{
    QString* const textos[kAjustes] = {&nominas, &cctos, &clases, &deptos, &puestos, &turnos};
    // The index is not checked here; callers must stay within 0 to kAjustes - 1.
    return textos[ajuste];
}

FiltroSinAutorizacion FiltroSinAutorizacion::leer()
{
    const tConfigEmpresa& c = ConfigEmpresa();
    FiltroSinAutorizacion f;
    for (int i = 0; i < kAjustes; ++i) *f.texto(i) = c.VALOR(clave(i)).trimmed();
    return f;
}

QString FiltroSinAutorizacion::ilegible() const
{
    for (int i = 0; i < kAjustes; ++i)
        if (const QString m = FiltroEmpleados::revisaGuardada(nombre(i), *texto(i)); !m.isEmpty()) return m;
    return QString();
}

bool FiltroSinAutorizacion::NoValidarAutorizacion(long nnomi, int ccto, int clase, int depto, int puesto, int turnoNomi) const
{
    // One selection that leaves the employee out is enough to refuse, since all six must admit
    // him.
    return Sql::ChecarSeleccion(nnomi, nominas) && Sql::ChecarSeleccion(ccto, cctos) && Sql::ChecarSeleccion(clase, clases) &&
           Sql::ChecarSeleccion(depto, deptos) && Sql::ChecarSeleccion(puesto, puestos) && Sql::ChecarSeleccion(turnoNomi, turnos);
}

} // namespace kv::payroll
