/*
 * Collects the commands that static registrations add at start-up; the function-local list exists
 * whichever file registers first.
 */
#include "tool/tool_command.h"

namespace vokarin {
namespace {

std::vector<ToolCommand>& registry() {
    static std::vector<ToolCommand> commands;
    return commands;
}

} // namespace

ToolCommandRegistration::ToolCommandRegistration(const ToolCommand& command) {
    registry().push_back(command);
}

const std::vector<ToolCommand>& toolCommands() {
    return registry();
}

} // namespace vokarin
