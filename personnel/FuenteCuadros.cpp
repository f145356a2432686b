/*
 * Supplies camera windows with frame sources: an installed creator is asked first, and without one
 * the Qt camera is built.
 */
#include "personnel/FuenteCuadros.h"

namespace kv::personnel {

namespace {
FuenteCuadros::Creador& creadorFuente()
{
    static FuenteCuadros::Creador c;
    return c;
}
} // namespace

std::unique_ptr<FuenteCuadros> FuenteCuadros::crear()
{
    return creadorFuente() ? creadorFuente()() : nuevaCamaraQt();
}

void FuenteCuadros::instalar(Creador creador)
{
    creadorFuente() = std::move(creador);
}

} // namespace kv::personnel
