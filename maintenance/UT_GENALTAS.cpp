/*
 * Keeps a list of employees with their entry and exit margins, and generates movements for them
 * over a date range. Rows go from GeneraChecadas into the grid, are stored one by one as their
 * editing ends, and are read back from the grid when a run starts. A hidden column holds the
 * number each row is stored under, so that a changed number can still find its stored row. The
 * messages of a run reach the text box through the signals of m_log. A row being edited must end
 * before a run or a close may go on.
 */
#include "maintenance/UT_GENALTAS.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using kv::maintenance::GeneraChecadas;

namespace {
// Shown on each filled row as plain text; leeFila does not read it back.
const QString gal_kTurno = QStringLiteral("9:00 a 18:30");
// Register keys of the two dates, in the order of ntext1: initial date first, final date second.
const QString gal_kClaves[2] = {QStringLiteral("GEN_ALTASI"), QStringLiteral("GEN_ALTASF")};
} // namespace

// m_gen keeps to the log it is given here; m_log is declared before it in the class and is
// therefore constructed first.
UT_GENALTAS::UT_GENALTAS(QWidget* parent) : QWidget(parent), m_gen(&m_log)
{
    setObjectName(QStringLiteral("UT_GENALTAS"));
    setWindowTitle(QStringLiteral("Generación de movimientos"));
    ui::Constructor b(this);
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0,
                            {QStringLiteral("Generación"), QStringLiteral("Configuración")});
    auto* gen = b.pagina(nTabStrip1, 1, QStringLiteral("fraGeneracion"));
    auto* conf = b.pagina(nTabStrip1, 2, QStringLiteral("fraConfiguracion"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);

    auto* marco = b.marco(gen, {QStringLiteral("nFrame1"), QStringLiteral("Generación de movimientos")});
    auto* rangos = b.marco(marco, {QStringLiteral("nFrame2"), QStringLiteral("Rangos de fechas")});
    const QString captions[2] = {QStringLiteral("Fecha inicial"), QStringLiteral("Último movto ")};
    auto* rl = new QHBoxLayout(rangos);
    rl->setContentsMargins(8, 22, 8, 8);
    for (int i = 0; i < 2; ++i) {
        ntext1[i] = b.texto(rangos, {QStringLiteral("ntext1(%1)").arg(i), nText::fecha, captions[i], 1200});
        ntext1[i]->setCatalogo(QStringLiteral("CATFESTIVOS"));
        const QString guardado = RutinasAsistencia::RegisterGet(gal_kClaves[i]).trimmed();
        // Same format that generar() writes. A missing or unreadable value leaves the date box as
        // it was created.
        const QDate d = QDate::fromString(guardado, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid()) ntext1[i]->setText(d);
        rl->addWidget(ntext1[i]);
    }
    nButton2 = b.boton(rangos, {QStringLiteral("nButton2"), QStringLiteral("Generar")});
    nButton2->setButtonStyle(GenerateButton);
    nButton2->setCaption(QStringLiteral("Generar"));
    connect(nButton2, &nButton::Click, this, [this] { generar(); });
    rl->addWidget(nButton2);
    rl->addStretch();
    RichTextBox1 = new QPlainTextEdit(marco);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setToolTip(QStringLiteral("Mensajes de la colocación de checadas."));
    connect(&m_log, &Globales::LogBox::appended, RichTextBox1, [this](const QString& l, int) { RichTextBox1->appendPlainText(l.trimmed()); });
    connect(&m_log, &Globales::LogBox::cleared, RichTextBox1, &QPlainTextEdit::clear);
    auto* ml = new QVBoxLayout(marco);
    ml->setContentsMargins(8, 22, 8, 8);
    ml->addWidget(rangos);
    ml->addWidget(RichTextBox1, 1);
    auto* gl = new QVBoxLayout(gen);
    gl->addWidget(marco);

    nGrid1 = b.rejilla(conf, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    nGrid1->setCols(13);
    struct ColDef {
        const char* titulo;
        int ancho;
        bool editable, visible;
    };
    // Indexed by column number minus 1, so the order must follow the Col enum. Columns with width
    // 0 are hidden but still carry values, such as the two "Ret." margins and the stored number.
    const ColDef cols[13] = {{"No.", 90, true, true},          {"Nombre", 260, false, true},   {"Turno", 0, false, false},
                             {"Turno", 100, false, true},      {"Ent. antes", 85, true, true}, {"Ent. después", 95, true, true},
                             {"Ret. max", 0, true, false},     {"Sal. antes", 85, true, true}, {"Sal. después", 95, true, true},
                             {"Ret. salida", 0, true, false},  {"Alta", 90, false, true},      {"Baja", 90, false, true},
                             {"", 0, false, false}};
    for (long c = 1; c <= 13; ++c) {
        const ColDef& d = cols[c - 1];
        nGrid1->setColHeader(c, QString::fromUtf8(d.titulo));
        nGrid1->setColWidth(c, d.ancho);
        nGrid1->setColVisible(c, d.visible);
        nGrid1->setColEdit(c, d.editable);
        if (d.editable) {
            nGrid1->setColEditType(c, Colnumeros);
            // Up to 12 digits for the employee number and 4 for the margins.
            nGrid1->setColMaxLength(c, c == ColNo ? 12 : 4);
            nGrid1->setColAlign(c, 1);
        }
    }
    nGrid1->setAllowDelete(true);
    // The three grid events split the work: the end of a cell checks the number and fills in the
    // employee, the end of a row stores it, and a delete removes the stored row.
    connect(nGrid1, &nGrid::CellEditEnd, this, &UT_GENALTAS::celdaEditada);
    connect(nGrid1, &nGrid::RowEditEndEvent, this, &UT_GENALTAS::renglonEditado);
    connect(nGrid1, &nGrid::Delete, this, &UT_GENALTAS::borrarRenglon);
    auto* cl = new QVBoxLayout(conf);
    cl->addWidget(nGrid1, 1);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Back_Only);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& bt) {
        if (bt == navback || bt == NavExit) close();
    });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nTabStrip1, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
    nTabStrip1->FormLoad();
    cargar();
}

