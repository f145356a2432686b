/*
 * Runs the window where one employee's punches for a pay period are checked and corrected day by
 * day. The record bar reads an employee, the EditorChecadas behind m_editor loads the period's
 * days, and the grid is painted from it; grid row r is day r of the editor. A row is edited in a
 * frame of text boxes laid over the grid, validated box by box, handed back to the editor on
 * commit, and written when the bar saves. Moving between periods, reprocessing and deleting a day
 * go through the same editor and end by repainting, which also reloads the history and permits of
 * the current row.
 */
#include "attendance/PRO_CHKMANUAL.h"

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
#include "core/tCachePuestos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/PRO_REPROCESACHECADAS.h"
#include "engine/UT_TURNOSASIGNADOS.h"
#include "engine/cParametrosMotor.h"
#include "personnel/VAR_CCDP.h"

#include <QFontMetrics>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>

using namespace RutinasAsistencia;
using E = EditorChecadas;

// Hooks set from outside the class. While one is empty its button does nothing; a true result from
// capturaMasiva or traspaso makes mButton_Click read the employee again.
std::function<bool(int, long)> PRO_CHKMANUAL::capturaMasiva;
std::function<bool(int, long)> PRO_CHKMANUAL::traspaso;
std::function<void(long, const QDate&, const QDate&, bool)> PRO_CHKMANUAL::exportaKiosko;

namespace chkmanual {
// Grid columns: header, width in the grid's units (0 hidden).
struct ColDia {
    const char* titulo;
    // A width of 0 also hides the column and, for the columns that have an edit box, the box as
    // well.
    int ancho;
};
// The array counts from 0 and the grid from 1, so grid column c is described by entry c - 1:
// "Entrada" is entry 3 and column 4. The order must match the column constants of EditorChecadas,
// because cells are filled by those numbers.
const ColDia kColumnas[E::kColumnas] = {{"Fecha", 84}, {"Fecha", 0},  {"Mov", 29},    {"Entrada", 47}, {"S. Com", 47}, {"E. Com", 47},
                                        {"Salida", 47}, {"S. Per.", 47}, {"Des", 28},  {"Com", 30},     {"Cen", 28},    {"CC. Dp.", 52},
                                        {"Ret.", 30},   {"H.Ex.", 37},  {"T.Per.", 39}, {"Turno", 38},  {"M", 24},      {"Usuario", 0},
                                        {"F. mod.", 0}, {"M", 0},       {"RJ", 25},     {"Turno P.", 38}, {"", 0}};
const int kPanel = 2900; // the side panel, wide enough for its captions
} // namespace chkmanual

// The editor is created in the initializer list because the handlers wired by construir use it.
// Preferences, filter and rights are applied before the bar is given its first employee, since
// nBarra1_Leer paints the days with them.
PRO_CHKMANUAL::PRO_CHKMANUAL(QWidget* parent) : QWidget(parent), m_editor(std::make_unique<EditorChecadas>())
{
    setObjectName(QStringLiteral("PRO_CHKMANUAL"));
    setWindowTitle(QStringLiteral("Verificador de movimientos"));
    construir();

    tConfigEmpresa& cfg = ConfigEmpresa();
    nlblComedor->setVisible(cfg.IPCOMEDOR == 1);
    m_rutaFotos = GetRutaFotos();
    nGrid1->setRow(1);
    // Stored under id 0 instead of the user's id, so this choice is shared by all users, unlike
    // SOLOV below, which is kept per user.
    m_editor->extrasEnMinutos = lVal(RegisterGet(QStringLiteral("HEXTRASMIN"), 0)) == 1;
    nCheck3->setValue(m_editor->extrasEnMinutos);
    formatoExtras();
    nCheck2->setValue(lVal(RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID)) == 1);
    // Has to follow the restoring of nCheck2, whose value it reads to build the employee filter.
    filtroEmpleados();
    nLabel5->setCaption(QStringLiteral("Margen ant.: ") + QString::number(cfg.ETANTICIP) + QStringLiteral(" mins."));
    // Overrides the visibility construir gave the column from its width. The edit frame has no box
    // for this column, so no box has to move with it.
    nGrid1->setColVisible(E::cTurnoP, cParametrosMotor::actuales().TURNOENDESC);

    // Right 3 opens saving and the three mButton entries. The cost-centre and schedule buttons
    // stay open without it, and reprocessing is also open to everyone in the Torvex edition.
    // mostrarDias applies the same right again on each repaint, together with the editor's own
    // permission for the period.
    const bool derecho = Usuario().Permiso(3);
    nBarra1->EnableMODIFICAR(derecho);
    for (nButton* b : mButton) b->setEnabled(derecho);
    btnReprocesa[5]->setEnabled(derecho || cParametrosMotor::actuales().swEmpresa == Insta::kEdicionTorvex);

    // The employee that closeEvent stored for this user, so the window reopens where it was left.
    ntxtEmpCve->setText(RegisterGet(QStringLiteral("PRO_CHKMAN"), Usuario().USER_ID).trimmed());
    ntxtEmpCve->setEditCatalogoNuevos(false);
    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    nBarra1->InitData(ntxtEmpCve->Text());
}

PRO_CHKMANUAL::~PRO_CHKMANUAL() = default;

