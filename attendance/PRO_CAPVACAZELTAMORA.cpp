/*
 * Captures vacations whose days are distributed over ten buckets, with a tab for the previous and
 * one for the current vacation year. The selected tab decides the year, through anioMostrado, for
 * the load, the balances, the checks and the save. cargarEmpleado sets the employee and his
 * permissions, and refill reads vacations and balances together. A row edit works on the copy
 * m_edit of row m_fila: validarEditor checks field by field, commitRenglon checks the distribution
 * and saves, and the grid is then reloaded. A stored vacation accepts changes only to its comment
 * and document.
 */
#include "attendance/PRO_CAPVACAZELTAMORA.h"

#include "attendance/FotoEmpleado.h"
#include "attendance/UT_ACTUALIZASALDOS.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/UT_PWNOCUENTA.h"
#include "core/cAuditoria.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/DiasConflicto.h"
#include "personnel/NOM_EMPLEADOS_LOCALIZA.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace CV = CapturaVacaciones;
namespace CZ = CapturaZeltamora;
namespace SV = SaldosVacaciones;
namespace RA = RutinasAsistencia;

namespace {

// Entry n - 1 describes grid column n. The blank titles of columns 7 to 9 and 14 to 18 are place
// holders, since bucket titles carry the year and are set in cambiarTab. The titles are narrow
// strings with accents, so they are converted from UTF-8.
QList<ui::Columna> zeltaColumnas()
{
    const struct {
        const char* titulo;
        int ancho;
    } t[] = {{"Fecha inicio", 68}, {"Fecha fin", 68}, {"Pagar en", 0}, {"Días", 30}, {"7mo", 30}, {"D.Pag", 0}, {"", 60}, {"", 60},
             {"", 60}, {"Mod", 0}, {"colFFPag", 0}, {"        Usuario", 0}, {"Fecha mod", 0}, {"", 62}, {"", 70}, {"", 70}, {"", 70},
             {"", 70}, {"Qui.Nor.", 60}, {"Días. Eco.", 60}, {"Observaciones", 150}, {"Marca modificado auditoria", 0}, {" M", 0},
             {"Oficio", 100}};
    QList<ui::Columna> out;
    for (const auto& c : t) out.append({QString::fromUtf8(c.titulo), c.ancho});
    return out;
}
const QList<ui::Columna> kZeltaCols = zeltaColumnas();

const kv::attendance::ColumnasAuditoria kZeltaAuditoria{PRO_CAPVACAZELTAMORA::ColUsuario, PRO_CAPVACAZELTAMORA::ColFechaMod,
                                                        PRO_CAPVACAZELTAMORA::ColAlta, PRO_CAPVACAZELTAMORA::ColMarca};

// The grid column an editor serves (0 for the focus stops).
int zeltaColumna(int editor)
{
    if (editor >= 1 && editor <= 9) return editor;
    // Columns 10 to 13 hold no editor, so from here the editor number lags by four: editor 10
    // serves column 14 and editor 16 column 20.
    if (editor >= 10 && editor <= 16) return editor + 4;
    if (editor == PRO_CAPVACAZELTAMORA::EdComentario) return PRO_CAPVACAZELTAMORA::ColComentario;
    if (editor == PRO_CAPVACAZELTAMORA::EdMarca) return PRO_CAPVACAZELTAMORA::ColMarca;
    if (editor == PRO_CAPVACAZELTAMORA::EdDocto) return PRO_CAPVACAZELTAMORA::ColDocto;
    return 0;
}

} // namespace

