// `vokarin edit` under a private X server, driven with real X input
// (xdotool): a stimulus renamed in place and saved with OK, the files
// compared byte for byte with what the writer makes; a save that runs into
// the file size limit (a full disk) leaves both files as they were; trials
// added and shuffled and a rule added on a demo test, read back; a file that
// does not read told in a message box, then repaired in the raw text editor
// at its error line.
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"
#include "support/small_protocol.h"
#include "support/x_session.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

const char* const kSheetTitle = "Изменение параметров протокола предъявления";

// `vokarin edit` with `args` (then `--home HOME`) after `prefix`, its output
// in HOME.
std::unique_ptr<ChildProcess> startEdit(const TempDir& home, const TempDir& config,
                                        std::vector<std::string> args,
                                        const std::vector<std::string>& prefix = {}) {
    std::vector<std::string> argv = prefix;
    argv.push_back(kVokarin);
    argv.push_back("edit");
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--home");
    argv.push_back(home.path());
    return std::make_unique<ChildProcess>(
        argv,
        std::map<std::string, std::string>{{"VOKARIN_CONFIG_DIR", config.path()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"VOKARIN_HOME", ""}},
        home.file("out.txt"), home.file("err.txt"));
}

// Waits for the mapped window of `title` and gives it the keyboard.
bool focused(const std::string& title) {
    return !focusWindow(title).empty();
}

struct EditSession {
    Xvfb x;
    TempDir home;
    TempDir config;
    std::string protocolPath = home.write("TEST/TEST.PRO", kSmallProtocol);

    // `vokarin edit WHAT --home HOME` (WHAT: the test's protocol unless
    // given), after `prefix`.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& prefix = {},
                                        const std::string& what = {}) {
        return startEdit(home, config, {what.empty() ? protocolPath : what}, prefix);
    }
    // F2 on the first stimulus, the new name, Enter to end the edit.
    bool renameFirstStimulus(const std::string& name) {
        return focused(kSheetTitle) && pressKeys("--delay 100 ctrl+Tab Down F2") &&
               pressKeys("ctrl+a") && typeText(name) && pressKeys("Return");
    }
};

// The editor is part of vokarin only when it is built with Qt.
class EditCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kVokarin))
            GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    }
};

TEST_F(EditCommand, RenameInPlaceAndOkWritesWhatTheWriterWrites) {
    EditSession s;
    ASSERT_TRUE(s.x.running());
    auto vokarin = s.start();
    ASSERT_TRUE(s.renameFirstStimulus("New name")) << readFile(s.home.file("err.txt"));
    ASSERT_TRUE(pressKeys("Return"));
    const std::optional<int> status = vokarin->waitFor(kPatience);
    ASSERT_EQ(status, std::optional<int>(0)) << readFile(s.home.file("err.txt"));
    EXPECT_EQ(readFile(s.home.file("out.txt")), "saved " + s.protocolPath + "\n");

    Protocol expected;
    ASSERT_TRUE(readProtocol(expected, "TEST", s.home.write("X/X.PRO", kSmallProtocol), "X"));
    expected.stimuli[0].name = "New_name";
    ASSERT_TRUE(writeProtocol(expected, s.home.file("X/X.PRO")));
    EXPECT_EQ(readFile(s.protocolPath), readFile(s.home.file("X/X.PRO")));
    EXPECT_EQ(readFile(s.home.file("TEST/TEST.PTL")), readFile(s.home.file("X/X.PTL")));
}

// A new test: its name, Tab, its folder (the file name follows), OK.
TEST_F(EditCommand, NewTestMakesItsFolderAndFile) {
    EditSession s;
    ASSERT_TRUE(s.x.running());
    auto vokarin = s.start({}, "--new");
    ASSERT_TRUE(focused(kSheetTitle));
    ASSERT_TRUE(typeText("New test"));
    ASSERT_TRUE(pressKeys("Tab"));
    ASSERT_TRUE(typeText("NEWDIR"));
    ASSERT_TRUE(pressKeys("Return"));
    const std::optional<int> status = vokarin->waitFor(kPatience);
    ASSERT_EQ(status, std::optional<int>(0)) << readFile(s.home.file("err.txt"));
    const std::string path = s.home.file("NEWDIR/NEWDIR.PRO");
    EXPECT_EQ(readFile(s.home.file("out.txt")), "saved " + path + "\n");
    Protocol made;
    ASSERT_TRUE(readProtocol(made, "x", path, "NEWDIR"));
    EXPECT_EQ(made.name, "New test");
}

