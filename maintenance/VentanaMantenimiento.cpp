/*
 * Runs one long maintenance job inside a frameless modal dialog and keeps the user informed while
 * it works. A derived window builds itself with the pon... methods and ends with terminar; from
 * then on Iniciar checks the connected users and the open windows, locks the buttons and calls
 * Trabajo on the same thread. Log lines come back through the callback set in the constructor,
 * which also lets Qt deliver pending clicks. m_ocupado ties it together: Iniciar sets it, and
 * Cerrar and closeEvent refuse to close while it holds. The free functions at the end release and
 * reopen the company connection for such jobs.
 */
#include "maintenance/VentanaMantenimiento.h"

#include "controls/NewModule.h"
#include "controls/nAdo.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "core/ui/ctl_Usuarios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>

namespace kv::maintenance {

VentanaMantenimiento::VentanaMantenimiento(const QString& nombre, EstiloBitacora estilo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_bitacora(estilo)
{
    setObjectName(nombre);
    setModal(true);
    m_bitacora.alCambiar = [this](int fila, bool nuevo) {
        if (!nGrid1) return;
        const BitacoraMantenimiento::Renglon& r = m_bitacora.renglon(fila);
        if (nuevo) {
            nGrid1->setRows(fila);
            nGrid1->setTextMatrix(fila, 1, r.texto);
        }
        nGrid1->setTextMatrix(fila, 2, r.registros);
        const EstiloBitacora e = m_bitacora.estilo();
        // Respaldo only scrolls to the new line, Recupera does neither, and the remaining styles
        // select it.
        if (nuevo && e == EstiloBitacora::Respaldo) nGrid1->EnsureRowVisible(fila);
        else if (nuevo && e != EstiloBitacora::Recupera) nGrid1->setRow(fila);
        if (e == EstiloBitacora::Traspasa) {
            if (nuevo) raise();
            else if (TimeCount) TimeCount->setCaption(tiempo());
        }
        // The work blocks this thread, so this is where the window repaints and a cancel click
        // gets through. Recupera does it only for new lines, not for each count update.
        if (nuevo || e != EstiloBitacora::Recupera) QCoreApplication::processEvents();
    };
}

void VentanaMantenimiento::ponCaption(ui::Constructor& b, const QString& texto, int x, int y, int w, int h)
{
    lblCaption = b.etiqueta(this, {QStringLiteral("lblCaption"), texto, x, y, w, h});
    setWindowTitle(texto);
}

void VentanaMantenimiento::ponBitacora(ui::Constructor& b, int x, int y, int w, int h, const QString& titulo1,
                                       int ancho1, const QString& titulo2, int ancho2)
{
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), x, y, w, h, {{titulo1, ancho1, 0}, {titulo2, ancho2, 1}});
    // A log is read, never edited: Enter opens no row.
    nGrid1->setAllowEdit(false);
    nGrid1->setRows(0);
}

void VentanaMantenimiento::ponTiempo(ui::Constructor& b, int x, int y, int w)
{
    TimeCount = b.etiqueta(this, {QStringLiteral("TimeCount"), TextoTiempo(0), x, y, w});
}

void VentanaMantenimiento::ponBotones(ui::Constructor& b, int x, int y, int w, const QString& nombre, const QString& iniciar,
                                      const QString& cerrar)
{
    const QString captions[] = {iniciar, cerrar};
    for (int i = 0; i < 2; ++i) {
        // The second button starts 120 twips after the first ends: with x = 600 and w = 1200 they
        // sit at 600 and 1920. The names carry the index, as in "nButton1(0)" and "nButton1(1)".
        nButton1[size_t(i)] = b.boton(this, {nombre + QStringLiteral("(%1)").arg(i), captions[i], x + i * (w + 120), y, w});
    }
    connect(nButton1[kIniciar], &nButton::Click, this, [this] { Iniciar(); });
    connect(nButton1[kCerrar], &nButton::Click, this, [this] { Cerrar(); });
}

