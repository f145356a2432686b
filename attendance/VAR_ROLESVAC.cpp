/*
 * Shows and edits the vacation rosters of one year, payroll type and labour class. Refill loads
 * the read-only consultation tab and RefillActual the creation tab. A line edit runs from
 * editarRenglon, which loads the row editors, through terminarRenglon, which writes the line back,
 * to GenerarTermino, which computes its end dates. Changed lines carry a mark in ColMarca;
 * GrabarRoles rebuilds those with deLinea, saves them and reloads the tab. Roster grid and term
 * grids belong together by row number, and m_fila holds the line under edit.
 */
#include "attendance/VAR_ROLESVAC.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/DiasSemana.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/VA_GENDIAS.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

namespace RV = RolesVacaciones;

namespace {

// The order is that of the payroll type numbers: type n is entry n - 1, so type 2 is "Quincenal".
const char* const kRolesvacTipos[] = {"Semanal", "Quincenal", "Mensual", "Decenal", "Especial"};

// Accepts the two forms a date has in this window, a QDate from a date box or hidden cell and
// dd/MM/yyyy text from a visible one. Anything else, an empty cell included, gives an invalid
// date, which the callers test for.
QDate rolesvacFecha(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

VAR_ROLESVAC::VAR_ROLESVAC(QWidget* parent) : QWidget(parent), m_clases(new tCatClasesLaborales)
{
    setObjectName(QStringLiteral("VAR_ROLESVAC"));
    setWindowTitle(QStringLiteral("Tabla de roles vacacionales"));
    m_clases->Leer();
    ui::Constructor b(this);
    m_barra = new nBarra(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    // The key has four columns: the bar only raises its events and the window walks the rosters.
    m_barra->setManual(true);
    m_barra->setEnableAlta(false);
    m_barra->setEnableLocalizar(false);
    m_barra->setEnableBaja(false);
    m_tabs = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0, {QStringLiteral("Consultar"), QStringLiteral("Crear")});
    nFrame* consulta = b.pagina(m_tabs, TabConsultar, QStringLiteral("fraConsultar"));
    nFrame* crear = b.pagina(m_tabs, TabCrear, QStringLiteral("fraCrear"));
    connect(m_tabs, &nTabStrip::ResizeEvent, m_tabs, &nTabStrip::Resize);

    // Header and width of each roster column, indexed by c - 1, so there must be an entry for
    // every column up to ColDia. Columns 5 to 8 have width 0 and are hidden, yet they hold working
    // data of the line such as its period and its change mark.
    const std::pair<const char*, int> cols[] = {{"Número de |rol", 70}, {"Quincena | de pago", 70}, {" Fecha de | inicio", 80},
                                                {"| Mes", 90}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {" Día de | Inicio", 55}};
    auto crearRoles = [&](QWidget* padre, const char* nombre) {
        nGrid* g = b.rejilla(padre, QString::fromLatin1(nombre), 0, 0, 0, 0);
        g->setCols(ColDia);
        g->setHeaderLines(2);
        for (int c = 1; c <= ColDia; ++c) {
            g->setColHeader(c, QString::fromUtf8(cols[c - 1].first));
            g->setColWidth(c, cols[c - 1].second);
            if (cols[c - 1].second == 0) g->setColVisible(c, false);
        }
        g->setAllowSort(false);
        return g;
    };
    auto crearTabla = [&](QWidget* padre, const char* nombre) {
        nGrid* g = b.rejilla(padre, QString::fromLatin1(nombre), 0, 0, 0, 0);
        // Columns 1 to 11 take the day numbers and 12 to 22 the full dates of the same eleven
        // bands; see ponerTerminos. The first six are visible, the rest just store data.
        g->setCols(22);
        for (int c = 1; c <= 22; ++c) {
            g->setColWidth(c, c <= 6 ? 55 : 0);
            if (c > 6) g->setColVisible(c, false);
        }
        g->setAllowEdit(false);
        g->setAllowSort(false);
        return g;
    };

    // ---- consultation tab
    m_cAnio = b.texto(consulta, {"txtAnioConsulta", nText::numeros, "Año", 500, 0, 0, 1200, 4});
    m_cTipo = b.texto(consulta, {"nPeriodosConsulta", nText::ComboList, "Tipo de nómina", 1500, 0, 0, 3200});
    m_cClase = b.texto(consulta, {"nCLConsulta", nText::numeros, "Clase laboral", 1200, 0, 0, 1700, 1});
    m_cRoles = crearRoles(consulta, "nGrid1");
    m_cRoles->setAllowEdit(false);
    m_cRoles->setAllowDelete(false);
    m_cRoles->setAllowInsert(false);
    auto* ct1 = b.etiqueta(consulta, {"lblTabla1Consulta", "Días de término tabla 1"});
    m_cTabla1 = crearTabla(consulta, "TablaConsulta1");
    auto* ct2 = b.etiqueta(consulta, {"lblTabla2Consulta", "Días de término tabla 2"});
    m_cTabla2 = crearTabla(consulta, "TablaConsulta2");

    // ---- creation tab
    m_anio = b.texto(crear, {"nAnio", nText::numeros, "Año", 500, 0, 0, 1200, 4});
    m_tipo = b.texto(crear, {"nPeriodos", nText::ComboList, "Tipo de nómina", 1500, 0, 0, 3200});
    m_clase = b.texto(crear, {"nCL", nText::numeros, "Clase laboral", 1200, 0, 0, 1700, 1});
    m_complemento = b.texto(crear, {"nComplemento", nText::numeros, "Días de complemento", 1800, 0, 0, 2500, 4});
    for (int i = 0; i < 7; ++i) m_dias[size_t(i)] = b.casilla(crear, {QStringLiteral("chkDia%1").arg(i), kv::diasSemana()[i]});
    m_festivos = b.casilla(crear, {"chkFestivos", "Días festivos"});
    // The box shows what BuscarFestivos finds in the holiday table and is not an input.
    m_festivos->setEnabled(false);
    m_verFestivos = b.etiqueta(crear, {"lblMostrarFestivos", "Mostrar festivos"});
    m_verFestivos->setHiperLink(true);
    m_semestral = b.casilla(crear, {"chkSemestral", "Periodo semestral"});
    m_anual = b.casilla(crear, {"chkAnual", "Periodo anual"});
    auto* diasTitulo = b.etiqueta(crear, {"lblDiasBanda", "Número de días hábiles a disfrutar de acuerdo al periodo"});
    m_verTabla = b.etiqueta(crear, {"lblVerTabla", "Ver tabla"});
    m_verTabla->setHiperLink(true);
    m_diasBanda = b.rejilla(crear, QStringLiteral("nGridDias"), 0, 0, 0, 0);
    m_diasBanda->setCols(7);
    m_diasBanda->setRows(1);
    for (int c = 1; c <= 7; ++c) m_diasBanda->setColWidth(c, 55);
    m_diasBanda->setAllowEdit(false);
    m_diasBanda->setAllowSort(false);
    m_diasBanda->setAllowDelete(false);
    m_diasBanda->setAllowInsert(false);
    // One fixed row: scroll bars would only cover it.
    m_diasBanda->setScrollBars(NoScrollBars);
    auto* encabezado = b.etiqueta(crear, {"lblCaptura", "Capture cada rol"});
    m_roles = crearRoles(crear, "nGrid2");
    m_usuarioMod = b.etiqueta(crear, {"lblUsuarioMod", ""});
    auto* dt = b.etiqueta(crear, {"lblTermino", "Días de término"});
    m_tabla1 = crearTabla(crear, "Tabla1");
    m_tabla2 = crearTabla(crear, "Tabla2");
    auto* t1 = b.etiqueta(crear, {"lblTabla1", "Tabla 1"});
    auto* t2 = b.etiqueta(crear, {"lblTabla2", "Tabla 2 con complemento"});
    m_generar = b.boton(crear, {"nGenerar", "Generar"});
    m_grabar = b.boton(crear, {"nGrabar", "Grabar"});
    m_cancelar = b.boton(crear, {"nCancelar", "Cancelar"});
    for (nButton* bt : {m_generar, m_grabar, m_cancelar}) bt->setMinimumSize(110, 28);

    // ---- row editors over the edited roster line
    auto* marco = new nFrame(crear);
    marco->setObjectName(QStringLiteral("nFrame2"));
    marco->setCaptionStyle(frCaptionNone);
    marco->hide();
    for (int i = 0; i < kEditores; ++i) {
        m_ed[size_t(i)] = new nText(marco);
        m_ed[size_t(i)]->setObjectName(QStringLiteral("nText2_%1").arg(i));
        m_ed[size_t(i)]->setBorderStyle(nText::BorderNone);
        m_ed[size_t(i)]->setGeometry(0, 0, 1, 18);
    }
    m_ed[EdNumero]->setEdit(nText::numeros);
    m_ed[EdNumero]->setMaxLength(2);
    m_ed[EdPeriodo]->setEdit(nText::ComboList);
    m_ed[EdInicio]->setEdit(nText::fecha);
    m_ed[EdMes]->setEnabledProperty(false);
    m_ed[EdDia]->setEdit(nText::numeros);
    m_ed[EdDia]->setEnabledProperty(false);
    const std::pair<Ed, const char*> ayudas[] = {{EdNumero, "Indique el número de rol"},
                                                 {EdPeriodo, "Indique el número de periodo"},
                                                 {EdInicio, "Indique la fecha de inicio"}};
    for (const auto& [e, texto] : ayudas) {
        const QString t = QString::fromUtf8(texto);
        connect(m_ed[size_t(e)], &nText::HelpText, this, [t](QString& ayuda) { ayuda = t; });
    }
    // The grid is given its row editors by object name, so this text must equal the name set on
    // marco above.
    m_roles->setFrame(QStringLiteral("nFrame2"));
    m_roles->setFrameMoveable(true);

    const tConfigEmpresa& cfg = ConfigEmpresa();
    // Offers the payroll types that the company has switched on. If there are none, type 1 is
    // added, because tipo() and the initial selection need at least one entry.
    for (nText* t : {m_tipo, m_cTipo}) {
        for (int n = 1; n <= 5; ++n)
            if (cfg.ITPTIP(n) == QLatin1String("S")) t->AddItem(QString::fromLatin1(kRolesvacTipos[n - 1]), n, n);
        if (t->ListCount() == 0) t->AddItem(QString::fromLatin1(kRolesvacTipos[0]), 1, 1);
    }

    auto* cl = new QVBoxLayout(consulta);
    auto* c1 = new QHBoxLayout;
    for (nText* t : {m_cAnio, m_cTipo, m_cClase}) c1->addWidget(t);
    c1->addStretch();
    cl->addLayout(c1);
    cl->addWidget(m_cRoles, 2);
    // The two term grids side by side keep every grid readable on a short screen.
    auto terminos = [](QWidget* e1, nGrid* g1, QWidget* e2, nGrid* g2) {
        auto* par = new QHBoxLayout;
        for (auto [e, g] : {std::pair<QWidget*, nGrid*>{e1, g1}, {e2, g2}}) {
            auto* col = new QVBoxLayout;
            col->addWidget(e);
            col->addWidget(g, 1);
            g->setMinimumHeight(110);
            par->addLayout(col, 1);
        }
        return par;
    };
    cl->addLayout(terminos(ct1, m_cTabla1, ct2, m_cTabla2), 1);
    m_cRoles->setMinimumHeight(150);

    auto* lay = new QVBoxLayout(crear);
    auto* f1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_anio, m_tipo, m_clase, m_complemento}) f1->addWidget(w);
    f1->addStretch();
    lay->addLayout(f1);
    auto* f2 = new QHBoxLayout;
    for (nCheck* c : m_dias) f2->addWidget(c);
    f2->addStretch();
    lay->addLayout(f2);
    auto* f3 = new QHBoxLayout;
    f3->addWidget(m_festivos);
    f3->addWidget(m_verFestivos);
    for (nCheck* c : {m_semestral, m_anual}) f3->addWidget(c);
    f3->addStretch();
    lay->addLayout(f3);
    auto* f5 = new QHBoxLayout;
    f5->addWidget(diasTitulo);
    f5->addWidget(m_verTabla);
    f5->addStretch();
    lay->addLayout(f5);
    // There are no scroll bars, so the size must hold everything: seven columns of 55 pixels (7 *
    // 55 + 6 = 391) and two row heights, for the header and the single row.
    m_diasBanda->setFixedSize(7 * 55 + 6, 2 * m_diasBanda->RowHeight() + 12);
    lay->addWidget(m_diasBanda);
    lay->addWidget(encabezado);
    lay->addWidget(m_roles, 2);
    m_roles->setMinimumHeight(150);
    lay->addWidget(m_usuarioMod);
    m_usuarioMod->setMinimumHeight(m_usuarioMod->sizeHint().height());
    lay->addWidget(dt);
    lay->addLayout(terminos(t1, m_tabla1, t2, m_tabla2), 1);
    auto* f4 = new QHBoxLayout;
    for (nButton* bt : {m_generar, m_grabar, m_cancelar}) f4->addWidget(bt);
    f4->addStretch();
    lay->addLayout(f4);

