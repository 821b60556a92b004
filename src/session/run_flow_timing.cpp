/*
 * Measures how punctually the runner performs a built test and how its memory grows, and turns the
 * figures into JSON. A run puts settings, a test list and stimuli into a temporary folder, then
 * opens the synchronisation port and connects a receiver thread to it before the runner exists.
 * The runner plays the protocol through that open link, which stamps the sends while the thread
 * stamps the received bytes on the same clock. Delays are worked out after the thread is joined,
 * because its stamps are kept without a lock.
 */
#include "session/run_flow_timing.h"

#include "devices/bitmap_bmp.h"
#include "devices/bitmap_png.h"
#include "devices/display.h"
#include "devices/impulse_lines.h"
#include "devices/response_input.h"
#include "devices/wav_file.h"
#include "platform/file.h"
#include "platform/json_string.h"
#include "platform/priority.h"
#include "platform/process_memory.h"
#include "protocol/vocabulary.h"
#include "runner/task_runner.h"
#include "session/run_flow_devices.h"
#include "sync/loopback_client.h"
#include "sync/sync_port.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace vokarin {
namespace {

constexpr int32_t kTrialMs = 250;
constexpr int32_t kIntervalMs = 150;

// What the process holds at one moment.
struct MemoryReading {
    int64_t residentKb = 0;
    int64_t heapBytes = 0;
    bool taken = false;
};

MemoryReading readMemory() {
    return {residentKb(), heapInUseBytes(), true};
}

// The recording program's side: connects to the link and stamps each byte.
// Its thread also reads the process's memory when the codes of the settled
// trials and those of the last trial have come, so that the trial loop pays
// nothing for it.
class CodeReceiver {
  public:
    CodeReceiver(MonotonicClock& clock, size_t settled, size_t expected)
        : clock_(clock), settled_(settled), expected_(expected) {
        // Room for the expected codes is taken up front: growing the vector during the run would
        // show in the heap figures this class reads.
        stamps_.reserve(expected);
    }
    ~CodeReceiver() { stop(); }
    bool connect(uint16_t port) {
        client_ = std::make_unique<LoopbackClient>(port);
        if (!client_->connected())
            return false;
        thread_ = std::thread([this] { receive(); });
        return true;
    }
    // Runs twice in a normal test, from the self-test and from the destructor; the second call
    // finds nothing to join. The join comes before the reset because the thread still uses the
    // client's descriptor, and it is what lets the stamps and readings be read from outside.
    void stop() {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
        client_.reset();
    }
    const std::vector<int64_t>& stamps() const { return stamps_; }
    // The readings after the settled trials and after the last (read after stop).
    const MemoryReading& settled() const { return settledMemory_; }
    const MemoryReading& last() const { return lastMemory_; }

