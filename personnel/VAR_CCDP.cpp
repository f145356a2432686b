/*
 * Edits the attendance settings of cost centres and their departments: rest days, allowed shifts,
 * rotation, supervisors and the cap on exit punches. Keys are text with one group per level, such
 * as 01 for a centre and 01 05 for a department. Tree and bar follow each other: a click gives the
 * bar a key, and a read arrives in leer, which fills the controls and selects the node through the
 * index m_nodos. While m_cargando is set, modificado ignores changes. Saving and copying to
 * departments both write the catalogue and then reload the cost-centre cache.
 */
#include "personnel/VAR_CCDP.h"

#include "controls/NewModule.h"
#include "controls/nBarraCuenta.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nConnection.h"
#include "controls/nCuenta.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/DiasSemana.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheUsuarios.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QTreeWidget>


namespace {
const QString kCcdpModulo = QStringLiteral("VAR_CCDP");
// Both the length of the shift text and the highest shift key: the character at position k - 1 is
// S when shift k is allowed.
constexpr int kCcdpTurnos = 999;

kv::sql::Donde ccdpDonde(const char* rutina)
{
    return kv::sql::Donde(kCcdpModulo, QString::fromLatin1(rutina));
}

// The trimmed key that agregarNodo stored on the item; the visible text holds only the last group
// and the name.
QString ccdpTag(const QTreeWidgetItem* n)
{
    return n->data(0, Qt::UserRole).toString();
}

// The shift key an item of the shift list stands for: the value of its first three characters.
int ccdpClaveItem(const QListWidgetItem* it)
{
    // The list text is the key, two spaces and the name, so even a one-digit key fills the three
    // characters: "7  Noche" gives "7  " and no letter of the name gets in.
    return int(RutinasAsistencia::lVal(it->text().left(3)));
}
} // namespace

// Builds a key from its numbers, each padded with zeros to the width of its group in the format.
// With groups two wide, centre 3 and department 7 give "03 07"; department 0 gives the centre's
// own key, "03". A number wider than its group is not cut.
QString VAR_CCDP::clave(long cc, long dep, const QString& formato)
{
    const QString f = formato.trimmed().isEmpty() ? QStringLiteral("99 99") : formato.trimmed();
    const auto grupo = [&](long v, int n) {
        const int ancho = int(RutinasAsistencia::GetCuenta(f, n).size());
        return QString::number(v).rightJustified(ancho, QLatin1Char('0'));
    };
    QString k = grupo(cc, 1);
    if (dep > 0) k += QLatin1Char(' ') + grupo(dep, 2);
    return k;
}

// The level is the number of single spaces plus one: "01" is 1 and "01 05" is 2. A blank key also
// counts as level 1, so callers that need a key must test for that themselves.
int VAR_CCDP::nivel(const QString& clave)
{
    return int(clave.trimmed().count(QLatin1Char(' '))) + 1;
}

// Turns shift keys into the stored form, a text that is always 999 letters long. Keys 2 and 5 give
// "NSNNSN" and N from there on; repeated keys change nothing and keys outside 1 to 999 are
// dropped.
QString VAR_CCDP::textoTurnos(const QList<int>& claves)
{
    QString t(kCcdpTurnos, QLatin1Char('N'));
    for (int k : claves)
        if (k >= 1 && k <= kCcdpTurnos) t[k - 1] = QLatin1Char('S');
    return t;
}

