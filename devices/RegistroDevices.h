#pragma once
// The clocks' registration: clock and template tables, the clock and terminal look-ups, and the
// clock, punch-import and fingerprint windows.
#include "core/Registro.h"

namespace kv::devices {
void registrar(kv::Registro& r);
} // namespace kv::devices
