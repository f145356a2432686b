/*
 * Shared parts for windows that capture an employee's vacations: they build and lay out the
 * widgets, tie the record bar to the window, and store, delete, audit and report the imported
 * vacations. The calling window owns the grid, the list of vacations and the variable holding the
 * row being edited, and passes callbacks for loading, storing and reloading. Grid rows count from
 * 1 and follow the list's order, so row n is vacs[n - 1], and a row past the list's end is a new
 * one. The row editors live in a frame handed to the grid; focus reaching one of two thin stops at
 * its ends commits or cancels the row.
 */
#include "attendance/VentanaVacaciones.h"

#include "attendance/FotoEmpleado.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/CeldaImport.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/cAuditoria.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Fuente.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace CV = CapturaVacaciones;

namespace kv::attendance {

namespace {
// A day column wide enough for "30" in bold, never narrower than the 290 twips it was drawn with.
int anchoDiaCalendario(const QTableWidget* fg1)
{
    // llenaCalendarioVacaciones draws Sundays in bold, so measuring with the plain font could
    // leave their column too narrow.
    QFont negrita = fg1->font();
    negrita.setBold(true);
    return std::max(ui::px(290), QFontMetrics(negrita).horizontalAdvance(QStringLiteral("30")) + 10);
}
} // namespace

// The returned struct holds plain pointers and can be copied freely, as the button's lambda does.
// The grid, the weekday line and the button are children of Frame1, so they live as long as that
// frame.
CalendarioVacaciones creaCalendarioVacaciones(QWidget* padre)
{
    CalendarioVacaciones c;
    c.Frame1 = new nFrame(padre);
    c.Frame1->setObjectName(QStringLiteral("Frame1"));
    c.Frame1->setCaptionStyle(frCaptionLine);
    auto* dias = new nLabel(c.Frame1);
    dias->setObjectName(QStringLiteral("lblDiasSemana"));
    dias->setCaption(QStringLiteral("D    L    M    M    J    V    S"));
    c.fg1 = new QTableWidget(6, 7, c.Frame1);
    c.fg1->setObjectName(QStringLiteral("fg1"));
    c.fg1->horizontalHeader()->hide();
    c.fg1->verticalHeader()->hide();
    c.fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.fg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.fg1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.fg1->verticalHeader()->setDefaultSectionSize(ui::px(270));
    const int ancho = anchoDiaCalendario(c.fg1);
    for (int col = 0; col < 7; ++col) c.fg1->setColumnWidth(col, ancho);
    // each weekday letter and its blanks span one day column
    QFont letras = dias->font();
    // A letter and its four blanks are five characters, so the width missing to fill a column is
    // shared among five. With a column of 30 pixels and a group of 20, each character gets 2 more.
    // A group wider than the column gives a negative spacing and draws the letters together.
    const int grupo = QFontMetrics(letras).horizontalAdvance(QStringLiteral("D    "));
    letras.setLetterSpacing(QFont::AbsoluteSpacing, (ancho - grupo) / 5.0);
    dias->setFont(letras);
    // Both scroll bars are off, so the grid must measure exactly seven columns by six rows plus
    // its border on both sides; a smaller size would hide days with no bar to reach them.
    c.fg1->setFixedSize(7 * ancho + 2 * c.fg1->frameWidth(), 6 * ui::px(270) + 2 * c.fg1->frameWidth());
    c.Command1 = new nButton(c.Frame1);
    c.Command1->setObjectName(QStringLiteral("Command1"));
    c.Command1->setCaption(QStringLiteral("Calendario"));
    c.Command1->setMinimumSize(110, 28);
    auto* l = new QVBoxLayout(c.Frame1);
    // the month sits above its line; the days start below it
    l->setContentsMargins(8, QFontMetrics(c.Frame1->CaptionFont()).height() + 14, 8, 8);
    l->addWidget(dias);
    l->addWidget(c.fg1);
    l->addWidget(c.Command1, 0, Qt::AlignHCenter);
    l->addStretch();
    // The month is read from the grid's "mes" property at each click, so the button refills the
    // month last shown, not the one present when it was connected. The grid is the context object,
    // which ends the connection when the grid is destroyed.
    QObject::connect(c.Command1, &nButton::Click, c.fg1, [c] { llenaCalendarioVacaciones(c, c.fg1->property("mes").toDate()); });
    // shown filled from the start, on the current month, not as an empty grid
    llenaCalendarioVacaciones(c, QDate::currentDate());
    return c;
}

// Takes any day of the month to show and falls back to the current month when the date is invalid.
// The first of the month is kept in the "mes" property, which is where the Calendario button finds
// it again.
void llenaCalendarioVacaciones(const CalendarioVacaciones& c, const QDate& dia)
{
    const QDate mes = dia.isValid() ? dia : QDate::currentDate();
    const QDate primero(mes.year(), mes.month(), 1);
    QTableWidget* fg1 = c.fg1;
    fg1->setProperty("mes", primero);
    c.Frame1->setCaption(RutinasAsistencia::Mes2Str(primero.month()) + QLatin1Char(' ') + QString::number(primero.year()));
    fg1->clearContents();
    fg1->setRowCount(6);
    fg1->setColumnCount(7);
    for (int col = 0; col < 7; ++col) fg1->setColumnWidth(col, anchoDiaCalendario(fg1));
    // Sunday first, as the weekday line reads; six weeks hold any month
    const int inicio = primero.dayOfWeek() % 7;
    for (int d = 1; d <= primero.daysInMonth(); ++d) {
        // Qt numbers weekdays from Monday 1 to Sunday 7, and the remainder by 7 turns Sunday into
        // column 0. December 2026 starts on a Tuesday, so inicio is 2 and day 16 falls in cell 17:
        // row 2, column 3, under Wednesday. The largest cell possible is 6 + 30 = 36, still in the
        // sixth row.
        const int celda = inicio + d - 1;
        auto* it = new QTableWidgetItem(QString::number(d));
        it->setTextAlignment(Qt::AlignCenter);
        if (celda % 7 == 0) {
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
        // The table takes ownership of the item, and clearContents deletes it on the next fill.
        fg1->setItem(celda / 7, celda % 7, it);
    }
}

nText* creaClaveEmpleado(ui::Constructor& b, QWidget* padre)
{
    nText* t = b.texto(padre, {"ntxtEmpCve", nText::GetId, "Clave empleado:", 1300, 0, 0, 2600, 0, "NTRAB"});
    t->setCatalogo(QStringLiteral("EMPLEADOS"));
    return t;
}

// Only creates the widgets; ponCabezaVacaciones places them and muestraCabeza fills them. The two
// dates are disabled because they show the employee's record and are not captured here.
CabezaVacaciones creaCabezaVacaciones(ui::Constructor& b, QWidget* padre)
{
    CabezaVacaciones c;
    c.sFoto = new QLabel(padre);
    c.sFoto->setObjectName(QStringLiteral("sFoto"));
    c.sFoto->setFixedSize(ui::px(1100), ui::px(1300));
    c.sFoto->setScaledContents(true);
    c.nLabel3 = b.etiqueta(padre, {"nLabel3", ""});
    c.lbVigente = b.etiqueta(padre, {"lbVigente", "BAJA"});
    c.lblCtos = b.etiqueta(padre, {"lblCtos", "CCtos.: "});
    c.lblDepto = b.etiqueta(padre, {"lblDepto", "Depto.: "});
    c.ntxtFA = b.texto(padre, {"ntxtFA", nText::fecha, "Ingresó en:", 1000, 0, 0, 2300});
    c.ntxtFB = b.texto(padre, {"ntxtFB", nText::fecha, "Baja en:", 1000, 0, 0, 2300});
    c.ntxtFA->setEnabledProperty(false);
    c.ntxtFB->setEnabledProperty(false);
    return c;
}

// Places the photo and the centre and department labels by itself. The name, the BAJA label and
// the two dates are placed only if the caller lists them in primera, fechas or lineas; one left
// out stays outside the layout.
void ponCabezaVacaciones(QVBoxLayout* lay, const CabezaVacaciones& c, std::initializer_list<QWidget*> primera,
                         std::initializer_list<QWidget*> fechas, std::initializer_list<nLabel*> lineas)
{
    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(c.sFoto, 0, Qt::AlignTop);
    auto* datos = new QVBoxLayout;
    auto* f1 = new QHBoxLayout;
    // The name takes the width left over in the row, while the other widgets keep their own.
    for (QWidget* w : primera) f1->addWidget(w, w == c.nLabel3 ? 1 : 0);
    datos->addLayout(f1);
    auto* f2 = new QHBoxLayout;
    f2->addWidget(c.lblCtos, 1);
    f2->addWidget(c.lblDepto, 1);
    datos->addLayout(f2);
    auto* f3 = new QHBoxLayout;
    for (QWidget* w : fechas) f3->addWidget(w);
    f3->addStretch();
    datos->addLayout(f3);
    for (nLabel* l : lineas) datos->addWidget(l);
    cabeza->addLayout(datos, 1);
    lay->addLayout(cabeza);
}

// When ok is false the dates are blanked and BAJA is hidden, but the name label still shows
// e.nombre, so the caller decides what text stands there.
void muestraEmpleado(const CV::Empleado& e, bool ok, nLabel* nombre, nLabel* baja, nText* fa, nText* fb)
{
    nombre->setCaption(e.nombre);
    baja->setVisible(ok && !e.vigente);
    fa->setText(ok ? QVariant(e.alta) : QVariant());
    // A zero date means there is no leaving date; it is shown as an empty field.
    fb->setText(ok && !Sql::isZeroDate(e.baja) ? QVariant(e.baja) : QVariant());
}

// The centre and department numbers are shown even when no name is found for them. Without a valid
// employee the names are not looked up and the photo is asked for employee 0.
void muestraCabeza(const CabezaVacaciones& c, const CV::Empleado& e, bool ok, const QString& rutaFotos)
{
    muestraEmpleado(e, ok, c.nLabel3, c.lbVigente, c.ntxtFA, c.ntxtFB);
    // the names when the catalogue holds them, as the other capture windows show them
    const QString centro = ok ? nombreCentro(long(e.ccto), 0) : QString();
    const QString depto = ok ? nombreCentro(long(e.ccto), long(e.depto)) : QString();
    c.lblCtos->setCaption(QStringLiteral("CCtos.: ") + RutinasAsistencia::PadCero(e.ccto, 3) + (centro.isEmpty() ? QString() : QLatin1Char(' ') + centro));
    c.lblDepto->setCaption(QStringLiteral("Depto.: ") + RutinasAsistencia::PadCero(e.depto, 3) + (depto.isEmpty() ? QString() : QLatin1Char(' ') + depto));
    presentaFoto(c.sFoto, ok ? e.ntrab : 0, rutaFotos);
}

// Moves the record bar to the employee the window is showing. While the flag is up, the Leer
// handler set in conectaBarraVacaciones ignores the bar's reading; otherwise the move could load
// the same employee again. Both functions must therefore receive the same variable.
void sigueEmpleado(nBarra* barra, long emp, bool& sincronizando)
{
    if (barra->Registro() == emp) return;
    sincronizando = true;
    barra->setRegistro(qint32(emp));
    sincronizando = false;
}

// The flag is captured by reference and read at each Leer, so it must live as long as the window's
// connections; a local variable of the caller would not do. The callbacks are copied into the
// handlers.
void conectaBarraVacaciones(QWidget* ventana, nBarra* barra, nGrid* g, nText* clave, const bool& sincronizando,
                            std::function<void(long)> cargar, std::function<bool()> commit)
{
    QObject::connect(barra, &nBarra::Leer, ventana, [&sincronizando, cargar](nRecordset& rs, int&) {
        if (sincronizando || rs.eof()) return;
        cargar(long(rs.toLong(QStringLiteral("NTRAB"))));
    });
    // The bar is left with no statement of its own, because the row is stored through commit. A
    // row that fails to commit cancels the bar's operation; with no row in edit there is nothing
    // to store and the operation goes on.
    QObject::connect(barra, &nBarra::Grabar, ventana, [g, commit](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        if (g->isRowEdit() && !commit()) cancel = true;
    });
    // Deleting from the bar would concern the employee, not a vacation, so it is refused here as
    // well as disabled below.
    QObject::connect(barra, &nBarra::Baja, ventana, [](bool& cancel) { cancel = true; });
    QObject::connect(barra, &nBarra::Alta, ventana, [clave](qint32&) { clave->setFocus(); });
    QObject::connect(barra, &nBarra::Otro, ventana, [clave] { clave->setFocus(); });
    QObject::connect(barra, &nBarra::Imprimir, ventana, &reporteVacaciones);
    barra->setEnableBaja(false);
}

void reporteVacaciones()
{
    mEngine::OpenProgram(QStringLiteral("REP_VACACIONES"), mEngine::Valores{}, QStringLiteral("Verificador de vacaciones"));
}

// Blank or non-numeric text converts to 0, which stands for no remembered employee;
// recuerdaEmpleadoVacaciones stores an empty text in that case.
long ultimoEmpleadoVacaciones()
{
    return long(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPVAC")).trimmed().toLongLong());
}

void recuerdaEmpleadoVacaciones(long emp)
{
    if (kv::hasCompanyConnection())
        RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), emp > 0 ? QString::number(emp) : QString());
}

// The dates handed to the settings are those of the current period of the employee's payroll type,
// or of the payroll in process when there is no employee. If no period is found, both go as zero
// dates rather than as invalid ones.
CV::Ajustes ajustesVacaciones(const CV::Empleado& e, bool ok)
{
    QDate ini, fin;
    // The thousands of the payroll number give its type: 2015 / 1000 is 2.
    const int tipo = ok ? e.nnomi / 1000 : RutinasAsistencia::NOMINAPROCESO_ACTUAL();
    tCatPeriodos p;
    if (tipo > 0 && p.Buscar(tipo, Usuario().NOMINA_IPNO(tipo))) {
        ini = p.IPFECI();
        fin = p.IPFECF();
    }
    return CV::Ajustes::deEmpresa(ini.isValid() ? ini : Sql::zeroDate(), fin.isValid() ? fin : Sql::zeroDate());
}

// The caller's array must have room for cuantos pointers. The frame owns the editors and starts
// hidden; its object name matters, since cierraEditoresRenglon gives it to the grid to find the
// frame.
nFrame* creaEditoresRenglon(QWidget* padre, nText** editores, int cuantos)
{
    auto* marco = new nFrame(padre);
    marco->setObjectName(QStringLiteral("nFrame2"));
    marco->setCaptionStyle(frCaptionNone);
    marco->hide();
    for (int i = 0; i < cuantos; ++i) {
        editores[i] = new nText(marco);
        editores[i]->setObjectName(QStringLiteral("nText2_%1").arg(i));
        editores[i]->setProperty("Index", i);
        editores[i]->setBorderStyle(nText::BorderNone);
    }
    return marco;
}

// Call this last, once the other editors exist and stand in their columns: the tab order is taken
// from their positions at this moment, and an editor added or moved later is not reordered. x is
// where the last column ends, and the commit stop goes there.
void cierraEditoresRenglon(QWidget* ventana, nGrid* g, nFrame* marco, nText* cancela, nText* commit, int x,
                           std::function<void()> alCommit, std::function<void()> alCancelar)
{
    // The stops are one pixel wide so that they are barely seen, yet they must be shown, because a
    // hidden widget cannot take the focus.
    cancela->setGeometry(0, 0, 1, 18);
    commit->setGeometry(x, 0, 1, 18);
    cancela->show();
    commit->show();
    marco->setGeometry(0, 0, x + 2, 18);
    // Tab walks the editors as their columns stand, left to right, and reaches the commit stop
    // only after the last of them: the order they were made in would store the row before the
    // editors placed after the stop (the marker, the comment).
    QList<nText*> editores;
    for (nText* t : marco->findChildren<nText*>(Qt::FindDirectChildrenOnly))
        if (t != cancela && t != commit) editores << t;
    // A stable sort keeps editors with the same x in the order they were found.
    std::stable_sort(editores.begin(), editores.end(), [](const nText* a, const nText* b) { return a->x() < b->x(); });
    QWidget* antes = cancela;
    for (nText* t : std::as_const(editores)) {
        QWidget::setTabOrder(antes, t);
        antes = t;
    }
    QWidget::setTabOrder(antes, commit);
    g->setFrame(marco->objectName());
    g->setFrameMoveable(true);
    // The signal covers the whole application, so the handler acts only while this grid has a row
    // in edit and the focus lands on one of its own stops. A null target, as when the application
    // loses the focus, neither stores nor drops the row.
    QObject::connect(qApp, &QApplication::focusChanged, ventana,
                     [g, cancela, commit, alCommit = std::move(alCommit), alCancelar = std::move(alCancelar)](QWidget*, QWidget* now) {
                         if (!now || !g->isRowEdit()) return;
                         if (now == commit) alCommit();
                         else if (now == cancela) alCancelar();
                     });
}

// estirar is weighed against the history's stretch of 1: with 2, the grid and calendar get two
// thirds of the height shared out and the history one third.
void ponRejillasVacaciones(QVBoxLayout* lay, nGrid* g, const CalendarioVacaciones& calendario, int estirar, nLabel* usuarioMod,
                           nGrid* historia)
{
    auto* rejillas = new QHBoxLayout;
    rejillas->addWidget(g, 1);
    rejillas->addSpacing(ui::px(200));
    rejillas->addWidget(calendario.Frame1, 0, Qt::AlignTop);
    lay->addLayout(rejillas, estirar);
    usuarioMod->setBackColor(usuarioMod->palette().color(QPalette::Window)); // a line of text on the window, not a blank box
    lay->addWidget(usuarioMod);
    lay->addWidget(historia, 1);
}

// The second button, Cancel, is the default, so a stray Enter deletes nothing.
bool confirmaBorrado(nGrid* g)
{
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2,
                   QStringLiteral("Borrar")) == kv::vbOK)
        return true;
    g->setFocus();
    return false;
}

