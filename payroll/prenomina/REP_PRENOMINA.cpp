/*
 * Runs the pre-payroll window: it builds the tabs, fills them from the stored options, and turns
 * what the user chose into a run with its outputs. An OpcionesPrenomina value carries the state
 * both ways, ponerOpciones writing it to the controls and opciones reading it back. The period
 * shown comes from the period catalogue through BuscarRangos and mostrarPeriodo, which close the
 * date boxes again each time. Pressing run goes through nNavigation1_Click, which checks the
 * options, to corre, which assembles listing, files and cards before starting the run.
 */
#include "payroll/prenomina/REP_PRENOMINA.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"
#include "core/ui/ctlSeleccion.h"
#include "payroll/prenomina/ArchivoIntercambio.h"
#include "payroll/prenomina/AvisosPrenominaLista.h"
#include "payroll/prenomina/ListadoPrenomina.h"
#include "payroll/prenomina/NombreArchivoPrenomina.h"
#include "payroll/prenomina/PRO_PERCALC.h"
#include "payroll/prenomina/RangosPrenomina.h"
#include "payroll/prenomina/TarjetasPrenomina.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace kv::payroll;

namespace repprenomina {

// A blank box, an unreadable text and the database's zero date all come back as an invalid QDate,
// so callers need only test isValid.
QDate fechaDe(nText* t)
{
    const QVariant v = t->Text();
    if (!v.isValid() || v.toString().trimmed().isEmpty()) return {};
    const QDate d = nConnection::toDateTime(v).date();
    return d.isValid() && !Sql::isZeroDate(d) ? d : QDate();
}

// The text is what the user sees and the value travels as item data, which valorDe and elegir use;
// a position in the list is never taken for a value.
void llenar(nText* t, const std::vector<ItemLista>& items)
{
    t->Clear();
    for (const ItemLista& i : items) t->AddItem(i.texto, {}, i.valor);
}

// The value of the chosen item; a list with none chosen yields its first item's.
int valorDe(nText* t)
{
    // An empty list gives 0, which the callers read as no payroll type or no premium month.
    if (t->ListCount() == 0) return 0;
    // List positions count from 1, so anything below 1 means that nothing is chosen.
    const int i = t->ListIndex() >= 1 ? t->ListIndex() : 1;
    return t->ItemData(i).toInt();
}

// A value that is not in the list leaves the current choice alone, so an outdated stored option
// does not blank the box.
void elegir(nText* t, int valor)
{
    for (int i = 1; i <= t->ListCount(); ++i)
        if (t->ItemData(i).toInt() == valor) {
            t->setListIndex(i);
            return;
        }
}

// The cast drops decimals, so 2.9 is read as 2; a box whose decimals matter has to go through dval
// directly, as FaltasPorSancion does in opciones.
int numeroDe(nText* t) { return int(RutinasAsistencia::dval(t->Text().toString())); }
QString textoDe(nText* t) { return t->Text().toString().trimmed(); }

// Trimming and upper case let a stored "s" or " 1 " switch the vacation roles on; any other text,
// a missing value read as blank included, leaves them off.
bool rolesVacaciones()
{
    const QString v = ConfigEmpresa().VALOR(QStringLiteral("VACROLES")).trimmed().toUpper();
    return v == QLatin1String("1") || v == QLatin1String("S");
}

} // namespace repprenomina

using namespace repprenomina;

// The order matters: the tabs are built first, conectar then needs the finished controls as
// senders, and cargar comes last because it fills the controls and looks up the period through
// them.
REP_PRENOMINA::REP_PRENOMINA(QWidget* parent) : QWidget(parent), m_periodos(std::make_unique<tCatPeriodos>())
{
    setObjectName(QStringLiteral("REP_PRENOMINA"));
    setWindowTitle(QStringLiteral("Prenómina"));
    ui::Constructor b(this);
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0,
                            {QStringLiteral("Generación"), QStringLiteral("Configurar"), QStringLiteral("Especiales"),
                             QStringLiteral("Código Especial"), QStringLiteral("Después de calcular empleado")});
    QWidget* paginas[5];
    // Pages count from 1 but the frame names and the array from 0, so page 1 is Frame1(0) in
    // paginas[0].
    for (int t = 1; t <= 5; ++t) paginas[t - 1] = b.pagina(nTabStrip1, t, QStringLiteral("Frame1(%1)").arg(t - 1));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);

    construirGeneracion(b, paginas[0]);
    construirConfigurar(b, paginas[1]);
    construirEspeciales(b, paginas[2]);
    // The last argument tells the two code tabs apart and must match the number GuardarCodigo is
    // later called with.
    construirCodigo(b, paginas[3], 4);
    construirCodigo(b, paginas[4], 5);

    // The selection control lends the run its group totals; the employees are chosen with the
    // window's own selection boxes, so the control stays out of sight.
    ctlSeleccion1 = new ctlSeleccion(this);
    ctlSeleccion1->setObjectName(QStringLiteral("ctlSeleccion1"));
    ctlSeleccion1->setREPORTE_NOMBRE(QStringLiteral("REP_PRENOMINA"));
    ctlSeleccion1->setReporte_OrdenDepartamental(true);
    ctlSeleccion1->hide();

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setMinimumHeight(45);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nTabStrip1, 1);
    lay->addWidget(nNavigation1);
    b.terminar();
    nTabStrip1->FormLoad();
    conectar();
    cargar();
}

// Defaulted here, where tCatPeriodos is a complete type, as the unique_ptr needs to delete it.
REP_PRENOMINA::~REP_PRENOMINA() = default;

