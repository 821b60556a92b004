#include "database/dbf_table.h"
#include "lock_holder.h"
#include "platform/string_table.h"
#include "run_fixture.h"
#include "support/fault_injection.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vokarin;
using vokarin::test::LockHolder;
using vokarin::test::OtherLock;
using vokarin::test::otherProcessGets;
using vokarin::test::readFile;
using vokarin::test::RecordingMessageSink;
using vokarin::test::TempDir;
using vokarin::test::writeFile;

namespace {

// A two-field table: NAME C 5, AGE N 3 -> record length 9, header length 97.
const DbfFieldDefinition kSmallFields[] = {{"NAME", 'C', 5, 0}, {"AGE", 'N', 3, 0}};

void createSmall(CDbfTable& t, const std::string& path) {
    t.Create(path, kSmallFields, 2);
}

// The casts to uint8_t come before the shifts because a char of 0x80 or more may be negative, and
// its sign would fill the higher bytes.
uint32_t le32(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
           static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint32_t>(s[at + 3]) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1])
                                                                   << 8);
}

std::string field(CDbfTable& t, int index) {
    // Room for the longest field, 255 characters, and its ending zero.
    char buffer[300];
    t.GetField(index, buffer);
    return buffer;
}

} // namespace

TEST(DbfTable, NewRunTableHasTheExactHeaderBytes) {
    TempDir dir;
    std::string path = dir.file("run.dbf");
    test::createRunTable(path);
    std::string f = readFile(path);
    // 32 bytes of file header, 136 descriptors of 32, a terminator and the end-of-file byte: 32 +
    // 4352 + 1 + 1.
    ASSERT_EQ(f.size(), 4386u);
    EXPECT_EQ(f.substr(0, 4), std::string("\x03\x5d\x0c\x04", 4));
    EXPECT_EQ(le32(f, 4), 0u);
    EXPECT_EQ(le16(f, 8), 4385);
    EXPECT_EQ(le16(f, 10), 1548);
    EXPECT_EQ(f.substr(12, 20), std::string(20, '\0'));
    EXPECT_EQ(f[4384], '\x0d');
    EXPECT_EQ(f[4385], '\x1a');

    // Offsets start at 1, after the deletion mark, and grow by the field lengths: INVNOTE at 157
    // with 255 bytes puts RESNAME1 at 412, and the last field ends at 1540 + 8 = 1548, the record
    // length.
    struct Descriptor {
        int number;
        const char* name;
        char type;
        uint32_t offset;
        uint8_t length;
    } expected[] = {
        {0, "ISDELETE", 'N', 1, 1},    {1, "INVNAME", 'C', 2, 63},
        {7, "INVNOTE", 'C', 157, 255}, {8, "RESNAME1", 'C', 412, 15},
        {9, "TOTALTR1", 'C', 427, 8},  {135, "SREACVA16", 'C', 1540, 8},
    };
    for (const Descriptor& d : expected) {
        size_t at = 32 + 32 * d.number;
        EXPECT_EQ(std::string(f.c_str() + at), d.name);
        EXPECT_EQ(f[at + 10], '\0');
        EXPECT_EQ(f[at + 11], d.type) << d.name;
        EXPECT_EQ(le32(f, at + 12), d.offset) << d.name;
        EXPECT_EQ(static_cast<uint8_t>(f[at + 16]), d.length) << d.name;
        EXPECT_EQ(f[at + 17], '\0');
        EXPECT_EQ(f.substr(at + 18, 14), std::string(14, '\0'));
    }
}

TEST(DbfTable, AppendAddsOneRecordAndMovesTheEndOfFileByte) {
    TempDir dir;
    std::string path = dir.file("run.dbf");
    test::createRunTable(path, {{}});
    std::string f = readFile(path);
    ASSERT_EQ(f.size(), 4385u + 1548u + 1u);
    EXPECT_EQ(f.back(), '\x1a');
    EXPECT_EQ(le32(f, 4), 1u);
    EXPECT_EQ(f.substr(1, 3), std::string("\x5d\x0c\x04", 3));
    // The deletion mark of the new record now stands where the end-of-file byte of the empty table
    // was.
    EXPECT_EQ(f[4385], ' ');
}

