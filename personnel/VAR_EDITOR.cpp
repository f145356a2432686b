/*
 * Edits the lines and print options of a named report format in a modal dialog. The rows live in
 * m_filas, whose last entry is a blank spare; the table is only a picture of them that pinta
 * redraws. A format is read by GetFormato and written by PutFormato, which drops the spare, while
 * m_actual and m_otro hold the two ends of the current selection. Field-by-field editing of one
 * row belongs to m_editor: keys, typed text and list clicks go to it, and sincronizaEditor then
 * brings the table, the inline editor and the pick lists into line with its state. The Save
 * button's enabled state marks unsaved changes.
 */
#include "personnel/VAR_EDITOR.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "personnel/VAR_EDITOR_FOTOS.h"

#include <QApplication>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace kv::personnel;
using formato::Linea;

namespace {
// Numbers below 1 show as an empty cell, so an unset field reads as blank: 0 gives "" and 12 gives
// "12".
QString editorCelda(int v) { return v >= 1 ? QString::number(v) : QString(); }
} // namespace

// Builds the controls, wires them to the handlers, gives m_editor its callbacks and loads a format
// last, because the load writes to the name, description, check boxes and table and so needs them
// all in place.
VAR_EDITOR::VAR_EDITOR(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VAR_EDITOR"));
    setWindowTitle(QStringLiteral("Editor de reportes"));
    setModal(true);
    m_permiso = Usuario().Permiso(1);
    m_opciones.reporte = true;
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Editor de credenciales"});
    Detalle[0] = b.texto(this, {"Detalle(0)", nText::ComboDropDown, "Nombre"});
    Detalle[1] = b.texto(this, {"Detalle(1)", nText::Alfabetico, "Descripción", 0, 0, 0, 0, 60});
    Detalle[0]->setMinimumWidth(300);
    Detalle[1]->setMinimumWidth(420);
    auto* impresion = b.marco(this, {"", "Impresión", 0, 0, 0, 0, frCaptionLine});
    const char* checks[] = {"", "Confirmar", "A octavos", "Letra compacta", "Con copia", "Horizontal"};
    // The boxes are numbered from 1 and slot 0 stays null, so loops over Check1 must start at 1.
    Check1[0] = nullptr;
    auto* hl = new QHBoxLayout(impresion);
    hl->setContentsMargins(6, 32, 6, 6);
    for (int i = 1; i <= 5; ++i) {
        Check1[i] = b.casilla(impresion, {QStringLiteral("Check1(%1)").arg(i), QString::fromUtf8(checks[i])});
        hl->addWidget(Check1[i]);
        connect(Check1[i], &nCheck::Click, this, [this] {
            // GetFormato sets these boxes while loading; without the m_cargando test, opening a
            // format could mark it as changed.
            if (m_permiso && !m_cargando) habilitaGuardar();
        });
    }
    ID_OpenDocs = b.etiqueta(this, {"ID_OpenDocs", "Linea: 0/0"});
    ID_OpenDocs->setMinimumWidth(120);

    fg = new QTableWidget(1, 6, this);
    fg->setObjectName(QStringLiteral("fg"));
    fg->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Identificación"), QStringLiteral("Op"), QStringLiteral("Ini"),
                                   QStringLiteral("Long."), QStringLiteral("Mascarilla")});
    // The numeric columns a little wider than their twips so that "Long." and three digits show whole.
    const int anchos[] = {36, 187, 40, 40, 44};
    // Five widths for six columns: the last one, the mask, stretches over the remaining space.
    for (int c = 0; c < 5; ++c) fg->setColumnWidth(c, anchos[c]);
    fg->horizontalHeader()->setStretchLastSection(true);
    fg->verticalHeader()->hide();
    fg->verticalHeader()->setDefaultSectionSize(18);
    fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg->setSelectionBehavior(QAbstractItemView::SelectRows);
    fg->setMinimumSize(720, 300);
    fg->installEventFilter(this);
    connect(fg, &QTableWidget::cellClicked, this, [this] { CuentaLineas(); });
    // The arrows and the mouse move the current row and the selection's other end.
    connect(fg, &QTableWidget::currentCellChanged, this, [this](int r) {
        // A plain move collapses the selection to one row, and selecciona raises m_seleccionando
        // to keep its own two ends from being overwritten here. The row is capped at the last
        // entry of m_filas.
        if (!m_seleccionando && r >= 0) m_actual = m_otro = std::min(r, int(m_filas.size()) - 1);
    });
    connect(fg, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_seleccionando) return;
        // Takes the edge of each range that lies farther from the current row and lets it only
        // widen the selection. With the current row at 5 and rows 2 to 5 selected, the top edge is
        // 3 away and the bottom 0, so m_otro becomes 2.
        for (const QTableWidgetSelectionRange& rango : fg->selectedRanges()) {
            const int lejos = std::abs(rango.topRow() - m_actual) > std::abs(rango.bottomRow() - m_actual) ? rango.topRow() : rango.bottomRow();
            if (std::abs(lejos - m_actual) > std::abs(m_otro - m_actual)) m_otro = std::min(lejos, int(m_filas.size()) - 1);
        }
    });
    connect(fg, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        if (m_permiso) Start_Edit(r);
    });

    // A child of the viewport, not of the table, so that the cell rectangles from visualRect can
    // be used as its geometry without conversion.
    fg_Rtxt = new QLineEdit(fg->viewport());
    fg_Rtxt->setObjectName(QStringLiteral("fg_Rtxt"));
    fg_Rtxt->hide();
    fg_Rtxt->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText, so the text that
    // sincronizaEditor writes back does not return here as new input.
    connect(fg_Rtxt, &QLineEdit::textEdited, this, &VAR_EDITOR::escribeEditor);
    mnu = new QListWidget(this);
    mnu->setObjectName(QStringLiteral("mnu"));
    mnu->addItems(EditorLineaFormato::listaVariables());
    Mnu2 = new QListWidget(this);
    Mnu2->setObjectName(QStringLiteral("Mnu2"));
    // Without focus of their own, the lists can be clicked while the keyboard stays with the
    // inline editor.
    for (QListWidget* l : {mnu, Mnu2}) {
        l->hide();
        l->setFocusPolicy(Qt::NoFocus);
    }
    connect(mnu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { sincronizaEditor(m_editor.clicVariable(mnu->row(i))); });
    connect(Mnu2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { sincronizaEditor(m_editor.clicOpcion(Mnu2->row(i))); });

    for (int i = 0; i < 5; ++i) {
        nButton1[i] = b.boton(this, {QStringLiteral("nButton1(%1)").arg(i)});
        // Line editing is cancelled before any action, so saving, clearing or leaving never runs
        // with a row still open in m_editor.
        connect(nButton1[i], &nButton::Click, this, [this, i] {
            Cancel_Edit();
            if (i == 0) PutFormato();
            else if (i == 1) Borrar();
            else if (i == 4) Salir();
        });
    }
    nButton1[0]->setButtonStyle(SaveButton);
    nButton1[1]->setCaption(QStringLiteral("&Borrar"));
    nButton1[2]->setButtonStyle(ImportButton);
    nButton1[3]->setCaption(QStringLiteral("&Monedas"));
    nButton1[3]->hide();
    nButton1[4]->setButtonStyle(ExitButton);

    auto* v = new QVBoxLayout(this);
    v->addWidget(lblCaption);
    auto* g = new QGridLayout;
    g->addWidget(Detalle[0], 0, 0);
    g->addWidget(Detalle[1], 1, 0, 1, 2);
    g->addWidget(ID_OpenDocs, 0, 1, Qt::AlignRight);
    v->addLayout(g);
    v->addWidget(impresion);
    v->addWidget(fg, 1);
    auto* botones = new QHBoxLayout;
    for (int i : {0, 1, 2}) botones->addWidget(nButton1[i]);
    botones->addStretch();
    botones->addWidget(nButton1[4]);
    v->addLayout(botones);
    b.terminar();

    // Focus on the name, description or option fields ends line editing.
    for (nText* t : Detalle) t->installEventFilter(this);
    // Picking from the list forgets the last path read, so even choosing the same name again
    // reloads it from disk and drops unsaved changes; Save goes off to match.
    connect(Detalle[0], &nText::Click, this, [this] {
        if (m_permiso && !m_cargando) nButton1[0]->setEnabled(false);
        m_ultimoLeido.clear();
        cambioNombre();
    });
    // The validated value is stored first because cambioNombre takes the name from the control.
    // Unlike a pick from the list, this does not reload when the name still leads to the same
    // path.
    connect(Detalle[0], &nText::Validar, this, [this](QVariant& valor, bool&) {
        Detalle[0]->setText(valor);
        cambioNombre();
    });

    m_editor.puedeModificar = m_permiso;
    m_editor.carpetaFotos = [] { return RutinasAsistencia::RegisterGet(QStringLiteral("ERFOTOS")); };
    m_editor.beep = [] { QApplication::beep(); };
    m_editor.aviso = [](const QString& t) { kv::MsgBox(t, kv::vbExclamation); };
    // Called by m_editor; the window's part is to allow saving and refresh the line counter.
    m_editor.lineaCompleta = [this] {
        habilitaGuardar();
        CuentaLineas();
    };
    // Returns false and leaves f untouched when the font dialog is cancelled. A size of zero or
    // less opens the dialog at 10 points.
    m_editor.pideFuente = [this](formato::Fuente& f) {
        bool ok = false;
        QFont inicial(f.nombre, f.tamano > 0 ? f.tamano : 10);
        inicial.setBold(f.negrita);
        const QFont elegida = QFontDialog::getFont(&ok, inicial, this);
        if (!ok) return false;
        f.nombre = elegida.family();
        f.tamano = elegida.pointSize();
        f.negrita = elegida.bold();
        return true;
    };
    // Code 21 opens the employee variant on the folder registered under ERFOTOS; other codes open
    // the image variant on the data folder.
    m_editor.dialogoImagen = [this](int codigo, Linea& l) {
        VAR_EDITOR_FOTOS d(this);
        return codigo == 21 ? d.Empleados(l, RutinasAsistencia::RegisterGet(QStringLiteral("ERFOTOS")))
                            : d.Imagenes(l, kv::dataFolder());
    };

    nButton1[0]->setEnabled(false);
    // Reopens on the name that Salir stored. If it is blank or no longer listed, CargaLista falls
    // back to the first format.
    const QString ultimo = RutinasAsistencia::RegisterGet(QStringLiteral("VAR_EDITOR")).trimmed();
    if (!ultimo.isEmpty()) Detalle[0]->setText(ultimo);
    CargaLista(QString());
}

