/*
 * Checks the run database: which table is opened, which condition filters it and how a run is
 * stored and read back. The settings file is 722 bytes, a table path followed by a search
 * condition; OpenBase reads it, opens the table and compiles the condition into Filter, while
 * ChooseBase and AcceptCondition write it. A run is formatted into text fields, appended as a
 * fixed-length record and brought back into Record by DecodeRecord, which has to come before any
 * edit and EncodeRecord. Messages go to a RecordingMessageSink, so the tests can also demand
 * silence.
 */
#include "database/store_run.h"
#include "platform/string_table.h"
#include "run_fixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace vokarin;
using vokarin::test::readFile;
using vokarin::test::RecordingMessageSink;
using vokarin::test::TempDir;
using vokarin::test::writeFile;

namespace {

// A VKRBASE.CFG of the full 722 bytes naming `database`, with a test-name
// condition.
std::string settingsBytes(const std::string& database, const std::string& testText) {
    // The structure starts as zeros and strncpy leaves the last byte alone, so both texts stay
    // terminated even when cut. Its memory is copied as it lies, so the layout of BaseSettings is
    // the file format.
    BaseSettings s{};
    std::strncpy(s.databasePath, database.c_str(), sizeof s.databasePath - 1);
    std::strncpy(s.condition.testName, testText.c_str(), sizeof s.condition.testName - 1);
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

// Spreads are given as variances; the stored fields hold their square roots.
ScoreRecord score(std::string name, int targets, int omissions, int errors, double rt1, double var1,
                  double rt2, double var2) {
    ScoreRecord s;
    s.name = std::move(name);
    s.targets = targets;
    s.omissions = omissions;
    s.errors = errors;
    s.rt1 = rt1;
    s.rt1Variance = var1;
    s.rt2 = rt2;
    s.rt2Variance = var2;
    return s;
}

// A choice of an existing file asks nothing.
bool askedNothing(const std::string& path) {
    // Records a failure and lets the test go on; the false answer declines, so no file is created.
    ADD_FAILURE() << "asked to create " << path;
    return false;
}

} // namespace

TEST(RunBase, SettingsFileOfEveryLengthChoosesTheDatabase) {
    TempDir dir;
    std::string settings = dir.file("VKRBASE.CFG");
    std::string named = dir.file("other/chosen.dbf");
    std::string full = settingsBytes(named, "Go");
    struct Case {
        const char* what;
        std::optional<std::string> bytes;
        std::string database;
        std::string testText;
    } cases[] = {
        {"missing", std::nullopt, dir.file("VKRBASE.DBF"), ""},
        {"600 bytes: the condition is short", full.substr(0, 600), dir.file("VKRBASE.DBF"), ""},
        {"721 bytes", full.substr(0, 721), dir.file("VKRBASE.DBF"), ""},
        {"722 bytes", full, named, "Go"},
        {"longer than 722 bytes", full + "xyz", named, "Go"},
    };
    for (const Case& c : cases) {
        // Each case starts without a settings file, so the missing one really is missing and no
        // bytes of an earlier case remain.
        File::removeIfExists(settings);
        if (c.bytes)
            writeFile(settings, *c.bytes);
        BaseSettings s = readBaseSettings(settings);
        EXPECT_EQ(std::string(s.databasePath), c.database) << c.what;
        EXPECT_EQ(std::string(s.condition.testName), c.testText) << c.what;
    }
}

// A settings file whose path part is no path is named, with what is wrong,
// instead of its bytes being shown as a table's name; nothing is opened.
TEST(RunBase, ASettingsFileThatHoldsNoPathIsNamedAndNothingOpened) {
    TempDir dir;
    const std::string settings = dir.write("Настройки/VKRBASE.CFG", "");
    // The default table exists, so a fallback to it would succeed. OpenBase returning false
    // therefore shows that it refuses and does not quietly open another database.
    test::createRunTable(dir.file("Настройки/VKRBASE.DBF"));
    const std::string named = settingsBytes(dir.file("Настройки/VKRBASE.DBF"), "");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(722, 'x')},
        {"no path", std::string(722, '\0')},
        {"control characters", "\x01\x02" + named.substr(2)},
        {"binary noise", std::string(300, '\xff') + std::string(422, '\x07')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(settings, c.bytes);
        bool noPath = false;
        const BaseSettings s = readBaseSettings(settings, &noPath);
        EXPECT_TRUE(noPath);
        // readBaseSettings still fills in the default path; the flag alone tells a caller that the
        // file held none.
        EXPECT_EQ(std::string(s.databasePath), dir.file("Настройки/VKRBASE.DBF"));
        RecordingMessageSink sink;
        CRunBase base(settings);
        EXPECT_FALSE(base.OpenBase());
        EXPECT_FALSE(base.IsOpen());
        // The path reported is that of the settings file, since this is the file the message
        // names.
        EXPECT_EQ(base.DatabasePath(), settings);
        EXPECT_EQ(sink.messages,
                  (std::vector<std::string>{utf8ToCp1251(
                      "Файл " + settings + " не содержит пути к таблице базы данных.")}));
    }
    // Starts as true, so the call must set it to false itself and not merely leave it alone.
    bool noPath = true;
    writeFile(settings, named);
    readBaseSettings(settings, &noPath);
    EXPECT_FALSE(noPath) << "a path";
}

