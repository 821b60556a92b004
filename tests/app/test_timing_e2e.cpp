// A newcomer's picture at 1 ms, as an operator meets it under a private X
// server with real X input: `vokarin edit` saves it and warns, naming the
// picture and the start that would do; the start changed to that value in
// the trial's dialog saves without a warning, and the test run from the menu
// completes and is stored.
#include "support/x_session.h"

#include "platform/file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace vokarin::test {
namespace {

namespace fs = std::filesystem;

// English: the warning is read by OCR in that language.
constexpr const char* kSheetTitle = "Change of the test protocol parameters";
constexpr const char* kTrialDialogTitle = "Set \\(change\\) the trial parameters"; // a pattern
constexpr const char* kStartDialogTitle = "Start new test";
constexpr const char* kBoxTitle = "Vokarin"; // message boxes and the menu

const std::string kLateProtocol = "TaskName \"Late\"\r\n"
                                  "StimuliList\r\n"
                                  "  Image Target SQUARE.BMP\r\n"
                                  "EndStimuli\r\n"
                                  "Trial TR1 500\r\n"
                                  "  Target 1 100\r\n"
                                  "EndTrial\r\n"
                                  "PsyTest 640x480xTrueColor Center 0\r\n"
                                  "  TR1 500 1\r\n"
                                  "  TR1 500 1\r\n"
                                  "EndTest\r\n"
                                  "ResponseProcessing\r\n"
                                  "  \"R1\" 1 100 900 VK_SPACE Press None None 1\r\n"
                                  "EndProcessing\r\n";

class TimingEndToEnd : public ProgramOnX {
  protected:
    void SetUp() override {
        ProgramOnX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program folder of the build with one test of our own.
        for (const char* name : {"LANGUAGE.CFG", "VOKARIN.BMP", "LOADING.BMP", "vokarin_en.qm"})
            fs::copy(fs::path(kBinDir) / name, fs::path(home_.path()) / name);
        home_.write("LATE/LATE.PRO", kLateProtocol);
        fs::copy(fs::path(kBinDir) / "VISODD" / "SQUARE.BMP", home_.file("LATE/SQUARE.BMP"));
        home_.write("VOKARIN.CFG", "\"Late\" LATE.PRO LATE\r\n");
        createRunTable();
        storeLanguage(1); // English
    }

    std::unique_ptr<VokarinProcess> edit() { return start({"edit", home_.file("LATE/LATE.PRO")}); }

    // Waits for the window `title`, gives it the keyboard, then types `keys`.
    bool keysTo(VokarinProcess& vokarin, const std::string& title, const std::string& keys) {
        if (focusWindow(title).empty()) {
            ADD_FAILURE() << "no window \"" << title << "\" with the keyboard\n" << vokarin.log();
            return false;
        }
        xdotool("key --delay 100 " + keys);
        return true;
    }
};

TEST_F(TimingEndToEnd, APictureAt1MsIsNamedOnSaveAndRunsAtTheStartSuggested) {
    // OK saves; the warning box names the picture and the start that would do.
    auto first = edit();
    ASSERT_TRUE(keysTo(*first, kSheetTitle, "Return"));
    const std::string box = waitForWindow(kBoxTitle);
    ASSERT_FALSE(box.empty()) << "no warning\n" << first->log();
    const std::string warning = readWindow(box, "eng", logs_, "warning");
    std::smatch advice;
    ASSERT_TRUE(std::regex_search(warning, advice,
                                  std::regex("start\\s+\\S*Target\\S*\\s+at\\s+([0-9]+)\\s+ms")))
        << warning;
    const std::string suggested = advice[1];
    // This machine: no corrections stored, the display delay and the
    // desktop's frame (10 ms where it reports no refresh rate).
    EXPECT_EQ(suggested, "30") << warning;
    ASSERT_TRUE(keysTo(*first, kBoxTitle, "Return"));
    ASSERT_EQ(first->waitExit(kPatience), std::optional<int>(0)) << first->log();

    // The trials tab: the trial selected, "Change", its first start.
    auto second = edit();
    ASSERT_TRUE(keysTo(*second, kSheetTitle, "ctrl+Tab ctrl+Tab Down Tab Tab Tab space"));
    ASSERT_TRUE(keysTo(*second, kTrialDialogTitle, "Tab Tab ctrl+a"));
    xdotool("type --delay 30 " + suggested);
    xdotool("key Return");
    ASSERT_TRUE(keysTo(*second, kSheetTitle, "Return"));
    // No warning this time: the editor closes at once.
    ASSERT_EQ(second->waitExit(kPatience), std::optional<int>(0)) << second->log();
    EXPECT_NE(readFile(home_.file("LATE/LATE.PRO")).find("Target " + suggested + " 100"),
              std::string::npos);

    // The run from the menu completes: a completed run with a rule is stored.
    auto menu = start();
    ASSERT_TRUE(keysTo(*menu, kBoxTitle, "Return"));
    ASSERT_TRUE(keysTo(*menu, kStartDialogTitle, "Return"));
    ASSERT_TRUE(waitUntil(*menu, kPatience, [&] {
        return storedRuns(home_.file("VKRBASE.DBF")).size() == 1;
    })) << menu->log();
    const std::string back = waitForWindow(kBoxTitle);
    ASSERT_TRUE(waitUntil(*menu, kPatience, [&] { return focusedWindow() == back; }))
        << menu->log();
    xdotool("key Escape");
    EXPECT_EQ(menu->waitExit(kPatience), std::optional<int>(0)) << menu->log();
}

} // namespace
} // namespace vokarin::test