// Creates the four frames of the first tab and lays them out in two columns. The controls get only
// captions and kinds here; lists, values, visibility and enabled states come later from cargar and
// ponerOpciones. A new option also has to be added to ponerOpciones and opciones, or it is neither
// shown nor read.
void REP_PRENOMINA::construirGeneracion(ui::Constructor& b, QWidget* p)
{
    // Left: the period and the employee selection; right: order, printing and export.
    auto* periodo = b.marco(p, {"nFrame2", "Período", 0, 0, 0, 0, frCaptionLine});
    TipoNomina = b.texto(periodo, {"stxt(1)", nText::ComboList, "Tipo de nómina", 1500});
    nlblSemana = b.etiqueta(periodo, {"nlblSemana", ""});
    nButton1 = b.boton(periodo, {"nButton1", "Ver cálculos", 0, 0, 1400});
    FechaInicial = b.texto(periodo, {"stxt(3)", nText::fecha, "Período del", 1500});
    FechaFinal = b.texto(periodo, {"stxt(4)", nText::fecha, "", 0});
    ModificarPeriodo = b.casilla(periodo, {"nCheck7", "Modificar periodo de cálculo."});
    AplicarPeriodoModificado = b.casilla(periodo, {"nCheck12", "Aplicar periodo modificado"});
    PeriodoRolVacaciones = b.texto(periodo, {"nRolVac", nText::ComboList, "Aplica rol Vacaciones", 1500});
    // The notes label sits in a frame of its own so that mostrarPeriodo can hide both together
    // when the period has no notes.
    Frame4 = b.marco(periodo, {"Frame4", "", 0, 0, 0, 0, frCaptionNone});
    lblInicio = b.etiqueta(Frame4, {"lblInicio", "", 0, 0, 5200, 800});
    lblInicio->setWordWrap(true);
    {
        auto* l4 = new QVBoxLayout(Frame4);
        l4->setContentsMargins(0, 0, 0, 0);
        l4->addWidget(lblInicio);
    }
    auto* gp = new QGridLayout(periodo);
    // The larger top margin leaves room for the caption line of the frame; Frame4 above has no
    // caption and uses none.
    gp->setContentsMargins(6, 24, 6, 6);
    gp->addWidget(TipoNomina, 0, 0);
    gp->addWidget(nButton1, 0, 1);
    gp->addWidget(nlblSemana, 1, 0, 1, 2);
    gp->addWidget(FechaInicial, 2, 0);
    gp->addWidget(FechaFinal, 2, 1);
    gp->addWidget(ModificarPeriodo, 3, 0, 1, 2);
    gp->addWidget(AplicarPeriodoModificado, 4, 0, 1, 2);
    gp->addWidget(PeriodoRolVacaciones, 5, 0, 1, 2);
    gp->addWidget(Frame4, 6, 0, 1, 2);
    gp->setRowStretch(7, 1);

    auto* seleccion = b.marco(p, {"nFrame3", "Selección", 0, 0, 0, 0, frCaptionLine});
    SelEmpresa = b.texto(seleccion, {"stxt(2)", nText::Seleccion, "Empresa:", 1500});
    SelEmpresa->setCatalogo(QStringLiteral("EMPRESAS"));
    SelNomina = b.texto(seleccion, {"stxt(0)", nText::Seleccion, "Nómina:", 1500});
    SelCentroCosto = b.texto(seleccion, {"stxt(5)", nText::Seleccion, "Centro de costo :", 1500});
    SelDepartamento = b.texto(seleccion, {"stxt(6)", nText::Seleccion, "Departamento :", 1500});
    SelEmpleado = b.texto(seleccion, {"stxt(7)", nText::Seleccion, "No de empleado :", 1500});
    SelClaseLaboral = b.texto(seleccion, {"stxt(8)", nText::Seleccion, "Clase laboral :", 1500});
    SelPuesto = b.texto(seleccion, {"stxt(9)", nText::Seleccion, "Puesto :", 1500});
    // The two additional selections are plain lists, and their captions are provisional: cargar
    // puts the configured title and items in place when CargaAdicionales reports a change.
    SelAdicional[0] = b.texto(seleccion, {"stxt(14)", nText::ComboList, "Adicional 1", 1500});
    SelAdicional[1] = b.texto(seleccion, {"stxt(15)", nText::ComboList, "Adicional 2", 1500});
    SelConceptos = b.texto(seleccion, {"stxt(12)", nText::Seleccion, "Concepto", 1500});
    auto* ls = new QVBoxLayout(seleccion);
    ls->setContentsMargins(6, 24, 6, 6);
    for (nText* t : {SelEmpresa, SelNomina, SelCentroCosto, SelDepartamento, SelEmpleado, SelClaseLaboral, SelPuesto, SelAdicional[0],
                     SelAdicional[1], SelConceptos})
        ls->addWidget(t);
    ls->addStretch();

    auto* impresion = b.marco(p, {"nFrame5", "Orden :", 0, 0, 0, 0, frCaptionLine});
    Orden = b.texto(impresion, {"stxt(10)", nText::ComboList, "", 0});
    ImprimirEmpleados = b.texto(impresion, {"Combo1", nText::ComboList, "Imprimir", 800});
    MandarImpresion = b.casilla(impresion, {"nCheck3", "Mandar impresión"});
    ImprimirListado = b.casilla(impresion, {"nCheck5(0)", "Imprimir listado"});
    // The index is the number conectar passes to ImprimirListado_Click: 0 for the listing, 1 for
    // the card.
    ImprimirListado->setProperty("Index", 0);
    ImprimirTarjeta = b.casilla(impresion, {"nCheck5(1)", "Impresion de tarjeta checadora"});
    ImprimirTarjeta->setProperty("Index", 1);
    TipoTarjeta = b.texto(impresion, {"nText2", nText::ComboList, "", 0});
    RepetirNombre = b.casilla(impresion, {"nCheck19", "Repetir nombre c/registro."});
    AgregarFirmas = b.casilla(impresion, {"nCheck16", "Agregar firmas de Elaboró Revisó Aprobó Autorizó en Total general"});
    NoValidarJornadaIncompleta =
        b.casilla(impresion, {"nCheck17", "No aplicar validación de JORNADA INCOMPLETA al personal de horario fijo"});
    // Both premium boxes are created in every edition, and cargar decides whether they show.
    // opciones relies on that visibility to tell whether they count.
    PremioEspecialMes = b.texto(impresion, {"nTorvex", nText::ComboList, "Agregar premio especial del mes:", 2600});
    ConsultarSanciones = b.casilla(impresion, {"nCheckTorvex", "Consultar sanciones en Paylorn"});
    auto* li = new QVBoxLayout(impresion);
    li->setContentsMargins(6, 24, 6, 6);
    auto* fila = new QHBoxLayout;
    fila->addWidget(Orden);
    fila->addWidget(ImprimirEmpleados);
    li->addLayout(fila);
    for (QWidget* w : std::initializer_list<QWidget*>{MandarImpresion, ImprimirListado, ImprimirTarjeta, TipoTarjeta, RepetirNombre,
                                                      AgregarFirmas, NoValidarJornadaIncompleta, PremioEspecialMes, ConsultarSanciones})
        li->addWidget(w);
    li->addStretch();

    auto* exportar = b.marco(p, {"nFrame6", "Exportar", 0, 0, 0, 0, frCaptionLine});
    ExportarArchivo = b.casilla(exportar, {"nCheck1", "Exportar archivo de prenómina"});
    ExportarAPaylorn = b.casilla(exportar, {"nCheck2", "Exportar a Paylorn"});
    MandarProductividad = b.casilla(exportar, {"nCheck4", "Mandar productividad"});
    ArchivoSalida = b.texto(exportar, {"stxt(11)", nText::ArchivoGrabar, "Archivo de salida", 1500});
    // This is the general filter; cargar replaces it with an Excel one in the edition that writes
    // that format.
    ArchivoSalida->setDialogFilter(QStringLiteral("Archivo de prenómina *.pre|*.pre"));
    ArchivoSalida->setDialogDefaultExt(QStringLiteral("pre"));
    ArchivoSalida->setDialogInitDir(kv::dataFolder()); // where the program keeps the files it writes
    ExportarMovimientos = b.casilla(exportar, {"nCheck8", "Exportar movimientos"});
    UsarTabs = b.casilla(exportar, {"nCheck9", "Usar tabs en lugar de pipes"});
    ExportarTxt = b.casilla(exportar, {"nCheck10", "Exportar como .txt"});
    ArchivoSAP = b.casilla(exportar, {"nCheck11", "Archivo simplificado SAP"});
    auto* le = new QVBoxLayout(exportar);
    le->setContentsMargins(6, 24, 6, 6);
    for (QWidget* w : std::initializer_list<QWidget*>{ExportarArchivo, ExportarAPaylorn, MandarProductividad, ArchivoSalida,
                                                      ExportarMovimientos, UsarTabs, ExportarTxt, ArchivoSAP})
        le->addWidget(w);
    le->addStretch();

    auto* g = new QGridLayout(p);
    g->addWidget(periodo, 0, 0);
    g->addWidget(seleccion, 1, 0);
    g->addWidget(impresion, 0, 1);
    g->addWidget(exportar, 1, 1);
}

