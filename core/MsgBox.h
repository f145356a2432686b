#pragma once
// The program's message box. Every question and notice goes through here so that tests and the
// unattended modes can answer without a screen.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace kv {

// Flags and answers as plain integers so they combine freely (buttons | icon | default).
inline constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5;
inline constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512;
inline constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;
// The message window with the check box "No volver a mostrar este mensaje" asks the answerer with
// this flag; it answers vbOK, or vbNoMostrar when the box is ticked.
inline constexpr int vbCasillaNoMostrar = 4096;
inline constexpr int vbNoMostrar = 8;

// Shows the box (buttons | icon | default flags) and returns the answer.
int MsgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = QString());
// Milliseconds this process has spent so far waiting on boxes (a question left open included):
// what the elapsed time of a run leaves out.
qint64 msEnCajas();

// Replaces the screen: the answerer receives every box and returns its answer.
using MsgBoxAnswerer = std::function<int(const QString& prompt, int flags, const QString& title)>;
void setMsgBoxAnswerer(MsgBoxAnswerer answerer);
bool hasMsgBoxAnswerer();

// The answer a box gets when nobody can see it: its default button.
int defaultAnswer(int flags);

// Whether a box can be shown to a user: a widget application on a real screen.
bool hayPantalla();

// The control library keeps a box of its own (it may not call the program); with on the library's
// boxes go through MsgBox above, so they share its look and its answerer. Off gives them back.
void routeLibraryMsgBoxes(bool on = true);

} // namespace kv
