/*
 * Lets the user choose the current payroll period for each payroll type the company uses. Each
 * type has a number box with labels, and one grid lists the periods of the type whose box last had
 * the focus, kept in m_activo. Typing a number or clicking a grid row ends in nText1_Modificado,
 * which corrects the number and fills the labels. Nothing is stored until Aceptar, which passes
 * all the numbers at once after the user agrees to close the other windows.
 */
#include "attendance/PRO_INDICACIONES.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>

namespace ind = kv::attendance::indicaciones;

namespace {
// Read with t - 1, so it needs a name for each type up to kTipos.
const char* const kIndicacionesTipos[] = {"Semana", "Quincenal", "Mensual", "Decenal", "Especial"};
}

// Builds a row of controls for each type, used or not, so that the arrays can be indexed by type
// number from 1. Unused types stay hidden and disabled.
PRO_INDICACIONES::PRO_INDICACIONES(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PRO_INDICACIONES"));
    setWindowTitle(QStringLiteral("Indicaciones del período actual"));
    ui::Constructor b(this);
    b.etiqueta(this, {"ldescripcion", "Indicaciones del período actual", 120, 60, 6000, 300});
    m_grid = b.rejilla(this, QStringLiteral("ngrid1"), 120, 420, 9600, 2400,
                       {{QStringLiteral("No."), 40, 1},
                        {QStringLiteral("Descripción del período"), 300, 0},
                        {QStringLiteral("Mes"), 100, 0},
                        {QStringLiteral("Num."), 60, 0},
                        {QStringLiteral("Histórico"), 100, 0}});
    m_grid->setAllowEdit(false);
    m_grid->setAllowInsert(false);
    m_grid->setAllowDelete(false);
    m_grid->setAllowSort(false);
    m_grid->setAlwaysHighLight(true);

    // If the periods cannot be read the boxes stay empty, and m_cargado makes Aceptar refuse to
    // store them.
    const bool cargado = ind::leer(m_tipos);
    m_cargado = cargado;
    const int y0 = 2960;
    const QList<nLabel*> cabeceras =
        b.etiquetas(this, {{"nlabel2", "Mes", 5060, y0, 1500}, {"nlabel2", "Np", 6620, y0, 700}, {"nlabel2", "Histórico", 7380, y0, 1300}});
    cabeceras.at(1)->setToolTip(QStringLiteral("Clave de dos caracteres del mes del período"));
    int top = y0;
    nText* primero = nullptr;
    for (int t = 1; t <= ind::kTipos; ++t) {
        const bool uso = ConfigEmpresa().ITPTIP(t) == QLatin1String("S");
        if (uso) {
            // Only types in use move down, which leaves no gaps: with types 1 and 3 in use their
            // rows stand at 3260 and 3560, and the buttons at 4010.
            top += 300;
            ++m_enUso;
        }
        auto& l = m_etiquetas[size_t(t)];
        l[0] = b.etiqueta(this, {"nlabel1", QString::fromLatin1(kIndicacionesTipos[t - 1]), 120, top + 30, 1300});
        m_numero[size_t(t)] = b.texto(this, {"ntext1", nText::numeros, "", 0, 1460, top, 500, 2});
        l[1] = b.etiqueta(this, {"nlabel1", "", 2020, top + 30, 2980});
        l[2] = b.etiqueta(this, {"nlabel1", "", 5060, top + 30, 1500});
        l[3] = b.etiqueta(this, {"nlabel1", "", 6620, top + 30, 700});
        l[4] = b.etiqueta(this, {"nlabel1", "", 7380, top + 30, 1300});
        m_numero[size_t(t)]->setProperty("Index", t - 1);
        // Five separate runs of numbers, so no two labels share an Index: type 1 gets 20, 0, 5, 10
        // and 15, type 2 gets 21, 1, 6, 11 and 16.
        const int indices[5] = {t + 19, t - 1, t + 4, t + 9, t + 14};
        for (int k = 0; k < 5; ++k) l[size_t(k)]->setProperty("Index", indices[k]);
        nText* caja = m_numero[size_t(t)];
        caja->setEnabledProperty(uso);
        caja->setVisible(uso);
        for (nLabel* e : l) e->setVisible(uso);
        connect(caja, &nText::Modificado, this, [this, t] { nText1_Modificado(t - 1); });
        if (uso && cargado) {
            // Starts from the period the user has now; the call after it corrects the number if
            // needed and fills the labels.
            caja->setText(int(Usuario().NOMINA_IPNO(t)));
            nText1_Modificado(t - 1);
            if (!primero) primero = caja;
        }
    }
    const int botones = top + 450;
    m_boton[0] = b.boton(this, {"nbutton1", "Aceptar", 5900, botones, 1300, 360});
    m_boton[1] = b.boton(this, {"nbutton1", "Salir", 7380, botones, 1300, 360});
    m_boton[0]->setButtonStyle(OkButton);
    m_boton[1]->setButtonStyle(ExitButton);
    for (int i = 0; i < 2; ++i) {
        m_boton[size_t(i)]->setProperty("Index", i);
        connect(m_boton[size_t(i)], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    b.terminar();

    connect(m_grid, &nGrid::Click, this, [this](long&) { nGrid1_Click(); });
    connect(m_grid, &nGrid::DblClick, this, [this](long&) { nGrid1_Click(); });
    connect(m_grid, &nGrid::HelpText, this, [](QString& texto) { texto = QStringLiteral("Seleccione el número de período a procesar"); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // The focus may land on a widget inside the box rather than on the box itself, so both are
        // tested. ahora is null when the application loses the focus.
        for (int t = 1; t <= ind::kTipos; ++t)
            if (ahora && (ahora == m_numero[size_t(t)] || m_numero[size_t(t)]->isAncestorOf(ahora))) nText1_GotFocus(t - 1);
    });
    // The grid shows the periods of the first type in use.
    for (int t = 1; t <= ind::kTipos; ++t)
        if (m_numero[size_t(t)]->isEnabled()) {
            nText1_GotFocus(t - 1);
            break;
        }
}

// Fills the grid with the periods of the type and selects the row of the number in its box.
// Returning to the same type does nothing, so the grid is not rebuilt at each change of focus.
void PRO_INDICACIONES::nText1_GotFocus(int index)
{
    const int t = index + 1;
    if (t == m_activo) return;
    m_activo = t;
    const ind::Tipo& tipo = m_tipos[size_t(t)];
    m_grid->setUpdatesEnabled(false);
    m_grid->Clear();
    // Row 1 is the choice of not processing the type, with number 00, so the periods start at row
    // 2.
    m_grid->setRows(tipo.periodos.size() + 1);
    m_grid->setTextMatrix(1, colNumero, QStringLiteral("00"));
    m_grid->setTextMatrix(1, colDescripcion, QStringLiteral("*** No se procesa esta vez ***"));
    long fila = 1;
    // Stays on row 1 when the box holds 0 or a number not in the list.
    long seleccion = 1;
    const int actual = m_numero[size_t(t)]->Text().toInt();
    for (const ind::Periodo& p : tipo.periodos) {
        ++fila;
        m_grid->setTextMatrix(fila, colNumero, RutinasAsistencia::PadCero(p.numero, 2));
        m_grid->setTextMatrix(fila, colDescripcion, QStringLiteral("  ") + p.nombre);
        m_grid->setTextMatrix(fila, colMes, RutinasAsistencia::Mes2Str(p.mes));
        m_grid->setTextMatrix(fila, colNum, p.mesCodigoMostrado());
        if (p.numero == tipo.hoy) {
            // Editing is off in this grid, so the flag records no change; it sets the row of
            // tipo.hoy apart from the others.
            for (int c = colNumero; c <= colNum; ++c) m_grid->setCellModificado(fila, c, true);
            m_grid->setTextMatrix(fila, colHistorico, QStringLiteral("Actual"));
        }
        if (p.numero == actual) seleccion = fila;
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->setRow(seleccion);
    m_grid->Refresh();
}

// Brings the number to one the type accepts and shows its period. With 0, or a number without a
// period, the labels are blanked.
void PRO_INDICACIONES::nText1_Modificado(int index)
{
    const int t = index + 1;
    nText* caja = m_numero[size_t(t)];
    const ind::Tipo& tipo = m_tipos[size_t(t)];
    const int n = ind::ajustar(tipo, caja->Text().toInt());
    // Written only when it differs, so an accepted number is left as typed and does not set off
    // another change.
    if (n != caja->Text().toInt()) caja->setText(n);
    const ind::Periodo* p = n > 0 ? tipo.buscar(n) : nullptr;
    auto& l = m_etiquetas[size_t(t)];
    l[1]->setCaption(p ? p->nombre : QString());
    l[2]->setCaption(p ? RutinasAsistencia::Mes2Str(p->mes) : QString());
    l[3]->setCaption(p ? p->mesCodigo : QString());
    l[4]->setCaption(QString());
}

// Puts the clicked row's number in the active type's box: 07 becomes 7, and 00 becomes 0, the type
// not being processed.
void PRO_INDICACIONES::nGrid1_Click()
{
    if (m_activo < 1) return;
    const long r = m_grid->Row();
    if (r < 1 || r > m_grid->Rows()) return;
    m_numero[size_t(m_activo)]->setText(m_grid->TextMatrix(r, colNumero).toString().left(3).trimmed().toInt());
    nText1_Modificado(m_activo - 1);
}

// Button 0 stores and closes, button 1 only closes. Each refusal returns before ind::aceptar, so
// the window stays open with nothing stored.
void PRO_INDICACIONES::nButton1_Click(int index)
{
    if (index == 0) {
        // Without a type in use (or without the periods read) the boxes hold nothing chosen:
        // storing them would zero every current period and close the user's windows.
        if (!m_cargado || m_enUso == 0) {
            kv::MsgBox(m_cargado ? QStringLiteral("No hay ningún tipo de nómina en uso en la empresa, así que no hay período que indicar. "
                                                  "No se guardó nada.")
                                 : QStringLiteral("No se pudieron leer los períodos de nómina. No se guardó nada."),
                       kv::vbExclamation);
            return;
        }
        // The other windows close so that they start again on the new periods; closing drops what
        // they hold unsaved, so the user says first whether they may close.
        if (!mEngine::ConfirmaCierre(mEngine::PorCerrar(false), QStringLiteral("Para trabajar con los nuevos períodos"),
                                     QStringLiteral("no se guarda nada y las ventanas siguen abiertas"), windowTitle()))
            return;
        // One place more than the types, so that the type number is the index; place 0 stays at 0
        // and unused types send the 0 of their empty box.
        std::array<int, ind::kTipos + 1> numeros{};
        for (int t = 1; t <= ind::kTipos; ++t) numeros[size_t(t)] = m_numero[size_t(t)]->Text().toInt();
        ind::aceptar(numeros);
    }
    close();
}

// Both buttons and the window's own close control come through here, so mEngine is told of the end
// in each case.
void PRO_INDICACIONES::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
