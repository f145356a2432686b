#include "maintenance/RegistroMaintenance.h"

#include "maintenance/UT_EXP_YEAR.h"
#include "maintenance/UT_RECUPERA.h"
#include "maintenance/UT_RESPALDO.h"

namespace kv::maintenance {

// Windows to come and their toolbar rule: UT_TRASPASOMERQA in edition 2 only; UT_GENALTAS in
// edition 751 only.
void registrar(kv::Registro& r)
{
    // Backup, restore and year split.
    r.programa(QStringLiteral("UT_RESP"), [] { return new UT_RESPALDO; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Respaldo de información"));
    r.programa(QStringLiteral("UT_RECUPERA"), [] { return new UT_RECUPERA; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Recuperación de información"));
    r.programa(QStringLiteral("UT_ELIMINA_YEAR"), [] { return new UT_EXP_YEAR; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Separar Kronvale de años anteriores"));
}

} // namespace kv::maintenance
