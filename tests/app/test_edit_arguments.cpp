/*
 * Checks the command-line parsing of `edit` against a table of argument lists, and how the folder
 * of a file is expressed relative to the program folder.
 */
#include "session/edit_arguments.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

TEST(EditArguments, Parse) {
    struct Case {
        std::vector<std::string> args;
        bool valid;
        bool newTest;
        std::string file;
        // Defaulted, so that only a row expecting `--text` has to give it.
        bool text = false;
    };
    // The command word is part of the list, so "run" is refused. `--text` counts only before a
    // file name that isn't empty.
    const Case cases[] = {
        {{"edit", "A/B.PRO"}, true, false, "A/B.PRO"},
        {{"edit", "--new"}, true, true, ""},
        {{"edit"}, false, false, ""},
        {{"edit", "--bogus"}, false, false, ""},
        {{"edit", "A.PRO", "B.PRO"}, false, false, ""},
        {{"edit", ""}, false, false, ""},
        {{"run", "A.PRO"}, false, false, ""},
        {{"edit", "--text", "A.PRO"}, true, false, "A.PRO", true},
        {{"edit", "--text"}, false, false, ""},
        {{"edit", "--text", ""}, false, false, ""},
        {{"edit", "A.PRO", "--text"}, false, false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<EditArguments> parsed = parseEditArguments(c.args);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.args.size();
        // A refused row has no parsed value to read; its remaining columns are placeholders.
        if (parsed) {
            EXPECT_EQ(parsed->newTest, c.newTest);
            EXPECT_EQ(parsed->file, c.file);
            EXPECT_EQ(parsed->text, c.text);
        }
    }
}

TEST(EditArguments, WorkingFolderIsTheFilesFolderFromTheProgramFolder) {
    EXPECT_EQ(workingFolderOf("/home/v/TEST/T.PRO", "/home/v/"), "TEST");
    EXPECT_EQ(workingFolderOf("/home/v/A/B/T.PRO", "/home/v/"), "A/B");
    // Outside the program folder the result climbs first: two levels up from /home/v, then down to
    // elsewhere/X.
    EXPECT_EQ(workingFolderOf("/elsewhere/X/T.PRO", "/home/v/"), "../../elsewhere/X");
    EXPECT_EQ(workingFolderOf("/home/v/./TEST/../TEST/T.PRO", "/home/v/"), "TEST");
}

} // namespace
} // namespace vokarin
