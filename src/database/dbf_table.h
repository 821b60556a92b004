// The table engine: one dBase III table file (character and numeric fields,
// no memo, no index) read and written one fixed-length record at a time
// through a single record buffer. It knows nothing of what the fields mean.
//
// File layout, all integers little-endian:
//
//   Header, 32 bytes at offset 0
//   | off | width | meaning                                                  |
//   |   0 |     1 | version, 0x03 (dBase III without memo); others refused   |
//   |   1 |     3 | last update YY MM DD; new tables 93 12 4, never changed  |
//   |   4 |     4 | record count, deleted records included (int32)           |
//   |   8 |     2 | header length = 32 + 32 x fields + 1 (int16)             |
//   |  10 |     2 | record length = 1 + sum of field lengths (int16)         |
//   |  12 |    20 | zero when created; kept as read otherwise                |
//
//   Field descriptor, 32 bytes each, in record order, after the header
//   | off | width | meaning                                                  |
//   |   0 |    11 | name, at most 10 bytes, zero-terminated                  |
//   |  11 |     1 | type letter 'C' or 'N' (both handled as text)            |
//   |  12 |     4 | offset in the record (int32); recomputed on open         |
//   |  16 |     1 | field length                                             |
//   |  17 |     1 | decimals                                                 |
//   |  18 |    14 | zero                                                     |
//
//   0x0D ends the descriptors (counted in the header length). Record n
//   (from 1) starts at header length + (n - 1) x record length: a deletion
//   byte (' ' live, '*' deleted), then each field left-aligned, blank-padded
//   and cut to its length. One 0x1A follows the last record.
//
// Failures are FileException (platform/file_exception.h); a file whose format
// is refused shows prompt 61728 through the message sink and Open returns
// false.
#pragma once

#include "platform/file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vokarin {

// One field descriptor exactly as stored (32 bytes).
struct DbfFieldDescriptor {
    char name[11];
    char type;
    uint8_t offset[4]; // little-endian int32
    uint8_t length;
    uint8_t decimals;
    uint8_t reserved[14];
};
static_assert(sizeof(DbfFieldDescriptor) == 32);

// What Create needs of a field.
struct DbfFieldDefinition {
    const char* name; // up to 10 bytes are used
    char type;
    uint8_t length;
    uint8_t decimals;
};

constexpr int kDbfHeaderSize = 32;
constexpr int kDbfMaxFields = 256;
constexpr int kDbfRecordBufferSize = 4096;
constexpr int kDbfMaxRecordLength = kDbfRecordBufferSize - 1; // room for the 0x1A on append
constexpr uint8_t kDbfVersion = 0x03;
constexpr char kDbfHeaderTerminator = 0x0D;
constexpr char kDbfEndOfFile = 0x1A;
constexpr char kDbfLiveMark = ' ';
constexpr char kDbfDeletedMark = '*';

// How a table is opened. ReadWrite: for this process alone, a read-only file
// made writable first. ReadShared: for reading only, alongside other readers
// and never alongside a writer; the file's permissions are left alone, so a
// table on a read-only file, folder or mount can be read. Either way the
// file is locked with flock and with a POSIX lock (see platform/file.h).
enum class DbfAccess { ReadWrite, ReadShared };

// States and transitions:
//
//            Create / Open                 a write throws
//   Closed ----------------> Open ------------------------> Failed
//     ^                       |                               |
//     |   Close / Abort       |       Close / Abort           |
//     +-----------------------+-------------------------------+
//
// Open: reads and writes work. Failed: reads still work; every write
// (WriteRecord, AppendBlank, AppendRecord, MarkDeleted) rethrows the
// exception that failed the table and touches nothing. A table opened
// ReadShared refuses every write the same way (AccessDenied). Closed: no
// buffers, no file; the accessors return 0.
class CDbfTable {
  public:
    CDbfTable();
    virtual ~CDbfTable();
    CDbfTable(const CDbfTable&) = delete;
    CDbfTable& operator=(const CDbfTable&) = delete;

