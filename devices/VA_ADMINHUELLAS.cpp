/*
 * Shows the fingerprints backed up in the database as a tree, one top row per clock with its
 * employees below, and runs deletion, copying, export and synchronisation through m_admin.
 * CargaRelojes fills the tree, the user's ticks are turned into a list by seleccionadas, and
 * destino supplies the clock chosen in the combo. Progress messages come back through the
 * m_admin.progreso callback to panel, which processes events while the operation is still running,
 * so the action buttons are disabled first. m_llenando marks changes to the tree made by code, so
 * that the tick handler ignores them. The deletion option and the automatic backup box are read in
 * the constructor and stored by Salir.
 */
#include "devices/VA_ADMINHUELLAS.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "devices/Relojes.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv::devices {

namespace {
// Lets the window paint the progress panel.
void BkWaitClose(double segundos)
{
    // Waits at least the given time without freezing the window: each pass handles pending events
    // for up to 20 ms, and 0.2 gives a 200 ms wait. User input is handled too, so slots of this
    // dialog can run before the wait returns.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < qint64(segundos * 1000)) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

VA_ADMINHUELLAS::VA_ADMINHUELLAS(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Administración de huellas"));
    // Without a frame there is no system title bar or close button, so the title label is the one
    // given to ArrastraForma below and "Salir" is the visible way out.
    setWindowFlag(Qt::FramelessWindowHint);
    ui::Constructor b(this);
    auto* v = new QVBoxLayout(this);
    m_titulo = b.etiqueta(this, {"", "Administrador de huellas respaldadas"});
    ArrastraForma::instalar(this, m_titulo);
    v->addWidget(m_titulo);
    auto* nota = b.etiqueta(this, {"",
                                   "Estas son las huellas respaldadas en la base de datos, no las que están en los relojes. Si "
                                   "quiere obtener la información actual de los relojes, debe 'Respaldar huellas' en la pantalla "
                                   "principal.",
                                   0, 0, 0, 540});
    nota->setMinimumHeight(36);
    v->addWidget(nota);

    auto* centro = new QHBoxLayout;
    fg = new QTreeWidget(this);
    fg->setColumnCount(5);
    fg->setHeaderLabels({QStringLiteral("Id Reloj"), QStringLiteral("Empleado"), QStringLiteral("Nombre"), QStringLiteral("Selección"),
                         QStringLiteral("Reloj")});
    fg->setColumnWidth(0, ui::px(700) * 2);
    fg->setColumnWidth(1, ui::px(1000));
    fg->setColumnWidth(2, ui::px(4000));
    // the check column at least as wide as its heading, and the name taking what the others
    // leave, so that the check column is always in sight
    fg->setColumnWidth(3, qMax(ui::px(1000), fg->header()->fontMetrics().horizontalAdvance(QStringLiteral("Selección")) + 24));
    fg->header()->setStretchLastSection(false);
    // Stretch mode takes over from the width set for column 2 above; that width no longer decides
    // its final size.
    fg->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Hidden from the user but still in use: this column carries the clock key that seleccionadas
    // reads back from each employee row.
    fg->setColumnHidden(ColClave, true);
    fg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fg, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int col) {
        // Checking a clock row checks that clock's rows; clearing it clears them.
        if (m_llenando || col != ColSeleccion || it->parent()) return;
        // Each child's setCheckState emits itemChanged again, so the flag keeps this handler from
        // being re-entered with work to do.
        m_llenando = true;
        for (int i = 0; i < it->childCount(); ++i) it->child(i)->setCheckState(ColSeleccion, it->checkState(ColSeleccion));
        m_llenando = false;
    });
    connect(fg, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* it = fg->itemAt(pos);
        // The menu belongs to clock rows only; empty space and employee rows open nothing.
        if (!it || it->parent()) return;
        QMenu menu(QStringLiteral("Selecciona"), this);
        QAction* a = menu.addAction(QStringLiteral("Seleccionar NO VIGENTES (solo este reloj)"));
        // exec blocks until the menu closes and returns null when it is dismissed, which never
        // equals the action, so the ticks then stay as they were.
        if (menu.exec(fg->viewport()->mapToGlobal(pos)) == a) SeleccionarNoVigentes(fg->indexOfTopLevelItem(it));
    });
    centro->addWidget(fg, 1);

    auto* lado = new QVBoxLayout;
    auto* frame1 = new QGroupBox(QStringLiteral("Configuración de copiado"), this);
    auto* f1 = new QVBoxLayout(frame1);
    nCheck1 = b.casilla(frame1, {"", "Respaldar automáticamente al copiar"});
    nText1 = b.texto(frame1, {"", nText::ComboList});
    nButton1[1] = b.boton(frame1, {"", "Copiar huellas a"});
    nSinc = b.boton(frame1, {"", "Sincronizar huellas ( todos los relojes )"});
    for (QWidget* w : std::initializer_list<QWidget*>{nCheck1, nText1, nButton1[1], nSinc}) f1->addWidget(w);
    nCheck3 = b.casilla(this, {"", "Omitir bajas. Sólo vigentes"});
    auto* frame5 = new QGroupBox(QStringLiteral("Configuración de borrado"), this);
    auto* f5 = new QVBoxLayout(frame5);
    // The position of each caption is the option's number: opcion returns the box index and
    // BorrarHuellas casts it to cAdminHuellas::Opcion. Reordering the captions without the enum
    // would change what gets deleted.
    const QString opciones[] = {QStringLiteral("Borrar del reloj y de la base de datos"), QStringLiteral("Borrar sólo del reloj"),
                                QStringLiteral("Borrar sólo de la base de datos")};
    for (int k = 0; k < 3; ++k) {
        nCheck2[k] = b.casilla(frame5, {"", opciones[k]});
        f5->addWidget(nCheck2[k]);
        // Makes three check boxes behave as one choice: clicking box k sets it and clears the
        // other two, and clicking the one already chosen sets it again.
        connect(nCheck2[k], &nCheck::Click, this, [this, k] { setOpcion(k); });
    }
    nButton1[0] = b.boton(frame5, {"", "Borrar huellas"});
    f5->addWidget(nButton1[0]);
    nTodos = b.boton(this, {"", "Todos"});
    nButton3 = b.boton(this, {"", "Actualizar listas"});
    nButton4 = b.boton(this, {"", "Exportar clave y nombre al reloj"});
    nButton2 = b.boton(this, {"", "Salir"});
    nButton2->setButtonStyle(ExitButton);
    nButton2->setCaption(QStringLiteral("Salir"));
    lado->addWidget(frame1);
    lado->addWidget(nCheck3);
    lado->addWidget(frame5);
    for (QWidget* w : std::initializer_list<QWidget*>{nTodos, nButton3, nButton4}) lado->addWidget(w);
    lado->addStretch();
    lado->addWidget(nButton2);
    centro->addLayout(lado);
    v->addLayout(centro, 1);

    // Progress panel over the grid.
    framedel = new QFrame(fg);
    framedel->setFrameShape(QFrame::Box);
    framedel->setStyleSheet(QStringLiteral("background: #ffffe0;"));
    auto* fl = new QVBoxLayout(framedel);
    lblBorrando = b.etiqueta(framedel, {"", "Borrando huella digital. por favor espere...", 0, 0, 0, 540});
    fl->addWidget(lblBorrando);
    framedel->setGeometry(40, 60, 420, 80);
    framedel->hide();
    m_admin.progreso = [this](const QString& t) { panel(t); };

    connect(nButton1[0], &nButton::Click, this, &VA_ADMINHUELLAS::BorrarHuellas);
    connect(nButton1[1], &nButton::Click, this, &VA_ADMINHUELLAS::CopiarHuellas);
    connect(nSinc, &nButton::Click, this, &VA_ADMINHUELLAS::SincronizarClick);
    connect(nTodos, &nButton::Click, this, &VA_ADMINHUELLAS::Todos);
    connect(nButton3, &nButton::Click, this, &VA_ADMINHUELLAS::CargaRelojes);
    connect(nButton4, &nButton::Click, this, &VA_ADMINHUELLAS::ExportarClaveyNombre);
    connect(nButton2, &nButton::Click, this, &VA_ADMINHUELLAS::Salir);

    b.terminar();
    resize(ui::px(11000), ui::px(7000));
    CargarRelojesCombo();
    CargaRelojes();
    // These starting values are the ones applied if LeerRecolector leaves its arguments untouched.
    // An option outside 0 to 2 would clear all three boxes, and opcion would then fall back to
    // SoloReloj.
    int op = cAdminHuellas::SoloReloj;
    bool respaldar = false;
    cAdminHuellas::LeerRecolector(op, respaldar);
    setOpcion(op);
    nCheck1->setValue(respaldar);
}

