/*
 * Collects a date, a minimum salary and employee filters, and runs the dismissal and re-entry
 * process on them with visible progress. The navigation bar leads to Reporte, which copies the
 * controls into options, gives the process its callbacks and afterwards puts the filters back and
 * the focus where input is missing. m_cancelar links the two sides: the bar and the close event
 * raise it, and the process asks for it through a callback. During a run those events arrive
 * because avance lets Qt process them.
 */
#include "personnel/ES_REINGRESOS.h"

#include "controls/nCheck.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace kv::personnel {

ES_REINGRESOS::ES_REINGRESOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ES_REINGRESOS"));
    setWindowTitle(QStringLiteral("Movimientos de baja o reingreso"));
    ui::Constructor b(this);

    nFrame8 = b.marco(this, {"nFrame8", "Generación de movimientos de BAJA o REINGRESO", 0, 0, 0, 0, frCaptionLine});
    auto* l8 = new QVBoxLayout(nFrame8);
    // The wide top margin keeps the first field below the frame's caption.
    l8->setContentsMargins(8, 34, 8, 8);
    nText1[0] = b.texto(nFrame8, {"nText1_0", nText::fecha, "Fecha", 1700});
    nText1[0]->setCatalogo(QStringLiteral("CATFESTIVOS"));
    nText1[1] = b.texto(nFrame8, {"nText1_1", nText::numeros, "Salario mínimo", 1700, 0, 0, 0, 3.2});
    nCheck1 = b.casilla(nFrame8, {"nCheck1", "Actualizar catálogo de empleados de Paylorn"});
    nCheck2 = b.casilla(nFrame8, {"nCheck2", "Aplicar salario mínimo en reingresos con sueldo menor"});
    for (QWidget* w : std::initializer_list<QWidget*>{nText1[0], nText1[1], nCheck1, nCheck2}) l8->addWidget(w);

    nFrame4 = b.marco(this, {"nFrame4", "Selección :", 0, 0, 0, 0, frCaptionLine});
    auto* l4 = new QVBoxLayout(nFrame4);
    l4->setContentsMargins(8, 34, 8, 8);
    const char* captions[] = {"Nómina:", "Centro de costo :", "Departamento :", "No. de empleado :", "Clase laboral :", "Puesto :"};
    // The position in this array is the position in Opciones::seleccion, and opciones() and
    // Reporte() copy by index, so reordering the captions alone would send a filter to the wrong
    // field. Object names count from 1: stxt[0] is stxt_1.
    for (size_t i = 0; i < 6; ++i) {
        stxt[i] = b.texto(nFrame4, {QStringLiteral("stxt_%1").arg(i + 1), nText::Seleccion, QString::fromUtf8(captions[i]), 1700});
        l4->addWidget(stxt[i]);
    }

    nLabel1 = b.etiqueta(this, {"nLabel1",
                                "Importante: Este proceso no realiza modificaciones en fechas anteriores al último movimiento de los "
                                "empleados, por lo que se recomienda ejecutar este proceso diariamente y en orden, si por alguna razón "
                                "es necesario ejecutarlo para varios días, repita el proceso para cada día siguiendo un orden.",
                                0, 0, 6600, 900});

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& button) { nNavigation1_Click(button); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nFrame8);
    lay->addWidget(nFrame4);
    lay->addWidget(nLabel1);
    lay->addStretch(1);
    lay->addWidget(nNavigation1);
    b.terminar();
    resize(560, 560);

    nText1[0]->setText(QDate::currentDate());
    // An empty or unreadable setting converts to 0, and the field then opens with 0.
    nText1[1]->setText(RutinasAsistencia::RegisterGet(QStringLiteral("SALMIN")).trimmed().toDouble());
    nCheck2->setValue(true);
    // Loaded once when the window opens and handed to each run started from it.
    m_empresas = Reingresos::CargarEmpresaNomina();
}

Reingresos::Proceso::Opciones ES_REINGRESOS::opciones() const
{
    Reingresos::Proceso::Opciones o;
    const QVariant v = nText1[0]->Text();
    // A blank field becomes an invalid date, which Reporte refuses; the blank test comes first so
    // that an empty value is never converted.
    o.fecha = v.isValid() && !v.toString().trimmed().isEmpty() ? nConnection::toDateTime(v).date() : QDate();
    // Passed on as the text in the field, without checking it here; the process reports a missing
    // salary through its result.
    o.salarioMinimo = nText1[1]->Text().toString();
    o.aplicarMinimo = nCheck2->Value();
    o.actualizar = nCheck1->Value();
    for (size_t i = 0; i < 6; ++i) o.seleccion[i] = stxt[i]->Text().toString().trimmed();
    return o;
}

Reingresos::Proceso::Fin ES_REINGRESOS::Reporte()
{
    Reingresos::Proceso::Opciones o = opciones();
    // Refused before a process exists, with the focus on the date so that the user can correct it
    // and start again.
    if (!o.fecha.isValid()) {
        nText1[0]->setFocus();
        return Reingresos::Proceso::Rechazado;
    }
    Reingresos::Proceso p;
    p.empresas = m_empresas;
    // The flag is read at each call, so a cancel given halfway is seen; a copy taken here would
    // keep its starting value.
    p.cancelacionPedida = [this] { return m_cancelar; };
    p.inicioProgreso = [this](int maximo) {
        nNavigation1->setFillCaption(QStringLiteral("Analizando información"));
        nNavigation1->setFillMax(maximo);
        nNavigation1->setFillValue(0);
    };
    p.avance = [this] {
        // Each call moves the bar by one, so the process is expected to call it once for each step
        // of the maximum it announced.
        nNavigation1->setFillValue(nNavigation1->FillValue() + 1);
        // Redrawing the progress lets a cancel given during the run arrive.
        QCoreApplication::processEvents();
    };
    const Reingresos::Proceso::Fin fin = p.Reporte(o);
    // Resets the bar for every outcome, cancelled and rejected runs included.
    nNavigation1->setFillMax(0);
    if (fin == Reingresos::Proceso::FaltaSalario) nText1[1]->setFocus();
    // o went into the process and may come back with changed filters, so the boxes are refreshed
    // from it, not left as typed.
    for (size_t i = 0; i < 6; ++i) stxt[i]->setText(o.seleccion[i]);
    return fin;
}

void ES_REINGRESOS::nNavigation1_Click(int button)
{
    // The run asks before it stops, between employees, on its own flag.
    ui::botonListado(this, nNavigation1, button, [this] { Reporte(); }, {}, [this] { m_cancelar = true; });
}

void ES_REINGRESOS::closeEvent(QCloseEvent* e)
{
    // Closing during a run has to stop it too, so the helper gets the same cancel action as the
    // navigation bar.
    ui::cierraListado(this, nNavigation1, e, [this] { m_cancelar = true; });
}

} // namespace kv::personnel
