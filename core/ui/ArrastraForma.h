#pragma once
// Borderless dialogs are moved with the mouse: a left press on their caption label or in their
// top 960 twips (64 pixels) drags the whole window.
class QWidget;

namespace ArrastraForma {

// Makes the form draggable; caption (optional) is its caption label.
void instalar(QWidget* form, QWidget* caption = nullptr);

} // namespace ArrastraForma
