// The authoring commands under a private X server, driven by the keyboard
// (xdotool) as an operator would: `vokarin edit-sound` filled in, played,
// shown and accepted; `vokarin edit-texts` importing a .TXT file and saving,
// checked with `vokarin-tool dump`; a file that does not read told in a
// message box.
#include "support/small_protocol.h"
#include "support/x_session.h"

#include "platform/file.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vokarin::test {
namespace {

void keys(const std::string& keys) {
    pressKeys("--delay 30 " + keys);
}

class AuthoringEndToEnd : public ProgramOnX {
  protected:
    std::optional<int> run(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& environment,
                           const std::function<void()>& operate) {
        std::vector<std::string> argv{kVokarin};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back("--home");
        argv.push_back(home_.path());
        std::map<std::string, std::string> env = environment;
        env["QT_QPA_PLATFORM"] = "xcb";
        env["VOKARIN_CONFIG_DIR"] = config_.path();
        env["VOKARIN_HOME"] = "";
        ChildProcess vokarin(argv, env, home_.file("stdout.txt"), home_.file("stderr.txt"));
        if (!vokarin.started())
            return std::nullopt;
        operate();
        return vokarin.waitFor(kPatience);
    }
    std::string output() const { return readFile(home_.file("stdout.txt")); }
    std::string errors() const { return readFile(home_.file("stderr.txt")); }