// Setting fila to 0 tells the window that no row is being edited; grabaRenglon does the same after
// storing.
void cancelaRenglon(nGrid* g, long& fila)
{
    g->CancelEdit(true);
    fila = 0;
    g->setFocus();
}

// Returns true only when graba stored the row. On failure the row stays in edit and fila keeps its
// value, so what was typed can be corrected.
bool grabaRenglon(nGrid* g, long& fila, const QList<CV::Vacacion>& vacs, const GrabaVacacion& graba, nText* focoNueva,
                  nText* focoGuardada, const std::function<void()>& recarga)
{
    // With fila at 0 the grid's current row is used. In a list of three vacations, row 2 is a
    // stored one and row 4 is new, for which graba receives a null pointer instead of the previous
    // values.
    const long row = fila > 0 ? fila : g->Row();
    const bool existe = row >= 1 && row <= vacs.size();
    // A copy, so the previous values stay whole while graba works, even if the list changes
    // meanwhile.
    const CV::Vacacion anterior = existe ? vacs[row - 1] : CV::Vacacion();
    QString error;
    if (!graba(existe ? &anterior : nullptr, error)) {
        if (!error.isEmpty()) kv::MsgBox(error, kv::vbExclamation);
        (existe ? focoGuardada : focoNueva)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The edit is closed and fila cleared before recarga runs, so the reload does not refill the
    // grid beneath a row still in edit.
    g->RowEditEnd(true);
    fila = 0;
    recarga();
    g->setFocus();
    return true;
}

// Finds the vacation again by its date, because a reload can change its row number. The first
// match wins; with no match the selection stays as it was and mostrar is not called.
void seleccionaVacacion(nGrid* g, const QList<CV::Vacacion>& vacs, const QDate& fecha, const std::function<void(long)>& mostrar)
{
    for (int i = 0; i < vacs.size(); ++i) {
        if (vacs[i].fecha != fecha) continue;
        g->setRow(i + 1);
        mostrar(i + 1);
        return;
    }
}

// Gives the date that seleccionaVacacion can look for after a reload. On a row past the end of the
// list, such as a new one, it is a null date.
QDate vacacionSeleccionada(nGrid* g, const QList<CV::Vacacion>& vacs)
{
    const long fila = g->Row();
    return fila >= 1 && fila <= vacs.size() ? vacs[fila - 1].fecha : QDate();
}

// The list loses its entry only after borra succeeds. The grid's lines are not touched here, so
// the caller must refresh them before using row numbers again: the vacations below have moved up
// one place.
bool borraRenglon(nGrid* g, long fila, QList<CV::Vacacion>& vacs, const BorraVacacion& borra, const QString& titulo)
{
    if (fila < 1 || fila > vacs.size()) return false;
    if (!confirmaBorrado(g)) return false;
    QString error;
    if (!borra(vacs[fila - 1], error)) {
        if (!error.isEmpty()) kv::MsgBox(error, kv::vbExclamation, titulo);
        return false;
    }
    vacs.removeAt(fila - 1);
    return true;
}

QString fechaVacacion(const QDate& d)
{
    return !d.isValid() || Sql::isZeroDate(d) ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

nGrid* creaHistoriaVacaciones(ui::Constructor& b, QWidget* padre)
{
    // The first column holds a weekday, a date and a time ("Mi 16-Dic-26 01:28:41") whole.
    nGrid* g = b.rejilla(padre, QStringLiteral("nGrid3"), 0, 0, 0, 0,
                         {{QStringLiteral("Fecha modificación"), 150}, {QStringLiteral("Tipo mov"), 80}, {QStringLiteral("Valor"), 100},
                          {QStringLiteral("Usuario"), 120}});
    g->setAllowEdit(false);
    g->setAllowInsert(false);
    g->setAllowDelete(false);
    g->setRows(0);
    return g;
}

// An unknown code gives an empty text, and llenaHistoriaVacaciones still lists that movement with
// its type blank. Codes 46 to 48 carry the names the company has set for its extra vacation
// concepts.
QString textoMovimientoVacacion(int tipo)
{
    const tConfigEmpresa& c = ConfigEmpresa();
    switch (tipo) {
    case 41: return QStringLiteral("Fecha Ini");
    case 42: return QStringLiteral("Fecha Fin");
    case 43: return QStringLiteral("Fecha Pago");
    case 44: return QStringLiteral("Días");
    case 45: return QStringLiteral("Días 7mo");
    case 46: return QStringLiteral("Vac1-") + c.VAC1_NOM;
    case 47: return QStringLiteral("Vac2-") + c.VAC2_NOM;
    case 48: return QStringLiteral("Vac3-") + c.VAC3_NOM;
    case 49: return QStringLiteral("Captura-Alta");
    case 92: return QStringLiteral("Borrado");
    default: return QString();
    }
}

// A line with no recorded user is left untouched. The mark "M" needs at least two audit movements,
// so a vacation with a single one shows its user and date but no mark.
void marcaModificacion(nGrid* g, long fila, const ColumnasAuditoria& cols, cAuditoria& aud, long emp, const CV::Vacacion& v)
{
    if (v.usuario <= 0) return;
    int n = 0;
    for (nRecordset rs = aud.Buscar(emp, v.fecha, QDate(), 3); rs.ok() && !rs.eof(); rs.moveNext()) ++n;
    if (n > 1) g->setTextMatrix(fila, cols.marca, QStringLiteral("M"));
    g->setTextMatrix(fila, cols.usuario, Usuario().USER_NAME(v.usuario));
    g->setTextMatrix(fila, cols.fechaMod, v.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

// The caption is built from the grid cells that marcaModificacion fills, so that must have run
// before for the line. A row outside the list ends with an empty history.
void llenaHistoriaVacaciones(nGrid* historia, nLabel* usuarioMod, nGrid* g, long fila, const ColumnasAuditoria& cols, long emp,
                             const QList<CV::Vacacion>& vacs)
{
    historia->setRows(0);
    const QString usuario = g->TextMatrix(fila, cols.usuario).toString();
    usuarioMod->setCaption(usuario.trimmed().isEmpty() ? QString()
                                                       : QStringLiteral("Usuario: ") + usuario + QStringLiteral(" Modificado: ") +
                                                             g->TextMatrix(fila, cols.fechaMod).toString());
    if (fila < 1 || fila > vacs.size()) return;
    cAuditoria aud;
    long n = 0;
    for (nRecordset rs = aud.Buscar(emp, vacs[fila - 1].fecha, QDate(), 3); rs.ok() && !rs.eof(); rs.moveNext()) {
        // Skipped before the counter moves, so it leaves no blank line in the history.
        if (rs.toLong(QStringLiteral("Aud_Hora")) == 99) continue;
        const int tipo = int(rs.toLong(QStringLiteral("Aud_TipoMov")));
        // Also writes to the main grid: the line gets its "Alta" mark when its history is loaded,
        // not when the grid is filled.
        if (tipo == 49) g->setTextMatrix(fila, cols.alta, QStringLiteral("Alta"));
        historia->setRows(++n);
        const QDateTime f = rs.toDateTime(QStringLiteral("Aud_Fecha"));
        historia->setTextMatrix(n, 1, RutinasAsistencia::Date2Str(f.date(), 14) + QLatin1Char(' ') +
                                          f.time().toString(QStringLiteral("HH:mm:ss")));
        historia->setTextMatrix(n, 2, textoMovimientoVacacion(tipo));
        historia->setTextMatrix(n, 3, rs.text(QStringLiteral("Aud_Valor")));
        historia->setTextMatrix(n, 4, rs.text(QStringLiteral("Nombre")));
    }
}

// The file box and the button come back through the reference parameters. The panel starts hidden,
// and the caller connects the button and shows the panel.
nFrame* creaPanelImportar(ui::Constructor& b, QWidget* padre, const char* nombre, const char* caption, const char* nombreArchivo,
                          nText*& archivo, const char* nombreBoton, nButton*& boton)
{
    nFrame* f = b.marco(padre, {nombre, caption, 0, 0, 0, 0, frCaptionLine});
    archivo = b.texto(f, {nombreArchivo, nText::ArchivoLeer, "Archivo", 900});
    archivo->setDialogFilter(QStringLiteral("Archivo de excel *.xlsx |*.xlsx|"));
    archivo->setModificarBarra(false); // the book's name is no edit of the employee's vacations
    boton = b.boton(f, {nombreBoton, "Importar"});
    boton->setMinimumSize(110, 28);
    auto* l = new QHBoxLayout(f);
    l->setContentsMargins(8, 26, 8, 8);
    l->addWidget(archivo, 1);
    l->addWidget(boton);
    f->hide();
    return f;
}

// An empty result means do not import, either because no file was given or because the question
// was not answered with Yes; No is the default button. The file's existence is not checked here.
QString archivoAImportar(nText* archivo, const QString& pregunta)
{
    const QString ruta = archivo->Text().toString().trimmed();
    if (ruta.isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe indicar el archivo a importar"), kv::vbInformation);
        return QString();
    }
    if (kv::MsgBox(pregunta, kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) != kv::vbYes) return QString();
    return ruta;
}

// The duplicates are printed first, one per line, and the panel is hidden before the closing
// message appears.
void informaImportacion(const CV::Importacion& r, nFrame* panel)
{
    if (!r.duplicados.isEmpty()) {
        sPrinter& p = kv::printer();
        p.IniciaReporte();
        for (const QString& d : r.duplicados) {
            p.Imprime(d);
            p.SaltoLinea();
        }
        p.TerminaReporte();
    }
    panel->hide();
    cierreImportacion(r.importados, r.avisos, r.error, r.filas);
}

// An error with nothing imported shows only the refusal. An error after 5 imported records still
// reports the 5 and their rows, then the rows left out, then the error. With no error, a count of
// 0 is reported like any other.
void cierreImportacion(int importados, const QStringList& noImportados, const QString& error, const QList<int>& filas)
{
    if (!error.isEmpty() && importados == 0) {
        // A refused book stored nothing: what to correct, in one box.
        kv::MsgBox(QStringLiteral("No se importó ningún registro.\n\n") + error, kv::vbExclamation);
        return;
    }
    // What the sheet imported and what it did not, told once; what stopped the import last.
    QString fin = QStringLiteral("Proceso terminado, se importaron ") + QString::number(importados) + QStringLiteral(" registros.");
    if (!filas.isEmpty())
        fin += QStringLiteral("\n\n") + (filas.size() == 1 ? QStringLiteral("Se importó el renglón ") : QStringLiteral("Se importaron los renglones ")) +
               kv::CeldaImport::renglones(filas) + QLatin1Char('.');
    if (!noImportados.isEmpty()) fin += QStringLiteral("\n\n") + kv::CeldaImport::resumen(noImportados);
    if (!error.isEmpty()) fin += QStringLiteral("\n\n") + error;
    // The information icon is kept for an import with no rows left out and no error.
    kv::MsgBox(fin, noImportados.isEmpty() && error.isEmpty() ? kv::vbInformation : kv::vbExclamation);
}

} // namespace kv::attendance