// Creates the controls first and connects the signals last. Within the grid part the order
// matters: the column widths must be final before the edit boxes are placed, because each box
// copies its column's left edge and width.
void PRO_CHKMANUAL::construir()
{
    using namespace chkmanual;
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(kPanel + 60), ui::px(7950));

    // Side panel.
    picStatus1 = b.marco(this, {"picStatus1", "", 0, 0, kPanel, 8400});
    sFoto = new QLabel(picStatus1);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setGeometry(ui::px(60), ui::px(60), ui::px(1600), ui::px(1800));
    sFoto->setScaledContents(true);
    lbVigente = b.etiqueta(picStatus1, {"lbVigente", "BAJA", 1760, 60, 1000});
    lblAnt = b.etiqueta(picStatus1, {"lblAnt", "", 60, 1920, kPanel - 120});
    nLabel5 = b.etiqueta(picStatus1, {"nLabel5", "", 60, 2220, kPanel - 120});
    nlblComedor = b.etiqueta(picStatus1, {"nlblComedor", "", 60, 2520, kPanel - 120});
    nCheck1 = b.casilla(picStatus1, {"nCheck1", "Mostrar hrs. Trab", 60, 2820, kPanel - 120});
    nCheck2 = b.casilla(picStatus1, {"nCheck2", "Navegar sólo vigentes", 60, 3120, kPanel - 120});
    nCheck3 = b.casilla(picStatus1, {"nCheck3", "Mostrar hrs. extras en minutos", 60, 3420, kPanel - 120});
    int y = 3800;
    // Stacks the panel buttons by advancing y 390 units each time: the first stands at 3800, the
    // second at 4190, and after seven y is 6530, which puts the progress bar at 6590. A further
    // button therefore pushes the bar down by itself.
    const auto boton = [&](const char* nombre, const char* caption) {
        nButton* x = b.boton(picStatus1, {QString::fromLatin1(nombre), QString::fromUtf8(caption), 60, y, kPanel - 120});
        y += 390;
        return x;
    };
    btnReprocesa[5] = boton("btnReprocesa_5", "Reprocesar checadas");
    btnReprocesa[0] = boton("btnReprocesa_0", "Exportar a Kiosko Web");
    mButton[0] = boton("mButton_0", "Generación de mov.");
    mButton[1] = boton("mButton_1", "Catálogo empleados");
    mButton[2] = boton("mButton_2", "Traspasar movimientos.");
    mButtonCc = boton("mButtonCc", "Catálogo Cc. Dp.");
    mButtonTurno = boton("mButtonTurno", "Horario asignado");
    ProgressBar1 = new QProgressBar(picStatus1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::px(60), ui::px(y + 60), ui::px(kPanel - 120), ui::px(300));
    ProgressBar1->hide();

    // Employee data.
    const int x0 = kPanel + 60;
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::Catalogos, "Clave empleado: ", 1300, x0, 200, 2400, 9, "NTRAB"});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    slblNombre = b.etiqueta(this, {"slblNombre", "", x0 + 2500, 230, 5200});
    // the company's number and, beside it, its name
    nText1[18] = b.texto(this, {"nText1_18", nText::Catalogos, "Empresa:", 900, x0, 960, 1700, 4, "NEMP"});
    nText1[18]->setCatalogo(QStringLiteral("Empresas"));
    nLabel4 = b.etiqueta(this, {"nLabel4", "", x0 + 1760, 975, 2600});
    nText1[18]->setLabel(QStringLiteral("nLabel4"));
    nText1[19] = b.texto(this, {"nText1_19", nText::Alfabetico, "Clase", 600, x0 + 4400, 960, 1300, 3, "NCL"});
    ntxtFA = b.texto(this, {"ntxtFA", nText::fecha, "Ingresó en:", 1000, x0 + 5800, 960, 2200, 0, "NEMPFECA"});
    ntxtFB = b.texto(this, {"ntxtFB", nText::fecha, "Baja en:", 800, x0 + 8100, 960, 2000, 0, "NEMPFECB"});
    for (nText* t : {nText1[18], nText1[19], ntxtFA, ntxtFB}) t->setEnabledProperty(false);
    Label2 = b.etiqueta(this, {"Label2", "", x0, 1320, 3900});
    lblUPO = b.etiqueta(this, {"lblUPO", "", x0 + 4000, 1320, 2000});
    lblNomina = b.etiqueta(this, {"lblNomina", "", x0 + 6100, 1320, 2100});
    lblCtos = b.etiqueta(this, {"lblCtos", "", x0, 1620, 3900});
    lblDepto = b.etiqueta(this, {"lblDepto", "", x0 + 4000, 1620, 4200});
    auto* nFrame2 = b.marco(this, {"nFrame2", "", x0, 1950, 5800, 420, frCaptionNone});
    lblTurno = b.etiqueta(nFrame2, {"lblTurno", "", 60, 80, 5680});
    auto* Frame1 = b.marco(this, {"Frame1", "", x0 + 5800 + 500, 1950, 4300, 420, frCaptionNone});
    nButton1[0] = b.boton(Frame1, {"nButton1_0", "< Anterior", 60, 45, 1100});
    nlblSemana = b.etiqueta(Frame1, {"nlblSemana", "", 1220, 80, 1800});
    nButton1[1] = b.boton(Frame1, {"nButton1_1", "Siguiente>", 3100, 45, 1100});

    // Day grid and its edit frame.
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), x0 - 60 + 50, 2450, 12000, 3000);
    nGrid1->setCols(E::kColumnas);
    // the weekday and the whole date fit the first column in the application's font
    const QFontMetrics fmDia = nGrid1->fontMetrics();
    const int anchoFecha = std::max(kColumnas[0].ancho, fmDia.horizontalAdvance(QStringLiteral("Mi 30/12/2026")) + 24);
    for (int c = 1; c <= E::kColumnas; ++c) {
        nGrid1->setColHeader(c, QString::fromUtf8(kColumnas[c - 1].titulo));
        nGrid1->setColWidth(c, c == 1 ? anchoFecha : kColumnas[c - 1].ancho);
        nGrid1->setColVisible(c, kColumnas[c - 1].ancho > 0);
    }
    // Must run before the boxes below are laid out, since it can change the widths they copy.
    nGrid1->WidenToTitles(6); // no title cut
    nGrid1->setColKey(E::cFecha, QStringLiteral("Fch"));
    nGrid1->setColEditType(E::cRJ, ColCheckBox);
    nGrid1->setColNumeroFixed(E::cTiempoPer, true);
    nGrid1->setAllowInsert(false);
    // Sorting would break the rule that row r shows day r of the editor, on which editing,
    // deleting and the detail lists depend.
    nGrid1->setAllowSort(false);
    nGrid1->setRows(0);
    nFrame1 = new nFrame(this);
    nFrame1->setObjectName(QStringLiteral("nFrame1"));
    nFrame1->setCaptionStyle(frCaptionNone);
    nFrame1->hide();
    ntxtDia = new nText(nFrame1);
    ntxtDia->setObjectName(QStringLiteral("ntxtDia"));
    ntxtDia->setBorderStyle(nText::BorderNone);
    // The grid lays the frame one pixel left of its first column: each box stands at its column's
    // left edge plus that pixel, as wide as the column.
    ntxtDia->setGeometry(1 + int(nGrid1->ColLeft(1)), 0, int(nGrid1->ColWidth(1)), 18);
    ntxtDia->setEnabledProperty(false);
    // Runs along as the right edge of the last box placed. After the loop it gives the position of
    // the closing focus stop and the width of the frame.
    int x = 1 + int(nGrid1->ColLeft(1) + nGrid1->ColWidth(1));
    for (int i = 0; i <= 17; ++i) {
        nText* t = new nText(nFrame1);
        nText1[size_t(i)] = t;
        t->setObjectName(QStringLiteral("nText1_%1").arg(i));
        t->setProperty("Index", i);
        t->setBorderStyle(nText::BorderNone);
        const int col = i + 1;
        // The kind of input follows the column, which is the box number plus one: boxes 3 to 7 are
        // the times from "Entrada" to "S. Per.", 8 to 10 the one-digit "Des", "Com" and "Cen", 12
        // is "Ret." and 15 is "Turno".
        if (i >= 3 && i <= 7) t->setEdit(nText::hora);
        else if (i >= 8 && i <= 10) t->setEdit(nText::numeros), t->setMaxLength(1);
        else if (i == 12 || i == 15) t->setEdit(nText::numeros), t->setMaxLength(3);
        else if (i == 13 || i == 14) t->setEdit(nText::numeros), t->setMaxLength(2.2);
        else if (i == 11) {
            // the day's cost-centre account, of the company's account format
            t->setEdit(nText::Cuenta);
            const QString formato = ConfigEmpresa().CCDP_FMTO.trimmed();
            // A company without a configured account format gets two groups of two digits.
            t->setCuentaFormato(formato.isEmpty() ? QStringLiteral("99 99") : formato);
            t->setCatalogo(QStringLiteral("CCDP"));
        }
        // The first and last boxes are one-pixel focus stops: the focus reaching box 0 cancels the
        // row and reaching box 17 commits it, as the focusChanged handler decides. The continue
        // also keeps them out of the validation and change signals below.
        if (i == 0 || i == 17) {
            t->setGeometry(i == 0 ? 0 : x, 0, 1, 18);
            continue;
        }
        // Box i carries column i + 1 and lies over it; the boxes of hidden columns stay hidden.
        if (col <= E::cM && nGrid1->ColVisible(col)) {
            x = 1 + int(nGrid1->ColLeft(col));
            t->setGeometry(x, 0, int(nGrid1->ColWidth(col)), 18);
            x += int(nGrid1->ColWidth(col));
        } else {
            t->hide();
        }
        // The four punches, the three one-digit fields, the account and the shift can be typed.
        // The other boxes only display; lateness and extra hours are filled in by nText1_Validar.
        // Boxes 4 and 5 are opened or closed again for each row in nGrid1_RowRequestEdit.
        const bool abierto = (i >= 3 && i <= 6) || (i >= 8 && i <= 11) || i == 15;
        t->setEnabledProperty(abierto);
        connect(t, &nText::Validar, this, [this, i](QVariant& v, bool& cancel) { nText1_Validar(i, v, cancel); });
        connect(t, &nText::Modificado, this, [this] {
            // m_filaEdicion is 0 while no row is being edited, so text set in the boxes at such
            // times marks no day.
            if (m_filaEdicion < 1) return;
            nText1[16]->setText(QStringLiteral("M"));
            m_editor->dia(int(m_filaEdicion))[E::cMarca] = QStringLiteral("1");
        });
    }
    nText1[17]->move(x, 0);
    nlblUsuario = new nLabel(nFrame1);
    nlblUsuario->hide();
    nlblfechaMod = new nLabel(nFrame1);
    nlblfechaMod->hide();
    nFrame1->setGeometry(0, 0, x + 2, 18);
    nGrid1->setFrame(QStringLiteral("nFrame1"));
    nGrid1->setFrameMoveable(true);

    // the period's totals, each after the name of its column
    auto* nFrame4 = b.marco(this, {"nFrame4", "", x0, 5500, 12000, 360, frCaptionNone});
    b.etiqueta(nFrame4, {"lblTotRetardos", "Total Ret.:", 60, 60, 1100});
    lblRetardos = b.etiqueta(nFrame4, {"lblRetardos", "", 1200, 60, 900});
    b.etiqueta(nFrame4, {"lblTotHE", "Total H.Ex.:", 2300, 60, 1100});
    lblHE = b.etiqueta(nFrame4, {"lblHE", "", 3440, 60, 1000});
    // the legend of "PE*" under the permit list, where the list leaves it in view
    nLabel2 = b.etiqueta(this, {"nLabel2", "PE* = Permiso especial sin descripción corta", x0 + 7400, 7600, 4600});
    nLabel2->hide();
    // The last column has width 0 and holds the change's timestamp, which nGrid2_Delete reads to
    // tell the editor which entry to remove.
    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), x0, 5950, 6700, 1900,
                       {{QStringLiteral("Fecha modificación"), 125}, {QStringLiteral("Tipo mov"), 80}, {QStringLiteral("Comida"), 45},
                        {QStringLiteral("Hora"), 40}, {QStringLiteral("Usuario"), 120}, {QStringLiteral("Fecha"), 0}});
    nGrid2->setAllowEdit(false);
    nGrid2->setAllowInsert(false);
    nGrid2->setAllowDelete(false);
    nGrid2->setRows(0);
    nGrid3 = b.rejilla(this, QStringLiteral("nGrid3"), x0 + 7400, 5950, 3000, 1560,
                       {{QStringLiteral("Tipo Permiso"), 100}, {QStringLiteral("Tiempo Hrs"), 75, 1}});
    nGrid3->setAllowEdit(false);
    nGrid3->setAllowInsert(false);
    nGrid3->setAllowDelete(false);
    nGrid3->setRows(0);
    b.terminar();

    // ---- wiring
    connect(nBarra1, &nBarra::Leer, this, &PRO_CHKMANUAL::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &PRO_CHKMANUAL::nBarra1_Grabar);
    // The bar stands on the employee catalogue, so its delete is refused here; days are deleted
    // from the grid instead.
    connect(nBarra1, &nBarra::Baja, this, [](bool& cancel) { cancel = true; });
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) { ntxtEmpCve->setFocus(); });
    connect(nBarra1, &nBarra::Otro, this, [this] { ntxtEmpCve->setFocus(); });
    connect(nBarra1, &nBarra::Imprimir, this, [this] {
        // The entries-and-exits report opens once its program is registered.
        mEngine::OpenProgram(QStringLiteral("REP_ENTSALIDAS"),
                             {{QStringLiteral("stxt(6)"), m_editor->inicio()}, {QStringLiteral("stxt(7)"), m_editor->fin()},
                              {QStringLiteral("stxt(1)"), QString::number(empleado())}},
                             QStringLiteral("Verificador de movimientos"));
    });
    connect(ntxtEmpCve, &nText::Descripcion, this, [this](QString& d) {
        // Slashes inside the stored name are shown as spaces. An empty description leaves the
        // caption as it was.
        if (!d.isEmpty()) slblNombre->setCaption(QString(d).replace(QLatin1Char('/'), QLatin1Char(' ')));
    });
    for (int i = 0; i < 2; ++i) connect(nButton1[size_t(i)], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    for (int i = 0; i < 3; ++i) connect(mButton[size_t(i)], &nButton::Click, this, [this, i] { mButton_Click(i); });
    connect(mButtonCc, &nButton::Click, this, &PRO_CHKMANUAL::mButtonCc_Click);
    connect(mButtonTurno, &nButton::Click, this, &PRO_CHKMANUAL::mButtonTurno_Click);
    connect(btnReprocesa[0], &nButton::Click, this, [this] { btnReprocesa_Click(0); });
    connect(btnReprocesa[5], &nButton::Click, this, [this] { btnReprocesa_Click(5); });
    connect(nCheck2, &nCheck::Click, this, &PRO_CHKMANUAL::nCheck2_Click);
    connect(nCheck3, &nCheck::Click, this, &PRO_CHKMANUAL::nCheck3_Click);
    connect(nGrid1, &nGrid::Click, this, [this](long& r) { nGrid1_Click(r); });
    connect(nGrid1, &nGrid::DblClick, this, [this](long& r) { nGrid1_DblClick(r); });
    connect(nGrid1, &nGrid::KeyDown, this, [this](int& key, int&) {
        if (key == Qt::Key_Space) nGrid1_DblClick(nGrid1->Row(), QStringLiteral("nGrid1_KeyDown"));
    });
    connect(nGrid1, &nGrid::Insert, this, [](long&, bool& cancel) { cancel = true; });
    connect(nGrid1, &nGrid::Delete, this, [this](long& r, bool& cancel) {
        // The grid's own deletion is always cancelled: the editor removes the day and the grid is
        // repainted from it, so the two cannot drift apart.
        cancel = true;
        if (r < 1 || r > m_editor->filas()) return;
        if (m_editor->borraDia(int(r))) mostrarDias();
        nGrid1->setFocus();
    });
    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& r, long&, bool& cancel) { nGrid1_RowRequestEdit(r, cancel); });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& r, bool& cancel) {
        // A row beyond the editor's days has no day behind it to edit.
        if (r > m_editor->filas()) {
            cancel = true;
            return;
        }
        nText1[3]->setFocus(Qt::OtherFocusReason);
    });
    connect(nGrid2, &nGrid::Delete, this, [this](long& r, bool&) { nGrid2_Delete(r); });
    // Listens to focus changes of the whole application and decides how a row edit ends: box 17
    // commits, box 0 cancels, another control of this window commits and then gets the focus.
    // Focus going to another window, or to nothing, leaves the edit open.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto enRejilla = [this](QWidget* w) { return w && (w == nGrid1 || nGrid1->isAncestorOf(w)); };
        // The grid taking the focus shows the details of its current row when they are not
        // the ones of the row clicked last (the row moved by keys or by a fill).
        if (!nGrid1->isRowEdit() && enRejilla(now) && !enRejilla(old) && nGrid1->Row() != m_ultimoClick)
            nGrid1_Click(nGrid1->Row(), QStringLiteral("ngrid1_GotFocus"));
        // commitFila moves the focus itself while the row still counts as being edited;
        // m_terminando stops that move from starting a second commit.
        if (!nGrid1->isRowEdit() || m_terminando) return;
        const auto enMarco = [this](QWidget* w) { return w && (w == nFrame1 || nFrame1->isAncestorOf(w)); };
        // A blank account leaves the field as the employee's own (once the focus leaves the
        // box, not when it moves between the account's levels).
        const auto enCuenta = [this](QWidget* w) { return w && (w == nText1[11] || nText1[11]->isAncestorOf(w)); };
        if (enCuenta(old) && !enCuenta(now) && nText1[11]->Text().toString().trimmed().isEmpty())
            nText1[11]->setText(m_editor->cuentaEmpleado());
        if (now == nText1[17] || nText1[17]->isAncestorOf(now)) {
            commitFila();
        } else if (now == nText1[0] || nText1[0]->isAncestorOf(now)) {
            // Cleared before the grid ends the edit, so that a commitFila triggered by the focus
            // moving finds no row and returns.
            m_filaEdicion = 0;
            nGrid1->CancelEdit(false);
            nGrid1->setFocus();
        } else if (now && !enMarco(now) && isAncestorOf(now) && !nGrid1->isAncestorOf(now) && now != nGrid1) {
            // Leaving the frame for another control ends the edit keeping what was typed, once
            // the field has taken its own value.
            QPointer<QWidget> destino(now);
            QMetaObject::invokeMethod(
                this,
                [this, destino] {
                    // The edit may have ended between the posting of this call and its execution.
                    if (!nGrid1->isRowEdit()) return;
                    commitFila();
                    // commitFila leaves the focus on the grid, so it is given back to the control
                    // the user had gone to.
                    if (destino) destino->setFocus();
                },
                Qt::QueuedConnection);
        }
    });
}

