// VOKARIN.CFG read for the test list dialog and written back after it.
#include "support/file_size_limit.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include "platform/string_table.h"
#include "session/task_list_file.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

namespace fs = std::filesystem;

// The quotes let a name hold spaces and a comma; the file and the folder follow unquoted, and CR
// LF ends the entry.
const std::string kTwoTests = "\"First\" A.PRO A\r\n\"Second, too\" B.PRO B\r\n";
// The second entry has no folder: the whole file does not read.
const std::string kUnreadable = "\"First\" A.PRO A\r\n\"Broken\" B.PRO\r\n";

// GoogleTest builds a new fixture for each test, so the folder and the sink start empty. The sink
// is never passed to TestListFile, yet the messages arrive in it, so it has to be alive while the
// file is read and written.
class TestListFileTest : public ::testing::Test {
  protected:
    std::string home() const { return home_.path() + "/"; }
    std::string cfg() const { return home_.file("VOKARIN.CFG"); }

    TempDir home_;
    RecordingMessageSink sink_;
};

TEST_F(TestListFileTest, AReadableListIsWrittenBackWithTheDialogsChanges) {
    writeFile(cfg(), kTwoTests);
    TestListFile file(home());
    ASSERT_FALSE(file.unreadable());
    ASSERT_EQ(file.list().count(), 2u);
    file.list().remove(0);
    EXPECT_TRUE(file.writeBack());
    EXPECT_EQ(readFile(cfg()), "\"Second, too\" B.PRO B\r\n");
    EXPECT_FALSE(fs::exists(cfg() + ".bak"));
    EXPECT_TRUE(sink_.messages.empty());
}

TEST_F(TestListFileTest, AMissingListStartsEmptyWithoutAMessage) {
    TestListFile file(home());
    EXPECT_FALSE(file.unreadable());
    EXPECT_EQ(file.list().count(), 0u);
    EXPECT_TRUE(sink_.messages.empty());
    file.list().append({"New", "N.PRO", "N"});
    EXPECT_TRUE(file.writeBack());
    EXPECT_EQ(readFile(cfg()), "\"New\" N.PRO N\r\n");
}

TEST_F(TestListFileTest, AnUnreadableListIsReportedAndKept) {
    const struct {
        const char* name;
        bool addEntry;
        std::string expectedFile;
        bool backup;
    } cases[] = {
        {"left alone", false, kUnreadable, false},
        {"replaced after a backup", true, "\"New\" N.PRO N\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one folder and one sink, so the list, the backup and the messages are
        // reset here and the order of the cases doesn't matter.
        writeFile(cfg(), kUnreadable);
        fs::remove(cfg() + ".bak");
        sink_.messages.clear();
        TestListFile file(home());
        EXPECT_TRUE(file.unreadable());
        // The sound first entry is not salvaged: one broken line leaves the whole list empty.
        EXPECT_EQ(file.list().count(), 0u);
        ASSERT_EQ(sink_.messages.size(), 1u);
        EXPECT_EQ(sink_.messages[0], formatStringId(CannotReadFile, cfg()));
        if (c.addEntry)
            file.list().append({"New", "N.PRO", "N"});
        // Success has two meanings here. With the list still empty, the unreadable bytes stay in
        // place and no backup appears; with an entry added, they move to the .bak file and the new
        // list takes their name.
        EXPECT_TRUE(file.writeBack());
        EXPECT_EQ(readFile(cfg()), c.expectedFile);
        EXPECT_EQ(fs::exists(cfg() + ".bak"), c.backup);
        if (c.backup) {
            EXPECT_EQ(readFile(cfg() + ".bak"), kUnreadable);
        }
    }
}

TEST_F(TestListFileTest, AFullDiskShowsTheFileErrorAndKeepsThePreviousList) {
    writeFile(cfg(), kTwoTests);
    TestListFile file(home());
    for (int i = 0; i < 50; ++i)
        file.list().append({"Another test " + std::to_string(i), "T.PRO", "T"});
    bool written = true;
    {
        // The stored list takes 17 + 23 = 40 bytes, so the limit is 50, while the fifty added
        // entries need at least 26 bytes each, over 1300 in all: the write has to fail. The block
        // ends the limit before the checks.
        FileSizeLimit limit(kTwoTests.size() + 10);
        written = file.writeBack();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(sink_.fileErrors.size(), 1u);
    EXPECT_EQ(sink_.messages.size(), 1u) << "one message";
    // The old bytes must survive whole, so the new list can't be written straight over them.
    EXPECT_EQ(readFile(cfg()), kTwoTests);
    TestList back;
    EXPECT_TRUE(back.read(cfg()));
}

} // namespace
} // namespace vokarin::test
