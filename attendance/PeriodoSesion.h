#pragma once
// The period buttons of the capture windows ("< Anterior", "Siguiente >"): they move the
// session's current period of a payroll type, which every window reading it then shows.

namespace kv::attendance {

// Moves the session's current period of payroll type tipo one back (sentido < 0) or forward
// (sentido > 0) and returns the new number. Outside edition 751 the number stays between 1 and
// the session's last period of the type. In edition 751 it rolls over into the previous or the
// next payroll year: the year is held in memory (IP_ANIO of the loaded settings, never written
// back) and becomes the session's year of the type.
int muevePeriodo(int tipo, int sentido);

} // namespace kv::attendance
