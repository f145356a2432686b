/*
 * Lets the user browse, edit, switch on and off and print the pre-payroll rules kept in CATALOGO
 * REGLAS. The constructor builds the controls, fills the lists and connects the bar, whose signals
 * then drive the rest: Leer turns a row into what the window shows, Grabar checks the window and
 * writes the row. Most boxes are tied to a column by name, but the group option, the group string
 * m_agrupacion and the condition flags are carried by hand in both directions, so a change to one
 * side needs the same change in the other. List positions count from 1, and several tests depend
 * on the order in which the lists are filled.
 */
#include "payroll/reglas/PRO_CATREGLAS.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nConstants.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "payroll/reglas/Ecuaciones.h"
#include "personnel/NOM_EMPLAGRUPAR.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QListWidget>
#include <QPlainTextEdit>

namespace kv::payroll {

namespace {

// Serves both as the window's object name and as the origin passed along with the SQL calls made
// here.
const QString kCatReglasModulo = QStringLiteral("PRO_CATREGLAS");

// Interval boxes: blank is saved as "T" (all) for these; the weekday box is saved as typed.
constexpr int kCatReglasIntervalos[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 23};

// The order is part of the stored data: entry k is row k of lstCondicion and character k of
// Reg_NoAplicaPara. Moving or inserting an entry would change the meaning of the flags in rules
// already saved; "Permiso con goce", for example, is character 3 counted from 0.
const char* const kCatReglasCondiciones[PRO_CATREGLAS::kCondiciones] = {
    "Faltas", "Retardos", "Permiso sin goce", "Permiso con goce", "Permiso sin goce parcial", "Permiso con goce parcial",
    "Sanción", "Incap x Maternidad", "Incap x Enf. Gral. 1-3 días", "Incap x Enf. Gral  4-> días",
    "Incap x Riesgo. de trab.", "Incap x Interna", "Días laborados", "Domingos laborados", "Descansos laborados",
    "Vacaciones", "Días incompletos"};

// One slot shared by all windows of this class. While it is empty, btnAgrupa_Click opens the
// standard group dialog.
PRO_CATREGLAS::Selector& catReglasSelector()
{
    // A local static is built on first use, so setSelector may be called before any window exists.
    static PRO_CATREGLAS::Selector s;
    return s;
}

// "Aplicar en": a concept typed there must be one of the catalogue's; 0 (none) is a value.
bool catReglasConcepto(qlonglong concepto)
{
    // Answering here keeps "no concept" valid without the catalogue needing a row numbered 0.
    if (concepto == 0) return true;
    return kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO CONCEPTOS] WHERE IDCONC = ?"), {concepto},
                            {kCatReglasModulo, QStringLiteral("nBarra1_Grabar")}, 0)
               .toLongLong()
           > 0;
}

// Shared by the box's own check and by the save, so that both report a missing concept in the same
// words.
QString catReglasSinConcepto(qlonglong concepto)
{
    return QStringLiteral("El concepto %1 de \"Aplicar en\" no está en el catálogo de conceptos, favor de verificar.").arg(concepto);
}

// Refills a list with pairs of visible text and stored code. The code is what the Validar handlers
// receive ("N", "M") and what a save writes, while ListIndex gives the position, so both the codes
// and their order matter.
void catReglasLista(nText* t, std::initializer_list<std::pair<const char*, const char*>> items)
{
    t->Clear();
    // The texts carry accents and are read as UTF-8; the codes are plain ASCII.
    for (const auto& [texto, codigo] : items) t->AddItem(QString::fromUtf8(texto), QVariant(), QString::fromLatin1(codigo));
}

} // namespace

// Takes effect at the next press of the group button, also in windows already open. An empty
// selector brings the standard dialog back.
void PRO_CATREGLAS::setSelector(Selector s)
{
    catReglasSelector() = std::move(s);
}

