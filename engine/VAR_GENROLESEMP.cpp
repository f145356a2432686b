/*
 * Shows one year as a grid, a row per employee and a column per day with rest days marked D, and
 * lets the user program, cancel, delete and prolong rest days from it. llenarGridEmpleado clears
 * the table and lays the empty calendar, AplicarFiltro puts employees in it and MarcarDiasEmpleado
 * fills in their days, so they have to run in that order. The grid is a view: edits go through
 * GeneraRoles, SecuenciasRol or RolesEmpleado, and the row is then painted again from what is
 * stored. Mouse selection leaves its dates in m_ini, m_fin and m_rango, which the menu tools use
 * together with the table's current row.
 */
#include "engine/VAR_GENROLESEMP.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/DiasSemana.h"
#include "core/ui/Constructor.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/tbEmpleados.h"
#include "engine/CalendarioRoles.h"
#include "engine/GeneraRoles.h"
#include "engine/PRO_CAPDIASDESC.h"
#include "engine/ReporteRoles.h"
#include "engine/RolesEmpleado.h"
#include "engine/SecuenciasRol.h"
#include "engine/VentanaMasiva.h"
#include "engine/tCacheEmpDescansos.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

namespace {

// kFijoEmp fills the employee cells and the day numbers; the two week colours alternate with odd
// and even week numbers so neighbouring weeks can be told apart.
const QColor kFijoEmp(233, 229, 217);
const QColor kSemanaImpar(255, 240, 194);
const QColor kSemanaPar(247, 247, 239);
// Marks the month in which the session's current payroll period starts.
const QColor kMesActual(181, 230, 29);
const QColor kDescanso(238, 242, 248);
// Index 0 is Monday, the same order as the characters of a rest mask, so position i of a mask is
// named by entry i here.
const QStringList kDiasNota{QStringLiteral("LU"), QStringLiteral("MA"), QStringLiteral("MI"), QStringLiteral("JU"),
                            QStringLiteral("VI"), QStringLiteral("SA"), QStringLiteral("DO")};

// Day cells that carry a note show a mark in their top-right corner.
class NotaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The tooltip doubles as the flag: MarcarDiasEmpleado stores a note as the cell's tooltip, so
    // no separate role has to be kept in step with it.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& ix) const override
    {
        // The cell is painted first, otherwise its background would cover the mark.
        QStyledItemDelegate::paint(p, opt, ix);
        if (ix.data(Qt::ToolTipRole).toString().isEmpty()) return;
        const QRect r = opt.rect;
        // The view paints its cells with this same painter, so the pen and brush must be put back
        // for the next one.
        p->save();
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(201, 174, 40));
        p->drawPolygon(QPolygon{r.topRight(), r.topRight() - QPoint(7, 0), r.topRight() + QPoint(0, 7)});
        p->restore();
    }
};

// Trimmed so that a blank permission counts as empty; abrir tests for that before joining it to
// another condition with And.
QString condicionSupervisor()
{
    return Usuario().PermisosSupevisores().trimmed();
}

// The group filters: caption of each selection field; the last one picks a grouper.
const char* const kFiltros[] = {"No. de empleado:", "Centro de costo :", "Departamento :", "Agrupador"};

// The calendar's context menu: key and caption.
const std::pair<const char*, const char*> kMenu[] = {
    {"DES_DIASEMANA", "Programar descanso por día de la semana"},
    {"ID_ProgramarSecuencia", "Programar siguiendo una secuencia"},
    {"ID_BorrarPrograma", "Borrar programación"},
    {"ID_Programacióndeturnos", "Programación de turnos"},
    {"ID_Seleccionartodo", "Seleccionar todo"},
};

} // namespace

