/*
 * Builds a frameless modal dialog for generating or correcting attendance movements: which
 * employees, whether to interpolate the time, the minutes at entry and exit, and one of two modes.
 * The constructor does all the work, placing the controls first and then sizing, drawing and
 * making the form draggable by its caption.
 */
#include "engine/UT_GENAUTOMATICA.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QRadioButton>

UT_GENAUTOMATICA::UT_GENAUTOMATICA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_GENAUTOMATICA"));
    setWindowTitle(QStringLiteral("Generación automática de movimientos."));
    setModal(true);
    resize(ui::px(6600), ui::px(4200));
    ui::Constructor b(this);

    auto* caption = b.etiqueta(this, {"", "Corrección automática de movimientos.", 120, 420, 6300, 300});
    nEmpleados = b.texto(this, {"", nText::Seleccion, "Empleados", 1500, 120, 900, 6300, 0, "", 300});
    nInterpolar = b.casilla(this, {"", "Interpolar la hora de registro", 120, 1350, 4000});
    const char* const minutos[] = {"minutos a la entrada", "minutos a la salida"};
    for (int i = 0; i < 2; ++i) {
        // The two boxes sit at heights 1720 and 2100, a step of 380 per row.
        nMinutos[size_t(i)] = b.texto(this, {"", nText::numeros, minutos[i], 2200, 420, 1720 + i * 380, 3000, 3, "", 300});
        nMinutos[size_t(i)]->setEditNumeroFixed(false);
    }

    // One of two; the first is chosen when the window opens.
    const char* const opciones[] = {"Generar movimientos faltantes", "Corregir movimientos existentes"};
    for (int i = 0; i < 2; ++i) {
        // The radio buttons are created directly, not through the builder, so their name and
        // scaled geometry are set by hand here.
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(opciones[i]), this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[size_t(i)]->setGeometry(ui::px(120), ui::px(2520 + i * 340), ui::px(4500), ui::px(255));
    }
    // Radio buttons with the same parent exclude each other by default in Qt, so checking one
    // clears the other without a button group.
    Option1[0]->setChecked(true);

    for (int i = 0; i < 2; ++i) {
        nButton1[size_t(i)] = b.boton(this, {"", "", 3300 + i * 1600, 3550, 1500, 420});
        nButton1[size_t(i)]->setButtonStyle(i == 0 ? OkButton : ExitButton);
        connect(nButton1[size_t(i)], &nButton::Click, this, &QDialog::reject);
    }
    b.terminar();

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, caption);
}
