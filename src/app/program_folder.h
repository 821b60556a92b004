// The program folder: where every settings file, list, database and test of
// the installation lives. It is the folder of the executable unless the
// command line (`--home DIR`) or the environment (VOKARIN_HOME) names
// another; the command line wins over the environment. It always ends in "/"
// so that file names are simply appended, and has at most 259 characters.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vokarin {

constexpr size_t kMaxProgramFolder = 259;

// Removes every `--home DIR` pair from `args` and returns the last DIR given;
// nothing when there is none. A trailing `--home` without DIR is left in
// `args` (it is a usage error for whoever parses them).
std::optional<std::string> takeHomeOption(std::vector<std::string>& args);

// The program folder as an absolute path ending in "/": `homeOption` when
// given, else `homeEnvironment` when not empty, else the folder of
// `executablePath`. Nothing when the result would exceed 259 characters.
std::optional<std::string> programFolder(const std::string& executablePath,
                                         const std::optional<std::string>& homeOption,
                                         const std::optional<std::string>& homeEnvironment);

// The running executable's full path ("" when the system does not say).
std::string executablePath();

} // namespace vokarin
