#pragma once
// The demonstration company that "./run.sh --demo" loads, so a newcomer sees data.
namespace Demo {

// Creates the company "Demostración" (an SQLite file in the data folder) when the menu lacks it,
// asking the administrator's password, and fills it with generated data. False when the user
// cancelled or it could not be made (the reason was shown).
bool Preparar();

} // namespace Demo
