/*
 * Builds and runs the window that maintains the catalogue of work shifts. The constructor creates
 * the controls from the tables below and hands the table name to the bar, whose signals then drive
 * loading, saving, deleting and printing. Loading turns a Turnos::Turno into fields, checks and
 * seven weekday rows, and saving rebuilds the same structure from them. A weekday row is edited in
 * a strip of boxes floating over the grid, and focus changes decide whether the row is kept or
 * dropped. Modified marks on fields, checks and cells, plus a few values remembered at load time,
 * decide what an update writes.
 */
#include "engine/VA_CATTUR.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/DiasSemana.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tBitacora.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/Turnos.h"
#include "engine/UT_COPIARTURNO.h"
#include "engine/cHorario.h"

#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <cmath>

namespace {

using V = VA_CATTUR;

// Database column names, not screen text: nBarra1_Grabar takes entry r - 1 for grid row r. The
// order must therefore stay Monday to Sunday, like the grid rows.
const QStringList kDiasTurno{QStringLiteral("Lunes"),   QStringLiteral("Martes"), QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                        QStringLiteral("Viernes"), QStringLiteral("Sabado"), QStringLiteral("Domingo")};

// Pay-rule list: text and stored code.
const QList<QPair<QString, QString>> kOpcDias{
    {QStringLiteral("Respetar la configuración global ( menú Variables >> Parámetros del sistema, prenómina)    "), QString()},
    {QStringLiteral("Pagar el día completo "), QStringLiteral("P")},
    {QStringLiteral("Pagar el día completo sólo si registró su entrada "), QStringLiteral("S")},
    {QStringLiteral("Pagar el día proporcional (debe de haber al menos una entrada y una salida que sean pares, de lo contrario es "
                    "falta)        "),
     QStringLiteral("E")},
    {QStringLiteral("No pagar el día y enviar una falta "), QStringLiteral("N")},
};

// The weekday grid: headers, widths in pixels, alignments.
const QStringList kColumnas{QStringLiteral("Día Semana"),    QStringLiteral("Entrada"),        QStringLiteral("Salida"),
                            QStringLiteral("Salida comida"), QStringLiteral("Regreso Comida"), QStringLiteral("Hras."),
                            QStringLiteral("Hras a pagar")};
// The row editors take the same widths as the grid columns, so a change here moves both and keeps
// the boxes over their cells.
constexpr int kAnchos[7] = {89, 100, 100, 100, 100, 40, 80};
constexpr int kAlineados[7] = {0, 1, 1, 1, 1, 2, 2};

// Where each control goes: the window, one of the three pages or a frame inside them.
enum Lugar { Marco, General, Domingo, Horario, Retardos, Otros, Especiales };

// numero is the key under which the check is stored in m_checks; lugar indexes the array of
// parents in the constructor.
struct DescOpcion {
    int numero;
    Lugar lugar;
    ui::Casilla d;
};
// indice is the slot in m_text1. A value of -1 marks a field kept in a member of its own, and the
// constructor then tells the two such fields apart by their place.
struct DescCampo {
    int indice;
    Lugar lugar;
    ui::Texto d;
};
// Most notes are plain text. The constructor looks three of them up by the name inside d, so those
// names must match the ones it compares with.
struct DescNota {
    Lugar lugar;
    ui::Etiqueta d;
};

// A new option needs an entry here before check() can find it. If it has to enable other controls,
// it also needs a case in click().
const QList<DescOpcion> kOpciones{
    {V::chkTurnoAbierto, General, {"nCheck15", "Turno abierto ( Sin verificar si la checada es entrada o salida, solo se van "
                                               "registrando las checadas en el orden en el que se generan )", 120, 60, 9500, 450}},
    {V::chkTodasLasChecadas, General, {"nCheck1_0", "- Todas las checadas", 480, 540, 2500}},
    {V::chkSoloComida, General, {"nCheck1_1", "- Sólo horario de comida", 3100, 540, 3000}},
    {V::chkDomingoALunes, Domingo, {"nCheck4", "Entrada del Domingo pasarla para el Lunes", 60, 30, 3700}},
    {V::chkDomingoDesdeHora, Domingo, {"nCheck5", "Sólo a partir de esta hora", 60, 300, 2500}},
    {V::chkEntradasDiaSiguiente, Domingo, {"nCheck18", "Todas las entradas al día siguiente", 4300, 30, 3500}},
    {V::chkHorario24, Domingo, {"nCheck19", "Horario de 24 horas", 4300, 300, 3500}},
    {V::chkConTolerancia, Retardos, {"nCheck13", "Habilitar tolerancia en las Entradas para no generar retardo", 120, 60, 6000}},
    {V::chkSegundaTolerancia, Retardos, {"nCheck12", "Habilitar segunda tolerancia para no generar retardo", 120, 1020, 6000}},
    {V::chkSinRetardoComida, Retardos, {"nCheck3", "No generar retardo en la entrada de comida", 120, 2450, 6000}},
    {V::chkRetardoAntesComida, Retardos,
     {"nCheck7", "Generar retardo cuando se checa antes de la hora de salida a comer", 120, 2800, 6500}},
    {V::chkRetardoAntesSalida, Retardos,
     {"nCheck11", "Generar retardo cuando se checa antes de la hora de salida del día", 120, 3150, 6500}},
    {V::chkRetardoMayor, Retardos, {"nCheck14", "Generar retardo mayor a partir de ", 120, 3500, 3300}},
    {V::chkSinRetardos, Retardos, {"nCheck16", "Este turno no genera retardos", 120, 3900, 6000}},
    {V::chkUltimaChecadaSalida, Otros,
     {"nCheck6", "Tomar siempre la última checada del día como Salida del día", 120, 450, 6500}},
    {V::chkIgnoraComida, Otros,
     {"nCheck8", "Ignorar tiempo de comida p/condición Días completos y Retardos si no hay checadas", 120, 1250, 8000}},
    {V::chkIncompletoInvalidas, Otros,
     {"nCheck9", "Considerar que el día se trabajo incompleto si hay checadas inválidas", 120, 1550, 8000}},
    {V::chkSinRecuperacion, Otros,
     {"nCheck10", "No tomar en cuenta la recuperación de retardos si se registró la salida a comer anticipadamente", 120, 2350,
      9000}},
    {V::chkExtrasReales, Otros,
     {"nCheck17", "Las horas extras se calculan ( horas trabajadas reales - horas del turno)", 120, 4450, 8000}},
};

// The last string, where given, is the column name of the shift table. The Sunday hour and the two
// second-tolerance fields have none, so nBarra1_Leer fills them by hand.
const QList<DescCampo> kCampos{
    {V::txtNumero, Marco, {"nText1_1", nText::GetId, "Número :", 1000, 120, 420, 1800, 3, "Clave"}},
    {V::txtNombre, Marco, {"nText1_0", nText::Alfabetico, "Nombre :", 1000, 2100, 420, 4800, 50, "Nombre"}},
    {-1, Marco, {"nTipoTurno", nText::ComboList, "Tipo de turno", 1200, 7000, 420, 2700, 0, "TipoTurno"}},
    {-1, Domingo, {"nDomingo", nText::hora, "", 0, 2600, 285, 800}},
    {V::txtMinComida, General, {"nText1_5", nText::numeros, "Tiempo para comer", 1600, 120, 5000, 2300, 3, "MinComida"}},
    {V::txtTurnoCambia, General, {"nText1_6", nText::Catalogos, "Turno opcional:", 1300, 6950, 5000, 2600, 3, "TurnoCambia"}},
    {V::txtTolerancia, Retardos,
     {"nText1_2", nText::numeros, "Tolerancia para la entrada a trabajar", 3300, 480, 360, 3900, 2, "Tolerancia"}},
    {V::txtToleranciaComida, Retardos,
     {"nText1_3", nText::numeros, "Tolerancia para la entrada de comida", 3300, 480, 680, 3900, 2, "ToleranciaComida"}},
    {V::txtSegundaTolerancia, Retardos, {"nText1_8", nText::numeros, "Segunda tolerancia para la entrada", 3300, 480, 1780, 3900, 2}},
    {V::txtVecesSegunda, Retardos, {"nText1_9", nText::numeros, "No. de veces en un mismo período", 3300, 4600, 1780, 3900, 2}},
    {V::txtRetardoTolerancia, Retardos, {"nText1_7", nText::numeros, "Tolerancia", 1000, 6800, 2780, 1600, 2, "RetardoTolerancia"}},
    {V::txtRetardoTolerancia2, Retardos,
     {"nText1_11", nText::numeros, "Tolerancia", 1000, 6800, 3130, 1600, 2, "RetardoTolerancia2"}},
    {V::txtRetardoMayor, Retardos, {"nText1_10", nText::numeros, "", 0, 3500, 3480, 700, 3, "RetardoMayor"}},
    {V::txtTopeExtras, Otros,
     {"nText1_4", nText::numeros, "Este turno tiene un tope de tiempo extra de", 3600, 120, 60, 4700, 3.2, "TopeExtras"}},
    {V::txtOpcDias, Especiales, {"nText1_28", nText::ComboList, "", 0, 120, 700, 9200, 0, "OPCDIAS"}},
};

// The entries named slblAlta, nlblTotal and nLabel4 end up in m_alta, m_total and m_totalPago,
// which the rest of the window uses without a null check.
const QList<DescNota> kNotas{
    {Marco, {"slblAlta", "ALTA: Registro nuevo", 7000, 60, 3000}}, // on the caption row, over the type field
    {Horario, {"", "Las horas son en formato de 24 hrs.", 1400, 60, 3500}},
    {General, {"", "Cambiar a este turno si excede el tiempo de salida a comer más tolerancia", 2600, 4980, 4300, 450}},
    {General, {"", "Total", 1800, 5540, 600}},
    {General, {"nlblTotal", "", 2500, 5540, 900}},
    {General, {"nLabel4", "", 3500, 5540, 900}},
    {General, {"", "Use estos datos sólo si el tiempo para comer es menor al horario de comida del turno", 4500, 5500, 5000, 450}},
    {Retardos, {"", "Se permite llegar con retardo sólo si no se excede la segunda tolerancia y sólo por un número de veces "
                    "dentro de un mismo período ( no aplica para la entrada de comida )", 480, 1300, 9000, 450}},
    {Retardos, {"", "Esta condición sólo aplica en el cálculo de prenómina ", 480, 2100, 6000}},
    {Retardos, {"", "El concepto se especifica en el menú variables >> Parámetros del sistema, pestaña conceptos.", 4300, 3500,
                5300}},
    {Otros, {"", "Hrs.", 4900, 80, 500}},
    {Otros, {"", "( Deje vacío si no hay tope )", 5500, 80, 3000}},
    {Otros, {"", "Si en el día ya existe la checada de salida y se registra otra checada de salida, esta reemplazará la checada "
                 "de salida que existía anteriormente.", 480, 720, 9000, 450}},
    {Otros, {"", "Si dentro del día de trabajo hay checadas inválidas o irregulares, se considera día trabajado incompleto, esto "
                 "solo se utiliza como una condición en el cálculo de REGLAS de la generación de prenómina", 480, 1820, 9000, 450}},
    {Otros, {"", "Cuando se trabajó tiempo extra después de la hora de salida para recuperar retardos, este no será tomado en "
                 "cuenta si registró su salida a comer anticipadamente", 480, 2620, 9000, 450}},
    {Especiales, {"", "En los días que falten checadas para este turno el sistema debe de:", 120, 420, 6000}},
};

QString dosDecimales(double v)
{
    return v == 0 ? QString() : QString::number(v, 'f', 2);
}

double celdaNumero(const QVariant& v)
{
    return v.toString().trimmed().toDouble();
}

} // namespace

