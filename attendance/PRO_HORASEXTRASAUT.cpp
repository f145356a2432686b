/*
 * Shows one date's employees with their generated and authorised overtime, or their worked rest
 * days, and lets the user authorise, adjust, add or delete them. One class serves three variants,
 * which decide the columns, the buttons and the guards. refill loads a date into the grid and
 * records it in m_fecha; a row is edited in a frame laid over it and copied back by
 * terminarRenglon, which sets change flags on the cells. Grabar collects the flagged rows, saves
 * them under m_fecha and reloads. The date box may already show a date other than the loaded one,
 * so fechaCaja and m_fecha are not interchangeable.
 */
#include "attendance/PRO_HORASEXTRASAUT.h"

#include "attendance/PRO_CAPMASIVA.h"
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
#include "core/SqlEjecuta.h"
#include "core/tCacheAgrupadores.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/CamposVentana.h"
#include "core/ui/Constructor.h"
#include "personnel/NOM_EMPLAGRUPAR.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>

namespace {

// %1 takes the grid row where the employee already stands, counted from 1.
const QString kDuplicado = QStringLiteral("El empleado ya fue capturado en el renglón %1. Por favor verifique la  información.");
const QString kSinDerecho7 = QStringLiteral("No tiene permitido agregar más horas de las generadas.");

} // namespace

// The variant constructor runs first and creates the controls, so this body can use the rounding
// panel, nLabel2, nButton2 and mButton5. Of the two constructors only this one fills the grid,
// with today's date.
PRO_HORASEXTRASAUT::PRO_HORASEXTRASAUT(QWidget* parent) : PRO_HORASEXTRASAUT(Variante::HorasExtras, parent)
{
    m_redondeo = RedondeoHE::leer();
    redondeo.muestra(m_redondeo);
    m_redondeaAlAutorizar = ConfigEmpresa().HE_REDONDEA != 0;
    nLabel2->setVisible(Usuario().Permiso(1));
    nButton2->setVisible(!m_redondeaAlAutorizar);
    mButton5->setVisible(Usuario().Permiso(7));
    refill(QDate::currentDate());
}

// Builds the window for the given variant but loads no rows: afterwards the date box shows today
// while the grid still has its single empty row.
PRO_HORASEXTRASAUT::PRO_HORASEXTRASAUT(Variante v, QWidget* parent) : QWidget(parent), m_variante(v)
{
    construir();
    m_guardas = v == Variante::Descansos ? HorasExtrasFecha::Guardas::sesion(3, 4)
              : v == Variante::Simple    ? HorasExtrasFecha::Guardas::sesion(4, 5)
                                         : HorasExtrasFecha::Guardas::sesion(5, 6);
    if (v == Variante::Simple) m_guardas.edicion = 0; // the simple grid has no edition exceptions
    lblUsuario->setCaption(Usuario().NOMBRE);
    ntxtFecha->setText(QDate::currentDate());
    ntext1[1]->setFiltroUsuario(Usuario().PermisosSupevisores());
}

namespace {
const int kAnchoRejilla = 11200; // twips
// Left edge of the tools, 130 twips past the grid: 120 + 11200 + 130 = 11450.
const int kXHerramientas = 120 + kAnchoRejilla + 130;
} // namespace