// Creates the controls, connects the signals and then loads, in that order. The tree roots, the
// user's right and the shift list must be ready before the bar is given its first key, because
// leer relies on all three.
VAR_CCDP::VAR_CCDP(QWidget* parent) : QWidget(parent)
{
    setObjectName(kCcdpModulo);
    setWindowTitle(QStringLiteral("Catálogo de centros de costo departamento"));
    resize(ui::px(10000), ui::px(6800));
    ui::Constructor b(this);

    m_frame1 = b.marco(this, {"nFrame1", "Centro de costos/departamentos", 90, 60, 9800, 1110});
    m_cuenta = new nCuenta(m_frame1);
    m_cuenta->setObjectName(QStringLiteral("nCuenta1"));
    m_cuenta->setGeometry(ui::px(120), ui::px(420), ui::px(6400), ui::px(600));
    m_nuevo = b.etiqueta(m_frame1, {"frNew", "ALTA: Registro nuevo", 6900, 450, 2700});
    m_nuevo->hide();

    m_texto[0] = b.texto(this, {"nText1_0", nText::Alfabetico, "Descripción", 1300, 90, 1230, 7600, 30, "ICDNOM"});

    m_frame3 = b.marco(this, {"nFrame3", "", 90, 1590, 9800, 3240, frCaptionNone});
    m_tabs = b.pestanas(m_frame3, "nTabStrip1", 60, 60, 9680, 3120, {QStringLiteral("Turnos"), QStringLiteral("Extras")});
    nFrame* f1 = b.pagina(m_tabs, 1, "Frame1");
    nFrame* f2 = b.pagina(m_tabs, 2, "Frame2");

    m_turnos = new QListWidget(f1);
    m_turnos->setObjectName(QStringLiteral("lstTurnos"));
    m_turnos->setGeometry(ui::px(120), ui::px(120), ui::px(2900), ui::px(2400));
    for (int i = 0; i < 7; ++i) {
        m_dia[i] = b.casilla(f1, {QStringLiteral("sChkDia_%1").arg(i), kv::diasSemana()[i], 3150, 120 + 330 * i, 1300});
        connect(m_dia[i], &nCheck::ModificadoEvent, this, [this] { modificado(); });
    }
    m_descVar = b.casilla(f1, {"nChkDiaDescVar", "Día de descanso variable o rol de descansos", 4600, 120, 4900});
    m_descVar->setAdoCampo(QStringLiteral("CDESCVARIABLE"));
    m_flotante = b.casilla(f1, {"nCheck1", "Día de descanso flotante", 4600, 420, 2700});
    m_flotante->setAdoCampo(QStringLiteral("CDESCFLOTANTE"));
    m_roles = b.casilla(f1, {"nCheck3", "Usar roles de turnos", 4600, 720, 2300});
    m_rol = b.texto(f1, {"nText1_1", nText::numeros, "", 0, 7000, 705, 700, 3});
    nLabel* l1 = b.etiqueta(f1, {"nLabel1", "Usuarios", 4600, 1080, 1500});
    m_usuarios = new QListWidget(f1);
    m_usuarios->setObjectName(QStringLiteral("lstUsuarios"));
    m_usuarios->setGeometry(ui::px(4600), ui::px(1350), ui::px(2300), ui::px(1170));
    Q_UNUSED(l1);
    const char* sups[3] = {"Sup. 1:", "Sup. 2:", "Sup. 3:"};
    const char* cols[3] = {"ICSUP1_CVE", "ICSUP2_CVE", "ICSUP3_CVE"};
    for (int i = 0; i < 3; ++i) {
        m_sup[i] = b.texto(f1, {QStringLiteral("nText1_%1").arg(14 + i), nText::Catalogos, QString::fromUtf8(sups[i]), 700, 7050,
                                1080 + 330 * i, 2500, 0, QString::fromLatin1(cols[i])});
        m_sup[i]->setCatalogo(QStringLiteral("USUARIOS DERECHOS"));
    }
    m_deptos = b.boton(f1, {"nDeptos", "Copiar a Deptos.", 7050, 2100, 2500});

    m_topar = b.casilla(f2, {"nCheck2", "Topar checadas en hora de salida", 120, 120, 4000});
    m_topar->setAdoCampo(QStringLiteral("CTOPECHECADA"));
    b.etiqueta(f2, {"nLabel4", "Agregar", 120, 500, 900});
    m_minutos = b.texto(f2, {"nText2", nText::numeros, "", 0, 1050, 480, 700, 4, "CTOPEMINUTOS"});
    b.etiqueta(f2, {"nLabel5", "minutos a la hora de salida del turno.", 1850, 500, 4000});

    m_frame4 = b.marco(this, {"nFrame4", "Centros de costos/departamentos disponibles", 90, 4920, 9800, 1650});
    m_arbol = new QTreeWidget(m_frame4);
    m_arbol->setObjectName(QStringLiteral("TreeView1"));
    m_arbol->setHeaderHidden(true);
    m_arbol->setGeometry(ui::px(120), ui::px(420), ui::px(9560), ui::px(1140));

    m_barra = new nBarraCuenta(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    m_barra->move(ui::px(90), ui::px(6660));
    b.terminar();

    connect(m_barra, &nBarra::Leer, this, &VAR_CCDP::leer);
    connect(m_barra, &nBarra::Grabar, this, &VAR_CCDP::nBarra1_Grabar);
    connect(m_barra, &nBarra::Baja, this, &VAR_CCDP::nBarra1_Baja);
    connect(m_barra, &nBarra::Imprimir, this, &VAR_CCDP::Reporte);
    connect(m_deptos, &nButton::Click, this, &VAR_CCDP::nDeptos_Click);
    connect(m_arbol, &QTreeWidget::itemExpanded, this, &VAR_CCDP::expandir);
    // Clicking or collapsing a node moves the bar to that node's key; the new-record label is
    // hidden since a node stands for a stored row.
    const auto clic = [this](QTreeWidgetItem* n) {
        if (!n) return;
        m_nuevo->hide();
        m_barra->setCuenta(ccdpTag(n));
    };
    connect(m_arbol, &QTreeWidget::itemClicked, this, clic);
    connect(m_arbol, &QTreeWidget::itemCollapsed, this, clic);
    // itemChanged also fires when code sets a check mark, so the flag separates a user's tick from
    // the filling done here and in leer.
    connect(m_turnos, &QListWidget::itemChanged, this, [this] {
        if (!m_cargando) modificado();
    });
    // variable and floating rest day exclude each other
    connect(m_descVar, &nCheck::Click, this, [this] {
        m_flotante->setValue(false);
        modificado();
    });
    connect(m_flotante, &nCheck::ModificadoEvent, this, [this] {
        m_descVar->setValue(false);
        modificado();
    });
    connect(m_topar, &nCheck::Click, this, [this] {
        m_minutos->setEnabled(m_topar->Value());
        modificado();
    });
    connect(m_roles, &nCheck::Click, this, [this] {
        // Rotation and the list of single shifts are alternatives: ticking the box opens the
        // rotation key and closes the list, unticking does the reverse, and without the right both
        // stay closed.
        m_turnos->setEnabled(!m_roles->Value() && m_permiso);
        m_rol->setEnabled(m_roles->Value() && m_permiso);
        modificado();
    });
    connect(m_rol, &nText::Modificado, this, [this] { modificado(); });

    // Form_Load
    tConfigEmpresa& cfg = ConfigEmpresa();
    m_cuenta->setCuentaFormato(formato());
    m_cuenta->setAdoTabla(QStringLiteral("CCDP"));
    m_cuenta->setCaption(1, QStringLiteral("COSTO"));
    m_cuenta->setCaption(2, QStringLiteral("DEPARTAMENTO"));
    // the level captions need room of their own, or the two boxes show with no caption at all
    if (nText* n1 = m_cuenta->nivel(1)) {
        const QFontMetrics fm(n1->CaptionFont());
        // The wider of the two captions plus 12 pixels of air. Captions of 60 and 100 pixels give
        // 112, which the next line passes on as 1680 twips.
        const int ancho = qMax(fm.horizontalAdvance(m_cuenta->Caption(1)), fm.horizontalAdvance(m_cuenta->Caption(2))) + 12;
        m_cuenta->setWidthCaption(ancho * 15); // the control takes twips, 15 to a pixel
    }
    m_barra->setAdoTabla(QStringLiteral("CCDP"));
    m_barra->setFormato(formato());
    FillRoot();
    m_permiso = Usuario().Permiso(1);
    if (!m_permiso) {
        m_barra->EnableMODIFICAR(false);
        // Boxes inside the account control stay enabled, so a user without the right can still
        // type a key and look at its settings.
        for (nText* t : findChildren<nText*>())
            if (!m_cuenta->isAncestorOf(t)) t->setEnabled(false);
        for (nCheck* c : findChildren<nCheck*>()) c->setEnabled(false);
    }
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO TURNOS] ORDER BY CLAVE"), {}, ccdpDonde("Form_Load"));
    // Setting the check state of each new item fires itemChanged, which would otherwise mark the
    // record as modified before one is even read.
    m_cargando = true;
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        auto* it = new QListWidgetItem(rs.text(QStringLiteral("Clave")) + QStringLiteral("  ") + rs.text(QStringLiteral("Nombre")), m_turnos);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    m_cargando = false;
    // The shift settings apply only when the company assigns shifts by cost centre, TURNO_POR
    // being "C"; otherwise the whole frame is hidden.
    m_frame3->setVisible(cfg.TURNO_POR.trimmed() == QStringLiteral("C"));
    // isHidden tells whether this frame was hidden itself. isVisible would be false here in both
    // cases, as the window is not on screen yet.
    if (m_frame3->isHidden()) {
        // the tree takes the room of the hidden settings, down to the bar
        const int bajo = m_frame4->geometry().bottom();
        // Qt's bottom() is the last row inside the rectangle, hence the + 1: a frame from 100 with
        // bottom 299 is 200 high.
        m_frame4->setGeometry(m_frame4->x(), m_frame3->y(), m_frame4->width(), bajo - m_frame3->y() + 1);
        m_arbol->resize(m_arbol->width(), m_frame4->height() - m_arbol->y() - ui::px(90));
    }
    // The key that closeEvent stored, so the window opens where it was last left.
    QString inicio = RutinasAsistencia::RegisterGet(QStringLiteral("CCDPCVE")).trimmed();
    if (!m_vupsi.isEmpty()) inicio = m_vupsi;
    m_barra->InitData(inicio);
}

