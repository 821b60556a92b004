// The sequence and trial pages on a large protocol: 100 000 commands selected
// all at once, copied, pasted, deleted, changed and shuffled, and 10 000
// simple trials added at once, and the list tabs shown, each timed with the page's refill and a
// repaint of the list. Runs on Qt's offscreen platform.
#include "editor/change_trials_dialog.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/simple_trial_dialog.h"
#include "editor/task_command_list_page.h"
#include "editor/task_trial_list_page.h"
#include "protocol/protocol.h"
#include "ui/check_list_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace vokarin;

constexpr int kCommands = 100000;
constexpr int kTrials = 10000;

// Built on the first call and kept until the process ends. QApplication holds on to argc and argv
// for its whole life, so they are static, not locals.
QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_editor_pages";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Must come before the constructor, which picks the platform plugin; set later, Qt would
        // look for a real display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Trials take stimuli in rotation and commands take trials likewise: with 100 stimuli, trial 250
// shows stimulus 50. A count used as a divisor must not be zero while its loop runs, so trials
// need a stimulus and commands need a trial; zero commands is fine.
Protocol largeProtocol(int stimuli, int trials, int commands) {
    Protocol p;
    p.name = "Large";
    p.workingFolder = "LARGE";
    for (int i = 0; i < stimuli; ++i)
        p.stimuli.push_back({"S" + std::to_string(i), StimulusKind::Impulse, "", 0, nullptr});
    for (int i = 0; i < trials; ++i) {
        Trial t;
        t.name = "TR" + std::to_string(i);
        t.duration = 1000;
        t.slotCount = 1;
        t.slots[0] = {i % stimuli, 1, 50};
        p.trials.push_back(t);
    }
    for (int i = 0; i < commands; ++i)
        p.commands.push_back({CommandType::Trial, i % trials, i % 256, 500});
    return p;
}

// The sheet open on a protocol, showing one tab.
struct OpenSheet {
    // Declared before the sheet, so it is built first and destroyed last. The benchmarks put back
    // its lists between passes and read their sizes at the end.
    Protocol protocol;
    std::unique_ptr<CEditTaskParam> sheet;

    OpenSheet(Protocol p, int tab) : protocol(std::move(p)) {
        // Qt requires the application object to exist before the first widget is made.
        application();
        sheet = std::make_unique<CEditTaskParam>(protocol, "/nonexistent/LARGE.PRO", false,
                                                 "/nonexistent/");
        sheet->show();
        sheet->tabs()->setCurrentIndex(tab);
        // Handles the events queued by showing the sheet and switching tabs now, so they don't
        // fall into the first timed pass.
        QApplication::processEvents();
    }
    // The cast is unchecked: the caller must name the class that really sits on that tab.
    template <typename Page> Page* page(int tab) { return static_cast<Page*>(sheet->page(tab)); }
};

// Presses OK on the next modal dialog once it shows, after `fill`.
void acceptNextDialog(std::function<void(QWidget*)> fill = {}) {
    // Call this before the step that opens the dialog, since that step blocks. The zero timer then
    // fires inside the dialog's own event loop. If no modal dialog is active at that moment,
    // nothing is filled or accepted.
    QTimer::singleShot(0, [fill = std::move(fill)] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (fill)
                fill(dialog);
            dialog->accept();
        }
    });
}

void repaint(CTaskCommandList* page) {
    // repaint() draws at once, where update() would only queue the drawing and leave it outside
    // the timed span. The rows are painted on the viewport, not on the list's frame.
    page->list()->viewport()->repaint();
}

// The value picks both the timed step and the untimed preparation in sequenceOperation.
enum class Operation { SelectAll, Copy, Paste, Delete, Change, Shuffle };

