/*
 * Prints the vacation rolls, filtered by roll number and payment period besides the common boxes.
 * The constructor adds three options and, when the company has a roll year configured, presets the
 * dates to that whole year. Printing gathers the panel, runs VerificadorRoles and writes the
 * options back.
 */
#include "reports/verification/REP_ROLESVAC.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/tConfigEmpresa.h"
#include "reports/verification/VerificadorRoles.h"

namespace kv::reports {

namespace {
constexpr int kRolNumero = 7, kRolPago = 11;

VentanaReporte::Definicion rolesDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_ROLESVAC");
    d.nombre = QStringLiteral("Reporte de vacaciones ");
    d.cajas = VentanaVerificacion::cajasV("Clase lab.", "Fecha: del", false);
    d.cajas.push_back({kRolNumero, Rol::Intervalo, "Número rol", "PeriodoRol"});
    d.cajas.push_back({kRolPago, Rol::Intervalo, "Periodo pago", "RolPeriodoPago"});
    d.ordenes = VentanaReporte::ordenesComunes();
    // Adds sorting by roll to the common orders, for this window only.
    d.ordenes.append({QStringLiteral("Rol"), VerificadorRoles::OrdenRol});
    return d;
}
} // namespace

REP_ROLESVAC::REP_ROLESVAC(QWidget* parent) : VentanaVerificacion(rolesDefinicion(), parent)
{
    cuentaDepartamento();
    int n = 0;
    for (const char* c : {"Ignorar excluidos", "Imprimir formato vacío", "Ajustar 2 roles en el mismo año"})
        nChK2.push_back(opcion(QStringLiteral("nChK2(%1)").arg(n++), QString::fromUtf8(c)));
    terminar();
    titulos(QStringLiteral("Verificador de roles vacacionales"), QStringLiteral("Reporte de roles vacacionales"));
    const int anio = ConfigEmpresa().VACROLYEAR;
    // A year of 2024 gives 1 January to 31 December 2024; zero or less leaves the dates untouched.
    if (anio > 0) {
        stxt(layoutV::Desde)->setText(QDate(anio, 1, 1));
        stxt(layoutV::Hasta)->setText(QDate(anio, 12, 31));
    }
}

void REP_ROLESVAC::imprimir()
{
    VerificadorRoles::Opciones o;
    toma(o);
    o.rol = stxt(kRolNumero)->Text().toString();
    o.periodoPago = stxt(kRolPago)->Text().toString();
    o.ignorarExcluidos = nChK2[0]->Value();
    o.formatoVacio = nChK2[1]->Value();
    o.ajustar = nChK2[2]->Value();
    VerificadorRoles().imprimir(o);
    stxt(kRolNumero)->setText(o.rol);
    stxt(kRolPago)->setText(o.periodoPago);
    devuelve(o);
}

} // namespace kv::reports
