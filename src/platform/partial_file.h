// Files written beside their place under another name and renamed into it,
// so that a failed write leaves no half file behind.
#pragma once

#include <filesystem>

namespace vokarin {

// Where the file for `path` is written first: `path` + ".partial".
std::filesystem::path partialPathOf(const std::filesystem::path& path);

// Moves the partial file of `path` into place when `written`, else removes
// it; true when the whole file is in place.
bool finishPartialFile(const std::filesystem::path& path, bool written);

} // namespace vokarin
