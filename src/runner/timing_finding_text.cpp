/*
 * Puts timing findings into operator sentences: where the finding is, what goes wrong, and which
 * value would cure it. findingText joins three templates, each translated and filled by itself,
 * and the two public functions differ in how they get a trial's number in the sequence. One
 * finding is counted with trialNumberOf; for a list, the numbers are tabulated first and looked
 * up.
 */
#include "runner/timing_finding_text.h"

#include "platform/cp1251.h"
#include "platform/string_table.h"

namespace vokarin {
namespace {

// A built-in text, translated, with %1 and %2 filled (Windows-1251).
std::string filled(const char* russian, const std::string& arg1, const std::string& arg2 = {}) {
    // The template is translated as UTF-8 and converted before the arguments go in, so the
    // arguments are not converted and must already be Windows-1251.
    return formatString(utf8ToCp1251(translateText(russian)), arg1, arg2);
}

// %1 is the stimulus name, except for IntervalTooShort, where it is the number of the trial
// before. A new kind needs a case here, or its text is only the bare subject.
const char* problemText(TimingFindingKind kind) {
    switch (kind) {
    case TimingFindingKind::StartsBeforeTrial:
        return "'%1' приходится на время до начала пробы";
    case TimingFindingKind::FlipsTooClose:
        return "'%1' меняет экран меньше чем через кадр после предыдущей смены";
    case TimingFindingKind::PreparedTooLate:
        return "'%1' не успевает подготовиться за кадр до показа";
    case TimingFindingKind::BeyondDuration:
        return "'%1' приходится на время после конца пробы и не будет выполнен";
    case TimingFindingKind::IntervalTooShort:
        return "проба начинается слишком скоро после пробы № %1, чтобы успеть её подготовить";
    }
    return "%1";
}

// %1 is the same subject as in the problem text and %2 the smallest value in ms.
const char* adviceText(TimingAdvice advice) {
    switch (advice) {
    case TimingAdvice::EntryStart:
        return "начните '%1' с %2 мс или позже.";
    case TimingAdvice::EntryDuration:
        return "показывайте '%1' не меньше %2 мс.";
    case TimingAdvice::TrialDuration:
        return "сделайте пробу длиной %2 мс или больше.";
    case TimingAdvice::Interval:
        return "задайте пробе № %1 интервал %2 мс или больше.";
    }
    return "%2";
}

// Empty for an index outside the list, so a finding with stimulus -1 still gets a sentence, with
// nothing between the quotes.
std::string nameOf(const std::vector<Stimulus>& stimuli, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= stimuli.size())
        return {};
    return stimuli[static_cast<size_t>(index)].name;
}

// `trialNumber`: for an IntervalTooShort finding, trialNumberOf its command.
std::string findingText(const Protocol& protocol, const TimingFinding& finding, int trialNumber) {
    const std::string trial =
        finding.trial >= 0 && static_cast<size_t>(finding.trial) < protocol.trials.size()
            ? protocol.trials[static_cast<size_t>(finding.trial)].name
            : std::string();
    const std::string subject = finding.kind == TimingFindingKind::IntervalTooShort
                                    ? std::to_string(trialNumber)
                                    : nameOf(protocol.stimuli, finding.stimulus);
    // In the first template %1 and %2 are the test and trial names; in the other two %1 is the
    // subject.
    return filled("Тест '%1', проба '%2': ", protocol.name, trial) +
           filled(problemText(finding.kind), subject) + "; " +
           filled(adviceText(finding.advice), subject, std::to_string(finding.smallest));
}

} // namespace

std::string timingFindingText(const Protocol& protocol, const TimingFinding& finding) {
    // Counting walks the commands, so it is done only for the kind whose text uses the number.
    const int trialNumber = finding.kind == TimingFindingKind::IntervalTooShort
                                ? trialNumberOf(protocol.commands, finding.command)
                                : 0;
    return findingText(protocol, finding, trialNumber);
}

// Each finding ends with a line feed, the last one too; no findings give an empty string.
std::string timingFindingsText(const Protocol& protocol,
                               const std::vector<TimingFinding>& findings) {
    // The trial commands counted once, not once a finding.
    std::vector<int> trialNumbers(protocol.commands.size());
    // Each command gets the count of trial commands up to and including itself: Trial, Wait, Trial
    // gives 1, 1, 2.
    int counted = 0;
    for (size_t i = 0; i < protocol.commands.size(); ++i) {
        counted += protocol.commands[i].type == CommandType::Trial ? 1 : 0;
        trialNumbers[i] = counted;
    }
    std::string text;
    for (const TimingFinding& f : findings) {
        // Gives what trialNumberOf would: 0 for a negative command, the full count for one past
        // the end.
        const int trialNumber = f.kind != TimingFindingKind::IntervalTooShort || f.command < 0 ? 0
                                : static_cast<size_t>(f.command) < trialNumbers.size()
                                    ? trialNumbers[static_cast<size_t>(f.command)]
                                    : counted;
        text += findingText(protocol, f, trialNumber) + "\n";
    }
    return text;
}

} // namespace vokarin
