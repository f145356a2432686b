/*
 * Shows, edits, generates and imports the yearly hour balances of employees, leaving the reading
 * and storing to SaldosAnuales. The report tab turns its boxes into a Filtros; the maintenance tab
 * loads one employee's balances into a grid, edits a row through boxes laid over it and lists the
 * movements behind the selected row; the generation tab grants a year's balances. Maintenance
 * rests on two shared fields: m_empleado, the last employee accepted, and m_fila, the row under
 * edit, which goes back to 0 when the edit ends.
 */
#include "attendance/ES_TORVEX_SALDOS.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Constructor.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Column numbers count from 1 and double as indexes of the editing boxes: nEdit[c] edits column c
// for the type and the five amounts. Moving a column means moving its box and its place in the
// value arrays as well.
enum ColSaldo { ColTipo = 1, ColAnterior, ColActual, ColDisfrutado, ColExpiradas, ColSaldo, ColAnio };
// Used both for the grid columns and for the boxes laid over them, so that the two line up. Entry
// c - 1 belongs to column c; the hidden year column has no entry.
const int kAnchosSaldo[] = {130, 80, 80, 80, 80, 80};

} // namespace

ES_TORVEX_SALDOS::ES_TORVEX_SALDOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ES_TORVEX_SALDOS"));
    setWindowTitle(QStringLiteral("Saldos anuales"));
    ui::Constructor b(this);
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0,
                            {QStringLiteral("Reporte"), QStringLiteral("Mantenimiento"), QStringLiteral("Generación de saldos")});
    auto* rep = b.pagina(nTabStrip1, 1, QStringLiteral("fraReporte"));
    auto* man = b.pagina(nTabStrip1, 2, QStringLiteral("fraMantenimiento"));
    auto* gen = b.pagina(nTabStrip1, 3, QStringLiteral("fraGeneracion"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);
    const int ancho = 1800;

    // ---- Report ----
    const struct {
        int i;
        int edit;
        const char* caption;
        double largo;
    } sel[] = {{0, nText::Seleccion, "Turno:", 0},           {1, nText::Seleccion, "No. de empleado:", 0},
               {2, nText::Seleccion, "Clase lab:", 0},       {4, nText::Seleccion, "Depto.", 0},
               {5, nText::Seleccion, "Centro de costo:", 0}, {8, nText::Seleccion, "Nómina", 0},
               {6, nText::Catalogos, "Supervisor", 3},       {7, nText::ComboList, "Tipo de saldo", 0},
               {14, nText::numeros, "Adicional 1", 4},       {15, nText::numeros, "Adicional 2", 4},
               {3, nText::Alfabetico, "Título", 60}};
    auto* rl = new QGridLayout(rep);
    rl->setContentsMargins(8, 8, 8, 8);
    int fila = 0;
    // The table's order is the order on screen, two boxes to a row, while s.i is the slot in stxt
    // that Reporte reads. The fourth entry, for example, has fila 3 and so goes to row 1, column
    // 1, but lives in stxt[4].
    for (const auto& s : sel) {
        stxt[s.i] = b.texto(rep, {QStringLiteral("stxt_%1").arg(s.i), s.edit, QString::fromUtf8(s.caption), ancho, 0, 0, 0, s.largo});
        stxt[s.i]->setProperty("Index", s.i);
        rl->addWidget(stxt[s.i], fila / 2, fila % 2);
        ++fila;
    }
    stxt[6]->setCatalogo(QStringLiteral("USUARIOS DERECHOS"));
    stxt[7]->AddItem(QStringLiteral("Todos"), QVariant(), 0);
    stxt[7]->AddItem(RutinasAsistencia::getTipoSaldoDesc(1), QVariant(), 1);
    stxt[7]->AddItem(RutinasAsistencia::getTipoSaldoDesc(2), QVariant(), 2);
    stxt[7]->setListIndex(1);
    stxt[3]->setText(QStringLiteral("Reportes de saldos anuales por trabajador"));
    Combo1 = b.texto(rep, {"Combo1", nText::ComboList, "Imprimir", ancho});
    int n = 0;
    for (const char* t : {"Todos", "Vigentes", "Bajas"}) Combo1->AddItem(QString::fromUtf8(t), QVariant(), ++n);
    Combo1->setListIndex(1);
    txtOrden = b.texto(rep, {"txtOrden", nText::ComboList, "Orden:", ancho});
    n = 0;
    for (const char* t : {"Numérico", "Alfabético", "Departamental"}) txtOrden->AddItem(QString::fromUtf8(t), QVariant(), ++n);
    txtOrden->setListIndex(1);
    txtAnio = b.texto(rep, {"txtAnio", nText::ComboList, "Año", ancho});
    rl->addWidget(Combo1, fila / 2, fila % 2);
    ++fila;
    rl->addWidget(txtOrden, fila / 2, fila % 2);
    ++fila;
    rl->addWidget(txtAnio, fila / 2, fila % 2);
    rl->setRowStretch(fila / 2 + 1, 1);

    // ---- Maintenance ----
    nText2 = b.texto(man, {"nText2", nText::Catalogos, "Cve. empleado", 1400, 0, 0, 0, 9});
    nText2->setCatalogo(QStringLiteral("EMPLEADOS"));
    ntext1 = b.texto(man, {"ntext1", nText::ComboList, "Año", 600});
    nGrid1 = b.rejilla(man, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    nGrid1->setCols(7);
    const char* titulos[] = {"Tipo de saldo", "Anterior", "Actual", "Disfrutado", "Expiradas", "Saldo", "Año"};
    for (int c = 1; c <= 7; ++c) {
        nGrid1->setColHeader(c, QString::fromUtf8(titulos[c - 1]));
        // The seventh column gets width 0 without looking into kAnchosSaldo, which has six
        // entries.
        nGrid1->setColWidth(c, c <= 6 ? kAnchosSaldo[c - 1] : 0);
        if (c > 1) nGrid1->setColAlign(c, 1);
    }
    nGrid1->setColVisible(ColAnio, false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nGrid1->setRows(0);
    // The row editor: one box per visible column over the edited row, with a guard on each side.
    auto* fraEdit = new nFrame(man);
    fraEdit->setObjectName(QStringLiteral("fraEdit"));
    fraEdit->setCaptionStyle(frCaptionNone);
    fraEdit->hide();
    int x = 1;
    // Boxes 1 to 6 cover the visible columns; 0 and 7 are guards that hold no data and exist to
    // receive the focus when it leaves the row on either side.
    for (int i = 0; i <= 7; ++i) {
        nEdit[i] = new nText(fraEdit);
        nEdit[i]->setObjectName(QStringLiteral("nEdit_%1").arg(i));
        nEdit[i]->setProperty("Index", i);
        nEdit[i]->setBorderStyle(nText::BorderNone);
        if (i == 1) {
            nEdit[i]->setEdit(nText::ComboList);
            nEdit[i]->AddItem(RutinasAsistencia::getTipoSaldoDesc(1), QVariant(), 1);
            nEdit[i]->AddItem(RutinasAsistencia::getTipoSaldoDesc(2), QVariant(), 2);
        } else if (i >= 2 && i <= 6) {
            nEdit[i]->setEdit(nText::numeros);
            nEdit[i]->setMaxLength(6.2);
            // Zero is a legitimate amount here, for instance when nothing has been taken or has
            // expired.
            nEdit[i]->setEditPermiteCero(true);
        }
        if (i >= 1 && i <= 6) {
            nEdit[i]->setGeometry(x, 0, kAnchosSaldo[i - 1], 18);
            x += kAnchosSaldo[i - 1];
        }
        connect(nEdit[i], &nText::Validar, this, [this, i](QVariant& v, bool& cancel) {
            // The row under edit is left out of the search, otherwise its own type would count as
            // a repetition. The other boxes have nothing to check and go straight to the new
            // balance.
            if (i == 1 && tipoRepetido(v.toInt(), m_fila)) {
                kv::MsgBox(SaldosAnuales::tipoRepetido(), kv::vbExclamation);
                cancel = true;
                return;
            }
            recalcular();
        });
    }
    // The balance is worked out by recalcular and is not typed.
    nEdit[6]->setEnabled(false);
    nEdit[0]->setGeometry(0, 0, 1, 18);
    // After the loop x is 1 + 130 + 5 * 80 = 531, so the right guard sits just past the last box
    // and the frame is 533 wide.
    nEdit[7]->setGeometry(x, 0, 1, 18);
    fraEdit->setGeometry(0, 0, x + 2, 18);
    nGrid1->setFrame(QStringLiteral("fraEdit"));
    nGrid1->setFrameMoveable(true);
    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        // Remembered for the whole edit, because the type check and terminarRenglon need the row
        // that was opened.
        m_fila = row;
        const int tipo = RutinasAsistencia::getTipoSaldoNum(nGrid1->TextMatrix(row, ColTipo).toString());
        // Anything other than type 2, a blank row included, starts as type 1.
        nEdit[1]->setListIndex(tipo == 2 ? 2 : 1);
        for (int c = ColAnterior; c <= ColSaldo; ++c) nEdit[c]->setText(nGrid1->TextMatrix(row, c).toDouble());
        // Copying the cells into the boxes is not an edit, so their modified marks are taken off.
        for (int i = 1; i <= 6; ++i) nEdit[i]->setModificado(false);
    });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& row, bool&) {
        // A row without a type is a new one. Its type can be chosen and takes the focus first; in
        // an existing row the type is fixed and the edit starts at the previous balance.
        const bool nuevo = nGrid1->TextMatrix(row, ColTipo).toString().trimmed().isEmpty();
        nEdit[1]->setEnabledProperty(nuevo);
        (nuevo ? nEdit[1] : nEdit[2])->setFocus(Qt::OtherFocusReason);
    });
    connect(nGrid1, &nGrid::Click, this, [this](long&) { fillDetalle(); });
    // Leaving by the right guard stores the row and leaving by the left one drops it. The signal
    // belongs to the application and fires for focus changes in other windows too, hence the test
    // for an open row edit; with this window as context the connection ends when the window is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!nGrid1->isRowEdit()) return;
        if (now == nEdit[7]) terminarRenglon();
        else if (now == nEdit[0]) cancelarRenglon();
    });
    nGrid2 = b.rejilla(man, QStringLiteral("nGrid2"), 0, 0, 0, 0);
    nGrid2->setCols(4);
    const char* det[] = {"No.", "Tipo movimiento", "Fecha", "Horas"};
    const int anchosDet[] = {40, 220, 90, 70};
    for (int c = 1; c <= 4; ++c) {
        nGrid2->setColHeader(c, QString::fromUtf8(det[c - 1]));
        nGrid2->setColWidth(c, anchosDet[c - 1]);
    }
    nGrid2->setAllowEdit(false);
    nGrid2->setAllowInsert(false);
    nGrid2->setAllowDelete(false);
    nGrid2->setRows(0);
    connect(nText2, &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        const long e = long(v.toLongLong());
        // An employee outside the user's reach is refused before m_empleado changes, so the grids
        // keep the one accepted earlier. An empty box reads as 0, skips the check and reloads with
        // no employee.
        if (e > 0 && !SaldosAnuales::empleadoVisible(e)) {
            kv::MsgBox(QStringLiteral("No tiene permisos para modificar datos de este empleado."), kv::vbExclamation);
            cancel = true;
            return;
        }
        m_empleado = e;
        fillSaldos();
    });
    connect(ntext1, &nText::Click, this, [this] {
        // Until an employee has been accepted there is nothing to load for the chosen year.
        if (empleado() > 0) fillSaldos();
    });
    auto* ml = new QVBoxLayout(man);
    ml->setContentsMargins(8, 8, 8, 8);
    auto* mf = new QHBoxLayout;
    mf->addWidget(nText2, 2);
    mf->addWidget(ntext1, 1);
    ml->addLayout(mf);
    ml->addWidget(nGrid1, 1);
    ml->addWidget(nGrid2, 1);

    // ---- Generation ----
    nText3 = b.texto(gen, {"nText3", nText::numeros, "Año", ancho, 0, 0, 0, 4});
    nText5 = b.texto(gen, {"nText5", nText::fecha, "Desde", ancho});
    nText6 = b.texto(gen, {"nText6", nText::fecha, "Hasta", ancho});
    nButton2 = b.boton(gen, {"nButton2", "Reiniciar saldo de tiempo económico"});
    nButton2->setMinimumSize(280, 28);
    connect(nText3, &nText::Validar, this, [this](QVariant& v, bool&) { anioGeneracion(v.toInt()); });
    connect(nButton2, &nButton::Click, this, &ES_TORVEX_SALDOS::GenerarSaldos);
    auto* gl = new QVBoxLayout(gen);
    gl->setContentsMargins(8, 8, 8, 8);
    for (nText* t : {nText3, nText5, nText6}) gl->addWidget(t);
    gl->addWidget(nButton2, 0, Qt::AlignLeft);
    gl->addStretch();

    // ---- Import panel ----
    nButton1 = b.boton(this, {"nButton1", "Importa saldos"});
    nButton1->setMinimumSize(130, 28);
    Frame3 = b.marco(this, {"Frame3", "Importar saldos", 0, 0, 0, 0, frCaptionLine});
    nText4 = b.texto(Frame3, {"nText4", nText::ArchivoLeer, "Archivo", 900});
    nText4->setDialogFilter(QStringLiteral("Csv delimitado por comas *.csv |*.csv|"));
    nLabel2 = b.etiqueta(Frame3, {"nLabel2", "Total registros"});
    Label2 = b.etiqueta(Frame3, {"Label2", ""});
    nButton7 = b.boton(Frame3, {"nButton7", "Importar"});
    nButton7->setMinimumSize(110, 28);
    auto* il = new QVBoxLayout(Frame3);
    il->setContentsMargins(8, 26, 8, 8);
    il->addWidget(nText4);
    auto* ifila = new QHBoxLayout;
    ifila->addWidget(nLabel2, 1);
    ifila->addWidget(nButton7);
    il->addLayout(ifila);
    il->addWidget(Label2);
    Frame3->hide();
    // The same button opens and closes the import panel.
    connect(nButton1, &nButton::Click, this, [this] { Frame3->setVisible(!Frame3->isVisible()); });
    connect(nText4, &nText::Validar, this, [this](QVariant&, bool&) { contarArchivo(); });
    connect(nButton7, &nButton::Click, this, &ES_TORVEX_SALDOS::importarArchivo);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) {
        if (boton == NavPrint) Reporte();
        else if (boton == navback) close();
    });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nTabStrip1, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(nButton1, 0, Qt::AlignLeft | Qt::AlignTop);
    abajo->addWidget(Frame3, 1);
    lay->addLayout(abajo);
    lay->addWidget(nNavigation1);
    b.terminar();
    nTabStrip1->FormLoad();

    cargarAnios(txtAnio);
    cargarAnios(ntext1);
    const int anio = ConfigEmpresa().anioPropuesto();
    nText3->setText(anio);
    // Fills in the first and last day for the proposed year, so the generation tab opens complete.
    anioGeneracion(anio);
    resize(760, 560);
}

