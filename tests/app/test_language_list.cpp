/*
 * Exercises reading LANGUAGE.CFG into entries, turning an entry's zero-based index into a library
 * path, and keeping the chosen index in the settings store. Each test builds its input in
 * temporary directories of its own, so no state passes between tests.
 */
#include "session/language_list.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::TempDir;

namespace vokarin {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LanguageEntry; failed comparisons then print readable entries.
void PrintTo(const LanguageEntry& e, std::ostream* os) {
    *os << '"' << e.displayName << "\" " << e.libraryFile << ' ' << e.thirdWord;
}
} // namespace vokarin

// A skipped line leaves no gap: in the second case English becomes entry 0. The 128-character item
// is just one over the limit and loses one character.
TEST(LanguageList, ReadsEntriesAndSkipsIncompleteLines) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<LanguageEntry> entries;
    } cases[] = {
        {"two entries",
         "\"Russian\" ru.qm x\r\n\"English\" en.qm x\r\n",
         {{"Russian", "ru.qm", "x"}, {"English", "en.qm", "x"}}},
        {"a name with one word is skipped and not counted",
         "\"Russian\" ru.qm\n\"English\" en.qm x\n",
         {{"English", "en.qm", "x"}}},
        {"unquoted first item, comment, empty line",
         "English en.qm x\n; \"Old\" old.qm x\n\n\t\"German\",de.qm,x ;c\n",
         {{"German", "de.qm", "x"}}},
        {"items cut to 127",
         "\"" + std::string(130, 'n') + "\" f t\n\"N\" " + std::string(128, 'f') + " t\n",
         {{std::string(127, 'n'), "f", "t"}, {"N", std::string(127, 'f'), "t"}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<LanguageEntry> entries;
        EXPECT_TRUE(readLanguageList(dir.write("LANGUAGE.CFG", c.content), entries)) << c.what;
        EXPECT_EQ(entries, c.entries) << c.what;
    }
}

TEST(LanguageList, LinesAreReadInPiecesOf254Characters) {
    // The entry starts past the first piece: it is read as a line of its own.
    TempDir dir;
    std::string content = std::string(254, ' ') + "\"English\" en.qm x\n";
    std::vector<LanguageEntry> entries;
    ASSERT_TRUE(readLanguageList(dir.write("LANGUAGE.CFG", content), entries));
    EXPECT_EQ(entries, (std::vector<LanguageEntry>{{"English", "en.qm", "x"}}));
}

TEST(LanguageList, AMissingFileFails) {
    TempDir dir;
    std::vector<LanguageEntry> entries;
    EXPECT_FALSE(readLanguageList(dir.file("LANGUAGE.CFG"), entries));
    EXPECT_TRUE(entries.empty());
}

TEST(LanguageList, LibraryPathOnlyForAValidIndex) {
    TempDir dir;
    dir.write("LANGUAGE.CFG", "\"Russian\" builtin x\n\"English\" Vokarin_EN.qm x\n");
    // Only the lower-case name exists on disk, while the list spells it Vokarin_EN.qm; the path
    // expected for index 1 has the lower-case spelling.
    dir.write("vokarin_en.qm", "");
    std::string folder = dir.path() + "/";
    EXPECT_EQ(languageLibraryPath(folder, 0), folder + "builtin");
    EXPECT_EQ(languageLibraryPath(folder, 1), folder + "vokarin_en.qm");
    // With two entries, 2 is the first index past the end.
    for (int32_t index : {-1, 2, 5})
        EXPECT_FALSE(languageLibraryPath(folder, index)) << index;
    // Without a LANGUAGE.CFG even index 0 gives no path.
    TempDir empty;
    EXPECT_FALSE(languageLibraryPath(empty.path() + "/", 0));
}

TEST(LanguageIndex, MissingReadsAsMinusOneAndWrittenValuesReadBack) {
    TempDir root;
    SettingsStore store(root.path());
    EXPECT_EQ(readLanguageIndex(store), -1);
    // A stored -1 must overwrite the 3 before it, though it reads the same as a missing value.
    for (int32_t index : {0, 3, -1}) {
        ASSERT_TRUE(writeLanguageIndex(store, index));
        EXPECT_EQ(readLanguageIndex(store), index);
    }
    ASSERT_TRUE(writeLanguageIndex(store, 2));
    // The value is four bytes, lowest first, so 2 is stored as 2, 0, 0, 0.
    EXPECT_EQ(store.read("Path", "VokarinLanguage"), (std::vector<uint8_t>{2, 0, 0, 0}));
}