// The company's key format, or two groups of two digits when none is set. The account control, the
// bar and the report take it from here, so they agree on the group widths.
QString VAR_CCDP::formato() const
{
    const QString f = ConfigEmpresa().CCDP_FMTO.trimmed();
    return f.isEmpty() ? QStringLiteral("99 99") : f;
}

// Moves the window to a given key. The trimmed key is kept in m_vupsi, which the constructor's
// loading step prefers over the remembered one.
void VAR_CCDP::vupsi(const QString& clave)
{
    m_vupsi = clave.trimmed();
    m_barra->InitData(m_vupsi);
}

// Adds a node under padre, or at the top when padre is null, and enters it in m_nodos. The label
// shows only the last group, so key "01 05" with name Ventas reads "05-Ventas", while the full key
// is kept as item data. Each node has to go through here, since SelectNode and expandir look only
// in the index.
QTreeWidgetItem* VAR_CCDP::agregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& nombre)
{
    const QString k = clave.trimmed();
    auto* n = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(m_arbol);
    n->setText(0, RutinasAsistencia::GetCuenta(k, nivel(k)) + QLatin1Char('-') + nombre);
    n->setData(0, Qt::UserRole, k);
    m_nodos.insert(QStringLiteral("Key_") + k, n);
    // only cost centres can be opened: the window works with two levels
    if (nivel(k) < 2) n->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return n;
}

