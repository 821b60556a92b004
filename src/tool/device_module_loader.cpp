/*
 * Loads the device module at the first request and keeps the outcome, so a failed load is not
 * tried again.
 */
#include "tool/device_module.h"
#include "tool/tool_module.h"

namespace vokarin {

const DeviceModule* deviceModule() {
    static const DeviceModule* module = [] {
        auto entry = reinterpret_cast<decltype(&vokarin_tool_device_module)>(
            toolModuleSymbol("vokarin-tool-devices.so", "vokarin_tool_device_module"));
        return entry ? entry() : nullptr;
    }();
    return module;
}

} // namespace vokarin
