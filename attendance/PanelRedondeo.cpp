/*
 * Builds the rounding panel, fills it from stored options, reads it back and saves the choice.
 * Mode i owns threshold boxes 2i and 2i+1, and the layout, the enabling and the saving all rest on
 * that pairing. armar has to run first, because the other methods use the control pointers it
 * fills.
 */
#include "attendance/PanelRedondeo.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"

void PanelRedondeo::armar(ui::Constructor& b, QWidget* ventana, int extra)
{
    marco = b.marco(ventana, {"Frame1", "Opciones de redondeo", 2700, 2200, 6000, 3550 + extra, frCaptionLine});
    b.etiqueta(marco, {"nLabel3", "Redondear a:", 150, 350, 1500});
    // One mode under the other, each with its boxes under its check: the captions whole.
    modo[0] = b.casilla(marco, {"nCheck2_0", "Bloques de horas completas", 150, 650, 3500});
    modo[1] = b.casilla(marco, {"nCheck2_1", "Bloques de media hora", 150, 1800, 3500});
    const char* cap[4] = {"Si fracción es mayor o igual a ", "Si fracción es menor o igual a", "Si fracción es mayor o igual a",
                          "Si fracción es mayor o igual a"};
    const char* sube[4] = {"Sube", "Baja", "Sube a a una hora", "Sube a media hora"};
    for (int i = 0; i < 4; ++i) {
        // The first mode's boxes land at y 1000 and 1350, under its check at 650; the second
        // mode's at 2150 and 2500, under its check at 1800.
        const int x = 450, y = (i < 2 ? 1000 : 2150) + (i % 2) * 350;
        umbral[i] = b.texto(marco, {QStringLiteral("nText4_%1").arg(i), nText::numeros, QString::fromUtf8(cap[i]), 2700, x, y, 3400, 2});
        b.etiqueta(marco, {QStringLiteral("lblSube_%1").arg(i), QString::fromUtf8(sube[i]), x + 3750, y, 0});
    }
    aceptar = b.boton(marco, {"nButton3", "Aceptar", 4500, kFilaPropia + extra, 1300, 360});
    marco->hide();
}

void PanelRedondeo::muestra(const RedondeoHE::Opciones& o)
{
    const int base = o.modo == 1 ? 0 : 2;
    modo[0]->setValue(o.modo == 1);
    modo[1]->setValue(o.modo == 2);
    // With modo 2, base is 2, so boxes 2 and 3 are enabled and filled; boxes 0 and 1 are disabled
    // and keep the text they had.
    for (int i = 0; i < 4; ++i) {
        umbral[i]->setEnabledProperty(i / 2 == base / 2);
        if (i / 2 == base / 2) umbral[i]->setText(o.t[i]);
    }
}

RedondeoHE::Opciones PanelRedondeo::actuales(const RedondeoHE::Opciones& leidas) const
{
    RedondeoHE::Opciones o = leidas;
    for (int i = 0; i < 4; ++i) o.t[i] = RutinasAsistencia::dval(umbral[i]->Text().toString());
    return o;
}

// The handlers capture this, so the panel must live as long as its connections; despues is copied
// into the handler.
void PanelRedondeo::conecta(QObject* ventana, const std::function<void()>& despues)
{
    for (int i = 0; i < 2; ++i)
        QObject::connect(modo[i], &nCheck::Click, ventana, [this, i] {
            modo[0]->setValue(i == 0);
            modo[1]->setValue(i == 1);
            for (int k = 0; k < 4; ++k) umbral[k]->setEnabledProperty(k / 2 == i);
        });
    QObject::connect(aceptar, &nButton::Click, ventana, [this, despues] {
        marco->hide();
        const bool uno = modo[0]->Value();
        RedondeoHE::grabar(uno ? 1 : 2, umbral[uno ? 0 : 2]->Text().toString(), umbral[uno ? 1 : 3]->Text().toString());
        if (despues) despues();
    });
}
