/*
 * Checks that a file is replaced whole or not at all. New bytes go to a scratch file beside the
 * target, named with ".partial" added, which a rename then puts in the target's place; a save that
 * fails or is not committed leaves the old file and removes its own scratch. The tests plant
 * obstacles under the scratch name, set modes and links on the target, or make a chosen rename
 * fail, and then look at what is left in the folder.
 */
#include "platform/cp1251.h"
#include "platform/file_system_calls.h"
#include "platform/partial_file.h"
#include "support/fault_injection.h"
#include "support/temp_dir.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vokarin;
using namespace vokarin::test;

namespace {

// Uses lstat, so a symbolic link at the path would be described itself and not the file it points
// to.
struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

void replace(const std::string& path, const std::string& bytes) {
    replaceFileWith(path, bytes.data(), bytes.size());
}

} // namespace

// Whatever was left under the scratch name, the save neither writes through
// it nor leaves it behind.
TEST(PartialFile, StaleScratchEntriesAreRemovedNotFollowed) {
    TempDir dir;
    const std::string target = dir.file("T.PRO");
    const std::string victim = dir.write("victim", "keep");
    struct Case {
        const char* what;
        // Puts the leftover under the scratch name. It returns void because the ASSERT macros need
        // that; a failed one leaves just the lambda, not the test.
        void (*plant)(const std::string& partial, const std::string& victim);
    } cases[] = {
        {"a link to another file",
         [](const std::string& p, const std::string& v) {
             ASSERT_EQ(::symlink(v.c_str(), p.c_str()), 0);
         }},
        {"a dangling link",
         [](const std::string& p, const std::string& v) {
             // The link's target does not exist: writing through it would create victim.new, which
             // is checked for below.
             ASSERT_EQ(::symlink((v + ".new").c_str(), p.c_str()), 0);
         }},
        {"a file left by a killed save",
         [](const std::string& p, const std::string&) { test::writeFile(p, "half"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant(target + ".partial", victim);
        replace(target, "new");
        EXPECT_EQ(test::readFile(target), "new");
        EXPECT_EQ(test::readFile(victim), "keep");
        EXPECT_FALSE(entryExists(victim + ".new"));
        EXPECT_FALSE(entryExists(target + ".partial"));
    }
}

TEST(PartialFile, AScratchFileAnotherSaveHoldsOrAFolderRefusesTheSave) {
    TempDir dir;
    const std::string target = dir.write("T.PRO", "old");
    {
        const std::string held = dir.write("T.PRO.partial", "theirs");
        const int fd = ::open(held.c_str(), O_RDONLY);
        // flock locks belong to the open file, not the process, so this one stands against the
        // save although both run in the same process.
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        try {
            replace(target, "new");
            // ADD_FAILURE lets the test go on to close the descriptor and remove the file; FAIL
            // would return here.
            ADD_FAILURE() << "replaced while another save writes";
        } catch (const FileException& e) {
            EXPECT_EQ(e.cause(), FileCause::SharingViolation);
        }
        ::close(fd);
        EXPECT_EQ(test::readFile(held), "theirs");
        ::unlink(held.c_str());
    }
    // A folder can be neither opened for writing nor unlinked, so the save has to give up and
    // leave the target as it is.
    ASSERT_EQ(::mkdir((target + ".partial").c_str(), 0755), 0);
    EXPECT_THROW(replace(target, "new"), FileException);
    EXPECT_EQ(test::readFile(target), "old");
}

TEST(PartialFile, TheNewFileKeepsModeAndGroup) {
    TempDir dir;
    const std::string target = dir.write("T.PRO", "old");
    // Root may give any group; another user only one of its own.
    const gid_t group = ::geteuid() == 0 ? 4242 : ::getegid();
    ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), group), 0);
    for (mode_t mode : {0660, 0640, 0604, 0600}) {
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        replace(target, "new " + std::to_string(mode));
        const struct stat st = statOf(target);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(test::readFile(target), "new " + std::to_string(mode));
    }
    // A new file gets the usual mode for new files.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    replace(dir.file("NEW.PRO"), "x");
    // With the common mask 022 this expects 0666 & ~022 = 0644.
    EXPECT_EQ(statOf(dir.file("NEW.PRO")).st_mode & 0777, 0666 & ~mask);
}

