#pragma once
// Sizes the text fields, check boxes and labels of a window built with layouts: each shows its
// whole caption and a field keeps room for its value.
class QWidget;

namespace CamposVentana {

void ajustar(QWidget* ventana, int anchoValor = 90);

} // namespace CamposVentana
