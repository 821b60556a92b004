/*
 * Tests how the data of a new run is prepared. makeStartNewTask builds it from the previous run's
 * header, a home folder and a moment; acceptStartNewTask then writes the chosen test and sex into
 * its header; prepareSingleTrialFile clears the way for a single-trial file. The moments are
 * fixed, so the expected dates and times don't depend on when the tests run.
 */
#include "session/start_new_task.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::TempDir;

namespace {

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 leaves it to mktime whether summer time applies; a fixed 0 would shift the hour in a zone
    // where it does.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

} // namespace

TEST(StartNewTask, FirstStartHasEmptySubjectAndTheMomentOfCreation) {
    TempDir dir;
    StartNewTask task = makeStartNewTask({}, dir.path() + "/", localTime(2024, 3, 7, 9, 5, 2));
    EXPECT_EQ(task.header.date, "07/03/2024");
    EXPECT_EQ(task.header.time, "09:05:02");
    EXPECT_EQ(task.header.subjectName, "");
    EXPECT_FALSE(task.female);
    EXPECT_EQ(task.testIndex, 0);
    EXPECT_TRUE(task.singleTrial);
    EXPECT_EQ(task.singleTrialFile, "");
    EXPECT_TRUE(task.testNames.empty());
}

TEST(StartNewTask, ASecondRunRepeatsTheSubjectWithANewDateAndTheFirstTest) {
    TempDir dir;
    dir.write("VOKARIN.CFG", "\"One\" 1.PRO one\r\n\"Two\" 2.PRO two\r\n");
    RunHeaderFields previous{"Two", "01/01/2020", "10:00:00", "Ivanov", "02/02/1990", "F", "notes"};
    StartNewTask task =
        makeStartNewTask(previous, dir.path() + "/", localTime(2024, 12, 31, 23, 59, 58));
    EXPECT_EQ(task.testNames, (std::vector<std::string>{"One", "Two"}));
    // The previous run's test was "Two", index 1, but the choice starts again at 0.
    EXPECT_EQ(task.testIndex, 0);
    EXPECT_TRUE(task.female);
    EXPECT_EQ(task.header.subjectName, "Ivanov");
    EXPECT_EQ(task.header.birthDate, "02/02/1990");
    EXPECT_EQ(task.header.notes, "notes");
    EXPECT_EQ(task.header.date, "31/12/2024");
    EXPECT_EQ(task.header.time, "23:59:58");
}

TEST(StartNewTask, AcceptTakesTheChosenTestAndSex) {
    struct Case {
        int32_t selected;
        bool female;
        int32_t index;
        std::string testName, sex;
    } cases[] = {
        {1, true, 1, std::string(63, 'L'), "F"},
        {0, false, 0, "Short", "M"},
        {-1, false, -1, "previous", "M"},
        {2, true, -1, "previous", "F"},
    };
    // Two names are offered, so -1 and 2 lie just outside the list: both give index -1 and keep
    // the header's test name, while the sex is written all the same. The name of 70 letters
    // reaches the header cut to 63.
    for (const Case& c : cases) {
        StartNewTask task;
        task.header.testName = "previous";
        task.testNames = {"Short", std::string(70, 'L')};
        task.female = c.female;
        acceptStartNewTask(task, c.selected);
        EXPECT_EQ(task.testIndex, c.index) << c.selected;
        EXPECT_EQ(task.header.testName, c.testName) << c.selected;
        EXPECT_EQ(task.header.sex, c.sex) << c.selected;
    }
}

TEST(StartNewTask, SingleTrialFileIsCheckedAndRemoved) {
    TempDir dir;
    std::string old = dir.write("trials.txt", "rows of a previous run\n");
    EXPECT_TRUE(prepareSingleTrialFile(old));
    EXPECT_FALSE(std::ifstream(old).good());
    // True means that the file can be created, not that it exists: the check leaves nothing
    // behind.
    EXPECT_TRUE(prepareSingleTrialFile(dir.file("new.txt")));
    EXPECT_FALSE(std::ifstream(dir.file("new.txt")).good());
    EXPECT_FALSE(prepareSingleTrialFile(dir.file("no/such/folder/trials.txt")));
}
