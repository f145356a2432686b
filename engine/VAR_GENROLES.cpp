/*
 * Edits rest-day rotations and shows their programming, or that of one employee, on a calendar
 * grid. The constructor builds the controls in groups, connects them and loads the first rotation.
 * Picking a rotation goes through nBarra1, whose Leer signal fills the fields, the employee lists
 * and the calendar; picking an employee paints that employee's rest days directly. m_modoEmpleado
 * tells which of the two is shown and decides what generating, deleting and repainting act on. A
 * mouse selection sets m_ini and m_fin, the range those commands receive, and the calendar is then
 * painted again from the stored data.
 */
#include "engine/VAR_GENROLES.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/DiasSemana.h"
#include "core/ui/Constructor.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "engine/CalendarioRoles.h"
#include "engine/DescansosSql.h"
#include "engine/GeneraRoles.h"
#include "engine/PRO_CAPDIASDESC.h"
#include "engine/PRO_EMPROLES.h"
#include "engine/PRO_ROLMASIVA.h"
#include "engine/VAR_FROL.h"
#include "engine/RolMasiva.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

namespace {

const QString kModulo = QStringLiteral("VAR_GENROLES");
// Ground of the label column and the weekday letters; kMarcado replaces it over the columns of
// weekdays ticked in nCheck2.
const QColor kFijoRoles(221, 217, 205);
const QColor kMarcado(163, 152, 118);
const QColor kBlanco(233, 229, 217);
const QColor kFinDeSemana(238, 242, 248);

// Replaces the whole list: key in column 1, text in column 2, rows counted from 1. The first row
// becomes the current one, so after a reload empleadoActual answers with the first employee of the
// list.
void llenarLista(nGrid* g, const QList<QPair<long, QString>>& filas)
{
    g->setRows(long(filas.size()));
    long r = 0;
    for (const auto& f : filas) {
        ++r;
        g->setTextMatrix(r, 1, qlonglong(f.first));
        g->setTextMatrix(r, 2, f.second);
    }
    if (r > 0) g->setRow(1);
}

// Gives the key in column 1, or 0 when the row lies outside the grid, as happens with an empty
// list. Callers take 0 as "nothing chosen".
long numero(nGrid* g, long row)
{
    return row >= 1 && row <= g->Rows() ? long(g->TextMatrix(row, 1).toLongLong()) : 0;
}

// The shift list the rotation carries while it is edited (never shown).
const char* const kTitulosTurnos[] = {"Horario", "Descripción", "Periodo", "Descanso", "Días"};

// The list pages: tab, page frame and columns (widths in the grid's pixels, 0 hides).
struct ListaRoles {
    int tab;
    const char* pagina;
    QList<ui::Columna> columnas;
};
// The order must match the grids array in construirListas, which pairs each entry with its grid
// member by position.
const ListaRoles kListas[] = {
    {1, "Frame1", {{"Clave", 50}, {"Descripción", 220}, {"Fecha de Inicio", 0}, {"Fecha de fin", 0}}},
    {2, "Frame2", {{"Clave", 60}, {"Nombre", 220}}},
    {3, "Frame3", {{"Clave", 60}, {"Nombre", 220}}},
};

// The calendar tools: key and caption, in the tool bar and the context menu alike.
const std::pair<const char*, const char*> kHerramientas[] = {
    {"DES_DIASEMANA", "Programar descanso por día de la semana"},
    {"ID_ProgramarconotroRol", "Programar con otro Rol"},
};

} // namespace

VAR_GENROLES::VAR_GENROLES(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VAR_GENROLES"));
    setWindowTitle(QStringLiteral("Generación de roles de descanso"));

    ui::Constructor b(this);
    // The order matters: construirComandos connects to xGrid, which construirCalendario creates,
    // and acomodar places widgets from all the builders, so it comes after them.
    construirRegistro(b);
    construirCiclo(b);
    construirListas(b);
    construirCalendario(b);
    construirComandos(b);
    acomodar();
    connect(nBarra1, &nBarra::Leer, this, [this](nRecordset& rs, int& esUpdate) { nBarra1_Leer(rs, esUpdate); });
    connect(nBarra1, &nBarra::Grabar, this, &VAR_GENROLES::nBarra1_Grabar);
    connect(nBarra1, &nBarra::Baja, this, &VAR_GENROLES::nBarra1_Baja);
    b.terminar();
    nTabStrip1->FormLoad();
    nTabStrip2->FormLoad();

    // Held as a callable member, which SSTOOL_ToolClick tests before calling. Leaving the dialog
    // without accepting gives an empty mask; that contains no "S", so nothing is generated.
    capturaSemana = [this] {
        QDate fecha;
        QString mascara, docto;
        qint16 turno = 0;
        if (!PRO_CAPDIASDESC::Doit(0, fecha, mascara, QDate(), false, 0, 0, QDate(), nullptr, nullptr, turno, docto, this)) return QString();
        return mascara;
    };

    // Load.
    m_anio = ConfigEmpresa().IP_ANIO;
    // One letter per weekday, as closeEvent stored them: "S" at position i - 1 ticks nCheck2[i],
    // so "NNNNNSN" ticks only nCheck2[6]. The boxes must be set before the first calendar is
    // painted, because its header colours are taken from them.
    QString marcas = RutinasAsistencia::RegisterGet(QStringLiteral("GEN_ROLMAR"));
    if (marcas.trimmed().isEmpty()) marcas = GeneraRoles::kSinDescanso;
    for (int i = 1; i <= 7; ++i) nCheck2[i]->setValue(marcas.mid(i - 1, 1) == QLatin1String("S"));
    nBarra1->setAdoTabla(QStringLiteral("CATROLES"));
    LlenarRoles();
    nTabStrip1->setTabSelected(1);
    // Loading the first rotation also paints the calendar, through the bar's Leer signal. With an
    // empty catalogue there is nothing to load, so the blank calendar is drawn directly.
    if (ngridRoles->Rows() > 0) {
        ngridRoles->setRow(1);
        ngridRoles_Click(1);
    } else {
        llenarCalendario();
    }
}

