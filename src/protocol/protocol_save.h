// The protocol editor's save: correct the names, then write the .PRO file and
// its .PTL companion so that the old pair stays whole until the new pair is.
#pragma once

#include "platform/file_stamp.h"
#include "platform/partial_file.h"
#include "protocol/protocol.h"

#include <optional>
#include <string>
#include <string_view>

namespace vokarin {

// Where a new test's protocol goes: program folder + working folder + "/" +
// file name.
std::string newTestProtocolPath(std::string_view programFolder, std::string_view workingFolder,
                                std::string_view fileName);

// Makes program folder + working folder (a folder there already, or one that
// cannot be made, is left to the write that follows).
void makeWorkingFolder(std::string_view programFolder, std::string_view workingFolder);

// The partial file for replacing `target`, or none with the refusal shown: a
// target that must not be replaced (read-only, hard-linked) shows the
// file-error message, a partial file that cannot be made "Не могу открыть
// файл %1." with the target's path.
std::optional<PartialFile> makeProtocolPartial(const std::string& target);

// True when `path` may be replaced: it is still the file that was read
// (`read`, taken then) or there is none now, or the operator answers Yes to "Файл %1 изменен
// другой программой после того, как он был открыт здесь. Заменить его?".
bool confirmReplacing(const std::string& path, const FileStamp& read);

// Writes both files beside their places (".partial") and renames them in
// when both are whole, the .PTL undone when the .PRO cannot follow it. A file
// that cannot be made shows "Не могу открыть файл %1." with its path; a
// write error, or a file that must not be replaced (read-only, hard-linked),
// shows the file-error message; either way the old files stay as they were
// and the result is false.
bool writeProtocolFiles(const Protocol& protocol, const std::string& path);

// The sheet's save step: corrects the protocol (showing the correction
// message when anything changed), then writes it to `path`. True when
// written.
bool saveEditedProtocol(Protocol& protocol, const std::string& path);

} // namespace vokarin