TEST_F(EditCommand, ASaveToAFullDiskLeavesBothFiles) {
    EditSession s;
    ASSERT_TRUE(s.x.running());
    Protocol first;
    ASSERT_TRUE(readProtocol(first, "TEST", s.protocolPath, "TEST"));
    ASSERT_TRUE(writeProtocol(first, s.protocolPath)); // a .PTL beside it
    const std::string pro = readFile(s.protocolPath);
    const std::string ptl = readFile(s.home.file("TEST/TEST.PTL"));
    // Room for 40 bytes a file: the new protocol does not fit.
    auto vokarin = s.start({"/usr/bin/prlimit", "--fsize=40", "--"});
    ASSERT_TRUE(s.renameFirstStimulus("Longer"));
    ASSERT_TRUE(pressKeys("Return")); // OK: the save fails, a message says why
    ASSERT_TRUE(focused("Vokarin"));
    ASSERT_TRUE(pressKeys("Return"));
    // The sheet stays open; Cancel, and No to saving the changes.
    ASSERT_TRUE(focused(kSheetTitle));
    ASSERT_TRUE(pressKeys("Escape"));
    ASSERT_TRUE(focused("Vokarin"));
    ASSERT_TRUE(pressKeys("Escape")); // No, the box's escape button in any language
    const std::optional<int> status = vokarin->waitFor(kPatience);
    EXPECT_EQ(status, std::optional<int>(1)) << readFile(s.home.file("err.txt"));
    EXPECT_EQ(readFile(s.protocolPath), pro);
    EXPECT_EQ(readFile(s.home.file("TEST/TEST.PTL")), ptl);
    EXPECT_FALSE(std::filesystem::exists(s.protocolPath + ".partial"));
    EXPECT_EQ(readFile(s.home.file("out.txt")), "");
}

// Someone else saves the protocol while it is edited: OK asks before
// replacing it, No keeps their file and the sheet open; Cancel and No to
// saving the changes leave it so. Once in each language.
TEST_F(EditCommand, AnotherSaveMeanwhileIsKeptAfterNo) {
    struct Language {
        const char* index; // the stored language, 4 bytes little-endian
        const char* sheetTitle;
    } languages[] = {{"\0", kSheetTitle}, {"\1", "Change of the test protocol parameters"}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.sheetTitle);
        EditSession s;
        ASSERT_TRUE(s.x.running());
        for (const char* file : {"LANGUAGE.CFG", "vokarin_en.qm"})
            std::filesystem::copy(std::string(VOKARIN_BIN_DIR) + "/" + file, s.home.file(file));
        s.config.write("Path/VokarinLanguage",
                       std::string(language.index, 1) + std::string(3, '\0'));
        auto vokarin = s.start();
        ASSERT_TRUE(focused(language.sheetTitle)) << readFile(s.home.file("err.txt"));
        ASSERT_TRUE(pressKeys("--delay 100 ctrl+Tab Down F2") && pressKeys("ctrl+a") &&
                    typeText("Mine") && pressKeys("Return"));
        const std::string theirs = std::string(kSmallProtocol) + "; theirs\r\n";
        writeFile(s.protocolPath + ".new", theirs);
        std::filesystem::rename(s.protocolPath + ".new", s.protocolPath);
        ASSERT_TRUE(pressKeys("Return")); // OK: replace theirs?
        ASSERT_TRUE(focused("Vokarin"));
        ASSERT_TRUE(pressKeys("Escape")); // No
        ASSERT_TRUE(focused(language.sheetTitle));
        ASSERT_TRUE(pressKeys("Escape")); // Cancel: save the changes?
        ASSERT_TRUE(focused("Vokarin"));
        ASSERT_TRUE(pressKeys("Escape")); // No
        EXPECT_EQ(vokarin->waitFor(kPatience), std::optional<int>(1))
            << readFile(s.home.file("err.txt"));
        EXPECT_EQ(readFile(s.protocolPath), theirs);
        EXPECT_EQ(readFile(s.home.file("out.txt")), "");
    }
}

// Fills the dialog that opens with the keys given, each group after the
// dialog of `title` has the keyboard.
bool inDialog(const std::string& title, const std::string& keys) {
    return focused(title) && pressKeys("--delay 80 " + keys);
}

