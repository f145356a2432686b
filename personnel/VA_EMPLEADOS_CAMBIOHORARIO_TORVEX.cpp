/*
 * Rearranges the employee window around two tabs, one with the employee view, balances and
 * overtime, the other with a schedule import from an Excel file. The constructor moves frames the
 * base class has already built, then loads the rounding rule and the two look-up grids. After each
 * record read by the bar, leido refreshes the balance and works out overtime again from the stored
 * movements, so these figures follow the current employee. An import takes its codes and
 * supervisors from the grids on screen, hands them to ImportaHorarios and lists the returned
 * changes in the log grid.
 */
#include "personnel/VA_EMPLEADOS_CAMBIOHORARIO_TORVEX.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Constructor.h"
#include "personnel/HuellaDigital.h"
#include "engine/RutinasAsistenciaHoras.h"
#include "engine/cHorario.h"

#include <cmath>

using kv::personnel::CambioImportado;
using kv::personnel::ImportaHorarios;

namespace {

// One name for three uses: the object name of the window, the module given to the fingerprint
// object and the origin passed along with the overtime query.
const QString kTorvexModulo = QStringLiteral("VA_EMPLEADOS_CAMBIOHORARIO_TORVEX");

// Both look-up tables start with 10 rows, grow by 10 and end one row past their entries.
void torvexFilasTabla(nGrid* g, long entradas)
{
    // With 9 entries the test 10 > 10 fails and 10 rows stay; with 10 entries 11 > 10 holds and
    // the grid gets 20. At least one blank row therefore always follows the last entry.
    long filas = 10;
    while (entradas + 1 > filas) filas += 10;
    g->setRows(filas);
}

} // namespace

// The order matters: construirTorvex creates the grids and the balance selector that the later
// calls fill or read, and cargaRedondeo has to come before leido, because the overtime list
// applies m_redondeo.
VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::VA_EMPLEADOS_CAMBIOHORARIO_TORVEX(QWidget* parent) : VA_EMPLEADOS(CambioHorario, parent)
{
    setObjectName(kTorvexModulo);
    huella()->setModulo(kTorvexModulo);
    construirTorvex();
    cargaRedondeo();
    cargarHorarios();
    cargarSupervisores();
    // after the employee window's own read of each record
    connect(barra(), &nBarra::Leer, this, [this] { leido(); });
    // The connection only catches later reads, so the employee already current at this point is
    // shown by a direct call.
    leido();
}

VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::~VA_EMPLEADOS_CAMBIOHORARIO_TORVEX() = default;