// Creates the controls the variant uses and then connects the events. Where a variant may lack a
// control, the connections test its pointer first; a new control made for one variant only needs
// the same test.
void PRO_HORASEXTRASAUT::construir()
{
    const bool he = m_variante == Variante::HorasExtras;
    const bool simple = m_variante == Variante::Simple;
    setObjectName(he ? QStringLiteral("PRO_HORASEXTRASAUT") : QString());
    setWindowTitle(QStringLiteral("Autorización de horas extras"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->setManual(true);
    nBarra1->move(ui::px(120), ui::px(120));
    nLabel1 = b.etiqueta(this, {"nLabel1", "Usuario:", 2700, 6400, 800});
    lblUsuario = b.etiqueta(this, {"lblUsuario", "", 3550, 6400, 3300});
    ntxtFecha = b.texto(this, {"ntxtFecha", nText::fecha, "Fecha:", 700, 120, 800, 2300});
    const int ySel = 800;
    if (!simple) {
        nText2 = b.texto(this, {"nText2", nText::Seleccion, "Ccto.", 600, 2600, ySel, 2000});
        nText3 = b.texto(this, {"nText3", nText::Seleccion, "Depto.", 700, 4750, ySel, 2100});
        if (he) nText6 = b.texto(this, {"nText6", nText::Seleccion, "Nómina", 800, 7000, ySel, 2200});
        nText5 = b.texto(this, {"nText5", nText::Alfabetico, "Agrupador", 1000, 120, 1200, 7000, 250});
        // Display only: FillAgrupadores writes the chosen groups here, and the choice itself is
        // made through nButton4.
        nText5->setEnabledProperty(false);
        nButton4 = b.boton(this, {"nButton4", "Cambiar", 7250, 1180, 1100, 330});
    }
    const int yGrid = simple ? 1300 : 1650;
    // wide enough for every visible column and the scroll bar; the frame of tools stands to its right
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, yGrid, kAnchoRejilla, 4600);
    if (simple) {
        nGrid1->setCols(6);
        const char* t[] = {"Empleado", "Nombre", "Horas", "Usuario", "Motivo", ""};
        const int w[] = {75, 240, 60, 110, 180, 0};
        for (int c = 1; c <= 6; ++c) {
            nGrid1->setColHeader(c, QString::fromUtf8(t[c - 1]));
            nGrid1->setColWidth(c, w[c - 1]);
        }
        // The hidden column keeps the key of the reason, which is what gets saved; the column
        // before it shows the reason's text.
        nGrid1->setColVisible(6, false);
    } else {
        nGrid1->setCols(9);
        const bool desc = m_variante == Variante::Descansos;
        // Both variants keep the same nine positions, so the Col constants hold for either. For
        // rest days the fourth column shows the incidence and the eighth the authorisation date.
        const char* t[] = {"Empleado", "Nombre", "Turno", desc ? "Incidencia" : "HExtras", "Aut.", "Horas", "Usuario",
                           desc ? "Fecha de autorización" : "Motivo", "Motivo"};
        const int w[] = {70, 210, 50, desc ? 95 : 60, 40, 50, 90, desc ? 130 : 150, 0};
        for (int c = 1; c <= 9; ++c) {
            nGrid1->setColHeader(c, QString::fromUtf8(t[c - 1]));
            nGrid1->setColWidth(c, w[c - 1]);
        }
        nGrid1->setColEditType(ColAut, ColCheckBox);
        nGrid1->setColVisible(ColMotivoClave, false);
        if (desc) nGrid1->setColVisible(ColHoras, false);
    }
    // Rows are addressed by number between events, as m_fila does for the edited row and the
    // duplicate message does for the user, so their order has to stay put.
    nGrid1->setAllowSort(false);
    nGrid1->setRows(1);

    const char* marco2 = m_variante == Variante::Descansos ? "Descansos laborados autorizados" : "Horas extras autorizadas :";
    nFrame2 = b.marco(this, {"nFrame2", marco2, kXHerramientas, yGrid, 4400, simple ? 600 : 1400, frCaptionLine});
    if (!simple) {
        nButton1 = b.boton(nFrame2, {"nButton1", "Todos", 150, 400, 1900, 360});
        if (he) nButton2 = b.boton(nFrame2, {"nButton2", "Redondear", 150, 850, 1900, 360});
    }
    if (he) {
        pb1 = new QProgressBar(this);
        pb1->setObjectName(QStringLiteral("pb1"));
        pb1->setGeometry(ui::px(kXHerramientas), ui::px(yGrid + 1500), ui::px(2300), ui::px(255));
        pb1->hide();
        nLabel2 = b.etiqueta(this, {"nLabel2", "Configurar redondeo..", 120, 6400, 2400});
        nLabel2->setCursor(Qt::PointingHandCursor);
    }
    if (he || simple) mButton5 = b.boton(this, {"mButton5", "Generar horas extras", kXHerramientas, 6300, 2300, 360});

    // Row editor over the edited row.
    nFrame1 = new nFrame(this);
    nFrame1->setObjectName(QStringLiteral("nFrame1"));
    nFrame1->setCaptionStyle(frCaptionNone);
    nFrame1->hide();
    // Boxes 1, 2 and 4 hold the employee, the hours and the reason. Boxes 0 and 3 hold no data:
    // they catch the focus when the user leaves the row backwards or forwards, and the
    // focusChanged handler below acts on that.
    for (int i = 0; i < 5; ++i) {
        ntext1[i] = new nText(nFrame1);
        ntext1[i]->setObjectName(QStringLiteral("ntext1_%1").arg(i));
        ntext1[i]->setProperty("Index", i);
        ntext1[i]->setBorderStyle(nText::BorderNone);
    }
    ntext1[1]->setEdit(nText::Catalogos);
    ntext1[1]->setCatalogo(QStringLiteral("EMPLEADOS"));
    ntext1[2]->setEdit(nText::numeros);
    ntext1[2]->setMaxLength(2.2); // two digits, two decimals, as the generated hours show
    ntext1[4]->setEdit(nText::Catalogos);
    ntext1[4]->setCatalogo(QStringLiteral("MOTIVOHEXTRA"));
    ntext1[4]->setCatRestriccion(QStringLiteral("HEACTIVO=1"));
    nCheck1 = new nCheck(nFrame1);
    nCheck1->setObjectName(QStringLiteral("nCheck1"));
    slblNombre = new nLabel(nFrame1);
    slblNombre->setObjectName(QStringLiteral("slblNombre"));
    slblTurno = new nLabel(nFrame1);
    slblTurno->setObjectName(QStringLiteral("slblTurno"));
    lblHExtra = new nLabel(nFrame1);
    lblHExtra->setObjectName(QStringLiteral("lblHExtra"));
    lblUser = new nLabel(nFrame1);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    {
        // Boxes over their columns.
        int x = 1;
        // Places one box and moves x on by the width of its column, so the calls must follow the
        // column order. With widths of 70, 210 and 50 the first three boxes start at 1, 71 and
        // 281. A hidden column adds nothing to x, and its box is kept one pixel wide.
        const auto pon = [&](QWidget* w, int col) {
            const int a = int(nGrid1->ColVisible(col) ? nGrid1->ColWidth(col) : 0);
            if (w) w->setGeometry(x, 0, std::max(a, 1), 18);
            x += a;
        };
        if (simple) {
            pon(ntext1[1], 1);
            pon(slblNombre, 2);
            pon(ntext1[2], 3);
            pon(lblUser, 4);
            pon(ntext1[4], 5);
            // These have no column in the simple grid, so they shrink into the corner instead of
            // covering other boxes.
            slblTurno->setGeometry(0, 0, 1, 1);
            lblHExtra->setGeometry(0, 0, 1, 1);
            nCheck1->setGeometry(0, 0, 1, 1);
            nCheck1->hide(); // no authorised tick in the simple grid
        } else {
            pon(ntext1[1], ColEmpleado);
            pon(slblNombre, ColNombre);
            pon(slblTurno, ColTurno);
            pon(lblHExtra, ColHExtras);
            pon(nCheck1, ColAut);
            pon(ntext1[2], ColHoras);
            // rest days store no hours: a box over a hidden column would take keys nobody sees or stores
            if (!nGrid1->ColVisible(ColHoras)) ntext1[2]->hide();
            pon(lblUser, ColUsuario);
            pon(ntext1[4], ColMotivo);
        }
        // One pixel wide but not hidden, because a hidden widget cannot take the focus and the
        // ends of the row would go unnoticed.
        ntext1[0]->setGeometry(0, 0, 1, 18);
        ntext1[3]->setGeometry(x, 0, 1, 18);
        nFrame1->setGeometry(0, 0, x + 2, 18);
        CamposVentana::ordenRenglon(nFrame1, ntext1[0], ntext1[3]);
    }
    // The grid is given its row editor by name, so this string must match the object name set on
    // nFrame1 above.
    nGrid1->setFrame(QStringLiteral("nFrame1"));
    nGrid1->setFrameMoveable(true);

    // Rounding panel.
    if (he) {
        redondeo.armar(b, this);
    }
    b.terminar();

    // ---- events ----
    connect(nBarra1, &nBarra::Siguiente, this, [this] { siguiente(); });
    connect(nBarra1, &nBarra::Anterior, this, [this] { anterior(); });
    connect(nBarra1, &nBarra::Primero, this, [this] { primero(); });
    connect(nBarra1, &nBarra::Ultimo, this, [this] { ultimo(); });
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) { alta(); });
    // Reloading is what undoes unsaved edits, as refill rewrites the rows and clears the changed
    // mark. Rest days reload the date in the box, the others the date last loaded.
    connect(nBarra1, &nBarra::Cancel, this, [this] { refill(m_variante == Variante::Descansos ? fechaCaja() : m_fecha); });
    // The bar works by hand and counts nothing itself: the status bar's count is the employees listed.
    connect(nBarra1, &nBarra::Records, this, [this](qint32& n) { n = qint32(filasConEmpleado()); });
    connect(nBarra1, &nBarra::Cambio, this, [this] { ntxtFecha->setFocus(Qt::OtherFocusReason); });
    connect(nBarra1, &nBarra::Otro, this, [this] { ntxtFecha->setFocus(Qt::OtherFocusReason); });
    // The bar is left without a statement to run, since Grabar does the saving; a false from it
    // cancels the bar's action.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& sql, int&, bool& cancel) {
        sql.clear();
        cancel = !Grabar();
    });
    // Deletes the whole date. The date guard comes before the question, so the user is not asked
    // about something that will be refused.
    connect(nBarra1, &nBarra::Baja, this, [this](bool& cancel) {
        if (m_guardas.pasadaAlBorrar(fechaCaja())) {
            kv::MsgBox(HorasExtrasFecha::kMsgPasada, kv::vbExclamation);
            cancel = true;
            return;
        }
        if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion, QStringLiteral("Borrar")) != kv::vbOK) {
            cancel = true;
            return;
        }
        baja();
    });
    connect(nBarra1, &nBarra::Imprimir, this, [this] { Reporte(); });
    connect(ntxtFecha, &nText::Validar, this, [this](QVariant& v, bool&) { validarFecha(v.toDate()); });
    // The refill is queued so that it runs after the validation has returned: refill writes into
    // these same boxes, and doing so inside their own Validar would change the text still being
    // validated. Boxes the variant lacks are null and skipped.
    for (nText* t : {nText2, nText3, nText6}) {
        if (!t) continue;
        connect(t, &nText::Validar, this, [this](QVariant&, bool&) { QMetaObject::invokeMethod(this, [this] { refill(fechaCaja()); }, Qt::QueuedConnection); });
    }
    if (nButton4)
        connect(nButton4, &nButton::Click, this, [this] {
            // cambio comes back true when the choice of groups was changed; otherwise the text and
            // the grid stay as they are.
            bool cambio = false;
            kv::personnel::NOM_EMPLAGRUPAR::Doit(m_grupos, cambio, this);
            if (!cambio) return;
            FillAgrupadores();
            refill(fechaCaja());
        });
    // Loads the row into the editor boxes and keeps its number in m_fila, which the validations,
    // the tick and terminarRenglon use later. The reason box takes the key from the hidden column,
    // not the text shown in the grid.
    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        m_fila = row;
        ntext1[1]->setText(nGrid1->TextMatrix(row, ColEmpleado));
        slblNombre->setCaption(nGrid1->TextMatrix(row, ColNombre).toString());
        if (m_variante == Variante::Simple) {
            ntext1[2]->setText(nGrid1->TextMatrix(row, 3));
            lblUser->setCaption(nGrid1->TextMatrix(row, 4).toString());
            ntext1[4]->setText(nGrid1->TextMatrix(row, 6));
        } else {
            slblTurno->setCaption(nGrid1->TextMatrix(row, ColTurno).toString());
            ntext1[2]->setText(nGrid1->TextMatrix(row, ColHoras));
            lblUser->setCaption(nGrid1->TextMatrix(row, ColUsuario).toString());
            ntext1[4]->setText(nGrid1->TextMatrix(row, ColMotivoClave));
            // For rest days this column holds an incidence rather than hours, so nothing is read
            // from it and the label stays blank.
            const double gen = m_variante == Variante::HorasExtras ? nGrid1->TextMatrix(row, ColHExtras).toDouble() : 0;
            lblHExtra->setCaption(gen > 0 ? QString::number(gen, 'f', 2) : QString());
            nCheck1->setValue(nGrid1->TextMatrix(row, ColAut).toBool());
            // Hours and reason can be typed only while the row is ticked as authorised.
            ntext1[2]->setEnabledProperty(nCheck1->Value());
            ntext1[4]->setEnabledProperty(nCheck1->Value());
        }
        // Filling the boxes is not a change by the user. The flags are cleared because
        // terminarRenglon copies them to the cells, and Grabar would otherwise save rows that were
        // only opened.
        for (int i = 1; i <= 4; ++i) ntext1[i]->setModificado(false);
    });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& row, bool& cancel) { cancel = !editarRenglon(row); });
    // Ticking proposes the generated hours and unticking puts 0: with 2.50 in the label the box
    // goes to 2.5 and back to 0. The cell is flagged here because terminarRenglon copies the
    // tick's value but not a flag for it. editarRenglon also raises this signal for a new row.
    connect(nCheck1, &nCheck::Click, this, [this] {
        ntext1[2]->setEnabledProperty(nCheck1->Value());
        ntext1[4]->setEnabledProperty(nCheck1->Value());
        ntext1[2]->setText(nCheck1->Value() ? RutinasAsistencia::dval(lblHExtra->Caption()) : 0.0);
        if (m_fila > 0) nGrid1->setCellModificado(m_fila, ColAut, true);
        marcar(true);
    });
    connect(ntext1[1], &nText::Validar, this, [this](QVariant& v, bool& cancel) { cancel = !validaEmpleado(m_fila, long(v.toLongLong())); });
    connect(ntext1[1], &nText::Descripcion, this, [this](QString& d) {
        if (d.isEmpty()) return;
        // The catalogue's description separates the parts of the name with slashes: A/B/C is shown
        // as A B C.
        slblNombre->setCaption(QString(d).replace(QLatin1Char('/'), QLatin1Char(' ')));
    });
    connect(ntext1[2], &nText::Validar, this, [this](QVariant& v, bool& cancel) { cancel = !validaHoras(m_fila, v.toDouble()); });
    // Row editing ends by where the focus lands. Box 3 accepts the row; box 0 cancels it, and so
    // does reaching the hours while the employee number is still 0. The signal comes from the
    // whole application, so it is ignored unless a row is being edited.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!nGrid1->isRowEdit()) return;
        if (now == ntext1[3]) {
            terminarRenglon();
        } else if (now == ntext1[0] || (now == ntext1[2] && ntext1[1]->Text().toLongLong() == 0)) {
            nGrid1->CancelEdit();
            nGrid1->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(nGrid1, &nGrid::DblClick, this, [this](long& row) {
        // An arrow key sets m_supresion, and the next double click is then swallowed once instead
        // of toggling the row. A plain click or the space bar clears it earlier.
        if (!m_supresion) alternar(row);
        m_supresion = false;
    });
    connect(nGrid1, &nGrid::Click, this, [this](long&) { m_supresion = false; });
    // The grid gives the classic key codes: 32 space, 38 and 40 the arrows, 107 and 109 the
    // numeric pad's plus and minus.
    connect(nGrid1, &nGrid::KeyDown, this, [this](int& key, int&) {
        if (m_variante == Variante::Simple) return;
        const long row = nGrid1->Row();
        if (key == 32) {
            m_supresion = false;
            alternar(row);
        } else if (key == 38 || key == 40) {
            m_supresion = true;
        } else if (key == 107) {
            // Plus authorises and moves down, so holding a run of rows needs one key. It stops at
            // the last employee, because the row after it has no number.
            autorizar(row, true);
            if (row < nGrid1->Rows() && empleadoDe(row + 1) > 0) nGrid1->setRow(row + 1);
        } else if (key == 109) {
            // Minus withdraws the authorisation and moves up, stopping at row 1.
            autorizar(row, false);
            if (row >= 2) nGrid1->setRow(row - 1);
        }
    });
    connect(nGrid1, &nGrid::Delete, this, [this](long& row, bool& cancel) {
        // The grid must not remove the row itself: borrarRenglon deletes the stored record and the
        // refill after it rebuilds the rows. For rest days the key does nothing.
        cancel = true;
        if (m_variante == Variante::Descansos) return;
        borrarRenglon(row);
        nGrid1->setFocus(Qt::OtherFocusReason);
    });
    if (nButton1) connect(nButton1, &nButton::Click, this, &PRO_HORASEXTRASAUT::Todos);
    // RedondeaRenglones takes the number of one row, or 0 from callers that act on the whole list.
    if (nButton2) connect(nButton2, &nButton::Click, this, [this] { RedondeaRenglones(0); });
    if (mButton5) connect(mButton5, &nButton::Click, this, &PRO_HORASEXTRASAUT::generarHorasExtras);
    if (nLabel2) connect(nLabel2, &nLabel::Click, this, [this] { redondeo.marco->setVisible(!redondeo.marco->isVisible()); });
    if (redondeo.marco) redondeo.conecta(this);
}