// Builds the settings tab. The error list is created empty; cargar fills it, and from then on the
// row number is the warning kind, so its rows must not be sorted or filtered.
void REP_PRENOMINA::construirConfigurar(ui::Constructor& b, QWidget* p)
{
    AgregarComentarios = b.casilla(p, {"nCheck15", "Agregar comentarios en prenomina"});
    EnviarHorasTrabajadas = b.casilla(p, {"nCheck6(0)", "Enviar horas trabajadas"});
    EnviarHorasTrabajadas->setProperty("Index", 0);
    auto* errores = b.marco(p, {"Frame3", "Lista de errores", 0, 0, 0, 0, frCaptionLine});
    ErroresSeleccionados = new QListWidget(errores);
    ErroresSeleccionados->setObjectName(QStringLiteral("lstErrores"));
    // In this mode a click toggles one row and leaves the others, so several warning kinds can be
    // chosen without holding a key.
    ErroresSeleccionados->setSelectionMode(QAbstractItemView::MultiSelection);
    ErroresSeleccionados->setMinimumSize(ui::px(6000), ui::px(3000));
    auto* le = new QVBoxLayout(errores);
    le->setContentsMargins(6, 24, 6, 6);
    le->addWidget(ErroresSeleccionados);
    CortePrimeraQuincena = b.texto(p, {"nText1(0)", nText::numeros, "La primer quincena corta el día", 2800, 0, 0, 3400, 2});
    CorteSegundaQuincena = b.texto(p, {"nText1(1)", nText::numeros, "La segunda quincena corta el día.", 2800, 0, 0, 3400, 2});
    auto* l = new QVBoxLayout(p);
    l->addWidget(AgregarComentarios);
    l->addWidget(EnviarHorasTrabajadas);
    l->addWidget(errores, 1);
    l->addWidget(CortePrimeraQuincena);
    l->addWidget(CorteSegundaQuincena);
}

// Builds the special rules tab. The four boxes on absences by lateness follow
// HabilitarFaltasPorRetardo, and their enabled state is set in two places, ponerOpciones and the
// box's click, which must name the same four.
void REP_PRENOMINA::construirEspeciales(ui::Constructor& b, QWidget* p)
{
    HabilitarFaltasPorRetardo = b.casilla(p, {"nCheck6(1)", "Habilitar faltas por retardo."});
    HabilitarFaltasPorRetardo->setProperty("Index", 1);
    RetardosPorFalta = b.texto(p, {"nText1(2)", nText::numeros, "Cada ", 1200, 0, 0, 1800, 3});
    auto* retardos = b.etiqueta(p, {"", "Retardos "});
    FaltasPorSancion = b.texto(p, {"nText1(3)", nText::numeros, "Equivalen a ", 1200, 0, 0, 1800, 3.2});
    auto* faltas = b.etiqueta(p, {"", "Faltas por sanción"});
    ConceptoFaltas = b.texto(p, {"nText1(4)", nText::Catalogos, "Concepto de faltas", 2400});
    ConceptoFaltas->setCatalogo(QStringLiteral("CONCEPTOS"));
    ConceptoFaltasSeptimo = b.texto(p, {"nText1(5)", nText::Catalogos, "Concepto de faltas 7mo día", 2400});
    ConceptoFaltasSeptimo->setCatalogo(QStringLiteral("CONCEPTOS"));
    ContarVariosRetardos =
        b.casilla(p, {"nCheckRetardos", "Contar más de 1 retardo por día: Entrada, Regreso de comer y salidas anticipadas."});
    OmitirBajas = b.casilla(p, {"nCheckBajas", "Omitir trabajadores que tengan BAJA."});
    IgnorarHorasProduccion = b.casilla(p, {"nCheck13", "Ignorar las horas trabajadas de Producción."});
    IgnorarFaltaEnDia = b.casilla(p, {"nCheck14", "Ignorar falta en:"});
    DiaIgnorarFalta = b.texto(p, {"nDias", nText::ComboList, "", 0});
    IgnorarRetardoMayor = b.casilla(p, {"nCheck18", "Ignorar retardo mayor"});
    HorasExtrasEnBaja = b.casilla(p, {"nCheck20", "Permitir horas extras en Baja"});
    auto* l = new QVBoxLayout(p);
    l->addWidget(HabilitarFaltasPorRetardo);
    auto* f1 = new QHBoxLayout;
    f1->addWidget(RetardosPorFalta);
    f1->addWidget(retardos);
    f1->addStretch();
    l->addLayout(f1);
    auto* f2 = new QHBoxLayout;
    f2->addWidget(FaltasPorSancion);
    f2->addWidget(faltas);
    f2->addStretch();
    l->addLayout(f2);
    l->addWidget(ConceptoFaltas);
    l->addWidget(ConceptoFaltasSeptimo);
    l->addWidget(ContarVariosRetardos);
    l->addWidget(OmitirBajas);
    l->addWidget(IgnorarHorasProduccion);
    auto* f3 = new QHBoxLayout;
    f3->addWidget(IgnorarFaltaEnDia);
    f3->addWidget(DiaIgnorarFalta);
    f3->addStretch();
    l->addLayout(f3);
    l->addWidget(IgnorarRetardoMayor);
    l->addWidget(HorasExtrasEnBaja);
    l->addStretch();
}

