/*
 * Wraps a POSIX descriptor as a locked file whose failures become FileException, and builds
 * buffered text access with CR LF line ends on top of it. Opening takes the locks first, empties
 * the file only then, and stores the descriptor last. Closing comes in two kinds: close() reports
 * errors, while abort(), which the destructors use, drops the descriptor silently. StdioFile keeps
 * separate read and write buffers, and text still waiting in the latter reaches the file only
 * through flushWrites() or close().
 */
#include "platform/file.h"

#include "platform/file_system_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vokarin {
namespace {

// A lock over the whole file for the open file description `fd`: a write
// lock when `exclusive` (and the file is open for writing), else a read lock
// (when it is open for reading). False when another holder refuses it; a file
// system without such locks counts as granting it (the flock still holds).
bool takeRangeLock(int fd, int accessMode, bool exclusive) {
    // Zeroing matters beyond the range: F_OFD_SETLK requires l_pid to be 0.
    struct flock lock {};
    if (exclusive && accessMode != O_RDONLY)
        lock.l_type = F_WRLCK;
    else if (accessMode != O_WRONLY)
        lock.l_type = F_RDLCK;
    else
        return true;
    lock.l_whence = SEEK_SET; // l_start 0, l_len 0: the whole file, however long
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    return errno != EAGAIN && errno != EACCES;
}

} // namespace

File::File(const std::string& path, unsigned flags) {
    // A placeholder for open() to overwrite; it is thrown only after open() has failed and filled
    // it in.
    FileException error(FileCause::None, 0, path);
    if (!open(path, flags, &error))
        throw error;
}

File::~File() {
    abort();
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        abort();
        // The source is left with -1, so its destructor does not close the descriptor that moved
        // here.
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool File::open(const std::string& path, unsigned flags, FileException* error) {
    // Any file still open is dropped first, without reporting an error from its close.
    abort();
    path_ = path;
    int oflags = O_CLOEXEC;
    if (flags & ReadWrite)
        oflags |= O_RDWR;
    else if (flags & Write)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & Create) {
        oflags |= O_CREAT;
        if (!(flags & NoTruncate))
            oflags |= O_TRUNC;
    }
    // O_EXCL makes the open fail when the name already exists, even as a symbolic link.
    if (flags & CreateNew)
        oflags |= O_CREAT | O_EXCL | O_NOFOLLOW;
    // Take the lock before truncating, so that a file open elsewhere is not
    // emptied by an opener that is then refused.
    bool truncate = (oflags & O_TRUNC) != 0;
    oflags &= ~O_TRUNC;
    int fd = fileSystemCalls().open(path.c_str(), oflags, 0666);
    if (fd < 0) {
        // Saved at once, because later calls may change errno.
        int err = errno;
        if (error)
            *error = FileException(FileException::causeFromErrno(err), err, path);
        return false;
    }
    int lockMode = (flags & ShareExclusive) ? LOCK_EX : LOCK_SH;
    // LOCK_NB turns a conflict into an immediate refusal instead of a wait.
    if (::flock(fd, lockMode | LOCK_NB) != 0 ||
        ((flags & RangeLocks) &&
         !takeRangeLock(fd, oflags & O_ACCMODE, (flags & ShareExclusive) != 0))) {
        int err = errno;
        // Closing the descriptor also gives up a flock already taken when the range lock is the
        // one refused.
        fileSystemCalls().close(fd);
        if (error)
            *error = FileException(FileCause::SharingViolation, err, path);
        return false;
    }
    if (truncate && fileSystemCalls().ftruncate(fd, 0) != 0) {
        int err = errno;
        fileSystemCalls().close(fd);
        if (error)
            *error = FileException(FileException::causeFromErrno(err), err, path);
        return false;
    }
    fd_ = fd;
    return true;
}

