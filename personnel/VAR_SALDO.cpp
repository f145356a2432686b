/*
 * Shows one employee's wallet deposits in an editable grid and stores each changed row under its
 * date. The record bar's Leer event fills the grid through LlenaAbonos, and its Grabar event walks
 * the rows marked as modified, while the grid's delete and validate events work on a single row.
 * Deposits are read and written through the monedero functions, which take the employee from
 * empleado(). A hidden grid column keeps the date each row was read or last saved under, and both
 * saving and deleting rely on it to find the stored row.
 */
#include "personnel/VAR_SALDO.h"

#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "personnel/MonederoAbonos.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace monedero = kv::personnel::monedero;

// The events are connected before InitData runs, so a record loaded by that call would already
// find its handlers in place.
VAR_SALDO::VAR_SALDO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VAR_SALDO"));
    setWindowTitle(QStringLiteral("Abonos al monedero"));
    ui::Constructor b(this);

    m_barra = new nBarra(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    m_clave = b.texto(this, {"nGetId", nText::GetId, "Empleado", 900, 120, 120, 2100, 0, "NTRAB"});
    m_clave->setCatalogo(QStringLiteral("EMPLEADOS"));
    m_nombre = b.etiqueta(this, {"lblNombre", "", 2400, 150, 5000});
    m_aviso = b.etiqueta(this, {"nlabel1_0", "Capture el nuevo abono a monedero", 120, 600, 4000});
    m_grid = b.rejilla(this, QStringLiteral("nGrid3"), 120, 900, 3000, 3600,
                       {{QStringLiteral("Fecha"), 70, 2},
                        // wide enough for seven whole digits, their commas and the cents
                        {QStringLiteral("Abono"), 90, 1},
                        {QStringLiteral(" Timbres| usados"), 0},
                        {QStringLiteral("Usuario"), 0},
                        {QStringLiteral("fechaMod"), 0},
                        {QStringLiteral("Consecutivo"), 0}});
    // One edit type per column; the array counts from 0 and the grid's columns from 1, hence the c
    // - 1 below. Adding a column means extending this list, the headings and the loop's limit
    // together.
    const int tipos[] = {ColFecha, Colnumeros, Colnumeros, Colnumeros, ColFecha, ColFecha};
    for (int c = 1; c <= 6; ++c) {
        m_grid->setColEditType(c, tipos[c - 1]);
        m_grid->setColPermiteCero(c, false);
        // Only the date and the amount can be typed. The columns after them are filled by code,
        // and a hand edit of the stored date would break the link to the row in the table.
        if (c > colAbono) m_grid->setColEdit(c, false);
    }
    // money: seven whole digits and the cents, so "150.50" is one hundred and fifty pesos fifty,
    // never 15050 with the point dropped
    m_grid->setColMaxLength(colAbono, 7.2);
    m_grid->setColNumeroComas(colAbono, true);
    // the two shown columns fit: no horizontal bar
    m_grid->setScrollBars(OnlyVerticalScroll);
    m_barra->move(ui::px(120), ui::px(4650));
    b.terminar();

    // Deleting or creating employees belongs to the employee window, not to their wallet.
    m_barra->setEnableAlta(false);
    m_barra->setEnableBaja(false);
    // One permission governs both changing a record and the key box's option for new catalogue
    // entries.
    const bool puede = Usuario().Permiso(1);
    m_barra->EnableMODIFICAR(puede);
    m_clave->setEditCatalogoNuevos(puede);

    connect(m_barra, &nBarra::Leer, this, &VAR_SALDO::nBarra1_Leer);
    connect(m_barra, &nBarra::Grabar, this, &VAR_SALDO::nBarra1_Grabar);
    connect(m_barra, &nBarra::Imprimir, this, &VAR_SALDO::ReporteAbonos);
    connect(m_grid, &nGrid::Delete, this, &VAR_SALDO::nGrid3_Delete);
    connect(m_grid, &nGrid::CellValidate, this, &VAR_SALDO::nGrid3_CellValidate);
    // An edited cell marks the whole record as changed. Filling the grid from code can raise the
    // same event, which is why LlenaAbonos resets the bar's mark as its last step.
    connect(m_grid, &nGrid::CellModificadoEvent, this, [this](long&, long&) { m_barra->setModificado(true); });

    m_barra->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    m_barra->InitData();
}

// The employee is the record the bar stands on, not whatever is being typed in the key box.
qint64 VAR_SALDO::empleado() const
{
    return m_barra->Registro();
}

// With no record the name goes blank, and the grid is still refilled so that the previous
// employee's deposits do not stay on screen.
void VAR_SALDO::nBarra1_Leer(nRecordset& rs, int&)
{
    m_nombre->setCaption(rs.eof() ? QString() : monedero::nombreMostrado(rs.text(QStringLiteral("NNOM"))));
    LlenaAbonos();
}

// Rebuilds the grid from the table and drops unsaved edits. Painting is off while the rows are
// filled and must be turned on again before the refresh.
void VAR_SALDO::LlenaAbonos()
{
    m_grid->setUpdatesEnabled(false);
    m_grid->Clear();
    m_grid->setRows(20);
    const QList<monedero::Abono> abonos = monedero::leer(empleado());
    long i = 0;
    for (const monedero::Abono& a : abonos) {
        // The grid grows in blocks of 20: the 21st deposit finds 20 rows and raises them to 40.
        // The row counter starts at 1 because it is incremented before use.
        if (++i > m_grid->Rows()) m_grid->setRows(m_grid->Rows() + 20);
        m_grid->setTextMatrix(i, colFecha, a.fecha);
        m_grid->setTextMatrix(i, colAbono, a.abono);
        m_grid->setTextMatrix(i, colUsuario, a.usuario);
        m_grid->setTextMatrix(i, colFechaMod, a.modificado);
        // the date the row is stored under: a changed date still finds its row
        m_grid->setTextMatrix(i, colGuardada, a.fecha);
    }
    // Writing cells from code may mark them as modified. Without this pass Grabar could take
    // freshly read rows for edited ones and store them again.
    for (long r = 1; r <= m_grid->Rows(); ++r)
        for (long c : {colFecha, colAbono}) m_grid->setCellModificado(r, c, false);
    m_grid->setUpdatesEnabled(true);
    m_grid->Refresh();
    m_barra->setModificado(false);
}

