// The system calls the file classes make, gathered in one table so that tests
// can make any of them fail (the Nth write, a seek, ...). The product always
// uses the real calls.
#pragma once

#include <sys/types.h>

namespace vokarin {

struct FileSystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buf, size_t count);
    ssize_t (*write)(int fd, const void* buf, size_t count);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*ftruncate)(int fd, off_t length);
    int (*fsync)(int fd);
    int (*close)(int fd);
    // rename with renameat2's flags (0, RENAME_EXCHANGE, ...).
    int (*rename)(const char* from, const char* to, unsigned flags);
};

// The table in force. Tests replace entries and restore them afterwards.
FileSystemCalls& fileSystemCalls();
// The real calls, to restore or to delegate to.
const FileSystemCalls& realFileSystemCalls();

} // namespace vokarin
