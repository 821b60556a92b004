// The test list dialog on 1 000 installed tests. Measured: opening (reading
// VOKARIN.CFG, building and showing the dialog, drawn); a move down and up;
// a deletion (on a fresh dialog each round). Moves and deletions touch
// only the rows involved and neither read nor write the file: its
// modification time is reported unchanged (file_untouched = 1).
#include "app/vokarin_list_dialog.h"
#include "session/task_list_file.h"

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace vokarin;

constexpr int kTests = 1000;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_task_list";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A program folder whose VOKARIN.CFG lists kTests tests.
struct ProgramFolder {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString() + "/";

    ProgramFolder() {
        std::ofstream out(path + TestListFile::kFileName, std::ios::binary);
        for (int i = 0; i < kTests; ++i)
            out << "\"Test number " << i << "\" T" << i << ".PRO T" << i << "\r\n";
    }
    std::filesystem::file_time_type modified() const {
        return std::filesystem::last_write_time(path + TestListFile::kFileName);
    }
};

void BM_OpenOnAThousandTests(benchmark::State& state) {
    application();
    ProgramFolder folder;
    for (auto _ : state) {
        TestListFile file(folder.path);
        CVokarinList dialog(file.list(), true, folder.path);
        dialog.show();
        dialog.listView()->viewport()->repaint();
        benchmark::DoNotOptimize(dialog.selected());
    }
}
BENCHMARK(BM_OpenOnAThousandTests)->Unit(benchmark::kMillisecond);

void BM_MoveOnAThousandTests(benchmark::State& state) {
    application();
    ProgramFolder folder;
    const auto before = folder.modified();
    TestListFile file(folder.path);
    CVokarinList dialog(file.list(), true, folder.path);
    dialog.show();
    dialog.select(kTests / 2);
    for (auto _ : state) {
        dialog.moveSelected(1);
        dialog.moveSelected(-1);
        QApplication::processEvents();
    }
    state.counters["file_untouched"] = folder.modified() == before ? 1 : 0;
}
BENCHMARK(BM_MoveOnAThousandTests)->Unit(benchmark::kMicrosecond);

void BM_DeleteOnAThousandTests(benchmark::State& state) {
    application();
    ProgramFolder folder;
    const auto before = folder.modified();
    TestListFile file(folder.path);
    for (auto _ : state) {
        state.PauseTiming();
        TestList list = file.list();
        auto dialog = std::make_unique<CVokarinList>(list, true, folder.path);
        dialog->show();
        dialog->select(kTests / 2);
        QApplication::processEvents();
        state.ResumeTiming();
        dialog->deleteSelected();
        QApplication::processEvents();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["file_untouched"] = folder.modified() == before ? 1 : 0;
}
BENCHMARK(BM_DeleteOnAThousandTests)->Unit(benchmark::kMicrosecond);

} // namespace
