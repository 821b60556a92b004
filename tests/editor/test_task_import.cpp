// Importing a protocol file with its folder into the program folder.
#include "support/file_size_limit.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include "editor/task_import.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"
#include "support/cp1251_text.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vokarin::test {
namespace {

namespace fs = std::filesystem;

// A protocol without a name; lower-case keywords, so that what the writer
// makes of it differs.
const std::string kUnnamed = "stimulilist\r\n"
                             "  Impulse Beep 5\r\n"
                             "endstimuli\r\n"
                             "trial T1 1000\r\n"
                             "  Beep 100 10\r\n"
                             "endtrial\r\n"
                             "psytest 640x480xTrueColor Center 0\r\n"
                             "  T1 250 1\r\n"
                             "endtest\r\n";
// Joined from kUnnamed, which must stay defined above it: strings at namespace scope are
// initialised in the order they stand in the file.
const std::string kSource =
    "; a source written by hand\r\ntaskname \"Imported test\"\r\n" + kUnnamed;

// What the writer makes of `source` read as the test `title`.
std::string writerOutput(const std::string& source, const std::string& title) {
    // Gives the tests their expected text by running the real reader and writer, so a change in
    // the writer's layout needs no new literals here. The title is passed as the folder too.
    TempDir dir;
    Protocol protocol;
    EXPECT_TRUE(readProtocol(protocol, title, source, title));
    EXPECT_TRUE(writeProtocol(protocol, dir.file("OUT.PRO")));
    return readFile(dir.file("OUT.PRO"));
}

// Keeps the program folder and the folder imported from apart, each in its own temporary
// directory. The program folder starts out empty, so whatever a test finds in it was made by the
// import.
class TestImport : public ::testing::Test {
  protected:
    void SetUp() override {
        source_ = sourceDir_.write("TEST.PRO", kSource);
        // The length is given because the content has a zero byte after RIFF; without it the
        // string would end there and the copy would not be tested on binary data.
        sourceDir_.write("BEEP.WAV", std::string("RIFF\0\1\2\3", 8));
        sourceDir_.write("notes.txt", "notes\n");
        // This file and the one in sub are there to be left behind; the tests that list the
        // imported folder expect neither.
        sourceDir_.write(".hidden", "x");
        sourceDir_.write("sub/inner.txt", "inner");
    }
    std::string home() const { return home_.path() + "/"; }