TEST(DbfTable, SmallTableRoundTripsFieldsAndBlankRecords) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    CDbfTable t;
    createSmall(t, path);
    EXPECT_EQ(t.HeaderLength(), 97);
    EXPECT_EQ(t.RecordLength(), 9);
    EXPECT_EQ(t.AppendBlank(), 1);
    EXPECT_EQ(field(t, 0), "     ");
    t.PutField(0, "abcdefgh"); // cut at the field length
    t.PutField(1, "7");
    t.WriteRecord(1);
    // Changes the buffer alone: no write follows, so the file checked below still holds abcde.
    t.PutField(0, ""); // all blanks
    EXPECT_EQ(field(t, 0), "     ");
    t.Close();

    // From offset 97: a blank deletion mark, five characters of NAME, three of AGE, then the
    // end-of-file byte.
    EXPECT_EQ(readFile(path).substr(97), std::string(" abcde7  \x1a", 10));
    ASSERT_TRUE(t.Open(path));
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.ReadRecord(1), 1);
    EXPECT_EQ(field(t, 0), "abcde");
    EXPECT_EQ(field(t, 1), "7  "); // trailing blanks stay
}

TEST(DbfTable, FindFieldMatchesTheNameExactly) {
    TempDir dir;
    CDbfTable t;
    createSmall(t, dir.file("t.dbf"));
    EXPECT_EQ(t.FindField("NAME"), 0);
    EXPECT_EQ(t.FindField("AGE"), 1);
    EXPECT_EQ(t.FindField("name"), -1);
    EXPECT_EQ(t.FindField("NAM"), -1);
    EXPECT_EQ(t.FindField(""), -1);

    test::createRunTable(dir.file("run.dbf"));
    // The same object goes over to another file without a Close in between.
    ASSERT_TRUE(t.Open(dir.file("run.dbf")));
    EXPECT_EQ(t.FindField("ISDELETE"), 0);
    EXPECT_EQ(t.FindField("isdelete"), -1);
    EXPECT_EQ(t.FindField("SREACVA16"), 135);
}

TEST(DbfTable, OpenRecomputesStoredFieldOffsets) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    {
        CDbfTable t;
        createSmall(t, path);
        t.AppendBlank();
        t.PutField(0, "Anna");
        t.PutField(1, "42");
        t.WriteRecord(1);
        t.Close();
    }
    std::string f = readFile(path);
    // The true offsets are 1 and 1 + 5 = 6. Open has to derive them from the field lengths, or
    // both fields would come from wrong places.
    f[32 + 12] = 77; // NAME's offset
    f[64 + 12] = 3;  // AGE's offset
    writeFile(path, f);
    CDbfTable t;
    ASSERT_TRUE(t.Open(path));
    t.ReadRecord(1);
    EXPECT_EQ(field(t, 0), "Anna ");
    EXPECT_EQ(field(t, 1), "42 ");
}

TEST(DbfTable, OpeningAReadOnlyFileMakesItWritable) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    {
        CDbfTable t;
        createSmall(t, path);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    CDbfTable t;
    ASSERT_TRUE(t.Open(path));
    t.AppendBlank();
    t.Close();
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_EQ(readFile(path).size(), 97u + 9u + 1u);
}

