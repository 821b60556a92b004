/*
 * Reads and writes nested chunks through a single file position and two buffers, one for reading
 * and one for writing. read, write and seek move that position, and descend, ascend and
 * createChunk are built on them. Buffered writes are contiguous and go to disk before a read or a
 * seek, so reads see what was written. To make a chunk, call createChunk, write its data, then
 * call ascend at the end of that data, inner chunks before outer ones, since the size comes from
 * the position.
 */
#include "devices/riff.h"

#include "devices/wav_file.h"

#include <algorithm>
#include <cstring>

namespace vokarin {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

bool hasFormType(uint32_t id) {
    return id == fourcc("RIFF") || id == fourcc("LIST");
}

// Odd sizes are rounded up: data at 20 with size 5 ends at 26, where the next header starts. The
// sum is 64-bit, so a size near the 32-bit limit does not wrap it.
uint64_t chunkEnd(const RiffChunk& chunk) {
    return chunk.dataOffset + chunk.size + (chunk.size & 1u);
}

} // namespace

bool RiffFile::open(const std::string& path, Mode mode) {
    abort();
    const unsigned flags = mode == Mode::Read
                               ? File::Read | File::ShareDenyWrite
                               : File::ReadWrite | File::Create | File::ShareExclusive;
    if (!file_.open(path, flags))
        return false;
    readBuffer_.resize(kBufferSize);
    writeBuffer_.reserve(kBufferSize);
    return true;
}

WavCode RiffFile::close() {
    if (!file_.isOpen())
        return WavCode::Ok;
    // The file is closed even when the flush fails, and abort then resets position and buffers for
    // the next open.
    const bool flushed = flushWrites();
    try {
        file_.close();
    } catch (const FileException&) {
        abort();
        return WavCode::CannotWrite;
    }
    abort();
    return flushed ? WavCode::Ok : WavCode::CannotWrite;
}

void RiffFile::abort() noexcept {
    file_.abort();
    position_ = readStart_ = writeStart_ = 0;
    readLength_ = 0;
    writeBuffer_.clear();
}

// Seeks first because reads may have moved the file's own pointer away from writeStart_. The
// buffer is emptied on failure too, so those bytes are not tried again and the caller has to heed
// the result.
bool RiffFile::flushWrites() {
    if (writeBuffer_.empty())
        return true;
    try {
        file_.seek(static_cast<int64_t>(writeStart_), File::SeekFrom::Begin);
        file_.write(writeBuffer_.data(), writeBuffer_.size());
    } catch (const FileException&) {
        writeBuffer_.clear();
        return false;
    }
    writeBuffer_.clear();
    return true;
}

size_t RiffFile::read(void* destination, size_t count) {
    if (!file_.isOpen() || !flushWrites())
        return 0;
    auto* out = static_cast<uint8_t*>(destination);
    size_t done = 0;
    while (done < count) {
        // The buffer covers readStart_ up to, but not including, readStart_ + readLength_; outside
        // that range it is refilled from position_. End of file and a read error both give length
        // 0 and end the loop, so the caller sees just a short count.
        if (position_ < readStart_ || position_ >= readStart_ + readLength_) {
            try {
                file_.seek(static_cast<int64_t>(position_), File::SeekFrom::Begin);
                readLength_ = file_.read(readBuffer_.data(), readBuffer_.size());
            } catch (const FileException&) {
                readLength_ = 0;
            }
            readStart_ = position_;
            if (readLength_ == 0)
                break;
        }
        const size_t offset = static_cast<size_t>(position_ - readStart_);
        const size_t take = std::min(count - done, readLength_ - offset);
        std::memcpy(out + done, readBuffer_.data() + offset, take);
        done += take;
        position_ += take;
    }
    return done;
}

