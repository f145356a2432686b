/*
 * Registers the employee windows with the application, together with their tables and four look-up
 * catalogues. registrar passes once over the Registro it receives and opens nothing: a window is
 * stored as a program id with a lambda that creates it later. Most entries add the window mode,
 * the menu it belongs to and its title.
 */
#include "personnel/RegistroPersonnel.h"

#include "core/Insta.h"
#include "core/tUsuarios.h"
#include "personnel/REP_EMPLEADOS.h"
#include "personnel/SchemaPersonnel.h"
#include "personnel/ES_REINGRESOS.h"
#include "personnel/VA_CATCON.h"
#include "personnel/VA_CATEMP.h"
#include "personnel/VAR_AGRUPADORES.h"
#include "personnel/VAR_BONOS.h"
#include "personnel/VAR_HEXTRASMOTIVO.h"
#include "personnel/VA_CATPERMISOS.h"
#include "personnel/VA_CATPUESTOS.h"
#include "personnel/VA_EMPLEADOS_CAMBIOHORARIO.h"
#include "personnel/VA_EMPLEADOS_CAMBIOHORARIO_TORVEX.h"
#include "personnel/VAR_EMPSINNOMINA.h"
#include "personnel/VAR_SALDO.h"
#include "personnel/VAR_CCDP.h"
#include "personnel/VAR_EDITOR.h"
#include "personnel/AU_IMPCRED.h"
#include "personnel/UT_IMPCRED.h"

namespace kv::personnel {

// Adding a window takes its header above and one programa call here, with an id that no other
// entry uses.
void registrar(kv::Registro& r)
{
    schema::registerPersonnel(r.tablas());
    // The payroll concepts too: the concept, payroll-company and bonus windows look them up.
    for (const char* d : {"EMPRESAS,CATALOGO EMPRESAS,|Clave,2|Nombre,70", "CONTRATISTAS,Catalogo Contratistas|CVE,6|NOMBRE,50",
                          "CLASES,Instalacion de clases laborales|IDCLASE,1|ICLNOM,15", "CONCEPTOS,CATALOGO CONCEPTOS,|IDCONC,3|ICNOM,50"})
        r.catalogo(QString::fromUtf8(d));
    // One program id, the window by edition and user type.
    r.programa(QStringLiteral("VA_EMPLEADOS"), []() -> QWidget* {
        // The edition is tested first, so in that edition the user type makes no difference. Both
        // tests sit inside the lambda and therefore use the edition and the user in force when the
        // window is created, not those at registration. The three branches return different
        // classes, which is why the lambda declares QWidget* as its return type.
        if (Insta::swEmpresa == Insta::kEdicionTorvex) return new VA_EMPLEADOS_CAMBIOHORARIO_TORVEX;
        if (Usuario().TIPO == 1) return new VA_EMPLEADOS_CAMBIOHORARIO;
        return new VA_EMPLEADOS;
    }, mEngine::Ventana, kv::menu::Catalogos, QStringLiteral("Catálogo de empleados"));
    // The window is created without a parent, here and in the other entries, so whoever calls the
    // lambda has to take charge of its lifetime.
    r.programa(QStringLiteral("VAR_CCDP"), [] { return new VAR_CCDP; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de centros de costo departamento"));
    // Given only an id and a lambda; the mode, menu and title are left to programa.
    r.programa(QStringLiteral("REP_EMPLEADOS"), [] { return new REP_EMPLEADOS; });
    // The payroll companies: the frame has no menu of its own for them; they sit with the other catalogues.
    r.programa(QStringLiteral("VA_CATEMP"), [] { return new VA_CATEMP; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de empresas"));
    // The last argument is a condition that holds in a single edition. It is a lambda as well, so
    // the edition is looked at when the condition is called and not while registering.
    r.programa(QStringLiteral("VAR_SALDO"), [] { return new VAR_SALDO; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Abonos al monedero"), [] { return Insta::swEmpresa == Insta::kEdicion721; });
    // The id and the class differ in their prefix: VA_EMPSINNOMINA opens VAR_EMPSINNOMINA. Code
    // that refers to the program has to use the id.
    r.programa(QStringLiteral("VA_EMPSINNOMINA"), [] { return new VAR_EMPSINNOMINA; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Empleados que no están en nómina"));
    r.programa(QStringLiteral("VA_CATPUESTOS"), [] { return new VA_CATPUESTOS; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de puestos"));
    r.programa(QStringLiteral("VA_CATPERMISOS"), [] { return new VA_CATPERMISOS; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de permisos de retardo"));
    r.programa(QStringLiteral("VAR_AGRUPADORES"), [] { return new VAR_AGRUPADORES; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de agrupadores"));
    r.programa(QStringLiteral("VAR_HEXTRASMOTIVO"), [] { return new VAR_HEXTRASMOTIVO; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de motivos de horas extras"));
    r.programa(QStringLiteral("VAR_BONOS"), [] { return new VAR_BONOS; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Bono de calidad"));
    r.programa(QStringLiteral("VA_CATCON"), [] { return new VA_CATCON; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de incidencias"));
    r.programa(QStringLiteral("ES_REINGRESOS"), [] { return new ES_REINGRESOS; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Movimientos de baja o reingreso"));
    // The one entry here that asks for Modal instead of Ventana.
    r.programa(QStringLiteral("VAR_EDITOR"), [] { return new VAR_EDITOR; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Diseño de formatos de impresión"));
    // ID cards: printing and the log of printed cards.
    r.programa(QStringLiteral("UT_IMPCRED"), [] { return new UT_IMPCRED; }, mEngine::Ventana, kv::menu::Utilerias,
               QStringLiteral("Impresión de credenciales."));
    r.programa(QStringLiteral("AU_IMPCRED"), [] { return new AU_IMPCRED; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Auditoría de impresión de credenciales"));
}

} // namespace kv::personnel
