#pragma once
// Frame of the borderless dialog windows: a border and a caption band with the window title.
class QWidget;

namespace mFormas {

// Paints the frame and caption band of the window from now on (the window is polished first,
// so its size and title are final).
void DrawForm(QWidget* form);
// Nothing to do: the frame follows the window's size by itself.
void ResizeForm(QWidget* form);

// Height of the caption band in pixels.
inline constexpr int kCaptionHeight = 22;

} // namespace mFormas
