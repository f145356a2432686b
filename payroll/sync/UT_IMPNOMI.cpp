/*
 * Runs the window that brings payroll data into attendance, from an export file or from payroll
 * databases. The constructor builds the tabs and cargar fills them from the stored settings; the
 * first button starts a run, and the second cancels it or closes the window. The file import goes
 * through ImportaArchivo, whose callbacks feed the grid and the progress bar, while the database
 * import is left to the functions given to setEnlaceBd. Events are processed during a run, so
 * clicks arrive in the middle of it. The style of the second button tells whether a run is going,
 * and messages gather in errores for the printed list.
 */
#include "payroll/sync/UT_IMPNOMI.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/mFormas.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "payroll/sync/EscritorTablas.h"
#include "payroll/sync/ImportaArchivo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// One set of functions shared by all the windows and created at first use, so it can be filled
// before a window exists. Either function may be empty and is tested before the call.
UT_IMPNOMI::EnlaceBd& impnomiEnlace()
{
    static UT_IMPNOMI::EnlaceBd e;
    return e;
}

// anchos needs an entry for each title. Grid columns count from 1 and the lists from 0. A width of
// 0 hides the column but leaves it in the grid, as with Clave in nGrid3.
void impnomiColumnas(nGrid* g, const QStringList& titulos, const QList<int>& anchos)
{
    g->setCols(int(titulos.size()));
    for (int c = 1; c <= titulos.size(); ++c) {
        g->setColHeader(c, titulos[c - 1]);
        g->setColWidth(c, anchos[c - 1]);
        if (anchos[c - 1] == 0) g->setColVisible(c, false);
    }
    g->setAllowEdit(false);
    g->setAllowInsert(false);
    g->setAllowDelete(false);
    g->setAllowSort(false);
    g->setRows(0);
}

// The lists hold their values 0..n in order: the value of the item chosen, 0 for none.
int impnomiValor(nText* t)
{
    // ListIndex counts from 1: the third item gives 2, and no choice gives -1, raised to 0.
    return qMax(0, t->ListIndex() - 1);
}

void impnomiPonValor(nText* t, int valor)
{
    // A value outside the list selects the first item, whose value is 0.
    t->setListIndex(valor >= 0 && valor < t->ListCount() ? valor + 1 : 1);
}

} // namespace

// The loading function is called once, from the constructor, so it has to be set before the window
// is created; the running function is looked up at each click.
void UT_IMPNOMI::setEnlaceBd(const EnlaceBd& enlace)
{
    impnomiEnlace() = enlace;
}