// Moves existing controls instead of creating second copies, so the accessors and the read and
// save code of the base class go on working with the same objects. Frame7, nFrame8 and picStatus1
// are found by object name and must exist under exactly these names before this runs.
void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::construirTorvex()
{
    ui::Constructor b(this);
    // The employee view and the import, one tab each; the schedule-change frame of the
    // employee window goes on the first.
    m_tabs5 = b.pestanas(this, QStringLiteral("nTabStrip5"), 2300, 1100, 12700, 7000,
                         {QStringLiteral("Empleados"), QStringLiteral("Importar horarios y supervisores")});
    nFrame* empleados = b.pagina(m_tabs5, 1, QStringLiteral("fraEmpleados"));
    nFrame* f9 = b.pagina(m_tabs5, 2, QStringLiteral("Frame9"));
    auto* f7 = findChild<nFrame*>(QStringLiteral("Frame7"));
    f7->setParent(empleados);
    f7->setGeometry(ui::px(60), ui::px(60), ui::px(12400), ui::px(6400));
    // Qt hides a widget when its parent changes, so each control moved here has to be shown again
    // explicitly.
    f7->show();

    nText* permiso = campo(txtPermiso);
    permiso->setParent(f7);
    permiso->move(ui::px(60), ui::px(4500));
    permiso->show();

    m_tabs4 = b.pestanas(f7, QStringLiteral("nTabStrip4"), 6800, 60, 5500, 6200, {QStringLiteral("Consulta de saldos")});
    nFrame* saldos = b.pagina(m_tabs4, 1, QStringLiteral("fraSaldos"));
    auto* f8 = findChild<nFrame*>(QStringLiteral("nFrame8"));
    // Taken before setParent, which would hide the frame and lose the visibility the employee
    // window had chosen for it. The saved state is put back once the frame is in place.
    const bool f8Visible = !f8->isHidden();
    f8->setParent(saldos);
    f8->setCaption(QString());
    f8->setCaptionStyle(frCaptionNone);
    f8->setGeometry(ui::px(60), ui::px(60), ui::px(5300), ui::px(2900));
    f8->setVisible(f8Visible);
    // the policy text, its adjustment link and note belong to the employee window only
    politica()->hide();
    // The link is recognised by its object name, the note only by how its caption begins; changing
    // that caption in the employee window would make the note reappear here.
    for (nLabel* l : f8->findChildren<nLabel*>())
        if (l->objectName() == QLatin1String("nLabel10") || l->Caption().startsWith(QLatin1String("(Horas"))) l->hide();
    if (auto* ajuste = findChild<nButton*>(QStringLiteral("nSaldos"))) ajuste->hide();
    // the computed balance: hours with two decimals, below zero too
    saldoHoras()->setGeometry(ui::px(2720), ui::px(330), ui::px(2500), saldoHoras()->height());
    saldoHoras()->setMaxLength(6.2);
    saldoHoras()->setEditNumeroNegativo(true);
    gridSaldos()->setGeometry(ui::px(120), ui::px(700), ui::px(5000), ui::px(2050));
    m_tipo = b.texto(f8, {"nText4", nText::ComboList, "Tipo", 500, 120, 330, 2500});
    m_tipo->AddItem(QStringLiteral("Tiempo económico"), QVariant(), RutinasAsistencia::SaldoEconomico);
    m_tipo->AddItem(QStringLiteral("Tiempo x tiempo"), QVariant(), RutinasAsistencia::SaldoTiempoXTiempo);
    // The default is chosen before Click is connected, so it cannot reach nText4_Click while the
    // window is still being built.
    m_tipo->setListIndex(1);
    connect(m_tipo, &nText::Click, this, &VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::nText4_Click);

    nFrame* frame8 = b.marco(saldos, {"Frame8", "Tiempo extra", 60, 3050, 5300, 2800, frCaptionLine});
    m_grid7 = b.rejilla(frame8, QStringLiteral("nGrid7"), 120, 420, 5000, 2300,
                        {{QStringLiteral("Fecha"), 80},
                         {QStringLiteral("HExtras"), 60, 1},
                         {QStringLiteral("Aut."), 30},
                         {QStringLiteral("Horas"), 50},
                         {QStringLiteral("Usuario"), 70},
                         {QStringLiteral("Motivo"), 90},
                         {QStringLiteral("MotClave"), 0},
                         {QStringLiteral("Fecha"), 80},
                         {QStringLiteral("Hras Txt"), 60},
                         {QStringLiteral("Permiso"), 60},
                         {QStringLiteral("Descripción"), 120}});

    // The import tab.
    m_archivo = b.texto(f9, {"RtxtBox1", nText::ArchivoLeer, "Archivo de entrada", 1800, 120, 120, 9800});
    m_archivo->setDialogFilter(QStringLiteral("Archivos de excel (*.xlsx)|*.xlsx"));
    m_archivo->setDialogDefaultExt(QStringLiteral("xlsx"));
    m_importar = b.boton(f9, {"nButton3", "Importar", 10100, 100, 1400, 380});
    connect(m_importar, &nButton::Click, this, &VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::nButton3_Click);
    m_grid8 = b.rejilla(f9, QStringLiteral("nGrid8"), 120, 600, 12100, 2700,
                        {{QStringLiteral("No."), 50, 1},
                         {QStringLiteral("Nombre"), 180},
                         {QStringLiteral("Fecha"), 80},
                         {QStringLiteral("Tipo movimiento"), 130},
                         {QStringLiteral("V. anterior"), 90},
                         {QStringLiteral("V. nuevo"), 90},
                         {QStringLiteral("Usuario"), 90}});
    // The log only reports what an import changed. The two grids below it stay editable, since
    // importador reads its input from them.
    m_grid8->setAllowEdit(false);
    nFrame* f10 = b.marco(f9, {"Frame10", "Horarios", 120, 3400, 6000, 2900, frCaptionLine});
    m_grid9 = b.rejilla(f10, QStringLiteral("nGrid9"), 120, 420, 5700, 2330,
                        {{QStringLiteral("Código"), 70},
                         {QStringLiteral("Clave"), 50, 1},
                         {QStringLiteral("Descripción"), 150},
                         {QStringLiteral("Descanso"), 70}});
    nFrame* f11 = b.marco(f9, {"Frame11", "Supervisores", 6300, 3400, 5900, 2900, frCaptionLine});
    m_grid10 = b.rejilla(f11, QStringLiteral("nGrid10"), 120, 420, 5600, 2330,
                         {{QStringLiteral("Clave"), 50, 1}, {QStringLiteral("Nombre corto"), 120}, {QStringLiteral("Correo"), 180}});

    // a button of the photo column with no action
    auto* pic = findChild<nFrame*>(QStringLiteral("picStatus1"));
    b.boton(pic, {"Command3", "Command3", 60, 2900, 1800, 400});

    barra()->move(ui::px(2300), ui::px(8160));
    m_tabs4->FormLoad();
    m_tabs5->FormLoad();
    m_tabs5->setTabSelected(1);
    b.terminar();
}