void VAR_GENROLES::construirRegistro(ui::Constructor& b)
{
    // Record: key and name bound to the rotation catalogue.
    nBarra1 = new nBarra(this);
    nBarra1->setEnableImprimir(false);
    nText1[0] = b.texto(this, {"", nText::GetId, "No.", 0, 0, 0, 0, 2, "Rol_Cve"});
    nText1[0]->setCatalogo(QStringLiteral("CATROLES"));
    nText1[0]->setEditCatalogoNuevos(true);
    nText1[1] = b.texto(this, {"", nText::Alfabetico, "", 0, 0, 0, 0, 50, "ROL_DESC"});
    // Start and end travel with the record but are always stored as the zero date.
    nText1[2] = b.texto(this, {"", nText::fecha, "Fecha inicio", 0, 0, 0, 0, 0, "ROL_FINI"});
    nText1[3] = b.texto(this, {"", nText::fecha, "Fecha fin", 0, 0, 0, 0, 0, "ROL_FFIN"});
    for (int i : {2, 3}) {
        nText1[i]->setEnabled(false);
        nText1[i]->hide();
    }
    slblAlta = b.etiqueta(this, {"", "ALTA: Registro nuevo"});
    slblAlta->hide();
}

void VAR_GENROLES::construirCiclo(ui::Constructor& b)
{
    nFrame2 = b.marco(this, {"", "Programación de descansos.", 0, 0, 0, 0, frCaptionLine});
    nText4 = b.texto(nFrame2, {"", nText::numeros, "Se trabajan", 0, 0, 0, 0, 2});
    auto* nLabel3 = b.etiqueta(nFrame2, {"", "días seguidos y se descansan"});
    nText5 = b.texto(nFrame2, {"", nText::numeros, "Se descansan", 0, 0, 0, 0, 1});
    nText7 = b.texto(nFrame2, {"", nText::Catalogos, "Horario"});
    nText7->setCatalogo(QStringLiteral("TURNOS"));
    nText7->setModificarBarra(false);
    nText7->setEditPermiteCero(true);
    nText4->setEditPermiteCero(true);
    nText5->setEditPermiteCero(true);
    nLabel6 = b.etiqueta(nFrame2, {});
    connect(nText7, &nText::Descripcion, this, [this](QString& d) { nLabel6->setCaption(d); });

    // Hidden fields: the programming start date, the rotation's shift list and the weekday marks.
    nText3 = b.texto(nFrame2, {"", nText::fecha, "A partir de la Fecha"});
    nText3->hide();
    nGrid1 = b.rejilla(nFrame2, QString(), 0, 0, 0, 0);
    nGrid1->setCols(int(std::size(kTitulosTurnos)));
    for (int c = 0; c < int(std::size(kTitulosTurnos)); ++c) nGrid1->setColHeader(c + 1, QString::fromUtf8(kTitulosTurnos[c]));
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setRows(0);
    nGrid1->hide();
    nLabel1 = b.etiqueta(nFrame2, {"", "Marcar los días :"});
    nLabel1->hide();
    // Weekdays run from 1 to 7, so slot 0 stays null and loops over the boxes must start at 1.
    nCheck2[0] = nullptr;
    for (int i = 1; i <= 7; ++i) {
        nCheck2[i] = b.casilla(nFrame2, {QStringLiteral("nCheck2_%1").arg(i), kv::diaSemana(i)});
        nCheck2[i]->setAdoMantenerDato(true); // a setting of the window, not a field of the record
        nCheck2[i]->hide();
    }
    auto* fl = new QVBoxLayout(nFrame2);
    fl->setContentsMargins(6, 24, 6, 6);
    auto* ciclo = new QHBoxLayout;
    ciclo->addWidget(nText4);
    ciclo->addWidget(nLabel3);
    ciclo->addWidget(nText5);
    fl->addLayout(ciclo);
    auto* hor = new QHBoxLayout;
    hor->addWidget(nText7);
    hor->addWidget(nLabel6, 1);
    fl->addLayout(hor);
}