TEST_F(EditCommand, TrialsAddedAndShuffledAndARuleAddedAreSaved) {
    Xvfb x;
    ASSERT_TRUE(x.running());
    TempDir home, config;
    std::filesystem::copy(std::string(VOKARIN_BIN_DIR) + "/GONOGO", home.file("GONOGO"));
    const std::string path = home.file("GONOGO/GONOGO.PRO");
    Protocol before;
    ASSERT_TRUE(readProtocol(before, "GONOGO", path, "GONOGO"));
    auto vokarin = startEdit(home, config, {path});
    // The sequence tab: "Добавить", tick the first trial, 1000..1500 ms,
    // label 3, two of it.
    ASSERT_TRUE(inDialog(kSheetTitle, "ctrl+Tab ctrl+Tab ctrl+Tab Tab space"));
    ASSERT_TRUE(inDialog("Добавить пробы", "space Tab Tab Tab ctrl+a"));
    ASSERT_TRUE(typeText("1000") && pressKeys("Tab ctrl+a") && typeText("1500") &&
                pressKeys("Tab ctrl+a") && typeText("3") && pressKeys("Tab ctrl+a") &&
                typeText("2") && pressKeys("Return"));
    // The two new rows are selected: "Перемешать" two buttons on.
    ASSERT_TRUE(inDialog(kSheetTitle, "Tab Tab space"));
    // The response tab: "Добавить", a rule "Late" for label 3.
    ASSERT_TRUE(inDialog(kSheetTitle, "ctrl+Tab Tab space"));
    ASSERT_TRUE(focused("Параметры ответной реакции") && typeText("Late") && pressKeys("Tab") &&
                typeText("3") && pressKeys("Return"));
    ASSERT_TRUE(inDialog(kSheetTitle, "Return"));
    ASSERT_EQ(vokarin->waitFor(kPatience), std::optional<int>(0)) << readFile(home.file("err.txt"));

    Protocol after;
    ASSERT_TRUE(readProtocol(after, "GONOGO", path, "GONOGO"));
    ASSERT_EQ(after.commands.size(), before.commands.size() + 2);
    for (size_t i = 0; i < before.commands.size(); ++i)
        EXPECT_EQ(after.commands[i].interval, before.commands[i].interval);
    for (size_t i = before.commands.size(); i < after.commands.size(); ++i) {
        EXPECT_EQ(after.commands[i].reference, 0);
        EXPECT_EQ(after.commands[i].label, 3);
        EXPECT_GE(after.commands[i].interval, 1000);
        EXPECT_LE(after.commands[i].interval, 1500);
    }
    ASSERT_EQ(after.rules.size(), before.rules.size() + 1);
    EXPECT_EQ(after.rules.back().name, "Late");
    EXPECT_EQ(after.rules.back().labelCount, 1);
    EXPECT_EQ(after.rules.back().labels[0], 3);
    EXPECT_EQ(after.rules.back().minLatency, 100);
}

TEST_F(EditCommand, AFileThatDoesNotReadIsRepairedAtItsErrorLine) {
    Xvfb x;
    ASSERT_TRUE(x.running());
    TempDir home, config;
    std::string broken = kSmallProtocol;
    broken.replace(broken.find("  T1 100 1"), 10, "  T9 100 1"); // line 9: no such trial
    const std::string path = home.write("TEST/TEST.PRO", broken);
    auto vokarin = startEdit(home, config, {path});
    // First the reader's message in a box (repeated on stderr), the raw
    // editor not yet open.
    ASSERT_TRUE(focused("Vokarin")) << readFile(home.file("err.txt"));
    EXPECT_NE(readFile(home.file("err.txt"))
                  .find(cp1251ToUtf8(formatStringId(ProtocolTrialUndefined, "9"))),
              std::string::npos)
        << readFile(home.file("err.txt"));
    EXPECT_TRUE(visibleWindows("TEST").empty());
    ASSERT_TRUE(pressKeys("Return"));
    // Then the caret is at the start of the error line: select it and
    // retype it.
    ASSERT_TRUE(focused("TEST") && pressKeys("shift+End") && typeText("  T1 100 1") &&
                pressKeys("ctrl+s"));
    ASSERT_EQ(vokarin->waitFor(kPatience), std::optional<int>(0)) << readFile(home.file("err.txt"));
    EXPECT_EQ(readFile(path), kSmallProtocol);
    EXPECT_EQ(readFile(home.file("out.txt")), "saved " + path + "\n");
}

// The raw text editor saves an untouched file byte for byte: no-break
// spaces and a line with its own LF end stay as they were.
TEST_F(EditCommand, TheRawEditorSavesAnUntouchedFileAsItWas) {
    Xvfb x;
    ASSERT_TRUE(x.running());
    TempDir home, config;
    const std::string bytes = "; no-break\xA0space\n" + std::string(kSmallProtocol);
    const std::string path = home.write("TEST/TEST.PRO", bytes);
    auto vokarin = startEdit(home, config, {"--text", path});
    ASSERT_TRUE(focused("TEST") && pressKeys("ctrl+s")) << readFile(home.file("err.txt"));
    ASSERT_EQ(vokarin->waitFor(kPatience), std::optional<int>(0)) << readFile(home.file("err.txt"));
    EXPECT_EQ(readFile(path), bytes);
}

} // namespace
} // namespace vokarin::test
