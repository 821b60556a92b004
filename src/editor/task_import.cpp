/*
 * Installs a chosen protocol as a new test in steps that each depend on the one before: read it,
 * find a free folder name, make the folder, write the protocol, copy the neighbouring files. The
 * first three failures end the import with a status, and a failed write also removes the new
 * folder. Files that cannot be copied do not fail the import; they are listed in the result. Paths
 * used on disk are kept apart from the Windows-1251 names stored or shown.
 */
#include "editor/task_import.h"

#include "platform/cp1251.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"
#include "protocol/protocol.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"
#include "protocol/token_scanner.h"

#include <filesystem>
#include <system_error>

namespace vokarin {
namespace {

namespace fs = std::filesystem;

// The chosen protocol and its .PTL companion are written by the writer; the
// copies of their originals are left out (they differ in name only when the
// chosen name held blanks).
bool isWrittenByImport(const fs::path& file, const fs::path& chosen) {
    if (file.filename() == chosen.filename())
        return true;
    // The companion is matched without regard to letter case, so "test.ptl" is left out beside a
    // chosen "Test.PRO".
    return equalsNoCase(nameFromDisk(file.stem().string()), nameFromDisk(chosen.stem().string())) &&
           equalsNoCase(file.extension().string(), ".ptl");
}

struct CopiedFiles {
    std::vector<std::string> failed;  // paths on disk
    std::vector<std::string> skipped; // symbolic links, paths on disk
};

// Copies the regular files of `from` not beginning with "." into `to` under
// their names as UTF-8, keeping files already there. Symbolic links are not
// followed: they are skipped, whatever they point to.
CopiedFiles copyFolderFiles(const fs::path& from, const std::string& to, const fs::path& chosen) {
    CopiedFiles copied;
    std::error_code error;
    fs::directory_iterator it(from, error);
    // A failed open or increment sets `error` and ends the loop; what was copied up to then stays.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& source = it->path();
        const std::string name = source.filename().string();
        std::error_code kind;
        if (name.starts_with(".") || isWrittenByImport(source, chosen))
            continue;
        // This must come before the regular-file test, which follows links and would accept a link
        // to a file.
        if (it->is_symlink(kind)) {
            copied.skipped.push_back(source.string());
            continue;
        }
        if (!it->is_regular_file(kind))
            continue;
        const std::string target = resolveName(to, nameFromDisk(name));
        std::error_code copyError;
        // symlink_status looks at the name itself, so even a link that points nowhere counts as
        // taken.
        if (fs::exists(fs::symlink_status(target, copyError)))
            continue;
        if (!fs::copy_file(source, target, fs::copy_options::none, copyError)) {
            // No half-copied file stays behind.
            fs::remove(target, copyError);
            copied.failed.push_back(source.string());
        }
    }
    // If listing broke off, the folder itself is reported, as the names of the remaining files are
    // unknown.
    if (error)
        copied.failed.push_back(from.string());
    return copied;
}

} // namespace

ImportFolder freeImportFolder(const std::string& programFolder, const std::string& title) {
    ImportFolder folder{title, 0};
    // A name that cannot be looked at counts as free; making it then fails.
    std::error_code error;
    while (fs::exists(fs::symlink_status(resolveName(programFolder, folder.name), error))) {
        ++folder.number;
        // The number is added to the title, not to the last name tried: with "Test" and "Test1"
        // present the result is "Test2" and number 2.
        folder.name = title + std::to_string(folder.number);
    }
    return folder;
}

ImportResult importTest(const std::string& programFolder, const std::string& chosenPath) {
    ImportResult result;
    std::error_code error;
    // Made absolute so that a bare file name still has a parent folder to copy from.
    const fs::path chosen = fs::absolute(chosenPath, error);
    const std::string stem = nameFromDisk(chosen.stem().string());
    const std::string title = TokenScanner::asQuotedText(stem);
    const std::string wordTitle = TokenScanner::asWord(stem);
    const std::string fileName = TokenScanner::asWord(nameFromDisk(chosen.filename().string()));

    Protocol protocol;
    // Reading comes before anything is made, so an unreadable protocol leaves the disk untouched.
    if (!readProtocol(protocol, title, chosenPath, wordTitle)) {
        result.status = ImportResult::Status::Unreadable;
        result.message = protocolErrorMessage(protocol);
        return result;
    }
    const ImportFolder folder = freeImportFolder(programFolder, wordTitle);
    const std::string folderPath = resolveName(programFolder, folder.name);
    const std::string shownFolder = nameFromDisk(programFolder) + folder.name;
    // create_directory also returns false for a folder that already exists, so one that appeared
    // since the search is refused, not reused.
    if (!fs::create_directory(folderPath, error)) {
        result.status = ImportResult::Status::CannotMakeFolder;
        result.failedPath = shownFolder;
        return result;
    }
    // Set before writing, so that the writer is given the new folder and file instead of the old
    // ones.
    protocol.workingFolder = folder.name;
    protocol.protocolFile = fileName;
    if (!writeProtocol(protocol, resolveName(folderPath + "/", fileName))) {
        // The folder was made by this call, so nothing that was there before the import is
        // removed.
        fs::remove_all(folderPath, error);
        result.status = ImportResult::Status::CannotWriteProtocol;
        result.failedPath = shownFolder + "/" + fileName;
        return result;
    }
    const CopiedFiles copied = copyFolderFiles(chosen.parent_path(), folderPath + "/", chosen);
    for (const std::string& failed : copied.failed)
        result.uncopied.push_back(nameFromDisk(failed));
    for (const std::string& link : copied.skipped)
        result.skippedLinks.push_back(nameFromDisk(link));

    result.entry.name = TokenScanner::asQuotedText(protocol.name);
    // The entry takes the folder's number: a test named "Memory" put into the second numbered
    // folder is listed as "Memory 2".
    if (folder.number > 0)
        result.entry.name += " " + std::to_string(folder.number);
    result.entry.protocolFile = fileName;
    result.entry.folder = folder.name;
    return result;
}

std::string skippedLinksMessage(const std::vector<std::string>& links) {
    std::string list;
    for (const std::string& link : links)
        list += (list.empty() ? "" : "\n") + link;
    // The template is converted to Windows-1251 first, because the links put into it are already
    // in that encoding.
    return formatString(utf8ToCp1251(translateText("Символические ссылки не скопированы "
                                                   "(копируются только обычные файлы):\n%1")),
                        list);
}

} // namespace vokarin
