#include "reports/verification/REP_INCAPACIDADES.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/ui/Constructor.h"
#include "reports/verification/VerificadorIncapacidades.h"

namespace kv::reports {

namespace {
constexpr int kIncUsuarios = 11;

VentanaReporte::Definicion incapacidadesDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_INCAPACIDADES");
    d.nombre = QStringLiteral("Reporte de incapacidades ");
    d.cajas = VentanaVerificacion::cajasV("Clase lab.", "del", false);
    d.cajas.push_back({kIncUsuarios, Rol::Texto, "Usuarios"});
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_INCAPACIDADES::REP_INCAPACIDADES(QWidget* parent) : VentanaVerificacion(incapacidadesDefinicion(), parent)
{
    const Lugar l = lugarOpcion();
    filtroFecha = constructor().texto(nFrame5, {"stxt(7)", nText::ComboList, "Filtro fecha", 1100, l.x, l.y, l.w});
    cuentaDepartamento();
    mostrar({{"Vacaciones", true}, {"Incapacidades", true}});
    for (int i = 0; i < 2; ++i) connect(nCheck1[size_t(i)], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    terminar();
    titulos(QStringLiteral("Verificador de incapacidades"), QStringLiteral("Reporte de captura de Incapacidades"));
    filtroFecha->Clear();
    filtroFecha->AddItem(QStringLiteral("Fecha captura"), VerificadorIncapacidades::FechaCaptura, VerificadorIncapacidades::FechaCaptura);
    filtroFecha->AddItem(QStringLiteral("Fecha de inicio de incapacidad"), VerificadorIncapacidades::FechaInicio,
                         VerificadorIncapacidades::FechaInicio);
    VerificadorIncapacidades::Opciones o;
    VerificadorIncapacidades::leeOpciones(o);
    filtroFecha->setListIndex(o.filtroFecha);
    stxt(kIncUsuarios)->setText(o.usuarios);
}

void REP_INCAPACIDADES::nCheck1_Click(int n)
{
    VerificadorIncapacidades::Opciones o;
    o.vacaciones = nCheck1[0]->Value();
    o.incapacidades = nCheck1[1]->Value();
    VerificadorIncapacidades::marcaMostrar(o, n);
    nCheck1[0]->setValue(o.vacaciones);
    nCheck1[1]->setValue(o.incapacidades);
    stxt(layoutV::Titulo)->setText(o.titulo);
}

void REP_INCAPACIDADES::imprimir()
{
    VerificadorIncapacidades::Opciones o;
    toma(o);
    o.filtroFecha = filtroFecha->ListIndex() == VerificadorIncapacidades::FechaInicio ? VerificadorIncapacidades::FechaInicio
                                                                                       : VerificadorIncapacidades::FechaCaptura;
    o.usuarios = stxt(kIncUsuarios)->Text().toString();
    o.vacaciones = nCheck1[0]->Value();
    o.incapacidades = nCheck1[1]->Value();
    VerificadorIncapacidades::guardaOpciones(o);
    VerificadorIncapacidades().imprimir(o);
    devuelve(o);
}

} // namespace kv::reports