// Builds the widgets first and loads data last.
VAR_GENROLESEMP::VAR_GENROLESEMP(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VAR_GENROLESEMP"));
    setWindowTitle(QStringLiteral("Programación de descansos por empleado"));
    m_anio = ConfigEmpresa().IP_ANIO;
    ui::Constructor b(this);

    nFrame* filtros = construirFiltros(b);
    nFrame* continuidad = construirContinuidad(b);
    nFrame* reporte = b.marco(this, {"", "Reporte", 0, 0, 0, 0, frCaptionLine});
    auto* rl = new QVBoxLayout(reporte);
    rl->setContentsMargins(6, 24, 6, 6);
    nFechaIni = b.texto(reporte, {"", nText::fecha, "Fecha inicio"});
    nFechaFin = b.texto(reporte, {"", nText::fecha, "Fecha fin"});
    rl->addWidget(nFechaIni);
    rl->addWidget(nFechaFin);

    // Calendar and configuration tabs.
    nTabStrip2 = b.pestanas(this, QString(), 0, 0, 0, 0, {QStringLiteral("Programación"), QStringLiteral("Configuración")});
    auto* prog = b.pagina(nTabStrip2, 1, QStringLiteral("fraProgramacion"));
    auto* conf = b.pagina(nTabStrip2, 2, QStringLiteral("fraConfiguracion"));
    connect(nTabStrip2, &nTabStrip::ResizeEvent, nTabStrip2, &nTabStrip::Resize);
    construirCalendario(b, prog);
    construirConfiguracion(b, conf);
    // its pages lie over the strip: a window at its least size still shows rows of the calendar
    fg2->setMinimumHeight(5 * fg2->verticalHeader()->defaultSectionSize());
    nTabStrip2->setMinimumHeight(prog->minimumSizeHint().height() + 30);
    // Needs fg2, since the menu is wired to the table's signals, so it comes after
    // construirCalendario.
    construirMenu();

    nNavigation1 = new nNavigation(this);
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);
    // Here b is the number of the pressed button and hides the Constructor of the same name.
    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) {
        if (b == NavPrint) Reporte();
        else if (b == navback) close();
    });

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(filtros, 3);
    arriba->addWidget(continuidad, 1);
    arriba->addWidget(reporte, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(nTabStrip2, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
    nTabStrip2->FormLoad();

    // Kept as a replaceable function so that programar does not depend on the dialog itself. The
    // employee is passed just for tipo 0, the weekday mask; other types pass 0. fecha and turno
    // are there to fill the dialog's reference parameters, and their values are dropped.
    capturaDescanso = [this](int tipo, const QDate& inicio, QString& mascara, QStringList& horarios, QStringList& turnos, QString& docto) {
        QDate fecha;
        qint16 turno = 0;
        const qint32 empleado = tipo == 0 ? qint32(empleadoFila(fg2->currentRow())) : 0;
        return PRO_CAPDIASDESC::Doit(empleado, fecha, mascara, QDate(), false, 0, quint8(tipo), inicio, &horarios, &turnos, turno, docto, this);
    };
    // Comes last because it sets values in the filters, the report dates and the configuration
    // tab, which must exist by then.
    abrir();
}

nFrame* VAR_GENROLESEMP::construirFiltros(ui::Constructor& b)
{
    auto* filtros = b.marco(this, {});
    auto* fl = new QGridLayout(filtros);
    nCheckTipo[0] = b.casilla(filtros, {"", "Generar rol solamente a un empleado"});
    nCheckTipo[1] = b.casilla(filtros, {"", "Generar por grupo de empleados"});
    // The two boxes behave as a pair of options; nCheckTipo_Click keeps exactly one of them set.
    connect(nCheckTipo[0], &nCheck::Click, this, [this] { nCheckTipo_Click(0); });
    connect(nCheckTipo[1], &nCheck::Click, this, [this] { nCheckTipo_Click(1); });
    nText1 = b.texto(filtros, {"", nText::Catalogos, "No."});
    nText1->setCatalogo(QStringLiteral("EMPLEADOS"));
    nText1->setEditCatalogoNuevos(false);
    // Zero is accepted as a way to clear the employee: leerEmpleado then leaves an empty calendar.
    nText1->setEditPermiteCero(true);
    // An unknown number is not refused here; leerEmpleado blanks the name and the grid instead.
    connect(nText1, &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        if (!cancel) leerEmpleado(long(v.toLongLong()));
    });
    nLabel4 = b.etiqueta(filtros, {});
    // The first three fields take interval lists as text; the fourth picks one grouper, which
    // AplicarFiltro reads as a number.
    for (int i = 0; i < 4; ++i) {
        stxt[i] = b.texto(filtros, {"", i == 3 ? int(nText::Catalogos) : int(nText::Seleccion), QString::fromUtf8(kFiltros[i])});
        if (i == 3) {
            stxt[i]->setCatalogo(QStringLiteral("AGRUPADORES"));
            stxt[i]->setEditPermiteCero(true);
        } else {
            stxt[i]->setToolTip(QStringLiteral("Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14"));
        }
    }
    nButton6 = b.boton(filtros, {"", "Mostrar empleados"});
    nButton2 = b.boton(filtros, {"", "Guardar Orden"});
    for (nButton* boton : {nButton6, nButton2}) boton->setMinimumSize(130, 25);
    connect(nButton6, &nButton::Click, this, &VAR_GENROLESEMP::nButton6_Click);
    connect(nButton2, &nButton::Click, this, &VAR_GENROLESEMP::nButton2_Click);
    fl->addWidget(nCheckTipo[0], 0, 0);
    fl->addWidget(nText1, 1, 0);
    fl->addWidget(nLabel4, 2, 0);
    fl->addWidget(nCheckTipo[1], 0, 1);
    for (int i = 0; i < 4; ++i) fl->addWidget(stxt[i], 1 + i, 1);
    fl->addWidget(nButton6, 1, 2);
    fl->addWidget(nButton2, 2, 2);
    return filtros;
}

nFrame* VAR_GENROLESEMP::construirContinuidad(ui::Constructor& b)
{
    auto* continuidad = b.marco(this, {"", "Continuidad", 0, 0, 0, 0, frCaptionLine});
    auto* cl = new QVBoxLayout(continuidad);
    cl->setContentsMargins(6, 24, 6, 6);
    cl->addWidget(b.etiqueta(continuidad, {"", "Prolonga la última secuencia registrada"}));
    nText4 = b.texto(continuidad, {"", nText::fecha, "Fecha fin"});
    nButton3 = b.boton(continuidad, {"", "Generar continuidad"});
    nButton3->setMinimumSize(140, 25);
    connect(nButton3, &nButton::Click, this, &VAR_GENROLESEMP::nButton3_Click);
    auto* nota = b.etiqueta(continuidad, {"", "Aplica para todos los empleados de la lista"});
    cl->addWidget(nText4);
    cl->addWidget(nButton3);
    cl->addWidget(nota);
    return continuidad;
}

