#pragma once
// The company connection: the one open database connection the whole program runs on.
#include "controls/nConnection.h"

namespace kv {

// The open company connection (a closed one when no company is open).
nConnection& cnn();
// Installed by whoever owns the connection (the connection control of the main window, tests).
void setCompanyConnection(nConnection* connection);
bool hasCompanyConnection();

// A company is open with a session. The main window's connection watch does nothing while it is
// off; the maintenance windows turn it off while they take the company database apart.
bool EmpresaOn();
void setEmpresaOn(bool on);

// Runs fn inside one transaction on the connection: committed when fn returns true,
// rolled back when it returns false or throws.
bool inTransaction(nConnection& c, const std::function<bool()>& fn);

} // namespace kv
