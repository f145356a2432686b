/*
 * Shows one week of piecework in two grids, the daily figures of each group above and the
 * employees below, and turns the figures into amounts. Refill has dj::cargar fill m_carga and
 * copies it into both grids. From then on the grids hold the working data: nButton2_Click reads
 * figures, attendance and the hidden codes back from the cells, passes them to dj::calcular,
 * rewrites the amounts and saves the week. nButton3_Click exports the employee grid as it stands.
 * Column positions are therefore shared by loading, calculating and exporting, and a change to the
 * Col enum touches all three.
 */
#include "production/destajos/ESP_DESTAJOSCAPTURA.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "core/DataFolder.h"
#include "core/DiasSemana.h"
#include "core/GlobalesArchivos.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/XlsxWriter.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

namespace dj = kv::production::destajos;

const QString ESP_DESTAJOSCAPTURA::kNotaVarios = QStringLiteral("Existe más de un movimiento en esta fecha.");
const QString ESP_DESTAJOSCAPTURA::kSinPeriodo = QStringLiteral("Sin período elegido");

namespace {
// Yellow marks the attendance headings; green marks the amount headings and the configuration
// rows.
const QColor kAmarillo(255, 255, 225), kVerde(192, 255, 192);

QString destajoMonto(double v)
{
    return RutinasAsistencia::FMTNUM(v, 2, true, 0);
}
} // namespace

ESP_DESTAJOSCAPTURA::ESP_DESTAJOSCAPTURA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ESP_DESTAJOSCAPTURA"));
    setWindowTitle(QStringLiteral("Captura de destajos"));
    ui::Constructor b(this);
    lblPeriodo = b.etiqueta(this, {"lblPeriodo", "", 120, 120, 5000});
    nLabel1 = b.etiqueta(this, {"nLabel1", "Usuario:", 5300, 120, 800});
    lblUsuario = b.etiqueta(this, {"lblUsuario", "", 6150, 120, 3000});
    nButton1 = b.boton(this, {"nButton1", "Cargar", 9300, 80, 1200, 360});
    nButton2 = b.boton(this, {"nButton2", "Calcular", 10600, 80, 1200, 360});
    nButton3 = b.boton(this, {"nButton3", "Imprimir", 11900, 80, 1200, 360});
    // nGrid counts rows and columns from 1, so the group name is column 1 and day d (0 for Friday)
    // is column d + 2, up to 8 for Thursday.
    QList<ui::Columna> cols{{QStringLiteral("Grupo"), 100}};
    // The capture week runs Friday to Thursday.
    for (int d : {5, 6, 7, 1, 2, 3, 4})
        cols.append({kv::diaSemana(d), 70, 1});
    // Room for the header, both group rows and the scroll bars.
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 550, 9300, 1150, cols);
    // Refill and nButton2_Click take row g + 1 to be group g + 1. A row inserted, deleted or
    // sorted would attach the figures to the wrong group.
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nLabel2 = b.etiqueta(this, {"nLabel2", "Cargando listado de destajistas", 9550, 600, 3800});
    b.terminar();
    nLabel2->hide();

    // The employee grid: two header rows of its own, merged where the captions span.
    m_vs1 = new QTableWidget(this);
    m_vs1->setObjectName(QStringLiteral("vs1"));
    // As wide as the controls above it: wider days scroll inside the grid, never off the window.
    m_vs1->setGeometry(ui::px(120), ui::px(1800), nButton3->geometry().right() + 1 - ui::px(120), ui::px(5000));
    m_vs1->horizontalHeader()->hide();
    m_vs1->verticalHeader()->hide();
    m_vs1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vs1->setMouseTracking(true);
    encabezados();

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Back_Only);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& button) { nNavigation1_Click(button); });
    // Taken from the grid's designed geometry plus the margins that resize subtracts again, so the
    // first call below leaves the grid at the size set above. It has to be known before that call,
    // which uses it as the minimum.
    m_tamDiseno = QSize(m_vs1->geometry().right() + 1 + ui::px(120),
                        m_vs1->geometry().bottom() + 1 + ui::px(500) + nNavigation1->sizeHint().height());
    resize(m_tamDiseno.width(), m_tamDiseno.height());

    lblUsuario->setCaption(Usuario().NOMBRE);
    // Covers the time until the first load, which sets the caption again from the loaded week.
    if (dj::eleccion(Usuario().USER_ID).periodo == 0) lblPeriodo->setCaption(kSinPeriodo);
    connect(nButton1, &nButton::Click, this, [this] { Refill(); });
    connect(nButton2, &nButton::Click, this, &ESP_DESTAJOSCAPTURA::nButton2_Click);
    connect(nButton3, &nButton::Click, this, [this] { nButton3_Click(); });
    // A figures row without its group's header cannot be edited.
    connect(nGrid1, &nGrid::CellEditBegin, this, [this](long& row, long& col, bool& cancel) {
        // Column 1 holds the group name, which Refill leaves empty when the group has no header,
        // so the cell itself tells whether the row may be edited.
        cancel = col < 2 || nGrid1->TextMatrix(row, 1).toString().isEmpty();
    });
    // The first load once the window is painted, without a box on opening.
    QTimer::singleShot(100, this, [this] { Refill(false); });
}

