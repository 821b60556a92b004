// vokarin-tool prints in the language chosen for the menu, else in the one of
// the locale when the language list has it, else in the built-in texts. Run
// as the real program from the build's program folder (which holds the
// language list and the English translation).
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

// The tool reads translations only when it is built with Qt, as vokarin is.
bool toolHasTranslations() {
    return std::filesystem::exists(std::string(VOKARIN_BIN_DIR) + "/vokarin");
}

// `vokarin-tool check` (or `command`, with `after` after the protocol) on a
// protocol whose first line does not read, with the stored language `stored`
// (-1: none chosen) and the locale variables given; what it printed.
std::string checkMessage(const TempDir& dir, int stored, const std::string& locale,
                         const std::string& command = "check", const std::string& after = "") {
    const std::string config = dir.file("config-" + std::to_string(stored));
    if (stored >= 0) {
        const char index[4] = {static_cast<char>(stored), 0, 0, 0};
        dir.write("config-" + std::to_string(stored) + "/Path/VokarinLanguage",
                  std::string(index, 4));
    }
    const std::string protocol = dir.write("BAD.PRO", "PsyTest foo\r\n");
    std::string out;
    runCommand("env -u LC_ALL -u LC_MESSAGES -u LANG VOKARIN_HOME= VOKARIN_CONFIG_DIR=" +
                   shellQuote(config) + " " + locale + " " + shellQuote(VOKARIN_TOOL_PATH) + " " +
                   command + " " + shellQuote(protocol) + " " + after + " 2>&1",
               &out);
    return out;
}

TEST(ToolLanguage, TheMenusChoiceThenTheLocaleThenTheBuiltInTexts) {
    if (!toolHasTranslations())
        GTEST_SKIP() << "vokarin-tool reads translations only when built with Qt";
    const std::string russian = cp1251ToUtf8(formatStringId(ProtocolBadParameter, "1", "0"));
    const std::string english = "Incorrect parameter 1 in line 0!";
    struct Case {
        int stored; // 0 Russian, 1 English, -1 none chosen
        std::string locale;
        std::string expected;
    };
    const Case cases[] = {
        {1, "LANG=ru_RU.UTF-8", english},
        {0, "LANG=en_GB.UTF-8", russian},
        {-1, "LANG=en_US.UTF-8", english},
        {-1, "LANG=C LC_MESSAGES=en_US", english},
        {-1, "LANG=en_US LC_ALL=C.UTF-8", russian},
        {-1, "LANG=de_DE.UTF-8", russian},
        {-1, "", russian},
    };
    const TempDir dir;
    for (const Case& c : cases)
        EXPECT_EQ(checkMessage(dir, c.stored, c.locale), c.expected + "\n")
            << c.stored << " " << c.locale;
}

// render runs in the device module, which has the engine's texts of its own.
TEST(ToolLanguage, TheDeviceModulesCommandsPrintInTheSameLanguage) {
    if (!toolHasTranslations())
        GTEST_SKIP() << "vokarin-tool reads translations only when built with Qt";
    const TempDir dir;
    const std::string stimulus = "S " + shellQuote(dir.file("OUT.bmp"));
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        const std::string checked = checkMessage(dir, stored, "LANG=C.UTF-8");
        EXPECT_EQ(checkMessage(dir, stored, "LANG=C.UTF-8", "render", stimulus), checked);
    }
}

} // namespace
} // namespace vokarin::test
