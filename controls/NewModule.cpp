/*
 * Holds free functions for the controls: the catalogue registry, message boxes, the error log,
 * help text, focus moves, text parsing, and colour, region and cursor conversions. The registry,
 * connection, help bar and help form live in the single object shared() returns, while the message
 * answerer, log path and action check are statics with their own setters. Errors run from
 * ManejaErrorDb() to ManejaError(), which logs, asks through MsgBox() and returns vbRetry or
 * vbCancel for the caller to act on. Registry positions count from 1, with 0 meaning none.
 */
#include "NewModule.h"
#include "nCtlSupport.h"
#include "ArchivoPrivado.h"

#include <QPixmap>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPalette>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <cmath>

namespace NewModule {

namespace {

// A function-local static is built on first use, so it is ready even when called while other
// statics are being set up.
MsgBoxAnswerer& answerer()
{
    static MsgBoxAnswerer a;
    return a;
}

QString& logFileSetting()
{
    static QString f;
    return f;
}

// Raised by Beep(), so a beep can be checked through beepCount() even where none is heard.
int g_beeps = 0;

// Tells whether Tab may land on w. Widgets inside from are refused, so that tabbing out of a
// composite control does not stop at its own inner edit.
bool focusCandidate(QWidget* from, QWidget* w)
{
    if (!w || w == from || from->isAncestorOf(w)) return false;
    // the same window: in a workspace every window shares the main window as window()
    if (nCtl::hostForm(w) != nCtl::hostForm(from)) return false;
    // Tests the Tab bit alone: StrongFocus contains it, ClickFocus does not.
    if (!(w->focusPolicy() & Qt::TabFocus)) return false;
    return w->isVisible() && w->isEnabled();
}

// Leaves the focus where it is when no widget in the chain qualifies.
void moveFocus(QWidget* from, bool forward)
{
    if (!from) return;
    QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain();
    // the chain is circular; walk it once at most
    for (int guard = 0; w && w != from && guard < 10000; ++guard) {
        if (focusCandidate(from, w)) {
            // The reason tells the widget how focus came; a QLineEdit, for one, selects its text
            // on a Tab move.
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    }
}

} // namespace

nSharedState& shared()
{
    static nSharedState s;
    return s;
}

// ---------------------------------------------------------------------------------------------
// catalogue registry

int gNumCatalogos()
{
    return int(shared().gCatalogos.size());
}

// index counts from 1; anything outside the registry gives null. The pointer leads into the list
// itself, so do not keep it across AddCatalogo(), whose append can move the entries.
const tCatalogo* catalogo(int index)
{
    if (index < 1 || index > gNumCatalogos()) return nullptr;
    return &shared().gCatalogos[index - 1];
}

// Returns the position from 1, or 0 when absent. Entries are tried in order, so with alsoTable a
// table match in entry 1 wins over a name match in entry 2.
int findCatalogo(const QString& name, bool alsoTable)
{
    const auto& list = shared().gCatalogos;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].Nombre.compare(name, Qt::CaseInsensitive) == 0) return i + 1;
        if (alsoTable && list[i].Tabla.compare(name, Qt::CaseInsensitive) == 0) return i + 1;
    }
    return 0;
}

namespace {

// Width text as a 16-bit integer (rounded); false when it is not a number.
bool widthOf(const QString& text, qint16& width)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || d < -32768.5 || d > 32767.5) return false;
    // The fraction is rounded, not cut: "12.6" gives 13.
    width = qint16(qRound(d));
    return true;
}

} // namespace