  private:
    void receive() {
        // It stands in for the recording program, which a lab runs with
        // real-time priority too (or on a machine of its own): scheduled
        // like the run's threads, it measures the link, not the load.
        const RealTimeRun realTime({}, RealTimeRun::Memory::Leave);
        while (running_) {
            pollfd wait{client_->fd(), POLLIN, 0};
            // The 50 ms limit brings the loop back to running_ when no codes come, so that stop()
            // is not left waiting.
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            uint8_t bytes[256];
            const ssize_t n = ::recv(client_->fd(), bytes, sizeof bytes, 0);
            if (n <= 0)
                return;
            const int64_t now = clock_.nowMicroseconds();
            const size_t before = stamps_.size();
            for (ssize_t i = 0; i < n; ++i)
                stamps_.push_back(now);
            // One recv can carry several codes and jump past the mark, so the test is for crossing
            // it, which happens once. With settled_ at 150, going from 149 to 152 takes the
            // reading; the next batch starts at 152 and does not.
            if (before < settled_ && stamps_.size() >= settled_)
                settledMemory_ = readMemory();
            if (before < expected_ && stamps_.size() >= expected_)
                lastMemory_ = readMemory();
        }
    }
    MonotonicClock& clock_;
    const size_t settled_;
    const size_t expected_;
    MemoryReading settledMemory_;
    MemoryReading lastMemory_;
    std::unique_ptr<LoopbackClient> client_;
    std::atomic<bool> running_{true};
    std::thread thread_;
    std::vector<int64_t> stamps_;
};

// The heavy trial: six pictures with offsets and two 1 s sounds.
Trial heavyTrial() {
    Trial t;
    t.name = "Heavy";
    t.duration = 1500;
    t.slotCount = 8;
    // A slot holds stimulus, start and duration. The pictures start at 100, 250 and so on to 850
    // ms, the last ending at 910. The third is due at 400 ms together with the second sound, while
    // the first sound (20 to 1020 ms) is still playing.
    for (int i = 0; i < 6; ++i)
        t.slots[static_cast<size_t>(i)] = {0, 100 + 150 * i, 60};
    t.slots[6] = {3, 20, 0};
    t.slots[7] = {3, 400, 0};
    return t;
}

Trial standardTrial(std::string name, int32_t picture) {
    Trial t;
    t.name = std::move(name);
    t.duration = kTrialMs;
    t.slotCount = 3;
    t.slots[0] = {picture, 100, 100};
    t.slots[1] = {1, 50, 0};
    t.slots[2] = {2, 200, 0};
    return t;
}

// Trial k of the picture test: picture k alone.
Trial pictureTrial(int k) {
    Trial t = standardTrial("T" + std::to_string(k), k);
    // Slots 1 and 2 stay filled in but lie beyond the count; in the picture test their indexes
    // would name pictures, not a sound and a tone.
    t.slotCount = 1;
    return t;
}

std::string pictureFile(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.PNG", k);
    return name;
}

// The standard and heavy tests' stimuli: 0 the picture, 1 and 3 the 100 ms
// and 1 s sounds, 2 a tone.
void addStandardStimuli(Protocol& p) {
    auto add = [&p](const char* name, StimulusKind kind, const char* file) {
        Stimulus s;
        s.name = name;
        s.kind = kind;
        s.file = file;
        p.stimuli.push_back(s);
    };
    // The order of these calls sets the indexes the trials' slots refer to, so an insertion before
    // the end would shift them.
    add("Picture", StimulusKind::Image, "PICTURE.BMP");
    add("Beep", StimulusKind::Sound, "BEEP.WAV");
    add("Mark", StimulusKind::Tone, "");
    add("Long", StimulusKind::Sound, "LONG.WAV");
}

int fullHdVideoMode() {
    return findVideoMode("1920x1080xTrueColor");
}

Protocol timingProtocol(const TimingSelfTest& test) {
    Protocol p;
    p.name = "Timing";
    p.workingFolder = "TIMING";
    if (test.kind == TimingTrials::Pictures) {
        p.videoMode = fullHdVideoMode();
        for (int k = 0; k < test.pictures; ++k) {
            Stimulus s;
            s.name = "Picture" + std::to_string(k);
            s.kind = StimulusKind::Image;
            s.file = pictureFile(k);
            p.stimuli.push_back(s);
            p.trials.push_back(pictureTrial(k));
        }
    } else {
        addStandardStimuli(p);
        p.trials.push_back(test.kind == TimingTrials::Heavy ? heavyTrial() : standardTrial("T", 0));
        // Four stimuli are there already, so the first pad is "Pad4". Tones are used because they
        // need no file.
        while (test.loadPerTrial && p.stimuli.size() < CTaskRunner::kPreloadLimit) {
            Stimulus pad;
            pad.name = "Pad" + std::to_string(p.stimuli.size());
            pad.kind = StimulusKind::Tone;
            p.stimuli.push_back(pad);
        }
    }
    const int trialCount = static_cast<int>(p.trials.size());
    // Trials are taken in turn, and the third value runs from 1 to 250 and starts over: with 3
    // trials, i = 250 gives trial 1 and value 1.
    for (int i = 0; i < test.trials; ++i)
        p.commands.push_back(Command{CommandType::Trial, i % trialCount, 1 + i % 250, kIntervalMs});
    return p;
}

// A square wave of `frames` frames at the device rate.
bool writeBeep(const std::filesystem::path& path, size_t frames) {
    std::vector<int16_t> samples(frames * 2);
    // Left and right samples alternate, so i / 2 is the frame. 50 frames high and 50 low make a
    // period of 100 frames, 441 Hz at 44100 frames a second.
    for (size_t i = 0; i < samples.size(); i += 2)
        samples[i] = samples[i + 1] = static_cast<int16_t>((i / 2) % 100 < 50 ? 8000 : -8000);
    return writeWaveFile(path.string(), WaveFormat::pcm(2, 44100, 16),
                         reinterpret_cast<const uint8_t*>(samples.data()),
                         samples.size() * sizeof(int16_t)) == WavCode::Ok;
}

// 100 ms and 1 s sounds and a grey picture of the default mode; or the
// picture test's pictures, each of its own colour (small PNG files).
bool writeStimuli(const std::filesystem::path& folder, const TimingSelfTest& test) {
    std::filesystem::create_directories(folder);
    if (test.kind == TimingTrials::Pictures) {
        const VideoModeGeometry mode = videoModeGeometry(fullHdVideoMode());
        for (int k = 0; k < test.pictures; ++k) {
            // k is at most 254, so the first component alone tells the pictures apart. The third
            // wraps within its byte: k = 40 gives 280 - 256 = 24.
            const Colour colour{static_cast<uint8_t>(k), static_cast<uint8_t>(255 - k),
                                static_cast<uint8_t>(k * 7)};
            const std::optional<Bitmap> picture = Bitmap::make(mode.width, mode.height, colour);
            if (!picture || !writePng(*picture, folder / pictureFile(k)))
                return false;
        }
        return true;
    }
    if (!writeBeep(folder / "BEEP.WAV", 4410) || !writeBeep(folder / "LONG.WAV", 44100))
        return false;
    const Bitmap picture = *Bitmap::make(640, 480, Colour{128, 128, 128});
    return writeBmp24(picture, folder / "PICTURE.BMP");
}

Percentiles percentiles(std::vector<int64_t> v) {
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    auto at = [&v](double q) {
        // The index is the fraction of the count, rounded down: ten values give v[5] for 0.50 and
        // v[9] for 0.99. The min keeps it inside the vector.
        return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
    };
    return {at(0.50), at(0.99), v.back()};
}

} // namespace

