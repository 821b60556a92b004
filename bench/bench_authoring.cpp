// Stimulus authoring: what "Принять" does for eight 1 s segments (synthesis,
// stereo frames, the WAV file), computing the waveform plots of a 2 s and of
// the longest sound, importing a 10 000-line .TXT file into the text editor's
// working copy, and the attributes preview of an 8-line item at 1920 x 1080.
#include "authoring/text_item_preview.h"
#include "authoring/text_stimuli_copy.h"
#include "authoring/text_stimuli_file.h"
#include "authoring/tone_synth.h"
#include "authoring/wave_plot.h"
#include "devices/font_cache.h"
#include "devices/sound_device.h"
#include "devices/wav_file.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "protocol/protocol_edit.h"
#include "protocol/vocabulary.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unistd.h>

namespace vokarin {
namespace {

// The process id in the name keeps two benchmark processes running at once from writing over each
// other's file. Nothing is created here; the benchmark that uses the path removes the file after
// its loop.
std::string tempPath(const char* name) {
    return "/tmp/bench_authoring_" + std::to_string(getpid()) + "_" + name;
}

// All kToneSegments segments are filled alike. totalMs is written out by hand as their sum, 8 x
// 1000 = 8000, so it has to change together with the segment's duration.
ToneParams eightSeconds() {
    ToneParams p{};
    for (int s = 0; s < kToneSegments; ++s)
        p.segments[s] = ToneSegment{1000, 10, 10, kWaveSine, kWaveNoise, 1000, 0, 0, 2};
    p.totalMs = 8000;
    return p;
}

void AcceptEightOneSecondSegments(benchmark::State& state) {
    const ToneParams params = eightSeconds();
    const std::string path = tempPath("accept.wav");
    for (auto _ : state) {
        const std::vector<int16_t> frames = toneStereoFrames(synthesizeTone(params, 1));
        // The writer takes a length in bytes, while frames counts 16-bit samples, hence the factor
        // 2. At 44 100 samples a second, 8 s of stereo is 705 600 samples, or 1 411 200 bytes.
        if (writeWaveFile(path, deviceFormat(), reinterpret_cast<const uint8_t*>(frames.data()),
                          frames.size() * 2) != WavCode::Ok)
            state.SkipWithError("the WAV file is not written");
    }
    // Each iteration writes to the same path, so one removal after the loop is enough and stays
    // out of the timing.
    File::removeIfExists(path);
}
BENCHMARK(AcceptEightOneSecondSegments)->Unit(benchmark::kMillisecond);

void PlotWave(benchmark::State& state) {
    ToneParams params{};
    const int segments = static_cast<int>(state.range(0));
    // One segment lasts 2000 ms; otherwise each takes 32 767 ms, the largest int16_t, so 8
    // segments make 262 136 ms. Segments past the count stay zero from params{}.
    for (int s = 0; s < segments; ++s)
        params.segments[s] = ToneSegment{static_cast<int16_t>(segments == 1 ? 2000 : 32767),
                                         0,
                                         0,
                                         kWaveSine,
                                         kWaveSine,
                                         440,
                                         550,
                                         0,
                                         0};
    // Synthesis is done once, before the loop, so the timing holds only the two plotWave calls.
    const ToneSound sound = synthesizeTone(params, 1);
    const Rect frame{1, 1, 1900, 400};
    for (auto _ : state) {
        WavePlot left =
            plotWave(sound.left.data(), static_cast<int>(sound.left.size()), frame, "ms");
        WavePlot right =
            plotWave(sound.right.data(), static_cast<int>(sound.right.size()), frame, "ms");
        // Nothing else reads the curves, so without these two calls the compiler could drop work
        // whose result is unused.
        benchmark::DoNotOptimize(left.curve.data());
        benchmark::DoNotOptimize(right.curve.data());
    }
    // The count is for one channel; an iteration plots twice as many samples.
    state.counters["samples"] = static_cast<double>(sound.left.size());
}
// 1: a 2 s sound (88 200 vertices a channel); 8: 8 x 32 767 ms.
BENCHMARK(PlotWave)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void ImportTenThousandLines(benchmark::State& state) {
    const std::string path = tempPath("import.txt");
    std::vector<TextLines> rows(10000, TextLines{"first line of the text", "second line", "3"});
    writeTextStimuliFile(path, rows);
    const Protocol empty;
    for (auto _ : state) {
        // A new copy over the empty protocol in each iteration keeps the item count at 10 000
        // instead of growing with the iterations. Building it, reading the file and appending the
        // rows are all timed; writing the file is not.
        TextStimuliCopy copy(empty);
        const std::optional<TextFileContent> content = readTextStimuliFile(path);
        for (const TextLines& lines : content->rows)
            copy.appendItem(lines);
        benchmark::DoNotOptimize(copy.items().data());
    }
    File::removeIfExists(path);
}
BENCHMARK(ImportTenThousandLines)->Unit(benchmark::kMillisecond);

void AttributesPreviewEightLines(benchmark::State& state) {
    Protocol protocol;
    // The search doesn't stop at a match, so the last mode 1920 wide wins. With no such mode the
    // protocol would keep its default one.
    for (int mode = 0; mode < kVideoModeCount; ++mode)
        if (kVideoModes[static_cast<size_t>(mode)].width == 1920)
            protocol.videoMode = mode;
    protocol.fonts.push_back(defaultTextFont());
    TextItem item = defaultTextItem("Text1");
    // The copy has no bound, so a line must have room for the recoded text and its terminator: 42
    // characters at one byte each in CP1251, plus 1, make 43 bytes.
    for (int k = 0; k < kTextLines; ++k)
        std::strcpy(item.lines[k],
                    utf8ToCp1251("Съешь же ещё этих мягких французских булок").c_str());
    // The font has to be in protocol.fonts before this line, since the cache is built from that
    // list. One cache serves all iterations.
    FontCache fonts(protocol.fonts);
    for (auto _ : state) {
        std::optional<Bitmap> page = textItemPage(protocol, item, fonts);
        if (!page)
            state.SkipWithError("no page");
        benchmark::DoNotOptimize(page->data());
    }
}
BENCHMARK(AttributesPreviewEightLines)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vokarin