PRO_CATREGLAS::PRO_CATREGLAS(QWidget* parent) : QWidget(parent)
{
    setObjectName(kCatReglasModulo);
    setWindowTitle(QStringLiteral("Catálogo de reglas de prenómina"));
    ui::Constructor b(this);

    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(60));

    // The rule and the switch-all buttons.
    auto* regla = b.marco(this, {"nFrame1", "Catálogo de reglas de prenómina", 120, 720, 8700, 1200, frCaptionLine});
    nText1[0] = b.texto(regla, {"nText1_0", nText::GetId, "No. de regla :", 1300, 120, 420, 2100, 2, "Reg_Cve"});
    nText1[0]->setCatalogo(QStringLiteral("REGLAS"));
    nText1[0]->setEditPermiteCero(false);
    nText1[0]->setEditCatalogoNuevos(true);
    nText1[14] = b.texto(regla, {"nText1_14", nText::Alfabetico, {}, 0, 2300, 420, 4300, 50, "Reg_Desc"});
    nchkActivo = b.casilla(regla, {"nchkActivo", "Activar regla :", 6800, 435, 1700});
    nchkActivo->setAdoCampo(QStringLiteral("Reg_Activo"));
    slblAlta = b.etiqueta(regla, {"slblAlta", "ALTA: Registro nuevo", 120, 830, 2600});
    slblAlta->hide();
    btnReglas[0] = b.boton(regla, {"btnReglas_0", "Desactivar reglas", 4700, 780, 1900});
    btnReglas[1] = b.boton(regla, {"btnReglas_1", "Activar reglas", 6700, 780, 1800});

    // Whom the rule applies to.
    auto* filtros = b.marco(this, {"nFrame2", "Aplicar a", 120, 2040, 8700, 2760, frCaptionLine});
    struct Intervalo {
        int indice;
        const char* caption;
        const char* campo;
        int x, y;
    };
    // The index is the position in nText1 and also the suffix of the object name. 23 and 24 stand
    // apart from 1 to 9 because the numbers between them belong partly to boxes outside this
    // frame; the loops in Leer and Grabar list the same eleven indexes.
    const Intervalo intervalos[] = {
        {1, "Tipo de período :", "Reg_PerTipo", 120, 420},       {2, "Tipo de trabajador :", "Reg_TraTipo", 120, 720},
        {3, "Tipo de nómina :", "Reg_NomTipo", 120, 1020},        {4, "Centro de costos :", "Reg_Ccto", 120, 1320},
        {5, "Departamento :", "Reg_DepCve", 120, 1620},          {6, "Clase laboral :", "Reg_Clalab", 120, 1920},
        {7, "Puesto :", "Reg_PueCve", 4450, 420},                {8, "Turno de nómina:", "Reg_TurCve", 4450, 720},
        {9, "Núm. de empleado :", "Reg_EmpCve", 4450, 1020},      {23, "Turno del registro:", "Reg_TurAsisCve", 4450, 1320},
        {24, "Día de la semana :", "Reg_DiaSemana", 4450, 1620},
    };
    for (const Intervalo& i : intervalos)
        nText1[i.indice] = b.texto(filtros, {QStringLiteral("nText1_%1").arg(i.indice), nText::Seleccion, QString::fromUtf8(i.caption),
                                             1800, i.x, i.y, 4100, i.indice == 24 ? 50.0 : 25.0, QString::fromLatin1(i.campo)});
    nCheck2 = b.casilla(filtros, {"nCheck2", "No aplicar regla por cada día con turno", 4450, 1935, 4100});
    nCheck2->setAdoCampo(QStringLiteral("Reg_NoDiaxDiaTurno"));
    b.etiqueta(filtros, {"Label1", "Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14", 120, 2340, 8400});

    // The four pages.
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 120, 4920, 8700, 3600,
                            {QStringLiteral("Forma de cálculo"), QStringLiteral("Condición"), QStringLiteral("Agrupadores"),
                             QStringLiteral("Paga en")});
    // Pages are numbered from 1, and Grabar uses the same numbering when it brings page 4 forward
    // for a wrong concept.
    nFrame* calculo = b.pagina(nTabStrip1, 1, QStringLiteral("Frame1_1"));
    nFrame* condicion = b.pagina(nTabStrip1, 2, QStringLiteral("Frame1_2"));
    nFrame* grupos = b.pagina(nTabStrip1, 3, QStringLiteral("Frame1_3"));
    nFrame* paga = b.pagina(nTabStrip1, 4, QStringLiteral("Frame1_4"));

    nText1[12] = b.texto(calculo, {"nText1_12", nText::Alfabetico, "Fórmula de cálculo :", 1800, 120, 240, 8200, 0, "Reg_Formula"});
    Label3 = b.etiqueta(calculo, {"Label3", "ERROR EN FÓRMULA", 1920, 570, 2400});
    Label3->hide();
    nText1[10] = b.texto(calculo, {"nText1_10", nText::ComboList, "Bases de operación :", 1800, 120, 900, 5400, 0, "Reg_BaseOper"});
    nText1[19] = b.texto(calculo, {"nText1_19", nText::fecha, "Vigente hasta:", 1800, 120, 1260, 3300, 0, "Reg_Vigencia"});

    nText1[13] = b.texto(condicion, {"nText1_13", nText::ComboList, "Condición :", 1200, 120, 240, 5400, 0, "Reg_FormaApli"});
    // Holds what matters only when a condition is chosen, so disabling the frame disables the
    // list, the days and the pay mode together. The period box below it is a child of the page
    // instead and stays usable.
    nFrame4 = b.marco(condicion, {"nFrame4", {}, 120, 600, 8300, 2100, 0});
    lstCondicion = new QListWidget(nFrame4);
    lstCondicion->setObjectName(QStringLiteral("lstCondicion"));
    lstCondicion->setSelectionMode(QAbstractItemView::MultiSelection);
    lstCondicion->setGeometry(ui::px(120), ui::px(120), ui::px(4200), ui::px(1860));
    nText1[16] = b.texto(nFrame4, {"nText1_16", nText::numeros, "Número de días :", 1500, 4500, 120, 2400, 2, "Reg_DiasTope"});
    nText1[17] = b.texto(nFrame4, {"nText1_17", nText::ComboList, {}, 0, 4500, 480, 2400, 0, "Reg_PagarPC"});
    nText1[20] = b.texto(condicion, {"nText1_20", nText::ComboList, "Período trab:", 1200, 120, 2820, 4800, 0, "Reg_PerTrab"});

    nText2 = b.texto(grupos, {"nText2", nText::ComboList, {}, 0, 120, 240, 5600});
    btnAgrupa = b.boton(grupos, {"btnAgrupa", "Agrupadores", 5900, 220, 1600});
    b.etiqueta(grupos, {"Label2", "Agrupadores seleccionados", 120, 660, 3000});
    Text1 = new QPlainTextEdit(grupos);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Text1->setGeometry(ui::px(120), ui::px(960), ui::px(8200), ui::px(2000));

    nText1[11] = b.texto(paga, {"nText1_11", nText::ComboList, "Pagar en :", 1200, 120, 240, 4800, 0, "Reg_PagarEn"});
    nText1[15] = b.texto(paga, {"nText1_15", nText::numeros, "Días", 600, 5100, 240, 1500, 2, "Reg_PerMin"});
    nCheck1 = b.casilla(paga, {"nCheck1", "Enviar la fecha donde se calcula la regla.", 120, 640, 5400});
    nCheck1->setAdoCampo(QStringLiteral("Reg_PDia"));
    nText1[18] = b.texto(paga, {"nText1_18", nText::Catalogos, "Aplicar en :", 1200, 120, 1000, 2400, 3, "Reg_IdConCve"});
    nText1[18]->setCatalogo(QStringLiteral("CONCEPTOS"));
    // A concept the catalogue lacks stays in the box as typed and is named when it is left and
    // when the rule is saved: refused by the box alone it went back to the earlier value without
    // a word, and the rule was stored paying that one.
    nText1[18]->setEditCatalogoNuevos(true);
    nlblConDesc = b.etiqueta(paga, {"nlblConDesc", {}, 2640, 1030, 5600});
    nText1[18]->setLabel(QStringLiteral("nlblConDesc"));
    b.terminar();
    nTabStrip1->FormLoad();

    // The lists and their first items.
    catReglasLista(nText1[10], {{"Importe", "I"}, {"Unidades", "U"}, {"Unidades calculando importe", "C"}});
    // "N" has to stay first: a ListIndex above 1 is read as "a condition is set" and enables the
    // frame with the list and the days.
    catReglasLista(nText1[13], {{"Sin condicion", "N"}, {"Aplicar siempre y cuando No tengan", "X"}, {"Aplicar siempre y cuando tengan", "S"}});
    catReglasLista(nText1[17], {{"Completo", "C"}, {"Proporcional", "P"}});
    catReglasLista(nText1[20], {{"Todos", "T"}, {"C/Per. completo vigente", "P"}});
    // "M" has to stay second, because the days box is enabled when ListIndex is 2.
    catReglasLista(nText1[11], {{"En cada período", "C"}, {"Con período mínimo de :", "M"}, {"Al Final del Mes", "U"},
                                {"Período 1", "1"}, {"Período 2", "2"}, {"Período 3", "3"}, {"Período 4", "4"}, {"Período 5", "5"},
                                {"Período 6", "6"}, {"Período 7", "7"}, {"Período 8", "8"}, {"Período 9", "9"}});
    // This list has no column name of its own. Its codes 0, 1 and 2 are the values of ROPCAGRUPA,
    // one less than the list position, and Leer and Grabar convert between the two.
    nText2->Clear();
    nText2->AddItem(QStringLiteral("Todos"), QVariant(), 0);
    nText2->AddItem(QStringLiteral("Aplicar a los que pertenezcan al grupo"), QVariant(), 1);
    nText2->AddItem(QStringLiteral("Aplicar a los que NO pertenezcan al grupo"), QVariant(), 2);
    nText2->setListIndex(1);
    // The Click handlers are connected further down, so the state that depends on these first
    // items is set explicitly by the calls that follow.
    primerosDeListas(true);
    mostrarDias(false);
    for (const char* c : kCatReglasCondiciones) lstCondicion->addItem(QString::fromUtf8(c));
    m_agrupadores.Leer();
    agrupadoresHabilitados();

    // A lone 0 in the filters 1 to 8 would select nothing; the employee box takes it.
    for (int i = 1; i <= 8; ++i)
        connect(nText1[i], &nText::Validar, this, [](QVariant& v, bool& cancel) {
            if (v.toString().trimmed() == QLatin1String("0")) cancel = true;
        });
    // Warns without cancelling, so the user can leave the box with the number still in it; Grabar
    // is what refuses to store it.
    connect(nText1[18], &nText::Validar, this, [](QVariant& v, bool&) {
        if (!catReglasConcepto(v.toLongLong())) kv::MsgBox(catReglasSinConcepto(v.toLongLong()), kv::vbExclamation);
    });
    connect(nText1[12], &nText::Validar, this, [this](QVariant& v, bool&) {
        // ChecarFormula reads the box and not the argument, so the new text has to be put there
        // first or the earlier formula would be checked.
        nText1[12]->setText(v);
        ChecarFormula();
    });
    connect(nText1[13], &nText::Validar, this, [this](QVariant& v, bool&) {
        // Covers only the disabling side for a code that is typed; enabling comes from the Click
        // handler through mostrarDias.
        if (v.toString() == QLatin1String("N")) nFrame4->setEnabled(false);
    });
    connect(nText1[13], &nText::Click, this, [this] { mostrarDias(nText1[13]->ListIndex() > 1); });
    connect(nText1[11], &nText::Validar, this, [this](QVariant& v, bool&) {
        if (v.toString() == QLatin1String("M")) return;
        // The days belong to "M" alone. With another choice they are emptied, which Grabar stores
        // as 0, and the box is marked as modified because its content was changed by code and not
        // by the user.
        nText1[15]->setText(QString());
        nText1[15]->setModificado(true);
    });
    connect(nText1[11], &nText::Click, this, [this] { nText1[15]->setEnabled(nText1[11]->ListIndex() == 2); });
    connect(nText2, &nText::Click, this, [this] { agrupadoresHabilitados(); });
    connect(btnAgrupa, &nButton::Click, this, &PRO_CATREGLAS::btnAgrupa_Click);
    connect(btnReglas[0], &nButton::Click, this, [this] { btnReglas_Click(false); });
    connect(btnReglas[1], &nButton::Click, this, [this] { btnReglas_Click(true); });
    connect(lstCondicion, &QListWidget::itemSelectionChanged, this, [this] {
        // Leer also changes the selection while it shows a row; without the flag, merely browsing
        // to a rule would mark it as edited.
        if (!m_cargando) nBarra1->setModificado(true);
    });

    // One permission decides both whether rules can be modified and whether a number not yet in
    // the catalogue can be typed, replacing the provisional true given when the box was built.
    const bool puede = Usuario().Permiso(1);
    nBarra1->EnableMODIFICAR(puede);
    nText1[0]->setEditCatalogoNuevos(puede);
    connect(nBarra1, &nBarra::Leer, this, &PRO_CATREGLAS::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &PRO_CATREGLAS::nBarra1_Grabar);
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) { nBarra1_Alta(); });
    connect(nBarra1, &nBarra::Baja, this, [this](bool&) { nBarra1_Baja(); });
    // The report reads the table and not the window, so edits not yet saved do not appear in it.
    connect(nBarra1, &nBarra::Imprimir, this, [] { Reporte(); });
    // Comes last, when the lists are filled and the handlers are connected, so that a row read
    // from here on finds the window ready.
    nBarra1->setAdoTabla(QStringLiteral("REGLAS"));
}