void VAR_GENROLESEMP::construirCalendario(ui::Constructor& b, QWidget* prog)
{
    fg2 = new QTableWidget(prog);
    fg2->horizontalHeader()->hide();
    // Employee rows are moved by dragging their row header; the header rows stay in place.
    fg2->verticalHeader()->setSectionsMovable(true);
    fg2->verticalHeader()->setDefaultSectionSize(22);
    // Puts a row back when a heading row was dragged, or when an employee row was dropped among
    // the headings. Signals are blocked during the return move, because returning a heading row
    // would enter this handler again without end.
    connect(fg2->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int logical, int viejo, int nuevo) {
        if (logical >= kFilaEmpleados && nuevo >= kFilaEmpleados) return;
        const QSignalBlocker block(fg2->verticalHeader());
        fg2->verticalHeader()->moveSection(nuevo, viejo);
    });
    fg2->horizontalHeader()->setMinimumSectionSize(8);
    fg2->verticalHeader()->setMinimumSectionSize(8);
    // Cells are changed by double click or from the menu, never typed into, so the text shown
    // stays what MarcarDiasEmpleado wrote.
    fg2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg2->setSelectionMode(QAbstractItemView::ContiguousSelection);
    fg2->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of a table arrive at its viewport, so a filter on fg2 itself would not see
    // them.
    fg2->viewport()->installEventFilter(this);
    fg2->setDragDropMode(QAbstractItemView::NoDragDrop);
    fg2->setItemDelegate(new NotaDelegate(fg2));
    Label1 = b.etiqueta(prog, {});
    lblNombre = b.etiqueta(prog, {});
    // Both show texts of two lines ("Fecha: ..." and the note on an employee without programming):
    // the room is kept from the start, so the calendar does not move under the pointer between
    // the two clicks of a double click when a text comes or goes.
    for (nLabel* l : {Label1, lblNombre}) l->setMinimumHeight(2 * l->fontMetrics().lineSpacing() + 2);
    nTurnos = b.texto(prog, {"", nText::Catalogos, "Cancelar descanso y poner turno:"});
    nTurnos->setCatalogo(QStringLiteral("TURNOS"));
    nTurnos->setEditPermiteCero(true);
    nCancelar = b.boton(prog, {"", "Cancelar"});
    nCancelar->setMinimumSize(90, 25);
    // Shift field and button stay hidden until seleccion finds a click on a single rest day.
    nTurnos->hide();
    nCancelar->hide();
    connect(nCancelar, &nButton::Click, this, &VAR_GENROLESEMP::nCancelar_Click);
    auto* pl = new QVBoxLayout(prog);
    pl->setContentsMargins(2, 2, 2, 2);
    auto* sel = new QHBoxLayout;
    auto* etiquetas = new QVBoxLayout;
    etiquetas->addWidget(Label1);
    etiquetas->addWidget(lblNombre);
    sel->addLayout(etiquetas, 1);
    sel->addWidget(nTurnos);
    sel->addWidget(nCancelar);
    pl->addLayout(sel);
    pl->addWidget(fg2, 1);
}

void VAR_GENROLESEMP::construirConfiguracion(ui::Constructor& b, QWidget* conf)
{
    nText3 = b.texto(conf, {"", nText::ComboList, "Día de inicio de semana"});
    // Days are stored with the values 1 to 7, the range abrir accepts when it reads DIA_INICIOR.
    for (int i = 0; i < 7; ++i) nText3->AddItem(kv::diasSemana()[i], QVariant(), i + 1);
    nButton1 = b.boton(conf, {"", "Actualizar"});
    nButton1->setMinimumSize(100, 25);
    connect(nButton1, &nButton::Click, this, &VAR_GENROLESEMP::nButton1_Click);
    auto* confl = new QVBoxLayout(conf);
    confl->addWidget(nText3);
    confl->addWidget(nButton1);
    confl->addStretch();
}

void VAR_GENROLESEMP::construirMenu()
{
    MENU = new QMenu(this);
    for (const auto& [key, text] : kMenu) {
        const QString k = QString::fromUtf8(key);
        QAction* a = MENU->addAction(QString::fromUtf8(text));
        // The object name carries the key, which the enabling rule below reads back from the
        // action.
        a->setObjectName(k);
        connect(a, &QAction::triggered, this, [this, k] { SSTOOL_ToolClick(k); });
    }
    connect(fg2, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Without a range, the cell under the pointer becomes the selection first.
        const QModelIndex ix = fg2->indexAt(p);
        if (!m_rango && ix.isValid() && ix.row() > 0 && ix.column() > 0) seleccion(ix.row(), ix.column(), ix.column(), true);
        // An empty label means no usable cell has been selected, so there is nothing for the tools
        // to act on.
        if (Label1->Caption().isEmpty()) return;
        for (QAction* a : MENU->actions()) {
            const QString k = a->objectName();
            // With a range of days just the sequence and delete tools stay enabled; with a single
            // day the whole menu is.
            a->setEnabled(!m_rango || k == QLatin1String("ID_ProgramarSecuencia") || k == QLatin1String("ID_BorrarPrograma"));
        }
        MENU->popup(fg2->viewport()->mapToGlobal(p));
    });
    // Remembers the column where a selection begins. The row is not kept: a selection belongs to
    // one employee, and eventFilter takes the row that is current on release.
    connect(fg2, &QTableWidget::cellPressed, this, [this](int r, int c) {
        Q_UNUSED(r);
        // a shift-click extends the selection from where it began
        if (m_extiende) return;
        m_ancla = c;
    });
    connect(fg2, &QTableWidget::cellDoubleClicked, this, &VAR_GENROLESEMP::fg2_DblClick);
}

// Sets the opening state: week start, look-up filter, single-employee mode, report dates and the
// employee used last.
void VAR_GENROLESEMP::abrir()
{
    const int dia = RutinasAsistencia::RegisterGet(QStringLiteral("DIA_INICIOR")).toInt();
    // A setting that is absent or outside 1 to 7 falls back to the first day of the list.
    nText3->setListIndex(dia >= 1 && dia <= 7 ? dia : 1);
    m_inicioSemana = nText3->Text().toInt() > 0 ? nText3->Text().toInt() : 1;
    // Look-ups reach active employees the user may see only.
    const QString activo = QStringLiteral(" (nvigente = ") + Sql::SqlTrue(true) + QStringLiteral(") ");
    const QString sup = condicionSupervisor();
    // The supervisor condition goes first and is left out when empty, otherwise the filter would
    // begin with a dangling And.
    nText1->setFiltroUsuario(sup.isEmpty() ? activo : sup + QStringLiteral(" And") + activo);
    nCheckTipo[0]->setValue(true);
    nCheckTipo[1]->setValue(false);
    HabilFiltros();
    // Report dates: the session's current payroll period, else today to the end of the month.
    const int tipo = RutinasAsistencia::NOMINAPROCESO_ACTUAL();
    tCatPeriodos periodos;
    if (tipo > 0 && periodos.Buscar(tipo, Usuario().NOMINA_IPNO(tipo)) && periodos.IPFECI().isValid()) {
        // Must be set before llenarGridEmpleado below, which takes from it the highlighted month
        // and the first column shown.
        m_inicioPeriodo = periodos.IPFECI();
        nFechaIni->setText(periodos.IPFECI());
        nFechaFin->setText(periodos.IPFECF());
    } else {
        const QDate hoy = QDate::currentDate();
        const int anio = ConfigEmpresa().anioPropuesto();
        nFechaIni->setText(hoy);
        // The day count of the month gives its last day, so February of 2024 ends on the 29th.
        nFechaFin->setText(QDate(anio, hoy.month(), QDate(anio, hoy.month(), 1).daysInMonth()));
    }
    // The proposed end for prolonging a sequence is the last day of the year after the one shown.
    nText4->setText(QDate(m_anio + 1, 12, 31));
    // Lays the calendar even if no employee follows, so the window does not open blank.
    llenarGridEmpleado();
    // Written by closeEvent; 0 means that no employee was chosen when the window closed.
    const long ultimo = RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ROLTRAB")).toLong();
    if (ultimo > 0) {
        nText1->setText(qlonglong(ultimo));
        leerEmpleado(ultimo);
    }
}