// Reads "name,table|key,width|description,width" followed by any number of "|column,width". For
// example "Areas,tAreas|id,60|nombre,200|clave,80" sets key id at 60, description nombre at 200
// and one extra column, clave at 80. A name already registered, in any letter case, is redefined
// in place and keeps its position. Returns that position, or 0 on failure.
int AddCatalogo(const QString& definition)
{
    const QStringList sections = definition.split(QLatin1Char('|'));
    if (sections.size() < 3) {
        MsgBox(QStringLiteral("Parámetros insuficientes para agregar el catálogo."), vbExclamation,
               QStringLiteral("Revisar el código"));
        return 0;
    }
    auto& list = shared().gCatalogos;
    const QStringList first = sections[0].split(QLatin1Char(','));
    const QString name = first[0];
    int index = findCatalogo(name, false);
    if (index == 0) {
        list.append(tCatalogo());
        index = int(list.size());
    }
    // Taken after the append, which may move the list's entries and would leave an earlier
    // reference dangling.
    tCatalogo& e = list[index - 1];
    e.Nombre = name;
    // Without a comma the first section is the name alone, and it serves as the table too.
    e.Tabla = first.size() > 1 ? first[1] : sections[0];

    const QStringList key = sections[1].split(QLatin1Char(','));
    if (key.size() < 2) {
        MsgBox(QStringLiteral("Parámetros insuficientes en el campo Llave del catálogo."), vbExclamation, appTitle());
        return 0;
    }
    e.CampoClave = key[0];
    while (!widthOf(key[1], e.AnchoClave)) {
        if (ManejaError(QStringLiteral("nAdo"), QStringLiteral("AddCatalogo"),
                        QStringLiteral("Ancho inválido: ") + key[1], 13) != vbRetry)
            return 0;
    }
    const QStringList desc = sections[2].split(QLatin1Char(','));
    if (desc.size() < 2) {
        MsgBox(QStringLiteral("Parámetros insuficientes en el Nombre del catálogo."), vbExclamation, appTitle());
        return 0;
    }
    e.CampoDescripcion = desc[0];
    while (!widthOf(desc[1], e.AnchoDescripcion)) {
        if (ManejaError(QStringLiteral("nAdo"), QStringLiteral("AddCatalogo"),
                        QStringLiteral("Ancho inválido: ") + desc[1], 13) != vbRetry)
            return 0;
    }
    if (sections.size() == 3) return index;

    // Five sections, for example, give two extra columns. Both lists get this length, so
    // Columnas[k] and Anchos[k] describe the same column.
    const int n = int(sections.size()) - 3;
    e.Columnas = QList<QString>(n);
    e.Anchos = QList<qint16>(n, 0);
    for (int k = 0; k < n; ++k) {
        const QStringList items = sections[k + 3].split(QLatin1Char(','));
        e.Columnas[k] = items[0];
        bool ok = items.size() > 1 && widthOf(items[1], e.Anchos[k]);
        while (!ok) {
            if (ManejaError(QStringLiteral("nAdo"), QStringLiteral("AddCatalogo"),
                            QStringLiteral("Falta el ancho de la columna ") + items[0], 13) != vbRetry)
                return 0;
            ok = items.size() > 1 && widthOf(items[1], e.Anchos[k]);
        }
    }
    return index;
}

// ---------------------------------------------------------------------------------------------
// message boxes

QString appTitle()
{
    return QStringLiteral("Trelmic");
}

// An empty answerer brings back the normal behaviour of MsgBox().
void setMsgBoxAnswerer(MsgBoxAnswerer a)
{
    answerer() = std::move(a);
}

// The low three bits choose the button set, and vbDefaultButton2 picks its second button: vbYesNo
// gives vbYes, vbYesNo | vbDefaultButton2 gives vbNo. A set not listed counts as a lone OK.
int defaultAnswer(int flags)
{
    const int buttons = flags & 7;
    const bool second = (flags & vbDefaultButton2) != 0;
    switch (buttons) {
    case vbOKCancel: return second ? vbCancel : vbOK;
    case vbYesNoCancel: return second ? vbNo : vbYes;
    case vbYesNo: return second ? vbNo : vbYes;
    case vbRetryCancel: return second ? vbCancel : vbRetry;
    default: return vbOK;
    }
}