// Puts the lists back to their first item. The proportional or complete list (17) is not among
// them and may have no selection, a case Grabar handles on its own.
void PRO_CATREGLAS::primerosDeListas(bool conPeriodoTrab)
{
    for (int i : {10, 11, 13}) nText1[i]->setListIndex(1);
    if (conPeriodoTrab) nText1[20]->setListIndex(1);
}

// Enables or disables, and hides nothing. The children are set one by one besides the frame
// because in Qt a child disabled explicitly stays disabled when its parent is enabled again.
void PRO_CATREGLAS::mostrarDias(bool on)
{
    nFrame4->setEnabled(on);
    lstCondicion->setEnabled(on);
    nText1[16]->setEnabled(on);
    nText1[17]->setEnabled(on);
}

void PRO_CATREGLAS::agrupadoresHabilitados()
{
    const bool on = nText2->ListIndex() > 1;
    btnAgrupa->setEnabled(on);
    Text1->setEnabled(on);
}

void PRO_CATREGLAS::ChecarFormula()
{
    // The check value of a well-formed formula may be -1 ("99 - 100"); only what the parser
    // refuses is an error.
    const QString f = nText1[12]->storedText().toString();
    // The text is only parsed, not evaluated. A blank formula hides the label, and so does "2 +
    // 3"; "2 + * 3" shows it, since an operator follows another operator.
    Label3->setVisible(!f.trimmed().isEmpty() && Expresion(f, Expresion::Dialecto::Formula).malformada());
}

