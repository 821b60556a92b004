/*
 * Checks the protocol writer from model to bytes and back. A hand-built model and the text
 * expected from it serve several tests, which write into a temporary folder and compare the raw
 * bytes or read the file back. Each successful write also leaves a .PTL beside the .PRO, with
 * fonts and text items as binary records. The failure tests replace the write entry in the shared
 * table of system calls, which has to be put back before the results are examined.
 */
#include "platform/file.h"
#include "platform/file_system_calls.h"
#include "protocol/check_and_correct.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_writer.h"
#include "protocol/ptl_file.h"
#include "protocol_test_util.h"
#include "support/recording_sink.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::cp;
using vokarin::test::readFile;
using vokarin::test::sameBytes;
using vokarin::test::TempDir;

namespace {

// One of each line form; video mode 2, an impulse code and a key code
// outside the key table show what the file cannot keep.
Protocol goldenProtocol() {
    // Positions in the vectors matter here: slots and commands refer to stimuli and trials by
    // index. Reordering the stimuli changes the expected text even where the names stay the same.
    Protocol p;
    p.name = cp("Тест");
    p.stimuli = {
        {"T1", StimulusKind::Tone, "t1.wav", 0, nullptr},
        {"L1", StimulusKind::LeftLED, "", 0, nullptr},
        {"I1", StimulusKind::Impulse, "", 5, nullptr},
        {"X1", StimulusKind::Text, "", 0, nullptr},
        {"P1", StimulusKind::Image, "pics\\p1.bmp", 0, nullptr},
    };
    Trial t;
    t.name = "TR1";
    t.duration = 1000;
    t.slotCount = 2;
    // The first field is an index into the stimuli, so {0, 1, 100} becomes "T1 1 100" and {1, 20,
    // 0} becomes "L1 20 0".
    t.slots[0] = {0, 1, 100};
    t.slots[1] = {1, 20, 0};
    p.trials = {t};
    p.videoMode = 2;
    p.placement = ImagePlacement::Center;
    p.borderColour = 7;
    // The second field indexes the trials for a Trial command and the stimuli for the picture and
    // background commands: 4 gives P1, 3 gives X1. The last two fields swap places in the text, so
    // {0, 3, 500} becomes "TR1 500 3".
    p.commands = {{CommandType::Trial, 0, 3, 500},
                  {CommandType::ShowPicture, 4, 0, 0},
                  {CommandType::SetBackground, 3, 0, 0},
                  {CommandType::Wait, 0, 0, 250},
                  {CommandType::Pause, 0, 0, 0}};
    ResponseRule r;
    r.name = "Target";
    r.stimulusNumber = 1;
    r.minLatency = 100;
    r.maxLatency = 900;
    r.firstKey = 0x20;
    r.firstResponse = ResponseType::Press;
    // This code is written as None while its response, Skip, is kept.
    r.secondKey = 0x0D;
    r.secondResponse = ResponseType::Skip;
    r.labelCount = 2;
    r.labels[0] = 3;
    r.labels[1] = 4;
    p.rules = {r};
    return p;
}

// Must stay in step with goldenProtocol(), byte for byte. Lines end in CR LF, and the LeftLED line
// keeps a blank after the name because its file name is empty. Only the first line needs cp(),
// since the rest is plain ASCII.
const std::string kGoldenText = cp("TaskName \"Тест\"\r\n") +
                                "\r\n"
                                "StimuliList\r\n"
                                "  Tone T1 t1.wav\r\n"
                                "  LeftLED L1 \r\n"
                                "  Impulse I1 5\r\n"
                                "  Text X1 0\r\n"
                                "  Image P1 pics\\p1.bmp\r\n"
                                "EndStimuli\r\n"
                                "\r\n"
                                "Trial TR1 1000\r\n"
                                "  T1 1 100\r\n"
                                "  L1 20 0\r\n"
                                "EndTrial\r\n"
                                "\r\n"
                                "PsyTest 640x480xHiColor Center 7\r\n"
                                "  TR1 500 3\r\n"
                                "  ShowPicture P1\r\n"
                                "  SetBackground X1\r\n"
                                "  Wait 250\r\n"
                                "  Pause\r\n"
                                "EndTest\r\n"
                                "\r\n"
                                "ResponseProcessing\r\n"
                                "  \"Target\" 1 100 900 VK_SPACE Press None Skip 3 4\r\n"
                                "EndProcessing\r\n";

// Appends the low byte first. The cast to unsigned makes the shifts well defined for negative
// values: -64 is 0xFFFFFFC0 and comes out as C0 FF FF FF.
void appendInt32(std::string& out, int32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// Pads with zero bytes to a fixed field width. The text must not be longer than the field, because
// the unsigned subtraction would wrap to a huge count.
void appendText(std::string& out, const std::string& text, size_t size) {
    out += text;
    out += std::string(size - text.size(), '\0');
}

} // namespace

TEST(ProtocolWriter, WritesTheExactText) {
    TempDir dir;
    std::string path = dir.file("OUT.PRO");
    ASSERT_TRUE(writeProtocol(goldenProtocol(), path));
    EXPECT_TRUE(sameBytes(readFile(path), kGoldenText));
}

// The expected model is the golden one with the lossy fields set to what the reader returns. Both
// models are then compared through their text, so a new field that the text cannot hold needs its
// own check, as the video mode and the impulse code have.
TEST(ProtocolWriter, ReadingTheWrittenFileGivesTheSameModel) {
    TempDir dir;
    Protocol original = goldenProtocol();
    original.stimuli[2].codeOrTextIndex = 0; // an impulse's code reads back as 0
    original.videoMode = 0;                  // mode 2 reads back as 0
    ASSERT_TRUE(writeProtocol(goldenProtocol(), dir.file("A.PRO")));
    Protocol read;
    ASSERT_TRUE(readProtocol(read, "A", dir.file("A.PRO"), "A")) << protocolErrorMessage(read);
    read.rules[0].secondKey = 0x0D; // written as None
    EXPECT_EQ(read.videoMode, 0);
    EXPECT_EQ(read.stimuli[2].codeOrTextIndex, 0);
    EXPECT_EQ(protocolText(read), protocolText(original));
    EXPECT_EQ(read.rules[0].labelCount, 2);
}

// The old contents are far longer than the new, so a file that was overwritten but not cut to
// length would show a tail of x or y. The golden model has no fonts or text items, hence a .PTL of
// 32 zero bytes.
TEST(ProtocolWriter, ReplacesAnExistingFileAndItsPtl) {
    TempDir dir;
    std::string path = dir.write("OUT.PRO", std::string(100000, 'x'));
    dir.write("OUT.PTL", std::string(5000, 'y'));
    Protocol p = goldenProtocol();
    ASSERT_TRUE(writeProtocol(p, path));
    EXPECT_TRUE(sameBytes(readFile(path), kGoldenText));
    EXPECT_EQ(readFile(dir.file("OUT.PTL")), std::string(32, '\0'));
}

// Builds the expected file by hand instead of copying the structs, so a changed struct layout
// fails here even if writing and reading still agree with each other.
TEST(ProtocolWriter, ThePtlHoldsTheHeaderFontsAndItemsRaw) {
    Protocol p;
    p.fonts = {defaultTextFont()};
    TextItem item = defaultTextItem("X1");
    std::strcpy(item.lines[0], "Hello");
    std::strcpy(item.lines[7], cp("Конец").c_str());
    item.left = 10;
    item.top = -5;
    item.colour = 0x0000FF;
    p.textItems = {item, defaultTextItem("X2")};

    // The counts are 16 bits wide with the low byte first, so setting one byte is enough for 1 and
    // 2.
    std::string expected(32, '\0');
    expected[2] = 1; // fonts
    expected[4] = 2; // text items
    for (int32_t v : {-64, 0, 0, 0, 400})
        appendInt32(expected, v);
    // The explicit length is needed because the literal starts with zero bytes and would otherwise
    // give an empty string. The font record is 20 bytes of integers, these 8 and a 32-byte face
    // name, 60 together.
    expected += std::string("\0\0\0\0\x03\x02\x01\x12", 8);
    appendText(expected, "Times New Roman", 32);
    appendText(expected, "X1", 64);
    appendText(expected, "Hello", 64);
    expected += std::string(6 * 64, '\0');
    appendText(expected, cp("Конец"), 64);
    for (int32_t v : {10, -5, 100, 100, 2, 2, 0xFF, 0})
        appendInt32(expected, v);
    // Closes the item record: 64 for the name, 512 for the lines, 32 for eight integers and 96
    // zero bytes make 704.
    expected += std::string(96, '\0');
    appendText(expected, "X2", 64);
    expected += std::string(512, '\0');
    for (int32_t v : {0, 0, 100, 100, 2, 2, 0, 0})
        appendInt32(expected, v);
    expected += std::string(96, '\0');
    ASSERT_EQ(expected.size(), 32u + 60u + 2u * 704u);

    TempDir dir;
    ASSERT_TRUE(writeProtocol(p, dir.file("T.PRO")));
    EXPECT_TRUE(sameBytes(readFile(dir.file("T.PTL")), expected));

    Protocol back;
    ASSERT_TRUE(readProtocol(back, "T", dir.file("T.PRO"), "T"));
    EXPECT_TRUE(back.textsLoaded);
    ASSERT_EQ(back.textItems.size(), 2u);
    // Comparing whole records also covers the bytes behind the end of each text, which a
    // comparison of strings would pass over.
    EXPECT_EQ(std::memcmp(&back.textItems[0], &item, sizeof item), 0);
    EXPECT_EQ(std::memcmp(&back.fonts[0], &p.fonts[0], sizeof(TextFont)), 0);
}

TEST(ProtocolWriter, AProtocolWithoutTextsWritesAHeaderOnlyPtl) {
    TempDir dir;
    ASSERT_TRUE(writeProtocol(Protocol{}, dir.file("E.PRO")));
    EXPECT_TRUE(sameBytes(readFile(dir.file("E.PTL")), std::string(32, '\0')));
    EXPECT_TRUE(sameBytes(readFile(dir.file("E.PRO")), "TaskName \"\"\r\n\r\nStimuliList\r\n"
                                                       "EndStimuli\r\n\r\nPsyTest "
                                                       "640x480xHiColor LeftTop 15\r\n"
                                                       "EndTest\r\n\r\nResponseProcessing\r\n"
                                                       "EndProcessing\r\n"));
}

// The folder "missing" does not exist, so creation itself fails. That case is reported by the
// return value alone, unlike a write error, which also reaches the sink.
TEST(ProtocolWriter, AFileThatCannotBeCreatedFailsWithoutAMessage) {
    TempDir dir;
    test::RecordingMessageSink sink;
    EXPECT_FALSE(writeProtocol(goldenProtocol(), dir.file("missing/OUT.PRO")));
    EXPECT_TRUE(sink.messages.empty());
}

// Makes the Nth write call fail, for every N until a write runs through.
TEST(ProtocolWriter, EveryFailingWriteLeavesNoHalfWrittenFile) {
    // Static so that the lambda below can use it without a capture.
    static int callsLeft;
    Protocol p = goldenProtocol();
    p.stimuli[3].codeOrTextIndex = 0;
    checkAndCorrect(p); // a font and a text item, so the .PTL has records
    for (int failAt = 1;; ++failAt) {
        TempDir dir;
        test::RecordingMessageSink sink;
        FileSystemCalls saved = fileSystemCalls();
        callsLeft = failAt;
        fileSystemCalls().write = [](int fd, const void* buf, size_t n) -> ssize_t {
            // Only the call that brings the counter to zero fails. Later calls make it negative
            // and go through, so cleanup and the second file run with working writes.
            if (--callsLeft == 0) {
                errno = ENOSPC;
                return -1;
            }
            return realFileSystemCalls().write(fd, buf, n);
        };
        bool ok = writeProtocol(p, dir.file("F.PRO"));
        // Restored before any check, so that reading back and the next round use the real calls.
        fileSystemCalls() = saved;

        // A counter still above zero means that fewer than failAt writes were made. With three
        // writes, round 4 ends with the counter at 1, and the loop stops there.
        bool faulted = callsLeft <= 0;
        SCOPED_TRACE("failing write " + std::to_string(failAt));
        if (!faulted) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(sink.fileErrors.empty());
            break;
        }
        EXPECT_EQ(sink.fileErrors.size(), 1u);
        // A false result means the .PRO itself failed. A failure in the .PTL still returns true,
        // but either way exactly one file error is shown.
        if (!ok) {
            EXPECT_FALSE(File::exists(dir.file("F.PRO"))) << "the partial file is deleted";
            continue;
        }
        // The protocol is written; only its .PTL failed and is gone.
        EXPECT_FALSE(File::exists(dir.file("F.PTL")));
        Protocol back;
        EXPECT_TRUE(readProtocol(back, "F", dir.file("F.PRO"), "F"));
        EXPECT_FALSE(back.textsLoaded);
    }
}