// Reads the number in the key box, which can differ from the employee loaded in m_editor while a
// new one is being typed. Text that is not a number gives 0.
long PRO_CHKMANUAL::empleado() const
{
    return long(ntxtEmpCve->Text().toLongLong());
}

// Joins the supervisor's restriction, taken from one of two sources according to TIPOPERMISOS,
// with the active-only condition of nCheck2. With no restriction the condition stands alone,
// because a leading "And" would make the filter invalid SQL.
void PRO_CHKMANUAL::filtroEmpleados()
{
    const QString sup = ConfigEmpresa().TIPOPERMISOS != 0 ? Usuario().PermisosSupevisoresEmpleados() : Usuario().PermisosSupevisores();
    QString f = sup;
    if (nCheck2->Value()) {
        if (!sup.trimmed().isEmpty()) f = sup + QStringLiteral(" And (nvigente = ") + Sql::SqlTrue() + QStringLiteral(") ");
        else f = QStringLiteral(" (nvigente = ") + Sql::SqlTrue() + QStringLiteral(") ");
    }
    ntxtEmpCve->setFiltroUsuario(f);
}

// Loads the employee into the editor before anything else, since the captions and refill take the
// number, payroll and dates from there. With no record only the key box is blanked.
void PRO_CHKMANUAL::nBarra1_Leer(nRecordset& rs, int&)
{
    if (rs.eof()) {
        ntxtEmpCve->setText(QString());
        return;
    }
    const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    m_editor->cargarEmpleado(ntrab);
    const E::Empleado& e = m_editor->empleado();
    lbVigente->setVisible(!e.vigente);
    slblNombre->setCaption(e.nombre);
    lblUPO->setCaption(QStringLiteral("UPO: ") + e.upo);
    tCachePuestos puestos;
    puestos.Leer();
    // A position missing from the catalogue is shown by its number alone.
    Label2->setCaption(QStringLiteral("Puesto: ") + QString::number(e.puesto) + QLatin1Char(' ')
                       + (puestos.Buscar(e.puesto) ? puestos.m_ISHDESC : QString()));
    lblAnt->setCaption(E::textoAntiguedad(e.alta, e.baja));
    refill();
}

