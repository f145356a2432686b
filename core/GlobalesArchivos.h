#pragma once
// File-name helpers of the common module: a text made usable as a file name, the save dialog,
// and a finished file opened in the system's program for it.
#include <QString>
#include <functional>

class QWidget;

namespace Globales {

// The text usable as a file name: every character but digits, letters a-z of either case and
// ñ Ñ á é í ó ú becomes a blank, double blanks become one, cut to 200 characters and trimmed.
QString fFileName(const QString& text);
// The save dialog ("Grabar a:" unless titled), opened in the folder of path and proposing it; filter entries
// are separated by "|" ("Text (*.x)|*.x|"). True with the chosen path in path; false on cancel.
bool OpenFile(QString& path, const QString& filter, QWidget* owner = nullptr, const QString& title = QString());
// Replaces the dialog (tests, unattended runs): it gets the proposed path and the filter.
void setOpenFileHook(std::function<bool(QString& path, const QString& filter)> hook);
// Opens a file the program wrote (a workbook, a document) in the program the system gives its
// kind. False when the system could not.
bool AbreConSistema(const QString& path);
// Replaces the opening (tests): it gets the file's path.
void setAbreConSistemaHook(std::function<bool(const QString& path)> hook);

} // namespace Globales
