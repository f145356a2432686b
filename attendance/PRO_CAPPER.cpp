/*
 * Edits one employee's permits without pay, permits with pay, sanctions and partial absences, each
 * in its own grid under a record bar. When the bar reads an employee, nBarra1_Leer fills the
 * labels and Refill loads the grids from storage. Edits mark the row and the bar as changed;
 * Grabar then turns the grids into lists, saves them and carries each row's outcome back. Hidden
 * columns hold what was read and the change mark, which tell new, stored and pending rows apart.
 * Deletions go to storage at once, one row at a time.
 */
#include "attendance/PRO_CAPPER.h"

#include "attendance/FotoEmpleado.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "personnel/VA_EMPLEADOS.h"

#include <QCloseEvent>
#include <QLabel>

namespace {

using ui::px;
// Twips: the left edge of the grids, their top, their width and the room between them.
constexpr int kCapperX = 1900, kCapperY = 2100, kCapperAlto = 3600, kCapperAncho = 3300, kCapperPaso = 3400;
const QString kCapperTitulo = QStringLiteral("Captura de permisos");

// Gives a null date for a missing, blank or unreadable value and for the zero date, so the rest of
// the code can test isValid alone to know whether a cell really holds a date.
QDate capperFecha(const QVariant& v)
{
    if (!v.isValid() || v.toString().trimmed().isEmpty()) return {};
    const QDate d = nConnection::toDateTime(v).date();
    return d.isValid() && !Sql::isZeroDate(d) ? d : QDate();
}

} // namespace

