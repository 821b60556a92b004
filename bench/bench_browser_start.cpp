// `vokarin browse` of a 10 000, 40 000 and 160 000-run table from its start
// to its first page painted, beside a bare QTableView of the same rows (bare_record_table) that
// finds the live records with one pread each, and the same without that
// scan. All three are processes on Qt's offscreen platform, ended by the
// first-paint probe, interleaved. Counters: the medians (browse_ms,
// bare_scan_ms, bare_noscan_ms) and browse_ms over each bare one.
#include "process_race.h"
#include "run_table_fixture.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

using namespace vokarin::bench;

// A program folder holding the table as its run table, and a settings root
// in which the built-in language is chosen (so that nothing is asked).
struct BrowseSetup {
    std::string home = scratchFolder() + "/home/";
    std::string config = scratchFolder() + "/config";
    std::string table = home + "VKRBASE.DBF";

    explicit BrowseSetup(int records) {
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(config + "/Path");
        std::filesystem::copy_file(largeTable(records), table,
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(config + "/Path/VokarinLanguage", std::ios::binary)
            << std::string("\0\0\0\0", 4);
    }

    std::vector<std::string> environment() const {
        return {"LD_PRELOAD=" FIRST_PAINT_PROBE, "QT_QPA_PLATFORM=offscreen",
                "VOKARIN_CONFIG_DIR=" + config, "SDL_AUDIODRIVER=dummy"};
    }
};

void BM_BrowseFirstPageBesideBareTable(benchmark::State& state) {
    const BrowseSetup setup(static_cast<int>(state.range(0)));
    std::vector<Contender> contenders = {
        {"browse_ms", {VOKARIN_PROGRAM, "browse", "--home", setup.home}, setup.environment()},
        {"bare_scan_ms", {BARE_RECORD_TABLE, setup.table, "scan"}, setup.environment()},
        {"bare_noscan_ms", {BARE_RECORD_TABLE, setup.table, "noscan"}, setup.environment()},
    };
    race(state, contenders, 60);
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BrowseFirstPageBesideBareTable)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