// Gives nullptr outside 0 to 28. Inside that range a field exists just for the indexes that
// kCampos lists.
nText* VA_CATTUR::campo(int index) const
{
    return index >= 0 && index < 29 ? m_text1[index] : nullptr;
}

// An unknown number gives nullptr, the default value of the map's pointer type.
nCheck* VA_CATTUR::check(int number) const
{
    return m_checks.value(number);
}

// The order matters: frames come before the controls placed in them, the controls before the grid
// editors, and the bar's signals are connected before InitData so that a record loaded there
// reaches nBarra1_Leer.
VA_CATTUR::VA_CATTUR(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VA_CATTUR"));
    setWindowTitle(QStringLiteral("Catálogo de turnos"));
    resize(ui::px(10200), ui::px(9000));
    ui::Constructor b(this);

    m_barra = new nBarra(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    m_barra->move(ui::px(120), ui::px(60));
    // Indexed by Lugar, so its size must equal the number of enumerators. The three pages have to
    // be filled before the frames that sit inside them.
    QWidget* lugar[7] = {};
    lugar[Marco] = b.marco(this, {"", "Catálogo de turnos :", 120, 780, 9900, 1100, frCaptionLine});
    m_tabs = b.pestanas(this, QStringLiteral("nTabStrip1"), 120, 1950, 9900, 6900,
                        {QStringLiteral("General"), QStringLiteral("Retardos/Tolerancias"), QStringLiteral("Otros")});
    lugar[General] = b.pagina(m_tabs, 1, QStringLiteral("Frame1"));
    lugar[Retardos] = b.pagina(m_tabs, 2, QStringLiteral("Frame2"));
    lugar[Otros] = b.pagina(m_tabs, 3, QStringLiteral("Frame3"));
    lugar[Domingo] = b.marco(lugar[General], {"", "", 120, 840, 9500, 600});
    lugar[Horario] = b.marco(lugar[General], {"", "Horario :", 120, 1500, 9500, 3400, frCaptionLine});
    lugar[Especiales] = b.marco(
        lugar[Otros],
        {"", "Configuración especiales para el cálculo de prenómina cuando hay días con checadas faltantes.", 120, 3200, 9500, 1100,
         frCaptionLine});

    // The control pointer is captured by value in the slot, and click() finds the option number
    // again from that pointer.
    for (const DescOpcion& o : kOpciones) {
        nCheck* c = b.casilla(lugar[o.lugar], o.d);
        m_checks.insert(o.numero, c);
        connect(c, &nCheck::Click, this, [this, c] { click(c); });
    }
    // These four depend on another choice: the first two on chkTurnoAbierto, the third on Sunday
    // having an entry hour, the last on chkDomingoALunes. They start disabled until loading or a
    // click enables them.
    for (int n : {chkTodasLasChecadas, chkSoloComida, chkDomingoALunes, chkDomingoDesdeHora}) check(n)->setEnabled(false);
    // Entries with indice -1 are routed by place: the one in Marco becomes m_tipo and the other
    // m_domingo. A third such entry would overwrite one of these pointers.
    for (const DescCampo& c : kCampos) {
        nText* t = b.texto(lugar[c.lugar], c.d);
        if (c.indice >= 0) m_text1[c.indice] = t;
        else if (c.lugar == Marco) m_tipo = t;
        else m_domingo = t;
    }
    // A second name for the same control, so m_opcDias and m_text1[txtOpcDias] share their text
    // and modified state.
    m_opcDias = m_text1[txtOpcDias];
    for (const DescNota& n : kNotas) {
        nLabel* l = b.etiqueta(lugar[n.lugar], n.d);
        if (n.d.nombre == QLatin1String("slblAlta")) m_alta = l;
        else if (n.d.nombre == QLatin1String("nlblTotal")) m_total = l;
        else if (n.d.nombre == QLatin1String("nLabel4")) m_totalPago = l;
    }
    m_alta->hide();
    m_text1[txtNumero]->setCatalogo(QStringLiteral("Turnos"));
    m_text1[txtNumero]->setEditCatalogoNuevos(true);
    m_text1[txtTurnoCambia]->setCatalogo(QStringLiteral("Turnos"));
    m_text1[txtRetardoTolerancia2]->setEnabled(false);
    m_domingo->setEnabled(false);
    // The codes 1, 2 and 3 match the list positions, which start at 1. nBarra1_Grabar relies on
    // this, since it stores the position as the shift type.
    m_tipo->AddItem(QStringLiteral("Matutino"), QVariant(), 1);
    m_tipo->AddItem(QStringLiteral("Vespertino"), QVariant(), 2);
    m_tipo->AddItem(QStringLiteral("Nocturno"), QVariant(), 3);
    m_tipo->setListIndex(1);
    // The position is what nBarra1_Leer corrects and the code is what gets saved; the first rule
    // has an empty code, so position 1 stands for "follow the global setting".
    for (const auto& [texto, codigo] : kOpcDias) m_opcDias->AddItem(texto, QVariant(), codigo);
    m_opcDias->setListIndex(1);

    m_copiar = b.boton(lugar[Horario], {"nCopiar", "Copiar horario", 7600, 30, 1700});
    connect(m_copiar, &nButton::Click, this, &VA_CATTUR::nCopiar_Click);
    m_calcular = b.boton(lugar[General], {"nButton5", "Calcular hras.", 120, 5500, 1500});
    connect(m_calcular, &nButton::Click, this, &VA_CATTUR::nButton5_Click);

    // Created with no size because it is measured in pixels, unlike the other controls, and gets
    // its geometry once columns and rows are set.
    m_grid = b.rejilla(lugar[Horario], QStringLiteral("grdDetalle"), 0, 0, 0, 0);
    m_grid->setCols(7);
    for (int c = 0; c < 7; ++c) {
        m_grid->setColHeader(c + 1, kColumnas[c]);
        m_grid->setColWidth(c + 1, kAnchos[c]);
        m_grid->setColAlign(c + 1, kAlineados[c]);
    }
    m_grid->setColEdit(1, false);
    m_grid->setRowHeight(18);
    // Sorting, inserting and deleting are off because row r stands for weekday r throughout the
    // window: row 1 is dias[0] and row 7, the Sunday, is dias[6].
    m_grid->setAllowSort(false);
    m_grid->setAllowInsert(false);
    m_grid->setAllowDelete(false);
    m_grid->setScrollBars(NoScrollBars);
    m_grid->setRows(7);
    // the grid is sized in pixels: its columns and rows are
    m_grid->setGeometry(ui::px(120), ui::px(420), 601 + 6, 18 * 8 + 8);
    for (int r = 1; r <= 7; ++r) m_grid->setTextMatrix(r, 1, kv::diaSemana(r));
    crearEditores();

    // opening: type list, tabs, edition fields
    m_tabs->FormLoad();
    // Hiding a field does not take it out of the record: nBarra1_Grabar reads both of these fields
    // in every edition.
    m_text1[txtVecesSegunda]->setVisible(Insta::swEmpresa == Insta::kEdicion99);
    m_text1[txtTopeExtras]->setVisible(Insta::swEmpresa == Insta::kEdicion123);
    b.terminar();

    connect(m_barra, &nBarra::Leer, this, &VA_CATTUR::nBarra1_Leer);
    connect(m_barra, &nBarra::Grabar, this, &VA_CATTUR::nBarra1_Grabar);
    connect(m_barra, &nBarra::Baja, this, &VA_CATTUR::nBarra1_Baja);
    connect(m_barra, &nBarra::Imprimir, this, &VA_CATTUR::nBarra1_Imprimir);
    // This field has no column name, so its changes are passed on to the bar by hand.
    connect(m_domingo, qOverload<>(&nText::Modificado), this, [this] { m_barra->setModificado(true); });
    m_barra->setAdoTabla(QStringLiteral("Turnos"));
    m_barra->InitData();
}

// The row editors of the weekday grid: 1..7 over the columns, 0 and 8 mark leaving the row
// backward and forward. They float over the edited row, so they are placed in the grid's pixels.
void VA_CATTUR::crearEditores()
{
    // The strip is a child of the window, not of the grid. The object name is the link between
    // them: the grid is given the same text in setFrame below.
    m_captura = new nFrame(this);
    m_captura->setObjectName(QStringLiteral("fraCaptura"));
    m_captura->setGeometry(0, 0, 601 + 4, 18);
    m_captura->hide();
    // Boxes 1 to 7 share their number with the grid column they edit, which lets the code below
    // use one index for both.
    for (int i = 0; i <= 8; ++i) {
        m_ed[i] = new nText(m_captura);
        m_ed[i]->setObjectName(QStringLiteral("ntext2_%1").arg(i));
        m_ed[i]->setBorderStyle(nText::BorderNone);
    }
    // Starts at 1 because box 0 takes the first pixel. Each box then begins where the previous one
    // ends: box 1 at 1, box 2 at 1 + 89 = 90, box 3 at 190.
    int x = 1;
    for (int i = 1; i <= 7; ++i) {
        if (i >= 2 && i <= 5) {
            m_ed[i]->setEdit(nText::hora);
            m_ed[i]->setAlignment(nText::vbCenter);
        } else if (i >= 6) {
            m_ed[i]->setEdit(nText::numeros);
            m_ed[i]->setMaxLength(i == 6 ? 2.2 : 2.4);
            m_ed[i]->setAlignment(nText::vbCenter);
        }
        m_ed[i]->setGeometry(x, 0, kAnchos[i - 1], 18);
        x += kAnchos[i - 1];
        connect(m_ed[i], &nText::Validar, this, [this, i](QVariant& v, bool& c) { nText2_Validar(i, v, c); });
    }
    // The weekday name is shown but cannot take the focus, so editing starts in box 2.
    m_ed[1]->setEnabled(false);
    // Boxes 0 and 8 are one pixel wide and hold no data. They exist to receive the focus when the
    // user tabs out of either end of the row, which the focusChanged handler below turns into
    // cancel or accept.
    m_ed[0]->setGeometry(0, 0, 1, 18);
    m_ed[8]->setGeometry(x, 0, 1, 18);
    m_grid->setFrame(QStringLiteral("fraCaptura"));
    m_grid->setFrameMoveable(true);
    // Fills the boxes from the row about to be edited. The four hours pass through
    // Turnos::horasEditables first, so what a box shows may differ from the stored text.
    connect(m_grid, &nGrid::RowRequestEdit, this, [this](long& row, long&, bool&) {
        QStringList guardadas;
        for (int n = 2; n <= 5; ++n) guardadas << m_grid->TextMatrix(row, n).toString();
        const QStringList horas = Turnos::horasEditables(guardadas);
        for (int n = 1; n <= 7; ++n) {
            m_ed[n]->setText(n >= 2 && n <= 5 ? QVariant(horas[n - 2]) : m_grid->TextMatrix(row, n));
            m_ed[n]->setModificado(false);
            // Read back from the box rather than from the grid, so that a conversion made while
            // showing the value does not look like a change when terminarRenglon compares.
            m_dado[n] = m_ed[n]->Text();
        }
    });
    // Accepts rows 1 to 7 and refuses the others. The calculate button is off during an edit
    // because it works from the grid cells, which do not hold the typed hours yet; both ways of
    // ending the edit turn it on again.
    connect(m_grid, &nGrid::RowEditBegin, this, [this](long& row, bool& cancel) {
        if (row >= 1 && row <= 7) {
            m_calcular->setEnabled(false);
            m_ed[2]->setFocus(Qt::OtherFocusReason);
        } else {
            cancel = true;
            m_grid->EnsureRowVisible(1);
        }
    });
    connect(m_grid, &nGrid::KeyDown, this, [this](int& code, int&) { grdDetalle_KeyDown(code); });
    connect(m_grid, &nGrid::Delete, this, [this](long& row, bool& cancel) { grdDetalle_Delete(row, cancel); });
    // The signal covers the whole application, so old and now can be null or belong to another
    // window. The handler first maps both to a box number and acts on where the focus went.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto editorDe = [this](QWidget* w) {
            // A box also counts as focused when the focus is in a widget inside it. The result is
            // 0 to 8, or -1 for anything outside the strip.
            for (int i = 0; i <= 8; ++i)
                if (w && (w == m_ed[i] || m_ed[i]->isAncestorOf(w))) return i;
            return -1;
        };
        // Box 8 accepts the row and box 0 cancels it; moving among boxes 1 to 7 does nothing.
        // Leaving for another control of this window accepts the row, while leaving for the grid,
        // another window or no widget at all cancels it.
        const int a = editorDe(old), b = editorDe(now);
        if (b == 8) terminarRenglon();
        else if (b == 0) cancelarRenglon();
        else if (a >= 0 && b < 0 && m_grid->isRowEdit() && now && isAncestorOf(now) && now != m_grid && !m_grid->isAncestorOf(now)) {
            // Another control of the window (the bar's save among them) ends the row keeping what
            // was typed, once the box left has taken its value.
            const QPointer<QWidget> destino(now);
            // Queued so that it runs after the current focus change has finished. terminarRenglon
            // moves the focus to the grid, so the control the user chose gets it back afterwards;
            // the QPointer covers the case of that control being destroyed meanwhile.
            QMetaObject::invokeMethod(
                this,
                [this, destino] {
                    // The edit may have ended by another path between queuing and running this
                    // call.
                    if (!m_grid->isRowEdit()) return;
                    terminarRenglon();
                    if (destino) destino->setFocus();
                },
                Qt::QueuedConnection);
        } else if (a >= 0 && b < 0 && m_grid->isRowEdit()) {
            cancelarRenglon();
        }
    });
}