TimingReport runTimingSelfTest(const TimingSelfTest& requested) {
    TimingSelfTest test = requested;
    // At least one picture is needed: timingProtocol takes a remainder by the trial count, and the
    // code count below reads the first trial.
    test.pictures = std::clamp(test.pictures, 1, TimingSelfTest::kMaxPictures);
    TimingReport report;
    // A program folder and settings of our own: the user's are not touched.
    char pattern[] = "/tmp/vokarin-timing-XXXXXX";
    if (!::mkdtemp(pattern)) {
        report.result = RunResult::TestListUnreadable;
        report.failure = "no temporary folder";
        return report;
    }
    const std::filesystem::path home = pattern;
    // Declared ahead of the store, the port and the runner, so it is destroyed after them, and the
    // folder is removed on each return from here on.
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{home};
    const std::string folder = home.string() + "/";
    const SettingsStore store(home / "settings");
    SyncPortSettings link;
    link.transport = static_cast<uint16_t>(SyncTransport::Lan);
    link.ipAddress = INADDR_LOOPBACK;
    link.codeMode = static_cast<int32_t>(SyncCodeMode::EveryStimulus);
    store.write(kSyncSettingsKey, CTaskRunner::kOwnerName, link.toBytes());
    try {
        // TIMING.PRO is named here but not written: the reader function given to the runner hands
        // over the built protocol instead.
        const std::string list = "\"Timing\" TIMING.PRO TIMING\r\n";
        File file(folder + "VOKARIN.CFG", File::Write | File::Create);
        file.write(list.data(), list.size());
        file.close();
    } catch (const FileException&) {
        report.result = RunResult::TestListUnreadable;
        report.failure = "the test list cannot be written";
        return report;
    }
    if (!writeStimuli(home / "TIMING", test)) {
        report.result = RunResult::StimulusUnreadable;
        report.failure = "the stimulus files cannot be written";
        return report;
    }

    ProductDeviceFactory product(folder, store);
    MonotonicClock clock;
    SyncPort port(CTaskRunner::kOwnerName, folder, store);
    const Protocol protocol = timingProtocol(test);
    // Every trial of a test has as many entries, each sending one code.
    const size_t trialCodes = static_cast<size_t>(protocol.trials.front().slotCount);
    // 100 trials of 3 entries put the marks at 150 and 300 codes, 60 trials at 90 and 180. For a
    // single trial the half is 0; the max below raises it to 1, because a mark of 0 codes could
    // not be crossed and no reading would be taken.
    const size_t settledTrials = static_cast<size_t>(std::min(kSettledTrials, test.trials / 2));
    CodeReceiver receiver(clock, std::max<size_t>(settledTrials, 1) * trialCodes,
                          static_cast<size_t>(test.trials) * trialCodes);
    if (!port.Open(CTaskRunner::kSyncQueueSize, CTaskRunner::kSyncQueueSize) ||
        !receiver.connect(port.ListeningPort())) {
        report.result = RunResult::SyncPortFailed;
        report.failure = "the loopback link does not open: " + port.ErrorText();
        return report;
    }
    // The client's side is connected by now, but the port becomes usable only through Poll.
    // Without this loop the runner's Open, which merely asks PreconnectedLink whether the port is
    // usable, could fail.
    while (!port.IsUsable())
        if (!port.Poll().ok()) {
            report.result = RunResult::SyncPortFailed;
            report.failure = port.ErrorText();
            return report;
        }
    std::vector<int64_t> sends;
    // The capacity is also the limit up to which PreconnectedLink stamps, so a send does not
    // allocate memory while trials run.
    sends.reserve(static_cast<size_t>(test.trials) * trialCodes);
    LinkedDeviceFactory devices(product, std::make_unique<PreconnectedLink>(port, clock, sends));

    // Comes after the stimuli are written, so that the bitmaps made for them do not count in the
    // peak where it can be reset.
    resetPeakResident();
    report.residentBeforeKb = residentKb();
    CTaskRunner runner(devices, [&protocol](const std::string&, const TestEntry&, Protocol& out) {
        out = protocol;
        return true;
    });
    RunResult result = runner.Init(folder, "VOKARIN.CFG");
    if (result == RunResult::Completed)
        result = runner.RunTest(0);
    runner.Release();
    receiver.stop();
    if (runner.scheduled())
        report.scheduling = runner.scheduling().text();
    report.residentPeakKb = peakResidentKb();
    // The thread may be stopped before it has read the last codes. Growth then stays 0 instead of
    // being worked out from a blank reading.
    if (receiver.settled().taken && receiver.last().taken) {
        report.residentGrowthKb = receiver.last().residentKb - receiver.settled().residentKb;
        report.heapGrowthBytes = receiver.last().heapBytes - receiver.settled().heapBytes;
    }
    report.result = result;
    if (result != RunResult::Completed) {
        report.failure = "sub-code " + std::to_string(static_cast<int>(runner.errorSubCode())) +
                         " " + runner.errorDetail();
        return report;
    }

    std::vector<int64_t> lateness, flips, codes;
    for (const EventTiming& e : runner.timings().events()) {
        lateness.push_back(e.performedUs - e.dueUs);
        if (e.kind == TrialEventKind::Flip)
            flips.push_back(e.callUs);
    }
    // TCP keeps the order and a code is one byte, so stamp i belongs to send i. Codes not received
    // are left out of the figures. One sent at 1000 and stamped at 1040 counts as 40 microseconds.
    const size_t delivered = std::min(sends.size(), receiver.stamps().size());
    for (size_t i = 0; i < delivered; ++i)
        codes.push_back(receiver.stamps()[i] - sends[i]);
    const LoopStatistics& loop = runner.timings().statistics();
    report.events = lateness.size();
    report.pollsPerMs =
        loop.presentingUs > 0 ? static_cast<double>(loop.polls) * 1000.0 / loop.presentingUs : 0;
    report.latenessUs = percentiles(lateness);
    report.flipUs = percentiles(flips);
    report.codeUs = percentiles(codes);
    report.maxPreparingUs = loop.maxPreparingUs;
    report.meanPreparingUs = loop.trials ? loop.preparingUs / static_cast<int64_t>(loop.trials) : 0;
    return report;
}