    auto* ventana = new QVBoxLayout(this);
    m_barra->setMinimumSize(nBarra::kButtons * nBarra::kButtonW, nBarra::kButtonH);
    ventana->addWidget(m_barra, 0, Qt::AlignLeft);
    ventana->addWidget(m_tabs, 1);
    b.terminar();
    // The pages lie over the strip outside the window's layout: the strip asks for their room
    // once the captions are fitted.
    const QSize paginas = crear->minimumSizeHint().expandedTo(consulta->minimumSizeHint());
    m_tabs->setMinimumSize(paginas.width() + 8, paginas.height() + 34);
    // The row editors are placed after the captions are fitted, each over its own cell only:
    // a wider one would hide its neighbour's value.
    int x = 1;
    for (int c = ColNumero; c <= ColDia; ++c) {
        const int ancho = cols[c - 1].second;
        // Editors for ColNumero to ColMes have the same number as their column and ColDia has its
        // own. The hidden columns give -1 and get no editor; their width of 0 leaves x unchanged.
        const int e = c == ColDia ? EdDia : c <= ColMes ? c : -1;
        if (e > 0) {
            m_ed[size_t(e)]->setMinimumSize(0, 0);
            m_ed[size_t(e)]->setGeometry(x, 0, ancho, 18);
        }
        x += ancho;
    }
    // A one-pixel editor just after the last column: 1 + 70 + 70 + 80 + 90 + 55 puts it at x =
    // 366. When the focus reaches it, the focusChanged slot below ends the line.
    m_ed[EdCommit]->setGeometry(x, 0, 1, 18);
    marco->setGeometry(0, 0, x + 2, 18);