// ---------------------------------------------------------------------------------------------
// reading

void VA_CATTUR::nBarra1_Leer(nRecordset&, int& esUpdate)
{
    // The empty code the bar loaded is the first rule's ("Respetar la configuración global"): the
    // list shows it rather than nothing.
    if (m_opcDias->ListIndex() == 0) m_opcDias->setListIndex(1);
    // These values belong to one record. Left over from the previous shift, they would raise the
    // entry-hour question for an untouched record or save another shift's Sunday hour.
    m_entradaCambiada = false;
    m_rangoGuardado.clear();
    m_domingoDado = QVariant();
    // The value 2 means an existing record; anything else is treated as a new one, here and in
    // nBarra1_Grabar.
    const bool nuevo = esUpdate != 2;
    m_alta->setVisible(nuevo);
    // Copying writes into the current shift by its number, so it is offered just for a shift that
    // already exists.
    m_copiar->setEnabled(!nuevo);
    // Painting is suspended while the rows are filled. Every return below has to switch it on
    // again or the grid would stay frozen.
    m_grid->setReDraw(false);
    m_grid->setRow(1);
    // A new shift has nothing to read, so the hours and the controls without a bound column are
    // reset here and the method ends.
    if (nuevo) {
        for (int r = 1; r <= 7; ++r) {
            for (int c = 2; c <= 5; ++c) m_grid->setTextMatrix(r, c, QString());
            m_grid->setTextMatrix(r, 6, 0);
        }
        m_total->setCaption(QString());
        for (int n : {chkDomingoALunes, chkDomingoDesdeHora}) {
            check(n)->setValue(false);
            check(n)->setEnabled(false);
        }
        m_domingo->setText(QString());
        m_text1[txtSegundaTolerancia]->setText(QString());
        m_text1[txtVecesSegunda]->setText(QString());
        check(chkEntradasDiaSiguiente)->setValue(false);
        m_grid->setReDraw(true);
        return;
    }

    Turnos::Turno t;
    bool corregido = false;
    const int clave = m_barra->Registro();
    if (!Turnos::leer(clave, &t, true, &corregido)) {
        m_grid->setReDraw(true);
        return;
    }
    // 1. open shift
    check(chkTodasLasChecadas)->setValue(t.chkComida == QStringLiteral("S"));
    check(chkSoloComida)->setValue(t.chkComida == QStringLiteral("C"));
    // The code is "S" for all punches, "C" for the meal period and "N" or empty for a shift that
    // is not open. With "C", the shift is open, chkSoloComida is ticked and chkTodasLasChecadas is
    // not.
    const bool abierto = t.chkComida != QStringLiteral("N") && !t.chkComida.isEmpty();
    check(chkTurnoAbierto)->setValue(abierto);
    check(chkTodasLasChecadas)->setEnabled(abierto);
    check(chkSoloComida)->setEnabled(abierto);
    // 2. options
    check(chkSinRetardoComida)->setValue(t.retComida);
    check(chkUltimaChecadaSalida)->setValue(t.ultimaChecada);
    check(chkRetardoAntesComida)->setValue(t.retardoAnticipado);
    check(chkRetardoAntesSalida)->setValue(t.retardoAnticipado2);
    check(chkRetardoMayor)->setValue(t.retardoMayor > 0);
    // 3. the 1440 marks
    if (t.tolerancia == 1440) m_text1[txtTolerancia]->setText(0);
    // A tolerance of 1440 is not shown as minutes: it is the stored form of this check, and
    // nBarra1_Grabar writes it back while the check is ticked.
    check(chkSinRetardos)->setValue(t.tolerancia == 1440);
    // The overtime limit is a double, so it is rounded before the comparison: 1439.9 and 1440.0
    // both count as the mark, and 1439.4 is an ordinary limit.
    if (qRound(t.topeExtras) == 1440) m_text1[txtTopeExtras]->setText(0);
    check(chkExtrasReales)->setValue(qRound(t.topeExtras) == 1440);
    // 4. early-punch tolerances
    m_text1[txtRetardoTolerancia]->setEnabled(t.retardoAnticipado);
    m_text1[txtRetardoTolerancia2]->setEnabled(t.retardoAnticipado2);
    // 5. second tolerance and the day options
    const Turnos::ToleranciaSegunda ts = Turnos::leeToleranciaSegunda(t.toleranciaSegunda);
    // Without a '|' the stored text holds no second tolerance, so both fields are left blank
    // instead of showing 0. The three day options below come from the parsed value in either case.
    if (t.toleranciaSegunda.contains(QLatin1Char('|'))) {
        m_text1[txtSegundaTolerancia]->setText(ts.minutos);
        m_text1[txtVecesSegunda]->setText(ts.veces);
    } else {
        m_text1[txtSegundaTolerancia]->setText(QString());
        m_text1[txtVecesSegunda]->setText(QString());
    }
    check(chkIgnoraComida)->setValue(ts.ignoraComida);
    check(chkIncompletoInvalidas)->setValue(ts.incompletoInvalidas);
    check(chkSinRecuperacion)->setValue(ts.sinRecuperacion);
    // 6. tolerance switches
    m_text1[txtSegundaTolerancia]->setEnabled(ts.minutos > 0);
    m_text1[txtVecesSegunda]->setEnabled(ts.minutos > 0);
    check(chkSegundaTolerancia)->setValue(ts.minutos > 0);
    // Read from the fields, not from t, because step 3 has replaced the 1440 mark with 0. A shift
    // marked as having no lateness and with no meal tolerance thus shows its tolerance switch off.
    const int tol = m_text1[txtTolerancia]->Text().toInt(), tolComida = m_text1[txtToleranciaComida]->Text().toInt();
    const bool conTolerancia = tol > 0 || tolComida > 0;
    check(chkConTolerancia)->setValue(conTolerancia);
    m_text1[txtTolerancia]->setEnabled(conTolerancia);
    // The meal tolerance needs tolerances on and lateness after the meal not waived. click() and
    // habilitaTolerancias() apply the same rule and must stay in step with this line.
    m_text1[txtToleranciaComida]->setEnabled(conTolerancia && !check(chkSinRetardoComida)->Value());
    check(chkSegundaTolerancia)->setEnabled(conTolerancia);
    // 7. the weekday rows
    double suma = 0, sumaPago = 0;
    for (int r = 1; r <= 7; ++r) {
        // Cell marks decide which weekday columns an update writes, so marks from the previously
        // shown shift have to go.
        for (int c = 1; c <= 7; ++c) m_grid->setCellModificado(r, c, false);
        const QStringList p = Turnos::piezas(t.dias[r - 1]);
        for (int c = 0; c < 4; ++c) m_grid->setTextMatrix(r, c + 2, p[c]);
        // horasRenglon reads the grid, so the four hour cells must be filled first. It also uses
        // the minimum meal time field.
        const double horas = horasRenglon(r);
        m_grid->setTextMatrix(r, 6, horas);
        // Stored pay hours of 0 mean "same as the hours worked". A day of 8 hours with entry 0
        // shows 8 in both columns; with entry 7.5 it shows 8 and 7.5.
        double pago = Turnos::horasEntrada(t.horasPago, r - 1);
        if (pago == 0) pago = horas;
        m_grid->setTextMatrix(r, 7, Turnos::horasPagoTexto(pago)); // its four decimals, not the grid's two
        // The sums add the unrounded hours and are rounded once at the end, so the rounding of
        // single days does not pile up in the totals.
        suma += horas;
        sumaPago += pago;
    }
    // 8. totals
    m_total->setCaption(QString::number(RutinasAsistencia::FNredo2(suma), 'f', 2));
    m_totalPago->setCaption(QString::number(RutinasAsistencia::FNredo2(sumaPago), 'f', 2));
    // 9. Sunday entry for Monday
    const bool hayDomingo = !m_grid->TextMatrix(7, 2).toString().trimmed().isEmpty();
    // Passing the Sunday entry to Monday makes sense just when row 7 has an entry hour; otherwise
    // both checks and the hour are cleared.
    check(chkDomingoALunes)->setEnabled(hayDomingo);
    if (hayDomingo) {
        // These day options are stored as 1 for yes and 2 for no. Any value other than 1 loads as
        // unticked.
        check(chkDomingoALunes)->setValue(t.entradaDomLunes == 1);
        check(chkDomingoDesdeHora)->setEnabled(check(chkDomingoALunes)->Value());
        if (check(chkDomingoALunes)->Value()) {
            check(chkDomingoDesdeHora)->setValue(!t.rangoDomLunes.trimmed().isEmpty());
            m_domingo->setText(Turnos::horaEditable(t.rangoDomLunes));
        } else {
            check(chkDomingoDesdeHora)->setValue(false);
            m_domingo->setText(QString());
        }
    } else {
        check(chkDomingoALunes)->setValue(false);
        check(chkDomingoDesdeHora)->setValue(false);
        m_domingo->setText(QString());
    }
    m_domingo->setEnabled(check(chkDomingoDesdeHora)->Value());
    m_domingo->setModificado(false);
    // The stored text and the text the box shows are remembered separately. If the box is
    // untouched at saving time, the stored text goes back exactly as it was, even when it is
    // displayed in another form.
    m_rangoGuardado = check(chkDomingoDesdeHora)->Value() ? t.rangoDomLunes.trimmed() : QString();
    m_domingoDado = m_domingo->Text();
    // 10. next-day options
    check(chkEntradasDiaSiguiente)->setValue(t.entradaNextDay == 1);
    check(chkHorario24)->setValue(t.salidaNextDay == 1);
    // 11. the stored day hours were corrected on reading
    m_grid->setReDraw(true);
    if (corregido) {
        // The counter lasts as long as the window, so the message appears for the first corrected
        // shift and not again while the user scrolls through the rest.
        ++m_correcciones;
        if (m_correcciones == 1)
            kv::MsgBox(QStringLiteral("Hubo un ajuste en la configuración de turnos.") + QLatin1Char('\n')
                           + QStringLiteral("Solamente recorra todos los turnos del catálogo con la barra de desplazamiento."),
                       kv::vbExclamation);
    }
}

