// The run database: appending runs, collecting a large table through an
// active search condition, sorting the records list by date, moving 100 kept
// runs from the recovery table into a table of 40 000 (what another station
// waits for while db-recover holds the table).
#include "run_table_fixture.h"

#include "database/record_sort.h"
#include "database/recover_runs.h"
#include "database/run_base.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>

using namespace vokarin;
using namespace vokarin::bench;

namespace {

// Creating the table and closing it are timed along with the 10 000 appends, so the figure is for
// a whole session on one table. The same record is appended each time, which leaves its
// preparation out of the loop.
void BM_Append10000Runs(benchmark::State& state) {
    std::string path = scratchFolder() + "/append.dbf";
    RunRecord run = runOnDay(15);
    for (auto _ : state) {
        CRunBase base("");
        base.CreateRunTable(path);
        for (int i = 0; i < 10000; ++i)
            base.AppendRun(run);
        base.Close();
    }
}
BENCHMARK(BM_Append10000Runs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Collect40000WithCondition(benchmark::State& state) {
    std::string path = largeTable(40000);
    CRunBase base("");
    base.OpenRunTable(path);
    // The braces zero the whole condition, so only the fields copied below are filled in. Dates
    // are written day first: 10 to 20 December.
    SearchCondition condition{};
    std::strcpy(condition.dateFrom, "10/12/2024");
    std::strcpy(condition.dateTo, "20/12/2024");
    std::strcpy(condition.subjectName, "subject");
    // The condition is compiled once, before the loop; the timing covers Collect alone, working
    // through the compiled condition.
    base.CompileCondition(condition);
    std::vector<int32_t> numbers;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later iterations need not allocate that room
        // again.
        numbers.clear();
        benchmark::DoNotOptimize(base.Collect(numbers, kMaxListedRecords));
    }
    state.counters["listed"] = static_cast<double>(numbers.size());
}
BENCHMARK(BM_Collect40000WithCondition)->Unit(benchmark::kMillisecond);

void BM_Sort32768ByDate(benchmark::State& state) {
    std::string path = largeTable(40000);
    CRunBase base("");
    base.OpenRunTable(path);
    std::vector<int32_t> listed;
    base.Collect(listed, kMaxListedRecords);
    for (auto _ : state) {
        // Each iteration sorts a fresh copy in the collected order; reusing one vector would hand
        // later iterations an already sorted list. The copy is timed too, but it is only 4 bytes a
        // row.
        std::vector<int32_t> numbers = listed;
        benchmark::DoNotOptimize(sortRecords(base, numbers, RecordColumn::Date));
    }
    state.counters["rows"] = static_cast<double>(listed.size());
}
BENCHMARK(BM_Sort32768ByDate)->Unit(benchmark::kMillisecond);

void BM_Recover100RunsInto40000(benchmark::State& state) {
    const std::string recovery = scratchFolder() + "/RECOVERY.DBF";
    const std::string table = scratchFolder() + "/recover-into.dbf";
    for (auto _ : state) {
        // Both tables are prepared again off the clock: the target is overwritten with a copy of
        // the 40 000-run table, so runs moved by the last iteration don't pile up in it.
        state.PauseTiming();
        std::filesystem::copy_file(largeTable(40000), table,
                                   std::filesystem::copy_options::overwrite_existing);
        CRunBase kept("");
        kept.CreateRunTable(recovery);
        for (int i = 0; i < 100; ++i) {
            // Days cycle through 1 to 28, which exist in every month, and the times run from
            // 11:00:00 to 11:01:39, so no two runs share a time. For i = 99 the day is 99 % 28 + 1
            // = 16.
            RunRecord run = runOnDay(i % 28 + 1);
            std::snprintf(run.header.time, sizeof run.header.time, "11:%02d:%02d", i / 60, i % 60);
            kept.AppendRun(run);
        }
        // The recovery table is closed before timing resumes, since moveRecoveredRuns is given the
        // paths and not this object.
        kept.Close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(moveRecoveredRuns(recovery, table).moved);
    }
}
BENCHMARK(BM_Recover100RunsInto40000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