void VA_ADMINHUELLAS::CargarRelojesCombo()
{
    m_relojes = cAdminHuellas::CargarRelojesCombo();
    nText1->Clear();
    nText1->AddItem(QStringLiteral("Seleccione reloj"), 0, 0);
    // Entry numbers are the list position plus one because 0 is the "Seleccione reloj" prompt. The
    // clock at position 2 gets number 3, and destino subtracts the one again, so the combo and
    // m_relojes must be filled together.
    for (int n = 0; n < m_relojes.size(); ++n) nText1->AddItem(m_relojes.at(n).descripcion, n + 1, n + 1);
    nText1->setText(0);
}

void VA_ADMINHUELLAS::CargaRelojes()
{
    // Setting texts and ticks below emits itemChanged for each row; the flag stays up until the
    // whole tree is built.
    m_llenando = true;
    fg->clear();
    QTreeWidgetItem* grupo = nullptr;
    const QColor fondo = palette().color(QPalette::Button);
    // An employee is attached to the last clock row seen, so the list must give each clock before
    // its employees. Rows are created anew and unticked, which means every reload drops the
    // current selection.
    for (const cAdminHuellas::Renglon& r : cAdminHuellas::CargaRelojes()) {
        if (r.esReloj) {
            grupo = new QTreeWidgetItem(fg);
            grupo->setText(ColReloj, r.descripcion);
            grupo->setText(ColClave, r.claveReloj);
            grupo->setCheckState(ColSeleccion, Qt::Unchecked);
            for (int c = 0; c <= ColSeleccion; ++c) grupo->setBackground(c, fondo);
            grupo->setExpanded(true);
            continue;
        }
        auto* it = new QTreeWidgetItem(grupo);
        it->setText(ColEmpleado, QString::number(r.empleado));
        it->setText(ColNombre, r.nombre);
        it->setCheckState(ColSeleccion, Qt::Unchecked);
        it->setText(ColClave, r.claveReloj);
        // Data the user does not see travels in roles of column 0: seleccionadas takes the
        // template data from UserRole and the clock's description from UserRole + 1.
        it->setData(0, Qt::UserRole, r.datos);
        it->setData(0, Qt::UserRole + 1, r.descripcion);
        it->setData(0, Qt::UserRole + 2, r.clave);
    }
    fg->expandAll();
    m_llenando = false;
}

