#pragma once
// Dialogs whose content does not follow their size keep the size they open at.
class QDialog;

namespace ui {

// A dialog with a frame of its own keeps the size it opens at, so the window manager draws no
// resize handle (the strip with two grips under the window) nor a maximise button for a window
// whose content would not follow. Laid out by a layout, the dialog takes its content's size and
// follows it; placed in twips, it is fixed when first shown as a window of its own (a dialog shown
// inside the main window's work area is left alone).
void tamanoFijo(QDialog* dialogo);

} // namespace ui
