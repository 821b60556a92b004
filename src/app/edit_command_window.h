// `vokarin edit`: the protocol editor on one protocol file, or on a new test,
// without the main menu. Prints `saved PATH` after each save.
#pragma once

#include "session/edit_arguments.h"

#include <string>

namespace vokarin {

// Exit status: 0 when the protocol was saved, 1 when not. Messages are shown
// as message boxes and repeated on stderr (a file that does not read: its
// message, then the raw text editor at the line of the error).
int runEditCommand(const EditArguments& arguments, const std::string& programFolder);

} // namespace vokarin
