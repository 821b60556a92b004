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

BaseSettings readBaseSettings(const std::string& settingsPath) {
    BaseSettings s{};
    bool complete = false;
    File file;
    if (file.open(settingsPath, File::Read | File::ShareDenyWrite)) {
        try {
            complete = file.read(s.databasePath, sizeof s.databasePath) == sizeof s.databasePath &&
                       file.read(&s.condition, sizeof s.condition) == sizeof s.condition;
        } catch (const FileException&) {
            complete = false;
        }
        file.abort();
    }
    if (!complete) {
        s = BaseSettings{};
        std::string path = folderOf(settingsPath) + "VKRBASE.DBF";
        std::strncpy(s.databasePath, path.c_str(), sizeof s.databasePath - 1);
    }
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
