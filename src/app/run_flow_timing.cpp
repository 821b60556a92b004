/*
 * Measures how closely the task runner keeps its schedule on the product's devices. It sets up a
 * temporary program folder with generated stimuli, connects a receiver thread to the
 * synchronisation port over loopback and runs a protocol built in memory. The runner's event
 * timings give lateness and flip times; the send times collected in `sends`, paired by position
 * with the receiver's byte stamps, give the delay of the codes. The receiver must be stopped
 * before its stamps are read, because the thread fills them without a lock.
 */
#include "app/run_flow_timing.h"

#include "app/run_flow_devices.h"
#include "devices/bitmap_bmp.h"
#include "devices/display.h"
#include "devices/response_input.h"
#include "devices/test_signal_lines.h"
#include "devices/wav_file.h"
#include "platform/file.h"
#include "runner/task_runner.h"
#include "sync/sync_port.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vokarin {
namespace {

constexpr int32_t kTrialMs = 250;
// Goes into the trial commands of the light and the heavy protocol alike; the two differ in the
// trial itself.
constexpr int32_t kIntervalMs = 150;

// The recording program's side: connects to the link and stamps each byte.
class CodeReceiver {
  public:
    // Room is reserved up front so that the receiving thread need not reallocate, and so delay a
    // stamp, while no more than `expected` bytes arrive.
    explicit CodeReceiver(MonotonicClock& clock, size_t expected) : clock_(clock) {
        stamps_.reserve(expected);
    }
    // Covers the early returns of the self-test: destroying a std::thread that is still joinable
    // would end the program.
    ~CodeReceiver() { stop(); }
    bool connect(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(port);
        // A failed connect leaves the socket open in fd_; stop() closes it, and as no thread was
        // started there is nothing to join.
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof server))
            return false;
        int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Started last, because the thread reads fd_ without a lock and needs it connected.
        thread_ = std::thread([this] { receive(); });
        return true;
    }
    // The thread is joined before the socket is closed, so it never polls a descriptor that is
    // gone or reused. A second call does nothing: the thread is no longer joinable and fd_ is -1.
    void stop() {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    const std::vector<int64_t>& stamps() const { return stamps_; }

  private:
    void receive() {
        while (running_) {
            // The 50 ms limit lets the loop look at running_ again when no bytes come, which
            // bounds how long stop() waits for an idle thread.
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            uint8_t bytes[256];
            const ssize_t n = ::recv(fd_, bytes, sizeof bytes, 0);
            // Zero means the other side closed the connection, a negative value an error; both end
            // the thread.
            if (n <= 0)
                return;
            // One stamp serves all bytes of a read, but each byte gets its own entry, so that
            // entry i still belongs to send i.
            const int64_t now = clock_.nowMicroseconds();
            for (ssize_t i = 0; i < n; ++i)
                stamps_.push_back(now);
        }
    }
    MonotonicClock& clock_;
    int fd_ = -1;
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
    // The pictures start at 100, 250, 400, 550, 700 and 850 ms and stay 60 ms, so each is gone 90
    // ms before the next.
    for (int i = 0; i < 6; ++i)
        t.slots[static_cast<size_t>(i)] = {0, 100 + 150 * i, 60};
    // Stimulus 3 is the 1 s sound. Started at 20 and 400 ms the two overlap from 400 to 1020 ms,
    // and the second ends at 1400 ms, within the trial's 1500.
    t.slots[6] = {3, 20, 0};
    t.slots[7] = {3, 400, 0};
    return t;
}

