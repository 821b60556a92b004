// Scripted devices for the runner's tests: a virtual clock that moves only
// when the runner polls the input or waits, and a display, sound output, input,
// test-signal lines and link that do what the test says and write down what
// the runner asked of them, with the virtual time of each call.
//
// The devices record into a Journal owned by the test, so what they saw
// survives the runner releasing them.
#pragma once

#include "devices/display.h"
#include "devices/impulse_lines.h"
#include "devices/response_input.h"
#include "devices/sound_device.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "runner/runner_devices.h"
#include "sync/sync_link.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vokarin::test {

class VirtualClock : public Clock {
  public:
    int64_t nowMicroseconds() override { return us; }
    void sleepUntil(int64_t target) override { us = std::max(us, target); }
    void waitNext(int64_t pollUs, int64_t eventUs) override {
        us = std::max(us, std::min(pollUs, eventUs));
    }
    void advance(int64_t step) { us += step; }
    int64_t us = 0;
};

struct Call {
    std::string what; // "flip", "play", "lines 1", "fillVisible", ...
    int64_t us;       // virtual time of the call
};

// What the devices were asked, in order. Room is made up front and the names
// are short, so recording allocates nothing while a trial runs.
struct Journal {
    // Room for 16384 entries in each list. Recording more still works, but the vector then
    // reallocates in the middle of a run.
    Journal() {
        calls.reserve(1 << 14);
        sent.reserve(1 << 14);
        sentUs.reserve(1 << 14);
    }
    std::vector<Call> calls;
    std::vector<uint8_t> sent; // bytes sent over the link
    // Runs parallel to sent: entry i is the virtual time at which byte i went out.
    // ScriptedLink::ackTime relies on the two staying the same length.
    std::vector<int64_t> sentUs;
    int64_t count(const std::string& what) const {
        int64_t n = 0;
        for (const Call& c : calls)
            n += c.what == what;
        return n;
    }
    // Virtual times (µs) of every call named `what`.
    std::vector<int64_t> times(const std::string& what) const {
        std::vector<int64_t> t;
        for (const Call& c : calls)
            if (c.what == what)
                t.push_back(c.us);
        return t;
    }
};

// A key or button event the input reports at the first poll at or after `us`.
struct ScriptedEvent {
    // Only the front of the queue is examined, so events must be queued in time order. Two events
    // with the same time come out at two successive polls.
    int64_t us;
    int code;
};

// Bytes the link makes available at the first poll at or after `us`; with
// afterAcks > 0, `us` counts from the moment that many 132 bytes were sent.
struct ScriptedBytes {
    std::vector<uint8_t> bytes;
    int64_t us = 0;
    int afterAcks = 0;
};

// The first input poll at or after `us` takes `extraUs` longer (the process
// was held up).
struct ScriptedStall {
    int64_t us;
    int64_t extraUs;
};

