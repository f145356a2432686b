/*
 * Prints the special permits of a period, filtered by employee, shift, cost centre, department,
 * payroll, grouper and permit. The definition lists its boxes one by one, and the constructor adds
 * the permit field and the department account. Printing collects all of them, runs
 * VerificadorPermisosEspeciales and puts the options back on the panel.
 */
#include "reports/verification/REP_INCIDENCIAS.h"

#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/ui/Constructor.h"
#include "reports/verification/VerificadorPermisosEspeciales.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion incidenciasDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_INCIDENCIAS");
    d.nombre = QStringLiteral("Verificador de permisos especiales");
    // The leading number is the index by which stxt() finds a box, so each must stay unique and
    // the layoutV ones must keep their meaning for the base window.
    d.cajas = {{layoutV::Reporte, Rol::Reporte, "Reporte:"},
               {layoutV::Titulo, Rol::Titulo, ""},
               {layoutV::Empleado, Rol::Intervalo, "No. de empleado :", "INC_EMPCVE"},
               {layoutV::Turno, Rol::Intervalo, "Turno :", "NTURNONOMI"},
               {layoutV::CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
               {layoutV::Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
               {6, Rol::Intervalo, "Nómina :", "NNOMI"},
               {layoutV::Desde, Rol::Desde, "Fecha del:"},
               {layoutV::Hasta, Rol::Hasta, "al"},
               {13, Rol::Agrupador, "Agrupador"}};
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_INCIDENCIAS::REP_INCIDENCIAS(QWidget* parent) : VentanaVerificacion(incidenciasDefinicion(), parent)
{
    const Lugar l = lugarOpcion();
    nText2 = constructor().texto(nFrame5, {"nText2", nText::Seleccion, "Permiso especial", 1100, l.x, l.y, l.w});
    nText2->setCatalogo(QStringLiteral("MOVIMIENTOS"));
    cuentaDepartamento();
    terminar();
    titulos(QStringLiteral("Reporte de permisos especiales"), QStringLiteral("Verificador de permisos especiales"));
}

void REP_INCIDENCIAS::imprimir()
{
    VerificadorPermisosEspeciales::Opciones o;
    toma(o);
    // Taken from the window's selection after toma(), so this value is the one that counts.
    o.agrupador = seleccion().agrupador;
    o.permiso = nText2->Text().toString();
    VerificadorPermisosEspeciales().imprimir(o);
    // Shows the permit as the report left it.
    nText2->setText(o.permiso);
    devuelve(o);
}

} // namespace kv::reports