// ---------------------------------------------------------------------------------------------
// balances and overtime

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::leido()
{
    // Both parts take the employee from empleado(), so this must run after the base class has
    // updated the current employee.
    muestraSaldo(m_tipo->ListIndex());
    MostrarTiempoextra();
}

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::muestraSaldo(int tipo)
{
    QDate inicio, fin;
    // Fills the movement grid for the chosen kind of balance. The call needs the two dates as
    // arguments, but nothing here uses them afterwards.
    RutinasAsistencia::MovimientosySaldoHoras(tipo, empleado(), gridSaldos(), inicio, fin);
    // The figure comes from a separate query for the configured year, not from adding up the grid
    // rows.
    saldoHoras()->setText(RutinasAsistencia::ConsultaSaldoAnual(empleado(), ConfigEmpresa().IGEANO, tipo));
    // shown, not the user's entry: the save leaves SaldoHoras as stored
    saldoHoras()->setModificado(false);
}

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::nText4_Click()
{
    muestraSaldo(m_tipo->Text().toInt());
}

// Turns the two stored settings into a rule: mode "1" with "45|15" gives modo 1, a = 45 and b =
// 15, both in minutes. With mode 0 the thresholds are not read at all. A missing second part is
// read as empty text, because value() does not fail past the end of the list.
VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::Redondeo VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::leeRedondeo(const QString& modo,
                                                                                          const QString& umbrales)
{
    Redondeo r;
    r.modo = int(RutinasAsistencia::dval(modo));
    if (r.modo != 0) {
        const QStringList p = umbrales.split(QLatin1Char('|'));
        r.a = RutinasAsistencia::dval(p.value(0));
        r.b = RutinasAsistencia::dval(p.value(1));
    }
    return r;
}

// Runs once, from the constructor, so a setting changed while the window is open has no effect on
// it until it is opened again.
void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::cargaRedondeo()
{
    m_redondeo = leeRedondeo(RutinasAsistencia::RegisterGet(QStringLiteral("HEPRE_REDO")),
                             RutinasAsistencia::RegisterGet(QStringLiteral("HEPRE_REDOA")));
}

