/*
 * Shows the payrolls with their daily limits in a grid and saves them all together. Only the limit
 * can be changed: a row's cells go into the frame's boxes, and terminarRenglon puts them back. A
 * change in a box switches the navigation bar to save and cancel, and a successful save or a
 * cancel returns it to back only. Grabar reads the grid and not the boxes, so the open row must be
 * written back first.
 */
#include "production/comedor/COM_Limites.h"

#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/mEngine.h"
#include "core/ui/Constructor.h"
#include "production/comedor/Comedor.h"
#include "production/comedor/LimitesComedor.h"
#include "production/comedor/MarcoRenglon.h"

#include <QCloseEvent>

namespace kv::production {

using namespace comedor;

COM_Limites::COM_Limites(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("COM_Limites"));
    setWindowTitle(QStringLiteral("Limites diarios por nómina"));
    ui::Constructor b(this);
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 120, 6600, 4200,
                       {{QStringLiteral("Clave"), 80, 1}, {QStringLiteral("Nombre"), 200}, {QStringLiteral("Limite"), 100, 1}});
    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setGeometry(ui::px(120), ui::px(4440), ui::px(6600), ui::px(700));
    b.terminar();
    nGrid1->setColEdit(ColClave, false);
    nGrid1->setColEdit(ColNombre, false);
    // Rows come only from LeerLimites, so the user can neither add nor remove them.
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);

    // Rows are edited in the frame laid over the edited row, never in the cells.
    nFrame1 = crearMarcoRenglon(this, nEdit, 5);
    nEdit[ColClave]->setEdit(nText::numeros);
    nEdit[ColClave]->setMaxLength(5);
    nEdit[ColClave]->setEnabledProperty(false);
    nEdit[ColNombre]->setEnabledProperty(false);
    nEdit[ColLimite]->setEdit(nText::numeros);
    nEdit[ColLimite]->setMaxLength(5.2);
    nEdit[ColLimite]->setEditNumeroComas(true);
    enlazarMarcoRenglon(this, nGrid1, nEdit, 3, [this] { terminarRenglon(); }, [this] { cancelarRenglon(); });
    resize();

    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& fila, long&, bool&) {
        for (int c = ColClave; c <= ColLimite; ++c) nEdit[c]->setText(nGrid1->TextMatrix(fila, c));
    });
    // A row without a positive key belongs to no payroll and is not edited. The focus goes
    // straight to the limit, the one enabled box.
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& fila, bool& cancel) {
        if (nGrid1->TextMatrix(fila, ColClave).toLongLong() <= 0) {
            cancel = true;
            return;
        }
        nEdit[ColLimite]->setFocus(Qt::OtherFocusReason);
    });
    for (int i = 1; i <= 3; ++i)
        connect(nEdit[i], &nText::Modificado, this, [this] { nNavigation1->setStyle(Save_Cancel); });
    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) { nNavigation1_Click(b); });
    Leer();
}

// Rebuilds the grid from the stored limits, which is also how cancel undoes edits already written
// into rows.
void COM_Limites::Leer()
{
    const QList<LimiteNomina> filas = LeerLimites(kv::cnn());
    nGrid1->setRows(0);
    for (const LimiteNomina& f : filas) {
        const long r = nGrid1->AddRow();
        nGrid1->setTextMatrix(r, ColClave, f.nomina);
        nGrid1->setTextMatrix(r, ColNombre, f.nombre);
        nGrid1->setTextMatrix(r, ColLimite, f.limite);
    }
}

// The name is sent empty; the key identifies the payroll and numeroDe turns the limit's cell into
// a number.
bool COM_Limites::Grabar()
{
    QList<LimiteNomina> filas;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        filas << LimiteNomina{nGrid1->TextMatrix(r, ColClave).toLongLong(), QString(), numeroDe(nGrid1->TextMatrix(r, ColLimite))};
    return GrabarLimites(kv::cnn(), filas);
}

void COM_Limites::resize(int, int)
{
    acomodarMarcoRenglon(nGrid1, nFrame1, nEdit, 3);
}

// The key and name boxes are disabled, so they return what the edit's start copied into them; only
// the limit can differ.
void COM_Limites::terminarRenglon(bool fin)
{
    if (!nGrid1->isRowEdit()) return;
    const long fila = nGrid1->Row();
    for (int c = ColClave; c <= ColLimite; ++c) nGrid1->setTextMatrix(fila, c, nEdit[c]->Text());
    nGrid1->setFocus(Qt::OtherFocusReason);
    nGrid1->RowEditEnd(fin);
}

void COM_Limites::cancelarRenglon()
{
    cancelarMarcoRenglon(nGrid1);
}

void COM_Limites::nNavigation1_Click(int boton)
{
    switch (boton) {
    case navcancel:
        // The row edit ends before Leer removes the rows beneath it.
        cancelarRenglon();
        Leer();
        nNavigation1->setStyle(Back_Only);
        break;
    case NavSave:
        // A limit typed but not yet written back into its row is saved with the rest.
        terminarRenglon(true);
        // If the save fails, the bar keeps offering save and cancel and the grid keeps the edits.
        if (Grabar()) nNavigation1->setStyle(Back_Only);
        break;
    case navback:
    case NavExit:
        // Inside an MDI area the subwindow is closed, so that its frame does not stay behind
        // without content; elsewhere the widget closes itself.
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) sub->close();
        else close();
        break;
    default: break;
    }
}

void COM_Limites::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::production
