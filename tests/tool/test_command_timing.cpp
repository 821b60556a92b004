// vokarin-tool timing: what it refuses before running anything, and the
// scheduling it reports.
#include "support/tcp_port.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "support/xvfb.h"
#include "sync/sync_port_settings.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

using vokarin::test::runCommand;
using vokarin::test::shellQuote;

TEST(ToolTiming, WrongOptionsAreUsageErrors) {
    const char* const cases[] = {
        "--pictures 0",
        "--pictures 256",
        "--pictures",
        "--pictures 12x",
        "--trials 0",
        "--trials -3",
        "--trials",
        "--trials 5 --trials 6",
        "--pictures 3 --pictures 4",
        "--slow",
        "--trials 5 --pictures",
        "--load -1",
        "--load 257",
        "--load",
        "--load 2 --load 3",
        "extra",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const std::string command =
            shellQuote(VOKARIN_TOOL_PATH) + " timing " + args + " 2>/dev/null";
        EXPECT_EQ(runCommand(command), 2);
    }
}

namespace {

// The tool's self-test with the environment `drivers`, started through
// `prefix`; what it printed. The self-test listens on the link's fixed port:
// while another program holds it (another test's run), it is tried again.
vokarin::test::CommandOutput runTiming(const std::string& prefix, const std::string& drivers,
                                       const std::string& options) {
    vokarin::test::CommandOutput out;
    vokarin::test::waitFor([&] {
        if (!vokarin::test::waitFor(
                [] { return vokarin::test::tcpPortIsFree(vokarin::kSyncTcpPort); }))
            return true; // held throughout: the failure is what is printed
        out = vokarin::test::runCapturing(prefix + " env " + drivers + " " +
                                          shellQuote(VOKARIN_TOOL_PATH) + " timing " + options);
        return out.status != 1 || out.err.find("WSAGetLastError() 98") == std::string::npos;
    });
    return out;
}

const char* const kScreenless = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

// The JSON report's "scheduling" text.
std::string schedulingOf(const std::string& report) {
    const std::string key = "\"scheduling\": \"";
    const size_t from = report.find(key);
    if (from == std::string::npos)
        return {};
    const size_t start = from + key.size();
    return report.substr(start, report.find('"', start) - start);
}

} // namespace

// Without the right to real-time scheduling (a normal user, RLIMIT_RTPRIO 0,
// no system bus for rtkit) the test still runs and says it was not
// protected; with it (root) its threads were SCHED_FIFO.
TEST(ToolTiming, SaysWhatSchedulingTheRunHad) {
    const std::string unprivileged =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all"
                         : "";
    const vokarin::test::CommandOutput refused = runTiming(
        "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent prlimit --rtprio=0:0 -- " + unprivileged,
        kScreenless, "--trials 2");
    ASSERT_EQ(refused.status, 0) << refused.err;
    const std::string normal = schedulingOf(refused.out);
    EXPECT_TRUE(normal.starts_with("normal nice ")) << refused.out;
    EXPECT_NE(normal.find("RLIMIT_RTPRIO 0"), std::string::npos) << normal;
    EXPECT_NE(normal.find("rtkit: "), std::string::npos) << normal;

    if (::geteuid() != 0)
        GTEST_SKIP() << "real-time scheduling is permitted to root here";
    const vokarin::test::CommandOutput granted = runTiming("", kScreenless, "--trials 2 --load 2");
    ASSERT_EQ(granted.status, 0) << granted.err;
    // The memory is locked too, except where the address space is larger
    // than the machine (a sanitizer build).
    EXPECT_TRUE(schedulingOf(granted.out).starts_with("fifo 10 mlock ")) << granted.out;
}

// With every processor busy and the run's threads real-time, the run still
// ends (completed, or result 11 for events it could not meet), and the X
// server answers requests from outside all through it: the loop sleeps
// between events instead of holding a processor. The bounds only detect a
// hang.
TEST(ToolTiming, EveryProcessorBusyStarvesNeitherTheRunNorTheXServer) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "real-time scheduling is permitted to root here";
    vokarin::test::Xvfb x("1024x768x24");
    ASSERT_TRUE(x.running());
    const std::string load = std::to_string(std::thread::hardware_concurrency());
    auto run = std::async(std::launch::async, [&] {
        return runTiming("timeout 120", "SDL_AUDIODRIVER=dummy", "--trials 10 --load " + load);
    });
    int requests = 0;
    while (run.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
        EXPECT_EQ(runCommand("timeout 10 xwininfo -root -display " + x.display() + " >/dev/null"),
                  0);
        ++requests;
    }
    const vokarin::test::CommandOutput done = run.get();
    EXPECT_GT(requests, 0);
    EXPECT_TRUE(done.status == 0 ||
                (done.status == 1 && done.err.find("result 11") != std::string::npos))
        << done.status << ": " << done.err;
    if (done.status == 0) {
        EXPECT_TRUE(schedulingOf(done.out).starts_with("fifo 10 mlock ")) << done.out;
    }
}
