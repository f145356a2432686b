/*
 * Window with four tabs: running the mail requests or importing a file, the shift-code list, the
 * supervisor list and the mail settings. The constructor builds the pages and then loads the
 * stored values; a save writes what the controls hold and loads them again, so the screen ends up
 * showing what is stored. Printing, checking and importing take the shift codes from the grid and
 * not from the store. The mail run and the file import share the flag m_ocupado, which keeps one
 * from starting during the other and keeps the window open until the work ends. Both can outlive
 * the window's widget, so they check a guarded pointer before touching it again.
 */
#include "attendance/correo/UT_IMPORTARTURNOSTORVEX.h"

#include "attendance/correo/ProcesaCorreos.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCacheUsuarios.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/Turnos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>


// The mail run is reached through a replaceable function, by default ProcesaCorreos; actualizar
// does nothing when it is empty.
std::function<void(bool, SolicitudCorreo::Salida&)> UT_IMPORTARTURNOSTORVEX::procesarCorreos =
    [](bool sinPantalla, SolicitudCorreo::Salida& salida) { ProcesaCorreos::ProcesarCorreos(sinPantalla, salida); };

namespace {
// Column numbers start at 1 and must follow the order of the column lists given to the grids in
// the constructor. The load loops also run from the first to the last value, so the numbers have
// to stay consecutive.
enum TvxColHorarios { kTvxCodigo = 1, kTvxClave = 2, kTvxDescripcion = 3, kTvxDescanso = 4 };
enum TvxColSupervisores { kTvxSupClave = 1, kTvxSupNombre = 2, kTvxSupCorreo = 3 };
const QString kTvxCrLf = QStringLiteral("\r\n");
} // namespace