// m_agrupacion holds one character per group, "S" at position k - 1 when group k is selected. With
// "SNS" the box lists groups 01 and 03.
void PRO_CATREGLAS::FillAgrupadores()
{
    QString texto;
    for (int k = 1; k <= m_agrupadores.m_iAgrMax; ++k)
        if (m_agrupacion.mid(k - 1, 1) == QLatin1String("S") && m_agrupadores.Buscar(k))
            texto += QStringLiteral("%1- %2\n").arg(k, 2, 10, QLatin1Char('0')).arg(m_agrupadores.m_iAgr_Desc);
    Text1->setPlainText(texto);
}

// Completes what the bar's column binding does not cover. It relies on the bound boxes already
// holding the row's values, since it tests the condition list and the filter texts.
void PRO_CATREGLAS::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    m_cargando = true;
    if (esUpdate != sqlInsert) {
        m_agrupacion = rs.text(QStringLiteral("RAGRUPACION"));
        // Stored 0, 1 or 2 becomes position 1, 2 or 3. A rule saved with 2, "NO pertenezcan",
        // selects the third item, and Grabar subtracts the 1 again.
        nText2->setListIndex(int(rs.toLong(QStringLiteral("ROPCAGRUPA"))) + 1);
        FillAgrupadores();
        // Padding with blanks and cutting to kCondiciones makes flags.at(k) valid for every k,
        // whatever length the column holds. A blank counts as not selected.
        const QString flags = rs.text(QStringLiteral("Reg_NoAplicaPara")).leftJustified(kCondiciones, QLatin1Char(' '), true);
        for (int k = 0; k < kCondiciones; ++k) lstCondicion->item(k)->setSelected(flags.at(k) == QLatin1Char('S'));
        mostrarDias(nText1[13]->ListIndex() > 1);
        if (!m_agrupadores.agrupadores().isEmpty()) {
            nText2->setEnabled(true);
            btnAgrupa->setEnabled(true);
            Text1->setEnabled(true);
        }
        slblAlta->hide();
    } else {
        slblAlta->show();
        primerosDeListas(true);
        mostrarDias(false);
        btnAgrupa->setEnabled(false);
        // The groups live outside the boxes, so those of the rule shown before would otherwise be
        // saved with the new one.
        m_agrupacion.clear();
    }
    m_cargando = false;
    // The hidden label stands for "existing rule". isHidden tells only whether the label itself
    // was hidden; isVisible would also be false while the window is not yet on screen.
    for (nButton* bt : btnReglas) bt->setEnabled(slblAlta->isHidden());
    // The reverse of intervalo in Grabar: a filter stored as "T" is shown as a blank box, and a
    // blank one is stored as "T" again, the weekday excepted.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 23, 24})
        if (nText1[i]->storedText().toString() == QLatin1String("T")) nText1[i]->setText(QString());
    if (nText1[0]->Text().toLongLong() == 0) primerosDeListas(true);
    // Has the last word on the group button and text: it goes by the option selected in nText2,
    // whatever the branches above enabled.
    agrupadoresHabilitados();
    ChecarFormula();
}

