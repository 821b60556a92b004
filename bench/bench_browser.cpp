// The record browser over 40 000 runs (32 768 listed): the browser ready with
// its first page drawn, without and with a search condition; a screenful of
// rows drawn further down, with the table kept open and with the table
// opened for each row's read as the browser does (so other stations can
// store meanwhile); a header click (sort and refill) with the page
// drawn again; and the memory the list takes per row (bytes_per_row: the heap
// the browser over 40 000 runs holds beyond one over a single run, per row —
// Qt's view keeps an entry for each row — plus the 4 bytes of each record
// number, whose room is taken whole in both).
#include "run_table_fixture.h"

#include "app/base_open_dialog.h"
#include "database/base_settings.h"
#include "platform/process_memory.h"
#include "ui/list_table_widget.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

using namespace vokarin;
using namespace vokarin::bench;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_browser";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The browser shown and its records list drawn.
std::unique_ptr<CBaseOpen> shownBrowser(CRunBase& base) {
    auto browser = std::make_unique<CBaseOpen>(base, scratchFolder() + "/", ReportEnvironment{});
    browser->show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(browser->recordsList()->viewport()->grab());
    return browser;
}

SearchCondition decemberCondition() {
    SearchCondition condition{};
    std::strcpy(condition.dateFrom, "10/12/2024");
    std::strcpy(condition.dateTo, "20/12/2024");
    std::strcpy(condition.subjectName, "subject");
    return condition;
}

void firstPage(benchmark::State& state, bool withCondition) {
    application();
    CRunBase base("");
    base.OpenRunTable(largeTable(40000));
    if (withCondition)
        base.CompileCondition(decemberCondition());
    int rows = 0;
    for (auto _ : state)
        rows = shownBrowser(base)->rows().Count();
    state.counters["rows"] = rows;
}

void BM_BrowserFirstPage(benchmark::State& state) {
    firstPage(state, false);
}
BENCHMARK(BM_BrowserFirstPage)->Unit(benchmark::kMillisecond);

void BM_BrowserFirstPageWithCondition(benchmark::State& state) {
    firstPage(state, true);
}
BENCHMARK(BM_BrowserFirstPageWithCondition)->Unit(benchmark::kMillisecond);

// Paints one page of the records list per iteration, each page showing rows
// not drawn before.
void paintPages(benchmark::State& state, CBaseOpen& browser) {
    QScrollBar* bar = browser.recordsList()->verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = (position + bar->pageStep()) % bar->maximum();
        bar->setValue(position);
        benchmark::DoNotOptimize(browser.recordsList()->viewport()->grab());
    }
}

void BM_BrowserScreenful(benchmark::State& state) {
    application();
    CRunBase base("");
    base.OpenRunTable(largeTable(40000));
    std::unique_ptr<CBaseOpen> browser = shownBrowser(base);
    paintPages(state, *browser);
}
BENCHMARK(BM_BrowserScreenful)->Unit(benchmark::kMillisecond);

// As the menu's command leaves it: the table named by a settings file, closed
// between the browser's reads.
void BM_BrowserScreenfulTableClosed(benchmark::State& state) {
    application();
    BaseSettings settings{};
    const std::string table = largeTable(40000);
    std::strncpy(settings.databasePath, table.c_str(), sizeof settings.databasePath - 1);
    const std::string settingsPath = scratchFolder() + "/VKRBASE.CFG";
    writeBaseSettings(settingsPath, settings);
    CRunBase base(settingsPath);
    base.OpenBase();
    base.Close();
    std::unique_ptr<CBaseOpen> browser = shownBrowser(base);
    paintPages(state, *browser);
}
BENCHMARK(BM_BrowserScreenfulTableClosed)->Unit(benchmark::kMillisecond);

void BM_BrowserSortAndRefill(benchmark::State& state) {
    application();
    CRunBase base("");
    base.OpenRunTable(largeTable(40000));
    std::unique_ptr<CBaseOpen> browser = shownBrowser(base);
    QHeaderView* header = browser->recordsList()->horizontalHeader();
    int column = 0;
    for (auto _ : state) {
        column = column == 1 ? 3 : 1; // date, then test name: each sort has work to do
        Q_EMIT header->sectionClicked(column);
        benchmark::DoNotOptimize(browser->recordsList()->viewport()->grab());
    }
    state.counters["rows"] = browser->rows().Count();
}
BENCHMARK(BM_BrowserSortAndRefill)->Unit(benchmark::kMillisecond);

void BM_BrowserBytesPerRow(benchmark::State& state) {
    application();
    CRunBase large("");
    large.OpenRunTable(largeTable(40000));
    CRunBase small("");
    small.OpenRunTable(largeTable(1));
    double perRow = 0;
    for (auto _ : state) {
        const int64_t before = heapInUseBytes();
        std::unique_ptr<CBaseOpen> one = shownBrowser(small);
        const int64_t withOne = heapInUseBytes() - before;
        one.reset();
        const int64_t again = heapInUseBytes();
        std::unique_ptr<CBaseOpen> all = shownBrowser(large);
        const int64_t withAll = heapInUseBytes() - again;
        const int rows = all->rows().Count();
        // The room for the record numbers is taken whole in both; what grows
        // with the rows is beyond it.
        perRow = static_cast<double>(withAll - withOne) / (rows - 1) + sizeof(int32_t);
    }
    state.counters["bytes_per_row"] = perRow;
}
BENCHMARK(BM_BrowserBytesPerRow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
