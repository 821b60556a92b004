// Writes a Protocol as a protocol file (.PRO, text with CR LF line ends) and
// then its .PTL companion.
#pragma once

#include "protocol/protocol.h"

#include <string>

namespace vokarin {

// The protocol file's text as written ("\n" line ends, before the file turns
// them into CR LF).
std::string protocolText(const Protocol& protocol);

// Deletes `path`, creates it anew and writes the protocol, then the .PTL.
// A file that cannot be created fails without a message; a write error
// deletes the partial file, shows the file-error message and fails. The .PTL
// never changes the result.
bool writeProtocol(const Protocol& protocol, const std::string& path);

} // namespace vokarin
