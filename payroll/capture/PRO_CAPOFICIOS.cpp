/*
 * Shows one employee's letters in a grid, lets the user edit them row by row, and writes the
 * changed rows through Reg. Buscar picks the employee and ends in Refill, which loads the stored
 * letters for m_empleado. Editing copies a row into the boxes of nFrame1, and terminarRenglon
 * copies them back and marks the row in ColMod. Grabar later writes the marked rows. The focus
 * drives the row edit: reaching certain one-pixel boxes cancels the row or ends it. The bar's
 * modified flag tells whether anything waits to be saved.
 */
#include "payroll/capture/PRO_CAPOFICIOS.h"

#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "core/ui/KeyPress.h"
#include "attendance/FotoEmpleado.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using kv::payroll::Oficio;
namespace Reg = kv::payroll::RegistroOficios;

namespace {

// One text serves three uses: the window's object name, the RegisterGet/RegisterPut key of the
// last employee shown, and the place given to each query. Changing it also loses the remembered
// employee.
const QString kOfiVentana = QStringLiteral("PRO_CAPOFICIOS");

} // namespace

// The order matters: the grid's columns get their widths before construirEdicion measures them,
// and the stored settings and connections come before the final Buscar, which reads nCheck2 and
// m_rutaFotos.
PRO_CAPOFICIOS::PRO_CAPOFICIOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(kOfiVentana);
    setWindowTitle(QStringLiteral("Captura de oficios varios"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->setManual(true);
    nBarra1->setFixedSize(nBarra1->size());
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::Catalogos, "Núm. empleado :", 1500, 0, 0, 2800, 9});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    ntxtEmpCve->setFiltroUsuario(kv::FiltroEmpleados::Derechos::sesion().supervisor);
    // Choosing the employee edits none of his letters: nothing to save yet.
    ntxtEmpCve->setModificarBarra(false);
    nLabel3 = b.etiqueta(this, {"nLabel3", "", 0, 0, 4500});
    lblCtos = b.etiqueta(this, {"lblCtos", "", 0, 0, 2500});
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA", 0, 0, 800});
    lbVigente->hide(); // until an employee with no current employment is shown
    auto* titulo = b.etiqueta(this, {"lblTitulo", "OFICIOS QUE NO PROCEDEN", 0, 0, 3500});
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes"});
    auto* lblUsuario = b.etiqueta(this, {"lblUsuario", Usuario().NOMBRE, 0, 0, 2500});
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    nGrid1->setCols(kColumnas);
    const char* titulos[kColumnas] = {"Fecha cap.", "Cons", "Usuario", "Modificado", "Mod", "Tipo", "Inicio", "Período donde no aplicó",
                                      "Descripción", "Observaciones", "Oficio", "Año", "Tipo", "No"};
    // Widths pair with titulos by position. A width of 0 also hides the column: hidden columns
    // still carry data of the row, such as the consecutive, the user, the mark of a change and the
    // year, type and number of the period.
    const int anchos[kColumnas] = {65, 0, 0, 0, 0, 0, 0, 150, 200, 250, 250, 0, 0, 0};
    for (int c = 1; c <= kColumnas; ++c) {
        nGrid1->setColHeader(c, QString::fromUtf8(titulos[c - 1]));
        nGrid1->setColWidth(c, anchos[c - 1]);
        if (anchos[c - 1] == 0) nGrid1->setColVisible(c, false);
    }
    // The capture date is shown whole, in the grid and in its edit box, in the program's font.
    const int fecha = nGrid1->surface()->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 10;
    if (nGrid1->ColWidth(ColFecha) < fecha) nGrid1->setColWidth(ColFecha, fecha);
    nGrid1->setAllowSort(false);
    // A new letter is a row added after the stored ones (the only way to capture one).
    nGrid1->setAllowInsert(true);
    nGrid1->setAlwaysHighLight(true);
    nGrid1->setRows(0);

    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(nBarra1);
    arriba->addWidget(titulo, 1, Qt::AlignVCenter);
    arriba->addWidget(lblUsuario, 0, Qt::AlignVCenter);
    lay->addLayout(arriba);
    // One line of text beside the photo, not boxes as tall as it.
    auto* emp = new QHBoxLayout;
    emp->addWidget(ntxtEmpCve, 0, Qt::AlignVCenter);
    emp->addWidget(nLabel3, 1, Qt::AlignVCenter);
    emp->addWidget(lblCtos, 0, Qt::AlignVCenter);
    emp->addWidget(lbVigente, 0, Qt::AlignVCenter);
    emp->addWidget(nCheck2, 0, Qt::AlignVCenter);
    sFoto = new QLabel(this);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setFixedSize(60, 75);
    sFoto->setScaledContents(true);
    sFoto->setFrameShape(QFrame::Box);
    emp->addWidget(sFoto);
    lay->addLayout(emp);
    lay->addWidget(nGrid1, 1);
    construirEdicion();
    b.terminar();
    resize(900, 520);
    RutinasAsistencia::KeyPress(this);

    // Restored before Click is connected, so that restoring the choice cannot run the handler that
    // stores it and searches again.
    nCheck2->setValue(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID)) == 1);
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    sFoto->setVisible(!m_rutaFotos.isEmpty()); // no empty frame where no photo can ever show
    connect(nBarra1, &nBarra::Primero, this, [this] { navegar(-2); });
    connect(nBarra1, &nBarra::Anterior, this, [this] { navegar(-1); });
    connect(nBarra1, &nBarra::Siguiente, this, [this] { navegar(1); });
    connect(nBarra1, &nBarra::Ultimo, this, [this] { navegar(2); });
    connect(nBarra1, &nBarra::Cancel, this, [this] { Refill(); });
    // The bar's own deletion is always turned down; a letter is deleted through the grid's Delete,
    // which asks borrarRenglon.
    connect(nBarra1, &nBarra::Baja, this, [](bool& cancel) { cancel = true; });
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& sql, int&, bool& cancel) {
        // The bar gets an empty statement because Grabar writes the rows itself; cancel tells the
        // bar when a write was refused.
        sql.clear();
        // A letter still being typed is ended as Tab past its last box would, then saved.
        if (nGrid1->isRowEdit()) terminarRenglon();
        cancel = !Grabar();
    });
    // An emptied key box leaves the employee shown; a typed one shows that employee.
    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) {
        const long e = long(RutinasAsistencia::dval(v.toString()));
        // letters edited and not saved are offered for saving before another employee's show
        if (e > 0 && e != m_empleado && !nBarra1->ChecaModificado()) {
            v = qlonglong(m_empleado);
            return;
        }
        if (e > 0) Buscar(e);
        // Buscar leaves m_empleado alone when the number is not found or not allowed, so the box
        // returns to the employee on screen: with 120 shown and an unknown 999 typed, it reads 120
        // again.
        if (m_empleado > 0) v = qlonglong(m_empleado);
    });
    // The grid drops the row only when borrarRenglon returns true, so the two meanings are
    // opposite.
    connect(nGrid1, &nGrid::Delete, this, [this](long& r, bool& cancel) { cancel = !borrarRenglon(r); });
    connect(nCheck2, &nCheck::Click, this, [this] {
        // Kept per user under the same key that PRO_CAPPRENOMINA reads and writes, so a choice
        // made in one window holds when the other is next opened.
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), nCheck2->Value() ? QStringLiteral("1") : QStringLiteral("0"), Usuario().USER_ID);
        Buscar(m_empleado);
    });
    // The last employee shown comes back through Buscar, so the user's current rights and the
    // active-only choice apply to him too. With no number stored the window opens without an
    // employee.
    const long inicial = long(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(kOfiVentana)));
    if (inicial > 0) Buscar(inicial);
}

