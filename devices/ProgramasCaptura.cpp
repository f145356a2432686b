/*
 * Registers the two punch-file import dialogs as modal programs of the clock menu; each entry
 * holds a lambda that makes a new window whenever it is called.
 */
#include "devices/ProgramasDevices.h"

#include "core/Registro.h"
#include "devices/HE_IMPORTARUSB.h"
#include "devices/HE_IMPORTATXT.h"

void registrarProgramasCaptura(kv::Registro& r)
{
    r.programa(QStringLiteral("HE_IMPORTATXT"), [] { return new kv::devices::HE_IMPORTATXT; }, mEngine::Modal, kv::menu::Relojes,
               QStringLiteral("Importar checadas en archivo de texto"));
    r.programa(QStringLiteral("HE_IMPORTARUSB"), [] { return new kv::devices::HE_IMPORTARUSB; }, mEngine::Modal, kv::menu::Relojes,
               QStringLiteral("Importar archivo de checadas exportadas a USB"));
}
