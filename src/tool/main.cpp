/*
 * Runs one command per process: main() installs the language, answers help and version requests
 * itself, finds the command by name and turns its return value or exception into the exit code.
 * Lookup tries the tool's own registry before the device module, which is therefore loaded only
 * for a name not found there or for the full synopsis. Wrong usage of the program prints every
 * command's synopsis, wrong usage of a command just its own.
 */
#include "platform/version.h"
#include "tool/device_module.h"
#include "tool/tool_command.h"
#include "tool/tool_language.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace vokarin {
namespace {

const ToolCommand* findIn(const std::vector<ToolCommand>& commands, const std::string& name) {
    for (const ToolCommand& c : commands)
        if (name == c.name)
            return &c;
    return nullptr;
}

// The tool's own commands first; the device module is loaded only for a
// name that is not one of them.
const ToolCommand* findCommand(const std::string& name) {
    if (const ToolCommand* own = findIn(toolCommands(), name))
        return own;
    const DeviceModule* module = deviceModule();
    return module ? findIn(*module->commands, name) : nullptr;
}

// Every command, the device module's too.
std::vector<ToolCommand> allCommands() {
    // A copy, because toolCommands() refers to the registry itself. If the module does not load,
    // the list holds the tool's own commands alone.
    std::vector<ToolCommand> all = toolCommands();
    if (const DeviceModule* module = deviceModule())
        all.insert(all.end(), module->commands->begin(), module->commands->end());
    return all;
}

bool isHelpOption(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// Every command's synopsis, in name order.
void printSynopsis(std::FILE* out) {
    std::vector<ToolCommand> sorted = allCommands();
    // The names are C strings, so they are compared with strcmp; a plain < would order them by
    // address.
    std::sort(sorted.begin(), sorted.end(), [](const ToolCommand& a, const ToolCommand& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    std::fputs("usage: vokarin-tool COMMAND ARGS...\n"
               "       vokarin-tool help [COMMAND]\n"
               "       vokarin-tool --version\n"
               "commands:\n",
               out);
    for (const ToolCommand& c : sorted)
        std::fprintf(out, "  vokarin-tool %s %s\n", c.name, c.usage);
}

void printCommandSynopsis(const ToolCommand& command, std::FILE* out) {
    std::fprintf(out, "usage: vokarin-tool %s %s\n", command.name, command.usage);
}

// The full synopsis asks for the device module's commands too, so even a mistyped name loads that
// module.
int programUsageError(const std::string& problem) {
    std::fprintf(stderr, "vokarin-tool: %s\n", problem.c_str());
    printSynopsis(stderr);
    return kToolUsage;
}

// `help [COMMAND]`, `--help`, `-h`: the synopsis on stdout.
int help(const std::vector<std::string>& topics) {
    if (topics.empty()) {
        printSynopsis(stdout);
        return kToolOk;
    }
    // Two or more topics also give null here, so one check below covers both mistakes and picks
    // the message by the count.
    const ToolCommand* command = topics.size() == 1 ? findCommand(topics[0]) : nullptr;
    if (!command)
        return programUsageError(topics.size() == 1 ? "no command '" + topics[0] + "'"
                                                    : "help takes one command name");
    printCommandSynopsis(*command, stdout);
    return kToolOk;
}

} // namespace

} // namespace vokarin

int main(int argc, char** argv) {
    using namespace vokarin;
    // Must come before anything is printed, since texts translated earlier would still be the
    // built-in ones.
    useToolLanguage();
    // A file grown past the size limit fails its write with EFBIG, which
    // the commands report, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2)
        return programUsageError("no command given");
    const std::string name = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    // The word help takes whatever follows as topics, but --help and -h count only when alone:
    // "--help check" goes on to the lookup as a command name.
    if (name == "help" || (isHelpOption(name) && args.empty()))
        return help(args);
    if (name == "--version" && args.empty()) {
        std::printf("vokarin-tool %s\n", kVersion);
        return kToolOk;
    }
    const ToolCommand* command = findCommand(name);
    if (!command)
        return programUsageError("unknown command '" + name + "'");
    // Checked before run(), so a command never sees a lone --help; with further arguments it
    // reaches the command like any other argument.
    if (args.size() == 1 && isHelpOption(args[0])) {
        printCommandSynopsis(*command, stdout);
        return kToolOk;
    }
    try {
        return command->run(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "vokarin-tool %s: %s\n", command->name, e.what());
        printCommandSynopsis(*command, stderr);
        return kToolUsage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vokarin-tool %s: %s\n", command->name, e.what());
        return kToolFailed;
    }
}
