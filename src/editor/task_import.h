// Importing a protocol file with the files of its folder as a new installed
// test: everything after the file dialog, without widgets. The protocol is
// read, written anew by the writer into a fresh folder of the program folder,
// and the folder's other files are copied beside it.
#pragma once

#include "protocol/task_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

// The first of `title`, `title`1, `title`2 … that does not exist in the
// program folder; `number` is 0 when the title itself was free.
struct ImportFolder {
    std::string name;
    int number = 0;
};
ImportFolder freeImportFolder(const std::string& programFolder, const std::string& title);

struct ImportResult {
    enum class Status { Imported, Unreadable, CannotMakeFolder, CannotWriteProtocol };
    Status status = Status::Imported;
    // Imported: the new entry (Windows-1251).
    TestEntry entry;
    // Unreadable: the reader's message (Windows-1251).
    std::string message;
    // CannotMakeFolder, CannotWriteProtocol: the path that failed
    // (Windows-1251, for the message).
    std::string failedPath;
    // Imported: the folder's files that could not be copied (Windows-1251).
    std::vector<std::string> uncopied;
    // Imported: the folder's symbolic links, which are never copied
    // (Windows-1251).
    std::vector<std::string> skippedLinks;
};

// Imports `chosenPath` (a path on disk) into `programFolder` (ending in "/"):
// reads it with the file's title as name and folder, makes the first free
// folder, writes the protocol there under the chosen file's name and copies
// the chosen folder's regular files whose names do not begin with "."
// without overwriting (no sub-folders, no symbolic links). The name is kept
// as quoted text of VOKARIN.CFG, the folder and file as words of it
// (TokenScanner); on disk they are UTF-8. A failure to make the folder or
// write the protocol leaves nothing behind.
ImportResult importTest(const std::string& programFolder, const std::string& chosenPath);

// The note on the links an import skipped, one a line (Windows-1251, in the
// chosen language).
std::string skippedLinksMessage(const std::vector<std::string>& links);

} // namespace vokarin
