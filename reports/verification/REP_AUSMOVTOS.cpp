/*
 * Offers five kinds of incidence for a period and prints those ticked. The base window supplies
 * the shared boxes and moves the common options in and out through toma() and devuelve(), while
 * imprimir() adds the five flags and picks the report by edition.
 */
#include "reports/verification/REP_AUSMOVTOS.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "reports/verification/ReporteIncidencias.h"
#include "reports/verification/ReporteIncidencias751.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion ausmovtosDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_AUSMOVTOS");
    d.nombre = QStringLiteral("Reporte de incidencias ");
    d.cajas = VentanaVerificacion::cajasV("Clase laboral :", "Fecha: del", true);
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_AUSMOVTOS::REP_AUSMOVTOS(QWidget* parent) : VentanaVerificacion(ausmovtosDefinicion(), parent)
{
    cuentaDepartamento();
    // The position here is the index used in o.mostrar, so a new or moved caption must be matched
    // in the loop of imprimir() and in the reports.
    mostrar({{"Vacaciones", true}, {"Incapacidades", true}, {"Permisos", true}, {"Sanciones", true}, {"Permisos especiales", true}});
    terminar();
}

void REP_AUSMOVTOS::imprimir()
{
    ReporteIncidencias::Opciones o;
    toma(o);
    for (int i = 0; i < 5; ++i) o.mostrar[i] = nCheck1[size_t(i)]->Value();
    // Edition 751 lists every employee with his letters, movements and rest-day changes.
    if (Insta::swEmpresa == Insta::kEdicionZeltamora)
        ReporteZeltamora().imprimir(o);
    else
        ReporteIncidencias().imprimir(o);
    devuelve(o);
}

} // namespace kv::reports
