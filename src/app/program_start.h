// What every start of `vokarin` does before its command: the program folder
// chosen from --home, VOKARIN_HOME or the executable's folder, made from the
// installation's demo at an installed system's first start.
#pragma once

#include <optional>
#include <string>

namespace vokarin {

// The program folder is too long or does not exist.
constexpr int kNoProgramFolder = 66;

// The program folder of this start (`home` is the --home option); nothing,
// after the message on stderr, when there is none (exit kNoProgramFolder).
std::optional<std::string> startProgramFolder(std::optional<std::string> home);

} // namespace vokarin