// One builder serves both code tabs: tab 4 is the code per day, any other number the code after
// each employee. It stores the editor and its save button in the matching members, which conectar
// and GuardarCodigo use afterwards.
void REP_PRENOMINA::construirCodigo(ui::Constructor& b, QWidget* p, int tab)
{
    auto* texto = new QPlainTextEdit(p);
    texto->setObjectName(tab == 4 ? QStringLiteral("rtbArchivo") : QStringLiteral("rtbArchivoFin"));
    // Lines are not wrapped, so a line on screen is a line of the code.
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    nButton* grabar = b.boton(p, {tab == 4 ? "nButton2" : "nButton4", "Grabar", 0, 0, 1400});
    grabar->setButtonStyle(SaveButton);
    (tab == 4 ? CodigoPorDia : CodigoDespuesEmpleado) = texto;
    (tab == 4 ? nButton2 : nButton4) = grabar;
    auto* l = new QVBoxLayout(p);
    l->addWidget(texto, 1);
    auto* f = new QHBoxLayout;
    f->addStretch();
    f->addWidget(grabar);
    l->addLayout(f);
}

// Joins the controls to their slots. It may run only once, after all tabs are built, since a
// second call would connect every slot twice.
void REP_PRENOMINA::conectar()
{
    connect(ExportarArchivo, &nCheck::Click, this, &REP_PRENOMINA::ExportarArchivo_Click);
    connect(ExportarMovimientos, &nCheck::Click, this, &REP_PRENOMINA::ExportarMovimientos_Click);
    connect(UsarTabs, &nCheck::Click, this, &REP_PRENOMINA::UsarTabs_Click);
    // Tabs and the .txt format share one slot because either of them rules out the simplified
    // file.
    connect(ExportarTxt, &nCheck::Click, this, &REP_PRENOMINA::UsarTabs_Click);
    connect(ArchivoSAP, &nCheck::Click, this, &REP_PRENOMINA::ArchivoSAP_Click);
    connect(ImprimirListado, &nCheck::Click, this, [this] { ImprimirListado_Click(0); });
    connect(ImprimirTarjeta, &nCheck::Click, this, [this] { ImprimirListado_Click(1); });
    connect(TipoTarjeta, &nText::Click, this, &REP_PRENOMINA::TipoTarjeta_Click);
    connect(HabilitarFaltasPorRetardo, &nCheck::Click, this, &REP_PRENOMINA::HabilitarFaltasPorRetardo_Click);
    connect(AgregarComentarios, &nCheck::Click, this, &REP_PRENOMINA::AgregarComentarios_Click);
    connect(ModificarPeriodo, &nCheck::Click, this, &REP_PRENOMINA::ModificarPeriodo_Click);
    // The new date comes in v while the box is still being validated; a date already rejected is
    // not passed on to the period catalogue.
    connect(FechaInicial, &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        if (!cancel) FechaValidada(true, nConnection::toDateTime(v).date());
    });
    connect(FechaFinal, &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        if (!cancel) FechaValidada(false, nConnection::toDateTime(v).date());
    });
    // Leaving the end date for another box of the window closes both dates again. The box
    // handing the focus to its own edit as it is entered is no leaving (it closed the dates
    // before anything could be typed), nor is the focus gone for a moment while the period is
    // shown again, nor a message box over the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // Returning before m_focoEnFin changes means that a trip to another window is forgotten:
        // coming back to the end date goes on as if the focus had never left.
        if (!ahora || ahora->window() != window()) return;
        const bool enFin = ahora == FechaFinal || FechaFinal->isAncestorOf(ahora);
        // Only the step from inside the end date to another box of this window counts. m_focoEnFin
        // holds where the focus was at the last change, so it has to be updated after this test.
        if (m_focoEnFin && !enFin) FechaFinal_LostFocus();
        m_focoEnFin = enFin;
    });
    connect(TipoNomina, &nText::Click, this, &REP_PRENOMINA::TipoNomina_Click);
    connect(nButton1, &nButton::Click, this, [this] { PRO_PERCALC::Doit(tipoElegido(), this); });
    // Any edit makes the code savable again after GuardarCodigo has disabled the button.
    connect(CodigoPorDia, &QPlainTextEdit::textChanged, this, [this] { nButton2->setEnabled(true); });
    connect(CodigoDespuesEmpleado, &QPlainTextEdit::textChanged, this, [this] { nButton4->setEnabled(true); });
    connect(nButton2, &nButton::Click, this, [this] { GuardarCodigo(4); });
    connect(nButton4, &nButton::Click, this, [this] { GuardarCodigo(5); });
    connect(PremioEspecialMes, &nText::Click, this, &REP_PRENOMINA::PremioEspecialMes_Modified);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& button) { nNavigation1_Click(button); });
}

