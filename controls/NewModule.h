#pragma once
// State and helpers the controls of the library share: the catalogue registry, the shared
// connection, the save mode, the help bar and help form, the published colours and switches,
// the library's own error reporter and message box, and small text and drawing helpers.
//
// There is one copy per process. The connection control (nAdo) fills it; the other controls
// read it (the record bars also set the save mode around a save).
#include "nConnection.h"
#include "tCatalogo.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>

class nAdo;

// Save modes of a statement part.
enum sqlUpdateConstants : int { sqlCurrentStatus = -1, sqlNone = 0, sqlInsert = 1, sqlUpdate = 2 };
// Database kinds as the connection control numbers them: 0 the server engine, 1 the file engine.
enum sAdoProviders : int { adoSQL = 0, adoJet = 1, adoODBC = 2, adoOracle = 3 };

struct nSharedState {
    QList<tCatalogo> gCatalogos;    // 1-based through NewModule::catalogo()
    nConnection* gCnn = nullptr;    // the shared connection (owned by the connection control)
    QPointer<nAdo> gAdo;            // the connection control that opened gCnn (to reopen it)
    int gProveedor = adoSQL;
    QString gDelimFecha;
    QString gDateFormat;
    int gEsUpdate = sqlNone;
    QPointer<QWidget> gHelpBar;     // the help bar of the main window (nHelpBar)
    QPointer<QObject> gFormHelp;    // object offering Q_INVOKABLE QString Help(int, int)
    QColor gMainColor = QColor(0, 0, 0);
    bool gNewStyle = false;
    bool gDisplayErrors = false;
    // The SQL function that compares a column as textoPlano compares a text ("PLANO", which the
    // program registers on both engines); empty: UPPER, and the text only upper-cased.
    QString gFuncionPlano;
};

namespace NewModule {

// Message box flags and answers (same numbers as the program's own boxes).
inline constexpr int vbOKOnly = 0, vbOKCancel = 1, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5;
inline constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbOK = 1, vbCancel = 2, vbRetry = 4, vbYes = 6, vbNo = 7;

TRELMIC_EXPORT nSharedState& shared();

// ---- catalogue registry
TRELMIC_EXPORT int gNumCatalogos();
// Entry by 1-based index; nullptr outside 1..gNumCatalogos().
TRELMIC_EXPORT const tCatalogo* catalogo(int index);
// 1-based index of the first entry whose Nombre (or, with alsoTable, Tabla) equals name
// without regard to case; 0 when none. Shows nothing.
TRELMIC_EXPORT int findCatalogo(const QString& name, bool alsoTable);
// Registers one definition "name[,table]|key,width|description,width[|column,width...]";
// the entry's 1-based index, 0 when rejected.
TRELMIC_EXPORT int AddCatalogo(const QString& definition);

// ---- message boxes (the host or a test may answer them)
using MsgBoxAnswerer = std::function<int(const QString& prompt, int flags, const QString& title)>;
TRELMIC_EXPORT int MsgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = QString());
TRELMIC_EXPORT void setMsgBoxAnswerer(MsgBoxAnswerer answerer);
TRELMIC_EXPORT int defaultAnswer(int flags);
TRELMIC_EXPORT QString appTitle();
// A refused key: beeps (counted so that tests can see it).
TRELMIC_EXPORT void Beep();
TRELMIC_EXPORT int beepCount();

// ---- debug check of the shared connection
// Told when a user's action a control carries out (a record bar's button, pressed or run as a
// method) is done: the tests check there that the shared connection holds no unfinished
// statement (nConnection::unfinishedStatements). Nothing is told without a check installed.
using ActionCheck = std::function<void(const QString& action)>;
TRELMIC_EXPORT void setActionCheck(ActionCheck check);
TRELMIC_EXPORT void actionDone(const QString& action);

// ---- error reporter
// The library's data folder: KRONVALE_HOME, else the user's data folder + "/Kronvale".
TRELMIC_EXPORT QString dataFolder();
// The library's own error log (default "Trelmic.log" in the data folder); empty resets it.
TRELMIC_EXPORT QString errorLogFile();
TRELMIC_EXPORT void setErrorLogFile(const QString& path);
// Appends the error to the log and asks Retry or Cancel; returns 4 (Retry) or 2 (Cancel).
// extra empty: the description takes its place.
TRELMIC_EXPORT int ManejaError(const QString& objectName, const QString& routine, const QString& description,
                               long number = 0, const QString& extra = QString(), int line = 0);
