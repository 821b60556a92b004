// File names from protocols and lists made on Windows: backslashes and a
// letter case that may differ from the files on disk.
#pragma once

#include <string>
#include <string_view>

namespace vokarin {

// `\` becomes `/`.
std::string toSlashes(std::string_view path);

// The path to open for `path`: with `\` as `/`, and where a component does
// not exist as written, the single entry of its folder whose name matches it
// without regard to letter case (none or several: the component stays as
// written, so that opening fails with "file not found").
std::string resolvePath(std::string_view path);

} // namespace vokarin
