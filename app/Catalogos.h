#pragma once
// The catalogue look-ups the text boxes and record bars name, registered on the connection
// control when the main window loads.
#include <QStringList>

class nAdo;

namespace Catalogos {

// Definition texts in registration order.
const QStringList& Definiciones();
// Registers them all on the control (results are not used).
void Registrar(nAdo& ado);

} // namespace Catalogos
