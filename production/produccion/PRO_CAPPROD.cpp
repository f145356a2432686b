/*
 * Shows a day's production lines in a grid, edits one at a time in a strip of boxes laid over its
 * row, and stores each line as it is left. The lines and the database work belong to m_captura;
 * grid row r stands for list index r - 1, and llenarGrid copies the list to the grid after a load
 * or a save. nGrid1_RowRequestEdit fills the boxes, then the focus decides: reaching box 9
 * confirms through GuardarRegistro, reaching box 0 cancels. Changing the day or the supervisor by
 * hand first settles a line still being typed. The bar's buttons move between days found in the
 * tables.
 */
#include "production/produccion/PRO_CAPPROD.h"

#include "controls/nBarra.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/cHorario.h"
#include "production/produccion/CAP_PROD_FIND.h"

#include <QApplication>
#include <QCloseEvent>

using kv::production::CapturaProduccion;

namespace {
const QString kCapModulo = QStringLiteral("PRO_CAPPROD");

QString capHora(int segundos)
{
    // Seconds since midnight as hours and minutes: 30600 gives 08:30. Hours wrap at 24, so 91800,
    // which is 25:30, shows as 01:30.
    return QStringLiteral("%1:%2").arg(segundos / 3600 % 24, 2, 10, QLatin1Char('0')).arg(segundos % 3600 / 60, 2, 10, QLatin1Char('0'));
}
} // namespace

