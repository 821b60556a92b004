// Locks held on a file by another process, as other programs hold them:
// flock, POSIX record locks and open-file-description locks.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vokarin::test {

// The locks another program may hold on a file.
enum class OtherLock { FlockExclusive, FlockShared, PosixWrite, PosixRead, OfdWrite };

// Takes `kind` of lock on `path` in the calling process; true when granted.
inline bool takeLock(const std::string& path, OtherLock kind) {
    int fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    struct flock range {};
    range.l_whence = SEEK_SET;
    switch (kind) {
    case OtherLock::FlockExclusive:
        return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    case OtherLock::FlockShared:
        return ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    case OtherLock::PosixWrite:
        range.l_type = F_WRLCK;
        return ::fcntl(fd, F_SETLK, &range) == 0;
    case OtherLock::PosixRead:
        range.l_type = F_RDLCK;
        return ::fcntl(fd, F_SETLK, &range) == 0;
    case OtherLock::OfdWrite:
        range.l_type = F_WRLCK;
        return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
    }
    return false;
}

// Another process holding a lock on a file from construction to destruction.
class LockHolder {
  public:
    LockHolder(const std::string& path, OtherLock kind) {
        int ready[2], release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char granted = takeLock(path, kind) ? 1 : 0;
            (void)!::write(ready[1], &granted, 1);
            char c;
            (void)!::read(release[0], &c, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char granted = 0;
        EXPECT_EQ(::read(ready[0], &granted, 1), 1);
        ::close(ready[0]);
        granted_ = granted == 1;
    }
    ~LockHolder() {
        ::close(release_);
        ::waitpid(child_, nullptr, 0);
    }
    bool granted() const { return granted_; }

  private:
    pid_t child_ = -1;
    int release_ = -1;
    bool granted_ = false;
};

// Whether another process is granted `kind` of lock on `path` now.
inline bool otherProcessGets(const std::string& path, OtherLock kind) {
    LockHolder probe(path, kind);
    return probe.granted();
}

} // namespace vokarin::test
