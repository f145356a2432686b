/*
 * Builds the vacation capture window and connects its grid, row editors, record bar and commands
 * to the CapturaVacaciones functions that load, check and save. cargarEmpleado replaces the
 * employee and the limits for his dates; refill then reads m_vacs again and writes vacation i into
 * grid row i + 1. A row edit works on m_edit, a copy of row m_fila: validarEditor checks the
 * fields against it and commitRenglon saves it, so m_vacs keeps the stored values until the list
 * is reloaded. Widgets, catalogues and saved options must be in place before the first
 * cargarEmpleado, so the constructor calls it last.
 */
#include "attendance/PRO_CAPVACA.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/cAuditoria.h"
#include "core/mEngine.h"
#include "core/tCatClasesLaborales.h"
#include "core/tCatConceptos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace CV = CapturaVacaciones;

namespace {

// Entry n - 1 describes column n of the Col enum, so both must keep the same order. The widths are
// used a second time to place the row editors, which is how these line up with the grid.
const QList<ui::Columna> kCapvacaCols = {
    {QStringLiteral("Fecha inicio"), 76}, {QStringLiteral("Fecha fin"), 68}, {QStringLiteral("Pagar en"), 68},
    {QStringLiteral("Días"), 30}, {QStringLiteral("7mo"), 30}, {QStringLiteral("D.Pag"), 0},
    {QStringLiteral("Días"), 41}, {QStringLiteral("Días"), 40}, {QStringLiteral("Días"), 40},
    {QStringLiteral("Mod"), 0}, {QStringLiteral("colFFPag"), 0}, {QStringLiteral("        Usuario"), 0},
    {QStringLiteral("Fecha mod"), 0}, {QStringLiteral("Marca modificado auditoria"), 0}, {QStringLiteral(" M"), 25},
    {QStringLiteral("Comentario"), 250}};

const kv::attendance::ColumnasAuditoria kCapvacaAuditoria{PRO_CAPVACA::ColUsuario, PRO_CAPVACA::ColFechaMod, PRO_CAPVACA::ColAlta,
                                                          PRO_CAPVACA::ColMarca};

} // namespace

