/*
 * Looks program ids up in the engine's registry to give their menu and caption, and joins the
 * user's rights with the program's own rule to decide whether they show.
 */
#include "app/Programas.h"

#include "core/Registro.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"

namespace Programas {

bool EsDelMarco(const QString& id)
{
    static const QStringList ids{ID_CALCULADORA,     ID_ACERCADE,        ID_AYUDA,         ID_EMPRESAAGREGAR,
                                 ID_EMPRESAMODIFICAR, ID_EMPRESAELIMINAR, ID_EMPRESAENTRAR, ID_ENVIARERRORES,
                                 ID_ATRAS,           ID_ADELANTE,        ID_SALIR};
    return ids.contains(id, Qt::CaseInsensitive);
}

const QStringList& Menus()
{
    return kv::menu::Orden();
}

Comando MenuDe(const QString& id)
{
    // An unknown id yields two empty texts; a computed caption that comes out empty falls back to
    // the fixed one.
    const mEngine::Programa* p = mEngine::Buscar(id.trimmed());
    if (!p) return Comando{};
    const QString propio = p->tituloSegun ? p->tituloSegun() : QString();
    return Comando{p->menu, propio.isEmpty() ? p->titulo : propio};
}

bool Visible(const QString& id)
{
    const QString key = id.trimmed().toUpper();
    if (!Usuario().MenuPermitido(key)) return false;
    // An id that is not registered, or has no rule, depends on the user's rights alone.
    if (const mEngine::Programa* p = mEngine::Buscar(key); p && p->visible && !p->visible()) return false;
    return true;
}

} // namespace Programas
