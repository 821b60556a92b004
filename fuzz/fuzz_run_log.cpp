// A run log on arbitrary text, read as timing-report, bids and score read
// one: a log that reads gives a verdict whose figures hang together, a
// picture, and a BIDS events file with one row per record.
#include "runner/bids_events.h"
#include "runner/run_log.h"
#include "tool/timing_plot.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace vokarin;

namespace {

// Two trials of a picture and a tone, the second listed twice in the
// sequence, so that records name trials, entries and stimuli that exist
// and ones that do not.
Protocol twoTrials() {
    Protocol p;
    p.name = "Fuzz";
    Stimulus picture;
    picture.name = "Pic";
    picture.kind = StimulusKind::Image;
    picture.file = "pic.bmp";
    Stimulus tone;
    tone.name = "Beep";
    tone.kind = StimulusKind::Tone;
    p.stimuli = {picture, tone};
    Trial first;
    first.name = "Standard";
    first.duration = 1000;
    first.slots[0] = {0, 100, 200};
    first.slots[1] = {1, 300, 0};
    first.slotCount = 2;
    Trial second = first;
    second.name = "Rare";
    second.slotCount = 1;
    p.trials = {first, second};
    p.commands = {Command{CommandType::Trial, 0, 3, 500}, Command{CommandType::Wait, 0, 0, 100},
                  Command{CommandType::Trial, 1, 300, 500}, Command{CommandType::Trial, 1, 5, 0}};
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Protocol protocol = twoTrials();
    RunLog log;
    EventLogFileError error;
    if (!parseRunLogText(std::string_view(reinterpret_cast<const char*>(data), size), log, error)) {
        if (error.message.empty()) // a refusal always says why
            std::abort();
        return 0;
    }

    const TimingVerdict v = verdictOf(log);
    if (v.events != static_cast<int64_t>(log.timings.size()) || v.flipsLate > v.events ||
        v.codes > v.events || v.latenessP50Us > v.latenessP99Us ||
        v.latenessP99Us > v.latenessMaxUs || verdictReportLines(v).empty())
        std::abort();
    const Bitmap picture = drawTimingPlot(log, v);
    if (picture.width() != kPlotWidth || picture.height() != kPlotHeight)
        std::abort();

    const std::string tsv = bidsEventsTsv(log, protocol);
    const auto rows = std::count(tsv.begin(), tsv.end(), '\n') - 1;
    const auto events =
        std::count_if(log.records.begin(), log.records.end(),
                      [](const EventRecord& r) { return r.kind == 0 || r.kind == 1; });
    if (rows != events || bidsEventsJson(protocol.name, bidsOrigin(log)).empty())
        std::abort();
    return 0;
}
