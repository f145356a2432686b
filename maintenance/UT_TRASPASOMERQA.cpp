/*
 * Runs two transfers for a branch from one dialog: productivity read into the pre-payroll, and one
 * day's attendance sent out. The period is fixed once, when m_traspaso is built, and fills the
 * week label, the period box and the list of days. Both transfers take the connection and branch
 * from the boxes through ajustes() at the moment of the click. The attendance run sets
 * m_ejecutando for its whole length; until it ends, the run button, reject and closeEvent only
 * raise m_cancelar, which the transfer receives by pointer.
 */
#include "maintenance/UT_TRASPASOMERQA.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QLocale>

using kv::maintenance::AjustesSucursal;
using kv::maintenance::PeriodoSucursal;
using kv::maintenance::ResumenProductividad;
using kv::maintenance::TraspasoSucursal;

UT_TRASPASOMERQA::UT_TRASPASOMERQA(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_traspaso(PeriodoSucursal::actual())
{
    setObjectName(QStringLiteral("UT_TRASPASOMERQA"));
    setModal(true);
    setWindowTitle(QStringLiteral("Respaldo de información"));
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {QStringLiteral("lblCaption"), QStringLiteral("Leer productividad"), 120, 60, 7500, 300});

    const char* const conexion[] = {"Servidor", "Base de datos", "Usuario:", "Pass:"};
    for (int i = 0; i < 4; ++i)
        ntext1[size_t(i)] = b.texto(this, {QStringLiteral("ntext1(%1)").arg(i), nText::Alfabetico, QString::fromUtf8(conexion[i]), 1500,
                                           120, 480 + i * 360, 6000, 255});
    // Masks only what is shown; Text() is still what ajustes() reads as the password.
    ntext1[TxtPass]->setPasswordChar(QStringLiteral("*"));

    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 120, 1980, 7500, 3000,
                            {QStringLiteral("Leer productividad"), QStringLiteral("Pasar asistencia a productividad.")});
    nFrame* prod = b.pagina(nTabStrip1, TabProductividad, QStringLiteral("fraProductividad"));
    nFrame* asis = b.pagina(nTabStrip1, TabAsistencia, QStringLiteral("fraAsistencia"));

    // ---- productivity
    lblSemana = b.etiqueta(prod, {QStringLiteral("lblSemana"), QString(), 120, 120, 7000});
    b.etiqueta(prod, {QStringLiteral("lblEntrada"), QStringLiteral("Entrada: [ PRODUCTIVIDAD DE MERQA]"), 120, 420, 7000});
    b.etiqueta(prod, {QStringLiteral("lblSalida"), QStringLiteral("Salida:    [PRENOMINA DE KRONVALE]"), 120, 720, 7000});
    nGrid1 = b.rejilla(prod, QStringLiteral("nGrid1"), 120, 1080, 7000, 1200,
                       {{QStringLiteral("Información"), 230, 0}, {QStringLiteral("Días"), 80, 1}, {QStringLiteral("Importe"), 120, 1}});
    nGrid1->setAllowEdit(false);
    lblTotal = b.etiqueta(prod, {QStringLiteral("lblTotal"), QString(), 120, 2400, 7000});

    // ---- attendance
    const char* const datos[] = {"Sucursal", "Período", "Fecha"};
    const int tipos[] = {nText::numeros, nText::Alfabetico, nText::ComboList};
    for (int i = 0; i < 3; ++i)
        nText2[size_t(i)] = b.texto(asis, {QStringLiteral("nText2(%1)").arg(i), tipos[i], QString::fromUtf8(datos[i]), 1500, 120,
                                           120 + i * 360, i == TxtSucursal ? 2700 : 5400, i == TxtSucursal ? 9.0 : 60.0});
    // The period comes from m_traspaso and is shown for information, so it cannot be typed over.
    nText2[TxtPeriodo]->setEnabled(false);
    nLabel3 = b.etiqueta(asis, {QStringLiteral("nLabel3"), QStringLiteral("Registros leidos:"), 120, 1380, 1800});
    nLabel4 = b.etiqueta(asis, {QStringLiteral("nLabel4"), QString(), 2040, 1380, 1800});

    Command1[CmdGenerar] = b.boton(this, {QStringLiteral("Command1(0)"), QStringLiteral("Generar"), 4380, 5160, 1500});
    Command1[CmdCerrar] = b.boton(this, {QStringLiteral("Command1(1)"), QStringLiteral("Cerrar"), 6060, 5160, 1500});
    Command1[CmdGenerar]->setButtonStyle(GenerateButton);
    // The index is captured by value, so each button reports its own position: 0 runs, 1 closes.
    for (int i = 0; i < 2; ++i) connect(Command1[size_t(i)], &nButton::Click, this, [this, i] { Command1_Click(i); });

    b.terminar();
    nTabStrip1->FormLoad();
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this, lblCaption);
    // A frameless window has no title bar of its own, so the caption label is passed on to stand
    // in for one.
    ArrastraForma::instalar(this, lblCaption);

    const PeriodoSucursal& p = m_traspaso.periodo();
    // With no period found, the week, the period box and the list of days stay empty, while the
    // summary and the connection settings below are still loaded.
    if (p.hallado) {
        lblSemana->setCaption(p.nombre);
        nText2[TxtPeriodo]->setText(p.nombre);
        // Both ends are included: a period from the 1st to the 7th lists seven days. An invalid
        // start date adds none. Each item carries its QDate as data, which the attendance run
        // reads back.
        for (QDate d = p.ini; d.isValid() && d <= p.fin; d = d.addDays(1))
            nText2[TxtFecha]->AddItem(d.toString(QStringLiteral("dd/MM/yyyy")), QVariant(), d);
        if (nText2[TxtFecha]->ListCount() > 0) nText2[TxtFecha]->setListIndex(1);
    }
    muestraResumen(ResumenProductividad::leer(p));
    const AjustesSucursal a = AjustesSucursal::leer();
    ntext1[TxtServidor]->setText(a.servidor);
    ntext1[TxtBase]->setText(a.base);
    ntext1[TxtUsuario]->setText(a.usuario);
    ntext1[TxtPass]->setText(a.password);
    nText2[TxtSucursal]->setText(a.sucursal);
}

