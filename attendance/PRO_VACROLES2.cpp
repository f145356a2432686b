/*
 * Shows and edits the vacation periods of one employee. cargarEmpleado is the hub: the key box,
 * the navigation bar and the start of the window go through it, and it sets the employee's state
 * and ends in refill, which rebuilds nGrid2 from storage. A line is edited in boxes laid over the
 * grid: editarRenglon fills them, terminarRenglon writes the differences back and marks the bar as
 * modified. Nothing is stored until grabar sends the rows collected by lineas to
 * RV::GrabarVacaciones and reloads. Yes/no, D/P and status values live twice, as text in a visible
 * column and as a number in a hidden one, and both must agree.
 */
#include "attendance/PRO_VACROLES2.h"

#include "attendance/CapturaVacaciones.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tEthernet.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RV = RolesVacaciones;
namespace CV = CapturaVacaciones;

namespace {

// The order must match the Col constants, which count from 1 while this list counts from 0: column
// c is described by kVacrolesCols[c - 1]. Columns of width 0 carry data that the code reads back,
// such as the numeric twins of the D/P, S/20, Comp. and status columns.
QList<ui::Columna> vacrolesColumnas()
{
    const struct {
        const char* titulo;
        int ancho;
    } t[] = {{"Año", 45},       {"Periodo 1", 60}, {"D/P", 35},       {"Rol no.", 50},      {"S/20", 40},        {"Comp.", 45},
             {"        Usuario", 0}, {"Fecha mod", 0}, {"Marca modificado auditoria", 0}, {" M", 25}, {"Estatus", 70},
             {"Quincena", 60},  {"Comentario", 250}, {"DP1", 0},        {"S20Num1", 0},       {"ComNum1", 0},      {"EstatusNum", 0},
             {"Consecutivo", 0}};
    QList<ui::Columna> out;
    for (const auto& c : t) out.append({QString::fromUtf8(c.titulo), c.ancho});
    return out;
}
const QList<ui::Columna> kVacrolesCols = vacrolesColumnas();

// 1 is yes and 2 is no; another number gives an empty text, so an unset value shows as blank.
QString vacrolesSiNo(int v)
{
    return v == 1 ? QStringLiteral("Sí") : v == 2 ? QStringLiteral("No") : QString();
}

// Looks at the first letter alone, so the accent of "Sí" does not matter. It is not an exact
// inverse of vacrolesSiNo: an unset value, shown as blank, comes back as 2.
int vacrolesNumSiNo(const QString& t)
{
    return t.trimmed().startsWith(QLatin1Char('S'), Qt::CaseInsensitive) ? 1 : 2;
}

} // namespace

