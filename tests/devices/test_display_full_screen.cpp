/*
 * Checks the full-screen display with its two pages, one visible and one hidden, and the rules for
 * choosing a video mode. A display is opened, given a mode, drawn on and flipped; a flip is
 * finished by the presenter, so the tests wait with `waitUntilPresented` or poll `CanFlip` before
 * they look at its completion. Most of this runs on whatever SDL driver is set, while the later
 * tests start an X server of their own to compare real screen pixels and the spacing of flips. The
 * mode rules are tested on a fake display that only records what it was asked for.
 */
#include "devices/compositor.h"
#include "devices/display_stimulus.h"
#include "devices/full_screen_display.h"
#include "devices/image_file.h"
#include "support/temp_dir.h"
#include "support/xvfb.h"
#include "test_display_pictures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <optional>

namespace vokarin {
namespace {

constexpr Colour kRed{255, 0, 0};
constexpr Colour kBlue{0, 0, 255};

// Chooses the SDL video driver for one test and restores the previous one.
class VideoDriver {
  public:
    explicit VideoDriver(const char* driver) {
        // Copied into a string at once, because the pointer from `getenv` may no longer be valid
        // after the `setenv` below.
        if (const char* previous = std::getenv("SDL_VIDEODRIVER")) {
            previous_ = previous;
        }
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~VideoDriver() { setenv("SDL_VIDEODRIVER", previous_.c_str(), 1); }

  private:
    // Stays in force when the variable was not set before: the destructor then leaves the dummy
    // driver chosen for the tests that follow.
    std::string previous_ = "dummy";
};

TEST(FullScreenDisplay, ResultCodesOutsideTheLifecycle) {
    MonotonicClock clock;
    CFullScreenDisplay display(clock);
    display.Close(); // never opened: harmless
    EXPECT_EQ(display.SetMode(640, 480, 16), SetModeResult::NotOpen);
    ASSERT_EQ(display.Open(), OpenResult::Ok);
    const Bitmap picture = *Bitmap::make(4, 4);
    // The display is open but has no mode yet, so there are no pages. The drawing calls and
    // `CanFlip` say so with NoPage, while `Flip` answers Refused.
    EXPECT_EQ(display.CanFlip(), CanFlipResult::NoPage);
    EXPECT_EQ(display.Flip(), FlipResult::Refused);
    EXPECT_EQ(display.FillHidden(Rect{0, 0, 1, 1}, kRed), DrawResult::NoPage);
    EXPECT_EQ(display.FillVisible(Rect{0, 0, 1, 1}, kRed), DrawResult::NoPage);
    EXPECT_EQ(display.DrawToHidden(picture, ImagePlacement::Center, kRed), DrawResult::NoPage);
    EXPECT_EQ(display.DrawToVisible(picture, ImagePlacement::Center), DrawResult::NoPage);
    EXPECT_EQ(display.BlitToHidden(picture, 0, 0), DrawResult::NoPage);
    EXPECT_EQ(display.WriteVisible(0, 0, "x"), DrawResult::NoPage);
    // A depth of 12 bits and a width of 0 are refused, and a refused mode leaves the display
    // without pages, so the width stays 0.
    EXPECT_EQ(display.SetMode(640, 480, 12), SetModeResult::ModeRefused);
    EXPECT_EQ(display.SetMode(0, 480, 16), SetModeResult::ModeRefused);
    EXPECT_EQ(display.width(), 0);
    // With no mode there is no refresh rate to go by, and the period falls back to 10 ms.
    EXPECT_EQ(display.framePeriodMs(), 10);
    // Closing twice must be as harmless as closing before the first `Open`.
    display.Close();
    display.Close();
}

// The OpenGL libraries stay mapped for the whole process (SDL unloads them
// when video closes), so that leak reports from inside them name them and the
// suppressions for system libraries apply.
void keepGlLibrariesLoaded() {
    for (const char* library :
         {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // The result is not looked at: a library that this machine lacks is simply not held.
        // `RTLD_NODELETE` is what keeps the others mapped after SDL closes them.
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
}

// With no X display SDL falls back by itself to a driver that shows nothing;
// the display opens without a screen only when SDL_VIDEODRIVER names one.
TEST(FullScreenDisplay, OpensWithoutAScreenOnlyWhenAskedTo) {
    struct Case {
        const char* driver;
        bool opens;
    };
    // In the last case the drivers are tried in turn: x11 finds no display, then offscreen opens
    // because it was named.
    const Case cases[] = {
        {"", false}, {"x11", false}, {"dummy", true}, {"offscreen", true}, {"x11,offscreen", true},
    };
    keepGlLibrariesLoaded();
    // An optional keeps "not set" apart from "set but empty". The value is copied before
    // `unsetenv` makes the pointer useless.
    std::optional<std::string> display;
    if (const char* value = std::getenv("DISPLAY")) {
        display = value;
    }
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        VideoDriver driver(c.driver);
        MonotonicClock clock;
        CFullScreenDisplay screen(clock);
        // Where no opening is expected there are still two good outcomes: a failure with an
        // explanation, or a real screen that SDL found without X.
        const OpenResult opened = screen.Open();
        if (c.opens) {
            EXPECT_EQ(opened, OpenResult::Ok) << screen.openFailure();
            EXPECT_EQ(screen.openFailure(), "");
        } else if (opened == OpenResult::Ok) {
            // A console screen (KMS) is a real screen.
            const std::string used = SDL_GetCurrentVideoDriver();
            EXPECT_NE(used, "offscreen");
            EXPECT_NE(used, "dummy");
        } else {
            // The text must give both the cause and the way out, which is to name the dummy
            // driver.
            EXPECT_EQ(opened, OpenResult::NotCreated);
            EXPECT_NE(screen.openFailure().find("There is no display"), std::string::npos)
                << screen.openFailure();
            EXPECT_NE(screen.openFailure().find("SDL_VIDEODRIVER=dummy"), std::string::npos);
        }
        // Closed in each round, so that the next driver starts with SDL video shut down.
        screen.Close();
    }
    if (display) {
        ::setenv("DISPLAY", display->c_str(), 1);
    }
}

TEST(FullScreenDisplay, FramePeriodFromTheRefreshRate) {
    // Whole milliseconds, rounded down: 1000 / 60 = 16 and 1000 / 144 = 6. Rates of 0 or below
    // give 10, and so does 1001, where the division would yield a period of 0.
    const std::pair<int, int> cases[] = {{60, 16}, {75, 13},   {100, 10}, {144, 6},
                                         {0, 10},  {1001, 10}, {-5, 10}};
    for (const auto& [hz, period] : cases) {
        EXPECT_EQ(Display::framePeriodForRefreshRate(hz), period) << hz;
    }
}

// A display that refuses the depths it is told to, to check the run's rule.
class RefusingDisplay final : public Display {
  public:
    explicit RefusingDisplay(std::vector<int> refused) : refused_(std::move(refused)) {}
    OpenResult Open() override { return OpenResult::Ok; }
    SetModeResult SetMode(int width, int height, int bits) override {
        // Noted before the decision, so refused attempts are in the list too. `size` keeps only
        // the last attempt.
        tried.push_back(bits);
        size = {width, height};
        return std::find(refused_.begin(), refused_.end(), bits) != refused_.end()
                   ? SetModeResult::ModeRefused
                   : SetModeResult::Ok;
    }
    // The rest of the interface does nothing and reports success, since the mode rules are tested
    // through `SetMode` alone.
    void Close() override {}
    DrawResult FillVisible(const Rect&, Colour) override { return DrawResult::Ok; }
    DrawResult FillHidden(const Rect&, Colour) override { return DrawResult::Ok; }
    DrawResult DrawToHidden(const Bitmap&, ImagePlacement, Colour) override {
        return DrawResult::Ok;
    }
    DrawResult DrawToVisible(const Bitmap&, ImagePlacement) override { return DrawResult::Ok; }
    DrawResult BlitToHidden(const Bitmap&, int, int) override { return DrawResult::Ok; }
    CanFlipResult CanFlip() override { return CanFlipResult::Yes; }
    FlipResult Flip() override { return FlipResult::Ok; }
    DrawResult WriteVisible(int, int, std::string_view) override { return DrawResult::Ok; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    int refreshRate() const override { return 0; }
    FlipCompletion lastFlipCompletion() const override { return {}; }

    std::vector<int> tried;
    std::pair<int, int> size;

  private:
    std::vector<int> refused_;
};

TEST(FullScreenDisplay, RunModeRetriesARefusedTrueColourModeWith32Bits) {
    struct Case {
        int bits;
        std::vector<int> refused;
        SetModeResult result;
        std::vector<int> tried;
    };
    // Only 24 bits gets a second try, once and with 32. A refused 16-bit mode fails at once, and
    // an accepted 24-bit mode is not followed by another attempt.
    const Case cases[] = {
        {24, {24}, SetModeResult::Ok, {24, 32}},
        {24, {24, 32}, SetModeResult::ModeRefused, {24, 32}},
        {16, {16}, SetModeResult::ModeRefused, {16}},
        {24, {}, SetModeResult::Ok, {24}},
    };
    for (const Case& c : cases) {
        RefusingDisplay display(c.refused);
        EXPECT_EQ(setRunMode(display, 640, 480, c.bits), c.result);
        EXPECT_EQ(display.tried, c.tried);
    }
}

TEST(FullScreenDisplay, RunVideoModeComesFromTheTable) {
    struct Case {
        int mode;
        std::pair<int, int> size;
        std::vector<int> tried; // with 24 bits refused
    };
    // Modes 31, -1 and 1000000 lie outside the table and get the same 640 × 480 in 16 bits as mode
    // 0. The entries tried with 24 and then 32 are 24-bit modes, because this display refuses 24.
    const Case cases[] = {
        {0, {640, 480}, {16}},       {9, {1024, 768}, {24, 32}}, {30, {1920, 1080}, {24, 32}},
        {1, {640, 480}, {8}},        {31, {640, 480}, {16}},     {-1, {640, 480}, {16}},
        {1000000, {640, 480}, {16}},
    };
    for (const Case& c : cases) {
        RefusingDisplay display({24});
        setRunVideoMode(display, c.mode);
        EXPECT_EQ(display.size, c.size) << c.mode;
        EXPECT_EQ(display.tried, c.tried) << c.mode;
    }
}

TEST(FullScreenDisplay, FlipExchangesThePagesAndRecordsItsCompletion) {
    MonotonicClock clock;
    CFullScreenDisplay display(clock);
    ASSERT_EQ(display.Open(), OpenResult::Ok);
    ASSERT_EQ(display.SetMode(640, 480, 16), SetModeResult::Ok);
    EXPECT_EQ(display.width(), 640);
    EXPECT_EQ(display.height(), 480);
    EXPECT_EQ(display.requestedBits(), 16);
    EXPECT_EQ(display.hiddenPage().pixel(0, 0), kBlack.pixel());
    // Lets the presenter finish showing the first page; that does not count as a flip, so the
    // completion still has number 0.
    display.waitUntilPresented();
    EXPECT_EQ(display.lastFlipCompletion().flip, 0u);

    ASSERT_EQ(display.FillHidden(Rect{0, 0, 640, 480}, kRed), DrawResult::Ok);
    // Taken before the flip is asked for, so it is a lower bound for the completion time.
    const int64_t before = clock.nowMicroseconds();
    ASSERT_EQ(display.CanFlip(), CanFlipResult::Yes);
    ASSERT_EQ(display.Flip(), FlipResult::Ok);
    display.waitUntilPresented();
    EXPECT_EQ(display.CanFlip(), CanFlipResult::Yes);
    const FlipCompletion completion = display.lastFlipCompletion();
    EXPECT_EQ(completion.flip, 1u);
    EXPECT_GE(completion.microseconds, before);
    // The page shown before is the hidden one now.
    EXPECT_EQ(display.hiddenPage().pixel(0, 0), kBlack.pixel());
    // There are only two pages, so the second flip brings the red one back: hidden is black after
    // flip 1 and red after flip 2.
    ASSERT_EQ(display.Flip(), FlipResult::Ok);
    display.waitUntilPresented();
    EXPECT_EQ(display.hiddenPage().pixel(0, 0), kRed.pixel());
    EXPECT_EQ(display.lastFlipCompletion().flip, 2u);

    // A new mode drops the pages: fresh black pages, flips counted anew.
    ASSERT_EQ(display.SetMode(800, 600, 32), SetModeResult::Ok);
    EXPECT_EQ(display.hiddenPage().width(), 800);
    EXPECT_EQ(display.hiddenPage().pixel(0, 0), kBlack.pixel());
    EXPECT_EQ(display.lastFlipCompletion().flip, 0u);
    display.Close();
    // Closing drops the pages, and the display is back in the state it had before `SetMode`.
    EXPECT_EQ(display.CanFlip(), CanFlipResult::NoPage);
}

// Drawing on this thread while the presenter shows pages: every flip is
// counted once, completions go forward, and drawing into the visible page
// right after a flip does not hold the next flip back once it is shown.
TEST(FullScreenDisplay, FlipsInARowWhileDrawing) {
    MonotonicClock clock;
    CFullScreenDisplay display(clock);
    ASSERT_EQ(display.Open(), OpenResult::Ok);
    ASSERT_EQ(display.SetMode(800, 600, 32), SetModeResult::Ok);
    int64_t previous = 0;
    // The counter doubles as the shade of red, so each page differs from the one before.
    for (uint8_t i = 1; i <= 20; ++i) {
        ASSERT_EQ(display.FillHidden(Rect{0, 0, 800, 600}, Colour{i, 0, 0}), DrawResult::Ok);
        display.waitUntilPresented();
        ASSERT_EQ(display.CanFlip(), CanFlipResult::Yes);
        ASSERT_EQ(display.Flip(), FlipResult::Ok);
        // Drawn while the presenter may still be busy with the flip just made. The hidden page is
        // filled right after it for the same reason.
        ASSERT_EQ(display.FillVisible(Rect{0, 0, 10, 10}, kBlue), DrawResult::Ok);
        ASSERT_EQ(display.FillHidden(Rect{0, 0, 800, 600}, kBlack), DrawResult::Ok);
        display.waitUntilPresented();
        const FlipCompletion completion = display.lastFlipCompletion();
        EXPECT_EQ(completion.flip, i);
        // Equal times are allowed, because the clock counts in whole microseconds.
        EXPECT_GE(completion.microseconds, previous);
        previous = completion.microseconds;
    }
    display.Close();
}

TEST(FullScreenDisplay, PrepareVisualDrawsIntoTheHiddenPage) {
    MonotonicClock clock;
    CFullScreenDisplay display(clock);
    ASSERT_EQ(display.Open(), OpenResult::Ok);
    ASSERT_EQ(display.SetMode(640, 480, 16), SetModeResult::Ok);
    const Colour border{0, 128, 0};
    ASSERT_EQ(
        prepareImageVisual(display, test::patterned(320, 200), ImagePlacement::Center, border), 0);
    // Centred, the 320 × 200 picture starts at (640 - 320) / 2 = 160 and (480 - 200) / 2 = 140.
    // One pixel to the left of that is already border.
    EXPECT_EQ(display.hiddenPage().pixel(160, 140), test::sourcePixel(0, 0));
    EXPECT_EQ(display.hiddenPage().pixel(159, 140), border.pixel());
    // A 2 × 2 picture at 638, 478 just fits and ends on the last pixel of the page, 639, 479.
    ASSERT_EQ(display.BlitToHidden(*Bitmap::make(2, 2, kBlue), 638, 478), DrawResult::Ok);
    EXPECT_EQ(display.hiddenPage().pixel(639, 479), kBlue.pixel());
}

// Pixels of the X server's root window, through ImageMagick.
std::optional<Bitmap> screenshot(const test::TempDir& dir) {
    const std::string path = dir.file("screen.png");
    // `import` exits with an error when it cannot reach the X server or is not installed; the
    // caller then gets no bitmap and its assertion stops the test.
    if (test::runCommand("import -window root png:" + test::shellQuote(path)) != 0) {
        return std::nullopt;
    }
    return loadImageFile(path);
}

class RealWindow : public ::testing::TestWithParam<const char*> {
  protected:
    // Run once before the first test of the suite, so the libraries are held before any display
    // loads and releases them.
    static void SetUpTestSuite() { keepGlLibrariesLoaded(); }
};

// The screen size of the X server; the mode is always 640 × 480: exact, or
// scaled up twice on a 1280 × 960 screen.
TEST_P(RealWindow, AfterAFlipTheScreenShowsThePageThatWasHidden) {
    // Declared before the display, so it is destroyed after it: the window is gone before its X
    // server stops.
    test::Xvfb x(std::string(GetParam()) + "x24");
    ASSERT_TRUE(x.running());
    VideoDriver driver("x11");
    // Positions on the page are multiplied by this to find them in the screenshot, which has the
    // size of the screen.
    const int scale = std::string(GetParam()) == "640x480" ? 1 : 2;
    MonotonicClock clock;
    CFullScreenDisplay display(clock);
    ASSERT_EQ(display.Open(), OpenResult::Ok);
    ASSERT_EQ(display.SetMode(640, 480, 24), SetModeResult::Ok);
    ASSERT_EQ(display.FillHidden(Rect{0, 0, 640, 480}, kRed), DrawResult::Ok);
    // Covers columns 100 to 119 and rows 50 to 59. The checks below look inside it at 105, 55 and
    // just to its right at 125, 55, so a shifted or wrongly scaled page is noticed.
    ASSERT_EQ(display.FillHidden(Rect{100, 50, 20, 10}, kBlue), DrawResult::Ok);
    ASSERT_EQ(display.Flip(), FlipResult::Ok);
    display.waitUntilPresented();
    EXPECT_EQ(display.lastFlipCompletion().flip, 1u);

    const test::TempDir dir;
    auto shot = screenshot(dir);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 640 * scale);
    EXPECT_EQ(shot->pixel(10 * scale, 10 * scale), kRed.pixel());
    EXPECT_EQ(shot->pixel(105 * scale, 55 * scale), kBlue.pixel());
    EXPECT_EQ(shot->pixel(125 * scale, 55 * scale), kRed.pixel());

    // Drawing into the visible page shows at once, without a flip.
    ASSERT_EQ(display.WriteVisible(300, 200, "Test"), DrawResult::Ok);
    // The call returns before the screen has changed, so the screenshot has to wait for the
    // presenter here too.
    display.waitUntilPresented();
    shot = screenshot(dir);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixel(301 * scale, 201 * scale), kBlue.pixel()) << "message background";
    // Searches the first 40 columns and 16 rows of the message for one text pixel, since the exact
    // shape of the letters is not fixed. Both loops stop at the first hit.
    bool yellow = false;
    for (int y = 200 * scale; y < 216 * scale && !yellow; ++y) {
        for (int xx = 300 * scale; xx < 340 * scale && !yellow; ++xx) {
            // Scaled pages are filtered: yellowish is enough.
            const uint32_t p = shot->pixel(xx, y);
            // Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest 8. Much red and
            // green with little blue is yellow; the blue background fails all three conditions.
            yellow = ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 80;
        }
    }
    EXPECT_TRUE(yellow) << "message text";
    display.Close();
}

// The first screen has exactly the size of the mode, the second is twice as wide and high.
INSTANTIATE_TEST_SUITE_P(Screens, RealWindow, ::testing::Values("640x480", "1280x960"));

// Flips as fast as the display takes them, on drivers that give no swaps
// locked to a refresh: X under Xvfb (its GLX refuses the swap interval), the
// offscreen driver (takes the interval, does not wait) and the dummy driver
// (no OpenGL). Each page reaches the screen at least one refresh period after
// the one before, and a flip is pending until its page could be shown.
class UnlockedSwaps : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() { keepGlLibrariesLoaded(); }
};

TEST_P(UnlockedSwaps, ThePresenterPacesFlipsOneRefreshApart) {
    test::Xvfb x("640x480x24");
    ASSERT_TRUE(x.running());
    VideoDriver driver(GetParam());
    MonotonicClock clock;
    CFullScreenDisplay display(clock);
    ASSERT_EQ(display.Open(), OpenResult::Ok);
    ASSERT_EQ(display.SetMode(640, 480, 24), SetModeResult::Ok);
    const FlipPacing pacing = display.flipPacing();
    EXPECT_EQ(pacing.pacing, SwapPacing::Paced);
    const int hz = display.refreshRate();
    // In microseconds: 60 Hz gives 1000000 / 60 = 16666. An unknown rate gives 10000, the same 10
    // ms as the frame period used without one.
    EXPECT_EQ(pacing.periodUs, hz > 0 ? 1'000'000 / hz : 10'000);

    std::vector<int64_t> shown;
    for (uint8_t i = 1; i <= 12; ++i) {
        ASSERT_EQ(display.FillHidden(Rect{0, 0, 640, 480}, Colour{i, 0, 0}), DrawResult::Ok);
        // Polls without sleeping, so that each flip is asked for at the earliest moment the
        // display allows; a pause here would hide flips that come too close together.
        while (display.CanFlip() != CanFlipResult::Yes) {
        }
        if (i > 1) {
            // This is the completion of the flip made in the previous round, so there is none to
            // read in the first. It must be read before the next `Flip`.
            shown.push_back(display.lastFlipCompletion().microseconds);
        }
        ASSERT_EQ(display.Flip(), FlipResult::Ok);
        // The state is asked for first and the clock read afterwards. If even this later time is
        // less than one period after the last page appeared, the new page cannot have been shown
        // yet and the flip must be pending. On a slow machine the time may already have passed,
        // and then nothing is checked.
        const CanFlipResult afterFlip = display.CanFlip();
        const int64_t checked = clock.nowMicroseconds();
        if (!shown.empty() && checked < shown.back() + pacing.periodUs) {
            EXPECT_EQ(afterFlip, CanFlipResult::Pending) << "flip " << int{i};
        }
    }
    display.waitUntilPresented();
    // The loop stored the completions of flips 1 to 11; the twelfth has no following round and is
    // added here.
    shown.push_back(display.lastFlipCompletion().microseconds);
    for (size_t i = 1; i < shown.size(); ++i) {
        // `shown[i]` belongs to flip i + 1, as the list starts at 0 and flips at 1. Only a gap
        // that is too short fails; a longer one can come from a busy machine.
        EXPECT_GE(shown[i] - shown[i - 1], pacing.periodUs) << "flip " << i + 1;
    }
    display.Close();
}

INSTANTIATE_TEST_SUITE_P(Drivers, UnlockedSwaps, ::testing::Values("x11", "offscreen", "dummy"));

} // namespace
} // namespace vokarin
