/*
 * Lets the user choose a past year and has SeparaAnio move its records out of the company database
 * into a new one. The year list is filled on construction; Trabajo turns the selection into a
 * request and keeps the outcome for resultado().
 */
#include "maintenance/UT_EXP_YEAR.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/ui/Constructor.h"
#include "maintenance/RespaldoEmpresa.h"

using namespace kv::maintenance;

UT_EXP_YEAR::UT_EXP_YEAR(QWidget* parent) : VentanaMantenimiento(QStringLiteral("UT_EXP_YEAR"), EstiloBitacora::ExpYear, parent)
{
    ui::Constructor b(this);
    ponCaption(b, QStringLiteral("Separar Kronvale de años anteriores"), 120, 60, 7200);
    Frame1 = b.marco(this, {QStringLiteral("Frame1"), QStringLiteral("Datos a importar"), 120, 420, 7200, 1800});
    nLabel1 = b.etiqueta(Frame1, {QStringLiteral("nLabel1"),
                                  QStringLiteral("Este proceso generará una nueva base de datos con los registros del año a separar y "
                                                 "borrará de la actual todos estos registros. Se recomienda respaldar la base de datos "
                                                 "antes de continuar este proceso."),
                                  120, 300, 6900, 900});
    nText1 = b.texto(Frame1, {QStringLiteral("nText1"), nText::ComboList, QStringLiteral("Año a separar"), 1500, 120, 1320, 3000});
    ponBitacora(b, 120, 2340, 7200, 2400, QStringLiteral("Reparando"), 340, QStringLiteral("Registros"), 110);
    ponTiempo(b, 120, 4860, 2400);
    ponBotones(b, 4200, 4860, 1400);
    terminar(b);
    CargaAnosNomina();
}

void UT_EXP_YEAR::CargaAnosNomina()
{
    nText1->Clear();
    // The year is also the item's data, which Trabajo reads back. With 2023, 2022 and 2021 listed,
    // ListCount() is 3 and the line below selects 2021.
    for (int y : kv::maintenance::CargaAnosNomina(kv::cnn())) nText1->AddItem(QString::number(y), y, y);
    if (nText1->ListCount() > 0) nText1->setListIndex(nText1->ListCount()); // 1-based: the oldest
}

// Hides the input frame, runs the separation with progress going to the log through AgregaInfo,
// and reports only success or failure; the details stay in m_resultado.
bool UT_EXP_YEAR::Trabajo()
{
    Frame1->setVisible(false);
    PeticionSepara p;
    // List positions start at 1, so an index below 1 means nothing is selected and the year is
    // sent as 0.
    p.anio = nText1->ListIndex() >= 1 ? nText1->ItemData(nText1->ListIndex()).toInt() : 0;
    p.clavePg = claveDelMenu(kv::cnn(), m_menu);
    p.menu = m_menu;
    p.agrega = [this](const QString& t, qint64 n) { AgregaInfo(t, n); };
    m_resultado = SeparaAnio(kv::cnn(), p);
    return m_resultado.ok;
}
