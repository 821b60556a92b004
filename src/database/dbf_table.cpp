/*
 * Keeps a table file and a single record buffer in step. Create and Open size the buffers and fill
 * the header image and the descriptors, and only then set the state to Open; from there record
 * numbers become file positions through the two lengths held in the header image. Writes to an
 * open table run inside guardedWrite, which keeps the FileException that stopped one, so later
 * writes rethrow it while reads go on. The record count lives in the header image alone, and
 * AppendRecord puts it on disk after the record it counts.
 */
#include "database/dbf_table.h"

#include "platform/message_sink.h"
#include "platform/string_table.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vokarin {
namespace {

// Raised inside Open after the format message has been shown.
struct FormatRejected {};

constexpr uint8_t kNewTableDate[3] = {93, 12, 4};

// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would not
// fit an int shifted by 24. The bytes 2C 01 00 00 give 300 on any host byte order.
int32_t readInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

int16_t readInt16(const uint8_t* p) {
    // A high byte of 0x80 or more comes out negative; readDescriptors refuses such lengths, as it
    // compares them with sums that are at least 1.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

void writeInt32(uint8_t* p, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void writeInt16(uint8_t* p, int16_t value) {
    auto v = static_cast<uint16_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Open turns this exception into a plain false, whereas a FileException travels on to the caller.
[[noreturn]] void rejectFormat() {
    messageSink().show(loadString(UnexpectedFileFormatPrompt), MessageButtons::Ok);
    throw FormatRejected{};
}

// A read-only file is made writable again (the owner's write permission), as
// the table is always opened for writing.
void makeWritable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        // Any status error ends up as FileNotFound with the system's number; ENOENT fills in when
        // the status says the file is absent but no error code was set.
        int err = ec ? ec.value() : ENOENT;
        throw FileException(FileCause::FileNotFound, err, path);
    }
    // A failed change is only noted in ec and not reported here; if the file then cannot be opened
    // for writing, the open in Open reports it.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

} // namespace

CDbfTable::CDbfTable() = default;

CDbfTable::~CDbfTable() {
    try {
        // An open writable table is synced here too, but a caller that must learn of a failed sync
        // has to call Close itself first.
        Close();
    } catch (const FileException&) {
        // The file has been released; a destructor cannot report.
    }
}

// Sizes everything for the largest table, so readDescriptors can fill entries without growing the
// vectors. The state stays Closed meanwhile, so a caller that gives up must call release, or a
// closed table would hold buffers.
void CDbfTable::allocate() {
    descriptors_.assign(kDbfMaxFields, DbfFieldDescriptor{});
    fieldOffsets_.assign(kDbfMaxFields, 0);
    buffer_.assign(kDbfRecordBufferSize, 0);
    header_.fill(0);
    fieldCount_ = 0;
    currentRecord_ = 0;
    failure_.reset();
}

// Resets the state and the read-only flag as well, so a caller that still needs them must copy
// them first, as Close does. The file itself is left to the caller.
void CDbfTable::release() noexcept {
    descriptors_.clear();
    descriptors_.shrink_to_fit();
    fieldOffsets_.clear();
    fieldOffsets_.shrink_to_fit();
    buffer_.clear();
    buffer_.shrink_to_fit();
    markBlock_.clear();
    markBlock_.shrink_to_fit();
    fieldCount_ = 0;
    currentRecord_ = 0;
    failure_.reset();
    state_ = State::Closed;
    readOnly_ = false;
}

void CDbfTable::checkInvariants() const {
#ifndef NDEBUG
    if (state_ == State::Closed) {
        assert(buffer_.empty() && fieldCount_ == 0 && currentRecord_ == 0);
        return;
    }
    // Offsets start at 1 because byte 0 of a record is the deletion mark: fields of 8 and 20 bytes
    // lie at 1 and 9, and the record is 29 bytes long.
    int length = 1;
    for (int i = 0; i < fieldCount_; ++i) {
        assert(fieldOffsets_[i] == length);
        length += descriptors_[i].length;
    }
    assert(length == RecordLength() && length <= kDbfMaxRecordLength);
    // A longer header is accepted, since record positions come from the stored header length and
    // not from the field count.
    assert(HeaderLength() >= kDbfHeaderSize + 32 * fieldCount_ + 1);
    // Zero stands for no current record.
    assert(currentRecord_ >= 0 && currentRecord_ <= RecordCount());
    assert((state_ == State::Failed) == failure_.has_value());
#endif
}

int32_t CDbfTable::RecordCount() const {
    return state_ == State::Closed ? 0 : readInt32(&header_[4]);
}

int32_t CDbfTable::ReadableRecordCount() {
    if (state_ == State::Closed)
        return 0;
    const uint64_t length = file_.length();
    const uint64_t header = static_cast<uint64_t>(HeaderLength());
    // The division drops a partial last record and the end-of-file byte. With a header of 97,
    // records of 29 and a file of 200 bytes, 103 / 29 gives 3 whole records, even if the header
    // counts 5. The comparison keeps the unsigned subtraction from wrapping when the file ends
    // inside the header.
    const uint64_t whole = length > header ? (length - header) / RecordLength() : 0;
    return static_cast<int32_t>(std::min<uint64_t>(whole, static_cast<uint64_t>(RecordCount())));
}

int16_t CDbfTable::HeaderLength() const {
    return readInt16(&header_[8]);
}

int16_t CDbfTable::RecordLength() const {
    return readInt16(&header_[10]);
}

int CDbfTable::FieldLength(int index) const {
    if (index < 0 || index >= fieldCount_)
        throw std::out_of_range("field index");
    return descriptors_[index].length;
}

void CDbfTable::setRecordCount(int32_t count) {
    writeInt32(&header_[4], count);
}

// The product is formed in 64 bits, as count times length can exceed 32. With a header of 97 and
// records of 29, record 3 starts at 97 + 2 x 29 = 155. AppendRecord passes count + 1 to get the
// place behind the last record.
uint64_t CDbfTable::recordPosition(int32_t n) const {
    return static_cast<uint64_t>(HeaderLength()) +
           static_cast<uint64_t>(n - 1) * static_cast<uint64_t>(RecordLength());
}

// A closed table fails with the same BadSeek as a number outside 1..count.
void CDbfTable::checkRange(int32_t n) const {
    if (state_ == State::Closed || n < 1 || n > RecordCount())
        throw FileException(FileCause::BadSeek, 0, file_.path());
}

void CDbfTable::checkWritable() const {
    if (state_ == State::Closed)
        throw FileException(FileCause::InvalidFile, 0, file_.path());
    if (readOnly_)
        throw FileException(FileCause::AccessDenied, EBADF, file_.path());
    if (failure_)
        throw *failure_;
}

template <class Write> void CDbfTable::guardedWrite(Write&& write) {
    // Checked outside the try, so a refused write on a read-only table does not turn it into a
    // Failed one.
    checkWritable();
    try {
        write();
    } catch (const FileException& e) {
        failure_ = e;
        state_ = State::Failed;
        throw;
    }
}

void CDbfTable::Create(const std::string& path, const DbfFieldDefinition* fields, int count) {
    if (count < 0 || count > kDbfMaxFields)
        throw std::invalid_argument("field count");
    // The count is checked before this, so a bad one leaves a table that is already open
    // untouched.
    Close();
    allocate();

    int offset = 1;
    for (int i = 0; i < count; ++i) {
        DbfFieldDescriptor& d = descriptors_[i];
        // Copies at most 10 bytes and fills the rest of a shorter name with zeros; the next line
        // ends a name that uses all 10.
        std::strncpy(d.name, fields[i].name, 10);
        d.name[10] = 0;
        d.type = fields[i].type;
        writeInt32(d.offset, offset);
        d.length = fields[i].length;
        d.decimals = fields[i].decimals;
        fieldOffsets_[i] = offset;
        offset += d.length;
    }
    // Tested before the file is opened, so a definition that is too wide cannot cost an existing
    // file its contents.
    if (offset > kDbfMaxRecordLength) {
        release();
        throw std::invalid_argument("record length");
    }
    fieldCount_ = count;
    header_[0] = kDbfVersion;
    std::memcpy(&header_[1], kNewTableDate, 3);
    // With 256 fields this is 32 + 8192 + 1 = 8225, which still fits the 16-bit field.
    writeInt16(&header_[8], static_cast<int16_t>(kDbfHeaderSize + 32 * count + 1));
    writeInt16(&header_[10], static_cast<int16_t>(offset));

    FileException error(FileCause::None, 0, path);
    if (!file_.open(path, File::ReadWrite | File::Create | File::ShareExclusive | File::RangeLocks,
                    &error)) {
        release();
        throw error;
    }
    try {
        file_.seek(0, File::SeekFrom::Begin);
        file_.write(header_.data(), header_.size());
        file_.write(descriptors_.data(), sizeof(DbfFieldDescriptor) * count);
        // The end-of-file byte lies just past the header length, where record 1 will start, so the
        // first append overwrites it.
        const char tail[2] = {kDbfHeaderTerminator, kDbfEndOfFile};
        file_.write(tail, sizeof tail);
        file_.flush();
    } catch (const FileException&) {
        // The half-written file is given up without a sync and then deleted, and the exception
        // that stopped the writing goes on to the caller.
        release();
        file_.abort();
        File::removeIfExists(path);
        throw;
    }
    state_ = State::Open;
    checkInvariants();
}

bool CDbfTable::readDescriptors() {
    // The descriptors and their terminator are read in one piece: at most
    // kDbfMaxFields descriptors and the terminator's byte.
    std::vector<char> area(sizeof(DbfFieldDescriptor) * kDbfMaxFields + 1);
    // A short read is normal, since a small table has fewer bytes than the largest header; the
    // loop works out how much of each descriptor arrived.
    const size_t read = file_.read(area.data(), area.size());
    int offset = 1;
    for (int i = 0;; ++i) {
        const size_t at = sizeof(DbfFieldDescriptor) * static_cast<size_t>(i);
        const size_t got = read > at ? std::min(read - at, sizeof(DbfFieldDescriptor)) : 0;
        // The terminator is looked for before the size and count tests, as it needs only one byte.
        // A table with all 256 fields has it at i = 256, where another descriptor would run past
        // the end of descriptors_.
        if (got >= 1 && area[at] == kDbfHeaderTerminator)
            break;
        if (got < sizeof(DbfFieldDescriptor) || i == kDbfMaxFields)
            return false;
        DbfFieldDescriptor& d = descriptors_[i];
        std::memcpy(&d, area.data() + at, sizeof d);
        fieldOffsets_[i] = offset;
        writeInt32(d.offset, offset);
        offset += d.length;
        fieldCount_ = i + 1;
        // Stops as soon as the sum passes 4095, so that a record and the end-of-file byte behind
        // it fit in the buffer.
        if (offset > kDbfMaxRecordLength)
            return false;
    }
    // The stored lengths must agree with the descriptors, else records would
    // overlap the header or each other.
    return RecordLength() == offset && HeaderLength() >= kDbfHeaderSize + 32 * fieldCount_ + 1 &&
           readInt32(&header_[4]) >= 0;
}

bool CDbfTable::Open(const std::string& path, DbfAccess access) {
    Close();
    allocate();
    const bool readOnly = access == DbfAccess::ReadShared;
    try {
        if (!readOnly)
            makeWritable(path);
        FileException error(FileCause::None, 0, path);
        const unsigned mode =
            readOnly ? File::Read | File::ShareDenyWrite : File::ReadWrite | File::ShareExclusive;
        if (!file_.open(path, mode | File::RangeLocks, &error))
            throw error;
        file_.seek(0, File::SeekFrom::Begin);
        // A file shorter than the 32-byte header is refused like one with another version byte.
        if (file_.read(header_.data(), header_.size()) < header_.size() ||
            header_[0] != kDbfVersion)
            rejectFormat();
        if (!readDescriptors())
            rejectFormat();
    } catch (const FormatRejected&) {
        release();
        file_.abort();
        return false;
    } catch (...) {
        release();
        file_.abort();
        throw;
    }
    // Set only after all checks have passed; a failure before this point leaves the table Closed.
    state_ = State::Open;
    readOnly_ = readOnly;
    checkInvariants();
    return true;
}

void CDbfTable::Close() {
    if (state_ == State::Closed)
        return;
    bool failed = state_ == State::Failed;
    bool readOnly = readOnly_;
    release();
    // A failed table is let go without another sync, and a read-only one has nothing to sync.
    if (failed || readOnly) {
        file_.abort();
        return;
    }
    try {
        file_.flush();
        file_.close();
    } catch (const FileException&) {
        file_.abort();
        throw;
    }
}

void CDbfTable::Abort() noexcept {
    release();
    file_.abort();
}

int CDbfTable::FindField(const char* name) const {
    for (int i = 0; i < fieldCount_; ++i) {
        // All 11 bytes are compared, the closing zero included, so "AGE" does not match "AGENCY".
        // The length test keeps a longer name from matching a stored name that fills all 11 bytes
        // without a zero. Letter case counts, and the first of two equal names wins.
        if (std::strncmp(descriptors_[i].name, name, sizeof descriptors_[i].name) == 0 &&
            std::strlen(name) <= 10)
            return i;
    }
    return -1;
}

int32_t CDbfTable::ReadRecord(int32_t n) {
    checkRange(n);
    file_.seek(static_cast<int64_t>(recordPosition(n)), File::SeekFrom::Begin);
    if (file_.read(buffer_.data(), RecordLength()) < static_cast<size_t>(RecordLength()))
        throw FileException(FileCause::EndOfFile, 0, file_.path());
    currentRecord_ = n;
    checkInvariants();
    return n;
}

void CDbfTable::ReadDeletionMarks(int32_t first, int32_t count, std::vector<char>& marks) {
    checkRange(first);
    // The range is contiguous, so checking its two ends covers the records between them.
    checkRange(first + count - 1);
    const size_t length = static_cast<size_t>(RecordLength());
    // The block's room is kept between calls: a scan reads block after block
    // of the same size.
    const size_t size = length * static_cast<size_t>(count);
    if (markBlock_.size() < size)
        markBlock_.resize(size);
    file_.seek(static_cast<int64_t>(recordPosition(first)), File::SeekFrom::Begin);
    if (file_.read(markBlock_.data(), size) < size)
        throw FileException(FileCause::EndOfFile, 0, file_.path());
    marks.resize(static_cast<size_t>(count));
    // Each record begins with its deletion byte, so with records of 29 bytes the marks come from
    // 0, 29, 58 and so on.
    for (size_t i = 0; i < marks.size(); ++i)
        marks[i] = markBlock_[i * length];
}

int32_t CDbfTable::WriteRecord(int32_t n) {
    // A wrong number is refused before guardedWrite and so does not make the table Failed.
    checkRange(n);
    guardedWrite([&] {
        file_.seek(static_cast<int64_t>(recordPosition(n)), File::SeekFrom::Begin);
        file_.write(buffer_.data(), RecordLength());
    });
    currentRecord_ = n;
    return n;
}

void CDbfTable::ClearRecord() {
    if (state_ == State::Closed)
        return;
    // The live mark is itself a blank, so one fill both empties the fields and marks the record
    // live.
    std::memset(buffer_.data(), ' ', RecordLength());
}

int32_t CDbfTable::AppendBlank() {
    // Asked before the buffer is cleared, so a refused append leaves its contents alone.
    checkWritable();
    ClearRecord();
    return AppendRecord();
}

int32_t CDbfTable::AppendRecord() {
    checkWritable();
    const int32_t oldCount = RecordCount();
    // Taken from the old count, because the rollback needs the same position after the count has
    // changed. With a header of 97 and three records of 29 bytes it is 184, the place of the
    // present end-of-file byte.
    const uint64_t end = recordPosition(oldCount + 1);
    guardedWrite([&] {
        try {
            // The record and the end-of-file byte behind it, synced, and only
            // then the count that makes the record part of the table.
            buffer_[RecordLength()] = kDbfEndOfFile;
            file_.seek(static_cast<int64_t>(end), File::SeekFrom::Begin);
            file_.write(buffer_.data(), RecordLength() + 1);
            file_.flush();
            setRecordCount(oldCount + 1);
            file_.seek(0, File::SeekFrom::Begin);
            file_.write(header_.data(), header_.size());
        } catch (const FileException&) {
            // Put the file back as it was, as far as it goes: the old count,
            // the records before, the end-of-file byte.
            setRecordCount(oldCount);
            // A second failure is swallowed here, so the rethrow below passes on the first one,
            // and that is what guardedWrite keeps.
            try {
                file_.seek(0, File::SeekFrom::Begin);
                file_.write(header_.data(), header_.size());
                file_.setLength(end);
                file_.seek(static_cast<int64_t>(end), File::SeekFrom::Begin);
                file_.write(&kDbfEndOfFile, 1);
            } catch (const FileException&) {
                // The count on disk still covers only whole records.
            }
            throw;
        }
    });
    currentRecord_ = oldCount + 1;
    checkInvariants();
    return currentRecord_;
}

int32_t CDbfTable::MarkDeleted(int32_t n) {
    checkWritable();
    // A record already in the buffer is not read again, so changes made there with PutField are
    // written together with the mark. Reading another record replaces them.
    if (n != currentRecord_)
        ReadRecord(n);
    buffer_[0] = kDbfDeletedMark;
    return WriteRecord(n);
}

void CDbfTable::GetField(int index, char* destination) const {
    // Throws on a bad index; a closed table has no fields, so the empty buffer is never indexed.
    int length = FieldLength(index);
    std::memcpy(destination, &buffer_[fieldOffsets_[index]], length);
    destination[length] = 0;
}

// Changes the buffer only; WriteRecord or AppendRecord must follow to store it. In a field of 4,
// "AB" becomes "AB" and two blanks, while "ABCDE" is cut to "ABCD" with no closing zero.
void CDbfTable::PutField(int index, const char* text) {
    int length = FieldLength(index);
    char* field = &buffer_[fieldOffsets_[index]];
    std::memset(field, ' ', length);
    size_t n = std::strlen(text);
    std::memcpy(field, text, n < static_cast<size_t>(length) ? n : static_cast<size_t>(length));
}

} // namespace vokarin