UT_IMPORTARTURNOSTORVEX::UT_IMPORTARTURNOSTORVEX(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_IMPORTARTURNOS"));
    setWindowTitle(QStringLiteral("Importar horarios"));
    ui::Constructor b(this);
    // Positions and sizes are passed as 0 because the layouts below place the controls.
    nTabStrip1 = b.pestanas(this, QString(), 0, 0, 0, 0,
                            {QStringLiteral("Importar horarios"), QStringLiteral("Horarios"), QStringLiteral("Supervisores"),
                             QString::fromUtf8("Configuración de correo")});
    // The page numbers follow the order of the captions above, starting at 1.
    auto* fraImp = b.pagina(nTabStrip1, 1, QStringLiteral("fraImportar"));
    auto* fraHor = b.pagina(nTabStrip1, 2, QStringLiteral("fraHorarios"));
    auto* fraSup = b.pagina(nTabStrip1, 3, QStringLiteral("fraSupervisores"));
    auto* fraCor = b.pagina(nTabStrip1, 4, QStringLiteral("fraCorreo"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);

    // ---- "Importar horarios"
    RtxtLog = new QPlainTextEdit(fraImp);
    RtxtLog->setObjectName(QStringLiteral("RtxtLog"));
    RtxtLog->setReadOnly(true);
    RtxtLog->setMinimumHeight(120);
    // agregaMovto fills these seven columns by number, 1 to 7, so a column added or moved here has
    // to be changed there too.
    nGridMovtos = b.rejilla(fraImp, QStringLiteral("nGridMovtos"), 0, 0, 0, 0,
                            {{QStringLiteral("No."), 60, 1}, {QStringLiteral("Nombre"), 220}, {QStringLiteral("Fecha"), 80},
                             {QStringLiteral("Tipo movimiento"), 150}, {QStringLiteral("V. anterior"), 130},
                             {QStringLiteral("V. nuevo"), 130}, {QStringLiteral("Usuario"), 100}});
    nGridMovtos->setMinimumHeight(160);
    nButtonActualizar = b.boton(fraImp, {"nButtonActualizar", "Actualizar"});
    connect(nButtonActualizar, &nButton::Click, this, &UT_IMPORTARTURNOSTORVEX::actualizar);
    RtxtBox1 = b.texto(fraImp, {"RtxtBox1", nText::ArchivoLeer, "Archivo de entrada"});
    RtxtBox1->setDialogFilter(QStringLiteral("Archivos de excel (*.xls;*.xlsx)|*.xls;*.xlsx"));
    RtxtBox1->setDialogDefaultExt(QStringLiteral("xls"));
    Command1 = b.boton(fraImp, {"Command1"});
    Command1->setButtonStyle(ImportButton);
    connect(Command1, &nButton::Click, this, [this] { importar(); });
    {
        auto* l = new QVBoxLayout(fraImp);
        // The stretch factors give the movement grid twice the share of spare height that the log
        // gets.
        l->addWidget(RtxtLog, 1);
        l->addWidget(nGridMovtos, 2);
        auto* fila = new QHBoxLayout;
        fila->addWidget(RtxtBox1, 1);
        fila->addWidget(Command1);
        fila->addSpacing(20);
        fila->addWidget(nButtonActualizar);
        l->addLayout(fila);
    }

    // ---- "Horarios"
    nGrid1 = b.rejilla(fraHor, QStringLiteral("nGrid1"), 0, 0, 0, 0,
                       {{QString::fromUtf8("Código"), 90}, {QStringLiteral("Clave"), 60, 1},
                        {QString::fromUtf8("Descripción"), 260}, {QStringLiteral("Descanso"), 90}});
    nGrid1->setColEditType(kTvxClave, Colnumeros);
    // Five characters is also the width in which the printed list writes the key.
    nGrid1->setColMaxLength(kTvxClave, 5);
    // One letter per weekday; guardarHorarios refuses a mask that is neither empty nor seven long.
    nGrid1->setColMaxLength(kTvxDescanso, 7);
    // Not typed by hand: the handler below fills the name from the key.
    nGrid1->setColEdit(kTvxDescripcion, false);
    // Runs for the key column only. A key that the shift catalogue does not have blanks the
    // description, so a mistyped key shows at once; an empty, zero or negative key leaves the old
    // description in place.
    connect(nGrid1, &nGrid::CellEditEnd, this, [this](QVariant& v, long& fila, long& col, int&, bool&, long&) {
        if (col != kTvxClave || v.toLongLong() <= 0) return;
        Turnos::Turno t;
        nGrid1->setTextMatrix(fila, kTvxDescripcion, Turnos::leer(int(v.toLongLong()), &t) ? t.nombre : QString());
    });
    // Puts the mask in upper case on screen once the row is left; horarios() does the same for the
    // values it hands out.
    connect(nGrid1, &nGrid::RowEditEndEvent, this, [this](long& fila, bool&, bool&) {
        nGrid1->setTextMatrix(fila, kTvxDescanso, nGrid1->TextMatrix(fila, kTvxDescanso).toString().toUpper());
    });
    txtFecha = b.texto(fraHor, {"txtFecha", nText::fecha, "Fecha", 700});
    nButtonAsignar = b.boton(fraHor, {"nButtonAsignar", "Asignar horarios"});
    nButtonImprimeHorarios = b.boton(fraHor, {"nButtonImprimeHorarios", "Imprimir"});
    nButtonGuardaHorarios = b.boton(fraHor, {"nButtonGuardaHorarios", "Guardar"});
    auto* ayuda = b.etiqueta(fraHor, {"lblAyuda",
                                      QString::fromUtf8("Día descanso: Capture solo letras N o S para indicar que días se descansa en el "
                                                        "horario indicado, empezando por el lunes (NNNNNSS: sábado y domingo)."),
                                      0, 0, 6000, 480});
    connect(nButtonImprimeHorarios, &nButton::Click, this, &UT_IMPORTARTURNOSTORVEX::imprimirHorarios);
    connect(nButtonAsignar, &nButton::Click, this, &UT_IMPORTARTURNOSTORVEX::asignarHorarios);
    connect(nButtonGuardaHorarios, &nButton::Click, this, [this] { guardarHorarios(); });
    {
        auto* l = new QVBoxLayout(fraHor);
        l->addWidget(nGrid1, 1);
        l->addWidget(ayuda);
        auto* fila = new QHBoxLayout;
        fila->addWidget(txtFecha);
        fila->addWidget(nButtonAsignar);
        fila->addStretch();
        fila->addWidget(nButtonImprimeHorarios);
        fila->addWidget(nButtonGuardaHorarios);
        l->addLayout(fila);
    }

    // ---- "Supervisores"
    nGrid2 = b.rejilla(fraSup, QStringLiteral("nGrid2"), 0, 0, 0, 0,
                       {{QStringLiteral("Clave"), 60, 1}, {QStringLiteral("Nombre corto"), 200}, {QStringLiteral("Correo"), 260}});
    nGrid2->setColEditType(kTvxSupClave, Colnumeros);
    nGrid2->setColMaxLength(kTvxSupClave, 2);
    nGrid2->setColEdit(kTvxSupNombre, false);
    // Same idea as in the shift grid: the short name follows the user number, and an unknown
    // number blanks it. The user list is read again at each edit of a key.
    connect(nGrid2, &nGrid::CellEditEnd, this, [this](QVariant& v, long& fila, long& col, int&, bool&, long&) {
        if (col != kTvxSupClave || v.toLongLong() <= 0) return;
        tCacheUsuarios u;
        u.Leer();
        nGrid2->setTextMatrix(fila, kTvxSupNombre, u.Buscar(long(v.toLongLong())) ? u.Nombre : QString());
    });
    nButtonImprimeSupervisores = b.boton(fraSup, {"nButtonImprimeSupervisores", "Imprimir"});
    nButtonGuardaSupervisores = b.boton(fraSup, {"nButtonGuardaSupervisores", "Guardar"});
    connect(nButtonImprimeSupervisores, &nButton::Click, this, &UT_IMPORTARTURNOSTORVEX::imprimirSupervisores);
    connect(nButtonGuardaSupervisores, &nButton::Click, this, [this] { guardarSupervisores(); });
    {
        auto* l = new QVBoxLayout(fraSup);
        l->addWidget(nGrid2, 1);
        auto* fila = new QHBoxLayout;
        fila->addStretch();
        fila->addWidget(nButtonImprimeSupervisores);
        fila->addWidget(nButtonGuardaSupervisores);
        l->addLayout(fila);
    }

    // ---- "Configuración de correo"
    txtServidor = b.texto(fraCor, {"txtServidor", nText::Alfabetico, "Serv. de correo", 2700});
    txtServidor->setMaxLength(60);
    cmbSsl = b.texto(fraCor, {"cmbSsl", nText::ComboList, "Usa SSL", 2700});
    txtUsuario = b.texto(fraCor, {"txtUsuario", nText::Alfabetico, "Usuario", 2700});
    txtUsuario->setMaxLength(60);
    txtPuerto = b.texto(fraCor, {"txtPuerto", nText::numeros, "Puerto", 2700});
    txtPuerto->setMaxLength(5);
    txtContrasena = b.texto(fraCor, {"txtContrasena", nText::Alfabetico, QString::fromUtf8("Contraseña"), 2700});
    txtContrasena->setMaxLength(40);
    txtContrasena->setPasswordChar(QStringLiteral("*"));
    txtCopias = b.texto(fraCor, {"txtCopias", nText::Alfabetico, "Enviar copia en respuestas", 2700});
    txtCopias->setMaxLength(120);
    cmbPruebas = b.texto(fraCor, {"cmbPruebas", nText::ComboList, "Modo de pruebas", 2700});
    // The authserv-id the company's receiving server writes in its Authentication-Results.
    txtAutenticador = b.texto(fraCor, {"txtAutenticador", nText::Alfabetico, "Servidor que autentica", 2700});
    txtAutenticador->setMaxLength(60);
    nButtonGuardaCorreo = b.boton(fraCor, {"nButtonGuardaCorreo", "Guardar"});
    connect(nButtonGuardaCorreo, &nButton::Click, this, [this] { guardarConfCorreo(); });
    {
        auto* l = new QVBoxLayout(fraCor);
        for (nText* t : {txtServidor, cmbSsl, txtUsuario, txtPuerto, txtContrasena, txtCopias, cmbPruebas, txtAutenticador}) l->addWidget(t);
        auto* fila = new QHBoxLayout;
        fila->addStretch();
        fila->addWidget(nButtonGuardaCorreo);
        l->addLayout(fila);
        l->addStretch();
    }

    nNavigation1 = new nNavigation(this);
    nNavigation1->setStyle(Back_Only);
    nNavigation1->setMinimumHeight(45);
    // Back only asks to close; closeEvent decides, and refuses while a run is going on.
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) {
        if (boton == navback) close();
    });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nTabStrip1, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
    // The pages are laid out by layouts inside the strip, which does not pass their size up.
    setMinimumSize(880, 560);
    nTabStrip1->FormLoad();

    // The combos need their items before an index can be set. Indexes start at 1, so 1 is "No" and
    // 2 is yes, which is the mapping cargarConfCorreo and guardarConfCorreo rely on.
    cmbSsl->AddItem(QStringLiteral("No"), 0, 0);
    cmbSsl->AddItem(QString::fromUtf8("Sí"), 1, 1);
    cmbPruebas->AddItem(QStringLiteral("No"), 0, 0);
    cmbPruebas->AddItem(QStringLiteral("Si"), 1, 1);
    cmbSsl->setListIndex(1);
    cmbPruebas->setListIndex(1);
    // The loads come last because they write into the grids, text boxes and combos made above.
    cargarHorarios();
    cargarSupervisores();
    cargarConfCorreo();
    // Only a starting value: asignarHorarios uses whatever date the box holds when the button is
    // pressed.
    txtFecha->setText(QDate(2023, 4, 1));
}

