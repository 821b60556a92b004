/*
 * Saves a protocol as two files, the protocol text and its PTL companion. Each is first written in
 * full to a partial file, and finishPartialFile puts them in place only after both writes
 * succeeded. Failures are shown to the user where they occur and come back as false.
 */
#include "editor/protocol_save.h"

#include "editor/save_correction.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/partial_file.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"
#include "protocol/protocol_writer.h"
#include "protocol/ptl_file.h"

#include <filesystem>

namespace vokarin {
namespace {

void showCannotMake(const std::string& path) {
    // Callers pass the final path, so the message names the file the user knows and not the
    // partial one.
    messageSink().show(formatStringId(CannotOpenFile, path), MessageButtons::Ok);
}

// Writes the protocol text to the partial file of `path`.
bool writeProtocolPartial(const Protocol& protocol, const std::string& path) {
    const std::string partial = partialPathOf(path).string();
    StdioFile file;
    if (!file.open(partial, File::Write | File::Create | File::ShareExclusive)) {
        showCannotMake(path);
        return false;
    }
    try {
        file.writeString(protocolText(protocol));
        // Closed inside the try so that an error raised on closing counts as a failed write.
        file.close();
        return true;
    } catch (const FileException& e) {
        // The file is let go before it is removed, as Windows refuses to delete a file held open
        // exclusively.
        file.abort();
        File::removeIfExists(partial);
        messageSink().showFileError(e);
        return false;
    }
}

// Writes the .PTL to the partial file of `ptlPath`; the companion writer is
// silent about a file it cannot make, so that is tried first.
bool writePtlPartial(const Protocol& protocol, const std::string& ptlPath) {
    const std::string partial = partialPathOf(ptlPath).string();
    {
        File probe;
        if (!probe.open(partial, File::Write | File::Create)) {
            showCannotMake(ptlPath);
            return false;
        }
        probe.abort();
    }
    return writePtlFile(protocol, partial);
}

} // namespace

// Folder "tests" and file "a.pro" make "tests/a.pro", resolved against the program folder.
std::string newTestProtocolPath(std::string_view programFolder, std::string_view workingFolder,
                                std::string_view fileName) {
    std::string name(workingFolder);
    name += '/';
    name += fileName;
    return resolveName(programFolder, name);
}

void makeWorkingFolder(std::string_view programFolder, std::string_view workingFolder) {
    std::error_code ignored;
    // Creates the last folder level only, and a folder that already exists is no error. Other
    // failures are not reported here.
    std::filesystem::create_directory(resolveName(programFolder, workingFolder), ignored);
}

bool writeProtocolFiles(const Protocol& protocol, const std::string& path) {
    const std::string target = resolvePath(path);
    const std::string ptlTarget = resolvePath(ptlPathFor(path));
    if (!writeProtocolPartial(protocol, target))
        return false;
    if (!writePtlPartial(protocol, ptlTarget)) {
        // The text partial is already complete at this point, so it has to be discarded when its
        // companion fails.
        finishPartialFile(target, false);
        return false;
    }
    if (!finishPartialFile(ptlTarget, true)) {
        finishPartialFile(target, false);
        showCannotMake(ptlTarget);
        return false;
    }
    if (!finishPartialFile(target, true)) {
        showCannotMake(target);
        return false;
    }
    return true;
}

bool saveEditedProtocol(Protocol& protocol, const std::string& path) {
    // Corrects the caller's protocol in place, so the corrections remain in memory even if the
    // write then fails.
    if (correctForSaving(protocol) != 0)
        messageSink().show(loadString(ProtocolCorrected), MessageButtons::Ok);
    return writeProtocolFiles(protocol, path);
}

} // namespace vokarin
