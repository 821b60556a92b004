/*
 * Checks how a protocol's .PRO and .PTL are saved as a pair. New contents are written beside the
 * old files under ".partial" names and renamed into place, so a failed save must leave the old
 * pair and no partial file. Faults are injected into the write and rename calls to reach those
 * paths. The later tests cover files that may not be replaced and confirmReplacing, which compares
 * a FileStamp taken at reading time with the file as it is now.
 */
#include "editor_test_util.h"
#include "platform/string_table.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_save.h"
#include "protocol/protocol_writer.h"
#include "protocol/ptl_file.h"
#include "support/fault_injection.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vokarin;
using namespace vokarin::test;

namespace {

// The text stimulus has index 0, the text item added below, so the .PTL has contents too. Samples
// with different names differ in their .PRO, which lets the tests tell an old file from a new one.
Protocol sample(const std::string& name) {
    Protocol p;
    p.name = name;
    p.stimuli = {makeStimulus("Imp1", StimulusKind::Impulse),
                 makeStimulus("Text1", StimulusKind::Text, 0)};
    addFont(p, defaultTextFont());
    addTextItem(p, defaultTextItem("Text1"));
    p.trials = {makeTrial("TR1", {0, 1})};
    p.commands = {trialCommand(0)};
    return p;
}

// The editor's save writes what the protocol writer writes.
TEST(ProtocolSave, WritesTheSameFilesAsTheWriter) {
    TempDir dir;
    const Protocol p = sample("Same");
    ASSERT_TRUE(writeProtocol(p, dir.file("W.PRO")));
    ASSERT_TRUE(writeProtocolFiles(p, dir.file("E.PRO")));
    EXPECT_EQ(readFile(dir.file("E.PRO")), readFile(dir.file("W.PRO")));
    EXPECT_EQ(readFile(dir.file("E.PTL")), readFile(dir.file("W.PTL")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("E.PRO.partial")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("E.PTL.partial")));
}

// Whichever write fails (a full disk), the old pair stays as it was, the
// failure is shown and no partial file is left; once no write fails, the
// new pair is in place.
TEST(ProtocolSave, AFailedWriteKeepsTheOldFiles) {
    TempDir dir;
    const std::string path = dir.file("T.PRO");
    ASSERT_TRUE(writeProtocolFiles(sample("Old"), path));
    const std::string oldPro = readFile(path);
    const std::string oldPtl = readFile(dir.file("T.PTL"));
    const Protocol next = sample("New");
    // The loop fails the first write, then the second and so on, without knowing how many there
    // are. If a save made 4 writes, rounds 1 to 4 would fail and round 5 would end the loop, as
    // its fault never fires.
    for (int failAt = 1;; ++failAt) {
        // A new sink for each round, so that exactly one error is expected below.
        RecordingMessageSink sink;
        bool written;
        bool fired;
        {
            // The fault lives only in this block, so it cannot touch the checks that follow;
            // fired() has to be asked before it ends.
            InjectedFault fault(FaultCall::Write, failAt, ENOSPC);
            written = writeProtocolFiles(next, path);
            fired = fault.fired();
        }
        if (!fired) {
            EXPECT_TRUE(written);
            EXPECT_NE(readFile(path), oldPro);
            break;
        }
        EXPECT_FALSE(written) << "write " << failAt;
        EXPECT_EQ(readFile(path), oldPro) << "write " << failAt;
        EXPECT_EQ(readFile(dir.file("T.PTL")), oldPtl) << "write " << failAt;
        EXPECT_EQ(sink.fileErrors.size(), size_t(1)) << "write " << failAt;
        EXPECT_FALSE(std::filesystem::exists(dir.file("T.PRO.partial")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("T.PTL.partial")));
    }
}

TEST(ProtocolSave, AFileThatCannotBeMadeIsNamed) {
    TempDir dir;
    RecordingMessageSink sink;
    // The directory "missing" is not there, so the file cannot be created.
    const std::string path = dir.file("missing/T.PRO");
    EXPECT_FALSE(writeProtocolFiles(sample("X"), path));
    EXPECT_EQ(sink.messages, std::vector<std::string>{formatStringId(CannotOpenFile, path)});
}

// The correction message comes with the save that corrected something.
TEST(ProtocolSave, CorrectsBeforeWriting) {
    TempDir dir;
    RecordingMessageSink sink;
    Protocol p = sample("C");
    // A second "Imp1" is the mistake to correct. The correction changes the protocol passed in,
    // not just the file, so the second save finds nothing to correct and shows no message.
    p.stimuli.push_back(makeStimulus("Imp1", StimulusKind::Impulse));
    EXPECT_TRUE(saveEditedProtocol(p, dir.file("C.PRO")));
    EXPECT_EQ(sink.messages, std::vector<std::string>{loadString(ProtocolCorrected)});
    EXPECT_NE(p.stimuli[2].name, "Imp1");
    EXPECT_TRUE(saveEditedProtocol(p, dir.file("C.PRO")));
    EXPECT_EQ(sink.messages.size(), size_t(1));
}

// A save keeps what the two files were: their mode and group, and the old
// pair whole when the .PRO cannot follow its .PTL into place.
TEST(ProtocolSave, KeepsModeAndGroupAndReplacesThePairTogether) {
    TempDir dir;
    const std::string path = dir.file("T.PRO");
    const std::string ptl = dir.file("T.PTL");
    ASSERT_TRUE(writeProtocolFiles(sample("Old"), path));
    // Only root can count on setting a foreign group; other users keep their own.
    const gid_t group = ::geteuid() == 0 ? 4243 : ::getegid();
    for (const std::string& file : {path, ptl}) {
        ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    }
    const std::string oldPro = readFile(path);
    const std::string oldPtl = readFile(ptl);
    {
        RecordingMessageSink sink;
        // The .PTL is renamed first. When the second rename fails the new .PTL is already in
        // place, so the old one has to be put back, or the pair would not match.
        InjectedFault fault(FaultCall::Rename, 2, EIO); // the .PRO's rename
        EXPECT_FALSE(writeProtocolFiles(sample("New"), path));
        EXPECT_EQ(sink.fileErrors.size(), size_t(1));
    }
    EXPECT_EQ(readFile(path), oldPro);
    EXPECT_EQ(readFile(ptl), oldPtl);
    ASSERT_TRUE(writeProtocolFiles(sample("New"), path));
    for (const std::string& file : {path, ptl}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0660u) << file;
        EXPECT_EQ(st.st_gid, group) << file;
        EXPECT_FALSE(std::filesystem::exists(file + ".partial"));
    }
    // Without a real change of contents the mode and group checks would prove nothing.
    EXPECT_NE(readFile(path), oldPro);
}

