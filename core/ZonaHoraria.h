#pragma once

namespace kv {

// Fixes the process's time zone to the system's own zone file once, before any thread starts.
// Without TZ, the C library checks /etc/localtime on every local-time conversion, and the
// engine converts local times for every punch it places; with TZ naming the same file, the
// zone is read once. A TZ already set is left as it is.
void fijaZonaHoraria();

} // namespace kv