// Builds the row editor that lies over the grid. Boxes 1, 3, 4, 5 and 6 cover the visible columns;
// 0, 2 and 7 are one pixel wide and exist for the focus. Reaching 0 cancels the row, 2 passes the
// focus on, and 7 ends the row. It needs the grid with its final column widths.
void PRO_CAPOFICIOS::construirEdicion()
{
    nFrame1 = new nFrame(this);
    nFrame1->setObjectName(QStringLiteral("nFrame1"));
    nFrame1->setCaptionStyle(frCaptionNone);
    nFrame1->hide();
    // Qt takes the order of creation as the tab order, so the focus meets box 0 going back from
    // the date and box 7 going forward from the last visible box. Creating them in another order
    // would change when a row ends.
    for (int i = 0; i <= 7; ++i) {
        ntext1[i] = new nText(nFrame1);
        ntext1[i]->setObjectName(QStringLiteral("ntext1_%1").arg(i));
        ntext1[i]->setBorderStyle(nText::BorderNone);
    }
    ntext1[1]->setEdit(nText::fecha);
    ntext1[2]->setEdit(nText::fecha);
    ntext1[3]->setEdit(nText::ComboList);
    for (int i : {4, 5, 6}) {
        ntext1[i]->setMaxLength(100);
        ntext1[i]->setEditMayusculas(true);
    }
    const int cols[] = {ColFecha, ColPeriodo, ColDesc, ColObs, ColOficio};
    // Pairs with cols by position: box 3 lies over ColPeriodo, box 4 over ColDesc. With a date
    // column of 80 the boxes start at 1, 81, 231, 431 and 681, box 7 lands at 931 and the frame is
    // 933 wide.
    const int cajas[] = {1, 3, 4, 5, 6};
    int x = 1;
    for (int k = 0; k < 5; ++k) {
        const int a = std::max(int(nGrid1->ColWidth(cols[k])), 1);
        ntext1[cajas[k]]->setGeometry(x, 0, a, 18);
        x += a;
    }
    ntext1[2]->setGeometry(0, 0, 1, 18);
    ntext1[0]->setGeometry(0, 0, 1, 18);
    ntext1[7]->setGeometry(x, 0, 1, 18);
    nFrame1->setGeometry(0, 0, x + 2, 18);
    nGrid1->setFrame(QStringLiteral("nFrame1"));
    nGrid1->setFrameMoveable(true);

    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        // Remembered for terminarRenglon, which writes the boxes back to this row.
        m_fila = row;
        ntext1[1]->setText(nGrid1->TextMatrix(row, ColFecha));
        // Must have the same form as the item data built in cargaPeriodos, year, type and number
        // with single spaces, such as "2024 1 5"; otherwise the row's period is not found in the
        // list. An empty row gives "0 0 0".
        const QString clave = QStringLiteral("%1 %2 %3")
                                  .arg(nGrid1->TextMatrix(row, ColAnio).toInt())
                                  .arg(nGrid1->TextMatrix(row, ColTipoNom).toInt())
                                  .arg(nGrid1->TextMatrix(row, ColNo).toInt());
        ntext1[3]->setListIndex(0); // a new letter shows no period of the row edited before
        for (int i = 1; i <= ntext1[3]->ListCount(); ++i)
            if (ntext1[3]->ItemData(i).toString() == clave) ntext1[3]->setListIndex(i);
        ntext1[4]->setText(nGrid1->TextMatrix(row, ColDesc));
        ntext1[5]->setText(nGrid1->TextMatrix(row, ColObs));
        ntext1[6]->setText(nGrid1->TextMatrix(row, ColOficio));
    });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long& row, bool&) {
        // A row without a valid date is a new letter and starts with today's date.
        if (!nGrid1->TextMatrix(row, ColFecha).toDate().isValid()) ntext1[1]->setText(QDate::currentDate());
        ntext1[1]->setFocus(Qt::OtherFocusReason);
    });
    connect(ntext1[1], &nText::Validar, this, [this](QVariant& v, bool&) {
        if (v.toDate().isValid()) return;
        // An emptied date leaves the row and saves what waits.
        nGrid1->CancelEdit();
        // Rows ended earlier carry their mark in ColMod and are written now; the row being left
        // did not go through terminarRenglon, which is what marks it.
        if (nBarra1->Modificado()) Grabar();
        nBarra1->setFocus();
    });
    // The signal belongs to the application and reports each change of focus, also in other
    // windows, hence the test for an open row edit. A null now means that the program lost the
    // focus, and switching to another program must not end the row. With this as context Qt drops
    // the connection when the window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* now) {
        if (!now || !nGrid1->isRowEdit()) return;
        if (now == ntext1[2] || ntext1[2]->isAncestorOf(now)) {
            // the hidden step between the date and the period list passes the focus on, either way
            const bool atras = antes && (antes == ntext1[3] || ntext1[3]->isAncestorOf(antes));
            // Tab from box 1 lands on 2 and goes on to 3; Shift+Tab from 3 lands on 2 and goes
            // back to 1. Without the look at where the focus came from, going back would bounce to
            // the period list.
            ntext1[atras ? 1 : 3]->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        } else if (now == ntext1[0] || ntext1[0]->isAncestorOf(now)) {
            nGrid1->CancelEdit();
            nGrid1->setFocus(Qt::OtherFocusReason);
        } else if (now == ntext1[7] || ntext1[7]->isAncestorOf(now)) {
            terminarRenglon();
        }
    });
}