PRO_CAPPROD::PRO_CAPPROD(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PRO_CAPPROD"));
    setWindowTitle(QStringLiteral("Producción de horas extras"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->setManual(true);
    nBarra1->setEnableBaja(false);
    nBarra1->move(ui::px(120), ui::px(120));
    ntxtSup = b.texto(this, {"ntxtSup", nText::ComboList, "Supervisor", 1000, 120, 800, 3400});
    nLabel2 = b.etiqueta(this, {"nLabel2", "", 3650, 800, 3000});
    ntxtFecha = b.texto(this, {"ntxtFecha", nText::fecha, "Fecha", 700, 6800, 800, 2200});
    // Choosing the day or the supervisor edits no line: the bar keeps "no changes".
    ntxtSup->setModificarBarra(false);
    ntxtFecha->setModificarBarra(false);
    nFrame2 = b.marco(this, {"nFrame2", "Producción :", 120, 1250, 11800, 5000});
    const QList<ui::Columna> cols{{QStringLiteral("Empleado"), 60},   {QStringLiteral("Cat"), 30},     {QStringLiteral("Turno"), 37},
                                  {QStringLiteral("Horas"), 60},      {QStringLiteral("Cc.Dp"), 60},   {QStringLiteral("Horas E."), 60},
                                  {QStringLiteral("Cc.Dp"), 60},      {QStringLiteral("M"), 20},       {QStringLiteral("Usuario"), 0},
                                  {QStringLiteral("Usuario Mod"), 0}, {QStringLiteral("Fmod"), 0},     {QStringLiteral("Conce1"), 0},
                                  {QStringLiteral("Conce2"), 0},      {QStringLiteral("Nombre"), 250}, {QStringLiteral("EmpCcto"), 0},
                                  {QStringLiteral("EmpCatego"), 0}};
    nGrid1 = b.rejilla(nFrame2, QStringLiteral("nGrid1"), 100, 480, 11600, 4370, cols);
    nGrid1->setAllowSort(false);
    nGrid1->setRowHeight(15);
    nLabel3 = b.etiqueta(this, {"nLabel3", "Datos del empleado:", 120, 6350, 2000});
    lblEmpleado = b.etiqueta(this, {"lblEmpleado", "", 2200, 6350, 6000});
    nlblDatosemp = b.etiqueta(this, {"nlblDatosemp", "", 120, 6650, 9000});
    nlblTurno = b.etiqueta(this, {"nlblTurno", "", 120, 6950, 9000});
    nFrame3 = b.marco(this, {"nFrame3", "", 120, 7250, 11800, 400, frCaptionNone});
    nlblUserMod = b.etiqueta(nFrame3, {"nlblUserMod", "", 100, 100, 7000});
    lblTot = b.etiqueta(nFrame3, {"lblTot", "", 8000, 100, 3000});
    nLabel1 = b.etiqueta(this, {"nLabel1", "Usuario:", 120, 7750, 800});
    slblUsuario = b.etiqueta(this, {"slblUsuario", "", 950, 7750, 3000});
    b.terminar();
    // Taken once the layout is finished: resize uses both values as its baseline and the size as
    // its minimum.
    m_tamDiseno = size();
    m_altoGrid = nGrid1->height();

    // The row editor over the edited line: 0 and 9 mark leaving it backward and forward.
    nFrame1 = new nFrame(this);
    nFrame1->setObjectName(QStringLiteral("nFrame1"));
    nFrame1->setCaptionStyle(frCaptionNone);
    nFrame1->hide();
    int x = 1;
    // Boxes 1 to 8 lie over the columns of the same number and box 10 over the name. The columns
    // between M and the name have width 0, so the name box follows directly.
    for (int i = 0; i <= 10; ++i) {
        nText* t = new nText(nFrame1);
        t->setObjectName(QStringLiteral("ntext1"));
        t->setProperty("Index", i);
        t->setBorderStyle(nText::BorderNone);
        ntext1[size_t(i)] = t;
        if (i == 0 || i == 9) {
            // One pixel wide and not counted in x: these two exist only to receive the focus.
            t->setGeometry(i == 0 ? 0 : x, 0, 1, 18);
            continue;
        }
        const int col = i == 10 ? int(colNombre) : i;
        const int ancho = int(nGrid1->ColWidth(col));
        t->setGeometry(x, 0, ancho, 18);
        x += ancho;
    }
    ntext1[1]->setEdit(nText::Catalogos);
    ntext1[1]->setCatalogo(QStringLiteral("EMPLEADOS"));
    ntext1[2]->setEdit(nText::numeros);
    ntext1[2]->setMaxLength(2);
    ntext1[3]->setEdit(nText::numeros);
    ntext1[3]->setMaxLength(2);
    for (int i : {4, 6}) {
        ntext1[size_t(i)]->setEdit(nText::numeros);
        ntext1[size_t(i)]->setMaxLength(2.2);
    }
    for (int i : {5, 7}) {
        ntext1[size_t(i)]->setEdit(nText::Cuenta);
        ntext1[size_t(i)]->setCuentaFormato(QStringLiteral("99 99"));
    }
    ntext1[8]->setMaxLength(1);
    // The name is not typed; it comes from the employee catalogue or from the line above.
    ntext1[10]->setEnabledProperty(false);
    nFrame1->resize(x + 1, 18);
    nGrid1->setFrame(QStringLiteral("nFrame1"));
    nGrid1->setFrameMoveable(true);

    connect(nGrid1, &nGrid::RowRequestEdit, this, &PRO_CAPPROD::nGrid1_RowRequestEdit);
    connect(nGrid1, &nGrid::RowEditBegin, this, &PRO_CAPPROD::nGrid1_RowEditBegin);
    connect(nGrid1, &nGrid::Delete, this, &PRO_CAPPROD::nGrid1_Delete);
    connect(nGrid1, &nGrid::Click, this, [this](long&) { MostrarInfo(); });
    // The mark in box 8 and the name in box 10 have no check of their own.
    for (int i = 1; i <= 7; ++i)
        connect(ntext1[size_t(i)], &nText::Validar, this, [this, i](QVariant& v, bool& c) { ntext1_Validar(i, v, c); });
    // The catalogue's description of the employee typed in box 1 becomes the name, with the
    // slashes between its parts turned into spaces.
    connect(ntext1[1], &nText::Descripcion, this, [this](QString& d) {
        ntext1[10]->setText(QString(d).replace(QLatin1Char('/'), QLatin1Char(' ')));
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // There is no new focus widget when the application loses the focus; the line then stays
        // open instead of being saved or dropped.
        if (!ahora || !m_editando) return;
        // The focus may land on a widget inside the box, so descendants count as the box itself.
        const auto es = [ahora](nText* t) { return ahora == t || t->isAncestorOf(ahora); };
        // Box 9 ends the line and stores it, box 0 drops it. Going on to box 2 without an employee
        // also drops it, which is how an empty line is left.
        if (es(ntext1[9])) confirmarRenglon();
        else if (es(ntext1[0])) cancelarRenglon();
        else if (es(ntext1[2]) && ntext1[1]->Text().toLongLong() == 0) cancelarRenglon();
    });
    // Queued so that the box finishes its own validation first; the handler may open a message and
    // rebuilds the grid.
    connect(ntxtFecha, &nText::Validar, this, [this](QVariant&, bool&) { QMetaObject::invokeMethod(this, [this] { ntxtFecha_Validar(); }, Qt::QueuedConnection); });
    connect(ntxtFecha, &nText::Modificado, this, [this] { ntxtFecha->setModificado(false); });
    connect(ntxtSup, &nText::Click, this, &PRO_CAPPROD::ntxtSup_Click);
    connect(nBarra1, &nBarra::Primero, this, &PRO_CAPPROD::nBarra1_Primero);
    connect(nBarra1, &nBarra::Anterior, this, &PRO_CAPPROD::nBarra1_Anterior);
    connect(nBarra1, &nBarra::Siguiente, this, &PRO_CAPPROD::nBarra1_Siguiente);
    connect(nBarra1, &nBarra::Ultimo, this, &PRO_CAPPROD::nBarra1_Ultimo);
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) { nBarra1_Alta(); });
    connect(nBarra1, &nBarra::Cambio, this, [this] { ntxtFecha->setFocus(Qt::OtherFocusReason); });
    connect(nBarra1, &nBarra::Otro, this, [this] { ntxtFecha->setFocus(Qt::OtherFocusReason); });
    connect(nBarra1, &nBarra::Imprimir, this, &PRO_CAPPROD::nBarra1_Imprimir);
    // The dialog moves the current row of nGrid1 itself, so nothing has to be passed back when it
    // closes.
    connect(nBarra1, &nBarra::Localizar, this, [this] {
        CAP_PROD_FIND f(nGrid1, this);
        f.exec();
        nGrid1->setFocus(Qt::OtherFocusReason);
    });

    // Load: caches, the supervisor list, today.
    ntxtFecha->setText(QDate::currentDate());
    // Must come before Refill below: without the cost-centre rights no employee would pass its
    // filter.
    m_captura.cargar();
    ntxtSup->Clear();
    int usuarios = 0;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT USUARIO_ID, NOMBRE FROM [USUARIOS DERECHOS] ORDER BY USUARIO_ID"), {},
                                   kv::sql::Donde(kCapModulo, QStringLiteral("Form_Load")));
    // Each entry is the user number, blanks and the name; ntxtSup_Click relies on the first blank
    // to tell them apart.
    for (; !rs.eof(); rs.moveNext(), ++usuarios)
        ntxtSup->AddItem(RutinasAsistencia::PadR(rs.value(0), 3) + QString(9, QLatin1Char(' ')) + rs.text(QStringLiteral("NOMBRE")),
                         rs.value(0), rs.value(0).toInt());
    ntxtSup->setText(int(Usuario().USER_ID));
    ntxtSup->setModificado(false);
    nLabel2->setCaption(Usuario().NOMBRE);
    slblUsuario->setCaption(Usuario().NOMBRE);
    // With a single user there is nothing to choose.
    if (usuarios == 1) ntxtSup->setEnabledProperty(false);
    Refill(QDate::currentDate());
    nGrid1->setFocus(Qt::OtherFocusReason); // the day's lines are what the supervisor came for
}