// ---- calendar ----------------------------------------------------------------------------------

int VAR_GENROLESEMP::ultimaColumna() const
{
    // A year of 365 days ends at kColDias + 364 and a leap year one column later. Without a year,
    // 365 days are assumed.
    return kColDias + (m_anio > 0 ? CalendarioRoles::diasDelAnio(m_anio) : 365) - 1;
}

// Inverse of columna. The first day column is 1 January, so kColDias + 31 is 1 February; columns
// outside the year give an invalid date, which callers test for.
QDate VAR_GENROLESEMP::fechaColumna(int col) const
{
    if (m_anio <= 0 || col < kColDias || col > ultimaColumna()) return QDate();
    return QDate(m_anio, 1, 1).addDays(col - kColDias);
}

// Returns -1 for a date of another year and for an invalid date, so the result has to be checked
// before it is used as a column.
int VAR_GENROLESEMP::columna(const QDate& d) const
{
    if (m_anio <= 0 || d.year() != m_anio) return -1;
    return kColDias + int(QDate(m_anio, 1, 1).daysTo(d));
}

// Takes a logical row and reads the number from hidden column 0. Returns 0 for headings, rows out
// of range and rows still empty; callers take 0 to mean there is no employee.
long VAR_GENROLESEMP::empleadoFila(int fila) const
{
    if (fila < kFilaEmpleados || fila >= fg2->rowCount()) return 0;
    const QTableWidgetItem* it = fg2->item(fila, 0);
    return it ? long(it->text().toLongLong()) : 0;
}

// Searches row by row and returns the logical row, or -1 if the employee is not listed.
int VAR_GENROLESEMP::filaEmpleado(long empleado) const
{
    for (int r = kFilaEmpleados; r < fg2->rowCount(); ++r)
        if (empleadoFila(r) == empleado) return r;
    return -1;
}

QList<long> VAR_GENROLESEMP::empleados() const
{
    // In the order the rows stand on screen.
    QList<long> out;
    // v is a position on screen and logicalIndex turns it into the table's row. Dragging a row
    // changes its position but not its logical number, so reading by logical row would lose the
    // user's order.
    for (int v = kFilaEmpleados; v < fg2->rowCount(); ++v) {
        const long e = empleadoFila(fg2->verticalHeader()->logicalIndex(v));
        if (e > 0) out << e;
    }
    return out;
}

// An empty result can mean a blank cell, an employee who is not listed or a date outside the year.
QString VAR_GENROLESEMP::celda(long empleado, const QDate& d) const
{
    const int r = filaEmpleado(empleado), c = columna(d);
    const QTableWidgetItem* it = r >= 0 && c >= 0 ? fg2->item(r, c) : nullptr;
    return it ? it->text() : QString();
}

// The note is the cell's tooltip, empty when the day has none.
QString VAR_GENROLESEMP::nota(long empleado, const QDate& d) const
{
    const int r = filaEmpleado(empleado), c = columna(d);
    const QTableWidgetItem* it = r >= 0 && c >= 0 ? fg2->item(r, c) : nullptr;
    return it ? it->toolTip() : QString();
}

// A row header of the calendar, its text at the left.
QTableWidgetItem* VAR_GENROLESEMP::encabezadoFila(const QString& texto)
{
    auto* it = new QTableWidgetItem(texto);
    it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return it;
}