// Reports a failed statement of the shared connection (number and description of its error).
TRELMIC_EXPORT int ManejaErrorDb(const QString& objectName, const QString& routine, const nConnection& cnn,
                                 const QString& sql);

// ---- connection
// 10001 no shared connection, 10002 not open, 0 usable.
TRELMIC_EXPORT int ValidConnection();
TRELMIC_EXPORT nConnection* cnn();

// ---- help
TRELMIC_EXPORT void WriteHelpBar(const QString& text);
// The help form's text for (id, status); empty without a help form.
TRELMIC_EXPORT QString formHelp(int helpId, int helpStatus);

// ---- focus
// Moves the focus to the next / previous control of the window after `from` (and outside it),
// as the Tab and Shift+Tab keys would.
TRELMIC_EXPORT void SendKeyTab(QWidget* from);
TRELMIC_EXPORT void SendKeyShiftTab(QWidget* from);
TRELMIC_EXPORT void Capture(bool set, QWidget* w);

// ---- mouse pointer
// The cursor of a mouse-pointer code (0 default, 1 arrow, 2 cross, 3 I-beam, 5 and 15 size all,
// 6 NE-SW, 7 N-S, 8 NW-SE, 9 W-E, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and
// hourglass, 14 arrow and question mark, 99 custom: the icon given).
TRELMIC_EXPORT QCursor MousePointerCursor(int code, const QImage& icon = QImage());

// ---- text and number helpers
TRELMIC_EXPORT bool isPair(qint64 n);
TRELMIC_EXPORT int strCount(const QString& text, const QString& part);
TRELMIC_EXPORT QString GetNivel(const QString& code, int level);
// The number written at the start of a text, as typed and stored numbers are read: blanks
// before it skipped, an optional sign, its digits and one decimal point with the digits after
// it; anything else ends it. 0 when no digit stands there (`leido` false).
TRELMIC_EXPORT double Val(const QString& text, bool* leido = nullptr);
// Val's whole part (towards zero); 0 when it does not fit in 64 bits.
TRELMIC_EXPORT qint64 ValEntero(const QString& text, bool* leido = nullptr);
// Integer of a key typed with separators: the digits of the trimmed text, a leading "-" kept and
// other characters skipped, up to the first point; the first 9 characters of that. With
// `redondea` the first point and its digits are kept too and the value is rounded, halves to even.
TRELMIC_EXPORT qint32 lVal(const QString& text, bool redondea = false);
TRELMIC_EXPORT QString OnlyNumeros(const QString& text);
// A text between apostrophes with its apostrophes doubled (account codes in statements).
TRELMIC_EXPORT QString quoteText(const QString& text);
// A text as searches compare it: upper case, without accents or the tilde of Ñ, so that
// "martinez" and "MARTÍNEZ" are the same word.
TRELMIC_EXPORT QString textoPlano(const QString& text);

// ---- selection texts
// One item of a selection text: a number (de == a) or a range, its ends in rising order.
struct IntervaloSeleccion {
    qint64 de = 0, a = 0;
    bool rango = false; // written with a dash, even when both ends are equal ("0-0")
};
// Reads a selection text of numbers and ranges joined by commas ("1,3,5-12"): blanks may stand
// around the commas and dashes, a range written high-low is turned round, every number is a
// whole number of up to 32 bits. An empty text is a valid selection of no items. A text with any
// other character, an empty item ("1,,2", "1,"), an open range ("5-") or a doubled dash ("3--4")
// is no selection: false, and no items.
TRELMIC_EXPORT bool LeerSeleccion(const QString& texto, QList<IntervaloSeleccion>* items = nullptr);
// The message for a selection text a box refuses; `caja` is the box's caption.
TRELMIC_EXPORT QString MensajeSeleccion(const QString& caja);

// ---- drawing helpers
// The colour of an OLE colour value (RGB as R + 256 G + 65536 B; 0x800000nn system colours).
TRELMIC_EXPORT QColor TranslateColor(quint32 ole);
TRELMIC_EXPORT quint32 oleColor(const QColor& c);
inline QColor magenta() { return QColor(255, 0, 255); }
// The region of the pixels of the image that are not magenta.
TRELMIC_EXPORT QRegion MakeRegion(const QImage& image);

} // namespace NewModule
