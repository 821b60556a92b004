// The run database: appending runs, collecting a large table through an
// active search condition, sorting the records list by date.
#include "database/record_sort.h"
#include "database/run_base.h"
#include "database/store_run.h"
#include "platform/message_sink.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vokarin;

namespace {

// A folder for the benchmarks' tables, removed at exit.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string
        // rather than a literal.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vokarin-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // The error_code overload is used because a destructor must not throw; a failed removal is
        // ignored.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string scratchFolder() {
    // Built on the first call and destroyed at program exit, so the benchmarks of one process
    // share one folder and its tables stay until then.
    static const ScratchFolder folder;
    return folder.path;
}

// Day 7, for example, gives the date "07/12/2024", the subject "Subject 7" and the sex "M", since
// odd days are male. The zeroed header leaves the fields not set here empty.
RunRecord runOnDay(int day) {
    RunHeader h{};
    std::strcpy(h.testName, "Attention");
    std::snprintf(h.date, sizeof h.date, "%02d/12/2024", day);
    std::strcpy(h.time, "10:30:00");
    std::snprintf(h.subjectName, sizeof h.subjectName, "Subject %d", day);
    std::strcpy(h.birthDate, "01/02/1980");
    std::strcpy(h.sex, day % 2 ? "M" : "F");
    ScoreRecord go{.name = "Go", .targets = 40, .omissions = 2, .rt1 = 400, .rt1Variance = 400};
    return makeRunRecord(h, {go, go, go});
}

// A table of `count` runs: 28 made by the engine (one per day of December),
// repeated to the count by copying their bytes.
std::string largeTable(int count) {
    std::string path = scratchFolder() + "/large" + std::to_string(count) + ".dbf";
    // The count is part of the name, so the two benchmarks that ask for 40000 runs build the file
    // once and share it.
    if (std::filesystem::exists(path))
        return path;
    {
        // The table is closed before its bytes are read back below, so the file is complete by
        // then.
        CRunBase base("");
        base.CreateRunTable(path);
        for (int day = 1; day <= 28; ++day)
            base.AppendRun(runOnDay(day));
        base.Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string file = bytes.str();
    // These lengths must match the table CreateRunTable writes; otherwise the slices below would
    // start in the middle of a record. The 28 runs take 28 * 1548 = 43344 bytes.
    const size_t headerLength = 4385, recordLength = 1548;
    std::string days = file.substr(headerLength, 28 * recordLength);
    file.resize(headerLength);
    // The days repeat in order. 40000 is 28 * 1428 + 16, so days 1 to 16 occur 1429 times and days
    // 17 to 28 occur 1428 times.
    for (int n = 0; n < count; ++n)
        file.append(days, (n % 28) * recordLength, recordLength);
    file += '\x1a';
    // The header still says 28 runs, so the real count goes into bytes 4 to 7, lowest byte first:
    // 40000 is 0x9C40 and becomes 40 9C 00 00.
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<char>(static_cast<uint32_t>(count) >> (8 * i));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
    return path;
}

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
        // Clearing keeps the capacity, so after the first pass the vector need not grow again.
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
        // Each pass sorts a fresh copy in the collected order, never the result of an earlier
        // pass. The copy is part of the measured time.
        std::vector<int32_t> numbers = listed;
        benchmark::DoNotOptimize(sortRecords(base, numbers, RecordColumn::Date));
    }
    state.counters["rows"] = static_cast<double>(listed.size());
}
BENCHMARK(BM_Sort32768ByDate)->Unit(benchmark::kMillisecond);

} // namespace
