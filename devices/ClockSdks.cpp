/*
 * Ties each SDK interface to its simulated class; zk() shares one object, while the other
 * functions give the caller a new one to own.
 */
#include "devices/ClockSdks.h"

#include "devices/SimBsSdk.h"
#include "devices/SimRsiSdk.h"
#include "devices/SimTc400Sdk.h"
#include "devices/SimZkSdk.h"

namespace kv::devices {

IZkSdk& ClockSdks::zk()
{
    static SimZkSdk control;
    return control;
}

std::unique_ptr<IBsSdk> ClockSdks::newBs()
{
    return std::make_unique<SimBsSdk>();
}

std::unique_ptr<ITc400Sdk> ClockSdks::newTc400()
{
    return std::make_unique<SimTc400Sdk>();
}

std::unique_ptr<IRsiSdk> ClockSdks::newRsi()
{
    return std::make_unique<SimRsiSdk>();
}

} // namespace kv::devices
