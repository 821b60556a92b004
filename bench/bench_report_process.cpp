// `vokarin-tool report` of N runs in one call beside a python3-uno script
// (report_tables_uno.py) that builds the same texts and score tables through
// the office's table API, both as processes, interleaved, each from a
// document as TITLE.DOC is and with a new office profile. Counters: the
// medians (report_ms, uno_ms) and report_ms / uno_ms (ratio_uno).
#include "database/report_text.h"
#include "database/store_run.h"
#include "process_race.h"
#include "run_table_fixture.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

using namespace vokarin;
using namespace vokarin::bench;
namespace fs = std::filesystem;

RunRecord runOfSubject(int n) {
    RunRecord record = runOnDay(1 + n % 28);
    std::snprintf(record.header.subjectName, sizeof record.header.subjectName, "Subject %d", n);
    return record;
}

// The program folder with TITLE.DOC and a table of `count` runs for the
// tool; the job folder with the same reports' texts and cells for the script.
struct ReportSetup {
    std::string home;
    std::string table;
    std::string job;

    explicit ReportSetup(int count)
        : home(scratchFolder() + "/report" + std::to_string(count) + "/"), table(home + "RUNS.DBF"),
          job(home + "job") {
        fs::create_directories(job);
        fs::copy_file(VOKARIN_DEMO_SOURCE "/TITLE.DOC", home + "TITLE.DOC",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(VOKARIN_DEMO_SOURCE "/TITLE.DOC", job + "/in.doc",
                      fs::copy_options::overwrite_existing);
        CRunBase base("");
        base.CreateRunTable(table);
        for (int n = 1; n <= count; ++n) {
            const RunRecord record = runOfSubject(n);
            base.AppendRun(record);
            writeJobFiles(n, makeRunReport(record, builtInReportPatterns()));
        }
        base.Close();
    }

    void writeJobFiles(int n, const RunReport& report) const {
        std::ofstream(job + "/text_" + std::to_string(n) + ".txt", std::ios::binary) << report.text;
        std::ofstream cells(job + "/cells_" + std::to_string(n) + ".tsv", std::ios::binary);
        const ReportTable& t = report.table;
        for (int c = 0; c < t.Columns(); ++c)
            cells << (c ? "\t" : "") << t.Width(c);
        for (int r = 0; r < t.Rows(); ++r) {
            cells << "\n";
            for (int c = 0; c < t.Columns(); ++c)
                cells << (c ? "\t" : "") << t.Cell(r, c);
        }
        cells << "\n";
    }

    std::vector<std::string> reportArguments(int count) const {
        std::vector<std::string> arguments = {VOKARIN_TOOL, "report", "--home", home, table};
        for (int n = 1; n <= count; ++n)
            arguments.push_back(std::to_string(n));
        return arguments;
    }
};

void BM_ReportBesideTableApi(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const ReportSetup setup(count);
    std::vector<Contender> contenders = {
        {"report_ms",
         setup.reportArguments(count),
         {},
         [&] { fs::remove(setup.home + "REPORT.DOC"); }},
        {"uno_ms",
         {"/usr/bin/python3", VOKARIN_BENCH_SOURCE "/report_tables_uno.py", setup.job,
          std::to_string(count)}},
    };
    race(state, contenders, 600);
    state.counters["runs"] = count;
}
BENCHMARK(BM_ReportBesideTableApi)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