ESP_DESTAJOSCAPTURA::~ESP_DESTAJOSCAPTURA() = default;

// Puts a new item in the cell; alineado is 0 for left, 1 for right, 2 for centred. The table owns
// the item and deletes the one it replaces, so font, background and tooltip are lost on each call
// and have to be set afterwards. The row must already exist, which is why Refill raises the row
// count first.
void ESP_DESTAJOSCAPTURA::celda(int fila, int col, const QString& texto, int alineado)
{
    auto* it = new QTableWidgetItem(texto);
    it->setTextAlignment(Qt::AlignVCenter | (alineado == 2 ? Qt::AlignHCenter : alineado == 1 ? Qt::AlignRight : Qt::AlignLeft));
    m_vs1->setItem(fila, col, it);
}

// Brings the employee grid back to its two heading rows. Cutting the row count to kPrimeraLinea
// drops the lines of an earlier load, and the spans are cleared separately because clear() removes
// only the contents.
void ESP_DESTAJOSCAPTURA::encabezados()
{
    m_vs1->clear();
    m_vs1->clearSpans();
    m_vs1->setColumnCount(kCols);
    m_vs1->setRowCount(kPrimeraLinea);
    const int anchos[] = {1200, 600, 800, 3500};
    for (int c = 0; c < 4; ++c) m_vs1->setColumnWidth(c, ui::px(anchos[c]));
    for (int c = cAsist; c < cTotal; ++c) m_vs1->setColumnWidth(c, ui::px(750));
    m_vs1->setColumnWidth(cTotal, ui::px(950));
    // The columns from cRangos on keep the ranges and codes of each employee line out of sight;
    // nButton2_Click reads them from there.
    for (int c = cRangos; c < kCols; ++c) m_vs1->setColumnHidden(c, true);
    // Before a week is loaded the start date is not valid and plain day names stand in. Both
    // header rows and the search for Sunday in nButton2_Click rely on the order Friday to
    // Thursday.
    const QStringList dias = m_carga.semana.inicio.isValid() ? dj::titulosDias(m_carga.semana.viernes())
                                                             : QStringList{"Vie.", "Sab.", "Dom.", "Lun.", "Mar.", "Mie.", "Jue."};
    const char* fijos[] = {"Grupo", "Cat.", "No.", "Nombre"};
    for (int c = 0; c < 4; ++c)
        for (int f = 0; f < 2; ++f) celda(f, c, QString::fromLatin1(fijos[c]), 2);
    for (int d = 0; d < dj::kDias; ++d) {
        celda(0, cAsist + d, QStringLiteral("Asistencia"), 2);
        celda(0, cImpo + d, QStringLiteral("Destajo"), 2);
        celda(1, cAsist + d, dias.value(d), 2);
        celda(1, cImpo + d, dias.value(d), 2);
    }
    // Empty, but it has to exist: the loop below uses the item of each header cell without testing
    // for null.
    celda(0, cTotal, QString());
    celda(1, cTotal, QStringLiteral("Total"), 2);
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c <= cTotal; ++c) {
            QTableWidgetItem* it = m_vs1->item(f, c);
            QFont fn = it->font();
            fn.setBold(true);
            it->setFont(fn);
            if (c >= cAsist && c < cImpo) it->setBackground(kAmarillo);
            else if (c >= cImpo && c < cTotal) it->setBackground(kVerde);
        }
    // The caption stands in each of the seven cells, and the span only shows the first. The items
    // underneath remain, so the export writes the word seven times.
    m_vs1->setSpan(0, cAsist, 1, dj::kDias);
    m_vs1->setSpan(0, cImpo, 1, dj::kDias);
    for (int c : {int(cGrupo), int(cNo), int(cNombre)}) m_vs1->setSpan(0, c, 2, 1);
}