PRO_CAPPER::PRO_CAPPER(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PRO_CAPPER"));
    setWindowTitle(kCapperTitulo);
    ui::Constructor b(this);

    nFrame* pic = b.marco(this, {"picStatus1", "", 60, 60, 1700, 2500, 0});
    sFoto = new QLabel(pic);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setGeometry(px(60), px(60), px(1500), px(1900));
    sFoto->setScaledContents(true);
    lbVigente = b.etiqueta(pic, {"lbVigente", "BAJA", 60, 2040, 1500});
    lbVigente->hide();

    b.etiqueta(this, {"nLabel1", "Usuario:", kCapperX, 90, 800});
    lblUsuario = b.etiqueta(this, {"lblUsuario", "", kCapperX + 850, 90, 4000});
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::GetId, "Núm. empleado :", 1400, kCapperX, 420, 2900, 9, "NTRAB"});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes", kCapperX + 3100, 435, 2400});
    nCheck2->setAdoMantenerDato(true); // a setting of the user, not a column of the employee
    nLabel3 = b.etiqueta(this, {"nLabel3", "", kCapperX, 780, 7000});
    lblCtos = b.etiqueta(this, {"lblCtos", "", kCapperX, 1080, 5000});
    lblDepto = b.etiqueta(this, {"lblDepto", "", kCapperX, 1380, 5000});

    // Left to right on screen; the order also decides which member each grid is assigned to after
    // the loop, so both must change together.
    const struct {
        const char* etiqueta;
        const char* nombre;
        const char* titulo;
    } grids[] = {{"nlblTipoCaptura", "nGrid2", "PERMISOS SIN GOCE"},
                 {"nLabel4", "nGrid3", "PERMISOS CON GOCE"},
                 {"nLabel2", "nGrid1", "SANCIONES"}};
    nGrid* g[3];
    for (int i = 0; i < 3; ++i) {
        // Each grid starts one step after the previous one: the third is at 1900 + 2 * 3400 = 8700
        // twips, and a width of 3300 leaves 100 between neighbors.
        const int x = kCapperX + i * kCapperPaso;
        b.etiqueta(this, {QString::fromLatin1(grids[i].etiqueta), QString::fromLatin1(grids[i].titulo), x, kCapperY - 300, kCapperAncho});
        g[i] = b.rejilla(this, QString::fromLatin1(grids[i].nombre), x, kCapperY, kCapperAncho, kCapperAlto,
                         {{QStringLiteral("Fecha"), 80, 2},
                          {QStringLiteral("Días"), 40, 1},
                          {QStringLiteral("Fecha final."), 80, 2},
                          {QString(), 0},
                          {QString(), 0}});
        configurarPermisos(g[i]);
    }
    nGrid2 = g[0];
    nGrid3 = g[1];
    nGrid1 = g[2];

    // Three steps past the first grid: 1900 + 3 * 3400 = 12100 twips.
    const int xParciales = kCapperX + 3 * kCapperPaso;
    nFrame9 = b.marco(this, {"nFrame9", "FALTAS PARCIALES", xParciales, kCapperY - 300, 4500, kCapperAlto + 300, frCaptionLine});
    nGrid4 = b.rejilla(nFrame9, QStringLiteral("nGrid4"), 60, 300, 4380, kCapperAlto - 60,
                       {{QStringLiteral("Fecha"), 80, 2},
                        {QStringLiteral("Días"), 40, 1},
                        {QStringLiteral("Depto."), 70, 0},
                        {QStringLiteral("Tipo"), 50, 2},
                        {QString(), 0},
                        {QString(), 0},
                        {QString(), 0},
                        {QString(), 0}});
    nGrid4->setColEditType(ColPFecha, ::ColFecha);
    nGrid4->setColEditType(ColPDias, Colnumeros);
    nGrid4->setColMaxLength(ColPDias, 1);
    nGrid4->setColPermiteCero(ColPDias, false);
    nGrid4->setColEditType(ColPDepto, ColAlfabetico);
    nGrid4->setColMaxLength(ColPDepto, 10);
    nGrid4->setColEditType(ColPTipo, ColAlfabetico);
    nGrid4->setColMaxLength(ColPTipo, 1);
    nGrid4->setColMayusculas(ColPTipo, true);
    // The columns from the change mark to the department as read are bookkeeping for save and
    // delete, so the user must not reach them.
    for (int c = ColPCambio; c <= ColPDeptoLeido; ++c) nGrid4->setColEdit(c, false);
    nGrid4->setRows(0);

    const int yPie = kCapperY + kCapperAlto + 120;
    lblAuditoria = b.etiqueta(this, {"lblAuditoria", "", kCapperX, yPie, 2 * kCapperPaso + kCapperAncho - 1500});
    lblAuditoria->setBackColor(lblAuditoria->palette().color(QPalette::Window)); // a line of text on the window, not a blank box
    nListado = b.boton(this, {"nListado", "Consultar listado", xParciales, yPie - 30, 2000, 360});
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(px(kCapperX), px(yPie + 420));
    b.terminar();

    // Entries are deleted row by row in the grids, never the employee.
    nBarra1->setEnableAlta(false);
    nBarra1->setEnableBaja(false);
    connect(nBarra1, &nBarra::Leer, this, &PRO_CAPPER::nBarra1_Leer);
    // The bar's statement is emptied because the rows are written by this window's Grabar; a
    // refused or failed save cancels the bar's action.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        if (!Grabar()) cancel = true;
    });
    const auto alEmpleado = [this] { ntxtEmpCve->setFocus(Qt::OtherFocusReason); };
    connect(nBarra1, &nBarra::Alta, this, alEmpleado);
    connect(nBarra1, &nBarra::Cambio, this, alEmpleado);
    connect(nBarra1, &nBarra::Otro, this, alEmpleado);
    connect(nBarra1, &nBarra::Imprimir, this, [] {
        mEngine::OpenProgram(QStringLiteral("REP_PERMISOS"), mEngine::Valores{}, QStringLiteral("Verificador de permisos y sanciones"));
    });
    connect(nCheck2, &nCheck::Click, this, &PRO_CAPPER::nCheck2_Click);
    connect(nListado, &nButton::Click, this, &PRO_CAPPER::nListado_Click);
    // Only the grid of permits without pay shows who captured the clicked entry; the other grids
    // leave the audit line as it is.
    connect(nGrid2, &nGrid::Click, this, [this](long& row) {
        lblAuditoria->setCaption(Permisos::capturadoPor(empleado(), capperFecha(nGrid2->TextMatrix(row, ColInicio))));
    });

    // Partial absences: only on a new row is the date typed; the type starts preset.
    connect(nGrid4, &nGrid::CellEditBegin, this, [this](long& row, long& col, bool& cancel) {
        if (col == ColPFecha && capperFecha(nGrid4->TextMatrix(row, ColPFechaLeida)).isValid()) cancel = true;
        // tipoInicial also reports whether the type may be changed; when it may not, the cell
        // never opens and the preset type stands.
        if (col == ColPTipo) {
            bool cambiable = true;
            FaltasParciales::tipoInicial(&cambiable);
            if (!cambiable) cancel = true;
        }
    });
    connect(nGrid4, &nGrid::CellValidate, this,
            [this](QVariant& v, long& row, long& col, bool& cancel) { validarParcial(v, row, col, cancel); });
    connect(nGrid4, &nGrid::CellModificadoEvent, this, [this](long& row, long&) {
        // Two marks are needed: the hidden column tells filasParciales which row changed, and the
        // bar's flag tells the save paths that something is pending.
        nGrid4->setTextMatrix(row, ColPCambio, 1);
        if (nGrid4->TextMatrix(row, ColPTipo).toString().trimmed().isEmpty())
            nGrid4->setTextMatrix(row, ColPTipo, FaltasParciales::tipoInicial(nullptr));
        nBarra1->setModificado(true);
    });
    connect(nGrid4, &nGrid::Delete, this, [this](long& row, bool& cancel) { borrarParcial(row, cancel); });

    // Load.
    lblUsuario->setCaption(lblUsuario->Caption() + Usuario().USER_NAME());
    nCheck2->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID).trimmed() == QLatin1String("1"));
    // The order matters here: the filter reads nCheck2, so the box is restored first, and the
    // filter and photo folder are ready before InitData loads the employee.
    aplicarFiltro();
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    // Other editions hide the frame, yet its grid is still filled by Refill and read by Grabar.
    nFrame9->setVisible(Insta::swEmpresa == kEdicionParciales);
    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    // The last employee shown, stored by closeEvent under user 0 rather than under the session's
    // user; an empty entry converts to 0.
    const long ultimo = RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPPER"), 0).trimmed().toLong();
    ntxtEmpCve->setText(qlonglong(ultimo));
    nBarra1->InitData(qlonglong(ultimo));
}

