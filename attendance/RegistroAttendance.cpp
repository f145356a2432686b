#include "attendance/RegistroAttendance.h"

#include "attendance/ESP_BLOQUEOXRETARDOS.h"
#include "attendance/PRO_AUTHORAS.h"
#include "attendance/PRO_DESAUTORIZA.h"
#include "attendance/PRO_HEXTRASXEMPLEADO.h"
#include "attendance/PRO_HORASEXTRASAUT.h"
#include "attendance/PRO_BORRADOSMASIVOS.h"
#include "attendance/ESP_REPBLOQUEOS.h"
#include "attendance/PRO_CAPVACA.h"
#include "attendance/PRO_CAPPER.h"
#include "attendance/PRO_CAPVACAZELTAMORA.h"
#include "attendance/ES_TORVEX_CONFIG.h"
#include "attendance/ES_TORVEX_SALDOS.h"
#include "attendance/ES_TORVEX_SALDOSACUMULA.h"
#include "attendance/Incapacidades.h"
#include "attendance/PRO_CAPAUS.h"
#include "attendance/PRO_CAPINCAZELTAMORA.h"
#include "attendance/PRO_ERRORES.h"
#include "attendance/PRO_ANALISIS.h"
#include "attendance/PRO_DEPTOS.h"
#include "attendance/PRO_INDICACIONES.h"
#include "attendance/PRO_CAPASISTENCIA.h"
#include "attendance/PRO_CHKMANUAL.h"
#include "attendance/PRO_TRAASISTENCIA.h"
#include "attendance/SchemaAttendance.h"
#include "attendance/UT_GENERAHORAS.h"
#include "attendance/UT_VACGENCANCELA.h"
#include "attendance/PRO_VACROLES2.h"
#include "attendance/VAR_ROLESVAC.h"
#include "attendance/VAC_INDICACIONES.h"
#include "attendance/correo/ProcesaCorreos.h"
#include "attendance/correo/UT_IMPORTARTURNOSTORVEX.h"
#include "core/Insta.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaHoras.h"

