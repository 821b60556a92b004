// Driving `vokarin` on a private X server as an operator would: the program
// as a child process, real X input through xdotool, its windows found by
// title, and the run table read back with vokarin-tool.
#pragma once

#include "support/child_process.h"
#include "support/demo_installation.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "support/xvfb.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace vokarin::test {

inline const std::string kBinDir = VOKARIN_BIN_DIR;
inline const std::string kVokarin = kBinDir + "/vokarin";

// `vokarin [ARGUMENTS...] --home FOLDER` as a child process on the test's X
// server, its output in a log file; killed if the test ends before it has
// exited.
class VokarinProcess {
  public:
    // `fileSizeLimit` bounds the files it writes (a full disk).
    VokarinProcess(const std::string& home, const std::string& configDir, std::string logPath,
                   std::vector<std::string> arguments = {}, rlim_t fileSizeLimit = RLIM_INFINITY)
        : logPath_(std::move(logPath)), process_(commandLine(home, std::move(arguments)),
                                                 {{"VOKARIN_CONFIG_DIR", configDir},
                                                  {"VOKARIN_HOME", ""},
                                                  {"SDL_AUDIODRIVER", "dummy"},
                                                  {"SDL_VIDEODRIVER", "x11"},
                                                  {"QT_QPA_PLATFORM", "xcb"}},
                                                 logPath_, logPath_, fileSizeLimit) {}

    bool started() const { return process_.started(); }
    bool running() { return process_.running(); }
    // The exit code once it has exited within `timeout` (-1 for a signal).
    std::optional<int> waitExit(Clock::duration timeout) { return process_.waitFor(timeout); }
    // What it printed and the windows on the screen, for failure messages.
    std::string log() const {
        std::string windows;
        runCommand("xwininfo -root -children 2>&1", &windows);
        return "vokarin's output:\n" + readFile(logPath_) + "windows:\n" + windows;
    }

  private:
    static std::vector<std::string> commandLine(const std::string& home,
                                                std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), kVokarin);
        arguments.push_back("--home");
        arguments.push_back(home);
        return arguments;
    }

    std::string logPath_;
    ChildProcess process_;
};

inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Runs xdotool (bounded by `timeout`, for its --sync waits); its output.
inline std::string xdotool(const std::string& arguments, int* status = nullptr,
                           int timeoutSeconds = 10) {
    std::string out;
    const int code = runCommand("timeout " + std::to_string(timeoutSeconds) + " xdotool " +
                                    arguments + " 2>/dev/null",
                                &out);
    if (status)
        *status = code;
    return out;
}

// Presses `keys` (xdotool's key syntax: "--delay 100 ctrl+Tab Down");
// whether xdotool did.
inline bool pressKeys(const std::string& keys) {
    int status = -1;
    xdotool("key " + keys, &status);
    return status == 0;
}

// Types `text`, a character every 30 ms; whether xdotool did.
inline bool typeText(const std::string& text) {
    int status = -1;
    xdotool("type --delay 30 " + shellQuote(text), &status);
    return status == 0;
}

// The mapped windows whose whole title is `title` (xdotool matches titles
// without regard to case; Qt's unmapped leader window is called "vokarin").
inline std::set<std::string> visibleWindows(const std::string& title) {
    const std::vector<std::string> ids =
        words(xdotool("search --onlyvisible --name " + shellQuote("^" + title + "$")));
    return {ids.begin(), ids.end()};
}

// The program's mapped windows: the menu and its dialogs, and the stimulus
// screen (whose title xdotool does not match by name).
inline std::set<std::string> programWindows() {
    const std::vector<std::string> ids = words(xdotool("search --onlyvisible --class '^vokarin$'"));
    return {ids.begin(), ids.end()};
}

inline std::string focusedWindow() {
    const std::vector<std::string> ids = words(xdotool("getwindowfocus"));
    return ids.empty() ? "" : ids.front();
}

// Polls `condition` until it holds, the program has exited or `timeout`
// has passed.
template <typename Condition>
bool waitUntil(VokarinProcess& vokarin, Clock::duration timeout, Condition condition) {
    bool held = false;
    waitFor([&] { return (held = condition()) || !vokarin.running(); }, timeout,
            std::chrono::milliseconds(100));
    return held;
}

