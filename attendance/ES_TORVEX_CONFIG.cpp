/*
 * Edits the economic-time settings held in SaldosAnuales::Config: one switch and three texts, for
 * the hours, the months from which it applies and the payroll filter. cargar fills the controls
 * and Guardar collects and stores them; an edit in between reaches modificado, which brings up the
 * save button. m_cargando separates the two cases, so that filling the controls is not taken for
 * an edit.
 */
#include "attendance/ES_TORVEX_CONFIG.h"

#include "attendance/SaldosAnuales.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

ES_TORVEX_CONFIG::ES_TORVEX_CONFIG(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ES_TORVEX_CONFIG"));
    setWindowTitle(QStringLiteral("Configuración de tiempo económico"));
    ui::Constructor b(this);
    auto* marco = b.marco(this, {"Frame1", "Tiempo economico", 0, 0, 0, 0, frCaptionLine});
    nCheck1 = b.casilla(marco, {"nCheck1", "Utilizar tiempo económico"});
    ntext1[0] = b.texto(marco, {"", nText::numeros, "Horas", 1800, 0, 0, 0, 4.2, "TECOHRAS"});
    ntext1[1] = b.texto(marco, {"", nText::numeros, "Solo a partir de:", 1800, 0, 0, 0, 3, "TECOANTIG"});
    auto* meses = b.etiqueta(marco, {"", "meses"});
    ntext1[2] = b.texto(marco, {"", nText::Seleccion, "Filtro por nómina ", 1800, 0, 0, 0, 0, "TECOFILTRO"});
    // Same order as the boxes in ntext1 and as the values in cargar; a box moved in one place
    // would show or store another setting's value.
    const char* claves[] = {"TECOHRAS", "TECOANTIG", "TECOFILTRO"};
    for (int i = 0; i < 3; ++i) {
        ntext1[i]->setObjectName(QStringLiteral("ntext1_%1").arg(i));
        ntext1[i]->setProperty("Index", i);
        ntext1[i]->setAdoCampo(QString::fromLatin1(claves[i]));
        connect(ntext1[i], &nText::Modificado, this, &ES_TORVEX_CONFIG::modificado);
    }
    connect(nCheck1, &nCheck::Click, this, &ES_TORVEX_CONFIG::modificado);
    auto* ml = new QVBoxLayout(marco);
    ml->setContentsMargins(8, 26, 8, 8);
    ml->addWidget(nCheck1);
    ml->addWidget(ntext1[0]);
    auto* fila = new QHBoxLayout;
    fila->addWidget(ntext1[1], 1);
    fila->addWidget(meses);
    ml->addLayout(fila);
    ml->addWidget(ntext1[2]);

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Back_Only);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) {
        if (boton == NavSave) {
            if (!Guardar()) return; // the changes stay on screen, still to be saved
            // cargar does not touch the bar, so the save button has to be taken away here, and
            // only after Guardar has succeeded.
            nNavigation1->setStyle(Back_Only);
            cargar();
        } else if (boton == navback) {
            close();
        }
    });
    auto* lay = new QVBoxLayout(this);
    // the bar right under the settings: its save button shows there as soon as one changes
    lay->addWidget(marco);
    lay->addWidget(nNavigation1);
    lay->addStretch();
    b.terminar();
    cargar();
    resize(480, 260);
}

// The bar changes for edits by the user; signals raised while cargar fills the boxes are ignored.
void ES_TORVEX_CONFIG::modificado()
{
    if (!m_cargando) nNavigation1->setStyle(Save_Cancel);
}

// Shows the stored settings and clears the modified mark of the texts. The switch is set before
// m_cargando falls, so a click signal from it would not bring up the save button.
void ES_TORVEX_CONFIG::cargar()
{
    m_cargando = true;
    const SaldosAnuales::Config c = SaldosAnuales::cargar();
    const QString valores[] = {c.horas, c.antig, c.filtro};
    for (int i = 0; i < 3; ++i) {
        ntext1[i]->setText(valores[i]);
        ntext1[i]->setModificado(false);
    }
    nCheck1->setValue(c.usarTec);
    m_cargando = false;
}

// Gathers the controls into a fresh Config and stores it. The texts go on trimmed but otherwise as
// typed; the filter is the one value checked here, and an unreadable one stores nothing at all.
// False tells the save button's handler to keep the window as it is.
bool ES_TORVEX_CONFIG::Guardar()
{
    SaldosAnuales::Config c;
    c.usarTec = nCheck1->Value();
    c.horas = ntext1[0]->Text().toString().trimmed();
    c.antig = ntext1[1]->Text().toString().trimmed();
    c.filtro = ntext1[2]->Text().toString().trimmed();
    // a payroll filter its box refused is not stored
    if (!kv::FiltroEmpleados::textoValido(c.filtro)) {
        kv::MsgBox(kv::FiltroEmpleados::mensaje(ntext1[2]->Caption()), kv::vbExclamation);
        ntext1[2]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return SaldosAnuales::Guardar(c);
}

void ES_TORVEX_CONFIG::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
