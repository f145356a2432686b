#pragma once
// What the collection run reports to the window that started it: the two counters and the
// error flag. The collection window shows them; tests read them.
#include <QtGlobal>

namespace kv::devices {

class cFormaRecolecta {
public:
    virtual ~cFormaRecolecta() = default;
    virtual void mostrarRegistros(long n) { lblRegistros = n; }
    virtual void mostrarEmpleados(long n) { lblEmpleados = n; }
    long lblRegistros = 0;
    long lblEmpleados = 0;
    int m_lErrores = 0;
};

} // namespace kv::devices
