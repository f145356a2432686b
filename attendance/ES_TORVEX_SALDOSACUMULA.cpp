/*
 * Runs a two-tab window: one tab prints a payroll period's report, optionally crediting overtime
 * to balances, and the other shows, edits and imports employees' balances. Choosing a payroll type
 * reloads the period grid, whose selected row supplies the period for the report. Validating an
 * employee number sets m_empleado and refills the balance grid, which loads its first row into the
 * editing boxes; clicking another row moves the editor there. A save combines m_empleado with the
 * boxes, while m_renglon tells the duplicate check which row to skip, so fillSaldos has to follow
 * any change of m_empleado.
 */
#include "attendance/ES_TORVEX_SALDOSACUMULA.h"

#include "attendance/SaldosAnuales.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Builds both tabs in code and connects their signals first; the initial period load comes last
// because it reads the type list and writes to the grid created here.
ES_TORVEX_SALDOSACUMULA::ES_TORVEX_SALDOSACUMULA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ES_TORVEX_SALDOSACUMULA"));
    setWindowTitle(QStringLiteral("Acumulación de tiempo x tiempo"));
    ui::Constructor b(this);
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0, {QStringLiteral("Reporte"), QStringLiteral("Mantenimiento")});
    auto* reporte = b.pagina(nTabStrip1, 1, QStringLiteral("fraReporte"));
    auto* mantenimiento = b.pagina(nTabStrip1, 2, QStringLiteral("fraMantenimiento"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);

    // ---- Reporte
    struct Caja {
        // Being local, this struct hides the class's enum of the same name inside the constructor;
        // its enumerators, such as CajaAdicional1, stay visible.
        const char* caption;
        int edit;
    };
    // The rows must keep the order of the enum Caja, because the loop stores them by index and the
    // rest of the class reaches them as stxt[CajaSupervisor] and the like. Reporte also reads the
    // first five by plain index.
    const Caja cajas[] = {{"Turno:", nText::Seleccion},          {"No. de empleado:", nText::Seleccion},
                          {"Depto.", nText::Seleccion},          {"Centro de costo:", nText::Seleccion},
                          {"Nómina", nText::Seleccion},          {"Adicional 1", nText::numeros},
                          {"Adicional 2", nText::numeros},       {"Supervisor", nText::Catalogos}};
    auto* selecciones = new QVBoxLayout;
    for (int i = 0; i < 8; ++i) {
        stxt[size_t(i)] = b.texto(reporte, {QStringLiteral("stxt_%1").arg(i), cajas[i].edit, QString::fromUtf8(cajas[i].caption), 1600, 0, 0,
                                            0, i >= CajaAdicional1 ? 4.0 : 0.0});
        selecciones->addWidget(stxt[size_t(i)]);
    }
    stxt[CajaSupervisor]->setCatalogo(QStringLiteral("USUARIOS DERECHOS"));
    cmbTipo = b.texto(reporte, {"cmbTipo", nText::ComboList, "Tipo", 1600});
    // The type number travels as item data, so tipoSeleccionado can return it even when the types
    // in use are not numbered 1, 2, 3 in list order.
    for (const auto& [nombre, tipo] : AcumulaSaldos::tiposNomina()) cmbTipo->AddItem(nombre, tipo, tipo);
    // The position of each entry equals its code, which lets Reporte pass ListIndex() straight on
    // as the order. An entry added in the middle would shift the codes.
    txtOrden = b.texto(reporte, {"txtOrden", nText::ComboList, "Orden:", 1600});
    txtOrden->AddItem(QStringLiteral("Numérico"), 1, 1);
    txtOrden->AddItem(QStringLiteral("Alfabético"), 2, 2);
    txtOrden->AddItem(QStringLiteral("Departamental"), 3, 3);
    txtOrden->setListIndex(1);
    chkAcumular = b.casilla(reporte, {"chkAcumular", "Acumular horas"});
    selecciones->addWidget(cmbTipo);
    selecciones->addWidget(txtOrden);
    selecciones->addWidget(chkAcumular);
    selecciones->addStretch();
    nGridPeriodos = b.rejilla(reporte, QStringLiteral("nGridPeriodos"), 0, 0, 0, 0,
                              {{QStringLiteral("No."), 40, 1}, {QStringLiteral("Descripción"), 220}, {QStringLiteral("Acum."), 80}});
    nGridPeriodos->setAllowEdit(false);
    nGridPeriodos->setAllowInsert(false);
    nGridPeriodos->setAllowDelete(false);
    nGridPeriodos->setAllowSort(false);
    nGridPeriodos->setMinimumSize(360, 300);
    auto* rl = new QHBoxLayout(reporte);
    rl->addLayout(selecciones, 1);
    rl->addWidget(nGridPeriodos, 1);
    connect(cmbTipo, &nText::Click, this, [this] { CargarPeriodos(); });

    // ---- Mantenimiento
    nText2 = b.texto(mantenimiento, {"nText2", nText::Catalogos, "Cve. empleado", 1300, 0, 0, 0, 9});
    nText2->setCatalogo(QStringLiteral("EMPLEADOS"));
    // The look-up offers the employees the user may handle.
    if (const QString sup = kv::FiltroEmpleados::Derechos::sesion().supervisor; !sup.isEmpty()) nText2->setFiltroUsuario(sup);
    // The key is kept in m_empleado rather than read from the box again, so a later save goes to
    // the employee whose balances were last loaded.
    connect(nText2, &nText::Validar, this, [this](QVariant& v, bool&) {
        m_empleado = long(v.toLongLong());
        fillSaldos();
    });
    nGrid1 = b.rejilla(mantenimiento, QStringLiteral("nGrid1"), 0, 0, 0, 0,
                       {{QStringLiteral("Tipo de saldo"), 130}, {QStringLiteral("Anterior"), 70, 1}, {QStringLiteral("Actual"), 70, 1},
                        {QStringLiteral("Disfrutado"), 70, 1}, {QStringLiteral("Expiradas"), 70, 1}, {QStringLiteral("Saldo"), 70, 1},
                        {QStringLiteral("Año"), 0}});
    // The grid is display only; changes go through the nEdit boxes and grabarRenglon, where the
    // duplicate kind check is made.
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nGrid1->setMinimumSize(480, 160);
    connect(nGrid1, &nGrid::Click, this, [this](long& row) { editarRenglon(row); });
    // The amounts are hours, credited from overtime with their fraction: two decimals, as the grid shows them.
    const char* edits[] = {"Tipo de saldo", "Anterior", "Actual", "Disfrutado", "Expiradas", "Saldo"};
    auto* marco = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        nEdit[size_t(i)] = b.texto(mantenimiento, {QStringLiteral("nEdit_%1").arg(i + 1), i == 0 ? int(nText::ComboList) : int(nText::numeros),
                                                   QString::fromUtf8(edits[i]), 1100, 0, 0, 0, i == 0 ? 0.0 : 8.2});
        marco->addWidget(nEdit[size_t(i)], i / 3, i % 3);
        // Each amount refreshes the balance box as it is validated; the kind at index 0 has no
        // effect on the sum and is left out.
        if (i > 0) connect(nEdit[size_t(i)], &nText::Validar, this, [this](QVariant&, bool&) { recalcular(); });
    }
    // Positions 1 and 2 equal the kind codes. editarRenglon selects by code and grabarRenglon
    // takes ListIndex() as the code, so both depend on this order.
    nEdit[0]->AddItem(RutinasAsistencia::getTipoSaldoDesc(1), 1, 1);
    nEdit[0]->AddItem(RutinasAsistencia::getTipoSaldoDesc(2), 2, 2);
    nEdit[0]->setListIndex(1);
    // The balance is derived from the other four amounts, so it cannot be typed.
    nEdit[5]->setEnabled(false);
    btnGrabar = b.boton(mantenimiento, {"btnGrabar", "Guardar"});
    connect(btnGrabar, &nButton::Click, this, [this] { grabarRenglon(); });
    marco->addWidget(btnGrabar, 2, 2);

    btnImporta = b.boton(mantenimiento, {"btnImporta", "Importa saldos"});
    Frame3 = b.marco(mantenimiento, {"Frame3", "Importar saldos", 0, 0, 0, 0, frCaptionLine});
    nText4 = b.texto(Frame3, {"nText4", nText::ArchivoLeer, "Archivo", 900});
    nText4->setDialogFilter(QStringLiteral("Csv delimitado por comas *.csv |*.csv|"));
    nLabel2 = b.etiqueta(Frame3, {"nLabel2", "Total registros"});
    Label2 = b.etiqueta(Frame3, {"Label2", ""});
    nButton7 = b.boton(Frame3, {"nButton7", "Importar"});
    auto* il = new QVBoxLayout(Frame3);
    il->setContentsMargins(8, 26, 8, 8);
    il->addWidget(nText4);
    auto* ib = new QHBoxLayout;
    ib->addWidget(nLabel2, 1);
    ib->addWidget(nButton7);
    il->addLayout(ib);
    il->addWidget(Label2);
    Frame3->setVisible(false);
    connect(btnImporta, &nButton::Click, this, [this] { Frame3->setVisible(!Frame3->isVisible()); });
    // Choosing a file only counts its records for the label; nothing is imported until nButton7 is
    // pressed.
    connect(nText4, &nText::Validar, this, [this](QVariant& v, bool&) {
        nLabel2->setCaption(QStringLiteral("Total registros: ") + QString::number(SaldosAnuales::contarRegistros(v.toString())));
    });
    connect(nButton7, &nButton::Click, this, [this] { importarArchivo(); });

    auto* ml = new QVBoxLayout(mantenimiento);
    ml->addWidget(nText2);
    ml->addWidget(nGrid1, 1);
    ml->addLayout(marco);
    auto* mb = new QHBoxLayout;
    mb->addStretch();
    mb->addWidget(btnImporta);
    ml->addLayout(mb);
    ml->addWidget(Frame3);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& button) { nNavigation1_Click(button); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nTabStrip1, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
    nTabStrip1->FormLoad();
    resize(860, 560);

    // The first payroll type in use, its current period selected.
    if (cmbTipo->ListCount() > 0) cmbTipo->setListIndex(1);
    // With no payroll type in the list this still runs and leaves the period grid with no rows.
    CargarPeriodos();
}