// Fills a year combo in ascending order and selects the company's proposed year, adding it when no
// balances exist for it yet. With 2022 and 2024 stored and 2025 proposed, the list becomes 2022,
// 2024, 2025 and sel is 3, since list positions count from 1.
void ES_TORVEX_SALDOS::cargarAnios(nText* combo)
{
    combo->Clear();
    const int actual = ConfigEmpresa().anioPropuesto();
    QList<int> anios = SaldosAnuales::Anios();
    if (!anios.contains(actual)) anios << actual;
    std::sort(anios.begin(), anios.end());
    int sel = 0;
    for (int i = 0; i < anios.size(); ++i) {
        combo->AddItem(QString::number(anios[i]), QVariant(), anios[i]);
        if (anios[i] == actual) sel = i + 1;
    }
    combo->setListIndex(sel);
}

// The employee last accepted by the validation of nText2, which may differ from the text in the
// box while a refused number is still there.
long ES_TORVEX_SALDOS::empleado() const
{
    return m_empleado;
}

// Sets the generation dates to the whole year: 2025 gives 01/01/2025 and 31/12/2025. A year up to
// 2000, such as an empty box or one typed in two digits, leaves the dates as they were.
void ES_TORVEX_SALDOS::anioGeneracion(int anio)
{
    if (anio <= 2000) return;
    nText5->setText(QDate(anio, 1, 1));
    nText6->setText(QDate(anio, 12, 31));
}