// The order matters: the widgets are made first, then the signals are connected, then the settings
// are read, and the first employee is loaded last, because cargarEmpleado uses the widgets,
// m_clases, m_rutaFotos and m_anio. m_clases belongs to the window and is freed in the destructor.
PRO_VACROLES2::PRO_VACROLES2(QWidget* parent) : QWidget(parent), m_clases(new tCatClasesLaborales)
{
    setObjectName(QStringLiteral("PRO_VACROLES2"));
    setWindowTitle(QStringLiteral("VACACIONES"));
    m_clases->Leer();
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    ntxtEmpCve = kv::attendance::creaClaveEmpleado(b, this);
    // Assigns just the base part of this object, the widgets of the employee's head. It has to run
    // before the lines that use those pointers, such as the loop that disables ntxtFA and ntxtFB.
    static_cast<kv::attendance::CabezaVacaciones&>(*this) = kv::attendance::creaCabezaVacaciones(b, this);
    nText1 = b.texto(this, {"nText1", nText::numeros, "Clase", 600, 0, 0, 1100, 2});
    for (nText* t : {ntxtFA, ntxtFB, nText1}) t->setEnabledProperty(false);
    lblAnt = b.etiqueta(this, {"lblAnt", ""});
    lblDiasVacaciones = b.etiqueta(this, {"lblDiasVacaciones", ""});
    lblUPO = b.etiqueta(this, {"lblUPO", "UPO: "});
    nCheck1 = b.casilla(this, {"nCheck1", "Acceso a la nómina"});
    nCheck1->setEnabled(false);
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes"});
    nCheck3 = b.casilla(this, {"nCheck3", "Mostrar sólo año actual"});
    lblAviso = b.etiqueta(this, {"lblAviso", "No se ha indicado el año de periodo vacacional"});
    lblAviso->setForeColor(Qt::red);

    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 0, 0, 0, 0, kVacrolesCols);
    nGrid2->setAllowSort(false);
    nGrid2->setRows(1);
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", ""});
    nGrid3 = kv::attendance::creaHistoriaVacaciones(b, this);
    nGrid3->setAllowSort(false);

    nExcluir = b.boton(this, {"nExcluir", "Excluir"});
    nButton1 = b.boton(this, {"nButton1", "Verificar"});
    nReprocesar = b.boton(this, {"nReprocesar", "Reprocesar"});
    nImportar = b.boton(this, {"nImportar", "Importar"});
    for (nButton* bt : {nExcluir, nButton1, nReprocesar, nImportar}) bt->setMinimumSize(110, 28);
    nExcluir->setEnabled(false);
    // Reprocessing and importing work on the whole year rather than on the employee shown, so
    // their buttons appear only when this test allows them.
    const bool mantenimiento = tEthernet::NoClave();
    nReprocesar->setVisible(mantenimiento);
    nImportar->setVisible(mantenimiento);
    lblUPO->setVisible(Insta::swEmpresa == Insta::kEdicion121);
    calendario = kv::attendance::creaCalendarioVacaciones(this);

    // ---- row editors over the edited line: nText2(n) edits column n, a stop on each side
    nFrame* nFrame2 = kv::attendance::creaEditoresRenglon(this, nText2, kEditores);
    // The boxes start hidden and one pixel wide; those of visible columns get their place and
    // width further down.
    for (int i = 0; i < kEditores; ++i) {
        nText2[i]->setGeometry(0, 0, 1, 18);
        nText2[i]->hide();
    }
    for (int i : {ColAnio, ColPeriodo, ColQuincena}) {
        nText2[i]->setEdit(nText::numeros);
        nText2[i]->setMaxLength(i == ColAnio ? 4 : 3);
    }
    for (int i : {ColDP, ColRol, ColS20, ColComp}) nText2[i]->setEdit(nText::ComboList);
    nText2[ColComentario]->setMaxLength(255);
    // The year and the status are shown in the edited line but cannot be typed: editarRenglon
    // fills them in.
    nText2[ColAnio]->setEnabledProperty(false);
    nText2[ColEstatus]->setEnabledProperty(false);
    // The lists are read and set by the number in the last argument, not by the text: 1 is D and 2
    // is P here, 1 is yes and 2 is no below. These are the numbers kept in the hidden columns.
    nText2[ColDP]->AddItem(QStringLiteral("D"), QVariant(), 1);
    nText2[ColDP]->AddItem(QStringLiteral("P"), QVariant(), 2);
    for (int i : {ColS20, ColComp}) {
        nText2[i]->AddItem(QStringLiteral("Sí"), QVariant(), 1);
        nText2[i]->AddItem(QStringLiteral("No"), QVariant(), 2);
    }
    for (int i = 1; i < EdCommit; ++i)
        connect(nText2[i], &nText::HelpText, this, [i](QString& ayuda) {
            if (Insta::swEmpresa == Insta::kEdicion5) ayuda = QStringLiteral("Aniversario o Años cumplidos.");
            else if (i == ColRol) ayuda = QStringLiteral("Indique el número de días de vacaciones");
        });
    // Lays the boxes side by side at the grid's column widths. The year stands at 1, the period at
    // 1 + 45 = 46, D/P at 46 + 60 = 106. The M column gets no box, but its width is still added,
    // otherwise the boxes after it would stand left of their columns. x ends at 681, the right
    // edge handed to cierraEditoresRenglon.
    int x = 1;
    for (int c = ColAnio; c <= ColComentario; ++c) {
        const int ancho = kVacrolesCols[c - 1].ancho;
        if (ancho > 0 && c != ColM) {
            nText2[c]->setGeometry(x, 0, ancho, 18);
            nText2[c]->show();
        }
        x += ancho;
    }
    kv::attendance::cierraEditoresRenglon(this, nGrid2, nFrame2, nText2[EdCancela], nText2[EdCommit], x, [this] { terminarRenglon(); },
                                          [this] { cancelarRenglon(); });

    connect(nGrid2, &nGrid::RowRequestEdit, this, [this](long& fila, long&, bool&) { editarRenglon(fila); });
    connect(nGrid2, &nGrid::RowEditBegin, this, [this](long&, bool&) { nText2[ColPeriodo]->setFocus(Qt::OtherFocusReason); });
    // The Comp. list is open for periods below 200: 199 leaves it enabled, 200 disables it.
    // editarRenglon applies the same rule when a line is opened.
    connect(nText2[ColPeriodo], &nText::Validar, this,
            [this](QVariant& v, bool&) { nText2[ColComp]->setEnabledProperty(v.toInt() < 200); });
    connect(nText2[ColRol], &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        const int rol = v.toInt();
        if (rol == 0) {
            // A row has a roster: said, or a save that ends the row would stop without a word.
            kv::MsgBox(QStringLiteral("Indique el número de días de vacaciones."), kv::vbExclamation, windowTitle());
            cancel = true;
            return;
        }
        // With roster 90 the user types the pay period, so the box opens and its content is left
        // alone. For other rosters it is closed and filled from RV::PeriodoRolNomina, or blanked
        // when that finds none.
        nText2[ColQuincena]->setEnabledProperty(rol == 90);
        if (rol == 90) return;
        const std::optional<long> q = RV::PeriodoRolNomina(rol, m_clase, m_tipoNomina, m_anio);
        nText2[ColQuincena]->setText(q ? QVariant(qlonglong(*q)) : QVariant());
    });

    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) { cargarEmpleado(long(v.toLongLong())); });
    connect(nGrid2, &nGrid::Click, this, [this](long& fila) {
        // The blank row at the end has no year, so there is nothing to exclude there.
        nExcluir->setEnabled(nGrid2->TextMatrix(fila, ColAnio).toInt() > 0);
        // The window writes no audit entries and a line holds no processed date: the history
        // grid has nothing to list for a roster line.
        nGrid3->setRows(0);
        if (nGrid2->TextMatrix(fila, ColFechaMod).toString().trimmed().isEmpty()) return;
        const QString u = nGrid2->TextMatrix(fila, ColUsuario).toString();
        nlblUserMod->setCaption(u.trimmed().isEmpty() ? QString()
                                                      : QStringLiteral("Usuario: ") + u + QStringLiteral(" Modificado: ")
                                                            + nGrid2->TextMatrix(fila, ColFechaMod).toString());
    });
    // borrarRenglon answers whether the row may go, the opposite of cancel. Accepting only marks
    // the bar as modified; grabar later sends the rows that remain.
    connect(nGrid2, &nGrid::Delete, this, [this](long& fila, bool& cancel) {
        cancel = !borrarRenglon(fila);
        if (!cancel) nBarra1->setModificado(true);
    });
    connect(nExcluir, &nButton::Click, this, [this] { excluir(nGrid2->Row()); });
    // Without a configured vacation year the check runs on the current calendar year.
    connect(nButton1, &nButton::Click, this, [this] {
        for (const QString& m : CV::verificar(m_anio > 0 ? m_anio : QDate::currentDate().year(), CV::avisoVerificacion())) (void)m;
    });
    connect(nReprocesar, &nButton::Click, this, &PRO_VACROLES2::reprocesar);
    connect(nImportar, &nButton::Click, this, &PRO_VACROLES2::importar);
    connect(nCheck3, &nCheck::Click, this, [this] {
        // Kept without a user, unlike SOLOV below, which is stored with the user's id. The
        // constructor reads both back with the same keys.
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOY"), nCheck3->Value() ? QStringLiteral("1") : QStringLiteral("0"));
        refill();
    });
    connect(nCheck2, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), nCheck2->Value() ? QStringLiteral("1") : QStringLiteral("0"),
                                       Usuario().USER_ID);
        // The condition depends on nCheck2, so it has to be built again and given to the key box
        // after each change.
        ntxtEmpCve->setFiltroUsuario(FiltroUsuario());
    });
    connect(nBarra1, &nBarra::Leer, this, [this](nRecordset& rs, int&) {
        // cargarEmpleado hands this flag to sigueEmpleado when it makes the bar follow the
        // employee. Without the test, a read caused by that move would load the employee a second
        // time.
        if (m_sincronizando || rs.eof()) return;
        cargarEmpleado(long(rs.toLong(QStringLiteral("NTRAB"))));
    });
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        // The bar is left without a statement of its own because grabar does the saving; a failed
        // save is reported back through cancel.
        ssql.clear();
        // A line being edited is taken along once it has its roster; an unfinished one is dropped.
        if (nGrid2->isRowEdit()) {
            if (nText2[ColRol]->Text().toInt() > 0) terminarRenglon();
            else cancelarRenglon();
        }
        if (!grabar()) cancel = true;
    });
    // Employees are not deleted from this window: the request is refused here, and the button is
    // disabled further down as well.
    connect(nBarra1, &nBarra::Baja, this, [](bool& cancel) { cancel = true; });
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) { ntxtEmpCve->setFocus(); });
    connect(nBarra1, &nBarra::Otro, this, [this] { ntxtEmpCve->setFocus(); });
    connect(nBarra1, &nBarra::Imprimir, this, &PRO_VACROLES2::Reporte);

    auto* lay = new QVBoxLayout(this);
    // The photo beside the employee's lines.
    kv::attendance::ponCabezaVacaciones(lay, *this, {ntxtEmpCve, nLabel3, lbVigente}, {ntxtFA, ntxtFB, nText1},
                                        {lblAnt, lblDiasVacaciones, lblUPO});
    auto* f4 = new QHBoxLayout;
    for (nCheck* c : {nCheck1, nCheck2, nCheck3}) f4->addWidget(c);
    f4->addStretch();
    f4->addWidget(lblAviso);
    lay->addLayout(f4);
    // The calendar stands to the right of the roster grid.
    kv::attendance::ponRejillasVacaciones(lay, nGrid2, calendario, 2, nlblUserMod, nGrid3);
    auto* f5 = new QHBoxLayout;
    f5->addWidget(nBarra1);
    f5->addStretch();
    for (nButton* bt : {nExcluir, nButton1, nReprocesar, nImportar}) f5->addWidget(bt, 0, Qt::AlignVCenter);
    lay->addLayout(f5);
    // Fixes the size the bar has now as its minimum, so that the layout cannot squeeze it beside
    // the buttons.
    nBarra1->setMinimumSize(nBarra1->size());
    b.terminar();

    // The photo path and the year are needed by the cargarEmpleado call at the end, which shows
    // the head and loads the periods.
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    m_anio = ConfigEmpresa().VACROLYEAR;
    nCheck3->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOY")).trimmed() == QLatin1String("1"));
    nCheck2->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID).trimmed() == QLatin1String("1"));
    ntxtEmpCve->setFiltroUsuario(FiltroUsuario());
    if (m_anio > 0) {
        // Every roster number of the year, whatever its payroll type and labour class, and 90.
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT DISTINCT ROLNUMERO FROM [ROLES DE VACACIONES] WHERE ROLYEAR = ? "
                                                      "ORDER BY ROLNUMERO"),
                                       {m_anio}, kv::sql::Donde(QStringLiteral("PRO_VACROLES"), QStringLiteral("Form_Load")));
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            const qlonglong n = rs.toLong(QStringLiteral("ROLNUMERO"));
            // 90 is skipped here and added after the loop, so it is listed once and last whether
            // or not the year has it stored.
            if (n != 90) nText2[ColRol]->AddItem(QString::number(n), QVariant(), n);
        }
        nText2[ColRol]->AddItem(QStringLiteral("90"), QVariant(), 90);
    }
    lblAviso->setVisible(m_anio <= 0);
    nBarra1->setEnableBaja(false);
    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    // The employee remembered by the destructor of the last window. With none, cargarEmpleado
    // still runs and leaves the window in its empty state.
    const long ultimo = kv::attendance::ultimoEmpleadoVacaciones();
    if (ultimo > 0) ntxtEmpCve->setText(qlonglong(ultimo));
    cargarEmpleado(ultimo);
}

