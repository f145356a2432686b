#include "payroll/RegistroPayroll.h"

#include "payroll/SchemaPayroll.h"
#include "payroll/capture/PRO_CAPOFICIOS.h"
#include "payroll/capture/PRO_CAPPRENOMINA.h"
#include "payroll/capture/PRO_DESGLOSEDEPTO.h"
#include "payroll/capture/UT_IMPORTANE.h"

#include "core/mEngine.h"

namespace kv::payroll {

// Window to come: PRO_CATREGLAS (Catálogos, "Catálogo de reglas de prenómina").
void registrar(kv::Registro& r)
{
    schema::registerPayroll(r.tablas());
    for (const char* d : {"CONCEPTOS,CATALOGO CONCEPTOS,|IDCONC,3|ICNOM,50", "REGLAS,Catalogo Reglas|Reg_Cve,2|Reg_Desc,25"})
        r.catalogo(QString::fromUtf8(d));

    // Pre-payroll captures: movement documents, breakdowns, letters and the Excel imports.
    r.programa(QStringLiteral("PRO_CAPMOV"), [] { return new PRO_CAPPRENOMINA; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Captura de movimientos prenomina"));
    r.programa(QStringLiteral("PRO_DESGLOSEDEPTO"), [] { return new PRO_DESGLOSEDEPTO; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Desglose por departamentos"));
    r.programa(QStringLiteral("PRO_CAPOFICIOS"), [] { return new PRO_CAPOFICIOS; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Captura de oficios varios"));
    // Opened by id from the special-permit capture and the two capture windows.
    r.programa(QStringLiteral("UT_IMPORTANE"), [] { return new UT_IMPORTANE; });
}

} // namespace kv::payroll