// Reloads the balance grid for the accepted employee and the year in ntext1, then the movements.
// Redrawing is off while the rows are replaced and comes back on before fillDetalle.
void ES_TORVEX_SALDOS::fillSaldos()
{
    const QList<SaldosAnuales::Saldo> l = SaldosAnuales::fillSaldos(empleado(), ntext1->Text().toInt());
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    // Without balances two blank rows remain to type into, as many as there are balance types.
    nGrid1->setRows(l.isEmpty() ? 2 : long(l.size()));
    long r = 0;
    for (const SaldosAnuales::Saldo& s : l) {
        ++r;
        nGrid1->setTextMatrix(r, ColTipo, RutinasAsistencia::getTipoSaldoDesc(s.tipo));
        // In column order from ColAnterior on, so column c takes v[c - 2]; cancelada is what the
        // "Expiradas" column shows.
        const double v[] = {s.anterior, s.actual, s.disfrutada, s.cancelada, s.saldo};
        for (int c = ColAnterior; c <= ColSaldo; ++c) nGrid1->setTextMatrix(r, c, v[c - ColAnterior]);
        nGrid1->setTextMatrix(r, ColAnio, s.anio);
    }
    // The first row is selected so that fillDetalle has a type to look up.
    if (nGrid1->Rows() > 0) nGrid1->setRow(1);
    nGrid1->setReDraw(true);
    fillDetalle();
}