TEST(PartialFile, ReadOnlyAndHardLinkedFilesAreRefusedAsTheyAre) {
    TempDir dir;
    const std::string readOnly = dir.write("RO.PRO", "old");
    // A rename needs write access to the folder alone, so this mode would not stop the replacement
    // by itself; the save must look at it.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string linked = dir.write("LINKED.PRO", "old");
    // Renaming over one of two names would leave the other with the old content, so the save
    // refuses with EMLINK.
    ASSERT_EQ(::link(linked.c_str(), dir.file("OTHER.PRO").c_str()), 0);
    struct Case {
        std::string path;
        int error;
    } cases[] = {{readOnly, EACCES}, {linked, EMLINK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            replace(c.path, "new");
            ADD_FAILURE() << "replaced";
        } catch (const FileException& e) {
            EXPECT_EQ(e.cause(), FileCause::AccessDenied);
            EXPECT_EQ(e.osError(), c.error);
            EXPECT_EQ(e.fileName(), c.path);
        }
        EXPECT_EQ(test::readFile(c.path), "old");
        EXPECT_FALSE(entryExists(c.path + ".partial"));
    }
    EXPECT_EQ(statOf(linked).st_nlink, 2u);
    EXPECT_NE(fileErrorText(FileException(FileCause::AccessDenied, EMLINK, linked))
                  .find(utf8ToCp1251("жесткие ссылки")),
              std::string::npos);
}

TEST(PartialFile, AFailedWriteLeavesTheOldFileAndNoScratch) {
    TempDir dir;
    const std::string target = dir.write("T.PRO", "old");
    {
        // Leaving the block destroys the object uncommitted, which must remove the scratch.
        PartialFile partial(target);
        partial.file().write("half", 4);
    } // never committed
    EXPECT_EQ(test::readFile(target), "old");
    EXPECT_FALSE(entryExists(target + ".partial"));
    InjectedFault fail(FaultCall::Rename, 1, EIO);
    EXPECT_THROW(replace(target, "new"), FileException);
    EXPECT_EQ(test::readFile(target), "old");
    EXPECT_FALSE(entryExists(target + ".partial"));
}

// The first file of a pair is put back when the second cannot follow it.
TEST(PartialFile, APairIsReplacedTogetherOrNotAtAll) {
    TempDir dir;
    struct Case {
        bool firstExisted;
        bool secondFails;
    } cases[] = {{true, false}, {true, true}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstExisted << c.secondFails);
        // The folder is shared by the cases, so both files are put back to their starting state
        // each time.
        const std::string first = dir.file("T.PTL");
        const std::string second = dir.write("T.PRO", "old pro");
        ::unlink(first.c_str());
        if (c.firstExisted)
            test::writeFile(first, "old ptl");
        {
            PartialFile ptl(first);
            PartialFile pro(second);
            ptl.file().write("new ptl", 7);
            pro.file().write("new pro", 7);
            // The second file's rename is the second one.
            std::optional<InjectedFault> fail;
            // Held in an optional so that the fault exists only in the failing cases; it lasts
            // until the block ends, through the whole commit.
            if (c.secondFails)
                fail.emplace(FaultCall::Rename, 2, EIO);
            if (c.secondFails)
                EXPECT_THROW(commitPartialFiles(ptl, pro), FileException);
            else
                commitPartialFiles(ptl, pro);
        }
        if (c.secondFails) {
            EXPECT_EQ(test::readFile(second), "old pro");
            // A first file that did not exist before must be gone again, not left with the new
            // content.
            EXPECT_EQ(entryExists(first), c.firstExisted);
            if (c.firstExisted)
                EXPECT_EQ(test::readFile(first), "old ptl");
        } else {
            EXPECT_EQ(test::readFile(second), "new pro");
            EXPECT_EQ(test::readFile(first), "new ptl");
        }
        EXPECT_FALSE(entryExists(first + ".partial"));
        EXPECT_FALSE(entryExists(second + ".partial"));
    }
}
