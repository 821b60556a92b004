// The timing self-test: a synthetic test of N trials (a code at every entry)
// run by the real runner on the devices SDL is configured for, the codes
// going over TCP on 127.0.0.1 to a client inside the process. It uses a
// temporary program folder and settings of its own, so the user's are not
// touched. `vokarin-tool timing` prints its report; the runner's benchmarks
// read it.
#pragma once

#include "platform/clock.h"
#include "runner/run_result.h"
#include "runner/runner_devices.h"
#include "sync/sync_link.h"
#include "sync/sync_port.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vokarin {

// The product's link, opened and connected before the runner is made: the
// runner's Open finds it open, and every Send is stamped into `sends` (owned
// by the caller, so that it outlives the runner's release of the link).
class PreconnectedLink final : public SyncLink {
  public:
    PreconnectedLink(SyncPort& port, Clock& clock, std::vector<int64_t>& sends)
        : port_(port), clock_(clock), sends_(sends) {}
    const SyncPortSettings& Settings() const override { return port_.Settings(); }
    bool Open(uint32_t, uint32_t) override { return port_.IsUsable(); }
    void Close() override {}
    bool IsUsable() const override { return port_.IsUsable(); }
    SyncPollResult Poll() override { return port_.Poll(); }
    bool Read(uint8_t* buffer, uint32_t n) override { return port_.Read(buffer, n); }
    bool Send(const uint8_t* bytes, uint32_t n) override {
        if (sends_.size() < sends_.capacity())
            sends_.push_back(clock_.nowMicroseconds());
        return port_.Send(bytes, n);
    }
    void SetSendWaitCheck(SendWaitCheck check) override {
        port_.SetSendWaitCheck(std::move(check));
    }
    bool DiscardInput() override { return port_.DiscardInput(); }
    std::string ErrorText() const override { return port_.ErrorText(); }

  private:
    SyncPort& port_;
    Clock& clock_;
    std::vector<int64_t>& sends_;
};

// The devices of `base` with `link` (made once) as the synchronisation link.
class LinkedDeviceFactory final : public ForwardingDeviceFactory {
  public:
    LinkedDeviceFactory(RunnerDeviceFactory& base, std::unique_ptr<SyncLink> link)
        : ForwardingDeviceFactory(base), link_(std::move(link)) {}
    std::unique_ptr<SyncLink> makeSyncLink(const std::string&) override { return std::move(link_); }

  private:
    std::unique_ptr<SyncLink> link_;
};

struct Percentiles {
    int64_t p50 = 0;
    int64_t p99 = 0;
    int64_t max = 0;
};

struct TimingReport {
    RunResult result = RunResult::Completed;
    std::string failure;        // why the run did not complete
    size_t events = 0;          // events performed
    Percentiles latenessUs;     // performed - due, all events
    double pollsPerMs = 0;      // input polls while trials ran
    Percentiles flipUs;         // time spent in Flip
    Percentiles codeUs;         // SendCode until the client has the byte
    int64_t maxPreparingUs = 0; // the slowest trial preparation
    int64_t meanPreparingUs = 0;
    // Resident memory in kB just before the runner is made, and its peak
    // from then to the run's end (the process's peak where the kernel cannot
    // reset it).
    int64_t residentBeforeKb = 0;
    int64_t residentPeakKb = 0;
    // What the process gained from the end of trial kSettledTrials (half the
    // trials in shorter runs) to the end of the last, read by the code
    // receiver's thread: resident kB and malloc'd bytes in use.
    int64_t residentGrowthKb = 0;
    int64_t heapGrowthBytes = 0;
    std::string scheduling; // RunScheduling::text of the run
};

// The synthetic test's trials.
enum class TimingTrials {
    // A 640 x 480 picture from 100 to 200 ms, a 100 ms sound at 50 ms and a
    // tone at 200 ms (250 ms trials).
    Standard,
    // Six pictures shown for 60 ms and two 1 s sounds (1.5 s trials).
    Heavy,
    // One of `pictures` different 1920 x 1080 pictures from 100 to 200 ms
    // (250 ms trials) in the 1920 x 1080 mode, trial k showing picture k mod
    // `pictures`. The test has no other stimuli, so that up to 255 pictures
    // are all loaded before the run.
    Pictures,
};

struct TimingSelfTest {
    static constexpr int kMaxPictures = 255;
    int trials = 100;
    TimingTrials kind = TimingTrials::Standard;
    int pictures = kMaxPictures; // Pictures: 1..kMaxPictures
    // Standard and Heavy: unused tones pad the test to the runner's preload
    // limit, so that each trial loads its own stimuli while it is prepared.
    bool loadPerTrial = false;
};

// The trial from which resident growth is measured.
constexpr int kSettledTrials = 50;

TimingReport runTimingSelfTest(const TimingSelfTest& test);

// The report as one JSON object (the tool's output).
std::string timingReportJson(const TimingReport& report);

} // namespace vokarin