// The steps depend on each other: the grid's hidden columns are settled before the editors are
// placed, the widgets exist before they are connected, and the saved options are read before the
// first employee is loaded.
PRO_CAPVACA::PRO_CAPVACA(QWidget* parent)
    : QWidget(parent), m_clases(new tCatClasesLaborales), m_conceptos(new tCatConceptos)
{
    setObjectName(QStringLiteral("PRO_CAPVACA"));
    setWindowTitle(QStringLiteral("Captura de vacaciones"));
    m_clases->Leer();
    m_conceptos->Leer();
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    ntxtEmpCve = kv::attendance::creaClaveEmpleado(b, this);
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes"});
    // The header widgets come back as one CabezaVacaciones value, which is assigned to the base
    // part of this window; from here on nLabel3, lbVigente, ntxtFA and the others are usable as
    // members.
    static_cast<kv::attendance::CabezaVacaciones&>(*this) = kv::attendance::creaCabezaVacaciones(b, this);
    lblAnt = b.etiqueta(this, {"lblAnt", ""});
    lblDiasVacaciones = b.etiqueta(this, {"lblDiasVacaciones", ""});
    lblSaldoReal = b.etiqueta(this, {"lblSaldoReal", ""});
    nlblTipoCaptura = b.etiqueta(this, {"nlblTipoCaptura", "VACACIONES"});
    nCheck3 = b.casilla(this, {"nCheck3", "Mostrar sólo año actual"});

    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 0, 0, 0, 0, kCapvacaCols);
    const tConfigEmpresa& cfg = ConfigEmpresa();
    for (int k = 0; k < 3; ++k) {
        if (Insta::swEmpresa == Insta::kEdicion5) nGrid2->setColHeader(ColCat1 + k, QStringLiteral("Aniv."));
        // Category numbers start at 1 while k starts at 0. Hiding has to happen before the editors
        // are placed, because poner asks the grid which columns are visible.
        if (CV::categoriaOculta(k + 1)) nGrid2->setColVisible(ColCat1 + k, false);
    }
    nGrid2->setAllowSort(false);
    nGrid2->setRows(1);

    // Row editors over the edited row, one per visible column, with a focus stop on each side.
    nFrame* nFrame2 = kv::attendance::creaEditoresRenglon(this, nText2, kEditores);
    for (int i = 0; i < kEditores; ++i) {
        if (i >= 1 && i <= 3) nText2[i]->setEdit(nText::fecha);
        if (i == 4 || i == 5 || (i >= 7 && i <= 9)) {
            nText2[i]->setEdit(nText::numeros);
            nText2[i]->setEditPermiteCero(true);
            // The limit depends on the editor: 5 gets 3; 4 gets 3 while VAR_FRAC is off and 2.2
            // when it is on; 7 to 9 get 2.2 in both cases.
            nText2[i]->setMaxLength(i == 5 ? 3 : (i == 4 && !cfg.VAR_FRAC ? 3 : 2.2));
        }
        if (i == EdComentario) nText2[i]->setMaxLength(200);
        // The index is captured by value, so each editor reports its own number to validarEditor
        // long after the loop has ended.
        connect(nText2[i], &nText::Validar, this, [this, i](QVariant& v, bool& cancel) { validarEditor(i, v, cancel); });
    }
    // The days normally follow from the dates. mostrarEditores and validarEditor open this editor
    // only for the one-day case with fractions allowed.
    nText2[4]->setEnabledProperty(false);
    nText2[6]->hide();
    nText2[EdMarca]->setEnabledProperty(false);
    nText2[EdMarca]->setEditMayusculas(true);
    int x = 1;
    // Places an editor over its column and moves x on by the column's width; a hidden column moves
    // nothing, so the next editor closes the gap. With every listed column visible, editor 1
    // stands at 1, editor 2 at 77, editor 3 at 145 and editor 4 at 213.
    const auto poner = [&](int editor, int col) {
        if (!nGrid2->ColVisible(col)) {
            nText2[editor]->hide();
            return;
        }
        nText2[editor]->setGeometry(x, 0, kCapvacaCols[col - 1].ancho, 18);
        x += kCapvacaCols[col - 1].ancho;
    };
    for (int c : {ColInicio, ColFin, ColPago, ColDias, Col7mo, ColCat1, ColCat2, ColCat3}) poner(c, c);
    poner(EdMarca, ColMarca);
    poner(EdComentario, ColComentario);
    // These indexes lie between the marker (11) and the comment (16) and serve no column, but the
    // array still holds a widget for each.
    for (int i : {12, 13, 14, 15}) nText2[i]->hide();
    // Needs the final x, the right edge of the last placed editor, so it must follow all the calls
    // of poner. With all columns visible x is 669 here.
    kv::attendance::cierraEditoresRenglon(this, nGrid2, nFrame2, nText2[EdCancela], nText2[EdCommit], x, [this] { commitRenglon(); },
                                          [this] { cancelarRenglon(); });
    // The row and its copy are set before the editors are filled, since mostrarEditores reads
    // m_edit. The marker is taken from the grid because refill writes it there through
    // marcaModificacion.
    connect(nGrid2, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        m_fila = row;
        m_edit = deRenglon(row);
        CV::sinCategoriasOcultas(m_edit, m_ajustes);
        mostrarEditores();
        nText2[EdMarca]->setText(nGrid2->TextMatrix(row, ColMarca));
        nText2[EdComentario]->setText(m_edit.comentario);
    });
    connect(nGrid2, &nGrid::RowEditBegin, this, [this](long&, bool&) { nText2[1]->setFocus(Qt::OtherFocusReason); });
    connect(nGrid2, &nGrid::Click, this, [this](long& row) { fillHistoria(row); });
    // The grid expects a cancel flag, the opposite of borrarRenglon's result: a deletion that was
    // refused or failed cancels the removal of the row.
    connect(nGrid2, &nGrid::Delete, this, [this](long& row, bool& cancel) { cancel = !borrarRenglon(row); });

    nGrid3 = kv::attendance::creaHistoriaVacaciones(b, this);
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", ""});

    nButton1 = b.boton(this, {"nButton1", "Verificar"});
    nButton2 = b.boton(this, {"nButton2", "Reprocesar"});
    nButton3 = b.boton(this, {"nButton3", "Importar Vacaciones"});
    for (nButton* bt : {nButton1, nButton2, nButton3}) bt->setMinimumSize(150, 28);
    // This call also sets nText4 and nButton7, so it must come before the connection of nButton7
    // below.
    Frame3 = kv::attendance::creaPanelImportar(b, this, "Frame3", "Importar vacaciones", "nText4", nText4, "nButton7", nButton7);
    connect(nButton1, &nButton::Click, this, &PRO_CAPVACA::verificar);
    connect(nButton2, &nButton::Click, this, &PRO_CAPVACA::reprocesar);
    connect(nButton3, &nButton::Click, this, [this] { Frame3->setVisible(!Frame3->isVisible()); });
    connect(nButton7, &nButton::Click, this, &PRO_CAPVACA::importar);
    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) { cargarEmpleado(long(v.toLongLong())); });
    kv::attendance::conectaBarraVacaciones(this, nBarra1, nGrid2, ntxtEmpCve, m_sincronizando, [this](long e) { cargarEmpleado(e); },
                                           [this] { return commitRenglon(); });
    // The choice is stored under SOLOY, where the constructor reads it back, and m_soloAnio must
    // change before refill, which passes it to the load.
    connect(nCheck3, &nCheck::Click, this, [this] {
        m_soloAnio = nCheck3->Value();
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOY"), m_soloAnio ? QStringLiteral("1") : QStringLiteral("0"));
        refill();
    });

    calendario = kv::attendance::creaCalendarioVacaciones(this);

    auto* lay = new QVBoxLayout(this);
    // The photo beside the employee's lines.
    kv::attendance::ponCabezaVacaciones(lay, *this, {ntxtEmpCve, nLabel3, lbVigente, nCheck2}, {ntxtFA, ntxtFB},
                                        {lblAnt, lblDiasVacaciones, lblSaldoReal});
    auto* f4 = new QHBoxLayout;
    f4->addWidget(nlblTipoCaptura);
    f4->addStretch();
    f4->addWidget(nCheck3);
    lay->addLayout(f4);
    // The calendar panel stands to the right of the vacation grid.
    kv::attendance::ponRejillasVacaciones(lay, nGrid2, calendario, 3, nlblUserMod, nGrid3);
    auto* f5 = new QHBoxLayout;
    for (nButton* bt : {nButton1, nButton2, nButton3}) f5->addWidget(bt);
    f5->addStretch();
    lay->addLayout(f5);
    lay->addWidget(Frame3);
    auto* f6 = new QHBoxLayout;
    f6->addWidget(nBarra1);
    f6->addStretch(1);
    lay->addLayout(f6);
    // Fixes the bar's present size as its minimum, so the layout cannot squeeze it when the window
    // gets narrow.
    nBarra1->setMinimumSize(nBarra1->size());
    b.terminar();

    m_soloAnio = RutinasAsistencia::RegisterGet(QStringLiteral("SOLOY")).trimmed() == QLatin1String("1");
    nCheck3->setValue(m_soloAnio);
    // The look-up and the bar keep to the user's employees; the window never writes SOLOV.
    nCheck2->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID).trimmed() == QLatin1String("1"));
    // FiltroUsuario looks at nCheck2, so the box must have its stored value before the filter is
    // set. Later clicks build the filter again.
    ntxtEmpCve->setFiltroUsuario(FiltroUsuario());
    connect(nCheck2, &nCheck::Click, this, [this] { ntxtEmpCve->setFiltroUsuario(FiltroUsuario()); });
    m_rutaFotos = RutinasAsistencia::GetRutaFotos();
    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    const long ultimo = kv::attendance::ultimoEmpleadoVacaciones();
    if (ultimo > 0) ntxtEmpCve->setText(qlonglong(ultimo));
    // Without a remembered employee this gets zero or less, which takes the path for no employee:
    // the lines are blanked and editing is disabled.
    cargarEmpleado(ultimo);
}

