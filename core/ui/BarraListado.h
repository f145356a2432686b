#pragma once
// The navigation bar of a listing window (print, cancel, back). Print runs the listing with the
// bar showing only the cancel button meanwhile, cancel stops the printer, back closes the window.
// Closing the window while a listing runs cancels the listing and keeps the window open until the
// listing has stopped, so that it never writes into a window already gone.
#include <functional>

class QCloseEvent;
class QWidget;
class nNavigation;

namespace ui {

// Whether a listing runs on bar.
bool listadoEnCurso(const nNavigation* bar);
// A click on bar of ventana. imprimir runs the listing; nothing runs while one already runs, or
// when listo (checked first, with the bar as it was) says the window is not ready. cancela stops
// a listing that watches a flag of its own instead of the printer's.
void botonListado(QWidget* ventana, nNavigation* bar, int boton, const std::function<void()>& imprimir,
                  const std::function<bool()>& listo = {}, const std::function<void()>& cancela = {});
// The close event of ventana; cancela as for botonListado.
void cierraListado(QWidget* ventana, const nNavigation* bar, QCloseEvent* e, const std::function<void()>& cancela = {});

} // namespace ui
