/*
 * Edits the settings of the lateness lock: a switch, a fixed grid of cut-off periods and a row of
 * exemption filters, loaded and stored together as one BloqueoRetardos::Ajustes. The constructor
 * builds the controls and ends in Registro_Leer, which fills them; a later edit reaches
 * modificado, which turns the bar to save and cancel. Saving closes the open grid row, checks the
 * filters, gathers the screen through ajustes and reads everything back, while cancel just reads
 * again. m_leyendo marks the filling, so that it does not count as an edit.
 */
#include "attendance/ESP_BLOQUEOXRETARDOS.h"

#include "controls/nCheck.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Turns a grid cell into a date, with an invalid QDate as the one answer for "no date": an unset
// cell, empty text, the text "0", a value that gives no valid date and the zero date all end
// there, so callers need to test nothing but isValid.
QDate bloqueoCeldaFecha(const QVariant& v)
{
    if (!v.isValid() || v.toString().isEmpty() || v.toString() == QLatin1String("0")) return {};
    const QDate d = nConnection::toDateTime(v).date();
    return d.isValid() && !Sql::isZeroDate(d) ? d : QDate();
}
} // namespace

ESP_BLOQUEOXRETARDOS::ESP_BLOQUEOXRETARDOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ESP_BLOQUEOXRETARDOS"));
    setWindowTitle(QStringLiteral("Bloqueo por retardos"));
    ui::Constructor b(this);

    nCheck1 = b.casilla(this, {"nCheck1", "Habilitar bloqueos por retardos"});
    connect(nCheck1, &nCheck::Click, this, [this] { modificado(); });

    auto* marco = b.marco(this, {"Frame1", "Configuración de bloqueo por retardos", 0, 0, 0, 0, frCaptionLine});
    auto* lblPeriodos = b.etiqueta(marco, {"nLabel1", "Periodos de corte:"});
    nGrid1 = b.rejilla(marco, QStringLiteral("nGrid1"), 0, 0, 0, 0,
                       {{QStringLiteral("Fecha inicio"), 95}, {QStringLiteral("Fecha fin"), 95}, {QStringLiteral("Mes"), 95},
                        {QStringLiteral("Retardos máx."), 95, 1}});
    nGrid1->setColEditType(ColInicio, ColFecha);
    nGrid1->setColEditType(ColFin, ColFecha);
    // The month is derived from the row number when an edit ends, so it is closed to typing.
    nGrid1->setColEdit(ColMes, false);
    nGrid1->setColEditType(ColMaximo, Colnumeros);
    nGrid1->setColMaxLength(ColMaximo, 1);
    // Grid row k is period k, both here and in ajustes. Inserting, deleting or sorting rows would
    // pair dates with the wrong period number and month.
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nGrid1->setRows(kv::PeriodosBloqueo::kRenglones);
    nGrid1->setMinimumSize(420, 200);
    nGrid1->surface()->installEventFilter(this); // fitted to its rows once it has laid them out
    connect(nGrid1, &nGrid::CellEditBegin, this, [this](long& row, long& col, bool&) {
        // An empty maximum is proposed as 3, in the cell and in the box the clerk types in, so
        // Tab takes it.
        if (col != ColMaximo) return;
        const int antes = int(nGrid1->TextMatrix(row, ColMaximo).toLongLong());
        const int propuesto = BloqueoRetardos::maximoPropuesto(antes);
        // A maximum that needs no proposal comes back unchanged, and the box then opens without
        // being marked as modified.
        if (propuesto == antes) return;
        nGrid1->setTextMatrix(row, ColMaximo, propuesto);
        nGrid1->textEditor()->setText(propuesto);
        nGrid1->textEditor()->setModificado(true);
    });
    connect(nGrid1, &nGrid::CellValidate, this, [](QVariant& v, long&, long& col, bool& cancel) {
        if (col == ColInicio || col == ColFin) {
            const QDate d = bloqueoCeldaFecha(v);
            // An emptied date cell passes, so a period can be cleared; what is refused is a real
            // date outside the range that can be stored.
            if (!d.isValid() || kv::PeriodosBloqueo::fechaGuardable(d)) return;
            cancel = true;
            kv::MsgBox(QStringLiteral("Los periodos guardan fechas de 1930 a 2029: escriba una fecha entre el 01/01/1930 y el 31/12/2029."),
                       kv::vbExclamation);
            return;
        }
        if (col != ColMaximo || BloqueoRetardos::maximoValido(int(v.toLongLong()))) return;
        cancel = true;
        kv::MsgBox(QStringLiteral("Los retardos máximos deben ser un número del 1 al 9."), kv::vbExclamation);
    });
    connect(nGrid1, &nGrid::CellEditEnd, this, [this](QVariant&, long& row, long&, int&, bool&, long&) {
        // mesDelRenglon takes just the row number, so the month appears after the first edited
        // cell of a row, whichever column that was.
        nGrid1->setTextMatrix(row, ColMes, BloqueoRetardos::mesDelRenglon(int(row)));
        modificado();
    });

    auto* lblNoAplica = b.etiqueta(marco, {"nLabel2", "No aplica para:"});
    auto* filtros = new QVBoxLayout;
    filtros->addWidget(lblNoAplica);
    for (int i = 0; i < kv::PeriodosBloqueo::kFiltros; ++i) {
        nText1[size_t(i)] = b.texto(marco, {QStringLiteral("nText1_%1").arg(i), nText::Seleccion, kv::PeriodosBloqueo::captionFiltro(i), 1400});
        // The index i picks the caption, the key and later the place in periodos.filtros, so these
        // have to stay in the same order.
        nText1[size_t(i)]->setAdoCampo(kv::PeriodosBloqueo::claveFiltro(i));
        nText1[size_t(i)]->setMaxLength(250);
        connect(nText1[size_t(i)], &nText::Modificado, this, [this] { modificado(); });
        filtros->addWidget(nText1[size_t(i)]);
    }
    auto* hint = b.etiqueta(marco, {"nLabel3", "Escriba los intervalos separados por comas o guiones. Ejemplo 1,3,5-12,14", 0, 0, 0, 600});
    hint->setMinimumWidth(260);
    filtros->addWidget(hint);
    filtros->addStretch();

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(lblPeriodos);
    izquierda->addWidget(nGrid1);
    izquierda->addStretch(1);
    auto* ml = new QHBoxLayout(marco);
    ml->setContentsMargins(8, 26, 8, 8);
    ml->addLayout(izquierda, 3);
    ml->addLayout(filtros, 2);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& button) { nNavigation1_Click(button); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nCheck1);
    lay->addWidget(marco, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
    resize(760, 520);
    Registro_Leer();
}

