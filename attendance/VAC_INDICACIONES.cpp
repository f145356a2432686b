/*
 * Lets the user pick the vacation year and stores it in the company setting VACROLYEAR. The
 * constructor fills the list and selects the year in use; nButton1_Click writes the choice,
 * refreshes the settings and closes the dialog.
 */
#include "attendance/VAC_INDICACIONES.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "engine/RutinasAsistenciaVacaciones.h"

VAC_INDICACIONES::VAC_INDICACIONES(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("VAC_INDICACIONES"));
    setModal(true);
    ui::Constructor b(this);
    auto* caption = b.etiqueta(this, {"lblCaption", "Indicaciones del ciclo vacacional", 120, 300, 4800, 300});
    m_anios = b.texto(this, {"nText1", nText::ComboList, "Año calendario de VACACIONES", 2700, 120, 1100, 3900, 4});
    m_aceptar = b.boton(this, {"nButton1", "&Aceptar", 120, 1700, 1500, 420});
    m_guia = b.boton(this, {"nButton3", "Guía rápida", 1740, 1700, 1500, 420});
    m_salir = b.boton(this, {"nButton2", "&Salir", 3360, 1700, 1500, 420});
    connect(m_aceptar, &nButton::Click, this, &VAC_INDICACIONES::nButton1_Click);
    connect(m_salir, &nButton::Click, this, &QDialog::reject);
    b.terminar();

    RutinasAsistencia::CargaAnosVacaciones(*m_anios, true);
    // A stored year missing from the list is added, so the dialog always shows the year in use.
    const int actual = ConfigEmpresa().VACROLYEAR;
    if (actual > 0) {
        int i = 1;
        while (i <= m_anios->ListCount() && m_anios->ItemData(i).toInt() != actual) ++i;
        // A search without a match ends one past the last entry: with 3 years in the list i is 4,
        // the position the added year takes and the one selected next.
        if (i > m_anios->ListCount()) m_anios->AddItem(QString::number(actual), actual, actual);
        m_anios->setListIndex(i);
    }
    setWindowTitle(QStringLiteral("Indicaciones del ciclo vacacional"));
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this, caption);
    // A frameless window has no title bar to drag, so the caption label is handed over for that.
    ArrastraForma::instalar(this, caption);
}

void VAC_INDICACIONES::nButton1_Click()
{
    const int i = m_anios->ListIndex();
    // List positions count from 1, so a lower value means no year is chosen.
    if (i < 1) return;
    tConfigEmpresa& cfg = ConfigEmpresa();
    if (!cfg.Grabar(QStringLiteral("VACROLYEAR"), m_anios->ItemData(i).toInt())) return;
    // Both calls come before accept(), so the settings are read again before the caller carries
    // on.
    cfg.Modificado();
    cfg.Leer(true);
    accept();
}
