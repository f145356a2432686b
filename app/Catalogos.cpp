/*
 * Hands a connection control the catalogue definitions registered so far; later ones need another
 * call.
 */
#include "app/Catalogos.h"

#include "controls/nAdo.h"
#include "core/Registro.h"

namespace Catalogos {

const QStringList& Definiciones()
{
    return kv::catalogosRegistrados();
}

void Registrar(nAdo& ado)
{
    for (const QString& d : Definiciones()) ado.AddCatalogo(d);
}

} // namespace Catalogos
