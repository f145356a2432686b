#include "engine/UT_IMPORTARTURNOS.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "engine/CamposVentana.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

UT_IMPORTARTURNOS::UT_IMPORTARTURNOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_IMPORTARTURNOS"));
    setWindowTitle(QStringLiteral("Importar horarios"));
    nTabStrip1 = new nTabStrip(this);
    nTabStrip1->setTabs(2);
    auto* fraImp = new nFrame(nTabStrip1);
    fraImp->setObjectName(QStringLiteral("fraImportar"));
    auto* lista = new nFrame(nTabStrip1);
    lista->setObjectName(QStringLiteral("fraHorarios"));
    nTabStrip1->setCaption(1, QStringLiteral("Importar horarios"));
    nTabStrip1->setFrame(1, QStringLiteral("fraImportar"));
    nTabStrip1->setCaption(2, QStringLiteral("Horarios"));
    nTabStrip1->setFrame(2, QStringLiteral("fraHorarios"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);

    RtxtBox1 = new nText(fraImp);
    RtxtBox1->setCaption(QStringLiteral("Archivo de entrada"));
    RtxtBox1->setEdit(nText::ArchivoLeer);
    RtxtBox1->setDialogFilter(QStringLiteral("Archivos de excel (*.xls;*.xlsx)|*.xls;*.xlsx"));
    RtxtBox1->setDialogDefaultExt(QStringLiteral("xls"));
    Command1 = new nButton(fraImp);
    Command1->setButtonStyle(ImportButton);
    connect(Command1, &nButton::Click, this, [this] { importar(); });
    auto* il = new QVBoxLayout(fraImp);
    auto* fila = new QHBoxLayout;
    fila->addWidget(RtxtBox1, 1);
    fila->addWidget(Command1);
    il->addLayout(fila);
    il->addStretch();

    nGrid1 = new nGrid(lista);
    nGrid1->setCols(2);
    nGrid1->setColHeader(1, QStringLiteral("Descripción Horario "));
    nGrid1->setColHeader(2, QStringLiteral("Clave de horario"));
    nGrid1->setColWidth(1, 300);
    nGrid1->setColWidth(2, 110);
    nGrid1->setColEditType(2, Colnumeros);
    nGrid1->setColMaxLength(2, 9);
    nGrid1->setColAlign(2, 1);
    nButton1 = new nButton(lista);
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
    CamposVentana::ajustar(this);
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
    return out;
}

void UT_IMPORTARTURNOS::guardar()
{
    if (nGrid1->isRowEdit()) nGrid1->RowEditEnd(true);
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
