#pragma once
// The rounding panel both overtime windows show ("Opciones de redondeo"): whole or half hours,
// each mode's two threshold boxes, and Aceptar, which stores the chosen mode and its boxes.
#include "attendance/RedondeoHE.h"

#include <functional>

class QObject;
class QWidget;
class nButton;
class nCheck;
class nFrame;
class nText;
namespace ui {
class Constructor;
}

struct PanelRedondeo {
    nFrame* marco = nullptr;
    nCheck* modo[2] = {};   // whole hours, half hours
    nText* umbral[4] = {};  // 0 and 1 for whole hours, 2 and 3 for half hours
    nButton* aceptar = nullptr;

    // Where a window's own row goes on the panel (twips from its top), above Aceptar.
    static constexpr int kFilaPropia = 2950;
    // Builds the hidden panel on the window: each mode's check with its two boxes under it;
    // extra (twips) is room for a row of the window's own at kFilaPropia.
    void armar(ui::Constructor& b, QWidget* ventana, int extra = 0);
    // The options as read: the mode's check and its two boxes; the other mode's boxes disabled.
    void muestra(const RedondeoHE::Opciones& o);
    // The options with the thresholds as the boxes read now (the mode as read).
    RedondeoHE::Opciones actuales(const RedondeoHE::Opciones& leidas) const;
    // A mode's check clears the other and enables only its own boxes; Aceptar hides the panel,
    // stores the chosen mode and its two boxes, then runs despues.
    void conecta(QObject* ventana, const std::function<void()>& despues = {});
};
