// Input polling and the synchronisation link: how often the runner's busy
// loop can poll the keyboard and mouse, and how long a one-byte code takes
// from Send until the recording side has read it (loopback TCP and a pty).
#include "devices/response_input_sdl.h"
#include "latency_counters.h"
#include "support/xvfb.h"
#include "sync/loopback_client.h"
#include "sync/sync_port.h"

#include <SDL.h>
#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <vector>

namespace vokarin {
namespace {

using Clock = std::chrono::steady_clock;

// Sends one-byte codes and times each until `receive` has it at the far end.
template <typename Receive>
void measureCodes(benchmark::State& state, SyncPort& port, Receive receive) {
    std::vector<double> micros;
    uint8_t code = 0;
    for (auto _ : state) {
        ++code;
        auto start = Clock::now();
        uint8_t got = 0;
        if (!port.Send(&code, 1) || !receive(got) || got != code) {
            state.SkipWithError("the code did not arrive");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    bench::reportLatencies(state, micros);
}

// A settings root and program folder of the benchmark's own.
std::string scratchFolder() {
    static std::string folder = [] {
        char name[] = "/tmp/bench_links.XXXXXX";
        std::string made = ::mkdtemp(name);
        ::setenv("VOKARIN_CONFIG_DIR", made.c_str(), 1);
        return made + "/";
    }();
    return folder;
}

void BM_InputPoll(benchmark::State& state) {
    test::Xvfb x("800x600x24");
    if (!x.running()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
    {
        CResponseInput input(window);
        if (input.Open() != InputOpenCode::Ok) {
            state.SkipWithError("input did not open");
        } else {
            auto start = Clock::now();
            for (auto _ : state)
                benchmark::DoNotOptimize(input.Poll());
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            state.counters["polls_per_ms"] = static_cast<double>(state.iterations()) / ms;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_InputPoll)->Unit(benchmark::kNanosecond);

// A LAN link on loopback with its client connected and accepted.
struct LanLink {
    LanLink() : port("Bench", scratchFolder()) {
        port.MutableSettings().transport = static_cast<uint16_t>(SyncTransport::Lan);
        port.MutableSettings().ipAddress = INADDR_LOOPBACK;
        port.MutableSettings().tcpPort = 0;
        if (!port.Open(1048576, 1048576))
            return;
        client = std::make_unique<LoopbackClient>(port.ListeningPort());
        while (client->connected() && !port.IsUsable())
            port.Poll();
    }
    bool ready() const { return port.IsUsable(); }

    SyncPort port;
    std::unique_ptr<LoopbackClient> client;
};

// Send of one code until the client's blocking read returns it.
void BM_LanCodeToClient(benchmark::State& state) {
    LanLink link;
    if (!link.ready()) {
        state.SkipWithError("no client connected");
        return;
    }
    measureCodes(state, link.port,
                 [&](uint8_t& got) { return ::recv(link.client->fd(), &got, 1, 0) == 1; });
}
BENCHMARK(BM_LanCodeToClient)->Unit(benchmark::kMicrosecond);

// An idle poll of the LAN link with a client connected (the slave loop).
void BM_LanPollIdle(benchmark::State& state) {
    LanLink link;
    if (!link.ready()) {
        state.SkipWithError("no client connected");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(link.port.Poll());
}
BENCHMARK(BM_LanPollIdle)->Unit(benchmark::kNanosecond);

// Send of one code over a pty until the far end has read it.
void BM_PtyCodeToFarEnd(benchmark::State& state) {
    int farEnd = -1, terminal = -1;
    char name[256] = {};
    if (::openpty(&farEnd, &terminal, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pty");
        return;
    }
    ::close(terminal);
    std::string folder = scratchFolder();
    FILE* list = std::fopen((folder + "COMPORTS.CFG").c_str(), "w");
    std::fprintf(list, "COM1 %s\n", name);
    std::fclose(list);
    SyncPort port("Bench", folder);
    port.MutableSettings().transport = static_cast<uint16_t>(SyncTransport::Com);
    port.MutableSettings().comPort = 0;
    if (!port.Open(1048576, 1048576)) {
        state.SkipWithError("pty did not open as COM1");
        ::close(farEnd);
        return;
    }
    measureCodes(state, port, [&](uint8_t& got) {
        pollfd wait = {farEnd, POLLIN, 0};
        return ::poll(&wait, 1, 1000) == 1 && ::read(farEnd, &got, 1) == 1;
    });
    port.Close();
    ::close(farEnd);
}
BENCHMARK(BM_PtyCodeToFarEnd)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vokarin
