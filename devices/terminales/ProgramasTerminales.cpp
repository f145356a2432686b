#include "devices/terminales/ProgramasTerminales.h"

#include "core/Registro.h"
#include "core/Insta.h"
#include "devices/terminales/PRO_LECCOM.h"
#include "devices/terminales/PRO_LECINC.h"
#include "devices/terminales/PRO_LECTORCLUBES.h"
#include "devices/terminales/PRO_LECTRJ.h"
#include "devices/terminales/VAR_TERMINALES.h"

void registrarProgramasTerminales(kv::Registro& r)
{
    r.programa(QStringLiteral("VAR_TERMINALES"), [] { return new kv::devices::VAR_TERMINALES; }, mEngine::Ventana,
               kv::menu::Relojes, QStringLiteral("Catálogo de terminales"));
    // Opened by the terminal start and by id; modal and outside the history.
    r.programa(QStringLiteral("PRO_LECTRJ"), [] { return new kv::devices::PRO_LECTRJ; }, mEngine::Modal);
    r.programa(QStringLiteral("PRO_LECCOM"), [] { return new kv::devices::PRO_LECCOM; }, mEngine::Modal);
    r.programa(QStringLiteral("PRO_LECINC"), [] { return new kv::devices::PRO_LECINC; }, mEngine::Modal);
    // The club reader exists only for the club customer's edition.
    r.programa(QStringLiteral("PRO_LECTORCLUBES"), [] { return new kv::devices::PRO_LECTORCLUBES; }, mEngine::Modal,
               QString(), QString(), [] { return Insta::swEmpresa == Insta::kEdicion721; });
}
