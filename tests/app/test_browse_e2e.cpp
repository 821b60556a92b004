// `vokarin browse` under a private X server, driven with real X input
// (xdotool) as an operator would: deleting two selected runs, editing a
// subject card, setting a search condition, the report of a run; each
// checked in the files afterwards (the run table through vokarin-tool and a
// reader of its own, VKRBASE.CFG byte by byte, REPORT.DOC read back by the
// office). And the exit codes of a database that does not
// open and of wrong usage.
#include "support/x_session.h"

#include "database/base_settings.h"
#include "database/run_base.h"
#include "platform/cp1251.h"
#include "platform/file.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vokarin::test {
namespace {

constexpr const char* kBrowserTitle = "Список записей";
constexpr const char* kCardTitle = "Редактировать карточку пациента";
constexpr const char* kSearchTitle = "Условие поиска записей";

// The focus chain of the browser from its records list backwards:
// "Отменить", "Отчет" (enabled only with a current record), "Найти..",
// "Удалить", "Изменить".
constexpr int kBackToReport = 2;
constexpr int kBackToFindWithoutCurrent = 2;
constexpr int kBackToDelete = 4;
constexpr int kBackToEdit = 5;

RunRecord run(const char* subject) {
    RunRecord r{};
    std::strcpy(r.header.testName, "Attention");
    std::strcpy(r.header.date, "15/12/2024");
    std::strcpy(r.header.time, "10:30:00");
    std::strcpy(r.header.subjectName, subject);
    std::strcpy(r.header.birthDate, "01/02/1980");
    std::strcpy(r.header.sex, "M");
    std::strcpy(r.conditions[0].name, "Go");
    std::strcpy(r.conditions[0].targets, "40");
    std::strcpy(r.conditions[0].rt1, "412");
    std::strcpy(r.conditions[0].rt1Deviation, "37");
    return r;
}

class BrowseEndToEnd : public ProgramOnX {
  protected:
    void SetUp() override {
        ProgramOnX::SetUp();
        // Language 0 (the built-in texts) stored: nothing is asked.
        storeLanguage(0);
    }

    std::string table() const { return home_.file("VKRBASE.DBF"); }

    void createTable(const std::vector<const char*>& subjects) {
        CRunBase base("");
        ASSERT_TRUE(base.CreateRunTable(table()));
        for (const char* subject : subjects)
            base.AppendRun(run(subject));
        base.Close();
    }

    // `vokarin browse` started, its browser shown with the keyboard on the
    // records list.
    std::unique_ptr<VokarinProcess> startBrowser() {
        auto vokarin = start({"browse"});
        const std::string browser = waitForWindow(kBrowserTitle);
        EXPECT_FALSE(browser.empty()) << "no browser\n" << vokarin->log();
        EXPECT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == browser; }))
            << vokarin->log();
        return vokarin;
    }

    // Moves the keyboard `steps` back along the focus chain and presses the
    // button there.
    void pressButtonBack(int steps) {
        for (int i = 0; i < steps; ++i)
            xdotool("key shift+Tab");
        xdotool("key space");
    }

    // Waits for the modal dialog `title` to have the keyboard.
    void waitForDialog(VokarinProcess& vokarin, const char* title) {
        const std::string dialog = waitForWindow(title);
        ASSERT_FALSE(dialog.empty()) << "no dialog " << title << "\n" << vokarin.log();
        ASSERT_TRUE(waitUntil(vokarin, kPatience, [&] { return focusedWindow() == dialog; }));
    }

    // Answers the message box that the program shows next with `keys`.
    void answerMessage(VokarinProcess& vokarin, const std::string& keys) {
        const std::string box = waitForWindow("Vokarin");
        ASSERT_FALSE(box.empty()) << "no message box\n" << vokarin.log();
        ASSERT_TRUE(waitUntil(vokarin, kPatience, [&] { return focusedWindow() == box; }));
        xdotool("key " + keys);
        ASSERT_TRUE(waitUntil(vokarin, kPatience, [] { return visibleWindows("Vokarin").empty(); }))
            << vokarin.log();
    }

    // Escape closes the browser; vokarin exits with 0.
    void closeBrowser(VokarinProcess& vokarin) {
        xdotool("key Escape");
        EXPECT_EQ(vokarin.waitExit(kPatience), std::optional<int>(0)) << vokarin.log();
    }

    // The subjects of the live runs, newest first, as db-list prints them.
    std::vector<std::string> listedSubjects() const {
        std::vector<std::string> subjects;
        for (const std::string& line : storedRuns(table())) {
            // RECORD,INVNAME,INVDATE,INVTIME,PATNAME,...
            size_t at = 0;
            for (int field = 0; field < 4; ++field)
                at = line.find(',', at) + 1;
            subjects.push_back(line.substr(at, line.find(',', at) - at));
        }
        return subjects;
    }
};

// "Удалить" asks first: Enter answers No and nothing goes; "Да" deletes.
TEST_F(BrowseEndToEnd, DeletingTwoSelectedRunsMarksBothInTheTable) {
    createTable({"Alpha", "Beta", "Gamma"});
    for (const char* answer : {"Return", "alt+Cyrillic_de"}) {
        std::unique_ptr<VokarinProcess> vokarin = startBrowser();
        // Gamma (the newest, first row) and Beta below it.
        xdotool("key Home shift+Down");
        pressButtonBack(kBackToDelete);
        answerMessage(*vokarin, answer);
        closeBrowser(*vokarin);
        if (std::string(answer) == "Return") {
            EXPECT_EQ(listedSubjects().size(), 3u) << "No deletes nothing";
        }
    }

    EXPECT_EQ(listedSubjects(), std::vector<std::string>{"Alpha"});
    CRunBase base("");
    ASSERT_TRUE(base.OpenRunTable(table(), DbfAccess::ReadShared));
    EXPECT_EQ(base.RecordCount(), 3);
    std::string marks;
    for (int32_t n = 1; n <= 3; ++n) {
        base.ReadRecord(n);
        marks += base.DeletionMark();
    }
    EXPECT_EQ(marks, " **");
}

