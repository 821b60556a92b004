#include "platform/path_resolve.h"

#include "platform/cp1251.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <optional>

namespace vokarin {
namespace {

// Calls `visit(part, last)` for each part of `path` between slashes, empty
// parts included.
template <class Visit> void forEachPart(std::string_view path, Visit visit) {
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string_view::npos)
            end = path.size();
        visit(path.substr(pos, end - pos), end == path.size());
        pos = end + 1;
    }
}

bool existsAsWritten(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of `folder` whose name, as the files spell it, equals
// `name`'s without regard to case, or "".
std::string findNoCase(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    const std::string wanted = nameFromDisk(name);
    std::string found;
    int matches = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (equalsNoCase(nameFromDisk(entry->d_name), wanted)) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : std::string();
}

// Renames `folder`+`from` to `folder`+`to` unless `to` exists; true when
// renamed.
bool renameWithoutReplacing(const std::string& folder, const std::string& from,
                            const std::string& to) {
    return ::renameat2(AT_FDCWD, (folder + from).c_str(), AT_FDCWD, (folder + to).c_str(),
                       RENAME_NOREPLACE) == 0;
}

// The entry of `folder` to use for component `part` (a spelling on disk),
// renamed to UTF-8 first when asked and it is found under other bytes.
std::string resolveComponent(const std::string& folder, const std::string& part,
                             bool renameToUtf8) {
    if (part == "." || part == ".." || existsAsWritten(folder + part))
        return part;
    std::string found;
    if (std::optional<std::string> legacy = utf8ToCp1251Exact(part);
        legacy && *legacy != part && existsAsWritten(folder + *legacy))
        found = *legacy;
    else
        found = findNoCase(folder, part);
    if (found.empty())
        return part;
    if (renameToUtf8 && !isValidUtf8(found)) {
        const std::string utf8 = cp1251ToUtf8(found);
        if (renameWithoutReplacing(folder, found, utf8))
            return utf8;
    }
    return found;
}

// `folder` followed by `relative` (slashes only) with each component
// resolved.
std::string resolveUnder(std::string folder, std::string_view relative, bool renameToUtf8) {
    std::string result = std::move(folder);
    forEachPart(relative, [&](std::string_view part, bool last) {
        if (!part.empty())
            result += resolveComponent(result, std::string(part), renameToUtf8);
        if (!last)
            result += '/';
    });
    return result;
}

// Whether `relative` (slashes only) names something outside its folder.
bool leavesFolder(std::string_view relative) {
    bool leaves = relative.starts_with('/');
    forEachPart(relative, [&](std::string_view part, bool) { leaves = leaves || part == ".."; });
    return leaves;
}

} // namespace

std::string toSlashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string diskName(std::string_view cp1251Name) {
    return toSlashes(cp1251ToUtf8(cp1251Name));
}

std::string nameFromDisk(std::string_view onDisk) {
    std::string name;
    forEachPart(onDisk, [&](std::string_view part, bool last) {
        name += isValidUtf8(part) ? utf8ToCp1251(part) : std::string(part);
        if (!last)
            name += '/';
    });
    return name;
}

std::string resolveName(std::string_view folder, std::string_view cp1251Name) {
    const std::string relative = diskName(cp1251Name);
    const std::string asWritten = std::string(folder) + relative;
    if (relative.empty() || existsAsWritten(asWritten))
        return asWritten;
    return resolveUnder(std::string(folder), relative, false);
}

std::string resolvePath(std::string_view path) {
    const std::string slashed = toSlashes(path);
    if (slashed.empty() || existsAsWritten(slashed))
        return slashed;
    if (slashed[0] == '/')
        return resolveUnder("/", std::string_view(slashed).substr(1), false);
    return resolveUnder({}, slashed, false);
}

std::string renameToDiskName(std::string_view folder, std::string_view cp1251Name) {
    const std::string relative = diskName(cp1251Name);
    return resolveUnder(std::string(folder), relative, !leavesFolder(relative));
}

} // namespace vokarin
