// Makes the Nth call of one kind of file system call fail with an errno,
// through the platform's system-call table; restores the real calls at
// destruction.
#pragma once

#include "platform/file_system_calls.h"

#include <cerrno>

namespace vokarin::test {

enum class FaultCall { Read, Write, Seek, Sync, Rename };

class InjectedFault {
  public:
    // Fails call number `failAt` (1-based) of `kind` and, when `sticky`,
    // every later one.
    InjectedFault(FaultCall kind, int failAt, int error, bool sticky = false) {
        state() = {kind, failAt, error, sticky, 0};
        FileSystemCalls& calls = fileSystemCalls();
        calls = realFileSystemCalls();
        switch (kind) {
        case FaultCall::Read:
            calls.read = [](int fd, void* b, size_t n) -> ssize_t {
                return fail() ? -1 : realFileSystemCalls().read(fd, b, n);
            };
            break;
        case FaultCall::Write:
            calls.write = [](int fd, const void* b, size_t n) -> ssize_t {
                return fail() ? -1 : realFileSystemCalls().write(fd, b, n);
            };
            break;
        case FaultCall::Seek:
            calls.lseek = [](int fd, off_t o, int w) -> off_t {
                return fail() ? -1 : realFileSystemCalls().lseek(fd, o, w);
            };
            break;
        case FaultCall::Sync:
            calls.fsync = [](int fd) -> int {
                return fail() ? -1 : realFileSystemCalls().fsync(fd);
            };
            break;
        case FaultCall::Rename:
            calls.rename = [](const char* from, const char* to, unsigned flags) -> int {
                return fail() ? -1 : realFileSystemCalls().rename(from, to, flags);
            };
            break;
        }
    }
    ~InjectedFault() { fileSystemCalls() = realFileSystemCalls(); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    // Calls of the kind made so far.
    int calls() const { return state().count; }
    bool fired() const { return state().count >= state().failAt; }

  private:
    struct State {
        FaultCall kind;
        int failAt;
        int error;
        bool sticky;
        int count;
    };
    static State& state() {
        static State s{};
        return s;
    }
    static bool fail() {
        State& s = state();
        ++s.count;
        if (s.count == s.failAt || (s.sticky && s.count > s.failAt)) {
            errno = s.error;
            return true;
        }
        return false;
    }
};

} // namespace vokarin::test