// Reloads the period's days for the employee already in the editor. Only the period buttons pass a
// year. The key box is rewritten from the editor, so a number typed but not read is replaced by
// the employee shown.
void PRO_CHKMANUAL::refill(int anio)
{
    m_editor->Refill(m_editor->empleado().ntrab, m_editor->empleado().nomina, anio);
    ntxtEmpCve->setText(QString::number(m_editor->empleado().ntrab));
    presentaFoto();
    mostrarDias();
}

// Repaints the grid, captions and totals from the editor without loading anything, so it is enough
// after a change made in the editor's memory. Drawing is held back while the cells are filled.
void PRO_CHKMANUAL::mostrarDias()
{
    const E& ed = *m_editor;
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    nGrid1->setRows(ed.filas());
    for (int r = 1; r <= ed.filas(); ++r) {
        const E::Dia& d = ed.dias()[size_t(r - 1)];
        nGrid1->setRowColor(r, d.descanso ? E::kColorDescanso : 0);
        for (int c = 1; c <= E::kColumnas; ++c) {
            // Cells without a value stay blank from the Clear above.
            if (d[c].isValid()) nGrid1->setTextMatrix(r, c, d[c]);
            nGrid1->setCellModificado(r, c, d.mod[size_t(c)]);
        }
    }
    nGrid1->setReDraw(true);
    lblCtos->setCaption(ed.lblCtos);
    lblDepto->setCaption(ed.lblDepto);
    lblNomina->setCaption(ed.lblNomina);
    nlblSemana->setCaption(ed.nlblSemana);
    nLabel2->setVisible(ed.peSinNombre);
    lblRetardos->setCaption(QString::number(ed.totalRetardos()));
    lblHE->setCaption(QString::number(FNredo2(ed.totalExtras())));
    nBarra1->EnableMODIFICAR(Usuario().Permiso(3) && ed.modificarPermitido);
    // A shorter period can leave the current row past the end: row 15 in a period of 7 days
    // becomes row 7. With no days it becomes row 1, which nGrid1_Click then treats as out of
    // range, leaving the detail lists empty.
    if (nGrid1->Row() > ed.filas()) nGrid1->setRow(std::max(ed.filas(), 1));
    nGrid1_Click(nGrid1->Row());
}

