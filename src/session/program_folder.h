// The program folder: where every settings file, list, database and test of
// the installation lives. It is the folder of the executable unless the
// command line (`--home DIR`) or the environment (VOKARIN_HOME) names
// another; the command line wins over the environment. It always ends in "/"
// so that file names are simply appended, and has at most 259 characters.
//
// An installed system (the executable in PREFIX/bin, its demo installation
// in PREFIX/share/vokarin, which is never written) has no program folder of
// its own: each user gets one in their data folder, made from the demo
// installation at the first start and topped up by the next version.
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

// PREFIX/share/vokarin/ of an executable in PREFIX/bin that holds the
// installation's VOKARIN.CFG, when the executable's own folder holds none;
// nothing for a build tree.
std::optional<std::string> installedTemplateFolder(const std::string& executablePath);

// The user's program folder of an installed system, `userFolder` (ending in
// "/"): made from `templateFolder` when new, and after a change of version
// (the stamp file .vokarin-version names the version it was last filled
// by) given the template's files that it lacks; nothing in it is replaced.
// Nothing on failure, and `problem` says what failed.
std::optional<std::string> userProgramFolder(const std::string& templateFolder,
                                             const std::string& userFolder,
                                             const std::string& version, std::string& problem);

// The running executable's full path ("" when the system does not say).
std::string executablePath();

} // namespace vokarin
