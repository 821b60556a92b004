#include "session/run_result_message.h"

#include "devices/image_file.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"

namespace vokarin {
namespace {

std::string cutDetail(std::string text) {
    if (text.size() > kMaxDetailText)
        text.resize(kMaxDetailText);
    return text;
}

// What the display or the sound device said about why it did not open; for
// the link, its port and cause.
std::string deviceNote(const RunOutcome& outcome) {
    return outcome.messageArgument.empty() ? std::string() : "\n\n" + outcome.messageArgument;
}

// The timing plan's word on a run that failed for time.
std::string timingNote(const RunOutcome& outcome) {
    return outcome.timingAdvice.empty() ? std::string() : "\n\n" + outcome.timingAdvice;
}

} // namespace

std::string runErrorDetail(int32_t errorSubCode, const std::string& errorDetail) {
    if (errorSubCode == 0)
        return {};
    return cutDetail("\n\nVOKARIN Error Code = " + std::to_string(errorSubCode) + "\n" +
                     errorDetail);
}

std::optional<RunResultText> runResultText(const RunOutcome& outcome) {
    const std::string detail = runErrorDetail(outcome.errorSubCode, outcome.errorDetail);
    switch (outcome.resultCode) {
    case 2:
        return RunResultText{NoProtocolWithNumber, outcome.messageArgument};
    case 3:
        return RunResultText{CannotReadProtocol, outcome.messageArgument};
    case 4:
        return RunResultText{CannotReadTestList, {}};
    case 5:
        return RunResultText{CannotShowPicture, {}, deviceNote(outcome)};
    case 6:
        return RunResultText{CannotInitSound, {}, deviceNote(outcome)};
    case 7:
        return RunResultText{CannotInitInput, {}};
    case 8:
        return RunResultText{SyncPortError, detail, deviceNote(outcome)};
    case 9:
        return RunResultText{CannotReadFile, outcome.messageArgument};
    case 10:
        return RunResultText{OutOfMemory, {}};
    case 11:
        return RunResultText{NotEnoughTime, detail, timingNote(outcome)};
    case 12:
        return RunResultText{TestSignalPortMissing, {}};
    case 13:
        return RunResultText{NotEnoughTime, cutDetail(detail + "\nAlloc"), timingNote(outcome)};
    case 14:
        return RunResultText{
            NotEnoughTime,
            cutDetail(detail + "\nCopy error " + std::to_string(outcome.placementError)),
            timingNote(outcome)};
    case 15:
        return RunResultText{NotEnoughTime, cutDetail(detail + "\nNoStim"), timingNote(outcome)};
    default:
        return std::nullopt;
    }
}

std::string runResultMessage(const RunOutcome& outcome) {
    std::optional<RunResultText> text = runResultText(outcome);
    if (!text)
        return {};
    const std::string message = formatStringId(text->stringId, text->argument);
    // A picture refused for its size: its first line, then why and the
    // limits, instead of "does not exist or its format is not supported".
    // (The argument is the path the runner loaded.)
    if (outcome.resultCode == 9 && imageFileTooLarge(outcome.messageArgument))
        return message.substr(0, message.find('\n')) + "\n" + utf8ToCp1251(imageTooLargeText());
    return message + text->note;
}

} // namespace vokarin