// Builds the SQL condition from the user's permissions, of one kind or the other by TIPOPERMISOS,
// and adds the nvigente test when the box is ticked. The " and " is added only if there is a
// permission condition before it; with none the nvigente test stands alone, and with the box
// unticked the result may be empty.
QString PRO_CAPVACA::FiltroUsuario() const
{
    const tUsuarios& u = Usuario();
    const QString cond = (ConfigEmpresa().TIPOPERMISOS != 0 ? u.PermisosSupevisoresEmpleados() : u.PermisosSupevisores()).trimmed();
    if (!nCheck2->Value()) return cond;
    return (cond.isEmpty() ? QString() : cond + QStringLiteral(" and ")) + QStringLiteral(" (nvigente = ") + Sql::SqlTrue() +
           QStringLiteral(") ");
}

void PRO_CAPVACA::Reporte()
{
    kv::attendance::reporteVacaciones();
}

// The employee number is handed over while m_emp is still alive, then the two catalogues created
// in the constructor are freed; the window owns them.
PRO_CAPVACA::~PRO_CAPVACA()
{
    kv::attendance::recuerdaEmpleadoVacaciones(m_emp.ntrab);
    delete m_clases;
    delete m_conceptos;
}

bool PRO_CAPVACA::cargarEmpleado(long emp)
{
    // The same employee read again (the record bar reads its record back after "Grabar") keeps
    // the vacation shown selected, with its history.
    const QDate mostrada = emp > 0 && emp == m_emp.ntrab ? kv::attendance::vacacionSeleccionada(nGrid2, m_vacs) : QDate();
    // The selected date above had to be taken first, because it is compared with the old m_emp and
    // read from the old grid and list. m_emp is cleared again after a failed read, so that no
    // half-read employee reaches refill.
    m_emp = CV::Empleado();
    const bool ok = emp > 0 && CV::leerEmpleado(emp, m_emp);
    if (!ok) m_emp = CV::Empleado();
    kv::attendance::muestraCabeza(*this, m_emp, ok, m_rutaFotos);
    const bool acceso = ok && CV::puedeModificar(emp);
    // Reprocessing, editing and deleting need both a loaded employee and the permission to modify
    // him; the other commands stay as they are.
    nButton2->setEnabled(acceso);
    nGrid2->setAllowEdit(acceso);
    nGrid2->setAllowDelete(acceso);
    // The bar follows the employee shown, so that its navigation starts from him.
    if (ok) kv::attendance::sigueEmpleado(nBarra1, emp, m_sincronizando);
    if (ok) {
        const CV::Lineas l = CV::CalculaAntiguedad(m_emp, *m_clases);
        lblAnt->setCaption(l.antiguedad);
        lblDiasVacaciones->setCaption(l.derecho);
        if (l.conSaldo) lblSaldoReal->setCaption(l.saldo);
    } else {
        for (nLabel* e : {lblAnt, lblDiasVacaciones, lblSaldoReal}) e->setCaption(QString());
    }
    // The current period of the employee's payroll type bounds the dates typed.
    m_ajustes = kv::attendance::ajustesVacaciones(m_emp, ok);
    refill();
    // Has to follow refill, which rebuilds the list and clears the history. For a different
    // employee the date is invalid, as nothing of the former selection applies.
    kv::attendance::seleccionaVacacion(nGrid2, m_vacs, mostrada, [this](long row) { fillHistoria(row); });
    return ok;
}