    // The two boxes are one choice: a click on either sets the other to the opposite value, and
    // the band titles follow.
    connect(m_semestral, &nCheck::Click, this, [this] {
        m_anual->setValue(!m_semestral->Value());
        ponerTitulos(m_semestral->Value());
    });
    connect(m_anual, &nCheck::Click, this, [this] {
        m_semestral->setValue(!m_anual->Value());
        ponerTitulos(m_semestral->Value());
    });
    connect(m_roles, &nGrid::Click, this, [this](long& fila) { mostrarUsuario(fila); });
    connect(m_generar, &nButton::Click, this, [this] {
        if (kv::MsgBox(QStringLiteral("¿Está seguro de procesar todos los días de término?"),
                       kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Roles de vacaciones")) == kv::vbYes)
            GenerarTermino(0);
    });
    connect(m_grabar, &nButton::Click, this, [this] { GrabarRoles(); });
    connect(m_verFestivos, &nLabel::Click, this, &VAR_ROLESVAC::mostrarFestivos);
    // Cancelling is a reload: the stored rosters replace the lines, which drops what was typed
    // since the last save.
    connect(m_cancelar, &nButton::Click, this, &VAR_ROLESVAC::RefillActual);
    // The event asks whether to cancel the deletion, so the success of borrarRenglon is inverted.
    connect(m_roles, &nGrid::Delete, this, [this](long& fila, bool& cancel) { cancel = !borrarRenglon(fila); });
    for (nText* t : {m_anio, m_clase})
        connect(t, &nText::Validar, this, [this](QVariant&, bool&) { RefillActual(); });
    // The periods on offer depend on the payroll type, so the editor's list is refilled as well as
    // the lines.
    connect(m_tipo, &nText::Validar, this, [this](QVariant&, bool&) {
        LlenaPeriodos();
        RefillActual();
    });
    for (nText* t : {m_cAnio, m_cTipo, m_cClase})
        connect(t, &nText::Validar, this, [this](QVariant&, bool&) { Refill(); });

    connect(m_roles, &nGrid::RowRequestEdit, this, [this](long& fila, long&, bool&) { editarRenglon(fila); });
    // Editing starts at the period, because editarRenglon has already put a roster number in the
    // first editor.
    connect(m_roles, &nGrid::RowEditBegin, this, [this](long&, bool&) { m_ed[EdPeriodo]->setFocus(Qt::OtherFocusReason); });
    connect(m_ed[EdNumero], &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        const int n = v.toInt();
        if (n == 0) {
            // Leaves the row once the editor has let the value go.
            QMetaObject::invokeMethod(this, &VAR_ROLESVAC::cancelarRenglon, Qt::QueuedConnection);
            return;
        }
        // The number identifies the roster within the year, type and class on screen, so a second
        // line with the same one is refused.
        if (repetido(ColNumero, n)) {
            kv::MsgBox(QStringLiteral("No puede capturar dos veces el mismo rol."), kv::vbExclamation);
            cancel = true;
        }
    });
    connect(m_ed[EdPeriodo], &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        const int p = v.toInt();
        // Set while Escape is leaving the line. Without this test the empty period would raise its
        // message and hold the focus in a line the user wants to drop.
        if (m_escapePeriodo) return;
        if (p == 0) {
            kv::MsgBox(QStringLiteral("Debe capturar un número de periodo."), kv::vbExclamation);
            cancel = true;
        } else if (m_ed[EdNumero]->Text().toInt() > 0 && repetido(ColPeriodo, p)) {
            kv::MsgBox(QStringLiteral("No puede capturar dos veces el mismo periodo de pago."), kv::vbExclamation);
            cancel = true;
        }
    });
    // Code 27 is Escape. The key is consumed, the period check is switched off, and the cancel is
    // queued so that the editor is not closed from inside its own key event.
    connect(m_ed[EdPeriodo], &nText::KeyPress, this, [this](int& tecla) {
        if (tecla != 27 || !m_roles->isRowEdit()) return;
        tecla = 0;
        m_escapePeriodo = true;
        QMetaObject::invokeMethod(this, &VAR_ROLESVAC::cancelarRenglon, Qt::QueuedConnection);
    });
    connect(m_ed[EdInicio], &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        QDate d = rolesvacFecha(v);
        if (!d.isValid()) {
            cancel = true; // refused without a message
            return;
        }
        // A date of another year moves into the roster year. For 2025, 10/05/2024 becomes
        // 10/05/2025, and 29/02/2024, which 2025 does not have, becomes 01/03/2025. v is a
        // reference, so the corrected date replaces the typed one.
        if (anio() > 0 && d.year() != anio()) {
            const QDate movida(anio(), d.month(), d.day());
            d = movida.isValid() ? movida : QDate(anio(), 3, 1);
            v = d;
        }
        m_ed[EdMes]->setText(RV::nombreMes(d.month()));
        m_ed[EdDia]->setText(d.day());
    });
    // The end of a line edit depends on where the focus goes: EdCommit writes the line, EdCancela
    // drops it. now is null when no widget of the program has the focus, for example after
    // switching to another program, and the edit then stays open.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !m_roles->isRowEdit()) return;
        if (now == m_ed[EdCommit]) terminarRenglon();
        else if (now == m_ed[EdCancela]) cancelarRenglon();
    });

    // The codes 5 to 8 tell navegar which way to go: first, previous, next, last.
    connect(m_barra, &nBarra::Primero, this, [this] { navegar(5); });
    connect(m_barra, &nBarra::Anterior, this, [this] { navegar(6); });
    connect(m_barra, &nBarra::Siguiente, this, [this] { navegar(7); });
    connect(m_barra, &nBarra::Ultimo, this, [this] { navegar(8); });
    // The window does the saving itself, so the bar gets an empty statement. A line still open is
    // ended first, otherwise its values would not yet be in the grid when GrabarRoles collects the
    // marked lines.
    connect(m_barra, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        if (m_roles->isRowEdit()) terminarRenglon();
        cancel = !GrabarRoles();
    });
    connect(m_barra, &nBarra::Baja, this, [](bool& cancel) { cancel = true; });
    connect(m_barra, &nBarra::Otro, this, [this] { m_anio->setFocus(Qt::OtherFocusReason); });
    connect(m_barra, &nBarra::Cambio, this, [this] { m_anio->setFocus(Qt::OtherFocusReason); });
    connect(m_barra, &nBarra::Imprimir, this, [this] {
        sPrinter p;
        Reporte(p);
    });
    connect(m_tabs, &nTabStrip::Click, this, [this] { seleccionarPestana(m_tabs->TabSelected()); });

    // Starts at the year kept by the destructor of an earlier window, or one year after the
    // proposed one if none is stored: a proposal of 2024 opens 2025.
    const int guardado = RV::anioCatalogo();
    const int inicial = guardado > 0 ? guardado : cfg.anioPropuesto() + 1;
    setSeleccion(inicial, m_tipo->ItemData(1).toInt(), 1);
    // Reads the selected payroll type, so the selection has to be set before this call.
    LlenaPeriodos();
    m_complemento->setText(5);
    setConsulta(inicial, m_cTipo->ItemData(1).toInt(), 1);
    seleccionarPestana(TabConsultar);
}

