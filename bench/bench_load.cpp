// Timing on a busy machine: with the argument's number of busy processes
// (BusyLoad) for the length of each benchmark, three instruments side by
// side:
//   BM_SelfTestUnderLoad   the timing self-test (real-time where the system
//                          permits it; the scheduling counter says what it
//                          had: 1 fifo, 0 normal), 300 trials
//   BM_RawSdlPresentUnderLoad  a plain SDL program's present call
//                          (SDL_UpdateWindowSurface of a 640 x 480 window) at
//                          normal priority
//   BM_RawTcpCodeUnderLoad one byte over a plain loopback TCP connection to
//                          a reader blocked in recv, at normal priority
// The arguments are 0, cores − 3 (headroom left) and cores (every core
// busy). Run under Xvfb (or SDL_VIDEODRIVER=dummy).
#include "latency_counters.h"
#include "platform/busy_load.h"
#include "session/run_flow_timing.h"

#include <SDL.h>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vokarin {
namespace {

using Steady = std::chrono::steady_clock;

double microsSince(Steady::time_point start) {
    return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
}

void loadArguments(benchmark::internal::Benchmark* b) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    b->Arg(0)->Arg(std::max(1, cores - 3))->Arg(cores);
}

void BM_SelfTestUnderLoad(benchmark::State& state) {
    const BusyLoad load(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TimingReport r = runTimingSelfTest({.trials = 300});
        state.counters["result"] = static_cast<double>(r.result);
        if (r.result != RunResult::Completed && r.result != RunResult::TimingError) {
            state.SkipWithError(r.failure.c_str());
            return;
        }
        state.counters["lateness_p99_us"] = static_cast<double>(r.latenessUs.p99);
        state.counters["lateness_max_us"] = static_cast<double>(r.latenessUs.max);
        state.counters["flip_p99_us"] = static_cast<double>(r.flipUs.p99);
        state.counters["code_p99_us"] = static_cast<double>(r.codeUs.p99);
        state.counters["fifo"] = r.scheduling.starts_with("fifo") ? 1 : 0;
    }
}
BENCHMARK(BM_SelfTestUnderLoad)->Apply(loadArguments)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RawSdlPresentUnderLoad(benchmark::State& state) {
    const BusyLoad load(static_cast<int>(state.range(0)));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        state.SkipWithError("no window surface");
    } else {
        std::vector<double> micros;
        Uint32 grey = 0;
        for (auto _ : state) {
            SDL_FillRect(surface, nullptr, grey += 0x010101);
            const auto start = Steady::now();
            SDL_UpdateWindowSurface(window);
            micros.push_back(microsSince(start));
            SDL_PumpEvents();
        }
        bench::reportLatencies(state, micros);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_RawSdlPresentUnderLoad)
    ->Apply(loadArguments)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

void BM_RawTcpCodeUnderLoad(benchmark::State& state) {
    const BusyLoad load(static_cast<int>(state.range(0)));
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const int sender = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool listening =
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener, 1) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        ::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const int reader = listening ? ::accept(listener, nullptr, nullptr) : -1;
    if (reader < 0) {
        state.SkipWithError("no loopback connection");
    } else {
        int on = 1;
        ::setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const size_t codes = static_cast<size_t>(state.max_iterations);
        std::vector<Steady::time_point> sent(codes), received(codes);
        std::atomic<size_t> arrived{0};
        std::thread stamp([&] {
            uint8_t code = 0;
            for (size_t i = 0; i < codes && ::recv(reader, &code, 1, 0) == 1; ++i) {
                received[i] = Steady::now();
                arrived.store(i + 1, std::memory_order_release);
            }
        });
        size_t i = 0;
        for (auto _ : state) {
            // The reader is back in recv before the byte leaves.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const uint8_t code = 1;
            sent[i] = Steady::now();
            ::send(sender, &code, 1, MSG_NOSIGNAL);
            while (arrived.load(std::memory_order_acquire) <= i)
                std::this_thread::yield();
            ++i;
        }
        stamp.join();
        std::vector<double> micros;
        for (size_t k = 0; k < i; ++k)
            micros.push_back(
                std::chrono::duration<double, std::micro>(received[k] - sent[k]).count());
        bench::reportLatencies(state, micros);
        ::close(reader);
    }
    ::close(sender);
    ::close(listener);
}
BENCHMARK(BM_RawTcpCodeUnderLoad)
    ->Apply(loadArguments)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vokarin
