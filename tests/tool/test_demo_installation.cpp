// The demo installation that the build lays out in the program folder: its
// lists, its screen pictures and the three tests with their stimulus files,
// read back by our readers and tools and by ImageMagick.
#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_reader.h"
#include "protocol/task_list.h"
#include "session/language_list.h"
#include "support/temp_dir.h"
#include "support/tool_command.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <set>

using namespace vokarin;
using vokarin::test::readFile;
using vokarin::test::runCommand;
using vokarin::test::shellQuote;

namespace {

const std::string kHome = std::string(VOKARIN_BIN_DIR) + "/";

// The demo's test list, read as the system reads it.
TestList demoTests() {
    TestList list;
    EXPECT_TRUE(list.read(resolvePath(kHome + "VOKARIN.CFG")));
    return list;
}

Protocol readDemoProtocol(const TestList& list, size_t i) {
    Protocol protocol;
    EXPECT_TRUE(readProtocol(protocol, list.entry(i).name, list.protocolPath(kHome, i),
                             list.entry(i).folder))
        << cp1251ToUtf8(protocolErrorMessage(protocol));
    return protocol;
}

int tool(const std::string& args, std::string* out) {
    return vokarin::test::runTool(args, out, vokarin::test::ToolErrors::InOutput);
}

// ImageMagick's view of a picture: "FORMAT WIDTHxHEIGHT".
std::string identify(const std::string& path) {
    std::string out;
    runCommand("identify -format '%m %wx%h' " + shellQuote(path) + " 2>&1", &out);
    return out;
}

// Bits per pixel from the BMP info header.
int bmpBitsPerPixel(const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 30 || bytes.compare(0, 2, "BM") != 0)
        return 0;
    return static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
}

// A synthesised sound keeps its tone parameter record beside it (NAME.WPR
// for NAME.WAV), and the record makes exactly this sound.
void expectMadeFromToneRecordBeside(const std::string& wav) {
    const std::string wpr = wav.substr(0, wav.size() - 4) + ".WPR";
    vokarin::test::TempDir dir;
    std::string out;
    ASSERT_EQ(
        tool("tone " + shellQuote(wpr) + " " + shellQuote(dir.file("T.WAV")) + " --seed 1", &out),
        0)
        << out;
    EXPECT_TRUE(readFile(dir.file("T.WAV")) == readFile(wav)) << wpr;
}

} // namespace

TEST(DemoInstallation, TestListNamesThreeTestsThatCheckAccepts) {
    const std::vector<TestEntry> expected = {
        {utf8ToCp1251("Зрительный oddball (демо)"), "VISODD.PRO", "VISODD"},
        {utf8ToCp1251("Слуховой oddball (демо)"), "AUDODD.PRO", "AUDODD"},
        {"Go/No-Go " + utf8ToCp1251("(демо)"), "GONOGO.PRO", "GONOGO"},
    };
    const TestList list = demoTests();
    EXPECT_EQ(list.entries(), expected);
    for (size_t i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(cp1251ToUtf8(list.entry(i).name));
        std::string out;
        EXPECT_EQ(tool("check " + shellQuote(list.protocolPath(kHome, i)), &out), 0);
        EXPECT_EQ(out, "OK\n");
    }
}

TEST(DemoInstallation, EveryStimulusOfEveryTestHasWhatItShows) {
    const TestList list = demoTests();
    for (size_t i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(cp1251ToUtf8(list.entry(i).name));
        const Protocol protocol = readDemoProtocol(list, i);
        ASSERT_FALSE(protocol.stimuli.empty());
        for (const Stimulus& s : protocol.stimuli) {
            SCOPED_TRACE(s.name);
            const std::string path = resolvePath(kHome + list.entry(i).folder + "\\" + s.file);
            std::string out;
            switch (s.kind) {
            case StimulusKind::Sound:
                EXPECT_EQ(tool("wav-info " + shellQuote(path), &out), 0) << out;
                EXPECT_NE(out.find("\"channels\": 2, \"rate\": 44100, \"bits\": 16"),
                          std::string::npos)
                    << out;
                expectMadeFromToneRecordBeside(path);
                break;
            case StimulusKind::Image:
                EXPECT_EQ(identify(path).substr(0, 4), "BMP3");
                EXPECT_EQ(bmpBitsPerPixel(path), 24);
                break;
            case StimulusKind::Text: {
                EXPECT_TRUE(protocol.textsLoaded);
                const TextItem* item = textItemOf(protocol, s);
                ASSERT_NE(item, nullptr);
                // The background is the one empty text.
                EXPECT_EQ(item->lines[0][0] == '\0', s.name == "Background");
                EXPECT_GE(item->font, 0);
                EXPECT_LT(static_cast<size_t>(item->font), protocol.fonts.size());
                break;
            }
            default:
                ADD_FAILURE() << "a stimulus kind the demo does not use";
            }
        }
    }
}