TEST(RunBase, SettingsFileWithoutZerosInItsConditionIsReadFieldByField) {
    TempDir dir;
    std::string settings = dir.file("VKRBASE.CFG");
    test::createRunTable(dir.file("runs.dbf"));
    std::string bytes = settingsBytes(dir.file("runs.dbf"), "");
    // The path part is kept and every byte after it becomes a 7, which leaves no terminator in the
    // whole condition.
    std::fill(bytes.begin() + kBasePathSize, bytes.end(), '7');
    writeFile(settings, bytes);

    BaseSettings s = readBaseSettings(settings);
    const SearchCondition& c = s.condition;
    // Each text has to end inside its own field. As the neighbouring fields are full of sevens
    // too, one without its own end would run on and come out longer than expected here.
    EXPECT_EQ(std::string(c.testName), std::string(63, '7'));
    EXPECT_EQ(std::string(c.dateFrom), std::string(11, '7'));
    EXPECT_EQ(std::string(c.timeTo), std::string(9, '7'));
    EXPECT_EQ(std::string(c.birthTo), std::string(15, '7'));
    EXPECT_EQ(std::string(c.sex), "7");

    // On the heap, so that AddressSanitizer sees a read past the condition.
    auto base = std::make_unique<CRunBase>(settings);
    ASSERT_TRUE(base->OpenBase());
    // A row of sevens is no date and no time, and compiles to 0. The sex is a plain text and stays
    // as it is.
    EXPECT_EQ(base->Filter().dateFrom, 0);
    EXPECT_EQ(base->Filter().timeTo, 0);
    EXPECT_EQ(base->Filter().sex, "7");
}

TEST(RunBase, OpenBaseOpensTheDefaultDatabaseOrReportsItMissing) {
    TempDir dir;
    std::string settings = dir.file("VKRBASE.CFG");
    {
        RecordingMessageSink sink;
        CRunBase base(settings);
        EXPECT_FALSE(base.OpenBase());
        ASSERT_EQ(sink.fileErrors.size(), 1u);
        // A missing table arrives as a file error with cause and name, not as a plain message
        // text.
        EXPECT_EQ(sink.fileErrors[0].cause(), FileCause::FileNotFound);
        EXPECT_EQ(sink.fileErrors[0].fileName(), dir.file("VKRBASE.DBF"));
        EXPECT_FALSE(base.IsOpen());
    }
    test::createRunTable(dir.file("VKRBASE.DBF"));
    CRunBase base(settings);
    ASSERT_TRUE(base.OpenBase());
    EXPECT_EQ(base.DatabasePath(), dir.file("VKRBASE.DBF"));
    EXPECT_FALSE(base.Filter().any);

    // A stored condition is compiled on opening.
    base.Close();
    // The object was built before this settings file existed, so OpenBase must read the file each
    // time it is called. Close comes first because the base still has the default table open.
    std::string chosen = dir.file("runs.dbf");
    test::createRunTable(chosen);
    writeFile(settings, settingsBytes(chosen, "go "));
    ASSERT_TRUE(base.OpenBase());
    EXPECT_EQ(base.DatabasePath(), chosen);
    // "go " becomes "GO": the trailing blank is dropped and the letters are made capital.
    EXPECT_EQ(base.Filter().testName, "GO");
}

