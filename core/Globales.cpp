/*
 * Keeps one error record for the whole program and decides what happens when a routine reports it.
 * Failures are stored by raiseErr(), or by raiseDbErr() through the database hook, and nothing is
 * thrown. The failing routine then calls ManejaError(), which reads the record and answers vbRetry
 * to run the statement again or 0 to give up. On the way it may pause, write to error.log, show a
 * box or hand the text to a sink. LogBox and AgregarComentario() keep a separate, time-stamped
 * progress text.
 */
#include "core/Globales.h"

#include "controls/ArchivoPrivado.h"
#include "core/DataFolder.h"
#include "core/MsgBox.h"
#include "core/Secrets.h"
#include "core/SqlFunctions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace Globales {

bool gbProcesoBatch = false;

namespace {
ErrState g_err;
// Besides receiving messages, a sink that is set marks a run without windows: SinVentana() and
// ManejaError() test for it.
std::function<void(const QString&)> g_sink;
int g_retryPauseMs = 5000;
int g_transientInARow = 0;
QString g_transientKey; // the statement the count belongs to
QElapsedTimer g_lastTransient;

// Database failures reach Err through the connection's hook.
struct HookInstaller {
    HookInstaller()
    {
        kv::installSqlFunctions();
        nConnection::setErrorHook([](const nDbError& e) { raiseDbErr(e); });
    }
};
// Constructed with this file's other globals, so the hook is in place without an explicit call. It
// stands below g_err, which the hook writes to and which is therefore constructed first.
const HookInstaller g_hookInstaller;

// Picks the numbers that get the retry box in ManejaError(). Some of them, such as 54 or 68, have
// no text of their own in fileErrorText() and show the general one.
bool isFileError(long n)
{
    switch (n) {
    case 52: case 53: case 54: case 55: case 57: case 58: case 61: case 62: case 67: case 68:
    case 70: case 71: case 74: case 75: case 76:
        return true;
    default:
        return false;
    }
}

QString fileErrorText(long n)
{
    switch (n) {
    case 52: return QStringLiteral("Nombre o número de archivo incorrecto.");
    case 53: return QStringLiteral("No se ha encontrado el archivo.");
    case 55: return QStringLiteral("El archivo ya está abierto.");
    case 57: return QStringLiteral("Error de E/S en el dispositivo.");
    case 61: return QStringLiteral("El disco está lleno.");
    case 70: return QStringLiteral("Permiso denegado.");
    case 71: return QStringLiteral("El disco no está listo.");
    case 75: return QStringLiteral("Error de acceso a ruta o archivo.");
    case 76: return QStringLiteral("No se ha encontrado la ruta de acceso.");
    default: return QStringLiteral("Error de archivo.");
    }
}

// Takes the number, source and line from g_err, so it must run before the record is replaced. The
// description is masked here, but sql is written as received and the caller has to mask it first.
void writeLog(const QString& module, const QString& routine, const QString& sql)
{
    // The statements it keeps may carry company data.
    QFile f(kv::dataFile(QStringLiteral("error.log")));
    // A log that cannot be opened is skipped quietly, so the error being reported is not replaced
    // by another.
    if (!kv::abrePrivado(f, QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&f);
    out << "Fecha      : " << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << '\n';
    out << "Creado en  : " << kv::buildDate() << '\n';
    out << "Programa   : Kronvale " << kv::programVersion() << '\n';
    out << "Source     : " << g_err.source << '\n';
    out << "Generado en: Módulo:" << module << "  ->Rutina:" << routine << "  ->Linea:" << g_err.line << '\n';
    out << "Descripción: " << g_err.number << ' '
        << Secrets::maskSql(g_err.cls == ErrClass::Database ? spanishDbMessage(g_err) : g_err.description) << '\n';
    if (!sql.isEmpty()) out << "Sintaxis   : " << sql << '\n';
    out << '\n';
}

// Handles pending events between short sleeps, so windows keep painting; it also means that other
// handlers can run before it returns.
void pauseResponsive(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Sleeps 50 ms or whatever is left, so at 4980 of 5000 ms it sleeps 20. The floor of 0
        // matters because msleep takes an unsigned number.
        QThread::msleep(qMin<qint64>(50, qMax<qint64>(0, ms - t.elapsed())));
    }
}
} // namespace

ErrState& Err()
{
    return g_err;
}

void clearErr()
{
    g_err = {};
}

void raiseErr(ErrClass cls, long number, const QString& description, const QString& source)
{
    // The whole record is reset first, so a database kind or line left by an earlier error cannot
    // mix with this one.
    g_err = {};
    g_err.cls = cls;
    g_err.number = number;
    g_err.description = description;
    g_err.source = source.isEmpty() ? QStringLiteral("Kronvale") : source;
}

void raiseDbErr(const nDbError& e)
{
    g_err = {};
    g_err.cls = ErrClass::Database;
    g_err.number = e.number;
    g_err.dbState = e.state;
    g_err.dbKind = e.kind;
    g_err.description = e.description;
    g_err.source = QStringLiteral("Kronvale");
}

// An empty function takes the sink away and brings the message boxes back.
void setErrorSink(std::function<void(const QString&)> sink)
{
    g_sink = std::move(sink);
}

