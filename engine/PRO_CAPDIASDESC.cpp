/*
 * Modal dialog that captures rest days, either as fixed weekdays or as a sequence of days worked
 * and rested, with optional shifts and hours per weekday. Doit is the way in: it builds the
 * dialog, lets preparar fill it from the caller's values, runs it and copies the result back.
 * While it is open, the validation handlers keep dependent boxes consistent. On accepting, captura
 * gathers the screen into one structure and CapturaDescanso::aceptar judges it; the dialog itself
 * holds only the layout and the state of the controls.
 */
#include "engine/PRO_CAPDIASDESC.h"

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
#include "core/mFormas.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

namespace {
using ui::px;
// Sizes in the layout units that px() converts to pixels. The button height is only a starting
// point, since colocaBotones moves the buttons and the link each time the panel opens or closes.
constexpr int kAlto = 4260, kBotones = 3630, kPanel = 1950;
constexpr int kAncho = 6900;
const QStringList& kDiasCaptura = kv::diasSemana();

} // namespace

// p_dtFecha, p_sDiaDesc, p_iTurno and p_sDocto carry values in and out. They are overwritten only
// after acceptance, so a cancelled dialog leaves the caller's variables as they were. The two list
// pointers may be null when the caller has no use for the hours or shifts.
bool PRO_CAPDIASDESC::Doit(qint32 p_lEmpcve, QDate& p_dtFecha, QString& p_sDiaDesc, const QDate& p_dtFectaTope, bool p_bModifica,
                           quint8 p_byTipoPer, quint8 p_byTipoprog, const QDate& p_dtFechaIni, QStringList* p_vp_sArrHorarios,
                           QStringList* p_vp_sArrTurnos, qint16& p_iTurno, QString& p_sDocto, QWidget* parent)
{
    PRO_CAPDIASDESC dlg(parent);
    dlg.preparar(p_lEmpcve, p_dtFecha, p_sDiaDesc, p_dtFectaTope, p_bModifica, p_byTipoPer, p_byTipoprog, p_dtFechaIni, p_iTurno,
                 p_sDocto);
    dlg.exec();
    // The outcome is taken from the dialog's own cancel flag, not from the value exec returns.
    if (dlg.cancelado()) return false;
    const CapturaDescanso::Resultado& r = dlg.resultado();
    p_dtFecha = r.fecha;
    p_sDiaDesc = r.diaDesc;
    p_iTurno = qint16(r.turno);
    p_sDocto = r.docto;
    if (p_vp_sArrHorarios) *p_vp_sArrHorarios = r.horarios;
    if (p_vp_sArrTurnos) *p_vp_sArrTurnos = r.turnos;
    return true;
}