void PRO_CATREGLAS::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    // The statement goes back empty because the row is written here through tSqlMake. All checks
    // come before that write, and each refusal sets cancel and leaves the table untouched.
    ssql.clear();
    // A selection the box refused is not stored: the rule would reach other employees than typed.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 23, 24}) {
        if (kv::FiltroEmpleados::textoValido(nText1[i]->storedText().toString())) continue;
        kv::MsgBox(kv::FiltroEmpleados::mensaje(nText1[i]->Caption()), kv::vbExclamation);
        nText1[i]->setFocus(Qt::OtherFocusReason);
        cancel = true;
        return;
    }
    // A blank box converts to 0, which means no concept and passes the check. The same number is
    // stored further down, so what was checked is what is saved.
    const qlonglong concepto = qlonglong(nText1[18]->Text().toDouble());
    if (!catReglasConcepto(concepto)) {
        kv::MsgBox(catReglasSinConcepto(concepto), kv::vbExclamation);
        // The page must be in front before its box can take the focus; the user may be on another
        // one.
        nTabStrip1->setTabSelected(4);
        nText1[18]->setFocus(Qt::OtherFocusReason);
        cancel = true;
        return;
    }
    QString flags;
    // Builds one character per condition in list order. With only "Faltas" and "Permiso con goce"
    // selected the result is SNNSNNNNNNNNNNNNN.
    for (int k = 0; k < kCondiciones; ++k) flags += lstCondicion->item(k)->isSelected() ? QLatin1Char('S') : QLatin1Char('N');
    // Trimming serves only to detect a blank box; text that is not blank is stored exactly as
    // typed.
    const auto intervalo = [this](int i) {
        const QString t = nText1[i]->storedText().toString();
        return t.trimmed().isEmpty() ? QStringLiteral("T") : t;
    };
    tSqlMake m;
    m.Inicializa(QStringLiteral("CATALOGO REGLAS"), esUpdate);
    m.AddKey(QStringLiteral("Reg_Cve"), nText1[0]->Text());
    // Runs parallel to boxes 1 to 9, with box i at campos[i - 1]: box 6 goes to Reg_Clalab. The
    // two must be reordered together.
    const char* campos[] = {"Reg_PerTipo", "Reg_TraTipo", "Reg_NomTipo", "Reg_Ccto", "Reg_DepCve",
                            "Reg_Clalab", "Reg_PueCve", "Reg_TurCve", "Reg_EmpCve"};
    for (int i = 1; i <= 9; ++i) m.Add(QString::fromLatin1(campos[i - 1]), intervalo(i));
    const QDate vigencia = nText1[19]->storedText().toDate(); // blank: no end date
    // A blank or unreadable date is stored as the zero date, which Reporte recognises and prints
    // as nothing.
    m.Add(QStringLiteral("Reg_Vigencia"), vigencia.isValid() ? QVariant(vigencia) : QVariant(Sql::zeroDate()), true, tSqlMake::Date);
    m.Add(QStringLiteral("Reg_BaseOper"), nText1[10]);
    m.Add(QStringLiteral("Reg_PagarEn"), nText1[11]);
    m.Add(QStringLiteral("Reg_Formula"), nText1[12]->storedText().toString());
    m.Add(QStringLiteral("Reg_FormaApli"), nText1[13]);
    m.Add(QStringLiteral("Reg_Desc"), nText1[14]->storedText().toString());
    m.Add(QStringLiteral("Reg_PerMin"), qlonglong(nText1[15]->Text().toDouble()));
    m.Add(QStringLiteral("Reg_DiasTope"), qlonglong(nText1[16]->Text().toDouble()));
    // Without a selection there is no item to ask for its code, so an empty string is stored.
    m.Add(QStringLiteral("Reg_PagarPC"), nText1[17]->ListIndex() > 0 ? nText1[17]->ItemData(nText1[17]->ListIndex()).toString() : QString());
    m.Add(QStringLiteral("Reg_IdConCve"), concepto);
    m.Add(QStringLiteral("Reg_PerTrab"), nText1[20]);
    m.Add(QStringLiteral("Reg_NoAplicaPara"), flags);
    m.Add(QStringLiteral("Reg_PDia"), nCheck1->Value(), true, tSqlMake::Boolean);
    m.Add(QStringLiteral("Reg_TurAsisCve"), intervalo(23));
    m.Add(QStringLiteral("Reg_DiaSemana"), nText1[24]->storedText().toString());
    m.Add(QStringLiteral("Reg_Activo"), nchkActivo->Value(), true, tSqlMake::Boolean);
    m.Add(QStringLiteral("ROPCAGRUPA"), qlonglong(std::max(0, nText2->ListIndex() - 1)));
    m.Add(QStringLiteral("RAGRUPACION"), m_agrupacion);
    m.Add(QStringLiteral("Reg_NoDiaxDiaTurno"), nCheck2->Value(), true, tSqlMake::Boolean);
    // No control of this window holds this column, so every save writes false.
    m.Add(QStringLiteral("Reg_NoDiaxDiaDia"), false, true, tSqlMake::Boolean);
    // A negative result means the write failed. Leaving here also keeps the change out of the log,
    // which is written last.
    if (m.Execute() < 0) {
        cancel = true;
        return;
    }
    tBitacora().Grabar(Usuario().USER_ID, 8, long(nText1[0]->Text().toLongLong()), 0, 0, 0, 0);
}