bool SinVentana()
{
    return bool(g_sink);
}

// True means the sink took the text; false leaves it to the caller to show it some other way.
bool AlRegistroSinVentana(const QString& text)
{
    if (!g_sink) return false;
    g_sink(text);
    return true;
}

void setRetryPause(int milliseconds)
{
    g_retryPauseMs = milliseconds;
}

QString spanishDbMessage(const ErrState& e)
{
    QString head;
    switch (e.dbKind) {
    case nErrorKind::Constraint: head = QStringLiteral("El registro ya existe o no cumple una regla de la base de datos."); break;
    case nErrorKind::Syntax: head = QStringLiteral("Error de sintaxis o de nombre en la instrucción SQL."); break;
    case nErrorKind::Connection: head = QStringLiteral("No hay conexión con la base de datos."); break;
    case nErrorKind::Transient: head = QStringLiteral("La base de datos está ocupada por otro usuario."); break;
    default: head = QStringLiteral("Error de la base de datos."); break;
    }
    return e.description.isEmpty() ? head : head + QLatin1Char(' ') + e.description;
}

int ManejaError(const QString& module, const QString& routine, const QString& statement, bool show)
{
    // A busy or dropped provider gets a pause and a silent retry, twice in a row at most.
    // "In a row" means the same statement failing again: any other call (the statement succeeded and
    // a later one failed) starts a fresh count.
    const bool transient = g_err.cls == ErrClass::Database && g_err.dbKind == nErrorKind::Transient;
    if (transient) {
        // The separator character keeps the parts apart, so "ab" with "c" and "a" with "bc" give
        // different keys.
        const QString key = module + QChar(0x1f) + routine + QChar(0x1f) + statement;
        // More than a minute since the last counted failure also starts a new count. The timer
        // restarts before the pause, so the pause is part of that minute.
        if (key != g_transientKey || (g_lastTransient.isValid() && g_lastTransient.elapsed() > 60000))
            g_transientInARow = 0;
        g_transientKey = key;
        // The first failure sets the count to 1 and the second to 2, both answering vbRetry; the
        // third falls through and is reported like other errors.
        if (g_transientInARow < 2) {
            ++g_transientInARow;
            g_lastTransient.restart();
            pauseResponsive(g_retryPauseMs);
            return kv::vbRetry;
        }
    }
    // Reached once an error is to be reported, so the same statement gets its two silent retries
    // again next time.
    g_transientInARow = 0;
    g_transientKey.clear();

    QString message = g_err.cls == ErrClass::Database ? spanishDbMessage(g_err) : g_err.description;
    if (message.isEmpty() && g_err.cls == ErrClass::File) message = fileErrorText(g_err.number);
    // Secrets never reach the box, the collection log or error.log: the values of secret
    // columns and any sealed value are masked, also in the statement a server message quotes.
    message = Secrets::maskSql(message);
    const QString sql = Secrets::maskSql(statement);
    // Nobody can answer a box here, so the text goes to the sink and the log, and the answer is 0
    // whatever show says.
    if (g_sink) {
        g_sink(QStringLiteral("Error en %1.%2: %3").arg(module, routine, message));
        writeLog(module, routine, sql);
        return 0;
    }
    // File errors are asked about even when show is false, and this path writes nothing to
    // error.log.
    if (g_err.cls == ErrClass::File && isFileError(g_err.number)) {
        const QString text = g_err.description.isEmpty() ? fileErrorText(g_err.number) : g_err.description;
        return kv::MsgBox(text, kv::vbRetryCancel | kv::vbExclamation, QStringLiteral("Error de archivo")) == kv::vbRetry
                   ? kv::vbRetry
                   : 0;
    }
    // Logged before show is tested, so an error the caller keeps quiet still leaves a trace.
    writeLog(module, routine, sql);
    if (!show) return 0;
    // The message goes in last, so a "%1" inside it is not taken for a placeholder.
    QString text = QStringLiteral("Módulo: %1\nRutina: %2\n\n%3 %4").arg(module, routine).arg(g_err.number).arg(message);
    if (!sql.isEmpty()) text += QStringLiteral("\n\nSintaxis: ") + sql;
    // The second button, Cancel, is the default, so pressing Enter does not repeat the failed
    // statement.
    const int answer = kv::MsgBox(text, kv::vbRetryCancel | kv::vbCritical | kv::vbDefaultButton2, QStringLiteral("Error"));
    return answer == kv::vbRetry ? kv::vbRetry : 0;
}

void LogBox::clear()
{
    m_text.clear();
    emit cleared();
}

// Only the text is kept; the style travels with the signal and cannot be read back later. No line
// break is added, so the caller supplies it.
void LogBox::append(const QString& line, int style)
{
    m_text += line;
    emit appended(line, style);
}

void AgregarComentario(const QString& text, LogBox* box, int style)
{
    if (!box) return;
    // Past 500000 characters the whole text is dropped, not just its oldest lines, and the new
    // line starts an empty box.
    if (box->text().size() > 500000) box->clear();
    // Read once, so the date and the time cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    box->append(QStringLiteral("  [") + now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                    + now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("]   ") + text + QStringLiteral("\r\n"),
                style > 0 ? 1 : 0);
}

} // namespace Globales
