// `vokarin edit` under a private X server, driven with real X input
// (xdotool): a stimulus renamed in place and saved with OK, the files
// compared byte for byte with what the writer makes; a save that runs into
// the file size limit (a full disk) leaves both files as they were.
#include "child_process.h"
#include "platform/cp1251.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"
#include "support/small_protocol.h"
#include "support/temp_dir.h"
#include "support/xvfb.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string kVokarin = std::string(VOKARIN_BIN_DIR) + "/vokarin";
const char* const kSheetTitle = "Изменение параметров протокола предъявления";
// xdotool with its --sync waits bounded; true when it succeeded.
bool xdotool(const std::string& arguments, std::string* output = nullptr) {
    return runCommand("timeout 30 xdotool " + arguments + " 2>/dev/null", output) == 0;
}

// Waits for the mapped window of `title` and gives it the keyboard.
bool focusWindow(const std::string& title) {
    std::string ids;
    if (!xdotool("search --sync --onlyvisible --name " + shellQuote("^" + title + "$"), &ids))
        return false;
    const std::string id = ids.substr(0, ids.find('\n'));
    return xdotool("windowactivate --sync " + id) || xdotool("windowfocus --sync " + id);
}

struct EditSession {
    Xvfb x;
    TempDir home;
    TempDir config;
    std::string protocolPath = home.write("TEST/TEST.PRO", kSmallProtocol);

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& prefix = {}) {
        std::vector<std::string> argv = prefix;
        for (const std::string& a :
             {kVokarin, std::string("edit"), protocolPath, std::string("--home"), home.path()})
            argv.push_back(a);
        return std::make_unique<ChildProcess>(
            argv,
            std::map<std::string, std::string>{{"VOKARIN_CONFIG_DIR", config.path()},
                                               {"QT_QPA_PLATFORM", "xcb"},
                                               {"VOKARIN_HOME", ""}},
            home.file("out.txt"), home.file("err.txt"));
    }
    // F2 on the first stimulus, the new name, Enter to end the edit.
    bool renameFirstStimulus(const std::string& name) {
        return focusWindow(kSheetTitle) && xdotool("key --delay 100 ctrl+Tab Down F2") &&
               xdotool("key ctrl+a") && xdotool("type --delay 30 " + shellQuote(name)) &&
               xdotool("key Return");
    }
};

TEST(EditCommand, RenameInPlaceAndOkWritesWhatTheWriterWrites) {
    EditSession s;
    ASSERT_TRUE(s.x.running());
    auto vokarin = s.start();
    ASSERT_TRUE(s.renameFirstStimulus("New name")) << readFile(s.home.file("err.txt"));
    ASSERT_TRUE(xdotool("key Return"));
    const std::optional<int> status = vokarin->waitFor(seconds(30));
    ASSERT_EQ(status, std::optional<int>(0)) << readFile(s.home.file("err.txt"));
    EXPECT_EQ(readFile(s.home.file("out.txt")), "saved " + s.protocolPath + "\n");

    Protocol expected;
    ASSERT_TRUE(readProtocol(expected, "TEST", s.home.write("X/X.PRO", kSmallProtocol), "X"));
    expected.stimuli[0].name = "New_name";
    ASSERT_TRUE(writeProtocol(expected, s.home.file("X/X.PRO")));
    EXPECT_EQ(readFile(s.protocolPath), readFile(s.home.file("X/X.PRO")));
    EXPECT_EQ(readFile(s.home.file("TEST/TEST.PTL")), readFile(s.home.file("X/X.PTL")));
}

TEST(EditCommand, ASaveToAFullDiskLeavesBothFiles) {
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
    ASSERT_TRUE(xdotool("key Return")); // OK: the save fails, a message says why
    ASSERT_TRUE(focusWindow("Vokarin"));
    ASSERT_TRUE(xdotool("key Return"));
    // The sheet stays open; Cancel, and No to saving the changes.
    ASSERT_TRUE(focusWindow(kSheetTitle));
    ASSERT_TRUE(xdotool("key Escape"));
    ASSERT_TRUE(focusWindow("Vokarin"));
    ASSERT_TRUE(xdotool("key n"));
    const std::optional<int> status = vokarin->waitFor(seconds(30));
    EXPECT_EQ(status, std::optional<int>(1)) << readFile(s.home.file("err.txt"));
    EXPECT_EQ(readFile(s.protocolPath), pro);
    EXPECT_EQ(readFile(s.home.file("TEST/TEST.PTL")), ptl);
    EXPECT_FALSE(std::filesystem::exists(s.protocolPath + ".partial"));
    EXPECT_EQ(readFile(s.home.file("out.txt")), "");
}

} // namespace
} // namespace vokarin::test
