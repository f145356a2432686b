/*
 * Manages the scheduled tasks of the open company, kept in the shared taskIni list and its file,
 * through a task list and a wizard of numbered pages in one dialog. muestra switches pages and
 * sets m_pagina, from which Siguiente and Anterior choose the next step. A backup goes through
 * pages 2, 1, 3, 7 and 8; a report through 2, 1, 10, 9, 3, 5, 6, 7 and 8; a change to an existing
 * task enters at page 1. The controls hold the answers until muestraResumen builds the schedule
 * and guarda writes the task. m_modificando separates a change from a new task, and the selected
 * list row must stay the same until guarda has used it.
 */
#include "maintenance/UT_TAREAS.h"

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
#include "core/Windows1252.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "core/ui/ctlSeleccion.h"
#include "maintenance/Tareas.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

using kv::maintenance::taskIni;
using namespace kv::maintenance;

namespace {
const QString kTituloTareas = QStringLiteral("Administrador de tareas");
const QString kVerificar = QStringLiteral("Verificar en Indicaciones de I.S.P.T./Directorios.");
// Columns of the task list. The last one has width 0 and carries the task's position in taskIni,
// which differs from its row number.
constexpr int kColNombre = 1, kColPrograma = 2, kColInicio = 3, kColPosicion = 4;

// One callback for the whole program, shared by successive windows; the function-local static is
// built on first use, so setAlCerrar can be called before a window exists.
std::function<void()>& tar_alCerrar()
{
    static std::function<void()> f;
    return f;
}

// The reports a task may send, with their codes.
struct tar_Reporte {
    const char* nombre;
    const char* codigo;
};
// The order is part of the saved data: a report's place here, counted from 1, is written into its
// task and is also what tar_conConceptos tests. Inserting or moving an entry would make saved
// tasks point to another report, so a new one belongs at the end.
const tar_Reporte kReportesTarea[] = {
    {"Relación de nómina", "01207"},
    {"Relación por concepto", "02207"},
    {"Verificador de nómina", "03600"},
    {"Relación de nómina de provisiones", "04700"},
    {"Relación por concepto de provisiones", "05700"},
    {"Verificador de prenómina de aguinaldos", "06900"},
    {"Relación de nómina de aguinaldos", "07906"},
    {"Relación por concepto de nómina de aguinaldos", "08906"},
    {"Sueldo mayor sindicalizado", "091"},
    {"Proyecto de bases para reparto", "102"},
    {"Verificador de prenómina de reparto", "111100"},
    {"Relación de nómina de reparto", "121106"},
    {"Relación por concepto de nómina de reparto", "131106"},
    {"Verificador de prenómina de finiquitos", "141206"},
    {"Relación de nómina de finiquitos", "151208"},
    {"Relación por concepto finiquitos", "161208"},
    {"Relación de acumulados anuales", "176000"},
    {"Relación por concepto del acumulado anual", "186000"},
};
// Report positions whose options page shows the concept rows instead of the option boxes.
bool tar_conConceptos(int posicion)
{
    // Positions count from 1 in kReportesTarea: 2 is "Relación por concepto" and 9 is "Sueldo
    // mayor sindicalizado". Keep the two in step.
    return QList<int>{2, 5, 8, 9, 10, 13, 16, 18}.contains(posicion);
}

// Indexed by page number. Page 4 does not exist, and its empty text keeps the later titles in
// their places; muestra replaces the title of page 1 when the task is a report.
const char* const kTitulosPagina[] = {
    "Bienvenidos al administrador de tareas.",
    "Ruta del respaldo.",
    "¿Qué desea hacer?",
    "Establezca los criterios de programación.",
    "",
    "Registre a las personas que recibirán el reporte.",
    "Datos del mensaje.",
    "Verifique los datos de la tarea programada.",
    "Instalación finalizada.",
    "Utilice los filtros para un reporte más detallado.",
    "Utilice los filtros para un reporte más detallado.",
};

// The open company's database as the tasks file names it, trimmed and upper-cased.
QString tar_baseAbierta()
{
    return kv::cnn().databaseName().trimmed().toUpper();
}

QString tar_proveedor()
{
    // The number as text, the form in which tasks store it and in which guarda compares it with
    // "0" and "1".
    return QString::number(kv::cnn().provider());
}

// A folder with its trailing separator; blank when shorter than 2 characters.
QString tar_normalizaCarpeta(QString c)
{
    // Either kind of slash at the end is accepted, and a second pass changes nothing, so callers
    // may normalize a folder that already was: "C:" becomes "C:/" and stays so, while a lone "/"
    // comes back blank.
    c = c.trimmed();
    if (c.size() < 2) return QString();
    if (!c.endsWith(QLatin1Char('/')) && !c.endsWith(QLatin1Char('\\'))) c += QLatin1Char('/');
    return c;
}
} // namespace

void UT_TAREAS::setAlCerrar(std::function<void()> f)
{
    tar_alCerrar() = std::move(f);
}

