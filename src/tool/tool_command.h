// The commands of vokarin-tool. Each command file defines its commands with a
// static ToolCommandRegistration; main() looks the first argument up.
//
// Exit codes: 0 success, 1 the command's own failure (bad file, ...),
// 2 wrong usage, 3 (check) a protocol that reads but cannot be run in time.
// Results go to stdout, errors to stderr.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vokarin {

enum ToolExit : int { kToolOk = 0, kToolFailed = 1, kToolUsage = 2, kToolTimingFindings = 3 };

// Thrown by a command for wrong usage, saying what was wrong; main() prints it
// with the command's synopsis on stderr and exits with kToolUsage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ToolCommand {
    const char* name;
    const char* usage; // argument synopsis, printed by help and with a usage error
    // Runs with the arguments after the command name; returns the exit code.
    int (*run)(const std::vector<std::string>& args);
};

// Registers a command at start-up.
struct ToolCommandRegistration {
    explicit ToolCommandRegistration(const ToolCommand& command);
};

const std::vector<ToolCommand>& toolCommands();

} // namespace vokarin