struct Script {
    // Clock.
    int64_t pollStepUs = 100; // each input poll takes this long
    std::deque<ScriptedStall> stalls;
    // Display.
    OpenResult displayOpen = OpenResult::Ok;
    SetModeResult setMode = SetModeResult::Ok;
    bool refuse24Bits = false;
    int refreshRate = 100;
    int64_t flipCompletesAfterUs = 2000; // swap done this long after the flip call
    int64_t flipCallUs = 0;              // time spent inside flip()
    int64_t drawCallUs = 0;              // time spent drawing a picture into the hidden page
    bool flipFails = false;
    FlipPacing pacing{SwapPacing::Paced, 10'000};
    // Sound.
    bool soundOpens = true;
    std::map<std::string, WaveFormat> sounds; // file name -> its format (1 s long)
    bool playFails = false;
    // Input.
    InputOpenCode inputOpen = InputOpenCode::Ok;
    std::deque<ScriptedEvent> events;
    // Test signal.
    bool signalOpens = true;
    bool setLinesFails = false;
    // Link.
    SyncPortSettings link;
    bool linkUsable = true;
    bool linkPollFails = false;
    bool linkSendFails = false;
    int linkSendFailsAt = 0; // the n-th send (1-based) fails, 0 none
    // The n-th send (1-based) finds the link full and waits until the wait
    // check gives it up, after which the link is closed; 0 none.
    int linkSendBlocksAt = 0;
    std::deque<ScriptedBytes> incoming;
    bool stopWhenIdle = true; // Escape once the link has nothing more to give
};

// What the devices say when they do not open.
inline constexpr const char* kScriptedNoScreen = "no screen";
inline constexpr const char* kScriptedNoSoundOutput = "no sound output";

class ScriptedDisplay : public Display {
  public:
    ScriptedDisplay(Script& script, Journal& journal, VirtualClock& clock)
        : s_(script), j_(journal), clock_(clock) {}
    OpenResult Open() override { return s_.displayOpen; }
    std::string openFailure() const override {
        return s_.displayOpen == OpenResult::Ok ? "" : kScriptedNoScreen;
    }
    SetModeResult SetMode(int width, int height, int bits) override {
        note("setMode " + std::to_string(width) + "x" + std::to_string(height) + "x" +
             std::to_string(bits));
        if (s_.setMode != SetModeResult::Ok || (s_.refuse24Bits && bits == 24))
            return s_.setMode != SetModeResult::Ok ? s_.setMode : SetModeResult::ModeRefused;
        width_ = width;
        height_ = height;
        flips_ = 0;
        pendingUs_ = -1;
        done_ = {};
        return SetModeResult::Ok;
    }
    void Close() override { note("closeDisplay"); }
    DrawResult FillVisible(const Rect&, Colour c) override {
        note(c == kBlack ? "fillVisible black" : "fillVisible");
        return DrawResult::Ok;
    }
    DrawResult FillHidden(const Rect&, Colour c) override {
        note(c == kBlack ? "fillHidden black" : "fillHidden");
        return DrawResult::Ok;
    }
    DrawResult DrawToHidden(const Bitmap&, ImagePlacement, Colour) override {
        note("drawToHidden");
        clock_.advance(s_.drawCallUs);
        return DrawResult::Ok;
    }
    DrawResult DrawToVisible(const Bitmap&, ImagePlacement) override {
        note("drawToVisible");
        return DrawResult::Ok;
    }
    DrawResult BlitToHidden(const Bitmap& b, int, int) override {
        note(b.pixel(0, 0) == kBlack.pixel() ? "marker 0" : "marker 1");
        return DrawResult::Ok;
    }
    CanFlipResult CanFlip() override {
        complete();
        return pendingUs_ >= 0 ? CanFlipResult::Pending : CanFlipResult::Yes;
    }
    FlipResult Flip() override {
        complete();
        if (s_.flipFails || pendingUs_ >= 0)
            return FlipResult::Refused;
        note("flip");
        ++flips_;
        pendingUs_ = clock_.us + s_.flipCompletesAfterUs;
        clock_.advance(s_.flipCallUs);
        return FlipResult::Ok;
    }
    DrawResult WriteVisible(int x, int y, std::string_view text) override {
        note("write " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(text));
        return DrawResult::Ok;
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    int refreshRate() const override { return s_.refreshRate; }
    FlipCompletion lastFlipCompletion() const override {
        const_cast<ScriptedDisplay*>(this)->complete();
        return done_;
    }
    FlipPacing flipPacing() const override { return s_.pacing; }

  private:
    void complete() {
        if (pendingUs_ >= 0 && clock_.us >= pendingUs_) {
            // Reports the scheduled time, not the time of asking: a swap due at 12000 but first
            // noticed at 12100 is still stamped 12000.
            done_ = FlipCompletion{flips_, pendingUs_};
            pendingUs_ = -1;
        }
    }
    void note(std::string what) { j_.calls.push_back(Call{std::move(what), clock_.us}); }
    Script& s_;
    Journal& j_;
    VirtualClock& clock_;
    int width_ = 0, height_ = 0;
    uint64_t flips_ = 0;
    int64_t pendingUs_ = -1;
    FlipCompletion done_;
};

class ScriptedSound : public SoundDevice {
  public:
    ScriptedSound(Script& script, Journal& journal, VirtualClock& clock)
        : s_(script), j_(journal), clock_(clock) {}
    bool Open() override { return s_.soundOpens; }
    std::string openFailure() const override { return s_.soundOpens ? "" : kScriptedNoSoundOutput; }
    void Close() override { j_.calls.push_back({"closeSound", clock_.us}); }
    SoundHandle LoadWave(const std::string& path) override {
        j_.calls.push_back({"loadWave", clock_.us});
        const auto it = s_.sounds.find(std::filesystem::path(path).filename().string());
        if (it == s_.sounds.end())
            return nullptr;
        const WaveFormat& f = it->second;
        return std::make_shared<SoundBuffer>(f, std::vector<uint8_t>(f.avgBytesPerSec, 1));
    }
    bool Play(const SoundHandle& buffer) override {
        j_.calls.push_back({"play", clock_.us});
        return buffer && !s_.playFails;
    }
    bool Stop() override { return true; }
    bool IsPlaying() override { return false; }

