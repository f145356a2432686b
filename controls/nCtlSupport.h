#pragma once
// Finding the other controls of the same window: the record bar marks, the grid's frames, the
// account entry's bar. A window is a top-level widget or the widget of an MDI sub-window.
#include "nConnection.h"

class QWidget;

namespace nCtl {

// The window (host form) a control sits on.
TRELMIC_EXPORT QWidget* hostForm(QWidget* w);
// The first control of a class on the host form of w (in creation order), or nullptr.
TRELMIC_EXPORT QWidget* findOnForm(QWidget* w, const char* className);

} // namespace nCtl
