/*
 * Looks for cheap signs of a screen in the environment and the file system, and loads the device
 * module to ask for the rate only if one is found. Without a sign or without the module the rate
 * is 0.
 */
#include "tool/screen_refresh_rate.h"

#include "tool/device_module.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vokarin {
namespace {

bool environmentSet(const char* name) {
    // A variable set to an empty string counts as not set.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A compositor's socket where a Wayland client looks without WAYLAND_DISPLAY.
bool defaultWaylandSocket() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With an error code, exists() answers false for a path it cannot examine instead of throwing.
    std::error_code ec;
    return runtime != nullptr && *runtime != '\0' &&
           std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec);
}

bool screenMayExist() {
    std::error_code ec;
    return environmentSet("SDL_VIDEODRIVER") || environmentSet("DISPLAY") ||
           environmentSet("WAYLAND_DISPLAY") || defaultWaylandSocket() ||
           std::filesystem::exists("/dev/dri", ec);
}

} // namespace

int screenRefreshRate() {
    if (!screenMayExist())
        return 0;
    const DeviceModule* module = deviceModule();
    return module ? module->desktopRefreshRate() : 0;
}

} // namespace vokarin
