// Binary and text files over POSIX. Failures throw FileException with the
// cause, errno and file name; `open` also has a form that reports instead of
// throwing, for callers that treat a missing file as an ordinary case.
//
// Sharing: an exclusive open takes an exclusive advisory lock (flock), any
// other open a shared one, so a second exclusive opener (in this or another
// process) fails with FileCause::SharingViolation while the file is open
// elsewhere. With RangeLocks the open also takes a POSIX lock over the whole
// file (an open-file-description lock: a write lock for an exclusive open, a
// read lock for a shared one), as programs that honour only fcntl locks
// (office suites, network shares) expect; a file held by either kind is
// refused with SharingViolation.
#pragma once

#include "platform/file_exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vokarin {

class File {
  public:
    enum Flags : unsigned {
        Read = 0x0,
        Write = 0x1,
        ReadWrite = 0x2,
        Create = 0x1000,     // create, truncating an existing file
        NoTruncate = 0x2000, // with Create: keep an existing file's content
        CreateNew = 0x4000,  // create a file that does not exist yet, never through a link
        ShareExclusive = 0x10,
        ShareDenyWrite = 0x20,
        ShareDenyNone = 0x40,
        RangeLocks = 0x80,
    };
    enum class SeekFrom { Begin, Current, End };

    File() = default;
    // Opens or throws.
    File(const std::string& path, unsigned flags);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    // Opens; on failure returns false and fills `error` when given.
    bool open(const std::string& path, unsigned flags, FileException* error = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    // The open file's descriptor (-1 when closed), for calls on the open file.
    int descriptor() const { return fd_; }
    const std::string& path() const { return path_; }

    // Reads up to `count` bytes; returns how many were read (0 at the end).
    size_t read(void* buffer, size_t count);
    // Reads exactly `count` bytes or throws EndOfFile.
    void readExact(void* buffer, size_t count);
    void write(const void* buffer, size_t count);
    uint64_t seek(int64_t offset, SeekFrom from);
    uint64_t position();
    uint64_t length();
    void setLength(uint64_t length);
    void flush();
    // Closes; throws when the close reports an error.
    void close();
    // Closes and ignores every error (after a failure).
    void abort() noexcept;

    static bool exists(const std::string& path);
    // Removes a file; throws on failure.
    static void remove(const std::string& path);
    // Removes a file if present; reports success.
    static bool removeIfExists(const std::string& path) noexcept;
    static void rename(const std::string& from, const std::string& to);

  private:
    int fd_ = -1;
    std::string path_;
};

// A text file read in line pieces and written with Windows line ends, as the
// system's text files are: each "\n" written becomes CR LF; reading accepts
// CR LF and LF (the CR before a LF is dropped).
class StdioFile {
  public:
    StdioFile() = default;
    StdioFile(const std::string& path, unsigned flags) { file_ = File(path, flags); }
    bool open(const std::string& path, unsigned flags, FileException* error = nullptr) {
        readPos_ = readEnd_ = 0;
        writeBuffer_.clear();
        return file_.open(path, flags, error);
    }
    ~StdioFile();

    // Reads the next piece of a line: at most `maxChars` characters, up to and
    // including the line feed. Returns false at the end of the file.
    bool readString(std::string& piece, size_t maxChars);
    void writeString(const std::string& text);
    // Back to the start of the file (reading).
    void rewind();
    void close();
    void abort() noexcept;
    bool isOpen() const { return file_.isOpen(); }
    const std::string& path() const { return file_.path(); }

  private:
    int nextChar();
    void flushWrites();

    File file_;
    char readBuffer_[65536];
    size_t readPos_ = 0;
    size_t readEnd_ = 0;
    std::string writeBuffer_;
};

} // namespace vokarin
