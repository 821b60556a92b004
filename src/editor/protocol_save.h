// The protocol editor's save: correct the names, then write the .PRO file and
// its .PTL companion so that the old pair stays whole until the new pair is.
#pragma once

#include "protocol/protocol.h"

#include <string>
#include <string_view>

namespace vokarin {

// Where a new test's protocol goes: program folder + working folder + "/" +
// file name.
std::string newTestProtocolPath(std::string_view programFolder, std::string_view workingFolder,
                                std::string_view fileName);

// Writes both files beside their places (".partial") and renames them in
// when both are whole. A file that cannot be made shows "Не могу открыть файл
// %1." with its path, a write error shows the file-error message; either way
// the old files stay as they were and the result is false.
bool writeProtocolFiles(const Protocol& protocol, const std::string& path);

// The sheet's save step: corrects the protocol (showing the correction
// message when anything changed), then writes it to `path`. True when
// written.
bool saveEditedProtocol(Protocol& protocol, const std::string& path);

} // namespace vokarin