// Offers save and cancel once something has changed. Calls that arrive while Registro_Leer fills
// the controls are ignored; otherwise a freshly loaded window would look edited.
void ESP_BLOQUEOXRETARDOS::modificado()
{
    if (!m_leyendo) nNavigation1->setStyle(Save_Cancel);
}

// Replaces whatever is on screen with the stored settings, which is why it serves the opening, the
// cancel button and the refresh after a save. The grid is cleared first because the loop skips
// empty periods, whose rows would otherwise keep their former values.
void ESP_BLOQUEOXRETARDOS::Registro_Leer()
{
    m_leyendo = true;
    const BloqueoRetardos::Ajustes a = BloqueoRetardos::leer();
    nCheck1->setValue(a.habilitado);
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    nGrid1->setRows(kv::PeriodosBloqueo::kRenglones);
    for (int k = 1; k <= kv::PeriodosBloqueo::kRenglones; ++k) {
        const kv::PeriodosBloqueo::Periodo& r = a.periodos.renglon(k);
        // A skipped period leaves its row blank without moving the others up: with period 5 empty,
        // period 6 still goes to row 6.
        if (r.vacio()) continue;
        nGrid1->setTextMatrix(k, ColInicio, r.inicio);
        if (r.fin.isValid() && !Sql::isZeroDate(r.fin)) nGrid1->setTextMatrix(k, ColFin, r.fin);
        nGrid1->setTextMatrix(k, ColMes, BloqueoRetardos::mesDelRenglon(r.renglon));
        nGrid1->setTextMatrix(k, ColMaximo, r.maximo);
    }
    nGrid1->setReDraw(true);
    for (int i = 0; i < kv::PeriodosBloqueo::kFiltros; ++i) {
        nText1[size_t(i)]->setText(a.periodos.filtros[size_t(i)]);
        // What was just loaded equals what is stored, so the box must not stay marked as modified.
        nText1[size_t(i)]->setModificado(false);
    }
    nNavigation1->setStyle(Print_Back);
    m_leyendo = false;
}