// Joins the four hour cells into the schedule text Turnos uses and lets Turnos work out the hours
// with the minimum meal time. It changes nothing, so callers store the result themselves.
double VA_CATTUR::horasRenglon(long row) const
{
    const QString texto = Turnos::horario(m_grid->TextMatrix(row, 2).toString(), m_grid->TextMatrix(row, 3).toString(),
                                          m_grid->TextMatrix(row, 4).toString(), m_grid->TextMatrix(row, 5).toString());
    return Turnos::horasDia(texto, m_text1[txtMinComida]->Text().toInt());
}

// Same calculation as horasRenglon, but from the boxes, for showing the hours of a row that has
// not been accepted.
double VA_CATTUR::horasEditores() const
{
    const QString texto = Turnos::horario(m_ed[2]->Text().toString(), m_ed[3]->Text().toString(), m_ed[4]->Text().toString(),
                                          m_ed[5]->Text().toString());
    return Turnos::horasDia(texto, m_text1[txtMinComida]->Text().toInt());
}

// Shows the new hours in box 6. The week total is summed from the grid, so it takes in the typed
// hours once terminarRenglon has written them.
void VA_CATTUR::recalculaEditor()
{
    m_ed[6]->setText(horasEditores());
    recalculaTotal();
}

// Sums the hours column of the seven rows. Five days of 8 and one of 5 give "45.00"; a sum of 0
// leaves the caption empty.
void VA_CATTUR::recalculaTotal()
{
    double suma = 0;
    for (int r = 1; r <= 7; ++r) suma += celdaNumero(m_grid->TextMatrix(r, 6));
    m_total->setCaption(dosDecimales(RutinasAsistencia::FNredo2(suma)));
}

