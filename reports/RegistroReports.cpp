/*
 * Fills the program registry with the report windows, tying text ids to lambdas that create the
 * window, mostly together with a menu and a Spanish title. No window is built during registration;
 * one comes into being when its lambda is called. Choices that depend on the edition also sit in
 * lambdas, so they read Insta::swEmpresa when they run and not when registrar does. Besides the
 * windows, registrar hands the mail listings the function that produces an attendance PDF.
 */
#include "reports/RegistroReports.h"

#include "attendance/correo/ListadosCorreo.h"
#include "core/Insta.h"
#include "core/Registro.h"
#include "reports/daily/REP_ASISTENCIA.h"
#include "reports/daily/REP_FALTASDIARIAS.h"
#include "reports/daily/REP_RETARDOS.h"
#include "reports/daily/REP_RETARDOS_FALTAS.h"
#include "reports/daily/REP_TOTALESTURNO.h"
#include "reports/grids/REP_GRAFICOGRAL.h"
#include "reports/movements/REP_ESGRAFICO.h"
#include "reports/movements/REP_MESMOVTOS.h"
#include "reports/hours/FletesVentana.h"
#include "reports/movements/REP_MOVIMIENTOS.h"
#include "reports/movements/REP_NOVALIDAS.h"
#include "reports/hours/ListadoHoras.h"
#include "reports/hours/VentanasHoras.h"
#include "reports/hours/ComedorVentana.h"
#include "reports/hours/EmpAsistenciaVentana.h"
#include "reports/hours/ProduccionVentana.h"
#include "reports/verification/REP_AUSMOVTOS.h"
#include "reports/verification/REP_CAPMOV.h"
#include "reports/verification/REP_DESGLOSEDEPTOS.h"
#include "reports/verification/REP_INCAPACIDADES.h"
#include "reports/verification/REP_INCIDENCIAS.h"
#include "reports/verification/REP_PERMISOS.h"
#include "reports/verification/REP_ROLESVAC.h"
#include "reports/verification/REP_VACACIONES.h"