// List positions start at 1, so an index of 0 or less means no choice and gives 0, which
// CargarPeriodos treats as nothing to load.
int ES_TORVEX_SALDOSACUMULA::tipoSeleccionado() const
{
    const int i = cmbTipo->ListIndex();
    return i > 0 ? cmbTipo->ItemData(i).toInt() : 0;
}

// Takes the number from the selected row's text instead of using the row position, as the two need
// not match. An empty grid or a row out of range gives 0.
int ES_TORVEX_SALDOSACUMULA::periodoSeleccionado() const
{
    const long r = nGridPeriodos->Row();
    return r >= 1 && r <= nGridPeriodos->Rows() ? int(nGridPeriodos->TextMatrix(r, ColNumero).toLongLong()) : 0;
}

// Refills the grid for the chosen type and selects the user's current period. Redrawing is off
// while the rows are written and is turned on again before the selection is scrolled into view.
void ES_TORVEX_SALDOSACUMULA::CargarPeriodos()
{
    const int tipo = tipoSeleccionado();
    const QList<AcumulaSaldos::Periodo> l = tipo > 0 ? AcumulaSaldos::cargarPeriodos(tipo) : QList<AcumulaSaldos::Periodo>();
    nGridPeriodos->setReDraw(false);
    nGridPeriodos->Clear();
    nGridPeriodos->setRows(long(l.size()));
    const int actual = tipo > 0 ? Usuario().NOMINA_IPNO(tipo) : 0;
    // The first row is the fallback when the current period is not in the list; 0 marks an empty
    // list and skips the selection below. If the current period is 7 and stands in the third row,
    // the loop leaves 3 here.
    long seleccion = l.isEmpty() ? 0 : 1;
    for (int i = 0; i < l.size(); ++i) {
        nGridPeriodos->setTextMatrix(i + 1, ColNumero, l[i].numero);
        nGridPeriodos->setTextMatrix(i + 1, ColDescripcion, l[i].nombre);
        nGridPeriodos->setTextMatrix(i + 1, ColAcumulado, l[i].acumulado ? QStringLiteral("Acumulado") : QString());
        if (l[i].numero == actual) seleccion = i + 1;
    }
    nGridPeriodos->setReDraw(true);
    if (seleccion > 0) {
        nGridPeriodos->setRow(seleccion);
        nGridPeriodos->EnsureRowVisible(seleccion);
    }
}