// Fills the lists before ponerOpciones chooses in them, because elegir can only find a value that
// is already listed. Edition rules are applied to the options in between, so they win over what
// was stored.
void REP_PRENOMINA::cargar()
{
    const int edicion = Insta::swEmpresa;
    const bool roles = rolesVacaciones();
    OpcionesPrenomina o = opcionesAlAbrir();

    const bool tarjetas = edicion == Insta::kEdicion31;
    ImprimirTarjeta->setVisible(tarjetas);
    TipoTarjeta->setVisible(tarjetas);
    if (tarjetas) {
        llenar(TipoTarjeta, itemsTipoTarjeta());
        TipoTarjeta->setListIndex(1);
    }
    MandarProductividad->setVisible(edicion == Insta::kEdicion2);
    const QString itptip = ConfigEmpresa().VALOR(QStringLiteral("ITPTIP"));
    llenar(TipoNomina, itemsTipoNomina(itptip));
    // The stored type is first reconciled with the company's setting; the vacation periods, the
    // state and the shown period below all depend on this corrected type.
    o.tipoNomina = tipoNominaInicial(o.tipoNomina, itptip);
    if (roles) llenar(PeriodoRolVacaciones, LlenaPeriodos(o.tipoNomina));
    PeriodoRolVacaciones->setVisible(roles);
    llenar(Orden, itemsOrden());
    llenar(ImprimirEmpleados, itemsImprimirEmpleados());
    llenar(DiaIgnorarFalta, itemsDiaSemana());
    ErroresSeleccionados->clear();
    ErroresSeleccionados->addItems(textosErrores());
    for (int k : {1, 2}) {
        const ListaAdicional a = CargaAdicionales(k);
        nText* t = SelAdicional[size_t(k - 1)];
        // Without a change the box keeps the caption and state it was built with, and its list
        // stays empty, which opciones reads as no selection.
        if (!a.cambia) continue;
        t->setCaption(a.habilitada ? a.titulo : t->Caption());
        t->setEnabledProperty(a.habilitada);
        llenar(t, a.items);
    }
    const bool premio = edicion == Insta::kEdicionTorvex;
    llenar(PremioEspecialMes, itemsPremioEspecialMes(ConfigEmpresa().IGEANO));
    PremioEspecialMes->setListIndex(1);
    PremioEspecialMes->setVisible(premio);
    // The sanctions box stays hidden until a premium month is chosen; PremioEspecialMes_Modified
    // shows it.
    ConsultarSanciones->setVisible(false);

    if (edicion == Insta::kEdicionZeltamora) {
        o.agregarComentarios = true;
        ArchivoSalida->setDialogFilter(QStringLiteral("Archivo de excel *.xls|*.xls"));
    }
    // This replaces the stored choice of which employees to print each time the window opens.
    o.imprimirEmpleados = edicion == Insta::kEdicionZeltamora ? 2 : 1;

    // The period goes into the options first, so that ponerOpciones shows its dates together with
    // the rest.
    m_estado = preparaEstado(*m_periodos, o.tipoNomina);
    aplicaPeriodo(m_estado.periodo, o);
    ponerOpciones(o);
    // This has to follow ponerOpciones, since it reads the payroll type from the list on screen.
    // It also has the last word on the dates, their enabled state and the modify box.
    BuscarRangos();
    // The file name is formed after BuscarRangos because it uses the name of the period found
    // there.
    ArchivoSalida->setText(FormarNombreArchivo(ArchivoSalida->Text().toString(), m_estado.periodo.nombre));
    nButton2->setEnabled(true);
    nButton4->setEnabled(true);
    nTabStrip1->setTabSelected(1);
}

int REP_PRENOMINA::tipoElegido() const { return valorDe(TipoNomina); }

// Writes an options value to the controls, then sets the enabled states that depend on it. It is
// the counterpart of opciones: a field handled in one and not in the other is lost on the way.
void REP_PRENOMINA::ponerOpciones(const OpcionesPrenomina& o)
{
    elegir(TipoNomina, o.tipoNomina);
    // An invalid date is shown as an empty box, which fechaDe turns back into an invalid date.
    FechaInicial->setText(o.fechaInicial.isValid() ? QVariant(o.fechaInicial) : QVariant(QString()));
    FechaFinal->setText(o.fechaFinal.isValid() ? QVariant(o.fechaFinal) : QVariant(QString()));
    ModificarPeriodo->setValue(o.modificarPeriodo);
    AplicarPeriodoModificado->setValue(o.aplicarPeriodoModificado);
    MandarImpresion->setValue(o.mandarImpresion);
    ImprimirListado->setValue(o.imprimirListado);
    ImprimirTarjeta->setValue(o.imprimirTarjeta);
    elegir(TipoTarjeta, o.tipoTarjeta);
    TipoTarjeta->setEnabledProperty(o.imprimirTarjeta);
    ExportarArchivo->setValue(o.exportarArchivo);
    ExportarAPaylorn->setValue(o.exportarAPaylorn);
    ArchivoSalida->setText(o.archivoSalida);
    ExportarMovimientos->setValue(o.exportarMovimientos);
    UsarTabs->setValue(o.usarTabs);
    ExportarTxt->setValue(o.exportarTxt);
    ArchivoSAP->setValue(o.archivoSAP);
    MandarProductividad->setValue(o.mandarProductividad);
    elegir(PeriodoRolVacaciones, o.periodoRolVacaciones);
    SelEmpresa->setText(o.selEmpresa);
    SelNomina->setText(o.selNomina);
    SelCentroCosto->setText(o.selCentroCosto);
    SelDepartamento->setText(o.selDepartamento);
    SelEmpleado->setText(o.selEmpleado);
    SelClaseLaboral->setText(o.selClaseLaboral);
    SelPuesto->setText(o.selPuesto);
    SelConceptos->setText(o.selConceptos);
    elegir(Orden, o.orden);
    elegir(ImprimirEmpleados, o.imprimirEmpleados);
    RepetirNombre->setValue(o.repetirNombre);
    AgregarFirmas->setValue(o.agregarFirmas);
    NoValidarJornadaIncompleta->setValue(o.noValidarJornadaIncompleta);
    elegir(PremioEspecialMes, o.premioEspecialMes);
    ConsultarSanciones->setValue(o.consultarSanciones);
    AgregarComentarios->setValue(o.agregarComentarios);
    EnviarHorasTrabajadas->setValue(o.enviarHorasTrabajadas);
    // Both limits are checked, so a list with fewer rows than there are warning kinds is not read
    // past its end.
    for (int n = 0; n < kTiposAviso && n < ErroresSeleccionados->count(); ++n)
        ErroresSeleccionados->item(n)->setSelected(o.erroresSeleccionados[size_t(n)]);
    CortePrimeraQuincena->setText(o.cortePrimeraQuincena);
    CorteSegundaQuincena->setText(o.corteSegundaQuincena);
    HabilitarFaltasPorRetardo->setValue(o.habilitarFaltasPorRetardo);
    RetardosPorFalta->setText(o.retardosPorFalta);
    FaltasPorSancion->setText(o.faltasPorSancion);
    ConceptoFaltas->setText(o.conceptoFaltas);
    ConceptoFaltasSeptimo->setText(o.conceptoFaltasSeptimo);
    ContarVariosRetardos->setValue(o.contarVariosRetardos);
    OmitirBajas->setValue(o.omitirBajas);
    IgnorarHorasProduccion->setValue(o.ignorarHorasProduccion);
    IgnorarFaltaEnDia->setValue(o.ignorarFaltaEnDia);
    elegir(DiaIgnorarFalta, o.diaIgnorarFalta);
    IgnorarRetardoMayor->setValue(o.ignorarRetardoMayor);
    HorasExtrasEnBaja->setValue(o.horasExtrasEnBaja);
    {
        // setPlainText emits textChanged; blocking it keeps loaded text from being treated as
        // something the user typed.
        const QSignalBlocker b1(CodigoPorDia), b2(CodigoDespuesEmpleado);
        CodigoPorDia->setPlainText(o.codigoPorDia);
        CodigoDespuesEmpleado->setPlainText(o.codigoDespuesEmpleado);
    }
    // The enabled states that follow the boxes.
    const bool movimientos = o.exportarMovimientos;
    for (nCheck* c : {UsarTabs, ExportarTxt, ArchivoSAP}) c->setEnabled(movimientos);
    habilitaArchivo();
    for (nText* t : {RetardosPorFalta, FaltasPorSancion, ConceptoFaltas, ConceptoFaltasSeptimo})
        t->setEnabledProperty(o.habilitarFaltasPorRetardo);
    // Only types 2 to 5 show the modify box here. When the window loads, BuscarRangos runs next
    // and sets the visibility again from the period's own puedeModificar.
    const bool modificable = o.tipoNomina >= 2 && o.tipoNomina <= 5;
    ModificarPeriodo->setVisible(modificable);
    FechaInicial->setEnabledProperty(o.modificarPeriodo);
    FechaFinal->setEnabledProperty(o.modificarPeriodo);
}