// Builds the widgets, connects them, lays them out and only then loads data. The seniority bases
// and the selected tab must be set before the first cargarEmpleado, which uses both.
PRO_CAPVACAZELTAMORA::PRO_CAPVACAZELTAMORA(QWidget* parent) : QWidget(parent), m_clases(new tCatClasesLaborales)
{
    setObjectName(QStringLiteral("PRO_CAPVACAZELTAMORA"));
    setWindowTitle(QStringLiteral("Captura de vacaciones"));
    m_clases->Leer();
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::GetId, "Núm. empleado :", 1400, 0, 0, 2600, 0, "NTRAB"});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    // Assigns the created header widgets to the window's base part, which makes lblCtos, lblDepto,
    // sFoto and the rest available as members.
    static_cast<kv::attendance::CabezaVacaciones&>(*this) = kv::attendance::creaCabezaVacaciones(b, this);
    lblCtos->setCaption(QString());
    lblDepto->hide(); // the cost centre line names the department and the payroll too
    nLabel1 = b.etiqueta(this, {"nLabel1", "Usuario:"});
    lblUsuario = b.etiqueta(this, {"lblUsuario", ""});
    lblUsuario->setCaption(Usuario().USER_NAME());
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMaximumWidth(ui::px(3000));
    ProgressBar1->hide();
    lblAnt = b.etiqueta(this, {"lblAnt", ""});
    lblDiasVacaciones = b.etiqueta(this, {"lblDiasVacaciones", ""});
    lblDiasQuinquenios = b.etiqueta(this, {"lblDiasQuinquenios", ""});
    // The tab order carries meaning: tab 1 is the year before IP_ANIOVAC and tab 2 is IP_ANIOVAC
    // itself. With 2024 they read 2023 and 2024.
    const int y = ConfigEmpresa().IP_ANIOVAC;
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0,
                            {QStringLiteral("Año anterior (%1)").arg(y - 1), QStringLiteral("Año actual (%1)").arg(y)});
    nTabStrip1->setFixedHeight(30);

    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 0, 0, 0, 0, kZeltaCols);
    nGrid2->setAllowSort(false);
    nGrid2->setRows(1);

    nFrame* nFrame2 = kv::attendance::creaEditoresRenglon(this, nText2, kEditores);
    int x = 1;
    // One pass sets up each editor and places it. Editors are laid side by side in index order, so
    // editor numbers have to rise in the same order as the columns they serve.
    for (int i = 0; i < kEditores; ++i) {
        if (i >= 1 && i <= 3) nText2[i]->setEdit(nText::fecha);
        if (i == 4 || i == 5 || (i >= 7 && i <= 16)) {
            nText2[i]->setEdit(nText::numeros);
            nText2[i]->setEditPermiteCero(true);
            // Dates keep their own format; the day counts 4 and 5 get 3, the buckets 7 to 16 get
            // 2.
            nText2[i]->setMaxLength(i <= 5 ? 3 : 2);
        }
        if (i == EdComentario || i == EdDocto) nText2[i]->setMaxLength(50);
        connect(nText2[i], &nText::Validar, this, [this, i](QVariant& v, bool& cancel) { validarEditor(i, v, cancel); });
        const int col = zeltaColumna(i);
        // An editor without a visible column is hidden and takes no width. The two focus stops
        // have no column either but must stay shown, as leaving a row edit depends on them
        // receiving the focus.
        if (col == 0 || !nGrid2->ColVisible(col)) {
            if (i != EdCancela && i != EdCommit) nText2[i]->hide();
            continue;
        }
        nText2[i]->setGeometry(x, 0, kZeltaCols[col - 1].ancho, 18);
        // Editor 1 stands at 1, editor 2 at 69 and editor 4 at 137, because the payment date
        // between them has width 0.
        x += kZeltaCols[col - 1].ancho;
    }
    // The days are derived, never typed: nothing in this class enables this editor again, and the
    // loop in RowEditBegin skips it.
    nText2[4]->setEnabledProperty(false);
    nText2[EdMarca]->setEditMayusculas(true);
    // Takes the x reached after the last editor, so it belongs after the loop.
    kv::attendance::cierraEditoresRenglon(this, nGrid2, nFrame2, nText2[EdCancela], nText2[EdCommit], x, [this] { commitRenglon(); },
                                          [this] { cancelarRenglon(); });
    // m_fila is set first because mostrarEditores reads the marker from that grid row. A row past
    // the list starts from a blank vacation.
    connect(nGrid2, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        m_fila = row;
        m_edit = row >= 1 && row <= m_vacs.size() ? m_vacs[row - 1] : CV::Vacacion();
        mostrarEditores();
    });
    connect(nGrid2, &nGrid::RowEditBegin, this, [this](long& row, bool&) {
        // Of a stored vacation only the comment and the document change.
        const bool guardada = row >= 1 && row <= m_vacs.size();
        // The same test on clase appears in cargarEmpleado and actualizarSaldos; the three have to
        // agree, or editors and balances would show for different employees.
        const bool quinq = m_emp.clase == 2 || m_emp.clase == 4;
        for (int i = 1; i <= 16; ++i) {
            if (i == 4 || i == 6) continue;
            // On a new row editors 1 to 10 open for everyone, and 11 to 16, which are buckets 4 to
            // 9, only for classes 2 and 4. On a stored row all of them are closed, the skipped 4
            // and 6 aside.
            nText2[i]->setEnabledProperty(!guardada && (i < 11 || quinq));
        }
        nText2[EdMarca]->setEnabledProperty(!guardada);
        // The focus must go to an enabled editor: the comment on a stored row, the first day on a
        // new one.
        nText2[guardada ? EdComentario : 1]->setFocus(Qt::OtherFocusReason);
    });
    connect(nGrid2, &nGrid::Click, this, [this](long& row) { fillHistoria(row); });
    connect(nGrid2, &nGrid::Delete, this, [this](long& row, bool& cancel) { cancel = !borrarRenglon(row); });

    nlblTipoCaptura = b.etiqueta(this, {"nlblTipoCaptura", "VACACIONES"});
    nLabel4 = b.etiqueta(this, {"nLabel4", "V a c a c i o n e s"});
    auto* nLabel2 = b.etiqueta(this, {"nLabel2", "Saldos"});
    // One read-only box per bucket. Zero and negative values are allowed because a balance can be
    // used up or overdrawn.
    for (int k = 0; k < 10; ++k) {
        nText1[k] = b.texto(this, {QStringLiteral("nText1_%1").arg(k), nText::numeros, "", 0, 0, 0, 900, 4.2});
        nText1[k]->setEnabledProperty(false);
        nText1[k]->setEditNumeroNegativo(true);
        nText1[k]->setEditPermiteCero(true);
    }
    nLabel5 = b.etiqueta(this, {"nLabel5", "Quinquenios vacacionales"});
    nLabel9 = b.etiqueta(this, {"nLabel9", ""});
    nLabel9->setMinimumWidth(90);
    nButton3 = b.boton(this, {"nButton3", "Actualizar saldos"});

    nGrid3 = kv::attendance::creaHistoriaVacaciones(b, this);
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", ""});

    nButton1 = b.boton(this, {"nButton1", "Verificar"});
    nButton2 = b.boton(this, {"nButton2", "Reprocesar"});
    nCheck1 = b.casilla(this, {"nCheck1", ""});
    // Not for the user to click: cargarEmpleado sets it to show whether the employee may be
    // modified.
    nCheck1->setEnabled(false);
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes"});
    nCheck3 = b.casilla(this, {"nCheck3", "Mostrar sólo año actual"});
    nCheck3->hide();
    nButton4 = b.boton(this, {"nButton4", "Importar saldos"});
    nButton6 = b.boton(this, {"nButton6", "Importar vacaciones"});
    nLabel8 = b.boton(this, {"nLabel8", "Períodos vacacionales"});
    for (nButton* bt : {nButton1, nButton2, nButton4, nButton6, nLabel8}) bt->setMinimumSize(150, 28);
    // This call and the next one also set the text boxes and buttons nText3, nButton5, nText4 and
    // nButton7, so the connections further down must come after them.
    Frame2 = kv::attendance::creaPanelImportar(b, this, "Frame2", "Importar saldos de vacaciones año actual", "nText3", nText3, "nButton5",
                                               nButton5);
    Frame3 = kv::attendance::creaPanelImportar(b, this, "Frame3", "Importar vacaciones", "nText4", nText4, "nButton7", nButton7);
    Frame4 = b.marco(this, {"Frame4", "Períodos vacacionales", 0, 0, 0, 0, frCaptionLine});
    nText5[0] = b.texto(Frame4, {"nText5_0", nText::Alfabetico, "1er", 500, 0, 0, 2500});
    nText5[1] = b.texto(Frame4, {"nText5_1", nText::Alfabetico, "2do", 500, 0, 0, 2500});
    nButton8 = b.boton(Frame4, {"nButton8", "Aceptar"});
    nButton8->setMinimumSize(110, 28);
    auto* pl = new QHBoxLayout(Frame4);
    pl->setContentsMargins(8, 26, 8, 8);
    pl->addWidget(nText5[0]);
    pl->addWidget(nText5[1]);
    pl->addWidget(nButton8);
    pl->addStretch();
    Frame4->hide();

    connect(nTabStrip1, &nTabStrip::Click, this, [this] { cambiarTab(nTabStrip1->TabSelected()); });
    connect(nButton1, &nButton::Click, this, &PRO_CAPVACAZELTAMORA::verificar);
    connect(nButton2, &nButton::Click, this, &PRO_CAPVACAZELTAMORA::reprocesar);
    connect(nButton3, &nButton::Click, this, &PRO_CAPVACAZELTAMORA::actualizarSaldos);
    // This button only opens the panel, which importarSaldos hides when it has run; the next two
    // buttons open and close theirs.
    connect(nButton4, &nButton::Click, this, [this] { Frame2->show(); });
    connect(nButton6, &nButton::Click, this, [this] { Frame3->setVisible(!Frame3->isVisible()); });
    connect(nLabel8, &nButton::Click, this, [this] { Frame4->setVisible(!Frame4->isVisible()); });
    connect(nButton5, &nButton::Click, this, &PRO_CAPVACAZELTAMORA::importarSaldos);
    connect(nButton7, &nButton::Click, this, &PRO_CAPVACAZELTAMORA::importarVacaciones);
    connect(nButton8, &nButton::Click, this, &PRO_CAPVACAZELTAMORA::guardarPeriodos);
    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) { cargarEmpleado(long(v.toLongLong())); });
    // With manual locating, the bar's search is answered by nBarra1_Localizar, which uses the
    // employee search window.
    nBarra1->setManualLocalizar(true);
    connect(nBarra1, &nBarra::Localizar, this, &PRO_CAPVACAZELTAMORA::nBarra1_Localizar);

    auto* lay = new QVBoxLayout(this);
    // The photo beside the employee's lines.
    kv::attendance::ponCabezaVacaciones(lay, *this, {ntxtEmpCve, nLabel3, lbVigente}, {ntxtFA, ntxtFB},
                                        {lblAnt, lblDiasVacaciones, lblDiasQuinquenios});
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(nlblTipoCaptura);
    titulo->addStretch();
    titulo->addWidget(nLabel4);
    lay->addLayout(titulo);
    lay->addWidget(nTabStrip1);
    lay->addWidget(nGrid2, 3);
    auto* saldos = new QHBoxLayout;
    saldos->addWidget(nLabel2);
    for (nText* t : nText1) saldos->addWidget(t);
    saldos->addWidget(nLabel9);
    saldos->addStretch();
    saldos->addWidget(nButton3);
    lay->addLayout(saldos);
    lay->addWidget(nLabel5);
    lay->addWidget(nlblUserMod);
    lay->addWidget(nGrid3, 1);
    auto* f5 = new QHBoxLayout;
    for (nButton* bt : {nButton1, nButton2, nButton4, nButton6, nLabel8}) f5->addWidget(bt);
    f5->addStretch();
    f5->addWidget(nCheck1);
    f5->addWidget(nCheck2);
    lay->addLayout(f5);
    for (nFrame* f : {Frame2, Frame3, Frame4}) lay->addWidget(f);
    auto* f6 = new QHBoxLayout;
    f6->addWidget(nBarra1);
    f6->addWidget(nLabel1);
    f6->addWidget(lblUsuario);
    f6->addStretch(1);
    f6->addWidget(ProgressBar1, 1);
    lay->addLayout(f6);
    // Keeps the layout from shrinking the bar below its present size.
    nBarra1->setMinimumSize(nBarra1->size());
    b.terminar();

    m_rutaFotos = RA::GetRutaFotos();
    // The look-up and the bar keep to the user's employees.
    ntxtEmpCve->setFiltroUsuario(Usuario().PermisosSupevisores().trimmed());
    kv::attendance::conectaBarraVacaciones(this, nBarra1, nGrid2, ntxtEmpCve, m_sincronizando, [this](long e) { cargarEmpleado(e); },
                                           [this] { return commitRenglon(); });
    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    // cargarEmpleado passes these bases on to compute the seniority lines, so they are read once
    // here, ahead of the first employee.
    m_bases = SV::cargarBasesAntig();
    nText5[0]->setText(RA::RegisterGet(QStringLiteral("VARPER1")));
    nText5[1]->setText(RA::RegisterGet(QStringLiteral("VARPER2")));
    const long ultimo = kv::attendance::ultimoEmpleadoVacaciones();
    if (ultimo > 0) ntxtEmpCve->setText(qlonglong(ultimo));
    nTabStrip1->setTabSelected(2);
    // Called directly so that the year titles are set whatever setTabSelected triggers. No
    // employee is loaded yet, so its refill leaves the list empty.
    cambiarTab(2);
    cargarEmpleado(ultimo);
}