// ---------------------------------------------------------------- lists

void UT_IMPORTARTURNOSTORVEX::cargarHorarios()
{
    // Fills the grid from the stored list, at opening and again after each save. The qualified
    // name is needed: without it the call would reach this method itself.
    const QList<SolicitudCorreo::HorarioCorreo> l = SolicitudCorreo::cargarHorarios();
    nGrid1->Clear();
    nGrid1->setRows(l.isEmpty() ? 0 : long(l.size()) + 1);
    long r = 0;
    for (const SolicitudCorreo::HorarioCorreo& h : l) {
        ++r;
        nGrid1->setTextMatrix(r, kTvxCodigo, h.codigo);
        nGrid1->setTextMatrix(r, kTvxClave, qlonglong(h.clave));
        nGrid1->setTextMatrix(r, kTvxDescripcion, h.descripcion);
        nGrid1->setTextMatrix(r, kTvxDescanso, h.descanso);
        // These values come from the store and not from the clerk, so the modified mark that
        // writing a cell may set is taken off.
        for (int c = kTvxCodigo; c <= kTvxDescanso; ++c) nGrid1->setCellModificado(r, c, false);
    }
}

// Works like cargarHorarios, with the short names already filled in by the shared loader.
void UT_IMPORTARTURNOSTORVEX::cargarSupervisores()
{
    const QList<SolicitudCorreo::SupervisorCorreo> l = SolicitudCorreo::cargarSupervisores();
    nGrid2->Clear();
    nGrid2->setRows(l.isEmpty() ? 0 : long(l.size()) + 1);
    long r = 0;
    for (const SolicitudCorreo::SupervisorCorreo& s : l) {
        ++r;
        nGrid2->setTextMatrix(r, kTvxSupClave, qlonglong(s.clave));
        nGrid2->setTextMatrix(r, kTvxSupNombre, s.nombre);
        nGrid2->setTextMatrix(r, kTvxSupCorreo, s.correo);
        for (int c = kTvxSupClave; c <= kTvxSupCorreo; ++c) nGrid2->setCellModificado(r, c, false);
    }
}

