/*
 * Shows the employees of a department, one per row, with an attendance code for each day of a date
 * range, beside a second one-column grid holding each row's total. The department, the two dates
 * and the checkboxes are the input: FillGrid turns the dates into day headers, and Refill reads
 * everything afresh and rebuilds both grids through AnalisisFaltas. Row editing is driven by
 * focus: a request loads the row into a floating strip of text boxes, and reaching the box at
 * either end of the strip commits or cancels the edit.
 */
#include "attendance/PRO_DEPTOS.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>

using kv::attendance::AnalisisFaltas;

PRO_DEPTOS::PRO_DEPTOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PRO_DEPTOS"));
    setWindowTitle(QStringLiteral("Análisis de asistencia por departamento"));
    ui::Constructor b(this);
    m_depto = b.texto(this, {"nText4", nText::Cuenta, "Departamento", 1200, 120, 120, 2600, 0});
    m_depto->setProperty("Index", 3);
    m_depto->setCatalogo(QStringLiteral("CCDP"));
    const QString fmto = ConfigEmpresa().CCDP_FMTO.trimmed();
    m_depto->setCuentaFormato(fmto.isEmpty() ? QStringLiteral("99 99") : fmto);
    m_fecha[1] = b.texto(this, {"txtFecha", nText::fecha, "Fecha de inicio", 1300, 2900, 120, 2500});
    m_fecha[2] = b.texto(this, {"txtFecha", nText::fecha, "Fecha final", 1000, 5600, 120, 2200});
    for (int i : {1, 2}) m_fecha[size_t(i)]->setProperty("Index", i);
    m_actualizar = b.boton(this, {"nButton1", "Actualizar", 8000, 90, 1300, 360});
    // Five boxes go on the first line and the rest on the second: i = 7 gives col 2, fila 1, so it
    // sits at x = 120 + 2050 * 2 = 4220 and y = 560 + 300 = 860.
    for (int i = 0; i < AnalisisFaltas::kCasillas; ++i) {
        const int fila = i < 5 ? 0 : 1, col = i < 5 ? i : i - 5;
        m_check[size_t(i)] = b.casilla(this, {"nCheck1", AnalisisFaltas::titulo(i), 120 + 2050 * col,
                                              560 + 300 * fila, 2000});
        m_check[size_t(i)]->setProperty("Index", i);
        m_check[size_t(i)]->setAdoMantenerDato(true); // a choice of the user, not a field of the employee
        connect(m_check[size_t(i)], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    }
    // The box is disabled and hidden but still created, so positions in m_check keep matching
    // those in Casillas, which casillas() copies index by index.
    m_check[AnalisisFaltas::SinUso]->setEnabled(false);
    m_check[AnalisisFaltas::SinUso]->hide();
    QList<ui::Columna> cols{{QStringLiteral("Empleado"), 60, 1}, {QStringLiteral("Nombre"), 200, 0}, {QStringLiteral("Puesto"), 120, 0}};
    for (int c = colPrimerDia; c <= kColumnas; ++c) cols.append({QString(), 21, 2});
    m_grid = b.rejilla(this, QStringLiteral("nGrid1"), 120, 1260, 15000, 5000, cols);
    m_grid->setAllowInsert(false);
    m_grid->setAllowDelete(false);
    // Sorting, inserting and deleting are off in both grids because a total belongs to its
    // employee only by row number; reordering one grid alone would break the pairing.
    m_grid->setAllowSort(false);
    m_tot = b.rejilla(this, QStringLiteral("nGrid3"), 15180, 1260, 900, 5000, {{QStringLiteral("Tot"), 40, 1}});
    m_tot->setAllowEdit(false);
    m_tot->setAllowInsert(false);
    m_tot->setAllowDelete(false);
    m_tot->setAllowSort(false);
    b.terminar();

    // The row editors float over the edited row, one over each column; 0 and 35 mark leaving the
    // row backward and forward.
    m_marco = new nFrame(this);
    m_marco->setObjectName(QStringLiteral("nFrame2"));
    m_marco->hide();
    // Starts at 1 because box 0 takes the first pixel of the strip. The boxes that follow add up
    // the column widths, so each one lies over its column.
    int x = 1;
    for (int i = 0; i <= kColumnas + 1; ++i) {
        nText* t = new nText(m_marco);
        t->setObjectName(QStringLiteral("nText2"));
        t->setProperty("Index", i);
        t->setBorderStyle(nText::BorderNone);
        m_caja[size_t(i)] = t;
        if (i == 0 || i == kColumnas + 1) {
            t->setGeometry(i == 0 ? 0 : x, 0, 1, 18);
            continue;
        }
        const int ancho = int(m_grid->ColWidth(i));
        t->setGeometry(x, 0, ancho, 18);
        x += ancho;
        // Employee, name and position are shown in the strip but can't be typed over; only the day
        // boxes take input.
        if (i < colPrimerDia) {
            t->setEnabledProperty(false);
        } else {
            t->setMaxLength(3);
            t->setAlignment(nText::vbCenter);
        }
    }
    m_marco->resize(x + 1, 18);
    m_grid->setFrame(QStringLiteral("nFrame2"));
    m_grid->setFrameMoveable(true);
    connect(m_grid, &nGrid::RowRequestEdit, this, &PRO_DEPTOS::nGrid1_RowRequestEdit);
    connect(m_grid, &nGrid::RowEditBegin, this, &PRO_DEPTOS::nGrid1_RowEditBegin);
    // The signal is application-wide, so focus changes in other windows arrive here too. A null
    // widget means that no widget of the application has focus, which must not end the edit. The
    // ancestor test covers focus landing on a child widget inside the end box instead of on the
    // box itself.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (!ahora) return;
        nText* fin = m_caja[kColumnas + 1];
        nText* inicio = m_caja[0];
        if (ahora == fin || fin->isAncestorOf(ahora)) terminarRenglon();
        else if (ahora == inicio || inicio->isAncestorOf(ahora)) cancelarRenglon();
    });

    m_analisis = std::make_unique<AnalisisFaltas>();
    const AnalisisFaltas::Casillas inicio = AnalisisFaltas::casillasDepartamento();
    for (int i = 0; i < AnalisisFaltas::kCasillas; ++i) m_check[size_t(i)]->setValue(inicio[size_t(i)]);
    // The range: the user's current period of his first payroll type with one; none leaves the
    // dates empty.
    if (const int tipo = RutinasAsistencia::NOMINAPROCESO_ACTUAL(); tipo > 0) {
        tCatPeriodos periodos;
        if (periodos.Buscar(tipo, Usuario().NOMINA_IPNO(tipo))) {
            m_fecha[1]->setText(periodos.IPFECI());
            m_fecha[2]->setText(periodos.IPFECF());
        }
    }
    FillGrid();
    // The grids start without rows; the department, a checkbox or the update button fills them
    // through Refill.
    m_grid->setRows(0);
    m_tot->setRows(0);

    connect(m_depto, &nText::Modificado, this, &PRO_DEPTOS::Refill);
    connect(m_actualizar, &nButton::Click, this, &PRO_DEPTOS::nButton1_Click);
}

