/*
 * Steps the session's period number of a payroll type by one, then clamps it or rolls it into the
 * neighbouring year, depending on the edition.
 */
#include "attendance/PeriodoSesion.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

#include <algorithm>

namespace kv::attendance {

int muevePeriodo(int tipo, int sentido)
{
    tUsuarios& u = Usuario();
    int p = u.NOMINA_IPNO(tipo) + (sentido < 0 ? -1 : 1);
    if (Insta::swEmpresa == Insta::kEdicionZeltamora) {
        tConfigEmpresa& cfg = ConfigEmpresa();
        if (sentido < 0 && p <= 0) {
            // Going back from period 1 gives 0: the year drops first, so the last period is looked
            // up for the new year.
            cfg.IP_ANIO -= 1;
            u.SET_IPYEAR(tipo, cfg.IP_ANIO);
            p = RutinasAsistencia::getipNOMax2(cfg.IP_ANIO, tipo);
        } else if (sentido > 0 && p > RutinasAsistencia::getipNOMax(cfg.IP_ANIO, tipo)) {
            p = 1;
            cfg.IP_ANIO += 1;
            u.SET_IPYEAR(tipo, cfg.IP_ANIO);
        }
    } else if (sentido < 0) {
        p = std::max(p, 1);
    } else {
        const int maximo = u.IPNOMAX(tipo);
        // A maximum of 0 or less sets no upper limit.
        if (maximo > 0) p = std::min(p, maximo);
    }
    u.SET_IPNO(tipo, p);
    return p;
}

} // namespace kv::attendance