// Collects the selections from the boxes, runs the report and shows its notices joined in a single
// message, one to a line.
AcumulaSaldos::Resultado ES_TORVEX_SALDOSACUMULA::Reporte()
{
    AcumulaSaldos::Parametros par;
    par.tipo = tipoSeleccionado();
    par.periodo = periodoSeleccionado();
    // These pointers follow the order of the first five boxes, so one loop fills the parameters
    // and a second one writes them back after the report.
    QString* textos[] = {&par.turno, &par.empleados, &par.deptos, &par.cctos, &par.nomina};
    for (int i = 0; i < 5; ++i) *textos[i] = stxt[size_t(i)]->Text().toString().trimmed();
    par.adicional1 = stxt[CajaAdicional1]->Text().toInt();
    par.adicional2 = stxt[CajaAdicional2]->Text().toInt();
    par.supervisor = long(stxt[CajaSupervisor]->Text().toLongLong());
    // With nothing selected the order falls back to 1, the numeric one.
    par.orden = txtOrden->ListIndex() > 0 ? txtOrden->ListIndex() : 1;
    par.acumular = chkAcumular->Value();
    const AcumulaSaldos::Resultado r = AcumulaSaldos::Reporte(kv::printer(), par);
    // The boxes end up showing the texts as par holds them after the call, which are at least
    // trimmed.
    for (int i = 0; i < 5; ++i) stxt[size_t(i)]->setText(*textos[i]);
    if (!r.avisos.isEmpty()) kv::MsgBox(r.avisos.join(QLatin1Char('\n')), kv::vbExclamation);
    // Crediting changes the "Acum." mark, so the list is read again; this also returns the
    // selection to the user's current period, or to the first row.
    if (r.acumulado) CargarPeriodos();
    return r;
}

