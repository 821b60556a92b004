/*
 * Reads arguments and protocols for the commands and makes their JSON strings. Wrong arguments are
 * thrown as UsageError, for main() to print with the synopsis, whereas readForTool() reports on
 * stderr itself and returns false, leaving the exit code to the command.
 */
#include "tool/tool_support.h"

#include "platform/cp1251.h"
#include "platform/json_string.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_reader.h"
#include "tool/tool_command.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace vokarin {

std::string fileTitle(const std::string& path) {
    // Both separators count, so Windows paths work too. Only the last extension goes:
    // "a/test.v2.ptx" gives "test.v2", and a name without a dot stays whole.
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

namespace {

// Prints messages on stderr as the default sink does, and counts them.
class CountingSink final : public StderrMessageSink {
  public:
    MessageAnswer show(const std::string& text, MessageButtons buttons) override {
        ++shown;
        return StderrMessageSink::show(text, buttons);
    }
    int shown = 0;
};

} // namespace

bool readForTool(Protocol& protocol, const std::string& path) {
    std::string title = nameFromDisk(fileTitle(path));
    // The reader reports a .PTL that does not read only through the sink.
    CountingSink sink;
    setMessageSink(&sink);
    const bool read = readProtocol(protocol, title, path, title);
    // The sink is a local of this function, so it must not stay installed after the return.
    setMessageSink(nullptr); // the tool's own sink is the default one

    if (!read)
        std::fprintf(stderr, "%s\n", cp1251ToUtf8(protocolErrorMessage(protocol)).c_str());
    // A message shown during the read makes it a failure even where readProtocol() returned true.
    return read && sink.shown == 0;
}

std::string jsonString(std::string_view cp1251) {
    return jsonStringUtf8(cp1251ToUtf8(cp1251));
}

void expectArguments(const std::vector<std::string>& args, size_t count, const char* names) {
    if (args.size() < count)
        throw UsageError(std::string("expects ") + names);
    if (args.size() > count)
        throw UsageError("unexpected argument '" + args[count] + "'");
}

int32_t wholeNumber(const std::string& text, const std::string& what) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12ms" fails on the end check
    // and "3000000000" on the range error. A minus sign is accepted, a plus sign or a leading
    // space is not.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(what + " must be a whole number, not '" + text + "'");
    return value;
}

// The options of `events` and `check` over `settings` (which hold the
// defaults); a UsageError for a wrong one.
void parseScheduleOptions(const std::vector<std::string>& args, size_t from,
                          ScheduleSettings& settings) {
    // Parsed as a plain number and stored only after the range check below, so no invalid CodeMode
    // reaches settings. The other values go straight into settings, where a repeated option
    // overwrites the earlier one and an error further on leaves them changed.
    int32_t codeMode = static_cast<int32_t>(settings.codeMode);
    const std::pair<const char*, int32_t*> valued[] = {
        {"--code-mode", &codeMode},
        {"--visual", &settings.visualCorrection},
        {"--auditory", &settings.auditoryCorrection},
        {"--signal", &settings.signalCorrection},
        {"--frame", &settings.framePeriod},
    };
    for (size_t i = from; i < args.size(); ++i) {
        if (args[i] == "--no-display") {
            settings.displayOpen = false;
            continue;
        }
        if (args[i] == "--slave") {
            settings.slaveMode = true;
            continue;
        }
        auto option = std::find_if(std::begin(valued), std::end(valued),
                                   [&](const auto& o) { return args[i] == o.first; });
        if (option == std::end(valued))
            throw UsageError("unknown option '" + args[i] + "'");
        if (i + 1 == args.size())
            throw UsageError(args[i] + " needs a value");
        *option->second = wholeNumber(args[i + 1], args[i]);
        // Skips the value, which would otherwise be read as the next option.
        ++i;
    }
    if (codeMode < 0 || codeMode > 3)
        throw UsageError("--code-mode must be 0, 1, 2 or 3, not " + std::to_string(codeMode));
    settings.codeMode = static_cast<CodeMode>(codeMode);
}

} // namespace vokarin