// Reads only the cost centres; their departments are fetched by expandir when a centre is first
// opened.
void VAR_CCDP::FillRoot()
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("Select CCTO_ID, ICDNOM From [Catalogo Centros de Costos] where NIVEL = 1 Order by ICDNOM ASC"), {},
        ccdpDonde("FillRoot"));
    for (; rs.ok() && !rs.eof(); rs.moveNext()) agregarNodo(nullptr, rs.text(QStringLiteral("CCTO_ID")), rs.text(QStringLiteral("ICDNOM")));
}

// Loads the departments of a centre the first time it is opened. A node that already has children
// is not read again, and a department has no further level to load.
void VAR_CCDP::expandir(QTreeWidgetItem* nodo)
{
    if (!nodo || nodo->childCount() > 0) return;
    const QString tag = ccdpTag(nodo);
    const int m = nivel(tag) + 1;
    if (m > 2) return;
    // The prefix is compared one character past the key and then trimmed, so that the group has to
    // end there. For "01" three characters are taken: "01 05" gives "01 ", trimmed to "01", and
    // matches, while "012 05" gives "012" and does not. The NIVEL test leaves out the centre's own
    // row.
    nRecordset rs = kv::sql::abrir(QStringLiteral("Select CCTO_ID, ICDNOM From [Catalogo Centros de Costos] Where RTRIM(SUBSTR(CCTO_ID, 1, ?)) = ? "
                                                  "AND NIVEL = ? Order By CCTO_ID ASC"),
                                   {int(tag.size()) + 1, tag, m}, ccdpDonde("TreeView1_Expand"));
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        if (!m_nodos.contains(QStringLiteral("Key_") + rs.text(QStringLiteral("CCTO_ID")).trimmed()))
            agregarNodo(nodo, rs.text(QStringLiteral("CCTO_ID")), rs.text(QStringLiteral("ICDNOM")));
}

// Makes the node of a key current, loading it if needed. It tries the index first; for a
// department it then selects the parent by calling itself with the key up to the last space, opens
// that parent and looks again. "01 05" thus goes through "01". On true the current item is the
// node wanted, which callers rely on; on false for a key that is not blank there is no current
// item.
bool VAR_CCDP::SelectNode(const QString& clave)
{
    const QString k = clave.trimmed();
    if (k.isEmpty()) return false;
    if (QTreeWidgetItem* n = m_nodos.value(QStringLiteral("Key_") + k)) {
        m_arbol->setCurrentItem(n);
        return true;
    }
    QTreeWidgetItem* padre = nullptr;
    if (k.contains(QLatin1Char(' '))) {
        if (!SelectNode(k.left(k.lastIndexOf(QLatin1Char(' '))))) {
            m_arbol->setCurrentItem(nullptr);
            return false;
        }
        // The call above has just made the parent current, which is how it is handed over.
        padre = m_arbol->currentItem();
        expandir(padre);
        if (QTreeWidgetItem* n = m_nodos.value(QStringLiteral("Key_") + k)) {
            m_arbol->setCurrentItem(n);
            return true;
        }
    }
    // a row added after its parent was opened: read it alone (errors only mean "not shown")
    nConnection* c = NewModule::cnn();
    nRecordset rs = c ? c->open(QStringLiteral("Select CCTO_ID, ICDNOM From [Catalogo Centros de Costos] Where RTRIM(SUBSTR(CCTO_ID, 1, ?)) = ? AND NIVEL = ?"),
                                {int(k.size()) + 1, k, nivel(k)})
                      : nRecordset();
    if (!rs.ok() || rs.eof()) {
        m_arbol->setCurrentItem(nullptr);
        return false;
    }
    m_arbol->setCurrentItem(agregarNodo(padre, rs.text(QStringLiteral("CCTO_ID")), rs.text(QStringLiteral("ICDNOM"))));
    return true;
}

