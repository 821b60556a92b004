// VKRBASE.CFG: which database file the system uses and the stored search
// condition of the record browser. Always in the program folder.
//
//   722 bytes
//   | off | size | content                                            |
//   |   0 |  260 | full path of the database, zero-terminated/padded  |
//   | 260 |  462 | SearchCondition                                    |
#pragma once

#include "database/search_condition.h"

#include <string>

namespace vokarin {

constexpr size_t kBasePathSize = 260;
constexpr size_t kBaseSettingsSize = kBasePathSize + sizeof(SearchCondition);
static_assert(kBaseSettingsSize == 722);

struct BaseSettings {
    char databasePath[kBasePathSize];
    SearchCondition condition;
};
static_assert(sizeof(BaseSettings) == kBaseSettingsSize);

// Reads the settings file. A file that is missing, unreadable or shorter
// than either part gives the default: VKRBASE.DBF in the settings file's
// folder and an all-zero condition. So does a file whose first part holds no
// path (empty, no terminating zero, or control characters: garbage), and then
// `noTablePath` (when given) is set. Every text of the result ends within
// its field (a condition without the zeros is cut at each field's last
// byte).
BaseSettings readBaseSettings(const std::string& settingsPath, bool* noTablePath = nullptr);

// Replaces the settings file whole (written beside it and renamed into
// place, so a failed write leaves the old file). Failures are ignored;
// returns whether it was written.
bool writeBaseSettings(const std::string& settingsPath, const BaseSettings& settings);

// VKRBASE.CFG in `programFolder` (which ends in a folder separator).
std::string baseSettingsPath(const std::string& programFolder);

// The folder part of `path`: everything up to and including its last '/' or
// '\' (empty when there is none).
std::string folderOf(const std::string& path);

} // namespace vokarin
