#include "maintenance/RegistroMaintenance.h"

#include "maintenance/UT_REPARAR.h"
#include "maintenance/UT_SQL_TRASPASA.h"
#include "maintenance/UT_EXP_YEAR.h"
#include "maintenance/UT_RECUPERA.h"
#include "maintenance/UT_RESPALDO.h"
#include "maintenance/UT_CONSQL.h"
#include "maintenance/UT_GENALTAS.h"
#include "maintenance/UT_IMPORTARDATOS.h"
#include "core/Insta.h"
#include "maintenance/UT_REORGANIZAE.h"
#include "maintenance/UT_TRASPASAE.h"
#include "maintenance/UT_IMPORTAR.h"
#include "maintenance/UT_TRASPASOMERQA.h"
#include "maintenance/UT_TAREAS.h"
#include "maintenance/VAR_GENERALES.h"
#include "maintenance/VAR_PARAMETROS.h"
#include "core/Schema.h"

namespace kv::maintenance {

void registrar(kv::Registro& r)
{
    using T = kv::schema::ColType;
    // Statements of the SQL console that changed data: who ran which text and when.
    r.tablas().add(kv::schema::Table(QStringLiteral("Auditoria consultas SQL"))
                       .col(QStringLiteral("Fecha"), T::DateTime).col(QStringLiteral("USUARIO_ID"), T::Integer)
                       .col(QStringLiteral("DescSQL"), T::Memo)
                       .key({QStringLiteral("Fecha"), QStringLiteral("USUARIO_ID")}));
    // PostgreSQL: the password of the console's server user, sealed; that user has no right on it.
    r.tablas().add(kv::schema::Table(QStringLiteral("Consola SQL usuario"))
                       .text(QStringLiteral("ROL"), 63).col(QStringLiteral("CONTRASENA"), T::Memo)
                       .key({QStringLiteral("ROL")}));
    // Repair and transfer of the company database.
    r.programa(QStringLiteral("UT_REPARA"), [] { return new UT_REPARAR; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Reparar base de datos"));
    r.programa(QStringLiteral("UT_SQL_TRASPASA"), [] { return new UT_SQL_TRASPASA; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Traspasar a otro motor de base de datos"));
    // The SQL console opens inside the main window, in the navigation history.
    r.programa(QStringLiteral("UT_CONSQL"), [] { return new UT_CONSQL; }, mEngine::Ventana, kv::menu::Utilerias,
               QStringLiteral("Consulta en SQL"));
    // Backup, restore and year split.
    r.programa(QStringLiteral("UT_RESP"), [] { return new UT_RESPALDO; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Respaldo de información"));
    r.programa(QStringLiteral("UT_RECUPERA"), [] { return new UT_RECUPERA; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Recuperación de información"));
    r.programa(QStringLiteral("UT_ELIMINA_YEAR"), [] { return new UT_EXP_YEAR; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Separar Kronvale de años anteriores"));
    // Import from the clock software's database and the punch generator (edition 751 only); both
    // open inside the main window.
    r.tablas().add(kv::schema::Table(QStringLiteral("EMPLEADOS GENERA"))
                       .col(QStringLiteral("NTRAB"), T::Long)
                       .col(QStringLiteral("ENTRADA_ANT"), T::Integer, 0, QStringLiteral("0"))
                       .col(QStringLiteral("ENTRADA_DESPUES"), T::Integer, 0, QStringLiteral("0"))
                       .col(QStringLiteral("ENTRADA_RET"), T::Integer, 0, QStringLiteral("0"))
                       .col(QStringLiteral("SALIDA_ANTES"), T::Integer, 0, QStringLiteral("0"))
                       .col(QStringLiteral("SALIDA_DESPUES"), T::Integer, 0, QStringLiteral("0"))
                       .col(QStringLiteral("SALIDA_RET"), T::Integer, 0, QStringLiteral("0"))
                       .key({QStringLiteral("NTRAB")}));
    r.programa(QStringLiteral("UT_IMPORTARDATOS"), [] { return new UT_IMPORTARDATOS; }, mEngine::Ventana, kv::menu::Utilerias,
               QStringLiteral("Importar turnos del software del reloj"));
    r.programa(QStringLiteral("UT_GENALTAS"), [] { return new UT_GENALTAS; }, mEngine::Ventana, kv::menu::Utilerias,
               QStringLiteral("Generación de movimientos"), [] { return Insta::swEmpresa == Insta::kEdicionZeltamora; });
    // Employee renumbering: under a new number or into another company, and in place.
    r.programa(QStringLiteral("UT_REORGANIZAE"), [] { return new UT_REORGANIZAE; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Reorganizar / Traspasar empleados"));
    r.programa(QStringLiteral("UT_TRASPASAE"), [] { return new UT_TRASPASAE; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Traspaso de empleado"));
    // Tables to and from comma-separated text; opens inside the main window, in the history.
    r.programa(QStringLiteral("UT_IMPORTAR"), [] { return new UT_IMPORTAR; }, mEngine::Ventana, kv::menu::Utilerias,
               QStringLiteral("Importación/Exportación"));
    // Edition 2's exchange with its branches' own database: productivity in, attendance out.
    r.programa(QStringLiteral("UT_TRASPASOMERQA"), [] { return new UT_TRASPASOMERQA; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Leer productividad"), [] { return Insta::swEmpresa == Insta::kEdicion2; });
    // The task administrator and the general settings that give it its folder.
    r.programa(QStringLiteral("UT_TAREAS"), [] { return new UT_TAREAS; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Administrador de tareas"));
    r.programa(QStringLiteral("VAR_GENERALES"), [] { return new VAR_GENERALES; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Parámetros generales"));
    // The company-wide settings the messages send the clerk to.
    r.programa(QStringLiteral("VAR_PARAMETROS"), [] { return new VAR_PARAMETROS; }, mEngine::Modal, kv::menu::Variables,
               QStringLiteral("Parámetros del sistema"));
}

} // namespace kv::maintenance
