/*
 * Runs a cReprocesaPermisos rebuild from a modal window and shows its progress. The navigation
 * bar's style doubles as the window's state: Generate_Cancel while idle, Cancel_Only during a run.
 * The run is started inside the click handler, and its callbacks feed the bar and the counters and
 * let pending events in. A cancel click, Escape or a close request can therefore raise m_cancelar,
 * which the run polls.
 */
#include "engine/UT_REPROCPER.h"

#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "engine/cReprocesaPermisos.h"

#include <QCloseEvent>
#include <QCoreApplication>

UT_REPROCPER::UT_REPROCPER(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_REPROCPER"));
    setWindowTitle(QStringLiteral("Reproceso histórico de nómina"));
    setModal(true);
    resize(ui::px(6000), ui::px(3300));
    ui::Constructor b(this);
    m_caption = b.etiqueta(this, {"lblCaption", "Reproceso de permisos", 120, 420, 5700, 300});
    b.etiquetas(this, {{"nLabel4", "Este proceso regenerará todos los permisos.", 240, 960, 5500},
                       {"nLabel1", "Leídos:", 240, 1440, 1300},
                       {"nLabel2", "Procesados:", 240, 1800, 1300}});
    for (int i = 0; i < 2; ++i) {
        nLabel3[size_t(i)] = b.etiqueta(this, {"", "0", 1600, 1440 + i * 360, 1500});
        nLabel3[size_t(i)]->setAlignment(RightCenter);
    }

    nNavigation1 = new nNavigation(this);
    nNavigation1->setStyle(Generate_Cancel);
    nNavigation1->setGeometry(0, ui::px(2580), ui::px(6000), ui::px(720));
    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) { nNavigation1_Click(b); });
    b.terminar();

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, m_caption);
}

void UT_REPROCPER::nNavigation1_Click(int button)
{
    if (button == NavGenerate && nNavigation1->Style() != Cancel_Only) {
        // Changed before the run because clicks are handled during it: a second generate is then
        // refused by the test above, and cancel stops the run instead of closing the window.
        nNavigation1->setStyle(Cancel_Only);
        Reprocesa_Permisos();
        nNavigation1->setStyle(Generate_Cancel);
        // Lowered once the run is over, so a cancellation does not carry into the next run.
        m_cancelar = false;
    } else if (button == navcancel) {
        if (nNavigation1->Style() == Cancel_Only) m_cancelar = true;
        else done(QDialog::Rejected);
    }
}

void UT_REPROCPER::Reprocesa_Permisos()
{
    cReprocesaPermisos r;
    nNavigation1->setFillCaption(QStringLiteral("Inicializando saldos..."));
    nNavigation1->setFillMax(1);
    nNavigation1->setFillValue(0);
    nNavigation1->FillShow();
    r.inicio = [this](long total) {
        // A total of 0 still gives the bar a maximum of 1.
        nNavigation1->setFillMax(std::max(total, 1L));
        nNavigation1->setFillValue(0);
        nNavigation1->setFillCaption(QStringLiteral("Reprocesando..."));
    };
    r.grupo = [this] { nNavigation1->FillAdd(); };
    r.avance = [this](long leidos, long procesados) {
        nLabel3[0]->setCaption(QString::number(leidos));
        nLabel3[1]->setCaption(QString::number(procesados));
        // Repaints the counters and delivers the click that cancels.
        QCoreApplication::processEvents();
    };
    r.cancelado = [this] {
        if (m_cancelar) nNavigation1->setFillCaption(QStringLiteral("Cancelado."));
        return m_cancelar;
    };
    r.Reprocesa_Permisos();
    nLabel3[0]->setCaption(QString::number(r.leidos));
    nLabel3[1]->setCaption(QString::number(r.procesados));
    nNavigation1->FillHide();
    // A run that ended on an error leaves the window open where it stood.
    if (!r.fallo) done(QDialog::Accepted);
}

void UT_REPROCPER::reject()
{
    // Escape arrives here and takes the cancel button's path, so it cannot hide the window over a
    // run.
    nNavigation1_Click(navcancel);
}

void UT_REPROCPER::closeEvent(QCloseEvent* e)
{
    // Closing during a run only requests cancellation; the callbacks still use this window.
    if (nNavigation1->Style() == Cancel_Only) {
        m_cancelar = true;
        e->ignore();
        return;
    }
    e->accept();
}