void VAR_GENROLES::construirListas(ui::Constructor& b)
{
    nTabStrip1 = b.pestanas(this, QString(), 0, 0, 0, 0,
                            {QStringLiteral("Roles"), QStringLiteral("Empleados"), QStringLiteral("Empleados sin Rol")});
    nGrid** grids[] = {&ngridRoles, &GridEmp, &GridEmpSinRol};
    int ancho = 0; // the widest list's columns
    for (int i = 0; i < int(std::size(kListas)); ++i) {
        // each list fills its page
        QWidget* p = b.pagina(nTabStrip1, kListas[i].tab, QString::fromUtf8(kListas[i].pagina));
        nGrid* g = b.rejilla(p, QString(), 0, 0, 0, 0, kListas[i].columnas);
        g->setAllowEdit(false);
        g->setAllowInsert(false);
        g->setAllowDelete(false);
        g->setRows(0);
        auto* lay = new QVBoxLayout(p);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(g);
        *grids[i] = g;
        int columnas = 0;
        for (long c = 1; c <= g->Cols(); ++c) columnas += int(g->ColWidth(c));
        // The widths in kListas add up to 50 + 220 = 270 for the rotations and 60 + 220 = 280 for
        // the employees; 280 wins, and with the margin below the strip needs at least 304 pixels.
        ancho = std::max(ancho, columnas);
    }
    // the lists' pages lie over the strip: a window at its least size still shows their columns
    nTabStrip1->setMinimumWidth(ancho + 24);
    connect(ngridRoles, &nGrid::Click, this, [this](long& r) { ngridRoles_Click(r); });
    connect(GridEmp, &nGrid::Click, this, [this](long& r) { GridEmp_Click(r); });
    connect(GridEmpSinRol, &nGrid::Click, this, [this](long& r) { GridEmpSinRol_Click(r); });
    connect(nTabStrip1, &nTabStrip::Click, this, &VAR_GENROLES::nTabStrip1_Click);
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);
}

void VAR_GENROLES::construirCalendario(ui::Constructor& b)
{
    nTabStrip2 = b.pestanas(this, QString(), 0, 0, 0, 0, {QStringLiteral("Programacion"), QStringLiteral("Configuración")});
    auto* prog = b.pagina(nTabStrip2, 1, QStringLiteral("Frame5"));
    b.pagina(nTabStrip2, 2, QStringLiteral("Frame6"));
    connect(nTabStrip2, &nTabStrip::ResizeEvent, nTabStrip2, &nTabStrip::Resize);
    // its pages lie over the strip: a window at its least size still shows weeks of the calendar
    nTabStrip2->setMinimumHeight(240);
    // Row 0 carries the weekday letters and column 0 the row labels as ordinary cells, so the
    // table's own headers are hidden and dates start at row 1, column 1.
    xGrid = new QTableWidget(CalendarioRoles::kFilas, CalendarioRoles::kColumnas, prog);
    xGrid->horizontalHeader()->hide();
    xGrid->verticalHeader()->hide();
    // The default least section size may be larger than the cells wanted here: in whole numbers
    // 235 / 15 gives 15 pixels for a day and 680 / 15 gives 45 for the label column.
    xGrid->horizontalHeader()->setMinimumSectionSize(8);
    xGrid->verticalHeader()->setMinimumSectionSize(8);
    xGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    xGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    xGrid->setColumnWidth(0, 680 / 15);
    for (int c = 1; c < CalendarioRoles::kColumnas; ++c) xGrid->setColumnWidth(c, 235 / 15);
    for (int r = 0; r < CalendarioRoles::kFilas; ++r) xGrid->setRowHeight(r, 235 / 15);
    xGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Grid lines and the area outside the cells in the blank colour; day cells paint their own.
    xGrid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(233, 229, 217); }"));
    QPalette pal = xGrid->palette();
    pal.setColor(QPalette::Base, kBlanco);
    xGrid->setPalette(pal);
    xGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Mouse events of a table go to its viewport, so the filter has to sit there rather than on
    // xGrid.
    xGrid->viewport()->installEventFilter(this);
    auto* pl = new QVBoxLayout(prog);
    pl->setContentsMargins(0, 0, 0, 0);
    lblNombre = b.etiqueta(prog, {});
    pl->addWidget(lblNombre);
    pl->addWidget(xGrid, 1);
    connect(xGrid, &QTableWidget::cellPressed, this, [this](int r, int c) {
        // a shift-click extends the selection from where it began
        if (m_extiende) return;
        // The anchor is the fixed corner of the selection; the current cell is the moving one.
        // Both are handed to seleccion.
        m_ancla[0] = r;
        m_ancla[1] = c;
    });
    // Runs while the mouse is dragged: the label and the range follow the pointer, but with click
    // false the command buttons are left alone until the release.
    connect(xGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        if (xGrid->currentRow() >= 0) seleccion(m_ancla[0], m_ancla[1], xGrid->currentRow(), xGrid->currentColumn(), false);
    });
    connect(xGrid, &QTableWidget::cellDoubleClicked, this, &VAR_GENROLES::xGrid_DblClick);
}