// The employee number is handed over before the members go, and the catalogue created in the
// constructor is freed.
PRO_CAPVACAZELTAMORA::~PRO_CAPVACAZELTAMORA()
{
    kv::attendance::recuerdaEmpleadoVacaciones(m_emp.ntrab);
    delete m_clases;
}

// Any selection other than tab 1 counts as the current year. With IP_ANIOVAC 2024, tab 1 gives
// 2023 and tab 2 gives 2024.
int PRO_CAPVACAZELTAMORA::anioMostrado() const
{
    const int y = ConfigEmpresa().IP_ANIOVAC;
    return nTabStrip1->TabSelected() == 1 ? y - 1 : y;
}

// Retitles the buckets for the tab's year and reloads the rows. Only buckets 0 to 7 get a title
// here, and a tab number other than 1 or 2 leaves the titles alone.
void PRO_CAPVACAZELTAMORA::cambiarTab(int tab)
{
    const int y = ConfigEmpresa().IP_ANIOVAC;
    if (tab == 1 || tab == 2)
        for (int k = 0; k < 8; ++k) nGrid2->setColHeader(columnaDeCubeta(k), SV::encabezado(k, y, tab));
    nGrid2->WidenToTitles(); // the years make the titles longer than the given widths; the grid scrolls
    refill();
}

