#pragma once
// The catalogue look-ups the text boxes and record bars name: each area registers its own
// (core/Registro.h); the main window hands them to its connection control when it loads.
#include <QStringList>

class nAdo;

namespace Catalogos {

// Definition texts in registration order.
const QStringList& Definiciones();
// Registers them all on the control (results are not used).
void Registrar(nAdo& ado);

} // namespace Catalogos