// Sets the controls by level: supervisors, rest days, shifts and the exit cap are edited on
// departments and closed for a cost centre.
void VAR_CCDP::FillData()
{
    const bool depto = nivel(m_barra->Cuenta()) == 2;
    // Closing a box needs no right, opening it does: for a centre the boxes are always disabled,
    // for a department they are enabled only if m_permiso is set. The day boxes and the shift list
    // below follow the same rule.
    for (nText* t : m_sup)
        if (!depto || m_permiso) t->setEnabled(depto);
    m_topar->setEnabled(depto);
    m_descVar->setEnabled(depto);
    m_flotante->setEnabled(depto);
    if (!depto || m_permiso) {
        for (nCheck* d : m_dia) d->setEnabled(depto);
        m_turnos->setEnabled(depto);
    }
}

// Shows the record the bar has read. FillData sets what can be edited at this level first, and the
// row's values then refine it. The remaining steps run under m_cargando, so filling the controls
// does not count as an edit.
void VAR_CCDP::leer(nRecordset& rs, int&)
{
    FillData();
    bool encontrado = false;
    m_cargando = true;
    if (rs.eof()) {
        // With no row there is nothing stored that could be copied to departments.
        m_deptos->setEnabled(false);
    } else {
        // a stored rotation key shows as typed, with its box ticked
        const long rol = long(rs.toLong(QStringLiteral("CROLCVE")));
        m_roles->setValue(rol > 0);
        m_roles->setModificado(false);
        m_rol->setText(rol > 0 ? QVariant(qlonglong(rol)) : QVariant(QString()));
        m_rol->setModificado(false);
        m_rol->setEnabled(rol > 0 && m_permiso);
        const QString k = rs.text(QStringLiteral("CCTO_ID")).trimmed();
        encontrado = SelectNode(k);
        // Built like the label in agregarNodo, so that a description changed since the node was
        // loaded is noticed below and the tree text is renewed.
        const QString textoNodo = RutinasAsistencia::GetCuenta(k, nivel(k)) + QLatin1Char('-') + rs.text(QStringLiteral("ICDNOM"));
        m_deptos->setEnabled(rs.toLong(QStringLiteral("NIVEL")) == 1);
        // One letter per weekday, Monday first as in Reporte: "NNNNNSS" ticks the last two boxes.
        // A shorter text leaves the remaining days unticked. The changed marks are cleared because
        // saving looks at them to decide whether to write the days.
        const QString desc = rs.text(QStringLiteral("ICDIADESC"));
        for (int i = 0; i < 7; ++i) {
            m_dia[i]->setValue(desc.mid(i, 1) == QStringLiteral("S"));
            m_dia[i]->setModificado(false);
        }
        m_minutos->setEnabled(m_topar->Value() && m_permiso);
        for (int i = 0; i < m_turnos->count(); ++i) m_turnos->item(i)->setCheckState(Qt::Unchecked);
        QString t = rs.text(QStringLiteral("CTURNOS2"));
        // CTURNOS is used only while CTURNOS2 is blank. A record saved here with no shift ticked
        // holds 999 N in CTURNOS2, which is not blank, so its older list does not come back.
        if (t.trimmed().isEmpty()) t = rs.text(QStringLiteral("CTURNOS"));
        for (int n = 1; n <= std::min<int>(kCcdpTurnos, int(t.size())); ++n) {
            if (t.at(n - 1) != QLatin1Char('S')) continue;
            // Rows are matched by key, not by position, because the catalogue can have gaps: shift
            // 7 may be the third row.
            for (int i = 0; i < m_turnos->count(); ++i)
                if (ccdpClaveItem(m_turnos->item(i)) == n) m_turnos->item(i)->setCheckState(Qt::Checked);
        }
        m_usuarios->clear();
        tCacheUsuarios usuarios;
        usuarios.Leer();
        const QString sup = rs.text(QStringLiteral("CSUPERVI"));
        // The position in CSUPERVI is the user number, so an S in the fourth place lists user 4.
        // Buscar has to succeed before Nombre is read, and numbers without a user are skipped.
        for (int n = 1; n <= std::min<int>(99, int(sup.size())); ++n)
            if (sup.at(n - 1) == QLatin1Char('S') && usuarios.Buscar(n))
                m_usuarios->addItem(QString::number(n) + QStringLiteral("  ") + usuarios.Nombre);
        // With no user listed, one entry stands for all of them.
        if (m_usuarios->count() == 0) m_usuarios->addItem(QStringLiteral("0  TODOS"));
        if (encontrado && m_arbol->currentItem()) {
            if (m_arbol->currentItem()->text(0) != textoNodo) m_arbol->currentItem()->setText(0, textoNodo);
            m_arbol->scrollToItem(m_arbol->currentItem());
        }
    }
    if (m_turnos->count() > 0) m_turnos->setCurrentRow(0);
    m_cargando = false;
    // Otherwise the tree would keep pointing at the previous record.
    if (!encontrado) m_arbol->setCurrentItem(nullptr);
}

