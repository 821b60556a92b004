/*
 * Keeps a constant table of the real calls and a mutable copy handed out by reference, so a
 * replaced entry takes effect at the next call made through it.
 */
#include "platform/file_system_calls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vokarin {
namespace {

// open is variadic, so its address does not fit the table's three-argument pointer.
int openCall(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

int renameCall(const char* from, const char* to, unsigned flags) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

const FileSystemCalls kReal = {openCall,    ::read,  ::write, ::lseek,
                               ::ftruncate, ::fsync, ::close, renameCall};

FileSystemCalls current = kReal;

} // namespace

FileSystemCalls& fileSystemCalls() {
    return current;
}
const FileSystemCalls& realFileSystemCalls() {
    return kReal;
}

} // namespace vokarin