// Opens the dialog on a given file and blocks until it closes. The last four characters are cut as
// the extension, so "ABC.xyz" becomes "ABC"; the argument must therefore carry a three-letter
// extension. A name that is not listed gives way to the first format.
void VAR_EDITOR::Doit(const QString& archivo)
{
    m_doit = archivo;
    Detalle[0]->setText(archivo.left(archivo.size() - 4));
    m_ultimoLeido.clear();
    CargaLista(QString());
    exec();
    m_doit.clear();
}

// The permission is held twice, for the window's handlers and for m_editor, and both copies must
// change together. Save keeps its present state.
void VAR_EDITOR::setPuedeModificar(bool p)
{
    m_permiso = p;
    m_editor.puedeModificar = p;
}

bool VAR_EDITOR::guardarHabilitado() const { return nButton1[0]->isEnabled(); }

void VAR_EDITOR::habilitaGuardar() { nButton1[0]->setEnabled(true); }

QString VAR_EDITOR::nombre() const { return Detalle[0]->Text().toString().trimmed(); }

// Refills the name list and loads a format: the given name if it is listed, otherwise the first
// one. With an empty argument the name already in the field is tried instead. It ends in
// GetFormato unless there are no formats, so the rows in memory are replaced.
void VAR_EDITOR::CargaLista(const QString& nombreDado)
{
    // Read before Clear, so the name can be put back whatever Clear does to the field.
    const QString texto = Detalle[0]->Text().toString();
    Detalle[0]->Clear();
    const QStringList lista = formato::listaFormatos();
    bool esta = false;
    for (const QString& n : lista) {
        Detalle[0]->AddItem(n);
        if (!nombreDado.isEmpty() && n.toUpper() == nombreDado.toUpper()) Detalle[0]->setText(nombreDado);
    }
    const QString actual = nombreDado.isEmpty() ? texto : Detalle[0]->Text().toString();
    Detalle[0]->setText(actual);
    if (lista.isEmpty()) {
        // With no formats the grid still needs its spare row, since the selection code clamps to
        // the last index and that must not be negative.
        m_filas = {Linea{}};
        pinta();
        return;
    }
    // Case is ignored and blanks around the name are trimmed, so "abc " finds "ABC".
    for (const QString& n : lista) esta = esta || n.compare(actual.trimmed(), Qt::CaseInsensitive) == 0;
    if (!esta) Detalle[0]->setText(lista.first());
    GetFormato();
}

