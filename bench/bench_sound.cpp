// Sound device timings: loading a 10 s file, placing 1 s into a 10 s track,
// starting a buffer, and how long after Play the output begins a sound.
// Runs on whatever output SDL_AUDIODRIVER names (dummy when unset).
#include "devices/c_sound_device.h"
#include "devices/wav_file.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vokarin {
namespace {

std::string tenSecondFile() {
    static const std::string path = [] {
        std::string p = "/tmp/bench_sound_" + std::to_string(getpid()) + ".wav";
        // 44100 frames a second, 4 bytes a frame (16-bit stereo), 10 seconds: 1764000 bytes.
        std::vector<uint8_t> samples(44100 * 4 * 10);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<uint8_t>(i * 7);
        writeWaveFile(p, deviceFormat(), samples.data(), samples.size());
        // atexit takes a plain function, so the lambda cannot capture the path. It rebuilds the
        // name from the process id and does not depend on the static string, which may already be
        // destroyed.
        std::atexit(
            [] { File::removeIfExists("/tmp/bench_sound_" + std::to_string(getpid()) + ".wav"); });
        return p;
    }();
    return path;
}

void LoadWave10sStereo16(benchmark::State& state) {
    CSoundDevice device;
    // The first call writes the file, so it is made before the loop.
    const std::string path = tenSecondFile();
    for (auto _ : state) {
        SoundHandle sound = device.LoadWave(path);
        if (!sound)
            state.SkipWithError("the file does not load");
        benchmark::DoNotOptimize(sound);
    }
}
BENCHMARK(LoadWave10sStereo16)->Unit(benchmark::kMillisecond);

void PlaceSound1sInto10sTrack(benchmark::State& state) {
    CSoundDevice device;
    SoundHandle track = device.CreateTrack(deviceFormat(), 10000);
    SoundHandle sound = device.CreateTrack(deviceFormat(), 1000);
    // The 1 s sound goes in at 4000 ms and ends at 5000 ms, well inside the 10 s track. Each pass
    // uses the same track and position.
    for (auto _ : state) {
        if (!device.PlaceSound(track, 4000, sound))
            state.SkipWithError("placement failed");
    }
}
BENCHMARK(PlaceSound1sInto10sTrack)->Unit(benchmark::kMicrosecond);

void Play(benchmark::State& state) {
    CSoundDevice device;
    if (!device.Open()) {
        state.SkipWithError("no sound output");
        return;
    }
    SoundHandle track = device.CreateTrack(deviceFormat(), 10000);
    // The same 10 s track is started again and again without waiting for it to end, so only the
    // call itself is timed.
    for (auto _ : state) {
        if (!device.Play(track))
            state.SkipWithError("Play failed");
    }
    device.Close();
}
BENCHMARK(Play)->Unit(benchmark::kMicrosecond);

// Time from Play to the callback that begins the sound, per start; reported
// beside the device period so the two can be compared.
void FirstSoundAfterOpen(benchmark::State& state) {
    MonotonicClock clock;
    // 1764 bytes are 441 frames, or 10 ms of sound. The buffer is made without a device because
    // each pass creates its own.
    SoundHandle track =
        std::make_shared<SoundBuffer>(deviceFormat(), std::vector<uint8_t>(44100 * 4 / 100, 1));
    double period = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new device for each pass, because the wait below relies on the last start time being 0
        // until the output begins the sound.
        CSoundDevice device;
        if (!device.Open()) {
            state.SkipWithError("no sound output");
            return;
        }
        // Frames to microseconds: a period of 441 frames gives 10000.
        period = device.periodFrames() * 1e6 / 44100;
        state.ResumeTiming();
        // Read before Play, so the cost of the call is included in the delay.
        const int64_t before = clock.nowMicroseconds();
        device.Play(track);
        // Busy waiting, given up after one second. The result uses the start time the device
        // recorded, so the polling interval does not add to it.
        while (device.lastStartMicroseconds() == 0) {
            if (clock.nowMicroseconds() - before > 1000000) {
                state.SkipWithError("the output never began the sound");
                return;
            }
        }
        // SetIterationTime expects seconds, hence the division of the microseconds.
        state.SetIterationTime((device.lastStartMicroseconds() - before) / 1e6);
        state.PauseTiming();
        device.Close();
        state.ResumeTiming();
    }
    state.counters["period_us"] = period;
}
BENCHMARK(FirstSoundAfterOpen)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vokarin
