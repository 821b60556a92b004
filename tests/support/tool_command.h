// `vokarin-tool` run by a test as another program would run it.
#pragma once

#include "support/temp_dir.h"

#include <string>

namespace vokarin::test {

// Where the tool's error output goes.
enum class ToolErrors { Dropped, InOutput };

// `vokarin-tool ARGS` (ARGS quoted for the shell); its exit code, and what it
// printed in `out`.
inline int runTool(const std::string& args, std::string* out = nullptr,
                   ToolErrors errors = ToolErrors::Dropped) {
    return runCommand(shellQuote(VOKARIN_TOOL_PATH) + " " + args +
                          (errors == ToolErrors::Dropped ? " 2>/dev/null" : " 2>&1"),
                      out);
}

} // namespace vokarin::test