// Copies the boxes to the grid row and closes its edit. Nothing is stored here: the row only gets
// the mark that Grabar looks for. It runs when the focus reaches box 7, or from the bar's save
// while a row is open.
void PRO_CAPOFICIOS::terminarRenglon()
{
    const long r = m_fila > 0 ? m_fila : nGrid1->Row();
    bool cambio = false;
    // Box 2 is included though it shows no column. If no box changed, ColMod stays as it was, so
    // the user and time set below remain in the grid and do not by themselves cause a write.
    for (int i = 1; i <= 6; ++i) cambio = cambio || ntext1[i]->isModificado();
    if (cambio) {
        nGrid1->setTextMatrix(r, ColMod, 1);
        nBarra1->setModificado(true);
    }
    // Only a row without a consecutive gets one; a stored letter keeps its own.
    if (r > 0 && RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColCons).toString()) <= 0) {
        // A new letter takes the next consecutive of its date.
        long cons = 0;
        for (long k = 1; k <= nGrid1->Rows(); ++k)
            if (nGrid1->TextMatrix(k, ColFecha).toDate() == ntext1[1]->Text().toDate())
                cons = std::max(cons, long(RutinasAsistencia::dval(nGrid1->TextMatrix(k, ColCons).toString())));
        // The highest of the date plus one, not a count: with 1 and 3 on that date the new letter
        // takes 4, and the first letter of a date takes 1.
        nGrid1->setTextMatrix(r, ColCons, qlonglong(cons + 1));
    }
    nGrid1->setTextMatrix(r, ColUsuario, Usuario().USER_ID);
    nGrid1->setTextMatrix(r, ColModificado, QDateTime::currentDateTime());
    nGrid1->setTextMatrix(r, ColFecha, ntext1[1]->Text());
    nGrid1->setTextMatrix(r, ColDesc, ntext1[4]->Text());
    nGrid1->setTextMatrix(r, ColObs, ntext1[5]->Text());
    nGrid1->setTextMatrix(r, ColOficio, ntext1[6]->Text());
    // Index 0 means that no period is chosen; p is then empty and the three key cells are not
    // touched. A chosen item with "2024 1 5" gives year 2024, type 1 and number 5.
    const QStringList p = ntext1[3]->ListIndex() > 0 ? ntext1[3]->ItemData(ntext1[3]->ListIndex()).toString().split(QLatin1Char(' ')) : QStringList();
    if (p.size() == 3) {
        nGrid1->setTextMatrix(r, ColAnio, p[0].toInt());
        nGrid1->setTextMatrix(r, ColTipoNom, p[1].toInt());
        nGrid1->setTextMatrix(r, ColNo, p[2].toInt());
    }
    nGrid1->setTextMatrix(r, ColPeriodo, ntext1[3]->Text());
    nGrid1->setFocus(Qt::OtherFocusReason);
    nGrid1->RowEditEnd(true);
}