// Builds the controls of all the pages at once and connects them; pages are later only shown or
// hidden, so what the user enters survives going back and forth. The list is loaded at the end,
// when the grid and buttons that CargaLista and muestra touch exist.
UT_TAREAS::UT_TAREAS(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_TAREAS"));
    setWindowTitle(kTituloTareas);
    setModal(true);
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {QStringLiteral("lblCaption"), kTituloTareas, 120, 60, 8360, 300});
    Label3 = b.etiqueta(this, {QStringLiteral("Label3"), QString(), 120, 480, 8360, 300});
    const int px = 120, py = 900, pw = 8360, ph = 3600;
    for (int i = 0; i < 11; ++i) {
        // Page numbers skip 4, so no frame is made for it; muestra tests for the missing one.
        if (i == 4) continue;
        frTabs[size_t(i)] = b.marco(this, {QStringLiteral("frTabs(%1)").arg(i), QString(), px, py, pw, ph});
    }
    // 0: the task list
    nGrid2 = b.rejilla(frTabs[0], QStringLiteral("nGrid2"), 120, 240, 8120, 3240,
                       {{QStringLiteral("Nombre"), 220, 0}, {QStringLiteral("Programa"), 170, 0}, {QStringLiteral("Fecha de inicio"), 130, 0},
                        {QStringLiteral("m_ikey"), 0, 0}});
    // The list is only chosen from: Enter and a double click lead into the wizard, where a task is
    // named; no cell is edited in place.
    nGrid2->setAllowEdit(false);
    // 1: name, then the folder of a backup or the report and its format
    nDatabase1 = b.texto(frTabs[1], {QStringLiteral("nDatabase(1)"), nText::Alfabetico, QStringLiteral("Nombre de la tarea"), 2000, 120, 240, 7600, 80});
    lblRuta = b.etiqueta(frTabs[1], {QStringLiteral("Label1"), QStringLiteral("Guardar el respaldo en:"), 120, 780, 7600});
    ntext1 = b.texto(frTabs[1], {QStringLiteral("ntext1"), nText::Directorio, QString(), 0, 120, 1080, 7600, 255});
    frReportes = b.marco(frTabs[1], {QStringLiteral("Frame1"), QStringLiteral("Reportes"), 120, 720, 5400, 900});
    nText5 = b.texto(frReportes, {QStringLiteral("nText5"), nText::ComboList, QString(), 0, 120, 360, 5160});
    // The number i + 1 is the position from 1 to 18 by which the rest of the window knows the
    // report.
    for (int i = 0; i < int(std::size(kReportesTarea)); ++i)
        nText5->AddItem(QString::fromUtf8(kReportesTarea[i].nombre), i + 1, QString::fromLatin1(kReportesTarea[i].codigo));
    frFormato = b.marco(frTabs[1], {QStringLiteral("Frame2"), QStringLiteral("Formato"), 5640, 720, 2100, 1400});
    const QString formatos[] = {QStringLiteral("Texto"), QStringLiteral("Word"), QStringLiteral("Excel")};
    for (int i = 0; i < 3; ++i) {
        chkFormato[size_t(i)] = b.casilla(frFormato, {QStringLiteral("chkFormato(%1)").arg(i), formatos[i], 120, 300 + i * 330, 1800});
        // The three formats work as one choice: the clicked box is set and the others cleared, so
        // clicking the ticked one leaves it ticked.
        connect(chkFormato[size_t(i)], &nCheck::Click, this, [this, i] {
            for (int j = 0; j < 3; ++j) chkFormato[size_t(j)]->setValue(j == i);
        });
    }
    chkFormato[1]->setEnabled(false);
    // 2: what to schedule
    nButton2 = b.boton(frTabs[2], {QStringLiteral("nButton2"), QStringLiteral("Respaldo"), 240, 600, 1400, 600});
    nButton3 = b.boton(frTabs[2], {QStringLiteral("nButton3"), QStringLiteral("Reporte"), 240, 1500, 1400, 600});
    nCheck1[1] = b.casilla(frTabs[2], {QStringLiteral("nCheck1(1)"), QStringLiteral("Programar un RESPALDO de la base de datos"), 1860, 780, 5600});
    nCheck1[2] = b.casilla(frTabs[2], {QStringLiteral("nCheck1(2)"), QStringLiteral("Programar un REPORTE"), 1860, 1680, 5600});
    // New report tasks are not offered: the report button and its box stay disabled.
    nButton3->setEnabled(false);
    nCheck1[2]->setEnabled(false);
    // The button does the work of its check box and of "&Siguiente >" in one click. The type has
    // to be set before Siguiente, which picks the backup or the report path by it.
    connect(nButton2, &nButton::Click, this, [this] {
        nCheck1[1]->setValue(true);
        nCheck1[2]->setValue(false);
        fijaTipo(1);
        Siguiente();
    });
    connect(nButton3, &nButton::Click, this, [this] {
        nCheck1[2]->setValue(true);
        nCheck1[1]->setValue(false);
        fijaTipo(2);
        Siguiente();
    });
    for (int i = 1; i <= 2; ++i)
        connect(nCheck1[size_t(i)], &nCheck::Click, this, [this, i] {
            // The other box takes the opposite value, 3 - i turning 1 into 2 and 2 into 1, so
            // unticking one ticks the other and one kind of task is always chosen.
            nCheck1[size_t(3 - i)]->setValue(!nCheck1[size_t(i)]->Value());
            fijaTipo(nCheck1[1]->Value() ? 1 : 2);
        });
    // 3: the schedule
    for (int i = 0; i < 7; ++i) {
        // The index of the box is also the value of Frecuencia it stands for: eligeFrecuencia and
        // armaProgramaActual cast one to the other. The captions must therefore keep the order of
        // the enumeration.
        nChk[size_t(i)] = b.casilla(frTabs[3], {QStringLiteral("nChk(%1)").arg(i), captionsFrecuencia().at(i), 120, 240 + i * 330, 2000});
        connect(nChk[size_t(i)], &nCheck::Click, this, [this, i] { eligeFrecuencia(i); });
        connect(nChk[size_t(i)], &nCheck::HelpText, this, [this, i](QString& t) {
            t = QStringLiteral("Frecuencia: ") + captionsFrecuencia().at(i) + (i == 6 ? QStringLiteral(" (período a elegir)") : QString());
        });
    }
    // Places in txtAsistente: 0 start date, 1 start time, 2 day of the week, 3 day of the month, 4
    // how many and 5 of which unit. The first two serve every frequency; eligeFrecuencia opens the
    // others as needed.
    txtAsistente[0] = b.texto(frTabs[3], {QStringLiteral("txtAsistente(0)"), nText::fecha, QStringLiteral("El día"), 1500, 2400, 240, 3000});
    txtAsistente[1] = b.texto(frTabs[3], {QStringLiteral("txtAsistente(1)"), nText::hora, QStringLiteral("Hora de inicio"), 1500, 2400, 600, 2300});
    b.etiqueta(frTabs[3], {QStringLiteral("Label5"), QStringLiteral("(24:00 hrs.)"), 4800, 600, 1300});
    txtAsistente[2] = b.texto(frTabs[3], {QStringLiteral("txtAsistente(2)"), nText::ComboList, QStringLiteral("Día de la semana"), 1500, 2400, 1140, 3600});
    txtAsistente[3] = b.texto(frTabs[3], {QStringLiteral("txtAsistente(3)"), nText::ComboList, QStringLiteral("Día del mes"), 1500, 2400, 1500, 2400});
    txtAsistente[4] = b.texto(frTabs[3], {QStringLiteral("txtAsistente(4)"), nText::numeros, QStringLiteral("Cada"), 1500, 2400, 1860, 2100, 2});
    txtAsistente[5] = b.texto(frTabs[3], {QStringLiteral("txtAsistente(5)"), nText::ComboList, QStringLiteral("Período"), 1500, 2400, 2220, 3600});
    for (int i = 0; i < 7; ++i) txtAsistente[2]->AddItem(diasSemana().at(i), i + 1, diasSemana().at(i));
    for (int i = 1; i <= 31; ++i) txtAsistente[3]->AddItem(QString::number(i), i, QString::number(i));
    for (int i = 0; i < 4; ++i) txtAsistente[5]->AddItem(unidadesTarea().at(i), i + 1, unidadesTarea().at(i));
    // 5: recipients
    txtEmail = b.texto(frTabs[5], {QStringLiteral("txtEmail"), nText::Alfabetico, QStringLiteral("Para :"), 800, 120, 240, 6200, 1000});
    nButton1 = b.boton(frTabs[5], {QStringLiteral("nButton1"), QStringLiteral("Agre&gar"), 6480, 220, 1300});
    nGrid1 = b.rejilla(frTabs[5], QStringLiteral("nGrid1"), 120, 660, 7660, 2400, {{QStringLiteral("Email"), 480, 0}, {QStringLiteral("Consec"), 0, 0}});
    nGrid1->setRows(0);
    nGrid1->setAllowDelete(true);
    Label4 = b.etiqueta(frTabs[5], {QStringLiteral("Label4"), QStringLiteral("Error al escribir una o varias direcciones"), 120, 3180, 7660});
    Label4->setForeColor(Qt::red);
    Label4->setVisible(false);
    // The addresses go in when the button gets the focus, by Tab from the box or by a click.
    nButton1->installEventFilter(this);
    // The focus filter has normally taken the addresses before the click arrives, and emptied the
    // box. Without this test such a click would run AgregaCorreos on an empty box, which moves the
    // focus away from it.
    connect(nButton1, &nButton::Click, this, [this] {
        if (!txtEmail->Text().toString().isEmpty()) AgregaCorreos();
    });
    connect(nGrid1, &nGrid::Delete, this, [this](long&, bool&) {
        // Put off until the grid has finished with the deletion, since the signal comes while the
        // row is still there. With no recipient left the wizard cannot go on.
        QTimer::singleShot(0, this, [this] {
            if (nGrid1->Rows() == 0) {
                cmdSiguiente->setEnabled(false);
                txtEmail->setFocus();
            }
        });
    });
    // 6: the message
    txtAsunto = b.texto(frTabs[6], {QStringLiteral("txtAsunto"), nText::Alfabetico, QStringLiteral("Asunto:"), 900, 120, 240, 7660, 200});
    RichTextBox1 = new QPlainTextEdit(frTabs[6]);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setGeometry(ui::px(120), ui::px(660), ui::px(7660), ui::px(2700));
    // 7: the summary
    b.etiqueta(frTabs[7], {QStringLiteral("Label6"), QStringLiteral("El sistema realizará esta tarea:"), 120, 240, 7660});
    lblTarea = b.etiqueta(frTabs[7], {QStringLiteral("lblTarea"), QString(), 360, 600, 7420});
    lblPrograma = b.etiqueta(frTabs[7], {QStringLiteral("lblPrograma"), QString(), 360, 960, 7420, 500});
    lblDestino = b.etiqueta(frTabs[7], {QStringLiteral("lblDestino"), QString(), 360, 1560, 7420, 900});
    b.etiqueta(frTabs[7], {QStringLiteral("Label7"), QStringLiteral("Haga clic en siguiente para agregar esta tarea a su programación."), 120, 2700, 7660});
    // 8: the result
    Label2 = b.etiqueta(frTabs[8], {QStringLiteral("Label2"), QString(), 1800, 600, 6000, 900});
    ImgRespaldo = b.etiqueta(frTabs[8], {QStringLiteral("ImgRespaldo"), QStringLiteral("Respaldo"), 240, 600, 1400});
    ImgReporte = b.etiqueta(frTabs[8], {QStringLiteral("ImgReporte"), QStringLiteral("Reporte"), 240, 600, 1400});
    // 9: the selection
    ctlSeleccion1 = new ctlSeleccion(frTabs[9]);
    ctlSeleccion1->setObjectName(QStringLiteral("ctlSeleccion1"));
    ctlSeleccion1->setGeometry(ui::px(120), ui::px(0), ui::px(8120), ui::px(3540));
    // 10: the report options
    nText2 = b.texto(frTabs[10], {QStringLiteral("nText2"), nText::Alfabetico, QStringLiteral("Descripción del reporte"), 2200, 120, 240, 7660, 50});
    lblOpciones[0] = b.etiqueta(frTabs[10], {QStringLiteral("Label8"), QStringLiteral("Imprimir"), 120, 660, 3000});
    lblOpciones[1] = b.etiqueta(frTabs[10], {QStringLiteral("Label9"), QStringLiteral("Conceptos"), 3300, 660, 3000});
    const QStringList imprimir = {QStringLiteral("No imprimir"), QStringLiteral("Base de reparto"), QStringLiteral("Ingreso gravable"),
                                  QStringLiteral("Total del concepto"), QStringLiteral("Total deducciones"),
                                  QStringLiteral("Total percepciones"), QStringLiteral("Neto a pagar"), QStringLiteral("Diferencia 1-2"),
                                  QStringLiteral("Suma 1-2"), QStringLiteral("Sólo si concepto 2")};
    // Runs parallel to imprimir, entry by entry; both need ten.
    const QStringList datos = {QStringLiteral("0"),  QStringLiteral("290"), QStringLiteral("IG"), QStringLiteral("TC"), QStringLiteral("TD"),
                               QStringLiteral("TP"), QStringLiteral("NP"),  QStringLiteral("DI"), QStringLiteral("SU"), QStringLiteral("S2")};
    for (int i = 0; i < 3; ++i) {
        nText4[size_t(i)] = b.texto(frTabs[10], {QStringLiteral("nText4(%1)").arg(i), nText::ComboList, QString(), 0, 120, 960 + i * 360, 3000});
        nText3[size_t(i)] = b.texto(frTabs[10], {QStringLiteral("nText3(%1)").arg(i), nText::Alfabetico, QString(), 0, 3300, 960 + i * 360, 4480, 80});
        // Only the third row gets the last three choices, because they combine or depend on rows 1
        // and 2. Position 4, "Total del concepto", is the one ajustaConcepto looks for, so the
        // order of the first seven matters too.
        for (int j = 0; j < (i == 2 ? 10 : 7); ++j) nText4[size_t(i)]->AddItem(imprimir.at(j), j + 1, datos.at(j));
        connect(nText4[size_t(i)], &nText::Click, this, [this, i] { ajustaConcepto(i); });
    }
    const QString opciones[] = {QStringLiteral("Nómina distribuida por deptos."), QStringLiteral("Verificar errores en captura"),
                                QStringLiteral("Imprimir detalle por empleado"), QStringLiteral("Sumarizar conceptos")};
    for (int i = 0; i < 4; ++i)
        Check1[size_t(i)] = b.casilla(frTabs[10], {QStringLiteral("Check1(%1)").arg(i), opciones[i], 120, 2160 + i * 330, 5000});
    // the buttons
    cmdBorrar = b.boton(this, {QStringLiteral("cmdBorrar"), QStringLiteral("&Borrar"), 120, 4680, 1300});
    cmdCancel = b.boton(this, {QStringLiteral("cmdCancel"), QString(), 3540, 4680, 1400});
    cmdAnterior = b.boton(this, {QStringLiteral("cmdAnterior"), QStringLiteral("&Agregar"), 5100, 4680, 1560});
    cmdSiguiente = b.boton(this, {QStringLiteral("cmdSiguiente"), QStringLiteral("&Modificar"), 6800, 4680, 1680});
    cmdCancel->setButtonStyle(ExitButton);
    connect(cmdBorrar, &nButton::Click, this, &UT_TAREAS::Borrar);
    connect(cmdCancel, &nButton::Click, this, &UT_TAREAS::Cancelar);
    // This button and the next have two jobs: on the list, page 0, they add and modify; in the
    // wizard they go back and forward. muestra changes their captions to match.
    connect(cmdAnterior, &nButton::Click, this, [this] { m_pagina == 0 ? Agregar() : Anterior(); });
    connect(cmdSiguiente, &nButton::Click, this, [this] { m_pagina == 0 ? Modificar() : Siguiente(); });
    connect(cmdAnterior, &nButton::HelpText, this, [this](QString& t) {
        t = m_pagina == 0 ? QStringLiteral("Programar una nueva tarea.") : QStringLiteral("Ir al cuadro anterior.");
    });
    connect(cmdSiguiente, &nButton::HelpText, this, [this](QString& t) {
        t = m_pagina == 0   ? QStringLiteral("Modificar la tarea seleccionada.")
            : m_pagina == 7 ? QStringLiteral("Finalizar y guardar la tarea.")
                            : QStringLiteral("Ir al cuadro siguiente.");
    });
    connect(cmdCancel, &nButton::HelpText, this, [this](QString& t) {
        t = m_pagina == 0   ? QStringLiteral("Salir.")
            : m_pagina == 8 ? QStringLiteral("Aceptar y volver al inicio.")
                            : QStringLiteral("Cancelar y volver al inicio.");
    });
    connect(nGrid2, &nGrid::Click, this, [this](long&) { refrescaModificar(); });
    connect(nGrid2, &nGrid::DblClick, this, [this](long&) { Modificar(); });
    connect(nGrid2, &nGrid::Enter, this, [this](long&) { Modificar(); });
    connect(nGrid2, &nGrid::Delete, this, [this](long&, bool& cancel) {
        // The grid must not drop the row by itself: Borrar asks first, removes the task from the
        // file and reloads the list. It is queued so that it does not rebuild the grid inside the
        // grid's own signal.
        cancel = true;
        QTimer::singleShot(0, this, &UT_TAREAS::Borrar);
    });
    // Enter in the folder box, in the start time, or in a blank message body goes on to "&Siguiente >"
    // (the boxes' KeyDown carries the key code of their events, 13 for Enter, not Qt's key).
    for (nText* t : {ntext1, txtAsistente[1]})
        connect(t, &nText::KeyDown, this, [this](int& key, int&) {
            if (key == 13) cmdSiguiente->setFocus();
        });
    RichTextBox1->installEventFilter(this);
    b.terminar();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this, lblCaption);
    ArrastraForma::instalar(this, lblCaption);

    // The list is filled before the window is shown; the check of the folder, with its messages,
    // waits for Activar.
    m_carpeta = RutinasAsistencia::RegisterGet(QStringLiteral("TAREAS_DIR")).trimmed();
    CargaLista();
    limpiaAsistente();
    muestra(0);
}