// Condition for the employees the key box may offer: the user's own permissions, plus the
// employees in force when nCheck2 is ticked. " And " is added only when there is a permission
// condition before it, so the result does not begin with a dangling operator.
QString PRO_VACROLES2::FiltroUsuario() const
{
    const QString cond = Usuario().PermisosSupevisores().trimmed();
    if (!nCheck2->Value()) return cond;
    return (cond.isEmpty() ? QString() : cond + QStringLiteral(" And ")) + QStringLiteral(" (nvigente = ") + Sql::SqlTrue() +
           QStringLiteral(") ");
}

void PRO_VACROLES2::Reporte()
{
    // The vacation roster report.
    mEngine::OpenProgram(QStringLiteral("REP_ROLESVAC"), mEngine::Valores{}, QStringLiteral("Verificador de roles vacacionales"));
}

// Copies row fila into the boxes and keeps its number in m_fila for terminarRenglon. A row without
// a year counts as new and gets proposed values; the others show what they hold. Zero rosters and
// pay periods are shown as blank.
void PRO_VACROLES2::editarRenglon(long fila)
{
    m_fila = fila;
    const auto texto = [&](int c) { return nGrid2->TextMatrix(fila, c).toString().trimmed(); };
    nText2[ColAnio]->setText(m_anio);
    nText2[ColPeriodo]->setText(nGrid2->TextMatrix(fila, ColPeriodo).toInt());
    const int rol = nGrid2->TextMatrix(fila, ColRol).toInt();
    nText2[ColRol]->setText(rol > 0 ? QVariant(rol) : QVariant());
    nText2[ColEstatus]->setText(texto(ColEstatus));
    const int quincena = nGrid2->TextMatrix(fila, ColQuincena).toInt();
    nText2[ColQuincena]->setText(quincena > 0 ? QVariant(quincena) : QVariant());
    nText2[ColComentario]->setText(texto(ColComentario));
    if (nGrid2->TextMatrix(fila, ColAnio).toInt() <= 0) {
        // A new line proposes the next period after the UPO's and the usual options.
        QString digitos;
        // Keeps the digits of the UPO text and adds the row number: "07" on row 2 proposes period
        // 9. A text without digits counts as 0, so the proposal is then the row number itself.
        for (const QChar ch : m_upo)
            if (ch.isDigit()) digitos += ch;
        nText2[ColPeriodo]->setText(digitos.toInt() + int(fila));
        nText2[ColDP]->setText(1);
        nText2[ColComp]->setText(2);
        // The S/20 option is proposed as yes from 20 years of seniority: 19 gives No, 20 gives Sí.
        nText2[ColS20]->setText(m_anios >= 20 ? 1 : 2);
    } else {
        nText2[ColDP]->setText(texto(ColDP) == QLatin1String("D") ? 1 : 2);
        nText2[ColS20]->setText(texto(ColS20) == QStringLiteral("Sí") ? 1 : 2);
        nText2[ColComp]->setText(texto(ColComp) == QStringLiteral("Sí") ? 1 : 2);
    }
    // The rules of the Validar handlers, applied here to the values just loaded so that the boxes
    // open in the right state.
    nText2[ColComp]->setEnabledProperty(nText2[ColPeriodo]->Text().toInt() < 200);
    nText2[ColQuincena]->setEnabledProperty(rol == 90);
    // Filling the boxes is not an edit by the user, so their modified marks are cleared.
    for (int i = 1; i < EdCommit; ++i) nText2[i]->setModificado(false);
}