// Fills the period list for one year and payroll type. The text is the period's name and the item
// data its key, which RowRequestEdit compares and terminarRenglon splits, so the three must agree
// on its form.
void PRO_CAPOFICIOS::cargaPeriodos(int anio, int tipo)
{
    ntext1[3]->Clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPYEAR, IPTIPO, IPNO, IPNOM FROM [HISTORICO DE PERIODOS] WHERE IPYEAR = ? AND IPTIPO = ? "
                                                  "ORDER BY IPNO"),
                                   {anio, tipo}, kv::sql::Donde(kOfiVentana, QStringLiteral("cargaPeriodos")));
    for (; !rs.eof(); rs.moveNext())
        ntext1[3]->AddItem(rs.text(QStringLiteral("IPNOM")), QVariant(),
                           QStringLiteral("%1 %2 %3").arg(rs.toLong(QStringLiteral("IPYEAR"))).arg(rs.toLong(QStringLiteral("IPTIPO"))).arg(rs.toLong(QStringLiteral("IPNO"))));
}

// Nothing on screen changes until a row is found: an unknown or disallowed number leaves the
// present employee, his letters and the remembered number as they were.
void PRO_CAPOFICIOS::Buscar(long empleado)
{
    // Only an employee the user may handle is shown; no number is no employee, not the first one.
    if (empleado <= 0) return;
    kv::FiltroEmpleados filtro;
    // With the box ticked, only current employees are found, also when the number was typed by
    // hand.
    if (nCheck2->Value()) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    filtro.setEmpleado(empleado);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NNOM, NCCTO, NDEP, NVIGENTE, NNOMI FROM [CATALOGO EMPLEADOS]") + filtro.where(),
                                   filtro.valores(), kv::sql::Donde(kOfiVentana, QStringLiteral("nBarra1_Leer")));
    if (rs.eof()) return;
    rs.detach(); // one row: let go before the employee shown is remembered
    m_empleado = long(rs.toLong(QStringLiteral("NTRAB")));
    RutinasAsistencia::RegisterPut(kOfiVentana, QString::number(m_empleado));
    lbVigente->setVisible(!rs.toBool(QStringLiteral("NVIGENTE")));
    // The payroll code holds the type in its thousands: 2015 / 1000 gives type 2. Only the periods
    // of the company's current year are listed.
    cargaPeriodos(ConfigEmpresa().IP_ANIO, int(rs.toLong(QStringLiteral("NNOMI")) / 1000));
    nLabel3->setCaption(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    const QString fmt = ConfigEmpresa().CCDP_FMTO;
    // The lengths of the first and second parts of the account format set how many digits each
    // number is written with.
    lblCtos->setCaption(QStringLiteral("CCtos. ") + RutinasAsistencia::PadCero(rs.toLong(QStringLiteral("NCCTO")), int(RutinasAsistencia::GetCuenta(fmt, 1).size())) +
                        QStringLiteral(" Dep. ") + RutinasAsistencia::PadCero(rs.toLong(QStringLiteral("NDEP")), int(RutinasAsistencia::GetCuenta(fmt, 2).size())));
    // The layout must leave the whole text room.
    lblCtos->setMinimumWidth(lblCtos->fontMetrics().horizontalAdvance(lblCtos->Caption()) + 12);
    ntxtEmpCve->setText(qlonglong(m_empleado));
    kv::attendance::presentaFoto(sFoto, m_empleado, m_rutaFotos);
    // Last, because it reads the letters of m_empleado, set above.
    Refill();
}