// A blank setting leaves the structure at its defaults, so the window then shows empty texts, port
// 0 and "No" in both combos. A stored flag of 1 selects index 2; any other value selects "No".
void UT_IMPORTARTURNOSTORVEX::cargarConfCorreo()
{
    SolicitudCorreo::ConfCorreo c;
    SolicitudCorreo::DesglosaConfCorreo(c);
    txtServidor->setText(c.servidor);
    cmbSsl->setListIndex(c.usaSsl == 1 ? 2 : 1);
    txtUsuario->setText(c.usuario);
    txtPuerto->setText(c.puerto);
    txtContrasena->setText(c.contrasena);
    txtCopias->setText(c.copias);
    cmbPruebas->setListIndex(c.modoPruebas == 1 ? 2 : 1);
    txtAutenticador->setText(c.autenticador);
}

// Reads the list as it stands on screen, unsaved changes included, which is what the save, the
// printout and the import work with. The mask is trimmed and put in upper case; the code is passed
// on as typed. A key that is no number becomes 0.
QList<SolicitudCorreo::HorarioCorreo> UT_IMPORTARTURNOSTORVEX::horarios() const
{
    QList<SolicitudCorreo::HorarioCorreo> l;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        l << SolicitudCorreo::HorarioCorreo{nGrid1->TextMatrix(r, kTvxCodigo).toString(), long(nGrid1->TextMatrix(r, kTvxClave).toLongLong()),
                           nGrid1->TextMatrix(r, kTvxDescripcion).toString(),
                           nGrid1->TextMatrix(r, kTvxDescanso).toString().trimmed().toUpper()};
    return l;
}

