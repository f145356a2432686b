/*
 * Takes a date range from the clerk, runs the absence import over it and reports the records left
 * out. The constructor fills the concept grid from ImportaYorp's table, and the import later gets
 * its concepts from the grid through tabla(), not from the original list, so the grid must be
 * filled before the button is used. The button handler connects, checks the range, reads the
 * records and imports them; each failing step ends the run before the next one starts.
 */
#include "payroll/sync/UT_IMPORTAYORP.h"

#include "controls/nButton.h"
#include "controls/nConnection.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <algorithm>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace yorpVentana {
// Blank, unreadable and zero dates all come back as an invalid QDate, so the caller needs one
// isValid() test for every bad input.
QDate fechaDe(nText* t)
{
    const QVariant v = t->Text();
    if (!v.isValid() || v.toString().trimmed().isEmpty()) return {};
    const QDate d = nConnection::toDateTime(v).date();
    // A zero date can still be a valid QDate, so it takes a test of its own.
    return d.isValid() && !Sql::isZeroDate(d) ? d : QDate();
}
} // namespace yorpVentana

UT_IMPORTAYORP::UT_IMPORTAYORP(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_IMPORTAYORP"));
    setWindowTitle(QStringLiteral("Importación de ausencias de YORP"));
    ui::Constructor b(this);

    nText1[0] = b.texto(this, {"nText1(0)", nText::fecha, "Inicio", 700});
    nText1[1] = b.texto(this, {"nText1(1)", nText::fecha, "Fin", 500});
    // Today's fortnight: the range a clerk imports.
    const QPair<QDate, QDate> rango = ImportaYorp::quincenaDe(QDate::currentDate());
    nText1[0]->setText(rango.first);
    nText1[1]->setText(rango.second);
    nButton1 = b.boton(this, {"nButton1", "Importar", 0, 0, 1400});
    connect(nButton1, &nButton::Click, this, [this] { nButton1_Click(); });

    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 0, 0, 0, 0,
                       {{QStringLiteral("Conc"), 70}, {QStringLiteral("Desc"), 230}, {QStringLiteral("Conc Kronvale"), 95},
                        {QStringLiteral("Descripción"), 230}});
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nGrid1->setMinimumSize(560, 300);
    FillGrid();

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Exit_Only);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& button) { nNavigation1_Click(button); });

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(nText1[0]);
    arriba->addWidget(nText1[1]);
    arriba->addStretch(1);
    arriba->addWidget(nButton1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(nGrid1, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
    resize(640, 460);
}

void UT_IMPORTAYORP::FillGrid()
{
    const QList<ImportaYorp::Concepto>& t = ImportaYorp::conceptos();
    // Fifty rows give the loop room to write in; the count is cut to the table's real size
    // afterwards, so the table is expected to fit in fifty.
    nGrid1->setRows(50);
    for (int i = 0; i < t.size(); ++i) {
        // Grid rows count from 1 and the list from 0, so concept 0 lands in row 1.
        const long r = i + 1;
        nGrid1->setTextMatrix(r, ColConc, t[i].conc);
        nGrid1->setTextMatrix(r, ColDesc, t[i].desc);
        nGrid1->setTextMatrix(r, ColClave, t[i].clave);
        nGrid1->setTextMatrix(r, ColDescripcion, t[i].descripcion);
    }
    nGrid1->setRows(long(t.size()));
    // Each column as wide as its longest text: the table is fixed and shown whole.
    const QFontMetrics fm(nGrid1->font());
    for (int c = ColConc; c <= ColDescripcion; ++c) {
        int ancho = fm.horizontalAdvance(nGrid1->ColHeader(c));
        for (long r = 1; r <= nGrid1->Rows(); ++r) ancho = std::max(ancho, fm.horizontalAdvance(nGrid1->TextMatrix(r, c).toString()));
        // The 12 is added so that the text does not touch the cell's edge, and a column is never
        // made narrower than it was. With a current width of 230, a longest text of 240 gives 252,
        // while one of 200 gives 212 and the column stays at 230.
        nGrid1->setColWidth(c, std::max(long(ancho + 12), nGrid1->ColWidth(c)));
    }
}

// The braces fill Concepto by position, so the columns must be read in the order of its members. A
// key that is not a number becomes 0.
QList<ImportaYorp::Concepto> UT_IMPORTAYORP::tabla() const
{
    QList<ImportaYorp::Concepto> t;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        t.append({nGrid1->TextMatrix(r, ColConc).toString(), nGrid1->TextMatrix(r, ColDesc).toString(),
                  int(nGrid1->TextMatrix(r, ColClave).toLongLong()), nGrid1->TextMatrix(r, ColDescripcion).toString()});
    return t;
}

bool UT_IMPORTAYORP::nButton1_Click()
{
    nConnection yorp;
    if (!ImportaYorp::Conectar(yorp)) {
        kv::MsgBox(QStringLiteral("No conectado"));
        return false;
    }
    const QDate desde = yorpVentana::fechaDe(nText1[0]), hasta = yorpVentana::fechaDe(nText1[1]);
    // Only an end before the start is refused, so a range of a single day passes.
    if (!desde.isValid() || !hasta.isValid() || hasta < desde) {
        kv::MsgBox(QStringLiteral("Indique un rango de fechas válido."), kv::vbExclamation);
        return false;
    }
    QList<ImportaYorp::Registro> registros;
    if (!ImportaYorp::leer(yorp, desde, hasta, registros)) return false;
    // With no records the progress display stays hidden, but importar is still called with the
    // range and the table.
    if (!registros.isEmpty()) {
        nNavigation1->FillShow();
        nNavigation1->setFillMax(long(registros.size()));
    }
    const ImportaYorp::Resultado r = ImportaYorp::importar(registros, desde, hasta, tabla(), [this](int n, int) {
        nNavigation1->setFillValue(n);
    });
    // Hidden before the outcome is looked at, so that no message box opens over a running bar,
    // whether the import worked or not.
    nNavigation1->FillHide();
    if (!r.ok) {
        kv::MsgBox(QStringLiteral("La importación no se realizó; las ausencias quedan como estaban."), kv::vbExclamation);
        return false;
    }
    QString texto = QStringLiteral("Terminado");
    if (!r.avisos.isEmpty()) {
        // A long list is cut so that the box still fits the screen.
        const int kMostrados = 30;
        texto += QStringLiteral("\n\nRegistros no importados:\n") + r.avisos.mid(0, kMostrados).join(QLatin1Char('\n'));
        // With 42 notices the first 30 are listed and the last line says 12 more; with exactly 30
        // that line is left out.
        if (r.avisos.size() > kMostrados) texto += QStringLiteral("\n... y %1 más.").arg(r.avisos.size() - kMostrados);
    }
    kv::MsgBox(texto, r.avisos.isEmpty() ? kv::vbInformation : kv::vbExclamation);
    return true;
}

void UT_IMPORTAYORP::nNavigation1_Click(int button)
{
    if (button == navback || button == NavExit) close();
}

void UT_IMPORTAYORP::closeEvent(QCloseEvent* e)
{
    mEngine::Terminar(this);
    e->accept();
}