void VAR_GENROLES::construirComandos(ui::Constructor& b)
{
    nButton1 = b.boton(this, {"", "Generar programa"});
    nButton2 = b.boton(this, {"", "Borrar programa"});
    nButton4 = b.boton(this, {"", "Asignación de roles"});
    for (nButton* boton : {nButton1, nButton2}) boton->setMinimumSize(140, 25);
    picStatus1 = new picStatus(this);
    picStatus1->setFixedWidth(127);
    nButton4->setMinimumSize(119, 40); // its caption takes two lines in the status column
    auto* sl = new QVBoxLayout(picStatus1);
    sl->setContentsMargins(4, 4, 4, 8);
    sl->addStretch();
    sl->addWidget(nButton4);
    // Both stay disabled until a release of the mouse leaves a range of more than one date.
    nButton1->setEnabled(false);
    nButton2->setEnabled(false);
    connect(nButton1, &nButton::Click, this, &VAR_GENROLES::generar);
    connect(nButton2, &nButton::Click, this, &VAR_GENROLES::borrar);
    connect(nButton4, &nButton::Click, this, &VAR_GENROLES::nButton4_Click);
    SSTOOL = new QToolBar(this);
    MENU = new QMenu(this);
    // One action serves the tool bar and the context menu, so a single connection covers both. The
    // lambda keeps its own copy of the key, since k ends with each turn of the loop.
    for (const auto& [key, text] : kHerramientas) {
        const QString k = QString::fromUtf8(key);
        QAction* a = SSTOOL->addAction(QString::fromUtf8(text));
        a->setObjectName(k);
        connect(a, &QAction::triggered, this, [this, k] { SSTOOL_ToolClick(k); });
        // drawn as buttons: flat, the tools read as plain text
        if (auto* boton = qobject_cast<QToolButton*>(SSTOOL->widgetForAction(a))) boton->setAutoRaise(false);
        MENU->addAction(a);
    }
    connect(xGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu opens only when generating is possible, that is, with a range selected.
        if (nButton1->isEnabled()) MENU->popup(xGrid->viewport()->mapToGlobal(p));
    });
    Label1 = b.etiqueta(this, {"", "", 0, 0, 0, 400});
}

