/*
 * Imports a test from a protocol file into a new folder under the program folder. The protocol is
 * read first, then a free folder is created, the protocol is written there under its new names,
 * and the other files beside the original are copied in. Failures up to the writing end the import
 * with a status and a path or message, while files that could not be copied are only listed in the
 * result. On success the result also carries the entry that describes the imported test.
 */
#include "editor/test_import.h"

#include "platform/cp1251.h"
#include "protocol/protocol.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vokarin {
namespace {

namespace fs = std::filesystem;

// A comma counts as a blank too, so blanksToUnderscores() turns "a b,c" into "a_b_c".
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

std::string lowerAscii(std::string text) {
    // The lambda takes unsigned char because std::tolower() is undefined for negative values,
    // which bytes above 127 would be with a signed char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The chosen protocol and its .PTL companion are written by the writer; the
// copies of their originals are left out (they differ in name only when the
// chosen name held blanks).
bool isWrittenByImport(const fs::path& file, const fs::path& chosen) {
    if (file.filename() == chosen.filename())
        return true;
    return lowerAscii(file.stem().string()) == lowerAscii(chosen.stem().string()) &&
           lowerAscii(file.extension().string()) == ".ptl";
}

// Copies the regular files of `from` not beginning with "." into `to`,
// keeping files already there; returns the names that could not be copied.
std::vector<std::string> copyFolderFiles(const fs::path& from, const fs::path& to,
                                         const fs::path& chosen) {
    std::vector<std::string> failed;
    std::error_code error;
    fs::directory_iterator it(from, error);
    // The error is tested before the iterator is used. A failed opening or step ends the loop, and
    // the folder itself is then reported below, after the files already handled.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& source = it->path();
        const std::string name = source.filename().string();
        // Each file has its own error codes, so trouble with one entry does not end the loop,
        // which watches `error` alone.
        std::error_code kind;
        if (name.starts_with(".") || !it->is_regular_file(kind) ||
            isWrittenByImport(source, chosen))
            continue;
        const fs::path target = to / source.filename();
        std::error_code copied;
        if (fs::exists(target, copied))
            continue;
        if (!fs::copy_file(source, target, fs::copy_options::none, copied)) {
            // No half-copied file stays behind.
            fs::remove(target, copied);
            failed.push_back(source.string());
        }
    }
    if (error)
        failed.push_back(from.string());
    return failed;
}

} // namespace

std::string blanksToUnderscores(std::string_view name) {
    std::string out(name);
    std::replace_if(out.begin(), out.end(), isBlank, '_');
    return out;
}

// Tries the bare title, then the title with 1, 2 and so on. If "Test" and "Test1" exist, the
// result is "Test2" with number 2; number 0 means the bare title was free. The paths are joined
// without a separator, so programFolder must end with one.
ImportFolder freeImportFolder(const std::string& programFolder, const std::string& title) {
    ImportFolder folder{title, 0};
    // A name that cannot be looked at counts as free; making it then fails.
    std::error_code error;
    while (fs::exists(programFolder + folder.name, error)) {
        ++folder.number;
        folder.name = title + std::to_string(folder.number);
    }
    return folder;
}

ImportResult importTest(const std::string& programFolder, const std::string& chosenPath) {
    ImportResult result;
    std::error_code error;
    const fs::path chosen = fs::absolute(chosenPath, error);
    const std::string title = utf8ToCp1251(chosen.stem().string());
    const std::string wordTitle = blanksToUnderscores(title);
    const std::string fileName = blanksToUnderscores(utf8ToCp1251(chosen.filename().string()));

    Protocol protocol;
    // Reading comes before any change on disk, so an unreadable protocol leaves no folder behind.
    if (!readProtocol(protocol, title, chosenPath, wordTitle)) {
        result.status = ImportResult::Status::Unreadable;
        result.message = protocolErrorMessage(protocol);
        return result;
    }
    const ImportFolder folder = freeImportFolder(programFolder, wordTitle);
    const std::string folderPath = programFolder + folder.name;
    const std::string shownFolder = utf8ToCp1251(programFolder) + folder.name;
    // create_directory() also returns false if the folder already exists, so past this point the
    // folder is one made by this call.
    if (!fs::create_directory(folderPath, error)) {
        result.status = ImportResult::Status::CannotMakeFolder;
        result.failedPath = shownFolder;
        return result;
    }
    // The protocol must name its new folder and file before it is written, as these values belong
    // to the imported copy and not to the original.
    protocol.workingFolder = folder.name;
    protocol.protocolFile = fileName;
    if (!writeProtocol(protocol, folderPath + "/" + fileName)) {
        // Removing the whole folder is possible because it was created just above and holds
        // nothing but this attempt.
        fs::remove_all(folderPath, error);
        result.status = ImportResult::Status::CannotWriteProtocol;
        result.failedPath = shownFolder + "/" + fileName;
        return result;
    }
    // Copying follows the writing, and existing targets are kept, so a copied file cannot replace
    // the newly written protocol.
    for (const std::string& failed : copyFolderFiles(chosen.parent_path(), folderPath, chosen))
        result.uncopied.push_back(utf8ToCp1251(failed));

    result.entry.name = protocol.name;
    // The folder's number is repeated in the entry to tell repeated imports apart: a protocol
    // named "Memory" in folder "Test2" is entered as "Memory 2".
    if (folder.number > 0)
        result.entry.name += " " + std::to_string(folder.number);
    result.entry.protocolFile = fileName;
    result.entry.folder = folder.name;
    return result;
}

} // namespace vokarin