namespace kv::attendance {

void registrar(kv::Registro& r)
{
    schema::registerAttendance(r.tablas());
    for (const char* d : {"HEXTRAS,Tiempo Extra|TEFECHA,10|TEFECHA,10", "MOTIVOS,Catalogo Motivos|MOT_CVE,2|MOT_DESC,25",
                          "VACROLES,ROLES DE VACACIONES|ROLYEAR,4|ROLTIPO,35"})
        r.catalogo(QString::fromUtf8(d));
    r.programa(QStringLiteral("ESP_BLOQUEOXRETARDOS"), [] { return new ESP_BLOQUEOXRETARDOS; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Bloqueo de retardos"));
    r.programa(QStringLiteral("ESP_REPBLOQUEO"), [] { return new ESP_REPBLOQUEOS; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Reporte de bloqueos por retardo"));
    // The balance-ledger edition captures vacations in its own window under the same id.
    r.programa(QStringLiteral("PRO_CAPVACA"),
               []() -> QWidget* {
                   if (Insta::swEmpresa == Insta::kEdicionZeltamora) return new PRO_CAPVACAZELTAMORA;
                   return new PRO_CAPVACA;
               },
               mEngine::Ventana, kv::menu::Procesos, QStringLiteral("Captura de vacaciones"));

    // The vacation ledger's year opening.
    r.programa(QStringLiteral("UT_VACGENCANCELA"), [] { return new UT_VACGENCANCELA; }, mEngine::Ventana, kv::menu::Utilerias,
               QStringLiteral("Generación y cancelacion de vacaciones"));

    // The manual punch editor.
    r.programa(QStringLiteral("PRO_CHKMANUAL"), [] { return new PRO_CHKMANUAL; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Verificador de movimientos"));
    // The punch editor opens the mass capture and the transfer of movements for its employee.
    PRO_CHKMANUAL::capturaMasiva = [](int modo, long empleado) {
        PRO_CAPASISTENCIA w;
        return w.Doit(modo, empleado);
    };
    PRO_CHKMANUAL::traspaso = [](int modo, long empleado) {
        PRO_TRAASISTENCIA w;
        return w.Doit(modo, empleado);
    };

    // Hour banks. The employee window reaches the mass assignment for one employee through the hook.
    r.programa(QStringLiteral("UT_GENERAHORAS"), [] { return new UT_GENERAHORAS; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Asignación masiva del saldo en horas"));
    RutinasAsistencia::setGeneraHoras([](long empleado, bool& cancelado, double& saldo) {
        UT_GENERAHORAS w;
        return w.Doit(empleado, cancelado, saldo);
    });
    // Colliding days: the capture windows, the terminals and the pre-payroll capture show them here.
    DiasConflicto::setPresentador(&PRO_ERRORES::presentar);
    // Incidences (edition 1 opens its own window under the same id).
    r.programa(QStringLiteral("PRO_CAPAUS"),
               []() -> QWidget* {
                   if (Insta::swEmpresa == Insta::kEdicionTorvex) return new PRO_CAPAUS_TORVEX;
                   return new PRO_CAPAUS;
               },
               mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Captura de permisos especiales y conceptos adicionales"));

    // Permits and sanctions; edition 751 does not offer them.
    Permisos::registraCoberturas();
    FaltasParciales::registraCobertura();
    r.programa(QStringLiteral("PRO_CAPPER"), [] { return new PRO_CAPPER; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Captura de permisos"), [] { return Insta::swEmpresa != Insta::kEdicionZeltamora; });
    // Overtime authorisation.
    r.programa(QStringLiteral("PRO_HORASEXTRASAUT"), [] { return new PRO_HORASEXTRASAUT; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Autorización de horas extras"));
    r.programa(QStringLiteral("PRO_HEXTRASXEMPLEADO"), [] { return new PRO_HEXTRASXEMPLEADO; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Autorización de horas extras por empleado"));
    // The simple grid only for a user with a current period of payroll type 1 or 2.
    r.programa(QStringLiteral("PRO_AUTHORAS"), [] { return new PRO_AUTHORAS; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Autorización de horas extras por fecha"),
               [] { return Usuario().NOMINA_IPNO(1) > 0 || Usuario().NOMINA_IPNO(2) > 0; });
    for (int modo : {1, 2}) {
        mEngine::Programa p;
        p.id = modo == 1 ? QStringLiteral("PRO_DESAUTORIZA") : QStringLiteral("PRO_FESAUTORIZA");
        p.crear = [] { return new PRO_DESAUTORIZA; };
        p.modo = modo;
        p.menu = kv::menu::Procesos;
        p.titulo = modo == 1 ? QStringLiteral("Autorización de descansos laborados") : QStringLiteral("Autorización de festivos laborados");
        p.descripcion = p.titulo;
        r.programa(p);
    }

    const auto torvex = [] { return Insta::swEmpresa == Insta::kEdicionTorvex; };
    r.programa(QStringLiteral("ES_TORVEX_CONFIG"), [] { return new ES_TORVEX_CONFIG; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Configuración de tiempo económico"), torvex);
    r.programa(QStringLiteral("ES_TORVEX_SALDOS"), [] { return new ES_TORVEX_SALDOS; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Saldos anuales"), torvex);
    r.programa(QStringLiteral("ES_TORVEX_SALDOSACUMULA"), [] { return new ES_TORVEX_SALDOSACUMULA; }, mEngine::Ventana,
               kv::menu::Procesos, QStringLiteral("Acumulación de tiempo x tiempo"), torvex);

    // The user's current periods and the attendance analysis grids.
    r.programa(QStringLiteral("PRO_INDICACIONES"), [] { return new PRO_INDICACIONES; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Indicaciones del período actual"));
    r.programa(QStringLiteral("PRO_ANALISIS"), [] { return new PRO_ANALISIS; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Análisis de asistencia por empleado"));
    r.programa(QStringLiteral("PRO_DEPTOS"), [] { return new PRO_DEPTOS; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Análisis de asistencia por departamento"));
    // Mass deletion of movements: modal, outside the history.
    r.programa(QStringLiteral("PRO_BORRADOSMASIVOS"), [] { return new PRO_BORRADOSMASIVOS; }, mEngine::Modal, kv::menu::Procesos,
               QStringLiteral("Borrado masivos de movimientos."));
    // Medical incapacities: their day marks are worked out from [REGISTRO VACACIONES]. Edition 751
    // opens its own capture window under the same program id.
    Incapacidades::registraMarcas();
    r.programa(QStringLiteral("PRO_CAPINCA"),
               []() -> QWidget* {
                   if (Insta::swEmpresa == Insta::kEdicionZeltamora) return new PRO_CAPINCAZELTAMORA;
                   return new PRO_CAPINCA;
               },
               mEngine::Ventana, kv::menu::Procesos, QStringLiteral("Captura de incapacidades"));
    // Vacation rosters: edition 121 only.
    const auto roles = [] { return Insta::swEmpresa == Insta::kEdicion121; };
    r.programa(QStringLiteral("VAC_INDICACIONES"), [] { return new VAC_INDICACIONES; }, mEngine::Modal, kv::menu::Procesos,
               QStringLiteral("Indicaciones del ciclo vacacional"), roles);
    r.programa(QStringLiteral("PRO_VACROLES"), [] { return new PRO_VACROLES2; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Roles de vacaciones"), roles);
    r.programa(QStringLiteral("VAR_ROLESVAC"), [] { return new VAR_ROLESVAC; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Tabla de roles vacacionales"), roles);

    // Mail requests: edition 1 opens its own import window under the standard import's id
    // (already registered by the engine, so it is replaced there rather than listed twice).
    if (const mEngine::Programa* p = mEngine::Buscar(QStringLiteral("UT_IMPORTARTURNOS"))) {
        mEngine::Programa q = *p;
        q.crear = [estandar = p->crear]() -> QWidget* {
            if (Insta::swEmpresa == Insta::kEdicionTorvex) return new UT_IMPORTARTURNOSTORVEX;
            return estandar ? estandar() : nullptr;
        };
        mEngine::Registrar(q);
    }
    // The mailbox run behind that window's "Actualizar".
    UT_IMPORTARTURNOSTORVEX::procesarCorreos = [](bool sinPantalla, SolicitudCorreo::Salida& salida) {
        ProcesaCorreos::ProcesarCorreos(sinPantalla, salida);
    };
}

} // namespace kv::attendance