// Replaces the employee and everything that depends on him, and returns whether he could be read.
// Zero, or a failed read, leads to the same state: empty captions and list, with editing disabled.
bool PRO_CAPVACAZELTAMORA::cargarEmpleado(long emp)
{
    // The same employee read again (the record bar reads its record back after "Grabar") keeps
    // the vacation shown selected, with its history.
    const QDate mostrada = emp > 0 && emp == m_emp.ntrab ? kv::attendance::vacacionSeleccionada(nGrid2, m_vacs) : QDate();
    // The selection above had to be saved before this, since it needs the old employee number,
    // grid and list. The second reset below discards whatever a failed read left in m_emp.
    m_emp = CV::Empleado();
    const bool ok = emp > 0 && CV::leerEmpleado(emp, m_emp);
    if (!ok) m_emp = CV::Empleado();
    kv::attendance::muestraEmpleado(m_emp, ok, nLabel3, lbVigente, ntxtFA, ntxtFB);
    lblCtos->setCaption(ok ? QStringLiteral("CCtos. %1 Dep. %2        Nómina: %3").arg(m_emp.ccto).arg(m_emp.depto).arg(m_emp.nnomi) : QString());
    kv::attendance::presentaFoto(sFoto, ok ? emp : 0, m_rutaFotos);
    // The bar follows the employee shown, so that its navigation starts from him.
    if (ok) kv::attendance::sigueEmpleado(nBarra1, emp, m_sincronizando);
    const bool quinq = m_emp.clase == 2 || m_emp.clase == 4;
    // Balances 4 to 9 match editors 11 to 16, which RowEditBegin opens only for these classes; 0
    // to 3 show for everyone.
    for (int k = 4; k < 10; ++k) nText1[k]->setVisible(quinq);
    nLabel5->setVisible(quinq);
    const bool acceso = ok && CV::puedeModificar(emp);
    nButton2->setEnabled(acceso);
    nCheck1->setValue(acceso);
    nGrid2->setAllowEdit(acceso);
    nGrid2->setAllowDelete(acceso);
    const SV::Lineas l = ok ? SV::lineasAntiguedad(m_emp.alta, m_emp.antiguedad, m_emp.baja, m_emp.clase, *m_clases, m_bases) : SV::Lineas();
    lblAnt->setCaption(l.antiguedad);
    lblDiasVacaciones->setCaption(l.vacaciones);
    lblDiasQuinquenios->setCaption(l.quinquenios);
    m_ajustes = kv::attendance::ajustesVacaciones(m_emp, ok);
    refill();
    // Must follow refill, which clears the history and may change the row numbers.
    kv::attendance::seleccionaVacacion(nGrid2, m_vacs, mostrada, [this](long row) { fillHistoria(row); });
    return ok;
}