  private:
    Script& s_;
    Journal& j_;
    VirtualClock& clock_;
};

class ScriptedInput : public ResponseInput {
  public:
    ScriptedInput(Script& script, Journal& journal, VirtualClock& clock)
        : s_(script), j_(journal), clock_(clock) {}
    InputOpenCode Open() override { return s_.inputOpen; }
    int Poll() override {
        clock_.advance(s_.pollStepUs);
        if (!s_.stalls.empty() && clock_.us >= s_.stalls.front().us) {
            clock_.advance(s_.stalls.front().extraUs);
            s_.stalls.pop_front();
        }
        ++polls;
        if (!s_.events.empty() && clock_.us >= s_.events.front().us) {
            const int code = s_.events.front().code;
            s_.events.pop_front();
            j_.calls.push_back({"input " + std::to_string(code), clock_.us});
            return code;
        }
        return kNoInputEvent;
    }
    void Close() override {}
    int64_t polls = 0;

  private:
    Script& s_;
    Journal& j_;
    VirtualClock& clock_;
};

class ScriptedSignal : public TestSignalLines {
  public:
    ScriptedSignal(Script& script, Journal& journal, VirtualClock& clock)
        : s_(script), j_(journal), clock_(clock) {}
    bool Open() override {
        j_.calls.push_back({"openSignal", clock_.us});
        return s_.signalOpens;
    }
    bool SetLines(bool on) override {
        j_.calls.push_back({on ? "lines 1" : "lines 0", clock_.us});
        return !s_.setLinesFails;
    }
    void Close() override { j_.calls.push_back({"closeSignal", clock_.us}); }

