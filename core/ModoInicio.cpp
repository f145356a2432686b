/*
 * Holds the process's start mode, Normal until setModoInicio changes it.
 */
#include "core/ModoInicio.h"

namespace kv {
namespace {
ModoInicio g_modo = ModoInicio::Normal;
}

ModoInicio modoInicio()
{
    return g_modo;
}

void setModoInicio(ModoInicio modo)
{
    g_modo = modo;
}

} // namespace kv