// Rebuilds the table from nothing: headings, spans and one empty employee row. Employees and marks
// already shown are lost, so callers have to fill them in again.
void VAR_GENROLESEMP::llenarGridEmpleado()
{
    fg2->clear();
    fg2->clearSpans();
    fg2->setRowCount(0); // forgets rows moved by the user
    if (m_anio <= 0) {
        fg2->setRowCount(0);
        fg2->setColumnCount(0);
        return;
    }
    const int n = CalendarioRoles::diasDelAnio(m_anio);
    fg2->setUpdatesEnabled(false);
    // The single spare row matters: MarcarDiasEmpleado recognises this row count and then writes
    // without searching for the employee.
    fg2->setRowCount(kFilaEmpleados + 1);
    fg2->setColumnCount(kColDias + n);
    // Widths are divided by 15 in whole numbers, which gives 45 pixels here and 33 for a day
    // column.
    fg2->setColumnWidth(0, 680 / 15);
    fg2->setColumnWidth(1, 3500 / 15);
    for (int c = kColDias; c < kColDias + n; ++c) fg2->setColumnWidth(c, 500 / 15);
    // Heading cells are enabled but not selectable, so a selection range does not take them in.
    auto fijo = [this](int r, int c, const QString& t, const QColor& fondo) {
        auto* it = new QTableWidgetItem(t);
        it->setBackground(fondo);
        it->setTextAlignment(Qt::AlignCenter);
        it->setFlags(Qt::ItemIsEnabled);
        fg2->setItem(r, c, it);
    };
    for (int i = 0; i <= kFilaEmpleados; ++i) fg2->setVerticalHeaderItem(i, encabezadoFila(QString()));
    fg2->setVerticalHeaderItem(0, encabezadoFila(QStringLiteral("No.  Nombre")));
    // The employee's number and name stand in the row header, which stays at the left while the
    // calendar scrolls to the current period; the two columns keep them for the window's reading.
    fg2->setColumnHidden(0, true);
    fg2->setColumnHidden(1, true);
    fijo(0, 0, QStringLiteral("No."), kFijoEmp);
    fijo(0, 1, QStringLiteral("N o m b r e"), kFijoEmp);
    fg2->setSpan(0, 0, 3, 1);
    fg2->setSpan(0, 1, 3, 1);
    fijo(3, 0, QString(), kFijoEmp);
    fijo(3, 1, QString(), kFijoEmp);
    const QVector<int> semanas = CalendarioRoles::semanas(m_anio, m_inicioSemana);
    // 0 matches no month, so nothing is highlighted when the period starts in another year.
    const int mesActual = m_inicioPeriodo.year() == m_anio ? m_inicioPeriodo.month() : 0;
    int inicioMes = kColDias, inicioSemana = kColDias;
    QDate d(m_anio, 1, 1);
    // k counts days from 1 January and indexes semanas; c is the column of the same day. A span is
    // closed on the last day of its month or week: January opens at kColDias and is closed at k =
    // 30 with 31 columns.
    for (int k = 0; k < n; ++k, d = d.addDays(1)) {
        const int c = kColDias + k;
        const QColor fondo = semanas[k] % 2 ? kSemanaImpar : kSemanaPar;
        fijo(0, c, RutinasAsistencia::Mes2Str(d.month(), 2).trimmed(), d.month() == mesActual ? kMesActual : fondo);
        fijo(1, c, QStringLiteral("Semana ") + QString::number(semanas[k]), fondo);
        fijo(2, c, RutinasAsistencia::dia2Str(RutinasAsistencia::DiaSemana(d)).left(1), fondo);
        fijo(3, c, QString::number(d.day()), kFijoEmp);
        fg2->item(0, c)->setData(Qt::UserRole, d.month());
        // Each month name and each week label spans its days.
        if (k + 1 == n || d.addDays(1).month() != d.month()) {
            if (c > inicioMes) fg2->setSpan(0, inicioMes, 1, c - inicioMes + 1);
            inicioMes = c + 1;
        }
        // The end-of-year test comes first, so semanas is not read beyond the last day. A week
        // with a single day in the year gets no span, since one cell needs none.
        if (k + 1 == n || semanas[k + 1] != semanas[k]) {
            if (c > inicioSemana) fg2->setSpan(1, inicioSemana, 1, c - inicioSemana + 1);
            inicioSemana = c + 1;
        }
    }
    fg2->setUpdatesEnabled(true);
    // The current period's start is the first column shown (clamped to the year).
    const QDate inicio = m_inicioPeriodo.isValid() ? (m_inicioPeriodo.year() > m_anio ? QDate(m_anio, 1, 1) : m_inicioPeriodo)
                                                   : QDate::currentDate();
    // With 2024 on screen, a period that starts in 2025 shows from 1 January, whereas without a
    // period a current date in 2025 shows the last day. A start before the year shows the first
    // day.
    const int actual = inicio.year() < m_anio ? kColDias : inicio.year() > m_anio ? kColDias + n - 1 : columna(inicio);
    // Moves the current cell without selecting it. It lies in the row of day numbers, so tools
    // that read the current row find no employee until a cell is clicked.
    fg2->setCurrentCell(3, actual, QItemSelectionModel::NoUpdate);
    fg2->scrollToItem(fg2->item(3, actual), QAbstractItemView::PositionAtTop);
}

// Repaints one employee's whole year from stored data, first the days and then the notes. It can
// be repeated after any change, as it replaces every day cell of the row.
void VAR_GENROLESEMP::MarcarDiasEmpleado(long empleado)
{
    // A table with a single employee row uses that row directly; otherwise the row is looked up by
    // number, and an employee who is not listed is ignored.
    int fila = fg2->rowCount() == kFilaEmpleados + 1 ? kFilaEmpleados : filaEmpleado(empleado);
    if (fila < 0 || m_anio <= 0 || empleado <= 0) return;
    tbEmpleados emp;
    if (!emp.Buscar(empleado, 0)) return;
    const QDate ini(m_anio, 1, 1), fin(m_anio, 12, 31);
    const bool turnoEnDesc = ConfigEmpresa().TURNOENDESC;
    tCacheEmpDescansos cache;
    cache.parametros().TURNOENDESC = turnoEnDesc;
    cache.Leer(fin, 0, true);
    std::vector<bool> descansos;
    std::vector<int> turnos;
    int cuenta = 0, turno = 0;
    bool flotante = false, variable = false;
    // Fills descansos and turnos with one entry per day from 1 January. Shifts are requested just
    // when TURNOENDESC is set; the remaining outputs are needed by the call but not used here.
    cache.Buscar(empleado, ini, fin, emp.NDIASDESC, int(emp.NCCTO), emp.NDEP, descansos, turnoEnDesc ? &turnos : nullptr, cuenta, flotante,
                 int(emp.NPUESTO_NO), variable, turno,
                 tCacheEmpDescansos::Rotacion::Ignorada);
    for (int c = kColDias; c <= ultimaColumna(); ++c) {
        const size_t k = size_t(c - kColDias);
        // A new item replaces the old one, which the table deletes, so earlier text, colour and
        // notes do not survive a repaint.
        auto* it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        if (k < descansos.size() && descansos[k]) {
            // This letter is more than display: seleccion and fg2_DblClick compare the cell with D
            // to learn whether the day is a rest day.
            it->setText(QStringLiteral("D"));
            it->setBackground(kDescanso);
        } else if (turnoEnDesc) {
            // A day without its own shift shows the employee's: an entry of 3 gives 3, while 0 or
            // a missing entry gives NTURNO. If TURNOENDESC is off, working days stay blank.
            const int t = k < turnos.size() && turnos[k] > 0 ? turnos[k] : emp.NTURNO;
            it->setText(QString::number(t));
        }
        fg2->setItem(fila, c, it);
    }

    // Notes: who programmed what from each rest row's date.
    lblNombre->setCaption(QString());
    QList<RolesEmpleado::Nota> notas;
    // If the notes cannot be read the days stay painted, just without marks.
    if (!RolesEmpleado::notas(empleado, ini, &notas)) return;
    if (notas.isEmpty()) {
        lblNombre->setCaption(QStringLiteral("No hay programación de roles para el empleado \nLos días de descanso se toman del centro de costos"));
        return;
    }
    for (const RolesEmpleado::Nota& n : notas) {
        const QString& dia = n.dia;
        // A record with no rest day in its mask gets no note.
        if (!dia.contains(QLatin1Char('S'))) continue;
        const QDate f = n.fini;
        // A date after 31 December is brought back to the last column. When two notes fall on the
        // same column, the later one in the list replaces the earlier.
        const int c = qMin(kColDias + int(ini.daysTo(f)), ultimaColumna());
        QStringList dd;
        // A mask of NNNNNSS yields SA,DO.
        for (int i = 0; i < 7; ++i)
            if (dia.mid(i, 1) == QLatin1String("S")) dd << kDiasNota[i];
        QString texto = QStringLiteral("Programación a partir de: ") + QLocale::system().toString(f, QLocale::ShortFormat) + QLatin1Char('\n')
            + QStringLiteral("Días descanso: ") + dd.join(QLatin1Char(',')) + QLatin1Char('\n');
        // Seven schedules, each followed by a bar, split into eight parts with the last one empty.
        // Text of another shape is left out of the note.
        const QStringList partes = n.horarios.split(QLatin1Char('|'));
        if (partes.size() == 8)
            for (int i = 0; i < 7; ++i)
                if (!partes[i].isEmpty()) texto += kDiasNota[i] + QStringLiteral(" :") + partes[i] + QLatin1Char('\n');
        texto += QStringLiteral("Usuario: ") + n.usuario;
        if (QTableWidgetItem* it = fg2->item(fila, c)) it->setToolTip(texto);
    }
}

