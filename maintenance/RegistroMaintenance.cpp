#include "maintenance/RegistroMaintenance.h"

namespace kv::maintenance {

// Windows to come and their toolbar rule: UT_TRASPASOMERQA in edition 2 only; UT_GENALTAS in
// edition 751 only.
void registrar(kv::Registro&)
{
}

} // namespace kv::maintenance
