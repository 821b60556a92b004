// `vokarin edit`: the protocol editor on one protocol file, or on a new test,
// without the main menu. Prints `saved PATH` after each save.
#pragma once

#include "app/edit_arguments.h"

#include <string>

namespace vokarin {

// Exit status: 0 when the protocol was saved, 1 when not (the file does not
// read: its message on stderr).
int runEditCommand(const EditArguments& arguments, const std::string& programFolder);

} // namespace vokarin