UT_IMPNOMI::UT_IMPNOMI(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UT_IMPNOMI"));
    setWindowTitle(QStringLiteral("Sincronizar datos con nómina."));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Sincronizar datos con nómina."});

    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0,
                            {QStringLiteral("Sincronizar archivo de nómina"), QStringLiteral("Sincronizar bases de datos"),
                             QStringLiteral("Configuración"), QStringLiteral("Períodos")});
    auto* p1 = b.pagina(nTabStrip1, 1, QStringLiteral("Frame1(0)"));
    auto* p2 = b.pagina(nTabStrip1, 2, QStringLiteral("Frame1(1)"));
    auto* p3 = b.pagina(nTabStrip1, 3, QStringLiteral("Frame1(2)"));
    fraPeriodos = b.pagina(nTabStrip1, 4, QStringLiteral("Frame1(3)"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);
    // tabCambio uses both buttons, which are created further down, so no tab may be selected from
    // code before they exist.
    connect(nTabStrip1, &nTabStrip::Click, this, &UT_IMPNOMI::tabCambio);
    // The pages follow the strip's client area: the strip holds the room the tallest page needs.
    nTabStrip1->setMinimumSize(620, 460);

    // Tab 1: the export file.
    nText1[0] = b.texto(p1, {"nText1(0)", nText::ArchivoLeer, "Archivo", 900});
    nText1[0]->setDialogFilter(QStringLiteral("Archivo de sincronización de asistencia (*.ASA)|*.ASA"));
    auto* resumen1 = b.etiqueta(p1, {"", "Resumen"});
    nGrid1 = b.rejilla(p1, QStringLiteral("nGrid1"), 0, 0, 0, 0);
    impnomiColumnas(nGrid1, {QStringLiteral("Importando"), QStringLiteral("Actualizados"), QStringLiteral("Insertados")}, {300, 100, 100});
    pb1 = new QProgressBar(p1);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setVisible(false);
    auto* l1 = new QVBoxLayout(p1);
    l1->addWidget(nText1[0]);
    l1->addWidget(resumen1);
    l1->addWidget(nGrid1, 1);
    l1->addWidget(pb1);

    // Tab 2: the payroll databases.
    auto* empresas = b.etiqueta(p2, {"", "Empresas a sincronizar"});
    nGrid3 = b.rejilla(p2, QStringLiteral("nGrid3"), 0, 0, 0, 0);
    impnomiColumnas(nGrid3, {QStringLiteral("Empresas"), QStringLiteral("Base de datos"), QStringLiteral("Estatus"), QStringLiteral("Clave")},
                    {200, 250, 80, 0});
    auto* resumen2 = b.etiqueta(p2, {"", "Resumen"});
    nGrid2 = b.rejilla(p2, QStringLiteral("nGrid2"), 0, 0, 0, 0);
    impnomiColumnas(nGrid2, {QStringLiteral("Importando"), QStringLiteral("Leídos"), QStringLiteral("Inserta."), QStringLiteral("Actuali."),
                             QStringLiteral("Errores")},
                    {250, 70, 70, 70, 70});
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(empresas);
    l2->addWidget(nGrid3, 1);
    l2->addWidget(resumen2);
    l2->addWidget(nGrid2, 1);

    // Tab 3: options and employee filters.
    nCheck1 = b.casilla(p3, {"nCheck1", "Importar sólo el catálogo de empleados."});
    nText2 = b.texto(p3, {"nText2", nText::ComboList, "Campo para insertar el número de tarjeta", 3900});
    // Items go in by value from 0, because impnomiValor and impnomiPonValor take the position for
    // the value. An item inserted between them would change the meaning of a stored IMP_TAR.
    nText2->AddItem(QStringLiteral("Ninguno"), {}, 0);
    for (int i = 1; i <= 10; ++i) nText2->AddItem(QStringLiteral("Disponible %1").arg(i), {}, i);
    auto* filtros = b.etiqueta(p3, {"", "Importar empleados por filtro"});
    const char* captions[] = {"Nómina.", "Centro de C.", "Depto.", "Clase laboral", "Turno", "Puesto", "Perído.",
                              "Importar bajas a partir de"};
    // Index 6 is a list, 7 a date and the others selectors. The indexes are fixed: cargar and
    // GrabarFiltros match 0 to 5 with the company's settings by position.
    for (int i = 0; i < 8; ++i) {
        const int tipo = i == 6 ? nText::ComboList : i == 7 ? nText::fecha : nText::Seleccion;
        nText3[i] = b.texto(p3, {QStringLiteral("nText3(%1)").arg(i), tipo, QString::fromUtf8(captions[i]), 2200});
        nText3[i]->setProperty("Index", i);
    }
    // The position is again the value, here the one kept in UEXP_PER.
    nText3[6]->AddItem(QStringLiteral("Todos"), {}, 0);
    nText3[6]->AddItem(QStringLiteral("Semanal"), {}, 1);
    nText3[6]->AddItem(QStringLiteral("Quincenal"), {}, 2);
    Text1 = b.texto(p3, {"Text1", nText::Seleccion, "Empleados adicionales", 2200});
    nCheck2 = b.casilla(p3, {"nCheck2", "Importar sólo empleados vigentes."});
    nCheck3 = b.casilla(p3, {"nCheck3", "Reemplazar claves existentes"});
    // A starting date for leavers has no use when only current employees are imported. cargar sets
    // the same state itself after it loads the box.
    connect(nCheck2, &nCheck::Click, this, [this] { nText3[7]->setEnabledProperty(!nCheck2->Value()); });
    auto* l3 = new QVBoxLayout(p3);
    l3->addWidget(nCheck1);
    l3->addWidget(nText2);
    l3->addWidget(filtros);
    // The date, index 7, stays out of the loop so that it can go below nCheck2, which enables it.
    for (int i = 0; i < 7; ++i) l3->addWidget(nText3[i]);
    l3->addWidget(Text1);
    l3->addWidget(nCheck2);
    l3->addWidget(nText3[7]);
    l3->addWidget(nCheck3);
    l3->addStretch();

    // Tab 4: period offsets, lengths and prefixes per payroll kind.
    auto* titulo4 = b.etiqueta(fraPeriodos, {"", "Días de desfase para sincronizar períodos"});
    auto* g4 = new QGridLayout;
    const char* encabezados[] = {"Desfase", "Días del período", "Prefijo"};
    for (int c = 0; c < 3; ++c) g4->addWidget(b.etiqueta(fraPeriodos, {"", QString::fromUtf8(encabezados[c])}), 0, c + 1);
    const char* tipos[] = {"Semanal", "Quincenal", "Especial"};
    // Rows are the payroll kinds; columns are the offset, the length and the prefix. The table
    // holds the addresses of the members so that the loop can store each new control in its own.
    // nombres must keep the same layout, or a control gets the name of another.
    nText** columnas[3][3] = {{&nText4, &nText17, &nText7}, {&nText5, &nText18, &nText8}, {&nText6, &nText19, &nText9}};
    const char* nombres[3][3] = {{"nText4", "nText17", "nText7"}, {"nText5", "nText18", "nText8"}, {"nText6", "nText19", "nText9"}};
    for (int r = 0; r < 3; ++r) {
        g4->addWidget(b.etiqueta(fraPeriodos, {"", QString::fromUtf8(tipos[r])}), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            *columnas[r][c] = b.texto(fraPeriodos, {QString::fromLatin1(nombres[r][c]), c == 2 ? int(nText::Alfabetico) : int(nText::numeros),
                                                    QString(), 0, 0, 0, 1000, c == 2 ? 20.0 : 3.0});
            g4->addWidget(*columnas[r][c], r + 1, c + 1);
        }
    }
    auto* l4 = new QVBoxLayout(fraPeriodos);
    l4->addWidget(titulo4);
    l4->addLayout(g4);
    l4->addStretch();

    Errores = b.boton(this, {"Errores", "Ver errores"});
    Errores->setVisible(false);
    connect(Errores, &nButton::Click, this, &UT_IMPNOMI::Errores_Click);
    // Button 0 starts a run and button 1 leaves. ExitButton on the second also means that no run
    // is going, so its style can't be changed for looks alone.
    for (int i = 0; i < 2; ++i) {
        nButton1[i] = b.boton(this, {QStringLiteral("nButton1(%1)").arg(i)});
        nButton1[i]->setButtonStyle(i == 0 ? GenerateButton : ExitButton);
        nButton1[i]->setProperty("Index", i);
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    auto* botones = new QHBoxLayout;
    botones->addWidget(Errores);
    botones->addStretch();
    botones->addWidget(nButton1[0]);
    botones->addWidget(nButton1[1]);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, mFormas::kCaptionHeight + 4, 8, 8);
    lay->addWidget(lblCaption);
    lay->addWidget(nTabStrip1, 1);
    lay->addLayout(botones);
    b.terminar();
    nTabStrip1->FormLoad();
    // Last, because it writes into the controls made above, selects a tab and may remove the
    // fourth.
    cargar();
}

