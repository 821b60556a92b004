/*
 * Checks how the program's working folder is chosen and how a user's own folder is filled from an
 * installed template. The path and argument tests pass plain strings, while the later tests build
 * small file trees in a TempDir and look at what is returned or left on disk. Folder functions
 * give an empty optional when there is no usable folder, and userProgramFolder also explains a
 * failure through its last argument. The tests share no state, but the steps within the
 * user-folder test build on one another and must stay in order.
 */
#include "session/program_folder.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::readFile;
using vokarin::test::TempDir;
using vokarin::test::writeFile;

TEST(ProgramFolder, CommandLineWinsOverEnvironmentOverExecutable) {
    // An empty environment value counts as unset and falls through to the executable's folder.
    // Results are normalised: "/home/lab/./vk" loses its "." and gains a final slash, while "/"
    // stays a single slash.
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
    // The limit applies to the folder, not the executable's path: that path has 258 + 8 = 266
    // characters here and is still accepted.
    EXPECT_EQ(programFolder(fits + "/vokarin", std::nullopt, std::nullopt), fits + "/");
    EXPECT_EQ(programFolder("/x", fits, std::nullopt), fits + "/");
    // Now 259 characters, so the final slash would make 260, one over the limit.
    std::string tooLong = fits + "d";
    EXPECT_FALSE(programFolder(tooLong + "/vokarin", std::nullopt, std::nullopt));
    // The executable's own folder would be short enough here, so the empty result shows that an
    // overlong option is refused, not replaced by the next choice.
    EXPECT_FALSE(programFolder("/x", tooLong, std::nullopt));
}

TEST(ProgramFolder, TakeHomeOptionRemovesThePairAndKeepsTheRest) {
    // With a repeated option the last value wins and both pairs go; a final "--home" without a
    // value stays in the list and yields nothing.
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
        // Must run before the next check, because it removes the pair from args in place.
        EXPECT_EQ(takeHomeOption(args), c.home);
        EXPECT_EQ(args, c.rest);
    }
}

TEST(ProgramFolder, ExecutablePathIsThisTestProgram) {
    EXPECT_TRUE(executablePath().ends_with("/test_app"));
}

TEST(ProgramFolder, AnInstalledSystemIsAPrefixWithItsDemoInShare) {
    TempDir prefix;
    prefix.write("usr/share/vokarin/VOKARIN.CFG", "\"A\" A.PRO A\r\n");
    prefix.write("usr/bin/vokarin", "");
    prefix.write("build/bin/vokarin", "");
    // The build tree has a share/vokarin template as well, so this file beside the executable is
    // what sets it apart from usr/bin.
    prefix.write("build/bin/VOKARIN.CFG", "");
    prefix.write("build/share/vokarin/VOKARIN.CFG", "");
    prefix.write("opt/tools/vokarin", "");
    struct Case {
        std::string executable;
        std::optional<std::string> folder;
    } cases[] = {
        {"usr/bin/vokarin", prefix.path() + "/usr/share/vokarin/"},
        {"build/bin/vokarin", std::nullopt}, // a build tree has its own program folder
        {"opt/tools/vokarin", std::nullopt}, // not in a bin folder
        {"srv/bin/vokarin", std::nullopt},   // no share/vokarin beside it
    };
    for (const Case& c : cases)
        EXPECT_EQ(installedTemplateFolder(prefix.file(c.executable)), c.folder) << c.executable;
}

// The user's folder is made from the template, keeps the user's files, and
// is topped up (never overwritten) when the version changes.
TEST(ProgramFolder, TheUsersFolderIsMadeOnceAndToppedUpByANewVersion) {
    TempDir dirs;
    const std::string share = dirs.path() + "/share/";
    // Neither data nor data/vokarin exists yet, so the call has to create the parent folders too.
    const std::string user = dirs.path() + "/data/vokarin/home/";
    dirs.write("share/VOKARIN.CFG", "demo list");
    dirs.write("share/VISODD/VISODD.PRO", "demo protocol");
    std::string problem;
    ASSERT_EQ(userProgramFolder(share, user, "1.0", problem), user) << problem;
    EXPECT_EQ(readFile(user + "VOKARIN.CFG"), "demo list");
    EXPECT_EQ(readFile(user + "VISODD/VISODD.PRO"), "demo protocol");
    EXPECT_EQ(readFile(user + ".vokarin-version"), "1.0");

    // The user's own work, then a new version with a new demo file and a
    // changed one.
    writeFile(user + "VOKARIN.CFG", "my list");
    // Removing a copied file shows both sides of the version check: it stays away while the
    // version is unchanged and comes back with 1.1.
    std::filesystem::remove(user + "VISODD/VISODD.PRO");
    dirs.write("share/VOKARIN.CFG", "demo list 2");
    dirs.write("share/GONOGO/GONOGO.PRO", "new demo");
    // The template already differs, yet the recorded "1.0" matches, so nothing is copied.
    ASSERT_EQ(userProgramFolder(share, user, "1.0", problem), user); // same version: nothing
    EXPECT_FALSE(std::filesystem::exists(user + "GONOGO/GONOGO.PRO"));
    EXPECT_FALSE(std::filesystem::exists(user + "VISODD/VISODD.PRO"));
    ASSERT_EQ(userProgramFolder(share, user, "1.1", problem), user) << problem;
    // The template now says "demo list 2", but a file that already exists is kept.
    EXPECT_EQ(readFile(user + "VOKARIN.CFG"), "my list");
    EXPECT_EQ(readFile(user + "GONOGO/GONOGO.PRO"), "new demo");
    EXPECT_EQ(readFile(user + "VISODD/VISODD.PRO"), "demo protocol");
    EXPECT_EQ(readFile(user + ".vokarin-version"), "1.1");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user))
        EXPECT_FALSE(entry.path().string().ends_with(".partial")) << entry.path();
}

TEST(ProgramFolder, AFolderThatCannotBeMadeSaysWhichAndWhy) {
    TempDir dirs;
    dirs.write("share/VOKARIN.CFG", "demo list");
    // A plain file in the middle of the path makes creation fail with ENOTDIR whatever the user's
    // permissions, even for root.
    dirs.write("data", "a file where the folder should be");
    std::string problem;
    EXPECT_FALSE(
        userProgramFolder(dirs.path() + "/share/", dirs.path() + "/data/home/", "1.0", problem));
    EXPECT_NE(problem.find(dirs.path() + "/data/home/"), std::string::npos) << problem;
    // Comparing with strerror avoids fixing the system's wording in the test.
    EXPECT_NE(problem.find(std::strerror(ENOTDIR)), std::string::npos) << problem;
}
