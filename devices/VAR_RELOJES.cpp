/*
 * Runs the clock console window: the clock grid and two logs on one side, the command buttons, the
 * automatic collection settings and the backup progress on the other. The grid is a copy of the
 * list in m_consola, and m_row, set by seleccionar, is the row the per-clock commands act on. A
 * button's index passes through ComandoPermitido into nComando_Click, which opens a window, calls
 * the console or holds a clock connection for the length of one command. A one-second timer drives
 * the automatic mode and is stopped while a collection window is open.
 */
#include "devices/VAR_RELOJES.h"
#include "devices/kiosko/UT_EXPORTACHECADASKIOSKO.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "devices/Relojes.h"
#include "devices/UT_PONERHORA.h"
#include "devices/VA_ALTA.h"
#include "devices/VA_CATREL.h"
#include "devices/VA_CATRELSTA2.h"
#include "devices/VA_CATRELSUPREMA.h"
#include "devices/VA_CATRELZK.h"
#include "devices/cEmpleadosSinHuella.h"
#include "devices/VAR_RECOLECTA.h"
#include "core/ui/Constructor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace kv::devices {

namespace {
// The position of a text is its command number. Habilita, ComandoPermitido, kGenerales and the
// switch in nComando_Click use the same numbers, so a text inserted in the middle would shift the
// meaning of those after it.
const char* const kComandos[] = {"Consultar hora del reloj",
                                 "Actualizar hora",
                                 "Borrar",
                                 "Lista de usuarios registrados",
                                 "Empleados no registrados",
                                 "Modificar",
                                 "Respaldar huellas-todos",
                                 "Administrar huellas-todos",
                                 "Respaldar huellas",
                                 "Recolectar registros nuevos",
                                 "Importar desde archivo generado en USB",
                                 "Modificar límite de rechazo (solo HandPunch)",
                                 "Importar archivo de texto",
                                 "Recolectar registros",
                                 "Captura remota de huella (Bionet, F1500)",
                                 "Borrar privilegios de Administradores",
                                 "Reiniciar Reloj",
                                 "Captura de huella por USB",
                                 "Exportar checadas del día a VuzeriRUV"};
// Command numbers whose buttons go to the general box; the others go to the box of the selected
// clock. Collecting shows the split: 9 is here and takes the whole list, 13 is not and takes the
// selected row.
const int kGenerales[] = {6, 7, 9, 10, 12, 18};
// Same order as the kinds in nAgregar_Click: the third text, index 2, opens the settings window of
// kind 7.
const char* const kAgregar[] = {"Agregar Bionet o Zk", "Agregar HandPunch", "Agregar BioLite Net", "Agregar STA2"};
// The clock list's headings, two lines where split by '|'; columns 7, 8 and 11 stay hidden.
const char* const kColumnasRelojes[] = {"Tipo",         "Clave",      "Descripción",       "Tipo conexión",
                                        "Dirección IP", "Multimedia", "Datos",             "TipoRel",
                                        "Usar para|comedor", "Borrar registros|después de leer", "SQLData"};
// Index 0 goes with m_iTipoLectura 0 and index 1 with other values. The check boxes use the same
// index, while the tab strip counts from 1.
const char* const kTiposLectura[] = {"Horas fijas", "Intervalos"};
// The hints under the automatic collection fields: fixed times, then intervals.
const char* const kAvisoHoras = "Indique las horas separadas por comas, ejemplo: 08:15, 12:00,15:00, etc.";
const char* const kAvisosIntervalo[] = {
    "Seleccione el intervalo de tiempo en segundos para hacer la recolección de datos automáticamente.",
    "Considere que según la carga de registros en los relojes puede tardar en recolectar más tiempo que el intervalo "
    "seleccionado. Ejemplo, si el intervalo es de 60 segundos (1 minuto) y tarda en recolectar 2 ó 3 minutos, no se "
    "activará la recolección del segundo minuto hasta que termine el proceso. Esto para evitar conflictos."};
// A hint is wrapped at the settings frame's width.
constexpr int kAnchoAviso = 4200;

// Shows a log box in a read-only view: the text gathered so far is copied first, then the signals
// keep the view in step. The view is the receiver of both connections, so they end when it is
// destroyed, whatever the life of the box.
QPlainTextEdit* logView(Globales::LogBox* box, QWidget* parent)
{
    auto* v = new QPlainTextEdit(parent);
    v->setReadOnly(true);
    v->setPlainText(box->text());
    QObject::connect(box, &Globales::LogBox::appended, v, [v](const QString& line, int) {
        // The insertion goes to the cursor, which a click in the view may have moved; without this
        // step a new line could land in the middle of older text.
        v->moveCursor(QTextCursor::End);
        v->insertPlainText(QString(line).remove(QLatin1Char('\r')));
    });
    QObject::connect(box, &Globales::LogBox::cleared, v, &QPlainTextEdit::clear);
    return v;
}
} // namespace

