#include "reports/RegistroReports.h"

#include "core/Insta.h"
#include "core/Registro.h"
#include "reports/verification/REP_INCAPACIDADES.h"
#include "reports/verification/REP_INCIDENCIAS.h"
#include "reports/verification/REP_PERMISOS.h"
#include "reports/verification/REP_VACACIONES.h"

namespace kv::reports {

// Window to come and its toolbar rule: REP_ROLESVAC in edition 121 only.
void registrar(kv::Registro& r)
{
    // verification/
    {
        r.programa(QStringLiteral("REP_PERMISOS"), [] { return new REP_PERMISOS; });
        r.programa(QStringLiteral("REP_INCIDENCIAS"), [] { return new REP_INCIDENCIAS; });
        r.programa(QStringLiteral("REP_INCAPACIDADES"), [] { return new REP_INCAPACIDADES; });
        r.programa(QStringLiteral("REP_VACACIONES"), [] { return new REP_VACACIONES; });
    }
}

} // namespace kv::reports
