/*
 * Turns the outcome of a run into the text for the operator. The result code picks a string of the
 * string table, into which goes either the outcome's message argument or the error detail built by
 * runErrorDetail().
 */
#include "app/run_result_message.h"

#include "platform/string_table.h"

namespace vokarin {
namespace {

// Counts bytes, not lines, so a long detail may end in mid-line.
std::string cutDetail(std::string text) {
    if (text.size() > kMaxDetailText)
        text.resize(kMaxDetailText);
    return text;
}

} // namespace

// Sub-code 0 means no detail at all, even when errorDetail has text. Sub-code 5 with "abc" gives a
// blank line, "VOKARIN Error Code = 5" and "abc".
std::string runErrorDetail(int32_t errorSubCode, const std::string& errorDetail) {
    if (errorSubCode == 0)
        return {};
    return cutDetail("\n\nVOKARIN Error Code = " + std::to_string(errorSubCode) + "\n" +
                     errorDetail);
}

std::string runResultMessage(const RunOutcome& outcome) {
    const std::string detail = runErrorDetail(outcome.errorSubCode, outcome.errorDetail);
    switch (outcome.resultCode) {
    case 2:
        return formatStringId(NoProtocolWithNumber, outcome.messageArgument);
    case 3:
        return formatStringId(CannotReadProtocol, outcome.messageArgument);
    case 4:
        return loadString(CannotReadTestList);
    case 5:
        return loadString(CannotShowPicture);
    case 6:
        return loadString(CannotInitSound);
    case 7:
        return loadString(CannotInitInput);
    case 8:
        return formatStringId(SyncPortError, detail);
    case 9:
        return formatStringId(CannotReadFile, outcome.messageArgument);
    case 10:
        return loadString(OutOfMemory);
    case 11:
        return formatStringId(NotEnoughTime, detail);
    case 12:
        return loadString(TestSignalPortMissing);
    // Codes 13 to 15 share the text of code 11 and are told apart by their last line.
    case 13:
        return formatStringId(NotEnoughTime, cutDetail(detail + "\nAlloc"));
    case 14:
        return formatStringId(NotEnoughTime, cutDetail(detail + "\nCopy error " +
                                                       std::to_string(outcome.placementError)));
    case 15:
        return formatStringId(NotEnoughTime, cutDetail(detail + "\nNoStim"));
    // Result codes outside 2 to 15 have no message; the caller gets an empty string.
    default:
        return {};
    }
}

} // namespace vokarin
