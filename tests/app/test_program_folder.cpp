/*
 * Checks how the program's folder is chosen: the command line option first, then the environment,
 * then the directory of the executable. The result is absolute and ends in a slash, or is empty
 * when it would be too long. takeHomeOption covers the step before, taking the option out of the
 * arguments.
 */
#include "app/program_folder.h"

#include <gtest/gtest.h>

using namespace vokarin;

TEST(ProgramFolder, CommandLineWinsOverEnvironmentOverExecutable) {
    struct Case {
        std::optional<std::string> option, environment;
        std::string folder;
    } cases[] = {
        {std::nullopt, std::nullopt, "/opt/vokarin/bin/"},
        {std::nullopt, "/srv/lab", "/srv/lab/"},
        {std::nullopt, "", "/opt/vokarin/bin/"},
        {"/home/lab/vk/", "/srv/lab", "/home/lab/vk/"},
        {"/home/lab/./vk", std::nullopt, "/home/lab/vk/"},
        {"/", std::nullopt, "/"},
    };
    // An empty environment value counts as unset, a "." step is dropped, and "/" gets no second
    // slash.
    for (const Case& c : cases)
        EXPECT_EQ(programFolder("/opt/vokarin/bin/vokarin", c.option, c.environment), c.folder)
            << c.folder;
}

TEST(ProgramFolder, RelativeHomeBecomesAbsolute) {
    std::optional<std::string> folder = programFolder("/x/vokarin", "lab", std::nullopt);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->front(), '/');
    EXPECT_TRUE(folder->ends_with("/lab/"));
}

TEST(ProgramFolder, AtMost259CharactersIncludingTheFinalSlash) {
    // "/" + 257 characters + "/" = 259: accepted.
    std::string fits = "/" + std::string(257, 'd');
    EXPECT_EQ(programFolder(fits + "/vokarin", std::nullopt, std::nullopt), fits + "/");
    EXPECT_EQ(programFolder("/x", fits, std::nullopt), fits + "/");
    // One character more makes 260 with the slash, which is refused for the executable's directory
    // and the option alike.
    std::string tooLong = fits + "d";
    EXPECT_FALSE(programFolder(tooLong + "/vokarin", std::nullopt, std::nullopt));
    EXPECT_FALSE(programFolder("/x", tooLong, std::nullopt));
}

// The last of several --home options wins, and all the pairs go. One without a value stays in the
// arguments and gives no home.
TEST(ProgramFolder, TakeHomeOptionRemovesThePairAndKeepsTheRest) {
    struct Case {
        std::vector<std::string> args, rest;
        std::optional<std::string> home;
    } cases[] = {
        {{"run", "3", "--home", "/lab", "--subject", "X"}, {"run", "3", "--subject", "X"}, "/lab"},
        {{"--home", "/a", "--home", "/b"}, {}, "/b"},
        {{"slave"}, {"slave"}, std::nullopt},
        {{"run", "--home"}, {"run", "--home"}, std::nullopt},
    };
    for (Case& c : cases) {
        std::vector<std::string> args = c.args;
        EXPECT_EQ(takeHomeOption(args), c.home);
        EXPECT_EQ(args, c.rest);
    }
}

// Tied to the name of the test binary: renaming test_app makes this fail.
TEST(ProgramFolder, ExecutablePathIsThisTestProgram) {
    EXPECT_TRUE(executablePath().ends_with("/test_app"));
}