// An installed answerer replies first, then the default answer where no box can be seen, and only
// then is a real box shown. Whichever path is taken, callers compare the result with vb constants,
// not Qt buttons.
int MsgBox(const QString& prompt, int flags, const QString& title)
{
    if (answerer()) return answerer()(prompt, flags, title);
    // Nobody can see a box on the offscreen platform: answer with the default button.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return defaultAnswer(flags);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    box.setText(prompt);
    // The icon is one value held in these bits, not a set of flags, so it is compared whole.
    const int icon = flags & 0x70;
    box.setIcon(icon == vbCritical ? QMessageBox::Critical
                : icon == vbQuestion ? QMessageBox::Question
                : icon == vbExclamation ? QMessageBox::Warning
                : icon == vbInformation ? QMessageBox::Information
                                        : QMessageBox::NoIcon);
    // One table serves to choose the buttons, mark the default and translate the result back.
    QList<std::pair<QMessageBox::StandardButton, int>> map;
    switch (flags & 7) {
    case vbOKCancel: map = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNoCancel: map = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNo: map = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: map = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: map = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& p : map) buttons |= p.first;
    box.setStandardButtons(buttons);
    const int def = defaultAnswer(flags);
    for (const auto& p : map)
        if (p.second == def) box.setDefaultButton(p.first);
    const int r = box.exec();
    for (const auto& p : map)
        if (p.first == r) return p.second;
    // A result that matches no pair counts as a cancel, even for a box without a Cancel button.
    return vbCancel;
}

void Beep()
{
    ++g_beeps;
    QApplication::beep();
}

int beepCount()
{
    return g_beeps;
}

namespace {
ActionCheck& actionCheck()
{
    static ActionCheck check;
    return check;
}
} // namespace

void setActionCheck(ActionCheck check)
{
    actionCheck() = std::move(check);
}

// Does nothing until a check has been installed with setActionCheck().
void actionDone(const QString& action)
{
    if (actionCheck()) actionCheck()(action);
}

// ---------------------------------------------------------------------------------------------
// error reporter

QString dataFolder()
{
    // KRONVALE_HOME takes precedence over the user's data location. Both are looked up on each
    // call, so a changed variable takes effect at once, and a missing folder is made again.
    QString dir = qEnvironmentVariable("KRONVALE_HOME");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kronvale");
    // Made for the program's user alone: it holds the companies, logs and exchange files.
    kv::creaCarpetaPrivada(dir);
    // The path comes back even if the folder could not be made; the result of making it is not
    // passed on.
    return QDir(dir).absolutePath();
}

// A path that was set is returned as it stands, without making the data folder.
QString errorLogFile()
{
    if (!logFileSetting().isEmpty()) return logFileSetting();
    return dataFolder() + QStringLiteral("/Trelmic.log");
}

// An empty path returns to the default log in the data folder.
void setErrorLogFile(const QString& path)
{
    logFileSetting() = path;
}

// Logs the error, then asks the user. The log gets extra in place of the description when there is
// one; the box shows both. The box text is filled by a single arg() call, so a "%1" inside a
// statement is not taken for a placeholder.
int ManejaError(const QString& objectName, const QString& routine, const QString& description, long number,
                const QString& extra, int line)
{
    const QString more = extra.isEmpty() ? description : extra;
    const QString source = QStringLiteral("Trelmic2016a");
    // The log keeps statements with company data: for the program's own user alone, a log left
    // readable by an older build included.
    QFile f(errorLogFile());
    if (kv::abrePrivado(f, QIODevice::Append | QIODevice::Text)) {
        // The stream flushes when it leaves this block, before the box starts waiting for the
        // user.
        QTextStream out(&f);
        out << "Creado en  : " << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << '\n'
            << "Source     : " << source << '\n'
            << "Generado en: Módulo:" << objectName << "  ->Rutina:" << routine << "  ->Linea:" << line << '\n'
            << "Descripción: " << number << "  " << more << '\n'
            << '\n';
    }
    // the box appears even when the log cannot be written
    const QString text = QStringLiteral("Módulo %1.%2.%3\n%4\n\n%5")
                             .arg(objectName, routine, QString::number(line), description, more);
    const int answer = MsgBox(text, vbRetryCancel | vbCritical, source + QStringLiteral("  ") + QString::number(number));
    // Anything but vbRetry, such as another value from an answerer, is turned into vbCancel.
    return answer == vbRetry ? vbRetry : vbCancel;
}

