/*
 * Runs four jobs against the clock software's Access database, each started by its own button and
 * carried out by m_importa. Every click first goes through guardaArchivo, so a newly chosen path
 * is stored and the previous connection dropped before the job starts. The path is loaded from the
 * stored setting when the window is built and saved again on closing if it was edited. The window
 * refuses to close while m_importa reports itself busy.
 */
#include "maintenance/UT_IMPORTARDATOS.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

UT_IMPORTARDATOS::UT_IMPORTARDATOS(QWidget* parent, kv::maintenance::ImportaRelojSw::Fabrica fabrica)
    : QWidget(parent), m_importa(std::move(fabrica))
{
    setObjectName(QStringLiteral("UT_IMPORTARDATOS"));
    setWindowTitle(QStringLiteral("Importar turnos del software del reloj"));
    ui::Constructor b(this);
    nFrame1 = b.marco(this, {QStringLiteral("nFrame1"), QStringLiteral("Reporte de totales por turno")});
    txtArchivo = b.texto(nFrame1, {QStringLiteral("txtArchivo"), nText::ArchivoLeer, QStringLiteral("Base de datos del reloj")});
    txtArchivo->setDialogFilter(QStringLiteral("Base de datos de Access (*.mdb)|*.mdb"));
    txtArchivo->setDialogDefaultExt(QStringLiteral("mdb"));
    txtArchivo->setText(kv::maintenance::archivoRelojSw());
    // The path just loaded is not an edit by the user. With the mark cleared, guardaArchivo does
    // nothing until another file is chosen, so the setting is not rewritten and the connection is
    // kept.
    txtArchivo->setModificado(false);
    txtArchivo->setToolTip(QStringLiteral("Archivo att2000.mdb del software del reloj."));

    nButton2 = b.boton(nFrame1, {QStringLiteral("nButton2"), QStringLiteral("eXPORTAR TURNOS")});
    nButton2->setToolTip(QStringLiteral("Crea un turno por cada horario del software del reloj."));
    nButton1 = b.boton(nFrame1, {QStringLiteral("nButton1"), QStringLiteral("Asignar horarios")});
    nButton1->setToolTip(QStringLiteral("Reemplaza los descansos programados de cada empleado por sus horarios asignados."));
    nButton4 = b.boton(nFrame1, {QStringLiteral("nButton4"), QStringLiteral("Corregir horarios")});
    nButton4->setToolTip(QStringLiteral("Da el patrón de su horario a los descansos programados sin día de descanso."));
    // A button without a caption tells the user nothing: it is named after what it does.
    nButton3 = b.boton(nFrame1, {QStringLiteral("nButton3"), QStringLiteral("Descansos de empleados")});
    nButton3->setToolTip(QStringLiteral("Asigna a cada empleado los días de descanso de su primer turno."));
    // Common path of the four buttons: the file is saved first because the job must read the one
    // now shown in the box. The handlers capture this lambda by value, since it is local to the
    // constructor and they outlive it.
    const auto corre = [this](const std::function<bool()>& job) {
        guardaArchivo();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        job();
        QApplication::restoreOverrideCursor();
    };
    connect(nButton2, &nButton::Click, this, [this, corre] { corre([this] { return m_importa.exportarTurnos(); }); });
    connect(nButton1, &nButton::Click, this, [this, corre] {
        corre([this] {
            nGrid1->setRows(10000);
            return m_importa.asignarHorarios(Usuario().USER_ID);
        });
    });
    connect(nButton4, &nButton::Click, this, [this, corre] { corre([this] { return m_importa.corregirHorarios(); }); });
    connect(nButton3, &nButton::Click, this, [this, corre] { corre([this] { return m_importa.descansosEmpleados(); }); });

    // Created after the buttons are connected, which does no harm: the handler reads nGrid1
    // through this at the click, not when it is connected.
    nGrid1 = b.rejilla(nFrame1, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    nGrid1->setCols(4);
    const char* titulos[] = {"Empleado", "Turno", "Desde", "Hasta"};
    // Grid columns count from 1 and the array from 0: column 1 takes titulos[0], "Empleado", and
    // column 4 takes titulos[3], "Hasta".
    for (int c = 1; c <= 4; ++c) {
        nGrid1->setColHeader(c, QString::fromUtf8(titulos[c - 1]));
        nGrid1->setColWidth(c, 120);
    }

    auto* fl = new QVBoxLayout(nFrame1);
    fl->setContentsMargins(8, 22, 8, 8);
    fl->addWidget(txtArchivo);
    auto* botones = new QHBoxLayout;
    for (nButton* bt : {nButton2, nButton1, nButton4, nButton3}) botones->addWidget(bt);
    botones->addStretch();
    fl->addLayout(botones);
    fl->addWidget(nGrid1, 1);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Back_Only);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& bt) {
        if (bt == navback) close();
    });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nFrame1, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
}

// Called before each job and on closing. An unedited box returns at once, so jobs run one after
// another do not force a disconnect between them.
void UT_IMPORTARDATOS::guardaArchivo()
{
    if (!txtArchivo->isModificado()) return;
    kv::maintenance::guardaArchivoRelojSw(txtArchivo->Text().toString());
    txtArchivo->setModificado(false);
    m_importa.Desconectar(); // the next job reads the file now named
}

void UT_IMPORTARDATOS::closeEvent(QCloseEvent* e)
{
    // A close that arrives during a job is dropped, not postponed: m_importa is a member and would
    // be destroyed with the window while still working. The user has to close again afterwards.
    if (m_importa.ocupado()) {
        e->ignore();
        return;
    }
    guardaArchivo();
    e->accept();
    mEngine::Terminar(this);
}