// Compares the boxes with the row, writes back what differs and closes the edit. The grid changes,
// not the database; the bar is marked so that the user can save. It is called when the edit is
// committed and also by the bar's Grabar.
void PRO_VACROLES2::terminarRenglon()
{
    if (!nGrid2->isRowEdit()) return;
    const long fila = m_fila > 0 ? m_fila : nGrid2->Row();
    bool cambio = false;
    // The number and text changes go through this lambda, so cambio tells whether the row needs
    // its user and date stamp.
    const auto toma = [&](int col, const QVariant& v) {
        cambio = true;
        nGrid2->setCellModificado(fila, col, true);
        nGrid2->setTextMatrix(fila, col, v);
    };
    // The year, the numbers and the comment.
    for (int c : {ColAnio, ColPeriodo, ColRol, ColQuincena}) {
        // A disabled box is not taken, with two exceptions: the year, whose box is disabled for
        // good, and the pay period, which is disabled for rosters other than 90 yet has been
        // filled by the roster's validation.
        if (c != ColAnio && c != ColQuincena && !nText2[c]->Enabled()) continue;
        const int v = nText2[c]->Text().toInt();
        // The second half tells a blank cell from a stored 0. A cell holding "0" with an empty box
        // has equal numbers, but it is not blank while v is 0, so it is rewritten as blank; a
        // blank cell with an empty box is left alone.
        if (v != nGrid2->TextMatrix(fila, c).toInt() || nGrid2->TextMatrix(fila, c).toString().trimmed().isEmpty() != (v == 0))
            toma(c, v > 0 ? QVariant(v) : QVariant());
    }
    const QString comentario = nText2[ColComentario]->Text().toString();
    if (comentario != nGrid2->TextMatrix(fila, ColComentario).toString()) toma(ColComentario, comentario);
    // The three lists: the number into the hidden column, its text into the visible one.
    const struct {
        int col, num;
        bool dp;
    } listas[] = {{ColDP, ColDPNum, true}, {ColS20, ColS20Num, false}, {ColComp, ColCompNum, false}};
    for (const auto& l : listas) {
        const int v = nText2[l.col]->Text().toInt();
        // The hidden number decides whether the list changed. Going from 1 to 2 in D/P writes "P"
        // in the visible column and 2 in the hidden one; writing just one would leave the pair in
        // disagreement.
        if (v == nGrid2->TextMatrix(fila, l.num).toInt()) continue;
        toma(l.col, l.dp ? (v == 1 ? QStringLiteral("D") : QStringLiteral("P")) : vacrolesSiNo(v));
        nGrid2->setTextMatrix(fila, l.num, v);
    }
    if (cambio) {
        nGrid2->setTextMatrix(fila, ColMarca, 1);
        nGrid2->setTextMatrix(fila, ColUsuario, Usuario().USER_NAME());
        // The stamp carries the date alone; after a save, refill replaces it with the stored date
        // and time.
        nGrid2->setTextMatrix(fila, ColFechaMod, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        nBarra1->setModificado(true);
    }
    m_fila = 0;
    nGrid2->RowEditEnd(true);
    nGrid2->setFocus();
}

// The boxes write to the grid only in terminarRenglon, so dropping the edit leaves the row as it
// was.
void PRO_VACROLES2::cancelarRenglon()
{
    if (!nGrid2->isRowEdit()) return;
    m_fila = 0;
    nGrid2->CancelEdit();
    nGrid2->setFocus();
}

PRO_VACROLES2::~PRO_VACROLES2()
{
    // Remembered here so that the next window opens on the same employee.
    kv::attendance::recuerdaEmpleadoVacaciones(m_emp);
    delete m_clases;
}

// Makes emp the current employee, or empties the window when the number is not positive or cannot
// be read. Either way all the state used by the other methods is replaced: m_emp, m_clase,
// m_tipoNomina, m_anios and m_upo. Returns whether the employee was read.
bool PRO_VACROLES2::cargarEmpleado(long emp)
{
    CV::Empleado e;
    const bool ok = emp > 0 && CV::leerEmpleado(emp, e);
    // Throws away what a failed reading may have left, so that no mixture of two employees is
    // shown.
    if (!ok) e = CV::Empleado();
    m_emp = e.ntrab;
    m_clase = e.clase;
    m_tipoNomina = e.nnomi;
    kv::attendance::muestraCabeza(*this, e, ok, m_rutaFotos);
    nText1->setText(ok ? QVariant(e.clase) : QVariant());
    const CV::Lineas l = ok ? CV::CalculaAntiguedad(e, *m_clases) : CV::Lineas();
    lblAnt->setCaption(l.antiguedad);
    lblDiasVacaciones->setCaption(l.derecho);
    // Not the function called above, whose name differs only in its first capital: that one gives
    // the captions, this one the seniority in numbers. The years decide the S/20 proposal of a new
    // line.
    m_anios = ok ? CV::calculaAntiguedad(e.alta, e.antiguedad, e.baja, QDate::currentDate()).anios : 0;
    m_upo.clear();
    if (ok) {
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NDISP1, NDISP3, NDISP4, NDISP5 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                       {qlonglong(m_emp)}, kv::sql::Donde(QStringLiteral("PRO_VACROLES"), QStringLiteral("nBarra1_Leer")));
        if (rs.ok() && !rs.eof()) m_upo = rs.text(QStringLiteral("NDISP1")).trimmed();
    }
    lblUPO->setCaption(QStringLiteral("UPO: ") + RutinasAsistencia::PadL(m_upo, 2));
    // Editing and deleting follow the same permission; without it the lines can be looked at but
    // not changed.
    const bool acceso = ok && CV::puedeModificar(m_emp);
    nCheck1->setValue(acceso);
    nGrid2->setAllowEdit(acceso);
    nGrid2->setAllowDelete(acceso);
    nExcluir->setEnabled(false);
    // The bar follows the employee shown, so that its navigation starts from him.
    if (ok) kv::attendance::sigueEmpleado(nBarra1, m_emp, m_sincronizando);
    refill();
    return ok;
}

