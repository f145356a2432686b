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

void botonListado(QWidget* ventana, nNavigation* bar, int boton, const std::function<void()>& imprimir,
                  const std::function<bool()>& listo)
{
    switch (boton) {
    case NavPrint:
        if (listadoEnCurso(bar) || (listo && !listo())) return;
        bar->setStyle(Cancel_Only);
        imprimir();
        bar->setStyle(Print_Back);
        break;
    case navcancel: kv::printer().setCancelado(true); break;
    case navback: ventana->close(); break;
    default: break;
    }
}

void cierraListado(QWidget* ventana, const nNavigation* bar, QCloseEvent* e)
{
    if (listadoEnCurso(bar)) {
        kv::printer().setCancelado(true);
        e->ignore();
        return;
    }
    e->accept();
    mEngine::Terminar(ventana);
}

} // namespace ui