void PRO_CHKMANUAL::presentaFoto()
{
    kv::attendance::presentaFoto(sFoto, m_editor->empleado().ntrab, m_rutaFotos);
}

// The editor does the writing, so the bar's own statement is emptied. A row still open is
// committed first so that its typed values are saved too; a failed save cancels the bar's
// operation, and the grid is repainted either way.
void PRO_CHKMANUAL::nBarra1_Grabar(QString& ssql, int&, bool& cancel)
{
    ssql.clear();
    if (nGrid1->isRowEdit()) commitFila();
    if (!m_editor->GrabaChecada(0)) cancel = true;
    mostrarDias();
}

// Fills the edit frame from the day, box k taking column k + 1. m_filaEdicion holds the row from
// here until commit or cancel, and the other handlers take a value of 0 as no edit in progress.
void PRO_CHKMANUAL::nGrid1_RowRequestEdit(long row, bool& cancel)
{
    if (row < 1 || row > m_editor->filas()) {
        cancel = true;
        return;
    }
    m_filaEdicion = row;
    // On a day the editor reports as horarioCorrido the two meal boxes are closed; they have to be
    // opened again for other rows because the frame is shared by all of them.
    const bool corrido = m_editor->horarioCorrido(int(row));
    nText1[4]->setEnabledProperty(!corrido);
    nText1[5]->setEnabledProperty(!corrido);
    const E::Dia& d = m_editor->dia(int(row));
    ntxtDia->setText(d.texto(E::cFechaTxt));
    for (int k = 1; k <= 16; ++k) {
        nText1[size_t(k)]->setText(d[k + 1].isValid() ? d[k + 1] : QVariant(QString()));
        // The values just loaded are not changes by the user, so the flag is lowered after each
        // one is set.
        nText1[size_t(k)]->setModificado(false);
    }
    nlblUsuario->setCaption(d.texto(E::cUsuario));
    nlblfechaMod->setCaption(d.texto(E::cFechaMod));
}