VAR_RELOJES::VAR_RELOJES(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Relojes checadores"));
    // In the clock-reading mode errors are written to the collection log. The destructor sets the
    // sink back to null under the same condition, so the two tests must stay alike.
    if (kv::modoLeerRelojes())
        Globales::setErrorSink([](const QString& m) { Globales::AgregarComentario(m, Relojes::Rich2(), 1); });
    ui::Constructor b(this);

    // Each column as wide as the widest line of its heading, the description wider for its text;
    // the kind and the address as wide as the longest they hold.
    QList<ui::Columna> columnas;
    const QFontMetrics fm(font());
    // Grid columns count from 1, the headings array from 0. A heading such as "Usar para|comedor"
    // is measured as two lines and takes the wider of them plus 16 pixels, not their sum.
    for (int c = 1; c <= int(std::size(kColumnasRelojes)); ++c) {
        const QString titulo = QString::fromUtf8(kColumnasRelojes[c - 1]);
        int ancho = 0;
        for (const QString& linea : titulo.split(QLatin1Char('|'))) ancho = qMax(ancho, fm.horizontalAdvance(linea) + 16);
        if (c == 1)
            for (int tipo = 1; tipo <= 8; ++tipo) ancho = qMax(ancho, fm.horizontalAdvance(Relojes::nombreTipo(tipo)) + 16);
        if (c == 5) ancho = qMax(ancho, fm.horizontalAdvance(QStringLiteral("255.255.255.255")) + 16);
        // Width 0 hides a column but its cells are still filled. The commands take the kind number
        // in column 8 from the console's list, so hiding it here does not affect them.
        columnas.append({titulo, c == 7 || c == 8 || c == 11 ? 0 : c == 3 ? qMax(ancho, 220) : ancho});
    }
    m_grid = b.rejilla(this, QString(), 0, 0, 0, 0, columnas);
    m_grid->setHeaderLines(2);
    connect(m_grid, &nGrid::Click, this, [this](long& row) { seleccionar(int(row)); });
    connect(m_grid, &nGrid::DblClick, this, [this](long& row) { nGrid_DblClick(int(row)); });

    auto* right = new QVBoxLayout;
    // The command buttons and the labels made here must exist before CargarRelojes runs further
    // down, because selecting a row enables and fills them.
    construirProcesos(right);
    // Automatic collection: the link label opens and closes the settings frame.
    auto* horaActual = new QHBoxLayout;
    const QList<nLabel*> hora = b.etiquetas(this, {{"", "Hora actual"}, {}});
    nLabel3 = hora[1];
    for (nLabel* l : hora) l->setMinimumHeight(l->fontMetrics().height() + 6);
    hora[0]->setMinimumWidth(hora[0]->fontMetrics().horizontalAdvance(hora[0]->Caption()) + 12);
    horaActual->addWidget(hora[0]);
    horaActual->addWidget(nLabel3, 1);
    right->addLayout(horaActual);
    nLabel4 = b.etiqueta(this, {"", "Programación"});
    nLabel4->setMinimumWidth(nLabel4->fontMetrics().horizontalAdvance(nLabel4->Caption()) + 12);
    nLabel4->setHiperLink(true);
    nLabel4->setCursor(Qt::PointingHandCursor);
    nLabel4->setMinimumHeight(nLabel4->fontMetrics().height() + 6);
    connect(nLabel4, &nLabel::Click, this, &VAR_RELOJES::nLabel4_Click);
    horaActual->addWidget(nLabel4); // on the clock's row: the column fits a 768-pixel-high screen
    right->addWidget(construirProgramacion(b));

    const char* const acciones[] = {"Iniciar", "Detener"};
    auto* al = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        btnAccion[i] = new QPushButton(QString::fromUtf8(acciones[i]), this);
        connect(btnAccion[i], &QPushButton::clicked, this, [this, i] { btnAccion_Click(i); });
        al->addWidget(btnAccion[i]);
    }
    right->addLayout(al);
    Label5 = new QLabel(QStringLiteral("Modo automático Desactivado"), this);
    al->addWidget(Label5, 1);
    // Creates m_marcoRespaldo and m_status, which are put into the layouts below, so it has to run
    // before those lines.
    construirEstado();
    right->addWidget(m_marcoRespaldo);
    right->addStretch();

    auto* tabs = new QTabWidget(this);
    m_rich1 = logView(Relojes::Rich1(), tabs);
    m_rich2 = logView(Relojes::Rich2(), tabs);
    tabs->addTab(m_rich1, QStringLiteral("Eventos"));
    tabs->addTab(m_rich2, QStringLiteral("Detalles de recolección"));
    nNavigation1 = new nNavigation(this);
    if (kv::modoLeerRelojes()) nNavigation1->setStyle(6);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) { nNavigation1_Click(b); });
    auto* left = new QVBoxLayout;
    left->addWidget(m_grid, 2);
    left->addWidget(tabs, 1);
    left->addWidget(nNavigation1);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    outer->addLayout(top, 1);
    outer->addWidget(m_status);
    b.terminar();
    // the strip: the tallest page below the tab row, once the hints know their heights
    int alto = 0;
    for (QWidget* p : Frame1->findChildren<nFrame*>(QString(), Qt::FindChildrenRecursively))
        if (p->layout()) alto = qMax(alto, p->layout()->minimumSize().height());
    // Room for the tallest page plus two text lines for the tab row and a margin: a page of 120
    // pixels with a font height of 16 gives 120 + 32 + 8 = 160.
    nTabStrip2->setMinimumHeight(alto + 2 * nTabStrip2->fontMetrics().height() + 8);
    nTabStrip2->FormLoad();
    // Hidden after the pages have been measured; the link label opens it.
    Frame1->hide();

    // Load: automatic settings (restored in the clock-reading mode), the clock list.
    m_consola.CargarAutomatico();
    ntext1->setText(m_consola.automatico.m_sHoras);
    nText2->setText(m_consola.automatico.m_iIntervalo);
    // The double comparison checks exactly one box. With type 0, box 0 gets true == true and box 1
    // true == false; with type 1, box 0 gets false == true and box 1 false == false, which is
    // true.
    for (int i = 0; i < 2; ++i) nCheck4[i]->setValue((m_consola.automatico.m_iTipoLectura == 0) == (i == 0));
    nTabStrip2->setTabSelected(m_consola.automatico.m_iTipoLectura == 0 ? 1 : 2);
    nCheckRespaldarySincronizar->setValue(m_consola.automatico.m_bRespaldarySincronizar);
    nCheckSoloActual->setValue(m_consola.automatico.m_bSoloActual);
    // If this changes the box, its toggled handler writes the same value back to the console, so
    // loading leaves the setting as it was.
    m_check1->setChecked(m_consola.nCheck1);
    m_check2->setChecked(m_consola.nCheck2);
    btnAccion[0]->setEnabled(!m_consola.automatico.m_bModoAutomatico);
    btnAccion[1]->setEnabled(m_consola.automatico.m_bModoAutomatico);
    Label5->setText(m_consola.automatico.etiqueta());
    CargarRelojes();

    // Command 9 run by the timer: the collection window, unattended.
    m_consola.automatico.recolectar = [this] {
        // The modal window runs its own event loop, in which this timer would go on firing and
        // call TickAutomatico in the middle of the run. The separate m_timerHora is left running,
        // so the displayed time keeps moving.
        m_timer->stop();
        m_consola.m_bAutomatico = true;
        VAR_RECOLECTA::Doit(m_consola, 0, true, this);
        m_consola.m_bAutomatico = false;
        m_timer->start(1000);
        limpiarPanel4(); // the next tick shows the mode again
    };
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &VAR_RELOJES::TiempoAut_Timer);
    m_timerHora = new QTimer(this);
    connect(m_timerHora, &QTimer::timeout, this, &VAR_RELOJES::muestraHora);
    // A first tick by hand fills the status bar without waiting a second. It comes after the
    // recolectar callback and m_timer are set, as the tick may lead to a collection that uses
    // both.
    TiempoAut_Timer();
    m_timer->start(1000);
    m_timerHora->start(1000);
    // Command 1 asks for the hour offset through this callable; a false result leaves the clock's
    // time unchanged.
    pedirDesfase = [this](double& horas) { return UT_PONERHORA::Doit(horas, this); };
}

