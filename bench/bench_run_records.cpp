// The run records made after a run. Targets: writing a 300-trial run's log
// (comments, verdict, file) < 20 ms; the timing report of a 10 000-event log
// (read, verdict; and the picture) < 200 ms; its BIDS export < 50 ms.
#include "runner/bids_events.h"
#include "runner/run_log.h"
#include "tool/timing_plot.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace vokarin;

namespace {

// One frame at 60 Hz in microseconds, 1 000 000 / 60 rounded; keep it in step with the refreshHz
// of 60 in the log headers.
constexpr int64_t kRefreshUs = 16667;

// A picture test: per trial an onset and offset flip, a code, a stimulus
// record and a response; 5 timed events a trial.
struct Run {
    std::vector<EventRecord> records;
    EventTimingLog timings;
    Protocol protocol;
};

// Synthetic and repeatable: times come from the trial number alone, with no clock or random
// source.
Run makeRun(int trials) {
    Run run;
    // Five is the length of the event list below; 2000 trials make 10 000 events. Change both
    // together.
    run.timings.reset(static_cast<size_t>(trials) * 5);
    run.protocol.stimuli = {{"Pic", StimulusKind::Image, "pic.bmp", 0, {}}};
    Trial trial;
    trial.name = "Standard";
    trial.duration = 1000;
    trial.slotCount = 1;
    trial.slots[0] = {0, 100, 200};
    run.protocol.trials = {trial};
    for (int t = 0; t < trials; ++t) {
        run.protocol.commands.push_back({CommandType::Trial, 0, 3, 500});
        // Trials start 1.5 s apart, the first at 1 s. The 64-bit factor matters: from trial 1432
        // on, the product no longer fits in 32 bits.
        const int64_t start = 1000000 + int64_t{t} * 1500000;
        // Offsets in microseconds from the trial's start, in order of time. They follow the slot
        // above: onset at 100 ms, offset 200 ms later.
        for (auto [kind, at, onset] : {std::tuple{TrialEventKind::PrepareVisual, 0, true},
                                       {TrialEventKind::Flip, 100000, true},
                                       {TrialEventKind::SendCode, 100000, true},
                                       {TrialEventKind::LogStimulus, 100000, true},
                                       {TrialEventKind::Flip, 300000, false}}) {
            EventTiming e;
            e.kind = kind;
            e.trial = t;
            e.onset = onset;
            e.dueUs = start + at;
            // Lateness runs from 150 to 449 us and repeats after 300 trials, so the events are not
            // uniformly late.
            e.performedUs = e.dueUs + 150 + t % 300;
            // A flip completes at the next frame boundary after it was performed. In trial 0 the
            // onset flip is performed at 1 100 150, which lies in frame 66, so it completes at 67
            // * 16667 = 1 116 689.
            if (kind == TrialEventKind::Flip)
                e.completedUs = (e.performedUs / kRefreshUs + 1) * kRefreshUs;
            run.timings.note(e);
        }
        // Records hold milliseconds: trial 0 has its stimulus at 1100 and its response at 1450,
        // 350 ms later. The trial number is narrowed to 16 bits, which limits a run to 32 768
        // trials.
        run.records.push_back(
            {0, static_cast<int32_t>((start + 100000) / 1000), 3, 0, static_cast<int16_t>(t)});
        run.records.push_back(
            {1, static_cast<int32_t>((start + 450000) / 1000), 57, 0, static_cast<int16_t>(t)});
    }
    return run;
}

std::string scratch(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_WriteRunLogOf300Trials(benchmark::State& state) {
    const Run run = makeRun(300);
    RunLogHeader header;
    header.refreshHz = 60;
    const std::string path = scratch("vokarin-bench-run.tsv");
    // The run is built before the loop; drafting the log, turning it into text and writing the
    // file are timed, and each pass overwrites the same file.
    for (auto _ : state)
        WriteEventLogText(path, runLogText(draftRunLog(header, run.records, run.timings)));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteRunLogOf300Trials)->Unit(benchmark::kMillisecond);

// A 10 000-event log (2 000 trials) on disk.
struct LongLog {
    // Writes the file once, outside the timed loops. The object must outlive the reads, as its
    // destructor removes the file.
    LongLog() : run(makeRun(2000)), path(scratch("vokarin-bench-long.tsv")) {
        RunLogHeader header;
        header.refreshHz = 60;
        WriteEventLogText(path, runLogText(draftRunLog(header, run.records, run.timings)));
    }
    ~LongLog() { std::remove(path.c_str()); }
    Run run;
    std::string path;
};

void BM_TimingReportOf10000Events(benchmark::State& state) {
    LongLog log;
    for (auto _ : state) {
        // A fresh log for each pass, so nothing read earlier carries over.
        RunLog read;
        EventLogFileError error;
        ReadRunLog(log.path, read, error);
        benchmark::DoNotOptimize(verdictReportLines(verdictOf(read)));
    }
}
BENCHMARK(BM_TimingReportOf10000Events)->Unit(benchmark::kMillisecond);

void BM_TimingPictureOf10000Events(benchmark::State& state) {
    LongLog log;
    const std::string png = scratch("vokarin-bench-long.png");
    for (auto _ : state) {
        RunLog read;
        EventLogFileError error;
        ReadRunLog(log.path, read, error);
        // The time covers reading and judging the log as well as drawing the picture.
        writeTimingPlot(read, verdictOf(read), png);
    }
    std::remove(png.c_str());
}
BENCHMARK(BM_TimingPictureOf10000Events)->Unit(benchmark::kMillisecond);

void BM_BidsExportOf10000Events(benchmark::State& state) {
    LongLog log;
    const std::string tsv = scratch("vokarin-bench-events.tsv");
    for (auto _ : state) {
        RunLog read;
        EventLogFileError error;
        ReadRunLog(log.path, read, error);
        // The export takes the protocol from memory, so only the log is read from disk in the
        // timed part.
        WriteEventLogText(tsv, bidsEventsTsv(read, log.run.protocol));
    }
    std::remove(tsv.c_str());
}
BENCHMARK(BM_BidsExportOf10000Events)->Unit(benchmark::kMillisecond);

} // namespace