TEST(DbfTable, DamagedFilesAreRefusedWithTheFormatMessage) {
    TempDir dir;
    std::string path = dir.file("good.dbf");
    {
        CDbfTable t;
        createSmall(t, path);
        t.AppendBlank();
    }
    const std::string good = readFile(path);
    auto patched = [&](size_t at, std::string bytes) {
        std::string f = good;
        f.replace(at, bytes.size(), bytes);
        return f;
    };
    // A bare file header: version 3 and a header length of 32 + 32 x 257 + 1 = 8257, low byte
    // first.
    std::string manyFields(32, '\0');
    manyFields[0] = 3;
    manyFields[8] = static_cast<char>((32 + 32 * 257 + 1) & 0xff);
    manyFields[9] = static_cast<char>((32 + 32 * 257 + 1) >> 8);
    std::string wide = manyFields;
    for (int i = 0; i < 257; ++i) {
        std::string d(32, '\0');
        d[0] = 'F';
        d[11] = 'C';
        d[16] = 1;
        manyFields += d;
    }
    manyFields += "\x0d\x1a";
    // Sixteen such fields would still fit, with 16 x 255 + 1 = 4081.
    for (int i = 0; i < 17; ++i) { // 17 x 255 + 1 > 4095
        std::string d(32, '\0');
        d[0] = static_cast<char>('A' + i);
        d[11] = 'C';
        d[16] = static_cast<char>(255);
        wide += d;
    }
    wide += "\x0d\x1a";

    // The good file has a header length of 97 and a record length of 9; the patches claim 64 and
    // 10. The shortened files end inside the file header, inside the second descriptor and just
    // before the terminator.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"version 0x83 (with memo)", patched(0, "\x83")},
        {"header cut short", good.substr(0, 20)},
        {"descriptor cut short", good.substr(0, 32 + 40)},
        {"descriptors without their terminator", good.substr(0, 32 + 64)},
        {"record length disagrees", patched(10, std::string("\x0a\x00", 2))},
        {"header length too small", patched(8, std::string("\x40\x00", 2))},
        {"negative record count", patched(4, "\xff\xff\xff\xff")},
        {"more than 256 descriptors", manyFields},
        {"record longer than 4095 bytes", wide},
    };
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        std::string p = dir.write("bad.dbf", c.bytes);
        CDbfTable t;
        EXPECT_FALSE(t.Open(p)) << c.what;
        EXPECT_FALSE(t.IsOpen()) << c.what;
        EXPECT_EQ(sink.messages, std::vector<std::string>{loadString(UnexpectedFileFormatPrompt)})
            << c.what;
        // The file is released: another opener gets it.
        CDbfTable other;
        // A file still held by the first table would make this throw a sharing violation instead
        // of returning false.
        EXPECT_FALSE(other.Open(p)) << c.what;
    }
}

TEST(DbfTable, RecordAccessOutsideTheTableIsABadSeek) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    CDbfTable t;
    createSmall(t, path);
    t.AppendBlank();
    t.AppendBlank();
    // Records count from 1, so with two in the table 0 and 3 are the nearest numbers outside.
    for (int32_t n : {0, 3, -1}) {
        for (bool write : {false, true}) {
            try {
                write ? t.WriteRecord(n) : t.ReadRecord(n);
                FAIL() << n;
            } catch (const FileException& e) {
                EXPECT_EQ(e.cause(), FileCause::BadSeek);
                // Zero shows that the table refused the number itself; no system call failed.
                EXPECT_EQ(e.osError(), 0);
                EXPECT_EQ(e.fileName(), path);
            }
        }
    }
    EXPECT_EQ(t.CurrentRecord(), 2);
    EXPECT_EQ(readFile(path).size(), 97u + 2 * 9u + 1u);
}

TEST(DbfTable, ACountBeyondTheFileGivesEndOfFileOnRead) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    {
        CDbfTable t;
        createSmall(t, path);
        t.AppendBlank();
    }
    std::string f = readFile(path);
    f[4] = 5;
    writeFile(path, f);
    CDbfTable t;
    ASSERT_TRUE(t.Open(path));
    EXPECT_EQ(t.ReadRecord(1), 1);
    try {
        // Number 5 is within the claimed count, but its data would start at 97 + 4 x 9 = 133 and
        // the file ends at 107.
        t.ReadRecord(5);
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::EndOfFile);
    }
    EXPECT_EQ(t.CurrentRecord(), 1);
}