// Date now in the box, which may be typed but not loaded yet; m_fecha is the date the rows belong
// to. Text that is no date gives an invalid QDate.
QDate PRO_HORASEXTRASAUT::fechaCaja() const
{
    return ntxtFecha->Text().toDate();
}

// Employee number of a row counted from 1. Empty rows and rows outside the grid both give 0, so
// callers test for more than 0 and need no range check of their own.
long PRO_HORASEXTRASAUT::empleadoDe(long row) const
{
    if (row < 1 || row > nGrid1->Rows()) return 0;
    return long(nGrid1->TextMatrix(row, ColEmpleado).toLongLong());
}

// Counts by number rather than by Rows(), because refill leaves an empty row at the end for a new
// employee.
long PRO_HORASEXTRASAUT::filasConEmpleado() const
{
    long n = 0;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (empleadoDe(r) > 0) ++n;
    return n;
}

// This and the two methods below map hours, reason and reason key to their columns, so that
// terminarRenglon can serve both layouts: 3, 5 and 6 in the simple grid, the Col constants in the
// others.
int PRO_HORASEXTRASAUT::colHoras() const
{
    return m_variante == Variante::Simple ? 3 : ColHoras;
}

int PRO_HORASEXTRASAUT::colMotivo() const
{
    return m_variante == Variante::Simple ? 5 : ColMotivo;
}