// ---- listing -----------------------------------------------------------------------------------

void VAR_GENROLESEMP::leerEmpleado(long empleado)
{
    tbEmpleados emp;
    // The order of the tests matters: NVIGENTE holds this employee's value once Buscar has
    // succeeded, and visibility is asked last.
    const bool visible = empleado > 0 && emp.Buscar(empleado, 0) && emp.NVIGENTE && RolesEmpleado::empleadoVisible(empleado);
    if (!visible) {
        // Clearing it also makes closeEvent store 0, so the rejected number is not reopened next
        // time.
        m_empleado = 0;
        nLabel4->setCaption(QString());
        llenarGridEmpleado();
        return;
    }
    m_empleado = empleado;
    // Slashes separate the parts of the stored name, so A/B/C is shown as A B C.
    m_nombre = emp.nnom.replace(QLatin1Char('/'), QLatin1Char(' '));
    nLabel4->setCaption(m_nombre);
    llenarGridEmpleado();
    AplicarFiltro();
    // Comes after AplicarFiltro, which clears the table and writes the row that is filled here.
    MarcarDiasEmpleado(empleado);
}

// Single mode leaves just the employee number open; group mode opens the filters and their button
// instead.
void VAR_GENROLESEMP::HabilFiltros()
{
    const bool grupo = nCheckTipo[1]->Value();
    for (nText* t : stxt) t->setEnabled(grupo);
    nButton6->setEnabled(grupo);
    nText1->setEnabled(!grupo);
}

void VAR_GENROLESEMP::nCheckTipo_Click(int index)
{
    // Set again on purpose: clicking the box that is already marked must not leave both of them
    // clear.
    nCheckTipo[index]->setValue(true);
    nCheckTipo[1 - index]->setValue(false);
    HabilFiltros();
    // Returning to single mode brings back the remembered employee at once. Group mode keeps the
    // grid as it is until the user asks for the list.
    if (index == 0 && m_empleado > 0) {
        AplicarFiltro();
        MarcarDiasEmpleado(m_empleado);
    }
}

// Writes the rows of employees but not their days; the caller follows with MarcarDiasEmpleado.
void VAR_GENROLESEMP::AplicarFiltro()
{
    llenarGridEmpleado();
    if (m_anio <= 0) return;
    // The number and name go to the hidden columns, where empleadoFila reads the number, and to
    // the row header, where the user sees them.
    auto fila = [this](int r, long n, const QString& nombre) {
        for (int c = 0; c < 2; ++c) {
            auto* it = new QTableWidgetItem(c == 0 ? QString::number(n) : nombre);
            it->setBackground(kFijoEmp);
            fg2->setItem(r, c, it);
        }
        fg2->setVerticalHeaderItem(r, encabezadoFila(QString::number(n) + QStringLiteral("  ") + nombre));
    };
    if (nCheckTipo[0]->Value()) {
        fg2->setRowCount(kFilaEmpleados + 1);
        // Without an employee the row stays empty, and empleadoFila returns 0 for it.
        if (m_empleado > 0) fila(kFilaEmpleados, m_empleado, m_nombre);
        return;
    }
    RolesEmpleado::Seleccion sel{stxt[0]->Text().toString(), stxt[1]->Text().toString(), stxt[2]->Text().toString(),
                                 stxt[3]->Text().toInt()};
    bool ok = false;
    const QList<RolesEmpleado::Fila> lista = RolesEmpleado::listar(sel, &ok);
    // A failed query leaves the empty calendar and the filter texts as typed.
    if (!ok) return;
    // The fields are refilled from sel after the call, so they show the selection as listar left
    // it.
    stxt[0]->setText(sel.empleados);
    stxt[1]->setText(sel.cctos);
    stxt[2]->setText(sel.deptos);
    fg2->setUpdatesEnabled(false);
    int r = kFilaEmpleados;
    for (const RolesEmpleado::Fila& e : lista) {
        // Grows by blocks, as resizing the table for each employee would be slow; the surplus rows
        // are cut after the loop.
        if (r >= fg2->rowCount()) fg2->setRowCount(r + 50);
        fila(r++, e.ntrab, e.nombre);
    }
    // An empty list leaves the headings alone, with no employee row.
    fg2->setRowCount(qMax(r, kFilaEmpleados));
    fg2->setUpdatesEnabled(true);
}

