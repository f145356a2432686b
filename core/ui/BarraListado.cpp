/*
 * Runs, cancels and closes a listing window with the bar's style as the only running flag:
 * Cancel_Only while imprimir works, Print_Back otherwise. Clicks and close requests both consult
 * it.
 */
#include "core/ui/BarraListado.h"

#include "controls/nNavigation.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"

#include <QCloseEvent>

namespace ui {

bool listadoEnCurso(const nNavigation* bar)
{
    return bar->Style() == Cancel_Only;
}

static void barraCancela(const std::function<void()>& cancela)
{
    if (cancela) cancela();
    else kv::printer().setCancelado(true);
}

void botonListado(QWidget* ventana, nNavigation* bar, int boton, const std::function<void()>& imprimir,
                  const std::function<bool()>& listo, const std::function<void()>& cancela)
{
    switch (boton) {
    case NavPrint:
        if (listadoEnCurso(bar) || (listo && !listo())) return;
        bar->setStyle(Cancel_Only);
        imprimir();
        // Restored only when imprimir returns, so imprimir must not return before its listing has
        // ended.
        bar->setStyle(Print_Back);
        break;
    case navcancel: barraCancela(cancela); break;
    case navback: ventana->close(); break;
    default: break;
    }
}

void cierraListado(QWidget* ventana, const nNavigation* bar, QCloseEvent* e, const std::function<void()>& cancela)
{
    if (listadoEnCurso(bar)) {
        barraCancela(cancela);
        // The close request is dropped, not postponed: the window has to be closed again once the
        // listing stops.
        e->ignore();
        return;
    }
    e->accept();
    mEngine::Terminar(ventana);
}

} // namespace ui