// Fills the columns that come from the employee and not from typing. An invalid date is written as
// empty text, so passing an empty Fila wipes the name and dates of the previous employee.
void UT_GENALTAS::llenaEmpleado(long r, const GeneraChecadas::Fila& f)
{
    nGrid1->setTextMatrix(r, ColNombre, f.nombre);
    nGrid1->setTextMatrix(r, ColTurnoClave, 1);
    nGrid1->setTextMatrix(r, ColTurno, gal_kTurno);
    nGrid1->setTextMatrix(r, ColAlta, f.alta.isValid() ? QVariant(f.alta) : QVariant(QString()));
    nGrid1->setTextMatrix(r, ColBaja, f.baja.isValid() ? QVariant(f.baja) : QVariant(QString()));
}

void UT_GENALTAS::cargar()
{
    const QList<GeneraChecadas::Fila> l = GeneraChecadas::cargar();
    nGrid1->Clear();
    // One row more than the list holds, left blank for a new employee: 3 employees give 4 rows.
    nGrid1->setRows(long(l.size()) + 1);
    long r = 0;
    for (const GeneraChecadas::Fila& f : l) {
        ++r;
        nGrid1->setTextMatrix(r, ColNo, qlonglong(f.ntrab));
        nGrid1->setTextMatrix(r, ColNoGuardado, qlonglong(f.ntrab));
        llenaEmpleado(r, f);
        // The two arrays are paired by position; a margin added to one needs its column at the
        // same place in the other.
        const int valores[6] = {f.entAntes, f.entDespues, f.entRet, f.salAntes, f.salDespues, f.salRet};
        const long columnas[6] = {ColEntAntes, ColEntDespues, ColEntRet, ColSalAntes, ColSalDespues, ColSalRet};
        for (int i = 0; i < 6; ++i) nGrid1->setTextMatrix(r, columnas[i], valores[i]);
        // Filling the cells is not an edit by the user, so the change marks are cleared.
        for (long c = 1; c <= 13; ++c) nGrid1->setCellModificado(r, c, false);
    }
}

GeneraChecadas::Fila UT_GENALTAS::leeFila(long r) const
{
    GeneraChecadas::Fila f;
    if (r < 1 || r > nGrid1->Rows()) return f;
    // A date cell can hold a real date or its text; empty text gives an invalid date, matching
    // what llenaEmpleado writes for a missing one.
    const auto fecha = [this, r](long c) {
        const QVariant v = nGrid1->TextMatrix(r, c);
        return v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
    };
    f.ntrab = long(nGrid1->TextMatrix(r, ColNo).toLongLong());
    f.nombre = nGrid1->TextMatrix(r, ColNombre).toString();
    f.entAntes = nGrid1->TextMatrix(r, ColEntAntes).toInt();
    f.entDespues = nGrid1->TextMatrix(r, ColEntDespues).toInt();
    f.entRet = nGrid1->TextMatrix(r, ColEntRet).toInt();
    f.salAntes = nGrid1->TextMatrix(r, ColSalAntes).toInt();
    f.salDespues = nGrid1->TextMatrix(r, ColSalDespues).toInt();
    f.salRet = nGrid1->TextMatrix(r, ColSalRet).toInt();
    f.alta = fecha(ColAlta);
    f.baja = fecha(ColBaja);
    return f;
}