// Takes a snapshot of the window, so later changes on screen do not reach a run that already has
// its options. Nothing is validated here; verificaInicio does that for the run button.
OpcionesPrenomina REP_PRENOMINA::opciones() const
{
    OpcionesPrenomina o;
    o.tipoNomina = valorDe(TipoNomina);
    o.fechaInicial = fechaDe(FechaInicial);
    o.fechaFinal = fechaDe(FechaFinal);
    o.modificarPeriodo = ModificarPeriodo->Value();
    o.aplicarPeriodoModificado = AplicarPeriodoModificado->Value();
    o.mandarImpresion = MandarImpresion->Value();
    o.imprimirListado = ImprimirListado->Value();
    o.imprimirTarjeta = ImprimirTarjeta->Value();
    // The list is filled only in the edition that prints cards; elsewhere type 1 stands in for the
    // 0 that an empty list would give.
    o.tipoTarjeta = TipoTarjeta->ListCount() > 0 ? valorDe(TipoTarjeta) : 1;
    o.exportarArchivo = ExportarArchivo->Value();
    o.exportarAPaylorn = ExportarAPaylorn->Value();
    o.archivoSalida = ArchivoSalida->Text().toString();
    o.exportarMovimientos = ExportarMovimientos->Value();
    o.usarTabs = UsarTabs->Value();
    o.exportarTxt = ExportarTxt->Value();
    o.archivoSAP = ArchivoSAP->Value();
    o.mandarProductividad = MandarProductividad->Value();
    // Without vacation roles the list is empty, and the value is derived from the period shown: an
    // actual of 7 gives 8.
    o.periodoRolVacaciones = PeriodoRolVacaciones->ListCount() > 0 ? valorDe(PeriodoRolVacaciones) : m_estado.periodo.actual + 1;
    o.selEmpresa = textoDe(SelEmpresa);
    o.selNomina = textoDe(SelNomina);
    o.selCentroCosto = textoDe(SelCentroCosto);
    o.selDepartamento = textoDe(SelDepartamento);
    o.selEmpleado = textoDe(SelEmpleado);
    o.selClaseLaboral = textoDe(SelClaseLaboral);
    o.selPuesto = textoDe(SelPuesto);
    // An empty list gives an empty text, not "0", so that no selection is not confused with a
    // chosen value of 0.
    o.selAdicional1 = SelAdicional[0]->ListCount() > 0 ? QString::number(valorDe(SelAdicional[0])) : QString();
    o.selAdicional2 = SelAdicional[1]->ListCount() > 0 ? QString::number(valorDe(SelAdicional[1])) : QString();
    o.selConceptos = textoDe(SelConceptos);
    o.orden = valorDe(Orden);
    o.imprimirEmpleados = valorDe(ImprimirEmpleados);
    o.repetirNombre = RepetirNombre->Value();
    o.agregarFirmas = AgregarFirmas->Value();
    o.noValidarJornadaIncompleta = NoValidarJornadaIncompleta->Value();
    // isVisibleTo asks whether the box would show inside this window, so it does not depend on the
    // window itself being on screen. A hidden box gives month 0, which means no premium.
    o.premioEspecialMes = PremioEspecialMes->isVisibleTo(this) ? valorDe(PremioEspecialMes) : 0;
    // Hidden, the box is not read.
    o.consultarSanciones = ConsultarSanciones->isVisibleTo(this) && ConsultarSanciones->Value();
    o.agregarComentarios = AgregarComentarios->Value();
    o.enviarHorasTrabajadas = EnviarHorasTrabajadas->Value();
    for (int n = 0; n < kTiposAviso && n < ErroresSeleccionados->count(); ++n)
        o.erroresSeleccionados[size_t(n)] = ErroresSeleccionados->item(n)->isSelected();
    o.cortePrimeraQuincena = numeroDe(CortePrimeraQuincena);
    o.corteSegundaQuincena = numeroDe(CorteSegundaQuincena);
    o.habilitarFaltasPorRetardo = HabilitarFaltasPorRetardo->Value();
    o.retardosPorFalta = numeroDe(RetardosPorFalta);
    // Read without numeroDe to keep the decimals: 1.5 absences per sanction stay 1.5 instead of
    // becoming 1.
    o.faltasPorSancion = RutinasAsistencia::dval(FaltasPorSancion->Text().toString());
    o.conceptoFaltas = numeroDe(ConceptoFaltas);
    o.conceptoFaltasSeptimo = numeroDe(ConceptoFaltasSeptimo);
    o.contarVariosRetardos = ContarVariosRetardos->Value();
    o.omitirBajas = OmitirBajas->Value();
    o.ignorarHorasProduccion = IgnorarHorasProduccion->Value();
    o.ignorarFaltaEnDia = IgnorarFaltaEnDia->Value();
    o.diaIgnorarFalta = valorDe(DiaIgnorarFalta);
    o.ignorarRetardoMayor = IgnorarRetardoMayor->Value();
    o.horasExtrasEnBaja = HorasExtrasEnBaja->Value();
    o.codigoPorDia = CodigoPorDia->toPlainText();
    o.codigoDespuesEmpleado = CodigoDespuesEmpleado->toPlainText();
    return o;
}