// Produces the listing from its arguments; the payroll type is the one value taken from the
// window. The supervisor, order and accumulate boxes are set to match and stay that way
// afterwards.
AcumulaSaldos::Resultado ES_TORVEX_SALDOSACUMULA::Reporte_Leer(long supervisor, const QDate& desde, const QDate& hasta,
                                                               const QString& pdf, const QString& excel)
{
    stxt[CajaSupervisor]->setText(qlonglong(supervisor));
    txtOrden->setListIndex(AcumulaSaldos::Alfabetico);
    // The tick is cleared and not restored, so a report started later from the window credits no
    // hours until it is ticked again.
    chkAcumular->setValue(false);
    m_listado = true;
    const AcumulaSaldos::Resultado r = AcumulaSaldos::Reporte_Leer(supervisor, desde, hasta, pdf, excel, tipoSeleccionado());
    m_listado = false;
    return r;
}

// Reads the employee's balances for the company's year, writes them as text and loads the first
// row into the editor.
void ES_TORVEX_SALDOSACUMULA::fillSaldos()
{
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    m_renglon = 0;
    QList<SaldosAnuales::Saldo> l;
    // Only an employee the user may handle.
    kv::FiltroEmpleados filtro;
    filtro.setEmpleado(m_empleado);
    // With no employee number the && stops before the database is asked.
    const bool permitido = m_empleado > 0
                           && kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]") + filtro.where(),
                                               filtro.valores(), {QStringLiteral("ES_TORVEX_SALDOS"), QStringLiteral("fillSaldos")}, 0)
                                      .toLongLong()
                                  > 0;
    if (permitido) l = SaldosAnuales::fillSaldos(m_empleado, ConfigEmpresa().IGEANO);
    // One row more than the balances leaves a blank one for a kind not yet stored: a single
    // balance gives two rows. An empty list gives two blank rows.
    nGrid1->setRows(l.isEmpty() ? 2 : long(l.size()) + 1);
    for (int i = 0; i < l.size(); ++i) {
        const SaldosAnuales::Saldo& s = l[i];
        nGrid1->setTextMatrix(i + 1, ColTipo, RutinasAsistencia::getTipoSaldoDesc(qint16(s.tipo)));
        const double v[] = {s.anterior, s.actual, s.disfrutada, s.cancelada, s.saldo};
        // The values in v follow the columns from ColAnterior to ColSaldo, so the offset c picks
        // both. They are stored as text with two decimals, and editarRenglon converts them back
        // with dval.
        for (int c = 0; c < 5; ++c) nGrid1->setTextMatrix(i + 1, ColAnterior + c, RutinasAsistencia::FMTNUM(v[c], 2, false, 1));
        nGrid1->setTextMatrix(i + 1, ColAnio, s.anio);
    }
    nGrid1->setReDraw(true);
    // Keeps the boxes in step with the new rows; otherwise they would still show the amounts of
    // the previous employee.
    editarRenglon(1);
}