// Marks the record as changed unless controls are being filled. With conDeptos it also closes the
// copy button, because nDeptos_Click copies the stored row and would miss edits not yet saved.
void VAR_CCDP::modificado(bool conDeptos)
{
    if (m_cargando) return;
    m_barra->setModificado(true);
    if (conDeptos) m_deptos->setEnabled(false);
}

// Updates the row of the current key; new records are refused before anything is built. Each way
// out that saves nothing sets cancel.
void VAR_CCDP::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    if (esUpdate == 1) {
        NewModule::MsgBox(QStringLiteral("No es posible crear un nuevo Centro de costo en el sistema de asistencia, favor de agregarlo en el "
                                         "sistema Paylorn y sincronizar ambos sistemas."),
                          NewModule::vbInformation);
        cancel = true;
        return;
    }
    const QString k = m_cuenta->Cuenta().trimmed();
    tSqlMake m;
    m.Inicializa(QStringLiteral("CATALOGO CENTROS DE COSTOS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("CCTO_ID"), k);
    m.AddKey(QStringLiteral("NIVEL"), nivel(k), true, tSqlMake::Integer);
    m.Add(m_texto[0]);
    m.Add(QStringLiteral("CDESCVARIABLE"), m_descVar->Value(), true, tSqlMake::Boolean);
    m.Add(QStringLiteral("CDESCFLOTANTE"), m_flotante->Value(), true, tSqlMake::Boolean);
    m.Add(QStringLiteral("CTOPECHECADA"), m_topar->Value(), true, tSqlMake::Boolean);
    m.Add(m_minutos, tSqlMake::Integer);
    // The rest days are written only if at least one day box is marked as changed, but then as the
    // full seven letters, since they share one column.
    bool dias = false;
    QString desc;
    for (nCheck* d : m_dia) {
        dias = dias || d->Modificado();
        desc += d->Value() ? QLatin1Char('S') : QLatin1Char('N');
    }
    if (dias) {
        m.Add(QStringLiteral("ICDIADESC"), desc);
        for (nCheck* d : m_dia) d->setModificado(false);
    }
    for (nText* s : m_sup) m.Add(s, tSqlMake::Long);
    QList<int> marcados;
    for (int i = 0; i < m_turnos->count(); ++i)
        if (m_turnos->item(i)->checkState() == Qt::Checked) marcados << ccdpClaveItem(m_turnos->item(i));
    // From here on CTURNOS2 holds the shifts. CTURNOS is blanked with it, so that only one of the
    // two lists has content after a save.
    m.Add(QStringLiteral("CTURNOS2"), textoTurnos(marcados));
    m.Add(QStringLiteral("CTURNOS"), QString());
    m.Add(QStringLiteral("IDTURNO"), 0, true, tSqlMake::Integer);
    // the rotation key is kept as typed while rotations are in use
    const long rol = m_roles->Value() ? long(RutinasAsistencia::lVal(m_rol->Text().toString())) : 0;
    // An unticked box gives 0, which leer in turn shows as no rotation; 255 is accepted and 256 is
    // refused.
    if (rol > 255) {
        NewModule::MsgBox(QStringLiteral("La clave del rol de turnos debe estar entre 0 y 255."), NewModule::vbExclamation);
        m_rol->setFocus(Qt::OtherFocusReason);
        cancel = true;
        return;
    }
    m.Add(QStringLiteral("CROLCVE"), int(rol), true, tSqlMake::Integer);
    // A negative result is a failed write: the cache is then left alone and the record stays open
    // for another try.
    if (m.Execute() < 0) {
        cancel = true;
        return;
    }
    m_descVar->setModificado(false);
    m_flotante->setModificado(false);
    // every workstation's cost-centre readers take the new settings
    CacheCCostos().Leer();
}

namespace {
// A picture of text fields, each (first column, last column) 1-based; the numeric ones "#0".
QString ccdpPicture(std::initializer_list<std::tuple<int, int, bool>> campos)
{
    // Each field is padded up to its first column and then drawn. For (2, 5) and (9, 12) as text:
    // one space, a four-wide field ending in column 5, three spaces, another four-wide field.
    // Fields must come in rising order without overlap, as the gap cannot go below 0 and later
    // fields would shift right. A text field needs at least two columns, one for each backslash.
    QString p;
    for (const auto& [desde, hasta, numero] : campos) {
        p += QString(std::max(0, desde - 1 - int(p.size())), QLatin1Char(' '));
        const int n = hasta - desde + 1;
        // Two numeric columns give "#0", so a zero still prints a digit.
        p += numero ? QString(n - 1, QLatin1Char('#')) + QLatin1Char('0') : QLatin1Char('\\') + QString(n - 2, QLatin1Char(' ')) + QLatin1Char('\\');
    }
    return p;
}
} // namespace

// Prints the whole catalogue in key order, where a centre comes just before its departments
// because its key is the start of theirs. A centre gets a heading line, a department a detail line
// with two more lines for the other supervisors. A failed query leaves before a report is begun.
void VAR_CCDP::Reporte()
{
    const QString fmt = formato();
    const int w1 = int(RutinasAsistencia::GetCuenta(fmt, 1).size()), w2 = int(RutinasAsistencia::GetCuenta(fmt, 2).size());
    nRecordset rs = kv::sql::abrir(QStringLiteral("select * from [CATALOGO CENTROS DE COSTOS] order by CCTO_ID"), {}, ccdpDonde("Reporte"));
    if (!rs.ok()) return;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("CENTROS DE COSTO Y DEPARTAMENTOS"));
    p.AgregaEncabezado(QStringLiteral("Centro  Dep").leftJustified(89));
    p.AgregaEncabezado(QStringLiteral("Costo   to.       Nombre C.Costo o Depto.         Turno  Superv.  Días de descanso  Turnos asignados")
                           .leftJustified(125));
    p.SaltoLinea(2);
    p.Estilo(6);
    p.ImprimeRenglon(QStringLiteral("Centros de Costos y Departamentos"));
    p.Estilo(7);
    p.SaltoLinea();
    const QString picCc = ccdpPicture({{2, 15, false}, {19, 50, false}});
    // Seven fields for the seven values passed below, in the same order; a column added to one has
    // to be added to the other, and the heading text above moved to fit.
    const QString picDep = ccdpPicture({{2, 5, false}, {9, 12, false}, {19, 50, false}, {52, 53, true}, {60, 61, true}, {67, 83, false}, {85, 125, false}});
    // The same columns as the first supervisor in picDep, so the second and third print right
    // under it.
    const QString picSup = ccdpPicture({{60, 61, true}});
    static const char* dias[7] = {"LU,", "MA,", "MI,", "JU,", "VI,", "SA,", "DO"};
    bool primero = true;
    for (; !rs.eof(); rs.moveNext()) {
        const QString k = rs.text(QStringLiteral("CCTO_ID")).trimmed();
        const long cc = RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(k, 1));
        const long dd = RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(k, 2));
        const QString ccTxt = QString::number(cc).rightJustified(w1, QLatin1Char('0'));
        // A department number of 0 marks the row as a cost centre. Blank lines separate it from
        // the previous group, except at the top of the listing.
        if (dd == 0) {
            if (!primero) p.SaltoLinea(2);
            primero = false;
            p.ImprimeFormato(picCc, {ccTxt, rs.text(QStringLiteral("ICDNOM"))});
            continue;
        }
        QString descanso;
        const QString d = rs.text(QStringLiteral("ICDIADESC"));
        for (int i = 0; i < 7; ++i)
            if (d.mid(i, 1) == QStringLiteral("S")) descanso += QString::fromLatin1(dias[i]);
        // Sunday carries no comma of its own, so only lists ending earlier need the cut: "SSNNNNN"
        // builds "LU,MA," and prints "LU,MA", while "NNNNNSS" gives "SA,DO" directly.
        if (descanso.endsWith(QLatin1Char(','))) descanso.chop(1);
        QString t = rs.text(QStringLiteral("CTURNOS2"));
        // The same order of preference as in leer, so the listing shows the shifts that the window
        // shows.
        if (t.trimmed().isEmpty()) t = rs.text(QStringLiteral("CTURNOS"));
        QStringList turnos;
        for (int n = 1; n <= std::min<int>(kCcdpTurnos, int(t.size())); ++n)
            if (t.at(n - 1) == QLatin1Char('S')) turnos << QString::number(n);
        p.ImprimeFormato(picDep, {ccTxt, QString::number(dd).rightJustified(w2, QLatin1Char('0')), rs.text(QStringLiteral("ICDNOM")),
                                  rs.toLong(QStringLiteral("IDTURNO")), rs.toLong(QStringLiteral("ICSUP1_CVE")), descanso,
                                  turnos.join(QLatin1Char(','))});
        p.ImprimeFormato(picSup, {rs.toLong(QStringLiteral("ICSUP2_CVE"))});
        p.ImprimeFormato(picSup, {rs.toLong(QStringLiteral("ICSUP3_CVE"))});
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