// The output file serves both exports, so the box closes only when neither of them is ticked.
void REP_PRENOMINA::habilitaArchivo()
{
    ArchivoSalida->setEnabledProperty(ExportarMovimientos->Value() || ExportarArchivo->Value());
}

void REP_PRENOMINA::ExportarArchivo_Click()
{
    habilitaArchivo();
    // The productivity box follows the export box both ways, also in editions where it is hidden;
    // the user can still change it afterwards where it shows.
    MandarProductividad->setValue(ExportarArchivo->Value());
}

void REP_PRENOMINA::ExportarMovimientos_Click()
{
    const bool on = ExportarMovimientos->Value();
    // The format boxes are only disabled, not cleared, so their values come back into view when
    // the export is ticked again.
    for (nCheck* c : {UsarTabs, ExportarTxt, ArchivoSAP}) c->setEnabled(on);
    habilitaArchivo();
}

void REP_PRENOMINA::UsarTabs_Click() { ArchivoSAP->setValue(false); }

// The simplified file has its own format, so choosing it drops tabs and .txt; UsarTabs_Click is
// the other half of the exclusion.
void REP_PRENOMINA::ArchivoSAP_Click()
{
    UsarTabs->setValue(false);
    ExportarTxt->setValue(false);
}

// Keeps listing and card from being printed together. Ticking the card clears the listing and
// picks the card's payroll, and clearing the card does not bring the listing back; a click on the
// listing clears the card in any case.
void REP_PRENOMINA::ImprimirListado_Click(int index)
{
    if (index == 1) {
        if (ImprimirTarjeta->Value()) {
            ImprimirListado->setValue(false);
            TipoTarjeta_Click();
        }
    } else {
        ImprimirTarjeta->setValue(false);
    }
    // Read after the branches above, since they may just have cleared the card box.
    TipoTarjeta->setEnabledProperty(ImprimirTarjeta->Value());
}

// Each card type goes with one payroll: item 1 selects 2120, item 2 selects 2110 and item 3
// selects 2140. It overwrites whatever the payroll selection held.
void REP_PRENOMINA::TipoTarjeta_Click()
{
    static const char* const kNominas[] = {"2120", "2110", "2140"};
    const int item = valorDe(TipoTarjeta);
    // The range test protects the array: the value is 0 when the list is empty, which would index
    // before its start.
    if (item >= 1 && item <= 3) SelNomina->setText(QString::fromLatin1(kNominas[item - 1]));
}

void REP_PRENOMINA::HabilitarFaltasPorRetardo_Click()
{
    for (nText* t : {RetardosPorFalta, FaltasPorSancion, ConceptoFaltas, ConceptoFaltasSeptimo})
        t->setEnabledProperty(HabilitarFaltasPorRetardo->Value());
}

// This option is handed over for saving at the click itself, without waiting for a run.
void REP_PRENOMINA::AgregarComentarios_Click() { guardarComentarios(AgregarComentarios->Value()); }

void REP_PRENOMINA::ModificarPeriodo_Click()
{
    if (ModificarPeriodo->Value()) {
        // The question appears only when the catalogue already holds a calculation end date for
        // this period. Answering no takes the tick back and leaves the dates closed.
        if (m_finPre.isValid() &&
            kv::MsgBox(QStringLiteral("¿Desea modificar la fecha de cálculo del período?"), kv::vbQuestion | kv::vbYesNo) == kv::vbNo) {
            ModificarPeriodo->setValue(false);
            return;
        }
        FechaInicial->setEnabledProperty(true);
        FechaFinal->setEnabledProperty(true);
    } else {
        FechaInicial->setEnabledProperty(false);
        FechaFinal->setEnabledProperty(false);
    }
}

// Saves a typed date to the period catalogue and shows the period again. The date being validated
// arrives as nueva and the other one is read from its box, so the pair is complete whichever was
// edited.
void REP_PRENOMINA::FechaValidada(bool inicio, const QDate& nueva)
{
    const int tipo = tipoElegido();
    const QDate ini = inicio ? nueva : fechaDe(FechaInicial);
    const QDate fin = inicio ? fechaDe(FechaFinal) : nueva;
    // The user's period number exists only for types 1 to kTiposNomina; outside that range 0 is
    // used instead of asking for it.
    const int numero = tipo >= 1 && tipo <= tUsuarios::kTiposNomina ? Usuario().NOMINA_IPNO(tipo) : 0;
    // No order between the two dates here: the run button checks it.
    if (!m_periodos->ActualizaPeriodoCAlculo(tipo, numero, ini, fin)) return;
    // BuscarRangos closes both date boxes. Putting their state back lets the user go on from the
    // start date to the end date without ticking the modify box again.
    const bool habilitadas = FechaInicial->Enabled();
    BuscarRangos();
    FechaInicial->setEnabledProperty(habilitadas);
    FechaFinal->setEnabledProperty(habilitadas);
}

void REP_PRENOMINA::FechaFinal_LostFocus()
{
    FechaInicial->setEnabledProperty(false);
    FechaFinal->setEnabledProperty(false);
}

// The period has to be looked up first, because the file name is formed from the name it leaves in
// m_estado.
void REP_PRENOMINA::TipoNomina_Click()
{
    BuscarRangos();
    ArchivoSalida->setText(FormarNombreArchivo(ArchivoSalida->Text().toString(), m_estado.periodo.nombre));
}