PRO_CAPPROD::~PRO_CAPPROD() = default;

// Reads the box, which can be ahead of the day held by m_captura until ntxtFecha_Validar has run.
QDate PRO_CAPPROD::dia() const
{
    return nConnection::toDateTime(ntxtFecha->Text()).date();
}

void PRO_CAPPROD::llenarGrid()
{
    const auto& l = m_captura.renglones();
    // Redrawing is off while the cells are filled and comes back on before Refresh.
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    // One row more than there are lines; the total below takes it off again.
    nGrid1->setRows(l.size() + 1);
    long f = 0;
    for (const CapturaProduccion::Renglon& r : l) {
        ++f;
        nGrid1->setTextMatrix(f, colEmpleado, qlonglong(r.empleado));
        nGrid1->setTextMatrix(f, colCat, r.categoria);
        nGrid1->setTextMatrix(f, colTurno, r.turno);
        nGrid1->setTextMatrix(f, colHoras, r.horas);
        nGrid1->setTextMatrix(f, colCcdp1, r.ccdp1);
        nGrid1->setTextMatrix(f, colHorasE, r.horasExtra);
        nGrid1->setTextMatrix(f, colCcdp2, r.ccdp2);
        nGrid1->setTextMatrix(f, colM, r.marca);
        nGrid1->setTextMatrix(f, colSupervisor, r.supervisor);
        nGrid1->setTextMatrix(f, colUsuarioMod, r.usuarioMod);
        // A line without a modification date gets 0 in the cell instead of an invalid date.
        nGrid1->setTextMatrix(f, colFmod, r.fechaMod.isValid() ? QVariant(r.fechaMod) : QVariant(0));
        nGrid1->setTextMatrix(f, colConsec1, qlonglong(r.consec1));
        nGrid1->setTextMatrix(f, colConsec2, qlonglong(r.consec2));
        nGrid1->setTextMatrix(f, colNombre, r.nombre);
        nGrid1->setTextMatrix(f, colEmpCcto, r.empCcdp);
        nGrid1->setTextMatrix(f, colEmpPuesto, r.empPuesto);
    }
    nGrid1->setReDraw(true);
    nGrid1->Refresh();
    lblTot->setCaption(nGrid1->Rows() > 1 ? QStringLiteral("Total registros: %1").arg(nGrid1->Rows() - 1) : QString());
}

