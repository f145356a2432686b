#include "engine/UT_GENAUTOMATICA.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "engine/ArrastraForma.h"
#include "engine/CamposVentana.h"

#include <QRadioButton>

namespace {
using CamposVentana::px;
} // namespace

UT_GENAUTOMATICA::UT_GENAUTOMATICA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_GENAUTOMATICA"));
    setWindowTitle(QStringLiteral("Generación automática de movimientos."));
    setModal(true);
    resize(px(6600), px(4200));

    auto* caption = new nLabel(this);
    caption->setCaption(QStringLiteral("Corrección automática de movimientos."));
    caption->setGeometry(px(120), px(420), px(6300), px(300));

    nEmpleados = new nText(this);
    nEmpleados->setEdit(nText::Seleccion);
    nEmpleados->setCaption(QStringLiteral("Empleados"));
    nEmpleados->setCaptionWidth(1500);
    nEmpleados->setGeometry(px(120), px(900), px(6300), px(300));

    nInterpolar = new nCheck(this);
    nInterpolar->setCaption(QStringLiteral("Interpolar la hora de registro"));
    nInterpolar->setGeometry(px(120), px(1350), px(4000), px(255));
    const char* const minutos[] = {"minutos a la entrada", "minutos a la salida"};
    for (int i = 0; i < 2; ++i) {
        nMinutos[size_t(i)] = new nText(this);
        nMinutos[size_t(i)]->setEdit(nText::numeros);
        nMinutos[size_t(i)]->setMaxLength(3);
        nMinutos[size_t(i)]->setEditNumeroFixed(false);
        nMinutos[size_t(i)]->setCaption(QString::fromUtf8(minutos[i]));
        nMinutos[size_t(i)]->setCaptionWidth(2200);
        nMinutos[size_t(i)]->setGeometry(px(420), px(1720 + i * 380), px(3000), px(300));
    }

    // One of two; the first is chosen when the window opens.
    const char* const opciones[] = {"Generar movimientos faltantes", "Corregir movimientos existentes"};
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(opciones[i]), this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[size_t(i)]->setGeometry(px(120), px(2520 + i * 340), px(4500), px(255));
    }
    Option1[0]->setChecked(true);

    for (int i = 0; i < 2; ++i) {
        nButton1[size_t(i)] = new nButton(this);
        nButton1[size_t(i)]->setButtonStyle(i == 0 ? OkButton : ExitButton);
        nButton1[size_t(i)]->setGeometry(px(3300 + i * 1600), px(3550), px(1500), px(420));
        connect(nButton1[size_t(i)], &nButton::Click, this, &QDialog::reject);
    }

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, caption);
}
