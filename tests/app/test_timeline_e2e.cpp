// `vokarin edit` on the demo's visual test, driven from outside with real X
// input (xdotool) in both languages: Down selects a trial and its timeline
// appears under the list; Tab reaches the picture, + zooms it in (the
// view changes in the screenshot), Home shows it whole again, the wheel over
// the trial's bar makes it grow about the pointer; the sequence page shows
// the strip.
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "support/x_session.h"
#include "support/xvfb.h"

#include "runner/timeline_scene.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace vokarin::test {
namespace {

using std::chrono::seconds;

struct ColourRun {
    int length = 0;
    int x = 0, y = 0; // its middle, in the window
    friend bool operator==(const ColourRun&, const ColourRun&) = default;
};

// The longest run of `colour` along a row of the window's screenshot.
ColourRun longestRun(const std::string& window, Colour colour, const TempDir& dir) {
    const std::string shot = dir.file("shot.png");
    if (runCommand("import -window " + window + " " + shellQuote(shot)) != 0)
        return {-1};
    std::string size, rgb;
    runCommand("identify -format '%w %h' " + shellQuote(shot), &size);
    const int width = std::stoi(size.substr(0, size.find(' ')));
    runCommand("convert " + shellQuote(shot) + " -depth 8 rgb:-", &rgb);
    ColourRun longest;
    const size_t rows = rgb.size() / (static_cast<size_t>(width) * 3);
    for (size_t y = 0; y < rows; ++y) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            const size_t i = (y * width + x) * 3;
            const bool same = static_cast<uint8_t>(rgb[i]) == colour.red &&
                              static_cast<uint8_t>(rgb[i + 1]) == colour.green &&
                              static_cast<uint8_t>(rgb[i + 2]) == colour.blue;
            run = same ? run + 1 : 0;
            if (run > longest.length)
                longest = {run, x - run / 2, static_cast<int>(y)};
        }
    }
    return longest;
}

// Waits until the longest run of the visual colour differs from `before`
// and holds in two screenshots in a row (the window may still be laid out).
ColourRun runChangedFrom(const ColourRun& before, const std::string& window, const TempDir& dir) {
    ColourRun previous{-1}, now = before;
    waitFor(
        [&] {
            previous = now;
            now = longestRun(window, kVisualColour, dir);
            return now != before && now == previous;
        },
        kPatience, std::chrono::milliseconds(100));
    return now;
}

TEST(TimelineInTheEditor, DrivenFromOutsideInBothLanguages) {
    if (!std::filesystem::exists(kVokarin))
        GTEST_SKIP() << "vokarin is built only with the Qt user interface";
    struct Language {
        const char* index; // the stored language, 4 bytes little-endian
        const char* sheetTitle;
    } languages[] = {{"\0", "Изменение параметров протокола предъявления"},
                     {"\1", "Change of the test protocol parameters"}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.sheetTitle);
        Xvfb x;
        ASSERT_TRUE(x.running());
        TempDir home, config;
        std::filesystem::copy(std::string(VOKARIN_BIN_DIR) + "/VISODD", home.file("VISODD"));
        for (const char* file : {"LANGUAGE.CFG", "vokarin_en.qm"})
            std::filesystem::copy(std::string(VOKARIN_BIN_DIR) + "/" + file, home.file(file));
        config.write("Path/VokarinLanguage", std::string(language.index, 1) + std::string(3, '\0'));
        ChildProcess vokarin(
            {kVokarin, "edit", home.file("VISODD/VISODD.PRO"), "--home", home.path()},
            {{"VOKARIN_CONFIG_DIR", config.path()},
             {"QT_QPA_PLATFORM", "xcb"},
             {"VOKARIN_HOME", ""}},
            home.file("out.txt"), home.file("err.txt"));
        const std::string window = focusWindow(language.sheetTitle);
        ASSERT_FALSE(window.empty()) << readFile(home.file("err.txt"));

        // The trials' page, the first trial: its picture's bar appears.
        ASSERT_TRUE(pressKeys("--delay 150 ctrl+Tab ctrl+Tab Down"));
        const ColourRun whole = runChangedFrom({}, window, home);
        ASSERT_GT(whole.length, 20) << "the bar of the square's 300 ms";
        // Tab past the page's four buttons to the picture; + twice zooms in
        // about the middle, Home shows it whole again.
        ASSERT_TRUE(pressKeys("--delay 100 Tab Tab Tab Tab Tab plus plus"));
        const ColourRun zoomed = runChangedFrom(whole, window, home);
        EXPECT_NE(zoomed, whole);
        ASSERT_TRUE(pressKeys("Home"));
        EXPECT_EQ(runChangedFrom(zoomed, window, home), whole) << "Home shows it whole";
        // The wheel over the bar zooms in about the pointer: the bar grows
        // (seen with the pointer away, the cursor line gone).
        int moved = -1;
        xdotool("mousemove --window " + window + " " + std::to_string(whole.x) + " " +
                    std::to_string(whole.y) + " click 4 click 4 mousemove --window " + window +
                    " 5 5",
                &moved);
        ASSERT_EQ(moved, 0);
        const ColourRun wheeled = runChangedFrom(whole, window, home);
        EXPECT_GT(wheeled.length, whole.length * 3 / 2) << "1.25 × 1.25 wider";
        EXPECT_NEAR(wheeled.x, whole.x, 3) << "about the pointer";
        ASSERT_TRUE(pressKeys("Home"));
        EXPECT_EQ(runChangedFrom(wheeled, window, home), whole);

        // The sequence page: its strip.
        ASSERT_TRUE(pressKeys("--delay 150 ctrl+Tab"));
        EXPECT_TRUE(waitFor([&] { return longestRun(window, kVisualColour, home).length > 0; },
                            kPatience, std::chrono::milliseconds(100)))
            << "the strip's trial bars";
        ASSERT_TRUE(pressKeys("Escape"));
        EXPECT_TRUE(vokarin.waitFor(seconds(30)).has_value()) << readFile(home.file("err.txt"));
    }
}

} // namespace
} // namespace vokarin::test
