#include "devices/SimClock.h"

namespace kv::devices {

namespace {
QMap<QString, std::shared_ptr<SimClock>>& net()
{
    static QMap<QString, std::shared_ptr<SimClock>> clocks;
    return clocks;
}
} // namespace

std::shared_ptr<SimClock> SimClockNet::add(const QString& address)
{
    auto c = std::make_shared<SimClock>(address.trimmed());
    net().insert(address.trimmed().toLower(), c);
    return c;
}

std::shared_ptr<SimClock> SimClockNet::find(const QString& address)
{
    return net().value(address.trimmed().toLower());
}

void SimClockNet::clear()
{
    net().clear();
}

} // namespace kv::devices
