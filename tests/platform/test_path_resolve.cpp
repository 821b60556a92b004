#include "platform/cp1251.h"
#include "platform/path_resolve.h"
#include "support/cp1251_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vokarin;
using vokarin::test::cp;
using vokarin::test::entryExists;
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

namespace {} // namespace

TEST(DiskName, NamesFromFilesAreUtf8OnDisk) {
    struct Case {
        std::string fromFile;
        std::string onDisk;
    } cases[] = {
        {cp("Тест 1"), "Тест 1"},
        {cp("Тесты\\звезда цель.png"), "Тесты/звезда цель.png"},
        {"plain/Pic1.bmp", "plain/Pic1.bmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diskName(c.fromFile), c.onDisk);
        EXPECT_EQ(nameFromDisk(c.onDisk), toSlashes(c.fromFile));
    }
    // A name written on Windows keeps its bytes, beside UTF-8 ones.
    EXPECT_EQ(nameFromDisk(cp("Старый")), cp("Старый"));
    EXPECT_EQ(nameFromDisk(cp("Старый") + "/звезда.png"), cp("Старый/звезда.png"));
}

TEST(DiskName, NamesFromFilesFindTheirFilesInEveryEncodingAndCase) {
    TempDir dir;
    const std::string home = dir.path() + "/";
    dir.write("Тест_1/звезда_цель.png", "utf8");
    dir.write(cp("Старый") + "/" + cp("рис.bmp"), "cp1251"); // left by an older version
    dir.write("Mixed/Pic.BMP", "x");
    struct Case {
        std::string fromFile;
        std::string expected;
    } cases[] = {
        {cp("Тест_1\\звезда_цель.png"), "Тест_1/звезда_цель.png"},
        {cp("ТЕСТ_1\\ЗВЕЗДА_ЦЕЛЬ.PNG"), "Тест_1/звезда_цель.png"},
        {cp("Старый\\рис.bmp"), cp("Старый") + "/" + cp("рис.bmp")},
        {cp("СТАРЫЙ/РИС.BMP"), cp("Старый") + "/" + cp("рис.bmp")},
        {"mixed\\pic.bmp", "Mixed/Pic.BMP"},
        // Missing: the UTF-8 spelling, so that a new file gets a UTF-8 name.
        {cp("Новый\\файл.wav"), "Новый/файл.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveName(home, c.fromFile), home + c.expected) << diskName(c.fromFile);
    // A path on disk (from the user) finds the Windows-1251 file too.
    EXPECT_EQ(resolvePath(home + "Старый/рис.bmp"), home + cp("Старый") + "/" + cp("рис.bmp"));
}

TEST(DiskName, ALegacyNameIsRenamedToUtf8OnlyWhereNothingIsInTheWay) {
    TempDir dir;
    const std::string home = dir.path() + "/";
    dir.write(cp("Тест") + "/" + cp("рис.bmp"), "old");
    EXPECT_EQ(renameToDiskName(home, cp("Тест\\рис.bmp")), home + "Тест/рис.bmp");
    EXPECT_EQ(test::readFile(home + "Тест/рис.bmp"), "old");
    EXPECT_FALSE(entryExists(home + cp("Тест")));

    // Both spellings present: the UTF-8 one is used and nothing is replaced.
    dir.write("Тест/" + cp("звук.wav"), "legacy");
    dir.write("Тест/звук.wav", "new");
    EXPECT_EQ(renameToDiskName(home, cp("Тест/звук.wav")), home + "Тест/звук.wav");
    EXPECT_EQ(test::readFile(home + "Тест/звук.wav"), "new");
    EXPECT_EQ(test::readFile(home + "Тест/" + cp("звук.wav")), "legacy");

    // A name that leaves the folder renames nothing outside it.
    dir.write(cp("чужой.bmp"), "outside");
    renameToDiskName(home + "Тест/", cp("..\\чужой.bmp"));
    EXPECT_TRUE(entryExists(home + cp("чужой.bmp")));
}