// Lists the movements behind the selected balance row. The grid stores the type as its
// description, so it is turned back into a number first; with no row or no recognised type the
// list is simply emptied.
void ES_TORVEX_SALDOS::fillDetalle()
{
    const long row = nGrid1->Row();
    const int tipo = row >= 1 ? RutinasAsistencia::getTipoSaldoNum(nGrid1->TextMatrix(row, ColTipo).toString()) : 0;
    const QList<SaldosAnuales::Incidencia> l = tipo > 0 ? SaldosAnuales::fillDetalle(empleado(), tipo) : QList<SaldosAnuales::Incidencia>();
    nGrid2->setReDraw(false);
    nGrid2->Clear();
    nGrid2->setRows(long(l.size()));
    long n = 0;
    for (const SaldosAnuales::Incidencia& i : l) {
        ++n;
        nGrid2->setTextMatrix(n, 1, qlonglong(n));
        nGrid2->setTextMatrix(n, 2, i.nombre);
        nGrid2->setTextMatrix(n, 3, i.fecha);
        nGrid2->setTextMatrix(n, 4, i.horas);
    }
    nGrid2->setReDraw(true);
}

// Tells whether another row already holds this type, since an employee has one row per type. fila
// is the row to leave out; it is asked both when the type box is validated and again before
// storing.
bool ES_TORVEX_SALDOS::tipoRepetido(int tipo, long fila) const
{
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (r != fila && RutinasAsistencia::getTipoSaldoNum(nGrid1->TextMatrix(r, ColTipo).toString()) == tipo) return true;
    return false;
}