// Loads the named format into m_filas and the controls. The grid is emptied first, so an unlisted
// name or a failed read leaves just the spare row, while the description and check boxes keep what
// they showed.
void VAR_EDITOR::GetFormato()
{
    m_cargando = true;
    m_filas = {Linea{}};
    m_actual = m_otro = 0;
    const QString n = nombre();
    bool listado = false;
    // The control's list counts from 1, hence the inclusive upper bound.
    for (int i = 1; i <= Detalle[0]->ListCount(); ++i)
        listado = listado || Detalle[0]->List(i).compare(n, Qt::CaseInsensitive) == 0;
    formato::Formato f;
    if (listado) {
        // Recorded before reading, so a file that fails to load is not tried and reported again
        // each time the same name is validated.
        m_ultimoLeido = formato::rutaFormato(n);
        switch (formato::leeFormato(n, f)) {
        case formato::Lectura::Ok:
            m_opciones = f.opciones;
            m_filas = f.lineas;
            // Restores the spare row, which is not part of the file.
            m_filas.append(Linea{});
            Detalle[1]->setText(f.opciones.descripcion);
            Check1[1]->setValue(f.opciones.confirmar);
            Check1[2]->setValue(f.opciones.octavos);
            Check1[3]->setValue(f.opciones.compacta);
            Check1[4]->setValue(f.opciones.copia);
            Check1[5]->setValue(f.opciones.horizontal);
            break;
        case formato::Lectura::EncabezadoInvalido:
            QApplication::beep();
            kv::MsgBox(QStringLiteral("Archivo de FORMATO no válido."), kv::vbExclamation);
            break;
        default: break;
        }
    }
    pinta();
    CuentaLineas();
    m_cargando = false;
}

