// The user-interface languages offered by LANGUAGE.CFG in the program folder,
// and the chosen language's index in the settings store.
//
// LANGUAGE.CFG is Windows-1251 text, one entry per line, read in pieces of at
// most 254 characters with the shared token rules:
//   "<display name>" <translation file> <third word>
// Each item keeps at most 127 characters. A line whose first item is not a
// quoted name, or that lacks either word, is skipped. Entries are numbered
// from 0 in file order; that number is the stored language index.
#pragma once

#include "platform/settings_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vokarin {

struct LanguageEntry {
    std::string displayName;
    std::string libraryFile; // the translation file, relative to the program folder
    std::string thirdWord;   // the language's code ("en"; "ru" for the built-in texts)

    bool operator==(const LanguageEntry&) const = default;
};

constexpr size_t kLanguageLinePiece = 254;
constexpr size_t kMaxLanguageItem = 127;

// Appends the entries of the file at `path` to `entries`. False when the
// file cannot be opened or a read fails; the entries read until then stay.
bool readLanguageList(const std::string& path, std::vector<LanguageEntry>& entries);

// Entry `index` of the program folder's list; nothing when the list does not
// read or the index is not one of its entries.
std::optional<LanguageEntry> languageEntry(const std::string& programFolder, int32_t index);

// The translation file for language `index` (program folder + its file name,
// letter case resolved); nothing when the list does not read or the index is
// not one of its entries, which leaves the built-in texts in force.
std::optional<std::string> languageLibraryPath(const std::string& programFolder, int32_t index);

// The index of the first entry whose third word is `code` ("en"); -1 when
// the list does not read, `code` is empty or no entry has it.
int32_t languageIndexOfCode(const std::string& programFolder, const std::string& code);

// The stored language index; -1 when it has not been chosen yet.
int32_t readLanguageIndex(const SettingsStore& store);
// Stores the index (creating the key); false when it cannot be written.
bool writeLanguageIndex(const SettingsStore& store, int32_t index);

} // namespace vokarin
