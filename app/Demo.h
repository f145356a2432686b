#pragma once
// The demonstration company that "./run.sh --demo" loads, so a newcomer sees data.
namespace Demo {

// Creates the company "Demostración" (an SQLite file in the data folder) when the menu lacks it,
// asking the administrator's password, and fills it with generated data (this month's punches,
// pay periods, holidays, one clock) behind a progress window. Every start with --demo puts the
// company's clock on the simulated network, so the clock console reaches it. False when the
// user cancelled or it could not be made (the reason was shown).
bool Preparar();

// The company's clock: its row in the clock catalogue of the open company (once, when the company
// is made), and the simulated reader it reaches on the network (on every start).
bool EscribirReloj();
void ConectarReloj();

} // namespace Demo