// Keeps the year of the creation tab for the next opening. The write is skipped without a company
// connection, which may already be gone when the window is destroyed, and when no year is entered.
VAR_ROLESVAC::~VAR_ROLESVAC()
{
    if (kv::hasCompanyConnection() && anio() > 0) RV::guardarAnioCatalogo(anio());
    delete m_clases;
}

int VAR_ROLESVAC::anio() const
{
    return m_anio->Text().toInt();
}

// A type that is not in the list leaves the former one selected. The call ends in a reload, so
// unsaved lines on the creation tab are replaced.
void VAR_ROLESVAC::setSeleccion(int anio, int tipo, int clase)
{
    m_anio->setText(anio);
    for (int i = 1; i <= m_tipo->ListCount(); ++i)
        if (m_tipo->ItemData(i).toInt() == tipo) m_tipo->setListIndex(i);
    m_clase->setText(clase);
    RefillActual();
}

// One letter per day box in the order of m_dias, S for ticked and N for clear; with just the last
// two ticked it gives "NNNNNSS". RefillActual reads stored strings by the same positions.
QString VAR_ROLESVAC::descansos() const
{
    QString s;
    for (nCheck* c : m_dias) s += c->Value() ? QLatin1Char('S') : QLatin1Char('N');
    return s;
}