// Reads the controls without changing them. A row is judged by vacio once its dates and maximum
// are in: an empty one gets renglon 0 and a used one its own number, so data in row 3 gives
// renglon 3, from which Registro_Leer works out the month.
BloqueoRetardos::Ajustes ESP_BLOQUEOXRETARDOS::ajustes() const
{
    BloqueoRetardos::Ajustes a;
    a.habilitado = nCheck1->Value();
    for (int k = 1; k <= kv::PeriodosBloqueo::kRenglones; ++k) {
        kv::PeriodosBloqueo::Periodo& r = a.periodos.renglon(k);
        r.inicio = bloqueoCeldaFecha(nGrid1->TextMatrix(k, ColInicio));
        r.fin = bloqueoCeldaFecha(nGrid1->TextMatrix(k, ColFin));
        r.maximo = int(nGrid1->TextMatrix(k, ColMaximo).toLongLong());
        r.renglon = r.vacio() ? 0 : k;
    }
    for (int i = 0; i < kv::PeriodosBloqueo::kFiltros; ++i) a.periodos.filtros[size_t(i)] = nText1[size_t(i)]->Text().toString().trimmed();
    return a;
}

void ESP_BLOQUEOXRETARDOS::Registro_Grabar()
{
    // a period still being typed is saved with the rest (a refused cell keeps the clerk in it)
    if (!nGrid1->RowEditEnd(true)) return;
    // A filter the lock could not read would exempt nobody without a word: refused by name, and
    // nothing is stored.
    for (nText* t : nText1)
        if (!kv::FiltroEmpleados::textoValido(t->Text().toString().trimmed())) {
            kv::MsgBox(kv::FiltroEmpleados::mensaje(t->Caption()), kv::vbExclamation);
            // The check stops at the first filter refused, and the focus shows which one; a second
            // bad filter comes up at the next attempt to save.
            t->setFocus(Qt::OtherFocusReason);
            return;
        }
    BloqueoRetardos::grabar(ajustes());
    // Reading back shows the values as stored instead of as typed, and returns the bar to print
    // and back.
    Registro_Leer();
}

void ESP_BLOQUEOXRETARDOS::Reporte()
{
    // The listing receives the printer and nothing from the window, so edits not yet saved are not
    // passed to it.
    BloqueoRetardos::reporte(kv::printer());
}

void ESP_BLOQUEOXRETARDOS::nNavigation1_Click(int button)
{
    switch (button) {
    case navback: close(); break;
    case NavSave: Registro_Grabar(); break;
    case NavPrint: Reporte(); break;
    case navcancel: Registro_Leer(); break;
    default: break;
    }
}

// Exactly its fourteen rows high: a list taller than that draws empty lines under the last
// period that look like room for a fifteenth, where Enter would open the fourteenth. The rows'
// room is what the list gives its rows once laid out; the rest is its header and border.
bool ESP_BLOQUEOXRETARDOS::eventFilter(QObject* o, QEvent* e)
{
    if (o == nGrid1->surface() && e->type() == QEvent::Resize && !m_altoFijo && nGrid1->surface()->height() > 0) {
        // Set before the height changes, because setFixedHeight resizes the surface too and that
        // event would come back through this filter.
        m_altoFijo = true;
        // The difference between grid and surface is the header and border. With a grid of 230, a
        // surface of 200 and rows of 18, the result is 230 - 200 + 14 * 18 = 282.
        nGrid1->setFixedHeight(nGrid1->height() - nGrid1->surface()->height() + kv::PeriodosBloqueo::kRenglones * nGrid1->RowHeight());
    }
    return QWidget::eventFilter(o, e);
}

void ESP_BLOQUEOXRETARDOS::closeEvent(QCloseEvent* e)
{
    mEngine::Terminar(this);
    e->accept();
}