// The address is trimmed but keeps its case, since buscarSupervisor compares addresses
// upper-cased.
QList<SolicitudCorreo::SupervisorCorreo> UT_IMPORTARTURNOSTORVEX::supervisores() const
{
    QList<SolicitudCorreo::SupervisorCorreo> l;
    for (long r = 1; r <= nGrid2->Rows(); ++r)
        l << SolicitudCorreo::SupervisorCorreo{long(nGrid2->TextMatrix(r, kTvxSupClave).toLongLong()), nGrid2->TextMatrix(r, kTvxSupNombre).toString(),
                              nGrid2->TextMatrix(r, kTvxSupCorreo).toString().trimmed()};
    return l;
}

// Closes the row being edited, checks the masks, stores the list under IMPTLIST and loads it
// again. It returns false, with nothing written, when the row cannot be closed or a mask has the
// wrong length.
bool UT_IMPORTARTURNOSTORVEX::guardarHorarios()
{
    // a row still being typed is saved with the rest (a refused cell keeps the clerk in it)
    if (!nGrid1->RowEditEnd(true)) return false;
    const QList<SolicitudCorreo::HorarioCorreo> l = horarios();
    // The first row with a wrong length stops the whole save and is named by its code. An empty
    // mask passes, as does "NNNNNSS"; "NNNNNS" with six letters is refused.
    for (const SolicitudCorreo::HorarioCorreo& h : l)
        if (!h.descanso.isEmpty() && h.descanso.size() != 7) {
            kv::MsgBox(QStringLiteral("Los días de descanso no tienen el formato correcto") + kTvxCrLf + QStringLiteral("horario ")
                           + h.codigo + QStringLiteral(", favor de verificar."),
                       kv::vbInformation);
            return false;
        }
    const bool ok = RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), SolicitudCorreo::textoHorarios(l));
    // Runs whether or not the write worked, so the grid shows the stored list; after a failed
    // write the typed changes are gone from it.
    cargarHorarios();
    return ok;
}

// Same steps as guardarHorarios without a check of the rows, stored under SUPLIST.
bool UT_IMPORTARTURNOSTORVEX::guardarSupervisores()
{
    if (!nGrid2->RowEditEnd(true)) return false;
    const bool ok = RutinasAsistencia::RegisterPutMEMO(QStringLiteral("SUPLIST"), SolicitudCorreo::textoSupervisores(supervisores()));
    cargarSupervisores();
    return ok;
}