    // Writes a new empty table (replacing any file at `path`) and leaves it
    // open. Throws FileException; a table whose writing failed is deleted.
    void Create(const std::string& path, const DbfFieldDefinition* fields, int count);
    // Opens an existing table. False when its format is refused (prompt
    // 61728 has been shown); FileException when the file is missing
    // (FileNotFound) or cannot be opened (SharingViolation, ...).
    bool Open(const std::string& path, DbfAccess access = DbfAccess::ReadWrite);
    // Closes the file (syncing it first); throws when that fails, after
    // releasing the file.
    void Close();
    // Releases the file without syncing and without errors.
    void Abort() noexcept;

    // 0-based index of the field named exactly `name`, else -1.
    int FindField(const char* name) const;
    // Record n into the buffer; BadSeek outside 1..count, EndOfFile when the
    // file ends inside the record.
    int32_t ReadRecord(int32_t n);
    // The deletion bytes of records `first` .. `first` + `count` - 1 (all
    // within 1..count) into `marks`, read from the file in one piece and
    // leaving the buffer as it was; BadSeek and EndOfFile as ReadRecord.
    void ReadDeletionMarks(int32_t first, int32_t count, std::vector<char>& marks);
    // The buffer as record n; BadSeek outside 1..count.
    int32_t WriteRecord(int32_t n);
    // A new live, blank record at the end; returns its number (the count).
    int32_t AppendBlank();
    // The buffer, as it stands, as a new record at the end; returns its
    // number. The record reaches the disk before the count that makes it
    // part of the table, so a table cut short at any moment still opens with
    // every record whose append returned.
    int32_t AppendRecord();
    int32_t MarkDeleted(int32_t n);

    // The field's bytes from the buffer, zero-terminated, trailing blanks
    // kept; `destination` holds the field length + 1.
    void GetField(int index, char* destination) const;
    // Fills the field with blanks, then copies the first min(strlen, length)
    // bytes of `text`.
    void PutField(int index, const char* text);
    // Starts a new record in the buffer: live, all fields blank.
    void ClearRecord();

    int32_t RecordCount() const;
    // How many of the counted records the file holds whole: fewer than
    // RecordCount() when the file was cut short or its count is damaged.
    int32_t ReadableRecordCount();
    int FieldCount() const { return fieldCount_; }
    int32_t CurrentRecord() const { return currentRecord_; }
    bool IsOpen() const { return state_ != State::Closed; }
    bool IsFailed() const { return state_ == State::Failed; }
    bool IsReadOnly() const { return readOnly_; }
    const std::string& Path() const { return file_.path(); }

    int FieldLength(int index) const;
    // The deletion byte of the record in the buffer.
    char DeletionMark() const { return buffer_.empty() ? 0 : buffer_[0]; }
    int16_t HeaderLength() const;
    int16_t RecordLength() const;

  protected:
    // Forgets the current record, so the next access reads from the file.
    void ResetCurrentRecord() { currentRecord_ = 0; }

  private:
    enum class State { Closed, Open, Failed };

    void allocate();
    void release() noexcept;
    void checkInvariants() const;
    void checkWritable() const;
    void checkRange(int32_t n) const;
    uint64_t recordPosition(int32_t n) const;
    void setRecordCount(int32_t count);
    // Runs a write; on failure keeps the exception and moves to Failed.
    template <class Write> void guardedWrite(Write&& write);
    bool readDescriptors();

    File file_;
    State state_ = State::Closed;
    bool readOnly_ = false;
    std::array<uint8_t, kDbfHeaderSize> header_{};
    std::vector<DbfFieldDescriptor> descriptors_; // room for kDbfMaxFields
    std::vector<int> fieldOffsets_;               // recomputed from the lengths
    int fieldCount_ = 0;
    std::vector<char> buffer_;    // kDbfRecordBufferSize bytes
    std::vector<char> markBlock_; // the records ReadDeletionMarks read last
    int32_t currentRecord_ = 0;
    std::optional<FileException> failure_;
};

} // namespace vokarin