void UT_IMPNOMI::cargar()
{
    const int tipo = RutinasAsistencia::RegisterGet(QStringLiteral("TIPOIMP")).trimmed().toInt();
    nText1[0]->setText(RutinasAsistencia::RegisterGet(QStringLiteral("IMP_NOMI")).trimmed());
    // The period tab exists in the editions that rebuild periods only.
    const int ed = Insta::swEmpresa;
    if (ed != Insta::kEdicion125 && ed != Insta::kEdicion124 && ed != Insta::kEdicionTorvex) {
        nTabStrip1->setCaption(4, QString()); // the strip removes its last tab once it has no caption
        nTabStrip1->RemoveTab(4);
        fraPeriodos->setVisible(false);
    }
    // Only the two import tabs are restored: a missing setting, 0 or 1 opens the file tab, while
    // 2, 3 and 4 open the database tab.
    nTabStrip1->setTabSelected(tipo > 1 ? 2 : 1);
    impnomiPonValor(nText2, int(RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("IMP_TAR")))));
    nCheck1->setValue(RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("IMP_CEMP"))) == 1);
    // Without a stored value the box starts checked; a stored text other than 1 clears it.
    const QString vig = RutinasAsistencia::RegisterGet(QStringLiteral("IMP_VIGKronvale"));
    nCheck2->setValue(vig.trimmed().isEmpty() || vig == QLatin1String("1"));
    nText3[7]->setEnabledProperty(!nCheck2->Value());
    const tConfigEmpresa& cfg = ConfigEmpresa();
    // A filter set on the user takes the place of the company's and can't be edited in the window.
    const QString filtro = Usuario().NOMINA_FILTRO.trimmed();
    nText3[0]->setText(filtro.isEmpty() ? cfg.UEXP_NOMI : filtro);
    nText3[0]->setEnabledProperty(filtro.isEmpty());
    const QString textos[] = {cfg.UEXP_CCTO, cfg.UEXP_DEP, cfg.UEXP_CLAB, cfg.UEXP_TUR, cfg.UEXP_PUE};
    for (int i = 1; i <= 5; ++i) nText3[i]->setText(textos[i - 1]);
    impnomiPonValor(nText3[6], cfg.UEXP_PER);
    // The zero date stands for no date, so the field is left empty instead of showing it.
    if (cfg.UEXP_BAJA.isValid() && !Sql::isZeroDate(cfg.UEXP_BAJA)) nText3[7]->setText(cfg.UEXP_BAJA);
    Text1->setText(cfg.UEXP_AGR);
    // These controls exist in every edition, since removing the fourth tab only hides their page,
    // so they are filled without asking for the edition.
    const QList<QPair<nText*, const char*>> periodos = {{nText4, "IMP_DESFSEM"}, {nText5, "IMP_DESFQUN"}, {nText6, "IMP_DESFESP"},
                                                         {nText17, "IMP_DIAFSEM"}, {nText18, "IMP_DIAFQUN"}, {nText19, "IMP_DISFESP"},
                                                         {nText7, "IMP_PREFSEM"}, {nText8, "IMP_PREFQUN"}, {nText9, "IMP_PREFESP"}};
    for (const auto& [t, clave] : periodos) t->setText(RutinasAsistencia::RegisterGet(QString::fromLatin1(clave)).trimmed());
    nCheck3->setVisible(ed == 34);
    // Called after the settings are loaded, so the function finds the controls filled and its
    // changes are not overwritten here.
    if (impnomiEnlace().cargar) impnomiEnlace().cargar(*this);
}

