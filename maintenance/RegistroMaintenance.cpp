#include "maintenance/RegistroMaintenance.h"

#include "maintenance/UT_REPARAR.h"
#include "maintenance/UT_SQL_TRASPASA.h"
#include "maintenance/UT_EXP_YEAR.h"
#include "maintenance/UT_RECUPERA.h"
#include "maintenance/UT_RESPALDO.h"

namespace kv::maintenance {

// Windows to come and their toolbar rule: UT_TRASPASOMERQA in edition 2 only; UT_GENALTAS in
// edition 751 only.
void registrar(kv::Registro& r)
{
    // Repair and transfer of the company database.
    r.programa(QStringLiteral("UT_REPARA"), [] { return new UT_REPARAR; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Reparar base de datos"));
    r.programa(QStringLiteral("UT_SQL_TRASPASA"), [] { return new UT_SQL_TRASPASA; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Traspasar a otro motor de base de datos"));
    // Backup, restore and year split.
    r.programa(QStringLiteral("UT_RESP"), [] { return new UT_RESPALDO; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Respaldo de información"));
    r.programa(QStringLiteral("UT_RECUPERA"), [] { return new UT_RECUPERA; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Recuperación de información"));
    r.programa(QStringLiteral("UT_ELIMINA_YEAR"), [] { return new UT_EXP_YEAR; }, mEngine::Modal, kv::menu::Utilerias,
               QStringLiteral("Separar Kronvale de años anteriores"));
}

} // namespace kv::maintenance
