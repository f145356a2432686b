#pragma once
// Configuration window of the BioLite Net clocks.
#include "devices/cVentanaReloj.h"

namespace kv::devices {

class VA_CATRELSUPREMA : public cVentanaReloj {
public:
    explicit VA_CATRELSUPREMA(quint8 clave = 0, QWidget* parent = nullptr) : cVentanaReloj(7, clave, parent) {}
    // Opens the window modally on a clock (0 = a new one); hands back the key last loaded and
    // whether it was cancelled.
    static void Doit(quint8& clave, bool& cancel, QWidget* parent = nullptr)
    {
        VA_CATRELSUPREMA w(clave, parent);
        mostrar(w, clave, cancel);
    }
};

} // namespace kv::devices