// The one mapped window of `title`, waited for with xdotool --sync; "" when
// none comes within `timeoutSeconds`.
inline std::string waitForWindow(const std::string& title, int timeoutSeconds = 120) {
    int status = 0;
    const std::vector<std::string> ids =
        words(xdotool("search --sync --onlyvisible --name " + shellQuote("^" + title + "$"),
                      &status, timeoutSeconds));
    return status == 0 && ids.size() == 1 ? ids.front() : "";
}

// Gives window `id` the keyboard (there is no window manager to do it) and
// waits until it has it.
inline bool giveKeyboard(const std::string& id, Clock::duration timeout = kPatience) {
    xdotool("windowfocus --sync " + id);
    return waitFor([&] { return focusedWindow() == id; }, timeout, std::chrono::milliseconds(100));
}

// Waits for a window other than `known` to have the keyboard (a dialog
// that just opened); its id, or "" when none took it.
inline std::string waitForKeyboardAwayFrom(const std::set<std::string>& known) {
    std::string focused;
    waitFor(
        [&] {
            focused = focusedWindow();
            return !focused.empty() && !known.count(focused);
        },
        kPatience, std::chrono::milliseconds(100));
    return known.count(focused) ? "" : focused;
}

// Waits for the mapped window of `title` and gives it the keyboard; its id,
// or "" when it did not come or did not take the keyboard.
inline std::string focusWindow(const std::string& title) {
    const std::string id = waitForWindow(title);
    return !id.empty() && giveKeyboard(id) ? id : "";
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

inline Geometry windowGeometry(const std::string& id) {
    Geometry g;
    for (const std::string& line : words(xdotool("getwindowgeometry --shell " + id))) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            g.x = value;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return g;
}

// The records of the run table as `vokarin-tool db-list --csv` prints them,
// without the header line.
inline std::vector<std::string> storedRuns(const std::string& table) {
    std::string out;
    runCommand(shellQuote(VOKARIN_TOOL_PATH) + " db-list " + shellQuote(table) + " --csv", &out);
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    if (!lines.empty())
        lines.erase(lines.begin());
    return lines;
}

// What a person reads in window `id`: a screenshot (ImageMagick) read by
// OCR (tesseract) for `language` ("eng", "rus"), scaled up for the small UI
// font.
inline std::string readWindow(const std::string& id, const std::string& language,
                              const TempDir& logs, const std::string& name) {
    const std::string shot = logs.file(name + ".png");
    const std::string scaled = logs.file(name + "-ocr.png");
    // Black text on white: the buttons' grey icons and frames fade out.
    if (runCommand("import -window " + id + " " + shellQuote(shot)) != 0 ||
        runCommand("convert " + shellQuote(shot) +
                   " -resize 400% -colorspace gray -threshold 45% " + shellQuote(scaled)) != 0)
        return "";
    std::string text;
    runCommand("tesseract " + shellQuote(scaled) + " - -l " + language + " 2>/dev/null", &text);
    return text;
}

// A test that starts `vokarin` on a private X server: its program folder
// (home_), settings (config_) and a folder for logs and screenshots. Skipped
// where vokarin is built without its Qt user interface.
class ProgramOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kVokarin))
            GTEST_SKIP() << "vokarin is built only with the Qt user interface";
        x_.emplace("1280x1024x24");
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
    }

    // `vokarin ARGUMENTS... --home home_`, its output in logs_/vokarin.log.
    std::unique_ptr<VokarinProcess> start(std::vector<std::string> arguments = {},
                                          rlim_t fileSizeLimit = RLIM_INFINITY) {
        auto process = std::make_unique<VokarinProcess>(home_.path(), config_.path(),
                                                        logs_.file("vokarin.log"),
                                                        std::move(arguments), fileSizeLimit);
        EXPECT_TRUE(process->started());
        return process;
    }
    // The language stored as chosen (0: the built-in texts, 1: English).
    void storeLanguage(uint32_t index) const {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((index >> (8 * i)) & 0xFF);
        config_.write("Path/VokarinLanguage", bytes);
    }
    // An empty run table VKRBASE.DBF in the program folder.
    void createRunTable() const { ASSERT_TRUE(createEmptyRunTable(home_)); }

    std::optional<Xvfb> x_;
    TempDir home_;
    TempDir config_;
    TempDir logs_;
};

} // namespace vokarin::test
