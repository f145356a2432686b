/*
 * Shows the transport listing's options on the report frame and turns them into a Fletes run. The
 * constructor builds the option ticks, then fills the window from the stored defaults. A run goes
 * the other way: the boxes become a Fletes::Opciones, Fletes prints and may change it, and the
 * changed texts and dates return to the boxes. The totals choice drives the order box, so wherever
 * both are set the totals come first.
 */
#include "reports/hours/FletesVentana.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/ui/Constructor.h"

namespace kv::reports {

namespace {

namespace cf = cajasFletes;

VentanaReporte::Definicion fleDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("ESP_FLETES");
    d.nombre = QStringLiteral("Reporte de fletes");
    // The route box is plain text without a column, because routes are free texts that Fletes
    // matches itself row by row; the boxes with a column carry number selections.
    d.cajas = {{cf::Titulo, Rol::Titulo, ""},
               {cf::Turno, Rol::Intervalo, "Turno:", "NTURNO"},
               {cf::Empleado, Rol::Intervalo, "No. de empleado:", "NTRAB"},
               {cf::Flete, Rol::Texto, "Flete"},
               {cf::Departamento, Rol::Intervalo, "Departamento:", "NDEP"},
               {cf::CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
               {cf::Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
               {cf::ClaseLaboral, Rol::Intervalo, "Clase laboral", "NCL"},
               {cf::AltaDesde, Rol::Desde, "Alta empleado del"},
               {cf::AltaHasta, Rol::Hasta, "al"},
               {cf::AsistenciaDesde, Rol::Desde, "Asistencia del"},
               {cf::AsistenciaHasta, Rol::Hasta, "al"},
               {cf::Agrupador, Rol::Agrupador, "Agrupador"}};
    d.ordenes = {{QStringLiteral("Numérico"), Fletes::Numerico},
                 {QStringLiteral("Alfabético"), Fletes::Alfabetico},
                 {QStringLiteral("Flete"), Fletes::Flete},
                 {QStringLiteral("Turno"), Fletes::Turno},
                 {QStringLiteral("Fecha de alta"), Fletes::FechaAlta}};
    return d;
}

} // namespace

ESP_FLETES::ESP_FLETES(QWidget* parent) : VentanaReporte(fleDefinicion())
{
    setParent(parent);
    ui::Constructor& b = constructor();
    const Lugar totales = lugarOpcion();
    b.etiqueta(nFrame5, {QStringLiteral("Label2"), QStringLiteral("Totales por:"), totales.x, totales.y, totales.w});
    int i = 0;
    // The captions stand in the order of Fletes::Totales, since the position of a tick is used
    // directly as the totals value (2 is "Flete y turno").
    for (const char* caption : {"General", "Flete", "Flete y turno", "Turno"}) {
        nCheck1[size_t(i)] = opcion(QStringLiteral("nCheck1(%1)").arg(i), QString::fromUtf8(caption));
        connect(nCheck1[size_t(i)], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
        ++i;
    }
    const Lugar opciones = lugarOpcion();
    b.etiqueta(nFrame5, {QStringLiteral("Label3"), QStringLiteral("Opciones:"), opciones.x, opciones.y, opciones.w});
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Sólo totales"));
    terminar();
    // Both date pairs start empty: no date, no range.
    for (int k : {cf::AltaDesde, cf::AltaHasta, cf::AsistenciaDesde, cf::AsistenciaHasta}) stxt(k)->setText(QString());
    muestra(Fletes::defaults());
}

void ESP_FLETES::nCheck1_Click(int indice)
{
    // Every tick is set again from the index, so clicking the one already ticked leaves it ticked.
    for (int k = 0; k < int(nCheck1.size()); ++k) nCheck1[size_t(k)]->setValue(k == indice);
    txtOrden->setListIndex(Fletes::Opciones::ordenDe(indice));
    txtOrden->setEnabledProperty(indice == Fletes::General);
}

void ESP_FLETES::muestra(const Fletes::Opciones& o)
{
    Combo1->setListIndex(o.imprimir);
    nCheck2->setValue(o.soloTotales);
    // The click handler imposes an order, so the stored one must be set after it. With totales 2
    // and orden 4 the handler selects 3 (Flete) and the next line puts back 4 (Turno).
    nCheck1_Click(o.totales);
    txtOrden->setListIndex(o.orden);
}

Fletes::Opciones ESP_FLETES::opciones() const
{
    const SeleccionReporte s = seleccion();
    Fletes::Opciones o;
    o.titulo = s.titulo;
    o.turno = s.texto(cf::Turno);
    o.empleado = s.texto(cf::Empleado);
    o.flete = s.texto(cf::Flete);
    o.departamento = s.texto(cf::Departamento);
    o.ccto = s.texto(cf::CentroCosto);
    o.nomina = s.texto(cf::Nomina);
    o.clase = s.texto(cf::ClaseLaboral);
    o.altaDesde = fechaDe(stxt(cf::AltaDesde));
    o.altaHasta = fechaDe(stxt(cf::AltaHasta));
    o.asistenciaDesde = fechaDe(stxt(cf::AsistenciaDesde));
    o.asistenciaHasta = fechaDe(stxt(cf::AsistenciaHasta));
    o.adicional1 = s.adicional1;
    o.adicional2 = s.adicional2;
    o.imprimir = s.estatus;
    o.orden = s.orden;
    // With no tick set, totales keeps its default, General.
    for (int k = 0; k < int(nCheck1.size()); ++k)
        if (nCheck1[size_t(k)]->Value()) o.totales = k;
    o.soloTotales = nCheck2->Value();
    return o;
}

void ESP_FLETES::imprimir()
{
    Fletes::Opciones o = opciones();
    Fletes r;
    if (!r.imprimir(o)) {
        // False has several causes; the focus moves only when the hire range is the reversed one,
        // tested again here on the same dates.
        if (o.altaDesde.isValid() && o.altaHasta.isValid() && o.altaHasta < o.altaDesde) stxt(cf::AltaHasta)->setFocus();
    }
    // Read afresh so that what Fletes::Opciones does not carry back keeps its present value; only
    // the selection texts are replaced.
    SeleccionReporte s = seleccion();
    s.texto(cf::Turno) = o.turno;
    s.texto(cf::Empleado) = o.empleado;
    s.texto(cf::Departamento) = o.departamento;
    s.texto(cf::CentroCosto) = o.ccto;
    s.texto(cf::Nomina) = o.nomina;
    s.texto(cf::ClaseLaboral) = o.clase;
    devolver(s);
    stxt(cf::Flete)->setText(o.flete);
    // A lone attendance date stood for that day in both boxes.
    if (o.asistenciaDesde.isValid()) {
        // If only the "al" date was given, say 5 March, the run copied it to the start date and
        // both boxes now show 5 March.
        stxt(cf::AsistenciaDesde)->setText(o.asistenciaDesde);
        stxt(cf::AsistenciaHasta)->setText(o.asistenciaHasta);
    }
}

} // namespace kv::reports
