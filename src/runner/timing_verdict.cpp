/*
 * Reduces a run's logged timings to one verdict and writes it as name and value lines.
 * computeTimingVerdict sorts the lateness of all events for the percentiles, takes over the
 * measured refresh period, and only then counts late flips, because lateFlipTolerance reads that
 * period from the verdict. Both text forms come from the one list in fields, so their names, order
 * and values agree.
 */
#include "runner/timing_verdict.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vokarin {
namespace {

constexpr int64_t kDefaultRefreshUs = 10000; // the runner's frame period when none is known

// Nearest rank: the value at ceil(p × n) − 1 of the sorted values.
int64_t percentile(const std::vector<int64_t>& sorted, int percent) {
    // The values must be in ascending order; with none the result is 0.
    if (sorted.empty())
        return 0;
    const size_t n = sorted.size();
    // Adding 99 rounds the division up in whole numbers: 99 percent of 150 values gives rank 149,
    // index 148. The clamp keeps a rank of 0 from becoming index -1.
    size_t rank = (static_cast<size_t>(percent) * n + 99) / 100;
    return sorted[std::clamp<size_t>(rank, 1, n) - 1];
}

using Field = std::pair<const char*, std::string>;

// A new field is added here once and appears in both outputs. An unknown scheduling is written as
// "-", so its line still has a value.
std::vector<Field> fields(const TimingVerdict& v) {
    return {{"events", std::to_string(v.events)},
            {"lateness_p50_us", std::to_string(v.latenessP50Us)},
            {"lateness_p99_us", std::to_string(v.latenessP99Us)},
            {"lateness_max_us", std::to_string(v.latenessMaxUs)},
            {"flips_late", std::to_string(v.flipsLate)},
            {"refresh_us", std::to_string(v.refreshUs)},
            {"refresh_locked", v.refreshLocked ? "yes" : "no"},
            {"codes", std::to_string(v.codes)},
            {"scheduling", v.scheduling.empty() ? "-" : v.scheduling}};
}

std::string joined(const TimingVerdict& v, const char* prefix, const char* end) {
    std::string text;
    for (const auto& [name, value] : fields(v))
        text += std::string(prefix) + name + " " + value + end;
    return text;
}

} // namespace

TimingVerdict computeTimingVerdict(std::span<const LoggedTiming> timings, FlipPacing pacing,
                                   int64_t nominalRefreshUs) {
    TimingVerdict v;
    std::vector<int64_t> lateness;
    lateness.reserve(timings.size());
    for (const LoggedTiming& t : timings) {
        // Negative for an event done early. For a flip this uses flip_us, while flipsLate below
        // uses the time it was shown.
        lateness.push_back(t.doneUs - t.dueUs);
        if (t.kind == TrialEventKind::SendCode)
            ++v.codes;
    }
    v.events = static_cast<int64_t>(timings.size());
    std::sort(lateness.begin(), lateness.end());
    v.latenessP50Us = percentile(lateness, 50);
    v.latenessP99Us = percentile(lateness, 99);
    v.latenessMaxUs = lateness.empty() ? 0 : lateness.back();

    // Without a known pacing and a positive period, refreshUs stays 0 and the tolerance falls back
    // to the nominal period.
    if (pacing.pacing != SwapPacing::Unknown && pacing.periodUs > 0) {
        v.refreshUs = pacing.periodUs;
        v.refreshLocked = pacing.pacing == SwapPacing::RefreshLocked;
    }
    const int64_t tolerance = lateFlipTolerance(v, nominalRefreshUs).us;
    // Flips with no reported time are not counted, and exactly one period late is still in time:
    // due at 100000 with a period of 16700, a flip shown at 116700 passes and one at 116701 is
    // late.
    for (const LoggedTiming& t : timings)
        if (t.kind == TrialEventKind::Flip && t.shownUs >= 0 && t.shownUs - t.dueUs > tolerance)
            ++v.flipsLate;
    return v;
}

// The measured period goes before the nominal one; `known` is false only for the built-in default.
LateFlipTolerance lateFlipTolerance(const TimingVerdict& verdict, int64_t nominalRefreshUs) {
    if (verdict.refreshUs > 0)
        return {verdict.refreshUs, true};
    if (nominalRefreshUs > 0)
        return {nominalRefreshUs, true};
    return {kDefaultRefreshUs, false};
}

std::string verdictCommentLines(const TimingVerdict& verdict) {
    return joined(verdict, "# verdict ", "\r\n");
}

std::string verdictReportLines(const TimingVerdict& verdict) {
    return joined(verdict, "", "\n");
}

} // namespace vokarin
