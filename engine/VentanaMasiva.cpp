/*
 * Gives windows that act on many employees a common layout and common wording. A window first
 * makes its frames, boxes and grid with the builder functions, which leave position and size at
 * zero, then hands them over in a Cuerpo and armar places them with nested layouts. The message
 * functions take the number of employees reached: the question comes before the run, sinEmpleados
 * stops a run that reaches nobody, and cierre reports the outcome. The functions keep no state
 * between calls.
 */
#include "engine/VentanaMasiva.h"

#include "controls/nButton.h"
#include "controls/nFileDialog.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::masiva {

nFrame* marcoColumna(ui::Constructor& b, QWidget* padre, const QString& caption)
{
    nFrame* f = b.marco(padre, {"", caption, 0, 0, 0, 0, frCaptionLine});
    auto* l = new QVBoxLayout(f);
    // The larger top margin keeps the controls below the frame's caption. The layout made here is
    // the one cajasSeleccion adds its boxes to, so a frame passed there needs a layout already
    // set.
    l->setContentsMargins(6, 24, 6, 6);
    return f;
}

void cajasSeleccion(ui::Constructor& b, nFrame* marco, const QStringList& captions, nText** cajas, double largo)
{
    for (int i = 0; i < captions.size(); ++i) {
        // The array must have at least as many slots as there are captions. Names follow the
        // caption's position, so captions A, empty, B give stxt0 and stxt2, with slot 1 null.
        cajas[i] = nullptr;
        if (captions[i].isEmpty()) continue;
        cajas[i] = b.texto(marco, {QStringLiteral("stxt%1").arg(i), nText::Seleccion, captions[i], 0, 0, 0, 0, largo});
        marco->layout()->addWidget(cajas[i]);
    }
}

nGrid* rejillaEmpleados(ui::Constructor& b, QWidget* padre, const QList<ui::Columna>& columnas)
{
    nGrid* g = b.rejilla(padre, QStringLiteral("nGrid1"), 0, 0, 0, 0, columnas);
    g->setAllowEdit(false);
    g->setAllowInsert(false);
    g->setAllowDelete(false);
    g->setAllowSort(false);
    g->setRows(0);
    return g;
}

// The title, the CSV button and the bar may be null and are then left out; the grid and the two
// count labels are added without such a test, so the caller must fill them.
void armar(QWidget* ventana, const Cuerpo& c)
{
    auto* izquierda = new QVBoxLayout;
    for (QWidget* w : c.izquierda) izquierda->addWidget(w);
    izquierda->addStretch();
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(c.rejilla, 1);
    auto* regs = new QHBoxLayout;
    if (c.csv) regs->addWidget(c.csv);
    regs->addStretch();
    regs->addWidget(c.etiquetaRegistros);
    regs->addWidget(c.registros);
    derecha->addLayout(regs);
    auto* centro = new QHBoxLayout;
    centro->addLayout(izquierda, 1);
    centro->addLayout(derecha, 1);
    auto* botones = new QHBoxLayout;
    // With a bar, its stretch factor of 1 takes the free width; without one, the plain stretch
    // further on pushes the right-hand buttons to the edge.
    if (c.barra) botones->addWidget(c.barra, 1);
    for (QWidget* w : c.abajoIzquierda) botones->addWidget(w);
    botones->addStretch();
    for (QWidget* w : c.abajoDerecha) botones->addWidget(w);
    // a borderless window: its caption label is the painted band across the top, the body under it
    ventana->setWindowFlags(ventana->windowFlags() | Qt::FramelessWindowHint);
    auto* lay = new QVBoxLayout(ventana);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (c.titulo) {
        c.titulo->setFixedHeight(mFormas::kCaptionHeight);
        lay->addWidget(c.titulo);
    }
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(9, 6, 9, 9);
    cuerpo->addLayout(centro, 1);
    cuerpo->addLayout(botones);
    lay->addLayout(cuerpo, 1);
    mFormas::DrawForm(ventana, c.titulo);
    ArrastraForma::instalar(ventana, c.titulo);
}

QString preguntaEmpleados(const QString& pregunta, long empleados)
{
    return pregunta + QStringLiteral("\n\nSe aplicará a ") + QString::number(empleados) + QStringLiteral(" empleado(s).");
}

QString cierreEmpleados(const QString& cierre, long empleados)
{
    return cierre + QStringLiteral("\n\nSe aplicó a ") + QString::number(empleados) + QStringLiteral(" empleado(s).");
}

bool sinEmpleados(long empleados, const QStringList& causas, const QString& titulo)
{
    if (empleados > 0) return false;
    QStringList dichas;
    // Causes are compared as exact text, so two that differ by a single space are both listed;
    // blank ones are dropped.
    for (const QString& c : causas)
        if (!c.trimmed().isEmpty() && !dichas.contains(c)) dichas << c;
    if (dichas.isEmpty()) {
        kv::MsgBox(QStringLiteral("El proceso no se aplica a ningún empleado de la selección. No se hizo ningún cambio."),
                   kv::vbInformation, titulo);
        return true;
    }
    // A long list of employees would push the box off the screen: the first ones and how many more.
    constexpr qsizetype kMaximo = 15;
    QString texto = dichas.mid(0, kMaximo).join(QLatin1Char('\n'));
    // With 18 different causes the first 15 are listed, followed by "(y 3 más)".
    if (dichas.size() > kMaximo) texto += QStringLiteral("\n(y %1 más)").arg(dichas.size() - kMaximo);
    kv::MsgBox(texto + QStringLiteral("\n\nNo se hizo ningún cambio."), kv::vbExclamation, titulo);
    return true;
}

QString causaEmpleados(const QString& causa, long empleados)
{
    return causa + QStringLiteral(": ") + QString::number(empleados) + QStringLiteral(" empleado(s).");
}

void cierre(long empleados, bool ok, bool cancelado, const QString& titulo)
{
    // A cancelled run is reported as cancelled even when ok is false, and the information icon is
    // kept for a run that is ok and not cancelled.
    const QString texto = cancelado ? QStringLiteral("Proceso cancelado.")
                          : !ok     ? QStringLiteral("El proceso se detuvo por un error.")
                                    : QStringLiteral("Proceso terminado.");
    kv::MsgBox(cierreEmpleados(texto, empleados), ok && !cancelado ? kv::vbInformation : kv::vbExclamation, titulo);
}

QString pideCsv(QWidget* padre)
{
    const QString f = nFileDialog::getOpenFileName(padre, QStringLiteral("Buscar archivo Csv"), QString(), QStringLiteral("Archivos CSV (*.csv)"));
    // A typed name that does not exist gives the same empty result as a cancelled dialog, so
    // callers have one case to test.
    if (f.trimmed().isEmpty() || !QFileInfo::exists(f)) return {};
    return f;
}

} // namespace kv::masiva
