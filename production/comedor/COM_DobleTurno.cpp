/*
 * Keeps the list of employees of one concessionaire for one date, loaded from the database into a
 * grid and saved back as a whole. The date box is the key: leaving it or using the bar's arrows
 * ends in MuestraFecha, which refills the grid. A row's cells are copied into the frame's boxes
 * when its edit starts, and terminarRenglon copies them back once validaEdicion accepts the
 * employee. Grabar reads the grid alone, so a row still in the frame has to be finished first. The
 * bar's modified flag records whether the grid differs from what was loaded or saved.
 */
#include "production/comedor/COM_DobleTurno.h"

#include "controls/nBarra.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "production/comedor/DobleTurnoComedor.h"
#include "production/comedor/MarcoRenglon.h"

#include <QCloseEvent>

namespace kv::production {

using namespace comedor;

namespace {
// Also the caption of the message in crear, which is shown before a window with a title exists.
const QString kDtuVentana = QStringLiteral("Personal de que se subsidia la segunda comida del día");
}

// The concessionaire is looked up from the signed-in user before the window is built, since each
// load and save needs its key. Without one the user gets a message and the caller gets nullptr.
QWidget* COM_DobleTurno::crear()
{
    const Concesionario con = ConcesionarioUsuarios(kv::cnn(), Usuario().USER_ID, QStringLiteral("COM_DobleTurno"));
    if (!con.encontrado) {
        kv::MsgBox(kSinConcesionario, kv::vbCritical, kDtuVentana);
        return nullptr;
    }
    return new COM_DobleTurno(con);
}

COM_DobleTurno::COM_DobleTurno(const Concesionario& con, QWidget* parent) : QWidget(parent), m_con(con)
{
    setObjectName(QStringLiteral("COM_DobleTurno"));
    setWindowTitle(kDtuVentana);
    ui::Constructor b(this);
    nText1 = b.texto(this, {"nText1", nText::fecha, "Fecha", 900, 120, 120, 2700});
    // Aplicado has width 0: the grid carries the mark for the edit, delete and save steps without
    // showing it.
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 520, 9600, 4400,
                       {{QStringLiteral("Empleado"), 80, 1}, {QStringLiteral("Nombre"), 500}, {QStringLiteral("Aplicado"), 0}});
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->setManual(true);
    nBarra1->move(ui::px(120), ui::px(5050));
    b.terminar();
    nGrid1->setColEdit(ColNombre, false);
    nGrid1->setColEdit(ColAplicado, false);
    nGrid1->setAllowSort(false);

    // Rows are edited in the frame laid over the edited row, never in the cells.
    nFrame1 = crearMarcoRenglon(this, nEdit, 5);
    nEdit[1]->setEdit(nText::Catalogos);
    nEdit[1]->setCatalogo(QStringLiteral("EMPLEADOS"));
    // a number not in the file reaches the list's own check, which names why it is refused
    nEdit[1]->setEditCatalogoNuevos(true);
    nEdit[1]->setMaxLength(5);
    nEdit[2]->setEnabledProperty(false);
    // The hidden box carries the applied mark through the edit, so that terminarRenglon can write
    // the row back complete.
    nEdit[4]->setEdit(nText::numeros);
    nEdit[4]->setMaxLength(1);
    nEdit[4]->hide();
    // Two boxes are filled here, so the stop after them is nEdit[3]. It calls terminarRenglon
    // without `fin`, which lets the grid go on to the next row.
    enlazarMarcoRenglon(this, nGrid1, nEdit, 2, [this] { terminarRenglon(); }, [this] { cancelarRenglon(); });
    resize();

    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& fila, long&, bool&) {
        nEdit[1]->setText(nGrid1->TextMatrix(fila, ColEmpleado));
        nEdit[2]->setText(nGrid1->TextMatrix(fila, ColNombre));
        nEdit[4]->setText(nGrid1->TextMatrix(fila, ColAplicado).toLongLong());
    });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& fila, bool& cancel) {
        // An entry a sale already used stays as it is.
        if (nGrid1->TextMatrix(fila, ColAplicado).toLongLong() != 0) {
            cancel = true;
            return;
        }
        nEdit[1]->setFocus(Qt::OtherFocusReason);
    });
    connect(nEdit[1], &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        // the box of a row already dropped (the empty row a save leaves behind) checks nothing
        if (!nGrid1->isRowEdit()) return;
        if (!validaEdicion(v.toLongLong())) cancel = true;
    });
    // The replacement is made on a copy, so the catalogue's own text stays as it came.
    // "PEREZ/LOPEZ/ANA" reaches the name box as "PEREZ LOPEZ ANA", the same form validaEdicion
    // gives it.
    connect(nEdit[1], &nText::Descripcion, this,
            [this](QString& d) { nEdit[2]->setText(QString(d).replace(QLatin1Char('/'), QLatin1Char(' '))); });
    for (int i : {1, 2, 4})
        connect(nEdit[i], &nText::Modificado, this, [this] { nBarra1->setModificado(true); });
    // BorraRenglon only answers whether the row may go, and cancel is the opposite of that answer.
    connect(nGrid1, &nGrid::Delete, this, [this](long& row, bool& cancel) { cancel = !BorraRenglon(row); });
    connect(nText1, &nText::Validar, this, [this](QVariant&, bool&) { nText1_Validar(); });
    // Choosing a date is not an edit of the list: the box clears its own flag and leaves the bar's
    // alone.
    connect(nText1, &nText::Modificado, this, [this] { nText1->setModificado(false); });
    connect(nBarra1, &nBarra::Primero, this, [this] { Mueve(5); });
    connect(nBarra1, &nBarra::Anterior, this, [this] { Mueve(6); });
    connect(nBarra1, &nBarra::Siguiente, this, [this] { Mueve(7); });
    connect(nBarra1, &nBarra::Ultimo, this, [this] { Mueve(8); });
    // The row edit is dropped before the grid is emptied under it. Leaving the date box afterwards
    // runs nText1_Validar, so a date that already has a list brings that list back.
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) {
        cancelarRenglon();
        nText1->setText(QDate::currentDate());
        nGrid1->setRows(0);
        nText1->setFocus(Qt::OtherFocusReason);
    });
    // The bar gets an empty statement because Grabar does the writing. A refused row stops the
    // chain before Grabar and cancels the save; `fin` keeps the grid from opening the next row
    // meanwhile.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        // A row still in the frame is saved with the list once its employee is accepted.
        cancel = !terminarRenglon(true) || !Grabar();
    });
    connect(nBarra1, &nBarra::Baja, this, [this](bool&) { Baja(); });
    connect(nBarra1, &nBarra::Otro, this, [this] { nText1->setFocus(Qt::OtherFocusReason); });
    connect(nBarra1, &nBarra::Imprimir, this, &COM_DobleTurno::Imprimir);
    // Today's date is the starting point Mueve reads through fecha(). If no list exists at all,
    // Mueve returns false and today's date is shown instead.
    nText1->setText(QDate::currentDate());
    if (!Mueve(8)) MuestraFecha(QDate::currentDate());
}