int PRO_HORASEXTRASAUT::colMotivoClave() const
{
    return m_variante == Variante::Simple ? 6 : ColMotivoClave;
}

bool PRO_HORASEXTRASAUT::modificado() const
{
    return nBarra1->Modificado();
}

void PRO_HORASEXTRASAUT::marcar(bool modificado)
{
    nBarra1->setModificado(modificado);
}

// Leaves no rows at all, not even the empty one for a new employee; refill brings that back.
void PRO_HORASEXTRASAUT::vaciar()
{
    nGrid1->Clear();
    nGrid1->setRows(0);
}

// Sets the date without leaving the box marked as modified, since the change comes from the
// program and not from typing.
void PRO_HORASEXTRASAUT::mostrarFecha(const QDate& d)
{
    ntxtFecha->setText(d);
    ntxtFecha->setModificado(false);
}

// Replaces the grid with the rows of the date, narrowed by the selection boxes and m_grupos, and
// makes it the loaded date. Edits not yet saved are lost, so callers save or ask first. This body
// needs the controls of the HorasExtras variant, such as pb1 and nText6.
void PRO_HORASEXTRASAUT::refill(const QDate& fecha)
{
    HorasExtrasFecha::Seleccion sel;
    sel.ccto = nText2->Text().toString();
    sel.depto = nText3->Text().toString();
    sel.nomina = nText6->Text().toString();
    sel.grupos = m_grupos;
    bool ok = false;
    const QList<HorasExtrasFecha::FilaHE> filas = HorasExtrasFecha::refill(fecha, sel, &ok);
    // The selection is written back as it stands after the query, so the boxes show what was
    // really applied.
    nText2->setText(sel.ccto);
    nText3->setText(sel.depto);
    nText6->setText(sel.nomina);
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    // One row more than the data, left empty for adding an employee: 12 employees give 13 rows.
    nGrid1->setRows(filas.size() + 1);
    pb1->setMaximum(int(filas.size()));
    pb1->setVisible(!filas.isEmpty());
    long r = 0;
    for (const HorasExtrasFecha::FilaHE& f : filas) {
        ++r;
        pb1->setValue(int(r));
        nGrid1->setTextMatrix(r, ColEmpleado, qlonglong(f.empleado));
        nGrid1->setTextMatrix(r, ColNombre, f.nombre);
        nGrid1->setTextMatrix(r, ColTurno, f.turno);
        // Two decimals as everywhere the hours show: the evaluation's sum can lie a hair below
        // the figure (0.1999…), and the cell is also the ceiling for the authorised hours.
        nGrid1->setTextMatrix(r, ColHExtras, RutinasAsistencia::FNredo2(f.generadas));
        nGrid1->setTextMatrix(r, ColAut, f.autorizado);
        nGrid1->setTextMatrix(r, ColHoras, f.horas);
        nGrid1->setTextMatrix(r, ColUsuario, f.usuario);
        nGrid1->setTextMatrix(r, ColMotivo, f.motivoTexto);
        nGrid1->setTextMatrix(r, ColMotivoClave, f.motivo);
    }
    nGrid1->setReDraw(true);
    pb1->hide();
    mostrarFecha(fecha);
    // From here on Grabar saves under this date, so it may change only together with the rows.
    m_fecha = fecha;
    marcar(false);
    nBarra1->Refresh();
}

