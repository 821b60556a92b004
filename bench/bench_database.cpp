// The run database: appending runs, collecting a large table through an
// active search condition, sorting the records list by date.
#include "run_table_fixture.h"

#include "database/record_sort.h"
#include "database/run_base.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace vokarin;
using namespace vokarin::bench;

namespace {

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
    SearchCondition condition{};
    std::strcpy(condition.dateFrom, "10/12/2024");
    std::strcpy(condition.dateTo, "20/12/2024");
    std::strcpy(condition.subjectName, "subject");
    base.CompileCondition(condition);
    std::vector<int32_t> numbers;
    for (auto _ : state) {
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
        std::vector<int32_t> numbers = listed;
        benchmark::DoNotOptimize(sortRecords(base, numbers, RecordColumn::Date));
    }
    state.counters["rows"] = static_cast<double>(listed.size());
}
BENCHMARK(BM_Sort32768ByDate)->Unit(benchmark::kMillisecond);

} // namespace
