/*
 * Collects the tool's commands and runs the one named by the first argument. Registration objects
 * in the command files fill a shared table before main() starts; main() then searches it by name
 * and returns the command's exit code. A missing or unknown name prints the list of commands
 * instead.
 */
#include "tool/tool_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace vokarin {
namespace {

std::vector<ToolCommand>& registry() {
    // Created on the first call. Registrations in different files run in no fixed order, and each
    // must find the table ready.
    static std::vector<ToolCommand> commands;
    return commands;
}

int printUsage() {
    std::fprintf(stderr, "usage: vokarin-tool COMMAND ARGS...\n");
    // Sorts a copy, so the table keeps its registration order.
    std::vector<ToolCommand> sorted = registry();
    std::sort(sorted.begin(), sorted.end(), [](const ToolCommand& a, const ToolCommand& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    for (const ToolCommand& c : sorted)
        std::fprintf(stderr, "  vokarin-tool %s %s\n", c.name, c.usage);
    return kToolUsage;
}

} // namespace

ToolCommandRegistration::ToolCommandRegistration(const ToolCommand& command) {
    registry().push_back(command);
}

const std::vector<ToolCommand>& toolCommands() {
    return registry();
}

} // namespace vokarin

int main(int argc, char** argv) {
    using namespace vokarin;
    if (argc < 2)
        return printUsage();
    for (const ToolCommand& c : toolCommands()) {
        if (std::strcmp(c.name, argv[1]) == 0) {
            // Commands may let exceptions escape; here they become a message and the failure code.
            try {
                return c.run(std::vector<std::string>(argv + 2, argv + argc));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "vokarin-tool %s: %s\n", c.name, e.what());
                return kToolFailed;
            }
        }
    }
    std::fprintf(stderr, "vokarin-tool: unknown command '%s'\n", argv[1]);
    return printUsage();
}