void sequenceOperation(benchmark::State& state, Operation operation) {
    OpenSheet open(largeProtocol(100, kTrials, kCommands), CEditTaskParam::SequenceTab);
    auto* page = open.page<CTaskCommandList>(CEditTaskParam::SequenceTab);
    // A constant seed gives the shuffle the same starting value on each pass, so passes are
    // comparable.
    page->setSeedSource([] { return 1767225600u; });
    const std::vector<Command> original = open.protocol.commands;
    for (auto _ : state) {
        state.PauseTiming();
        // Paste, delete, change and shuffle alter the commands; without this copy back, later
        // passes would work on a list of another length or content.
        open.protocol.commands = original;
        // Has to follow the restore, so that the page shows the restored commands and not what the
        // last pass left.
        page->activate();
        // For SelectAll the selection is itself the measured step, so it is left out of the
        // preparation.
        if (operation != Operation::SelectAll)
            page->list()->selectAll();
        // Paste needs something copied beforehand; the selection made for that copy is then
        // dropped before timing starts.
        if (operation == Operation::Paste) {
            page->copySelected();
            page->list()->clearSelection();
        }
        state.ResumeTiming();
        switch (operation) {
        case Operation::SelectAll:
            page->list()->selectAll();
            break;
        case Operation::Copy:
            page->copySelected();
            break;
        case Operation::Paste:
            page->paste();
            break;
        case Operation::Delete:
            page->deleteSelected();
            break;
        case Operation::Change:
            // Queued first because changeSelected() waits in its dialog. Opening, filling and
            // accepting the dialog therefore count in the measured time.
            acceptNextDialog([](QWidget* dialog) {
                static_cast<CChangeTrials*>(dialog)->labelField()->setText("7");
            });
            page->changeSelected();
            break;
        case Operation::Shuffle:
            page->shuffleSelected();
            break;
        }
        repaint(page);
    }
    // Read after the loop, so both counters describe the state left by the last pass.
    state.counters["selected"] = page->selectedCount();
    state.counters["commands"] = static_cast<double>(open.protocol.commands.size());
}

void BM_SequenceSelectAll(benchmark::State& s) {
    sequenceOperation(s, Operation::SelectAll);
}
void BM_SequenceCopy(benchmark::State& s) {
    sequenceOperation(s, Operation::Copy);
}
void BM_SequencePaste(benchmark::State& s) {
    sequenceOperation(s, Operation::Paste);
}
void BM_SequenceDelete(benchmark::State& s) {
    sequenceOperation(s, Operation::Delete);
}
void BM_SequenceChange(benchmark::State& s) {
    sequenceOperation(s, Operation::Change);
}
void BM_SequenceShuffle(benchmark::State& s) {
    sequenceOperation(s, Operation::Shuffle);
}

// Ticks all 10 000 stimuli and presses OK: the trials are added and listed.
void BM_TenThousandSimpleTrials(benchmark::State& state) {
    // One stimulus per trial to be added, two trials to begin with and an empty sequence.
    OpenSheet open(largeProtocol(kTrials, 2, 0), CEditTaskParam::TrialsTab);
    auto* page = open.page<CTaskTrialList>(CEditTaskParam::TrialsTab);
    const std::vector<Trial> original = open.protocol.trials;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the two starting trials, or each pass would add to a longer list than the one
        // before.
        open.protocol.trials = original;
        page->activate();
        state.ResumeTiming();
        acceptNextDialog([](QWidget* dialog) {
            auto* simple = static_cast<CSimpleTrial*>(dialog);
            simple->stimulusList()->setAllChecked(true);
            simple->durationField()->setText("500");
            simple->startField()->setText("1");
            simple->stimulusDurationField()->setText("50");
        });
        page->addSimple();
        page->list()->viewport()->repaint();
    }
    // Includes the two trials that were there before the dialog.
    state.counters["trials"] = static_cast<double>(open.protocol.trials.size());
}

// Each of the trial, sequence and response tabs shown in turn: activation,
// refill and a repaint of its list.
void BM_ShowListTabs(benchmark::State& state) {
    // Opens on the tab that the loop shows last, so every switch, the first included, is a real
    // change; setting the index of the current tab would signal nothing. One iteration covers four
    // switches.
    OpenSheet open(largeProtocol(kTrials, kTrials, kCommands), CEditTaskParam::PropertiesTab);
    for (auto _ : state)
        for (int tab : {CEditTaskParam::TrialsTab, CEditTaskParam::SequenceTab,
                        CEditTaskParam::ResponsesTab, CEditTaskParam::PropertiesTab}) {
            open.sheet->tabs()->setCurrentIndex(tab);
            open.sheet->page(tab)->repaint();
        }
}

} // namespace

BENCHMARK(BM_ShowListTabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceSelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequencePaste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceShuffle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenThousandSimpleTrials)->Unit(benchmark::kMillisecond);