// Collects the controls into one structure and leaves the sealing of the password and the storing
// to SolicitudCorreo::guardarConfCorreo. The settings are then loaded again even after a failure,
// so the controls go back to the stored values.
bool UT_IMPORTARTURNOSTORVEX::guardarConfCorreo()
{
    SolicitudCorreo::ConfCorreo c;
    c.servidor = txtServidor->Text().toString();
    c.usaSsl = cmbSsl->ListIndex() == 2 ? 1 : 0;
    c.usuario = txtUsuario->Text().toString();
    // An empty or non-numeric port becomes 0.
    c.puerto = txtPuerto->Text().toInt();
    c.contrasena = txtContrasena->Text().toString();
    c.copias = txtCopias->Text().toString();
    c.modoPruebas = cmbPruebas->ListIndex() == 2 ? 1 : 0;
    c.autenticador = txtAutenticador->Text().toString();
    QString error;
    const bool ok = SolicitudCorreo::guardarConfCorreo(c, &error);
    if (!ok && !error.isEmpty()) kv::MsgBox(error, kv::vbExclamation);
    cargarConfCorreo();
    return ok;
}

// Prints the grid as it stands, so changes not yet saved appear on paper.
void UT_IMPORTARTURNOSTORVEX::imprimirHorarios() { SolicitudCorreo::imprimirHorarios(kv::printer(), horarios()); }

// Prints the suggested shifts from the date in the box on. The returned list is not used: neither
// the grid nor the employees are changed.
void UT_IMPORTARTURNOSTORVEX::asignarHorarios()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SolicitudCorreo::relacionHorarios(kv::printer(), txtFecha->Text().toDate());
    QApplication::restoreOverrideCursor();
    kv::MsgBox(QStringLiteral("terminado"), kv::vbInformation);
}

void UT_IMPORTARTURNOSTORVEX::imprimirSupervisores() { SolicitudCorreo::imprimirSupervisores(kv::printer(), supervisores()); }

// ---------------------------------------------------------------- runs

void UT_IMPORTARTURNOSTORVEX::agregaRenglon(const QString& renglon)
{
    // Text is inserted at the cursor, which the clerk can move by clicking in the log even though
    // it is read-only. Moving it to the end first keeps the lines in order, and the second move
    // keeps the newest one in view.
    RtxtLog->moveCursor(QTextCursor::End);
    RtxtLog->insertPlainText(renglon + QLatin1Char('\n'));
    RtxtLog->moveCursor(QTextCursor::End);
}

