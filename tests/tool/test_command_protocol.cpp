// vokarin-tool check, dump and write, run as the real program.
#include "platform/cp1251.h"
#include "protocol/protocol_edit.h"
#include "support/temp_dir.h"
#include "sync/sync_port_settings.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::CommandOutput;
using vokarin::test::readFile;
using vokarin::test::runCapturing;
using vokarin::test::runCommand;
using vokarin::test::shellQuote;
using vokarin::test::TempDir;

namespace {

// Runs the command-line tool as a child process on protocols written to temporary folders, and
// compares its exit status, stdout and stderr with the expected text. The tests share the protocol
// text kProtocol, used as it stands or slightly altered. A .PTL with the protocol's base name in
// the same folder supplies its fonts and texts, so a test chooses a case by writing or removing
// that file. The expected status is 0 for success, 1 for files that cannot be read or written and
// 3 for timing findings. The helper here discards stderr; tests that compare messages call
// runCapturing instead.
int tool(const std::string& args, std::string* out) {
    return runCommand(shellQuote(VOKARIN_TOOL_PATH) + " " + args + " 2>/dev/null", out);
}

// The task name is in CP1251, while the tool's output is expected in UTF-8. P1 starts 1 ms into
// its trial, too early for the timing check, so tests that expect OK either move that start or
// pass --no-display. The numbers reappear in the dump test: "TR1 200 7" becomes interval 200 and
// label 7.
const std::string kProtocol = "TaskName \"" + utf8ToCp1251("Тест") +
                              "\"\r\n"
                              "StimuliList\r\n"
                              "  Image P1 pics\\p1.bmp\r\n"
                              "  Text X1 0\r\n"
                              "EndStimuli\r\n"
                              "Trial TR1 500\r\n"
                              "  P1 1 100\r\n"
                              "EndTrial\r\n"
                              "PsyTest 800x600xHiColor Center 3\r\n"
                              "  TR1 200 7\r\n"
                              "  Wait 50\r\n"
                              "EndTest\r\n"
                              "ResponseProcessing\r\n"
                              "  \"R1\" 1 100 900 VK_SPACE Press None None 7\r\n"
                              "EndProcessing\r\n";

// A .PTL of one font and `items` default text items.
std::string ptlOf(int16_t items) {
    // A 32-byte header comes first, with the font count at offset 2 and the item count in two
    // bytes at offset 4. The fonts follow, then the items, both as raw structs.
    std::string ptl(32, '\0');
    ptl[2] = 1;
    std::memcpy(&ptl[4], &items, 2);
    const TextFont font = defaultTextFont();
    ptl.append(reinterpret_cast<const char*>(&font), sizeof font);
    for (int16_t i = 0; i < items; ++i) {
        const TextItem item = defaultTextItem("X" + std::to_string(i + 1));
        ptl.append(reinterpret_cast<const char*>(&item), sizeof item);
    }
    return ptl;
}

} // namespace

// A protocol whose Text stimuli name text items its .PTL does not hold (as
// one cut at the .PTL's limit) is reported; without a .PTL there are no
// texts to miss.
TEST(ToolProtocol, CheckReportsTextStimuliBeyondThePtlsItems) {
    TempDir dir;
    const std::string tool = shellQuote(VOKARIN_TOOL_PATH);
    // The picture starts late enough for the timing check to find nothing.
    std::string timely = kProtocol;
    // The length 10 is exactly that of "  P1 1 100"; the two must change together.
    timely.replace(timely.find("  P1 1 100"), 10, "  P1 100 100");
    // The % stands for the item index that each case fills in. It must occur nowhere else in the
    // text, because only the first one found is replaced.
    const std::string withSecond = timely.substr(0, timely.find("EndStimuli")) + "  Text X2 %\r\n" +
                                   timely.substr(timely.find("EndStimuli"));
    // Item indexes count from zero: index 1 is valid with two items but out of range with one, and
    // -1 is out of range with any count. With ptl false no file is written and items only appears
    // in the trace.
    struct Case {
        const char* index;
        int16_t items;
        bool ptl;
        const char* error; // "" for OK
    } cases[] = {
        {"1", 2, true, ""},
        {"1", 1, true, "text stimulus X2 uses text item 1, but "},
        {"-1", 2, true, "text stimulus X2 uses text item -1, but "},
        {"5", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index + std::string(" of ") + std::to_string(c.items));
        std::string text = withSecond;
        text.replace(text.find('%'), 1, c.index);
        const std::string pro = dir.write("T.PRO", text);
        // Drops the previous case's .PTL, which the last case would otherwise still find. Removing
        // a file that does not exist is no error, so the first round passes too.
        std::filesystem::remove(dir.file("T.PTL"));
        if (c.ptl)
            dir.write("T.PTL", ptlOf(c.items));
        const CommandOutput checked = runCapturing(tool + " check " + shellQuote(pro));
        if (*c.error == 0) {
            EXPECT_EQ(checked.status, 0) << checked.err;
            EXPECT_EQ(checked.out, "OK\n");
        } else {
            EXPECT_EQ(checked.status, 1);
            EXPECT_EQ(checked.out, "");
            // The whole of stderr is compared, so this also shows that X1, whose index 0 is valid
            // in these cases, is not reported.
            EXPECT_EQ(checked.err,
                      c.error + dir.file("T.PTL") + " holds " + std::to_string(c.items) + "\n");
        }
    }
}