// Fills both grids from m_carga whether or not the load succeeded; the result only decides if the
// two buttons come back on and the closing message may appear.
void ESP_DESTAJOSCAPTURA::Refill(bool avisar)
{
    nButton1->setEnabled(false);
    nButton2->setEnabled(false);
    nLabel2->show();
    const bool ok = dj::cargar(Usuario().USER_ID, m_carga);
    lblPeriodo->setCaption(m_carga.semana.periodo == 0 ? kSinPeriodo : m_carga.semana.nombre);
    nGrid1->setRows(2);
    for (int g = 0; g < dj::kGrupos; ++g) {
        // Without a header the figures stay blank instead of showing 0; nButton2_Click still reads
        // those cells as 0.
        nGrid1->setTextMatrix(g + 1, 1, m_carga.hayEncabezado[size_t(g)] ? dj::nombreGrupo(g + 1) : QString());
        for (int d = 0; d < dj::kDias; ++d)
            nGrid1->setTextMatrix(g + 1, d + 2, m_carga.hayEncabezado[size_t(g)] ? QVariant(m_carga.figuras[size_t(g)][size_t(d)]) : QVariant());
    }
    // After the load, because the day captions come from m_carga.semana, and before the lines,
    // because it cuts the grid back to the headings.
    encabezados();
    int fila = kPrimeraLinea;
    // Day totals add the stored amounts, not the formatted text, which is blank for zero.
    std::array<double, dj::kDias> sumas{};
    for (const dj::Bloque& bq : m_carga.bloques) {
        m_vs1->setRowCount(fila + 1);
        celda(fila, cGrupo, dj::nombreGrupo(bq.config.grupo));
        celda(fila, cCat, bq.categoria, 2);
        celda(fila, cNombre, bq.ccdp);
        for (int c = 0; c <= cTotal; ++c) {
            // Cells never set have no item, and the bold font and the background need one. The
            // number column stays empty here, which is how nButton2_Click tells this row from an
            // employee.
            if (!m_vs1->item(fila, c)) celda(fila, c, QString());
            QFont fn = m_vs1->item(fila, c)->font();
            fn.setBold(true);
            m_vs1->item(fila, c)->setFont(fn);
            m_vs1->item(fila, c)->setBackground(kVerde);
        }
        ++fila;
        for (const dj::Linea& l : bq.lineas) {
            m_vs1->setRowCount(fila + 1);
            celda(fila, cCat, l.categoria, 2);
            celda(fila, cNo, QString::number(l.empleado), 1);
            celda(fila, cNombre, l.nombre);
            for (int d = 0; d < dj::kDias; ++d) {
                celda(fila, cAsist + d, l.asistencia[size_t(d)], 2);
                // Has to follow celda, which has just put a new item in the cell.
                if (l.variosMovimientos[size_t(d)]) m_vs1->item(fila, cAsist + d)->setToolTip(kNotaVarios);
                celda(fila, cImpo + d, l.importes[size_t(d)] > 0 ? destajoMonto(l.importes[size_t(d)]) : QString(), 2);
                sumas[size_t(d)] += l.importes[size_t(d)];
            }
            celda(fila, cTotal, QString::number(l.total()));
            celda(fila, cRangos, l.rangos);
            celda(fila, cGrupoId, QString::number(l.grupo));
            celda(fila, cCcto, QString::number(l.ccto));
            celda(fila, cDep, QString::number(l.dep));
            ++fila;
            // Lets the grid repaint while a long list fills. Keyboard and mouse input stays
            // queued, so a click cannot start another action on a half-filled grid.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // fila is now the first free row. With no blocks at all it is 2, and the grid ends as the
    // headings plus a total row.
    m_vs1->setRowCount(fila + 1);
    celda(fila, cNombre, QStringLiteral("Total"));
    double total = 0;
    for (int d = 0; d < dj::kDias; ++d) {
        celda(fila, cImpo + d, destajoMonto(sumas[size_t(d)]), 2);
        total += sumas[size_t(d)];
    }
    celda(fila, cTotal, destajoMonto(total));
    nLabel2->hide();
    if (!ok) return; // "Cargar" and "Calcular" stay off after a failed load
    nButton1->setEnabled(true);
    nButton2->setEnabled(true);
    if (avisar) kv::MsgBox(QStringLiteral("Carga finalizada"), kv::vbInformation);
}

// Rebuilds the figures and lines from the cells, calculates, writes the amounts back to the same
// rows and saves. The lines are fresh copies, so those in m_carga.bloques keep the amounts they
// were loaded with.
void ESP_DESTAJOSCAPTURA::nButton2_Click()
{
    // a figure still being typed is calculated and saved with the rest (a refused one keeps the clerk in it)
    if (!nGrid1->RowEditEnd(true)) return;
    dj::Figuras f{};
    for (int g = 0; g < dj::kGrupos; ++g)
        for (int d = 0; d < dj::kDias; ++d) f[size_t(g)][size_t(d)] = nGrid1->TextMatrix(g + 1, d + 2).toDouble();
    // The lines as the grid holds them.
    QList<dj::Linea> lineas;
    // Grid row of each entry in lineas. With a configuration row at 2, employees at 3 and 4,
    // another configuration row at 5 and an employee at 6, it holds 3, 4, 6.
    QList<int> filas;
    const auto texto = [this](int r, int c) { return m_vs1->item(r, c) ? m_vs1->item(r, c)->text() : QString(); };
    for (int r = kPrimeraLinea; r < m_vs1->rowCount(); ++r) {
        const long emp = texto(r, cNo).toLong();
        // Configuration rows and the total row have no number, which reads as 0.
        if (emp <= 0) continue;
        dj::Linea l;
        l.empleado = emp;
        for (int d = 0; d < dj::kDias; ++d) l.asistencia[size_t(d)] = texto(r, cAsist + d);
        l.rangos = texto(r, cRangos);
        l.grupo = texto(r, cGrupoId).toInt();
        l.ccto = texto(r, cCcto).toInt();
        l.dep = texto(r, cDep).toInt();
        lineas << l;
        filas << r;
    }
    // Pointers are taken only once the list is complete, since appending may move its elements.
    // calcular writes the amounts through them and guardarSemana reads the same lines, so lineas
    // must stay unchanged until the end.
    QList<dj::Linea*> p;
    for (dj::Linea& l : lineas) p << &l;
    // Sunday is the day whose caption starts with "DOM".
    int domingo = 2;
    // The second heading row holds the day names; the default 2 is Sunday's place in a week that
    // starts on Friday.
    for (int d = 0; d < dj::kDias; ++d)
        if (texto(1, cAsist + d).left(3).toUpper() == QLatin1String("DOM")) domingo = d;
    dj::calcular(p, f, domingo);
    for (int i = 0; i < lineas.size(); ++i) {
        for (int d = 0; d < dj::kDias; ++d) {
            const double a = lineas[i].importes[size_t(d)];
            celda(filas[i], cImpo + d, a > 0 ? destajoMonto(a) : QString(), 2);
        }
        celda(filas[i], cTotal, QString::number(lineas[i].total()));
    }
    m_carga.figuras = f;
    dj::guardarSemana(m_carga.semana, f, p);
    QApplication::beep();
}

bool ESP_DESTAJOSCAPTURA::nButton3_Click()
{
    QString nombre = QStringLiteral("Destajos ") + m_carga.semana.nombre;
    // The week's name may hold characters that would split the path or are not allowed in a file
    // name: "1/2" becomes "12".
    for (const char* q : {"/", "?", "\\"}) nombre.remove(QString::fromLatin1(q));
    QString carpeta = RutinasAsistencia::RegisterGet(QStringLiteral("EXP_XLSDS")).trimmed();
    if (carpeta.isEmpty()) carpeta = kv::dataFolder();
    QString archivo = QDir(carpeta).filePath(Globales::fFileName(nombre) + QStringLiteral(".xlsx"));
    if (!Globales::OpenFile(archivo, QStringLiteral("Exportación xlsx (*.xlsx)|*.xlsx|"), this)) return false;
    // Remembered before the workbook is written, so the next export starts in this folder even if
    // the save fails.
    RutinasAsistencia::RegisterPut(QStringLiteral("EXP_XLSDS"), QFileInfo(archivo).absolutePath());
    XlsxWriter x(archivo);
    XlsxWriter::Style neg;
    neg.bold = true;
    // Stops at cTotal to keep the hidden codes out of the workbook. XlsxWriter is given positions
    // from 1, so grid cell 0, 0 goes to 1, 1; all values go as the text shown.
    for (int r = 0; r < m_vs1->rowCount(); ++r)
        for (int c = 0; c <= cTotal; ++c) {
            const QTableWidgetItem* it = m_vs1->item(r, c);
            if (!it || it->text().isEmpty()) continue;
            if (r < kPrimeraLinea) x.setCell(r + 1, c + 1, it->text(), neg);
            else x.setCell(r + 1, c + 1, it->text());
        }
    if (!x.save()) {
        kv::MsgBox(x.error(), kv::vbExclamation);
        return false;
    }
    return true;
}

void ESP_DESTAJOSCAPTURA::nNavigation1_Click(int button)
{
    if (button == navback || button == NavExit) close();
}

// Hides QWidget::resize, and besides the window it places the navigation strip along the bottom
// edge. A request below the designed size is raised to it: with a designed width of 1000, asking
// for 800 gives 1000.
void ESP_DESTAJOSCAPTURA::resize(int ancho, int alto)
{
    // Never below the designed size: the controls above the grid keep their places.
    ancho = std::max(ancho, m_tamDiseno.width());
    alto = std::max(alto, m_tamDiseno.height());
    QWidget::resize(ancho, alto);
    const int nav = nNavigation1->sizeHint().height();
    nNavigation1->setGeometry(0, alto - nav, ancho, nav);
    const int x = m_vs1->x(), y = m_vs1->y();
    // The position stays fixed and only the size follows the window, less the same margins that
    // m_tamDiseno adds.
    m_vs1->setGeometry(x, y, ancho - x - ui::px(120), alto - (y + nav + ui::px(500)));
}

void ESP_DESTAJOSCAPTURA::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