// Replaces the grid with what is stored, so edits not yet saved are dropped; the bar's Cancel
// relies on this. ColTipo and ColInicio get no value.
void PRO_CAPOFICIOS::Refill()
{
    nGrid1->Clear();
    const QList<Oficio> oficios = Reg::leer(m_empleado);
    nGrid1->setRows(oficios.size());
    long r = 0;
    for (const Oficio& o : oficios) {
        ++r;
        nGrid1->setTextMatrix(r, ColFecha, o.fecha);
        nGrid1->setTextMatrix(r, ColCons, qlonglong(o.cons));
        nGrid1->setTextMatrix(r, ColUsuario, o.usuario);
        nGrid1->setTextMatrix(r, ColModificado, o.modificado);
        nGrid1->setTextMatrix(r, ColMod, 0);
        nGrid1->setTextMatrix(r, ColPeriodo, o.periodo);
        nGrid1->setTextMatrix(r, ColDesc, o.descripcion);
        nGrid1->setTextMatrix(r, ColObs, o.comentario);
        nGrid1->setTextMatrix(r, ColOficio, o.oficio);
        nGrid1->setTextMatrix(r, ColAnio, o.anio);
        nGrid1->setTextMatrix(r, ColTipoNom, o.tipo);
        nGrid1->setTextMatrix(r, ColNo, o.numero);
    }
    // After the fill, so that the bar agrees with the rows, whose ColMod is 0.
    nBarra1->setModificado(false);
}