// The slots name stimuli by position, so the order of the add() calls matters: 0 is the picture, 1
// the short sound, 2 the tone and 3 the long sound. All commands repeat the single trial in
// p.trials.
Protocol timingProtocol(int trials, bool heavy) {
    Protocol p;
    p.name = "Timing";
    p.workingFolder = "TIMING";
    auto add = [&p](const char* name, StimulusKind kind, const char* file) {
        Stimulus s;
        s.name = name;
        s.kind = kind;
        s.file = file;
        p.stimuli.push_back(s);
    };
    add("Picture", StimulusKind::Image, "PICTURE.BMP");
    add("Beep", StimulusKind::Sound, "BEEP.WAV");
    add("Mark", StimulusKind::Tone, "");
    add("Long", StimulusKind::Sound, "LONG.WAV");
    Trial t;
    t.name = "T";
    t.duration = kTrialMs;
    t.slotCount = 3;
    t.slots[0] = {0, 100, 100};
    t.slots[1] = {1, 50, 0};
    t.slots[2] = {2, 200, 0};
    p.trials.push_back(heavy ? heavyTrial() : t);
    // The third value runs from 1 to 250 and starts over: command 249 (0-based) gets 250, command
    // 250 gets 1.
    for (int i = 0; i < trials; ++i)
        p.commands.push_back(Command{CommandType::Trial, 0, 1 + i % 250, kIntervalMs});
    return p;
}

// A square wave of `frames` frames at the device rate.
bool writeBeep(const std::filesystem::path& path, size_t frames) {
    // Two samples per frame, left and right alike. A period is 100 frames, 50 high and 50 low,
    // which makes 441 Hz at 44100 frames a second.
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < samples.size(); i += 2)
        samples[i] = samples[i + 1] = static_cast<int16_t>((i / 2) % 100 < 50 ? 8000 : -8000);
    return writeWaveFile(path.string(), WaveFormat::pcm(2, 44100, 16),
                         reinterpret_cast<const uint8_t*>(samples.data()),
                         samples.size() * sizeof(int16_t)) == WavCode::Ok;
}

// 100 ms and 1 s sounds and a grey picture of the default mode.
bool writeStimuli(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    if (!writeBeep(folder / "BEEP.WAV", 4410) || !writeBeep(folder / "LONG.WAV", 44100))
        return false;
    const Bitmap picture = *Bitmap::make(640, 480, Colour{128, 128, 128});
    return writeBmp24(picture, folder / "PICTURE.BMP");
}

// Takes a copy because it sorts. The index is q times the count, rounded down and held to the last
// element: of 4 values the median is the one at index 2 and the 99th percentile the one at index
// 3. No values give a default result.
Percentiles percentiles(std::vector<int64_t> v) {
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    auto at = [&v](double q) {
        return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
    };
    return {at(0.50), at(0.99), v.back()};
}

} // namespace