// Gives the three permit grids the same columns, limits and handlers. Each handler captures its
// own grid and finds the kind of entry from it.
void PRO_CAPPER::configurarPermisos(nGrid* g)
{
    g->setColEditType(ColInicio, ::ColFecha);
    g->setColEditType(ColDias, Colnumeros);
    g->setColMaxLength(ColDias, 2);
    g->setColPermiteCero(ColDias, false);
    g->setColEditType(ColFin, ::ColFecha);
    // The end date is worked out from start and days in validar, so it is closed to typing along
    // with the hidden columns after it.
    for (int c = ColFin; c <= ColFinGuardado; ++c) g->setColEdit(c, false);
    g->setRows(0);
    // A stored entry keeps its start date: only its days change.
    connect(g, &nGrid::CellEditBegin, this, [g](long& row, long& col, bool& cancel) {
        // A valid stored end date is the sign of a stored row; a row being typed has none until
        // devolver or llenar writes it.
        if (col == ColInicio && capperFecha(g->TextMatrix(row, ColFinGuardado)).isValid()) cancel = true;
    });
    // tipoDe must be asked when the event fires, not while connecting: the constructor calls this
    // method before it assigns nGrid1, nGrid2 and nGrid3, which tipoDe compares against.
    connect(g, &nGrid::CellValidate, this,
            [this, g](QVariant& v, long& row, long& col, bool& cancel) { validar(tipoDe(g), v, row, col, cancel); });
    connect(g, &nGrid::CellModificadoEvent, this, [this, g](long& row, long&) {
        g->setTextMatrix(row, ColCambio, 1);
        nBarra1->setModificado(true);
    });
    connect(g, &nGrid::Delete, this, [this, g](long& row, bool& cancel) { borrar(tipoDe(g), row, cancel); });
}

// The inverse of rejilla. Whatever is neither of the first two grids counts as permits with pay,
// so a new kind needs a branch in both methods.
int PRO_CAPPER::tipoDe(const nGrid* g) const
{
    return g == nGrid1 ? Permisos::Sancion : g == nGrid2 ? Permisos::SinGoce : Permisos::ConGoce;
}

nGrid* PRO_CAPPER::rejilla(int tipo) const
{
    return tipo == Permisos::Sancion ? nGrid1 : tipo == Permisos::SinGoce ? nGrid2 : nGrid3;
}