// Loads the employees for the current mode and paints them one by one with a progress bar, since
// each one needs its own reading of rest days.
void VAR_GENROLESEMP::nButton6_Click()
{
    RutinasAsistencia::RegisterPut(QStringLiteral("DIA_INICIOR"), QString::number(nText3->Text().toInt()));
    AplicarFiltro();
    const int total = fg2->rowCount();
    nNavigation1->setFillMax(total);
    nNavigation1->setFillValue(0);
    nNavigation1->FillShow();
    fg2->setUpdatesEnabled(false);
    for (int r = kFilaEmpleados; r < total; ++r) {
        nNavigation1->FillAdd();
        const long e = empleadoFila(r);
        // An empty row marks the end of the list, as in single mode with no employee chosen.
        if (e <= 0) break;
        MarcarDiasEmpleado(e);
        // Lets the progress bar repaint between employees.
        QCoreApplication::processEvents();
    }
    fg2->setUpdatesEnabled(true);
    nNavigation1->FillHide();
}

void VAR_GENROLESEMP::nButton1_Click()
{
    nTabStrip2->setTabSelected(1);
    // Has to be set before nButton6_Click, whose rebuilt calendar numbers and colours the weeks
    // from this day.
    m_inicioSemana = nText3->Text().toInt() > 0 ? nText3->Text().toInt() : 1;
    nButton6_Click();
}

void VAR_GENROLESEMP::nButton2_Click()
{
    // Taken in screen order, so the rows are stored as the user dragged them.
    const QList<long> lista = empleados();
    if (kv::masiva::sinEmpleados(long(lista.size()))) return;
    const bool ok = RolesEmpleado::guardarOrden(lista);
    if (ok) kv::MsgBox(QStringLiteral("El orden se guardó correctamente."), kv::vbInformation);
}

// ---- selection and day changes -----------------------------------------------------------------

void VAR_GENROLESEMP::seleccion(int fila, int col0, int col1, bool click)
{
    // A selection that touches headings is ignored and the previous dates stay in force.
    if (col0 < kColDias || col1 < kColDias || fila < kFilaEmpleados) return;
    const QTableWidgetItem* it = fg2->item(fila, col0);
    // Clearing the label also keeps the context menu from opening.
    if ((it && it->text() == QLatin1String(" ")) || empleadoFila(fila) <= 0) {
        Label1->setCaption(QString());
        return;
    }
    const QDate a = fechaColumna(col0), b = fechaColumna(col1);
    if (!a.isValid() || !b.isValid()) return;
    if (a != b) {
        // Dragging backwards is allowed: from the 20th to the 10th gives m_ini the 10th and m_fin
        // the 20th.
        m_ini = qMin(a, b);
        m_fin = qMax(a, b);
        m_rango = true;
        Label1->setCaption(QStringLiteral("Selección: del ") + RutinasAsistencia::Date2Str(m_ini, 14) + QStringLiteral("  al  ")
                           + RutinasAsistencia::Date2Str(m_fin, 14));
        return;
    }
    m_ini = m_fin = a;
    m_rango = false;
    Label1->setCaption(QStringLiteral("Fecha: ") + RutinasAsistencia::Date2Str(a, 14) + QLatin1Char('\n'));
    // The shift field follows real clicks on one day. A range leaves its visibility as it was,
    // which is why nCancelar_Click checks for a range itself.
    if (click) {
        const bool descanso = it && it->text() == QLatin1String("D");
        nTurnos->setVisible(descanso);
        nCancelar->setVisible(descanso);
    }
}

// Notes Shift on the press and takes the selection on the release. The filter sees the press
// before the table does, so m_extiende is already right when cellPressed decides whether to move
// the anchor. Events are passed on, or the table would stop selecting.
bool VAR_GENROLESEMP::eventFilter(QObject* o, QEvent* e)
{
    if (o == fg2->viewport() && e->type() == QEvent::MouseButtonPress)
        m_extiende = static_cast<QMouseEvent*>(e)->modifiers() & Qt::ShiftModifier;
    if (o == fg2->viewport() && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
        && fg2->currentRow() >= 0)
        seleccion(fg2->currentRow(), m_ancla, fg2->currentColumn(), true);
    return QWidget::eventFilter(o, e);
}

// Switches one day between rest and work and repaints the row. nCancelar_Click calls it too, with
// m_cancelaDescanso set.
void VAR_GENROLESEMP::fg2_DblClick(int fila, int col)
{
    const QDate d = fechaColumna(col);
    const long empleado = empleadoFila(fila);
    if (!d.isValid() || empleado <= 0) return;
    m_ini = m_fin = d;
    Label1->setCaption(RutinasAsistencia::Date2Str(d, 14));
    // The shift chosen for a cancelled rest day travels in the context as text, 0 when the field
    // is empty.
    const GeneraRoles::Contexto ctx = GeneraRoles::contextoSesion(QString::number(nTurnos->Text().toInt()));
    // The row is repainted from what is stored.
    const QTableWidgetItem* it = fg2->item(fila, col);
    // The state of the day is read from the cell on screen, so the row must be up to date before
    // this call.
    GeneraRoles::alternarDiaEmpleado(empleado, d, it && it->text() == QLatin1String("D"), m_cancelaDescanso, ctx);
    MarcarDiasEmpleado(empleado);
}

