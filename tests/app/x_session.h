// Driving `vokarin` on a private X server as an operator would: the program
// as a child process, real X input through xdotool, its windows found by
// title, and the run table read back with vokarin-tool.
#pragma once

#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vokarin::test {

using Clock = std::chrono::steady_clock;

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
        : logPath_(std::move(logPath)) {
        arguments.insert(arguments.begin(), kVokarin);
        arguments.push_back("--home");
        arguments.push_back(home);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        if (fileSizeLimit != RLIM_INFINITY) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::setenv("VOKARIN_CONFIG_DIR", configDir.c_str(), 1);
        ::unsetenv("VOKARIN_HOME");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Gone with the test, even when the test is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        ::execv(kVokarin.c_str(), argv.data());
        _exit(127);
    }
    ~VokarinProcess() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    VokarinProcess(const VokarinProcess&) = delete;
    VokarinProcess& operator=(const VokarinProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() {
        poll();
        return pid_ > 0 && !status_;
    }
    // The exit code once it has exited within `timeout` (-1 for a signal).
    std::optional<int> waitExit(Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        while (running() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return status_;
    }
    // What it printed and the windows on the screen, for failure messages.
    std::string log() const {
        std::string windows;
        runCommand("xwininfo -root -children 2>&1", &windows);
        return "vokarin's output:\n" + readFile(logPath_) + "windows:\n" + windows;
    }

  private:
    void poll() {
        int status = 0;
        if (pid_ > 0 && !status_ && ::waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string logPath_;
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
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (!vokarin.running() || Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The one mapped window of `title`, waited for with xdotool --sync; "" when
// none comes within 30 s.
inline std::string waitForWindow(const std::string& title) {
    int status = 0;
    const std::vector<std::string> ids = words(xdotool(
        "search --sync --onlyvisible --name " + shellQuote("^" + title + "$"), &status, 30));
    return status == 0 && ids.size() == 1 ? ids.front() : "";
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

} // namespace vokarin::test