// Loads the format only when its path differs from the last one handled, so merely leaving the
// name field does not throw away edits. Callers that want a forced reload clear m_ultimoLeido
// first.
void VAR_EDITOR::cambioNombre()
{
    const QString ruta = formato::rutaFormato(nombre());
    if (!m_ultimoLeido.isEmpty() && ruta == m_ultimoLeido) return;
    m_ultimoLeido = ruta;
    GetFormato();
}

// Writes the format under the name in the field and then reads it back. Save goes off at the start
// and comes back on only for a refused name or a write error, where the rows stay in memory for
// another attempt.
void VAR_EDITOR::PutFormato()
{
    nButton1[0]->setEnabled(false);
    const QString n = nombre();
    formato::Formato f;
    // Starts from the options as loaded, so those without a control here are carried over to the
    // file.
    f.opciones = m_opciones;
    f.opciones.descripcion = Detalle[1]->Text().toString().trimmed();
    f.opciones.confirmar = Check1[1]->Value();
    f.opciones.octavos = Check1[2]->Value();
    f.opciones.compacta = Check1[3]->Value();
    f.opciones.copia = Check1[4]->Value();
    f.opciones.horizontal = Check1[5]->Value();
    // Leaves out the spare row: four entries in m_filas write three lines.
    f.lineas = m_filas.mid(0, m_filas.size() - 1);
    switch (formato::escribeFormato(n, f)) {
    case formato::Escritura::NombreInvalido:
        // The name becomes a file name: it is refused rather than written anywhere else.
        kv::MsgBox(QStringLiteral("Nombre de formato no válido."), kv::vbExclamation);
        nButton1[0]->setEnabled(true);
        return;
    case formato::Escritura::NoEliminado:
        // This result only warns; the flow goes on to the reload below, unlike the other two
        // failures, which return.
        kv::MsgBox(QStringLiteral("Error al intentar eliminar el archivo.") + QStringLiteral("\r\n") + formato::rutaFormato(n),
                   kv::vbExclamation);
        break;
    case formato::Escritura::Error:
        kv::MsgBox(QStringLiteral("Error al grabar el archivo.") + QStringLiteral("\r\n") + formato::rutaFormato(n), kv::vbCritical);
        nButton1[0]->setEnabled(true);
        return;
    default: break;
    }
    m_ultimoLeido.clear();
    // Rebuilding the list makes a newly saved name appear in it, and passing n keeps that name
    // selected.
    CargaLista(n);
}

