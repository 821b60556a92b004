// What vokarin-tool maps at its start: the commands that present nothing run
// without SDL, Qt and D-Bus (those are in the tool's modules), and without a
// screen `check` asks no video driver, so it prints nothing but its verdict.
#include "support/small_protocol.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

// The libraries the loader reported (LD_DEBUG=files) for every process.
std::string loaderReport(const TempDir& dir) {
    std::string report;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("ld."))
            report += readFile(entry.path().string());
    return report;
}

TEST(ToolStart, CommandsThatPresentNothingLoadNeitherSdlNorQtNorDbus) {
    std::error_code ec;
    if (std::filesystem::exists("/dev/dri", ec))
        GTEST_SKIP() << "a DRM device is a screen SDL could use: check asks SDL for its rate";
    TempDir dir, config;
    const std::string protocol = dir.write("SMALL.PRO", kSmallProtocol);
    const std::string table = dir.file("RUNS.DBF");
    struct Case {
        std::string args;
        const char* out; // the start of stdout
    } cases[] = {
        {"check " + shellQuote(protocol), "OK\n"},
        {"dump " + shellQuote(protocol), "{\"name\":\"Small\""},
        {"db-create " + shellQuote(table), ""},
        {"db-list " + shellQuote(table) + " --csv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir trace;
        // No display of any kind, as on a server or in CI.
        const CommandOutput run =
            runCapturing("env -i PATH=/usr/bin:/bin LANG=C.UTF-8 VOKARIN_CONFIG_DIR=" +
                         shellQuote(config.path()) +
                         " LD_DEBUG=files LD_DEBUG_OUTPUT=" + shellQuote(trace.file("ld")) + " " +
                         shellQuote(VOKARIN_TOOL_PATH) + " " + c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        EXPECT_EQ(run.err, "");
        const std::string report = loaderReport(trace);
        ASSERT_NE(report.find("file=libc.so"), std::string::npos) << "no loader report";
        for (const char* library : {"libSDL2", "libQt6", "libdbus", "vokarin-tool-"})
            EXPECT_EQ(report.find(library), std::string::npos) << library;
    }
}

} // namespace
} // namespace vokarin::test