// Reads the ten balances for the year of the selected tab. They are not only shown: validarCubeta
// receives m_saldos and m_conSaldos when a bucket is typed.
void PRO_CAPVACAZELTAMORA::cargarSaldos()
{
    m_saldos = m_emp.ntrab > 0 ? SV::cargarSaldos(m_emp.ntrab, anioMostrado(), &m_conSaldos) : std::array<double, 10>{};
    // Without an employee the load is not called and the flag would keep the value of the previous
    // one.
    if (m_emp.ntrab <= 0) m_conSaldos = false;
    for (int k = 0; k < 10; ++k) nText1[k]->setText(m_saldos[size_t(k)]);
    // Ten zeros could be real balances, so the absence of a balance record is stated in words.
    nLabel9->setCaption(m_conSaldos ? QString() : QStringLiteral("Sin saldos"));
}

// Reloads the selected year's vacations and the balances, and rewrites the grid. Vacation i stands
// in row i + 1, which the edit, history and delete code relies on; the grid has one row more than
// the list.
void PRO_CAPVACAZELTAMORA::refill()
{
    const int anio = anioMostrado();
    m_vacs = m_emp.ntrab > 0 ? CV::cargar(m_emp.ntrab, true, anio) : QList<CV::Vacacion>();
    nGrid2->setRows(0);
    nGrid2->setRows(long(m_vacs.size()) + 1);
    // Reading the balances here keeps them in step with the rows after a save, a tab change, a
    // reprocess or an import, without a call in each of those.
    cargarSaldos();
    cAuditoria aud;
    m_progreso = 0;
    // With nothing to load, the bar stays hidden and its range is not set to an empty one.
    if (!m_vacs.isEmpty()) {
        ProgressBar1->setRange(0, int(m_vacs.size()));
        ProgressBar1->setValue(0);
        ProgressBar1->show();
    }
    for (int i = 0; i < m_vacs.size(); ++i) {
        const CV::Vacacion& v = m_vacs[i];
        const long r = i + 1;
        ProgressBar1->setValue(i + 1);
        // Keeps the highest value the bar reached, which remains readable after the reset below;
        // each refill starts it at 0.
        m_progreso = std::max(m_progreso, ProgressBar1->value());
        nGrid2->setTextMatrix(r, ColInicio, kv::attendance::fechaVacacion(v.fecha));
        nGrid2->setTextMatrix(r, ColFin, kv::attendance::fechaVacacion(v.ffin));
        nGrid2->setTextMatrix(r, ColPago, kv::attendance::fechaVacacion(v.fpag));
        nGrid2->setTextMatrix(r, ColDias, v.dias);
        nGrid2->setTextMatrix(r, Col7mo, v.septimos);
        for (int k = 0; k < 10; ++k) nGrid2->setTextMatrix(r, columnaDeCubeta(k), v.cat[size_t(k)]);
        nGrid2->setTextMatrix(r, ColComentario, v.comentario);
        nGrid2->setTextMatrix(r, ColDocto, v.docto);
        kv::attendance::marcaModificacion(nGrid2, r, kZeltaAuditoria, aud, m_emp.ntrab, v);
    }
    ProgressBar1->reset();
    ProgressBar1->hide();
    // Clears the history of the former selection; a caller that wants one selects a vacation
    // afterwards.
    nGrid3->setRows(0);
    nlblUserMod->setCaption(QString());
}