void ES_TORVEX_SALDOSACUMULA::editarRenglon(long row)
{
    m_renglon = row;
    const QString tipo = nGrid1->TextMatrix(row, ColTipo).toString();
    const int kind = RutinasAsistencia::getTipoSaldoNum(tipo);
    // A new row chooses its kind; an existing one keeps it.
    nEdit[0]->setEnabled(kind == 0);
    // A blank row has no kind, so the first one is proposed and can be changed.
    nEdit[0]->setListIndex(kind > 0 ? kind : 1);
    // Grid columns and boxes are offset alike: c = 0 copies "Anterior" into box 1 and c = 4 copies
    // "Saldo" into box 5, which recalcular then overwrites.
    for (int c = 0; c < 5; ++c) nEdit[size_t(c + 1)]->setText(RutinasAsistencia::dval(nGrid1->TextMatrix(row, ColAnterior + c).toString()));
    recalcular();
}

// With 8 previous, 4.5 current, 3 used and 1.5 expired the box shows 8. A blank box converts to 0,
// and a balance below zero is shown as it comes out.
void ES_TORVEX_SALDOSACUMULA::recalcular()
{
    const auto v = [this](int i) { return nEdit[size_t(i)]->Text().toDouble(); };
    nEdit[5]->setText(v(1) + v(2) - v(3) - v(4));
}

// Returns false without writing when no employee or row is active, when the kind is repeated, or
// when GrabarSaldo fails; in that last case the boxes keep what was typed.
bool ES_TORVEX_SALDOSACUMULA::grabarRenglon()
{
    if (m_empleado <= 0 || m_renglon <= 0) return false;
    const int kind = nEdit[0]->ListIndex();
    // A kind another row already shows is refused, by name.
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (r != m_renglon && RutinasAsistencia::getTipoSaldoNum(nGrid1->TextMatrix(r, ColTipo).toString()) == kind) {
            kv::MsgBox(SaldosAnuales::tipoRepetido(), kv::vbExclamation);
            nEdit[0]->setFocus(Qt::OtherFocusReason);
            return false;
        }
    recalcular();
    SaldosAnuales::Saldo s;
    s.tipo = kind;
    s.anterior = nEdit[1]->Text().toDouble();
    s.actual = nEdit[2]->Text().toDouble();
    s.disfrutada = nEdit[3]->Text().toDouble();
    s.cancelada = nEdit[4]->Text().toDouble();
    s.saldo = s.calculado();
    if (!SaldosAnuales::GrabarSaldo(m_empleado, s)) return false;
    // Reading the balances back shows what was stored and adds a fresh blank row; the editor
    // returns to row 1.
    fillSaldos();
    return true;
}

// Imports the chosen file, then hides the panel whether or not it was accepted.
void ES_TORVEX_SALDOSACUMULA::importarArchivo()
{
    AcumulaSaldos::Importacion r;
    const bool ok = AcumulaSaldos::importarArchivo(nText4->Text().toString(), &r, [this](const QString& t) {
        Label2->setCaption(t);
        // The import runs inside this call, so without handling events here the progress text
        // would not be repainted until it ended.
        QCoreApplication::processEvents();
    });
    // A refused file was named in its own message; nothing of it was written.
    if (ok) kv::MsgBox(QStringLiteral("Proceso terminado"), kv::vbInformation);
    Frame3->setVisible(false);
    // The file may hold balances of the employee on screen, so the grid is read again.
    if (m_empleado > 0) fillSaldos();
}

void ES_TORVEX_SALDOSACUMULA::nNavigation1_Click(int button)
{
    // The shared listing helper interprets the button; this window only supplies the report to
    // run.
    ui::botonListado(this, nNavigation1, button, [this] { Reporte(); });
}

void ES_TORVEX_SALDOSACUMULA::closeEvent(QCloseEvent* e)
{
    ui::cierraListado(this, nNavigation1, e);
}
