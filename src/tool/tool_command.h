// The commands of vokarin-tool. Each command file defines its commands with a
// static ToolCommandRegistration; main() looks the first argument up.
//
// Exit codes: 0 success, 1 the command's own failure (bad file, ...),
// 2 wrong usage.
#pragma once

#include <string>
#include <vector>

namespace vokarin {

enum ToolExit : int { kToolOk = 0, kToolFailed = 1, kToolUsage = 2 };

struct ToolCommand {
    const char* name;
    const char* usage; // argument synopsis, printed by `vokarin-tool` without arguments
    // Runs with the arguments after the command name; returns the exit code.
    int (*run)(const std::vector<std::string>& args);
};

// Registers a command at start-up.
struct ToolCommandRegistration {
    explicit ToolCommandRegistration(const ToolCommand& command);
};

const std::vector<ToolCommand>& toolCommands();

} // namespace vokarin