// Takes the removed key out of the tree. SelectNode may have to load the node first, and it leaves
// it as the current item.
void VAR_CCDP::nBarra1_Baja(bool&)
{
    if (SelectNode(m_barra->Cuenta()) && m_arbol->currentItem()) borrarNodo(m_arbol->currentItem());
}

// Removes a node and what hangs from it, children first. Deleting a QTreeWidgetItem also deletes
// its children, and m_nodos would then keep pointers to items that no longer exist. child(0) is
// taken each time because a deleted item leaves its parent and the next one moves up.
void VAR_CCDP::borrarNodo(QTreeWidgetItem* nodo)
{
    while (nodo->childCount() > 0) borrarNodo(nodo->child(0));
    // Must come before the delete, as the key is read from the node itself.
    m_nodos.remove(QStringLiteral("Key_") + ccdpTag(nodo));
    delete nodo;
}

// Overwrites the settings of all departments of the current centre after asking. It reads the
// stored row, not the controls, and does nothing when the current key is a department.
void VAR_CCDP::nDeptos_Click()
{
    if (NewModule::MsgBox(QStringLiteral("Los valores del Ccto se aplicarán a todos sus deptos. Los valores de los deptos se perderán\n"
                                         "¿Está seguro de aplicar los valores del centro de costo a todos sus departamentos?"),
                          NewModule::vbExclamation | NewModule::vbYesNo) != NewModule::vbYes)
        return;
    // the cost centre's stored shift, rest-day, rotation and exit-cap settings go to each of its departments
    const QString cc = m_barra->Cuenta().trimmed();
    if (cc.isEmpty() || nivel(cc) != 1) return;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [Catalogo Centros de Costos] WHERE CCTO_ID = ? AND NIVEL = 1"), {cc},
                                   ccdpDonde("nDeptos_Click"));
    if (!rs.ok() || rs.eof()) return;
    QStringList cols;
    QVariantList vals;
    // Names and values are added in step, because the markers are filled by position: eight
    // settings first, then the key prefix for the WHERE clause.
    for (const char* c : {"ICDIADESC", "CDESCVARIABLE", "CDESCFLOTANTE", "CTURNOS2", "CTURNOS", "CROLCVE", "CTOPECHECADA", "CTOPEMINUTOS"}) {
        cols << QStringLiteral("%1 = ?").arg(QString::fromLatin1(c));
        vals << rs.value(QString::fromLatin1(c));
    }
    rs = nRecordset(); // read: its statement ends before the departments are written
    // The space closes the group: for "01" the first three characters must equal "01 ", so "01 05"
    // is updated and "012 05" is not.
    vals << cc + QLatin1Char(' ');
    if (kv::sql::ejecutar(QStringLiteral("UPDATE [Catalogo Centros de Costos] SET ") + cols.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE SUBSTR(CCTO_ID, 1, ") + QString::number(cc.size() + 1) + QStringLiteral(") = ? AND NIVEL = 2"),
                          vals, ccdpDonde("nDeptos_Click")) >= 0)
        CacheCCostos().Leer();
}

// Stores the key on show for the next opening, where the constructor reads it back under the same
// name.
void VAR_CCDP::closeEvent(QCloseEvent* e)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("CCDPCVE"), m_cuenta->Cuenta());
    e->accept();
    mEngine::Terminar(this);
}
