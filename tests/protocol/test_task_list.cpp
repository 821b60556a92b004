/*
 * Checks how a list of tests is read from, edited in and written back to VOKARIN.CFG, using real
 * files in temporary folders. Disk faults are simulated by swapping single entries of
 * fileSystemCalls(), which the tests share, so a test that swaps one holds a FaultScope to put the
 * real calls back. A RecordingMessageSink set up before the call under test separates failures
 * that must stay silent from those that must show a file error.
 */
#include "platform/file_system_calls.h"
#include "protocol/task_list.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vokarin;
using vokarin::test::readFile;
using vokarin::test::RecordingMessageSink;
using vokarin::test::TempDir;

namespace vokarin {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TestEntry; failed comparisons then print readable entries.
void PrintTo(const TestEntry& e, std::ostream* os) {
    *os << '"' << e.name << "\" " << e.protocolFile << ' ' << e.folder;
}
} // namespace vokarin

namespace {

// Returns a copy, because the list and its temporary folder both end with this call. Pass `ok` to
// get the result of read() as well.
std::vector<TestEntry> readEntries(const std::string& content, bool* ok = nullptr) {
    TempDir dir;
    TestList list;
    bool read = list.read(dir.write("VOKARIN.CFG", content));
    if (ok)
        *ok = read;
    return list.entries();
}

// Restores the real system calls when a test ends, whatever happens.
struct FaultScope {
    // Copied on construction, so declare the scope before replacing any call.
    FileSystemCalls saved = fileSystemCalls();
    ~FaultScope() { fileSystemCalls() = saved; }
};

} // namespace

TEST(TestList, ReadsEntriesAndSkipsLinesWithoutAQuotedName) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<TestEntry> entries;
    } cases[] = {
        {"comment and empty line between entries",
         "\"One\" ONE.PRO one\r\n; a comment\r\n\r\n\"Two\" TWO.PRO two\r\n",
         {{"One", "ONE.PRO", "one"}, {"Two", "TWO.PRO", "two"}}},
        {"blanks, commas and a trailing comment",
         "\t\"Go, no-go\" , GNG.PRO,gng ;old\n",
         {{"Go, no-go", "GNG.PRO", "gng"}}},
        {"a line starting with a word",
         "One ONE.PRO one\n\"Two\" T.PRO t",
         {{"Two", "T.PRO", "t"}}},
        {"extra words are ignored", "\"A\" a.pro a more words\n", {{"A", "a.pro", "a"}}},
        {"empty file", "", {}},
        {"long name cut to 255",
         "\"" + std::string(300, 'n') + "\" f d\n",
         {{std::string(255, 'n'), "f", "d"}}},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected result, so a value left untouched fails the
        // check.
        bool ok = false;
        EXPECT_EQ(readEntries(c.content, &ok), c.entries) << c.what;
        EXPECT_TRUE(ok) << c.what;
    }
}

// The three bad lines have one word, no word, and words that count only as a comment after the
// semicolon. Valid entries stand before and after, and none of them may survive.
TEST(TestList, ANameWithoutBothWordsEmptiesTheWholeList) {
    for (const char* third : {"\"Three\" THREE.PRO\n", "\"Three\"\n", "\"Three\" ;x y\n"}) {
        bool ok = true;
        std::string content =
            std::string("\"One\" 1.PRO one\n\"Two\" 2.PRO two\n") + third + "\"Four\" 4.PRO four\n";
        EXPECT_TRUE(readEntries(content, &ok).empty()) << third;
        EXPECT_FALSE(ok) << third;
    }
}

TEST(TestList, ALineLongerThanAPieceIsReadAsSeveralLines) {
    // The first piece holds only blanks and a name without words: incomplete.
    std::string padded = std::string(1010, ' ') + "\"Name\" FILE.PRO folder\n";
    bool ok = true;
    EXPECT_TRUE(readEntries(padded, &ok).empty());
    EXPECT_FALSE(ok);
    // A piece boundary inside trailing blanks changes nothing.
    std::string trailing = "\"Name\" FILE.PRO folder" + std::string(1100, ' ') + "\n";
    EXPECT_EQ(readEntries(trailing, &ok), (std::vector<TestEntry>{{"Name", "FILE.PRO", "folder"}}));
    EXPECT_TRUE(ok);
}

TEST(TestList, ReadAppendsToTheEntriesItStartsWith) {
    TempDir dir;
    TestList list;
    list.append({"Old", "OLD.PRO", "old"});
    ASSERT_TRUE(list.read(dir.write("VOKARIN.CFG", "\"New\" NEW.PRO new\n")));
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list.entry(1).name, "New");
}