// Writes one period into a row, the texts and their numeric twins together. terminarRenglon
// compares the hidden numbers to find changes, and excluir and lineas read the status from its
// hidden column. The user and date stay blank when the period has no user.
void PRO_VACROLES2::ponerLinea(long fila, const RV::Periodo& p)
{
    nGrid2->setTextMatrix(fila, ColAnio, p.anio);
    nGrid2->setTextMatrix(fila, ColPeriodo, p.clave);
    nGrid2->setTextMatrix(fila, ColDP, p.tipo == 1 ? QStringLiteral("D") : p.tipo == 2 ? QStringLiteral("P") : QString());
    nGrid2->setTextMatrix(fila, ColRol, p.rol);
    nGrid2->setTextMatrix(fila, ColS20, vacrolesSiNo(p.s20));
    nGrid2->setTextMatrix(fila, ColComp, vacrolesSiNo(p.complemento));
    if (p.usuario > 0) {
        nGrid2->setTextMatrix(fila, ColUsuario, Usuario().USER_NAME(p.usuario));
        nGrid2->setTextMatrix(fila, ColFechaMod, p.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
    nGrid2->setTextMatrix(fila, ColEstatus, RV::textoEstatus(p.estatus));
    nGrid2->setTextMatrix(fila, ColQuincena, p.periodoPago);
    nGrid2->setTextMatrix(fila, ColComentario, p.comentario);
    nGrid2->setTextMatrix(fila, ColDPNum, p.tipo);
    nGrid2->setTextMatrix(fila, ColS20Num, p.s20);
    nGrid2->setTextMatrix(fila, ColCompNum, p.complemento);
    nGrid2->setTextMatrix(fila, ColEstatusNum, p.estatus);
    nGrid2->setTextMatrix(fila, ColConsecutivo, p.consecutivo);
}

// Rebuilds the grid from storage, so lines not yet saved are lost. There is one row more than
// periods, left blank for a new line: 3 periods give 4 rows. Without an employee only the blank
// row remains.
void PRO_VACROLES2::refill()
{
    const QList<RV::Periodo> ps = m_emp > 0 ? RV::cargarPeriodos(m_emp, m_anio) : QList<RV::Periodo>();
    nGrid2->Clear();
    nGrid2->setRows(ps.size() + 1);
    for (int i = 0; i < ps.size(); ++i) ponerLinea(i + 1, ps[i]);
}

// Turns the rows back into periods for saving. The blank row is included too, as a period with
// year 0 and roster 0. A D/P cell that is not P counts as D, and a blank yes/no cell counts as no.
QList<RV::Periodo> PRO_VACROLES2::lineas() const
{
    QList<RV::Periodo> out;
    for (long f = 1; f <= nGrid2->Rows(); ++f) {
        RV::Periodo p;
        p.anio = nGrid2->TextMatrix(f, ColAnio).toInt();
        p.clave = nGrid2->TextMatrix(f, ColPeriodo).toInt();
        p.rol = nGrid2->TextMatrix(f, ColRol).toInt();
        const QString dp = nGrid2->TextMatrix(f, ColDP).toString().trimmed();
        p.tipo = dp.compare(QStringLiteral("P"), Qt::CaseInsensitive) == 0 ? 2 : 1;
        p.s20 = vacrolesNumSiNo(nGrid2->TextMatrix(f, ColS20).toString());
        p.complemento = vacrolesNumSiNo(nGrid2->TextMatrix(f, ColComp).toString());
        // The status is taken from the hidden number, not from the visible text; that is why
        // excluir can change the status by setting that column alone.
        p.estatus = nGrid2->TextMatrix(f, ColEstatusNum).toInt();
        p.periodoPago = nGrid2->TextMatrix(f, ColQuincena).toInt();
        p.comentario = nGrid2->TextMatrix(f, ColComentario).toString();
        // A line typed without its year belongs to the vacation year.
        if (p.anio <= 0 && p.rol > 0 && m_anio > 0) p.anio = m_anio;
        out << p;
    }
    return out;
}

// Saves the rows of the grid for the current employee. Without an employee it returns false and
// shows no message. On success the grid is reloaded and the bar's mark is cleared; on failure the
// lines stay as typed so that they can be corrected. The message goes to error as well when the
// caller passes it.
bool PRO_VACROLES2::grabar(QString* error)
{
    QString e;
    const bool ok = m_emp > 0 && RV::GrabarVacaciones(m_emp, m_anio, lineas(), e);
    if (!ok && !e.isEmpty()) {
        kv::MsgBox(e, kv::vbExclamation);
        // A duplicate may lie in a year that is not being shown, hence the hint. The test depends
        // on how the message begins, so rewording it in RV::GrabarVacaciones would silence the
        // hint.
        if (nCheck3->Value() && e.startsWith(QStringLiteral("Registro duplicado")))
            kv::MsgBox(QStringLiteral("Por favor desactive la opción 'Mostrar sólo año actual' y verifique."), kv::vbExclamation);
    }
    if (error) *error = e;
    if (ok) {
        nBarra1->setModificado(false);
        refill();
    }
    return ok;
}

// Gives the period status 3, excluded, and saves at once. Since grabar sends the whole grid, other
// pending lines are saved with it. Returns false for a row without a year, one already excluded, a
// refusal or a failed save.
bool PRO_VACROLES2::excluir(long fila)
{
    if (fila < 1 || fila > nGrid2->Rows() || nGrid2->TextMatrix(fila, ColAnio).toInt() <= 0) return false;
    if (nGrid2->TextMatrix(fila, ColEstatusNum).toInt() == 3) {
        kv::MsgBox(QStringLiteral("Este periodo ya está excluido"), kv::vbInformation);
        return false;
    }
    if (kv::MsgBox(QStringLiteral("¿Está seguro de excluir este periodo?"), kv::vbExclamation | kv::vbYesNo) != kv::vbYes) return false;
    const QVariant antes = nGrid2->TextMatrix(fila, ColEstatusNum);
    nGrid2->setTextMatrix(fila, ColEstatusNum, 3);
    if (grabar()) return true;
    // The save failed, so the old status is put back; otherwise a later save would exclude the
    // period without asking again.
    nGrid2->setTextMatrix(fila, ColEstatusNum, antes);
    return false;
}

// Decides whether a row may be deleted and does not remove it: the grid does that when the Delete
// handler leaves cancel false. Excluded periods, status 3, are refused even after the user agrees.
// Cancel is the default button.
bool PRO_VACROLES2::borrarRenglon(long fila)
{
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbDefaultButton2, QStringLiteral("Borrar")) != kv::vbOK)
        return false;
    if (nGrid2->TextMatrix(fila, ColEstatusNum).toInt() == 3) {
        kv::MsgBox(QStringLiteral("Este periodo está excluido y no se puede eliminar."), kv::vbInformation);
        return false;
    }
    return true;
}

// Takes the year and not the employee shown, so the grid is reloaded afterwards in case his lines
// changed.
void PRO_VACROLES2::reprocesar()
{
    RV::ReprocesarRolesTodos(m_anio);
    kv::MsgBox(QStringLiteral("Proceso terminado."), kv::vbInformation);
    refill();
}

// Also works on the year alone. The lines are read again whether or not an error was told, so the
// grid shows what is stored after the import.
void PRO_VACROLES2::importar()
{
    QString error;
    RV::ImportarRolesAnteriores(m_anio, error);
    if (!error.isEmpty()) kv::MsgBox(error, kv::vbExclamation);
    kv::MsgBox(QStringLiteral("Proceso terminado"), kv::vbInformation);
    refill();
}