QList<cAdminHuellas::Fila> VA_ADMINHUELLAS::seleccionadas() const
{
    // Only employee rows count; a clock's own tick is not looked at. With a clock ticked and one
    // of its three employees cleared afterwards, two entries come out, and a ticked clock without
    // employees adds none.
    QList<cAdminHuellas::Fila> out;
    for (int i = 0; i < fg->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = fg->topLevelItem(i);
        for (int j = 0; j < g->childCount(); ++j) {
            QTreeWidgetItem* it = g->child(j);
            if (it->checkState(ColSeleccion) != Qt::Checked) continue;
            out << cAdminHuellas::Fila{it->text(ColEmpleado).toLongLong(), it->text(ColClave), it->data(0, Qt::UserRole).toString(),
                                       it->data(0, Qt::UserRole + 1).toString()};
        }
    }
    return out;
}

const cAdminHuellas::Reloj* VA_ADMINHUELLAS::destino()
{
    // Null means that the prompt is still chosen or the number is out of range. Otherwise the
    // pointer refers to an element inside m_relojes and is valid only until CargarRelojesCombo
    // replaces that list.
    const int n = nText1->Text().toInt();
    return n >= 1 && n <= m_relojes.size() ? &m_relojes.at(n - 1) : nullptr;
}

int VA_ADMINHUELLAS::opcion() const
{
    // The first ticked box wins; with none ticked the answer is SoloReloj, which leaves the
    // database option out.
    for (int k = 0; k < 3; ++k)
        if (nCheck2[k]->Value()) return k;
    return cAdminHuellas::SoloReloj;
}

