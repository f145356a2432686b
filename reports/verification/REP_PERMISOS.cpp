/*
 * Prints permits, sanctions or partial absences of a period. Four boxes choose what to show; each
 * click goes through VerificadorPermisos::marcaMostrar(), which settles the combination and the
 * title, and printing sends the resulting flags with the common options.
 */
#include "reports/verification/REP_PERMISOS.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "reports/verification/VerificadorPermisos.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion permisosDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_PERMISOS");
    d.nombre = QStringLiteral("Reporte de Permisos");
    d.cajas = VentanaVerificacion::cajasV("Clase laboral :", "Fecha: del", true);
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_PERMISOS::REP_PERMISOS(QWidget* parent) : VentanaVerificacion(permisosDefinicion(), parent)
{
    cuentaDepartamento();
    // Caption order is the index into o.mostrar, and both loops below count to 4, so a change here
    // must reach them and VerificadorPermisos.
    mostrar({{"Permisos sin goce", true}, {"Permisos con goce", true}, {"Sanciones", true}, {"Faltas parciales", false}});
    for (int i = 0; i < int(nCheck1.size()); ++i) connect(nCheck1[size_t(i)], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    terminar();
    titulos(QStringLiteral("Verificador de permisos y sanciones"), QStringLiteral("Reporte de captura de Permisos/Sanciones"));
}

void REP_PERMISOS::nCheck1_Click(int n)
{
    VerificadorPermisos::Opciones o;
    for (int i = 0; i < 4; ++i) o.mostrar[i] = nCheck1[size_t(i)]->Value();
    // The rule may change boxes other than the clicked one, so all four are written back.
    VerificadorPermisos::marcaMostrar(o, n);
    for (int i = 0; i < 4; ++i) nCheck1[size_t(i)]->setValue(o.mostrar[i]);
    stxt(layoutV::Titulo)->setText(o.titulo);
}

void REP_PERMISOS::imprimir()
{
    VerificadorPermisos::Opciones o;
    toma(o);
    for (int i = 0; i < 4; ++i) o.mostrar[i] = nCheck1[size_t(i)]->Value();
    VerificadorPermisos().imprimir(o);
    devuelve(o);
}

} // namespace kv::reports
