#pragma once
// Program-wide state and the common error reporter.
#include "controls/nConnection.h"

#include <QObject>
#include <QString>
#include <functional>

namespace Globales {

// What went wrong last (the program's Err object): filled by a failed statement, or by code
// that raises its own error before calling ManejaError.
enum class ErrClass { None, Database, File, Other };
struct ErrState {
    ErrClass cls = ErrClass::None;
    long number = 0;
    QString description;
    QString source;
    nErrorKind dbKind = nErrorKind::None;
    QString dbState;
    int line = 0;
};
ErrState& Err();
void clearErr();
// Records a non-database error: file errors use the numbers the file routines raise
// (53 file not found, 61 disk full, 70 permission denied, 75 path/file access, 76 path not found).
void raiseErr(ErrClass cls, long number, const QString& description, const QString& source = QString());
// Records a database failure as a failed statement records it (the connection's lastError()):
// for a routine that reports a failure after other statements may have run.
void raiseDbErr(const nDbError& e);

// The common error reporter. Every routine's error handler calls it with its module and
// routine name and the statement it was running. 4 means: run the failing statement again;
// anything else means: leave the routine with its default result.
int ManejaError(const QString& module, const QString& routine, const QString& sql = QString(), bool show = true);

// In the clock-reading mode messages go to the collection log instead of a window.
void setErrorSink(std::function<void(const QString&)> sink);
// Where nobody answers boxes (the clock-reading mode): text goes to that log and true comes back;
// elsewhere false, and the caller asks in a box.
bool AlRegistroSinVentana(const QString& text);
bool SinVentana();
// Pause before the silent retry of a transient failure (5 seconds; tests shorten it).
void setRetryPause(int milliseconds);

// Database error in Spanish for messages and the log.
QString spanishDbMessage(const ErrState& e);

// Set while punches are placed unattended (collection run, text import).
extern bool gbProcesoBatch;

// A log that windows may show: lines are appended with their time stamp whether or not a
// window is watching.
class LogBox : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QString& text() const { return m_text; }
    void clear();
    void append(const QString& line, int style);
signals:
    void appended(const QString& line, int style);
    void cleared();

private:
    QString m_text;
};

// Appends "  [date time]   text" and CR LF to the log; emptied first past 500,000 characters.
void AgregarComentario(const QString& text, LogBox* box, int style = 0);

} // namespace Globales

using Globales::ManejaError;
