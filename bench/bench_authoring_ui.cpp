// The authoring dialogs' own work: painting both channels of the waveform
// preview into an image the size of the dialog's plots (a 2 s sound, 88 200
// vertices each, and the longest sound, 8 x 32 767 ms, drawn as the span of
// each pixel column), and "Добавить из..." of a 10 000-line .TXT file on the
// texts page, rows included.
#include "authoring/text_stimuli_file.h"
#include "authoring/tone_synth.h"
#include "authoring/wave_plot_widget.h"
#include "editor/change_line_text_page.h"
#include "editor/list_grid_widget.h"
#include "platform/file.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace vokarin {
namespace {

// The static pointer makes the lambda run once, however many benchmarks call this. argc and argv
// are static too, because QApplication refers to them for as long as it lives, and the application
// is never deleted.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_authoring_ui";
    static char* argv[] = {name, nullptr};
    // The platform has to be set before QApplication is constructed, as it is chosen there. The
    // last argument 0 leaves a value already in the environment in force.
    static QApplication* application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    (void)application;
}

void PaintBothPlots(benchmark::State& state) {
    ensureApplication();
    ToneParams params{};
    const int segments = static_cast<int>(state.range(0));
    for (int s = 0; s < segments; ++s)
        params.segments[s] = ToneSegment{static_cast<int16_t>(segments == 1 ? 2000 : 32767),
                                         0,
                                         0,
                                         kWaveSine,
                                         kWaveNoise,
                                         440,
                                         0,
                                         0,
                                         0};
    const ToneSound sound = synthesizeTone(params, 1);
    const int count = static_cast<int>(sound.left.size());
    // The image holds both plots, one above the other: each is 248 high, the left channel from y =
    // 1 and the right one from y = 251.
    QImage image(800, 500, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        // The plots are computed anew inside the loop, so the time covers plotWave as well as the
        // painting.
        paintWavePlot(painter, plotWave(sound.left.data(), count, Rect{1, 1, 798, 248}, "ms"));
        paintWavePlot(painter, plotWave(sound.right.data(), count, Rect{1, 251, 798, 248}, "ms"));
    }
    state.counters["samples"] = count;
}
BENCHMARK(PaintBothPlots)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void AddTenThousandLinesOnTheTextsPage(benchmark::State& state) {
    ensureApplication();
    const std::string path = "/tmp/bench_authoring_ui_" + std::to_string(getpid()) + ".txt";
    writeTextStimuliFile(path, std::vector<TextLines>(10000, TextLines{"first", "second", "3"}));
    const Protocol empty;
    for (auto _ : state) {
        // Building and activating the page is kept out of the timing, which covers addFrom and the
        // row check. A fresh copy each time also makes exactly 10 000 rows the right result in
        // every iteration.
        state.PauseTiming();
        auto copy = std::make_unique<TextStimuliCopy>(empty);
        auto page = std::make_unique<CChangeLineText>(*copy, true);
        // The callback answers in place of a file dialog, so addFrom runs unattended. It captures
        // path by reference, which holds because path outlives the page.
        page->setChooseFile(
            [&](CChangeLineText::FileChoice) { return QString::fromStdString(path); });
        page->activate();
        state.ResumeTiming();
        page->addFrom();
        if (page->grid()->model()->rowCount() != 10000)
            state.SkipWithError("rows missing");
        state.PauseTiming();
        // The page was built on *copy, so it is destroyed first. The timer is started again
        // afterwards because the library expects it to be running when an iteration ends.
        page.reset();
        copy.reset();
        state.ResumeTiming();
    }
    File::removeIfExists(path);
}
BENCHMARK(AddTenThousandLinesOnTheTextsPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vokarin