TEST(RunBase, ChooseBaseCreatesWhenAskedAndClearsTheCondition) {
    TempDir dir;
    std::string settings = dir.file("VKRBASE.CFG");
    std::string existing = dir.file("existing.dbf");
    test::createRunTable(existing, {{}});
    // The stored condition is not empty, so the comparison after a successful choice shows that it
    // was cleared along with the change of path.
    writeFile(settings, settingsBytes(dir.file("old.dbf"), "kept?"));

    struct Case {
        const char* what;
        std::string path;
        bool create;
        bool chosen;
        // How often the caller must be asked: once for a missing file, not at all for an existing
        // one.
        size_t questions;
    } cases[] = {
        {"existing file, no question", existing, false, true, 0},
        {"missing file, declined", dir.file("new.dbf"), false, false, 1},
        {"missing file, created", dir.file("new.dbf"), true, true, 1},
    };
    for (const Case& c : cases) {
        std::string before = readFile(settings);
        RecordingMessageSink sink;
        std::vector<std::string> asked;
        CRunBase base(settings);
        EXPECT_EQ(base.ChooseBase(c.path,
                                  [&](const std::string& missing) {
                                      asked.push_back(missing);
                                      return c.create;
                                  }),
                  c.chosen)
            << c.what;
        EXPECT_TRUE(sink.messages.empty())
            << c.what << ": the caller asks, the table shows nothing";
        ASSERT_EQ(asked.size(), c.questions) << c.what;
        if (c.questions) {
            EXPECT_EQ(asked[0], c.path);
        }
        // Declining must change neither the settings nor the disk.
        if (!c.chosen) {
            EXPECT_EQ(readFile(settings), before) << c.what;
            EXPECT_FALSE(File::exists(c.path)) << c.what;
            continue;
        }
        // The whole file is compared, so the new path and the emptied condition are checked
        // together.
        EXPECT_EQ(readFile(settings), settingsBytes(c.path, "")) << c.what;
    }
    // A table without runs: the dBase header takes 32 + 136 fields x 32 + 1 = 4385 bytes, and one
    // end byte follows. One run adds a record of 1548 bytes.
    EXPECT_EQ(readFile(dir.file("new.dbf")).size(), 4386u);
    EXPECT_EQ(readFile(existing).size(), 4385u + 1548u + 1u) << "an existing file is kept";
}

TEST(RunBase, ChooseBaseRefusesAFileThatIsNotARunTable) {
    TempDir dir;
    const std::string settings = dir.file("VKRBASE.CFG");
    writeFile(settings, settingsBytes(dir.file("VKRBASE.DBF"), ""));
    std::string random(100, 0);
    uint32_t seed = 12345;
    // A fixed seed gives the same bytes in each run of the test. The unsigned product wraps at 32
    // bits, and the top byte of each step is used.
    for (char& c : random)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    std::string header = "\x03" + random.substr(1); // a dBase version, garbage after it
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"100 random bytes", random},
        {"a version byte, then garbage", header},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("notruns.dbf", c.bytes);
        const std::string before = readFile(settings);
        RecordingMessageSink sink;
        CRunBase base(settings);
        EXPECT_FALSE(base.ChooseBase(path, askedNothing));
        ASSERT_EQ(sink.messages.size(), 1u) << "one message, no question";
        // rfind with position 0 tests for a beginning. Formatting the message with an empty cause
        // gives the part that must come first, and the real message must be longer than that.
        EXPECT_EQ(sink.messages[0].rfind(formatStringId(NotARunTable, path, ""), 0), 0u)
            << cp1251ToUtf8(sink.messages[0]);
        EXPECT_GT(sink.messages[0].size(), formatStringId(NotARunTable, path, "").size())
            << "the cause follows";
        EXPECT_EQ(readFile(settings), before) << "VKRBASE.CFG is not written";
        EXPECT_EQ(readFile(path), c.bytes) << "the file is left as it was";
    }
    // A table of other fields is refused too.
    const std::string other = dir.file("other.dbf");
    CRunBase table("");
    const DbfFieldDefinition field{"NAME", 'C', 10, 0};
    table.Create(other, &field, 1);
    // Closed before the choice, so that the refusal comes from its fields and not from a file
    // still held open.
    table.Close();
    RecordingMessageSink sink;
    CRunBase base(settings);
    EXPECT_FALSE(base.ChooseBase(other, askedNothing));
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST(RunBase, AnAcceptedConditionIsSavedWithThePath) {
    TempDir dir;
    // The folder is passed with its slash at the end; the file name is added directly to it.
    std::string settings = baseSettingsPath(dir.path() + "/");
    EXPECT_EQ(settings, dir.file("VKRBASE.CFG"));
    test::createRunTable(dir.file("VKRBASE.DBF"));
    CRunBase base(settings);
    ASSERT_TRUE(base.OpenBase());
    // Zeroed as a whole, so that the comparison of all its bytes further down also has definite
    // values behind the short texts.
    SearchCondition condition{};
    std::strcpy(condition.subjectName, "iv");
    std::strcpy(condition.dateFrom, "01/12/2024");
    base.AcceptCondition(condition);
    EXPECT_EQ(base.Filter().subjectName, "IV");
    // Day, month and year become one number that sorts by date: 2024 x 10000 + 12 x 100 + 1 =
    // 20241201.
    EXPECT_EQ(base.Filter().dateFrom, 20241201);
    BaseSettings saved = readBaseSettings(settings);
    EXPECT_STREQ(saved.databasePath, dir.file("VKRBASE.DBF").c_str());
    // The condition is saved as typed: "iv" stays small in the file while the filter holds "IV".
    EXPECT_EQ(std::memcmp(&saved.condition, &condition, sizeof condition), 0);
    EXPECT_EQ(readFile(settings).size(), 722u);

    // A settings file that cannot be written is not reported; the condition
    // still applies.
    RecordingMessageSink sink;
    CRunBase elsewhere(dir.file("no/folder/VKRBASE.CFG"));
    elsewhere.AcceptCondition(condition);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(elsewhere.Filter().any);
}

