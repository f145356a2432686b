/*
 * Takes an employee's present number and a new one and hands both to Generar, which does the
 * renumbering. Each box looks up the name for its number as it is edited, so the clerk can see who
 * is meant before running. Trabajo checks the pair, shows the progress bar only while Generar
 * works, and returns true only when Generar reports success.
 */
#include "maintenance/UT_TRASPASAE.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/ui/Constructor.h"
#include "maintenance/Renumera.h"

#include <QProgressBar>

using namespace kv::maintenance;

UT_TRASPASAE::UT_TRASPASAE(QWidget* parent) : VentanaMantenimiento(QStringLiteral("UT_TRASPASAE"), EstiloBitacora::Respaldo, parent)
{
    setWindowTitle(QStringLiteral("Recuperación de información"));
    ui::Constructor b(this);
    ponCaption(b, QStringLiteral("Traspaso de empleado"), 120, 60, 6600);
    const QString marcos[] = {QStringLiteral("Entrada"), QStringLiteral("Salida")};
    for (int i = 0; i < 2; ++i) {
        nFrame* f = b.marco(this, {QStringLiteral("nFrame%1").arg(i + 1), marcos[i], 120, 420 + i * 840, 6600, 720});
        ntext1[size_t(i)] = b.texto(f, {QStringLiteral("ntext1(%1)").arg(i), nText::numeros, QStringLiteral("Empleado"), 1000, 120, 300, 2400, 9});
        lblNombre[size_t(i)] = b.etiqueta(f, {QStringLiteral("lblNombre(%1)").arg(i), QString(), 2640, 300, 3800});
        nText* t = ntext1[size_t(i)];
        nLabel* l = lblNombre[size_t(i)];
        // Text that is not a number converts to 0 and is looked up as such. With no company open
        // the label keeps what it had.
        connect(t, &nText::Modificado, this, [t, l] {
            if (kv::hasCompanyConnection()) l->setCaption(nombreDesc(kv::cnn(), qint64(t->Text().toDouble())).nombre);
        });
    }
    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    Pb->setGeometry(ui::px(120), ui::px(2160), ui::px(6600), ui::px(240));
    Pb->setTextVisible(false);
    Pb->setMaximum(165);
    Pb->hide();
    ponBotones(b, 3420, 2520, 1590, QStringLiteral("Command1"));
    terminar(b);
}

bool UT_TRASPASAE::Trabajo()
{
    if (!kv::hasCompanyConnection()) return false;
    const qint64 viejo = qint64(ntext1[0]->Text().toDouble());
    const qint64 nuevo = qint64(ntext1[1]->Text().toDouble());
    // An empty box reads as 0, so it stops here too: 0 to 15 and 12 to 12 are turned away, 12 to
    // 15 goes on.
    if (viejo <= 0 || nuevo <= 0 || viejo == nuevo) {
        kv::MsgBox(QStringLiteral("Indique el número del empleado y su nuevo número, diferentes entre sí."), kv::vbExclamation, windowTitle());
        return false;
    }
    Pb->show();
    const ResultadoRenumera r = Generar(kv::cnn(), viejo, nuevo, [this](int v) { Pb->setValue(v); });
    Pb->hide();
    // The notices go to the log before the result is tested, so a failed run shows its own as
    // well.
    for (const QString& a : r.avisos) AgregaInfo(a, QString());
    if (!r.ok) {
        kv::MsgBox(r.mensaje, kv::vbExclamation, windowTitle());
        return false;
    }
    kv::MsgBox(QStringLiteral("El proceso terminó exitosamente."), kv::vbInformation, windowTitle());
    return true;
}
