#include "reports/verification/REP_CAPMOV.h"

#include "controls/nText.h"
#include "reports/verification/VerificadorMovimientosPrenomina.h"

namespace kv::reports {

namespace {
constexpr int kCapDocto = 7, kCapConcepto = 11;

VentanaReporte::Definicion capmovDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_CAPMOVTOS");
    d.nombre = QStringLiteral("Reporte de Captura de Prenomina");
    d.cajas = {{layoutV::Reporte, Rol::Reporte, "Reporte:"},
               {layoutV::Titulo, Rol::Titulo, ""},
               {layoutV::Empleado, Rol::Intervalo, "No. de empleado :", "NTRAB"},
               {layoutV::Turno, Rol::Intervalo, "Turno :", "NTURNONOMI"},
               {layoutV::CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
               {layoutV::Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
               {6, Rol::Intervalo, "Nómina :", "NNOMI"},
               {kCapDocto, Rol::Intervalo, "Docto :", "DOCUMENTO"},
               {10, Rol::Intervalo, "Clase laboral :", "NCL"},
               {kCapConcepto, Rol::Intervalo, "Concepto :", "ACONC"},
               {layoutV::Desde, Rol::Desde, "Fecha: del"},
               {layoutV::Hasta, Rol::Hasta, "al"}};
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_CAPMOV::REP_CAPMOV(QWidget* parent) : VentanaVerificacion(capmovDefinicion(), parent)
{
    terminar();
}

void REP_CAPMOV::imprimir()
{
    VerificadorMovimientosPrenomina::Opciones o;
    toma(o);
    o.documento = stxt(kCapDocto)->Text().toString();
    o.concepto = stxt(kCapConcepto)->Text().toString();
    VerificadorMovimientosPrenomina().imprimir(o);
    stxt(kCapDocto)->setText(o.documento);
    stxt(kCapConcepto)->setText(o.concepto);
    devuelve(o);
}

} // namespace kv::reports
