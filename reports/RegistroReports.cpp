#include "reports/RegistroReports.h"

#include "core/Registro.h"
#include "reports/grids/REP_GRAFICOGRAL.h"
#include "reports/movements/REP_ESGRAFICO.h"

namespace kv::reports {

// Window to come and its toolbar rule: REP_ROLESVAC in edition 121 only.
void registrar(kv::Registro& r)
{
    // grids/
    r.programa(QStringLiteral("REP_GRAFICOGRAL"), [] { return new REP_GRAFICOGRAL; });
    // movements/
    r.programa(QStringLiteral("REP_ESGRAFICO"), [] { return new REP_ESGRAFICO; });
}

} // namespace kv::reports
