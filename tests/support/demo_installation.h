// The build's demo installation as the program folder of a test: copied
// without the build's run table (which holds whatever runs were stored in
// it by hand), and a run table of the test's own made by vokarin-tool.
#pragma once

#include "support/temp_dir.h"

#include <filesystem>
#include <set>
#include <string>

namespace vokarin::test {

// Copies the build's program folder into `home`, all but its run table
// (VKRBASE.*) and the files named in `leftOut`.
inline void copyDemoInstallation(const TempDir& home, const std::set<std::string>& leftOut = {}) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& e : fs::directory_iterator(VOKARIN_BIN_DIR)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("VKRBASE.", 0) != 0 && !leftOut.count(name))
            fs::copy(e.path(), fs::path(home.path()) / name, fs::copy_options::recursive);
    }
}

// Makes an empty run table VKRBASE.DBF in `home`; whether vokarin-tool did.
inline bool createEmptyRunTable(const TempDir& home) {
    return runCommand(shellQuote(VOKARIN_TOOL_PATH) + " db-create " +
                      shellQuote(home.file("VKRBASE.DBF"))) == 0;
}

} // namespace vokarin::test