TEST(RunBase, StoringARunFormatsTheScores) {
    TempDir dir;
    std::string settings = dir.file("VKRBASE.CFG");
    test::createRunTable(dir.file("VKRBASE.DBF"));
    RunHeader header = test::makeHeader({.subject = std::string(100, 'x')});
    std::vector<ScoreRecord> scores = {
        score("Go", 40, 3, 1, 412.4, 2500, 0, 0),
        score("A very long condition name", 7, 7, 0, 1234567890.0, 0.25, 99.5, 0),
        score("Empty", 0, 0, 5, 0, -1e-9, 0, 0),
    };
    RecordingMessageSink sink;
    EXPECT_EQ(storeRun(settings, makeRunRecord(header, scores)).record, 1);
    EXPECT_TRUE(sink.messages.empty());

    std::string f = readFile(dir.file("VKRBASE.DBF"));
    // Skips the 4385 header bytes to reach the first record of 1548.
    std::string raw = f.substr(4385, 1548);
    // The first 1 is the deletion flag that starts each dBase record; the other numbers are the
    // lengths of the fields before the subject, which begins at byte 83.
    EXPECT_EQ(raw.substr(1 + 1 + 63 + 10 + 8, 63), std::string(63, 'x'))
        << "only 63 characters of the subject reach the table";
    // Condition 1 as stored: name, then 7 fields of 8.
    EXPECT_EQ(raw.substr(412, 15 + 7 * 8), "Go             "
                                           "  40    "
                                           "    7.5 "
                                           "    2.5 "
                                           "    412 "
                                           "     50 "
                                           "      0 "
                                           "      0 ");

    CRunBase base(settings);
    ASSERT_TRUE(base.OpenBase());
    base.DecodeRecord(1);
    const RunRecord& r = base.Record();
    const ConditionBlock& b2 = r.conditions[1];
    EXPECT_STREQ(b2.name, "A very long con");
    EXPECT_STREQ(b2.omissions, "  100.0");
    EXPECT_STREQ(b2.rt1, "12345678") << "cut to 9, stored as 8";
    EXPECT_STREQ(b2.rt1Deviation, "      0");
    EXPECT_STREQ(b2.rt2, "    100") << "%7.0f rounds half to even";
    const ConditionBlock& b3 = r.conditions[2];
    EXPECT_STREQ(b3.targets, "   0");
    EXPECT_STREQ(b3.omissions, "    0.0");
    EXPECT_STREQ(b3.errors, "    0.0");
    EXPECT_STREQ(b3.rt1Deviation, "      0") << "a variance just below zero";
    // Fields 0 to 7 are the header and each block has 8 fields, so block i begins at field 8 + 8 x
    // i. Block 3 covers fields 32 to 39; from there on nothing was scored and the texts must be
    // empty.
    for (int i = 3; i < kConditionBlocks; ++i)
        for (int f = 8 + 8 * i; f < 16 + 8 * i; ++f)
            EXPECT_STREQ(runFieldMember(base.Record(), f), "") << "field " << f;
    EXPECT_STREQ(r.header.subjectName, std::string(63, 'x').c_str());
}

TEST(RunBase, OnlyCompletedOrKeptRunsAreStored) {
    struct Case {
        int result;
        size_t scores;
        bool keep;
        bool stored;
        size_t questions;
    } cases[] = {
        {0, 1, false, true, 0},  {0, 0, true, false, 0}, {1, 2, true, true, 1},
        {1, 2, false, false, 1}, {1, 0, true, false, 0}, {5, 3, true, false, 0},
    };
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        size_t questions = 0;
        EXPECT_EQ(shouldStoreRun(c.result, c.scores,
                                 [&] {
                                     ++questions;
                                     return c.keep;
                                 }),
                  c.stored)
            << c.result << " " << c.scores;
        EXPECT_EQ(questions, c.questions);
        EXPECT_TRUE(sink.messages.empty()) << "the run flow asks, not the database";
    }
}