TEST(ToolProtocol, CheckPrintsOkOrTheReadersMessageOnStderr) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(tool("check " + shellQuote(dir.write("GOOD.PRO", kProtocol)) + " --no-display", &out),
              0);
    EXPECT_EQ(out, "OK\n");

    const std::string tool = shellQuote(VOKARIN_TOOL_PATH);
    CommandOutput bad =
        runCapturing(tool + " check " + shellQuote(dir.write("BAD.PRO", "StimuliList\nTone\n")));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "Некоррекстный параметр 1 в строке 1!\n");

    std::string missing = dir.file("NONE.PRO");
    CommandOutput none = runCapturing(tool + " check " + shellQuote(missing));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    // Just the first line is compared; whatever the message adds after it is left open.
    EXPECT_EQ(none.err.substr(0, none.err.find('\n')), "Не могу прочитать файл " + missing);
}

// A protocol that reads but cannot be run in time: each finding on a line of
// its own and exit 3; the settings of this machine (the stored corrections)
// unless the options say otherwise.
TEST(ToolProtocol, CheckPrintsTimingFindingsWithExitCode3) {
    TempDir dir;
    // A settings folder of its own, empty at first, keeps corrections stored on the developer's
    // machine out of the expected times.
    TempDir config;
    const std::string pro = dir.write("LATE.PRO", kProtocol); // P1 at 1 ms
    const std::string tool = "VOKARIN_CONFIG_DIR=" + shellQuote(config.path()) + " " +
                             shellQuote(VOKARIN_TOOL_PATH) + " check " + shellQuote(pro);
    CommandOutput late = runCapturing(tool + " --frame 10");
    EXPECT_EQ(late.status, 3);
    EXPECT_EQ(late.out, "Тест 'Тест', проба 'TR1': 'P1' приходится на время до начала пробы; "
                        "начните 'P1' с 30 мс или позже.\n");

    // With a 10 ms frame and no correction the earliest start is 30 ms. The stored 25 ms moves it
    // to 30 + 25 = 55, and --visual 0 overrides the stored value and brings back 30.
    SyncPortSettings stored;
    stored.visualCorrection = 25;
    const std::vector<uint8_t> bytes = stored.toBytes();
    config.write("SynchroPorts/Vokarin", std::string(bytes.begin(), bytes.end()));
    EXPECT_NE(runCapturing(tool + " --frame 10").out.find("с 55 мс"), std::string::npos);
    EXPECT_NE(runCapturing(tool + " --frame 10 --visual 0").out.find("с 30 мс"), std::string::npos);

    // The correction of 25 is still stored here, yet without a display the same early P1 gives no
    // finding.
    const CommandOutput withoutScreen = runCapturing(tool + " --no-display");
    EXPECT_EQ(withoutScreen.status, 0);
    EXPECT_EQ(withoutScreen.out, "OK\n");
}

// A .PTL shorter than its header announces is a file error: the protocol does
// not read whole, for every command that reads it; a missing one is no error.
TEST(ToolProtocol, AProtocolWhosePtlDoesNotReadFails) {
    TempDir dir;
    const std::string pro = dir.write("T.PRO", kProtocol);
    const std::string out = dir.file("OUT.PRO");
    const std::string tool = shellQuote(VOKARIN_TOOL_PATH);
    for (const std::string command : {"check", "dump", "write"}) {
        SCOPED_TRACE(command);
        // Only write needs an output path. For check, --no-display is required, since P1's early
        // start would otherwise give status 3 instead of 0.
        const std::string line = tool + " " + command + " " + shellQuote(pro) +
                                 (command == "write"   ? " " + out
                                  : command == "check" ? " --no-display"
                                                       : "");
        // The run without a .PTL must succeed first, so that the failure below can only come from
        // the damaged one.
        std::filesystem::remove(dir.file("T.PTL"));
        EXPECT_EQ(runCapturing(line).status, 0);
        // That successful write left OUT.PRO behind, which would defeat the exists() check at the
        // end of the round.
        std::filesystem::remove(out);
        // Three bytes cannot hold even the 32-byte header.
        dir.write("T.PTL", std::string(3, '\0'));
        const CommandOutput broken = runCapturing(line);
        EXPECT_EQ(broken.status, 1);
        EXPECT_EQ(broken.out, "");
        EXPECT_NE(broken.err.find("T.PTL"), std::string::npos) << broken.err;
        EXPECT_FALSE(std::filesystem::exists(out)); // nothing written from a partial model
    }
}

