/*
 * Answers every message box by one of three routes, tried in order: the installed answerer, the
 * default button when there is no screen, or a real CajaMsgBox. prepararMsgBox fills that box from
 * the flags, and its showEvent centres it over the owner found by duenoDeCaja. The flags pack
 * buttons, icon and default button into one integer, and each helper masks out its own part. The
 * time spent on any route is added to the count that msEnCajas returns.
 */
#include "core/MsgBox.h"
#include "core/MsgBoxCaja.h"

#include "controls/NewModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

#include <atomic>

namespace kv {
namespace {
// Built on first use, so it is ready however early it is asked for. While empty, no answerer is
// installed.
MsgBoxAnswerer& answerer()
{
    static MsgBoxAnswerer a;
    return a;
}

QList<int> answersFor(int buttons)
{
    // The low three bits choose the buttons: vbYesNo | vbQuestion | vbDefaultButton2 is 292, and
    // 292 & 7 is 4, vbYesNo.
    switch (buttons & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

QMessageBox::StandardButton toQt(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

int fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    // Any other result counts as vbCancel, even for a box without a Cancel button.
    default: return vbCancel;
    }
}
} // namespace

int defaultAnswer(int flags)
{
    // The default-button flags index this list, so the order in answersFor matters: 292 picks
    // index 1, vbNo. An index past the end falls back to the first answer.
    const QList<int> answers = answersFor(flags);
    int idx = 0;
    if (flags & vbDefaultButton2) idx = 1;
    if (flags & vbDefaultButton3) idx = 2;
    return answers.value(idx, answers.first());
}

void setMsgBoxAnswerer(MsgBoxAnswerer a)
{
    answerer() = std::move(a);
}

void routeLibraryMsgBoxes(bool on)
{
    if (on)
        NewModule::setMsgBoxAnswerer([](const QString& prompt, int flags, const QString& title) {
            return MsgBox(prompt, flags, title);
        });
    else
        NewModule::setMsgBoxAnswerer(nullptr);
}

bool hasMsgBoxAnswerer()
{
    return static_cast<bool>(answerer());
}

void prepararMsgBox(QMessageBox& box, const QString& prompt, int flags, const QString& title)
{
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Kronvale") : title);
    box.setText(prompt);
    // The icon is compared as a whole value, not bit by bit: vbExclamation (48) contains the bits
    // of both vbCritical (16) and vbQuestion (32).
    const int icon = flags & 0x70;
    box.setIcon(icon == vbCritical ? QMessageBox::Critical
                : icon == vbQuestion ? QMessageBox::Question
                : icon == vbExclamation ? QMessageBox::Warning
                : icon == vbInformation ? QMessageBox::Information
                                        : QMessageBox::NoIcon);
    QMessageBox::StandardButtons buttons;
    for (int a : answersFor(flags)) buttons |= toQt(a);
    box.setStandardButtons(buttons);
    // Must follow setStandardButtons, since only a button already in the box can become the
    // default.
    box.setDefaultButton(toQt(defaultAnswer(flags)));
    // The window manager elides a title wider than the box: a row as wide as the title (in a
    // bold title font, with room for the frame's buttons) keeps it whole.
    QFont titulo = box.font();
    titulo.setBold(true);
    const int ancho = QFontMetrics(titulo).horizontalAdvance(box.windowTitle()) + 120;
    // The spacer has no height and spans all columns of a new last row, so it widens the box
    // without making room for anything else. The grid takes ownership of it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void CajaMsgBox::showEvent(QShowEvent* e)
{
    QMessageBox::showEvent(e); // sizes the box
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; skipping them leaves a box where the user moved it.
    if (!e->spontaneous()) centrarSobreDueno(this);
}

bool hayPantalla()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen");
}

namespace {
std::atomic<qint64> g_msEnCajas{0};

// Adds the time of one box, however it ends, to the process's count.
class TiempoEnCaja {
public:
    TiempoEnCaja() { m_reloj.start(); }
    ~TiempoEnCaja() { g_msEnCajas += m_reloj.elapsed(); }

private:
    QElapsedTimer m_reloj;
};
} // namespace

qint64 msEnCajas()
{
    return g_msEnCajas.load();
}

int MsgBox(const QString& prompt, int flags, const QString& title)
{
    // Declared first, so that its destructor runs on every return below.
    const TiempoEnCaja tiempo;
    if (answerer()) return answerer()(prompt, flags, title);
    // Nobody can see a box without a screen: it gets its default button.
    if (!hayPantalla()) return defaultAnswer(flags);

    // Centred on the window that raised it.
    CajaMsgBox box(duenoDeCaja());
    prepararMsgBox(box, prompt, flags, title);
    return fromQt(box.exec());
}

QWidget* duenoDeCaja()
{
    // a borderless or modal dialog is not always the active window
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    if (!owner && QApplication::focusWidget()) owner = QApplication::focusWidget()->window();
    return owner;
}

QPoint posicionSobreDueno(const QRect& dueno, const QRect& marcoDueno, const QSize& caja, const QRect& area)
{
    const QRect sobre = marcoDueno.contains(dueno) ? marcoDueno : dueno;
    QRect r(QPoint(), caja);
    // A 200×100 box over an 800×600 window at (100,100) lands at (400,350).
    r.moveCenter(sobre.center());
    if (!area.isEmpty()) {
        // right() is the last pixel inside, so right() + 1 - width is the furthest left edge that
        // fits: 1720 for a 200-wide box on pixels 0 to 1919. For a box wider than the area, qMax
        // keeps the upper bound from falling below the lower one, and the box starts at the area's
        // left edge.
        r.moveLeft(qBound(area.left(), r.left(), qMax(area.left(), area.right() + 1 - r.width())));
        r.moveTop(qBound(area.top(), r.top(), qMax(area.top(), area.bottom() + 1 - r.height())));
    }
    return r.topLeft();
}

void centrarSobreDueno(QWidget* caja)
{
    const QWidget* dueno = caja && caja->parentWidget() ? caja->parentWidget()->window() : nullptr;
    if (!dueno || !dueno->isVisible()) return;
    // the geometries are what the window system last told of them; the box's frame may not be
    // known yet either
    const QScreen* pantalla = dueno->screen();
    // Without a screen the area is empty, and the box is centred without being held inside
    // anything.
    caja->move(posicionSobreDueno(dueno->geometry(), dueno->frameGeometry(), caja->frameGeometry().size().expandedTo(caja->size()),
                                  pantalla ? pantalla->availableGeometry() : QRect()));
}

} // namespace kv