// Passes the statement as extra, so it is what the log records, while the box shows the database's
// message as well.
int ManejaErrorDb(const QString& objectName, const QString& routine, const nConnection& c, const QString& sql)
{
    return ManejaError(objectName, routine, c.lastError().description, c.lastError().number, sql);
}

// ---------------------------------------------------------------------------------------------
// connection

int ValidConnection()
{
    // 0 means an open connection, 10001 that none is set, 10002 that it is set but not open.
    nConnection* c = shared().gCnn;
    if (!c) return 10001;
    if (!c->isOpen()) return 10002;
    return 0;
}

// Null until a connection is set, and it may be closed; ValidConnection() tells these cases apart.
nConnection* cnn()
{
    return shared().gCnn;
}

// ---------------------------------------------------------------------------------------------
// help

void WriteHelpBar(const QString& text)
{
    QWidget* bar = shared().gHelpBar;
    if (!bar) return;
    // Set by name, so the bar's class need not be known here.
    bar->setProperty("SimpleText", text);
}

// The form needs an invokable Help taking two ints and returning a QString. The direct call has
// filled text by the time invokeMethod returns.
QString formHelp(int helpId, int helpStatus)
{
    QObject* form = shared().gFormHelp;
    if (!form) return QString();
    QString text;
    // late bound, as the host offers it; a form without the method gives no text
    if (!QMetaObject::invokeMethod(form, "Help", Qt::DirectConnection, Q_RETURN_ARG(QString, text),
                                   Q_ARG(int, helpId), Q_ARG(int, helpStatus)))
        return QString();
    return text;
}

// ---------------------------------------------------------------------------------------------
// focus

void SendKeyTab(QWidget* from)
{
    // Moves the focus itself; no key event is sent, so key handlers do not see a Tab.
    moveFocus(from, true);
}

void SendKeyShiftTab(QWidget* from)
{
    moveFocus(from, false);
}

// Releases only when w holds the grab, so a late release does not take the mouse from another
// widget.
void Capture(bool set, QWidget* w)
{
    if (!w) return;
    if (set)
        w->grabMouse();
    else if (QWidget::mouseGrabber() == w)
        w->releaseMouse();
}

// ---------------------------------------------------------------------------------------------
// text and number helpers

bool isPair(qint64 n)
{
    return n % 2 == 0;
}

// Ignores case and counts overlapping hits, since the search resumes one character after each:
// "aa" occurs twice in "aaa". An empty part would match everywhere, so it counts 0.
int strCount(const QString& text, const QString& part)
{
    if (part.isEmpty()) return 0;
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(part, from, Qt::CaseInsensitive);
        if (hit < 0) break;
        ++count;
        from = hit + 1;
    }
    return count;
}

// Levels count from 1: level 2 of "10 20 30" is "20". Two spaces in a row enclose an empty level.
QString GetNivel(const QString& code, int level)
{
    if (code.isEmpty() || level <= 0) return QString();
    const QStringList parts = code.split(QLatin1Char(' '));
    if (level > parts.size()) return QString();
    return parts[level - 1];
}