// Clears the rows in memory only; the file on disk keeps its lines until Save is pressed.
void VAR_EDITOR::Borrar()
{
    m_filas = {Linea{}};
    m_actual = m_otro = 0;
    pinta();
    habilitaGuardar();
}

void VAR_EDITOR::Salir()
{
    // Remembers the name for the next opening, when the constructor reads it back.
    RutinasAsistencia::RegisterPut(QStringLiteral("VAR_EDITOR"), Detalle[0]->Text().toString());
    accept();
}

// Copies m_filas to the table, creating cells only where a row has none yet. Call it after any
// change to the rows.
void VAR_EDITOR::pinta()
{
    // Changing the row count can move the table's current cell; with signals on, that would
    // overwrite m_actual and m_otro in the middle of an operation.
    const QSignalBlocker bloqueo(fg);
    fg->setRowCount(int(m_filas.size()));
    for (int r = 0; r < m_filas.size(); ++r) {
        const Linea& l = m_filas[r];
        const QString celdas[] = {editorCelda(l.id), l.identificacion, editorCelda(l.op), editorCelda(l.ini), editorCelda(l.lon),
                                  l.mascarilla};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* it = fg->item(r, c);
            if (!it) fg->setItem(r, c, it = new QTableWidgetItem);
            it->setText(celdas[c]);
        }
    }
}

// Sets both ends of the selection and shows it. A negative otro means a single row, and
// out-of-range values are clamped: with last index 3, selecciona(9, 1) makes row 3 current and
// selects rows 1 to 3.
void VAR_EDITOR::selecciona(int actual, int otro)
{
    const int ultimo = int(m_filas.size()) - 1;
    m_actual = std::clamp(actual, 0, ultimo);
    m_otro = otro < 0 ? m_actual : std::clamp(otro, 0, ultimo);
    m_seleccionando = true;
    fg->clearSelection();
    // NoUpdate moves the current cell without touching the selection, which the next call sets in
    // full.
    fg->setCurrentCell(m_actual, 0, QItemSelectionModel::NoUpdate);
    fg->setRangeSelected(QTableWidgetSelectionRange(std::min(m_actual, m_otro), 0, std::max(m_actual, m_otro), 5), true);
    m_seleccionando = false;
}

// Gives the selected indexes in ascending order without the spare row, so it cannot be copied or
// removed. With last index 3 and ends 3 and 1 the result is 1, 2; on the spare row alone it is
// empty.
QList<int> VAR_EDITOR::seleccionadas() const
{
    QList<int> r;
    const int ultimo = int(m_filas.size()) - 1;
    for (int i = std::min(m_actual, m_otro); i <= std::max(m_actual, m_otro); ++i)
        if (i < ultimo) r.append(i);
    return r;
}

