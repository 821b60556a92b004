// Where names read from files meet the file system. Protocols, lists and
// records hold names in Windows-1251, with `\` or `/` between folders and in
// any letter case (tests copied from Windows); on disk, names are UTF-8.
// Every open, create, rename and listing of such a name goes through these
// functions, so the conversion and the lookup live here only.
//
// A component is looked up as the file system spells it (UTF-8); when that
// is missing, under its Windows-1251 bytes (a file made by an older version
// or copied raw from Windows); then as the single entry of its folder whose
// name matches without regard to letter case, whichever encoding that entry
// uses. None or several: the UTF-8 spelling, so that creating makes a UTF-8
// name and opening fails with "file not found".
#pragma once

#include <string>
#include <string_view>

namespace vokarin {

// `\` becomes `/`.
std::string toSlashes(std::string_view path);

// A name from a file (Windows-1251) as the file system spells it: UTF-8,
// with `\` as `/`.
std::string diskName(std::string_view cp1251Name);

// A name or path found on disk as the files spell it (Windows-1251): each
// component that is UTF-8 converted; any other (a name written on Windows)
// kept as its bytes.
std::string nameFromDisk(std::string_view onDisk);

// The path to open or create for `cp1251Name` (a name or a relative path
// from a file) inside `folder` (a path on disk, ending in "/"; empty when
// the name is a path itself). `folder` is taken as it is.
std::string resolveName(std::string_view folder, std::string_view cp1251Name);

// The path to open for `path`, a path on disk as the user or the file
// system gave it: `\` as `/`, and each missing component looked up as
// above.
std::string resolvePath(std::string_view path);

// Renames each component of `cp1251Name` in `folder` that exists only under
// its Windows-1251 bytes to its UTF-8 spelling (never over an existing
// entry; a rename that fails leaves the old name). A name that leaves
// `folder` (absolute, or with a ".." component) renames nothing. Returns the
// path as resolveName gives it afterwards.
std::string renameToDiskName(std::string_view folder, std::string_view cp1251Name);

} // namespace vokarin