TEST_F(BrowseEndToEnd, TheSubjectCardRewritesTheRunAndKeepsItsScores) {
    createTable({"Alpha", "Beta"});
    const std::vector<std::string> before = storedRuns(table());
    std::unique_ptr<VokarinProcess> vokarin = startBrowser();
    xdotool("key End"); // Alpha, the oldest
    pressButtonBack(kBackToEdit);
    waitForDialog(*vokarin, kCardTitle);
    // The card's boxes: test, date, time, subject.
    xdotool("key Tab Tab Tab ctrl+a");
    xdotool("type --delay 20 Omega");
    xdotool("key Return");
    EXPECT_TRUE(waitUntil(*vokarin, kPatience, [] { return visibleWindows(kCardTitle).empty(); }))
        << vokarin->log();
    closeBrowser(*vokarin);

    const std::vector<std::string> after = storedRuns(table());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]) << "Beta is untouched";
    std::string expected = before[1];
    expected.replace(expected.find(",Alpha,"), 7, ",Omega,");
    EXPECT_EQ(after[1], expected) << "only the subject changed, the scores kept";
}

TEST_F(BrowseEndToEnd, AnAcceptedSearchConditionIsStoredInTheSettingsFile) {
    createTable({"Alpha", "Beta"});
    std::unique_ptr<VokarinProcess> vokarin = startBrowser();
    pressButtonBack(kBackToFindWithoutCurrent);
    waitForDialog(*vokarin, kSearchTitle);
    // The boxes: test, dates from and to, times from and to, subject.
    xdotool("key Tab Tab Tab Tab Tab");
    xdotool("type --delay 20 bet");
    xdotool("key Return");
    EXPECT_TRUE(waitUntil(*vokarin, kPatience, [] { return visibleWindows(kSearchTitle).empty(); }))
        << vokarin->log();
    closeBrowser(*vokarin);

    const std::string settings = readFile(home_.file("VKRBASE.CFG"));
    ASSERT_EQ(settings.size(), kBaseSettingsSize);
    EXPECT_EQ(std::string(settings.c_str()), table());
    SearchCondition expected{};
    std::strcpy(expected.subjectName, "bet");
    EXPECT_EQ(settings.substr(kBasePathSize),
              std::string(reinterpret_cast<const char*>(&expected), sizeof expected));
    EXPECT_EQ(listedSubjects().size(), 2u) << "searching deletes nothing";
}

TEST_F(BrowseEndToEnd, TheReportOfTheSelectedRunGoesToReportDoc) {
    createTable({"Alpha", "Beta"});
    writeFile(home_.file("TITLE.DOC"), readFile(kBinDir + "/TITLE.DOC"));
    std::unique_ptr<VokarinProcess> vokarin = startBrowser();
    xdotool("key End"); // Alpha
    pressButtonBack(kBackToReport);
    // The message naming the document, once the office has stored it.
    const std::string box = waitForWindow("Vokarin");
    ASSERT_FALSE(box.empty()) << "no message after the report\n" << vokarin->log();
    ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == box; }));
    xdotool("key Return");
    ASSERT_TRUE(waitUntil(*vokarin, kPatience, [] { return visibleWindows("Vokarin").empty(); }))
        << vokarin->log();
    closeBrowser(*vokarin);

    // The office reads the document back: the report of Alpha, not Beta's.
    const std::string out = logs_.file("converted");
    ASSERT_EQ(runCommand("soffice --headless --norestore -env:UserInstallation=file://" +
                         logs_.file("profile") + " --convert-to txt:'Text (encoded):UTF8'" +
                         " --outdir " + shellQuote(out) + " " +
                         shellQuote(home_.file("REPORT.DOC")) + " >/dev/null 2>&1"),
              0);
    const std::string text = readFile(out + "/REPORT.txt");
    EXPECT_NE(text.find("Alpha"), std::string::npos) << text;
    EXPECT_EQ(text.find("Beta"), std::string::npos) << text;
    EXPECT_NE(text.find("412"), std::string::npos) << "the score table\n" << text;
}

TEST_F(BrowseEndToEnd, ADatabaseThatDoesNotOpenIsReportedAndExitsWith1) {
    // No VKRBASE.DBF: the file-not-found message, then 65361.
    auto vokarin = start({"browse"});
    for (int message = 0; message < 2; ++message) {
        const std::string box = waitForWindow("Vokarin");
        ASSERT_FALSE(box.empty()) << "message " << message << "\n" << vokarin->log();
        ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() == box; }));
        xdotool("key Return");
        ASSERT_TRUE(waitUntil(*vokarin, kPatience, [&] { return focusedWindow() != box; }) ||
                    !vokarin->running());
    }
    EXPECT_EQ(vokarin->waitExit(kPatience), std::optional<int>(1)) << vokarin->log();
    EXPECT_TRUE(visibleWindows(kBrowserTitle).empty());
}

TEST_F(BrowseEndToEnd, AnExtraArgumentIsAUsageError) {
    auto vokarin = start({"browse", "extra"});
    EXPECT_EQ(vokarin->waitExit(kPatience), std::optional<int>(64)) << vokarin->log();
}

} // namespace
} // namespace vokarin::test