void VAR_EDITOR::quita(const QList<int>& filas)
{
    // Goes from the last index to the first, so removals do not shift those still pending; the
    // list must be ascending. For 1, 2 it removes 2 and then 1.
    for (int i = int(filas.size()) - 1; i >= 0; --i) m_filas.removeAt(filas[i]);
}

// Shows the print line where the current row falls and the total. Rows with id 100 count as lon
// lines each, and a zero lon is changed to 1 in m_filas itself, hence the redraw. With such rows
// at 0, 2 and 4 holding 2, 0 and 3, and the current row at 3, it shows 4/6.
QString VAR_EDITOR::CuentaLineas()
{
    int antes = 0, total = 0;
    for (int r = 0; r < m_filas.size(); ++r) {
        Linea& l = m_filas[r];
        if (l.id != 100) continue;
        if (l.lon == 0) l.lon = 1;
        total += l.lon;
        if (r < m_actual) antes += l.lon;
    }
    pinta();
    const QString t = QStringLiteral("Linea: %1/%2").arg(antes + 1).arg(total);
    ID_OpenDocs->setCaption(t);
    return t;
}

// Handles the grid's own editing keys; it does nothing without permission or while m_editor has a
// row open. The selection is taken once at the start, so its indexes hold only until the rows are
// first changed.
void VAR_EDITOR::teclaGrid(int tecla, Qt::KeyboardModifiers mods)
{
    if (!m_permiso || m_editor.editando()) return;
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
    const QList<int> sel = seleccionadas();
    auto copia = [&] {
        m_portapapeles.clear();
        for (int i : sel) m_portapapeles.append(m_filas[i]);
    };
    auto trasQuitar = [&] {
        pinta();
        selecciona(sel.isEmpty() ? m_actual : sel.first());
        habilitaGuardar();
        CuentaLineas();
    };
    // Shift+Delete matches no branch and ends in the plain recount at the bottom.
    if (tecla == Qt::Key_Delete && !shift) {
        if (sel.isEmpty()) return;
        const QString pregunta = sel.size() == 1 ? QStringLiteral("¿Borrar renglón?")
                                                 : QStringLiteral("¿Borrar %1 renglones?").arg(sel.size());
        if (kv::MsgBox(pregunta, kv::vbQuestion | kv::vbYesNo, QStringLiteral("Borrar")) != kv::vbYes) return;
        quita(sel);
        // With three lines and the spare, deleting row 2 leaves three entries; index 2 is now the
        // spare, so row 1 becomes current.
        int fila = sel.first();
        // The spare row only takes the current row when no line is left above it.
        if (fila == m_filas.size() - 1 && fila > 0) --fila;
        pinta();
        selecciona(fila);
        habilitaGuardar();
        CuentaLineas();
    } else if (tecla == Qt::Key_Home) {
        // Extends from the lower end of the selection up to the top: ends 3 and 5 become rows 0 to
        // 5.
        if (shift) selecciona(0, std::max(m_actual, m_otro));
        else selecciona(0);
    } else if (tecla == Qt::Key_End) {
        const int ultimo = int(m_filas.size()) - 1;
        // The mirror case: the upper end stays and the current row goes to the last one.
        selecciona(ultimo, shift ? std::min(m_actual, m_otro) : ultimo);
    } else if (tecla == Qt::Key_Insert && !ctrl && !shift) {
        // The spare row is already blank and can be edited in place; elsewhere m_editor opens a
        // new row at the current position.
        if (m_actual == m_filas.size() - 1) {
            Start_Edit(m_actual);
        } else {
            m_editor.insertaEInicia(m_actual);
            pinta();
            sincronizaEditor(EditorLineaFormato::Resultado::Paso);
        }
    } else if ((ctrl && tecla == Qt::Key_C) || (ctrl && tecla == Qt::Key_Insert)) {
        copia();
        habilitaGuardar();
        CuentaLineas();
    } else if (ctrl && tecla == Qt::Key_X) {
        // The copy must come first, because it reads m_filas through indexes that the removal
        // makes invalid.
        copia();
        quita(sel);
        trasQuitar();
    } else if ((ctrl && tecla == Qt::Key_V) || (shift && tecla == Qt::Key_Insert)) {
        // A selection of several rows is replaced by the pasted lines; with a single row they go
        // in before it. Pasting on the spare row pushes it down, so it stays last.
        int fila = m_actual;
        if (m_actual != m_otro) {
            quita(sel);
            fila = sel.isEmpty() ? m_actual : sel.first();
        }
        // Adding i keeps the copied order: two lines pasted at row 1 land on rows 1 and 2.
        for (int i = 0; i < m_portapapeles.size(); ++i) m_filas.insert(fila + i, m_portapapeles[i]);
        pinta();
        selecciona(fila);
        habilitaGuardar();
        CuentaLineas();
    } else {
        CuentaLineas();
    }
}