PRO_DEPTOS::~PRO_DEPTOS() = default;

AnalisisFaltas::Casillas PRO_DEPTOS::casillas() const
{
    AnalisisFaltas::Casillas c{};
    for (int i = 0; i < AnalisisFaltas::kCasillas; ++i) c[size_t(i)] = m_check[size_t(i)]->Value();
    return c;
}

// Sets up the day columns from the dates without touching the rows. From the 16th to the 30th, n
// is 14 + 1 = 15, so k = 0 to 14 show 16 to 30 and later columns are hidden with their boxes
// disabled. A missing date gives n = 0 and a reversed range gives 0 or less, so every day column
// is hidden.
void PRO_DEPTOS::FillGrid()
{
    const QDate ini = AnalisisFaltas::fecha(m_fecha[1]->Text()), fin = AnalisisFaltas::fecha(m_fecha[2]->Text());
    const qint64 n = ini.isValid() && fin.isValid() ? ini.daysTo(fin) + 1 : 0;
    m_grid->setUpdatesEnabled(false);
    for (int c = colPrimerDia; c <= kColumnas; ++c) {
        const int k = c - colPrimerDia;
        // days past the end of the range are hidden rather than left with a blank header
        m_grid->setColHeader(c, k < n ? QString::number(ini.addDays(k).day()) : QString());
        m_grid->setColVisible(c, k < n);
        m_grid->setColMaxLength(c, 1);
        m_caja[size_t(c)]->setEnabledProperty(k < n);
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->Refresh();
}

// Rebuilds both grids from the current input. All refusals come before the grids are cleared and
// their repainting is suspended, so a bad range leaves the previous rows in place; a missing date
// returns without a message.
void PRO_DEPTOS::Refill()
{
    const QDate ini = AnalisisFaltas::fecha(m_fecha[1]->Text()), fin = AnalisisFaltas::fecha(m_fecha[2]->Text());
    if (!ini.isValid() || !fin.isValid()) return;
    if (ini > fin) {
        kv::MsgBox(QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."), kv::vbExclamation);
        return;
    }
    // Both ends count: the 1st to the 31st of a month is 30 + 1 = 31 days and passes, one day more
    // is refused.
    if (ini.daysTo(fin) + 1 > AnalisisFaltas::kMaxDiasDepartamento) {
        kv::MsgBox(QStringLiteral("El periodo no puede ser mayor a 31 días."), kv::vbExclamation);
        return;
    }
    const QString clave = m_depto->Text().toString();
    const int cc = int(RutinasAsistencia::GetCCTO(clave)), dep = int(RutinasAsistencia::GetDPTO(clave));
    bool ok = false;
    const QList<AnalisisFaltas::Empleado> lista =
        AnalisisFaltas::empleadosDepartamento(cc, dep, ini, kv::FiltroEmpleados::Derechos::sesion(), &ok);
    m_grid->setUpdatesEnabled(false);
    m_grid->Clear();
    m_grid->setRows(20);
    m_tot->Clear();
    m_tot->setRows(20);
    const AnalisisFaltas::Casillas c = casillas();
    long fila = 0;
    for (const AnalisisFaltas::Empleado& e : lista) {
        ++fila;
        // Rows grow in blocks of 20, so the 21st employee takes both grids to 40. After the loop
        // they are cut to the number of employees, which is 0 for an empty list.
        if (fila > m_grid->Rows()) {
            m_grid->setRows(m_grid->Rows() + 20);
            m_tot->setRows(m_grid->Rows());
        }
        m_grid->setTextMatrix(fila, colEmpleado, qlonglong(e.ntrab));
        m_grid->setTextMatrix(fila, colNombre, e.nombre);
        m_grid->setTextMatrix(fila, colPuesto, e.puesto);
        const auto dias = m_analisis->porDepartamento(e, ini, fin, c, Insta::swEmpresa);
        int total = 0;
        // Day k of the result goes to column colPrimerDia + k, the same offset FillGrid uses for
        // the headers, while the counts add up to the row's total.
        for (size_t k = 0; k < dias.size(); ++k) {
            m_grid->setTextMatrix(fila, colPrimerDia + int(k), dias[k].codigo);
            total += dias[k].cuenta;
        }
        m_tot->setTextMatrix(fila, 1, total);
    }
    m_grid->setRows(fila);
    m_tot->setRows(fila);
    m_grid->setUpdatesEnabled(true);
    m_grid->Refresh();
    m_tot->Refresh();
}

// Keeps at least one option ticked: when the user clears the last one, it is ticked again before
// the analysis runs. This applies only to indexes up to PermisosEspeciales.
void PRO_DEPTOS::nCheck1_Click(int index)
{
    AnalisisFaltas::Casillas c = casillas();
    if (!AnalisisFaltas::algunaMarcada(c) && index <= AnalisisFaltas::PermisosEspeciales) m_check[size_t(index)]->setValue(true);
    Refill();
}

void PRO_DEPTOS::nButton1_Click()
{
    // Headers go first, since Refill changes neither the captions nor the visibility of the day
    // columns.
    FillGrid();
    Refill();
}

void PRO_DEPTOS::nGrid1_RowRequestEdit(long& row, long&, bool&)
{
    for (int c = 1; c <= kColumnas; ++c) {
        m_caja[size_t(c)]->setText(m_grid->TextMatrix(row, c));
        // Cleared after setText so that loading the row doesn't count as a change by the user.
        m_caja[size_t(c)]->setModificado(false);
    }
}

void PRO_DEPTOS::nGrid1_RowEditBegin(long&, bool&)
{
    // The first day is the first box that accepts typing, after the three disabled ones.
    m_caja[colPrimerDia]->setFocus(Qt::OtherFocusReason);
}

// Commits the strip when focus reaches its last box. Only cells whose text differs are marked as
// modified and written, so passing through a row unchanged marks nothing. Without an open edit it
// does nothing.
void PRO_DEPTOS::terminarRenglon()
{
    if (!m_grid->isRowEdit()) return;
    const long row = m_grid->Row();
    for (int c = 1; c <= kColumnas; ++c) {
        if (m_caja[size_t(c)]->Text().toString() == m_grid->TextMatrix(row, c).toString()) continue;
        m_grid->setCellModificado(row, c, true);
        m_grid->setTextMatrix(row, c, m_caja[size_t(c)]->Text());
    }
    m_grid->RowEditEnd(true);
    // Focus has to leave the end box, or it would stay in the strip after the edit is over.
    m_grid->surface()->setFocus(Qt::OtherFocusReason);
    m_grid->setReDraw(true);
}

// Drops the edit when focus reaches box 0. The cells need no restoring, because typed text stays
// in the boxes until terminarRenglon copies it. The flag stops a second entry if cancelling moves
// the focus and the focusChanged handler calls back here.
void PRO_DEPTOS::cancelarRenglon()
{
    if (m_cancelando) return;
    m_cancelando = true;
    if (m_grid->isRowEdit()) {
        m_grid->CancelEdit(true);
        m_grid->surface()->setFocus(Qt::OtherFocusReason);
    }
    m_cancelando = false;
}

void PRO_DEPTOS::closeEvent(QCloseEvent* e)
{
    // The employee analysis starts from this first day next time.
    const QDate ini = AnalisisFaltas::fecha(m_fecha[1]->Text());
    // With an empty or invalid start date nothing is written, so the value stored earlier stays.
    if (ini.isValid()) RutinasAsistencia::RegisterPut(QStringLiteral("PRO_ANAFI"), ini.toString(QStringLiteral("ddMMyyyy")));
    e->accept();
    mEngine::Terminar(this);
}
