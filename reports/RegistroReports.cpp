#include "reports/RegistroReports.h"

namespace kv::reports {

// Window to come and its toolbar rule: REP_ROLESVAC in edition 121 only.
void registrar(kv::Registro&)
{
}

} // namespace kv::reports
