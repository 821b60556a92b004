/*
 * Lowers the calling thread's nice value by 5 for the lifetime of an object, which must be
 * destroyed on the thread that created it.
 */
#include "platform/priority.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vokarin {
namespace {

int currentThreadId() {
    return static_cast<int>(::syscall(SYS_gettid));
}

} // namespace

RaisedPriority::RaisedPriority() {
    // -1 is also a valid nice value, so only errno tells it from a failure.
    errno = 0;
    int nice = ::getpriority(PRIO_PROCESS, currentThreadId());
    if (nice == -1 && errno != 0)
        return;
    oldNice_ = nice;
    raised_ = ::setpriority(PRIO_PROCESS, currentThreadId(), nice - 5) == 0;
}

RaisedPriority::~RaisedPriority() {
    if (raised_)
        ::setpriority(PRIO_PROCESS, currentThreadId(), oldNice_);
}

} // namespace vokarin