// Creates the controls first and connects them afterwards; values and visibility for a given call
// are left to preparar, which must run before the dialog is shown.
PRO_CAPDIASDESC::PRO_CAPDIASDESC(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PRO_CAPDIASDESC"));
    setModal(true);
    setWindowTitle(QStringLiteral("Capturar día de descanso"));
    resize(px(kAncho), px(kAlto));
    m_periodos = new tCatPeriodos;
    ui::Constructor b(this);

    m_caption = b.etiqueta(this, {"lblCaption", "Capturar día de descanso", 120, 30, 4000});

    m_tabs = b.pestanas(this, QStringLiteral("nTabStrip1"), 120, 420, kAncho - 240, 3120,
                        {QStringLiteral("Días de descanso"), QStringLiteral("Secuencia de descanso")});

    // tab "Dias de descanso"
    m_frame1 = b.pagina(m_tabs, 1, QStringLiteral("Frame1"));
    // The index in m_text1 has a fixed meaning used throughout the class: 0 employee, 1 start
    // date, 2 period, 3 start of the sequence.
    m_text1[0] = b.texto(m_frame1, {"nText1_0", nText::Catalogos, "Empleado", 1500, 120, 120, 2700, 9});
    m_text1[0]->setCatalogo(QStringLiteral("EMPLEADOS"));
    m_text1[0]->setEnabled(false);
    m_lblNombre = b.etiqueta(m_frame1, {"slblNombre", "", 2900, 135, 3600});
    // The link goes by object name, so this text must match the name given to the label above.
    m_text1[0]->setLabel(QStringLiteral("slblNombre"));
    m_text1[2] = b.texto(m_frame1, {"nText1_2", nText::ComboList, "Período", 1500, 120, 450, 2700, 0});
    m_lblPeriodo = b.etiqueta(m_frame1, {"nlblPeriodo", "", 2900, 465, 3600});
    m_text1[1] = b.texto(m_frame1, {"nText1_1", nText::fecha, "Descanso a partir de", 1500, 120, 780, 2900, 0});
    m_grid = b.rejilla(m_frame1, QStringLiteral("nGrid1"), 120, 1140, 0, 600);
    m_grid->setCols(7);
    // Grid columns count from 1 and the weekday names from 0. The grid has no rows and serves as a
    // heading for the check boxes placed over it.
    for (int i = 0; i < 7; ++i) {
        m_grid->setColHeader(i + 1, kDiasCaptura[i]);
        m_grid->setColWidth(i + 1, 60);
        m_grid->setColAlign(i + 1, 2);
    }
    m_grid->setRows(0);
    m_grid->setAllowEdit(false);
    m_grid->setScrollBars(NoScrollBars);
    m_grid->setGeometry(px(120), px(1140), 7 * 60 + 4, px(600));
    for (int i = 0; i < 7; ++i) {
        // Each box sits 24 pixels inside its 60-pixel column, so the third is 144 pixels from the
        // grid's left edge. A new column width must be changed here, in setColWidth and in the
        // grid's geometry.
        m_dia[i] = new nCheck(m_frame1);
        m_dia[i]->setObjectName(QStringLiteral("sChkDia_%1").arg(i + 1));
        m_dia[i]->setGeometry(px(120) + 60 * i + 24, px(1440), 16, 16);
        connect(m_dia[i], &nCheck::Click, this, &PRO_CAPDIASDESC::cambio);
    }
    m_docto = b.texto(m_frame1, {"nText6", nText::Alfabetico, "Docto", 1500, 120, 1860, 6300, 50});
    m_horario = b.texto(m_frame1, {"nText3", nText::Catalogos, "Horario", 1500, 120, 2190, 2400, 3});
    m_horario->setCatalogo(QStringLiteral("TURNOS"));
    m_lblHorario = b.etiqueta(m_frame1, {"nLabel7", "", 2600, 2205, 3800});
    m_horario->setLabel(QStringLiteral("nLabel7"));

    // tab "Secuencia de descanso"
    m_frame2 = b.pagina(m_tabs, 2, QStringLiteral("Frame2"));
    m_trabajan = b.texto(m_frame2, {"nText4", nText::numeros, "Se trabajan", 1100, 120, 120, 1500, 2});
    b.etiqueta(m_frame2, {"Label1", "días seguidos y se descansan", 1700, 135, 2900});
    m_descansan = b.texto(m_frame2, {"nText5", nText::numeros, "Se descansan", 0, 4700, 120, 500, 2});
    b.etiqueta(m_frame2, {"Label2", "Nota: La secuencia inicia con día de descanso", 120, 450, 5000});
    m_text1[3] = b.texto(m_frame2, {"nText1_3", nText::fecha, "Secuencia a partir de", 2000, 120, 780, 3400, 0});
    // Not open to typing: preparar fills it with the same fixed date as the start date on the
    // first tab, which is the one captura reads.
    m_text1[3]->setEnabled(false);
    m_hasta = b.texto(m_frame2, {"nTextFin", nText::fecha, "Hasta", 600, 3700, 780, 2000, 0});
    m_programar = b.marco(m_frame2, {"Frame4", "Programar turno", 120, 1140, 6300, 1300, frCaptionLine});
    m_turno1 = b.texto(m_programar, {"nText7", nText::Catalogos, "Horario", 800, 120, 480, 1800, 3});
    m_turno1->setCatalogo(QStringLiteral("TURNOS"));
    m_turno1->setLabel(QStringLiteral("nLabel4"));
    b.etiqueta(m_programar, {"nLabel4", "", 2000, 495, 2300});
    m_dias1 = b.texto(m_programar, {"nText8", nText::numeros, "Cuántos días", 1100, 4400, 480, 1700, 2});
    m_turno2 = b.texto(m_programar, {"nText9", nText::Catalogos, "Horario", 800, 120, 840, 1800, 3});
    m_turno2->setCatalogo(QStringLiteral("TURNOS"));
    m_turno2->setLabel(QStringLiteral("nLabel6"));
    b.etiqueta(m_programar, {"nLabel6", "", 2000, 855, 2300});
    m_dias2 = b.texto(m_programar, {"nText10", nText::numeros, "Cuántos días", 1100, 4400, 840, 1700, 2});
    // Locked because nText4_Validar and nText8_Validar work it out as the days the first shift
    // leaves over.
    m_dias2->setEnabled(false);

    // per-weekday panel
    m_frame3 = b.marco(this, {"Frame3"});
    for (int i = 0; i < 7; ++i) {
        // Four weekdays to a line: i = 5 falls in column 1 of the second line, at x = 1770 and y =
        // 960.
        const int x = 120 + (i % 4) * 1650, y = 60 + (i / 4) * 900;
        const QString n = QString::number(i + 1);
        b.etiqueta(m_frame3, {"lblDia_" + n, kDiasCaptura[i], x, y, 1500});
        m_lista[i] = b.texto(m_frame3, {"nText2_" + n, nText::ComboList, "", 0, x, y + 270, 1550});
        // captions wide enough for their text: the panel has no size yet to let them grow into
        m_ent[i] = b.texto(m_frame3, {"ntxtEnt_" + n, nText::hora, "De", 300, x, y + 580, 800});
        m_sal[i] = b.texto(m_frame3, {"ntxtSal_" + n, nText::hora, "a ", 240, x + 820, y + 580, 790});
        // The index is captured by value, since the loop variable is gone when the click arrives;
        // the handler expects days 1 to 7.
        connect(m_lista[i], &nText::Click, this, [this, i] { nText2_Click(i + 1); });
    }
    m_collapse = b.etiqueta(m_frame3, {"nLabel5", "<< Asignar horarios", 5070, 1540, 1500});
    m_collapse->setHiperLink(true);
    connect(m_collapse, &nLabel::Click, this, [this] { expandir(false); });
    m_expand = b.etiqueta(this, {"nLabel2", "Asignar horarios >>", 120, kBotones + 60, 1600});
    m_expand->setHiperLink(true);
    connect(m_expand, &nLabel::Click, this, [this] { expandir(true); });

    // The order fixes the index that Command1_Click receives: 0 accepts, anything else cancels.
    const QString botones[2] = {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")};
    for (int i = 0; i < 2; ++i) {
        m_boton[i] = b.boton(this, {QStringLiteral("Command1_%1").arg(i), botones[i]});
        connect(m_boton[i], &nButton::Click, this, [this, i] { Command1_Click(i); });
    }
    m_boton[0]->setEnabled(false);
    b.terminar();

    connect(m_text1[2], &nText::Click, this, &PRO_CAPDIASDESC::nText1_Click);
    connect(m_text1[1], &nText::Validar, this, [this](QVariant& v, bool& c) { nText1_Validar(1, v, c); });
    connect(m_text1[2], &nText::Validar, this, [this](QVariant& v, bool& c) { nText1_Validar(2, v, c); });
    connect(m_hasta, &nText::Validar, this, &PRO_CAPDIASDESC::nTextFin_Validar);
    connect(m_trabajan, &nText::Validar, this, &PRO_CAPDIASDESC::nText4_Validar);
    connect(m_dias1, &nText::Validar, this, &PRO_CAPDIASDESC::nText8_Validar);
    connect(m_dias2, &nText::Validar, this, &PRO_CAPDIASDESC::nText10_Validar);
    // findChildren sees only controls that already exist, so this has to stay after the last text
    // box is created. A box added below it would not enable Accept when edited.
    for (nText* t : findChildren<nText*>()) connect(t, qOverload<>(&nText::Modificado), this, &PRO_CAPDIASDESC::cambio);
    // A frameless window has no system title bar to drag it by, so the caption label is handed
    // over for that.
    ArrastraForma::instalar(this, m_caption);
}

PRO_CAPDIASDESC::~PRO_CAPDIASDESC()
{
    // The period catalogue is a plain pointer with no Qt parent, so nothing else would free it.
    delete m_periodos;
}

int PRO_CAPDIASDESC::numero(nText* t)
{
    // Empty or non-numeric text gives 0, and decimals are cut off.
    return int(t->Text().toDouble());
}

void PRO_CAPDIASDESC::cambio()
{
    m_boton[0]->setEnabled(true);
}

// The buttons go under what is shown (the tabs, or the weekday panel under them), at the right
// edge of the tabs, and the dialog ends below them.
void PRO_CAPDIASDESC::colocaBotones()
{
    const QWidget* arriba = m_expandido ? static_cast<QWidget*>(m_frame3) : m_tabs;
    // QRect's bottom() and right() are the last pixel inside the rectangle, hence the + 1 to get
    // the real edge.
    const int y = arriba->geometry().bottom() + 1 + px(90), derecha = m_tabs->geometry().right() + 1;
    m_boton[1]->setGeometry(derecha - px(1500), y, px(1500), px(420));
    m_boton[0]->setGeometry(derecha - px(1500) * 2 - px(120), y, px(1500), px(420));
    m_expand->move(m_tabs->x(), y + px(60));
    // The width never shrinks, but the height is set anew each time, so closing the weekday panel
    // makes the dialog short again.
    resize(qMax(width(), derecha + px(120)), y + px(420) + px(150));
}

// The order of the steps matters: periods propose a date, today's date fills in if they gave none,
// and the caller's fixed date then replaces either. The caller's values also go into m_resultado
// as the starting point handed to aceptar.
void PRO_CAPDIASDESC::preparar(qint32 empleado, const QDate& fecha, const QString& diaDesc, const QDate& fechaTope, bool modifica,
                               quint8 tipoPer, quint8 tipoProg, const QDate& fechaIni, qint16 turno, const QString& docto)
{
    m_empleado = empleado;
    m_fechaTope = fechaTope;
    m_modifica = modifica;
    m_tipoPer = tipoPer;
    m_anioNomina = ConfigEmpresa().IP_ANIO;
    m_resultado = {};
    m_resultado.fecha = fecha;
    m_resultado.diaDesc = diaDesc;
    m_resultado.turno = turno;
    m_resultado.docto = docto;

    // 1. loading
    m_frame3->setGeometry(0, 0, 0, 0);
    m_frame3->hide();
    // Has to be false before colocaBotones, which uses it to choose whether the buttons go under
    // the tabs or under the panel.
    m_expandido = false;
    colocaBotones();
    const bool turnoEnDesc = ConfigEmpresa().TURNOENDESC;
    m_programar->setVisible(turnoEnDesc);
    m_horario->setVisible(turnoEnDesc);
    m_lblHorario->setVisible(turnoEnDesc);
    m_horario->setText(int(turno));
    m_docto->setText(docto);
    if (Insta::swEmpresa == Insta::kEdicionZeltamora) {
        m_dias1->hide();
        m_turno2->hide();
        m_dias2->hide();
    } else {
        m_docto->setCaption(QStringLiteral("Com."));
    }
    m_text1[0]->setText(empleado);
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this, m_caption);
    m_tabs->FormLoad();

    // 2. periods, 3. shift lists
    cargarPeriodos(fechaTope, modifica, fecha);
    cargaHorarios();

    // 4. rest days
    m_text1[1]->setEnabled(!modifica);
    // mid() past the end gives an empty text, so a short or empty mask just leaves the remaining
    // days unticked. "NSNNNNN" ticks the second box alone.
    for (int i = 0; i < 7; ++i) m_dia[i]->setValue(diaDesc.mid(i, 1) == QStringLiteral("S"));

    // 5. a date for the weekday tab
    if (m_tabs->TabSelected() == 1 && !m_text1[1]->storedText().toDate().isValid()) m_text1[1]->setText(QDate::currentDate());

    // 6. what the caller asked for
    if (empleado == 0) {
        for (int i : {0, 1, 2}) m_text1[i]->hide();
        m_lblNombre->hide();
        m_lblPeriodo->hide();
    }
    // A start date set by the caller makes the period pointless, so that box goes, and both date
    // boxes show the date locked.
    if (fechaIni.isValid()) {
        m_text1[2]->hide();
        m_lblPeriodo->hide();
        for (int i : {1, 3}) {
            m_text1[i]->setText(fechaIni);
            m_text1[i]->setEnabled(false);
        }
    }
    if (tipoProg == 1) {
        // The second tab is selected before the first is disabled, so the current page is never a
        // disabled one.
        m_tabs->setTabSelected(2);
        m_tabs->setTabEnabled(1, false);
        m_trabajan->setFocus(Qt::OtherFocusReason);
    }
    m_hasta->setText(CapturaDescanso::hastaDeAnio(m_anioNomina));
    // Filling the boxes above can raise the same signals as typing does. Clearing the flags and
    // disabling Accept must therefore come last, so that the button waits for a real change by the
    // user.
    for (nText* t : findChildren<nText*>()) t->setModificado(false);
    m_boton[0]->setEnabled(false);
}