QDate COM_DobleTurno::fecha() const
{
    return nText1->property("Text").toDate();
}

// Drops the row edit first, because the rows it belongs to are about to be removed. The modified
// flag is cleared last, so nothing set while filling the grid counts as a user's edit. Deleting is
// enabled only when the date has entries.
void COM_DobleTurno::MuestraFecha(const QDate& f)
{
    cancelarRenglon();
    nText1->setText(f);
    const QList<EntradaDobleTurno> lista = ListaDobleTurno(kv::cnn(), m_con.clave, f);
    nGrid1->setRows(0);
    for (const EntradaDobleTurno& e : lista) {
        const long r = nGrid1->AddRow();
        nGrid1->setTextMatrix(r, ColEmpleado, e.empleado);
        nGrid1->setTextMatrix(r, ColNombre, e.nombre);
        nGrid1->setTextMatrix(r, ColAplicado, e.aplicado);
    }
    nBarra1->setEnableBaja(!lista.isEmpty());
    nBarra1->setModificado(false);
}

// fecha() already returns the new date here. Grabar is called without its notice, which also
// avoids sending the focus back to the box being left. Answering No, the default, lets the stored
// list replace the edits.
void COM_DobleTurno::nText1_Validar()
{
    if (nBarra1->Modificado()
        && kv::MsgBox(QStringLiteral("¿Desea actualizar registro?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) == kv::vbYes)
        Grabar(false);
    MuestraFecha(fecha());
}

// Searches from the date in the box; a number other than 5, 6 or 7 means last. When no date is
// found the screen stays as it was and the result is false.
bool COM_DobleTurno::Mueve(int boton)
{
    const MueveLista m = boton == 5 ? MueveLista::Primero : boton == 6 ? MueveLista::Anterior : boton == 7 ? MueveLista::Siguiente : MueveLista::Ultimo;
    const QDate f = FechaDobleTurno(kv::cnn(), m_con.clave, fecha(), m);
    if (!f.isValid()) return false;
    MuestraFecha(f);
    return true;
}

// Fills a grid row directly, without the edit frame. An empty text from the check means accepted;
// a new entry starts with its applied mark at 0.
bool COM_DobleTurno::AgregaEmpleado(long row, qint64 empleado)
{
    // The row itself is left out: with three rows and row 2 being filled, only rows 1 and 3 are
    // compared, so repeating its own number is no duplicate.
    QList<qint64> otros;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (r != row) otros << nGrid1->TextMatrix(r, ColEmpleado).toLongLong();
    const QString error = ValidaEmpleadoDobleTurno(kv::cnn(), empleado, otros);
    if (!error.isEmpty()) {
        kv::MsgBox(error, kv::vbInformation, windowTitle());
        return false;
    }
    const QString nombre = kv::cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {empleado}).toString();
    nGrid1->setTextMatrix(row, ColEmpleado, empleado);
    nGrid1->setTextMatrix(row, ColNombre, QString(nombre).replace(QLatin1Char('/'), QLatin1Char(' ')));
    nGrid1->setTextMatrix(row, ColAplicado, 0);
    nBarra1->setModificado(true);
    return true;
}

// Runs both when the employee box is left and again from terminarRenglon. It changes only the name
// box; the grid keeps its old values until the row is finished.
bool COM_DobleTurno::validaEdicion(qint64 empleado)
{
    QList<qint64> otros;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (r != nGrid1->Row()) otros << nGrid1->TextMatrix(r, ColEmpleado).toLongLong();
    const QString error = ValidaEmpleadoDobleTurno(kv::cnn(), empleado, otros);
    if (!error.isEmpty()) {
        kv::MsgBox(error, kv::vbInformation, windowTitle());
        return false;
    }
    const QString nombre = kv::cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {empleado}).toString();
    nEdit[2]->setText(QString(nombre).replace(QLatin1Char('/'), QLatin1Char(' ')));
    return true;
}

// True also when no row is being edited, so a save can always ask for it first.
bool COM_DobleTurno::terminarRenglon(bool fin)
{
    if (!nGrid1->isRowEdit()) return true;
    const long fila = nGrid1->Row();
    const qint64 empleado = nEdit[1]->Text().toLongLong();
    // Only a row with no employee in the box nor in the grid is dropped. Emptying the box of a
    // filled row goes on to the check instead.
    if (empleado <= 0 && nGrid1->TextMatrix(fila, ColEmpleado).toLongLong() <= 0) {
        cancelarRenglon();
        return true;
    }
    if (!validaEdicion(empleado)) {
        nEdit[1]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    nGrid1->setTextMatrix(fila, ColEmpleado, empleado);
    nGrid1->setTextMatrix(fila, ColNombre, nEdit[2]->Text());
    nGrid1->setTextMatrix(fila, ColAplicado, nEdit[4]->Text().toLongLong());
    nBarra1->setModificado(true);
    nGrid1->setFocus(Qt::OtherFocusReason);
    nGrid1->RowEditEnd(fin);
    return true;
}

void COM_DobleTurno::cancelarRenglon()
{
    cancelarMarcoRenglon(nGrid1);
}

void COM_DobleTurno::resize(int, int)
{
    acomodarMarcoRenglon(nGrid1, nFrame1, nEdit, 2);
}

// Returning true lets the grid carry out the deletion; stored data changes only with the next
// Grabar.
bool COM_DobleTurno::BorraRenglon(long row)
{
    if (kv::MsgBox(QStringLiteral("¿Seguro desea borrar el renglón?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, windowTitle())
        != kv::vbYes)
        return false;
    if (nGrid1->TextMatrix(row, ColAplicado).toLongLong() != 0) {
        kv::MsgBox(QStringLiteral("No se puede borrar porque ya le aplicaron el subsidio."), kv::vbInformation, windowTitle());
        return false;
    }
    nBarra1->setModificado(true);
    return true;
}

// Sends every row under the date in the box, with the number and mark but an empty name. On
// failure the modified flag stays set and the edits remain in the grid.
bool COM_DobleTurno::Grabar(bool avisar)
{
    QList<EntradaDobleTurno> filas;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        filas << EntradaDobleTurno{nGrid1->TextMatrix(r, ColEmpleado).toLongLong(), QString(),
                                   int(nGrid1->TextMatrix(r, ColAplicado).toLongLong())};
    if (!GrabarDobleTurno(kv::cnn(), m_con.clave, fecha(), filas)) return false;
    nBarra1->setModificado(false);
    if (avisar) {
        kv::MsgBox(QStringLiteral("Datos guardados con éxito."), kv::vbInformation, windowTitle());
        nText1->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Both questions default to No. Today's date and an empty grid are set before Mueve(8), so they
// are what remains when no other list is left to show.
void COM_DobleTurno::Baja()
{
    const int pregunta = kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2;
    if (kv::MsgBox(QStringLiteral("¿Está seguro que desea eliminar la Lista?"), pregunta, windowTitle()) != kv::vbYes) return;
    if (kv::MsgBox(QStringLiteral("Una vez eliminado no se podrá recuperar ¿Está seguro de continuar?"), pregunta, windowTitle()) != kv::vbYes)
        return;
    if (!BorrarDobleTurno(kv::cnn(), m_con.clave, fecha())) return;
    nText1->setText(QDate::currentDate());
    nGrid1->setRows(0);
    Mueve(8);
}

// Prints the grid as it stands, unsaved rows included; the applied mark is passed as 0 for each.
void COM_DobleTurno::Imprimir()
{
    QList<EntradaDobleTurno> filas;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        filas << EntradaDobleTurno{nGrid1->TextMatrix(r, ColEmpleado).toLongLong(), nGrid1->TextMatrix(r, ColNombre).toString(), 0};
    ReporteDobleTurno(m_con.clave, m_con.nombre, nText1->Text().toString(), filas);
}

void COM_DobleTurno::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::production
