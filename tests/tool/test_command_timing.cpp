// vokarin-tool timing: what it refuses before running anything.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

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