void PRO_CAPDIASDESC::cargarPeriodos(const QDate& fechaTope, bool modifica, const QDate& fecha)
{
    const int delTope = CapturaDescanso::periodoDe(fechaTope, m_tipoPer);
    m_text1[2]->Clear();
    for (const CapturaDescanso::Periodo& p : CapturaDescanso::periodos(m_tipoPer))
        m_text1[2]->AddItem(QString::number(p.numero), p.nombre, p.numero);
    int elegido = 0, tipo = m_tipoPer;
    // When modifying, the period that holds the limit date is proposed. Otherwise, or if that date
    // has no period, it is the user's current period of the payroll in process, if there is one.
    if (modifica && delTope > 0) {
        elegido = delTope;
    } else {
        const int t = RutinasAsistencia::NOMINAPROCESO_ACTUAL();
        if (t > 0) {
            tipo = t;
            elegido = Usuario().NOMINA_IPNO(t);
        }
    }
    QDate propuesta;
    if (elegido > 0 && m_periodos->Buscar(tipo, elegido)) {
        propuesta = m_periodos->IPFECI();
        m_lblPeriodo->setCaption(m_periodos->IPNOM());
        // The entry is matched by the period number stored with it, not by its position, because
        // numbers and positions need not agree. List positions count from 1.
        for (int i = 1; i <= m_text1[2]->ListCount(); ++i)
            if (m_text1[2]->ItemData(i).toInt() == elegido) m_text1[2]->setListIndex(i);
    }
    if (Insta::swEmpresa == Insta::kEdicionZeltamora) propuesta = fecha;
    // Without a valid proposal the box is left alone, and preparar then puts today's date in it if
    // the weekday tab is showing.
    if (propuesta.isValid()) m_text1[1]->setText(propuesta);
}