// Hands the 16 boxes to the editor and copies the resulting day back to the grid. Calling it with
// no row in edit does nothing, which lets several focus paths reach it without harm.
void PRO_CHKMANUAL::commitFila()
{
    if (m_filaEdicion < 1 || m_filaEdicion > m_editor->filas()) return;
    m_terminando = true;
    std::array<QVariant, 16> v;
    // Box k goes to position k - 1: the entry in box 3 is v[2] and the shift in box 15 is v[14].
    // aplicaEdicion depends on this order.
    for (int k = 1; k <= 16; ++k) v[size_t(k - 1)] = nText1[size_t(k)]->Text();
    // The grid holds HHMM punch cells and the date as a date.
    v[0] = m_editor->dia(int(m_filaEdicion)).fecha();
    // The bar is marked as modified only when the editor reports that the edit was applied.
    if (m_editor->aplicaEdicion(int(m_filaEdicion), v)) nBarra1->setModificado(true);
    const long r = m_filaEdicion;
    // Released before the focus moves and the grid closes the row; the number is kept in r for the
    // copy below.
    m_filaEdicion = 0;
    nGrid1->setFocus();
    nGrid1->RowEditEnd(true);
    const E::Dia& d = m_editor->dia(int(r));
    // Every column is copied, not just those with a box, together with its modified flag, so the
    // row ends up showing the editor's values instead of the typed text.
    for (int c = 1; c <= E::kColumnas; ++c) {
        nGrid1->setTextMatrix(r, c, d[c]);
        nGrid1->setCellModificado(r, c, d.mod[size_t(c)]);
    }
    m_terminando = false;
}

// Recomputes what depends on the box being left: the entry can change lateness, account and shift,
// the return from the meal the shift, and the exit the extra hours and the shift. The value being
// validated comes in valor; the other times are read from their boxes.
void PRO_CHKMANUAL::nText1_Validar(int i, QVariant& valor, bool& cancel)
{
    if (m_filaEdicion < 1) return;
    const int row = int(m_filaEdicion);
    const QDate d = m_editor->dia(row).fecha();
    // Turns a punch into an HHMM number: "0830" gives 830 and a blank gives 0, so a blank entry
    // skips the entry check below.
    const auto hhmm = [](const QVariant& v) { return v.toString().trimmed().isEmpty() ? 0 : v.toString().trimmed().toInt(); };
    // The shift is passed to the editor's checks, which may replace it; it is compared with its
    // former value at the end, so the box is rewritten and flagged only on a real change.
    int F = nText1[15]->Text().toInt();
    const int antes = F;
    if (i == 3 && hhmm(valor) > 0) {
        int ret = 0;
        QString cta = nText1[11]->Text().toString();
        const QString ctaAntes = cta;
        m_editor->validaEntrada(row, d, hhmm(valor), hhmm(nText1[4]->Text()), hhmm(nText1[5]->Text()), F, ret, cta);
        nText1[12]->setText(ret);
        // The account is flagged as modified only when the check really replaced it.
        if (cta != ctaAntes) {
            nText1[11]->setText(cta);
            nText1[11]->setModificado(true);
        }
    } else if (i == 5) {
        m_editor->validaRegresoComida(hhmm(nText1[4]->Text()), hhmm(valor), F);
    } else if (i == 6) {
        const double extras =
            m_editor->validaSalida(row, d, hhmm(nText1[3]->Text()), hhmm(nText1[4]->Text()), hhmm(nText1[5]->Text()), hhmm(valor), F);
        nText1[13]->setText(extras);
    } else if (i == 11 && valor.toString().trimmed().isEmpty() && !nText1[3]->Text().toString().trimmed().isEmpty()) {
        valor = m_editor->cuentaEmpleado();
    } else if (i == 12 && valor.toInt() > 0) {
        nBarra1->setModificado(true);
        nText1[16]->setText(QStringLiteral("M"));
        m_editor->dia(row)[E::cMarca] = QStringLiteral("1");
    }
    if (F != antes) {
        nText1[15]->setText(F);
        nText1[15]->setModificado(true);
    }
    (void)cancel;
}

