// The keyboard and mouse under a private X server: real X input events sent
// with xdotool into an SDL window, read by CResponseInput.
#include "devices/key_codes.h"
#include "devices/response_input_sdl.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "support/xvfb.h"

#include <SDL.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace vokarin {
namespace {

// The X server is started once for the whole suite, while SDL, the window and the input object are
// made anew for each test, so no key or button state passes from one test to the next.
class ResponseInputTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        x_ = new test::Xvfb("800x600x24");
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv that follows. The driver has to be set before SDL_Init, which is when SDL chooses
        // it.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver != nullptr)
            previousDriver_ = driver;
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    static void TearDownTestSuite() {
        if (previousDriver_)
            ::setenv("SDL_VIDEODRIVER", previousDriver_->c_str(), 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");
        delete x_;
        x_ = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp skips the test body but still runs TearDown, which therefore
        // has to cope with a window that was never made.
        ASSERT_TRUE(x_->running());
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("input", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        input_ = std::make_unique<CResponseInput>(window_);
        ASSERT_EQ(input_->Open(), InputOpenCode::Ok) << SDL_GetError();
        pointIntoWindow();
    }
    // Moves the pointer into the window until SDL sees it there: the window is
    // then mapped, and with no window manager it also has the keyboard.
    void pointIntoWindow() {
        Uint32 start = SDL_GetTicks();
        for (int step = 0;; ++step) {
            // The target alternates between two points because moving the pointer to where it
            // already is produces no motion event. Each try then waits up to 50 times 2 ms before
            // the next one.
            ASSERT_EQ(xdotool(step % 2 ? "mousemove 101 101" : "mousemove 100 100"), 0);
            for (int i = 0; i < 50 && !pointerInWindow(); ++i) {
                SDL_PumpEvents();
                SDL_Delay(2);
            }
            if (pointerInWindow())
                break;
            ASSERT_LT(SDL_GetTicks() - start, Uint32{test::kPatienceMs})
                << "the window never got the pointer";
        }
        input_->Poll(); // absorb the state changes of getting there
    }
    bool pointerInWindow() const {
        int x = 0, y = 0;
        // The position alone is not enough: SDL must also name this window as the one under the
        // pointer.
        SDL_GetMouseState(&x, &y);
        return SDL_GetMouseFocus() == window_ && (x == 100 || x == 101) && (y == 100 || y == 101);
    }
    void TearDown() override {
        // The input object was given the window, so it goes before the window does, and SDL itself
        // is shut down last.
        input_.reset();
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    static int xdotool(const std::string& arguments) {
        return test::runCommand("xdotool " + arguments);
    }
    // Sends the input, then waits until SDL's own state shows `arrived`, so
    // that the next Poll sees all of it at once.
    static void send(const std::string& arguments, const std::function<bool()>& arrived) {
        // A zero exit status only says that xdotool ran; the event may still be on its way, hence
        // the wait below.
        ASSERT_EQ(xdotool(arguments), 0) << arguments;
        Uint32 start = SDL_GetTicks();
        while (!arrived()) {
            ASSERT_LT(SDL_GetTicks() - start, 5000u) << "input did not arrive: " << arguments;
            // Pumping refreshes SDL's key and button state but leaves the events in the queue, so
            // the Poll under test still has them to deal with.
            SDL_PumpEvents();
            SDL_Delay(1);
        }
    }
    // The key and direction are captured by value because the returned function outlives this
    // call.
    static std::function<bool()> keyIs(SDL_Scancode key, bool down) {
        return [key, down] { return (SDL_GetKeyboardState(nullptr)[key] != 0) == down; };
    }
    static std::function<bool()> buttonIs(Uint32 mask, bool down) {
        return [mask, down] { return ((SDL_GetMouseState(nullptr, nullptr) & mask) != 0) == down; };
    }
    static std::function<bool()> both(std::function<bool()> a, std::function<bool()> b) {
        return [a, b] { return a() && b(); };
    }

    static inline test::Xvfb* x_ = nullptr;
    static inline std::optional<std::string> previousDriver_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<CResponseInput> input_;
};

// A key is reported when it goes down, not while it stays down. The release itself reports
// nothing, but a Poll has to see it before the same key can count again.
TEST_F(ResponseInputTest, HeldKeyReportsOnceAndAgainAfterRelease) {
    send("keydown a", keyIs(SDL_SCANCODE_A, true));
    EXPECT_EQ(input_->Poll(), 0x1E);
    EXPECT_EQ(input_->Poll(), kNoInputEvent);
    EXPECT_EQ(input_->Poll(), kNoInputEvent);
    send("keyup a", keyIs(SDL_SCANCODE_A, false));
    EXPECT_EQ(input_->Poll(), kNoInputEvent);
    send("keydown a", keyIs(SDL_SCANCODE_A, true));
    EXPECT_EQ(input_->Poll(), 0x1E);
    send("keyup a", keyIs(SDL_SCANCODE_A, false));
}

// Only the state is read, so the events SDL queues are dropped at each
// poll: over a long period of slave mode the queue cannot fill.
TEST_F(ResponseInputTest, PollingEmptiesSDLsEventQueueAndStillSeesKeys) {
    send("mousemove 120 120 mousemove 140 140 keydown b", keyIs(SDL_SCANCODE_B, true));
    // Peeking with no buffer counts the queued events without removing them. The check makes sure
    // there is something to drop, or the zero count after Poll would prove nothing.
    ASSERT_GT(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    SDL_Delay(1); // the next poll fetches the window system's events
    EXPECT_EQ(input_->Poll(), 0x30);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    send("keyup b", keyIs(SDL_SCANCODE_B, false));
}

// Space is 57 and Left is 203, so 57 is returned. The 203 is lost rather than saved for the next
// Poll, even though Left is still held then.
TEST_F(ResponseInputTest, TwoKeysInOnePollReportTheLowerAndDropTheOther) {
    send("keydown Left keydown space",
         both(keyIs(SDL_SCANCODE_SPACE, true), keyIs(SDL_SCANCODE_LEFT, true)));
    EXPECT_EQ(input_->Poll(), 57);
    EXPECT_EQ(input_->Poll(), kNoInputEvent);
    send("keyup Left keyup space",
         both(keyIs(SDL_SCANCODE_SPACE, false), keyIs(SDL_SCANCODE_LEFT, false)));
    EXPECT_EQ(input_->Poll(), kNoInputEvent);
}

TEST_F(ResponseInputTest, KeysReportTheirScanCodes) {
    struct Case {
        const char* xdotoolKey;
        SDL_Scancode scancode;
        int code;
    };
    // The codes with 0x80 added are those of the extended keys: the keypad Enter is 0x1C + 0x80 =
    // 156 and Left is 0x4B + 0x80 = 203. The keypad End has no such bit and stays 0x4F, so it
    // remains distinct from the arrow and editing keys.
    const Case cases[] = {
        {"Escape", SDL_SCANCODE_ESCAPE, kEscapeEvent},
        {"Return", SDL_SCANCODE_RETURN, kEnterEvent},
        {"KP_Enter", SDL_SCANCODE_KP_ENTER, 156}, // a response, not the pause key
        {"space", SDL_SCANCODE_SPACE, 57},
        {"Left", SDL_SCANCODE_LEFT, 203},
        {"Up", SDL_SCANCODE_UP, 200},
        {"KP_End", SDL_SCANCODE_KP_1, 0x4F},
        {"KP_Subtract", SDL_SCANCODE_KP_MINUS, 0x4A},
        {"KP_Divide", SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {"Delete", SDL_SCANCODE_DELETE, 0xD3},
        {"Control_L", SDL_SCANCODE_LCTRL, 0x1D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdotoolKey);
        send(std::string("keydown ") + c.xdotoolKey, keyIs(c.scancode, true));
        EXPECT_EQ(input_->Poll(), c.code);
        // The key must be up, and seen up by a Poll, before the next case, or two keys would be
        // down together and only the lower code would be reported.
        send(std::string("keyup ") + c.xdotoolKey, keyIs(c.scancode, false));
        EXPECT_EQ(input_->Poll(), kNoInputEvent);
    }
}

TEST_F(ResponseInputTest, MouseButtonsReportAtTheirRelease) {
    struct Case {
        int xButton;
        Uint32 mask;
        int code;
    };
    // Mouse codes start at 256, above every one-byte key code. X numbers the middle button 2 and
    // the right one 3, but the reported codes put right before middle, 257 and 258.
    const Case cases[] = {
        {1, SDL_BUTTON_LMASK, 256},
        {3, SDL_BUTTON_RMASK, 257},
        {2, SDL_BUTTON_MMASK, 258},
        {8, SDL_BUTTON_X1MASK, 259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xButton);
        std::string button = std::to_string(c.xButton);
        send("mousedown " + button, buttonIs(c.mask, true));
        // The first Poll records the button as down and a second one stays silent, so holding a
        // button is not a response.
        EXPECT_EQ(input_->Poll(), kNoInputEvent);
        EXPECT_EQ(input_->Poll(), kNoInputEvent);
        send("mouseup " + button, buttonIs(c.mask, false));
        EXPECT_EQ(input_->Poll(), c.code);
        EXPECT_EQ(input_->Poll(), kNoInputEvent);
    }
}

// Unlike a second key, a mouse release that coincides with a key press is not lost: the key comes
// first and 256 follows on the next Poll.
TEST_F(ResponseInputTest, KeyPressWinsAndTheMouseReleaseFollowsNextPoll) {
    send("mousedown 1", buttonIs(SDL_BUTTON_LMASK, true));
    // This Poll must see the button down, since a release is only recognised as a change from that
    // state.
    EXPECT_EQ(input_->Poll(), kNoInputEvent);
    send("keydown a mouseup 1",
         both(keyIs(SDL_SCANCODE_A, true), buttonIs(SDL_BUTTON_LMASK, false)));
    EXPECT_EQ(input_->Poll(), 0x1E);
    EXPECT_EQ(input_->Poll(), 256);
    EXPECT_EQ(input_->Poll(), kNoInputEvent);
    send("keyup a", keyIs(SDL_SCANCODE_A, false));
}

// After Close, Poll gives the no-event value instead of failing. TearDown later destroys the
// object that has already been closed twice.
TEST_F(ResponseInputTest, ClosedInputReportsNothingAndClosesTwice) {
    input_->Close();
    EXPECT_EQ(input_->Poll(), kNoInputEvent);
    input_->Close();
}

TEST_F(ResponseInputTest, OpenWithoutAWindowFailsAtTheKeyboardStep) {
    // The fixture's own input is released first, so the windowless object is the only one in use.
    input_.reset();
    CResponseInput windowless(nullptr);
    EXPECT_EQ(windowless.Open(), InputOpenCode::KeyboardExclusive);
    EXPECT_EQ(windowless.Poll(), kNoInputEvent);
}

} // namespace
} // namespace vokarin