namespace kv::reports {

// The lambdas capture nothing, so they stay valid after this function returns. The factories
// return a newly allocated window as a plain pointer, which leaves its lifetime to whoever calls
// them.
void registrar(kv::Registro& r)
{
    // grids/
    r.programa(QStringLiteral("REP_GRAFICOGRAL"), [] { return new REP_GRAFICOGRAL; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte general de movimientos: incidencias por día"));
    // movements/
    r.programa(QStringLiteral("REP_ESGRAFICO"), [] { return new REP_ESGRAFICO; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte semanal de movimientos"));
    r.programa(QStringLiteral("REP_NOVALIDAS"), [] { return new REP_NOVALIDAS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Verificador de movimientos y accesos"));
    // movements/ the week's movements grid.
    r.programa(QStringLiteral("REP_MOVIMIENTOS"), [] { return new REP_MOVIMIENTOS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Semana de movimientos"));
    // movements/ monthly grid.
    r.programa(QStringLiteral("REP_MESMOVTOS"), [] { return new REP_MESMOVTOS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte general de movimientos: checadas por día"));
    // hours/
    r.programa(QStringLiteral("REP_ENTSALIDAS"), [] { return new REP_ENTSALIDAS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de movimientos"));
    // Three overtime reports have similar ids, and the titles tell them apart: REP_HEXTRAS covers
    // overtime in general, REP_HEXTAUT the authorised hours, and REP_EXTRAS the week's
    // unauthorised ones.
    r.programa(QStringLiteral("REP_HEXTRAS"), [] { return new REP_HEXTRAS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de horas extras"));
    r.programa(QStringLiteral("REP_HEXTAUT"), [] { return new REP_HEXTAUT; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de horas extras autorizadas"));
    r.programa(QStringLiteral("REP_EXTRAS"), [] { return new REP_EXTRAS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte semanal de horas extras no autorizadas"));
    // hours/ transport: an edition 23 program.
    r.programa(QStringLiteral("ESP_FLETES"), [] { return new ESP_FLETES; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de fletes"), [] { return Insta::swEmpresa == Insta::kEdicion23; });
    // hours/ canteen consumption.
    r.programa(QStringLiteral("REP_COMEDOR"), [] { return new REP_COMEDOR; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de comedor"));
    // hours/ people outside the payroll, and production (the production capture prints it).
    r.programa(QStringLiteral("REP_EMPASISTENCIA"), [] { return new REP_EMPASISTENCIA; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Verificador de movimientos de empleados que no están en Paylorn"));
    // Code that opens this report by id has to use exactly this spelling, so changing the string
    // means changing its callers too.
    r.programa(QStringLiteral("REP_PRODUCCCION"), [] { return new REP_PRODUCCCION; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de producción"));
    // E-mail requests and the shift import get a supervisor's entries and exits as a PDF file.
    ListadosCorreo::instalarListadoAsistencia(
        [](long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf, QString& error) {
            // Adapts the callback's signature to the report's: the error reference becomes a
            // pointer, which is therefore never null here, and the success flag goes back
            // unchanged.
            return Reporte_Leer(supervisor, desde, hasta, pdf, &error);
        });
    // daily/: the daily reports. Edition 4 opens the lateness and absence report as its lateness
    // report.
    r.programa(
        QStringLiteral("REP_RETARDOS"),
        []() -> QWidget* {
            // The two branches return different pointer types, so the lambda must declare QWidget*
            // as its result; type deduction would not compile. The edition is tested on each call,
            // so edition 4 gets REP_RETARDOS_FALTAS and the others get REP_RETARDOS under the same
            // id.
            if (Insta::swEmpresa == Insta::kEdicion4) return new REP_RETARDOS_FALTAS;
            return new REP_RETARDOS;
        },
        mEngine::Ventana, kv::menu::Reportes, QStringLiteral("Reporte de retardos diarios"));
    // The combined report also has an id of its own with no edition test. In edition 4 both ids
    // therefore create the same class, under different titles.
    r.programa(QStringLiteral("RETARDOS"), [] { return new REP_RETARDOS_FALTAS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de retardos y faltas diarias"));
    r.programa(QStringLiteral("REP_FALTASDIARIAS"), [] { return new REP_FALTASDIARIAS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de faltas diarias"));
    r.programa(QStringLiteral("REP_ASISTENCIA"), [] { return new REP_ASISTENCIA; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de asistencia diaria"));
    r.programa(QStringLiteral("REP_TOTALESTURNO"), [] { return new REP_TOTALESTURNO; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte totales por turno"));
    // verification/
    {
        // Edition 751 knows it as its attendance record.
        mEngine::Programa p;
        // Filled in field by field because this entry needs tituloSegun, which the other calls
        // here do not pass.
        p.id = QStringLiteral("REP_AUSMOVTOS");
        p.crear = [] { return new REP_AUSMOVTOS; };
        p.menu = kv::menu::Reportes;
        p.titulo = QStringLiteral("Reporte de incidencias");
        // Gives edition 751 its own title and the others an empty string. Being a lambda, it
        // follows the edition in force when the title is asked for.
        p.tituloSegun = [] { return Insta::swEmpresa == Insta::kEdicionZeltamora ? QStringLiteral("Kardex de asistencia") : QString(); };
        r.programa(p);
    }
    // The pre-payroll capture report is an edition 751 program.
    r.programa(QStringLiteral("REP_CAPMOVTOS"), [] { return new REP_CAPMOV; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de captura de prenómina"), [] { return Insta::swEmpresa == Insta::kEdicionZeltamora; });
    // The breakdown capture opens it as REP_DESGLOSEDEPTOS.
    r.programa(QStringLiteral("REP_DESGLOSEDEPTO"), [] { return new REP_DESGLOSEDEPTOS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de desglose por departamento"));
    // A second id for the class registered just above, passed without menu or title because that
    // entry already carries them. Both ids must stay as long as something opens the report by
    // either one.
    r.programa(QStringLiteral("REP_DESGLOSEDEPTOS"), [] { return new REP_DESGLOSEDEPTOS; });
    r.programa(QStringLiteral("REP_PERMISOS"), [] { return new REP_PERMISOS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de permisos"));
    // Ids and titles do not always correspond: this one is titled as the special permits checker,
    // while "Reporte de incidencias" belongs to REP_AUSMOVTOS. Search by the title text when
    // tracing a menu entry to its class.
    r.programa(QStringLiteral("REP_INCIDENCIAS"), [] { return new REP_INCIDENCIAS; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Verificador de permisos especiales"));
    r.programa(QStringLiteral("REP_INCAPACIDADES"), [] { return new REP_INCAPACIDADES; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de incapacidades"));
    // Registered without an edition test, unlike the vacation roster that follows, whose last
    // lambda is true only for edition 121.
    r.programa(QStringLiteral("REP_VACACIONES"), [] { return new REP_VACACIONES; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de vacaciones"));
    // The roster report is an edition 121 program.
    r.programa(QStringLiteral("REP_ROLESVAC"), [] { return new REP_ROLESVAC; }, mEngine::Ventana, kv::menu::Reportes,
               QStringLiteral("Reporte de roles de vacaciones"), [] { return Insta::swEmpresa == Insta::kEdicion121; });
}

} // namespace kv::reports