void VentanaMantenimiento::ponUsuarios(int x, int y, int w, int h)
{
    ctl_Usuarios1 = new ctl_Usuarios(this);
    ctl_Usuarios1->setGeometry(ui::px(x), ui::px(y), ui::px(w), ui::px(h));
    ctl_Usuarios1->LogStart();
    if (ctl_Usuarios1->m_bError) ctl_Usuarios1->setVisible(false);
}

void VentanaMantenimiento::terminar(ui::Constructor& b)
{
    // ponCaption must have run before, because its label serves here both as the painted band and
    // as the handle for dragging.
    b.terminar();
    mFormas::ResizeForm(this);
    // the caption is the band: it shows the title, or what the work writes there
    mFormas::DrawForm(this, lblCaption);
    ArrastraForma::instalar(this, lblCaption);
}

void VentanaMantenimiento::AgregaInfo(const QString& texto, qint64 total)
{
    m_bitacora.AgregaInfo(texto, total);
}

void VentanaMantenimiento::AgregaInfo(const QString& texto, const QString& segundo)
{
    m_bitacora.AgregaInfo(texto, segundo);
}

void VentanaMantenimiento::ActualizaInfo()
{
    m_bitacora.ActualizaInfo();
}

void VentanaMantenimiento::TerminaInfo()
{
    m_bitacora.TerminaInfo();
}

QString VentanaMantenimiento::tiempo() const
{
    // Whole seconds, rounded down: 1999 ms counts as 1. Before the first start the timer is not
    // valid and the result is 0.
    return TextoTiempo(m_inicio.isValid() ? m_inicio.elapsed() / 1000 : 0);
}

namespace {
// The windows outside the navigation's history that CierraTodasLasFormas closes for ventana.
QList<QWidget*> otrasVentanas(const QWidget* ventana)
{
    const QStringList propias = VentanasPropias(ventana->objectName());
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // An ancestor of this dialog is spared, since closing it could take the running window
        // along.
        if (w == ventana || !w->isVisible() || w->isAncestorOf(ventana)) continue;
        const Qt::WindowType tipo = w->windowType();
        if (tipo != Qt::Window && tipo != Qt::Dialog) continue;
        if (QuedaAbierta(w->objectName(), propias)) continue;
        out << w;
    }
    return out;
}
} // namespace

void VentanaMantenimiento::CierraTodasLasFormas()
{
    mEngine::CerrarTodaslasFormas();
    // The list is taken after the navigation has closed its own windows. Visibility is tested
    // again because closing one window may already have hidden a later one.
    for (QWidget* w : otrasVentanas(this))
        if (w->isVisible()) w->close();
}

QStringList VentanaMantenimiento::PorCerrar() const
{
    QStringList titulos = mEngine::PorCerrar(true);
    for (const QWidget* w : otrasVentanas(this)) {
        const QString t = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
        if (!t.isEmpty() && !titulos.contains(t)) titulos << t;
    }
    return titulos;
}

