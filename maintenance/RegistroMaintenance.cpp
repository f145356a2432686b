#include "maintenance/RegistroMaintenance.h"

#include "maintenance/UT_REPARAR.h"
#include "maintenance/UT_SQL_TRASPASA.h"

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
}

} // namespace kv::maintenance