// Decides whether a row may be edited and where the focus starts; returning false cancels the
// edit. Dates outside the period are refused first, whatever the row holds.
bool PRO_HORASEXTRASAUT::editarRenglon(long row)
{
    if (m_guardas.fueraPeriodo(fechaCaja())) {
        kv::MsgBox(m_variante == Variante::Simple
                       ? QStringLiteral("No pueden registrar movimientos que están fuera período actual. Por favor verifique.")
                       : HorasExtrasFecha::kMsgFueraPeriodo,
                   kv::vbExclamation);
        return false;
    }
    if (empleadoDe(row) > 0) {
        // The number of a listed employee is locked, so editing starts at the tick, or at the
        // hours in the simple grid.
        ntext1[1]->setEnabledProperty(false);
        (m_variante == Variante::Simple ? static_cast<QWidget*>(ntext1[2]) : nCheck1)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Adding an employee by hand needs permission 7, except for rest days. Only the simple grid
    // explains the refusal.
    if (m_variante != Variante::Descansos && !Usuario().Permiso(7)) {
        if (m_variante == Variante::Simple)
            kv::MsgBox(QStringLiteral("No tiene permiso para agregar horas extras."), kv::vbExclamation);
        return false;
    }
    if (m_variante != Variante::Simple) {
        // A new row starts as authorised. The signal is raised by hand so that its handler enables
        // the hours and the reason and flags the cell.
        nCheck1->setValue(true);
        emit nCheck1->Click();
    }
    ntext1[1]->setEnabledProperty(true);
    ntext1[1]->setFocus(Qt::OtherFocusReason);
    return true;
}

// Checks the employee typed in the row: no duplicate, consent to replace another one, no excluded
// group and access to the department. False keeps the user in the box.
bool PRO_HORASEXTRASAUT::validaEmpleado(long row, long empleado)
{
    if (empleado == 0) {
        // A number of 0 ends the capture: the open row is dropped, the rows already flagged are
        // saved and the focus goes to the bar. It returns true so that the box lets the focus go.
        nGrid1->CancelEdit();
        Grabar();
        marcar(false);
        nBarra1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        // The row's own number does not count as a duplicate, so confirming an employee unchanged
        // passes.
        if (r == row || empleadoDe(r) != empleado) continue;
        kv::MsgBox(kDuplicado.arg(r), kv::vbInformation);
        return false;
    }
    // Replacing an employee deletes the stored hours of the previous one, hence the question, with
    // No as the default button.
    const long previo = empleadoDe(row);
    if (previo > 0 && previo != empleado) {
        if (kv::MsgBox(QStringLiteral("¿Desea sobreescribir las horas extras asignadas a el empleado ")
                           + nGrid1->TextMatrix(row, ColNombre).toString() + QLatin1Char('?'),
                       kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2)
            != kv::vbYes)
            return false;
        borrarRegistros(fechaCaja(), previo);
        // Marked by hand so that terminarRenglon flags the row and Grabar writes the new employee.
        ntext1[1]->setModificado(true);
    }
    nRecordset rs = kv::sql::abrir(QStringLiteral("Select NCCTO, NDEP, NGRUPOS, NSUP1, NSUP2, NSUP3 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                   {qlonglong(empleado)}, {HorasExtrasFecha::kModulo, QStringLiteral("ntext1_Validar")});
    if (!rs.ok() || rs.eof()) return true;
    const int sinHex = int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("GRUPOSINHEX"))));
    if (HorasExtrasFecha::excluidoPorGrupo(sinHex, rs.text(QStringLiteral("NGRUPOS")))) {
        kv::MsgBox(QStringLiteral("No se pueden capturar horas extras a este empleado por el agrupador al que pertenece."), kv::vbInformation);
        return false;
    }
    const long cc = rs.toLong(QStringLiteral("NCCTO")), dep = rs.toLong(QStringLiteral("NDEP"));
    tCacheCCostos cache;
    cache.Leer();
    if (cache.Buscar(cc, dep)) {
        // In the simple grid, with TIPOPERMISOS other than 0, access depends on the employee's
        // three supervisors; in the other cases it depends on cost centre and department.
        const bool visible = m_variante == Variante::Simple && ConfigEmpresa().TIPOPERMISOS != 0
                                 ? RutinasAsistencia::ValidaPermisosPorUsuario(rs.toLong(QStringLiteral("NSUP1")), rs.toLong(QStringLiteral("NSUP2")),
                                                                               rs.toLong(QStringLiteral("NSUP3")))
                                 : RutinasAsistencia::ValidaCCTOPorUsuario(cc, dep);
        if (!visible) {
            // The message reads the cache members that Buscar fills, so the department is looked
            // up again just before it.
            cache.Buscar(cc, dep);
            kv::MsgBox(QStringLiteral("No se pueden capturar horas extras a este empleado porque no tiene permiso al departamento:\n")
                           + cache.m_CCTO_ID.trimmed() + QLatin1Char(' ') + cache.m_sNomCompleto,
                       kv::vbInformation);
            return false;
        }
    }
    return true;
}