  private:
    Script& s_;
    Journal& j_;
    VirtualClock& clock_;
};

class ScriptedLink : public SyncLink {
  public:
    ScriptedLink(Script& script, Journal& journal, VirtualClock& clock)
        : s_(script), j_(journal), clock_(clock) {}
    const SyncPortSettings& Settings() const override { return s_.link; }
    bool Open(uint32_t, uint32_t) override { return true; }
    void Close() override {}
    bool IsUsable() const override { return s_.linkUsable && !givenUp_; }
    SyncPollResult Poll() override {
        if (s_.linkPollFails || givenUp_)
            return SyncPollResult{1, 0};
        while (!s_.incoming.empty()) {
            const ScriptedBytes& next = s_.incoming.front();
            if (next.afterAcks > 0) {
                const int64_t ackUs = ackTime(next.afterAcks);
                if (ackUs < 0 || clock_.us < ackUs + next.us)
                    break;
            } else if (clock_.us < next.us) {
                break;
            }
            buffer_.insert(buffer_.end(), next.bytes.begin(), next.bytes.end());
            s_.incoming.pop_front();
        }
        if (buffer_.empty() && s_.incoming.empty() && s_.stopWhenIdle)
            s_.events.push_back({clock_.us, kEscapeEvent});
        return SyncPollResult{0, static_cast<uint32_t>(buffer_.size())};
    }
    bool Read(uint8_t* out, uint32_t n) override {
        if (buffer_.size() < n)
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            out[i] = buffer_.front();
            buffer_.pop_front();
        }
        return true;
    }
    bool Send(const uint8_t* bytes, uint32_t n) override {
        ++sends_;
        if (givenUp_ || s_.linkSendFails || sends_ == s_.linkSendFailsAt)
            return false;
        if (sends_ == s_.linkSendBlocksAt) {
            // Without a check the send would wait for ever; the bound only
            // keeps a faulty runner from hanging the test.
            for (int i = 0; i < 1000000; ++i)
                if (check_ && check_()) {
                    j_.calls.push_back({"sendGivenUp", clock_.us});
                    givenUp_ = true;
                    return false;
                }
            j_.calls.push_back({"sendNeverGivenUp", clock_.us});
            return false;
        }
        for (uint32_t i = 0; i < n; ++i) {
            j_.sent.push_back(bytes[i]);
            j_.sentUs.push_back(clock_.us);
        }
        return true;
    }
    void SetSendWaitCheck(SendWaitCheck check) override { check_ = std::move(check); }
    bool DiscardInput() override {
        buffer_.clear();
        return true;
    }
    std::string ErrorText() const override {
        return "SOCKET Error (LAN error), WSAGetLastError() 10054";
    }

  private:
    // When the n-th 132 was sent, -1 before.
    int64_t ackTime(int n) const {
        for (size_t i = 0; i < j_.sent.size(); ++i)
            if (j_.sent[i] == 132 && --n == 0)
                return j_.sentUs[i];
        return -1;
    }
    Script& s_;
    Journal& j_;
    VirtualClock& clock_;
    std::deque<uint8_t> buffer_;
    int sends_ = 0;
    SendWaitCheck check_;
    bool givenUp_ = false;
};

// The devices it makes share its clock and refer to the test's script and journal, so all of these
// must outlive the runner that owns the devices.
class ScriptedFactory : public RunnerDeviceFactory {
  public:
    ScriptedFactory(Script& script, Journal& journal, const std::string& settingsRoot)
        : s_(script), j_(journal), store_(settingsRoot) {}
    Clock& clock() override { return clock_; }
    const SettingsStore& settings() override { return store_; }
    std::unique_ptr<TestSignalLines> makeTestSignalLines(const std::string&) override {
        return std::make_unique<ScriptedSignal>(s_, j_, clock_);
    }
    std::unique_ptr<SyncLink> makeSyncLink(const std::string&) override {
        return std::make_unique<ScriptedLink>(s_, j_, clock_);
    }
    std::unique_ptr<SoundDevice> makeSoundDevice() override {
        return std::make_unique<ScriptedSound>(s_, j_, clock_);
    }
    std::unique_ptr<Display> makeDisplay() override {
        return std::make_unique<ScriptedDisplay>(s_, j_, clock_);
    }
    std::unique_ptr<ResponseInput> makeInput() override {
        auto input = std::make_unique<ScriptedInput>(s_, j_, clock_);
        input_ = input.get();
        return input;
    }
    VirtualClock clock_;
    // Not owning: it points to the input made last and dangles once the runner releases that
    // device.
    ScriptedInput* input_ = nullptr;

  private:
    Script& s_;
    Journal& j_;
    SettingsStore store_;
};

} // namespace vokarin::test