void VAR_ROLESVAC::ponerTerminos(nGrid* t1, nGrid* t2, long fila, const RV::Rol& r)
{
    for (int k = 1; k <= 11; ++k) {
        const QDate f = r.fin[size_t(k - 1)], c = r.finCom[size_t(k - 1)];
        // Semestral rows show the odd columns in the six visible bands.
        const int vis = r.semestral ? (k % 2 == 1 ? (k + 1) / 2 : 0) : k;
        // On a half-yearly roster band k = 3 goes to column (3 + 1) / 2 = 2 and k = 11 to column
        // 6, while an even k gives 0 and is not shown. On a yearly one the column is k itself.
        if (vis >= 1 && vis <= 11) {
            t1->setTextMatrix(fila, vis, f.isValid() ? QVariant(f.day()) : QVariant(QString()));
            t2->setTextMatrix(fila, vis, c.isValid() ? QVariant(c.day()) : QVariant(QString()));
        }
        // The full date is kept for all eleven bands, shown or not, because the day number alone
        // could not be turned back into a date. deLinea reads these cells when a line is saved.
        t1->setTextMatrix(fila, k + 11, f);
        t2->setTextMatrix(fila, k + 11, c);
    }
}

// An index below 1 means nothing is selected; the first entry then counts, and the constructor
// makes sure that there is one.
int VAR_ROLESVAC::tipo() const
{
    return m_tipo->ItemData(qMax(1, m_tipo->ListIndex())).toInt();
}

int VAR_ROLESVAC::tipoConsulta() const
{
    return m_cTipo->ItemData(qMax(1, m_cTipo->ListIndex())).toInt();
}

int VAR_ROLESVAC::anioConsulta() const
{
    return m_cAnio->Text().toInt();
}

int VAR_ROLESVAC::claseConsulta() const
{
    return m_cClase->Text().toInt();
}

// Fills a roster grid and its two term grids from one list. Both tabs use it, so a change here
// shows in consultation and creation alike.
void VAR_ROLESVAC::llenarRoles(nGrid* roles, nGrid* t1, nGrid* t2, const QList<RV::Rol>& lista)
{
    for (nGrid* g : {roles, t1, t2}) {
        g->Clear();
        // Leaves at least 20 lines and at least one empty line after the last roster: 25 rosters
        // give 26 rows. The three grids get the same count because row f must mean the same roster
        // in each.
        g->setRows(qMax<long>(20, lista.size() + 1));
    }
    bool semestral = false;
    for (int i = 0; i < lista.size(); ++i) {
        const RV::Rol& r = lista[i];
        const long f = i + 1;
        // The titles are shared by the whole grid, so a single half-yearly roster is enough to
        // switch them.
        semestral = semestral || r.semestral;
        roles->setTextMatrix(f, ColNumero, qlonglong(r.numero));
        roles->setTextMatrix(f, ColQuincena, qlonglong(r.periodoPago));
        roles->setTextMatrix(f, ColInicio, r.inicio.toString(QStringLiteral("dd/MM/yyyy")));
        roles->setTextMatrix(f, ColMes, RV::nombreMes(r.inicio.month()));
        // The period is stored twice: ColQuincena is the cell the user sees, and ColPeriodo is the
        // one that editarRenglon and repetido test.
        roles->setTextMatrix(f, ColPeriodo, qlonglong(r.periodoPago));
        roles->setTextMatrix(f, ColUsuario, r.usuario > 0 ? Usuario().USER_NAME(r.usuario) : QString());
        roles->setTextMatrix(f, ColFecha, r.modificado.toString(QStringLiteral("dd/MM/yyyy")));
        // A line just read matches the database, so it starts unmarked and GrabarRoles passes over
        // it.
        roles->setTextMatrix(f, ColMarca, 0);
        roles->setTextMatrix(f, ColDia, r.inicio.day());
        ponerTerminos(t1, t2, f, r);
    }
    const QStringList titulos = semestral ? QStringList{"1 y 2", "3 y 4", "5 y 6", "7 y 8", "9 y 10", "11 en adelante"}
                                          : QStringList{"1", "2", "3", "4", "5", "6..."};
    for (int c = 1; c <= 6; ++c)
        for (nGrid* g : {t1, t2}) g->setColHeader(c, titulos[c - 1]);
}

void VAR_ROLESVAC::RefillActual()
{
    // An open edit is dropped first, since its line is about to be replaced. m_fila = 0 means that
    // no line is under edit.
    if (m_roles->isRowEdit()) m_roles->CancelEdit(false);
    m_fila = 0;
    LlenaDiasxClaseLaboral();
    m_usuarioMod->setCaption(QString());
    // Without a year nothing is queried and the grids are left empty.
    const QList<RV::Rol> roles = anio() > 0 ? RV::leerRoles(anio(), tipo(), m_clase->Text().toInt()) : QList<RV::Rol>();
    llenarRoles(m_roles, m_tabla1, m_tabla2, roles);
    bool semestral = false;
    for (const RV::Rol& r : roles) semestral = semestral || r.semestral;
    m_semestral->setValue(semestral);
    m_anual->setValue(!semestral);
    ponerTitulos(semestral);
    // Rest days and complement belong to each roster but have one set of controls here, so the
    // first roster supplies them. Without rosters the seven days are cleared and the complement is
    // 0.
    const QString d = roles.isEmpty() ? QStringLiteral("NNNNNNN") : roles.first().descansos;
    for (int i = 0; i < 7; ++i) m_dias[size_t(i)]->setValue(d.mid(i, 1) == QLatin1String("S"));
    m_complemento->setText(roles.isEmpty() ? 0 : roles.first().complemento);
    BuscarFestivos();
    // Comes last, when the controls again match what is stored, and disables the save and cancel
    // buttons.
    hayCambios(false);
}

