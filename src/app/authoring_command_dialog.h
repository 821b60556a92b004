// The authoring dialogs from the command line:
//   vokarin edit-sound FILE.WPR   the tone dialog on a tone parameter file
//   vokarin edit-texts FILE.PRO [--new]   the text stimuli editor on a protocol
// Exit codes: 0 done, 1 cancelled or not written, 64 wrong usage.
#pragma once

#include <string>
#include <vector>

namespace vokarin {

// True for the commands above (args[0]).
bool isAuthoringCommand(const std::vector<std::string>& args);

// True when `args` (after --home was taken out) is a whole authoring
// command: checked before the Qt application starts, so that a wrong usage
// needs no screen.
bool authoringArgumentsAreValid(const std::vector<std::string>& args);

// Runs the command in `args` (after --home was taken out) with the Qt
// application running; a wrong usage prints the synopsis and gives 64.
int runAuthoringCommand(const std::vector<std::string>& args, const std::string& programFolder);

} // namespace vokarin