// Moves to the previous or next pay period. Most editions stop at period 1 and at the user's last
// period; the three special ones cross into the neighbouring year. Zeltamora does so by changing
// the company's year in the configuration, the other two by changing only the user's year for that
// payroll type.
void PRO_CHKMANUAL::nButton1_Click(int index)
{
    // The thousands of the payroll number are its type: 2005 gives 2, while a number under 1000
    // gives 0 and the buttons do nothing.
    const int T = m_editor->empleado().nomina / 1000;
    if (T < 1 || T > tUsuarios::kTiposNomina) return;
    tUsuarios& u = Usuario();
    tConfigEmpresa& cfg = ConfigEmpresa();
    const int ed = cParametrosMotor::actuales().swEmpresa;
    const bool especial = ed == Insta::kEdicionZeltamora || ed == Insta::kEdicion403 || ed == Insta::kEdicion125;
    int N = u.NOMINA_IPNO(T);
    int anio = 0;
    if (index == 0) {
        --N;
        if (!especial) {
            if (N <= 0) N = 1;
        } else if (N <= 0) {
            if (ed == Insta::kEdicionZeltamora) {
                // The year is saved and the configuration read again before use, because the
                // following lines take the new year from cfg. Going back from period 1 of 2026
                // thus lands on the last period of 2025.
                cfg.Grabar(QStringLiteral("IP_ANIO"), cfg.IP_ANIO - 1);
                cfg.Leer(true);
                u.SET_IPYEAR(T, cfg.IP_ANIO);
                N = getipNOMax2(cfg.IP_ANIO, T);
            } else {
                anio = cfg.IP_ANIO - 1;
                u.SET_IPYEAR(T, anio);
                N = getipNOMax2(anio, T);
            }
        }
    } else {
        ++N;
        if (!especial) {
            N = std::min<int>(N, u.IPNOMAX(T));
        } else {
            const int Y = u.NOMINA_IPYEAR(T);
            int M = 0;
            // The user's stored maximum is used only when the year shown is the company's; for
            // another year the last period is looked up.
            if (ed == Insta::kEdicionZeltamora) M = getipNOMax(cfg.IP_ANIO, T);
            else M = Y == cfg.IP_ANIO ? u.IPNOMAX(T) : getipNOMax(Y, T);
            anio = ed == Insta::kEdicionZeltamora ? 0 : Y;
            // Past the last period the count starts again: with 52 periods, 53 becomes 1.
            if (N > M) {
                N = 1;
                if (ed == Insta::kEdicionZeltamora) {
                    cfg.Grabar(QStringLiteral("IP_ANIO"), cfg.IP_ANIO + 1);
                    cfg.Leer(true);
                }
                u.SET_IPYEAR(T, cfg.IP_ANIO);
            }
        }
    }
    u.SET_IPNO(T, N);
    // The period held by the editor is dropped before refilling, so that the number just set for
    // the user is the one loaded.
    m_editor->olvidarPeriodo();
    refill(anio);
}

void PRO_CHKMANUAL::nCheck2_Click()
{
    RegisterPut(QStringLiteral("SOLOV"), nCheck2->Value() ? QStringLiteral("1") : QStringLiteral("0"), Usuario().USER_ID);
    filtroEmpleados();
    nBarra1->InitData(ntxtEmpCve->Text());
}

// The days already shown carry extra hours in the former unit, so they are loaded again once the
// editor and the column format have the new one. Without a loaded employee there is nothing to
// refresh.
void PRO_CHKMANUAL::nCheck3_Click()
{
    const bool minutos = nCheck3->Value();
    RegisterPut(QStringLiteral("HEXTRASMIN"), minutos ? QStringLiteral("1") : QStringLiteral("0"), 0);
    m_editor->extrasEnMinutos = minutos;
    formatoExtras();
    if (m_editor->empleado().existe) refill();
}

// Hours show two decimals, minutes no trailing zeros: in the grid and in its edit frame alike.
void PRO_CHKMANUAL::formatoExtras()
{
    const bool fijo = !m_editor->extrasEnMinutos;
    nGrid1->setColNumeroFixed(E::cExtras, fijo);
    // The box number is one less than the column, as for every box of the frame.
    nText1[size_t(E::cExtras - 1)]->setEditNumeroFixed(fijo);
}

void PRO_CHKMANUAL::mButton_Click(int index)
{
    const long e = empleado();
    if (index == 1) {
        // Set before the catalogue opens, as OpenProgram is given no employee here.
        Usuario().ULTIMO_EMPLEADO = qint32(e);
        mEngine::OpenProgram(QStringLiteral("VA_EMPLEADOS"));
        return;
    }
    const auto& abrir = index == 0 ? capturaMasiva : traspaso;
    // The employee is read again only if the hook reports true.
    if (abrir && abrir(1, e)) nBarra1->InitData(QString::number(e));
}

