#include "reports/verification/REP_VACACIONES.h"

#include "controls/nCheck.h"
#include "core/Insta.h"
#include "reports/verification/VerificadorVacaciones.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion vacacionesDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_VACACIONES");
    d.nombre = QStringLiteral("Reporte de vacaciones ");
    d.cajas = {{layoutV::Reporte, Rol::Reporte, "Reporte:"},
               {layoutV::Titulo, Rol::Titulo, ""},
               {layoutV::Empleado, Rol::Intervalo, "No. de empleado :", "NTRAB"},
               {layoutV::Turno, Rol::Intervalo, "Turno :", "NTURNONOMI"},
               {layoutV::CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
               {layoutV::Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
               {layoutV::ClaseLaboral, Rol::Intervalo, "Clase lab.", "NCL"},
               {layoutV::Desde, Rol::Desde, "Fecha: del"},
               {layoutV::Hasta, Rol::Hasta, "al"},
               {layoutV::Nomina, Rol::Intervalo, "Nómina:", "NNOMI"}};
    d.ordenes = VentanaReporte::ordenesComunes();
    d.ordenes.append({QStringLiteral("Fecha de captura"), VerificadorVacaciones::FechaCaptura});
    d.periodo = true;
    return d;
}
} // namespace

REP_VACACIONES::REP_VACACIONES(QWidget* parent) : VentanaVerificacion(vacacionesDefinicion(), parent)
{
    nChK2_0 = opcion(QStringLiteral("nChK2(0)"), QStringLiteral("Impresión compacta"));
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