// Prepares the window for a new rule. The worked-period list keeps its item here; Leer resets it
// when the bar reports an insert.
void PRO_CATREGLAS::nBarra1_Alta()
{
    primerosDeListas(false);
    mostrarDias(false);
    btnAgrupa->setEnabled(false);
    nText2->setListIndex(1);
    Text1->clear();
    m_agrupacion.clear();
}

// Clears the group state, which is not tied to a column and would otherwise stay on screen and in
// m_agrupacion after the rule is gone. The deletion itself is not done here.
void PRO_CATREGLAS::nBarra1_Baja()
{
    btnAgrupa->setEnabled(false);
    m_agrupacion.clear();
    nText2->setListIndex(1);
    Text1->clear();
}

void PRO_CATREGLAS::btnAgrupa_Click()
{
    // The selector works on a copy, so m_agrupacion keeps its value when the selection ends
    // without a change.
    QString seleccion = m_agrupacion;
    bool cambio = false;
    if (catReglasSelector())
        cambio = catReglasSelector()(seleccion, this);
    else
        kv::personnel::NOM_EMPLAGRUPAR::Doit(seleccion, cambio, this);
    if (cambio) {
        m_agrupacion = seleccion;
        // The group string is not in a box, so the bar has to be told about the edit.
        nBarra1->setModificado(true);
    }
    FillAgrupadores();
}

