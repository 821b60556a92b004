// RIFF chunk access over a platform File: open, descend into a chunk, ascend
// out of it, create a chunk, buffered read and write. Failures are reported
// as the chunk layer's codes of WavCode (CannotRead, CannotWrite, CannotSeek,
// ChunkNotFound); nothing throws.
//
// A chunk is "ID" (4 bytes), size (4 bytes, little-endian, not counting the
// pad byte), data; "RIFF" and "LIST" chunks begin their data with a form type
// (4 bytes). A chunk of odd size is followed by one pad byte.
#pragma once

#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

enum class WavCode : uint32_t; // devices/wav_file.h

constexpr uint32_t fourcc(const char (&id)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(id[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(id[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(id[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(id[3])) << 24;
}

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;       // bytes of data (with the form type for RIFF/LIST)
    uint32_t formType = 0;   // RIFF and LIST only
    uint64_t dataOffset = 0; // file offset of the data, just after the size
    bool created = false;    // made by createChunk: ascend writes its size
};

class RiffFile {
  public:
    enum class Mode { Read, Create };

    RiffFile() = default;
    ~RiffFile() { abort(); }
    RiffFile(const RiffFile&) = delete;
    RiffFile& operator=(const RiffFile&) = delete;

    // Read: opens an existing file. Create: creates or truncates a file for
    // reading and writing. False when the file cannot be opened.
    bool open(const std::string& path, Mode mode);
    bool isOpen() const { return file_.isOpen(); }
    // Writes out what is buffered and closes; the first failure is returned.
    WavCode close();
    // Closes and ignores every error.
    void abort() noexcept;

    // Reads the chunk header at the current position, inside `parent` when
    // given. With `id` 0 takes the chunk found there; otherwise skips chunks
    // until one has that id (and, when `formType` is not 0, that form type).
    // Leaves the position at the chunk's data (after a form type).
    WavCode descend(RiffChunk& chunk, const RiffChunk* parent, uint32_t id = 0,
                    uint32_t formType = 0);
    // Moves past the chunk's end and its pad byte. For a chunk made by
    // createChunk, first writes the pad byte (odd sizes) and the chunk's size.
    WavCode ascend(RiffChunk& chunk);
    // Writes a chunk header (and the form type for RIFF/LIST) at the current
    // position; the size is fixed by ascend.
    WavCode createChunk(RiffChunk& chunk, uint32_t id, uint32_t formType = 0);

    // Buffered reads and writes at the current position.
    size_t read(void* destination, size_t count);
    bool write(const void* source, size_t count);
    bool seek(uint64_t position);
    uint64_t position() const { return position_; }
    // The file's length (with what is still buffered).
    uint64_t length();

  private:
    bool flushWrites();
    bool readU32(uint32_t& value);
    bool writeU32(uint32_t value);

    File file_;
    uint64_t position_ = 0;
    std::vector<uint8_t> readBuffer_;
    uint64_t readStart_ = 0;
    size_t readLength_ = 0;
    std::vector<uint8_t> writeBuffer_;
    uint64_t writeStart_ = 0;
};

} // namespace vokarin
