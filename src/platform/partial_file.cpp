#include "platform/partial_file.h"

#include "platform/file_system_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vokarin {
namespace {

constexpr unsigned kNewPartial = File::Write | File::CreateNew | File::ShareExclusive;

[[noreturn]] void refuse(int error, const std::string& path) {
    FileException::throwErrno(error, path);
}

// Refuses a target that a rename must not replace; fills `st` when there is
// one (false when there is none).
bool checkTarget(const std::string& target, struct stat& st) {
    if (::stat(target.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return false;
        refuse(errno, target);
    }
    if (!S_ISREG(st.st_mode))
        refuse(EISDIR, target);
    // No write bit counts as read-only even for root, as the read-only
    // attribute did.
    if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
        refuse(EACCES, target);
    if (st.st_nlink > 1)
        throw FileException(FileCause::AccessDenied, EMLINK, target);
    return true;
}

// Clears a stale entry under the partial name: a link or other non-file is
// removed, a file only when no save holds it; a folder is refused.
void removeStale(const std::string& partial) {
    struct stat st;
    if (::lstat(partial.c_str(), &st) != 0)
        return; // gone meanwhile
    if (S_ISDIR(st.st_mode))
        refuse(EISDIR, partial);
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(partial.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            if (held)
                throw FileException(FileCause::SharingViolation, EWOULDBLOCK, partial);
        }
    }
    if (::unlink(partial.c_str()) != 0 && errno != ENOENT)
        refuse(errno, partial);
}

// Gives the new file the group and mode of the one it replaces. A group this
// user is not a member of cannot be given; the file keeps the user's own.
void takeOver(const File& file, const struct stat& old) {
    const int fd = file.descriptor();
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // not a member of that group
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        refuse(errno, file.path());
}

int renameFile(const std::string& from, const std::string& to, unsigned flags) {
    return fileSystemCalls().rename(from.c_str(), to.c_str(), flags);
}

} // namespace

bool removeStalePartialFile(const std::string& target) noexcept {
    try {
        removeStale(target + ".partial");
        return true;
    } catch (const FileException&) {
        return false;
    }
}

PartialFile::PartialFile(std::string target)
    : target_(std::move(target)), path_(target_ + ".partial") {
    struct stat old {};
    const bool replacing = checkTarget(target_, old);
    FileException error(FileCause::None, 0, path_);
    if (!file_.open(path_, kNewPartial, &error)) {
        if (error.osError() != EEXIST)
            throw error;
        removeStale(path_);
        if (!file_.open(path_, kNewPartial, &error))
            throw error;
    }
    try {
        if (replacing)
            takeOver(file_, old);
    } catch (const FileException&) {
        file_.abort();
        ::unlink(path_.c_str());
        throw;
    }
}

PartialFile::~PartialFile() {
    file_.abort();
    if (!moved_)
        ::unlink(path_.c_str());
}

const std::string& PartialFile::handOver() {
    file_.close();
    return path_;
}

void PartialFile::commit() {
    file_.close();
    if (renameFile(path_, target_, 0) != 0)
        FileException::throwErrno(errno, target_);
    moved_ = true;
}

void commitPartialFiles(PartialFile& first, PartialFile& second) {
    first.file_.close();
    second.file_.close();
    // The first file's old content is exchanged to the partial name, where it
    // waits until the second file is in place.
    struct stat st;
    const bool hadOld = ::lstat(first.target_.c_str(), &st) == 0;
    bool exchanged = false;
    if (hadOld && renameFile(first.path_, first.target_, RENAME_EXCHANGE) == 0) {
        exchanged = true;
    } else if (hadOld && errno != EINVAL && errno != ENOSYS) {
        FileException::throwErrno(errno, first.target_);
    } else {
        // No old file, or a file system without exchange: a plain rename.
        if (renameFile(first.path_, first.target_, 0) != 0)
            FileException::throwErrno(errno, first.target_);
        first.moved_ = true;
    }
    if (renameFile(second.path_, second.target_, 0) == 0) {
        second.moved_ = true;
        return; // the destructor removes the first file's old content
    }
    const int error = errno;
    if (exchanged)
        renameFile(first.path_, first.target_, RENAME_EXCHANGE);
    else if (!hadOld)
        ::unlink(first.target_.c_str());
    FileException::throwErrno(error, second.target_);
}

void replaceFileWith(const std::string& path, const void* bytes, size_t count) {
    PartialFile partial(path);
    partial.file().write(bytes, count);
    partial.commit();
}

} // namespace vokarin
