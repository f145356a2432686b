#pragma once
// Frame of the borderless dialog windows: a border and a caption band with the window title.
class QWidget;
class nLabel;

namespace mFormas {

// Paints the frame and caption band of the window from now on (the window is polished first,
// so its size and title are final). The band has its room: controls placed over it move below
// it and the window grows by as much. `caption`, the window's own caption label, becomes the
// band's text in the band's colours.
void DrawForm(QWidget* form, nLabel* caption = nullptr);
// Nothing to do: the frame follows the window's size by itself.
void ResizeForm(QWidget* form);

// Height of the caption band in pixels.
inline constexpr int kCaptionHeight = 22;

} // namespace mFormas
