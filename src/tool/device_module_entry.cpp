/*
 * Hands the device module's commands and refresh-rate function to the tool, built at the first
 * call after the language is installed.
 */
#include "devices/full_screen_display.h"
#include "tool/device_module.h"
#include "tool/tool_language.h"

extern "C" __attribute__((visibility("default"))) const vokarin::DeviceModule*
vokarin_tool_device_module() {
    using namespace vokarin;
    static const DeviceModule module = [] {
        useToolLanguage();
        return DeviceModule{&toolCommands(), desktopRefreshRate};
    }();
    return &module;
}