QString UT_TAREAS::archivoTareas() const
{
    // With a blank folder this is a bare file name, relative to the working directory, so
    // CargaLista tests the folder before asking for it.
    return tar_normalizaCarpeta(m_carpeta) + QStringLiteral("Tareas.tsk");
}

void UT_TAREAS::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing can happen more than once, but the folder is checked the first time only. The check
    // is queued so that its message appears over a visible window, and a failed one closes the
    // window.
    if (m_activado) return;
    m_activado = true;
    QTimer::singleShot(0, this, [this] {
        if (!Activar()) close();
    });
}

// Tells whether the window can be used. The folder must be set, exist and hold at least one file,
// hidden ones included; an empty folder gets the same message as a missing one.
bool UT_TAREAS::Activar()
{
    m_carpeta = tar_normalizaCarpeta(m_carpeta);
    if (m_carpeta.isEmpty()) {
        kv::MsgBox(QStringLiteral("No se ha definido la ruta del administrador de tareas. ") + QStringLiteral("\r\n") + kVerificar,
                   kv::vbExclamation, kTituloTareas);
        return false;
    }
    const QDir dir(m_carpeta);
    if (!dir.exists() || dir.entryList(QDir::Files | QDir::Hidden).isEmpty()) {
        kv::MsgBox(QStringLiteral("No existe la ruta del archivo '") + m_carpeta + QStringLiteral("'") + QStringLiteral("\r\n") + kVerificar,
                   kv::vbExclamation, kTituloTareas);
        return false;
    }
    return true;
}

