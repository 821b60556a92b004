/*
 * Saves a protocol and its companion as one replacement. saveEditedProtocol corrects the names and
 * passes the protocol to writeProtocolFiles, which creates a partial file for each target, fills
 * both and only then commits them together. Nearly every failure is shown by the helper that meets
 * it, so the functions further up just pass on false or an empty optional. confirmReplacing is not
 * part of that chain: a caller that wants the question asked has to call it before saving.
 */
#include "protocol/protocol_save.h"

#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/partial_file.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"
#include "protocol/protocol_writer.h"
#include "protocol/ptl_file.h"
#include "protocol/save_correction.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace vokarin {
namespace {

void showCannotMake(const std::string& path) {
    messageSink().show(formatStringId(CannotOpenFile, path), MessageButtons::Ok);
}

// The .PTL would cut the texts: the save is refused instead.
void showTooManyTexts(const Protocol& protocol) {
    // Either count can break the limit, so the larger one is named: 40000 text items with 3 fonts
    // shows 40000.
    messageSink().show(
        formatString(utf8ToCp1251(translateText("В протоколе %1 текстов, а файл .PTL вмещает не "
                                                "больше 32767: протокол не сохранен.")),
                     std::to_string(std::max(protocol.textItems.size(), protocol.fonts.size()))),
        MessageButtons::Ok);
}

// Writes the protocol text to its partial file.
bool writeProtocolPartial(const Protocol& protocol, PartialFile& partial) {
    StdioFile file;
    if (!file.open(partial.handOver(), File::Write | File::Create | File::ShareExclusive)) {
        // The message names the target, the path the operator knows, and not the partial file that
        // failed to open.
        showCannotMake(partial.target());
        return false;
    }
    try {
        file.writeString(protocolText(protocol));
        // Closing inside the try means an exception thrown by close() counts as a failed write
        // too, and the partial file never reaches the commit.
        file.close();
        return true;
    } catch (const FileException& e) {
        file.abort();
        messageSink().showFileError(e);
        return false;
    }
}

} // namespace

std::string newTestProtocolPath(std::string_view programFolder, std::string_view workingFolder,
                                std::string_view fileName) {
    std::string name(workingFolder);
    name += '/';
    name += fileName;
    return resolveName(programFolder, name);
}

void makeWorkingFolder(std::string_view programFolder, std::string_view workingFolder) {
    std::error_code ignored;
    // Makes one folder level only, so the parent must exist. The error code overload reports a
    // failure through its argument instead of throwing it.
    std::filesystem::create_directory(resolveName(programFolder, workingFolder), ignored);
}

std::optional<PartialFile> makeProtocolPartial(const std::string& target) {
    try {
        return std::optional<PartialFile>(std::in_place, target);
    } catch (const FileException& e) {
        // The file name in the exception tells the two refusals apart: the target itself was
        // refused, or some other file could not be made. The names are compared byte for byte, so
        // `target` has to be the resolved path, as writeProtocolFiles passes it.
        if (e.fileName() == target)
            messageSink().showFileError(e);
        else
            showCannotMake(target);
        return std::nullopt;
    }
}

bool confirmReplacing(const std::string& path, const FileStamp& read) {
    const std::string target = resolvePath(path);
    const FileStamp now = fileStampOf(target);
    if (now == read || !now.exists) // a file gone holds no change to lose
        return true;
    const std::string question =
        formatString(utf8ToCp1251(translateText("Файл %1 изменен другой программой после того, "
                                                "как он был открыт здесь. Заменить его?")),
                     target);
    return messageSink().show(question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

bool writeProtocolFiles(const Protocol& protocol, const std::string& path) {
    // Tested before any partial file exists, so a refusal touches nothing on disk. 32767 records
    // pass and 32768 are refused; writePtlFile on its own would drop the surplus.
    if (protocol.textItems.size() > kPtlMaxRecords || protocol.fonts.size() > kPtlMaxRecords) {
        showTooManyTexts(protocol);
        return false;
    }
    const std::string target = resolvePath(path);
    const std::string ptlTarget = resolvePath(ptlPathFor(path));
    std::optional<PartialFile> pro = makeProtocolPartial(target);
    if (!pro)
        return false;
    // Both partial files are made before either is filled, so a companion that cannot be replaced
    // stops the save before any text is written.
    std::optional<PartialFile> ptl = makeProtocolPartial(ptlTarget);
    if (!ptl || !writeProtocolPartial(protocol, *pro))
        return false;
    // The companion writer shows its write errors; its partial file has
    // just been made, so it opens.
    if (!writePtlFile(protocol, ptl->handOver()))
        return false;
    try {
        commitPartialFiles(*ptl, *pro);
        return true;
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return false;
    }
}

bool saveEditedProtocol(Protocol& protocol, const std::string& path) {
    // The correction changes the caller's protocol in memory, and the new names stay there even
    // when the write below fails.
    if (correctForSaving(protocol) != 0)
        messageSink().show(loadString(ProtocolCorrected), MessageButtons::Ok);
    return writeProtocolFiles(protocol, path);
}

} // namespace vokarin
