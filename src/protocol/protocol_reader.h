// Reads a protocol file (.PRO) and its .PTL companion into a Protocol.
//
// Two kinds of check, with one read of the file: the structure (sections, the
// Trial and PsyTest arguments, the stimulus kinds and the presence of the
// stimuli's names, files and text indexes) over the whole file, and, while
// records are stored, their names, references and numeric ranges. A structure
// error anywhere is the one reported, before any record error; otherwise the
// first record error is. The error is kept in Protocol::error (line numbers
// from 0); after a structure error nothing is stored.
#pragma once

#include "protocol/protocol.h"

#include <string>
#include <string_view>

namespace vokarin {

// Clears the protocol, sets its name (first 31 bytes), protocol file and
// working folder and reads `path` (`\` and letter case resolved as for files
// copied from Windows). Returns false on failure; the error state says why.
// A missing or unreadable .PTL does not make the read fail.
bool readProtocol(Protocol& protocol, std::string_view name, const std::string& path,
                  std::string_view workingFolder);

// The message for the protocol's last read error (Windows-1251); empty when
// there is none.
std::string protocolErrorMessage(const Protocol& protocol);

} // namespace vokarin