void UT_IMPNOMI::tabCambio()
{
    // The configuration tab is edited only: no run starts from it, nor does the window close.
    const bool config = nTabStrip1->TabSelected() == 3;
    // During a run the buttons belong to ModificaEstado, which reads the first one's enabled state
    // to know which way to switch. Changing it here would make the closing call start a new
    // running state.
    if (corriendo()) return;
    nButton1[0]->setEnabled(!config);
    nButton1[1]->setEnabled(!config);
}

bool UT_IMPNOMI::corriendo() const
{
    // There is no separate flag: ModificaEstado puts CancelButton at the start of a run and
    // ExitButton at its end.
    return nButton1[1]->ButtonStyle() != ExitButton;
}

// Switches between idle and running, so calls must come in pairs around a run. The direction
// depends on the first button: it must be enabled when a run starts, and must stay disabled until
// the second call.
void UT_IMPNOMI::ModificaEstado()
{
    if (nButton1[0]->isEnabled()) {
        nButton1[0]->setEnabled(false);
        nButton1[1]->setButtonStyle(CancelButton);
        pb1->setVisible(true);
    } else {
        nButton1[0]->setEnabled(true);
        nButton1[1]->setButtonStyle(ExitButton);
        pb1->setVisible(false);
    }
}

void UT_IMPNOMI::nButton1_Click(int index)
{
    if (index == 1) {
        // A click during a run arrives while the first button's call is still working. It only
        // raises the flag; the file import picks it up at its next progress step, and the window
        // stays open.
        if (corriendo()) cancelar = true;
        else close();
        return;
    }
    // Keeps a second run from starting inside the first one.
    if (corriendo()) return;
    errores.clear();
    // The window can be destroyed while the run processes events. self is then null, and the steps
    // after the run, which use members, are skipped.
    const QPointer<UT_IMPNOMI> self(this);
    ModificaEstado();
    // Tabs other than the first go to the database function. If none was set, the click imports
    // nothing but still saves the filters.
    if (nTabStrip1->TabSelected() == 1) {
        IMPORTAR();
    } else if (impnomiEnlace().correr) {
        impnomiEnlace().correr(*this);
    }
    if (!self) return;
    ModificaEstado();
    // Reached after a cancelled run too, so the filters entered are kept either way.
    GrabarFiltros();
    if (!errores.isEmpty()) Errores->setVisible(true);
}