size_t File::read(void* buffer, size_t count) {
    size_t done = 0;
    char* out = static_cast<char*>(buffer);
    // The system may deliver less than asked, so the loop goes on until `count` is reached or a
    // read returns 0. A short result therefore means the end of the file.
    while (done < count) {
        ssize_t n = fileSystemCalls().read(fd_, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FileException::throwErrno(errno, path_);
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void File::readExact(void* buffer, size_t count) {
    if (read(buffer, count) != count)
        throw FileException(FileCause::EndOfFile, 0, path_);
}

void File::write(const void* buffer, size_t count) {
    size_t done = 0;
    const char* in = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t n = fileSystemCalls().write(fd_, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FileException::throwErrno(errno, path_);
        }
        // Without this a write that makes no progress would repeat forever.
        if (n == 0)
            throw FileException(FileCause::DiskFull, ENOSPC, path_);
        done += static_cast<size_t>(n);
    }
}

uint64_t File::seek(int64_t offset, SeekFrom from) {
    int whence = from == SeekFrom::Begin     ? SEEK_SET
                 : from == SeekFrom::Current ? SEEK_CUR
                                             : SEEK_END;
    off_t pos = fileSystemCalls().lseek(fd_, offset, whence);
    if (pos < 0)
        throw FileException(FileCause::BadSeek, errno, path_);
    return static_cast<uint64_t>(pos);
}

uint64_t File::position() {
    return seek(0, SeekFrom::Current);
}

uint64_t File::length() {
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        FileException::throwErrno(errno, path_);
    return static_cast<uint64_t>(st.st_size);
}

void File::setLength(uint64_t length) {
    if (fileSystemCalls().ftruncate(fd_, static_cast<off_t>(length)) != 0)
        FileException::throwErrno(errno, path_);
}

void File::flush() {
    // fsync answers EINVAL for descriptors that cannot be synchronised, such as pipes; that is no
    // error here, nor is a closed file.
    if (fd_ >= 0 && fileSystemCalls().fsync(fd_) != 0 && errno != EINVAL)
        FileException::throwErrno(errno, path_);
}

void File::close() {
    if (fd_ < 0)
        return;
    // fd_ is cleared before the call, so even after a failed close the destructor does not close
    // the same number again.
    int fd = std::exchange(fd_, -1);
    if (fileSystemCalls().close(fd) != 0)
        FileException::throwErrno(errno, path_);
}

void File::abort() noexcept {
    if (fd_ >= 0)
        fileSystemCalls().close(std::exchange(fd_, -1));
}

bool File::exists(const std::string& path) {
    struct stat st;
    // A directory or device of that name counts as not existing.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void File::remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0)
        FileException::throwErrno(errno, path);
}

bool File::removeIfExists(const std::string& path) noexcept {
    // A file that was already absent counts as success.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

void File::rename(const std::string& from, const std::string& to) {
    // An existing `to` is replaced. The exception names `from`, whichever path caused the failure.
    if (::rename(from.c_str(), to.c_str()) != 0)
        FileException::throwErrno(errno, from);
}

StdioFile::~StdioFile() {
    // Text not yet flushed is discarded here; close() must be called to keep it.
    abort();
}

int StdioFile::nextChar() {
    if (readPos_ == readEnd_) {
        readEnd_ = file_.read(readBuffer_, sizeof readBuffer_);
        readPos_ = 0;
        if (readEnd_ == 0)
            return -1;
    }
    // The cast keeps byte 0xFF at 255, apart from the -1 that means the end.
    return static_cast<unsigned char>(readBuffer_[readPos_++]);
}

// Gives one line with its LF, or a part of at most maxChars when the line is longer. "ab" CR LF
// "cd" yields "ab" with LF, then "cd", then false.
bool StdioFile::readString(std::string& piece, size_t maxChars) {
    piece.clear();
    while (piece.size() < maxChars) {
        if (readPos_ == readEnd_) {
            readEnd_ = file_.read(readBuffer_, sizeof readBuffer_);
            readPos_ = 0;
            if (readEnd_ == 0)
                break;
        }
        // Take the run of ordinary characters at once: up to the first LF,
        // or the first CR before it.
        const char* from = readBuffer_ + readPos_;
        // Bounded both by the buffered bytes and by the room left in the piece, so the append
        // cannot exceed maxChars.
        size_t end = std::min(readEnd_, readPos_ + (maxChars - piece.size()));
        const void* lf = std::memchr(from, '\n', end - readPos_);
        size_t stop = lf ? static_cast<size_t>(static_cast<const char*>(lf) - readBuffer_) : end;
        if (const void* cr = std::memchr(from, '\r', stop - readPos_))
            stop = static_cast<size_t>(static_cast<const char*>(cr) - readBuffer_);
        piece.append(readBuffer_ + readPos_, stop - readPos_);
        readPos_ = stop;
        // No line end in this stretch: the loop either refills the buffer or stops at the limit.
        if (stop == end)
            continue;
        if (readBuffer_[readPos_++] == '\n') {
            piece += '\n';
            break;
        }
        // A CR: the line end when a LF follows, else an ordinary character.
        int next = nextChar();
        if (next == '\n') {
            piece += '\n';
            break;
        }
        piece += '\r';
        // This must precede the step back: at the end of the file readPos_ is 0 and would wrap
        // around.
        if (next < 0)
            break;
        // Works across a refill too, since nextChar() has just moved readPos_ to at least 1.
        --readPos_; // give back what follows the CR
    }
    return !piece.empty();
}

void StdioFile::writeString(const std::string& text) {
    for (char c : text) {
        if (c == '\n')
            writeBuffer_ += '\r';
        writeBuffer_ += c;
    }
    // Tested after the whole text is added, so the buffer may pass 65536 bytes before it is
    // written.
    if (writeBuffer_.size() >= 65536)
        flushWrites();
}

void StdioFile::flushWrites() {
    if (writeBuffer_.empty())
        return;
    std::string pending;
    // The buffer is emptied before writing, so a write that throws does not leave text for a later
    // flush to write twice.
    pending.swap(writeBuffer_);
    file_.write(pending.data(), pending.size());
}

void StdioFile::rewind() {
    file_.seek(0, File::SeekFrom::Begin);
    // The buffered bytes belong to the old position; forgetting them makes the next read fetch
    // from the start.
    readPos_ = readEnd_ = 0;
}

void StdioFile::close() {
    // If this throws, the file stays open until abort() or the destructor.
    flushWrites();
    file_.close();
}

void StdioFile::abort() noexcept {
    writeBuffer_.clear();
    file_.abort();
}

} // namespace vokarin
