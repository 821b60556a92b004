#include "runner/timing_verdict.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vokarin {
namespace {

constexpr int64_t kDefaultRefreshUs = 10000; // the runner's frame period when none is known
constexpr int64_t kShortestRefreshUs = 4000; // 250 Hz
constexpr int64_t kLongestRefreshUs = 41667; // 24 Hz

// Nearest rank: the value at ceil(p × n) − 1 of the sorted values.
int64_t percentile(const std::vector<int64_t>& sorted, int percent) {
    if (sorted.empty())
        return 0;
    const size_t n = sorted.size();
    size_t rank = (static_cast<size_t>(percent) * n + 99) / 100;
    return sorted[std::clamp<size_t>(rank, 1, n) - 1];
}

int64_t refreshesIn(int64_t gap, int64_t period) {
    return std::max<int64_t>(1, (gap + period / 2) / period);
}

// The median period the gaps show, each counted against `seed`.
int64_t periodFrom(const std::vector<int64_t>& gaps, int64_t seed) {
    std::vector<int64_t> periods;
    periods.reserve(gaps.size());
    for (int64_t gap : gaps) {
        const int64_t k = refreshesIn(gap, seed);
        periods.push_back((gap + k / 2) / k);
    }
    std::sort(periods.begin(), periods.end());
    return percentile(periods, 50);
}

bool locked(const std::vector<int64_t>& gaps, int64_t period) {
    if (period <= 0)
        return false;
    return std::all_of(gaps.begin(), gaps.end(), [&](int64_t gap) {
        const int64_t off = gap - refreshesIn(gap, period) * period;
        return std::llabs(off) * 10 <= period;
    });
}

using Field = std::pair<const char*, std::string>;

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

TimingVerdict computeTimingVerdict(std::span<const LoggedTiming> timings,
                                   int64_t nominalRefreshUs) {
    TimingVerdict v;
    std::vector<int64_t> lateness;
    std::vector<int64_t> shown;
    lateness.reserve(timings.size());
    for (const LoggedTiming& t : timings) {
        lateness.push_back(t.doneUs - t.dueUs);
        if (t.kind == TrialEventKind::SendCode)
            ++v.codes;
        if (t.kind == TrialEventKind::Flip && t.shownUs >= 0)
            shown.push_back(t.shownUs);
    }
    v.events = static_cast<int64_t>(timings.size());
    std::sort(lateness.begin(), lateness.end());
    v.latenessP50Us = percentile(lateness, 50);
    v.latenessP99Us = percentile(lateness, 99);
    v.latenessMaxUs = lateness.empty() ? 0 : lateness.back();

    std::sort(shown.begin(), shown.end());
    std::vector<int64_t> gaps;
    for (size_t i = 1; i < shown.size(); ++i)
        if (shown[i] > shown[i - 1])
            gaps.push_back(shown[i] - shown[i - 1]);
    if (!gaps.empty() && nominalRefreshUs > 0) {
        v.refreshUs = periodFrom(gaps, periodFrom(gaps, nominalRefreshUs));
        v.refreshLocked = locked(gaps, v.refreshUs);
    } else if (!gaps.empty()) {
        // Without the display's word: the smallest gap spans one refresh or
        // more; the longest of its fractions within a display's range that
        // the gaps follow.
        const int64_t smallest = *std::min_element(gaps.begin(), gaps.end());
        for (int64_t k =
                 std::max<int64_t>(1, (smallest + kLongestRefreshUs - 1) / kLongestRefreshUs);
             !v.refreshLocked && smallest / k >= kShortestRefreshUs; ++k) {
            v.refreshUs = periodFrom(gaps, periodFrom(gaps, smallest / k));
            v.refreshLocked = locked(gaps, v.refreshUs);
        }
        if (!v.refreshLocked)
            v.refreshUs = 0;
    }

    const int64_t tolerance = v.refreshUs > 0        ? v.refreshUs
                              : nominalRefreshUs > 0 ? nominalRefreshUs
                                                     : kDefaultRefreshUs;
    for (const LoggedTiming& t : timings)
        if (t.kind == TrialEventKind::Flip && t.shownUs >= 0 && t.shownUs - t.dueUs > tolerance)
            ++v.flipsLate;
    return v;
}

std::string verdictCommentLines(const TimingVerdict& verdict) {
    return joined(verdict, "# verdict ", "\r\n");
}

std::string verdictReportLines(const TimingVerdict& verdict) {
    return joined(verdict, "", "\n");
}

} // namespace vokarin
