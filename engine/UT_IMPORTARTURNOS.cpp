#include "engine/UT_IMPORTARTURNOS.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

UT_IMPORTARTURNOS::UT_IMPORTARTURNOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_IMPORTARTURNOS"));
    setWindowTitle(QStringLiteral("Importar horarios"));
    ui::Constructor b(this);
    nTabStrip1 = b.pestanas(this, QString(), 0, 0, 0, 0, {QStringLiteral("Importar horarios"), QStringLiteral("Horarios")});
    auto* fraImp = b.pagina(nTabStrip1, 1, QStringLiteral("fraImportar"));
    auto* lista = b.pagina(nTabStrip1, 2, QStringLiteral("fraHorarios"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);

    RtxtBox1 = b.texto(fraImp, {"", nText::ArchivoLeer, "Archivo de entrada"});
    RtxtBox1->setDialogFilter(QStringLiteral("Archivos de excel (*.xlsx)|*.xlsx"));
    RtxtBox1->setDialogDefaultExt(QStringLiteral("xlsx"));
    Command1 = b.boton(fraImp, {});
    Command1->setButtonStyle(ImportButton);
    connect(Command1, &nButton::Click, this, [this] { importar(); });
    auto* il = new QVBoxLayout(fraImp);
    auto* fila = new QHBoxLayout;
    fila->addWidget(RtxtBox1, 1);
    fila->addWidget(Command1);
    il->addLayout(fila);
    il->addStretch();

    nGrid1 = b.rejilla(lista, QString(), 0, 0, 0, 0);
    nGrid1->setCols(2);
    nGrid1->setColHeader(1, QStringLiteral("Descripción Horario "));
    nGrid1->setColHeader(2, QStringLiteral("Clave de horario"));
    nGrid1->setColWidth(1, 300);
    nGrid1->setColWidth(2, 110);
    nGrid1->setColEditType(2, Colnumeros);
    nGrid1->setColMaxLength(2, 9);
    nGrid1->setColAlign(2, 1);
    nButton1 = b.boton(lista, {"", "Guardar"});
    nButton1->setButtonStyle(SaveButton);
    nButton1->setCaption(QStringLiteral("Guardar"));
    connect(nButton1, &nButton::Click, this, &UT_IMPORTARTURNOS::guardar);
    auto* ll = new QVBoxLayout(lista);
    ll->addWidget(nGrid1, 1);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(nButton1);
    ll->addLayout(bl);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setStyle(Back_Only);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) {
        if (b == navback) close();
    });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nTabStrip1, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
    // Laid out by layouts alone it would open at their least size, its list a sliver and its
    // button without height: it opens wide enough for the list's two columns.
    resize(qMax(width(), ui::px(7800)), qMax(height(), ui::px(5400)));
    nTabStrip1->FormLoad();
    cargarHorarios();
}

void UT_IMPORTARTURNOS::cargarHorarios()
{
    const QList<ImportarTurnos::Horario> l = ImportarTurnos::cargarHorarios();
    nGrid1->Clear();
    nGrid1->setRows(long(l.size()) + 1);
    long r = 0;
    for (const ImportarTurnos::Horario& h : l) {
        ++r;
        nGrid1->setTextMatrix(r, 1, h.descripcion);
        nGrid1->setTextMatrix(r, 2, qlonglong(h.clave));
        nGrid1->setCellModificado(r, 1, false);
        nGrid1->setCellModificado(r, 2, false);
    }
}

QList<ImportarTurnos::Horario> UT_IMPORTARTURNOS::horarios() const
{
    QList<ImportarTurnos::Horario> out;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        out.append({nGrid1->TextMatrix(r, 1).toString(), long(nGrid1->TextMatrix(r, 2).toLongLong())});
    // The last row left blank is the one the window adds for typing a new entry, not the clerk's:
    // stored, the list would grow by one entry at every save.
    if (!out.isEmpty() && out.last().descripcion.trimmed().isEmpty() && out.last().clave == 0) out.removeLast();
    return out;
}

void UT_IMPORTARTURNOS::guardar()
{
    // a row still being typed is saved with the rest (a refused cell keeps the clerk in it)
    if (!nGrid1->RowEditEnd(true)) return;
    ImportarTurnos::guardarHorarios(horarios());
    cargarHorarios();
}

bool UT_IMPORTARTURNOS::importar()
{
    if (m_importando) return false;
    // The bar yields to pending events on every row; meanwhile the list, the button and the
    // window itself stay still, since the rows are written inside one open transaction.
    m_importando = true;
    nTabStrip1->setEnabled(false);
    // The navigation engine may drop the window while events are handled: the run goes on
    // without touching it.
    const QPointer<UT_IMPORTARTURNOS> self(this);
    ImportarTurnos::Avance avance;
    avance.inicio = [this, self](long maximo) {
        if (!self) return;
        nNavigation1->setFillMax(maximo);
        nNavigation1->setFillValue(0);
    };
    avance.paso = [this, self](long valor) {
        if (!self) return;
        nNavigation1->setFillValue(valor);
        QCoreApplication::processEvents();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    nNavigation1->FillShow();
    const bool ok = ImportarTurnos::Importar(RtxtBox1->Text().toString(), horarios(), Usuario().USER_ID, avance);
    QApplication::restoreOverrideCursor();
    if (!self) return ok;
    nNavigation1->FillHide();
    nTabStrip1->setEnabled(true);
    m_importando = false;
    return ok;
}

void UT_IMPORTARTURNOS::closeEvent(QCloseEvent* e)
{
    if (m_importando) {
        e->ignore();
        return;
    }
    e->accept();
    mEngine::Terminar(this);
}
