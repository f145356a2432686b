#include "devices/terminales/RelojTerminal.h"

namespace kv::devices::terminal {

namespace {
std::function<QDateTime()>& relojTerminal()
{
    static std::function<QDateTime()> r;
    return r;
}
} // namespace

QDateTime ahora()
{
    const auto& r = relojTerminal();
    return r ? r() : QDateTime::currentDateTime();
}

void fijarReloj(std::function<QDateTime()> reloj)
{
    relojTerminal() = std::move(reloj);
}

} // namespace kv::devices::terminal