std::string timingReportJson(const TimingReport& r) {
    // The fixed buffer holds the numbers only; the scheduling text has no set length and needs
    // escaping, so it is joined on as a string. The result and failure are not in the object: a
    // caller has to look at them itself.
    char text[640];
    std::snprintf(text, sizeof text,
                  "{\"events\": %zu, \"lateness_us\": {\"p50\": %" PRId64 ", \"p99\": %" PRId64
                  ", \"max\": %" PRId64 "}, \"polls_per_ms\": %.1f, \"flip_us\": {\"p50\": %" PRId64
                  ", \"p99\": %" PRId64 ", \"max\": %" PRId64 "}, \"code_us\": {\"p50\": %" PRId64
                  ", \"p99\": %" PRId64 "}, \"resident_kb\": {\"before\": %" PRId64
                  ", \"peak\": %" PRId64 ", \"growth\": %" PRId64
                  "}, \"heap_growth_bytes\": %" PRId64 ", \"scheduling\": ",
                  r.events, r.latenessUs.p50, r.latenessUs.p99, r.latenessUs.max, r.pollsPerMs,
                  r.flipUs.p50, r.flipUs.p99, r.flipUs.max, r.codeUs.p50, r.codeUs.p99,
                  r.residentBeforeKb, r.residentPeakKb, r.residentGrowthKb, r.heapGrowthBytes);
    return text + jsonStringUtf8(r.scheduling) + "}";
}

} // namespace vokarin
