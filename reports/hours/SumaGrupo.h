#pragma once
// A group's count and two hour sums in the listings' group totals.

namespace kv::reports {

struct SumaGrupo {
    long cuenta = 0;
    double horas = 0, otras = 0;
    SumaGrupo& operator+=(const SumaGrupo& o)
    {
        cuenta += o.cuenta;
        horas += o.horas;
        otras += o.otras;
        return *this;
    }
};

} // namespace kv::reports