TimingReport runTimingSelfTest(int trials, bool heavy) {
    TimingReport report;
    // A program folder and settings of our own: the user's are not touched.
    char pattern[] = "/tmp/vokarin-timing-XXXXXX";
    // mkdtemp writes the name it made into `pattern`, so the folder's path can be taken from there
    // only after this call.
    if (!::mkdtemp(pattern)) {
        report.result = RunResult::TestListUnreadable;
        report.failure = "no temporary folder";
        return report;
    }
    const std::filesystem::path home = pattern;
    // Removes the folder on every return from here on. It is declared before the port, the
    // receiver and the devices, and so is destroyed after them.
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{home};
    const std::string folder = home.string() + "/";
    const SettingsStore store(home / "settings");
    // Written to the store before the port is opened, since the port gets its settings from that
    // store. One code per stimulus is asked for, so that there are sends to measure.
    SyncPortSettings link;
    link.transport = static_cast<uint16_t>(SyncTransport::Lan);
    link.ipAddress = INADDR_LOOPBACK;
    link.codeMode = static_cast<int32_t>(SyncCodeMode::EveryStimulus);
    store.write(kSyncSettingsKey, CTaskRunner::kOwnerName, link.toBytes());
    try {
        // The list names TIMING.PRO, but no such file is made: the reader given to the runner
        // below hands over the protocol from memory. The TIMING folder does exist and holds the
        // stimuli.
        const std::string list = "\"Timing\" TIMING.PRO TIMING\r\n";
        File file(folder + "VOKARIN.CFG", File::Write | File::Create);
        file.write(list.data(), list.size());
        file.close();
    } catch (const FileException&) {
        report.result = RunResult::TestListUnreadable;
        report.failure = "the test list cannot be written";
        return report;
    }
    if (!writeStimuli(home / "TIMING")) {
        report.result = RunResult::StimulusUnreadable;
        report.failure = "the stimulus files cannot be written";
        return report;
    }

    ProductDeviceFactory product(folder, store);
    MonotonicClock clock;
    SyncPort port(CTaskRunner::kOwnerName, folder, store);
    CodeReceiver receiver(clock, static_cast<size_t>(trials) * 3);
    // The port has to be open before ListeningPort() can tell the receiver where to connect; the
    // || keeps that order and skips connecting when Open fails.
    if (!port.Open(CTaskRunner::kSyncQueueSize, CTaskRunner::kSyncQueueSize) ||
        !receiver.connect(port.ListeningPort())) {
        report.result = RunResult::SyncPortFailed;
        report.failure = "the loopback link does not open: " + port.ErrorText();
        return report;
    }
    // The link is brought up completely before the runner starts, so connecting does not count in
    // the measurement.
    while (!port.IsUsable())
        if (!port.Poll().ok()) {
            report.result = RunResult::SyncPortFailed;
            report.failure = port.ErrorText();
            return report;
        }
    std::vector<int64_t> sends;
    sends.reserve(static_cast<size_t>(trials) * 3);
    // The link gets the same clock as the receiver, without which send and arrival times could not
    // be subtracted. `sends` is filled during the run and read after it.
    LinkedDeviceFactory devices(product, std::make_unique<PreconnectedLink>(port, clock, sends));

    const Protocol protocol = timingProtocol(trials, heavy);
    CTaskRunner runner(devices, [&protocol](const std::string&, const TestEntry&, Protocol& out) {
        out = protocol;
        return true;
    });
    RunResult result = runner.Init(folder, "VOKARIN.CFG");
    if (result == RunResult::Completed)
        result = runner.RunTest(0);
    runner.Release();
    receiver.stop();
    report.result = result;
    if (result != RunResult::Completed) {
        report.failure = "sub-code " + std::to_string(static_cast<int>(runner.errorSubCode())) +
                         " " + runner.errorDetail();
        return report;
    }

    std::vector<int64_t> lateness, flips, codes;
    // Lateness covers events of every kind, while the call time is collected for flips alone.
    for (const EventTiming& e : runner.timings().events()) {
        lateness.push_back(e.performedUs - e.dueUs);
        if (e.kind == TrialEventKind::Flip)
            flips.push_back(e.callUs);
    }
    // The shorter list sets the limit, so a missing or extra byte does not lead to a read past the
    // end of either.
    const size_t delivered = std::min(sends.size(), receiver.stamps().size());
    for (size_t i = 0; i < delivered; ++i)
        codes.push_back(receiver.stamps()[i] - sends[i]);
    const LoopStatistics& loop = runner.timings().statistics();
    report.events = lateness.size();
    // Polls per microsecond times 1000: 5000 polls in 250000 µs give 20 per ms. Without presenting
    // time the rate is 0 instead of a division by zero.
    report.pollsPerMs =
        loop.presentingUs > 0 ? static_cast<double>(loop.polls) * 1000.0 / loop.presentingUs : 0;
    report.latenessUs = percentiles(lateness);
    report.flipUs = percentiles(flips);
    report.codeUs = percentiles(codes);
    report.maxPreparingUs = loop.maxPreparingUs;
    report.meanPreparingUs = loop.trials ? loop.preparingUs / static_cast<int64_t>(loop.trials) : 0;
    return report;
}

// Holds the measured values but neither the result code, the failure text nor the preparing times;
// callers take those from the report itself.
std::string timingReportJson(const TimingReport& r) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"events\": %zu, \"lateness_us\": {\"p50\": %" PRId64 ", \"p99\": %" PRId64
                  ", \"max\": %" PRId64 "}, \"polls_per_ms\": %.1f, \"flip_us\": {\"p50\": %" PRId64
                  ", \"p99\": %" PRId64 ", \"max\": %" PRId64 "}, \"code_us\": {\"p50\": %" PRId64
                  ", \"p99\": %" PRId64 "}}",
                  r.events, r.latenessUs.p50, r.latenessUs.p99, r.latenessUs.max, r.pollsPerMs,
                  r.flipUs.p50, r.flipUs.p99, r.flipUs.max, r.codeUs.p50, r.codeUs.p99);
    return text;
}

} // namespace vokarin