// m_filasMovtos counts the rows in use, while Rows() includes spare ones. From an empty grid the
// first movement makes ten rows and the eleventh makes twenty; after twelve movements actualizar
// cuts the grid to twelve.
void UT_IMPORTARTURNOSTORVEX::agregaMovto(const SolicitudCorreo::Movto& m)
{
    // Grown ten rows at a time; the count is set to the rows added at the end.
    if (m_filasMovtos + 1 > nGridMovtos->Rows()) nGridMovtos->setRows(nGridMovtos->Rows() + 10);
    const long r = ++m_filasMovtos;
    nGridMovtos->setTextMatrix(r, 1, qlonglong(m.empleado));
    nGridMovtos->setTextMatrix(r, 2, m.nombre);
    nGridMovtos->setTextMatrix(r, 3, m.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    nGridMovtos->setTextMatrix(r, 4, m.tipo);
    nGridMovtos->setTextMatrix(r, 5, m.anterior);
    nGridMovtos->setTextMatrix(r, 6, m.nuevo);
    nGridMovtos->setTextMatrix(r, 7, m.usuario);
}

// The counter has to go back to 0 together with the grid, or the next run would write its first
// movement below empty rows.
void UT_IMPORTARTURNOSTORVEX::limpiarSalida()
{
    RtxtLog->clear();
    nGridMovtos->Clear();
    nGridMovtos->setRows(0);
    m_filasMovtos = 0;
}

// Runs the mailbox with the log and the movements shown as they arrive. The flag is raised before
// the run, so a second click handled meanwhile returns at once.
void UT_IMPORTARTURNOSTORVEX::actualizar()
{
    if (m_ocupado || !procesarCorreos) return;
    m_ocupado = true;
    limpiarSalida();
    // Becomes null if the window is destroyed during the run. The callbacks test it before
    // touching a control, and so does the code after the run.
    const QPointer<UT_IMPORTARTURNOSTORVEX> self(this);
    SolicitudCorreo::Salida salida;
    salida.alRenglon = [this, self](const QString& r) {
        if (self) agregaRenglon(r);
    };
    salida.alMovto = [this, self](const SolicitudCorreo::Movto& m) {
        if (self) agregaMovto(m);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    procesarCorreos(false, salida);
    // The wait cursor belongs to the application, so it is restored before the window is tested;
    // otherwise it would stay on after the window is gone.
    QApplication::restoreOverrideCursor();
    if (!self) return;
    // Cuts off the spare rows that agregaMovto added in advance.
    nGridMovtos->setRows(m_filasMovtos);
    m_ocupado = false;
}

// Checks the chosen workbook, then imports it for the logged-in user. The same list from the grid
// serves both steps, so a code typed but not saved is already recognised. Returns true only when
// the import reports success.
bool UT_IMPORTARTURNOSTORVEX::importar()
{
    if (m_ocupado) return false;
    const QString archivo = RtxtBox1->Text().toString().trimmed();
    const QList<SolicitudCorreo::HorarioCorreo> lista = horarios();
    SolicitudCorreo::Validacion v;
    // In interactive mode Validar shows its own messages, so a refusal needs none here. Nothing
    // has been locked yet and the return needs no cleanup.
    if (!SolicitudCorreo::Validar(archivo, true, lista, v)) return false;
    m_ocupado = true;
    // The progress callback lets pending events through, so the tabs are disabled to keep the
    // clerk from editing or starting anything during the import.
    nTabStrip1->setEnabled(false);
    const QPointer<UT_IMPORTARTURNOSTORVEX> self(this);
    SolicitudCorreo::Salida salida;
    salida.alAvance = [this, self](int valor) {
        if (!self) return;
        nNavigation1->setFillValue(valor);
        // Events are handled at counts 200, 400 and so on, enough to repaint the bar without
        // slowing down every row.
        if (valor % 200 == 0) QCoreApplication::processEvents();
    };
    // Estimates the total as last row times sheets, since colResultado has one entry per sheet:
    // row 500 and 3 sheets give 1500. Each factor is at least 1, so the maximum is never 0.
    nNavigation1->setFillMax(std::max(1, v.ultimaFila) * std::max<qsizetype>(1, v.colResultado.size()));
    nNavigation1->setFillValue(0);
    nNavigation1->FillShow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SolicitudCorreo::ImportacionArchivo r = SolicitudCorreo::importarArchivo(archivo, lista, Usuario().USER_ID, salida);
    QApplication::restoreOverrideCursor();
    // With the window gone no member may be touched, so only the outcome is returned.
    if (!self) return r.ok;
    // Bar, tabs and flag are released before any message appears, which lets the returns below
    // leave without cleanup.
    nNavigation1->FillHide();
    nTabStrip1->setEnabled(true);
    m_ocupado = false;
    if (!r.ok) {
        // The icon depends on the wording: an error that begins with "No ha" is shown as
        // information, any other as a warning. Rewording those texts changes the icon.
        if (!r.error.isEmpty()) kv::MsgBox(r.error, r.error.startsWith(QStringLiteral("No ha")) ? kv::vbInformation : kv::vbExclamation);
        return false;
    }
    const QString mensaje = SolicitudCorreo::mensajeImportacion(r.agregados, r.actualizados);
    if (!mensaje.isEmpty()) kv::MsgBox(mensaje, kv::vbInformation);
    return true;
}

// Refuses to close while a mail run or an import is working, because both still use the window's
// controls and reset the flag at their end.
void UT_IMPORTARTURNOSTORVEX::closeEvent(QCloseEvent* e)
{
    if (m_ocupado) {
        e->ignore();
        return;
    }
    e->accept();
    mEngine::Terminar(this);
}