// ---------------------------------------------------------------------------------------------
// the weekday grid

bool VA_CATTUR::editarRenglon(long row)
{
    return m_grid->RequestEdit(row);
}

// The two meal hours go together. Without a departure the return is forced blank, and clearing the
// departure clears the return too, so half a meal period is not left behind that way.
void VA_CATTUR::nText2_Validar(int index, QVariant& valor, bool& cancel)
{
    const QString v = valor.toString().trimmed();
    if (index == 5 && m_ed[4]->Text().toString().trimmed().isEmpty()) {
        valor = QString();
        return;
    }
    if (index == 4 && v.isEmpty()) {
        m_ed[5]->setText(QString());
        recalculaEditor();
        return;
    }
    if (index == 5 && v.isEmpty()) {
        recalculaEditor();
        return;
    }
    if (index == 4 || index == 5) {
        // A single "0" as meal departure is accepted as typed, skipping both the meal check and
        // the recalculation.
        if (index == 4 && v == QStringLiteral("0")) return;
        // The meal hour is checked against the entry and exit of the same row, and a return also
        // against the departure. A rejected value beeps and sets cancel; the hours are not
        // recalculated.
        if (!Turnos::comidaValida(m_ed[2]->Text().toString(), m_ed[3]->Text().toString(), v, index == 5,
                                  m_ed[4]->Text().toString())) {
            QApplication::beep();
            cancel = true;
            return;
        }
    }
    recalculaEditor();
}

