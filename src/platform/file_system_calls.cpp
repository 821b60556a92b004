/*
 * Holds a modifiable table of system calls beside a constant one with the real functions, from
 * which it starts and can be restored.
 */
#include "platform/file_system_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace vokarin {
namespace {

int openCall(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

const FileSystemCalls kReal = {openCall, ::read, ::write, ::lseek, ::ftruncate, ::fsync, ::close};

FileSystemCalls current = kReal;

} // namespace

FileSystemCalls& fileSystemCalls() {
    return current;
}
const FileSystemCalls& realFileSystemCalls() {
    return kReal;
}

} // namespace vokarin
