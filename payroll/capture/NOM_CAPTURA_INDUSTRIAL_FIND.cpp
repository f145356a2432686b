/*
 * Finds an employee number in column 1 of a grid owned by the caller and moves the grid's current
 * row to it. The buttons, and letter keys pressed while a button has the focus, lead to the same
 * four searches, which differ in where they start and in their direction. Enter and Escape in the
 * number box take another path: an application-wide filter notes the key in m_teclaSalida, and the
 * focus change that follows acts on it.
 */
#include "payroll/capture/NOM_CAPTURA_INDUSTRIAL_FIND.h"

#include "controls/NewModule.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"
#include "core/ui/KeyPress.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Notes the key that leaves the number box. The common key handler moves the focus on Enter
// and Escape before the box sees either key, so the dialog acts when the focus has left.
class TeclaDeSalida : public QObject {
public:
    TeclaDeSalida(QWidget* caja, int* tecla, QObject* parent) : QObject(parent), m_caja(caja), m_tecla(tecla) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // An application filter sees events for objects of every kind, so the type is checked
        // before the cast.
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        // The key may reach a child widget of the box, so descendants count as the box.
        if (w != m_caja && !m_caja->isAncestorOf(w)) return false;
        // Any other key stores 0, so leaving with Tab after an earlier Enter does not start a
        // search. The event is let through in every case.
        const int k = static_cast<QKeyEvent*>(e)->key();
        *m_tecla = (k == Qt::Key_Return || k == Qt::Key_Enter) ? 13 : k == Qt::Key_Escape ? 27 : 0;
        return false;
    }

private:
    QWidget* m_caja;
    int* m_tecla;
};

// The null test is needed because focusChanged gives a null widget when no widget of the
// application has the focus.
bool dentro(const QWidget* caja, const QWidget* w)
{
    return w && (w == caja || caja->isAncestorOf(w));
}

} // namespace

NOM_CAPTURA_INDUSTRIAL_FIND::NOM_CAPTURA_INDUSTRIAL_FIND(nGrid* grid, QWidget* parent) : QDialog(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("NOM_CAPTURA_INDUSTRIAL_FIND"));
    setWindowTitle(QStringLiteral("Buscar empleado"));
    setModal(true);
    ui::Constructor b(this);
    b.etiqueta(this, {"Label1", "Empleado", 120, 150, 900});
    RtxtBox1 = b.texto(this, {"RtxtBox1", nText::numeros, "", 0, 1080, 120, 1500, 9});
    cmdFirst = b.boton(this, {"cmdFirst", "<<", 120, 600, 600});
    cmdPrevious = b.boton(this, {"cmdPrevious", "<", 780, 600, 600});
    cmdNext = b.boton(this, {"cmdNext", ">", 1440, 600, 600});
    cmdLast = b.boton(this, {"cmdLast", ">>", 2100, 600, 600});
    Command2 = b.boton(this, {"Command2", "Acep&tar", 2850, 600, 1200});
    b.terminar();
    if (m_grid) m_grid->setAlwaysHighLight(true);
    RutinasAsistencia::KeyPress(this);
    // Installed after the common handler, so it sees the key first.
    qApp->installEventFilter(new TeclaDeSalida(RtxtBox1, &m_teclaSalida, this));

    connect(cmdFirst, &nButton::Click, this, [this] { Buscar(); });
    connect(cmdPrevious, &nButton::Click, this, [this] { anterior(); });
    connect(cmdNext, &nButton::Click, this, [this] { siguiente(); });
    connect(cmdLast, &nButton::Click, this, [this] { ultimo(); });
    connect(Command2, &nButton::Click, this, &QDialog::accept);
    // Leaving the number box by Escape closes the dialog; by Enter it searches.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        // Moves between widgets inside the box do not count as leaving it.
        if (!dentro(RtxtBox1, antes) || dentro(RtxtBox1, ahora)) return;
        const int k = m_teclaSalida;
        // Cleared before acting, so one key press serves for one departure only.
        m_teclaSalida = 0;
        // Set while Buscar shows its message and returns the focus, so those focus changes start
        // nothing.
        if (m_ocupado) return;
        if (k == 27) reject();
        else if (k == 13) Buscar();
    });
    // The number box is left out, so what is typed in it is not taken for a command letter.
    for (nButton* x : {cmdFirst, cmdPrevious, cmdNext, cmdLast, Command2}) x->installEventFilter(this);
}

