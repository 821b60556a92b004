/*
 * Checks how the outcome of a run becomes the text the operator reads. Each test fills a
 * RunOutcome by hand, passes it to runResultMessage and compares the answer with text built from
 * the same string table, so those expectations follow the table's wording. runErrorDetail supplies
 * the error block that some messages embed. The last test needs real files, because the same
 * result code reads differently depending on what lies at the path.
 */
#include "platform/string_table.h"
#include "session/run_result_message.h"
#include "support/huge_picture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vokarin;

TEST(RunResultMessage, EachCodeShowsItsTextWithItsArgument) {
    // Matches sub-code 7 and the text that the loop gives to each outcome; only codes 8, 11, 13,
    // 14 and 15 show it.
    const std::string detail = "\n\nVOKARIN Error Code = 7\nError after Flip";
    struct Case {
        int32_t code;
        std::string expected;
    } cases[] = {
        {0, ""},
        {1, ""},
        {2, formatStringId(NoProtocolWithNumber, "ARG")},
        {3, formatStringId(CannotReadProtocol, "ARG")},
        {4, loadString(CannotReadTestList)},
        {5, loadString(CannotShowPicture) + "\n\nARG"}, // the device's own words
        {6, loadString(CannotInitSound) + "\n\nARG"},
        {7, loadString(CannotInitInput)},
        {8, formatStringId(SyncPortError, detail) + "\n\nARG"}, // the port and the cause
        {9, formatStringId(CannotReadFile, "ARG")},
        {10, loadString(OutOfMemory)},
        {11, formatStringId(NotEnoughTime, detail)},
        {12, loadString(TestSignalPortMissing)},
        {13, formatStringId(NotEnoughTime, detail + "\nAlloc")},
        {14, formatStringId(NotEnoughTime, detail + "\nCopy error 16")},
        {15, formatStringId(NotEnoughTime, detail + "\nNoStim")},
        {16, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        // The final 16 appears only in the message of code 14, as the copy error number.
        RunOutcome outcome{c.code, 7, "Error after Flip", "ARG", 16};
        EXPECT_EQ(runResultMessage(outcome), c.expected) << c.code;
    }
}

TEST(RunResultMessage, NoDetailWhenTheSubCodeIsZero) {
    RunOutcome outcome{14, 0, "ignored", "", 3};
    EXPECT_EQ(runResultMessage(outcome), formatStringId(NotEnoughTime, "\nCopy error 3"));
    EXPECT_EQ(runErrorDetail(0, "ignored"), "");
    outcome.resultCode = 8;
    EXPECT_EQ(runResultMessage(outcome), formatStringId(SyncPortError, ""));
    EXPECT_EQ(runResultMessage(outcome).find("VOKARIN Error Code"), std::string::npos);
}

TEST(RunResultMessage, DetailIsCutTo511Characters) {
    RunOutcome outcome{13, -5, std::string(600, 'x'), "", 0};
    // The heading takes 26 of the 511 characters, so 485 of the 600 x's survive and code 13 has no
    // room left for "\nAlloc".
    std::string detail = runErrorDetail(-5, std::string(600, 'x'));
    ASSERT_EQ(detail.size(), 511u);
    EXPECT_TRUE(detail.starts_with("\n\nVOKARIN Error Code = -5\nxxx"));
    // The suffix no longer fits.
    EXPECT_EQ(runResultMessage(outcome), formatStringId(NotEnoughTime, detail));
}

// A picture refused for its size says so and names the limits; a missing
// file keeps the text that it does not exist or is not supported.
TEST(RunResultMessage, APictureTooLargeToLoadSaysSoAndNamesTheLimits) {
    const test::TempDir dir;
    const std::string path = dir.write("HUGE.BMP", test::hugeBmp());
    RunOutcome outcome{9, 1, "", path, 0};
    const std::string full = formatStringId(CannotReadFile, path);
    const std::string message = runResultMessage(outcome);
    // The text up to the first line break stays and the rest gives way to the limits. The table's
    // text must contain a line break, or substr on the next line would throw.
    EXPECT_TRUE(message.starts_with(full.substr(0, full.find('\n') + 1))) << message;
    EXPECT_EQ(message.find(full.substr(full.find('\n'))), std::string::npos) << message;
    EXPECT_NE(message.find("16384"), std::string::npos) << message;
    EXPECT_NE(message.find("50000000"), std::string::npos) << message;

    outcome.messageArgument = dir.file("MISSING.BMP");
    EXPECT_EQ(runResultMessage(outcome), formatStringId(CannotReadFile, dir.file("MISSING.BMP")));
}