// Stores the changed rows one at a time, so a failure in one does not stop the others. The
// statement is left empty because the storing is done here, through monedero::grabar.
void VAR_SALDO::nBarra1_Grabar(QString& ssql, int&, bool& cancel)
{
    ssql.clear();
    const qint64 e = empleado();
    const int usuario = Usuario().USER_ID;
    bool todo = true;
    for (long r = 1; r <= m_grid->Rows(); ++r) {
        if (!m_grid->CellModificado(r, colFecha) && !m_grid->CellModificado(r, colAbono)) continue;
        const QDate fecha = m_grid->TextMatrix(r, colFecha).toDate();
        if (!fecha.isValid()) continue;
        // For a deposit read under 5 March and retyped as 7 March, original is the 5th and fecha
        // the 7th, so the stored row can be moved. A new row has no stored date and passes an
        // invalid one.
        const QDate original = m_grid->TextMatrix(r, colGuardada).toDate();
        if (!monedero::grabar(e, original, fecha, m_grid->TextMatrix(r, colAbono).toDouble(), usuario)) {
            todo = false;
            continue;
        }
        // From here on the row lives under its new date; a second edit in the same session must
        // look for it there. Only stored rows lose their marks, so the next save retries just the
        // ones that failed.
        m_grid->setTextMatrix(r, colGuardada, fecha);
        m_grid->setTextMatrix(r, colUsuario, usuario);
        m_grid->setCellModificado(r, colFecha, false);
        m_grid->setCellModificado(r, colAbono, false);
    }
    // Runs even when some row failed, since the others may already have changed the balance.
    monedero::actualizaSaldo(e);
    // rows that could not be stored keep the window changed
    if (!todo) cancel = true;
}

// Setting cancel refuses the deletion, both when the user answers no and when the table removed
// nothing. The question has its second button, No, as the default.
void VAR_SALDO::nGrid3_Delete(long& row, bool& cancel)
{
    if (!(m_grid->TextMatrix(row, colAbono).toDouble() > 0)) return;
    if (kv::MsgBox(QStringLiteral("¿Está seguro que desea borrar este registro?"),
                   kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Eliminar registro")) != kv::vbYes) {
        cancel = true;
        return;
    }
    // The key is the stored date, not the visible one, which may have been edited since the row
    // was read.
    const QDate guardada = m_grid->TextMatrix(row, colGuardada).toDate();
    // a row never stored has nothing to delete in the table
    if (!guardada.isValid()) return;
    if (monedero::borrar(empleado(), guardada) <= 0) {
        cancel = true;
        return;
    }
    monedero::actualizaSaldo(empleado());
}

// A deposit is stored and deleted by employee and date, so two rows of the grid may not share a
// date. Other columns and values that are not dates pass without a check here.
void VAR_SALDO::nGrid3_CellValidate(QVariant& valor, long& row, long& col, bool& cancel)
{
    if (col != colFecha) return;
    const QDate d = valor.toDate();
    if (!d.isValid()) return;
    for (long r = 1; r <= m_grid->Rows(); ++r) {
        // The row being edited is left out, otherwise retyping its own date would be refused as a
        // duplicate.
        if (r == row) continue;
        if (m_grid->TextMatrix(r, colFecha).toDate() == d) {
            kv::MsgBox(QStringLiteral("Esta fecha ya existe."), kv::vbExclamation, QStringLiteral("Kronvale"));
            cancel = true;
            return;
        }
    }
}

// Prints what the grid holds, unsaved edits included, rather than reading the table again. Rows
// without a valid date are neither printed nor added to the total.
void VAR_SALDO::ReporteAbonos()
{
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Listado de abonos al monedero de ") + m_nombre->Caption());
    p.AgregaEncabezado(QString());
    p.AgregaEncabezado(QStringLiteral("  Fecha          |Importe"));
    p.AnchosColumnas(QStringLiteral("50,30,25"));
    p.FechaEncabezado(RutinasAsistencia::Date2Str(QDate::currentDate(), 11));
    double total = 0;
    for (long r = 1; r <= m_grid->Rows(); ++r) {
        const QDate d = m_grid->TextMatrix(r, colFecha).toDate();
        if (!d.isValid()) continue;
        const double a = m_grid->TextMatrix(r, colAbono).toDouble();
        total += a;
        p.Imprime(d.toString(QStringLiteral("dd/MM/yyyy")), 12);
        p.ImprimeImporte(a, 13, 2);
        p.SaltoLinea();
    }
    p.SaltoLinea();
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Total de abonos: ") + RutinasAsistencia::FMTNUM(total, 2));
    p.SaltoLinea();
    p.TerminaReporte();
}

void VAR_SALDO::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The bar goes to the bottom edge first because the grid's height is worked out from the bar's
    // new position. The minimum height keeps the grid usable in a very short window, where it may
    // then reach under the bar.
    m_barra->move(m_barra->x(), height() - m_barra->height());
    // the deposits take the height down to the bar
    m_grid->resize(m_grid->width(), qMax(ui::px(1500), m_barra->y() - m_grid->y() - ui::px(120)));
}

void VAR_SALDO::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