// Every rule scores trials the sequence runs, at a stimulus those trials
// have; the runs stay short enough for end-to-end tests.
TEST(DemoInstallation, RulesScoreTrialsOfTheSequence) {
    const TestList list = demoTests();
    for (size_t i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(cp1251ToUtf8(list.entry(i).name));
        const Protocol protocol = readDemoProtocol(list, i);
        std::set<int> labels;
        int trials = 0, runMs = 0;
        for (const Command& c : protocol.commands) {
            if (c.type == CommandType::SetBackground)
                continue;
            ASSERT_EQ(c.type, CommandType::Trial);
            const Trial& trial = protocol.trials.at(c.reference);
            labels.insert(c.label);
            ++trials;
            runMs += trial.duration + c.interval;
        }
        EXPECT_GE(trials, 20);
        EXPECT_LE(trials, 40);
        EXPECT_LE(runMs, 60000);
        ASSERT_FALSE(protocol.rules.empty());
        for (const ResponseRule& rule : protocol.rules) {
            SCOPED_TRACE(rule.name);
            for (int i = 0; i < rule.labelCount; ++i)
                EXPECT_TRUE(labels.count(rule.labels[i])) << rule.labels[i];
            for (const Command& c : protocol.commands) {
                if (std::count(rule.labels.begin(), rule.labels.begin() + rule.labelCount,
                               c.label)) {
                    EXPECT_LE(rule.stimulusNumber, protocol.trials[c.reference].slotCount);
                }
            }
        }
    }
}

// Nothing but the stimuli and the background: a test without pictures would
// keep the start picture on the page that its flips return to, so it first
// sets its background to an empty text, which draws the border colour alone
// (a test with pictures has both pages filled with it).
TEST(DemoInstallation, TestsShowNothingButTheirStimuliAndTheBackground) {
    const TestList list = demoTests();
    for (size_t i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(cp1251ToUtf8(list.entry(i).name));
        const Protocol protocol = readDemoProtocol(list, i);
        if (std::any_of(protocol.stimuli.begin(), protocol.stimuli.end(),
                        [](const Stimulus& s) { return s.kind == StimulusKind::Image; }))
            continue;
        ASSERT_FALSE(protocol.commands.empty());
        const Command& first = protocol.commands.front();
        ASSERT_EQ(first.type, CommandType::SetBackground);
        const Stimulus& background = protocol.stimuli.at(first.reference);
        test::TempDir dir;
        std::string out;
        ASSERT_EQ(tool("render " + shellQuote(list.protocolPath(kHome, i)) + " " + background.name +
                           " " + shellQuote(dir.file("page.bmp")),
                       &out),
                  0)
            << out;
        // One colour, the protocol's border colour (black in the demo).
        std::string colours;
        runCommand("identify -format '%k %[pixel:p{0,0}]' " + shellQuote(dir.file("page.bmp")),
                   &colours);
        EXPECT_EQ(protocol.borderColour, 0);
        EXPECT_EQ(colours, "1 srgb(0,0,0)");
    }
}

TEST(DemoInstallation, LanguageListOffersBuiltInRussianAndEnglish) {
    std::vector<LanguageEntry> languages;
    ASSERT_TRUE(readLanguageList(resolvePath(kHome + "LANGUAGE.CFG"), languages));
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].displayName, "Russian");
    // No such file: the built-in texts stay in force.
    const std::optional<std::string> russian = languageLibraryPath(kHome, 0);
    ASSERT_TRUE(russian);
    EXPECT_FALSE(File::exists(*russian));
    EXPECT_EQ(languages[1].displayName, "English");
    EXPECT_EQ(languages[1].libraryFile, "vokarin_en.qm");
}

TEST(DemoInstallation, ScreenPicturesAre24BitBmps) {
    for (const char* name : {"VOKARIN.BMP", "LOADING.BMP"}) {
        SCOPED_TRACE(name);
        const std::string path = resolvePath(kHome + name);
        EXPECT_EQ(identify(path), "BMP3 640x480");
        EXPECT_EQ(bmpBitsPerPixel(path), 24);
    }
}

// The build makes the run table only while it is missing, so runs stored by
// hand in the build's program folder stay; the table must still read.
TEST(DemoInstallation, RunTableReadsHereAndElsewhere) {
    const std::string path = resolvePath(kHome + "VKRBASE.DBF");
    std::string listed;
    EXPECT_EQ(tool("db-list " + shellQuote(path), &listed), 0) << listed;
    const size_t records = static_cast<size_t>(std::count(listed.begin(), listed.end(), '\n'));
    std::string out;
    ASSERT_EQ(runCommand("dbview -i -b " + shellQuote(path) + " 2>&1", &out), 0) << out;
    EXPECT_NE(out.find("Number of recs: " + std::to_string(records)), std::string::npos) << out;
}

// The report template is a Word 97 document of our own that LibreOffice reads
// as such.
TEST(DemoInstallation, ReportTemplateIsAWordDocumentOfOurOwn) {
    const std::string path = kHome + "TITLE.DOC";
    EXPECT_TRUE(readFile(path).starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    test::TempDir work;
    std::string command = "soffice -env:UserInstallation=file://" + work.path() +
                          "/profile --headless --norestore --convert-to txt:Text --outdir " +
                          shellQuote(work.path()) + " " + shellQuote(path) + " >/dev/null 2>&1";
    ASSERT_EQ(runCommand(command), 0);
    EXPECT_EQ(readFile(work.file("TITLE.txt")), "\xEF\xBB\xBFVokarin\nОтчёты о тестах\n\n");
}