// Takes the boxes as they stand, edited or not, so a changed server applies to the next run
// without reopening the window. The password alone is not trimmed, since spaces can be part of it.
AjustesSucursal UT_TRASPASOMERQA::ajustes() const
{
    AjustesSucursal a;
    a.servidor = ntext1[TxtServidor]->Text().toString().trimmed();
    a.base = ntext1[TxtBase]->Text().toString().trimmed();
    a.usuario = ntext1[TxtUsuario]->Text().toString().trimmed();
    a.password = ntext1[TxtPass]->Text().toString();
    a.sucursal = nText2[TxtSucursal]->Text().toString().trimmed();
    return a;
}

void UT_TRASPASOMERQA::muestraResumen(const ResumenProductividad& r)
{
    const QLocale c(QLocale::C);
    nGrid1->setRows(2);
    nGrid1->setTextMatrix(1, 1, QStringLiteral("Productividad"));
    nGrid1->setTextMatrix(1, 2, c.toString(r.diasProd));
    nGrid1->setTextMatrix(1, 3, c.toString(r.importeProd, 'f', 2));
    nGrid1->setTextMatrix(2, 1, QStringLiteral("Castigo de productividad"));
    nGrid1->setTextMatrix(2, 2, c.toString(r.diasCastigo));
    nGrid1->setTextMatrix(2, 3, c.toString(r.importeCastigo, 'f', 2));
}

void UT_TRASPASOMERQA::Command1_Click(int index)
{
    // m_ejecutando is true only inside the TraspasaAsistencia call below, so a click that lands
    // here comes from events handled during that call. It must not start a second transfer; the
    // close button is ignored.
    if (m_ejecutando) {
        // While a push runs the run button is its cancel.
        if (index == CmdGenerar) m_cancelar = true;
        return;
    }
    if (index == CmdCerrar) {
        done(QDialog::Rejected);
        return;
    }
    if (nTabStrip1->TabSelected() == TabProductividad) {
        // This transfer runs to its end without the cancel button or m_ejecutando. When it fails,
        // the grid and the total keep their earlier figures.
        const TraspasoSucursal::ResultadoProd r = m_traspaso.TraspasaProd(ajustes());
        if (r.ok) {
            muestraResumen(r.resumen);
            lblTotal->setCaption(QString::number(r.renglones));
        }
        return;
    }
    // The date comes from the item's data, so the dd/MM/yyyy text never has to be parsed back.
    const QDate dia = nText2[TxtFecha]->ItemData(nText2[TxtFecha]->ListIndex()).toDate();
    // Set before the call, so that events handled during it already find the run guarded. The flag
    // and both buttons are put back as soon as the call returns, whether the run finished or was
    // cancelled.
    m_ejecutando = true;
    Command1[CmdGenerar]->setButtonStyle(CancelButton);
    Command1[CmdCerrar]->setEnabled(false);
    // The callback shows the running count in nLabel4 while the transfer is under way.
    m_traspaso.TraspasaAsistencia(ajustes(), dia, &m_cancelar, [this](long n) { nLabel4->setCaption(QString::number(n)); });
    m_ejecutando = false;
    Command1[CmdGenerar]->setButtonStyle(GenerateButton);
    Command1[CmdCerrar]->setEnabled(true);
}

// Escape arrives here. During a run the dialog must stay, because the transfer is still using its
// members and labels; the key becomes a cancel request and has to be pressed again afterwards to
// close.
void UT_TRASPASOMERQA::reject()
{
    if (m_ejecutando) {
        m_cancelar = true;
        return;
    }
    QDialog::reject();
}

// The same rule for a close request from the window system: ignoring the event keeps the window
// open until the run has returned.
void UT_TRASPASOMERQA::closeEvent(QCloseEvent* e)
{
    if (m_ejecutando) {
        m_cancelar = true;
        e->ignore();
        return;
    }
    e->accept();
}