void PRO_CAPPROD::Refill(const QDate& d)
{
    // A failed read leaves the list empty, so the grid comes out empty too.
    m_captura.refill(d);
    ntxtFecha->setText(d);
    // Setting the date from code must not count as something the user typed.
    ntxtFecha->setModificado(false);
    llenarGrid();
    MostrarInfo();
}

// Reads the current row's cells, hidden columns included, and not the list, so it depends on
// llenarGrid having run.
void PRO_CAPPROD::MostrarInfo()
{
    const long r = nGrid1->Row();
    if (r < 1 || r > nGrid1->Rows()) return;
    lblEmpleado->setCaption(QStringLiteral("Nombre: ") + nGrid1->TextMatrix(r, colNombre).toString().replace(QLatin1Char('/'), QLatin1Char(' ')));
    const int turno = nGrid1->TextMatrix(r, colTurno).toInt();
    if (turno > 0) {
        const int w = RutinasAsistencia::DiaSemana(dia());
        bool h = false;
        cHorario& hr = m_captura.horario();
        // The same weekday and shift asked twice: 1 gives the entry time and 2 the exit time, both
        // in seconds for capHora.
        const int e = hr.ObtenerHorario(w, turno, 1, h), s = hr.ObtenerHorario(w, turno, 2, h);
        // Zeros in place of punches ask for the shift's own hours, as horasPropuestas does when
        // scheduled days are counted.
        const double horas = hr.getHorasXDia(turno, w, 0, 0, 0, 0, 0);
        nlblTurno->setCaption(QStringLiteral("Entrada: ") + capHora(e) + QStringLiteral("   Salida: ") + capHora(s) +
                              QStringLiteral("  Horas por turno:  ") + QString::number(RutinasAsistencia::FNredo2(horas)));
    } else {
        nlblTurno->setCaption(QString());
    }
    QString puesto;
    // A position the cache does not know leaves this part of the caption blank.
    if (m_captura.puestos().Buscar(nGrid1->TextMatrix(r, colEmpPuesto).toLongLong()))
        puesto = QStringLiteral("Puesto: ") + nGrid1->TextMatrix(r, colEmpPuesto).toString() + QStringLiteral("  ") +
                 m_captura.puestos().m_ISHDESC;
    QString ccto = nGrid1->TextMatrix(r, colEmpCcto).toString();
    if (!ccto.trimmed().isEmpty()) {
        const long cc = RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(ccto, 1));
        const long dp = RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(ccto, 2));
        // If the cost centre is not in the cache, the bare "cc dp" text is shown as it stands.
        if (m_captura.ccostos().Buscar(cc, dp))
            ccto = QStringLiteral("Centro de costo: ") + RutinasAsistencia::PadCero(qlonglong(cc), 2) + QLatin1Char(' ') +
                   RutinasAsistencia::PadCero(qlonglong(dp), 2) + QStringLiteral("  ") + m_captura.ccostos().m_ICDNOM;
    }
    nlblDatosemp->setCaption(ccto + QStringLiteral("  ") + puesto);
    const int usuario = nGrid1->TextMatrix(r, colUsuarioMod).toInt();
    // 0 means that no user has changed the line. A user missing from the cache appears with a
    // blank name.
    if (usuario > 0) {
        const QString nombre = m_captura.usuarios().Buscar(usuario) ? m_captura.usuarios().Nombre : QString();
        nlblUserMod->setCaption(QStringLiteral("Modificado por: ") + nombre + QStringLiteral(" a las ") +
                                nGrid1->TextMatrix(r, colFmod).toString());
    } else {
        nlblUserMod->setCaption(QString());
    }
}

