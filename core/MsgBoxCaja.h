#pragma once
// The box MsgBox shows, filled without showing it (so that its look can be checked).
#include <QString>

class QMessageBox;

namespace kv {

// Title, text, icon and buttons as MsgBox gives them; the box is at least as wide as its title.
void prepararMsgBox(QMessageBox& box, const QString& prompt, int flags, const QString& title);

} // namespace kv
