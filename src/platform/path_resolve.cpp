/*
 * Turns a path written with backslashes and loose letter case into one that exists on disk. A path
 * that exists once its slashes are converted is returned at once. Otherwise it is rebuilt from
 * left to right, and each missing component is looked up in the folder resolved so far.
 */
#include "platform/path_resolve.h"

#include "platform/cp1251.h"

#include <dirent.h>
#include <sys/stat.h>

namespace vokarin {
namespace {

bool existsAsWritten(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of `folder` equal to `name` without regard to case, or "".
std::string findNoCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    int matches = 0;
    // The whole folder is read even after a match, because a second match makes the name ambiguous
    // and the result empty.
    while (dirent* entry = ::readdir(dir)) {
        if (equalsNoCase(entry->d_name, name)) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : std::string();
}

} // namespace

std::string toSlashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string resolvePath(std::string_view path) {
    std::string slashed = toSlashes(path);
    if (slashed.empty() || existsAsWritten(slashed))
        return slashed;
    std::string result;
    size_t pos = 0;
    if (slashed[0] == '/') {
        result = "/";
        pos = 1;
    }
    while (pos <= slashed.size()) {
        size_t end = slashed.find('/', pos);
        if (end == std::string::npos)
            end = slashed.size();
        std::string part = slashed.substr(pos, end - pos);
        if (!part.empty()) {
            std::string candidate = result + part;
            if (!existsAsWritten(candidate) && part != "." && part != "..") {
                std::string folder = result.empty() ? std::string() : result;
                std::string match = findNoCase(folder, part);
                if (!match.empty())
                    candidate = result + match;
            }
            result = candidate;
        }
        // The separator is added only where the input had one, so "DATA\a.txt" with a folder
        // "Data" on disk grows as "Data", "Data/", "Data/a.txt".
        if (end < slashed.size())
            result += '/';
        pos = end + 1;
    }
    return result;
}

} // namespace vokarin
