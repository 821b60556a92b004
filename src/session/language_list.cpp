/*
 * Turns the lines of the language list into entries and finds one by position or by code, while
 * the chosen position itself is kept in the settings store. The list is read from disk again on
 * each lookup, so a stored index means whatever entry stands at that position now. Storing an
 * index does not check it against the list; the lookup does.
 */
#include "session/language_list.h"

#include "platform/file.h"
#include "platform/path_resolve.h"
#include "protocol/token_scanner.h"

namespace vokarin {
namespace {

constexpr const char* kLanguageKey = "Path";
constexpr const char* kLanguageValue = "VokarinLanguage";

// May leave `entry` partly filled when it returns false, so the caller must drop it then.
bool parseLine(const std::string& line, LanguageEntry& entry) {
    TokenScanner scanner(line);
    if (!scanner.nextQuoted(entry.displayName) || !scanner.nextWord(entry.libraryFile) ||
        !scanner.nextWord(entry.thirdWord))
        return false;
    // Items are cut only after the whole line is scanned, so an overlong name does not shift the
    // words behind it.
    for (std::string* item : {&entry.displayName, &entry.libraryFile, &entry.thirdWord})
        if (item->size() > kMaxLanguageItem)
            item->resize(kMaxLanguageItem);
    return true;
}

} // namespace

bool readLanguageList(const std::string& path, std::vector<LanguageEntry>& entries) {
    StdioFile file;
    if (!file.open(path, File::Read | File::ShareDenyWrite))
        return false;
    try {
        std::string piece;
        while (file.readString(piece, kLanguageLinePiece)) {
            LanguageEntry entry;
            if (parseLine(piece, entry))
                entries.push_back(std::move(entry));
        }
        file.close();
    } catch (const FileException&) {
        file.abort();
        return false;
    }
    return true;
}

std::optional<LanguageEntry> languageEntry(const std::string& programFolder, int32_t index) {
    std::vector<LanguageEntry> entries;
    if (!readLanguageList(resolvePath(programFolder + "LANGUAGE.CFG"), entries))
        return std::nullopt;
    // The sign is tested before the cast, so the -1 of a language not yet chosen gives nothing.
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return std::nullopt;
    return entries[static_cast<size_t>(index)];
}

std::optional<std::string> languageLibraryPath(const std::string& programFolder, int32_t index) {
    std::optional<LanguageEntry> entry = languageEntry(programFolder, index);
    if (!entry)
        return std::nullopt;
    return resolveName(programFolder, entry->libraryFile);
}

int32_t languageIndexOfCode(const std::string& programFolder, const std::string& code) {
    std::vector<LanguageEntry> entries;
    if (code.empty() || !readLanguageList(resolvePath(programFolder + "LANGUAGE.CFG"), entries))
        return -1;
    // The comparison is exact, letter case included: "EN" does not find "en".
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].thirdWord == code)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t readLanguageIndex(const SettingsStore& store) {
    // The store holds unsigned values; an index of -1 is written as 0xFFFFFFFF and comes back as
    // -1.
    std::optional<uint32_t> value = store.readDword(kLanguageKey, kLanguageValue);
    return value ? static_cast<int32_t>(*value) : -1;
}

bool writeLanguageIndex(const SettingsStore& store, int32_t index) {
    return store.writeDword(kLanguageKey, kLanguageValue, static_cast<uint32_t>(index));
}

} // namespace vokarin