// Rounds by the minutes past the full hour. In mode 1 with a = 45 and b = 15, 2.80 (48 min)
// becomes 3, 2.20 (12 min) becomes 2, and 2.50 lies between the limits and stays. In other modes
// with a = 45 and b = 30, 2.80 becomes 3, 2.60 (36 min) becomes 2.5 and 2.40 (24 min) becomes 2.
double VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::Redondea(double horas, const Redondeo& r)
{
    const double h = RutinasAsistencia::FNredo2(horas);
    // The decimals are taken from the text because a subtraction such as 2.3 - 2 leaves slightly
    // less than 0.3 in binary, which could miss a threshold of exactly 18 minutes.
    const QString t = QString::number(h, 'f', 2);
    // hundredths of an hour as minutes: 2.5 is 2 h 30 min
    const double minutos = t.mid(t.indexOf(QLatin1Char('.')) + 1).toDouble() / 100.0 * 60.0;
    // Full hours leave here; otherwise a threshold a of 0 would raise 2.00 to 3.
    if (minutos == 0) return h;
    const double enteras = std::trunc(h);
    if (r.modo == 1) {
        if (minutos >= r.a) return enteras + 1;
        if (minutos <= r.b) return enteras;
        return h;
    }
    if (minutos >= r.a) return enteras + 1;
    if (minutos >= r.b) return enteras + 0.5;
    return enteras;
}

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::MostrarTiempoextra()
{
    const kv::sql::Donde donde(kTorvexModulo, QStringLiteral("MostrarTiempoextra"));
    // A position in NGRUPOS counted from 1; zero or less switches the exclusion off.
    const long grupo = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("GRUPOSINHEX")));
    m_grid7->Clear();
    m_grid7->setRows(10);
    // Set again on each call, since an excluded employee shown earlier may have left the grid
    // locked.
    m_grid7->setAllowEdit(true);
    if (empleado() <= 0) return;
    // The inner joins drop movements whose shift is no longer in the shift catalogue, and the
    // employee's own columns repeat on every row.
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RM.REG_FCH, RM.REG_TURNO, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, RM.REG_SALIDA2, "
                       "CE.NGRUPOS, CE.NHEXTRASCFG, CE.NHEXTRASTOPE FROM ([REGISTRO MOVIMIENTOS] AS RM INNER JOIN "
                       "[Catalogo Empleados] AS CE ON RM.REG_EMPCVE = CE.NTRAB) INNER JOIN [CATALOGO TURNOS] AS CT ON "
                       "CT.CLAVE = RM.REG_TURNO WHERE RM.REG_EMPCVE = ? ORDER BY RM.REG_FCH ASC"),
        {qlonglong(empleado())}, donde);
    // The shifts are loaded once before the loop and serve all the movements.
    cHorario horario;
    horario.Leer();
    long fila = 1;
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const QString grupos = rs.text(QStringLiteral("NGRUPOS"));
        // the grouper's employees earn no overtime
        if (grupo > 0 && grupos.mid(int(grupo) - 1, 1) == QLatin1String("S")) {
            // With grupo 3 and NGRUPOS "NNSN" the third letter is S, so the day is skipped. A text
            // shorter than the position gives an empty piece and does not exclude. As NGRUPOS
            // belongs to the employee, all the rows are skipped alike and the grid stays empty.
            m_grid7->setAllowEdit(false);
            continue;
        }
        const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
        const auto slot = [&](const char* c) { return int(rs.toLong(QString::fromLatin1(c))); };
        const double extras = horario.CalculaHorasExtras(
            slot("REG_TURNO"), RutinasAsistencia::DiaSemana(fecha), slot("REG_ENTRADA1"), slot("REG_SALIDA1"), slot("REG_ENTRADA2"),
            slot("REG_SALIDA2"), false, fecha, slot("NHEXTRASCFG"), slot("NHEXTRASTOPE"), nullptr, 0, false);
        const double horas = m_redondeo.modo != 0 ? Redondea(extras, m_redondeo) : extras;
        // Tested after rounding, so a short stretch rounded down to 0 takes no row; fila advances
        // only for days that are listed.
        if (horas <= 0) continue;
        m_grid7->setTextMatrix(fila, 1, fecha);
        m_grid7->setTextMatrix(fila, 2, QString::number(horas, 'f', 2));
        // Moves to the next row and keeps a blank one at the end: after row 9 is written fila
        // becomes 10, which reaches the 10 rows, and the grid grows to 30.
        if (++fila >= m_grid7->Rows()) m_grid7->setRows(m_grid7->Rows() + 20);
    }
}

