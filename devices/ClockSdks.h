#pragma once
// Where the drivers get their SDKs. The makers' libraries do not exist on this platform: every
// family is served by its simulated implementation, talking to the clocks of SimClockNet.
#include "devices/IBsSdk.h"
#include "devices/IRsiSdk.h"
#include "devices/ITc400Sdk.h"
#include "devices/IZkSdk.h"

#include <memory>

namespace kv::devices {

class ClockSdks {
public:
    // The one ZK control shared by every ZK driver object (it sits on the clock console).
    static IZkSdk& zk();
    static std::unique_ptr<IBsSdk> newBs();
    static std::unique_ptr<ITc400Sdk> newTc400();
    static std::unique_ptr<IRsiSdk> newRsi();
};

} // namespace kv::devices
