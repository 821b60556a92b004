/*
 * Picks the data folder from the environment and, on request, creates it; each call reads the
 * variables anew, and an empty one counts as unset.
 */
#include "platform/user_data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vokarin {

std::string userDataFolder() {
    std::filesystem::path folder;
    if (const char* dir = std::getenv("VOKARIN_DATA_DIR"); dir && *dir)
        folder = dir;
    else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        folder = std::filesystem::path(xdg) / "vokarin";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".local" / "share" / "vokarin";
    else
        folder = std::filesystem::path(".") / "vokarin";
    std::string text = folder.string();
    // back() needs a non-empty string, which each branch above ensures. The slash lets a file name
    // be appended directly.
    if (text.back() != '/')
        text += '/';
    return text;
}

std::optional<std::string> makeUserDataFolder() {
    const std::string folder = userDataFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        // Set last, for the caller to read; ENOTDIR stands in when creation reported no error yet
        // no folder is there.
        errno = error ? error.value() : ENOTDIR;
        return std::nullopt;
    }
    return folder;
}

} // namespace vokarin