bool UT_TAREAS::eventFilter(QObject* o, QEvent* e)
{
    // Not consumed: the button still receives its focus event after the addresses are read.
    if (o == nButton1 && e->type() == QEvent::FocusIn) AgregaCorreos();
    if (o == RichTextBox1 && e->type() == QEvent::KeyPress && RichTextBox1->toPlainText().trimmed().isEmpty()) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cmdSiguiente->setFocus();
            // Consumed, so that Enter in a blank message leaves no empty line in it. Once there is
            // text, Enter breaks the line as usual.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// A dialog's reject (Escape where no control takes it) is the cancel button: back to the list
// from the wizard, out of the window from the list.
void UT_TAREAS::reject()
{
    Cancelar();
}

// The window goes whenever it is closed (the cancel button on the list, a missing folder, the
// window manager): QDialog's own close event would ask reject(), that is the cancel button, again.
void UT_TAREAS::closeEvent(QCloseEvent* e)
{
    // Called before the close is accepted, on each close of the window.
    if (tar_alCerrar()) tar_alCerrar()();
    e->accept();
}

// Reads the file again and rebuilds the grid with this company's tasks only. Row 1 is always the
// line for adding, so tasks start at row 2, and each keeps its file position in the hidden column:
// if positions 1 and 2 are skipped and 3 is ours, row 2 holds 3. A blank folder leaves the grid
// untouched.
void UT_TAREAS::CargaLista()
{
    const QString carpeta = tar_normalizaCarpeta(m_carpeta);
    if (carpeta.isEmpty()) return;
    taskIni& t = taskIni::compartido();
    // A missing or unreadable file: the open routine has warned; the list keeps its first row.
    t.ReadFile(archivoTareas());
    nGrid2->setReDraw(false);
    nGrid2->setRows(1);
    nGrid2->setTextMatrix(1, kColNombre, QStringLiteral("Agregar una nueva tarea"));
    for (int c = kColPrograma; c <= kColPosicion; ++c) nGrid2->setTextMatrix(1, c, QString());
    const QString base = tar_baseAbierta();
    long fila = 1;
    for (int i = 1; i <= t.Count(); ++i) {
        // The file may hold several companies; the database name, trimmed and in upper case on
        // both sides, tells them apart.
        if (t.Data(i, 4).toString().trimmed().toUpper() != base) continue;
        const QString tarea = t.Data(i, 5).toString();
        // A company's own entry, which guarda adds with no schedule text, is left out here.
        if (tarea.trimmed().isEmpty()) continue;
        const QStringList partes = tarea.split(QLatin1Char('|'));
        // A schedule has three parts separated by bars: two that textoPrograma turns into words
        // and the start date and time. A task with another number of parts is named to the user
        // and not listed.
        if (partes.size() != 3) {
            kv::MsgBox(QStringLiteral("Faltan las tareas:") + tarea, kv::vbOKOnly);
            continue;
        }
        ++fila;
        nGrid2->setRows(fila);
        nGrid2->setTextMatrix(fila, kColNombre, t.Data(i, 2).toString());
        nGrid2->setTextMatrix(fila, kColPrograma, textoPrograma(partes.at(0), partes.at(1)));
        nGrid2->setTextMatrix(fila, kColInicio, partes.at(2));
        nGrid2->setTextMatrix(fila, kColPosicion, i);
    }
    nGrid2->setRows(fila);
    nGrid2->setReDraw(true);
    // The selected row is kept across a reload while it still exists.
    if (nGrid2->Row() > fila || nGrid2->Row() < 1) nGrid2->setRow(1);
}

int UT_TAREAS::filaActual() const
{
    return int(nGrid2->Row());
}

long UT_TAREAS::posicionDeFila(int fila) const
{
    // Row 1 and rows beyond the end give 0, which callers take as "no task here".
    if (fila < 2 || fila > nGrid2->Rows()) return 0;
    return nGrid2->TextMatrix(fila, kColPosicion).toLongLong();
}

void UT_TAREAS::refrescaModificar()
{
    // On the line for adding there is nothing to modify, so the button is off there.
    cmdSiguiente->setEnabled(posicionDeFila(filaActual()) > 0);
}

// Makes one page visible and gives the buttons that page's usual state. Because it enables them, a
// caller that wants one disabled must do so after this call, as Siguiente does on page 5.
// Returning to page 0 also forgets the type and the selection texts of the last task.
void UT_TAREAS::muestra(int pagina)
{
    m_pagina = pagina;
    for (int i = 0; i < 11; ++i)
        if (frTabs[size_t(i)]) frTabs[size_t(i)]->setVisible(i == pagina);
    QString titulo = QString::fromUtf8(kTitulosPagina[pagina]);
    if (pagina == 1 && esReporte()) titulo = QStringLiteral("Eliga el reporte que desea programar.");
    lblCaption->setCaption(titulo);
    Label3->setCaption(titulo);
    if (pagina == 0) {
        cmdAnterior->setCaption(QStringLiteral("&Agregar"));
        cmdSiguiente->setCaption(QStringLiteral("&Modificar"));
        cmdAnterior->setEnabled(true);
        refrescaModificar();
        m_opciones.clear();
        m_orden.clear();
        m_tipo = 0;
    } else if (pagina != 8) {
        cmdAnterior->setEnabled(true);
        cmdSiguiente->setEnabled(true);
        cmdAnterior->setCaption(QStringLiteral("< &Anterior"));
        cmdSiguiente->setCaption(pagina == 7 ? QStringLiteral("&Finalizar") : QStringLiteral("&Siguiente >"));
    }
}

// Puts every page back to its defaults, so nothing of the previous task is carried into the next.
// It must run before a task is loaded, as in Modificar, or it would wipe what was read. It leaves
// m_opciones and m_orden alone; muestra clears those on returning to the list.
void UT_TAREAS::limpiaAsistente()
{
    m_reporteCargado = 0;
    m_desglose.clear();
    m_opcionesLeidas.clear();
    m_ordenLeido.clear();
    nCheck1[1]->setValue(true);
    nCheck1[2]->setValue(false);
    nDatabase1->setText(QString());
    nText5->setListIndex(1);
    nText2->setText(QString());
    for (int i = 0; i < 3; ++i) {
        // Position 4 is "Total del concepto", the choice that lets a concept be typed, which is
        // why the text boxes are enabled below.
        nText4[size_t(i)]->setListIndex(4);
        nText3[size_t(i)]->setText(QString());
        nText3[size_t(i)]->setEnabledProperty(true);
    }
    for (nCheck* c : Check1) c->setValue(false);
    txtAsunto->setText(QString());
    RichTextBox1->clear();
    txtEmail->setText(QString());
    nGrid1->setRows(0);
    Label4->setVisible(false);
    for (int i = 0; i < 3; ++i) chkFormato[size_t(i)]->setValue(i == 0);
    // A new task starts tomorrow at the present time unless the user says otherwise.
    txtAsistente[0]->setText(QDate::currentDate().addDays(1));
    txtAsistente[1]->setText(QTime::currentTime().toString(QStringLiteral("HHmm")));
    eligeFrecuencia(0);
}

// Ticks one frequency and opens only the fields it uses: weekly the day of the week, monthly the
// day of the month, "Cada" the number and the unit. Those fields are emptied first and then given
// a default, so a caller loading a task must call this before writing its values.
void UT_TAREAS::eligeFrecuencia(int i)
{
    for (int j = 0; j < 7; ++j) nChk[size_t(j)]->setValue(j == i);
    for (int j = 2; j <= 5; ++j) {
        txtAsistente[size_t(j)]->setEnabledProperty(false);
        txtAsistente[size_t(j)]->setText(QString());
    }
    switch (Frecuencia(i)) {
    case Frecuencia::Semanal:
        txtAsistente[2]->setEnabledProperty(true);
        txtAsistente[2]->setListIndex(1);
        break;
    case Frecuencia::Mensual:
        txtAsistente[3]->setEnabledProperty(true);
        txtAsistente[3]->setListIndex(1);
        break;
    case Frecuencia::Cada:
        txtAsistente[4]->setEnabledProperty(true);
        // The repeated schedule starts as 5 of the first unit in the list.
        txtAsistente[4]->setText(5);
        txtAsistente[5]->setEnabledProperty(true);
        txtAsistente[5]->setListIndex(1);
        break;
    default:
        break;
    }
}

// Turns the fields of page 3 into the Programa that armaPrograma converts to the stored text and
// its description. Fields closed by the frequency still get a harmless value, since they are read
// whatever was chosen.
ProgramaArmado UT_TAREAS::armaProgramaActual() const
{
    Programa p;
    for (int i = 0; i < 7; ++i)
        if (nChk[size_t(i)]->Value()) p.frecuencia = Frecuencia(i);
    // The text of the selected entry, or blank when nothing is selected; positions count from 1.
    auto lista = [](nText* t) { return t->ListIndex() >= 1 ? t->List(t->ListIndex()) : QString(); };
    p.dia = lista(txtAsistente[2]);
    int dia = lista(txtAsistente[3]).toInt();
    // With no day selected the number is 0 and becomes 1, so the result is always between 1 and
    // 31.
    p.diaMes = QString::number(qBound(1, dia, 31));
    p.numero = QString::number(txtAsistente[4]->Text().toInt());
    p.unidad = lista(txtAsistente[5]);
    p.fecha = txtAsistente[0]->Text().toDate().toString(QStringLiteral("dd/MM/yyyy"));
    QString hora = txtAsistente[1]->Text().toString().remove(QLatin1Char(':')).trimmed();
    // Brings the time to four digits: "9:05" loses its colon and becomes "0905", and an empty box
    // gives "0000".
    if (hora.size() < 4) hora = hora.rightJustified(4, QLatin1Char('0'));
    p.hora = hora;
    return armaPrograma(p);
}

// Writes a starting folder into the box: the one registered under clave or, failing that, a
// "respaldos" folder beside the SQLite file, or under the user's home folder for another engine.
// So an SQLite company in "C:/Datos" is offered "c:/datos/respaldos/".
void UT_TAREAS::proponeCarpeta(nText* caja, const QString& clave)
{
    QString c = tar_normalizaCarpeta(RutinasAsistencia::RegisterGet(clave));
    if (!c.isEmpty()) {
        c = c.toLower();
    } else {
        const QString base = kv::cnn().provider() == nProviderSqlite ? QFileInfo(kv::cnn().databaseName()).absolutePath() : QDir::homePath();
        c = (base + QStringLiteral("/RESPALDOS/")).toLower();
    }
    caja->setText(c);
}

void UT_TAREAS::Agregar()
{
    cmdBorrar->setVisible(false);
    cmdCancel->setButtonStyle(CancelButton);
    limpiaAsistente();
    // Set after limpiaAsistente and before page 2, whose first button, the backup, gets the focus.
    m_tipo = 1;
    muestra(2);
    nButton2->setFocus();
}

void UT_TAREAS::Modificar()
{
    const int fila = filaActual();
    const long pos = posicionDeFila(fila);
    // On the line for adding, Enter and a double click start a new task instead.
    if (pos <= 0) {
        Agregar();
        return;
    }
    cmdBorrar->setVisible(false);
    cmdCancel->setButtonStyle(CancelButton);
    m_modificando = true;
    limpiaAsistente();
    // The type is read after the defaults are restored and before the task is loaded, because both
    // llenaDesdeTarea and the path taken by Siguiente depend on it. The call to Siguiente leaves
    // from page 0, so the choice of page 2 is skipped.
    m_tipo = taskIni::compartido().Data(int(pos), 1).toInt();
    llenaDesdeTarea(fila);
    Siguiente();
}

// Loads a stored task into the wizard. The schedule comes from the texts shown in the list, not
// from the file's own form, so programaDeTexto has to understand what textoPrograma writes.
void UT_TAREAS::llenaDesdeTarea(int fila)
{
    const taskIni& t = taskIni::compartido();
    const int pos = int(posicionDeFila(fila));
    nDatabase1->setText(t.Data(pos, 2).toString());
    if (m_tipo == 2) llenaReporte(pos);
    else ntext1->setText(t.Data(pos, 9).toString());
    const QString inicio = nGrid2->TextMatrix(fila, kColInicio).toString();
    // The first ten characters are the date and the rest the time: "dd/MM/yyyy 18:30" gives the
    // date and "1830".
    txtAsistente[0]->setText(QDate::fromString(inicio.left(10), QStringLiteral("dd/MM/yyyy")));
    txtAsistente[1]->setText(inicio.mid(10).trimmed().remove(QLatin1Char(':')));
    const Programa p = programaDeTexto(nGrid2->TextMatrix(fila, kColPrograma).toString());
    eligeFrecuencia(int(p.frecuencia));
    // Selects the entry with this text, ignoring case; without a match the default set by
    // eligeFrecuencia stays.
    const auto elige = [](nText* caja, const QString& texto) {
        for (int i = 1; i <= caja->ListCount(); ++i)
            if (caja->List(i).compare(texto, Qt::CaseInsensitive) == 0) caja->setListIndex(i);
    };
    if (p.frecuencia == Frecuencia::Semanal) elige(txtAsistente[2], p.dia);
    if (p.frecuencia == Frecuencia::Mensual) elige(txtAsistente[3], p.diaMes);
    if (p.frecuencia == Frecuencia::Cada) {
        txtAsistente[4]->setText(p.numero.toInt());
        elige(txtAsistente[5], p.unidad);
    }
}

void UT_TAREAS::llenaReporte(int pos)
{
    const taskIni& t = taskIni::compartido();
    // The report is stored as its position padded to two characters and then its name: "7 Relación
    // de nómina de aguinaldos" gives 7, and a text beginning with "12" gives 12.
    const int posicion = t.Data(pos, 10).toString().left(2).trimmed().toInt();
    if (posicion >= 1 && posicion <= nText5->ListCount()) nText5->setListIndex(posicion);
    const QString valores = t.Data(pos, 16).toString();
    if (!valores.trimmed().isEmpty()) {
        const QStringList partes = valores.split(QLatin1Char('|'));
        // The layout valoresOpciones writes: an empty first part, three concepts in parts 1 to 3,
        // three list positions in 4 to 6 and three marks in 7 to 9. With another count the
        // defaults stay and the user is told.
        if (partes.size() == 10) {
            // Remembers which report these options belong to; Siguiente resets them if the user
            // picks another.
            m_reporteCargado = posicion;
            for (int i = 0; i < 3; ++i) {
                nText3[size_t(i)]->setText(partes.at(1 + i));
                const int p = partes.at(4 + i).toInt();
                if (p >= 1 && p <= nText4[size_t(i)]->ListCount()) nText4[size_t(i)]->setListIndex(p);
                Check1[size_t(i)]->setValue(partes.at(7 + i) == QLatin1String("S"));
            }
        } else {
            kv::MsgBox(QStringLiteral("Faltan las valores:") + valores, kv::vbOKOnly);
        }
    }
    txtAsunto->setText(t.Data(pos, 13).toString());
    RichTextBox1->setPlainText(t.Data(pos, 14).toString());
    m_opciones = t.Data(pos, 15).toString();
    m_orden = t.Data(pos, 17).toString();
    m_desglose = t.Data(pos, 18).toString();
    const QString formato = t.Data(pos, 11).toString();
    for (int i = 0; i < 3; ++i)
        if (chkFormato[size_t(i)]->Caption() == formato)
            for (int j = 0; j < 3; ++j) chkFormato[size_t(j)]->setValue(j == i);
    const QString email = t.Data(pos, 12).toString();
    nGrid1->setRows(0);
    if (!email.isEmpty()) {
        QStringList direcciones;
        if (!email.contains(QLatin1Char('/'))) direcciones << email.left(email.size() - 1);
        else
            for (const QString& d : email.split(QLatin1Char('/'), Qt::SkipEmptyParts)) direcciones << d;
        nGrid1->setRows(direcciones.size());
        for (int i = 0; i < direcciones.size(); ++i) nGrid1->setTextMatrix(i + 1, 1, direcciones.at(i));
    }
}

// Fits page 10 to the chosen report, showing either the concept rows or the option boxes. With
// inicia the rows go back to "Total del concepto"; without it the values loaded from the task
// remain. ajustaConcepto runs after the position is set, since it reads it.
void UT_TAREAS::preparaOpciones(bool inicia)
{
    const bool conceptos = tar_conConceptos(nText5->ListIndex());
    for (int i = 0; i < 3; ++i) Check1[size_t(i)]->setVisible(!conceptos);
    for (nLabel* l : lblOpciones) l->setVisible(conceptos);
    for (int i = 0; i < 3; ++i) {
        nText4[size_t(i)]->setVisible(conceptos);
        nText3[size_t(i)]->setVisible(conceptos);
        if (conceptos && inicia) nText4[size_t(i)]->setListIndex(4);
        ajustaConcepto(i);
    }
}

// A concept can be typed only with "Total del concepto", position 4; any other choice disables the
// text box and empties it, so no unused concept is saved.
void UT_TAREAS::ajustaConcepto(int i)
{
    const bool total = nText4[size_t(i)]->ListIndex() == 4;
    nText3[size_t(i)]->setEnabledProperty(total);
    if (!total) nText3[size_t(i)]->setText(QString());
}

// Packs page 10 into ten parts joined by bars, the count llenaReporte requires; the empty string
// at the start is the first. With no concepts, the three lists at position 4 and only the second
// box ticked, the result is "||||4|4|4||S|".
QString UT_TAREAS::valoresOpciones() const
{
    QStringList partes{QString()};
    for (nText* t : nText3) partes << t->Text().toString();
    for (nText* t : nText4) partes << QString::number(t->ListIndex());
    for (int i = 0; i < 3; ++i) partes << (Check1[size_t(i)]->Value() ? QStringLiteral("S") : QString());
    return partes.join(QLatin1Char('|'));
}

// Page 1 serves both kinds of task: a backup shows the folder, a report the list of reports and
// the formats. Visibility is settled before the page is shown.
void UT_TAREAS::muestraPagina1(bool reporte)
{
    lblRuta->setVisible(!reporte);
    ntext1->setVisible(!reporte);
    frReportes->setVisible(reporte);
    frFormato->setVisible(reporte);
    cmdAnterior->setEnabled(true);
    muestra(1);
}

void UT_TAREAS::muestraResumen(const QString& tarea, const QString& destino, bool aviso)
{
    // The schedule is built here, on the way into page 7, and guarda stores this same value. Going
    // back and forward again rebuilds it, so the summary and the saved task agree.
    m_programa = armaProgramaActual();
    lblTarea->setCaption(tarea);
    lblDestino->setCaption(destino);
    lblDestino->setForeColor(aviso ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    lblPrograma->setCaption(m_programa.descripcion);
    muestra(7);
}

void UT_TAREAS::tomaSeleccion()
{
    // Compared with what the control returned right after loading, not with the task's text: the
    // control may write the same selection differently. Only a real change by the user replaces
    // the stored text.
    if (const QString o = ctlSeleccion1->Opciones_Save(); o != m_opcionesLeidas) m_opciones = o;
    if (const QString o = ctlSeleccion1->Orden_Save(); o != m_ordenLeido) {
        m_orden = o;
        // The breakdown mark goes with the order, so it is refreshed only when the order changed.
        m_desglose = QString::number(ctlSeleccion1->SWDESGLOSE() ? 1 : 0);
    }
}

// Moves forward one page, doing what the page being left requires. Reports and backups have their
// own sequences over shared page numbers, so a page added to one must be handled in its switch
// here and in Anterior.
void UT_TAREAS::Siguiente()
{
    const int desde = m_pagina;
    if (esReporte()) {
        switch (desde) {
        case 0:
        case 2:
            // Coming from page 2 the task is new and gets no recipients and a proposed folder.
            // From page 0 an existing task was just loaded and its recipients must stay.
            if (desde == 2) {
                nGrid1->setRows(0);
                proponeCarpeta(ntext1, QStringLiteral("REPORTERUTA"));
            }
            muestraPagina1(true);
            return;
        case 1: {
            if (nDatabase1->Text().toString().trimmed().isEmpty()) nDatabase1->setText(QStringLiteral("Reporte"));
            // The options read from the task stay while its report is the one chosen.
            const bool propias = m_reporteCargado > 0 && m_reporteCargado == nText5->ListIndex();
            preparaOpciones(!propias);
            if (!propias) {
                Check1[2]->setValue(false);
                Check1[3]->setValue(false);
            }
            muestra(10);
            return;
        }
        case 10:
            ctlSeleccion1->Orden_Read(m_orden);
            muestra(9);
            ctlSeleccion1->Opciones_Read(m_opciones);
            // What the control makes of the task's texts: while it shows them unchanged, the
            // task keeps its own (the control here has none of the report's filters to hold them).
            m_opcionesLeidas = ctlSeleccion1->Opciones_Save();
            m_ordenLeido = ctlSeleccion1->Orden_Save();
            return;
        case 9:
            tomaSeleccion();
            muestra(3);
            return;
        case 3:
            muestra(5);
            // Must follow muestra, which enables the button. AgregaCorreos enables it again with
            // the first address.
            if (nGrid1->Rows() == 0) cmdSiguiente->setEnabled(false);
            return;
        case 5:
            Label4->setVisible(false);
            muestra(6);
            return;
        case 6: {
            QStringList para;
            for (int i = 1; i <= nGrid1->Rows(); ++i)
                if (!nGrid1->TextMatrix(i, 1).toString().trimmed().isEmpty()) para << nGrid1->TextMatrix(i, 1).toString();
            // Rows left blank do not count as recipients; if none remains the summary warns in red
            // but still lets the task be saved.
            if (para.isEmpty()) muestraResumen(nDatabase1->Text().toString(), QStringLiteral("¡¡El reporte no será enviado a ninguna persona!!"), true);
            else muestraResumen(nDatabase1->Text().toString(), QStringLiteral("Para: ") + para.join(QStringLiteral(", ")), false);
            return;
        }
        case 7:
            guarda();
            return;
        default:
            return;
        }
    }
    switch (desde) {
    case 0:
    case 2:
        // Only a new task gets a proposed folder; one being modified keeps the folder
        // llenaDesdeTarea put there.
        if (desde == 2) proponeCarpeta(ntext1, QStringLiteral("TAREAS_DIR"));
        muestraPagina1(false);
        return;
    case 1:
        muestra(3);
        return;
    case 3:
        muestraResumen(nDatabase1->Text().toString() + QStringLiteral("/RESPALDO DE BASE DE DATOS"),
                       QStringLiteral("Ruta del respaldo: ") + ntext1->Text().toString(), false);
        return;
    case 7:
        guarda();
        return;
    default:
        return;
    }
}

void UT_TAREAS::Anterior()
{
    switch (m_pagina) {
    case 1:
        // A task being modified never passed through page 2, so going back from page 1 leaves the
        // wizard.
        if (m_modificando) {
            m_modificando = false;
            vuelveALista();
        } else {
            muestra(2);
        }
        return;
    case 2:
        m_modificando = false;
        vuelveALista();
        return;
    case 3: muestra(esReporte() ? 9 : 1); return;
    case 7:
        cmdSiguiente->setEnabled(true);
        muestra(esReporte() ? 6 : 3);
        return;
    case 10: muestra(1); return;
    case 9:
        // Going back also keeps the selection: page 10 leads to page 9 again, which reloads the
        // control from m_opciones and m_orden.
        tomaSeleccion();
        muestra(10);
        return;
    case 5:
        cmdSiguiente->setEnabled(true);
        Label4->setVisible(false);
        muestra(3);
        return;
    case 6: muestra(5); return;
    default: return;
    }
}

void UT_TAREAS::Cancelar()
{
    // Tested before the page number, so cancelling a change returns to the list from whichever
    // page it is on. After a save guarda has already cleared the flag, and page 8 reaches the next
    // test.
    if (m_modificando) {
        m_modificando = false;
        vuelveALista();
        return;
    }
    if (m_pagina == 8) {
        // Only here has the file changed, so only here is the list read again; the other ways back
        // keep the rows they had.
        CargaLista();
        vuelveALista();
        return;
    }
    if (m_pagina == 0) {
        close();
        return;
    }
    nCheck1[1]->setValue(true);
    nCheck1[2]->setValue(false);
    vuelveALista();
}

void UT_TAREAS::vuelveALista()
{
    // Undoes what Agregar and Modificar did to these two buttons.
    cmdBorrar->setVisible(true);
    cmdCancel->setButtonStyle(ExitButton);
    muestra(0); // enables its own buttons
}

void UT_TAREAS::Borrar()
{
    const int fila = filaActual();
    const long pos = posicionDeFila(fila);
    // On the line for adding there is nothing to delete; the list is just refreshed.
    if (pos <= 0) {
        CargaLista();
        return;
    }
    if (kv::MsgBox(QStringLiteral("¿Está seguro que desea eliminar esta tarea?"), kv::vbQuestion | kv::vbYesNo, kTituloTareas) != kv::vbYes)
        return;
    taskIni& t = taskIni::compartido();
    // The file is written only if the task was removed from memory. The reload that follows reads
    // the file again, so after a failed write the task reappears in the list.
    if (t.DeleteTask(int(pos)) && !t.SaveFileTask(archivoTareas())) kv::MsgBox(t.ultimoError(), kv::vbExclamation, kTituloTareas);
    CargaLista();
    // After deleting the last row the selection moves up one: with rows 1 to 3, deleting row 3
    // leaves it without a task and row 2 is chosen. Elsewhere the next task takes the freed row.
    if (posicionDeFila(fila) <= 0 && fila > 1) nGrid2->setRow(fila - 1);
    refrescaModificar();
}

// Writes the wizard's task to the file and shows the outcome on page 8. A change updates the task
// of the selected row; a new task is added, after its company's entry if there is none yet.
// Failures do not stop the method: they gather in ok, which decides between the success text and
// taskIni's last error.
void UT_TAREAS::guarda()
{
    taskIni& t = taskIni::compartido();
    const QString base = tar_baseAbierta();
    const QString proveedor = tar_proveedor();
    // A company of neither engine gets no task: the file is written as it stands.
    const bool soportado = proveedor == QLatin1String("0") || proveedor == QLatin1String("1");
    QString resultado;
    bool ok = true;
    if (!soportado) {
        ok = t.SaveFileTask(archivoTareas());
        resultado = ok ? QStringLiteral("Proveedor no soportado. No se agregó ninguna tarea.") : t.ultimoError();
    } else {
        if (m_modificando) {
            // Despite its extension this holds no copy of the tasks, just one line with the time
            // of the latest change. It is rewritten each time, and if it cannot be opened the save
            // goes on.
            QFile marca(tar_normalizaCarpeta(m_carpeta) + QStringLiteral("Tareas.bak"));
            if (marca.open(QIODevice::WriteOnly | QIODevice::Truncate))
                marca.write(kv::aWindows1252(QStringLiteral("Última modificación: ")
                                             + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("\r\n")));
        } else {
            bool tiene = false;
            // Each company has one entry of type TipoEmpresa, recognized by its database, and it
            // goes in ahead of the company's first task. It is saved at once, and a failure there
            // remains in ok.
            for (int i = 1; i <= t.Count(); ++i)
                if (t.Data(i, 1).toInt() == taskIni::TipoEmpresa && t.Data(i, 4).toString().trimmed().toUpper() == base) tiene = true;
            if (!tiene) {
                t.AddTask(taskIni::TipoEmpresa, Insta::CIANOM, QString(), kv::cnn().databaseName(), proveedor, QString(), QString(), QString(),
                          QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString());
                ok = t.SaveFileTask(archivoTareas());
            }
        }
        if (esReporte()) {
            guardaReporte(ok);
            resultado = ok ? (m_modificando ? QStringLiteral("El reporte se modificó con éxito!")
                                            : QStringLiteral("La programación del reporte se ha realizado con éxito!"))
                           : t.ultimoError();
        } else {
            // A blank name gets a default, so that the task has something to show in the list.
            if (nDatabase1->Text().toString().trimmed().isEmpty()) nDatabase1->setText(QStringLiteral("Respaldo"));
            const QString nombre = nDatabase1->Text().toString();
            const QString carpeta = ntext1->Text().toString();
            if (m_modificando) {
                ok = t.UpdateTask(qlonglong(posicionDeFila(filaActual())), nombre, Insta::CIANOM, kv::cnn().databaseName(), proveedor,
                                  m_programa.tarea, carpeta, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                  QString(), QString())
                     && t.SaveFileTask(archivoTareas()) && ok;
            } else {
                ok = t.AddTask(taskIni::TipoRespaldo, nombre, Insta::CIANOM, kv::cnn().databaseName(), proveedor, m_programa.tarea, carpeta,
                               QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString())
                         > 0
                     && t.SaveFileTask(archivoTareas()) && ok;
                nGrid2->setRow(nGrid2->Rows() + 1);
            }
            resultado = ok ? (m_modificando ? QStringLiteral("El respaldo se modificó con éxito!")
                                            : QStringLiteral("La programación del respaldo se ha realizado con éxito!"))
                           : t.ultimoError();
        }
    }
    // Cleared only now, because the position to update and the wording of the result depend on it;
    // it has to be cleared before page 8, where Cancelar would otherwise skip the reload.
    m_modificando = false;
    Label2->setCaption(resultado);
    ImgRespaldo->setVisible(!esReporte());
    ImgReporte->setVisible(esReporte());
    // The type is put back after the wizard is cleared, since clearing touches the boxes that
    // choose it, and esReporte still describes the task just saved.
    const int tipo = m_tipo;
    limpiaAsistente();
    m_tipo = tipo;
    muestra(8);
    // muestra leaves the buttons of page 8 alone, so they are turned off here, and the cancel
    // button, now OK, is the way on.
    cmdAnterior->setEnabled(false);
    cmdSiguiente->setEnabled(false);
    cmdCancel->setButtonStyle(OkButton);
}

// Saves the report task from the pages' controls and the kept selection. ok comes in with the
// result of the earlier steps and is only ever left true if they and this save succeeded.
void UT_TAREAS::guardaReporte(bool& ok)
{
    taskIni& t = taskIni::compartido();
    RutinasAsistencia::RegisterPut(QStringLiteral("REPORTERUTA"), ntext1->Text().toString());
    QString formato;
    for (nCheck* c : chkFormato)
        if (formato.isEmpty() && c->Value()) formato = c->Caption();
    QString email;
    for (int i = 1; i <= nGrid1->Rows(); ++i)
        if (const QString d = nGrid1->TextMatrix(i, 1).toString().trimmed(); !d.isEmpty()) email += d + QLatin1Char('/');
    const int pos = nText5->ListIndex();
    // Padded to two characters, so that llenaReporte can take the position from the first two: 7
    // is written as "7 " and 12 as "12".
    const QString reporte = QString::number(pos).leftJustified(2, QLatin1Char(' ')) + nText5->List(pos);
    // The mark read from the task, or taken with a changed order, has priority; the control is
    // asked only when there is none.
    const QString desglose = m_desglose.isEmpty() ? QString::number(ctlSeleccion1->SWDESGLOSE() ? 1 : 0) : m_desglose;
    const QString valores = valoresOpciones();
    const QString nombre = nDatabase1->Text().toString();
    const QString mensaje = RichTextBox1->toPlainText();
    if (m_modificando) {
        ok = t.UpdateTask(qlonglong(posicionDeFila(filaActual())), nombre, Insta::CIANOM, kv::cnn().databaseName(), tar_proveedor(),
                          m_programa.tarea, QString(), formato, desglose, txtAsunto->Text().toString(), mensaje, email, reporte, valores,
                          m_opciones, m_orden)
             && t.SaveFileTask(archivoTareas()) && ok;
    } else {
        ok = t.AddTask(taskIni::TipoReporte, nombre, Insta::CIANOM, kv::cnn().databaseName(), tar_proveedor(), m_programa.tarea, QString(),
                       formato, desglose, txtAsunto->Text().toString(), mensaje, email, reporte, valores, m_opciones, m_orden)
                 > 0
             && t.SaveFileTask(archivoTareas()) && ok;
    }
}

bool UT_TAREAS::ValidarEmail(const QString& texto)
{
    const int arrobas = int(texto.count(QLatin1Char('@')));
    const int puntos = int(texto.count(QLatin1Char('.')));
    const int a = int(texto.indexOf(QLatin1Char('@')));
    return arrobas == 1 && puntos >= 1 && puntos <= 2 && a + 1 < texto.size() && texto.at(a + 1) != QLatin1Char('.')
           && !texto.endsWith(QLatin1Char('.'));
}

// Moves the typed addresses into the grid, one or several separated by commas. Accepted ones leave
// the box and enable "&Siguiente >"; refused ones stay in it to be corrected, with the red label
// shown. Repeated addresses are not looked for. It runs when the button gets the focus, so it ends
// by sending the focus elsewhere.
void UT_TAREAS::AgregaCorreos()
{
    QString texto = txtEmail->Text().toString();
    const auto agrega = [this](const QString& d) {
        nGrid1->setRows(nGrid1->Rows() + 1);
        nGrid1->setTextMatrix(nGrid1->Rows(), 1, d.trimmed());
        cmdSiguiente->setEnabled(true);
    };
    // Nothing typed means the user is just tabbing through: the focus goes on to the next step, or
    // to the previous one while there are no recipients, since the next button is then disabled.
    if (texto.isEmpty()) {
        Label4->setVisible(false);
        (nGrid1->Rows() > 0 ? cmdSiguiente : cmdAnterior)->setFocus();
        return;
    }
    // Anything shorter than six characters is refused before the list is even split.
    if (texto.size() < 6) {
        Label4->setVisible(true);
        txtEmail->setFocus();
        return;
    }
    texto = texto.toLower();
    if (!texto.contains(QLatin1Char(','))) {
        if (ValidarEmail(texto)) {
            Label4->setVisible(false);
            agrega(texto);
            txtEmail->setText(QString());
        } else {
            Label4->setVisible(true);
        }
        txtEmail->setFocus();
        return;
    }
    QStringList malas;
    const QStringList piezas = texto.split(QLatin1Char(','));
    for (int i = 0; i < piezas.size(); ++i) {
        QString p = piezas.at(i);
        if (i == piezas.size() - 1) {
            p = p.trimmed();
            if (p.isEmpty()) break;
        }
        if (ValidarEmail(p)) agrega(p);
        else if (malas.size() < 100) malas << p;
    }
    txtEmail->setText(malas.join(QStringLiteral(", ")));
    Label4->setVisible(!malas.isEmpty());
    txtEmail->setFocus();
}