// Takes every grid row, blank ones included; those come out with number 0.
QList<GeneraChecadas::Fila> UT_GENALTAS::filas() const
{
    QList<GeneraChecadas::Fila> out;
    for (long r = 1; r <= nGrid1->Rows(); ++r) out.append(leeFila(r));
    return out;
}

// Only the employee number needs a check. A number already on another row is refused and editing
// resumes in the cell; otherwise the employee's name and dates are looked up and shown. Nothing is
// stored until the row ends.
void UT_GENALTAS::celdaEditada(QVariant& texto, long& fila, long& col, int&, bool& cancel, long&)
{
    if (col != ColNo) return;
    const long n = long(texto.toLongLong());
    // A blank or zero number skips the search, and the edited row is not compared with itself.
    for (long r = 1; n > 0 && r <= nGrid1->Rows(); ++r) {
        if (r != fila && nGrid1->TextMatrix(r, ColNo).toLongLong() == n) {
            kv::MsgBox(QStringLiteral("La clave del empleado ya existe, favor de verificar."), kv::vbInformation);
            cancel = true;
            nGrid1->CancelEdit(true);
            nGrid1->setFocus();
            return;
        }
    }
    // a number the employee file lacks leaves the row without a name, not with the one before
    GeneraChecadas::Fila f;
    GeneraChecadas::empleado(n, &f);
    llenaEmpleado(fila, f);
}

// Stores a row when its editing ends. With 120 typed over as 125, guardar gets the row with 125
// and the old number 120, and the hidden column then becomes 125. If storing fails, the old number
// and the change marks stay, so a later attempt still knows the stored row.
void UT_GENALTAS::renglonEditado(long& r, bool&, bool&)
{
    const GeneraChecadas::Fila f = leeFila(r);
    // A row without a number has no key to be stored under.
    if (f.ntrab <= 0) return;
    // a number typed over moves the stored row with it
    if (!GeneraChecadas::guardar(f, long(nGrid1->TextMatrix(r, ColNoGuardado).toLongLong()))) return;
    nGrid1->setTextMatrix(r, ColNoGuardado, qlonglong(f.ntrab));
    for (long c = 1; c <= 13; ++c) nGrid1->setCellModificado(r, c, false);
}

// Asks first, with Cancel as the default button. Setting cancel keeps the row in the grid, both
// when the user declines and when the stored row cannot be deleted.
void UT_GENALTAS::borrarRenglon(long& fila, bool& cancel)
{
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbQuestion | kv::vbOKCancel | kv::vbDefaultButton2, QStringLiteral("Borrar"))
        != kv::vbOK) {
        cancel = true;
        nGrid1->setFocus();
        return;
    }
    // the row as stored, whatever number was typed over it since
    long n = long(nGrid1->TextMatrix(fila, ColNoGuardado).toLongLong());
    // A row not stored yet has no hidden number, so the typed one is used. With neither, nothing
    // is deleted from storage and the grid just drops the row.
    if (n <= 0) n = long(nGrid1->TextMatrix(fila, ColNo).toLongLong());
    if (n > 0) cancel = !GeneraChecadas::borrar(n);
}

bool UT_GENALTAS::generar()
{
    // Refuses a second run while one is going on; closeEvent looks at the same flag.
    if (m_generando) return false;
    const QDate ini = ntext1[0]->Text().toDate(), fin = ntext1[1]->Text().toDate();
    if (!ini.isValid() || !fin.isValid()) {
        kv::MsgBox(QStringLiteral("Error en las fechas, favor de veriricar."), kv::vbInformation);
        return false;
    }
    // The dates are remembered before the run, so they come back next time even if the run fails.
    for (int i = 0; i < 2; ++i) RutinasAsistencia::RegisterPut(gal_kClaves[i], ntext1[i]->Text().toDate().toString(QStringLiteral("dd/MM/yyyy")));
    // a row still being typed is stored before the run reads the list
    if (!nGrid1->RowEditEnd(true)) return false;
    m_generando = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_gen.generar(filas(), ini, fin);
    QApplication::restoreOverrideCursor();
    m_generando = false;
    return ok;
}

void UT_GENALTAS::closeEvent(QCloseEvent* e)
{
    // Unlike a row being typed, a run cannot be ended from here: the close is dropped, not
    // postponed, and the user has to close again afterwards.
    if (m_generando) {
        e->ignore();
        return;
    }
    // Rows are stored as each one ends: one still being typed ends and is stored as Tab would;
    // refused, the window stays open on it.
    if (!nGrid1->RowEditEnd(true)) {
        e->ignore();
        return;
    }
    e->accept();
    mEngine::Terminar(this);
}