// A read-only protocol or .PTL, or a hard-linked one, is refused with the
// file error and stays as it was.
TEST(ProtocolSave, RefusesFilesThatMustNotBeReplaced) {
    TempDir dir;
    const std::string path = dir.file("T.PRO");
    ASSERT_TRUE(writeProtocolFiles(sample("Old"), path));
    const std::string oldPro = readFile(path);
    struct Case {
        std::string file;
        bool hardLink;
    } cases[] = {{path, false}, {dir.file("T.PTL"), false}, {path, true}};
    // Each round ends by making the file writable again and removing the link, so the next one
    // starts with a single obstacle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.hardLink ? " linked" : " read-only"));
        // Neither obstacle stops a rename by itself. It needs write permission on the directory,
        // not on the file, and with a hard link it would leave the other name on the old contents.
        // The save therefore has to look for both.
        if (c.hardLink)
            ASSERT_EQ(::link(c.file.c_str(), dir.file("LINK").c_str()), 0);
        else
            ASSERT_EQ(::chmod(c.file.c_str(), 0444), 0);
        RecordingMessageSink sink;
        EXPECT_FALSE(writeProtocolFiles(sample("New"), path));
        ASSERT_EQ(sink.fileErrors.size(), size_t(1));
        // The error names the file that stands in the way, which is the .PTL in the second case.
        EXPECT_EQ(sink.fileErrors[0].fileName(), c.file);
        EXPECT_EQ(readFile(path), oldPro);
        ::chmod(c.file.c_str(), 0644);
        ::unlink(dir.file("LINK").c_str());
    }
}

// A save over a file someone else changed since it was read asks first.
TEST(ProtocolSave, AsksBeforeReplacingAFileChangedSinceItWasRead) {
    TempDir dir;
    const std::string path = dir.file("T.PRO");
    struct Case {
        const char* what;
        // Whether the file was there when its stamp was taken.
        bool existed;
        // A plain function pointer: the lambdas capture nothing and get the path as an argument.
        void (*change)(const std::string& path);
        MessageAnswer answer;
        // The expected result. Where it is true with the answer No, the save has to go ahead
        // without asking.
        bool replace;
    } cases[] = {
        {"unchanged", true, [](const std::string&) {}, MessageAnswer::No, true},
        {"saved by another editor", true,
         [](const std::string& p) { writeProtocolFiles(sample("Theirs"), p); }, MessageAnswer::No,
         false},
        {"saved by another editor, replaced", true,
         [](const std::string& p) { writeProtocolFiles(sample("Theirs"), p); }, MessageAnswer::Yes,
         true},
        {"same size, written in place", true,
         [](const std::string& p) {
             // The access time stays and the modification time becomes 12345 s. The contents and
             // size are the same, so a comparison by size alone would miss it.
             const struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
             ::utimensat(AT_FDCWD, p.c_str(), times, 0);
         },
         MessageAnswer::No, false},
        {"deleted", true, [](const std::string& p) { std::filesystem::remove(p); },
         MessageAnswer::No, true},
        {"made meanwhile", false, [](const std::string& p) { writeFile(p, "x"); },
         MessageAnswer::No, false},
        {"still none", false, [](const std::string&) {}, MessageAnswer::No, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.existed) {
            ASSERT_TRUE(writeProtocolFiles(sample("Mine"), path));
        }
        // The stamp is taken before the change, as an editor does when it reads the file.
        const FileStamp read = fileStampOf(path);
        c.change(path);
        // The sink is made after the change, so messages from the other editor's save are not
        // counted.
        RecordingMessageSink sink;
        sink.answer = c.answer;
        EXPECT_EQ(confirmReplacing(path, read), c.replace);
        const bool asked = !sink.messages.empty();
        // A question is due only if the stamp differs and a file is there to lose; a deleted one
        // can be written again unasked.
        EXPECT_EQ(asked, fileStampOf(path) != read && fileStampOf(path).exists);
        if (asked) {
            EXPECT_NE(sink.messages[0].find(path), std::string::npos);
        }
    }
}

} // namespace