bool RiffFile::write(const void* source, size_t count) {
    if (!file_.isOpen())
        return false;
    readLength_ = 0; // what was read may now be stale
    // Appending is right only while the buffer ends at position_; with a gap, the new bytes would
    // land at the wrong offset.
    if (!writeBuffer_.empty() && writeStart_ + writeBuffer_.size() != position_ && !flushWrites())
        return false;
    const auto* in = static_cast<const uint8_t*>(source);
    while (count > 0) {
        if (writeBuffer_.empty())
            writeStart_ = position_;
        // With 65530 bytes buffered and 10 to write, 6 fill the buffer and cause a flush, and the
        // other 4 start a new buffer at the position after those 6.
        const size_t take = std::min(count, kBufferSize - writeBuffer_.size());
        writeBuffer_.insert(writeBuffer_.end(), in, in + take);
        in += take;
        count -= take;
        position_ += take;
        if (writeBuffer_.size() == kBufferSize && !flushWrites())
            return false;
    }
    return true;
}

bool RiffFile::seek(uint64_t position) {
    if (!file_.isOpen() || !flushWrites())
        return false;
    position_ = position;
    return true;
}

uint64_t RiffFile::length() {
    if (!file_.isOpen())
        return 0;
    uint64_t onDisk = 0;
    try {
        onDisk = file_.length();
    } catch (const FileException&) {
    }
    return std::max(onDisk, writeStart_ + writeBuffer_.size());
}

bool RiffFile::readU32(uint32_t& value) {
    uint8_t bytes[4];
    if (read(bytes, 4) != 4)
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool RiffFile::writeU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return write(bytes, 4);
}

WavCode RiffFile::descend(RiffChunk& chunk, const RiffChunk* parent, uint32_t id,
                          uint32_t formType) {
    const uint64_t limit = parent ? chunkEnd(*parent) : UINT64_MAX;
    for (;;) {
        RiffChunk found;
        // A header needs 8 bytes before the parent's end. The search only goes forward, and after
        // ChunkNotFound the position stays where it stopped, so seek back before looking for an
        // earlier chunk.
        if (position_ + 8 > limit || !readU32(found.id) || !readU32(found.size))
            return WavCode::ChunkNotFound;
        found.dataOffset = position_;
        if (hasFormType(found.id) && !readU32(found.formType))
            return WavCode::ChunkNotFound;
        if (id == 0 || (found.id == id && (formType == 0 || found.formType == formType))) {
            chunk = found;
            return WavCode::Ok;
        }
        if (!seek(chunkEnd(found)))
            return WavCode::CannotSeek;
    }
}

WavCode RiffFile::ascend(RiffChunk& chunk) {
    if (chunk.created) {
        // The current position is taken as the end of the data. A chunk with data at 20, left at
        // 31, gets size 11, a pad byte at 31 and its size written at 16; the position ends at 32.
        const uint64_t end = position_;
        if (end < chunk.dataOffset || end - chunk.dataOffset > UINT32_MAX)
            return WavCode::CannotWrite;
        chunk.size = static_cast<uint32_t>(end - chunk.dataOffset);
        if ((chunk.size & 1u) && !write("", 1))
            return WavCode::CannotWrite;
        if (!seek(chunk.dataOffset - 4) || !writeU32(chunk.size))
            return WavCode::CannotWrite;
        // Cleared so that a second ascend only moves and does not measure the size again.
        chunk.created = false;
    }
    return seek(chunkEnd(chunk)) ? WavCode::Ok : WavCode::CannotSeek;
}

WavCode RiffFile::createChunk(RiffChunk& chunk, uint32_t id, uint32_t formType) {
    chunk = RiffChunk{};
    chunk.id = id;
    chunk.formType = formType;
    if (!writeU32(id) || !writeU32(0))
        return WavCode::CannotWrite;
    // Taken before the form type is written, so those 4 bytes count in the size.
    chunk.dataOffset = position_;
    chunk.created = true;
    if (hasFormType(id) && !writeU32(formType))
        return WavCode::CannotWrite;
    return WavCode::Ok;
}

} // namespace vokarin