// Accepts or refuses the hours typed. The ceiling of generated hours applies only to the
// HorasExtras variant; the others take what is not 0.
bool PRO_HORASEXTRASAUT::validaHoras(long row, double horas)
{
    // Where the grid has a tick, a row goes to 0 by unticking it, which also disables this box.
    if (horas == 0) return false;
    if (m_variante != Variante::HorasExtras) return true;
    // With 2.50 generated, 2.50 passes and 3 needs permission 7. A row added by hand has no
    // generated hours, so its ceiling is 0.
    if (horas > nGrid1->TextMatrix(row, ColHExtras).toDouble() && !Usuario().Permiso(7)) {
        kv::MsgBox(kSinDerecho7, kv::vbExclamation);
        return false;
    }
    return true;
}

// Accepts the edited row: copies the boxes into row m_fila, carries over their change flags and
// closes the editor. Grabar reads only the grid, so whatever is not copied here is not saved.
void PRO_HORASEXTRASAUT::terminarRenglon()
{
    const long row = m_fila;
    if (ntext1[1]->Text().toLongLong() > 0) marcar(true);
    nGrid1->setTextMatrix(row, ColEmpleado, ntext1[1]->Text());
    nGrid1->setTextMatrix(row, ColNombre, slblNombre->Caption());
    nGrid1->setTextMatrix(row, colHoras(), ntext1[2]->Text());
    // The text goes to the visible column and the key to the hidden one; both must be written or
    // the grid would show one reason and save another.
    nGrid1->setTextMatrix(row, colMotivo(), ntext1[4]->descripcion());
    nGrid1->setTextMatrix(row, colMotivoClave(), ntext1[4]->Text());
    nGrid1->setCellModificado(row, ColEmpleado, ntext1[1]->isModificado());
    nGrid1->setCellModificado(row, ColNombre, ntext1[1]->isModificado());
    // These flags are assigned, not added: a box left untouched writes false over the cell's flag.
    nGrid1->setCellModificado(row, colHoras(), ntext1[2]->isModificado());
    nGrid1->setCellModificado(row, colMotivo(), ntext1[4]->isModificado());
    if (m_variante != Variante::Simple) {
        nGrid1->setTextMatrix(row, ColTurno, slblTurno->Caption());
        nGrid1->setTextMatrix(row, ColAut, nCheck1->Value());
    }
    nGrid1->setFocus(Qt::OtherFocusReason);
    nGrid1->RowEditEnd(true);
    nGrid1->setReDraw(true);
    // Comes last because the rounding reads its figures from the grid cells, not from the boxes.
    if (m_variante == Variante::HorasExtras && m_redondeaAlAutorizar) RedondeaRenglones(row);
}