TEST(DbfTable, AFileLongerThanItsRecordsOpensAndAppendsInPlace) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    {
        CDbfTable t;
        createSmall(t, path);
        t.AppendBlank();
    }
    writeFile(path, readFile(path) + "left over by a write that failed");
    CDbfTable t;
    ASSERT_TRUE(t.Open(path));
    EXPECT_EQ(t.RecordCount(), 1);
    // Blanks the buffer so that AGE, which is not set here, goes out as blanks.
    t.ClearRecord();
    t.PutField(0, "next");
    // The place comes from the record count, not the file size: 97 + 9 = 106, over the old
    // end-of-file byte and the start of the leftovers. The new end byte then lands at 115.
    EXPECT_EQ(t.AppendRecord(), 2);
    t.ReadRecord(2);
    EXPECT_EQ(field(t, 0), "next ");
    EXPECT_EQ(readFile(path)[97 + 18], '\x1a');
}

TEST(DbfTable, MarkDeletedKeepsTheRecordReadable) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    CDbfTable t;
    createSmall(t, path);
    t.AppendBlank();
    t.PutField(0, "Olga");
    t.WriteRecord(1);
    t.AppendBlank();
    EXPECT_EQ(t.MarkDeleted(1), 1);
    std::string once = readFile(path);
    t.MarkDeleted(1);
    EXPECT_EQ(readFile(path), once);
    EXPECT_EQ(once[97], '*');
    EXPECT_EQ(once[97 + 9], ' ');
    // Loads the other record first, so that the mark and field checked next come from the file and
    // not from what was left in the buffer.
    t.ReadRecord(2);
    t.ReadRecord(1);
    EXPECT_EQ(t.DeletionMark(), '*');
    EXPECT_EQ(field(t, 0), "Olga ");
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST(DbfTable, MissingFileIsFileNotFound) {
    TempDir dir;
    CDbfTable t;
    try {
        t.Open(dir.file("none.dbf"));
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::FileNotFound);
        EXPECT_EQ(e.osError(), ENOENT);
        EXPECT_EQ(e.fileName(), dir.file("none.dbf"));
    }
    EXPECT_FALSE(t.IsOpen());
}

TEST(DbfTable, ASecondOpenerFailsWithASharingViolation) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    CDbfTable first;
    createSmall(first, path);

    // Record locks of fcntl belong to a process and would not stop a second opening here, so this
    // case is tested apart from the child's.
    CDbfTable second;
    try {
        second.Open(path);
        FAIL() << "opened twice in one process";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause(), FileCause::SharingViolation);
    }
    EXPECT_FALSE(second.IsOpen());

    // Failed expectations in a child would not reach the parent, so the result travels as the exit
    // code: 0 for opened, 1 for a sharing violation, 2 for another cause.
    pid_t child = ::fork();
    if (child == 0) {
        int code = 3;
        try {
            CDbfTable other;
            other.Open(path);
            code = 0;
        } catch (const FileException& e) {
            code = e.cause() == FileCause::SharingViolation ? 1 : 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 1) << "another process";

    // Closing releases the file, and the object whose opening failed can be used again.
    first.Close();
    EXPECT_TRUE(second.Open(path));
}

TEST(DbfTable, ATableLockedByAnotherProgramIsRefusedWhateverTheLock) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    {
        CDbfTable t;
        createSmall(t, path);
    }
    struct Case {
        const char* what;
        OtherLock lock;
        bool readable; // a shared reader still gets in
    } cases[] = {
        {"flock, exclusive", OtherLock::FlockExclusive, false},
        {"flock, shared", OtherLock::FlockShared, true},
        {"POSIX write lock", OtherLock::PosixWrite, false},
        {"POSIX read lock", OtherLock::PosixRead, true},
        {"open-file-description write lock", OtherLock::OfdWrite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockHolder other(path, c.lock);
        ASSERT_TRUE(other.granted());
        for (DbfAccess access : {DbfAccess::ReadWrite, DbfAccess::ReadShared}) {
            const bool expectOpen = access == DbfAccess::ReadShared && c.readable;
            CDbfTable t;
            try {
                EXPECT_TRUE(t.Open(path, access));
                EXPECT_TRUE(expectOpen) << "opened while held";
            } catch (const FileException& e) {
                EXPECT_FALSE(expectOpen);
                EXPECT_EQ(e.cause(), FileCause::SharingViolation);
            }
        }
    }
}