// A blank or non-numeric box gives 0, which Grabar refuses.
long PRO_CAPPER::empleado() const
{
    return long(ntxtEmpCve->Text().toLongLong());
}

void PRO_CAPPER::aplicarFiltro()
{
    m_filtroSupervisor = VA_EMPLEADOS::filtroUsuario().trimmed();
    const QString vigentes = QStringLiteral(" (nvigente = ") + Sql::SqlTrue(true) + QStringLiteral(") ");
    QString filtro = m_filtroSupervisor;
    // With the box ticked, an empty supervisor filter gives just the active-employee condition;
    // otherwise the two are joined with And. Unticked, the supervisor filter stands alone,
    // possibly empty.
    if (nCheck2->Value()) filtro = m_filtroSupervisor.isEmpty() ? vigentes : m_filtroSupervisor + QStringLiteral(" And") + vigentes;
    ntxtEmpCve->setFiltroUsuario(filtro);
}

void PRO_CAPPER::nCheck2_Click()
{
    RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), nCheck2->Value() ? QStringLiteral("1") : QStringLiteral("0"),
                                   Usuario().USER_ID);
    // The new filter is put in place before the bar reloads the same employee.
    aplicarFiltro();
    nBarra1->InitData(qlonglong(empleado()));
}

void PRO_CAPPER::nBarra1_Leer(nRecordset& rs, int&)
{
    // With no record the labels and grids keep what they showed.
    if (rs.eof()) return;
    lbVigente->setVisible(!rs.toBool(QStringLiteral("NVIGENTE")));
    const long cc = long(rs.toLong(QStringLiteral("NCCTO"))), dep = long(rs.toLong(QStringLiteral("NDEP")));
    // Department 0 asks for the name of the cost center itself; the next line passes the real
    // department.
    lblCtos->setCaption(QStringLiteral("CCtos. ") + QString::number(cc) + QLatin1Char(' ') + kv::attendance::nombreCentro(cc, 0));
    lblDepto->setCaption(QStringLiteral("Depto. ") + QString::number(dep) + QLatin1Char(' ') + kv::attendance::nombreCentro(cc, dep));
    nLabel3->setCaption(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    presentaFoto(long(rs.toLong(QStringLiteral("NTRAB"))));
    // Refill takes the employee from ntxtEmpCve, not from rs, so the box must already hold the
    // number of the record just read.
    Refill();
}

void PRO_CAPPER::presentaFoto(long emp)
{
    kv::attendance::presentaFoto(sFoto, emp, m_rutaFotos);
}

void PRO_CAPPER::llenar(nGrid* g, const QList<Permisos::Fila>& filas)
{
    g->setUpdatesEnabled(false);
    g->Clear();
    // One row more than the stored entries gives the user a blank line to type in: three entries
    // make four rows.
    g->setRows(long(filas.size()) + 1);
    long r = 0;
    for (const Permisos::Fila& f : filas) {
        ++r;
        g->setTextMatrix(r, ColInicio, f.fecha);
        g->setTextMatrix(r, ColDias, f.dias);
        g->setTextMatrix(r, ColFin, f.fin());
        // The same date as the visible end. This copy stays as stored while the user changes the
        // days, and borrar relies on it.
        g->setTextMatrix(r, ColFinGuardado, f.fin());
    }
    // Clears the edit flags of the visible columns after filling, so that filas later reports only
    // what was edited since the load.
    for (long i = 1; i <= g->Rows(); ++i)
        for (int c = ColInicio; c <= ColFin; ++c) g->setCellModificado(i, c, false);
    g->setUpdatesEnabled(true);
    g->EnsureRowVisible(g->Rows());
}

void PRO_CAPPER::Refill()
{
    const long emp = empleado();
    // Every grid is cleared and read again from storage, so edits not yet saved are lost; save
    // first where they matter.
    for (int tipo : {Permisos::Sancion, Permisos::SinGoce, Permisos::ConGoce}) llenar(rejilla(tipo), Permisos::leer(emp, tipo));
    RefillFaltas();
}

void PRO_CAPPER::RefillFaltas()
{
    const QList<FaltasParciales::Fila> filas = FaltasParciales::leer(empleado());
    nGrid4->setUpdatesEnabled(false);
    nGrid4->Clear();
    nGrid4->setRows(long(filas.size()) + 1);
    long r = 0;
    for (const FaltasParciales::Fila& f : filas) {
        ++r;
        nGrid4->setTextMatrix(r, ColPFecha, f.fecha);
        nGrid4->setTextMatrix(r, ColPDias, f.dias);
        nGrid4->setTextMatrix(r, ColPDepto, f.depto);
        nGrid4->setTextMatrix(r, ColPTipo, f.tipo);
        // Date, days and department are kept a second time as read, so that after an edit
        // FaltasParciales still receives both the stored values and the typed ones.
        nGrid4->setTextMatrix(r, ColPFechaLeida, f.fecha);
        nGrid4->setTextMatrix(r, ColPDiasLeidos, f.dias);
        nGrid4->setTextMatrix(r, ColPDeptoLeido, f.depto);
    }
    for (long i = 1; i <= nGrid4->Rows(); ++i)
        for (int c = ColPFecha; c <= ColPTipo; ++c) nGrid4->setCellModificado(i, c, false);
    nGrid4->setUpdatesEnabled(true);
    nGrid4->EnsureRowVisible(nGrid4->Rows());
}

QList<Permisos::Fila> PRO_CAPPER::filas(int tipo) const
{
    const nGrid* g = rejilla(tipo);
    QList<Permisos::Fila> out;
    // No row is skipped, not even the blank last one: entry r - 1 of the list is grid row r, and
    // devolver depends on that match.
    for (long r = 1; r <= g->Rows(); ++r) {
        Permisos::Fila f;
        f.fecha = capperFecha(g->TextMatrix(r, ColInicio));
        f.dias = g->TextMatrix(r, ColDias).toInt();
        f.finGuardado = capperFecha(g->TextMatrix(r, ColFinGuardado));
        f.cambiada = g->TextMatrix(r, ColCambio).toInt() > 0;
        f.fechaCambiada = g->CellModificado(r, ColInicio);
        f.diasCambiados = g->CellModificado(r, ColDias);
        f.finCambiado = g->CellModificado(r, ColFin);
        out << f;
    }
    return out;
}

QList<FaltasParciales::Fila> PRO_CAPPER::filasParciales() const
{
    QList<FaltasParciales::Fila> out;
    for (long r = 1; r <= nGrid4->Rows(); ++r) {
        FaltasParciales::Fila f;
        f.fecha = capperFecha(nGrid4->TextMatrix(r, ColPFecha));
        f.dias = nGrid4->TextMatrix(r, ColPDias).toInt();
        f.depto = nGrid4->TextMatrix(r, ColPDepto).toString().trimmed();
        f.tipo = nGrid4->TextMatrix(r, ColPTipo).toString().trimmed();
        // A row without a type is given the preset one here too, so the list never carries an
        // empty type unless tipoInicial returns one.
        if (f.tipo.isEmpty()) f.tipo = FaltasParciales::tipoInicial(nullptr);
        f.cambiada = nGrid4->TextMatrix(r, ColPCambio).toInt() > 0;
        f.fechaCambiada = nGrid4->CellModificado(r, ColPFecha);
        f.diasCambiados = nGrid4->CellModificado(r, ColPDias);
        f.deptoCambiado = nGrid4->CellModificado(r, ColPDepto);
        // On a row never stored the type counts as changed even if the user did not touch it,
        // because it may have been preset by the program.
        f.tipoCambiado = nGrid4->CellModificado(r, ColPTipo) || !capperFecha(nGrid4->TextMatrix(r, ColPFechaLeida)).isValid();
        f.fechaLeida = capperFecha(nGrid4->TextMatrix(r, ColPFechaLeida));
        f.diasLeidos = nGrid4->TextMatrix(r, ColPDiasLeidos).toInt();
        f.deptoLeido = nGrid4->TextMatrix(r, ColPDeptoLeido).toString().trimmed();
        out << f;
    }
    return out;
}

// Carries the outcome of a save back to the grid. Rows still marked as changed keep their marks
// and remain pending; the others lose them and take the stored end date, which from then on locks
// their start date.
void PRO_CAPPER::devolver(nGrid* g, const QList<Permisos::Fila>& filas)
{
    for (long r = 1; r <= g->Rows() && r <= filas.size(); ++r) {
        const Permisos::Fila& f = filas[r - 1];
        if (f.cambiada) continue;
        g->setTextMatrix(r, ColCambio, 0);
        if (f.finGuardado.isValid()) g->setTextMatrix(r, ColFinGuardado, f.finGuardado);
        for (int c = ColInicio; c <= ColFin; ++c) g->setCellModificado(r, c, false);
    }
}

bool PRO_CAPPER::Grabar()
{
    const long emp = empleado();
    // Without an employee number nothing is read or written, and the bar's save is cancelled.
    if (emp <= 0) return false;
    CapturaPermisos::Rejillas r;
    r.sinGoce = filas(Permisos::SinGoce);
    r.conGoce = filas(Permisos::ConGoce);
    r.sanciones = filas(Permisos::Sancion);
    r.parciales = filasParciales();
    // A row typed in part is refused by name, never left out of the save without a word.
    if (const QString m = CapturaPermisos::faltante(r); !m.isEmpty()) {
        kv::MsgBox(m, kv::vbExclamation, kCapperTitulo);
        return false;
    }
    const bool modificado = nBarra1->Modificado();
    const bool ok = CapturaPermisos::Grabar(emp, r, modificado);
    // Done even when ok is false, so rows that were saved lose their mark while the pending ones
    // keep it for the next attempt.
    devolver(nGrid2, r.sinGoce);
    devolver(nGrid3, r.conGoce);
    devolver(nGrid1, r.sanciones);
    bool parcialesPendientes = false;
    for (const FaltasParciales::Fila& f : r.parciales) parcialesPendientes = parcialesPendientes || f.cambiada;
    // Rereading clears the grid and would throw away pending rows, so it waits until no partial
    // absence is left marked as changed.
    if (!parcialesPendientes) RefillFaltas();
    if (ok) nBarra1->setModificado(false);
    return ok;
}

// Leaves the grid: the open edit is dropped first, so a half-typed cell is not part of the save,
// then pending changes are written and the focus goes to the bar.
void PRO_CAPPER::terminarCaptura(nGrid* g)
{
    g->CancelEdit(true);
    if (nBarra1->Modificado()) Grabar();
    nBarra1->setFocus(Qt::OtherFocusReason);
}

void PRO_CAPPER::validar(int tipo, QVariant& valor, long row, long col, bool& cancel)
{
    nGrid* g = rejilla(tipo);
    if (col == ColInicio) {
        const QDate d = capperFecha(valor);
        // A blank date is the way out of the capture rather than an error, so cancel is left as it
        // came.
        if (!d.isValid()) {
            terminarCaptura(g);
            return;
        }
        // Permits with and without pay are checked against each other's rows as well as their own;
        // sanctions get an empty second list.
        const int otro = tipo == Permisos::SinGoce ? Permisos::ConGoce : Permisos::SinGoce;
        const QStringList m = Permisos::validarFecha(tipo, filas(tipo), int(row), tipo == Permisos::Sancion ? QList<Permisos::Fila>{}
                                                                                                           : filas(otro), d);
        for (const QString& t : m) kv::MsgBox(t, kv::vbExclamation, kCapperTitulo);
        if (!m.isEmpty()) cancel = true;
        return;
    }
    if (col == ColDias) {
        const QDate inicio = capperFecha(g->TextMatrix(row, ColInicio));
        const int dias = valor.toInt();
        QString m;
        if (!Permisos::validarDias(tipo, filas(tipo), int(row), inicio, dias, &m)) {
            // The rule may refuse without giving a text; the edit is cancelled either way.
            if (!m.isEmpty()) kv::MsgBox(m, kv::vbExclamation, kCapperTitulo);
            cancel = true;
            return;
        }
        const QDate fin = Permisos::fechaFinal(inicio, dias);
        // Without a valid end date, or when it is already the one shown, the cell is left alone.
        // Otherwise it is flagged by hand, because the user cannot edit it and filas must still
        // report it as changed.
        if (fin.isValid() && capperFecha(g->TextMatrix(row, ColFin)) != fin) {
            g->setTextMatrix(row, ColFin, fin);
            g->setCellModificado(row, ColFin, true);
        }
    }
}

void PRO_CAPPER::validarParcial(QVariant& valor, long row, long col, bool& cancel)
{
    if (col == ColPFecha) {
        const QDate d = capperFecha(valor);
        // As in the permit grids, a blank date ends the capture. Here the pending rows go straight
        // to FaltasParciales::grabar instead of through this window's Grabar.
        if (!d.isValid()) {
            nGrid4->CancelEdit(true);
            if (nBarra1->Modificado()) {
                QList<FaltasParciales::Fila> f = filasParciales();
                if (FaltasParciales::grabar(empleado(), f)) {
                    Permisos::bitacora(empleado(), 1);
                    nBarra1->setModificado(false);
                }
                RefillFaltas();
            }
            nBarra1->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!FaltasParciales::validarFecha(empleado(), d)) cancel = true;
        return;
    }
    if (col == ColPDepto) {
        const QStringList m = FaltasParciales::validarDepto(filasParciales(), int(row), capperFecha(nGrid4->TextMatrix(row, ColPFecha)),
                                                            valor.toString());
        for (const QString& t : m) kv::MsgBox(t, kv::vbExclamation, QStringLiteral("Kronvale"));
        if (!m.isEmpty()) cancel = true;
        return;
    }
    if (col == ColPTipo) {
        const QString t = valor.toString().trimmed().toUpper();
        if (t != QLatin1String("I") && t != QLatin1String("J")) cancel = true;
    }
}

void PRO_CAPPER::borrar(int tipo, long row, bool& cancel)
{
    nGrid* g = rejilla(tipo);
    const QDate fecha = capperFecha(g->TextMatrix(row, ColInicio));
    // Cancel is the default button, so Enter alone keeps the row.
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Borrar"))
        != kv::vbOK) {
        cancel = true;
        g->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A row never saved has nothing stored to delete.
    if (!fecha.isValid() || !capperFecha(g->TextMatrix(row, ColFinGuardado)).isValid()) return;
    const QDate guardado = capperFecha(g->TextMatrix(row, ColFinGuardado));
    // Both ends count: an entry from the 10th to the 12th gives 2 + 1 = 3 days. The stored end is
    // used, not the visible one, so an unsaved change of days does not alter what is deleted. On
    // failure the row stays in the grid.
    if (!Permisos::borrar(empleado(), tipo, fecha, int(fecha.daysTo(guardado)) + 1)) cancel = true;
}

void PRO_CAPPER::borrarParcial(long row, bool& cancel)
{
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Borrar"))
        != kv::vbOK) {
        cancel = true;
        nGrid4->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without a date as read the row was never stored, so it leaves the grid with no call to
    // storage.
    if (!capperFecha(nGrid4->TextMatrix(row, ColPFechaLeida)).isValid()) return;
    // The whole list goes along with the row number, so the deletion has the values as read as
    // well as those now typed.
    if (!FaltasParciales::borrar(empleado(), filasParciales(), int(row))) cancel = true;
}

void PRO_CAPPER::nListado_Click()
{
    FaltasParciales::Reporte(kv::printer(), FaltasParciales::tabulador(), QStringLiteral("PERMISOS SIN GOCE"));
}

void PRO_CAPPER::resize(int, int alto)
{
    // Room under the grids for the audit row and the whole record bar.
    const int h = alto - (nGrid1->y() + px(660) + nBarra1->height());
    // A window too short for any grid height keeps the previous layout.
    if (h <= 0) return;
    for (nGrid* g : {nGrid1, nGrid2, nGrid3}) g->resize(g->width(), h);
    // The frame starts 300 twips above the grids, so it is that much taller. Its own grid begins
    // 300 inside and is 60 shorter than h, which leaves 60 at the bottom.
    nFrame9->resize(nFrame9->width(), h + px(300));
    nGrid4->resize(nGrid4->width(), h - px(60));
    // The row under the grids follows them down.
    const int pie = nGrid1->y() + h + px(120);
    lblAuditoria->move(lblAuditoria->x(), pie);
    nListado->move(nListado->x(), pie - px(30));
    nBarra1->move(nBarra1->x(), pie + px(420));
}

void PRO_CAPPER::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Read back by the constructor, under the same key and user 0, to reopen on this employee.
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPPER"), ntxtEmpCve->Text().toString(), 0);
    mEngine::Terminar(this);
}