// Looks up the user's current period of the chosen type, keeps its catalogue and calculation
// ranges in members, and shows it. ModificarPeriodo_Click relies on m_finPre being current, so a
// change of type or dates has to pass through here.
void REP_PRENOMINA::BuscarRangos()
{
    const int tipo = tipoElegido();
    const int numero = tipo >= 1 && tipo <= tUsuarios::kTiposNomina ? Usuario().NOMINA_IPNO(tipo) : 0;
    // Cleared before the search, so a type without a period does not keep the ranges of the one
    // shown before.
    m_iniCatalogo = m_finCatalogo = m_iniPre = m_finPre = QDate();
    if (tipo >= 1 && m_periodos->Buscar(tipo, numero)) {
        m_iniCatalogo = m_periodos->IPFECI();
        m_finCatalogo = m_periodos->IPFECF();
        // The calculation dates may hold the database's zero date; turning it into an invalid date
        // makes isValid enough for the later tests.
        const auto puesta = [](const QDate& d) { return d.isValid() && !Sql::isZeroDate(d) ? d : QDate(); };
        m_iniPre = puesta(m_periodos->IPFECIPRE());
        m_finPre = puesta(m_periodos->IPFECFPRE());
    }
    mostrarPeriodo(periodoDeCalculo(*m_periodos, tipo));
}

// Shows a period and puts the window back in its closed state: modify box unticked, both dates
// disabled. Callers that want the dates open must enable them again afterwards.
void REP_PRENOMINA::mostrarPeriodo(const PeriodoPrenomina& p)
{
    // When no period was found, the last one stays in m_estado and on screen, while notes and
    // visibility below still follow the new search.
    if (p.encontrado) {
        m_estado.periodo = p;
        nlblSemana->setCaption(p.nombre);
        FechaInicial->setText(p.inicio);
        FechaFinal->setText(p.fin);
    }
    const QString notas = notasRangos(m_iniCatalogo, m_finCatalogo, m_iniPre, m_finPre);
    lblInicio->setCaption(notas);
    Frame4->setVisible(!notas.isEmpty());
    ModificarPeriodo->setValue(false);
    ModificarPeriodo->setVisible(p.puedeModificar);
    FechaInicial->setEnabledProperty(false);
    FechaFinal->setEnabledProperty(false);
}

void REP_PRENOMINA::GuardarCodigo(int tab)
{
    QPlainTextEdit* texto = tab == 4 ? CodigoPorDia : CodigoDespuesEmpleado;
    // Tabs become three spaces in the saved text only; the editor keeps what was typed.
    const QString t = texto->toPlainText().replace(QLatin1Char('\t'), QStringLiteral("   "));
    const bool ok = tab == 4 ? guardarCodigoPorDia(t) : guardarCodigoDespuesEmpleado(t);
    // The button goes off only after a successful save, so a failed one can be tried again without
    // editing the text.
    if (ok) (tab == 4 ? nButton2 : nButton4)->setEnabled(false);
}

void REP_PRENOMINA::PremioEspecialMes_Modified()
{
    if (valorDe(PremioEspecialMes) > 0) {
        // These are the concepts PremioMensual adds when it grants the premium, so the run is
        // narrowed to them. Going back to no month leaves this selection in place for the user to
        // change.
        SelConceptos->setText(QStringLiteral("17,18,53"));
        ConsultarSanciones->setVisible(true);
        ConsultarSanciones->setValue(true);
    } else {
        ConsultarSanciones->setVisible(false);
        // Cleared as well as hidden, so that the tick does not come back unseen with the next
        // month.
        ConsultarSanciones->setValue(false);
    }
}

void REP_PRENOMINA::nNavigation1_Click(int button)
{
    // Shared by the two functions below: the check fills it from the window and the run then uses
    // that same snapshot, so what was verified is what runs.
    OpcionesPrenomina o;
    ui::botonListado(
        this, nNavigation1, button, [&] { corre(o); },
        [&] {
            o = opciones();
            return verificaInicio(o);
        });
}

// Gathers the outputs the options ask for, runs the pre-payroll once over all of them, and stores
// the dates used as the period's calculation dates. The options come already verified.
void REP_PRENOMINA::corre(const OpcionesPrenomina& o)
{
    SalidasPrenomina salidas(kv::printer());
    // The listing prints the group totals through the selection control's totals engine.
    auto listado = std::make_unique<ListadoPrenomina>(o, m_estado.periodo.nombre, kv::printer(), ctlSeleccion1);
    // After the grand total, the warnings of the kinds chosen on the errors tab.
    listado->listaErrores = [o](sPrinter& p, const AvisosPrenomina& avisos) {
        // The outer function holds its own copy of the options, and the inner one refers to that
        // copy, so the filter does not depend on the caller's o.
        ImprimeListaErrores(p, avisos, [&o](int tipo) { return o.avisoSeleccionado(tipo); });
    };
    // Ownership passes to salidas here, so listado must not be used after this line.
    if (listado->activo()) salidas.agrega(std::move(listado));
    if (o.exportarArchivo || o.exportarMovimientos) {
        auto archivos = std::make_unique<ArchivosPrenomina>(o, m_estado.periodo.actual);
        // A file that cannot be made is said before anything runs.
        if (!archivos->abrir()) return;
        salidas.agrega(std::move(archivos));
    }
    if (o.imprimirTarjeta) salidas.agrega(std::make_unique<TarjetasPrenomina>(kv::printer(), o));
    // When correr is set it takes the place of the whole run and receives only the options; the
    // outputs gathered above are not handed to it.
    if (correr) {
        correr(o);
    } else {
        CorridaPrenomina corrida(o);
        corrida.Reporte(salidas);
    }
    // The dates are read from the boxes again, not from o. When they are stored, the period is
    // looked up once more so that the notes and ranges on screen match the catalogue.
    if (guardaPeriodoCalculo(*m_periodos, o.tipoNomina, fechaDe(FechaInicial), fechaDe(FechaFinal))) {
        BuscarRangos();
        FechaInicial->setEnabledProperty(false);
        FechaFinal->setEnabledProperty(false);
        ModificarPeriodo->setValue(false);
    }
}

void REP_PRENOMINA::closeEvent(QCloseEvent* e)
{
    // The navigation bar is passed along with the event, so closing is decided by the shared
    // listing code and not by this window.
    ui::cierraListado(this, nNavigation1, e);
}