TEST(ToolProtocol, DumpPrintsTheModelAsJson) {
    TempDir dir;
    std::string pro = dir.write("D.PRO", kProtocol);
    std::string ptl(32, '\0');
    ptl[2] = 1;
    ptl[4] = 1;
    TextFont font = defaultTextFont();
    TextItem item = defaultTextItem("X1");
    std::strcpy(item.lines[0], "say \"hi\"\t\\");
    // Ё lies outside the contiguous А to я range of CP1251, so a conversion by a plain offset
    // would get it wrong.
    std::strcpy(item.lines[1], utf8ToCp1251("Ёж").c_str());
    item.colour = 0xFF;
    ptl.append(reinterpret_cast<const char*>(&font), sizeof font);
    ptl.append(reinterpret_cast<const char*>(&item), sizeof item);
    dir.write("D.PTL", ptl);

    std::string out;
    ASSERT_EQ(tool("dump " + shellQuote(pro), &out), 0);
    // Key order and spacing are part of the comparison. Enumerations appear as numbers and
    // VK_SPACE as 32. A slot's stimulus is an index from zero, so P1 is 0, while the rule keeps
    // the 1 written in the protocol.
    EXPECT_EQ(out,
              "{\"name\":\"Тест\",\"videoMode\":5,\"placement\":1,\"borderColour\":3,"
              "\"textsLoaded\":true,"
              "\"stimuli\":[{\"name\":\"P1\",\"kind\":9,\"file\":\"pics\\\\p1.bmp\",\"code\":0},"
              "{\"name\":\"X1\",\"kind\":11,\"file\":\"\",\"code\":0}],"
              "\"trials\":[{\"name\":\"TR1\",\"duration\":500,"
              "\"slots\":[{\"stimulus\":0,\"start\":1,\"duration\":100}]}],"
              "\"commands\":[{\"type\":0,\"reference\":0,\"label\":7,\"interval\":200},"
              "{\"type\":3,\"reference\":0,\"label\":0,\"interval\":50}],"
              "\"rules\":[{\"name\":\"R1\",\"stimulus\":1,\"key1\":32,\"type1\":1,\"key2\":0,"
              "\"type2\":0,\"min\":100,\"max\":900,\"labels\":[7]}],"
              "\"fonts\":[{\"height\":-64,\"width\":0,\"escapement\":0,\"orientation\":0,"
              "\"weight\":400,\"italic\":0,\"underline\":0,\"strikeOut\":0,\"charSet\":0,"
              "\"outPrecision\":3,\"clipPrecision\":2,\"quality\":1,\"pitchAndFamily\":18,"
              "\"faceName\":\"Times New Roman\"}],"
              "\"textItems\":[{\"name\":\"X1\",\"lines\":[\"say \\\"hi\\\"\\u0009\\\\\","
              "\"Ёж\",\"\",\"\",\"\",\"\",\"\",\"\"],\"left\":0,\"top\":0,\"width\":100,"
              "\"height\":100,\"hAlign\":2,\"vAlign\":2,\"colour\":255,\"font\":0}]}\n");
}

TEST(ToolProtocol, WriteWritesTheProtocolAndItsPtl) {
    TempDir dir;
    std::string in = dir.write("IN.PRO", kProtocol);
    std::string out;
    ASSERT_EQ(tool("write " + shellQuote(in) + " " + shellQuote(dir.file("OUT.PRO")), &out), 0);
    EXPECT_EQ(out, "");
    std::string written = readFile(dir.file("OUT.PRO"));
    // rfind with position 0 tests for a prefix. The blank line after TaskName is not in the input:
    // the writer lays the text out anew instead of copying it.
    EXPECT_EQ(written.rfind("TaskName \"" + utf8ToCp1251("Тест") + "\"\r\n\r\nStimuliList\r\n", 0),
              0u);
    // IN.PRO has no .PTL, so there are no fonts or items to write, and the new file is a bare
    // header with zero counts.
    EXPECT_EQ(readFile(dir.file("OUT.PTL")), std::string(32, '\0'));

    ASSERT_EQ(tool("write " + shellQuote(in) + " " + shellQuote(dir.file("FIX.PRO")) + " --correct",
                   &out),
              0);
    EXPECT_EQ(out, "corrected 4\n");
    // Header, one font and one text item, 796 bytes in all: correcting supplied the item that X1
    // refers to, although the input had none.
    EXPECT_EQ(readFile(dir.file("FIX.PTL")).size(), 32u + 60u + 704u);
    EXPECT_EQ(tool("check " + shellQuote(dir.file("FIX.PRO")) + " --no-display", &out), 0);

    // The folder "no" does not exist, so the output cannot be created. The next call fails on its
    // input instead.
    EXPECT_EQ(tool("write " + shellQuote(in) + " " + shellQuote(dir.file("no/OUT.PRO")), &out), 1);
    EXPECT_EQ(
        tool("write " + shellQuote(dir.file("NONE.PRO")) + " " + shellQuote(dir.file("X.PRO")),
             &out),
        1);
}
