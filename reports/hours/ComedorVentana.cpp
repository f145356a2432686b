/*
 * Builds the window's boxes from a definition, fills them from the stored defaults and turns their
 * state into the options of a Comedor run. One table pairs each selection box with its option
 * field and is walked in both directions: out of the boxes before printing, back into them
 * afterwards. The chosen kind also decides whether the meal checks are enabled.
 */
#include "reports/hours/ComedorVentana.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "reports/daily/ComunDiarios.h"

namespace kv::reports {

namespace {

namespace cv = layoutV;
// The box list and kComCampos share these two numbers, which keeps each box tied to its option
// field.
enum : int { kComEmpresa = 10, kComNomina = 11 };

using OC = Comedor::Opciones;
// An interval box added to com_definicion() also needs a pair here; without one its text would
// neither reach the run nor be written back.
const std::pair<int, QString OC::*> kComCampos[] = {
    {cv::Empleado, &OC::empleado}, {cv::Turno, &OC::turno},   {cv::CentroCosto, &OC::ccto}, {cv::Departamento, &OC::departamento},
    {cv::ClaseLaboral, &OC::clase}, {cv::Puesto, &OC::puesto}, {kComEmpresa, &OC::empresa}, {kComNomina, &OC::nomina}};

VentanaReporte::Definicion com_definicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_COMEDOR");
    d.nombre = QStringLiteral("Reporte de comedor");
    // The day row's employee, cost centre and department; the body binds every box itself.
    d.cajas = {{cv::Reporte, Rol::Reporte, "Reporte:"},
               {cv::Titulo, Rol::Titulo, ""},
               {cv::Empleado, Rol::Intervalo, "No. de empleado :", "REG_EMPCVE"},
               {cv::Turno, Rol::Intervalo, "Turno :", "NTURNONOMI"},
               {cv::CentroCosto, Rol::Intervalo, "Centro de costo :", "REG_CCTO"},
               {cv::Departamento, Rol::Intervalo, "Departamento :", "REG_DEPTO"},
               {cv::ClaseLaboral, Rol::Intervalo, "Clase laboral :", "NCL"},
               {cv::Puesto, Rol::Intervalo, "Puesto :", "NPUESTO_NO"},
               {cv::Desde, Rol::Desde, "Fecha: del"},
               {cv::Hasta, Rol::Hasta, "al"},
               {kComEmpresa, Rol::Intervalo, "Empresa", "NEMP"},
               {kComNomina, Rol::Intervalo, "Nómina :", "NNOMI"}};
    d.ordenes = {{QStringLiteral("Numérico"), Comedor::Numerico},
                 {QStringLiteral("Alfabético"), Comedor::Alfabetico},
                 {QStringLiteral("Departamental"), Comedor::Departamental}};
    d.adicionales = false;
    return d;
}

} // namespace

REP_COMEDOR::REP_COMEDOR(QWidget* parent) : VentanaReporte(com_definicion())
{
    setParent(parent);
    nChK2[0] = opcion(QStringLiteral("nChK2(0)"), QStringLiteral("Detalle :"));
    nChK2[1] = opcion(QStringLiteral("nChK2(1)"), QStringLiteral("Totales :"));
    // The index is captured by value, so each box reports its own position after the loop has
    // ended.
    for (int i = 0; i < 2; ++i) connect(nChK2[i], &nCheck::Click, this, [this, i] { marcaExclusiva(nChK2, i); });
    const char* comidas[] = {"Desayuno", "Comida", "Cena"};
    for (int i = 0; i < 3; ++i) nCheck1[i] = opcion(QStringLiteral("nCheck1(%1)").arg(i), QString::fromUtf8(comidas[i]));
    terminar();
    const Comedor::Opciones d = Comedor::defaults();
    nText* reporte = stxt(cv::Reporte);
    reporte->Clear();
    reporte->AddItem(QStringLiteral("Reporte de comedor (comidas normales y adicionales)"), Comedor::Normales, Comedor::Normales);
    reporte->AddItem(QStringLiteral("Reporte de comedor (Todos los consumos)"), Comedor::Consumos, Comedor::Consumos);
    // The index here is the kind's own value, not a position from zero: 2 selects the listing of
    // all consumptions.
    reporte->setListIndex(d.tipo);
    stxt(cv::Titulo)->setText(d.titulo);
    nChK2[0]->setValue(true);
    nCheck1[0]->setValue(d.desayuno);
    nCheck1[1]->setValue(d.comida);
    nCheck1[2]->setValue(d.cena);
    // The signals are connected only below, so the first enabling of the meal checks is done by
    // hand.
    stxt_Click();
    connect(reporte, &nText::Click, this, [this] { stxt_Click(); });
    connect(reporte, &nText::Modificado, this, [this] { stxt_Click(); });
}

void REP_COMEDOR::stxt_Click()
{
    const bool consumos = stxt(cv::Reporte)->ListIndex() == Comedor::Consumos;
    for (nCheck* c : nCheck1) c->setEnabled(consumos);
}

Comedor::Opciones REP_COMEDOR::opciones() const
{
    const SeleccionReporte s = seleccion();
    Comedor::Opciones o = Comedor::defaults();
    // An index other than 2, including no choice, gives the normal kind.
    o.tipo = stxt(cv::Reporte)->ListIndex() == Comedor::Consumos ? Comedor::Consumos : Comedor::Normales;
    o.titulo = stxt(cv::Titulo)->Text().toString();
    o.desde = s.desde;
    o.hasta = s.hasta;
    for (const auto& [indice, campo] : kComCampos) o.*campo = s.texto(indice);
    o.orden = s.orden;
    o.imprimir = s.estatus;
    o.detalle = nChK2[0]->Value();
    // The meal checks are read even while disabled, so their values also survive a run or a close
    // in the normal kind.
    o.desayuno = nCheck1[0]->Value();
    o.comida = nCheck1[1]->Value();
    o.cena = nCheck1[2]->Value();
    return o;
}

void REP_COMEDOR::imprimir()
{
    Comedor::Opciones o = opciones();
    Comedor r;
    r.imprimir(o);
    // A fresh selection keeps the period, order and status as they stand in the window; only the
    // eight texts are replaced, whatever the run returned.
    SeleccionReporte s = seleccion();
    for (const auto& [indice, campo] : kComCampos) s.texto(indice) = o.*campo;
    devolver(s);
}

void REP_COMEDOR::alCerrar()
{
    // The boxes are read at closing time, so a changed kind or meal check is kept even if nothing
    // was printed.
    Comedor::guardar(opciones());
}

} // namespace kv::reports