namespace {

// A table with the run fields in reverse order, an extra field first, and
// `longer` making INVNAME longer than its member holds.
std::string writeShuffledTable(const TempDir& dir, bool dropField, bool longer) {
    std::vector<DbfFieldDefinition> defs = {{"EXTRA", 'C', 4, 0}};
    for (int i = kRunFieldCount - 1; i >= 0; --i) {
        // A copy, so the longer INVNAME below does not alter the shared field list.
        DbfFieldDefinition d = runFields()[i].definition;
        if (dropField && std::string(d.name) == "SREACVA9")
            continue;
        // 64 is one character more than the 63 the member takes.
        if (longer && std::string(d.name) == "INVNAME")
            d.length = 64;
        defs.push_back(d);
    }
    std::string path = dir.file("shuffled.dbf");
    CDbfTable t;
    t.Create(path, defs.data(), static_cast<int>(defs.size()));
    t.AppendBlank();
    // Marks record 1 in the extra field, so that a later rewrite of this record can be seen to
    // leave the field alone.
    t.PutField(0, "keep");
    t.WriteRecord(1);
    return path;
}

} // namespace

TEST(RunBase, FieldsAreFoundByName) {
    TempDir dir;
    std::string path = writeShuffledTable(dir, false, false);
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(path));
    RunRecord r = test::makeRecord({.testName = "Shuffled", .notes = "n"});
    std::strcpy(r.conditions[8].rt2Deviation, "9");
    // The table already holds the record with the extra field, so the new run is number 2.
    EXPECT_EQ(base.AppendRun(r), 2);
    base.DecodeRecord(1);
    // Record is the copy in memory that DecodeRecord filled; the edit reaches the table through
    // EncodeRecord. The blanks behind the name are there to be dropped on reading back.
    std::strcpy(base.Record().header.subjectName, "Edited   ");
    base.EncodeRecord(1);
    base.Close();

    // Opened again, so that the comparisons read the file and not what was left in memory.
    ASSERT_TRUE(base.OpenRunTable(path));
    base.DecodeRecord(2);
    EXPECT_EQ(test::recordTexts(base.Record()), test::recordTexts(r));
    // Record 1 is read last because GetField below has to find this record's extra field.
    base.DecodeRecord(1);
    EXPECT_STREQ(base.Record().header.subjectName, "Edited");
    char extra[8];
    base.GetField(0, extra);
    EXPECT_STREQ(extra, "keep") << "a field that is not a run field keeps its value";
}

TEST(RunBase, TablesWithoutTheRunFieldsAreRefused) {
    for (bool drop : {true, false}) {
        TempDir dir;
        // Each pass has exactly one defect: first a field is missing, then all are there but one
        // is too long. A refusal can thus be put down to a single cause.
        std::string path = writeShuffledTable(dir, drop, !drop);
        RecordingMessageSink sink;
        CRunBase base("");
        EXPECT_FALSE(base.OpenRunTable(path)) << (drop ? "missing field" : "field too long");
        EXPECT_EQ(sink.messages, std::vector<std::string>{loadString(UnexpectedFileFormatPrompt)});
        EXPECT_FALSE(base.IsOpen());
        CDbfTable other; // released
        EXPECT_TRUE(other.Open(path));
    }
}

TEST(RunBase, EditingTheHeaderKeepsTheScores) {
    TempDir dir;
    std::string path = dir.file("r.dbf");
    CRunBase base("");
    ASSERT_TRUE(base.CreateRunTable(path));
    base.AppendRun(makeRunRecord(test::makeHeader({}), {score("Go", 10, 1, 2, 300, 100, 0, 0)}));
    // Loads the scores together with the header. EncodeRecord writes the record from memory, so
    // without this step the scores would not be there to be kept.
    base.DecodeRecord(1);
    std::vector<std::string> before = test::recordTexts(base.Record());
    std::strcpy(base.Record().header.notes, "second look");
    base.EncodeRecord(1);
    base.Close();
    ASSERT_TRUE(base.OpenRunTable(path));
    base.DecodeRecord(1);
    std::vector<std::string> after = test::recordTexts(base.Record());
    EXPECT_EQ(after[7], "second look");
    // Text 7 is the notes. With the old notes put back, one comparison covers the remaining
    // fields, scores included.
    after[7] = before[7];
    EXPECT_EQ(after, before);
}