void VAR_ROLESVAC::Refill()
{
    const QList<RV::Rol> roles =
        anioConsulta() > 0 ? RV::leerRoles(anioConsulta(), tipoConsulta(), claseConsulta()) : QList<RV::Rol>();
    llenarRoles(m_cRoles, m_cTabla1, m_cTabla2, roles);
}

void VAR_ROLESVAC::setConsulta(int anio, int tipo, int clase)
{
    m_cAnio->setText(anio);
    for (int i = 1; i <= m_cTipo->ListCount(); ++i)
        if (m_cTipo->ItemData(i).toInt() == tipo) m_cTipo->setListIndex(i);
    m_cClase->setText(clase);
    Refill();
}

// Moves the consultation tab through the stored combinations of year, type and class. The keys are
// read again on each call, so rosters saved since the last move are found.
void VAR_ROLESVAC::navegar(int boton)
{
    using Clave = std::array<int, 3>;
    QList<Clave> claves;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT DISTINCT ROLYEAR, ROLTIPO, ROLCLASELABORAL FROM [ROLES DE VACACIONES] "
                                                  "ORDER BY ROLYEAR, ROLTIPO, ROLCLASELABORAL"),
                                   {}, kv::sql::Donde(QStringLiteral("VAR_ROLESVAC"), QStringLiteral("Refill")));
    for (; !rs.eof(); rs.moveNext())
        claves << Clave{int(rs.toLong(QStringLiteral("ROLYEAR"))), int(rs.toLong(QStringLiteral("ROLTIPO"))),
                        int(rs.toLong(QStringLiteral("ROLCLASELABORAL")))};
    if (claves.isEmpty()) return;
    // std::array compares element by element from the left, the same order as the ORDER BY above.
    // The current key need not exist: with 2024-1-1 and 2025-1-1 stored and 2024-2-1 on screen,
    // next finds 2025-1-1 and previous 2024-1-1.
    const Clave actual{anioConsulta(), tipoConsulta(), claseConsulta()};
    std::optional<Clave> destino;
    if (boton == 5) destino = claves.first();
    else if (boton == 8) destino = claves.last();
    else if (boton == 7) {
        for (const Clave& c : claves)
            if (c > actual) {
                destino = c;
                break;
            }
    } else {
        // Runs without a break, so the last key below the current one, which is the nearest, is
        // what remains.
        for (const Clave& c : claves)
            if (c < actual) destino = c;
    }
    // Past either end destino stays empty and the screen keeps its selection.
    if (destino) setConsulta((*destino)[0], (*destino)[1], (*destino)[2]);
}

void VAR_ROLESVAC::seleccionarPestana(int tab)
{
    m_tabs->setTabSelected(tab);
    // The page of the other tab stays hidden even before the strip has taken its pages.
    for (int i = TabConsultar; i <= TabCrear; ++i)
        if (QWidget* f = findChild<QWidget*>(m_tabs->Frame(i))) f->setVisible(i == tab);
    // Each change to the creation tab reads the stored rosters again, so lines typed but not saved
    // do not outlive a switch of tabs.
    if (tab == TabCrear) {
        RefillActual();
        m_anio->setFocus(Qt::OtherFocusReason);
    }
    // The report is made from the consultation selection, so printing is offered on that tab
    // alone.
    m_barra->setEnableImprimir(tab == TabConsultar);
}

// Keeps the two buttons and the bar in the same state; callers should use this rather than set one
// of the three themselves.
void VAR_ROLESVAC::hayCambios(bool si)
{
    m_grabar->setEnabled(si);
    m_cancelar->setEnabled(si);
    m_barra->setModificado(si);
}

void VAR_ROLESVAC::LlenaPeriodos()
{
    nText* ed = m_ed[EdPeriodo];
    ed->Clear();
    const int t = tipo();
    // The ascending order matters for more than display: for type 2 the loop stops at the first
    // number above 24 and relies on no smaller one following.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPNO, IPNOM FROM [CATALOGO PERIODOS] WHERE IPTIPO = ? ORDER BY IPNO"), {t},
                                   kv::sql::Donde(QStringLiteral("VAR_ROLESVAC"), QStringLiteral("LlenaPeriodos")));
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 no = rs.toLong(QStringLiteral("IPNO"));
        // A half-monthly payroll has 24 periods in a year; later ones are not roster periods.
        if (t == 2 && no > 24) break;
        ed->AddItem(rs.value(QStringLiteral("IPNOM")).toString().left(10), qlonglong(no), qlonglong(no));
    }
}

// Looks for the value in the other lines. The line under edit is left out, as it would match its
// own former value, and lines without a roster number count as empty. It therefore depends on
// m_fila being set by editarRenglon.
bool VAR_ROLESVAC::repetido(int col, int valor) const
{
    for (long f = 1; f <= m_roles->Rows(); ++f)
        if (f != m_fila && m_roles->TextMatrix(f, ColNumero).toInt() > 0 && m_roles->TextMatrix(f, col).toInt() == valor) return true;
    return false;
}