void VA_ADMINHUELLAS::setOpcion(int k)
{
    for (int i = 0; i < 3; ++i) nCheck2[i]->setValue(i == k);
}

void VA_ADMINHUELLAS::habilitar(bool on)
{
    // Needed because panel processes user events in the middle of an operation: a disabled button
    // cannot start a second one on top of it.
    for (nButton* b : {nButton1[0], nButton1[1], nButton3, nButton2, nButton4, nSinc}) b->setEnabled(on);
}

void VA_ADMINHUELLAS::panel(const QString& texto)
{
    // Runs inside the operation that reports progress and holds it for 0.2 s per message, so 50
    // messages add about 10 seconds. The caller hides the panel once the operation returns.
    lblBorrando->setCaption(texto);
    framedel->show();
    framedel->raise();
    BkWaitClose(0.2);
}

void VA_ADMINHUELLAS::BorrarHuellas()
{
    if (kv::MsgBox(QStringLiteral("¿Está seguro de borrar los empleados seleccionados del reloj checador?"), kv::vbYesNo | kv::vbQuestion)
        != kv::vbYes) {
        kv::MsgBox(QStringLiteral("Proceso cancelado."), kv::vbInformation);
        return;
    }
    habilitar(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_admin.progreso = [this](const QString& t) { panel(t); };
    // The selection is collected before the operation starts, so ticks changed while progress is
    // shown do not alter what is deleted.
    const bool ok = m_admin.BorrarHuellas(seleccionadas(), cAdminHuellas::Opcion(opcion()), nCheck3->Value());
    framedel->hide();
    // Override cursors are stacked, so each set needs its own restore; doing it here gives the
    // message box a normal pointer.
    QApplication::restoreOverrideCursor();
    // Reloaded even after errors, since part of the deletion may have been carried out.
    CargaRelojes();
    kv::MsgBox(ok ? QStringLiteral("Proceso terminado.") : QStringLiteral("Proceso terminado con errores, favor de verificar."),
               kv::vbInformation);
    habilitar(true);
}

void VA_ADMINHUELLAS::CopiarHuellas()
{
    const cAdminHuellas::Reloj* d = destino();
    // The destination is checked before the confirmation because the question names that clock.
    if (!d) {
        kv::MsgBox(QStringLiteral("Seleccione el reloj a donde desea enviar los empleados seleccionados."), kv::vbExclamation);
        nText1->setFocus();
        return;
    }
    if (kv::MsgBox(QStringLiteral("¿Desea copiar los empleados seleccionados al reloj ") + d->descripcion + QStringLiteral("?"),
                   kv::vbYesNo | kv::vbQuestion)
        != kv::vbYes) {
        kv::MsgBox(QStringLiteral("Proceso cancelado."), kv::vbInformation);
        return;
    }
    habilitar(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_admin.CopiarHuellas(seleccionadas(), *d, nCheck3->Value(), nCheck1->Value());
    framedel->hide();
    QApplication::restoreOverrideCursor();
    // Without the automatic backup the tree is not reloaded and the ticks survive, so the same
    // employees can be copied to another clock next.
    if (nCheck1->Value()) CargaRelojes();
    kv::MsgBox(ok ? QStringLiteral("Proceso terminado.") : QStringLiteral("Proceso terminado con errores, favor de verificar."),
               kv::vbInformation);
    habilitar(true);
}

void VA_ADMINHUELLAS::ExportarClaveyNombre()
{
    // The buttons are disabled before the checks here, so every early return below has to enable
    // them again.
    habilitar(false);
    const cAdminHuellas::Reloj* d = destino();
    if (!d) {
        kv::MsgBox(QStringLiteral("Seleccione el reloj a donde desea enviar los empleados seleccionados."), kv::vbExclamation);
        nText1->setFocus();
        habilitar(true);
        return;
    }
    // Type 1 is the HandPunch, as the warning says; it is turned away before the confirmation is
    // asked.
    if (d->tipo == 1) {
        kv::MsgBox(QStringLiteral("Esta opción no está disponible para los HandPunch."), kv::vbExclamation);
        habilitar(true);
        return;
    }
    if (kv::MsgBox(QStringLiteral("¿Desea exportar los empleados seleccionados al reloj ") + d->descripcion + QStringLiteral("?"),
                   kv::vbYesNo | kv::vbQuestion)
        != kv::vbYes) {
        habilitar(true);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_admin.ExportarClaveyNombre(*d, nCheck1->Value());
    framedel->hide();
    QApplication::restoreOverrideCursor();
    if (nCheck1->Value()) CargaRelojes();
    kv::MsgBox(QStringLiteral("Proceso terminado."), kv::vbInformation);
    habilitar(true);
}

void VA_ADMINHUELLAS::SincronizarClick()
{
    if (kv::MsgBox(QStringLiteral("¿Desea sincronizar las huellas de todos los relojes?\n\nIMPORTANTE: Antes de sincronizar las huellas de "
                                  "todos los relojes asegurese de haber respaldado las huellas en la opción 'Respaldar huellas-todos' en "
                                  "la pantalla principal."),
                   kv::vbYesNo | kv::vbQuestion)
        != kv::vbYes)
        return;
    for (nButton* b : {nButton1[0], nButton1[1], nButton3, nButton2}) b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes neither the ticks nor the destination clock, unlike copying.
    const bool ok = m_admin.Sincronizar();
    QApplication::restoreOverrideCursor();
    if (ok) kv::MsgBox(QStringLiteral("La sincronización ha finalizado exitosamente."), kv::vbInformation);
    else kv::MsgBox(QStringLiteral("Hubo un error en la sincronización."), kv::vbExclamation);
    for (nButton* b : {nButton1[0], nButton1[1], nButton3, nButton2}) b->setEnabled(true);
    CargaRelojes();
}

void VA_ADMINHUELLAS::Todos()
{
    // Both levels are ticked directly, so the handler's own pass over the children is switched
    // off. This only ticks: a second click does not clear anything.
    m_llenando = true;
    for (int i = 0; i < fg->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = fg->topLevelItem(i);
        g->setCheckState(ColSeleccion, Qt::Checked);
        for (int j = 0; j < g->childCount(); ++j) g->child(j)->setCheckState(ColSeleccion, Qt::Checked);
    }
    m_llenando = false;
}

void VA_ADMINHUELLAS::SeleccionarNoVigentes(int reloj)
{
    QTreeWidgetItem* g = fg->topLevelItem(reloj);
    // topLevelItem gives null for an index outside the tree.
    if (!g) return;
    int n = 0;
    m_llenando = true;
    for (int j = 0; j < g->childCount(); ++j) {
        QTreeWidgetItem* it = g->child(j);
        // Starts from a cleared row, so earlier ticks in this clock are replaced, while other
        // clocks keep theirs.
        it->setCheckState(ColSeleccion, Qt::Unchecked);
        nRecordset rs = kv::cnn().open(QStringLiteral("SELECT NVIGENTE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                       {it->text(ColEmpleado).toLongLong()});
        // Ticked only when the employee is found and NVIGENTE is false. A failed query or an
        // employee absent from the catalogue stays unticked: with one active, one inactive and one
        // absent, n ends at 1.
        if (rs.ok() && !rs.eof() && !rs.toBool(QStringLiteral("NVIGENTE"))) {
            it->setCheckState(ColSeleccion, Qt::Checked);
            ++n;
        }
    }
    m_llenando = false;
    kv::MsgBox(QString::number(n) + QStringLiteral(" trabajadores seleccionados"), kv::vbInformation);
}

void VA_ADMINHUELLAS::Salir()
{
    // The settings are stored only on this path; leaving the dialog with Escape rejects it and
    // keeps the previously stored ones.
    cAdminHuellas::GuardarRecolector(opcion(), nCheck1->Value());
    accept();
}

} // namespace kv::devices