TEST(TestList, AMissingFileFailsSilentlyWithAnEmptyList) {
    RecordingMessageSink sink;
    TempDir dir;
    TestList list;
    // An entry is present beforehand to show that the failed read clears the list rather than
    // leaving it as it was.
    list.append({"Old", "OLD.PRO", "old"});
    EXPECT_FALSE(list.read(dir.file("VOKARIN.CFG")));
    EXPECT_EQ(list.count(), 0u);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(TestList, AReadErrorEmptiesTheListAndShowsTheFileError) {
    RecordingMessageSink sink;
    TempDir dir;
    std::string path = dir.write("VOKARIN.CFG", "\"One\" 1.PRO one\n");
    FaultScope faults;
    fileSystemCalls().read = [](int, void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    TestList list;
    EXPECT_FALSE(list.read(path));
    // Put back early so that the checks run on the real calls; the scope's destructor then assigns
    // the same copy again.
    fileSystemCalls() = faults.saved;
    EXPECT_EQ(list.count(), 0u);
    ASSERT_EQ(sink.fileErrors.size(), 1u);
    EXPECT_EQ(sink.fileErrors[0].cause(), FileCause::HardIO);
}

TEST(TestList, WritesWindowsLinesThatReadBackUnchanged) {
    TempDir dir;
    TestList list;
    list.append({"Go, no-go", "GNG.PRO", "gng"});
    // Bytes above 0x7F that are not valid UTF-8 must come through writing and reading unchanged.
    list.append({"\xC0\xEB\xFC\xF4\xE0 \xF0\xE8\xF2\xEC", "ALPHA.PRO", "alpha"});
    std::string path = dir.file("VOKARIN.CFG");
    ASSERT_TRUE(list.write(path));
    EXPECT_EQ(readFile(path), "\"Go, no-go\" GNG.PRO gng\r\n"
                              "\"\xC0\xEB\xFC\xF4\xE0 \xF0\xE8\xF2\xEC\" ALPHA.PRO alpha\r\n");
    TestList again;
    ASSERT_TRUE(again.read(path));
    EXPECT_EQ(again.entries(), list.entries());
}

TEST(TestList, WriteReplacesAnExistingFileAndAnEmptyListWritesAnEmptyFile) {
    TempDir dir;
    std::string path = dir.write("VOKARIN.CFG", "\"Old\" OLD.PRO old\r\n\"Old2\" O2.PRO o2\r\n");
    TestList list;
    ASSERT_TRUE(list.write(path));
    EXPECT_EQ(readFile(path), "");
}

TEST(TestList, AFailedWriteShowsTheFileErrorAndKeepsThePreviousList) {
    RecordingMessageSink sink;
    TempDir dir;
    const std::string previous = "\"Old\" OLD.PRO old\r\n";
    std::string path = dir.write("VOKARIN.CFG", previous);
    TestList list;
    list.append({"New", "NEW.PRO", "new"});
    {
        FaultScope faults;
        fileSystemCalls().write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        EXPECT_FALSE(list.write(path));
    }
    ASSERT_EQ(sink.fileErrors.size(), 1u);
    EXPECT_EQ(sink.fileErrors[0].cause(), FileCause::DiskFull);
    EXPECT_EQ(readFile(path), previous);
    // Nothing but the list is left in the folder.
    TestList reread;
    EXPECT_TRUE(reread.read(path));
    // A temporary file left behind by the failed write would raise this count to 2.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(TestList, AFileThatCannotBeCreatedFailsSilently) {
    RecordingMessageSink sink;
    TempDir dir;
    TestList list;
    list.append({"A", "a.pro", "a"});
    // The folder "missing" does not exist, so the failure comes at creation, before any data is
    // written.
    EXPECT_FALSE(list.write(dir.file("missing/VOKARIN.CFG")));
    EXPECT_TRUE(sink.messages.empty());
}

TEST(TestList, EditingOperations) {
    TestList list;
    list.append({"A", "a.pro", "a"});
    list.append({"C", "c.pro", "c"});
    list.insert(1, {"B", "b.pro", "b"});
    // An index past the end appends: A, B, C becomes A, B, C, D.
    list.insert(99, {"D", "d.pro", "d"});
    // nullopt keeps the old protocol file, so a.pro stays while name and folder change. Removing
    // index 2 then drops C.
    list.set(0, "A2", std::nullopt, "a2");
    list.remove(2);
    EXPECT_EQ(
        list.entries(),
        (std::vector<TestEntry>{{"A2", "a.pro", "a2"}, {"B", "b.pro", "b"}, {"D", "d.pro", "d"}}));
    // Three entries remain, so 3 is the first index out of range.
    EXPECT_THROW(list.remove(3), std::out_of_range);
}

TEST(TestList, ProtocolPathResolvesSeparatorsAndLetterCase) {
    TempDir dir;
    dir.write("Attention/ATT.pro", "");
    TestList list;
    list.append({"Attention", "att.PRO", "ATTENTION"});
    list.append({"Missing", "X.PRO", "none"});
    std::string folder = dir.path() + "/";
    EXPECT_EQ(list.protocolPath(folder, 0), dir.path() + "/Attention/ATT.pro");
    // With nothing on disk to match, the path keeps the spelling of the entry.
    EXPECT_EQ(list.protocolPath(folder, 1), dir.path() + "/none/X.PRO");
}
