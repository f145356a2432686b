/*
 * Keeps the fixed menu orders and passes the look-ups and programs of the areas on to the
 * controls' and the engine's registries. Look-up definitions also stay in one list shared by all
 * Registro objects, while program ids are noted per object.
 */
#include "core/Registro.h"

#include "controls/NewModule.h"

namespace kv {

namespace menu {
const QStringList& Orden()
{
    static const QStringList orden{Catalogos, Variables, Procesos, Reportes, Relojes, Utilerias, Comedor};
    return orden;
}

const QStringList& ruta::Todas()
{
    static const QStringList todas{ruta::IndicacionesPeriodo, ruta::EmpresasNomina, ruta::EmpresasKiosko, ruta::CentrosCosto,
                                   ruta::Puestos,             ruta::Agrupadores,    ruta::ReglasPrenomina, ruta::BloqueoRetardos,
                                   ruta::FormatosImpresion,   ruta::ParametrosSistema};
    return todas;
}
} // namespace menu

namespace {
QStringList& definiciones()
{
    // Created on first use, so registering does not depend on the initialisation order of global
    // objects.
    static QStringList d;
    return d;
}
} // namespace

const QStringList& catalogosRegistrados()
{
    return definiciones();
}

void Registro::catalogo(const QString& definicion)
{
    // Compared as whole text: the same definition twice is listed once, but one with another width
    // is a second entry.
    if (!definiciones().contains(definicion)) definiciones() << definicion;
    NewModule::AddCatalogo(definicion);
}

void Registro::programa(const QString& id, mEngine::Creador crear, mEngine::Apertura apertura, const QString& menu,
                        const QString& titulo, std::function<bool()> visible)
{
    mEngine::Programa p;
    p.id = id;
    p.crear = std::move(crear);
    p.apertura = apertura;
    p.menu = menu;
    p.titulo = titulo;
    p.visible = std::move(visible);
    programa(p);
}

// The longer overload ends here too, so ids are noted in one place; an id registered twice is
// noted twice.
void Registro::programa(const mEngine::Programa& p)
{
    mEngine::Registrar(p);
    m_programas << p.id;
}

} // namespace kv