// Reads the number at the start of the text and stops at the first character that does not fit: "
// -12.5kg" gives -12.5, "1,200" gives 1, "1e3" gives 1. leido, when given, tells a real zero from
// text without digits.
double Val(const QString& text, bool* leido)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    QString number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) number += text[i++];
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    if (leido) *leido = digits;
    return digits ? number.toDouble() : 0.0;
}

qint64 ValEntero(const QString& text, bool* leido)
{
    const double v = std::trunc(Val(text, leido));
    // Kept below the qint64 limit, as converting a larger double is undefined; such a value gives
    // 0. The fraction is cut toward zero: "-12.9" gives -12.
    return std::fabs(v) < 9.2e18 ? qint64(v) : 0;
}

// Unlike Val(), skips characters that do not fit instead of stopping: "1,234" gives 1234. Without
// redondea the first point ends the number, so "3.9" gives 3; with it, "2.5" gives 2 and "3.5"
// gives 4.
qint32 lVal(const QString& text, bool redondea)
{
    const QString t = text.trimmed();
    QString r;
    if (t.startsWith(QLatin1Char('-'))) r = QStringLiteral("-");
    bool point = false;
    for (const QChar ch : t) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            r += ch;
        } else if (ch == QLatin1Char('.')) {
            if (!redondea || point) break;
            point = true;
            r += ch;
        }
    }
    // Nine characters, sign and point included, stay within 32 bits: at most 999999999. Longer
    // text loses its tail.
    const double v = Val(r.left(9));
    return qint32(redondea ? std::nearbyint(v) : v); // halves to even, as the platform converted
}

// Turns "1,3,12-5" into 1 to 1, 3 to 3 and 5 to 12, in the order written. Blank text is valid and
// gives no items; on false the list is left empty.
bool LeerSeleccion(const QString& texto, QList<IntervaloSeleccion>* items)
{
    if (items) items->clear();
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(?:[0-9]+(?:\\s*-\\s*[0-9]+)?(?:\\s*,\\s*[0-9]+(?:\\s*-\\s*[0-9]+)?)*)?\\s*$"));
    if (!forma.match(texto).hasMatch()) return false;
    // A number within the 32-bit columns the selections are matched against.
    const auto numero = [](QString s, qint64* v) {
        s = s.trimmed();
        // Checked before converting, so toLongLong() cannot overflow. Leading zeros count towards
        // the ten characters.
        if (s.size() > 10) return false;
        *v = s.toLongLong();
        return *v <= 2147483647LL;
    };
    // Built apart from items, so a bad number late in the text leaves no partial list behind.
    QList<IntervaloSeleccion> out;
    const QStringList partes = texto.split(QLatin1Char(','));
    for (const QString& p : partes) {
        if (p.trimmed().isEmpty()) continue; // the empty text
        const qsizetype guion = p.indexOf(QLatin1Char('-'));
        IntervaloSeleccion i;
        if (!numero(guion < 0 ? p : p.left(guion), &i.de)) return false;
        i.a = i.de;
        if (guion >= 0 && !numero(p.mid(guion + 1), &i.a)) return false;
        // Records that a dash was written, so "5-5" is still a range although both ends are equal.
        i.rango = guion >= 0;
        if (i.de > i.a) std::swap(i.de, i.a);
        out.append(i);
    }
    if (items) *items = out;
    return true;
}

// Takes the caption of a box and strips its trailing colons and blanks, so "Área :" is quoted as
// "Área".
QString MensajeSeleccion(const QString& caja)
{
    QString nombre = caja.trimmed();
    while (nombre.endsWith(QLatin1Char(':'))) nombre = nombre.chopped(1).trimmed();
    return QStringLiteral("La selección de \"") + nombre +
           QStringLiteral("\" no es válida: escriba números o rangos separados por comas (por ejemplo 1,3,5-12).");
}

