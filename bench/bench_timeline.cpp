// The timelines drawn: a trial of 64 events and the strip of a sequence of
// 100 000 lines, each built as a scene and painted with QPainter into an
// image of the editor's size, and, in the same run, as many rectangles
// painted with plain QPainter fills (for the trial, one per box and text of
// its scene; for the strip, one per line, as a bar per line would be);
// `ratio` is how many times longer the timeline took. The trial is also drawn with the compositor,
// as vokarin-tool timeline draws it.
#include "editor/sequence_strip_widget.h"
#include "editor/timeline_panel_widget.h"
#include "runner/sequence_strip_scene.h"
#include "runner/timeline_picture.h"
#include "runner/trial_timeline_scene.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

using namespace vokarin;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1000;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_timeline";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

Protocol eightPictures() {
    Protocol p;
    for (int i = 0; i < kMaxTrialSlots; ++i)
        p.stimuli.push_back(Stimulus{"P" + std::to_string(i), StimulusKind::Image, "p.bmp", 0, {}});
    Trial trial;
    trial.name = "T";
    trial.duration = 1000;
    for (int i = 0; i < kMaxTrialSlots; ++i)
        trial.slots[static_cast<size_t>(i)] = {i, 40 + 110 * i, 60};
    trial.slotCount = kMaxTrialSlots;
    p.trials.push_back(trial);
    p.commands.push_back(Command{CommandType::Trial, 0, 1, 500});
    return p;
}

// Eight pictures with codes at every entry make 40 events; 24 more, moved
// by 5 ms, make the 64 a trial's list holds.
TrialPlan sixtyFourEvents(const Protocol& p) {
    ScheduleSettings s;
    s.codeMode = CodeMode::EveryEntry;
    TrialPlan plan = planTrial(p, 0, 1, s);
    for (size_t i = 0; plan.events.size() < kMaxTrialEvents; ++i) {
        PlannedEvent e = plan.events[i];
        e.event.time += 5;
        plan.events.push_back(e);
    }
    return plan;
}

// Times `draw` and the plain fill of as many rectangles in turn.
void compare(benchmark::State& state, const TimelineScene& sample, size_t rectangles,
             const std::function<void(QPainter&)>& draw) {
    QImage image(sample.width, sample.height, QImage::Format_RGB32);
    double drawn = 0, plain = 0;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        {
            QPainter painter(&image);
            draw(painter);
        }
        const Clock::time_point b = Clock::now();
        {
            QPainter painter(&image);
            for (size_t i = 0; i < rectangles; ++i)
                painter.fillRect(QRect(static_cast<int>(i % 900), 20, 3, 12), QColor(40, 90, 210));
        }
        const Clock::time_point c = Clock::now();
        drawn += std::chrono::duration<double>(b - a).count();
        plain += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
    }
    state.counters["rectangles"] = static_cast<double>(rectangles);
    state.counters["plain_us"] = plain / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = plain > 0 ? drawn / plain : 0;
}

void BM_DrawTrialOf64Events(benchmark::State& state) {
    application();
    const Protocol p = eightPictures();
    const TrialPlan plan = sixtyFourEvents(p);
    const TimeSpan span = trialTimeSpan(plan);
    const TimelineView view = wholeSpanView(span.fromMs, span.toMs, kWidth, 400);
    const TimelineScene sample = trialTimelineScene(p, plan, {}, 10, view);
    compare(state, sample, sample.boxes.size() + sample.texts.size(), [&](QPainter& painter) {
        paintTimelineScene(painter, trialTimelineScene(p, plan, {}, 10, view));
    });
}
BENCHMARK(BM_DrawTrialOf64Events)->UseManualTime()->Unit(benchmark::kMillisecond);

// Two trials, every tenth line a Wait.
Protocol hundredThousandLines() {
    Protocol p = eightPictures();
    p.trials.push_back(p.trials[0]);
    p.trials[1].name = "U";
    p.commands.clear();
    for (int i = 0; i < 100000; ++i)
        p.commands.push_back(i % 10 == 9 ? Command{CommandType::Wait, 0, 0, 300}
                                         : Command{CommandType::Trial, i % 5 == 0, 1, 500});
    return p;
}

void BM_DrawStripOf100000Lines(benchmark::State& state) {
    application();
    const Protocol p = hundredThousandLines();
    const SequenceTimeline timeline = sequenceTimeline(p);
    const TimelineView view = wholeSpanView(0, timeline.totalMs, kWidth, 300);
    compare(state, sequenceStripScene(p, timeline, view), p.commands.size(),
            [&](QPainter& painter) {
                paintTimelineScene(painter, sequenceStripScene(p, sequenceTimeline(p), view));
            });
}
BENCHMARK(BM_DrawStripOf100000Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the sequence page adds to each change of a 100 000-line sequence:
// the strip's timeline, its table's rows and the summary, then one paint.
void BM_SequencePageStripOf100000Lines(benchmark::State& state) {
    application();
    const Protocol p = hundredThousandLines();
    SequenceStripWidget strip;
    strip.resize(kWidth, 500);
    for (auto _ : state) {
        strip.showSequence(p);
        benchmark::DoNotOptimize(strip.canvas()->grab());
    }
}
BENCHMARK(BM_SequencePageStripOf100000Lines)->Unit(benchmark::kMillisecond);

void BM_TrialPictureWithTheCompositor(benchmark::State& state) {
    const Protocol p = eightPictures();
    const TrialPlan plan = sixtyFourEvents(p);
    const TimeSpan span = trialTimeSpan(plan);
    const TimelineView view = wholeSpanView(span.fromMs, span.toMs, kWidth, 400);
    for (auto _ : state)
        benchmark::DoNotOptimize(drawTimelineScene(trialTimelineScene(p, plan, {}, 10, view)));
}
BENCHMARK(BM_TrialPictureWithTheCompositor)->Unit(benchmark::kMillisecond);

} // namespace