// Accepts the row being edited: writes the changed boxes to the grid, recalculates the hours,
// spreads the row over a new shift and then closes the edit.
void VA_CATTUR::terminarRenglon()
{
    if (!m_grid->isRowEdit()) return;
    const long row = m_grid->Row();
    // Only the cells the clerk changed are written: the others keep their stored text, even one
    // their editor could not show.
    bool cambio = false, horas = false;
    // Column 1 is the fixed day name and column 6 is calculated, so neither is taken from its box.
    for (int c : {2, 3, 4, 5, 7}) {
        if (m_ed[c]->Text() == m_dado[c]) continue;
        cambio = true;
        // Changing the pay hours alone does not touch the worked hours, so column 6 is
        // recalculated just for a change in columns 2 to 5.
        horas = horas || c != 7;
        m_barra->setModificado(true);
        m_grid->setTextMatrix(row, c, m_ed[c]->Text());
        m_grid->setCellModificado(row, c, true);
        // The mark on column 1 stands for the whole day. nBarra1_Grabar looks at columns 1 and 2,
        // so without it a change to the exit alone would not be saved.
        m_grid->setCellModificado(row, 1, true);
        // Makes nBarra1_Grabar ask for confirmation before it saves a changed entry hour.
        if (c == 2) m_entradaCambiada = true;
    }
    // Has to follow the loop, because horasRenglon reads the cells the loop has just written.
    if (horas) m_grid->setTextMatrix(row, 6, horasRenglon(row));
    // On a new shift, a changed row is copied to the days after it. Typing Monday fills the whole
    // week, and then correcting Saturday changes Saturday and Sunday while Monday to Friday stay.
    if (cambio && m_alta->isVisible()) {
        for (long r = row + 1; r <= 7; ++r) {
            for (int c = 2; c <= 7; ++c) {
                m_grid->setTextMatrix(r, c, m_grid->TextMatrix(row, c));
                m_grid->setCellModificado(r, c, true);
            }
        }
    }
    // the edit ends before the grid takes the focus, so leaving the editors cancels nothing
    m_grid->RowEditEnd(true);
    m_grid->surface()->setFocus(Qt::OtherFocusReason);
    m_grid->setReDraw(true);
    m_calcular->setEnabled(true);
    recalculaTotal();
}

void VA_CATTUR::cancelarRenglon()
{
    // Ending the edit and moving the focus can bring the focusChanged handler back here, so the
    // flag stops a second pass inside the first.
    if (m_cancelando) return;
    m_cancelando = true;
    m_calcular->setEnabled(true);
    // Nothing has to be restored: typed values reach the grid in terminarRenglon, so dropping the
    // edit leaves the cells as they were.
    if (m_grid->isRowEdit()) {
        m_grid->CancelEdit(true);
        m_grid->surface()->setFocus(Qt::OtherFocusReason);
    }
    m_cancelando = false;
}

void VA_CATTUR::grdDetalle_KeyDown(int keyCode)
{
    // Key code 114 copies the row above into the current one. Row 1 has no row above it, so the
    // valid range starts at 2.
    if (keyCode != 114) return;
    const long row = m_grid->Row();
    if (row < 2 || row > 7) return;
    for (int c = 2; c <= 7; ++c) m_grid->setTextMatrix(row, c, m_grid->TextMatrix(row - 1, c));
    // The mark on column 2 is what makes the save include this day. Column 7 needs none, because
    // the pay hours are written on every save.
    for (int c = 2; c <= 6; ++c) m_grid->setCellModificado(row, c, true);
    m_barra->setModificado(true);
    recalculaTotal();
}

void VA_CATTUR::grdDetalle_Delete(long row, bool& cancel)
{
    // The grid must keep its seven rows, so its own deletion is refused and the hours of the day
    // are blanked instead.
    cancel = true;
    if (row < 1 || row > 7) return;
    // An entry text of one character or none, such as "" or "0", counts as a day without hours,
    // and clearing it does not mark the record as changed.
    const bool habia = m_grid->TextMatrix(row, 2).toString().size() > 1;
    for (int c = 2; c <= 5; ++c) m_grid->setTextMatrix(row, c, QString());
    m_grid->setTextMatrix(row, 6, 0);
    if (habia) {
        m_grid->setCellModificado(row, 1, true);
        m_barra->setModificado(true);
    }
    recalculaTotal();
}

