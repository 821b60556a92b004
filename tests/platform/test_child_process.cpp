// Child processes started in a group of their own: how they end, and that
// killing the group leaves nothing of it running.
#include "platform/child_process.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace vokarin;
using namespace vokarin::test;

namespace {

ChildProcessOptions shell(const std::string& script, int stdoutFd = -1,
                          const std::string& stderrPath = {}) {
    return {.argv = {"/bin/sh", "-c", script}, .stdoutFd = stdoutFd, .stderrPath = stderrPath};
}

// What the child wrote until it closed its output.
std::string readToEnd(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

// A process that is gone, or a zombie that nobody has reaped yet.
bool endedProcess(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    if (!(stat >> pidField >> name >> state))
        return true;
    return state == "Z" || state == "X";
}

TEST(ChildProcess, ReportsHowTheChildEnded) {
    struct Case {
        const char* script;
        ChildExit expected;
    };
    const Case cases[] = {
        {"exit 0", {true, 0, 0}},
        {"exit 3", {true, 3, 0}},
        // SIGTERM is back at its default in the child, whatever the parent does.
        {"kill -TERM $$; sleep 5", {false, 0, SIGTERM}},
    };
    const auto previous = ::signal(SIGTERM, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ChildProcess child(shell(c.script));
        ASSERT_TRUE(child.started());
        child.wait();
        ASSERT_TRUE(child.ended());
        EXPECT_EQ(child.exitStatus().exited, c.expected.exited);
        EXPECT_EQ(child.exitStatus().code, c.expected.code);
        EXPECT_EQ(child.exitStatus().signal, c.expected.signal);
    }
    ::signal(SIGTERM, previous);
}

TEST(ChildProcess, PassesArgumentsAsTheyAreAndRoutesItsOutput) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const std::string errors = dir.file("stderr");
    ChildProcess child({.argv = {"/bin/sh", "-c", "echo \"$1|$2\"; echo oops >&2; read x || exit 7",
                                 "sh", "two words", "$HOME;*"},
                        .stdoutFd = fds[1],
                        .stderrPath = errors});
    ::close(fds[1]);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(readToEnd(fds[0]), "two words|$HOME;*\n"); // no shell saw the arguments
    ::close(fds[0]);
    child.wait();
    EXPECT_EQ(child.exitStatus().code, 7) << "standard input reads nothing";
    EXPECT_EQ(readFile(errors), "oops\n");
}

TEST(ChildProcess, AProgramThatCannotStartSaysWhy) {
    struct Case {
        std::vector<std::string> argv;
        int error;
    };
    TempDir dir;
    const std::string notExecutable = dir.write("plain.txt", "text");
    const Case cases[] = {
        {{"/nonexistent/program"}, ENOENT},
        {{notExecutable}, EACCES},
        {{}, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.empty() ? "no program" : c.argv[0]);
        ChildProcess child({.argv = c.argv});
        EXPECT_FALSE(child.started());
        EXPECT_EQ(child.startError(), c.error);
    }
}

// A child that hangs with a grandchild of its own: the deadline passes, and
// killing the group ends both.
TEST(ChildProcess, AHangingChildIsKilledWithItsGroup) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ChildProcess child(shell("sleep 600 >/dev/null & echo $!; exec 1>&-; wait", fds[1]));
    ::close(fds[1]);
    ASSERT_TRUE(child.started());
    const pid_t grandchild = std::stoi(readToEnd(fds[0]));
    ::close(fds[0]);
    EXPECT_EQ(::getpgid(grandchild), child.pid());

    EXPECT_FALSE(child.waitUntil(ChildProcess::Clock::now() + std::chrono::milliseconds(100)));
    EXPECT_FALSE(child.ended());
    child.killGroup();
    EXPECT_TRUE(child.ended());
    EXPECT_EQ(child.exitStatus().signal, SIGKILL);
    EXPECT_TRUE(endedProcess(grandchild));
}

TEST(ChildProcess, GoingOutOfScopeKillsARunningGroup) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    pid_t pid = -1;
    {
        ChildProcess child(shell("echo ready; exec sleep 600", fds[1]));
        ::close(fds[1]);
        ASSERT_TRUE(child.started());
        pid = child.pid();
        char c;
        ASSERT_EQ(::read(fds[0], &c, 1), 1);
    }
    ::close(fds[0]);
    EXPECT_TRUE(endedProcess(pid));
}

} // namespace