void PRO_CAPPROD::terminaLinea()
{
    // only a line still being typed marks the bar
    if (!nBarra1->Modificado()) return;
    // No is the default button, so a hasty Enter discards the line. Yes saves only while the grid
    // is still editing the row; otherwise the cancel path clears the bar's mark.
    if (kv::MsgBox(QStringLiteral("¿Desea actualizar registro?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) == kv::vbYes
        && nGrid1->isRowEdit())
        confirmarRenglon();
    else
        cancelarRenglon();
}

void PRO_CAPPROD::ntxtFecha_Validar()
{
    // Runs before cambiarDia so that a line confirmed here is still stored under the day it was
    // typed for.
    terminaLinea();
    const QDate d = dia();
    // An unreadable date leaves the lines and the day of m_captura as they were.
    if (!d.isValid()) return;
    m_captura.cambiarDia(d);
    llenarGrid();
    MostrarInfo();
}

void PRO_CAPPROD::ntxtSup_Click()
{
    const QString t = ntxtSup->CurrentText().trimmed();
    const int blanco = t.indexOf(QLatin1Char(' '));
    // The number ends at the first blank: "12", blanks and a name give 12 here, and the trimmed
    // rest becomes the caption below.
    const int sup = (blanco < 0 ? t : t.left(blanco)).toInt();
    if (sup > 0 && sup == m_captura.supervisor()) return; // the lines shown are already this one's
    terminaLinea(); // the lines shown next are another supervisor's
    nLabel2->setCaption(blanco < 0 ? QString() : t.mid(blanco).trimmed());
    // Set after terminaLinea, so a pending line still goes to the former supervisor. The choice
    // decides under whom new lines are stored; refill's query does not filter by it.
    if (sup > 0) m_captura.setSupervisor(sup);
    Refill(dia());
}

void PRO_CAPPROD::irA(const QVariant& fecha)
{
    const QDate d = nConnection::toDateTime(fecha).date();
    // Asking for the day already shown reloads nothing, so the current row stays where it is.
    if (d.isValid() && d != dia()) Refill(d);
}

void PRO_CAPPROD::nBarra1_Primero()
{
    const QVariant f = kv::sql::escalar(QStringLiteral("SELECT MIN(CP_FECHA) FROM [CAPTURA DE PRODUCCION]"), {},
                                        kv::sql::Donde(kCapModulo, QStringLiteral("nBarra1_Primero")));
    if (f.isNull() || !f.isValid()) ntxtFecha->setText(QDate::currentDate());
    else irA(f);
}

void PRO_CAPPROD::nBarra1_Anterior()
{
    const QVariant f = kv::sql::escalar(QStringLiteral("SELECT MAX(CP_FECHA) FROM [CAPTURA DE PRODUCCION] WHERE CP_FECHA < ?"),
                                        {Sql::fechaParam(dia())}, kv::sql::Donde(kCapModulo, QStringLiteral("nBarra1_Anterior")));
    // With no earlier production day this falls back to the first one, which irA ignores when it
    // is already shown.
    if (f.isNull() || !f.isValid()) nBarra1_Primero();
    else Refill(nConnection::toDateTime(f).date());
}

void PRO_CAPPROD::nBarra1_Siguiente()
{
    const QVariant f = kv::sql::escalar(QStringLiteral("SELECT MIN(CP_FECHA) FROM [CAPTURA DE PRODUCCION] WHERE CP_FECHA > ?"),
                                        {Sql::fechaParam(dia())}, kv::sql::Donde(kCapModulo, QStringLiteral("nBarra1_Siguiente")));
    // After the last production day the search goes on to nBarra1_Ultimo, which looks at
    // attendance instead.
    if (f.isNull() || !f.isValid()) nBarra1_Ultimo();
    else Refill(nConnection::toDateTime(f).date());
}

// Can lead to a day without any captured production, since it asks the attendance table and not
// the production table.
void PRO_CAPPROD::nBarra1_Ultimo()
{
    // The last day on which anybody has authorised overtime.
    const QVariant f = kv::sql::escalar(QStringLiteral("SELECT MAX(REG_FCH) FROM [REGISTRO MOVIMIENTOS] WHERE REG_HEHORAS > 0"), {},
                                        kv::sql::Donde(kCapModulo, QStringLiteral("nBarra1_Ultimo")));
    if (!f.isNull() && f.isValid()) irA(f);
}

void PRO_CAPPROD::nBarra1_Alta()
{
    const QVariant f = kv::sql::escalar(QStringLiteral("SELECT MAX(CP_FECHA) FROM [CAPTURA DE PRODUCCION]"), {},
                                        kv::sql::Donde(kCapModulo, QStringLiteral("nBarra1_Alta")));
    // Proposes the day after the last one captured: after the 14th, the 15th. With no production
    // at all it proposes today.
    const QDate d = f.isNull() || !f.isValid() ? QDate::currentDate() : nConnection::toDateTime(f).date().addDays(1);
    ntxtFecha->setText(d);
    ntxtFecha->setModificado(false);
    // The new day starts without lines, even if employees punched on it; typing the date and
    // having it validated is what loads them.
    m_captura.vaciar(d);
    nGrid1->Clear();
    nGrid1->setRow(1);
    nGrid1->setRows(0);
    ntxtFecha->setFocus(Qt::OtherFocusReason);
}

void PRO_CAPPROD::nBarra1_Imprimir()
{
    // The production report opens with the day in both dates once it is registered.
    mEngine::OpenProgram(QStringLiteral("REP_PRODUCCCION"), {{QStringLiteral("stxt(9)"), dia()}, {QStringLiteral("stxt(10)"), dia()}},
                         QStringLiteral("Reporte de Producción"));
}

void PRO_CAPPROD::nGrid1_Delete(long& row, bool& cancel)
{
    // Cancel is the default button, so pressing Enter by reflex deletes nothing.
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Borrar"))
        != kv::vbOK) {
        cancel = true;
        return;
    }
    const int i = int(row) - 1;
    // A row past the end of the list was never saved, so only the grid has to drop it. When borrar
    // fails, cancelling keeps the row and so keeps grid rows and list indexes matched.
    if (i >= 0 && i < m_captura.renglones().size() && !m_captura.borrar(i)) cancel = true;
}

void PRO_CAPPROD::nGrid1_RowRequestEdit(long& row, long&, bool&)
{
    // From here on the focus handler acts on the boxes; before, it ignores focus changes.
    m_editando = true;
    if (nGrid1->TextMatrix(row, colEmpleado).toLongLong() > 0) {
        // A number other than 0 marks an existing line; GuardarRegistro reads it to choose between
        // update and insert.
        m_empleadoEditado = nGrid1->TextMatrix(row, colEmpleado).toLongLong();
        for (int c = 1; c <= 8; ++c) ntext1[size_t(c)]->setText(nGrid1->TextMatrix(row, c));
        ntext1[10]->setText(nGrid1->TextMatrix(row, colNombre));
    } else {
        m_empleadoEditado = 0;
        for (int c = 1; c <= 8; ++c) ntext1[size_t(c)]->setText(QVariant());
        if (row > 1) {
            // A second line of the employee above is typed at once.
            ntext1[1]->setText(nGrid1->TextMatrix(row - 1, colEmpleado));
            // The hidden cost centre and position come along too, because ntext1_Validar takes its
            // defaults from these cells.
            for (int c : {int(colEmpCcto), int(colEmpPuesto), int(colNombre)}) nGrid1->setTextMatrix(row, c, nGrid1->TextMatrix(row - 1, c));
        }
        ntext1[10]->setText(QVariant());
    }
    // Done last, since filling the boxes must not look like typing: these flags decide whether the
    // line gets its "M" and counts as changed.
    for (int c = 1; c <= 10; ++c) ntext1[size_t(c)]->setModificado(false);
}

void PRO_CAPPROD::nGrid1_RowEditBegin(long&, bool&)
{
    // Box 1 and not box 0, whose focus would cancel the edit at once.
    ntext1[1]->setFocus(Qt::OtherFocusReason);
}

void PRO_CAPPROD::ntext1_Validar(int index, QVariant& value, bool& cancel)
{
    const long r = nGrid1->Row();
    // A scratch line with just the two fields the default helpers read, taken from the row's
    // hidden columns.
    CapturaProduccion::Renglon actual;
    actual.empCcdp = nGrid1->TextMatrix(r, colEmpCcto).toString();
    actual.empPuesto = nGrid1->TextMatrix(r, colEmpPuesto).toInt();
    if (index == 1) {
        QString msg;
        // Any refusal keeps the focus handling from going on with this employee: the message is
        // shown and the value rejected.
        if (m_captura.verificarEmpleado(value.toLongLong(), &msg) != CapturaProduccion::Verificacion::Aceptado) {
            kv::MsgBox(msg, kv::vbExclamation);
            cancel = true;
        }
    } else if (index == 2) {
        // A category of 0, which is also what an empty box gives, becomes the employee's own
        // position.
        value = CapturaProduccion::categoriaPorDefecto(actual, value.toInt());
    } else if (index == 5 || index == 7) {
        // The hours stand in the box to the left: 4 for cost centre 5, and 6 for 7. With 8 hours
        // and a blank cost centre the employee's own is filled in; with 0 hours the blank stays.
        const double horas = ntext1[size_t(index - 1)]->Text().toDouble();
        const QString v = CapturaProduccion::ccdpPorDefecto(actual, horas, value.toString());
        if (v != value.toString()) {
            value = v;
            ntext1[size_t(index)]->setText(v);
        }
    }
}

void PRO_CAPPROD::confirmarRenglon()
{
    // A second call after the row has closed must not save it again.
    if (!nGrid1->isRowEdit()) return;
    // Cleared before anything else, because saving and closing the row move the focus and the
    // focus handler would otherwise act on the same line again.
    m_editando = false;
    const long r = nGrid1->Row();
    bool cambiado = false;
    for (int c = 1; c <= 7; ++c) {
        nGrid1->setTextMatrix(r, c, ntext1[size_t(c)]->Text());
        // The boxes' change marks go to the cells, where GuardarRegistro collects them.
        nGrid1->setCellModificado(r, c, ntext1[size_t(c)]->isModificado());
        cambiado = cambiado || ntext1[size_t(c)]->isModificado();
    }
    nGrid1->setTextMatrix(r, colNombre, ntext1[10]->Text());
    nGrid1->setTextMatrix(r, colUsuarioMod, int(Usuario().USER_ID));
    nGrid1->setTextMatrix(r, colFmod, QDateTime::currentDateTime());
    // A line confirmed without changes keeps the mark it had, so merely passing through it does
    // not make it a hand-changed one.
    if (cambiado) ntext1[8]->setText(QStringLiteral("M"));
    nGrid1->setTextMatrix(r, colM, ntext1[8]->Text());
    // Reads the values back from the grid, so all cells must be written before this call.
    GuardarRegistro();
    // the line is stored as it ends: the bar holds nothing more to save
    nBarra1->setModificado(false);
    nGrid1->RowEditEnd(true);
    nGrid1->surface()->setFocus(Qt::OtherFocusReason);
    nGrid1->setReDraw(true);
}

void PRO_CAPPROD::cancelarRenglon()
{
    // CancelEdit and the focus change below can lead back here through the focus handler; the flag
    // stops that second pass.
    if (m_cancelando) return;
    m_cancelando = true;
    m_editando = false;
    nBarra1->setModificado(false); // what the line's boxes held goes with it
    if (nGrid1->isRowEdit()) {
        nGrid1->CancelEdit(true);
        nGrid1->surface()->setFocus(Qt::OtherFocusReason);
    }
    m_cancelando = false;
}

void PRO_CAPPROD::GuardarRegistro()
{
    const long r = nGrid1->Row();
    // A row without an employee is not stored.
    if (r < 1 || nGrid1->TextMatrix(r, colEmpleado).toLongLong() <= 0) return;
    auto& l = m_captura.renglones();
    const bool nuevo = m_empleadoEditado == 0;
    const int i = int(r) - 1;
    // A new line may go at most directly after the last one: with 3 lines, index 3 appends and
    // index 4 is refused.
    if (nuevo && i > l.size()) return;
    // An existing line starts from its list entry, which keeps the key, the supervisor and the
    // stored flag that the code below does not set.
    CapturaProduccion::Renglon x = nuevo ? CapturaProduccion::Renglon{} : l[i];
    x.empleado = nGrid1->TextMatrix(r, colEmpleado).toLongLong();
    x.categoria = nGrid1->TextMatrix(r, colCat).toInt();
    x.turno = nGrid1->TextMatrix(r, colTurno).toInt();
    x.horas = nGrid1->TextMatrix(r, colHoras).toDouble();
    x.ccdp1 = nGrid1->TextMatrix(r, colCcdp1).toString();
    x.horasExtra = nGrid1->TextMatrix(r, colHorasE).toDouble();
    x.ccdp2 = nGrid1->TextMatrix(r, colCcdp2).toString();
    x.marca = nGrid1->TextMatrix(r, colM).toString();
    x.nombre = nGrid1->TextMatrix(r, colNombre).toString();
    x.empCcdp = nGrid1->TextMatrix(r, colEmpCcto).toString();
    x.empPuesto = nGrid1->TextMatrix(r, colEmpPuesto).toInt();
    x.usuarioMod = Usuario().USER_ID;
    x.cambiado = false;
    for (int c = 1; c <= 7; ++c) {
        x.cambiado = x.cambiado || nGrid1->CellModificado(r, c);
        // Cleared once collected, so that a later save of the row counts only later changes.
        nGrid1->setCellModificado(r, c, false);
    }
    // The line has to be in the list before guardar, which reads its neighbours at i - 1 and i + 1
    // to number it.
    if (nuevo) l.insert(i, x);
    else l[i] = x;
    m_captura.guardar(i, nuevo);
    // The line now exists in the list, so saving the same row again replaces it instead of
    // inserting a second one.
    m_empleadoEditado = x.empleado;
    // Sequence numbers may have changed on every line.
    const long fila = nGrid1->Row();
    llenarGrid();
    // llenarGrid rebuilds the grid, so the row is put back, held within the rows there are now.
    nGrid1->setRow(std::min(fila, nGrid1->Rows()));
}

void PRO_CAPPROD::resize(int ancho, int alto)
{
    // Never smaller than the designed layout, so the controls cannot be pushed over each other.
    ancho = std::max(ancho, m_tamDiseno.width());
    alto = std::max(alto, m_tamDiseno.height());
    QWidget::resize(ancho, alto);
    // The grid grows by what the window gained; its frame and every line below it move with it.
    const int antes = nGrid1->height();
    // Measured against the grid's present height, so repeated calls do not add up: in a window 100
    // taller than designed the first call gives 100 and a second one 0, and going back to the
    // design height gives -100.
    const int dy = m_altoGrid + alto - m_tamDiseno.height() - antes;
    nGrid1->resize(nGrid1->width(), antes + dy);
    nFrame2->resize(nFrame2->width(), nFrame2->height() + dy);
    // These keep their size and only shift; the totals frame is placed separately because its
    // width changes as well.
    for (QWidget* w : {static_cast<QWidget*>(nLabel3), static_cast<QWidget*>(lblEmpleado), static_cast<QWidget*>(nlblDatosemp),
                       static_cast<QWidget*>(nlblTurno), static_cast<QWidget*>(nLabel1), static_cast<QWidget*>(slblUsuario)})
        w->move(w->x(), w->y() + dy);
    // The totals line sits at the grid's left, just below its frame, as wide as the grid.
    nFrame3->setGeometry(nFrame2->x() + nGrid1->x(), nFrame3->y() + dy, nGrid1->width(), nFrame3->height());
}

void PRO_CAPPROD::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
