/*
 * Explains a failed trial in text that names the trial and, when its index is valid, the stimulus.
 * The timing findings are worked out afresh from the protocol and the settings kept in the
 * failure. Those that concern the failed trial are then added.
 */
#include "session/run_timing_advice.h"

#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "runner/timing_finding_text.h"
#include "runner/timing_plan.h"

#include <algorithm>

namespace vokarin {
namespace {

// The pattern is converted before it is filled, so the arguments must already be Windows-1251.
std::string filled(const char* russian, const std::string& arg1, const std::string& arg2 = {}) {
    return formatString(utf8ToCp1251(translateText(russian)), arg1, arg2);
}

// The trial command after `command`, or -1.
int32_t nextTrialCommand(const std::vector<Command>& commands, int32_t command) {
    // A command of -1 wraps round to index 0, so the whole list is searched.
    for (size_t i = static_cast<size_t>(command) + 1; i < commands.size(); ++i)
        if (commands[i].type == CommandType::Trial)
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

std::string runTimingAdvice(const Protocol& protocol, const TrialFailure& failure) {
    if (failure.command < 0 || static_cast<size_t>(failure.command) >= protocol.commands.size() ||
        failure.trial < 0 || static_cast<size_t>(failure.trial) >= protocol.trials.size())
        return {};
    std::string text = filled("Сбой в пробе № %1 ('%2')",
                              std::to_string(trialNumberOf(protocol.commands, failure.command)),
                              protocol.trials[static_cast<size_t>(failure.trial)].name);
    if (failure.stimulus >= 0 && static_cast<size_t>(failure.stimulus) < protocol.stimuli.size())
        text +=
            filled(", стимул '%1'", protocol.stimuli[static_cast<size_t>(failure.stimulus)].name);
    text += ".\n";
    for (const TimingFinding& f : protocolTimingFindings(protocol, failure.settings)) {
        // An interval finding belongs to the next trial command: with trials at commands 2 and 5,
        // an interval at 3 counts for a failure at 5. Other findings match by trial, whichever
        // command ran it.
        const bool ofThisTrial =
            f.kind == TimingFindingKind::IntervalTooShort
                ? nextTrialCommand(protocol.commands, f.command) == failure.command
                : f.trial == failure.trial;
        if (ofThisTrial)
            text += timingFindingText(protocol, f) + "\n";
    }
    return text;
}

} // namespace vokarin
