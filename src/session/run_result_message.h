// The message that tells the operator how a test or a period of slave mode
// ended, built from the runner's result code, error sub-code, detail text
// and message argument. Texts are Windows-1251; showing them is the caller's
// job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vokarin {

// What the run flows hand over after a run.
struct RunOutcome {
    int32_t resultCode = 0;      // the runner's result (0 completed, 1 stopped by the operator)
    int32_t errorSubCode = 0;    // 0 when there is no detail
    std::string errorDetail;     // at most 255 characters
    std::string messageArgument; // test number or file name for codes 2, 3 and 9; for 5
                                 // and 6 the device's words on why it did not open; for
                                 // 8 the link's port and cause
    int32_t placementError = 0;  // the sound device's last placement error (tests only)
    std::string timingAdvice;    // codes 11, 13, 14, 15: the trial that failed and what would do
};

// The detail part: "\n\nVOKARIN Error Code = <sub-code>\n<detail text>" when
// the sub-code is not 0, else empty.
std::string runErrorDetail(int32_t errorSubCode, const std::string& errorDetail);

// Which numbered text the message for `outcome` is and what goes in place of
// its %1 (cut to 511 characters); nothing when no message is shown (codes 0,
// 1 and codes the runner does not define). The user interface translates the
// text before it fills it.
struct RunResultText {
    int stringId = 0;
    std::string argument;
    std::string note; // appended to the filled text as it stands (codes 5 and 6: the
                      // device's words; 8: the port and cause; 11, 13, 14, 15: the
                      // timing advice)
};
std::optional<RunResultText> runResultText(const RunOutcome& outcome);

// The message for `outcome` filled in; empty when none is shown.
std::string runResultMessage(const RunOutcome& outcome);

constexpr size_t kMaxDetailText = 511;

} // namespace vokarin
