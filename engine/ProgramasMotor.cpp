/*
 * Registers the punch reprocessing, permit reprocessing and automatic correction windows, all
 * modal, each with its id, factory, menu and caption.
 */
#include "engine/ProgramasEngine.h"

#include "core/Registro.h"
#include "engine/PRO_REPROCESACHECADAS.h"
#include "engine/UT_GENAUTOMATICA.h"
#include "engine/UT_REPROCPER.h"

void registrarProgramasMotor(kv::Registro& r)
{
    r.programa(QStringLiteral("PRO_REPROCESACHECADAS"), [] { return new PRO_REPROCESACHECADAS; }, mEngine::Modal, kv::menu::Procesos,
               QStringLiteral("Reprocesar checadas"));
    r.programa(QStringLiteral("UT_REPROCPER"), [] { return new UT_REPROCPER; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Reproceso de permisos"));
    // Unlike the two ids above, this one is not the class name and contains an accent.
    r.programa(QStringLiteral("ID_Correcciónautomática"), [] { return new UT_GENAUTOMATICA; }, mEngine::Modal, kv::menu::Procesos,
               QStringLiteral("Corrección automática de movimientos."));
}
