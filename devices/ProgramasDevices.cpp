/*
 * Registers the clock console, the two punch-file review windows and the web kiosk windows, all of
 * them as Ventana. Each entry joins an id to a lambda that creates the window on request, so
 * nothing is built while registering.
 */
#include "devices/ProgramasDevices.h"

#include "core/Registro.h"
#include "devices/AU_ARCHIVO.h"
#include "devices/UT_LISTARCHECADAS.h"
#include "devices/VAR_RELOJES.h"
#include "devices/kiosko/KIOSKO_IMPORTA.h"
#include "devices/kiosko/KIOSKO_SINCRONIZA.h"
#include "devices/kiosko/VA_CATEMP_KIOSKO.h"

void registrarProgramasDevices(kv::Registro& r)
{
    // The id is plain text that the compiler does not check against the class, so renaming the
    // class leaves the id as it was.
    r.programa(QStringLiteral("VAR_RELOJES"), [] { return new kv::devices::VAR_RELOJES; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Relojes checadores"));
    r.programa(QStringLiteral("AU_ARCHIVO"), [] { return new kv::devices::AU_ARCHIVO; }, mEngine::Ventana, kv::menu::Relojes,
               QStringLiteral("Revisión de archivo"));
    r.programa(QStringLiteral("UT_LISTARCHECADAS"), [] { return new kv::devices::UT_LISTARCHECADAS; }, mEngine::Ventana,
               kv::menu::Relojes, QStringLiteral("Listado de asistencia desde archivo"));
    // Web kiosk.
    r.programa(QStringLiteral("VA_CATEMP_KIOSKO"), [] { return new kv::devices::VA_CATEMP_KIOSKO; }, mEngine::Ventana,
               kv::menu::Variables, QStringLiteral("Catálogo de empresas Kiosko Web"));
    // Both kiosk imports go to the Procesos menu, while the company catalogue above goes to
    // Variables.
    r.programa(QStringLiteral("KIOSKO_IMPORTA"), [] { return new kv::devices::KIOSKO_IMPORTA; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Importar incidencias de Kiosko Web Paylorn"));
    r.programa(QStringLiteral("KIOSKO_SINCRONIZA"), [] { return new kv::devices::KIOSKO_SINCRONIZA; }, mEngine::Ventana,
               kv::menu::Procesos, QStringLiteral("Importar datos desde Kiosko Paylorn"));
}
