// The stimulus screen: decoding a picture file, drawing a visual stimulus
// into the hidden page as a trial's PrepareVisual does, and the time a Flip
// keeps its caller. Runs on the video driver SDL is configured for (dummy
// when none is set).
#include "devices/display_stimulus.h"
#include "devices/font_cache.h"
#include "devices/full_screen_display.h"
#include "devices/image_file.h"
#include "platform/clock.h"
#include "protocol/protocol_edit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace vokarin {
namespace {

constexpr Colour kBorder{128, 128, 128};

struct Screen {
    Screen() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        display = std::make_unique<CFullScreenDisplay>(clock);
        ready = display->Open() == OpenResult::Ok &&
                display->SetMode(1920, 1080, 32) == SetModeResult::Ok;
    }
    ~Screen() { display->Close(); }
    MonotonicClock clock;
    std::unique_ptr<CFullScreenDisplay> display;
    bool ready = false;
};

Bitmap picture(int width, int height) {
    Bitmap bitmap = *Bitmap::make(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.row(y)[x] = 0xFF000000u | uint32_t(x * 7 + y * 13);
        }
    }
    return bitmap;
}

// Picture sizes: the screen's (a copy), one side equal (a stretch), both
// different (placed on a border page, then copied).
void BM_PrepareImageVisual(benchmark::State& state) {
    Screen screen;
    if (!screen.ready) {
        state.SkipWithError("no display");
        return;
    }
    const Bitmap image =
        picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            prepareImageVisual(*screen.display, image, ImagePlacement::Center, kBorder));
    }
    state.counters["picture_bytes"] = double(image.height()) * image.pitch();
}
BENCHMARK(BM_PrepareImageVisual)
    ->Args({1920, 1080})
    ->Args({1920, 1200})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);

void BM_PrepareTextVisual(benchmark::State& state) {
    Screen screen;
    if (!screen.ready) {
        state.SkipWithError("no display");
        return;
    }
    const FontCache fonts({defaultTextFont()});
    TextItem item{};
    for (int i = 0; i < kTextLines; ++i) {
        std::strcpy(item.lines[i], "\xD2\xE5\xF1\xF2\xEE\xE2\xE0\xFF \xF1\xF2\xF0\xEE\xEA\xE0 "
                                   "The quick brown fox jumps over");
    }
    item.width = 100;
    item.height = 100;
    item.hAlign = 2;
    item.vAlign = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prepareTextVisual(*screen.display, item, &fonts, kBorder));
    }
}
BENCHMARK(BM_PrepareTextVisual)->Unit(benchmark::kMillisecond);

// A 1920 × 1080 picture of 256 colours (a plasma cloud, so that neither
// format compresses it trivially) written by ImageMagick in `format`.
std::vector<uint8_t> pictureFile(const std::string& format) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("vokarin_bench_picture_" + std::to_string(getpid()) + "." + format);
    const std::string command = "convert -seed 7 -size 1920x1080 plasma:fractal -colors 256 " +
                                format + ":" + path.string();
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return bytes;
}

// Loading a picture stimulus: the file's bytes in memory to a bitmap.
void BM_DecodePicture(benchmark::State& state, const char* format) {
    const std::vector<uint8_t> file = pictureFile(format);
    if (file.empty() || !decodeImageFile(file)) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeImageFile(file));
    }
    state.counters["file_bytes"] = double(file.size());
}
BENCHMARK_CAPTURE(BM_DecodePicture, gif, "gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePicture, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePicture, bmp, "bmp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePicture, jpeg, "jpg")->Unit(benchmark::kMillisecond);

// Only the Flip call is timed; the wait for its swap is not.
void BM_FlipReturn(benchmark::State& state) {
    Screen screen;
    if (!screen.ready) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const FlipResult result = screen.display->Flip();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(result);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        screen.display->waitUntilPresented();
    }
}
// Each iteration waits for a whole present, so the count is fixed.
BENCHMARK(BM_FlipReturn)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vokarin
