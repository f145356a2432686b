#include "payroll/RegistroPayroll.h"

#include "payroll/SchemaPayroll.h"
#include "payroll/capture/PRO_CAPOFICIOS.h"
#include "payroll/capture/PRO_CAPPRENOMINA.h"
#include "payroll/capture/PRO_DESGLOSEDEPTO.h"
#include "payroll/capture/UT_IMPORTANE.h"
#include "payroll/prenomina/ListadoPrenomina.h"
#include "payroll/prenomina/REP_PRENOMINA.h"
#include "payroll/reglas/PRO_CATREGLAS.h"
#include "payroll/sync/CorridaBase.h"
#include "payroll/sync/UT_IMPORTAYORP.h"
#include "payroll/sync/UT_IMPNOMI.h"

#include "attendance/correo/ListadosCorreo.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/mEngine.h"

namespace kv::payroll {

void registrar(kv::Registro& r)
{
    schema::registerPayroll(r.tablas());
    r.catalogo(QStringLiteral("REGLAS,Catalogo Reglas|Reg_Cve,2|Reg_Desc,25"));
    // Payroll synchronisation: the payroll product's export file and databases into the company.
    r.programa(QStringLiteral("UT_IMPNOMI"), [] { return new UT_IMPNOMI; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Sincronizar datos con nómina"));

    // Payroll synchronisation: absences from YORP; the database run behind the window's tab 2.
    kv::payroll::instalaCorridaBase();
    r.programa(QStringLiteral("UT_IMPORTAYORP"), [] { return new UT_IMPORTAYORP; }, mEngine::Ventana, kv::menu::Utilerias,
               QStringLiteral("Importación de ausencias de YORP"));

    // Pre-payroll captures: movement documents, breakdowns, letters and the Excel imports.
    r.programa(QStringLiteral("PRO_CAPMOV"), [] { return new PRO_CAPPRENOMINA; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Captura de movimientos prenomina"));
    r.programa(QStringLiteral("PRO_DESGLOSEDEPTO"), [] { return new PRO_DESGLOSEDEPTO; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Capturar desglose por departamento"));
    r.programa(QStringLiteral("PRO_CAPOFICIOS"), [] { return new PRO_CAPOFICIOS; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Captura de oficios varios"));
    // Opened by id from the special-permit capture and the two capture windows.
    r.programa(QStringLiteral("UT_IMPORTANE"), [] { return new UT_IMPORTANE; });

    // Pre-payroll run window; the monthly premium opens the same window.
    r.programa(QStringLiteral("REP_PRENOMINA"), [] { return new REP_PRENOMINA; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Prenómina"));
    mEngine::Programa premio;
    premio.id = QStringLiteral("REP_PREMIOMENSUAL");
    premio.crear = [] { return new REP_PRENOMINA; };
    premio.modo = 2; // handed over and ignored: the window has no modes
    premio.descripcion = QStringLiteral("Prenómina (premio mensual)"); // its title tells the user which entry he opened
    // The monthly premium is edition 1's.
    premio.menu = kv::menu::Procesos;
    premio.titulo = premio.descripcion;
    premio.visible = [] { return Insta::swEmpresa == Insta::kEdicionTorvex; };
    r.programa(premio);

    // Pre-payroll rules: the rule catalogue window.
    r.programa(QStringLiteral("PRO_CATREGLAS"), [] { return new PRO_CATREGLAS; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Catálogo de reglas de prenómina"));

    // E-mail requests answer "PRENOMINA" with the pre-payroll listing of the sender's employees.
    ListadosCorreo::instalarListadoPrenomina([](long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf, QString& error) {
        QSqlDatabase db = kv::cnn().database();
        return listadoPrenominaSupervisorPdf(db, int(supervisor), desde, hasta, pdf, &error);
    });
}

} // namespace kv::payroll
