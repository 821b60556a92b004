// The arguments of `vokarin edit`: a protocol file to edit, or a new test.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vokarin {

struct EditArguments {
    bool newTest = false;
    bool text = false; // --text: the raw text editor on the file
    std::string file;  // the .PRO file (as given) unless newTest
};

// `edit FILE.PRO`, `edit --text FILE.PRO` or `edit --new` (the `--home DIR` pairs already taken
// out); nothing for anything else.
std::optional<EditArguments> parseEditArguments(const std::vector<std::string>& args);

extern const char* const kEditUsage;

// The working folder that makes `protocolFile`'s folder the test's working
// folder: that folder relative to the program folder (e.g. "TEST", or
// "../elsewhere/TEST" outside it), as the protocol holds it (Windows-1251).
std::string workingFolderOf(const std::string& protocolFile, const std::string& programFolder);

} // namespace vokarin