void PRO_CAPDIASDESC::cargaHorarios()
{
    // m_opciones keeps the shifts in the same order as the items added to each list, because
    // nText2_Click goes from the selected position back to the shift. Sorting or filtering only
    // one of them would show the wrong hours.
    m_opciones.clear();
    for (int d = 1; d <= 7; ++d) {
        m_opciones << CapturaDescanso::turnosDelDia(d);
        nText* l = m_lista[d - 1];
        l->Clear();
        for (const CapturaDescanso::OpcionTurno& o : m_opciones.last()) l->AddItem(o.texto, QVariant(), o.clave);
    }
}

void PRO_CAPDIASDESC::nText1_Click()
{
    const int numero = m_text1[2]->Text().toInt();
    if (numero <= 0) return;
    // Buscar leaves the catalogue on the period found, and the name and start date are read from
    // there. A number that is not found leaves the label and date unchanged.
    if (m_periodos->Buscar(m_tipoPer, numero)) {
        m_lblPeriodo->setCaption(m_periodos->IPNOM());
        m_text1[1]->setText(m_periodos->IPFECI());
    }
}

void PRO_CAPDIASDESC::nText1_Validar(int index, QVariant& valor, bool& cancel)
{
    if (index == 2) {
        // The value goes into the box first because nText1_Click reads the number from there.
        m_text1[2]->setText(valor);
        nText1_Click();
        return;
    }
    if (index != 1) return;
    const QDate d = valor.toDate();
    // The limit day itself is refused too: with a limit of 15/03 the first date accepted is 16/03.
    // An empty date passes here and is left for the check on accepting.
    if (m_fechaTope.isValid() && d.isValid() && d <= m_fechaTope) {
        kv::MsgBox(QStringLiteral("La fecha de descanso debe der mayor que ") + m_fechaTope.toString(QStringLiteral("dd/MM/yyyy"))
                       + QLatin1Char('.'),
                   kv::vbExclamation);
        cancel = true;
    }
}

