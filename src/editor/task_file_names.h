// Files of a test that an older version (or a copy from Windows) left under
// their Windows-1251 bytes take their UTF-8 names when the test's protocol
// is saved, so that Linux tools and file dialogs show them.
#pragma once

#include "protocol/protocol.h"

#include <string>

namespace vokarin {

// Renames, where it exists only under its Windows-1251 bytes: the working
// folder (when `protocolPath`, a path on disk, lies in it under
// `programFolder`), the protocol file and its .PTL, and every file the
// stimuli name inside the working folder (a sound's .WPR too). Nothing that
// exists under its UTF-8 name is replaced. Returns the protocol path on disk
// afterwards.
std::string renameTestFilesToUtf8(const std::string& programFolder, const Protocol& protocol,
                                  const std::string& protocolPath);

} // namespace vokarin