// Reloads the vacations and rewrites the whole grid. Rows 1 to m_vacs.size() match the list in
// order, which deRenglon, fillHistoria and validarEditor rely on; the grid has one row more than
// the list. Without an employee the list is empty.
void PRO_CAPVACA::refill()
{
    m_vacs = m_emp.ntrab > 0 ? CV::cargar(m_emp.ntrab, m_soloAnio, ConfigEmpresa().IP_ANIO, m_conceptos) : QList<CV::Vacacion>();
    nGrid2->setRows(0);
    nGrid2->setRows(long(m_vacs.size()) + 1);
    cAuditoria aud;
    for (int i = 0; i < m_vacs.size(); ++i) {
        const CV::Vacacion& v = m_vacs[i];
        const long r = i + 1;
        nGrid2->setTextMatrix(r, ColInicio, kv::attendance::fechaVacacion(v.fecha));
        nGrid2->setTextMatrix(r, ColFin, kv::attendance::fechaVacacion(v.ffin));
        nGrid2->setTextMatrix(r, ColPago, kv::attendance::fechaVacacion(v.fpag));
        nGrid2->setTextMatrix(r, ColDias, v.dias);
        nGrid2->setTextMatrix(r, Col7mo, v.septimos);
        for (int k = 0; k < 3; ++k)
            if (nGrid2->ColVisible(ColCat1 + k)) nGrid2->setTextMatrix(r, ColCat1 + k, v.cat[k]);
        nGrid2->setTextMatrix(r, ColComentario, v.comentario);
        kv::attendance::marcaModificacion(nGrid2, r, kCapvacaAuditoria, aud, m_emp.ntrab, v);
    }
    // The history belonged to a selection that no longer holds; callers that want one select a
    // vacation after refill.
    nGrid3->setRows(0);
    nlblUserMod->setCaption(QString());
}

