/*
 * Reads and replaces the settings file that names the database and holds the stored search
 * condition. Reading returns usable settings in every case, falling back to defaults as a whole
 * instead of mixing them with what was read; writing goes through a partial file and reports
 * failure only by its result.
 */
#include "database/base_settings.h"
#include "platform/partial_file.h"

#include "platform/file.h"

#include <cstring>

namespace vokarin {

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseSettingsPath(const std::string& programFolder) {
    return programFolder + "VKRBASE.CFG";
}

namespace {

// Whether the path field names a file at all: a text that ends within the
// field, not empty, without control characters.
bool holdsPath(const char (&field)[kBasePathSize]) {
    // A length equal to the field size means that no terminating zero was found.
    const size_t length = strnlen(field, kBasePathSize);
    if (length == 0 || length == kBasePathSize)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(field[i]) < 0x20)
            return false;
    return true;
}

} // namespace

BaseSettings readBaseSettings(const std::string& settingsPath, bool* noTablePath) {
    BaseSettings s{};
    bool complete = false;
    File file;
    if (file.open(settingsPath, File::Read | File::ShareDenyWrite)) {
        try {
            // Both parts must arrive whole, and the condition is read only after the path was.
            // Bytes beyond them are not looked at.
            complete = file.read(s.databasePath, sizeof s.databasePath) == sizeof s.databasePath &&
                       file.read(&s.condition, sizeof s.condition) == sizeof s.condition;
        } catch (const FileException&) {
            complete = false;
        }
        file.abort();
    }
    const bool garbage = complete && !holdsPath(s.databasePath);
    if (noTablePath)
        *noTablePath = garbage;
    if (!complete || garbage) {
        // Clears what a partial read may have left behind, the condition included, before the
        // default path goes in.
        s = BaseSettings{};
        std::string path = folderOf(settingsPath) + "VKRBASE.DBF";
        std::strncpy(s.databasePath, path.c_str(), sizeof s.databasePath - 1);
    }
    // Needed for a path read from the file as well as for the default, which strncpy may have cut
    // at the field's end.
    s.databasePath[sizeof s.databasePath - 1] = 0;
    terminateTexts(s.condition);
    return s;
}

bool writeBaseSettings(const std::string& settingsPath, const BaseSettings& settings) {
    try {
        PartialFile partial(settingsPath);
        partial.file().write(&settings, sizeof settings);
        partial.file().flush();
        partial.commit();
        return true;
    } catch (const FileException&) {
        return false;
    }
}

} // namespace vokarin