void UT_IMPNOMI::IMPORTAR()
{
    kv::payroll::EscritorTablas escritor;
    escritor.campoTarjeta = impnomiValor(nText2);
    escritor.reemplazarClaves = nCheck3->isVisibleTo(this) && nCheck3->Value();
    kv::payroll::ImportaArchivo imp(escritor);
    const QPointer<UT_IMPNOMI> self(this);
    // Each call writes the whole summary again from the first row. The grid keeps at least 15
    // rows: 4 sections leave it at 15, 20 sections make it 20.
    imp.resumen = [this, self](const QList<kv::payroll::ImportaArchivo::Seccion>& s) {
        if (!self) return;
        nGrid1->setRows(qMax<long>(15, long(s.size())));
        for (int r = 0; r < s.size(); ++r) {
            nGrid1->setTextMatrix(r + 1, 1, s[r].nombre);
            nGrid1->setTextMatrix(r + 1, 2, qlonglong(s[r].actualizados));
            nGrid1->setTextMatrix(r + 1, 3, qlonglong(s[r].insertados));
        }
    };
    // The import stops through its own cancelar, so the window's flag is copied to it. When the
    // window is already gone at the start of a step, the import is told to stop and no control is
    // used.
    imp.avance = [this, self, &imp](int fila, int total) {
        if (!self) {
            imp.cancelar = true;
            return;
        }
        // A QProgressBar whose range is 0 to 0 shows a busy bar, so a total of 0 is raised to 1.
        // The value is capped the same way: row 5 of 0 shows as 1 of 1.
        pb1->setMaximum(qMax(total, 1));
        pb1->setValue(qMin(fila, qMax(total, 1)));
        // The import keeps the interface thread busy; without this call the bar would not repaint
        // and the cancel click would wait until the end.
        QCoreApplication::processEvents();
        if (cancelar) imp.cancelar = true;
    };
    nGrid1->Clear();
    nGrid1->setRows(15);
    imp.IMPORTAR(nText1[0]->Text().toString());
    if (!self) return;
    // nButton1_Click emptied the list before the run, so it holds this run's messages only.
    errores << escritor.errores;
    // Lowered once the import has ended, so a cancellation does not stop the next one at its first
    // step.
    cancelar = false;
}

void UT_IMPNOMI::AgregarError(const QString& texto)
{
    errores << texto;
}

// Adds a row and leaves it selected, which is how ActualizaInfo knows where to write. It has to be
// called first for each new heading.
void UT_IMPNOMI::AgregaInfo(const QString& titulo, long leidos, long insertados)
{
    const long r = nGrid2->Rows() + 1;
    nGrid2->setRows(r);
    nGrid2->setTextMatrix(r, 1, titulo.toUpper());
    nGrid2->setTextMatrix(r, 2, qlonglong(leidos));
    nGrid2->setTextMatrix(r, 3, qlonglong(insertados));
    nGrid2->setRow(r);
    QCoreApplication::processEvents();
}

// Overwrites columns 2 to 5 of the selected row, so the caller passes running totals and not
// increments. With no row selected nothing is written.
void UT_IMPNOMI::ActualizaInfo(long leidos, long insertados, long actualizados, long enError)
{
    const long r = nGrid2->Row();
    if (r < 1) return;
    const long valores[] = {leidos, insertados, actualizados, enError};
    for (int c = 0; c < 4; ++c) nGrid2->setTextMatrix(r, c + 2, qlonglong(valores[c]));
    QCoreApplication::processEvents();
}