void PRO_CAPDIASDESC::nTextFin_Validar(QVariant& valor, bool& cancel)
{
    // The end date proposed on opening is the earliest one allowed. An empty date is refused as
    // well, since an invalid QDate sorts before any valid one.
    if (valor.toDate() < CapturaDescanso::hastaDeAnio(m_anioNomina)) cancel = true;
}

void PRO_CAPDIASDESC::nText4_Validar(QVariant& valor, bool&)
{
    // A new count of days worked gives them all to the first shift, so 6 leaves 6 and 0 until the
    // user splits them.
    m_dias1->setText(valor);
    m_dias2->setText(0);
}

void PRO_CAPDIASDESC::nText8_Validar(QVariant& valor, bool&)
{
    // Caps the first shift at the days worked and gives the rest to the second: with 6 worked,
    // typing 4 leaves 2, and typing 9 is cut to 6. The corrected figure goes back through valor.
    // Zero, or the count already in the box, does not touch the second shift.
    const int t = numero(m_trabajan);
    int v = int(valor.toDouble());
    if (v > t) {
        v = t;
        valor = double(v);
    }
    if (v > 0 && v != numero(m_dias1)) m_dias2->setText(t - v);
}

void PRO_CAPDIASDESC::nText10_Validar(QVariant& valor, bool&)
{
    // max() keeps the upper limit from falling below 0, as std::clamp is undefined when its limits
    // are crossed. With 6 days worked and 4 in the first shift, 5 becomes 2.
    const int limite = std::max(0, numero(m_trabajan) - numero(m_dias1));
    const int v = std::clamp(int(valor.toDouble()), 0, limite);
    valor = double(v);
}