// Puts the four typed amounts through calculado, the same calculation terminarRenglon stores, so
// the balance shown during the edit agrees with the one saved.
void ES_TORVEX_SALDOS::recalcular()
{
    SaldosAnuales::Saldo s;
    s.anterior = nEdit[2]->Text().toDouble();
    s.actual = nEdit[3]->Text().toDouble();
    s.disfrutada = nEdit[4]->Text().toDouble();
    s.cancelada = nEdit[5]->Text().toDouble();
    nEdit[6]->setText(s.calculado());
}

// Ends the row edit and stores the row if it changed and has a type, an employee and no other row
// of the same type. When one of these is missing nothing is stored and the result is still true;
// false comes from GrabarSaldo alone. The editor is closed in either case.
bool ES_TORVEX_SALDOS::terminarRenglon()
{
    // Falls back on the grid's current row when no edit has recorded one.
    const long row = m_fila > 0 ? m_fila : nGrid1->Row();
    recalcular();
    SaldosAnuales::Saldo s;
    s.tipo = nEdit[1]->Text().toInt();
    s.anterior = nEdit[2]->Text().toDouble();
    s.actual = nEdit[3]->Text().toDouble();
    s.disfrutada = nEdit[4]->Text().toDouble();
    s.cancelada = nEdit[5]->Text().toDouble();
    s.saldo = s.calculado();
    bool ok = true;
    const double v[] = {s.anterior, s.actual, s.disfrutada, s.cancelada, s.saldo};
    // The empty-cell test in the loop below matters for new rows: a blank cell reads as 0 and
    // would equal a typed 0, so a row made of zeros would otherwise pass as unchanged.
    bool cambio = RutinasAsistencia::getTipoSaldoNum(nGrid1->TextMatrix(row, ColTipo).toString()) != s.tipo;
    for (int c = ColAnterior; c <= ColSaldo; ++c)
        if (nGrid1->TextMatrix(row, c).toDouble() != v[c - ColAnterior] || nGrid1->TextMatrix(row, c).toString().isEmpty()) {
            nGrid1->setCellModificado(row, c, true);
            cambio = true;
        }
    if (cambio && s.tipo > 0 && empleado() > 0 && !tipoRepetido(s.tipo, row)) {
        nGrid1->setTextMatrix(row, ColTipo, RutinasAsistencia::getTipoSaldoDesc(s.tipo));
        for (int c = ColAnterior; c <= ColSaldo; ++c) nGrid1->setTextMatrix(row, c, v[c - ColAnterior]);
        ok = SaldosAnuales::GrabarSaldo(empleado(), s);
    }
    nGrid1->RowEditEnd(true);
    nGrid1->setFocus();
    m_fila = 0;
    return ok;
}