// The counterpart of cargar for the company's filters: the names in ids must keep the order of
// nText3 0 to 5, or a filter is stored under another's setting.
void UT_IMPNOMI::GrabarFiltros()
{
    tConfigEmpresa& cfg = ConfigEmpresa();
    const char* ids[] = {"UEXP_NOMI", "UEXP_CCTO", "UEXP_DEP", "UEXP_CLAB", "UEXP_TUR", "UEXP_PUE"};
    for (int i = 0; i < 6; ++i) cfg.Grabar(QString::fromLatin1(ids[i]), nText3[i]->Text().toString());
    cfg.Grabar(QStringLiteral("UEXP_PER"), impnomiValor(nText3[6]));
    // An empty or unreadable date is saved as an empty text instead of an invalid date.
    const QDate baja = nText3[7]->Text().toDate();
    cfg.Grabar(QStringLiteral("UEXP_BAJA"), baja.isValid() ? QVariant(baja) : QVariant(QString()));
    cfg.Grabar(QStringLiteral("UEXP_AGR"), Text1->Text().toString());
    cfg.Modificado();
}

void UT_IMPNOMI::Errores_Click()
{
    sPrinter p;
    kv::payroll::imprimeListaErrores(p, errores);
    p.TerminaReporte();
}

void UT_IMPNOMI::closeEvent(QCloseEvent* e)
{
    // The run's own call has not returned yet, so closing is refused; it has to finish or be
    // cancelled first.
    if (corriendo()) {
        e->ignore();
        return;
    }
    // These settings are written only when the close is accepted. The tab number is the one cargar
    // uses to choose the opening tab.
    RutinasAsistencia::RegisterPut(QStringLiteral("TIPOIMP"), QString::number(nTabStrip1->TabSelected()), 0);
    RutinasAsistencia::RegisterPut(QStringLiteral("IMP_TAR"), QString::number(impnomiValor(nText2)), 0);
    RutinasAsistencia::RegisterPut(QStringLiteral("IMP_CEMP"), nCheck1->Value() ? QStringLiteral("1") : QStringLiteral("0"), 0);
    e->accept();
    mEngine::Terminar(this);
}

// The band is 960 / 15 = 64 pixels high; a press below it starts no drag.
void UT_IMPNOMI::mousePressEvent(QMouseEvent* e)
{
    // No system caption: the top band drags the window.
    if (e->button() == Qt::LeftButton && e->position().y() < 960 / 15) {
        m_arrastrando = true;
        // Distance from the frame's corner to the pointer: a window at (100, 50) pressed at (130,
        // 70) gives (30, 20).
        m_arrastre = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(e);
}

void UT_IMPNOMI::mouseMoveEvent(QMouseEvent* e)
{
    // Taking the stored distance from the pointer keeps the same point of the window under it:
    // with (30, 20), a pointer at (200, 90) puts the window at (170, 70). The first move without
    // the left button ends the drag.
    if (m_arrastrando && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - m_arrastre);
    else m_arrastrando = false;
    QDialog::mouseMoveEvent(e);
}

namespace kv::payroll {

// Starts the report but does not end it: the caller must call TerminaReporte afterwards, as
// Errores_Click does. An empty list still prints its headings and a total of 0.
void imprimeListaErrores(sPrinter& p, const QStringList& errores)
{
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Lista de errores por verificar"));
    p.AgregaEncabezado(QStringLiteral("Núm.    Descripción       "));
    // The format has a number field and then a text field, so the values below must be passed in
    // that order.
    const QString formato = QStringLiteral("###") + QString(5, QLatin1Char(' ')) + QLatin1Char('\\') + QString(124, QLatin1Char(' '))
                            + QStringLiteral("\\ ");
    int n = 0;
    for (const QString& e : errores) p.ImprimeFormato(formato, QVariantList{++n, e});
    p.Imprime(QStringLiteral("Errores totales: ") + QString::number(errores.size()));
    p.SaltoLinea();
}

} // namespace kv::payroll
