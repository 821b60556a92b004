/*
 * Runs editTextsFile on small protocols in a temporary directory, with a lambda in place of the
 * text editor. The function reads the protocol, hands it to the lambda and saves only if that
 * returns true; the return code tells whether a save took place. The lambdas edit as the editor
 * does: they build a TextStimuliCopy from the protocol, append items and apply the copy back. A
 * RecordingMessageSink catches the messages shown meanwhile and supplies the answer to a question.
 */
#include "authoring/text_stimuli_copy.h"
#include "editor/edit_sound_command.h"
#include "editor/edit_texts_command.h"
#include "protocol/protocol_reader.h"
#include "protocol/ptl_file.h"
#include "support/recording_sink.h"
#include "support/small_protocol.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vokarin {
namespace {

using test::kSmallProtocol;

TEST(EditTextsCommand, AppliedTextsBecomeStimuliAndAreSaved) {
    test::TempDir dir;
    test::RecordingMessageSink sink;
    const std::string path = dir.write("TEXTS/TEXTS.PRO", kSmallProtocol);
    bool sawNew = false;
    const auto addTwo = [&](Protocol& protocol, bool newTest) {
        sawNew = newTest;
        // The items are added to the copy and reach the protocol only with apply().
        TextStimuliCopy copy(protocol);
        copy.appendItem(TextLines{"first"});
        copy.appendItem(TextLines{"second", "line 2"});
        copy.apply(protocol);
        return true;
    };
    const std::string printed = dir.file("out.txt");
    std::FILE* out = std::fopen(printed.c_str(), "w");
    EXPECT_EQ(editTextsFile(path, true, addTwo, out), kAuthoringDone);
    // Closing flushes the printed line to disk; before that readFile could find the file empty.
    std::fclose(out);
    EXPECT_TRUE(sawNew);
    EXPECT_EQ(test::readFile(printed), "saved " + path + "\n");
    Protocol back;
    // The protocol is read back from disk, so the checks below cover what was saved and not what
    // the lambda left in memory.
    ASSERT_TRUE(readProtocol(back, "TEXTS", path, "TEXTS"));
    ASSERT_EQ(back.textItems.size(), 2u);
    EXPECT_STREQ(back.textItems[1].lines[1], "line 2");
    ASSERT_EQ(back.stimuli.size(), 4u); // two impulses, then the texts
    EXPECT_EQ(back.stimuli[2].kind, StimulusKind::Text);
    EXPECT_EQ(back.stimuli[3].name, "Text2");
    // Text indexes count from 0, names from 1: "Text2" uses item 1.
    EXPECT_EQ(back.stimuli[3].codeOrTextIndex, 1);
}

TEST(EditTextsCommand, NothingAppliedOrUnreadableLeavesTheFile) {
    test::TempDir dir;
    const std::string path = dir.write("TEXTS/TEXTS.PRO", kSmallProtocol);
    const auto cancel = [](Protocol&, bool) { return false; };
    std::FILE* out = std::fopen("/dev/null", "w");
    EXPECT_EQ(editTextsFile(path, false, cancel, out), kAuthoringNotDone);
    // The whole file is compared, so even a rewrite that changed only its layout would fail.
    EXPECT_EQ(test::readFile(path), kSmallProtocol);
    const std::string broken = dir.write("BAD/BAD.PRO", "StimuliList\r\n  Nonsense\r\n");
    bool ran = false;
    // The assignment notes the call and also returns true. If the editor did run on an unreadable
    // protocol, a save would follow and not be mistaken for a cancel.
    const auto never = [&](Protocol&, bool) { return ran = true; };
    EXPECT_EQ(editTextsFile(broken, false, never, out), kAuthoringNotDone);
    EXPECT_FALSE(ran);
    EXPECT_EQ(editTextsFile(dir.file("missing.PRO"), false, never, out), kAuthoringNotDone);
    std::fclose(out);
}

// The text editor's save keeps the protocol's and the .PTL's mode and group.
TEST(EditTextsCommand, TheSaveKeepsModeAndGroup) {
    test::TempDir dir;
    test::RecordingMessageSink sink;
    const std::string path = dir.write("TEXTS/TEXTS.PRO", kSmallProtocol);
    const std::string ptl = dir.write("TEXTS/TEXTS.PTL", std::string(32, '\0'));
    // Root can give a file to a foreign group, which makes the check strict. Other users can count
    // only on their own group, so for them the chown changes little.
    const gid_t group = ::geteuid() == 0 ? 4244 : ::getegid();
    for (const std::string& file : {path, ptl}) {
        // An owner of -1 leaves the owner as it is.
        ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
        // Under the common umask 022 a newly made file would not be writable for its group, so
        // 0660 shows that the mode was carried over.
        ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    }
    const auto addOne = [](Protocol& protocol, bool) {
        TextStimuliCopy copy(protocol);
        copy.appendItem(TextLines{"first"});
        copy.apply(protocol);
        return true;
    };
    std::FILE* out = std::fopen("/dev/null", "w");
    EXPECT_EQ(editTextsFile(path, false, addOne, out), kAuthoringDone);
    std::fclose(out);
    for (const std::string& file : {path, ptl}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // The mask removes the file type bits, which st_mode holds as well.
        EXPECT_EQ(st.st_mode & 07777, 0660u) << file;
        EXPECT_EQ(st.st_gid, group) << file;
    }
    // The .PTL had 32 bytes before. Its growth proves that it was written again; an untouched file
    // would pass the mode and group checks too.
    EXPECT_EQ(test::readFile(ptl).size(), 32u + 60u + 704u);
}

// More texts than a .PTL holds are not saved cut: the save is refused with
// a message and the files stay as they were.
TEST(EditTextsCommand, MoreTextsThanAPtlHoldsAreNotSaved) {
    test::TempDir dir;
    test::RecordingMessageSink sink;
    const std::string path = dir.write("TEXTS/TEXTS.PRO", kSmallProtocol);
    const auto addMany = [](Protocol& protocol, bool) {
        TextStimuliCopy copy(protocol);
        // The "<=" makes one text more than the limit.
        for (size_t i = 0; i <= kPtlMaxRecords; ++i)
            copy.appendItem(TextLines{"line"});
        copy.apply(protocol);
        return true;
    };
    std::FILE* out = std::fopen("/dev/null", "w");
    EXPECT_EQ(editTextsFile(path, false, addMany, out), kAuthoringNotDone);
    std::fclose(out);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].find("32768"), std::string::npos);
    EXPECT_EQ(test::readFile(path), kSmallProtocol);
    // There was no .PTL before the save, so a refused one must not leave one behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("TEXTS/TEXTS.PTL")));
}