void PRO_CAPVACAZELTAMORA::nBarra1_Localizar()
{
    // The focus moves to the employee number only when the search reports an employee found.
    if (kv::personnel::NOM_EMPLEADOS_LOCALIZA::LocalizarEnBarra(nBarra1, localizaEmpleado, this)) ntxtEmpCve->setFocus();
}

void PRO_CAPVACAZELTAMORA::Reporte()
{
    kv::attendance::reporteVacaciones();
}

void PRO_CAPVACAZELTAMORA::fillHistoria(long row)
{
    kv::attendance::llenaHistoriaVacaciones(nGrid3, nlblUserMod, nGrid2, row, kZeltaAuditoria, m_emp.ntrab, m_vacs);
}

void PRO_CAPVACAZELTAMORA::mostrarEditores()
{
    // Zero and invalid dates are shown as an empty editor.
    const auto fecha = [](const QDate& d) { return !d.isValid() || Sql::isZeroDate(d) ? QVariant() : QVariant(d); };
    nText2[1]->setText(fecha(m_edit.fecha));
    nText2[2]->setText(fecha(m_edit.ffin));
    nText2[3]->setText(fecha(m_edit.fpag));
    nText2[4]->setText(m_edit.dias);
    nText2[5]->setText(m_edit.septimos);
    // Both branches come to 7 + k: bucket 0 goes to editor 7, bucket 3 to 10 and bucket 9 to 16.
    // validarEditor undoes this with i - 7.
    for (int k = 0; k < 10; ++k) nText2[k < 3 ? 7 + k : 10 + k - 3]->setText(m_edit.cat[size_t(k)]);
    nText2[EdComentario]->setText(m_edit.comentario);
    nText2[EdDocto]->setText(m_edit.docto);
    // The marker is kept in the grid, where marcaModificacion writes it, and is read from the row
    // being edited.
    nText2[EdMarca]->setText(m_fila >= 1 ? nGrid2->TextMatrix(m_fila, ColMarca) : QVariant());
}