// Writes the marked rows one by one and goes on after a refusal. With rows 1, 2 and 3 marked and 2
// refused, 1 and 3 lose their mark, 2 keeps it for the next save, and the result is false.
bool PRO_CAPOFICIOS::Grabar()
{
    bool ok = true;
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        const QDate fecha = nGrid1->TextMatrix(r, ColFecha).toDate();
        if (!fecha.isValid() || RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColMod).toString()) <= 0) continue;
        Oficio o;
        o.fecha = fecha;
        o.cons = long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColCons).toString()));
        o.usuario = int(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColUsuario).toString()));
        o.modificado = nGrid1->TextMatrix(r, ColModificado).toDateTime();
        o.descripcion = nGrid1->TextMatrix(r, ColDesc).toString();
        o.comentario = nGrid1->TextMatrix(r, ColObs).toString();
        o.oficio = nGrid1->TextMatrix(r, ColOficio).toString();
        // The period is passed by year, type and number; its name, shown in ColPeriodo, is not.
        o.anio = nGrid1->TextMatrix(r, ColAnio).toInt();
        o.tipo = nGrid1->TextMatrix(r, ColTipoNom).toInt();
        o.numero = nGrid1->TextMatrix(r, ColNo).toInt();
        if (!Reg::Grabar(m_empleado, o)) {
            ok = false;
            continue;
        }
        // every cell of the saved letter, its "Oficio" too, loses the mark of an unsaved change
        for (int c = 1; c <= kColumnas; ++c) nGrid1->setCellModificado(r, c, false);
        nGrid1->setTextMatrix(r, ColMod, 0);
    }
    // One refused row is enough to keep the bar modified, so that the user can save again.
    if (ok) nBarra1->setModificado(false);
    return ok;
}

// The result decides whether the grid drops the row, so it is true only when Reg deleted the
// letter. A row without a valid date has no key to delete by and stays.
bool PRO_CAPOFICIOS::borrarRenglon(long r)
{
    const QDate fecha = nGrid1->TextMatrix(r, ColFecha).toDate();
    if (!fecha.isValid()) return false;
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | 256, QStringLiteral("Borrar")) == kv::vbCancel) {
        nGrid1->setFocus();
        return false;
    }
    // Employee, date and consecutive identify the letter.
    return Reg::borrar(m_empleado, fecha, long(RutinasAsistencia::dval(nGrid1->TextMatrix(r, ColCons).toString())));
}

// Finds the neighbour by number, then shows him through Buscar. With employees 10, 20, 30 and 40
// and 20 on screen, 1 gives 30, -1 gives 10, -2 gives 10 and 2 gives 40.
void PRO_CAPOFICIOS::navegar(int sentido)
{
    kv::FiltroEmpleados filtro;
    if (nCheck2->Value()) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    QString cond = filtro.condicion();
    QVariantList vals = filtro.valores();
    // The neutral condition lets the AND below be appended even when the filter is empty.
    QString sql = QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE ") + (cond.isEmpty() ? QStringLiteral("1 = 1") : cond);
    if (sentido == -1 || sentido == 1) {
        sql += sentido > 0 ? QStringLiteral(" AND NTRAB > ?") : QStringLiteral(" AND NTRAB < ?");
        // Added after the filter's values, as its mark comes after theirs in the statement.
        vals << qlonglong(m_empleado);
    }
    // The order brings the nearest row to the front: ascending for the next one, descending for
    // the previous one. The first and last use the same orders without a limit.
    sql += (sentido == 1 || sentido == -2) ? QStringLiteral(" ORDER BY NTRAB ASC") : QStringLiteral(" ORDER BY NTRAB DESC");
    const QVariant v = kv::sql::escalar(sql, vals, kv::sql::Donde(kOfiVentana, QStringLiteral("nBarra1_Leer")));
    // Past either end there is no value, and the present employee stays. The filter matches the
    // one in Buscar, so the number found is not refused there.
    if (v.isValid() && !v.isNull()) Buscar(long(v.toLongLong()));
}
