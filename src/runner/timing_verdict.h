// The timing verdict of a run, computed from the timing comments of its
// event log:
//   events           events performed (one timing comment each)
//   lateness_*_us    performed − due over all events: median, 99th
//                    percentile and maximum (nearest rank)
//   refresh_us       the refresh period seen in the flips' shown times: each
//                    gap between successive distinct shown times divided by
//                    the number of refreshes it spans (counted against a
//                    seed period), the median of those; done twice, the
//                    second time against the first result. The seed is the
//                    display's nominal period; when the display did not say,
//                    the longest fraction (1/k) of the smallest gap between
//                    41.667 ms (24 Hz) and 4 ms (250 Hz) whose result is
//                    locked, else refresh_us is 0. 0 with fewer than two
//                    shown times.
//   refresh_locked   yes when every gap is within a tenth of refresh_us of
//                    a whole number of periods (the swaps follow the refresh)
//   flips_late       flips shown more than one refresh (refresh_us, else the
//                    nominal period, else 10 ms) after they were due
//   codes            SendCode events performed
//   scheduling       what the run's threads had (the log header's
//                    scheduling line, RunScheduling::text), "-" unknown
#pragma once

#include "runner/timing_comments.h"

#include <cstdint>
#include <span>
#include <string>

namespace vokarin {

struct TimingVerdict {
    int64_t events = 0;
    int64_t latenessP50Us = 0;
    int64_t latenessP99Us = 0;
    int64_t latenessMaxUs = 0;
    int64_t flipsLate = 0;
    int64_t refreshUs = 0;
    bool refreshLocked = false;
    int64_t codes = 0;
    std::string scheduling; // empty: unknown

    bool operator==(const TimingVerdict&) const = default;
};

// `nominalRefreshUs`: the display's own period, 0 when it did not say.
TimingVerdict computeTimingVerdict(std::span<const LoggedTiming> timings, int64_t nominalRefreshUs);

// "# verdict NAME VALUE" lines (CR LF) in the order of the fields.
std::string verdictCommentLines(const TimingVerdict& verdict);

// The same lines as "NAME VALUE" (LF), as `vokarin-tool timing-report` prints them.
std::string verdictReportLines(const TimingVerdict& verdict);

} // namespace vokarin
