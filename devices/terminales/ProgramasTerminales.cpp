#include "devices/terminales/ProgramasTerminales.h"

#include "core/Registro.h"
#include "devices/terminales/VAR_TERMINALES.h"

void registrarProgramasTerminales(kv::Registro& r)
{
    r.programa(QStringLiteral("VAR_TERMINALES"), [] { return new kv::devices::VAR_TERMINALES; }, mEngine::Ventana,
               kv::menu::Relojes, QStringLiteral("Catálogo de terminales"));
}