// Sets or withdraws the authorisation of one row without opening the editor. Authorising copies
// the generated hours, 1.75 for example, and withdrawing puts 0; rest days change only the tick.
// Rows without an employee are left alone.
void PRO_HORASEXTRASAUT::autorizar(long row, bool si)
{
    if (empleadoDe(row) <= 0) return;
    nGrid1->setTextMatrix(row, ColAut, si);
    if (m_variante != Variante::Descansos)
        nGrid1->setTextMatrix(row, ColHoras, si ? nGrid1->TextMatrix(row, ColHExtras).toDouble() : 0.0);
    // A withdrawn row is flagged as well, so its 0 hours reach Grabar too.
    nGrid1->setCellModificado(row, ColAut, true);
    if (si && m_variante == Variante::HorasExtras && m_redondeaAlAutorizar) RedondeaRenglones(row);
}

void PRO_HORASEXTRASAUT::alternar(long row)
{
    if (empleadoDe(row) <= 0) return;
    autorizar(row, !nGrid1->TextMatrix(row, ColAut).toBool());
    marcar(true);
}

// Authorises every listed employee in one pass and rounds once at the end instead of row by row.
void PRO_HORASEXTRASAUT::Todos()
{
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        if (empleadoDe(r) <= 0) continue;
        nGrid1->setTextMatrix(r, ColAut, true);
        nGrid1->setCellModificado(r, ColAut, true);
        // Rows with no generated hours keep what their hours cell already has, so hours captured
        // by hand are not wiped.
        if (m_variante == Variante::HorasExtras && nGrid1->TextMatrix(r, ColHExtras).toDouble() > 0)
            nGrid1->setTextMatrix(r, ColHoras, nGrid1->TextMatrix(r, ColHExtras).toDouble());
    }
    marcar(filasConEmpleado() > 0);
    if (m_variante == Variante::HorasExtras && m_redondeaAlAutorizar) RedondeaRenglones(0);
}

// Copies the grid into a list, lets RedondeoHE apply the rounding rules and writes back only the
// hours it changed.
void PRO_HORASEXTRASAUT::RedondeaRenglones(long n)
{
    QList<RedondeoHE::Renglon> filas;
    // Empty rows go in as well, so that position and row number stay in step: row 4 is filas[3].
    // Skipping one would write the results back to the wrong employees.
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        filas.append({empleadoDe(r), nGrid1->TextMatrix(r, ColAut).toBool(), nGrid1->TextMatrix(r, ColHExtras).toDouble(),
                      nGrid1->TextMatrix(r, ColHoras).toDouble(), false});
    // The boxes as they read now: thresholds typed since opening apply, the mode does not.
    const RedondeoHE::Opciones o = redondeo.actuales(m_redondeo);
    marcar(RedondeoHE::RedondeaRenglones(filas, int(n), o, Insta::swEmpresa));
    for (long r = 1; r <= filas.size(); ++r) {
        if (!filas[r - 1].horasModificadas) continue;
        nGrid1->setTextMatrix(r, ColHoras, filas[r - 1].horas);
        // Flagged so that Grabar saves the rounded figure even if nothing else in the row was
        // touched.
        nGrid1->setCellModificado(r, ColHoras, true);
    }
}

// Saves the flagged rows under the loaded date and then shows the date in the box. If the 5th is
// loaded and the user types the 6th, the changes go to the 5th and the grid ends on the 6th. False
// tells the bar to cancel.
bool PRO_HORASEXTRASAUT::Grabar()
{
    const QDate caja = fechaCaja();
    ntxtFecha->setModificado(false);
    QList<HorasExtrasFecha::Cambio> cambios;
    // An empty first row means there are no employees listed, so there is nothing to collect.
    if (empleadoDe(1) > 0) {
        for (long r = 1; r <= nGrid1->Rows(); ++r) {
            if (empleadoDe(r) <= 0) continue;
            // The employee, tick, hours and reason cells decide whether a row is sent; one flag
            // among them is enough.
            if (!(nGrid1->CellModificado(r, ColEmpleado) || nGrid1->CellModificado(r, ColAut) || nGrid1->CellModificado(r, ColHoras)
                  || nGrid1->CellModificado(r, ColMotivo)))
                continue;
            cambios.append({empleadoDe(r), nGrid1->TextMatrix(r, ColHoras).toDouble(), int(nGrid1->TextMatrix(r, ColMotivoClave).toLongLong())});
        }
    }
    // With nothing to save and no objection from the date guard, this is just a reload and counts
    // as success.
    if (cambios.isEmpty() && !m_guardas.pasadaAlGrabar(m_fecha)) {
        refill(caja != m_fecha ? caja : m_fecha);
        return true;
    }
    const bool ok = HorasExtrasFecha::grabar(m_fecha, cambios, m_guardas);
    // When a date guard is the reason, the grid is left untouched, so the user's edits stay on
    // screen. After other failures it is reloaded and shows what is stored.
    if (!ok && (m_guardas.pasadaAlGrabar(m_fecha) || m_guardas.fueraPeriodo(m_fecha))) return false;
    refill(caja != m_fecha ? caja : m_fecha);
    return ok;
}