void VAR_ROLESVAC::editarRenglon(long fila)
{
    m_fila = fila;
    // Clears what an earlier Escape left behind; otherwise the period of this line would not be
    // checked.
    m_escapePeriodo = false;
    // A line with a period above 0 is loaded into the editors. Any other line is new: it proposes
    // its row number as roster number, so row 4 offers 4, and leaves the remaining editors empty.
    const bool guardado = m_roles->TextMatrix(fila, ColPeriodo).toInt() > 0;
    const QDate inicio = rolesvacFecha(m_roles->TextMatrix(fila, ColInicio));
    m_ed[EdNumero]->setText(guardado ? m_roles->TextMatrix(fila, ColNumero).toInt() : int(fila));
    m_ed[EdPeriodo]->setText(guardado ? QVariant(m_roles->TextMatrix(fila, ColPeriodo).toInt()) : QVariant());
    m_ed[EdInicio]->setText(guardado && inicio.isValid() ? QVariant(inicio) : QVariant());
    m_ed[EdMes]->setText(guardado && inicio.isValid() ? RV::nombreMes(inicio.month()) : QString());
    m_ed[EdDia]->setText(guardado && inicio.isValid() ? QVariant(inicio.day()) : QVariant());
    // Loading values is not a change by the user, so the editors start as unmodified.
    for (int i = EdNumero; i < EdCommit; ++i) m_ed[size_t(i)]->setModificado(false);
}

void VAR_ROLESVAC::terminarRenglon()
{
    // Both the focus slot and the save event of the bar can lead here, so a call that finds no
    // open edit does nothing.
    if (!m_roles->isRowEdit()) return;
    const long fila = m_fila > 0 ? m_fila : m_roles->Row();
    QDate inicio = rolesvacFecha(m_ed[EdInicio]->Text());
    // Applies the year rule of the date box again, for an edit that ends without that check having
    // run.
    if (inicio.isValid() && anio() > 0 && inicio.year() != anio()) {
        const QDate movida(anio(), inicio.month(), inicio.day());
        inicio = movida.isValid() ? movida : QDate(anio(), 3, 1);
    }
    const int periodo = m_ed[EdPeriodo]->Text().toInt();
    // One value for each column from ColNumero to ColMes, in that order, so that valores[c - 1]
    // belongs to column c. Values are compared as text, since a cell may hold a number or a
    // string.
    const QVariant valores[] = {m_ed[EdNumero]->Text().toInt(), periodo,
                                inicio.isValid() ? inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                inicio.isValid() ? RV::nombreMes(inicio.month()) : QString()};
    bool cambio = false;
    for (int c = ColNumero; c <= ColMes; ++c) {
        if (m_roles->TextMatrix(fila, c).toString() == valores[c - 1].toString()) continue;
        m_roles->setTextMatrix(fila, c, valores[c - 1]);
        m_roles->setCellModificado(fila, c, true);
        cambio = true;
    }
    // The hidden period must follow the visible one, because deLinea prefers it when the line is
    // saved.
    m_roles->setTextMatrix(fila, ColPeriodo, periodo);
    m_roles->setTextMatrix(fila, ColDia, inicio.isValid() ? QVariant(inicio.day()) : QVariant());
    if (cambio) {
        m_roles->setTextMatrix(fila, ColMarca, 1);
        hayCambios(true);
    }
    m_roles->setTextMatrix(fila, ColUsuario, Usuario().USER_NAME());
    m_roles->setTextMatrix(fila, ColFecha, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    m_fila = 0;
    m_roles->RowEditEnd(true);
    m_roles->setFocus();
    // Comes last, because it reads the finished line back from the grid. The row is kept in fila,
    // as m_fila has already been reset.
    GenerarTermino(fila);
}

void VAR_ROLESVAC::cancelarRenglon()
{
    // The call may come from the event queue, after the edit has been closed in another way; the
    // test makes such a late call harmless.
    if (!m_roles->isRowEdit()) return;
    m_fila = 0;
    m_roles->CancelEdit();
    m_roles->setFocus();
}

// Ticks the box when the year has at least one holiday from 1 January to 31 December. Year 0 is
// not queried, since QDate has no such year.
void VAR_ROLESVAC::BuscarFestivos()
{
    m_festivos->setValue(anio() > 0
                         && kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Dias Festivos] WHERE FECHA BETWEEN ? AND ?"),
                                             {QDate(anio(), 1, 1), QDate(anio(), 12, 31)},
                                             kv::sql::Donde(QStringLiteral("VAR_ROLESVAC"), QStringLiteral("BuscarFestivos")), 0)
                                    .toLongLong()
                                > 0);
}

// Writes the day counts of the labour class into the band grid. GenerarTermino takes them back
// from these cells, so this must run after a change of class and before end dates are computed.
void VAR_ROLESVAC::LlenaDiasxClaseLaboral()
{
    const std::array<int, 6> dias = RV::diasPorBanda(*m_clases, m_clase->Text().toInt());
    for (int k = 1; k <= 6; ++k) m_diasBanda->setTextMatrix(1, k, dias[size_t(k - 1)]);
}

// Changes titles only. Dates already computed stay as they are after a switch between yearly and
// half-yearly, until GenerarTermino runs again.
void VAR_ROLESVAC::ponerTitulos(bool semestral)
{
    const QStringList titulos = semestral ? QStringList{"1 y 2", "3 y 4", "5 y 6", "7 y 8", "9 y 10", "11 en adelante", ""}
                                          : QStringList{"1", "2", "3", "4", "5", "6...", "7"};
    for (int c = 1; c <= 7; ++c) {
        m_diasBanda->setColHeader(c, titulos[c - 1]);
        m_tabla1->setColHeader(c, titulos[c - 1]);
        m_tabla2->setColHeader(c, titulos[c - 1]);
    }
}

void VAR_ROLESVAC::mostrarUsuario(long fila)
{
    const QString u = m_roles->TextMatrix(fila, ColUsuario).toString().trimmed();
    m_usuarioMod->setCaption(u.isEmpty() || u == QLatin1String("0")
                                 ? QString()
                                 : QStringLiteral("Usuario: ") + u + QStringLiteral(" Modificado: ")
                                       + m_roles->TextMatrix(fila, ColFecha).toString());
}

