/*
 * Asks for a date and a letter text in a modal dialog, used through the static Doit. Doit builds
 * the dialog, runs it on screen or through an installed Conductor, and judges the outcome by
 * m_cancelado, not by the dialog's result code. That flag starts true and only aceptar clears it,
 * once both fields pass, so closing the dialog in another way counts as a cancel.
 */
#include "payroll/capture/UT_IMPRIMEFORMATO.h"

#include "controls/nButton.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "core/ui/KeyPress.h"

namespace {

UT_IMPRIMEFORMATO::Conductor& impConductor()
{
    // Built on first use, so setConductor does not depend on the order of static initialization.
    // While the function is empty, Doit shows the real dialog.
    static UT_IMPRIMEFORMATO::Conductor c;
    return c;
}

} // namespace

void UT_IMPRIMEFORMATO::setConductor(Conductor c) { impConductor() = std::move(c); }

UT_IMPRIMEFORMATO::UT_IMPRIMEFORMATO(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("UT_IMPRIMEFORMATO"));
    setWindowTitle(QStringLiteral("Imprimir oficios"));
    setModal(true);
    ui::Constructor b(this);
    auto* caption = b.etiqueta(this, {"lblCaption", "Imprimir oficios", 120, 120, 4800});
    nText1 = b.texto(this, {"nText1", nText::fecha, "Fecha", 900, 120, 600, 2600});
    nText2 = b.texto(this, {"nText2", nText::Alfabetico, "Oficio", 900, 120, 1000, 4800, 100});
    nButton1[0] = b.boton(this, {"nButton1_0", "Aceptar", 2500, 1500, 1200, 360});
    nButton1[1] = b.boton(this, {"nButton1_1", "Cancelar", 3750, 1500, 1200, 360});
    b.terminar();
    ArrastraForma::instalar(this, caption);
    RutinasAsistencia::KeyPress(this);
    nText1->setText(QDate::currentDate());
    connect(nButton1[1], &nButton::Click, this, [this] {
        m_cancelado = true;
        reject();
    });
    connect(nButton1[0], &nButton::Click, this, [this] {
        if (aceptar()) accept();
    });
}

// Fields are checked in screen order and the focus goes to the first one missing.
bool UT_IMPRIMEFORMATO::aceptar()
{
    if (!nText1->Text().toDate().isValid()) {
        kv::MsgBox(QStringLiteral("No ha indicado la fecha del oficio."), kv::vbExclamation);
        nText1->setFocus();
        return false;
    }
    if (nText2->Text().toString().trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("No ha indicado el oficio."), kv::vbExclamation);
        nText2->setFocus();
        return false;
    }
    m_cancelado = false;
    return true;
}

bool UT_IMPRIMEFORMATO::Doit(QDate& fecha, QString& oficio)
{
    UT_IMPRIMEFORMATO d;
    if (impConductor()) impConductor()(d);
    else d.exec();
    // A cancel leaves the caller's fecha and oficio as they were.
    if (d.m_cancelado) return true;
    fecha = d.nText1->Text().toDate();
    oficio = d.nText2->Text().toString();
    return false;
}