// Checks one editor's value against m_edit, the other vacations or the balances, shows the outcome
// and refreshes the derived fields. The edited row is removed from the others so that it does not
// conflict with itself.
void PRO_CAPVACAZELTAMORA::validarEditor(int i, QVariant& v, bool& cancel)
{
    CV::Aviso r;
    const QDate d = v.toDate();
    QList<CV::Vacacion> otras = m_vacs;
    if (m_fila >= 1 && m_fila <= otras.size()) otras.removeAt(m_fila - 1);
    int icono = kv::vbExclamation;
    switch (i) {
    case 1:
        // Leaving the first day empty abandons the row and returns to the employee number without
        // a message.
        if (!d.isValid() || Sql::isZeroDate(d)) {
            cancelarRenglon();
            ntxtEmpCve->setFocus();
            return;
        }
        r = CZ::validarPrimerDia(anioMostrado(), otras, m_edit, d);
        break;
    case 2: r = CZ::validarUltimoDia(m_edit, d); break;
    case 3: r = CV::validarPago(m_ajustes, m_edit, d); break;
    case 5: r = CZ::validarSeptimos(m_edit, v.toInt()); break;
    case EdComentario: m_edit.comentario = v.toString(); return;
    case EdDocto: m_edit.docto = v.toString(); return;
    default:
        // Everything that reaches this point is a bucket; editors 4 and 6, the marker and the
        // focus stops have nothing to check.
        if (i < 7 || i > 16) return;
        r = CZ::validarCubeta(m_edit, i - 7, v.toDouble(), m_conSaldos, m_saldos);
        // The icon is chosen by how the message begins, so rewording that message in validarCubeta
        // also changes the icon. It is still a refusal.
        if (r.rechazo && r.texto.startsWith(QStringLiteral("Los días"))) icono = kv::vbInformation;
        break;
    }
    if (!r.texto.isEmpty()) kv::MsgBox(r.texto, r.rechazo ? icono : kv::vbInformation);
    cancel = r.rechazo;
    // The derived values show at once, also those a refused first day still filled in.
    if (i != 2) nText2[2]->setText(kv::attendance::fechaVacacion(m_edit.ffin).isEmpty() ? QVariant() : QVariant(m_edit.ffin));
    if (i != 3) nText2[3]->setText(kv::attendance::fechaVacacion(m_edit.fpag).isEmpty() ? QVariant() : QVariant(m_edit.fpag));
    // No test on i is needed, because editor 4 returns earlier and so never overwrites a value
    // being typed.
    nText2[4]->setText(m_edit.dias);
}