void VAR_GENROLESEMP::nCancelar_Click()
{
    if (nTurnos->Text().toInt() == 0) {
        kv::MsgBox(QStringLiteral("No ha seleccionado el turno."), kv::vbExclamation);
        nTurnos->setFocus();
        return;
    }
    if (m_rango) {
        kv::MsgBox(QStringLiteral("Solo se puede cancelar 1 día seleccionado."), kv::vbExclamation);
        nTurnos->setFocus();
        return;
    }
    const int fila = fg2->currentRow();
    // The column comes from the selected date, not from the current cell; it is -1 if no date of
    // this year has been selected.
    const int col = columna(m_ini);
    if (fila < kFilaEmpleados || col < 0) return;
    // The flag holds for this one call; left set, the next ordinary double click would be taken as
    // a cancellation.
    m_cancelaDescanso = true;
    fg2_DblClick(fila, col);
    m_cancelaDescanso = false;
    nTurnos->hide();
    nCancelar->hide();
}

// Programs rest days for the current row's employee from m_ini on. tipo 0 repeats a weekday mask,
// other types a sequence given by two day counts. m_fin is not used: the end comes from
// finSecuencia, even when a range is selected.
void VAR_GENROLESEMP::programar(int tipo)
{
    const long empleado = empleadoFila(fg2->currentRow());
    if (empleado <= 0 || !m_ini.isValid()) return;
    QString mascara, docto;
    QStringList horarios(7), turnos(7);
    // A cancelled dialog leaves everything as it was.
    if (!capturaDescanso || !capturaDescanso(tipo, m_ini, mascara, horarios, turnos, docto)) return;
    SecuenciasRol::Opciones o;
    o.usuario = Usuario().USER_ID;
    o.turnoEnDesc = ConfigEmpresa().TURNOENDESC;
    int diasT = 0, diasD = 0;
    if (tipo == 0) {
        // A weekday program without a single rest day is not generated.
        if (!mascara.contains(QLatin1Char('S'))) return;
    } else {
        if (mascara.trimmed().isEmpty()) return;
        // For a sequence the text carries two numbers, at positions 0 and 5: 06 and 01 there give
        // diasT 6 and diasD 1. The mask is then emptied, so generarRolSecuencia gets either a mask
        // or the counts, not both.
        diasT = int(RutinasAsistencia::lVal(mascara.left(2)));
        diasD = int(RutinasAsistencia::lVal(mascara.mid(5, 2)));
        mascara.clear();
    }
    // An absent or malformed setting gives an invalid date, which finSecuencia receives as such.
    const QDate tope = QDate::fromString(RutinasAsistencia::RegisterGet(QStringLiteral("TOPEFECROL")).trimmed(), QStringLiteral("dd/MM/yyyy"));
    SecuenciasRol::generarRolSecuencia(empleado, m_ini, SecuenciasRol::finSecuencia(m_anio, tope), diasT, diasD, mascara, horarios, turnos,
                                       docto, o);
    MarcarDiasEmpleado(empleado);
}

void VAR_GENROLESEMP::SSTOOL_ToolClick(const QString& key)
{
    if (key == QLatin1String("DES_DIASEMANA")) programar(0);
    else if (key == QLatin1String("ID_ProgramarSecuencia")) programar(1);
    else if (key == QLatin1String("ID_BorrarPrograma")) borrarPrograma();
    else if (key == QLatin1String("ID_Seleccionartodo")) {
        const int fila = fg2->currentRow();
        if (fila < kFilaEmpleados) return;
        fg2->setRangeSelected(QTableWidgetSelectionRange(fila, kColDias, fila, ultimaColumna()), true);
        // Selecting by code produces no mouse release, so the dates are set by hand: 1 January to
        // 31 December.
        seleccion(fila, kColDias, ultimaColumna(), true);
    }
}

// Deletes the program of the current row's employee between m_ini and m_fin, after asking; a
// single selected day has both dates equal.
void VAR_GENROLESEMP::borrarPrograma()
{
    const long empleado = empleadoFila(fg2->currentRow());
    if (empleado <= 0) {
        kv::MsgBox(QStringLiteral("Debe indicar el número de empleado"), kv::vbInformation);
        return;
    }
    if (kv::MsgBox(QStringLiteral("¿Borrar programación de rol de descansos?"), kv::vbQuestion | kv::vbYesNo) != kv::vbYes) return;
    if (!RolesEmpleado::borrarPrograma(empleado, m_ini, m_fin)) return;
    // Single mode redraws its one row, while group mode loads the whole list again.
    if (nCheckTipo[0]->Value()) {
        AplicarFiltro();
        MarcarDiasEmpleado(empleado);
    } else {
        nButton6_Click();
    }
}

// Prolongs the last sequence of the listed employees up to the date in nText4. The single-employee
// box tells generarContinuidad which mode is active, and a false result skips the repaint.
void VAR_GENROLESEMP::nButton3_Click()
{
    const QList<long> lista = empleados();
    if (kv::masiva::sinEmpleados(long(lista.size()))) return;
    SecuenciasRol::Opciones o;
    o.usuario = Usuario().USER_ID;
    o.turnoEnDesc = ConfigEmpresa().TURNOENDESC;
    if (!SecuenciasRol::generarContinuidad(lista, m_anio, nText4->Text().toDate(), nCheckTipo[0]->Value(), o)) return;
    for (long e : lista) MarcarDiasEmpleado(e);
}

void VAR_GENROLESEMP::Reporte()
{
    // The report runs between its own two dates, not the selected days, and lists employees in
    // screen order.
    ReporteRoles::reporte(kv::printer(), nFechaIni->Text().toDate(), nFechaFin->Text().toDate(), empleados(), ConfigEmpresa().TURNOENDESC);
}

void VAR_GENROLESEMP::closeEvent(QCloseEvent* e)
{
    // Saved for abrir, which reopens this employee next time; 0 makes it start with an empty
    // calendar.
    RutinasAsistencia::RegisterPut(QStringLiteral("GEN_ROLTRAB"), QString::number(m_empleado));
    e->accept();
    mEngine::Terminar(this);
}
