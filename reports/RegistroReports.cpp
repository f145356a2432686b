#include "reports/RegistroReports.h"

#include "core/Insta.h"
#include "core/Registro.h"
#include "reports/verification/REP_AUSMOVTOS.h"
#include "reports/verification/REP_CAPMOV.h"
#include "reports/verification/REP_DESGLOSEDEPTOS.h"
#include "reports/verification/REP_INCAPACIDADES.h"
#include "reports/verification/REP_INCIDENCIAS.h"
#include "reports/verification/REP_PERMISOS.h"
#include "reports/verification/REP_ROLESVAC.h"
#include "reports/verification/REP_VACACIONES.h"

namespace kv::reports {

void registrar(kv::Registro& r)
{
    // verification/
    {
        r.programa(QStringLiteral("REP_AUSMOVTOS"), [] { return new REP_AUSMOVTOS; });
        r.programa(QStringLiteral("REP_CAPMOVTOS"), [] { return new REP_CAPMOV; });
        // The breakdown capture opens it as REP_DESGLOSEDEPTOS.
        r.programa(QStringLiteral("REP_DESGLOSEDEPTO"), [] { return new REP_DESGLOSEDEPTOS; });
        r.programa(QStringLiteral("REP_DESGLOSEDEPTOS"), [] { return new REP_DESGLOSEDEPTOS; });
        r.programa(QStringLiteral("REP_PERMISOS"), [] { return new REP_PERMISOS; });
        r.programa(QStringLiteral("REP_INCIDENCIAS"), [] { return new REP_INCIDENCIAS; });
        r.programa(QStringLiteral("REP_INCAPACIDADES"), [] { return new REP_INCAPACIDADES; });
        r.programa(QStringLiteral("REP_VACACIONES"), [] { return new REP_VACACIONES; });
        // The roster report is an edition 121 program.
        r.programa(QStringLiteral("REP_ROLESVAC"), [] { return new REP_ROLESVAC; }, mEngine::Ventana, QString(), QString(),
                   [] { return Insta::swEmpresa == Insta::kEdicion121; });
    }
}

} // namespace kv::reports
