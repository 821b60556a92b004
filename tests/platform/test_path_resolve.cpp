/*
 * Checks that a path written the Windows way, with backslashes and any letter case, is turned into
 * the name that exists on disk.
 */
#include "platform/path_resolve.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::TempDir;

TEST(PathResolve, WindowsNamesFindTheFilesOnDisk) {
    TempDir dir;
    dir.write("Tests/Oddball/Pic1.bmp", "x");
    // The two names differ only in case, which takes a file system that tells them apart.
    dir.write("Tests/Oddball/twin.wav", "x");
    dir.write("Tests/Oddball/TWIN.wav", "x");
    // When the last part matches no entry, or more than one, it stays as written, while the
    // backslashes still become slashes.
    struct Case {
        std::string asWritten;
        std::string expected;
    } cases[] = {
        {"Tests\\Oddball\\Pic1.bmp", "Tests/Oddball/Pic1.bmp"},
        {"TESTS\\oddball\\PIC1.BMP", "Tests/Oddball/Pic1.bmp"},
        {"tests/ODDBALL/pic1.bmp", "Tests/Oddball/Pic1.bmp"},
        // Two entries match without regard to case: nothing is guessed.
        {"Tests\\Oddball\\Twin.WAV", "Tests/Oddball/Twin.WAV"},
        {"Tests\\Oddball\\none.bmp", "Tests/Oddball/none.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvePath(dir.path() + "\\" + c.asWritten), dir.path() + "/" + c.expected)
            << c.asWritten;
}