// ---------------------------------------------------------------------------------------------
// the import tab

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::cargarHorarios()
{
    m_grid9->Clear();
    m_grid9->setRows(0);
    // The list is one memo setting that leeHorarios splits into code, shift and rest entries;
    // without entries the grid stays at zero rows.
    const QList<kv::personnel::HorarioImportado> lista =
        ImportaHorarios::leeHorarios(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")));
    if (lista.isEmpty()) return;
    torvexFilasTabla(m_grid9, lista.size());
    cHorario horario;
    horario.Leer();
    for (int i = 0; i < lista.size(); ++i) {
        const long r = i + 1;
        m_grid9->setTextMatrix(r, 1, lista[i].codigo);
        m_grid9->setTextMatrix(r, 2, qlonglong(lista[i].turno));
        m_grid9->setTextMatrix(r, 3, horario.Nombre(int(lista[i].turno)));
        m_grid9->setTextMatrix(r, 4, lista[i].descanso);
        // Filling a cell from the settings is not an edit by the user, so its modified mark is
        // cleared.
        for (int c = 1; c <= 4; ++c) m_grid9->setCellModificado(r, c, false);
    }
}

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::cargarSupervisores()
{
    m_grid10->Clear();
    m_grid10->setRows(0);
    const QList<kv::personnel::SupervisorImportado> lista =
        ImportaHorarios::leeSupervisores(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("SUPLIST")));
    if (lista.isEmpty()) return;
    torvexFilasTabla(m_grid10, lista.size());
    for (int i = 0; i < lista.size(); ++i) {
        const long r = i + 1;
        m_grid10->setTextMatrix(r, 1, qlonglong(lista[i].clave));
        m_grid10->setTextMatrix(r, 2, lista[i].nombre);
        m_grid10->setTextMatrix(r, 3, lista[i].correo);
        for (int c = 1; c <= 3; ++c) m_grid10->setCellModificado(r, c, false);
    }
}

// Edits made in the grids count for the next import even though nothing here stores them in the
// settings. The shift description in column 3 is for display and is not passed on.
ImportaHorarios VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::importador() const
{
    // the codes and supervisors as the two grids hold them now
    ImportaHorarios imp;
    for (long r = 1; r <= m_grid9->Rows(); ++r) {
        const QString codigo = m_grid9->TextMatrix(r, 1).toString();
        // Passes over the spare rows of the table. Trimming serves this test only; the code itself
        // is handed on with its spaces as typed.
        if (codigo.trimmed().isEmpty()) continue;
        imp.horarios.append({codigo, RutinasAsistencia::lVal(m_grid9->TextMatrix(r, 2).toString()),
                             m_grid9->TextMatrix(r, 4).toString()});
    }
    for (long r = 1; r <= m_grid10->Rows(); ++r) {
        const long clave = RutinasAsistencia::lVal(m_grid10->TextMatrix(r, 1).toString());
        if (clave <= 0) continue;
        imp.supervisores.append({clave, m_grid10->TextMatrix(r, 2).toString(), m_grid10->TextMatrix(r, 3).toString()});
    }
    return imp;
}

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::agregaMovto(const CambioImportado& c)
{
    ++m_filasBitacora;
    // The grid starts an import with no rows: the first change makes it 10, the tenth makes it 20,
    // so a blank row always follows the last entry.
    if (m_filasBitacora >= m_grid8->Rows()) m_grid8->setRows(m_grid8->Rows() + 10);
    const long r = m_filasBitacora;
    m_grid8->setTextMatrix(r, 1, qlonglong(c.empleado));
    m_grid8->setTextMatrix(r, 2, c.nombre);
    m_grid8->setTextMatrix(r, 3, c.fecha);
    m_grid8->setTextMatrix(r, 4, c.tipo);
    m_grid8->setTextMatrix(r, 5, c.anterior);
    m_grid8->setTextMatrix(r, 6, c.nuevo);
    m_grid8->setTextMatrix(r, 7, c.usuario);
}

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::ImportarHorarios(const QString& ruta)
{
    m_grid8->Clear();
    m_grid8->setRows(0);
    // Must go back to zero together with the grid, because agregaMovto uses this counter as the
    // row to write.
    m_filasBitacora = 0;
    ImportaHorarios imp = importador();
    QList<CambioImportado> cambios;
    imp.Importar(ruta, cambios);
    // The log is filled only after Importar has returned, so no rows appear while the file is
    // being processed.
    for (const CambioImportado& c : std::as_const(cambios)) agregaMovto(c);
}

void VA_EMPLEADOS_CAMBIOHORARIO_TORVEX::nButton3_Click()
{
    ImportarHorarios(m_archivo->Text().toString());
}
