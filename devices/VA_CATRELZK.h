#pragma once
// Configuration window of the ZK (Bionet) clocks: network, serial line or an outside SQL table.
#include "devices/cVentanaReloj.h"

namespace kv::devices {

class VA_CATRELZK : public cVentanaReloj {
public:
    explicit VA_CATRELZK(quint8 clave = 0, QWidget* parent = nullptr) : cVentanaReloj(5, clave, parent) {}
    // Opens the window modally on a clock (0 = a new one); hands back the key last loaded and
    // whether it was cancelled.
    static void Doit(quint8& clave, bool& cancel, QWidget* parent = nullptr)
    {
        VA_CATRELZK w(clave, parent);
        mostrar(w, clave, cancel);
    }
};

} // namespace kv::devices
