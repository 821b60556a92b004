// The protocol editor on a large protocol: 10 000 stimuli, 10 000 trials and
// 100 000 sequence commands. Measured: the sheet and its stimulus list ready
// (built, shown and drawn) after the read; the list's refresh after a rename;
// deleting 1 000 selected stimuli with the refill; and the memory the editor
// adds (editor_mb: the heap in use with the sheet open, over the protocol's).
#include "editor/edit_task_param_dialog.h"
#include "editor/task_stim_list_page.h"
#include "platform/process_memory.h"
#include "protocol/protocol.h"
#include "ui/list_table_widget.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace vokarin;

constexpr int kStimuli = 10000;
constexpr int kTrials = 10000;
constexpr int kCommands = 100000;

// One application is built on the first call and kept to the end of the process. qputenv replaces
// any platform set in the environment, and must run before the constructor, which picks the
// platform.
QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_editor";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Everything is derived from the loop counters, so each call gives the same protocol. Stimuli come
// first in the order of their indexes, because trials refer to them by index, and commands refer
// to trials in the same way.
Protocol largeProtocol() {
    Protocol p;
    p.name = "Large";
    p.workingFolder = "LARGE";
    const StimulusKind kinds[] = {StimulusKind::Image, StimulusKind::Sound, StimulusKind::Impulse};
    for (int i = 0; i < kStimuli; ++i) {
        Stimulus s;
        // Kinds alternate: S0 is an image with s0.bmp, S1 a sound with s1.wav, S2 an impulse,
        // which gets no file.
        s.kind = kinds[i % 3];
        s.name = "S" + std::to_string(i);
        if (s.kind != StimulusKind::Impulse)
            s.file = "s" + std::to_string(i) + (s.kind == StimulusKind::Sound ? ".wav" : ".bmp");
        p.stimuli.push_back(std::move(s));
    }
    for (int t = 0; t < kTrials; ++t) {
        Trial trial;
        trial.name = "TR" + std::to_string(t);
        trial.duration = 1000;
        // Each trial takes the next three stimuli, wrapping at the end of the list: trial 3333
        // uses 9999, 0 and 1. The remainder keeps every index within the 10 000 stimuli.
        for (int k = 0; k < 3; ++k)
            trial.slots[trial.slotCount++] = TrialStimulus{(t * 3 + k) % kStimuli, 1 + k * 100, 50};
        p.trials.push_back(trial);
    }
    // With 100 000 commands over 10 000 trials, each trial is used ten times.
    for (int c = 0; c < kCommands; ++c)
        p.commands.push_back(Command{CommandType::Trial, c % kTrials, c % 256, 500});
    return p;
}

// The sheet open on its stimulus tab, drawn.
struct OpenEditor {
    // The page pointer has to be set before draw(), which goes through it. It points to a page
    // obtained from the sheet, so it must not be used after the sheet is gone.
    explicit OpenEditor(Protocol& protocol)
        : sheet(protocol, "/nonexistent/LARGE/LARGE.PRO", false, "/nonexistent/") {
        sheet.show();
        sheet.tabs()->setCurrentIndex(CEditTaskParam::StimuliTab);
        page = static_cast<CTaskStimList*>(sheet.page(CEditTaskParam::StimuliTab));
        draw();
    }
    // Pending layout and paint events are handled first; grab() then renders the viewport, so the
    // visible rows are really drawn even on the offscreen platform.
    void draw() {
        QApplication::processEvents();
        benchmark::DoNotOptimize(page->list()->viewport()->grab());
    }
    CEditTaskParam sheet;
    CTaskStimList* page;
};

void BM_EditorReady(benchmark::State& state) {
    application();
    Protocol protocol = largeProtocol();
    // Taken after the protocol is built, so the protocol's own heap is not counted as the
    // editor's.
    const int64_t before = heapInUseBytes();
    int64_t added = 0;
    for (auto _ : state) {
        OpenEditor editor(protocol);
        // Measured while the editor is still open, keeping the largest value of all iterations.
        // The editor is destroyed at the end of the iteration, so its teardown is part of the
        // time.
        added = std::max(added, heapInUseBytes() - before);
    }
    state.counters["editor_mb"] = static_cast<double>(added) / (1024.0 * 1024.0);
}
BENCHMARK(BM_EditorReady)->Unit(benchmark::kMillisecond);

void BM_EditorRefreshAfterRename(benchmark::State& state) {
    application();
    Protocol protocol = largeProtocol();
    OpenEditor editor(protocol);
    QAbstractItemModel* model = editor.page->list()->model();
    int n = 0;
    for (auto _ : state) {
        // The first 20 rows are renamed in turn, each time to a new name, so no edit repeats the
        // value already there: row 0 becomes Renamed0, then Renamed20.
        model->setData(model->index(n % 20, 0), QStringLiteral("Renamed%1").arg(n));
        editor.draw();
        ++n;
    }
}
BENCHMARK(BM_EditorRefreshAfterRename)->Unit(benchmark::kMillisecond);

void BM_EditorDeleteSelected(benchmark::State& state) {
    application();
    const Protocol original = largeProtocol();
    Protocol protocol = original;
    OpenEditor editor(protocol);
    QAbstractItemModel* model = editor.page->list()->model();
    QItemSelectionModel* selection = editor.page->list()->selectionModel();
    for (auto _ : state) {
        state.PauseTiming();
        // The deleted stimuli are put back by assigning into the same protocol object the sheet
        // was built on; stimuliChanged() then tells the page before rows are selected.
        protocol = original;
        editor.page->stimuliChanged();
        QItemSelection rows;
        // Every seventh row is taken, from 0 to 6993, so the selection is 1000 separate ranges and
        // not one block.
        for (int r = 0; r < 1000; ++r)
            rows.select(model->index(r * 7, 0), model->index(r * 7, 2));
        selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection just made.
        selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
        state.ResumeTiming();
        editor.page->deleteSelected();
        editor.draw();
    }
}
BENCHMARK(BM_EditorDeleteSelected)->Unit(benchmark::kMillisecond);

} // namespace