    TempDir home_;
    TempDir sourceDir_;
    std::string source_;
};

TEST_F(TestImport, TwiceFromOneFolderMakesTwoFoldersWithTheWritersProtocol) {
    RecordingMessageSink sink;
    // The source file has its own layout and a comment, so the check that the two texts differ
    // proves something: a plain copy of the file could not pass as the writer's output below.
    const std::string written = writerOutput(source_, "TEST");
    ASSERT_NE(written, kSource);
    const struct {
        const char* folder;
        const char* entryName;
    } cases[] = {{"TEST", "Imported test"}, {"TEST1", "Imported test 1"}};
    // Both rounds import into the same program folder, so their order matters: the first takes
    // TEST, and the second finds it taken and gets number 1 in the folder and in the entry's name.
    // The protocol file keeps its name in both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const ImportResult result = importTest(home(), source_);
        ASSERT_EQ(result.status, ImportResult::Status::Imported) << result.message;
        EXPECT_EQ(result.entry, (TestEntry{c.entryName, "TEST.PRO", c.folder}));
        EXPECT_TRUE(result.uncopied.empty());
        const std::string folder = home() + c.folder;
        EXPECT_EQ(namesIn(folder),
                  (std::set<std::string>{"TEST.PRO", "TEST.PTL", "BEEP.WAV", "notes.txt"}))
            << "no dot-files, no sub-folders";
        EXPECT_EQ(readFile(folder + "/TEST.PRO"), written);
        // Compared with the source on disk, so the zero byte and what follows it must have been
        // copied as well.
        EXPECT_EQ(readFile(folder + "/BEEP.WAV"), readFile(sourceDir_.file("BEEP.WAV")));
        EXPECT_EQ(readFile(folder + "/notes.txt"), "notes\n");
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(TestImport, AProtocolWithoutTaskNameIsNamedAfterTheTitle) {
    const std::string untitled = sourceDir_.write("PLAIN.PRO", kUnnamed);
    const ImportResult result = importTest(home(), untitled);
    ASSERT_EQ(result.status, ImportResult::Status::Imported) << result.message;
    EXPECT_EQ(result.entry, (TestEntry{"PLAIN", "PLAIN.PRO", "PLAIN"}));
}

TEST_F(TestImport, BlanksInTheTitleBecomeUnderscoresInFolderAndFile) {
    const std::string spaced = sourceDir_.write("My Test,2.PRO", kUnnamed);
    const ImportResult result = importTest(home(), spaced);
    ASSERT_EQ(result.status, ImportResult::Status::Imported) << result.message;
    // Only the file and folder names are changed: the blank and the comma each become an
    // underscore, while the entry's name keeps both.
    EXPECT_EQ(result.entry, (TestEntry{"My Test,2", "My_Test_2.PRO", "My_Test_2"}));
    EXPECT_TRUE(fs::exists(home() + "My_Test_2/My_Test_2.PRO"));
    EXPECT_FALSE(fs::exists(home() + "My_Test_2/My Test,2.PRO")) << "the original is not copied";
    // The list with that entry reads back.
    TestList list;
    // The name holds a blank and a comma, so this also checks that neither splits the entry when
    // the list is read.
    list.append(result.entry);
    ASSERT_TRUE(list.write(home() + "VOKARIN.CFG"));
    TestList back;
    ASSERT_TRUE(back.read(home() + "VOKARIN.CFG"));
    EXPECT_EQ(back.entries(), list.entries());
}

TEST_F(TestImport, AFileThatDoesNotReadGivesTheReadersMessageAndMakesNothing) {
    // Bogus is no kind of stimulus, so reading stops inside the list.
    const std::string broken = sourceDir_.write("BROKEN.PRO", "StimuliList\r\n  Bogus X 1\r\n");
    Protocol expected;
    // A failed read leaves its error in the protocol, from which the expected message is made.
    // Title, path and folder have to match what the import uses, or the two messages could differ.
    ASSERT_FALSE(readProtocol(expected, "BROKEN", broken, "BROKEN"));
    const ImportResult result = importTest(home(), broken);
    EXPECT_EQ(result.status, ImportResult::Status::Unreadable);
    EXPECT_EQ(result.message, protocolErrorMessage(expected));
    // An unreadable protocol must be noticed before a folder is made, or the folder must be taken
    // away again.
    EXPECT_TRUE(namesIn(home_.path()).empty());
}

TEST_F(TestImport, AFolderThatCannotBeMadeIsNamed) {
    // The parent folder does not exist, so TEST cannot be created in it, and the path reported is
    // that of TEST and not of the parent.
    const std::string missingHome = home_.path() + "/missing/";
    const ImportResult result = importTest(missingHome, source_);
    EXPECT_EQ(result.status, ImportResult::Status::CannotMakeFolder);
    EXPECT_EQ(result.failedPath, missingHome + "TEST");
}

TEST_F(TestImport, AProtocolThatCannotBeWrittenLeavesNoFolder) {
    RecordingMessageSink sink;
    {
        // Ten bytes are fewer than the protocol needs, so the folder can be made but the write
        // fails. The inner block ends the limit before the checks that follow.
        FileSizeLimit limit(10);
        const ImportResult result = importTest(home(), source_);
        EXPECT_EQ(result.status, ImportResult::Status::CannotWriteProtocol);
        EXPECT_EQ(result.failedPath, home() + "TEST/TEST.PRO");
    }
    EXPECT_TRUE(namesIn(home_.path()).empty());
}

TEST_F(TestImport, AFileThatCannotBeCopiedIsNamedAndTheImportStands) {
    // 200000 bytes against a limit of 100000: this one file fails, while the protocol and the
    // small files still fit.
    const std::string big = sourceDir_.write("BIG.BMP", std::string(200000, 'x'));
    RecordingMessageSink sink;
    // Declared outside the block so that it outlives the limit, which has to be gone before the
    // checks.
    ImportResult result;
    {
        FileSizeLimit limit(100000);
        result = importTest(home(), source_);
    }
    ASSERT_EQ(result.status, ImportResult::Status::Imported);
    EXPECT_EQ(result.uncopied, std::vector<std::string>{big});
    EXPECT_FALSE(fs::exists(home() + "TEST/BIG.BMP")) << "no half-copied file";
    EXPECT_TRUE(fs::exists(home() + "TEST/BEEP.WAV"));
}

// Every path under `root`, each with its content ("" for folders and links).
std::map<std::string, std::string> everythingUnder(const std::string& root) {
    std::map<std::string, std::string> found;
    // The iterator does not enter linked directories by default, so a link gives one entry and its
    // target is not walked.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        found[entry.path().string()] =
            entry.is_regular_file() && !entry.is_symlink() ? readFile(entry.path().string()) : "";
    return found;
}

// A character that cannot stay is treated in two ways: the entry's name drops it, the file and
// folder names get an underscore. A"B C gives the name AB C but the folder A_B_C, and ;semi gives
// semi and _semi. For the title .. the bare folder name is already taken in any directory, so the
// number 1 is added.
TEST(TestImportNames, HostileNamesStayNamesAndStayInTheProgramFolder) {
    struct Case {
        std::string chosen; // the file's name on disk
        TestEntry entry;    // Windows-1251, as VOKARIN.CFG holds it
        std::string folderOnDisk;
        std::string fileOnDisk;
    } cases[] = {
        {"A\"B C.PRO", {"AB C", "A_B_C.PRO", "A_B_C"}, "A_B_C", "A_B_C.PRO"},
        {"x\ny\r.PRO", {"xy", "x_y_.PRO", "x_y_"}, "x_y_", "x_y_.PRO"},
        {";semi.PRO", {"semi", "_semi.PRO", "_semi"}, "_semi", "_semi.PRO"},
        {"Тест 1.PRO", {cp("Тест 1"), cp("Тест_1.PRO"), cp("Тест_1")}, "Тест_1", "Тест_1.PRO"},
        // Copied raw from Windows: the name is Windows-1251 on disk.
        {cp("Старый.PRO"), {cp("Старый"), cp("Старый.PRO"), cp("Старый")}, "Старый", "Старый.PRO"},
        // Its title is "..": the folder is one of the program folder's own.
        {"...PRO", {".. 1", "...PRO", "..1"}, "..1", "...PRO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cp1251ToUtf8(c.entry.name));
        TempDir root;
        // One level below the root, so that a folder name leading upwards would land where the
        // comparison below sees it.
        const std::string home = root.path() + "/home/";
        fs::create_directory(home);
        const std::string chosen = root.write("source/" + c.chosen, kUnnamed);
        root.write("source/" + cp("звезда цель.png"), "picture");
        // Taken after the home folder and the source files are made and before the import, so that
        // any difference later comes from the import.
        const auto outside = everythingUnder(root.path());

        const ImportResult result = importTest(home, chosen);
        ASSERT_EQ(result.status, ImportResult::Status::Imported) << result.message;
        EXPECT_EQ(result.entry, c.entry);

        // Nothing changed outside the program folder; inside it, UTF-8 names.
        auto after = everythingUnder(root.path());
        // The slash at the end of home limits this to what lies inside it. The entry for the
        // folder itself stays, and it is in the earlier snapshot too.
        std::erase_if(after, [&](const auto& file) { return file.first.starts_with(home); });
        EXPECT_EQ(after, outside);
        const std::string folder = home + c.folderOnDisk + "/";
        EXPECT_EQ(
            namesIn(folder),
            (std::set<std::string>{c.fileOnDisk, fs::path(c.fileOnDisk).stem().string() + ".PTL",
                                   "звезда цель.png"}));

        // The entry reads back from VOKARIN.CFG and its protocol opens.
        TestList list;
        list.append(result.entry);
        ASSERT_TRUE(list.write(home + "VOKARIN.CFG"));
        TestList back;
        ASSERT_TRUE(back.read(home + "VOKARIN.CFG"));
        EXPECT_EQ(back.entries(), list.entries());
        Protocol protocol;
        // The entry's names are Windows-1251 while the files on disk are UTF-8, so the protocol
        // opens only if protocolPath bridges the two.
        EXPECT_TRUE(readProtocol(protocol, back.entry(0).name, back.protocolPath(home, 0),
                                 back.entry(0).folder))
            << back.protocolPath(home, 0);
    }
}

TEST_F(TestImport, SymbolicLinksAreSkippedWithANote) {
    TempDir outside;
    const std::string secret = outside.write("secret.txt", "not for the lab");
    fs::create_symlink(secret, sourceDir_.file("secret.txt"));
    // A link to a folder as well as one to a file: both have to be reported, and neither may
    // appear in the imported folder.
    fs::create_directory_symlink(outside.path(), sourceDir_.file("elsewhere"));
    const ImportResult result = importTest(home(), source_);
    ASSERT_EQ(result.status, ImportResult::Status::Imported) << result.message;
    EXPECT_EQ(namesIn(home() + "TEST"),
              (std::set<std::string>{"TEST.PRO", "TEST.PTL", "BEEP.WAV", "notes.txt"}));
    std::vector<std::string> links = result.skippedLinks;
    // Directory iteration has no fixed order, so the links are sorted before they are compared.
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, (std::vector<std::string>{sourceDir_.file("elsewhere"),
                                               sourceDir_.file("secret.txt")}));
    const std::string note = skippedLinksMessage(links);
    EXPECT_NE(note.find(sourceDir_.file("secret.txt")), std::string::npos) << note;
}

TEST(ImportFolder, TheFirstFreeNumberIsTaken) {
    TempDir home;
    const std::string folder = home.path() + "/";
    EXPECT_EQ(freeImportFolder(folder, "A").name, "A");
    fs::create_directory(folder + "A");
    fs::create_directory(folder + "A1");
    // The numbers are tried upwards from the bare name: A and A1 are folders and A2 is a file, so
    // A3 is the first one free.
    home.write("A2", "a file takes the name too");
    const ImportFolder free = freeImportFolder(folder, "A");
    EXPECT_EQ(free.name, "A3");
    EXPECT_EQ(free.number, 3);
}

} // namespace
} // namespace vokarin::test