void PRO_CAPDIASDESC::nText2_Click(int dia)
{
    if (dia < 1 || dia > 7) return;
    nText* l = m_lista[dia - 1];
    const int clave = l->Text().toInt();
    const int i = l->ListIndex();
    // The first item of the list does not stand for a fixed shift: it empties the two hour boxes
    // and opens them for typing, as does having nothing selected. From the second item on, the
    // shift's own hours are shown and locked.
    if (clave > 0 && i > 1 && i <= m_opciones[dia - 1].size()) {
        const CapturaDescanso::OpcionTurno& o = m_opciones[dia - 1][i - 1];
        m_ent[dia - 1]->setText(o.entrada);
        m_sal[dia - 1]->setText(o.salida);
        m_ent[dia - 1]->setEnabled(false);
        m_sal[dia - 1]->setEnabled(false);
    } else {
        m_ent[dia - 1]->setText(QString());
        m_sal[dia - 1]->setText(QString());
        m_ent[dia - 1]->setEnabled(true);
        m_sal[dia - 1]->setEnabled(true);
    }
    cambio();
}

void PRO_CAPDIASDESC::expandir(bool abrir)
{
    m_expandido = abrir;
    if (abrir) {
        const QRect t = m_tabs->geometry();
        // The panel needs its geometry before colocaBotones runs, because the buttons are placed
        // from its lower edge.
        m_frame3->setGeometry(t.left(), t.bottom() + 1, t.width(), px(kPanel));
        m_frame3->show();
        m_expand->hide();
        colocaBotones();
    } else {
        // Closing only hides the panel. Hours already entered stay in their boxes, and captura
        // still reads them.
        m_frame3->hide();
        m_expand->show();
        colocaBotones();
    }
}