// Another editor's save while the texts were edited is not overwritten
// unasked: No keeps theirs, Yes saves ours.
TEST(EditTextsCommand, AChangeSavedMeanwhileIsKeptUnlessReplacingIsConfirmed) {
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        test::TempDir dir;
        test::RecordingMessageSink sink;
        sink.answer = answer;
        const std::string path = dir.write("TEXTS/TEXTS.PRO", kSmallProtocol);
        const std::string theirs = std::string(kSmallProtocol) + "; theirs\r\n";
        const auto editedMeanwhile = [&](Protocol& protocol, bool) {
            // This runs inside the edit, after the protocol was read and before it is saved. The
            // rename puts a new file under the old name, as a save by another editor would.
            test::writeFile(path + ".new", theirs);
            std::filesystem::rename(path + ".new", path);
            TextStimuliCopy copy(protocol);
            copy.appendItem(TextLines{"mine"});
            copy.apply(protocol);
            return true;
        };
        std::FILE* out = std::fopen("/dev/null", "w");
        const int done = editTextsFile(path, false, editedMeanwhile, out);
        std::fclose(out);
        // The question comes exactly once, whichever way it is answered.
        EXPECT_EQ(sink.messages.size(), 1u);
        if (answer == MessageAnswer::No) {
            EXPECT_EQ(done, kAuthoringNotDone);
            EXPECT_EQ(test::readFile(path), theirs);
        } else {
            EXPECT_EQ(done, kAuthoringDone);
            EXPECT_NE(test::readFile(path).find("Text"), std::string::npos);
        }
    }
}

} // namespace
} // namespace vokarin
