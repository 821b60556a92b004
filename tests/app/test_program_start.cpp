// What `vokarin` maps at its start: `browse` starts with Qt and the table
// alone (no SDL, no sound server, no application module); every other
// command runs in the application module, loaded for it.
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

const std::string kProgram = std::string(VOKARIN_BIN_DIR) + "/vokarin";

class ProgramStart : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kProgram))
            GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    }
};

TEST_F(ProgramStart, TheBrowserMapsNeitherSdlNorTheApplicationModule) {
    // The loader lists what the program maps at its start without running it.
    const CommandOutput listing =
        runCapturing("env LD_TRACE_LOADED_OBJECTS=1 " + shellQuote(kProgram));
    ASSERT_EQ(listing.status, 0) << listing.err;
    ASSERT_NE(listing.out.find("libQt6Widgets"), std::string::npos) << listing.out;
    for (const char* library : {"libSDL2", "libpulse", "libasound", "vokarin-app"})
        EXPECT_EQ(listing.out.find(library), std::string::npos) << library;
}

TEST_F(ProgramStart, OtherCommandsRunInTheApplicationModule) {
    struct Case {
        const char* args;
        int status;
        const char* out; // the start of stdout
        const char* err; // part of stderr
    } cases[] = {
        {"--version", 0, "vokarin ", ""},
        {"browse extra", 64, "", "unexpected argument 'extra'"},
        {"no-such-command", 64, "", "unknown command 'no-such-command'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir trace;
        const CommandOutput run =
            runCapturing("env LD_DEBUG=files LD_DEBUG_OUTPUT=" + shellQuote(trace.file("ld")) +
                         " " + shellQuote(kProgram) + " " + c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        std::string report;
        for (const auto& entry : std::filesystem::directory_iterator(trace.path()))
            report += readFile(entry.path().string());
        EXPECT_NE(report.find("vokarin-app.so"), std::string::npos) << "module not loaded";
    }
}

} // namespace
} // namespace vokarin::test
