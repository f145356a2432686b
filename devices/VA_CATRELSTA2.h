#pragma once
// Configuration window of the STA-2 clocks.
#include "devices/cVentanaReloj.h"

namespace kv::devices {

class VA_CATRELSTA2 : public cVentanaReloj {
public:
    explicit VA_CATRELSTA2(quint8 clave = 0, QWidget* parent = nullptr) : cVentanaReloj(8, clave, parent) {}
    // Opens the window modally on a clock (0 = a new one); hands back the key last loaded and
    // whether it was cancelled.
    static void Doit(quint8& clave, bool& cancel, QWidget* parent = nullptr)
    {
        VA_CATRELSTA2 w(clave, parent);
        mostrar(w, clave, cancel);
    }
};

} // namespace kv::devices