// Copies the screen as it stands, without judging it. Both tabs are read whichever is showing, and
// secuencia tells aceptar which of them was on top.
CapturaDescanso::Captura PRO_CAPDIASDESC::captura()
{
    CapturaDescanso::Captura c;
    c.empleado = m_empleado;
    c.modifica = m_modifica;
    c.fechaTope = m_fechaTope;
    c.edicion = Insta::swEmpresa;
    c.turnoEnDesc = ConfigEmpresa().TURNOENDESC;
    c.secuencia = m_tabs->TabSelected() == 2;
    c.fecha = m_text1[1]->storedText().toDate();
    for (int i = 0; i < 7; ++i) c.dias[i] = m_dia[i]->Value();
    c.docto = m_docto->Text().toString();
    c.turno = m_horario->Text().toInt();
    // Turns 0 into an empty text, so a blank box and a typed 0 reach aceptar as the same thing,
    // while 7 arrives as "7".
    const auto texto = [](nText* t) {
        const int n = int(t->Text().toDouble());
        return n == 0 ? QString() : QString::number(n);
    };
    c.trabajan = texto(m_trabajan);
    c.descansan = texto(m_descansan);
    c.turno1 = m_turno1->Text().toInt();
    c.dias1 = numero(m_dias1);
    c.turno2 = m_turno2->Text().toInt();
    c.dias2 = numero(m_dias2);
    c.hasta = m_hasta->storedText().toDate();
    for (int i = 0; i < 7; ++i) {
        c.de[i] = m_ent[i]->Text().toString();
        c.a[i] = m_sal[i]->Text().toString();
        c.turnoDia[i] = m_lista[i]->Text().toInt();
    }
    return c;
}

void PRO_CAPDIASDESC::Command1_Click(int index)
{
    if (index != 0) {
        m_cancel = true;
        reject();
        return;
    }
    CapturaDescanso::Foco foco = CapturaDescanso::Ninguno;
    // aceptar works on a copy, so a refused attempt cannot leave m_resultado half changed for the
    // next try.
    CapturaDescanso::Resultado r = m_resultado;
    if (!CapturaDescanso::aceptar(captura(), &r, &foco)) {
        nText* destino = nullptr;
        switch (foco) {
        case CapturaDescanso::FocoFecha: destino = m_text1[1]; break;
        case CapturaDescanso::FocoDocto: destino = m_docto; break;
        case CapturaDescanso::FocoTurno1: destino = m_turno1; break;
        case CapturaDescanso::FocoTurno2: destino = m_turno2; break;
        case CapturaDescanso::FocoTrabajan: destino = m_trabajan; break;
        case CapturaDescanso::FocoDescansan: destino = m_descansan; break;
        default: break;
        }
        // The box at fault may be locked or on the tab not showing, and then the focus stays where
        // it is. Either way the dialog remains open for correction.
        if (destino && destino->isEnabled() && destino->isVisible()) destino->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored before accept(), since Doit reads the result as soon as exec returns.
    m_resultado = r;
    m_cancel = false;
    accept();
}

void PRO_CAPDIASDESC::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // When the date box is locked or hidden, as when only the sequence tab is allowed, the focus
    // chosen in preparar is respected.
    if (m_text1[1]->isEnabled() && m_text1[1]->isVisible()) m_text1[1]->setFocus(Qt::OtherFocusReason);
}

void PRO_CAPDIASDESC::closeEvent(QCloseEvent* e)
{
    // Takes the place of QDialog's own handler, which would go through reject().
    e->accept();
    mEngine::Terminar(this);
}