// Deletes without reloading, which lets baja call it in a loop; borrarRegistros is the form that
// reloads.
void PRO_HORASEXTRASAUT::retirar(const QDate& fecha, long empleado)
{
    HorasExtrasFecha::borrarRegistros(fecha, empleado, m_guardas);
}

void PRO_HORASEXTRASAUT::borrarRegistros(const QDate& fecha, long empleado)
{
    retirar(fecha, empleado);
    refill(m_fecha);
}

// Deletes one employee after the date guard and the question. False means refused or cancelled; an
// empty row returns true with nothing deleted.
bool PRO_HORASEXTRASAUT::borrarRenglon(long row)
{
    if (m_guardas.pasadaAlBorrar(fechaCaja())) {
        kv::MsgBox(HorasExtrasFecha::kMsgPasada, kv::vbExclamation);
        return false;
    }
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion, QStringLiteral("Borrar")) != kv::vbOK) return false;
    const long e = empleadoDe(row);
    if (e > 0) borrarRegistros(fechaCaja(), e);
    return true;
}

// Deletes all the employees listed for the date in the box and moves on. The caller has already
// checked the guard and asked the user.
void PRO_HORASEXTRASAUT::baja()
{
    // The numbers are collected first, so the deletions do not depend on the grid's rows.
    QList<long> listados;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (empleadoDe(r) > 0) listados << empleadoDe(r);
    const QDate f = fechaCaja();
    nGrid1->setReDraw(false);
    for (long e : listados) retirar(f, e);
    vaciar();
    nGrid1->setReDraw(true);
    // The box still shows the deleted date, so this looks for the next one from there and falls
    // back to the last one.
    siguiente();
}

bool PRO_HORASEXTRASAUT::Reporte()
{
    return HorasExtrasFecha::Reporte(fechaCaja());
}

void PRO_HORASEXTRASAUT::generarHorasExtras()
{
    // Only a user allowed to authorise beyond the generated hours captures in bulk.
    if (!Usuario().Permiso(7)) {
        kv::MsgBox(QStringLiteral("No tiene permiso para agregar horas extras."), kv::vbExclamation);
        return;
    }
    PRO_CAPMASIVA masiva(this);
    // After a bulk capture the grid goes to today, whatever date was shown before.
    if (masiva.Doit()) refill(QDate::currentDate());
}

// Moves from the date in the box, not from the loaded one. An invalid date means there is none
// later, and the last date is shown instead; anterior mirrors this towards the first.
void PRO_HORASEXTRASAUT::siguiente()
{
    const QDate d = HorasExtrasFecha::siguiente(fechaCaja());
    if (!d.isValid()) {
        ultimo();
        return;
    }
    refill(d);
}

void PRO_HORASEXTRASAUT::anterior()
{
    const QDate d = HorasExtrasFecha::anterior(fechaCaja());
    if (!d.isValid()) {
        primero();
        return;
    }
    refill(d);
}

// With no stored date at all it only puts today in the box. If the first date is already in the
// box nothing is reloaded, so edits in the grid survive.
void PRO_HORASEXTRASAUT::primero()
{
    const QDate d = HorasExtrasFecha::primero();
    if (!d.isValid()) {
        mostrarFecha(QDate::currentDate());
        return;
    }
    if (d != fechaCaja()) refill(d);
}

void PRO_HORASEXTRASAUT::ultimo()
{
    const QDate d = HorasExtrasFecha::ultimo();
    if (d.isValid() && d != fechaCaja()) refill(d);
}

// Starts a new date: proposes one, empties the grid and waits in the date box. m_fecha keeps its
// old value until a refill loads the date confirmed there.
void PRO_HORASEXTRASAUT::alta()
{
    mostrarFecha(HorasExtrasFecha::alta());
    vaciar();
    ntxtFecha->setFocus(Qt::OtherFocusReason);
}

// Runs when the date box is left. Pending changes are offered for saving before anything else,
// because loading another date discards them.
void PRO_HORASEXTRASAUT::validarFecha(const QDate& fecha)
{
    if (modificado()
        && kv::MsgBox(QStringLiteral("¿Desea actualizar registro?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) == kv::vbYes)
        Grabar();
    // Also the way out after a save, since Grabar has then normally loaded the date in the box
    // already.
    if (fecha == m_fecha) return;
    if (!HorasExtrasFecha::tieneAutorizadas(fecha)) vaciar();
    refill(fecha);
}

// Turns m_grupos, where position n - 1 holds S if group n is chosen, into readable text. With SNS
// and groups 1 North and 3 South it gives 01- North , 03- South.
void PRO_HORASEXTRASAUT::FillAgrupadores()
{
    tCacheAgrupadores cache;
    cache.Leer();
    QString texto;
    const auto& grupos = cache.agrupadores();
    const int maximo = grupos.isEmpty() ? 0 : grupos.lastKey();
    // Bounded by both the highest group number and the length of m_grupos, so at(n - 1) stays
    // inside the string.
    for (int n = 1; n <= maximo && n <= m_grupos.size(); ++n) {
        if (m_grupos.at(n - 1).toUpper() != QLatin1Char('S') || !grupos.contains(n)) continue;
        texto += QStringLiteral("%1- ").arg(n, 2, 10, QLatin1Char('0')) + grupos.value(n) + QStringLiteral(" , ");
    }
    texto = texto.trimmed();
    // Removes the comma left by the last group; the trim before it makes the comma the final
    // character.
    if (!texto.isEmpty()) texto.chop(1);
    nText5->setText(texto.trimmed());
}
