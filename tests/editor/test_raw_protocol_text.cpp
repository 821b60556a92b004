/*
 * Checks that a protocol file can be edited as plain text while the lines left alone keep their
 * exact bytes. The text is split into lines with their ends, shown to the editor with plain
 * newlines, and joined again by matching the edited text against the split original. The file
 * tests then take a file through read, check and write in a temporary folder, with a recording
 * sink catching the messages.
 */
#include "editor/raw_protocol_text.h"

#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vokarin {
namespace {

using test::readFile;
using test::TempDir;

TEST(RawLines, UneditedTextGivesTheBytesBack) {
    const std::string files[] = {
        "",
        "a",
        "a\r\n",
        "a\r\nb",
        "a\nb\r\nc\n",
        "\r\n\r\n",
        "a CR at the end\r\r\n\n\r",
        "x\r\ny\r\n" + std::string(70000, 'z'),
    };
    for (const std::string& bytes : files) {
        const RawLines raw = splitRawLines(bytes);
        EXPECT_EQ(joinEditedLines(raw, editorTextOf(raw)), bytes);
    }
}

TEST(RawLines, EditedLinesTakeTheUsualEndOthersKeepTheirs) {
    struct Case {
        std::string file;
        std::string edited;
        std::string saved;
    };
    // In the second row two of three ends are CRLF, so the inserted line gets CRLF. With two of
    // each, as in the seventh row, it gets LF, and an empty file gives CRLF. In the last row one
    // of two empty lines goes, and the CRLF of the first stays.
    const Case cases[] = {
        {"a\r\nb\r\nc", "a\nB\nc", "a\r\nB\r\nc"},
        {"a\r\nb\nc\r\n", "a\nb\nnew\nc\n", "a\r\nb\nnew\r\nc\r\n"},
        {"a\nb", "a\nb\nc", "a\nb\nc"},
        {"", "one\ntwo", "one\r\ntwo"},
        {"a\r\n", "a", "a"},
        // Untouched lines between two edits keep their ends; a line changed
        // in place keeps its own; a deleted line takes its end along.
        {"a\nb\r\nc\nd\r\ne\n", "A\nb\nc\nd\nE\n", "A\nb\r\nc\nd\r\nE\n"},
        {"a\nb\r\nc\nd\r\ne", "A\nb\nnew\nc\nd\nE", "A\nb\r\nnew\nc\nd\r\nE"},
        {"a\nb\r\nc\nd\r\ne", "A\nc\nd\nE", "A\nc\nd\r\nE"},
        {"x\n\r\n\ny", "x\n\ny", "x\n\r\ny"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinEditedLines(splitRawLines(c.file), c.edited), c.saved) << c.edited;
}

TEST(RawProtocolFile, SavesBesideAndReadsBack) {
    test::RecordingMessageSink sink;
    TempDir dir;
    const std::string path =
        dir.write("T/T.PRO", "TaskName \"T\"\r\nStimuliList\r\nEndStimuli\r\n");
    std::string bytes;
    ASSERT_TRUE(readRawProtocolFile(path, bytes));
    std::string message;
    EXPECT_EQ(checkRawProtocolFile(path, "T", "T", message), -1);
    ASSERT_TRUE(writeRawProtocolFile(path, bytes + "Nonsense here\r\n"));
    EXPECT_EQ(readFile(path), bytes + "Nonsense here\r\n");
    // The result is a line index from zero: three good lines precede the appended one. A file
    // without errors gives -1.
    EXPECT_EQ(checkRawProtocolFile(path, "T", "T", message), 3);
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(sink.messages.empty());
}

TEST(RawProtocolFile, MissingFileAndFailedSaveShowTheirMessages) {
    test::RecordingMessageSink sink;
    TempDir dir;
    std::string bytes = "old";
    EXPECT_FALSE(readRawProtocolFile(dir.file("none.PRO"), bytes));
    // A failed read clears the caller's buffer, so old text cannot pass for the file's.
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    // A folder in the place of the partial file: it cannot be made, even as root.
    const std::string path = dir.write("T.PRO", "old text");
    mkdir((path + ".partial").c_str(), 0755);
    EXPECT_FALSE(writeRawProtocolFile(path, "new"));
    EXPECT_EQ(readFile(path), "old text");
    EXPECT_EQ(sink.messages.size(), 2u);
}

} // namespace
} // namespace vokarin