// Opens the catalogue on the account of the employee's own cost centre and department, not on the
// account of the selected day.
void PRO_CHKMANUAL::mButtonCc_Click()
{
    const E::Empleado& e = m_editor->empleado();
    auto* w = new VAR_CCDP;
    w->vupsi(m_editor->cuenta(e.ccto, e.depto));
    mEngine::show(w, QStringLiteral("Catálogo de centros de costo departamento"), QStringLiteral("VAR_CCDP"));
}

void PRO_CHKMANUAL::mButtonTurno_Click()
{
    const long r = nGrid1->Row();
    if (r < 1 || r > m_editor->filas()) return;
    const E::Dia& d = m_editor->dia(int(r));
    if (!d.fecha().isValid()) return;
    UT_TURNOSASIGNADOS::Doit(empleado(), d.fecha(), d[E::cTurno].toInt(), this);
}

// Index 0 exports the period shown through the hook; otherwise the punches are reprocessed with
// the range and options the dialog leaves in v. If the dialog returns false the days are still
// reloaded.
void PRO_CHKMANUAL::btnReprocesa_Click(int index)
{
    const long e = empleado();
    if (index == 0) {
        if (exportaKiosko) exportaKiosko(e, m_editor->inicio(), m_editor->fin(), false);
        return;
    }
    if (e <= 0) return;
    PRO_REPROCESACHECADAS::Valores v;
    v.empleado = e;
    v.desde = m_editor->inicio();
    v.hasta = m_editor->fin();
    if (!PRO_REPROCESACHECADAS::Doit(v, this)) {
        refill();
        return;
    }
    E::OpcionesReproceso o;
    o.desde = v.desde;
    o.hasta = v.hasta;
    o.hora = v.hora;
    o.turno = v.turno;
    o.respetarAjustes = v.respetarAjustes;
    o.comedor = v.comedor;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    m_editor->progreso = [this](int hechos, int total) {
        // The maximum is kept at 1 or more because a QProgressBar whose range is 0 to 0 shows a
        // busy animation instead of progress.
        ProgressBar1->setMaximum(std::max(total, 1));
        ProgressBar1->setValue(hechos);
    };
    const bool ok = m_editor->reprocesar(o);
    // The callback is removed once the work ends, so later work in the editor does not move the
    // hidden bar.
    m_editor->progreso = {};
    ProgressBar1->hide();
    // Only a successful run repaints; otherwise the grid keeps the rows it had.
    if (ok) mostrarDias();
}

// Fills the history and permit lists of one day. It is called by clicks, by mostrarDias, and when
// the grid gains the focus. Both lists are emptied first, so a row out of range leaves them blank;
// rutina tells the editor which action asked.
void PRO_CHKMANUAL::nGrid1_Click(long row, const QString& rutina)
{
    nGrid2->Clear();
    nGrid2->setRows(0);
    nGrid3->Clear();
    nGrid3->setRows(0);
    if (row < 1 || row > m_editor->filas()) return;
    const E::Detalle det = m_editor->detalle(int(row), rutina);
    mButtonTurno->setEnabled(det.conFecha);
    lblTurno->setCaption(det.turno);
    nlblComedor->setCaption(det.comedor);
    nGrid2->setRows(long(det.historia.size()));
    long i = 0;
    for (const E::Historia& h : det.historia) {
        ++i;
        nGrid2->setTextMatrix(i, 1, h.texto);
        nGrid2->setTextMatrix(i, 2, h.tipo);
        nGrid2->setTextMatrix(i, 3, h.comida);
        nGrid2->setTextMatrix(i, 4, h.hora);
        nGrid2->setTextMatrix(i, 5, h.usuario);
        nGrid2->setTextMatrix(i, 6, h.fecha);
    }
    nGrid3->setRows(long(det.permisos.size()));
    i = 0;
    for (const E::Permiso& p : det.permisos) {
        ++i;
        nGrid3->setTextMatrix(i, 1, p.tipo);
        nGrid3->setTextMatrix(i, 2, p.horas);
    }
    // Remembered so that the focus handler can skip reloading details that already belong to the
    // current row.
    m_ultimoClick = row;
}

// Reached by double click and by the space bar. The cell is rewritten from the editor only when
// the editor accepts the change, so a refusal leaves the mark as it was.
void PRO_CHKMANUAL::nGrid1_DblClick(long row, const QString& rutina)
{
    if (row < 1 || row > m_editor->filas()) return;
    if (m_editor->toggleJustificado(int(row), rutina)) {
        nGrid1->setTextMatrix(row, E::cRJ, m_editor->dia(int(row))[E::cRJ]);
    }
}

void PRO_CHKMANUAL::nGrid2_Delete(long row)
{
    if (row < 1 || row > nGrid2->Rows()) return;
    // The hidden sixth column gives the full timestamp, since the visible text is only for
    // reading.
    const QDateTime t = nGrid2->TextMatrix(row, 6).toDateTime();
    if (m_editor->borraHistoria(t)) nGrid1_Click(nGrid1->Row());
}

// Only the grid's width follows the window, down to a minimum of 200 pixels; its height stays, as
// the totals and lists below it have fixed positions.
void PRO_CHKMANUAL::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int x = nGrid1->x();
    const int w = std::max(200, width() - x - ui::px(50));
    nGrid1->resize(w, nGrid1->height());
}

void PRO_CHKMANUAL::closeEvent(QCloseEvent* e)
{
    m_editor->olvidarPeriodo();
    // Stored per user under the key the constructor reads, so the next opening starts at this
    // employee.
    RegisterPut(QStringLiteral("PRO_CHKMAN"), ntxtEmpCve->Text().toString(), Usuario().USER_ID);
    mEngine::Terminar(this);
    QWidget::closeEvent(e);
}