void PRO_CAPVACA::fillHistoria(long row)
{
    kv::attendance::llenaHistoriaVacaciones(nGrid3, nlblUserMod, nGrid2, row, kCapvacaAuditoria, m_emp.ntrab, m_vacs);
    // the calendar shows the month the selected vacation starts in
    if (row >= 1 && row <= m_vacs.size()) kv::attendance::llenaCalendarioVacaciones(calendario, m_vacs[row - 1].fecha);
}

// Returns a copy, so editing never alters m_vacs. A row past the list gives a blank vacation, the
// starting point for a new one.
CV::Vacacion PRO_CAPVACA::deRenglon(long row) const
{
    if (row >= 1 && row <= m_vacs.size()) return m_vacs[row - 1];
    return CV::Vacacion();
}

void PRO_CAPVACA::mostrarEditores()
{
    // Invalid and zero dates become an empty value, so the editor shows blank instead of a
    // meaningless date.
    const auto fecha = [](const QDate& d) { return !d.isValid() || Sql::isZeroDate(d) ? QVariant() : QVariant(d); };
    nText2[1]->setText(fecha(m_edit.fecha));
    nText2[2]->setText(fecha(m_edit.ffin));
    nText2[3]->setText(fecha(m_edit.fpag));
    nText2[4]->setText(m_edit.dias);
    nText2[5]->setText(m_edit.septimos);
    for (int k = 0; k < 3; ++k) nText2[7 + k]->setText(m_edit.cat[k]);
    // Fractional days: a one-day vacation may be given part of a day.
    nText2[4]->setEnabledProperty(m_ajustes.fraccion && m_edit.diasSpan() - m_edit.septimos == 1);
}