void VAR_ROLESVAC::mostrarFestivos()
{
    VA_GENDIAS::Doit(qint16(anio()));
    VA_GENDIAS dlg(this);
    dlg.exec();
    // Holidays generated there count for the indicator at once.
    BuscarFestivos();
}

// Rebuilds a roster from its grid line and the controls shared by the whole tab. Class,
// complement, half-yearly flag and rest days are taken as they stand now, so a marked line is
// saved with their current values and not with those in force when it was typed.
RV::Rol VAR_ROLESVAC::deLinea(long fila) const
{
    RV::Rol r;
    r.anio = anio();
    r.tipo = tipo();
    r.clase = m_clase->Text().toInt();
    r.numero = long(m_roles->TextMatrix(fila, ColNumero).toLongLong());
    const long periodo = long(m_roles->TextMatrix(fila, ColPeriodo).toLongLong());
    // Uses the hidden period and falls back to the visible column when the hidden one is 0 or
    // empty.
    r.periodoPago = periodo > 0 ? periodo : long(m_roles->TextMatrix(fila, ColQuincena).toLongLong());
    QDate inicio = rolesvacFecha(m_roles->TextMatrix(fila, ColInicio));
    // A start typed in another year moves into the roster year (29 February to 1 March).
    if (inicio.isValid() && inicio.year() != r.anio && r.anio > 0) {
        const QDate movida(r.anio, inicio.month(), inicio.day());
        inicio = movida.isValid() ? movida : QDate(r.anio, 3, 1);
    }
    r.inicio = inicio;
    r.complemento = m_complemento->Text().toInt();
    r.semestral = m_semestral->Value();
    r.descansos = descansos();
    // Reads the eleven end dates from the hidden columns 12 to 22 of the same row; a cell not yet
    // computed gives an invalid date.
    for (int k = 1; k <= 11; ++k) {
        r.fin[size_t(k - 1)] = rolesvacFecha(m_tabla1->TextMatrix(fila, k + 11));
        r.finCom[size_t(k - 1)] = rolesvacFecha(m_tabla2->TextMatrix(fila, k + 11));
    }
    return r;
}

// Computes the end dates of one line, or of the whole grid when fila is 0. It stops with a message
// at a year that validarAnio refuses or at the first line that cannot be computed.
bool VAR_ROLESVAC::GenerarTermino(long fila)
{
    const QString e = RV::validarAnio(anio());
    if (!e.isEmpty()) {
        kv::MsgBox(e, kv::vbExclamation);
        return false;
    }
    // Read once per call and shared by the lines, since year and rest days are the same for the
    // whole tab.
    const RV::Calendario cal = RV::Calendario::leer(anio(), descansos());
    std::array<int, 6> dias{};
    for (int k = 1; k <= 6; ++k) dias[size_t(k - 1)] = m_diasBanda->TextMatrix(1, k).toInt();
    // With fila = 3 the loop runs from 3 to 3, with fila = 0 from 1 to the last row. Lines without
    // a roster number are skipped as empty.
    for (long f = fila > 0 ? fila : 1; f <= (fila > 0 ? fila : m_roles->Rows()); ++f) {
        RV::Rol r = deLinea(f);
        if (r.numero <= 0) continue;
        QString error;
        if (!RV::generarTermino(r, dias, cal, error)) {
            kv::MsgBox(error, kv::vbExclamation);
            return false;
        }
        // The start goes back from r together with the end dates, so the line shows the start that
        // the calculation used, including a date that deLinea moved into the roster year.
        m_roles->setTextMatrix(f, ColInicio, r.inicio.toString(QStringLiteral("dd/MM/yyyy")));
        m_roles->setTextMatrix(f, ColMes, RV::nombreMes(r.inicio.month()));
        m_roles->setTextMatrix(f, ColDia, r.inicio.day());
        ponerTerminos(m_tabla1, m_tabla2, f, r);
        // Computed dates are not stored yet; the mark makes GrabarRoles pick up the line even if
        // the user typed nothing in it.
        m_roles->setTextMatrix(f, ColMarca, 1);
    }
    hayCambios(true);
    return true;
}

bool VAR_ROLESVAC::GrabarRoles()
{
    QList<RV::Rol> cambiados;
    for (long f = 1; f <= m_roles->Rows(); ++f)
        if (m_roles->TextMatrix(f, ColMarca).toInt() > 0) cambiados << deLinea(f);
    // With a year and no marked line there is nothing to write. Without a year grabarRoles is
    // called in any case, with an empty roster if need be, so that an error text it returns
    // reaches the user.
    if (anio() == 0 || !cambiados.isEmpty()) {
        QString error;
        RV::Rol sinAnio;
        if (!RV::grabarRoles(cambiados.isEmpty() ? QList<RV::Rol>{sinAnio} : cambiados, error)) {
            kv::MsgBox(error, kv::vbExclamation);
            return false;
        }
    }
    // Reading everything again clears the marks and the change state. After a failed save this
    // point is not reached, so the typed lines stay for another try.
    RefillActual();
    return true;
}

bool VAR_ROLESVAC::borrarRenglon(long fila)
{
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbDefaultButton2, QStringLiteral("Borrar")) != kv::vbOK)
        return false;
    const RV::Rol r = deLinea(fila);
    // A line without a roster number has nothing to delete in the database and counts as done.
    // Otherwise the result tells the grid whether it may remove the line.
    return r.numero <= 0 || RV::borrarRol(r.anio, r.tipo, r.clase, r.numero);
}

// Prints the combination chosen on the consultation tab, not the one being edited; the names of
// the payroll type and class are passed along with their numbers.
void VAR_ROLESVAC::Reporte(sPrinter& p)
{
    const int clase = claseConsulta();
    RV::Reporte(p, anioConsulta(), tipoConsulta(), clase, m_cTipo->List(qMax(1, m_cTipo->ListIndex())), m_clases->nombre(clase));
}