bool VentanaMantenimiento::Iniciar()
{
    // Events are processed during the work, so a second call can arrive before the first returns.
    if (m_ocupado) return false;
    if (ctl_Usuarios1) {
        // A fresh count: the panel refreshes only every 20 seconds. A panel that fails counts none.
        ctl_Usuarios1->Refrescar();
        const int otros = ctl_Usuarios1->m_bError ? 0 : ctl_Usuarios1->Usuarios();
        const QString aviso = AvisoUsuariosConectados(otros);
        if (!aviso.isEmpty()) {
            kv::MsgBox(aviso, kv::vbExclamation, windowTitle());
            return false;
        }
    }
    // The question comes before anything is changed: a refusal leaves the panel, the buttons and
    // the old log as they were.
    if (cierraOtras()) {
        const QStringList ventanas = PorCerrar();
        if (!ventanas.isEmpty() && !confirmaCierre(ventanas)) return false;
    }
    if (ctl_Usuarios1) {
        ctl_Usuarios1->logClose();
        ctl_Usuarios1->setVisible(false);
    }
    m_inicio.start();
    // A cancel request left from an earlier run would stop this one at its first check.
    m_cancelar = false;
    m_ocupado = true;
    for (nButton* b : nButton1)
        if (b) b->setEnabled(false);
    if (cancelable() && nButton1[kCerrar]) nButton1[kCerrar]->setEnabled(true);
    if (cierraOtras()) CierraTodasLasFormas();
    m_bitacora.Limpiar();
    if (nGrid1) nGrid1->setRows(0);
    bool ok = false;
    {
        // The braces end the guard's life right after the work, so the watch is back before the
        // buttons are.
        SuspendeVigilancia watch;
        ok = Trabajo();
    }
    m_ocupado = false;
    if (nButton1[kCerrar]) nButton1[kCerrar]->setEnabled(true);
    // After a success only a repetible window can start again; after a failure a reiniciable one
    // can too. Otherwise the start button stays disabled until the window is closed.
    if ((repetible() || (!ok && reiniciable())) && nButton1[kIniciar]) nButton1[kIniciar]->setEnabled(true);
    if (TimeCount) TimeCount->setCaption(tiempo());
    return ok;
}

void VentanaMantenimiento::Cerrar()
{
    if (m_ocupado) {
        // This only raises the flag; Trabajo has to look at cancelado() and return by itself.
        if (cancelable()) m_cancelar = true;
        return;
    }
    if (ctl_Usuarios1) {
        ctl_Usuarios1->logClose();
        ctl_Usuarios1->setVisible(false);
    }
    done(QDialog::Rejected);
}

void VentanaMantenimiento::reject()
{
    // Escape arrives here in a QDialog, so it follows the same rules as the button. Cerrar must go
    // on ending with done(): calling reject() there would recurse.
    Cerrar();
}

void VentanaMantenimiento::closeEvent(QCloseEvent* e)
{
    if (m_ocupado) {
        if (cancelable()) m_cancelar = true;
        // Closing through the window system does not pass through Cerrar, so the busy test is
        // repeated; ignoring the event keeps the window open.
        e->ignore();
        return;
    }
    if (ctl_Usuarios1) ctl_Usuarios1->logClose();
    e->accept();
}

SuspendeVigilancia::SuspendeVigilancia() : m_antes(kv::EmpresaOn())
{
    // Guards may be nested: the inner one finds false and gives back false, so the watch returns
    // only when the outer one ends.
    kv::setEmpresaOn(false);
}

SuspendeVigilancia::~SuspendeVigilancia()
{
    kv::setEmpresaOn(m_antes);
}

void SueltaEmpresa()
{
    nAdo* ado = NewModule::shared().gAdo;
    // The registration is dropped before disconnecting, so that kv::cnn() does not go on handing
    // out a closed connection. A company connection belonging to something other than the control
    // is left registered.
    if (kv::hasCompanyConnection() && (!ado || &kv::cnn() == &ado->connection())) kv::setCompanyConnection(nullptr);
    if (ado) ado->Disconnect();
}

bool ReconectaEmpresa(const QString& base, bool exclusiva, QString& error)
{
    nAdo* ado = NewModule::shared().gAdo;
    if (!ado) {
        error = QStringLiteral("No hay una conexión de empresa que reabrir.");
        return false;
    }
    if (kv::hasCompanyConnection() && &kv::cnn() == &ado->connection()) kv::setCompanyConnection(nullptr);
    ado->Disconnect();
    if (!base.isEmpty()) {
        if (ado->AdoCnProvider() == adoJet) ado->setAdoJetDatabase(base);
        else ado->setAdoSqlDatabase(base);
    }
    // Zero means opened. By now the old connection is closed, so after a failure the caller has to
    // reconnect before using the company's data.
    if (ado->Connect(exclusiva) != 0) {
        error = ado->ErrorDescription;
        return false;
    }
    // Connect registered the control again as the shared one.
    kv::setCompanyConnection(&ado->connection());
    error.clear();
    return true;
}

} // namespace kv::maintenance