    TempDir work_;
};

TEST_F(AuthoringEndToEnd, EditSoundByKeyboardPlaysShowsAndAccepts) {
    const std::string wpr = work_.file("beep.WPR");
    const std::string played = work_.file("played.raw");
    const std::optional<int> code = run(
        {"edit-sound", wpr},
        {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", played}, {"SDL_DISKAUDIODELAY", "1"}},
        [&] {
            ASSERT_NE(focusWindow("Параметры звука"), "");
            // Name (Sound1) and file name (beep.WAV) as offered; then the
            // first segment: 50 ms, a sine of 1000 Hz on the left.
            keys("Tab Tab ctrl+a");
            typeText("50");
            keys("Tab Tab Tab Down Tab ctrl+a");
            typeText("1000");
            // On through the other rows (67 fields) and "Показать" to
            // "Проиграть".
            keys("--repeat 69 Tab");
            keys("space"); // plays to the end
            keys("shift+Tab space");
            ASSERT_NE(focusWindow("Звуковой сигнал"), "");
            keys("Return"); // closes the preview
            ASSERT_NE(focusWindow("Параметры звука"), "");
            keys("Return"); // accepts
        });
    ASSERT_EQ(code, std::optional<int>(0)) << errors();
    const std::string wav = work_.file("beep.WAV");
    EXPECT_EQ(output(), wav + "\n" + wpr + "\n");
    // The tool makes the same sound of the record written (a sine has no noise).
    const std::string again = work_.file("again.wav");
    ASSERT_EQ(runCommand(shellQuote(VOKARIN_TOOL_PATH) + " tone " + shellQuote(wpr) + " " +
                         shellQuote(again)),
              0);
    EXPECT_EQ(readFile(wav), readFile(again));
    EXPECT_EQ(readFile(wav).size(), 44u + 12u + 2205u * 4u);
    // Played: the frames went to the device; the temporary file is gone.
    EXPECT_NE(readFile(played).find_first_not_of('\0'), std::string::npos);
    EXPECT_FALSE(File::exists(home_.file("TMPSOUND.WAV")));
}

TEST_F(AuthoringEndToEnd, EditSoundCancelledWritesNothing) {
    const std::string wpr = work_.file("beep.WPR");
    const std::optional<int> code = run({"edit-sound", wpr}, {}, [&] {
        ASSERT_NE(focusWindow("Параметры звука"), "");
        keys("Escape");
    });
    EXPECT_EQ(code, std::optional<int>(1));
    EXPECT_FALSE(File::exists(wpr));
    EXPECT_FALSE(File::exists(work_.file("beep.WAV")));
}

TEST_F(AuthoringEndToEnd, EditTextsImportsATextFileAndSaves) {
    const std::string pro = work_.write("TEXTS/TEXTS.PRO", kSmallProtocol);
    const std::string txt =
        work_.write("words.txt", "\"one\" \"two\"\r\n\"three\"\r\n\"four\",,,\"five\"\r\n");
    const std::optional<int> code = run({"edit-texts", pro, "--new"}, {}, [&] {
        const std::string sheet = focusWindow("Изменение параметров текстовых стимулов");
        ASSERT_NE(sheet, "");
        // Tab from the grid: the check box, then "Добавить из...".
        keys("Tab Tab space");
        const std::string fileDialog = waitForKeyboardAwayFrom({sheet});
        ASSERT_NE(fileDialog, "");
        typeText(txt);
        keys("Return");
        ASSERT_TRUE(waitFor([&] { return programWindows().count(fileDialog) == 0; }));
        ASSERT_TRUE(giveKeyboard(sheet));
        keys("Return"); // "Принять"
    });
    ASSERT_EQ(code, std::optional<int>(0)) << errors();
    EXPECT_EQ(output(), "saved " + pro + "\n");
    std::string dump;
    ASSERT_EQ(runCommand(shellQuote(VOKARIN_TOOL_PATH) + " dump " + shellQuote(pro), &dump), 0);
    EXPECT_NE(dump.find("\"lines\":[\"four\",\"five\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"name\":\"Text3\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"name\":\"Text4\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"kind\":11"), std::string::npos) << dump;
}

// A file that does not read: its message in a box (repeated on stderr),
// and after OK the command ends with nothing written.
TEST_F(AuthoringEndToEnd, AFileThatDoesNotReadIsToldInAMessageBox) {
    struct Case {
        std::string command, file, told;
    };
    const std::vector<Case> cases = {
        {"edit-sound", work_.write("short.WPR", "not a tone record"), "short.WPR"},
        {"edit-texts", work_.write("BAD/BAD.PRO", "NoSuchKeyword 1\r\n"), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string before = readFile(c.file);
        const std::optional<int> code = run({c.command, c.file}, {}, [&] {
            ASSERT_NE(focusWindow("Vokarin"), "");
            keys("Return");
        });
        EXPECT_EQ(code, std::optional<int>(1)) << errors();
        EXPECT_NE(errors().find(c.told), std::string::npos) << errors();
        EXPECT_EQ(output(), "");
        EXPECT_EQ(readFile(c.file), before);
    }
}

// A .TXT of more lines than a .PTL holds: the import stops at 32 767 texts
// with a message, and what is saved checks whole. Once in each language.
TEST_F(AuthoringEndToEnd, EditTextsImportStopsAtThePtlsLimit) {
    struct Language {
        char index;
        const char* sheetTitle;
    } languages[] = {{0, "Изменение параметров текстовых стимулов"},
                     {1, "Text stimuli parameters"}};
    for (const char* file : {"LANGUAGE.CFG", "vokarin_en.qm"})
        writeFile(home_.file(file), readFile(std::string(VOKARIN_BIN_DIR) + "/" + file));
    std::string lines;
    for (int i = 0; i < 32769; ++i)
        lines += "\"t\"\r\n";
    const std::string txt = work_.write("many.txt", lines);
    for (const Language& language : languages) {
        SCOPED_TRACE(language.sheetTitle);
        config_.write("Path/VokarinLanguage",
                      std::string(1, language.index) + std::string(3, '\0'));
        const std::string pro = work_.write("TEXTS/TEXTS.PRO", kSmallProtocol);
        const std::optional<int> code = run({"edit-texts", pro, "--new"}, {}, [&] {
            const std::string sheet = focusWindow(language.sheetTitle);
            ASSERT_NE(sheet, "");
            keys("Tab Tab space"); // "Добавить из..."
            ASSERT_NE(waitForKeyboardAwayFrom({sheet}), "");
            typeText(txt);
            keys("Return");
            ASSERT_NE(focusWindow("Vokarin"), ""); // the lines left out
            keys("Return");
            ASSERT_TRUE(giveKeyboard(sheet));
            keys("Return"); // "Принять"
        });
        ASSERT_EQ(code, std::optional<int>(0)) << errors();
        EXPECT_EQ(readFile(work_.file("TEXTS/TEXTS.PTL")).size(), 32u + 60u + 704u * 32767u);
        EXPECT_EQ(runCommand(shellQuote(VOKARIN_TOOL_PATH) + " check " + shellQuote(pro)), 0);
    }
}

} // namespace
} // namespace vokarin::test
