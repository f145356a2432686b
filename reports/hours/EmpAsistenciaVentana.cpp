/*
 * Puts the attendance-only punch listing behind the common report frame. A definition sets the
 * boxes, orders and period, the constructor adds the option ticks, and a run gathers everything
 * into one Opciones, prints from it and hands its selection back to the boxes.
 */
#include "reports/hours/EmpAsistenciaVentana.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "reports/daily/ComunDiarios.h"

namespace kv::reports {

namespace {

VentanaReporte::Definicion ea_definicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_EMPASISTENCIA");
    d.nombre = QStringLiteral("Verificador de movimientos de empleados que no están en Paylorn");
    d.cajas = EmpAsistencia::cajas();
    d.ordenes = {{QStringLiteral("Numérico"), EmpAsistencia::Numerico},
                 {QStringLiteral("Alfabético"), EmpAsistencia::Alfabetico},
                 {QStringLiteral("Fecha"), EmpAsistencia::Fecha}};
    d.estatus = false;
    d.adicionales = false;
    d.periodo = true;
    return d;
}

} // namespace

REP_EMPASISTENCIA::REP_EMPASISTENCIA(QWidget* parent) : VentanaReporte(ea_definicion(), parent)
{
    nChK1[0] = opcion(QStringLiteral("nChK1(0)"), QStringLiteral("Detalle"));
    nChK1[1] = opcion(QStringLiteral("nChK1(1)"), QStringLiteral("Sólo errores"));
    // The index is captured by value, so each tick passes its own position to marcaExclusiva.
    for (int i = 0; i < 2; ++i) connect(nChK1[i], &nCheck::Click, this, [this, i] { marcaExclusiva(nChK1, i); });
    SinCheck = opcion(QStringLiteral("SinCheck"), QStringLiteral("Imprimir renglones sin checada"));
    terminar();
    stxt(layoutM::Titulo)->setText(EmpAsistencia::Opciones().sel.titulo);
    txtOrden->setListIndex(EmpAsistencia::ordenGuardado());
    nChK1[0]->setValue(true);
}

EmpAsistencia::Opciones REP_EMPASISTENCIA::opciones() const
{
    EmpAsistencia::Opciones o;
    o.sel = seleccion();
    // Only the second tick of the pair is read: "Detalle" is simply soloErrores left false.
    o.soloErrores = nChK1[1]->Value();
    o.sinChecada = SinCheck->Value();
    return o;
}

void REP_EMPASISTENCIA::imprimir()
{
    EmpAsistencia::Opciones o = opciones();
    EmpAsistencia().imprimir(o);
    // Runs whatever imprimir() returned, so the boxes also get the selection back after a refused
    // run.
    devolver(o.sel);
}

} // namespace kv::reports