// Recalculates the week with the current minimum meal time. Typing a new value in that field does
// not update the rows already in the grid.
void VA_CATTUR::nButton5_Click()
{
    for (int r = 1; r <= 7; ++r) m_grid->setTextMatrix(r, 6, horasRenglon(r));
    recalculaTotal();
}

// ---------------------------------------------------------------------------------------------
// options

void VA_CATTUR::click(nCheck* box)
{
    // Looks the option up by its control; 0 is the result for a control that is not in the map.
    const int n = m_checks.key(box, 0);
    bool marca = true;
    switch (n) {
    case chkTurnoAbierto:
        check(chkTodasLasChecadas)->setEnabled(box->Value());
        check(chkSoloComida)->setEnabled(box->Value());
        // An open shift needs one of the two modes, so all punches is the default. With neither
        // ticked, nBarra1_Grabar would store "N" and the shift would no longer be open.
        if (box->Value() && !check(chkTodasLasChecadas)->Value() && !check(chkSoloComida)->Value()) check(chkTodasLasChecadas)->setValue(true);
        break;
    case chkTodasLasChecadas:
    case chkSoloComida:
        // The two checks work like radio buttons: the clicked one is set again, so clicking a
        // ticked one cannot clear it, and the other is unticked.
        check(n)->setValue(true);
        check(n == chkTodasLasChecadas ? chkSoloComida : chkTodasLasChecadas)->setValue(false);
        break;
    case chkDomingoALunes:
        check(chkDomingoDesdeHora)->setEnabled(box->Value());
        break;
    case chkDomingoDesdeHora:
        m_domingo->setEnabled(box->Value());
        if (box->Value()) {
            // Proposes a starting hour from the Sunday entry in row 7. If that cell is blank the
            // field keeps what it had.
            const QString e = m_grid->TextMatrix(7, 2).toString().trimmed();
            if (!e.isEmpty()) {
                const int h = cHorario::hhmmGuardado(e);
                // Splits the hhmm number and subtracts the minutes in ETANTICIP. With 30 minutes,
                // 2200 gives 22:00 and then "2130", and 0010 wraps past midnight to "2340". The
                // remainders keep the time valid: 2400 becomes 00:00.
                const QTime t = QTime(h / 100 % 24, h % 100 % 60).addSecs(-60 * ConfigEmpresa().ETANTICIP);
                m_domingo->setText(t.toString(QStringLiteral("HHmm")));
            }
        }
        break;
    case chkSinRetardoComida:
        m_text1[txtToleranciaComida]->setEnabled(!box->Value() && check(chkConTolerancia)->Value());
        break;
    case chkRetardoAntesComida:
        m_text1[txtRetardoTolerancia]->setEnabled(box->Value());
        break;
    case chkRetardoAntesSalida:
        m_text1[txtRetardoTolerancia2]->setEnabled(box->Value());
        marca = false;
        break;
    case chkSegundaTolerancia:
        m_text1[txtSegundaTolerancia]->setEnabled(box->Value());
        m_text1[txtVecesSegunda]->setEnabled(box->Value());
        break;
    case chkConTolerancia:
        habilitaTolerancias();
        break;
    default: break;
    }
    if (marca) m_barra->setModificado(true);
}

// Changes what can be typed, not the values. Minutes already entered survive unticking the switch
// until nBarra1_Grabar sets them to zero.
void VA_CATTUR::habilitaTolerancias()
{
    const bool on = check(chkConTolerancia)->Value();
    check(chkSegundaTolerancia)->setEnabled(on);
    m_text1[txtTolerancia]->setEnabled(on);
    m_text1[txtToleranciaComida]->setEnabled(on && !check(chkSinRetardoComida)->Value());
}

// ---------------------------------------------------------------------------------------------
// saving, deleting, printing, copying

