/*
 * Describes the window of the vacations verifier with a definition (boxes, sort orders, period)
 * and, on printing, gathers its choices into VerificadorVacaciones::Opciones, runs the verifier
 * for the current edition and passes the options back to the window.
 */
#include "reports/verification/REP_VACACIONES.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "reports/verification/VerificadorVacaciones.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion vacacionesDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_VACACIONES");
    d.nombre = QStringLiteral("Reporte de vacaciones ");
    d.cajas = VentanaVerificacion::cajasV("Clase lab.", "Fecha: del", false);
    d.ordenes = VentanaReporte::ordenesComunes();
    d.ordenes.append({QStringLiteral("Fecha de captura"), VerificadorVacaciones::FechaCaptura});
    d.periodo = true;
    return d;
}
} // namespace

REP_VACACIONES::REP_VACACIONES(QWidget* parent) : VentanaVerificacion(vacacionesDefinicion(), parent)
{
    nChK2_0 = opcion(QStringLiteral("nChK2(0)"), QStringLiteral("Impresión compacta"));
    // The check is created in every edition and merely hidden in one, because imprimir() reads its
    // value without testing the pointer.
    nChK2_0->setVisible(Insta::swEmpresa != Insta::kEdicionZeltamora);
    terminar();
    titulos(QStringLiteral("Verificador de vacaciones"), QStringLiteral("Reporte de captura de Vacaciones"));
}

void REP_VACACIONES::imprimir()
{
    VerificadorVacaciones::Opciones o;
    toma(o);
    o.compacta = nChK2_0->Value();
    VerificadorVacaciones().imprimir(o, Insta::swEmpresa);
    devuelve(o);
}

} // namespace kv::reports