void PRO_CATREGLAS::btnReglas_Click(bool activar)
{
    // The update has no WHERE: it switches every rule of the catalogue, not just the one shown. If
    // it fails, the window is left as it is.
    if (kv::sql::ejecutar(QStringLiteral("Update [CATALOGO REGLAS] SET Reg_Activo=") + Sql::SqlTrue(activar), {},
                          kv::sql::Donde(kCatReglasModulo, QStringLiteral("btnReglas_Click"))) < 0)
        return;
    const qint32 actual = nBarra1->Registro();
    // Moving to 0 and back makes the bar read the current rule again; its "Activar regla" box
    // would otherwise keep showing the state from before the update.
    nBarra1->setRegistro(0);
    nBarra1->setRegistro(actual);
}

void PRO_CATREGLAS::Reporte()
{
    const QString sql = QStringLiteral("SELECT  * FROM [CATALOGO REGLAS] ORDER BY Reg_Cve");
    nRecordset rs = kv::sql::abrir(sql, {}, kv::sql::Donde(kCatReglasModulo, QStringLiteral("Reporte")));
    // Leaving before IniciaReporte means a failed query starts no report at all.
    if (!rs.ok()) return;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.AgregaEncabezado(QStringLiteral(" Clave    Descripción                  Activa "));
    p.Titulo(QStringLiteral("Reporte catálogo de reglas"));
    const QString guiones(49, QLatin1Char('-'));
    // Prints two label and value pairs side by side, each given a width of 40, and ends the line.
    const auto par = [&p](const QString& a, const QString& va, const QString& b, const QString& vb) {
        p.Imprime(a + va, 40);
        p.Imprime(b + vb, 40);
        p.SaltoLinea();
    };
    for (; !rs.eof(); rs.moveNext()) {
        // Leaves only the loop, so TerminaReporte still closes the report that was begun.
        if (p.Cancelado()) break;
        const auto t = [&rs](const char* c) { return rs.text(QString::fromLatin1(c)); };
        p.ImprimeFormato(QStringLiteral("######    \\                          \\ \\     \\"), rs.toLong(QStringLiteral("Reg_Cve")),
                         t("Reg_Desc"), rs.toBool(QStringLiteral("Reg_Activo")) ? QStringLiteral("Si") : QStringLiteral("No"));
        p.ImprimeRenglon(QStringLiteral("Fltros de aplicación"));
        p.ImprimeRenglon(guiones);
        par(QStringLiteral("Tipo de período : "), t("Reg_PerTipo"), QStringLiteral("Departamento : "), t("Reg_DepCve"));
        par(QStringLiteral("Tipo de trabajador : "), t("Reg_TraTipo"), QStringLiteral("Clase laboral : "), t("Reg_Clalab"));
        par(QStringLiteral("Tipo de nómina : "), t("Reg_NomTipo"), QStringLiteral("Puesto : "), t("Reg_PueCve"));
        par(QStringLiteral("Centro de costos : "), t("Reg_Ccto"), QStringLiteral("Turno : "), t("Reg_TurCve"));
        p.ImprimeRenglon(QStringLiteral("Núm. de trabajador : ") + t("Reg_EmpCve"));
        p.ImprimeRenglon(QStringLiteral("Forma de aplicar la regla "));
        p.ImprimeRenglon(guiones);
        const QDate vigencia = rs.toDate(QStringLiteral("Reg_Vigencia"));
        // Both the zero date and an invalid one mean no end date, so the label is printed with
        // nothing after it.
        p.ImprimeRenglon(QStringLiteral("Vigente hasta ") +
                         (Sql::isZeroDate(vigencia) || !vigencia.isValid() ? QString() : vigencia.toString(QStringLiteral("dd/MM/yyyy"))));
        p.ImprimeRenglon(QStringLiteral("Base de operación ") + t("Reg_BaseOper"));
        p.ImprimeRenglon(QStringLiteral("Fórmula de cálculo") + t("Reg_Formula"));
        p.ImprimeRenglon(QStringLiteral("Condición de aplicación") + t("Reg_FormaApli"));
    }
    p.TerminaReporte();
}

void PRO_CATREGLAS::closeEvent(QCloseEvent* e)
{
    // The close is accepted without conditions, and then the window is handed to the engine to be
    // ended.
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::payroll