void VAR_EDITOR::Start_Edit(int fila)
{
    // The spare row is a valid target, which is how new lines are typed at the end.
    if (!m_permiso || fila < 0 || fila >= m_filas.size()) return;
    m_editor.inicia(fila);
    sincronizaEditor(EditorLineaFormato::Resultado::Paso);
}

void VAR_EDITOR::Cancel_Edit()
{
    // Makes the call harmless when no row is open, so focus changes and buttons can call it
    // freely.
    if (!m_editor.editando()) return;
    m_editor.cancela();
    sincronizaEditor(EditorLineaFormato::Resultado::Cancelado);
}

void VAR_EDITOR::escribeEditor(const QString& texto)
{
    m_editor.escribe(texto);
    sincronizaEditor(EditorLineaFormato::Resultado::Nada);
}

// Offers list and jump keys to m_editor first. If it does not use them, Down acts like Tab and
// Enter and moves forward, while Up acts like Shift+Tab and Escape and moves back; an unused Page
// key does nothing.
void VAR_EDITOR::teclaEditor(int tecla, Qt::KeyboardModifiers mods)
{
    using T = EditorLineaFormato::Tecla;
    const bool ctrl = mods & Qt::ControlModifier;
    bool consumida = false;
    switch (tecla) {
    case Qt::Key_Down: consumida = m_editor.tecla(T::Abajo); break;
    case Qt::Key_Up: consumida = m_editor.tecla(T::Arriba); break;
    case Qt::Key_PageDown: consumida = m_editor.tecla(T::AvPag); break;
    case Qt::Key_PageUp: consumida = m_editor.tecla(T::RePag); break;
    case Qt::Key_Home: consumida = ctrl && m_editor.tecla(T::CtrlInicio); break;
    case Qt::Key_End: consumida = ctrl && m_editor.tecla(T::CtrlFin); break;
    default: break;
    }
    if (consumida) {
        sincronizaEditor(EditorLineaFormato::Resultado::Nada);
        return;
    }
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down)
        sincronizaEditor(m_editor.adelante());
    else if (tecla == Qt::Key_Backtab || tecla == Qt::Key_Up || tecla == Qt::Key_Escape)
        sincronizaEditor(m_editor.atras());
}