TEST(DbfTable, AnOpenTableIsSeenAsHeldByEveryKindOfLock) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    {
        CDbfTable t;
        createSmall(t, path);
    }
    struct Case {
        OtherLock lock;
        bool grantedBesideReader;
    } cases[] = {
        {OtherLock::FlockExclusive, false}, {OtherLock::FlockShared, true},
        {OtherLock::PosixWrite, false},     {OtherLock::PosixRead, true},
        {OtherLock::OfdWrite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lock));
        {
            CDbfTable writer;
            ASSERT_TRUE(writer.Open(path));
            EXPECT_FALSE(otherProcessGets(path, c.lock)) << "beside a writer";
        }
        {
            CDbfTable reader;
            ASSERT_TRUE(reader.Open(path, DbfAccess::ReadShared));
            EXPECT_EQ(otherProcessGets(path, c.lock), c.grantedBesideReader) << "beside a reader";
        }
        EXPECT_TRUE(otherProcessGets(path, c.lock)) << "after the close";
    }
}

TEST(DbfTable, ATableOpenedForReadingLeavesTheFileAsItIsAndRefusesWrites) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    {
        CDbfTable t;
        createSmall(t, path);
        t.ClearRecord();
        t.PutField(0, "Ann");
        t.AppendRecord();
    }
    const std::string before = readFile(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    CDbfTable t;
    ASSERT_TRUE(t.Open(path, DbfAccess::ReadShared));
    EXPECT_TRUE(t.IsReadOnly());
    t.ReadRecord(1);
    EXPECT_EQ(field(t, 0), "Ann  ");
    CDbfTable second;
    EXPECT_TRUE(second.Open(path, DbfAccess::ReadShared)) << "readers share the table";
    for (auto write :
         {+[](CDbfTable& x) { x.WriteRecord(1); }, +[](CDbfTable& x) { x.AppendBlank(); },
          +[](CDbfTable& x) { x.MarkDeleted(1); }}) {
        try {
            write(t);
            ADD_FAILURE() << "a reader wrote";
        } catch (const FileException& e) {
            EXPECT_EQ(e.cause(), FileCause::AccessDenied);
        }
    }
    t.Close();
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "a reader changes no permission";
    EXPECT_EQ(readFile(path), before);
}

TEST(DbfTable, ATableWhoseWriteFailedRefusesFurtherWrites) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    CDbfTable t;
    createSmall(t, path);
    t.AppendBlank();
    {
        // Just the first write fails. Later ones would succeed if they were tried, so the refusals
        // below come from the table's own failed state.
        test::InjectedFault fault(test::FaultCall::Write, 1, EIO);
        EXPECT_THROW(t.WriteRecord(1), FileException);
        EXPECT_TRUE(t.IsFailed());
        int callsAfterFailure = fault.calls();
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                attempt == 0 ? t.AppendBlank() : attempt == 1 ? t.WriteRecord(1) : t.MarkDeleted(1);
                FAIL();
            } catch (const FileException& e) {
                EXPECT_EQ(e.cause(), FileCause::HardIO);
            }
        }
        EXPECT_EQ(fault.calls(), callsAfterFailure) << "nothing more was written";
    }
    // A failed write blocks further writing, not reading.
    EXPECT_EQ(t.ReadRecord(1), 1);
    t.Close();
    EXPECT_FALSE(t.IsOpen());
    ASSERT_TRUE(t.Open(path));
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST(DbfTable, AFailedCreateLeavesNoFile) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    // Creating makes at least three writes; whichever of these fails, the exception must leave the
    // table closed and the partial file removed. Both are checked while t still exists, so its
    // destructor has no part in the cleaning up.
    for (int failAt = 1; failAt <= 3; ++failAt) {
        test::InjectedFault fault(test::FaultCall::Write, failAt, ENOSPC);
        CDbfTable t;
        try {
            createSmall(t, path);
            FAIL() << failAt;
        } catch (const FileException& e) {
            EXPECT_EQ(e.cause(), FileCause::DiskFull);
        }
        EXPECT_FALSE(t.IsOpen());
        EXPECT_FALSE(File::exists(path)) << failAt;
    }
}