// Checks one editor's value and, if accepted, takes it into m_edit. The row being edited is left
// out of the others, or a vacation would clash with its own stored dates; for a new row there is
// nothing to leave out.
void PRO_CAPVACA::validarEditor(int i, QVariant& v, bool& cancel)
{
    CV::Aviso r;
    const QDate d = v.toDate();
    QList<CV::Vacacion> otras = m_vacs;
    if (m_fila >= 1 && m_fila <= otras.size()) otras.removeAt(m_fila - 1);
    switch (i) {
    case 1:
        // An empty first day means the user is done with the row: the edit is dropped and the
        // focus returns to the employee number, without a message.
        if (!d.isValid() || Sql::isZeroDate(d)) {
            cancelarRenglon();
            ntxtEmpCve->setFocus();
            return;
        }
        r = CV::validarPrimerDia(m_ajustes, otras, m_edit, d);
        break;
    case 2: r = CV::validarUltimoDia(m_ajustes, otras, m_edit, d); break;
    case 3: r = CV::validarPago(m_ajustes, m_edit, d); break;
    case 4: m_edit.dias = v.toDouble(); return;
    case 5: r = CV::validarSeptimos(m_ajustes, m_edit, v.toInt()); break;
    case 7:
    case 8:
    // Editors 7, 8 and 9 stand for categories 1, 2 and 3, hence i - 6.
    case 9: r = CV::validarCategoria(m_ajustes, m_edit, i - 6, v.toDouble()); break;
    case EdComentario: m_edit.comentario = v.toString(); return;
    default: return;
    }
    // A text without refusal is only a notice, and the value stands.
    if (!r.texto.isEmpty()) kv::MsgBox(r.texto, r.rechazo ? kv::vbExclamation : kv::vbInformation);
    cancel = r.rechazo;
    // The derived values show at once, also those a refused first day still filled in.
    for (int k : {3, 4}) {
        if (k == i) continue;
        nText2[k]->setText(k == 3 ? QVariant(m_edit.fpag) : QVariant(m_edit.dias));
    }
    // A change of dates or seventh days can turn the vacation into a one-day one or back. A span
    // of 3 with 2 seventh days leaves 1, and the editor opens if fractions are allowed.
    nText2[4]->setEnabledProperty(m_ajustes.fraccion && m_edit.diasSpan() - m_edit.septimos == 1);
}

bool PRO_CAPVACA::commitRenglon()
{
    // Read directly from the editor, so the comment is saved even if its validation has not run
    // yet.
    m_edit.comentario = nText2[EdComentario]->Text().toString();
    const auto graba = [this](const CV::Vacacion* anterior, QString& error) {
        return CV::grabar(m_emp.ntrab, anterior, m_edit, error, m_soloAnio);
    };
    if (!kv::attendance::grabaRenglon(nGrid2, m_fila, m_vacs, graba, nText2[1], nText2[1], [this] { refill(); })) return false;
    // The reload may have moved the vacation to another row, so it is found again by its first
    // day.
    kv::attendance::seleccionaVacacion(nGrid2, m_vacs, m_edit.fecha, [this](long row) { fillHistoria(row); });
    CV::revisarIncidencias(m_emp.ntrab);
    return true;
}

void PRO_CAPVACA::cancelarRenglon()
{
    kv::attendance::cancelaRenglon(nGrid2, m_fila);
}

bool PRO_CAPVACA::borrarRenglon(long row)
{
    return kv::attendance::borraRenglon(nGrid2, row, m_vacs,
                                        [this](const CV::Vacacion& v, QString& error) { return CV::borrar(m_emp.ntrab, v, error); });
}

void PRO_CAPVACA::verificar()
{
    // Each disagreement shows as it is found; a run that finds none says so, or the button would
    // seem to do nothing.
    const int anio = ConfigEmpresa().IP_ANIO;
    int revisadas = 0;
    // The call fills revisadas before the closing message uses it; the returned list serves only
    // to tell whether there were differences.
    if (CV::verificar(anio, CV::avisoVerificacion(), false, &revisadas).isEmpty())
        kv::MsgBox(CV::verificacionSinDiferencias(anio, revisadas), kv::vbInformation, QStringLiteral("Verificar"));
}

// A failure without an error text passes silently, and the grid is reloaded in either case.
void PRO_CAPVACA::reprocesar()
{
    QString error;
    if (!CV::reprocesar(m_emp.ntrab, error) && !error.isEmpty()) kv::MsgBox(error, kv::vbExclamation);
    refill();
}

void PRO_CAPVACA::importar()
{
    const QString archivo = kv::attendance::archivoAImportar(nText4, QStringLiteral("¿Desea importar las vacaciones?"));
    if (archivo.isEmpty()) return;
    kv::attendance::informaImportacion(CV::importar(archivo), Frame3);
    // The imported rows may include the employee on screen, so his list is read again.
    refill();
}