void VAR_GENROLES::acomodar()
{
    auto* registro = new QHBoxLayout;
    registro->addWidget(nText1[0]);
    registro->addWidget(nText1[1], 1);
    registro->addWidget(slblAlta);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(SSTOOL);
    izquierda->addLayout(registro);
    izquierda->addWidget(nFrame2);
    izquierda->addWidget(Label1);
    izquierda->addWidget(nTabStrip2, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(nButton1);
    botones->addWidget(nButton2);
    botones->addStretch();
    izquierda->addLayout(botones);
    auto* arriba = new QHBoxLayout;
    // The record and calendar side takes three parts of the spare width, the lists one.
    arriba->addLayout(izquierda, 3);
    arriba->addWidget(nTabStrip1, 1);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(picStatus1);
    cuerpo->addLayout(arriba, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(cuerpo, 1);
    lay->addWidget(nBarra1);
    nBarra1->setMinimumHeight(nBarra::kButtonH);
}

int VAR_GENROLES::rolActual() const
{
    return nText1[0]->Text().toInt();
}

// The answer depends on the open tab: 2 reads the employees of the rotation, 3 those without one.
// On the rotations tab it is 0, even though the employee lists may have a current row.
long VAR_GENROLES::empleadoActual() const
{
    const int tab = nTabStrip1->TabSelected();
    nGrid* g = tab == 3 ? GridEmpSinRol : GridEmp;
    if (tab != 2 && tab != 3) return 0;
    return numero(g, g->Row());
}

// The inverse of the reading in the constructor: with only nCheck2[6] and nCheck2[7] ticked the
// result is "NNNNNSS". The length is fixed at seven, so a weekday number minus one is a valid
// position.
QString VAR_GENROLES::marcasSemana() const
{
    QString m;
    for (int i = 1; i <= 7; ++i) m += nCheck2[i]->Value() ? QLatin1Char('S') : QLatin1Char('N');
    return m;
}

// Spreads the rotation's stored shift text over the hidden grid, one row per shift. Columns 2 and
// 4 are readable text only; turnos() rebuilds the list from columns 1, 3 and 5, so those must keep
// their content.
void VAR_GENROLES::llenarTurnos(const QString& texto)
{
    const QList<CatalogoRoles::TurnoRol> l = CatalogoRoles::leeTurnos(texto);
    nGrid1->setRows(long(l.size()));
    long r = 0;
    for (const CatalogoRoles::TurnoRol& t : l) {
        ++r;
        QString desc;
        // A shift of 0 is not looked up and keeps an empty description.
        if (t.turno > 0) nText7->GetDescripcion(t.turno, desc);
        nGrid1->setTextMatrix(r, 1, t.turno);
        nGrid1->setTextMatrix(r, 2, desc);
        nGrid1->setTextMatrix(r, 3, CatalogoRoles::periodoTexto(t.periodo));
        nGrid1->setTextMatrix(r, 4, CatalogoRoles::nombresDias(t.mascara));
        nGrid1->setTextMatrix(r, 5, t.mascara);
    }
}

// Reads back what llenarTurnos wrote, for saving. The period returns from its text form, so
// periodoNumero must understand whatever periodoTexto produces.
QList<CatalogoRoles::TurnoRol> VAR_GENROLES::turnos() const
{
    QList<CatalogoRoles::TurnoRol> out;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        out.append({nGrid1->TextMatrix(r, 1).toInt(), CatalogoRoles::periodoNumero(nGrid1->TextMatrix(r, 3).toString()),
                    nGrid1->TextMatrix(r, 5).toString()});
    return out;
}

// If the query fails, the loop does not run and the list is left empty. A reload also moves the
// current row back to the first rotation.
void VAR_GENROLES::LlenarRoles()
{
    QList<QPair<long, QString>> roles;
    nRecordset rs = kv::descansos::abrir(kv::cnn(), QStringLiteral("SELECT ROL_CVE, ROL_DESC FROM [CATALOGO DE ROLES] ORDER BY ROL_CVE"), {},
                                         kModulo, QStringLiteral("LlenarRoles"));
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        roles.append({long(rs.toLong(QStringLiteral("ROL_CVE"))), rs.text(QStringLiteral("ROL_DESC"))});
    llenarLista(ngridRoles, roles);
}

void VAR_GENROLES::LlenarEmpleados(int rol)
{
    const GeneraRoles::Contexto ctx = GeneraRoles::contextoSesion();
    llenarLista(GridEmpSinRol, GeneraRoles::listaEmpleados(0, ctx));
    // Number 0 asks for the employees without a rotation, which is the list above; for a rotation
    // of 0 or less this grid is emptied instead of repeating them.
    llenarLista(GridEmp, rol > 0 ? GeneraRoles::listaEmpleados(rol, ctx) : QList<QPair<long, QString>>{});
}

void VAR_GENROLES::nBarra1_Leer(nRecordset& rs, int esUpdate)
{
    nGrid1->setRows(0);
    // A new record has nothing stored to show: the calendar is blank, both employee lists are
    // emptied and the cycle fields start at 0.
    if (esUpdate != sqlUpdate) {
        llenarCalendario();
        slblAlta->show();
        GridEmpSinRol->setRows(0);
        GridEmp->setRows(0);
        nText4->setText(0);
        nText5->setText(0);
        nText3->setText(QDate());
        return;
    }
    slblAlta->hide();
    // Dates through the record set's conversion: the field's own reading misses SQLite's text form.
    const auto fecha = [&rs](const char* campo) {
        const QDate d = rs.toDate(QString::fromLatin1(campo));
        // The stored zero date means "no date" and becomes a null QDate, so the field shows as
        // empty.
        return Sql::isZeroDate(d) ? QDate() : d;
    };
    nText1[2]->setText(fecha("ROL_FINI"));
    nText1[3]->setText(fecha("ROL_FFIN"));
    nText3->setText(fecha("rol_FiniProg"));
    nText4->setText(rs.toLong(QStringLiteral("rol_DiasT")));
    nText5->setText(rs.toLong(QStringLiteral("rol_Diasd")));
    llenarTurnos(rs.text(QStringLiteral("rol_turnos")));
    const long clave = long(rs.toLong(QStringLiteral("ROL_CVE")));
    // Brings the list's current row to the record just read, which matters when the record was not
    // picked from the list.
    for (long r = 1; r <= ngridRoles->Rows(); ++r)
        if (numero(ngridRoles, r) == clave) ngridRoles->setRow(r);
    // The lists are filled before painting because in employee mode pintarActual takes the
    // employee from the current row of one of them.
    LlenarEmpleados(int(clave));
    pintarActual();
}

void VAR_GENROLES::nBarra1_Grabar(QString& ssql, int&, bool& cancel)
{
    // The statement is emptied because CatalogoRoles::grabar below writes the record, with the
    // shifts and the cycle. Its failure travels back to the bar through cancel.
    ssql.clear();
    const int clave = int(nBarra1->Registro());
    // Without a positive key nothing is written and the save is cancelled.
    if (clave <= 0) {
        cancel = true;
        return;
    }
    cancel = !CatalogoRoles::grabar(clave, nText1[1]->Text().toString(), turnos(), nText4->Text().toInt(), nText5->Text().toInt(),
                                    nText3->Text().toDate());
    // The list shows key and name, so it is read again once either may have changed.
    if (!cancel) LlenarRoles();
}

void VAR_GENROLES::nBarra1_Baja(bool& cancel)
{
    // The rotation and its calendar go together (refused while employees are assigned).
    cancel = !CatalogoRoles::borrar(int(nBarra1->Registro()));
    if (!cancel) LlenarRoles();
}

// Draws the calendar with its labels and no rest days. MarcarDias and MarcarDiasEmpleado start
// from it, which removes earlier marks and guarantees an item in each cell for them to write on.
void VAR_GENROLES::llenarCalendario()
{
    xGrid->clearContents();
    // Without a year no items are created, which is why callers test m_anio before they touch a
    // cell.
    if (m_anio == 0) {
        kv::MsgBox(QStringLiteral("El año actual no ha sido indicado, por favor verifique menú variables, parámetros del sistema. "),
                   kv::vbExclamation);
        return;
    }
    xGrid->setUpdatesEnabled(false);
    auto item = [this](int r, int c, const QString& t, const QColor& fondo) {
        auto* it = new QTableWidgetItem(t);
        if (fondo.isValid()) it->setBackground(fondo);
        it->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item and deletes the one it replaces.
        xGrid->setItem(r, c, it);
    };
    item(0, 0, QString(), kFijoRoles);
    QFont chica = xGrid->font();
    chica.setPointSize(5);
    const QString marcas = marcasSemana();
    for (int c = 1; c < CalendarioRoles::kColumnas; ++c) {
        const int dia = CalendarioRoles::diaSemanaColumna(m_anio, c);
        // Weekday numbers start at 1 and the text at 0: the column of weekday 6 looks at position
        // 5 of the marks.
        item(0, c, CalendarioRoles::letraColumna(m_anio, c), marcas.mid(dia - 1, 1) == QLatin1String("S") ? kMarcado : kFijoRoles);
        xGrid->item(0, c)->setFont(chica);
        xGrid->item(0, c)->setData(Qt::UserRole, dia);
    }
    for (int r = 1; r < CalendarioRoles::kFilas; ++r) {
        item(r, 0, CalendarioRoles::etiquetaFila(m_anio, r), kFijoRoles);
        if (r == 13 || r == 26) { // the year label must fit the label column
            QFont f = xGrid->font();
            f.setPointSize(7);
            xGrid->item(r, 0)->setFont(f);
        }
        for (int c = 1; c < CalendarioRoles::kColumnas; ++c) {
            const QDate d = CalendarioRoles::fechaCelda(m_anio, r, c);
            // A single space marks a cell without a date, while a real date has empty text. The
            // blanco test in seleccion relies on that difference. In Qt weekdays 6 and 7 are
            // Saturday and Sunday, which get the weekend colour.
            if (!d.isValid()) item(r, c, QStringLiteral(" "), kBlanco);
            else item(r, c, QString(), d.dayOfWeek() >= 6 ? kFinDeSemana : QColor(Qt::white));
        }
    }
    xGrid->setUpdatesEnabled(true);
    // made current unseen, the cell would scroll into view as the window shows and push the row
    // of weekday letters out of sight
    xGrid->setAutoScroll(false);
    xGrid->setCurrentCell(1, 1, QItemSelectionModel::NoUpdate);
    xGrid->setAutoScroll(true);
    xGrid->scrollToTop();
}

// Reads the calendar as painted: "D" for a rest day, and an empty string for a date without a
// mark, one outside the grid or a calendar without a year.
QString VAR_GENROLES::celda(const QDate& d) const
{
    int r = 0, c = 0;
    if (m_anio == 0 || !CalendarioRoles::celda(m_anio, d, &r, &c)) return QString();
    const QTableWidgetItem* it = xGrid->item(r, c);
    return it ? it->text() : QString();
}

void VAR_GENROLES::MarcarDias(int rol)
{
    llenarCalendario();
    if (m_anio == 0) return;
    // Rows with employee 0 hold the programming of the rotation itself. The query has a lower date
    // limit but no upper one, so dates past the end of the grid are dropped in the loop, where
    // celda returns false for them.
    nRecordset rs = kv::descansos::abrir(kv::cnn(),
                                         QStringLiteral("SELECT Rol_Fecha, Rol_Desc FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = ? AND "
                                                        "Rol_EmpCve = 0 AND Rol_Fecha >= ? ORDER BY Rol_Fecha"),
                                         {rol, QDate(m_anio, 1, 1)}, kModulo, QStringLiteral("MarcarDias"));
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        int r = 0, c = 0;
        if (!rs.toBool(QStringLiteral("Rol_Desc")) || !CalendarioRoles::celda(m_anio, rs.toDate(QStringLiteral("Rol_Fecha")), &r, &c)) continue;
        xGrid->item(r, c)->setText(QStringLiteral("D"));
    }
}

void VAR_GENROLES::MarcarDiasEmpleado(long empleado)
{
    // Set before any early return, so the window is in employee mode even when there is no
    // employee to paint.
    m_modoEmpleado = true;
    llenarCalendario();
    if (m_anio == 0 || empleado <= 0) return;
    // The rest days the placement applies, day by day.
    const QDate ini(m_anio, 1, 1), fin(m_anio + 2, 12, 31);
    const QVector<bool> descansos = CalendarioRoles::descansosEmpleado(empleado, ini, fin);
    QDate d = ini;
    // Position k stands for ini plus k days, so k = 31 is 1 February. The date advances in the
    // loop header, which keeps it in step with k whether or not the day is marked.
    for (int k = 0; k < descansos.size(); ++k, d = d.addDays(1)) {
        int r = 0, c = 0;
        if (descansos[k] && CalendarioRoles::celda(m_anio, d, &r, &c)) xGrid->item(r, c)->setText(QStringLiteral("D"));
    }
}

// Repaints whichever of the two calendars is showing, so that a command's effect appears as it was
// stored.
void VAR_GENROLES::pintarActual()
{
    if (m_modoEmpleado) MarcarDiasEmpleado(empleadoActual());
    else MarcarDias(rolActual());
}

// Turns two cells, the anchor and the current one, into a range of dates. It runs during a drag
// with click false and at the release of the left button with click true; only the release decides
// whether the commands are enabled.
void VAR_GENROLES::seleccion(int fila0, int col0, int fila1, int col1, bool click)
{
    if (m_anio == 0) return;
    const QDate a = CalendarioRoles::fechaCelda(m_anio, fila0, col0, true);
    const QDate b = CalendarioRoles::fechaCelda(m_anio, fila1, col1, true);
    auto blanco = [this](int r, int c) {
        const QTableWidgetItem* it = xGrid->item(r, c);
        return r < 1 || c < 1 || !it || it->text() == QLatin1String(" ");
    };
    if (blanco(fila0, col0) || blanco(fila1, col1) || !b.isValid()) {
        // With a corner on a label or a cell without a date, the current cell returns to the
        // anchor. Signals are blocked meanwhile, since a change of selection would call this
        // method again.
        const QSignalBlocker block(xGrid);
        xGrid->setCurrentCell(fila0, col0);
        if (click && blanco(fila0, col0)) Label1->setCaption(QString());
        return;
    }
    if (a != b) {
        // The drag may go backwards: from 20 March to 5 March, m_ini is 5 March and m_fin is 20
        // March.
        m_ini = qMin(a, b);
        m_fin = qMax(a, b);
        const auto texto = [click](const QDate& d) {
            return RutinasAsistencia::Date2Str(d, click ? 14 : 0);
        };
        Label1->setCaption(QStringLiteral("Selección: del ") + texto(m_ini) + QStringLiteral("  al  ") + texto(m_fin));
        m_seleccion = true;
    } else if (click) {
        Label1->setCaption(QStringLiteral("Fecha: ") + RutinasAsistencia::Date2Str(a, 14) + QLatin1Char('\n'));
        // A single clicked date is not a range, so the command buttons stay disabled, but it is
        // kept as m_ini because programming with another rotation needs only a start date.
        m_ini = m_fin = a;
        m_seleccion = false;
    } else {
        Label1->setCaption(QStringLiteral("Sin selección"));
        // A drag that returns to its first cell drops the range it had set on the way.
        m_ini = m_fin = QDate();
        m_seleccion = false;
    }
    if (click) {
        nButton1->setEnabled(m_seleccion);
        nButton2->setEnabled(m_seleccion);
    }
}

bool VAR_GENROLES::eventFilter(QObject* o, QEvent* e)
{
    // The filter sees the press before the table does, so m_extiende is already up to date when
    // cellPressed decides whether to move the anchor.
    if (o == xGrid->viewport() && e->type() == QEvent::MouseButtonPress)
        m_extiende = static_cast<QMouseEvent*>(e)->modifiers() & Qt::ShiftModifier;
    if (o == xGrid->viewport() && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && xGrid->currentRow() >= 0)
        seleccion(m_ancla[0], m_ancla[1], xGrid->currentRow(), xGrid->currentColumn(), true);
    // Passed on, so the table still handles its own selection.
    return QWidget::eventFilter(o, e);
}

void VAR_GENROLES::xGrid_DblClick(int fila, int col)
{
    if (m_anio == 0) return;
    const QDate d = CalendarioRoles::fechaCelda(m_anio, fila, col);
    if (!d.isValid()) return;
    const GeneraRoles::Contexto ctx = GeneraRoles::contextoSesion(QString::number(nText7->Text().toInt()));
    // In this edition a shift must be chosen first. The test comes before the one for employee
    // mode, so the message also appears while a rotation's calendar is showing.
    if (ctx.edicion == 751 && nText7->Text().toInt() == 0) {
        kv::MsgBox(QStringLiteral("Debe indicar el horario que se utilizará en la generación de los roles"), kv::vbInformation);
        nText7->setFocus();
        return;
    }
    // A double click changes the rest day of an employee; on a rotation's own calendar it does
    // nothing.
    if (!m_modoEmpleado) return;
    const long empleado = empleadoActual();
    if (empleado <= 0) return;
    Label1->setCaption(RutinasAsistencia::Date2Str(d, 14));
    // Only that date changes; the calendar shows what is stored afterwards.
    GeneraRoles::alternarDescanso(empleado, d, ctx);
    MarcarDiasEmpleado(empleado);
}

// Gathers the request from the window's state and hands it to GeneraRoles. In rotation mode the
// employee is 0; in employee mode it is the current row of the open list.
void VAR_GENROLES::generar()
{
    GeneraRoles::PeticionGenerar p;
    p.rol = rolActual();
    p.modoEmpleado = m_modoEmpleado;
    p.empleado = m_modoEmpleado ? empleadoActual() : 0;
    p.ini = m_ini;
    p.fin = m_fin;
    p.diasT = nText4->Text().toInt();
    p.diasD = nText5->Text().toInt();
    // Empty for the plain button; SSTOOL_ToolClick fills it just for the call it makes.
    p.mascaraSemana = m_mascara;
    const GeneraRoles::Contexto ctx = GeneraRoles::contextoSesion(QString::number(nText7->Text().toInt()));
    // The employee dialog goes in as a callback, so the command decides whether and when to open
    // it.
    GeneraRoles::comandoGenerar(p, ctx, [this](int rol, const QDate& ini) { return PRO_EMPROLES::Doit(rol, ini, this); });
    pintarActual();
    // The range has been used; a new selection is needed to enable the commands again.
    nButton1->setEnabled(false);
    nButton2->setEnabled(false);
}

void VAR_GENROLES::borrar()
{
    const long empleado = m_modoEmpleado ? empleadoActual() : 0;
    const GeneraRoles::Contexto ctx = GeneraRoles::contextoSesion(QString::number(nText7->Text().toInt()));
    // A false result ends here with the calendar untouched, since the repaint is only for a
    // completed deletion.
    if (!GeneraRoles::comandoBorrar(rolActual(), empleado, m_modoEmpleado, m_ini, m_fin, ctx,
                                    [this](int rol, const QDate& ini, long emp) { return PRO_EMPROLES::DoitDelete(rol, ini, QDate(), emp, this); }))
        return;
    pintarActual();
}

void VAR_GENROLES::SSTOOL_ToolClick(const QString& key)
{
    if (key == QLatin1String("MENU")) return;
    if (key == QLatin1String("DES_DIASEMANA")) {
        const QString mascara = capturaSemana ? capturaSemana() : QString();
        if (!mascara.contains(QLatin1Char('S'))) return;
        m_mascara = mascara;
        generar();
        // Cleared at once, or the next plain generation would still apply these weekdays.
        m_mascara.clear();
        return;
    }
    if (key == QLatin1String("ID_ProgramarconotroRol")) {
        const long empleado = numero(GridEmp, GridEmp->Row());
        if (empleado <= 0) return;
        // One clicked date is enough here, since the new rotation needs a start but no end.
        if (!m_ini.isValid()) {
            kv::MsgBox(QStringLiteral("Seleccione en el calendario la fecha a partir de la cual aplica el nuevo rol."), kv::vbExclamation);
            return;
        }
        const qint16 actual = qint16(kv::cnn().scalar(QStringLiteral("SELECT NROLCVE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                                     {qlonglong(empleado)}).toInt());
        qint16 nuevo = 0;
        bool grabar = true;
        // Cancelling changes nothing.
        if (!VAR_FROL::Doit(nuevo, grabar, actual, this)) return;
        // The employee's programming from the selection start on follows the new rotation,
        // stored with the rotation in the employee file in one step.
        RolMasiva::AsignarRoles(nuevo, {empleado}, m_ini, GeneraRoles::contextoSesion());
        MarcarDiasEmpleado(empleado);
        return;
    }
    generar();
    m_mascara.clear();
}

void VAR_GENROLES::ngridRoles_Click(long row)
{
    const long clave = numero(ngridRoles, row);
    if (clave <= 0) return;
    // The mode must change before InitData: reading the record ends in pintarActual, which would
    // otherwise paint an employee.
    m_modoEmpleado = false;
    lblNombre->setCaption(QString());
    nBarra1->InitData(qlonglong(clave));
}

void VAR_GENROLES::GridEmp_Click(long row)
{
    const long e = numero(GridEmp, row);
    if (e <= 0) return;
    lblNombre->setCaption(QString::number(e) + QLatin1Char(' ') + GridEmp->TextMatrix(row, 2).toString());
    // Also switches the window to employee mode, so later commands act on this employee. The
    // record in the bar stays the same.
    MarcarDiasEmpleado(e);
}

void VAR_GENROLES::GridEmpSinRol_Click(long row)
{
    const long e = numero(GridEmpSinRol, row);
    if (e <= 0) return;
    lblNombre->setCaption(QString::number(e) + QLatin1Char(' ') + GridEmpSinRol->TextMatrix(row, 2).toString());
    MarcarDiasEmpleado(e);
}

void VAR_GENROLES::nTabStrip1_Click()
{
    // A range selected on the previous tab's calendar must not drive a command for the new one.
    // Each tab then repeats the click on its current row, if it has one, to bring its own calendar
    // back.
    nButton1->setEnabled(false);
    nButton2->setEnabled(false);
    switch (nTabStrip1->TabSelected()) {
    case 1:
        if (numero(ngridRoles, ngridRoles->Row()) > 0) ngridRoles_Click(ngridRoles->Row());
        break;
    case 2:
        if (numero(GridEmp, GridEmp->Row()) > 0) GridEmp_Click(GridEmp->Row());
        else llenarCalendario();
        break;
    case 3:
        if (numero(GridEmpSinRol, GridEmpSinRol->Row()) > 0) GridEmpSinRol_Click(GridEmpSinRol->Row());
        break;
    }
}

void VAR_GENROLES::nButton4_Click()
{
    PRO_ROLMASIVA dlg(this);
    dlg.exec();
    // The mass assignment can move employees between the two lists, so both are read again however
    // the dialog was closed.
    LlenarEmpleados(rolActual());
}

void VAR_GENROLES::closeEvent(QCloseEvent* e)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("GEN_ROLTAB"), QString::number(nTabStrip1->TabSelected()));
    // The constructor reads these marks back the next time the window opens.
    RutinasAsistencia::RegisterPut(QStringLiteral("GEN_ROLMAR"), marcasSemana());
    e->accept();
    mEngine::Terminar(this);
}