// Filters as lVal() does but returns text of any length: "-1,234.50" gives "-1234.50", and a
// second point ends it. A lone "-" is kept, a lone point gives an empty text.
QString OnlyNumeros(const QString& text)
{
    const QString t = text.trimmed();
    QString r;
    if (t.startsWith(QLatin1Char('-'))) r = QStringLiteral("-");
    bool point = false;
    for (const QChar ch : t) {
        // isDigit() also accepts digits of other scripts; the limit keeps 0 to 9 alone.
        if (ch.isDigit() && ch.unicode() < 128) {
            r += ch;
        } else if (ch == QLatin1Char('.')) {
            if (point) break;
            point = true;
            r += ch;
        }
    }
    if (r == QLatin1String(".")) return QString();
    return r;
}

// Doubles inner quotes as SQL text literals require: O'Neil becomes 'O''Neil', and an empty text
// becomes ''.
QString quoteText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Decomposition splits an accented letter into its base and a mark, and the marks are dropped:
// "año" gives "ANO", the same as "ano".
QString textoPlano(const QString& text)
{
    const QString d = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toUpper();
}

// ---------------------------------------------------------------------------------------------
// drawing helpers

QColor TranslateColor(quint32 ole)
{
    // Red is in the lowest byte: 0x0000FF is red, 0xFF0000 blue.
    if ((ole & 0xFF000000u) == 0) return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
    if ((ole & 0xFF000000u) != 0x80000000u) return QColor();
    const QPalette pal = QGuiApplication::palette();
    // With 0x80 as the top byte, the low byte is a system colour index: 0x8000000F is index 15,
    // the button colour of the current palette. An unlisted index gives an invalid QColor.
    switch (ole & 0xFF) {
    case 5: return pal.color(QPalette::Base);          // window
    case 8: return pal.color(QPalette::Text);          // window text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);       // button face
    case 16: return pal.color(QPalette::Dark);         // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);        // 3D highlight
    default: return QColor();
    }
}

// Reverse of the plain case of TranslateColor(): QColor(255, 128, 0) gives 0x0080FF. Alpha is
// dropped.
quint32 oleColor(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// Covers the pixels that are not magenta, one rectangle per horizontal run. In a row of five with
// magenta at 0 and 3, the runs are 1 to 2 and 4 alone.
QRegion MakeRegion(const QImage& image)
{
    QRegion region;
    const QRgb key = qRgb(255, 0, 255);
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        // Goes one step past the last pixel, where opaque is false, so a run touching the right
        // edge is closed too.
        for (int x = 0; x <= image.width(); ++x) {
            const bool opaque = x < image.width() && (image.pixel(x, y) & 0xFFFFFF) != (key & 0xFFFFFF);
            if (opaque && start < 0) start = x;
            if (!opaque && start >= 0) {
                region += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return region;
}

QCursor MousePointerCursor(int code, const QImage& icon)
{
    switch (code) {
    case 1: return QCursor(Qt::ArrowCursor);
    case 2: return QCursor(Qt::CrossCursor);
    case 3: return QCursor(Qt::IBeamCursor);
    case 5:
    case 15: return QCursor(Qt::SizeAllCursor);
    case 6: return QCursor(Qt::SizeBDiagCursor);
    case 7: return QCursor(Qt::SizeVerCursor);
    case 8: return QCursor(Qt::SizeFDiagCursor);
    case 9: return QCursor(Qt::SizeHorCursor);
    case 10: return QCursor(Qt::UpArrowCursor);
    case 11: return QCursor(Qt::WaitCursor);
    case 12: return QCursor(Qt::ForbiddenCursor);
    case 13: return QCursor(Qt::BusyCursor);
    case 14: return QCursor(Qt::WhatsThisCursor);
    // The caller's own image; without one the arrow is used. QCursor puts the hot spot at the
    // pixmap's centre when none is given.
    case 99:
        if (!icon.isNull()) return QCursor(QPixmap::fromImage(icon));
        return QCursor(Qt::ArrowCursor);
    default: return QCursor();
    }
}

} // namespace NewModule