long NOM_CAPTURA_INDUSTRIAL_FIND::empleado() const { return long(RutinasAsistencia::dval(RtxtBox1->Text().toString())); }

// Box and cell go through the same conversion and are compared as whole numbers, not as text. The
// callers have already checked that there is a grid.
bool NOM_CAPTURA_INDUSTRIAL_FIND::coincide(long fila, long emp) const
{
    return long(RutinasAsistencia::dval(m_grid->TextMatrix(fila, 1).toString())) == emp;
}

void NOM_CAPTURA_INDUSTRIAL_FIND::SetSeleccion(long fila)
{
    if (m_grid->Row() == fila) return;
    m_grid->setRow(fila);
    m_grid->EnsureRowVisible(fila);
}

// With employee 25 on rows 3, 8 and 14 and row 8 current, this goes to 3, anterior to 3, siguiente
// to 14 and ultimo to 14. An empty or zero number ends all four searches without a sound.
bool NOM_CAPTURA_INDUSTRIAL_FIND::Buscar()
{
    const long emp = empleado();
    if (emp == 0 || !m_grid) return false;
    for (long r = 1; r <= m_grid->Rows(); ++r) {
        if (coincide(r, emp)) {
            SetSeleccion(r);
            return true;
        }
    }
    NewModule::Beep();
    m_ocupado = true;
    kv::MsgBox(QStringLiteral("Empleado no encontrado en captura."), kv::vbInformation, QStringLiteral("Kronvale"));
    RtxtBox1->setFocus();
    m_ocupado = false;
    return false;
}

bool NOM_CAPTURA_INDUSTRIAL_FIND::anterior()
{
    const long emp = empleado();
    if (emp == 0 || !m_grid) return false;
    // Starts above the current row and does not wrap round; with no match the current row stays.
    for (long r = m_grid->Row() - 1; r >= 1; --r) {
        if (coincide(r, emp)) {
            SetSeleccion(r);
            return true;
        }
    }
    NewModule::Beep();
    return false;
}

bool NOM_CAPTURA_INDUSTRIAL_FIND::siguiente()
{
    const long emp = empleado();
    if (emp == 0 || !m_grid) return false;
    for (long r = m_grid->Row() + 1; r <= m_grid->Rows(); ++r) {
        if (coincide(r, emp)) {
            SetSeleccion(r);
            return true;
        }
    }
    NewModule::Beep();
    return false;
}

bool NOM_CAPTURA_INDUSTRIAL_FIND::ultimo()
{
    const long emp = empleado();
    if (emp == 0 || !m_grid) return false;
    for (long r = m_grid->Rows(); r >= 1; --r) {
        if (coincide(r, emp)) {
            SetSeleccion(r);
            return true;
        }
    }
    NewModule::Beep();
    return false;
}

void NOM_CAPTURA_INDUSTRIAL_FIND::verificateclas(int tecla)
{
    // From a button, Escape goes back to the number box; a second Escape there closes the dialog.
    if (tecla == 27) {
        RtxtBox1->setFocus();
        return;
    }
    if (tecla > 250) return;
    // Upper and lower case count alike.
    switch (QChar(tecla).toUpper().unicode()) {
    case 'P': Buscar(); break;
    case 'U': ultimo(); break;
    case 'A': anterior(); break;
    case 'S': siguiente(); break;
    case 'T': accept(); break;
    default: break;
    }
}

bool NOM_CAPTURA_INDUSTRIAL_FIND::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    const int tecla = k->key() == Qt::Key_Escape ? 27 : k->text().isEmpty() ? 0 : k->text().at(0).unicode();
    // Keys without text, such as the arrows, go on to the normal handling.
    if (tecla == 0) return QDialog::eventFilter(o, e);
    verificateclas(tecla);
    // A key with text stops here even when verificateclas has no use for it, and so does Escape,
    // which would otherwise close the dialog.
    return true;
}