// Saves the edited row and returns false, with the row still open, when the distribution is
// incomplete or the save is refused.
bool PRO_CAPVACAZELTAMORA::commitRenglon()
{
    // Both texts are taken from the editors themselves, in case their validation has not run yet.
    m_edit.comentario = nText2[EdComentario]->Text().toString();
    m_edit.docto = nText2[EdDocto]->Text().toString();
    const QString falta = CZ::comprobarDistribucion(m_edit);
    // A blank row skips the distribution check, since it has no days to distribute; grabaRenglon
    // decides what becomes of it.
    if (!m_edit.vacia() && !falta.isEmpty()) {
        kv::MsgBox(falta, kv::vbInformation);
        nText2[16]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    CV::Vacacion hecha;
    const auto graba = [this](const CV::Vacacion* anterior, QString& error) {
        return CZ::grabar(m_emp.ntrab, anterior, m_edit, anioMostrado(), ConfigEmpresa().IP_ANIOVAC, error);
    };
    // A stored vacation takes only its comment and document: the focus goes back there.
    const auto recarga = [this, &hecha] {
        // The copy is taken before the reload, so the selection and the conflict check below use
        // the dates that were saved, whatever happens to m_edit meanwhile.
        hecha = m_edit;
        refill();
    };
    if (!kv::attendance::grabaRenglon(nGrid2, m_fila, m_vacs, graba, nText2[1], nText2[EdComentario], recarga)) return false;
    kv::attendance::seleccionaVacacion(nGrid2, m_vacs, hecha.fecha, [this](long row) { fillHistoria(row); });
    // Runs only after a successful save, over the first and last day of the saved vacation.
    DiasConflicto::DoitZeltamora(m_emp.ntrab, hecha.fecha, hecha.ffin, 2);
    return true;
}

void PRO_CAPVACAZELTAMORA::cancelarRenglon()
{
    kv::attendance::cancelaRenglon(nGrid2, m_fila);
}

bool PRO_CAPVACAZELTAMORA::borrarRenglon(long row)
{
    // The deletion may ask for the authorisation key first; cancelling it deletes nothing.
    const auto borra = [this](const CV::Vacacion& v, QString& error) {
        QString clave;
        // Whether a key is needed depends on the user and the authorisation settings, read again
        // at each deletion. On cancelling, error is left untouched, so there is no failure text to
        // report.
        if (CZ::pideClave(Usuario().USER_ID, CZ::Autorizacion::leer())) {
            bool cancelado = false;
            clave = UT_PWNOCUENTA::Doit(cancelado);
            if (cancelado) return false;
        }
        return CZ::borrar(m_emp.ntrab, v, anioMostrado(), ConfigEmpresa().IP_ANIOVAC, clave, error);
    };
    if (!kv::attendance::borraRenglon(nGrid2, row, m_vacs, borra, QStringLiteral("Kronvale"))) return false;
    // A deletion gives days back to the buckets, and this path does not go through refill, so the
    // balances are read here.
    cargarSaldos();
    return true;
}

// Collects the differences without showing them one by one and prints one per line. With no
// differences the report is still started and finished.
void PRO_CAPVACAZELTAMORA::verificar()
{
    const QStringList errores = CV::verificar(ConfigEmpresa().IP_ANIO, {}, true);
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    for (const QString& e : errores) {
        p.Imprime(e, 130, 1);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void PRO_CAPVACAZELTAMORA::reprocesar()
{
    QString error;
    // The marks are redone by the bucket rule, the same one importarVacaciones passes. A failure
    // always shows a message, with a general text if none was returned.
    if (!CV::reprocesar(m_emp.ntrab, error, RA::ReglaMarcas::Cubetas))
        kv::MsgBox(error.isEmpty() ? QStringLiteral("Ocurrió un error al momento de grabar las vacaciones. Por favor vuelva a realizar el grabado.")
                                   : error,
                   kv::vbExclamation);
    refill();
}

void PRO_CAPVACAZELTAMORA::importarVacaciones()
{
    const QString archivo = kv::attendance::archivoAImportar(nText4, QStringLiteral("¿Desea importar las vacaciones?"));
    if (archivo.isEmpty()) return;
    kv::attendance::informaImportacion(CV::importar(archivo, RA::ReglaMarcas::Cubetas), Frame3);
    // The import may have touched the employee shown, so his vacations and balances are read
    // again.
    refill();
}

void PRO_CAPVACAZELTAMORA::importarSaldos()
{
    const QString archivo = kv::attendance::archivoAImportar(nText3, QStringLiteral("¿Desea importar los saldos de vacaciones?"));
    if (archivo.isEmpty()) return;
    const SV::ImportacionSaldos r = SV::importar(archivo);
    // The panel is closed before the result is shown.
    Frame2->hide();
    kv::attendance::cierreImportacion(r.importados, r.avisos, r.error);
    // Only balances were imported, so the vacation rows need no reload.
    cargarSaldos();
}

void PRO_CAPVACAZELTAMORA::actualizarSaldos()
{
    UT_ACTUALIZASALDOS d(this);
    bool cancelado = false;
    // The dialog needs to know whether the class has the extra buckets and whether the
    // current-year tab is selected. The balances are read again even after cancelling, which does
    // no harm.
    d.Doit(m_emp.ntrab, cancelado, m_emp.clase == 2 || m_emp.clase == 4, nTabStrip1->TabSelected() == 2);
    nGrid2->setFocus();
    cargarSaldos();
}

void PRO_CAPVACAZELTAMORA::guardarPeriodos()
{
    // Texts are cut to 250 characters, so one of 300 loses its last 50. The constructor reads both
    // back from the same keys.
    RA::RegisterPut(QStringLiteral("VARPER1"), nText5[0]->Text().toString().left(250));
    RA::RegisterPut(QStringLiteral("VARPER2"), nText5[1]->Text().toString().left(250));
    Frame4->hide();
}
