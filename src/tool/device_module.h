// The device module (tool_module.h): the commands that draw, play or time on
// SDL's devices, db-recover (the run logs it writes link the real-time
// broker's D-Bus), and the desktop's refresh rate as SDL reports it. It
// installs the tool's language for its own texts when first asked for its
// commands.
#pragma once

#include "tool/tool_command.h"

#include <vector>

namespace vokarin {

struct DeviceModule {
    // The module's commands, run as the tool's own.
    const std::vector<ToolCommand>* commands;
    // desktopRefreshRate() of the stimulus screen.
    int (*desktopRefreshRate)();
};

// The module, loaded at the first call; null when it does not load.
const DeviceModule* deviceModule();

} // namespace vokarin

// The module's entry point.
extern "C" const vokarin::DeviceModule* vokarin_tool_device_module();