// Builds the two boxes of command buttons and the options below them. The buttons are appended to
// m_comandos in the order of kComandos, whichever box they go to, so an index in that list is the
// command number.
void VAR_RELOJES::construirProcesos(QVBoxLayout* lado)
{
    auto* porReloj = new QGroupBox(this);
    auto* generales = new QGroupBox(QStringLiteral("Procesos generales"), this);
    // Buttons two to a row, so that every process fits the height of a 768-pixel-high screen.
    auto* gl1 = new QGridLayout(porReloj);
    Label3 = new QLabel(QStringLiteral("Procesos por reloj seleccionado:"), porReloj);
    Label3->setWordWrap(true);
    gl1->addWidget(Label3, 0, 0, 1, 2);
    auto* gl2 = new QVBoxLayout(generales);
    auto* botones2 = new QGridLayout;
    gl2->addLayout(botones2);
    // Each box has its own counter n, and a button goes to row n / 2, column n % 2. The fourth
    // general button has n = 3 and lands in row 1, column 1. The clock box adds 1 to the row
    // because Label3 fills row 0.
    int enReloj = 0, enGenerales = 0;
    for (int i = 0; i < int(std::size(kComandos)); ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kComandos[i]), this);
        connect(b, &QPushButton::clicked, this, [this, i] { nComando_Click(i); });
        m_comandos << b;
        if (std::find(std::begin(kGenerales), std::end(kGenerales), i) != std::end(kGenerales)) {
            botones2->addWidget(b, enGenerales / 2, enGenerales % 2);
            ++enGenerales;
        } else {
            gl1->addWidget(b, 1 + enReloj / 2, enReloj % 2);
            ++enReloj;
        }
    }
    m_nLabel1 = new QLabel(this);
    // With 13 buttons in the clock box the last one sits in row 1 + 12 / 2 = 7, and this label
    // takes row 2 + 13 / 2 = 8, just below it.
    gl1->addWidget(m_nLabel1, 2 + enReloj / 2, 0, 1, 2);
    for (int i = 0; i < int(std::size(kAgregar)); ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kAgregar[i]), this);
        connect(b, &QPushButton::clicked, this, [this, i] { nAgregar_Click(i); });
        // Adding a clock follows the permission of the modify command, 5. Habilita does not touch
        // these buttons, so the state set here stays while the window is open.
        b->setEnabled(ComandoPermitido(5));
        nAgregar << b;
        // The counter goes on from the six general commands, so the four add buttons fill rows 3
        // and 4.
        botones2->addWidget(b, enGenerales / 2, enGenerales % 2);
        ++enGenerales;
    }

    m_check1 = new QCheckBox(QStringLiteral("Exportar recolección"), this);
    m_check2 = new QCheckBox(QStringLiteral("Ignorar empleados que no existen"), this);
    m_mensajes = new QCheckBox(QStringLiteral("Mostrar mensajes"), this);
    connect(m_mensajes, &QCheckBox::toggled, this, [](bool on) { Relojes::gMostrarMensajes = on; });
    connect(m_check1, &QCheckBox::toggled, this, [this](bool on) { m_consola.nCheck1 = on; });
    connect(m_check2, &QCheckBox::toggled, this, [this](bool on) { m_consola.nCheck2 = on; });
    m_check5 = new QCheckBox(QStringLiteral("Exportar después de recolectar"), this);
    m_check6 = new QCheckBox(QStringLiteral("Exportar consumos de comedor  después de recolectar"), this);
    // A stored value other than "1", or none, leaves the box unchecked. The handlers below listen
    // to clicked rather than toggled, so setting the state from code does not write it back.
    m_check5->setChecked(RutinasAsistencia::RegisterGet(QStringLiteral("KIEXPORTA")) == QLatin1String("1"));
    m_check6->setChecked(RutinasAsistencia::RegisterGet(QStringLiteral("KIEXPORTCOM")) == QLatin1String("1"));
    // The collection window reads both after each run.
    connect(m_check5, &QCheckBox::clicked, this, [](bool on) {
        RutinasAsistencia::RegisterPut(QStringLiteral("KIEXPORTA"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(m_check6, &QCheckBox::clicked, this, [](bool on) {
        RutinasAsistencia::RegisterPut(QStringLiteral("KIEXPORTCOM"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    auto* guia = new QPushButton(QStringLiteral("Ver guía"), this);
    connect(guia, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://www.kronvale.com.mx/web/Archivos/Kronvale/Ayudas/")
                                       + QStringLiteral("Gu%C3%ADa%20Relojes%20checadores.pdf")));
    });
    // the options two to a row too; the long one and the guide across both columns
    auto* opciones = new QGridLayout;
    opciones->addWidget(m_check1, 0, 0);
    opciones->addWidget(m_check2, 0, 1);
    opciones->addWidget(m_check5, 1, 0);
    opciones->addWidget(m_mensajes, 1, 1);
    opciones->addWidget(m_check6, 2, 0, 1, 2);
    opciones->addWidget(guia, 3, 0, 1, 2);
    gl2->addLayout(opciones);
    // The tight spacing serves the same aim as the two columns: keeping both boxes low.
    for (QGridLayout* g : {gl1, botones2, opciones}) g->setVerticalSpacing(3);
    lado->addWidget(porReloj);
    lado->addWidget(generales);
}

// Builds the settings frame of the automatic collection: a pair of check boxes for the reading
// type, a tab page for each type, and the options common to both. The constructor loads the values
// afterwards, and they reach the console when nButton1_Click passes them to Aceptar.
nFrame* VAR_RELOJES::construirProgramacion(ui::Constructor& b)
{
    Frame1 = b.marco(this, {"Frame1", "", 0, 0, 0, 0, frCaptionNone});
    Frame1->setBorderStyle(frBorderSingle);
    Frame1->setFont(font());
    auto* fl = new QVBoxLayout(Frame1);
    auto* opciones = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        nCheck4[i] = b.casilla(Frame1, {"", QString::fromUtf8(kTiposLectura[i])});
        connect(nCheck4[i], &nCheck::Click, this, [this, i] { nCheck4_Click(i); });
        opciones->addWidget(nCheck4[i]);
    }
    opciones->addStretch();
    fl->addLayout(opciones);

    // Its pages without caption and in the window's font (not the frame caption's).
    nTabStrip2 = b.pestanas(Frame1, QString(), 0, 0, 0, 0, {QString::fromUtf8(kTiposLectura[0]), QString::fromUtf8(kTiposLectura[1])});
    nFrame* paginas[] = {b.pagina(nTabStrip2, 1, QStringLiteral("fraHorasFijas")), b.pagina(nTabStrip2, 2, QStringLiteral("fraIntervalos"))};
    for (nFrame* p : paginas) {
        p->setCaptionStyle(frCaptionNone);
        p->setFont(font());
    }
    connect(nTabStrip2, &nTabStrip::ResizeEvent, nTabStrip2, &nTabStrip::Resize);
    ntext1 = b.texto(paginas[0], {"", nText::Alfabetico, "", 0, 0, 0, 0, 255}); // the settings value holds 255 characters
    auto* hl = new QVBoxLayout(paginas[0]);
    hl->addWidget(ntext1);
    hl->addWidget(b.etiqueta(paginas[0], {"", kAvisoHoras, 0, 0, kAnchoAviso, 400}));
    hl->addStretch();
    nText2 = b.texto(paginas[1], {"", nText::numeros, "Recolectar cada ", 0, 0, 0, 0, 6});
    auto* il = new QVBoxLayout(paginas[1]);
    auto* cada = new QHBoxLayout;
    cada->addWidget(nText2);
    cada->addWidget(b.etiqueta(paginas[1], {"", "segundos"}));
    cada->addStretch();
    il->addLayout(cada);
    for (const char* aviso : kAvisosIntervalo) il->addWidget(b.etiqueta(paginas[1], {"", aviso, 0, 0, kAnchoAviso, 400}));
    il->addStretch();
    // Runs after both pages have their labels, since it finds them by searching the frame. The
    // short labels that do not wrap keep their alignment.
    for (nLabel* l : Frame1->findChildren<nLabel*>())
        if (l->WordWrap()) l->setAlignment(TopLeft);
    fl->addWidget(nTabStrip2);

    nCheckRespaldarySincronizar = b.casilla(Frame1, {"", "Respaldar huellas y sincronizar relojes antes"});
    nCheckSoloActual = b.casilla(Frame1, {"", "Recolectar solo lo del día actual"});
    nButton1 = b.boton(Frame1, {"", "Aceptar"});
    nButton1->setMinimumSize(90, 25);
    connect(nButton1, &nButton::Click, this, &VAR_RELOJES::nButton1_Click);
    fl->addWidget(nCheckRespaldarySincronizar);
    fl->addWidget(nCheckSoloActual);
    auto* aceptar = new QHBoxLayout;
    aceptar->addStretch();
    aceptar->addWidget(nButton1);
    fl->addLayout(aceptar);
    return Frame1;
}

// Builds the status bar and the backup progress panel. The panel starts hidden and appears when
// the console reports progress through avanceRespaldo, which leads to pintaRespaldo.
void VAR_RELOJES::construirEstado()
{
    // Status bar: panel 3 the current time, panel 4 the automatic mode with its picture.
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_panel3 = new QLabel(m_status);
    m_panel4Picture = new QLabel(m_status);
    m_panel4Texto = new QLabel(m_status);
    m_status->addWidget(m_panel3, 1);
    m_status->addPermanentWidget(m_panel4Picture);
    m_status->addPermanentWidget(m_panel4Texto);

    m_marcoRespaldo = new QFrame(this);
    m_marcoRespaldo->setFrameShape(QFrame::StyledPanel);
    m_etiquetaRespaldo = new QLabel(m_marcoRespaldo);
    m_empleadoRespaldo = new QLabel(m_marcoRespaldo);
    m_barraRespaldo = new QProgressBar(m_marcoRespaldo);
    m_barraRespaldo->setTextVisible(true);
    auto* l = new QVBoxLayout(m_marcoRespaldo);
    auto* fila = new QHBoxLayout;
    fila->addWidget(m_etiquetaRespaldo);
    fila->addWidget(m_empleadoRespaldo, 1);
    l->addLayout(fila);
    l->addWidget(m_barraRespaldo);
    m_marcoRespaldo->hide();
    m_barraRespaldo->hide();
    m_consola.avanceRespaldo = [this](const cConsolaRelojes::ProgresoRespaldo& p) { pintaRespaldo(p); };
}

VAR_RELOJES::~VAR_RELOJES()
{
    if (kv::modoLeerRelojes()) Globales::setErrorSink(nullptr);
}

// Reloads the console's list and copies it cell by cell into the grid. The selection moves to the
// last row, or to 0 when the list is empty, so a caller cannot count on the earlier row staying
// selected.
void VAR_RELOJES::CargarRelojes()
{
    m_consola.CargarRelojes();
    const int n = m_consola.Rows();
    m_grid->setRows(n);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= 11; ++c) m_grid->setTextMatrix(r, c, m_consola.TextMatrix(r, c));
    seleccionar(n);
}

void VAR_RELOJES::seleccionar(int row)
{
    // Stored before the rest because Habilita reads m_row, not the argument.
    m_row = row;
    // the highlighted row is the clock the panel's title and buttons act on
    if (row >= 1 && m_grid->Row() != row) m_grid->setRow(row);
    // A clock counts as selected when its key in column 2 is above 0. Empty or non-numeric text
    // converts to 0 and leaves the per-clock commands off.
    Habilita(m_consola.TextMatrix(row, 2).toInt() > 0);
    m_nLabel1->clear();
}

// Selects the current row again, which also renews the button states and clears the result label.
// With m_row at 4 and three clocks left, the bound gives 3; with none left it gives 0.
void VAR_RELOJES::reseleccionar()
{
    // A delete may have left the row past the end of the list.
    seleccionar(qBound(0, m_row, m_consola.Rows()));
}

// Works out the button states in layers: first whether a clock is selected, then its kind, then
// whether the window a command opens exists in this build, and last the mode's permission. The
// last layer can only switch off, so it has to stay at the end. Commands 6 and 9 take the whole
// list and do not depend on the selection; apart from that last layer nothing here changes them.
void VAR_RELOJES::Habilita(bool enable)
{
    const QString nombre = m_consola.TextMatrix(m_row, 1);
    const QString tipo = nombre.toUpper();
    for (int i : {0, 1, 2, 3, 4, 5, 13, 16}) m_comandos[i]->setEnabled(enable);
    m_comandos[8]->setEnabled(enable && m_consola.TextMatrix(m_row, 6) != QLatin1String("Biolite 2"));
    // Compares the first nine letters in upper case, so "BioLite Net" matches and "Biolite 2" does
    // not. For a match, commands 3 and 4, enabled a few lines above, are switched off again.
    if (tipo.left(9) == QLatin1String("BIOLITE N")) {
        for (int i : {15, 3, 4}) m_comandos[i]->setEnabled(false);
    } else {
        m_comandos[15]->setEnabled(enable);
    }
    m_comandos[11]->setEnabled(enable && tipo.startsWith(QLatin1String("HANDPUNCH")));
    m_comandos[14]->setEnabled(enable && tipo == QLatin1String("BIONET"));
    m_comandos[17]->setEnabled(enable && tipo == QLatin1String("BIONET"));
    // Windows of other programs, offered when they are part of this build.
    m_comandos[7]->setEnabled(mEngine::Buscar(QStringLiteral("VA_ADMINHUELLAS")) != nullptr);
    m_comandos[10]->setEnabled(mEngine::Buscar(QStringLiteral("HE_IMPORTARUSB")) != nullptr);
    // Adds a second condition to the state set above: the clock must be a HandPunch and the limit
    // window must exist.
    m_comandos[11]->setEnabled(m_comandos[11]->isEnabled() && mEngine::Buscar(QStringLiteral("UT_LIMITERECHAZO")) != nullptr);
    m_comandos[12]->setEnabled(mEngine::Buscar(QStringLiteral("HE_IMPORTATXT")) != nullptr);
    m_comandos[18]->setEnabled(true); // the day's processed punches to the web kiosk
    for (int i = 0; i < m_comandos.size(); ++i)
        if (!ComandoPermitido(i)) m_comandos[i]->setEnabled(false);
    Label3->setText(nombre.trimmed().isEmpty()
                        ? QStringLiteral("Seleccione un reloj para realizar los siguientes procesos.")
                        : QStringLiteral("Procesos exclusivos del reloj : ") + nombre + QStringLiteral(" - ")
                              + m_consola.TextMatrix(m_row, 3));
}

// In the clock-reading mode just the two collections remain, 9 for the whole list and 13 for one
// clock. Habilita uses the answer to grey out buttons and nComando_Click to turn the command away.
bool VAR_RELOJES::ComandoPermitido(int index)
{
    return !kv::modoLeerRelojes() || index == 9 || index == 13;
}

// Runs a command by its number. Those handled in the first switch finish there; 0, 1, 3, 4, 15 and
// 16 leave it and share the second part, which connects to the selected clock, does the work,
// disconnects and restores the buttons.
void VAR_RELOJES::nComando_Click(int index)
{
    if (!ComandoPermitido(index)) return;
    if (Relojes::edicion() == 124) m_consola.RegistrarChecadasDirectivos(true);
    // Stored before the command starts, so that it runs with the box's present state as the saved
    // setting.
    RutinasAsistencia::RegisterPut(QStringLiteral("ASISTIGNO"), m_check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Commands 0 to 9 stop here when the list is empty. The imports 10 and 12 and the export 18
    // read no row of the list, so they may go on.
    if (index < 10 && m_consola.Rows() == 0) {
        kv::MsgBox(QStringLiteral("No hay relojes en el catálogo."), kv::vbExclamation);
        return;
    }
    switch (index) {
    case 2:
        Habilita(false);
        m_consola.BorrarReloj(m_row);
        CargarRelojes();
        reseleccionar();
        return;
    case 5:
        nGrid_DblClick(m_row);
        return;
    case 6:
    case 8:
        Habilita(false);
        // Row 0 stands for all the clocks: command 6 passes 0 and command 8 the selected row. The
        // last argument can be true just for command 6, and then only in an automatic run.
        m_consola.RespaldarHuellas(index == 6 ? 0 : m_row, index == 6 && m_consola.m_bAutomatico);
        reseleccionar();
        return;
    case 7:
        mEngine::OpenProgram(QStringLiteral("VA_ADMINHUELLAS"));
        return;
    case 14:
        VA_ALTA::Doit(m_consola.TextMatrix(m_row, 5), m_consola.TextMatrix(m_row, 3), m_consola.TextMatrix(m_row, 6) == QStringLiteral("Sí"),
                      this);
        return;
    case 17:
        return;
    case 18: {
        long empleado = 0;
        QDate ini = QDate::currentDate(), fin = ini;
        UT_EXPORTACHECADASKIOSKO::Doit(empleado, ini, fin, false);
        return;
    }
    case 10:
        mEngine::OpenProgram(QStringLiteral("HE_IMPORTARUSB"));
        return;
    case 11:
        mEngine::OpenProgram(QStringLiteral("UT_LIMITERECHAZO"));
        return;
    case 12:
        mEngine::OpenProgram(QStringLiteral("HE_IMPORTATXT"));
        return;
    case 9:
    case 13:
        // Stopped for the same reason as in the automatic callback: ticks would otherwise arrive
        // inside the modal window. Command 13 runs attended whatever the flag says, while 9
        // follows m_bAutomatico, which is cleared afterwards so that the next manual run waits for
        // its start button.
        m_timer->stop();
        VAR_RECOLECTA::Doit(m_consola, index == 9 ? 0 : m_row, index == 9 && m_consola.m_bAutomatico, this);
        m_consola.m_bAutomatico = false;
        m_timer->start(1000);
        return;
    case 0:
    case 1:
    case 3:
    case 4:
    case 15:
    case 16:
        break;
    default:
        return;
    }
    // The grid takes the focus back afterwards, except from the two lists, which end on a print.
    const auto fin = [this, index] {
        m_consola.m_bOcupado = false;
        if (index != 3 && index != 4) m_grid->setFocus();
    };
    // A failed connection ends the command here with nothing to disconnect. The time query alone
    // shows the failure beside the buttons.
    if (!m_consola.conectarComando(m_row)) {
        if (index == 0) m_nLabel1->setText(QStringLiteral("Error!"));
        fin();
        return;
    }
    // The one-second timer is not stopped for these commands and can tick while a message box is
    // open. This flag marks the clock as busy until fin clears it, so a new way out below must
    // also call fin.
    m_consola.m_bOcupado = true;
    Habilita(false); // no second command on the clock while this one holds its connection
    if (index == 0) {
        m_nLabel1->setText(m_consola.getHora());
    } else if (index == 1) {
        // A multimedia clock of kind 7 gets the computer's time directly. For the others the user
        // gives an offset in hours, which may have a fraction: 1.5 becomes 5400 seconds ahead and
        // -1 becomes 3600 seconds back.
        if (m_consola.TextMatrix(m_row, 8).toInt() == 7 && m_consola.suprema.m_bMultimedia) {
            m_consola.PonerHora(QDateTime::currentDateTime());
        } else {
            double horas = 0;
            if (pedirDesfase(horas) && m_consola.PonerHora(QDateTime::currentDateTime().addSecs(qint64(horas * 3600))))
                m_nLabel1->clear();
        }
    } else if (index == 3) {
        m_consola.GetEmpleados_Lista(kv::printer());
    } else if (index == 4) {
        EmpleadosSinHuella::GetEmpleadosSinHuella(m_consola, m_row, this);
    } else if (index == 15) {
        // The order of the conditions matters: the clock is contacted after the user says yes, and
        // the log line is written after BorrarAdmins reports success.
        if (kv::MsgBox(QStringLiteral("¿Está seguro que desea borrar los privilegios de Administradores?\nLos usuarios no se borrarán del "
                                      "reloj, sólo los privilegios."),
                       kv::vbYesNo | kv::vbQuestion)
                == kv::vbYes
            && m_consola.zk.BorrarAdmins(1))
            Globales::AgregarComentario(QStringLiteral("   Se borraron los privilegios de administradores del reloj '") + m_consola.zk.sNombre
                                            + QLatin1Char('\''),
                                        Relojes::Rich1());
    } else if (index == 16) {
        // Kind 5 and the multimedia clocks of kind 7 are restarted; for other kinds the command
        // does nothing and shows no message.
        const int tipo = m_consola.TextMatrix(m_row, 8).toInt();
        if (tipo == 5) m_consola.zk.RestartDevice();
        else if (tipo == 7 && m_consola.suprema.m_bMultimedia) m_consola.suprema.Reiniciar();
    }
    // The connection is closed before the buttons come back, so the next command cannot start on
    // top of it.
    m_consola.desconectarComando();
    // The time stays on screen after a reading; reselecting would clear it.
    if (index == 0) Habilita(true);
    else reseleccionar();
    fin();
}

// Opens the settings window that belongs to a kind. The result tells whether the kind has one, and
// cancel tells whether the user backed out; cancel starts as true, so a window that leaves it
// untouched counts as cancelled. The add buttons pass key 0, the grid passes the key of an
// existing clock.
bool VAR_RELOJES::abrirConfiguracion(int tipo, quint8 clave, bool& cancel)
{
    cancel = true;
    switch (tipo) {
    case 1: VA_CATREL::Doit(clave, cancel, this); return true;
    case 5: VA_CATRELZK::Doit(clave, cancel, this); return true;
    case 7: VA_CATRELSUPREMA::Doit(clave, cancel, this); return true;
    case 8: VA_CATRELSTA2::Doit(clave, cancel, this); return true;
    default: return false;
    }
}

void VAR_RELOJES::nGrid_DblClick(int row)
{
    // Editing the catalogue needs a logged-in user, as the modify command does.
    if (!ComandoPermitido(5) || row < 1 || row > m_consola.Rows()) return;
    seleccionar(row);
    const int clave = m_consola.TextMatrix(row, 2).toInt();
    // The key is narrowed to eight bits below. Without this test 256 would turn into 0, the key
    // the add buttons use.
    if (clave < 0 || clave > 255) return;
    bool cancel = false;
    // Kinds without a window open nothing and just reload the list.
    if (abrirConfiguracion(m_consola.TextMatrix(row, 8).toInt(), quint8(clave), cancel) && cancel) return;
    CargarRelojes();
}

void VAR_RELOJES::nAgregar_Click(int index)
{
    // Kinds in the order of kAgregar; the numbers are those abrirConfiguracion switches on, so
    // each button has a window.
    static const int tipos[] = {5, 1, 7, 8};
    if (!ComandoPermitido(5) || index < 0 || index >= int(std::size(tipos))) return;
    bool cancel = false;
    abrirConfiguracion(tipos[index], 0, cancel);
    if (!cancel) CargarRelojes();
}

// Paints one progress report of a running backup. The panel shows when the report asks for the
// frame or the bar, since a bar inside a hidden frame would not be seen.
void VAR_RELOJES::pintaRespaldo(const cConsolaRelojes::ProgresoRespaldo& p)
{
    m_marcoRespaldo->setVisible(p.marco || p.barra);
    m_etiquetaRespaldo->setText(p.etiqueta);
    m_empleadoRespaldo->setText(p.empleado);
    m_barraRespaldo->setVisible(p.barra);
    m_barraRespaldo->setRange(0, int(std::max(0L, p.maximo)));
    // The value is held between 0 and the maximum: 120 of 100 is shown as 100. A negative maximum
    // is raised to 0 first, because clamp needs its lower limit not to exceed the upper one. With
    // a maximum of 0 the range is 0 to 0, which Qt draws as a busy bar.
    m_barraRespaldo->setValue(int(std::clamp(p.valor, 0L, std::max(0L, p.maximo))));
    m_barraRespaldo->setFormat(p.caption);
    // Lets the window repaint while the backup is still running. It also delivers clicks and timer
    // ticks, so other handlers of this window can run in the middle of a backup.
    QCoreApplication::processEvents();
}

void VAR_RELOJES::nNavigation1_Click(int button)
{
    if (button == 2) m_consola.Reporte(kv::printer());
    else if (button == 3) close();
}

// Opens or closes the settings frame. The check boxes and the page go back to the type in force,
// so a choice that was not accepted is dropped; the typed hours and interval are left as they are.
void VAR_RELOJES::nLabel4_Click()
{
    const int tipo = m_consola.automatico.m_iTipoLectura == 0 ? 0 : 1;
    for (int i = 0; i < 2; ++i) nCheck4[i]->setValue(i == tipo);
    nTabStrip2->setTabSelected(tipo + 1);
    // Tests isHidden and not isVisible, because isVisible is also false when the parent window is
    // not shown.
    Frame1->setHidden(!Frame1->isHidden());
}

// Makes the two check boxes act as one choice. Both are set again, including the clicked one, so
// clicking the box that is already checked cannot leave the pair empty.
void VAR_RELOJES::nCheck4_Click(int index)
{
    for (int i = 0; i < 2; ++i) nCheck4[i]->setValue(i == index);
    nTabStrip2->setTabSelected(index + 1);
}

void VAR_RELOJES::nButton1_Click()
{
    const bool horasFijas = nCheck4[0]->Value();
    // The number is cut to a whole one: 45.7 becomes "45" and an empty field becomes "0". Whether
    // the value is acceptable is left to Aceptar.
    const QString intervalo = QString::number(qlonglong(nText2->Text().toDouble()));
    // When refused, the frame stays open and the focus goes to the field of the chosen type, hours
    // or interval.
    if (!m_consola.automatico.Aceptar(horasFijas, ntext1->Text().toString(), intervalo, nCheckRespaldarySincronizar->Value(),
                                      nCheckSoloActual->Value())) {
        (horasFijas ? ntext1 : nText2)->setFocus();
        return;
    }
    Frame1->hide();
    nText2->setModificado(false);
}

void VAR_RELOJES::btnAccion_Click(int index)
{
    // An empty text tells the next tick to write the panel again with the new mode and its light.
    limpiarPanel4();
    if (index == 0) m_consola.automatico.Iniciar();
    else m_consola.automatico.Detener();
    // The states are read back from the console instead of being derived from the button, so they
    // show the mode really in force after the call.
    btnAccion[0]->setEnabled(!m_consola.automatico.m_bModoAutomatico);
    btnAccion[1]->setEnabled(m_consola.automatico.m_bModoAutomatico);
    Label5->setText(m_consola.automatico.etiqueta());
}

// The one-second tick. The status text and its light are renewed when the text is empty, which is
// how limpiarPanel4 asks for it; otherwise the picture is not drawn again on every tick.
void VAR_RELOJES::TiempoAut_Timer()
{
    if (m_panel4Texto->text().trimmed().isEmpty()) {
        const bool activo = m_consola.automatico.m_bModoAutomatico;
        m_panel4Texto->setText(activo ? QStringLiteral("Modo automático: Activado") : QStringLiteral("Modo automático: Desactivado"));
        m_panel4Imagen = activo ? 1 : 2;
        m_panel4Picture->setPixmap(ImageList1(m_panel4Imagen));
    }
    // This call can last as long as a whole collection with its window, so the time is shown after
    // it rather than before.
    m_consola.TickAutomatico(QTime::currentTime());
    muestraHora();
}

void VAR_RELOJES::muestraHora()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    m_panel3->setText(QStringLiteral("Hora actual : ") + ahora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    nLabel3->setCaption(ahora.time().toString(QStringLiteral("HH:mm:ss")));
}

QString VAR_RELOJES::panel4Texto() const
{
    return m_panel4Texto->text();
}

QPixmap VAR_RELOJES::panel4Picture() const
{
    return m_panel4Picture->pixmap();
}

// Just the text is cleared; the light keeps its old picture until the next tick replaces both.
void VAR_RELOJES::limpiarPanel4()
{
    m_panel4Texto->clear();
}

QPixmap VAR_RELOJES::ImageList1(int index)
{
    // Drawn here: a green light for the automatic mode on, a grey one for off.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    // Another index gives a fully transparent picture, so the label shows nothing.
    if (index != 1 && index != 2) return p;
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor color = index == 1 ? QColor(40, 170, 60) : QColor(150, 150, 150);
    // The gradient's centre lies up and left of the middle, which makes the light look round.
    QRadialGradient luz(QPointF(6, 6), 9);
    luz.setColorAt(0, color.lighter(160));
    luz.setColorAt(1, color);
    g.setPen(QPen(color.darker(150), 1));
    g.setBrush(luz);
    // The circle runs from 1.5 to 14.5, and half of the one-pixel pen falls outside it, so the
    // outline covers 1 to 15 and is not cut off by the 16-pixel picture.
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return p;
}

void VAR_RELOJES::closeEvent(QCloseEvent* e)
{
    // Both timers stop first, so no tick can start a collection while the window is going away.
    m_timer->stop();
    m_timerHora->stop();
    e->accept();
    // In the clock-reading mode closing this window ends the program; otherwise the window is
    // handed to mEngine::Terminar and the program goes on from there.
    if (kv::modoLeerRelojes()) {
        QCoreApplication::quit();
        return;
    }
    mEngine::Terminar(this);
}

} // namespace kv::devices