// Brings the screen into line with m_editor after every step. The result argument is not used:
// what to show is read from m_editor itself, so each call on it must be followed by this one.
void VAR_EDITOR::sincronizaEditor(EditorLineaFormato::Resultado)
{
    pinta();
    if (!m_editor.editando()) {
        fg_Rtxt->hide();
        mnu->hide();
        Mnu2->hide();
        fg->setEnabled(true);
        CuentaLineas();
        return;
    }
    const int fila = m_editor.fila();
    // The identification column is not an editing step, so steps after the first skip it: step 0
    // is column 0, step 1 is column 2 and step 4 is column 5.
    const int col = int(m_editor.paso()) == 0 ? 0 : int(m_editor.paso()) + 1;
    m_actual = m_otro = fila;
    // Made current before the rectangle is measured, since this can scroll the table and move the
    // cell.
    fg->setCurrentCell(fila, col);
    const QRect celda = fg->visualRect(fg->model()->index(fila, col));
    fg_Rtxt->setGeometry(celda.adjusted(0, 0, -1, -1));
    // A length of zero or less means no limit, and 32767 is the usual maximum of a QLineEdit. The
    // limit is set before the text because setMaxLength cuts what is already there.
    fg_Rtxt->setMaxLength(m_editor.longitudMaxima() > 0 ? m_editor.longitudMaxima() : 32767);
    // setText sends the cursor to the end, so rewriting equal text would disturb typing in the
    // middle of a field.
    if (fg_Rtxt->text() != m_editor.texto()) fg_Rtxt->setText(m_editor.texto());
    fg_Rtxt->show();
    fg_Rtxt->setFocus();
    // The pick lists open under the editor, or above it where they would leave the window.
    auto muestra = [this](QListWidget* l, bool visible, int sel) {
        if (!visible) {
            l->hide();
            return;
        }
        const QPoint abajo = fg_Rtxt->mapTo(this, QPoint(-2, fg_Rtxt->height()));
        // Sixteen pixels a row plus 4, with room for at least one row and a ceiling of 200: 5
        // entries give 84, and 20 entries stop at 200.
        const int alto = std::min(200, std::max(1, l->count()) * 16 + 4);
        int top = abajo.y();
        // In a window 600 high, an editor at 500 with height 18 puts the list at 518; with 200 of
        // height it would reach 718, so it opens at 300 instead.
        if (top + alto > height() + 2) top = fg_Rtxt->mapTo(this, QPoint(0, 0)).y() - alto;
        l->setGeometry(abajo.x(), top, 320, alto);
        l->setCurrentRow(sel);
        if (sel < 0) l->clearSelection();
        l->show();
        l->raise();
    };
    // Refills only when the count or the first entry differs, so two option lists must differ in
    // one of these to be told apart. It runs before muestra, which sizes the list from its count.
    if (Mnu2->count() != m_editor.listaOpciones().size() ||
        (Mnu2->count() > 0 && Mnu2->item(0)->text() != m_editor.listaOpciones().value(0))) {
        Mnu2->clear();
        Mnu2->addItems(m_editor.listaOpciones());
    }
    muestra(mnu, m_editor.variablesVisibles(), m_editor.seleccionVariable());
    muestra(Mnu2, m_editor.opcionesVisibles(), m_editor.seleccionOpcion());
}

bool VAR_EDITOR::eventFilter(QObject* o, QEvent* e)
{
    if (o == fg_Rtxt && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int t = k->key();
        // These keys are taken before Qt acts on them: Tab would move the focus and Escape would
        // close the dialog. Home and End without Ctrl stay with the text cursor.
        if (t == Qt::Key_Tab || t == Qt::Key_Backtab || t == Qt::Key_Return || t == Qt::Key_Enter || t == Qt::Key_Escape ||
            t == Qt::Key_Up || t == Qt::Key_Down || t == Qt::Key_PageUp || t == Qt::Key_PageDown ||
            ((t == Qt::Key_Home || t == Qt::Key_End) && (k->modifiers() & Qt::ControlModifier))) {
            teclaEditor(t, k->modifiers());
            return true;
        }
    } else if (o == fg && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter is consumed even without permission, so it does not travel on to the dialog.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (m_permiso) Start_Edit(m_actual);
            return true;
        }
        const int t = k->key();
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (t == Qt::Key_Delete || t == Qt::Key_Home || t == Qt::Key_End || t == Qt::Key_Insert ||
            (ctrl && (t == Qt::Key_C || t == Qt::Key_X || t == Qt::Key_V))) {
            teclaGrid(t, k->modifiers());
            return true;
        }
        // Other keys move through the grid as usual; the counter follows.
        QTimer::singleShot(0, this, [this] { CuentaLineas(); });
    } else if (e->type() == QEvent::FocusIn && (o == Detalle[0] || o == Detalle[1])) {
        Cancel_Edit();
    }
    return QDialog::eventFilter(o, e);
}