void VA_CATTUR::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    // The window writes the record itself through Turnos::grabarColumnas below, so the bar gets an
    // empty statement back.
    ssql.clear();
    // Asked before any field is altered, so answering no leaves the window exactly as the user had
    // it.
    if (m_entradaCambiada
        && kv::MsgBox(QStringLiteral("El cambio de hora de entrada debe ser después de recolectar todas las checadas, si usa reloj "
                                     "checador.")
                          + QLatin1Char('\n') + QStringLiteral("¿Está seguro de grabar los cambios?"),
                      kv::vbYesNo | kv::vbQuestion)
               != kv::vbYes) {
        cancel = true;
        return;
    }
    // derived values
    QString chk = QStringLiteral("N");
    // The reverse of step 1 in nBarra1_Leer: "S" or "C" for an open shift, and "N" when it is not
    // open, whatever the two mode checks say.
    if (check(chkTurnoAbierto)->Value() && check(chkTodasLasChecadas)->Value()) chk = QStringLiteral("S");
    else if (check(chkTurnoAbierto)->Value() && check(chkSoloComida)->Value()) chk = QStringLiteral("C");
    // The modified mark matters as much as the zero, since the two main tolerance columns enter
    // the update by that mark. Without it a switched-off tolerance would keep its old minutes in
    // the table.
    auto cero = [](nText* t) {
        t->setText(0);
        t->setModificado(true);
    };
    // Must come before the test of the second tolerance: switching off the first also unticks the
    // second, and the next block then clears its two fields.
    if (!check(chkConTolerancia)->Value()) {
        check(chkSegundaTolerancia)->setValue(false);
        cero(m_text1[txtTolerancia]);
        cero(m_text1[txtToleranciaComida]);
    }
    if (!check(chkSegundaTolerancia)->Value()) {
        cero(m_text1[txtSegundaTolerancia]);
        cero(m_text1[txtVecesSegunda]);
    }
    if (!check(chkRetardoAntesComida)->Value()) cero(m_text1[txtRetardoTolerancia]);
    if (!check(chkRetardoAntesSalida)->Value()) cero(m_text1[txtRetardoTolerancia2]);
    QString rango;
    // If the box still shows what loading put there, the original stored text is kept; otherwise
    // the typed hour is used. With the check off the range is saved empty.
    if (check(chkDomingoDesdeHora)->Value())
        rango = m_domingo->Text() == m_domingoDado && !m_rangoGuardado.isEmpty() ? m_rangoGuardado
                                                                                 : m_domingo->Text().toString().trimmed();
    // Moving all entries to the next day overrides the Sunday-only option. The check is marked as
    // modified so that its column is included in the update.
    if (check(chkEntradasDiaSiguiente)->Value() && check(chkDomingoALunes)->Value()) {
        check(chkDomingoALunes)->setValue(false);
        check(chkDomingoALunes)->setModificado(true);
    }

    Turnos::Turno t;
    t.clave = m_barra->Registro();
    t.nombre = m_text1[txtNombre]->Text().toString();
    // The check wins over the typed minutes and is stored as 1440, which nBarra1_Leer turns back
    // into the check. The overtime limit below works the same way.
    t.tolerancia = check(chkSinRetardos)->Value() ? 1440 : m_text1[txtTolerancia]->Text().toInt();
    t.toleranciaComida = m_text1[txtToleranciaComida]->Text().toInt();
    t.chkComida = chk;
    t.topeExtras = check(chkExtrasReales)->Value() ? 1440 : m_text1[txtTopeExtras]->Text().toDouble();
    t.retComida = check(chkSinRetardoComida)->Value();
    t.entradaDomLunes = check(chkDomingoALunes)->Value() ? 1 : 2;
    t.rangoDomLunes = rango;
    t.minComida = m_text1[txtMinComida]->Text().toInt();
    t.turnoCambia = m_text1[txtTurnoCambia]->Text().toInt();
    t.ultimaChecada = check(chkUltimaChecadaSalida)->Value();
    t.retardoAnticipado = check(chkRetardoAntesComida)->Value();
    t.retardoAnticipado2 = check(chkRetardoAntesSalida)->Value();
    t.retardoTolerancia = m_text1[txtRetardoTolerancia]->Text().toInt();
    t.retardoTolerancia2 = m_text1[txtRetardoTolerancia2]->Text().toInt();
    t.retardoMayor = m_text1[txtRetardoMayor]->Text().toInt();
    t.entradaNextDay = check(chkEntradasDiaSiguiente)->Value() ? 1 : 2;
    t.salidaNextDay = check(chkHorario24)->Value() ? 1 : 2;
    Turnos::ToleranciaSegunda ts;
    ts.minutos = m_text1[txtSegundaTolerancia]->Text().toInt();
    ts.veces = m_text1[txtVecesSegunda]->Text().toInt();
    ts.ignoraComida = check(chkIgnoraComida)->Value();
    ts.incompletoInvalidas = check(chkIncompletoInvalidas)->Value();
    ts.sinRecuperacion = check(chkSinRecuperacion)->Value();
    // Packs the second tolerance and the three day options into one text column, the one
    // Turnos::leeToleranciaSegunda takes apart on loading.
    t.toleranciaSegunda = ts.texto();
    QStringList pago;
    for (int r = 1; r <= 7; ++r) {
        t.dias[r - 1] = Turnos::horario(m_grid->TextMatrix(r, 2).toString(), m_grid->TextMatrix(r, 3).toString(),
                                        m_grid->TextMatrix(r, 4).toString(), m_grid->TextMatrix(r, 5).toString());
        // One number per day, in row order, joined with commas below. A blank cell is written as
        // 0, which loads again as "same as the hours worked". The default six significant digits
        // are enough for a value such as 12.3456.
        pago << QString::number(celdaNumero(m_grid->TextMatrix(r, 7)));
    }
    t.horasPago = pago.join(QLatin1Char(','));
    // The position is 0 when nothing is selected, and the shift is then saved as type 1.
    t.tipoTurno = std::max(1, m_tipo->ListIndex());
    t.opcDias = m_opcDias->Text().toString();

    // an update writes what changed and what the window computes
    QStringList columnas{QStringLiteral("Actualizacion"), QStringLiteral("Usuario"),      QStringLiteral("ChkComida"),
                         QStringLiteral("RangoDomLunes"), QStringLiteral("MinComida"),    QStringLiteral("TurnoCambia"),
                         QStringLiteral("RetardoTolerancia"), QStringLiteral("RetardoTolerancia2"), QStringLiteral("RetardoMayor"),
                         QStringLiteral("ToleranciaSegunda"), QStringLiteral("HorasPago"), QStringLiteral("HorasxDia"),
                         QStringLiteral("TipoTurno")};
    // Ticking the check does not mark the text field as modified, so the check itself has to bring
    // the column in or the 1440 would not be stored.
    if (check(chkSinRetardos)->Value() || m_text1[txtTolerancia]->isModificado()) columnas << QStringLiteral("Tolerancia");
    if (check(chkExtrasReales)->Value() || m_text1[txtTopeExtras]->isModificado()) columnas << QStringLiteral("TopeExtras");
    if (m_text1[txtNombre]->isModificado()) columnas << QStringLiteral("Nombre");
    if (m_text1[txtToleranciaComida]->isModificado()) columnas << QStringLiteral("ToleranciaComida");
    if (m_opcDias->isModificado()) columnas << QStringLiteral("OPCDIAS");
    const QList<QPair<int, QString>> marcas{{chkSinRetardoComida, QStringLiteral("RetComida")},
                                            {chkDomingoALunes, QStringLiteral("EntradaDomLunes")},
                                            {chkUltimaChecadaSalida, QStringLiteral("UltimaChecada")},
                                            {chkRetardoAntesComida, QStringLiteral("RetardoAnticipado")},
                                            {chkRetardoAntesSalida, QStringLiteral("RetardoAnticipado2")},
                                            {chkEntradasDiaSiguiente, QStringLiteral("EntradaNextDay")},
                                            {chkHorario24, QStringLiteral("SalidaNextDay")}};
    // An option that was not touched is left out of the update, so its stored value stays as it
    // is.
    for (const auto& [n, col] : marcas)
        if (check(n)->Modificado()) columnas << col;
    // Relies on the marks set by terminarRenglon, the row copy and the row clearing. A day without
    // a mark in column 1 or 2 is not included.
    for (int r = 1; r <= 7; ++r)
        if (m_grid->CellModificado(r, 1) || m_grid->CellModificado(r, 2)) columnas << kDiasTurno[r - 1];

    // The third argument tells whether the shift is new. On failure the save is cancelled, and the
    // log entry below is not written.
    if (!Turnos::grabarColumnas(t, Usuario().USER_ID, esUpdate != 2, columnas)) {
        cancel = true;
        return;
    }
    m_grid->setRow(1);
    tBitacora().Grabar(Usuario().USER_ID, 4, t.clave, 0, 0, 0, 0);
}

void VA_CATTUR::nBarra1_Baja(bool& cancel)
{
    QString motivo;
    // A shift in use cannot be deleted: the reason is shown to the user and the bar is told to
    // cancel.
    if (Turnos::enUso(m_barra->Registro(), &motivo)) {
        kv::MsgBox(motivo, kv::vbExclamation);
        cancel = true;
    }
}

void VA_CATTUR::nBarra1_Imprimir()
{
    Turnos::reporte(kv::printer());
}

void VA_CATTUR::nCopiar_Click()
{
    // Starts as the current shift; after the dialog it is used as the source of the copy, while
    // the shift shown in the bar is the target.
    qint16 turno = qint16(m_barra->Registro());
    bool cancel = false;
    UT_COPIARTURNO::Doit(turno, cancel, this);
    if (cancel) return;
    const int actual = m_barra->Registro();
    if (!Turnos::copiarHorario(turno, actual, Usuario().USER_ID)) {
        kv::MsgBox(QStringLiteral("No se encontró el turno %1.").arg(turno), kv::vbExclamation);
        return;
    }
    // The copy did not pass through the controls, so the current shift is loaded again to show its
    // new hours.
    m_barra->InitData(actual);
}

void VA_CATTUR::closeEvent(QCloseEvent* e)
{
    // Closing is accepted first, and the window is then handed to mEngine::Terminar.
    e->accept();
    mEngine::Terminar(this);
}
