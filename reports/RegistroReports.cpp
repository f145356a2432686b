#include "reports/RegistroReports.h"

#include "attendance/correo/ListadosCorreo.h"
#include "core/Registro.h"
#include "reports/grids/REP_GRAFICOGRAL.h"
#include "reports/movements/REP_ESGRAFICO.h"
#include "reports/hours/ListadoHoras.h"
#include "reports/hours/VentanasHoras.h"

namespace kv::reports {

// Window to come and its toolbar rule: REP_ROLESVAC in edition 121 only.
void registrar(kv::Registro& r)
{
    // grids/
    r.programa(QStringLiteral("REP_GRAFICOGRAL"), [] { return new REP_GRAFICOGRAL; });
    // movements/
    r.programa(QStringLiteral("REP_ESGRAFICO"), [] { return new REP_ESGRAFICO; });
    // hours/
    r.programa(QStringLiteral("REP_ENTSALIDAS"), [] { return new REP_ENTSALIDAS; });
    r.programa(QStringLiteral("REP_HEXTRAS"), [] { return new REP_HEXTRAS; });
    r.programa(QStringLiteral("REP_HEXTAUT"), [] { return new REP_HEXTAUT; });
    r.programa(QStringLiteral("REP_EXTRAS"), [] { return new REP_EXTRAS; });
    // E-mail requests and the shift import get a supervisor's entries and exits as a PDF file.
    ListadosCorreo::instalarListadoAsistencia(
        [](long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf, QString& error) {
            return Reporte_Leer(supervisor, desde, hasta, pdf, &error);
        });
}

} // namespace kv::reports
