/*
 * Exercises file access on real files in a temporary folder: line reading and writing with Windows
 * line ends, exclusive opening, and the cause carried by a failure. An open given an error object
 * returns false and fills it, while the constructor and the read, write and seek calls throw. Disk
 * failures are produced by swapping one entry in the shared table of system calls, so a test that
 * does so must put the saved table back before it ends.
 */
#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/file_system_calls.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vokarin;
using vokarin::test::TempDir;

namespace {

// Collects what readString returns until it reports false; an empty file therefore gives an empty
// list, not one empty piece.
std::vector<std::string> readPieces(const std::string& path, size_t maxChars) {
    StdioFile f(path, File::Read);
    std::vector<std::string> pieces;
    std::string piece;
    while (f.readString(piece, maxChars))
        pieces.push_back(piece);
    return pieces;
}

} // namespace

TEST(StdioFile, ReadsLinePiecesWithEitherLineEnd) {
    TempDir dir;
    struct Case {
        std::string content;
        // Longest piece in characters: with 4, "abcdef\r\n" comes back as "abcd" and "ef\n". A CR
        // is dropped only directly before LF, so "x\ry\r\n" keeps its first one.
        size_t maxChars;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a\r\nb\nc", 254, {"a\n", "b\n", "c"}},
        {"abcdef\r\n", 4, {"abcd", "ef\n"}},
        {"x\ry\r\n", 254, {"x\ry\n"}},
        {"\r\n\r\n", 254, {"\n", "\n"}},
        {"", 254, {}},
        {"end\r", 254, {"end\r"}},
    };
    for (const Case& c : cases) {
        std::string path = dir.write("f.txt", c.content);
        EXPECT_EQ(readPieces(path, c.maxChars), c.pieces) << c.content;
    }
}

TEST(StdioFile, WritesWindowsLineEndsAndRewinds) {
    TempDir dir;
    std::string path = dir.file("out.txt");
    {
        StdioFile f(path, File::Write | File::Create | File::ShareExclusive);
        f.writeString("one\ntwo\n");
        f.close();
    }
    // Reads the raw bytes, since reading through StdioFile would turn CR LF back into LF and hide
    // what was written.
    EXPECT_EQ(test::readFile(path), "one\r\ntwo\r\n");
    StdioFile f(path, File::Read);
    std::string piece;
    ASSERT_TRUE(f.readString(piece, 254));
    f.rewind();
    ASSERT_TRUE(f.readString(piece, 254));
    EXPECT_EQ(piece, "one\n");
}

TEST(File, FailuresCarryCauseErrnoAndName) {
    TempDir dir;
    // Starts with no cause, so the checks below pass only if the failed open fills it in.
    FileException error(FileCause::None, 0, "");
    File f;
    EXPECT_FALSE(f.open(dir.file("missing.bin"), File::Read, &error));
    EXPECT_EQ(error.cause(), FileCause::FileNotFound);
    EXPECT_EQ(error.osError(), ENOENT);
    EXPECT_EQ(error.fileName(), dir.file("missing.bin"));

    try {
        // File::Create makes the file but not its missing parent folders, so this fails with the
        // same cause as a missing file.
        File(dir.file("no/such/folder/x"), File::Write | File::Create);
        FAIL() << "expected an exception";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::FileNotFound);
    }

    std::string path = dir.write("short.bin", "abc");
    File in(path, File::Read);
    char buf[8];
    try {
        in.readExact(buf, 8);
        FAIL() << "expected end of file";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::EndOfFile);
    }
    try {
        in.seek(-10, File::SeekFrom::Begin);
        FAIL() << "expected a bad seek";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::BadSeek);
    }
}

TEST(File, ExclusiveOpenIsRefusedWhileTheFileIsOpenElsewhere) {
    TempDir dir;
    std::string path = dir.write("t.dbf", "data");
    File first(path, File::ReadWrite | File::ShareExclusive);

    FileException error(FileCause::None, 0, "");
    File second;
    EXPECT_FALSE(second.open(path, File::ReadWrite | File::ShareExclusive, &error));
    EXPECT_EQ(error.cause(), FileCause::SharingViolation);
    // A refused creating opener must not have emptied the file.
    EXPECT_FALSE(second.open(path, File::Write | File::Create | File::ShareExclusive, &error));
    EXPECT_EQ(test::readFile(path), "data");

    // Another process is refused too.
    pid_t child = ::fork();
    // The child leaves through _exit so that it runs neither the destructors nor the rest of the
    // tests; 3 stands for the refusal the parent expects.
    if (child == 0) {
        File other;
        _exit(other.open(path, File::ReadWrite | File::ShareExclusive) ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);

    first.close();
    EXPECT_TRUE(second.open(path, File::ReadWrite | File::ShareExclusive));
}

TEST(File, InjectedWriteFailureThrowsDiskFull) {
    TempDir dir;
    FileSystemCalls saved = fileSystemCalls();
    fileSystemCalls().write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    File f(dir.file("x"), File::Write | File::Create);
    try {
        f.write("abc", 3);
        // Restored on both paths and before the check, because FAIL returns from the test and the
        // table would keep the failing write for later tests.
        fileSystemCalls() = saved;
        FAIL() << "expected disk full";
    } catch (const FileException& e) {
        fileSystemCalls() = saved;
        EXPECT_EQ(e.cause(), FileCause::DiskFull);
    }
}

// Names are UTF-8 on the disk; the message of a file error names the file
// as the operator sees it in a file manager, Cyrillic and all.
TEST(File, AFileErrorNamesAUtf8PathAsWritten) {
    TempDir dir;
    const std::string path = dir.file("Зрительный тест_2.tsv.tmp");
    FileSystemCalls saved = fileSystemCalls();
    fileSystemCalls().write = [](int, const void*, size_t) -> ssize_t {
        errno = EFBIG;
        return -1;
    };
    std::string shown;
    try {
        File f(path, File::Write | File::Create);
        f.write("abc", 3);
    } catch (const FileException& e) {
        // The error text is Windows-1251, so it is turned back into UTF-8 to be compared with the
        // path.
        shown = cp1251ToUtf8(fileErrorText(e));
    }
    fileSystemCalls() = saved;
    EXPECT_NE(shown.find("Файл " + path + ": "), std::string::npos) << shown;
}
