/*
 * Shows one employee's events as a grid of months by days, with the marks totalled per month
 * beside it. The record bar drives the window: nBarra1_Leer puts up the photo, name and BAJA label
 * of the current record and calls FillFaltas, which takes the dates and ticked kinds from the
 * controls and rewrites both grids. Clicking a kind or the button runs FillFaltas again on the
 * same record. Closing keeps the first date and the employee number in the register, where the
 * constructor looks for them.
 */
#include "attendance/PRO_ANALISIS.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Constructor.h"
#include "personnel/VA_EMPLEADOS.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPixmap>

using kv::attendance::AnalisisFaltas;

namespace {
const char* const kAnalisisMeses[] = {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"};
} // namespace

PRO_ANALISIS::PRO_ANALISIS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PRO_ANALISIS"));
    setWindowTitle(QStringLiteral("Análisis de asistencia por empleado"));
    ui::Constructor b(this);
    m_barra = new nBarra(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    m_empleado = b.texto(this, {"nText1", nText::GetId, "Empleado", 900, 120, 120, 2100, 0, "NTRAB"});
    m_empleado->setProperty("Index", 0);
    m_empleado->setCatalogo(QStringLiteral("EMPLEADOS"));
    m_empleado->setEditCatalogoNuevos(false);
    m_nombre = b.etiqueta(this, {"nlblNpmbre", "", 2400, 150, 5400});
    m_baja = b.etiqueta(this, {"lbVigente", "BAJA", 7900, 150, 700});
    m_baja->setForeColor(Qt::red);
    m_baja->hide();
    // Slot 0 of m_fecha stays null, so that the index is the same 1 and 2 that fecha(i) and the
    // Index property use.
    m_fecha[1] = b.texto(this, {"txtFecha", nText::fecha, "Fecha de inicio", 1300, 120, 540, 2500});
    m_fecha[2] = b.texto(this, {"txtFecha", nText::fecha, "Fecha final", 1000, 2800, 540, 2200});
    for (int i : {1, 2}) m_fecha[size_t(i)]->setProperty("Index", i);
    m_actualizar = b.boton(this, {"nButton1", "Actualizar", 5200, 500, 1300, 360});
    for (int i = 0; i < AnalisisFaltas::kCasillas; ++i) {
        // Boxes 0 to 4 fill the first row and the rest the second. Box 6 gets column 1 of row 1,
        // so x = 120 + 2050 = 2170 and y = 960 + 300 = 1260.
        const int fila = i < 5 ? 0 : 1, col = i < 5 ? i : i - 5;
        m_check[size_t(i)] = b.casilla(this, {"nCheck1", AnalisisFaltas::titulo(i), 120 + 2050 * col,
                                              960 + 300 * fila, 2000});
        m_check[size_t(i)]->setProperty("Index", i);
        m_check[size_t(i)]->setAdoMantenerDato(true); // a choice of the user, not a field of the employee
        connect(m_check[size_t(i)], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    }
    // Nothing reads the box between "Permisos especiales" and "Faltas parciales".
    m_check[AnalisisFaltas::SinUso]->setEnabled(false);
    m_check[AnalisisFaltas::SinUso]->hide();
    QList<ui::Columna> cols{{QString(), 36, 0}};
    // The month column comes first, so day d ends up in column d + 1, which is what colDia
    // returns.
    for (int d = 1; d <= 31; ++d) cols.append({QString::number(d), 20, 2});
    m_grid = b.rejilla(this, QStringLiteral("nGrid1"), 120, 1680, 10200, 3500, cols);
    m_grid->setAllowEdit(false);
    m_grid->setAllowInsert(false);
    m_grid->setAllowDelete(false);
    m_grid->setAllowSort(false);
    m_grid->setScrollBars(NoScrollBars);
    m_tot = b.rejilla(this, QStringLiteral("nGrid3"), 10380, 1680, 900, 3500, {{QStringLiteral("Tot"), 40, 1}});
    m_tot->setAllowEdit(false);
    m_tot->setAllowInsert(false);
    m_tot->setAllowDelete(false);
    m_tot->setAllowSort(false);
    m_tot->setScrollBars(NoScrollBars);
    m_tot->setToolTip(QStringLiteral("Marcas de cada mes; el último renglón es el total del periodo."));
    m_foto = new QLabel(this);
    m_foto->setObjectName(QStringLiteral("sFoto"));
    m_foto->setGeometry(ui::px(10380), ui::px(120), ui::px(900), ui::px(1400));
    m_foto->setScaledContents(true);
    m_barra->move(ui::px(120), ui::px(5300));
    b.terminar();

    m_barra->setEnableAlta(false);
    m_barra->setEnableBaja(false);
    m_empleado->setFiltroUsuario(VA_EMPLEADOS::filtroUsuario());

    m_analisis = std::make_unique<AnalisisFaltas>();
    const AnalisisFaltas::Casillas inicio = AnalisisFaltas::casillasEmpleado();
    for (int i = 0; i < AnalisisFaltas::kCasillas; ++i) m_check[size_t(i)]->setValue(inicio[size_t(i)]);
    // The range: the first day kept from the last visit (1 January, or the company's start when
    // later), to today.
    const QString anafi = RutinasAsistencia::RegisterGet(QStringLiteral("PRO_ANAFI")).trimmed();
    // The format must stay equal to the one closeEvent writes. An empty or unreadable text gives
    // an invalid date and leads to the default below.
    QDate ini = QDate::fromString(anafi, QStringLiteral("ddMMyyyy"));
    if (!ini.isValid()) {
        ini = QDate(QDate::currentDate().year(), 1, 1);
        const QDate empresa = ConfigEmpresa().IR_FECHAINI;
        // A company that started in March of this year makes the range begin there and not in
        // January; an earlier start leaves 1 January.
        if (empresa.isValid() && ini < empresa) ini = empresa;
    }
    m_fecha[1]->setText(ini);
    m_fecha[2]->setText(QDate::currentDate());
    m_grid->setRows(12);
    m_tot->setRows(13);
    for (int m = 1; m <= 12; ++m) m_grid->setTextMatrix(m, kColMes, QString::fromLatin1(kAnalisisMeses[m - 1]));

    // The signals are connected before InitData below, so that a record read by it already reaches
    // nBarra1_Leer. The dates and boxes that FillFaltas depends on are set by then too.
    connect(m_actualizar, &nButton::Click, this, &PRO_ANALISIS::nButton1_Click);
    connect(m_barra, &nBarra::Leer, this, &PRO_ANALISIS::nBarra1_Leer);
    connect(m_barra, &nBarra::Imprimir, this, &PRO_ANALISIS::nBarra1_Imprimir);
    m_barra->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    const long ultimo = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_ANATRA")));
    // A remembered number of 0, or none at all, is passed as a null QVariant and not as employee
    // 0.
    m_barra->InitData(ultimo > 0 ? QVariant(qlonglong(ultimo)) : QVariant());
}

PRO_ANALISIS::~PRO_ANALISIS() = default;

AnalisisFaltas::Casillas PRO_ANALISIS::casillas() const
{
    AnalisisFaltas::Casillas c{};
    for (int i = 0; i < AnalisisFaltas::kCasillas; ++i) c[size_t(i)] = m_check[size_t(i)]->Value();
    // Forced off whatever the hidden box holds, so that it neither counts as a ticked kind in
    // nCheck1_Click nor reaches the analysis.
    c[AnalisisFaltas::SinUso] = false;
    return c;
}

// Rebuilds both grids from the controls. A reversed range is refused before anything is cleared,
// so the previous result stays on screen. With no employee or an invalid date the calculation is
// skipped and the default contents of anual are written instead.
void PRO_ANALISIS::FillFaltas()
{
    const QDate ini = AnalisisFaltas::fecha(m_fecha[1]->Text()), fin = AnalisisFaltas::fecha(m_fecha[2]->Text());
    if (ini.isValid() && fin.isValid() && ini > fin) {
        kv::MsgBox(QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."), kv::vbExclamation);
        return;
    }
    // Painting is held back while the 12 x 31 = 372 day cells are written one by one; the return
    // above comes before this, so updates cannot be left switched off by it.
    m_grid->setUpdatesEnabled(false);
    m_grid->Clear();
    m_grid->setRows(12);
    m_tot->Clear();
    m_tot->setRows(13);
    // The month names are written again because the grid has just been cleared.
    for (int m = 1; m <= 12; ++m) m_grid->setTextMatrix(m, kColMes, QString::fromLatin1(kAnalisisMeses[m - 1]));
    // The employee is the bar's current record, not the text in the employee box, so a number
    // typed but not yet read does not count.
    const long ntrab = long(m_barra->Registro());
    AnalisisFaltas::Anual anual;
    if (ntrab > 0 && ini.isValid() && fin.isValid()) {
        const auto dias = m_analisis->porEmpleado(AnalisisFaltas::leerEmpleado(ntrab), ini, fin, casillas());
        anual = AnalisisFaltas::anual(dias, ini);
    }
    for (int m = 1; m <= 12; ++m) {
        // All 31 columns are written for each month, the short ones included. Index 0 of celda is
        // not used, so months and days index it directly.
        for (int d = 1; d <= 31; ++d) m_grid->setTextMatrix(m, colDia(d), anual.celda[size_t(m)][size_t(d)]);
        m_tot->setTextMatrix(m, 1, anual.total[size_t(m)]);
    }
    // total[0] is the sum of the whole period and goes to the extra row 13, below the twelve
    // months.
    m_tot->setTextMatrix(13, 1, anual.total[0]);
    m_grid->setUpdatesEnabled(true);
    m_grid->Refresh();
    m_tot->Refresh();
}

void PRO_ANALISIS::nBarra1_Leer(nRecordset& rs, int&)
{
    const long ntrab = long(m_barra->Registro());
    const QString ruta = ntrab > 0 ? RutinasAsistencia::RutaFoto(ntrab) : QString();
    if (!ruta.isEmpty() && QFile::exists(ruta)) m_foto->setPixmap(QPixmap(ruta));
    else m_foto->clear();
    // Hidden before the end-of-records return, so that the mark of the previous employee does not
    // remain when there is no record.
    m_baja->hide();
    if (rs.eof()) return;
    m_baja->setVisible(!rs.toBool(QStringLiteral("NVIGENTE")));
    // The catalogue separates the parts of a name with slashes: "A/B/C" is shown as "A B C".
    m_nombre->setCaption(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    FillFaltas();
}

void PRO_ANALISIS::nBarra1_Imprimir()
{
    // The general movements report, by its id and on its own defaults.
    mEngine::OpenProgram(QStringLiteral("REP_GRAFICOGRAL"), QStringLiteral("Reporte general de movimientos"));
}

void PRO_ANALISIS::nCheck1_Click(int index)
{
    // One of the first seven kinds always stays ticked.
    if (!AnalisisFaltas::algunaMarcada(casillas()) && index <= AnalisisFaltas::PermisosEspeciales)
        m_check[size_t(index)]->setValue(true);
    // Runs after a refused untick has been put back, so the grid is worked out with that kind
    // still included.
    FillFaltas();
}

void PRO_ANALISIS::nButton1_Click()
{
    FillFaltas();
}

void PRO_ANALISIS::closeEvent(QCloseEvent* e)
{
    const QDate ini = AnalisisFaltas::fecha(m_fecha[1]->Text());
    // An invalid first date leaves the remembered one as it was. The last date is not kept, since
    // the constructor sets it to the current day.
    if (ini.isValid()) RutinasAsistencia::RegisterPut(QStringLiteral("PRO_ANAFI"), ini.toString(QStringLiteral("ddMMyyyy")));
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_ANATRA"), m_empleado->Text().toString());
    e->accept();
    mEngine::Terminar(this);
}
