// The timing verdict of a run, computed from the timing comments of its
// event log:
//   events           events performed (one timing comment each)
//   lateness_*_us    performed − due over all events: median, 99th
//                    percentile and maximum (nearest rank)
//   refresh_us       the refresh period the display kept its swaps to, as
//                    it measured them itself (the "# swaps" line); 0 when
//                    the log does not say
//   refresh_locked   yes when the display found its swaps waiting for the
//                    monitor's refresh; swaps it paced itself are not locked
//   flips_late       flips shown more than one period after they were due:
//                    the period the swaps kept to (refresh_us), else the
//                    display's nominal one, else the runner's 10 ms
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

// `pacing`: the "# swaps" line (pacing Unknown without one);
// `nominalRefreshUs`: the display's own period, 0 when it did not say.
TimingVerdict computeTimingVerdict(std::span<const LoggedTiming> timings, FlipPacing pacing,
                                   int64_t nominalRefreshUs);

// The period flips_late judges by, and whether it is a period the run knew
// (refresh_us or the nominal one) rather than the 10 ms stand-in.
struct LateFlipTolerance {
    int64_t us = 0;
    bool known = false;
};
LateFlipTolerance lateFlipTolerance(const TimingVerdict& verdict, int64_t nominalRefreshUs);

// "# verdict NAME VALUE" lines (CR LF) in the order of the fields.
std::string verdictCommentLines(const TimingVerdict& verdict);

// The same lines as "NAME VALUE" (LF), as `vokarin-tool timing-report` prints them.
std::string verdictReportLines(const TimingVerdict& verdict);

} // namespace vokarin
