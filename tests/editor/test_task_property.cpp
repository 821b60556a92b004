/*
 * Checks how text typed for a new test becomes the names that are stored, and what is refused
 * before the test is made. An empty result from the name functions means that the text cannot be
 * used, and checkNewTest in turn reports empty fields and a folder name already in use.
 */
#include "editor/task_property.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vokarin;
using namespace vokarin::test;

namespace {

TEST(TaskProperty, AutoProtocolFileName) {
    EXPECT_EQ(autoProtocolFileName("ABC"), "ABC.PRO");
    EXPECT_EQ(autoProtocolFileName(""), ".PRO");
    // The title is cut to 58 characters and the extension is always kept whole, which gives 62 in
    // all.
    EXPECT_EQ(autoProtocolFileName(std::string(70, 'a')), std::string(58, 'a') + ".PRO");
}

TEST(TaskProperty, PlainFileName) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Blanks, commas and tabs are replaced one for one, but a slash or backslash refuses the whole
    // name, as do . and .. on their own. Three dots are an ordinary name.
    const Case cases[] = {{"DIR", "DIR"}, {"my dir,x\ty", "my_dir_x_y"},
                          {"a/b", ""},    {"a\\b", ""},
                          {"..", ""},     {".", ""},
                          {"...", "..."}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(plainFileName(c.typed), c.stored) << c.typed;
}

TEST(TaskProperty, StoredProtocolFileNameEndsInPro) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // An ending .pro in either case is left as typed. PRO without a dot is no ending and becomes
    // PRO.PRO, and a refused name stays empty instead of turning into a bare .PRO.
    const Case cases[] = {{"MINE", "MINE.PRO"},
                          {"MINE.PRO", "MINE.PRO"},
                          {"mine.pro", "mine.pro"},
                          {"my test", "my_test.PRO"},
                          {"a.txt", "a.txt.PRO"},
                          {"PRO", "PRO.PRO"},
                          {"a/b", ""},
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(storedProtocolFileName(c.typed), c.stored) << c.typed;
}

TEST(TaskProperty, StoredTestName) {
    EXPECT_EQ(storedTestName("Test 1"), "Test 1");
    EXPECT_EQ(storedTestName("a\"b\""), "ab");
    // Semicolons are dropped only at the front; quotes go wherever they stand.
    EXPECT_EQ(storedTestName(";;x;y"), "x;y");
    EXPECT_EQ(storedTestName(std::string(40, 'n')), std::string(31, 'n'));
}

TEST(TaskProperty, NewTestChecksInOrder) {
    TempDir home;
    const std::string folder = home.path() + "/";
    home.write("TAKEN", "a file");
    struct Case {
        const char *name, *file, *workingFolder;
        NewTestCheck check;
    };
    // The first row lacks all three fields and must still report the name. TAKEN is a plain file,
    // which blocks the folder name just as a folder would.
    const Case cases[] = {
        {"", "", "", NewTestCheck::NoTestName},
        {"", "F.PRO", "D", NewTestCheck::NoTestName},
        {"N", "", "D", NewTestCheck::NoFileName},
        {"N", "F.PRO", "", NewTestCheck::NoFolder},
        {"N", "F.PRO", "TAKEN", NewTestCheck::FolderExists},
        {"N", "F.PRO", "FREE", NewTestCheck::Ok},
    };
    for (const Case& c : cases) {
        Protocol p;
        p.name = c.name;
        p.protocolFile = c.file;
        p.workingFolder = c.workingFolder;
        EXPECT_EQ(checkNewTest(p, folder), c.check)
            << c.name << "|" << c.file << "|" << c.workingFolder;
    }
}

} // namespace