void ES_TORVEX_SALDOS::cancelarRenglon()
{
    // The boxes are abandoned without being copied, so the cells keep the values they had before
    // the edit.
    nGrid1->CancelEdit(true);
    nGrid1->setFocus();
    m_fila = 0;
}

// Gathers the report boxes into Filtros and prints. SaldosAnuales::Reporte may rewrite the list
// filters in f, so after a successful run they go back to their boxes; after a failed one the
// boxes keep what was typed.
bool ES_TORVEX_SALDOS::Reporte()
{
    SaldosAnuales::Filtros f;
    f.turno = stxt[0]->Text().toString();
    f.empleado = stxt[1]->Text().toString();
    f.clase = stxt[2]->Text().toString();
    f.depto = stxt[4]->Text().toString();
    f.ccto = stxt[5]->Text().toString();
    f.nomina = stxt[8]->Text().toString();
    f.supervisor = long(stxt[6]->Text().toLongLong());
    f.tipo = stxt[7]->Text().toInt();
    f.adicional1 = stxt[14]->Text().toInt();
    f.adicional2 = stxt[15]->Text().toInt();
    f.estatus = Combo1->Text().toInt();
    f.orden = txtOrden->Text().toInt();
    f.titulo = stxt[3]->Text().toString();
    const bool ok = SaldosAnuales::Reporte(f, txtAnio->Text().toInt(), kv::printer());
    if (ok) {
        stxt[0]->setText(f.turno);
        stxt[1]->setText(f.empleado);
        stxt[2]->setText(f.clase);
        stxt[4]->setText(f.depto);
        stxt[5]->setText(f.ccto);
        stxt[8]->setText(f.nomina);
    }
    return ok;
}

bool ES_TORVEX_SALDOS::GenerarSaldos()
{
    // Without a year and its first day there is nothing to grant: no rows of year 0.
    const QDate desde = nText5->Text().toDate();
    // The same limit of 2000 as in anioGeneracion, so a year that fills in no dates is not
    // generated either.
    if (nText3->Text().toInt() <= 2000 || !desde.isValid() || Sql::isZeroDate(desde)) {
        kv::MsgBox(QStringLiteral("Indique el año y la fecha desde la que se generan los saldos."), kv::vbExclamation);
        nText3->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = SaldosAnuales::GeneraSaldos(nText3->Text().toInt(), desde, kv::printer());
    // Override cursors are stacked, so this has to match the call above whatever the result was,
    // and before the message appears.
    QApplication::restoreOverrideCursor();
    if (ok) kv::MsgBox(QStringLiteral("Generación finalizada"), kv::vbInformation);
    return ok;
}

void ES_TORVEX_SALDOS::contarArchivo()
{
    nLabel2->setCaption(QStringLiteral("Total registros: ") + QString::number(SaldosAnuales::contarRegistros(nText4->Text().toString())));
}

bool ES_TORVEX_SALDOS::importarArchivo()
{
    // Counted again because the file may have changed since it was chosen.
    contarArchivo();
    SaldosAnuales::Importacion r;
    // The callback receives progress texts during the import; handling pending events after each
    // one lets the label repaint before the import ends.
    const bool ok = SaldosAnuales::importarArchivo(nText4->Text().toString(), &r, [this](const QString& t) {
        Label2->setCaption(t);
        QCoreApplication::processEvents();
    });
    // A stopped import was reported already; it is not announced as finished.
    if (!ok) return false;
    kv::MsgBox(QStringLiteral("Proceso terminado"), kv::vbInformation);
    // The panel closes after a completed import; after a stopped one it stays open with the file
    // name still in place.
    Frame3->hide();
    return true;
}

void ES_TORVEX_SALDOS::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
