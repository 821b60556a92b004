// Filling a folder from a read-only template folder (an installed system's
// demo installation): the files of the template that the folder lacks are
// copied in; a file the folder already has is never touched, so a user's own
// tests, lists and tables survive every upgrade.
#pragma once

#include <optional>
#include <string>

namespace vokarin {

// Copies into `folder` (made with its parents when missing) every regular
// file below `from` whose path `folder` does not hold yet, keeping the
// sub-folders. Each file appears whole or not at all (written under a
// scratch name, then linked in without replacing anything). Returns how many
// files were copied; nothing on failure, with errno set and `failedPath`
// naming the file or folder that failed.
std::optional<int> addMissingFiles(const std::string& from, const std::string& folder,
                                   std::string& failedPath);

} // namespace vokarin
