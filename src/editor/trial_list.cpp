/*
 * Changes the protocol's trials and makes the texts that list them. ComplexTrialInput stands
 * between dialog and record: it is filled from a trial, and its rows are packed back into slots by
 * one function that both adding and changing use. Names are cut to their limit and then have their
 * separators replaced. Rows are indexes into protocol.trials, and where several are deleted or
 * looked up they must be ascending.
 */
#include "editor/trial_list.h"

#include "protocol/protocol_edit.h"
#include <algorithm>

#include <cstdlib>

namespace vokarin {
namespace {

TrialStimulus slotOf(const ComplexTrialInput::Row& row) {
    return TrialStimulus{row.stimulus, row.start, row.duration};
}

} // namespace

std::string underscoreSeparators(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == ' ' || c == '\t' || c == ',')
            c = '_';
    return out;
}

std::string trialDurationText(const Trial& trial) {
    return std::to_string(trial.duration) + " ms";
}

std::string trialStimuliText(const Protocol& protocol, const Trial& trial) {
    std::string text;
    // Keeps the loop within the slots array even if the record's count is larger.
    const int count = std::min(trial.slotCount, kMaxTrialSlots);
    for (int i = 0; i < count && text.size() < kTrialStimuliTextMax; ++i) {
        const TrialStimulus& slot = trial.slots[i];
        const bool known =
            slot.stimulus >= 0 && static_cast<size_t>(slot.stimulus) < protocol.stimuli.size();
        // An index without a stimulus leaves the name empty but keeps the times, as in "[100,500]
        // ".
        text += known ? protocol.stimuli[slot.stimulus].name : std::string();
        text += '[' + std::to_string(slot.start) + ',' + std::to_string(slot.duration) + "] ";
    }
    // The loop stops only after an entry has reached the limit, so the cut can fall inside that
    // entry.
    return cutTo(text, kTrialStimuliTextMax);
}

ComplexTrialInput complexTrialInputOf(const Trial& trial) {
    ComplexTrialInput input;
    input.duration = trial.duration;
    input.name = trial.name;
    for (int i = 0; i < kMaxTrialSlots; ++i)
        input.rows[i] = {trial.slots[i].stimulus, trial.slots[i].start, trial.slots[i].duration};
    return input;
}

int firstRowStartingAtZero(const ComplexTrialInput& input) {
    for (int i = 0; i < kMaxTrialSlots; ++i)
        if (input.rows[i].stimulus >= 0 && input.rows[i].start == 0)
            return i;
    return -1;
}

// Closes gaps: with only rows 0 and 2 filled, their entries go to slots 0 and 1 and the count is
// 2. Slots past the count keep their old values, so slotCount alone marks the end. When changing,
// it may become 0.
void setComplexTrialSlots(Trial& trial, const ComplexTrialInput& input, bool changing) {
    int count = 0;
    for (const ComplexTrialInput::Row& r : input.rows)
        if (r.stimulus >= 0 && (!changing || (r.start != 0 && r.duration != 0)))
            trial.slots[count++] = slotOf(r);
    trial.slotCount = count;
}

bool addComplexTrial(Protocol& protocol, const ComplexTrialInput& input) {
    Trial trial;
    trial.name = underscoreSeparators(cutTo(input.name, kTrialDialogNameMax));
    trial.duration = input.duration;
    setComplexTrialSlots(trial, input, false);
    // Tested on the local trial, so a refusal leaves the protocol untouched.
    if (input.duration == 0 || trial.slotCount == 0)
        return false;
    protocol.trials.push_back(std::move(trial));
    return true;
}

int addSimpleTrials(Protocol& protocol, const std::vector<int>& stimuli,
                    const SimpleTrialInput& input) {
    if (stimuli.empty())
        return 0;
    // The next name is "TR" + one more than the largest number: once the
    // first is known, each appended trial raises it by one.
    long number = std::strtol(newTrialName(protocol).c_str() + 2, nullptr, 10);
    protocol.trials.reserve(protocol.trials.size() + stimuli.size());
    for (int stimulus : stimuli) {
        Trial trial;
        // If the first free name is TR8, three stimuli give TR8, TR9 and TR10.
        trial.name = "TR" + std::to_string(number++);
        trial.duration = input.duration;
        trial.slotCount = 1;
        trial.slots[0] = {stimulus, input.start, input.stimulusDuration};
        protocol.trials.push_back(std::move(trial));
    }
    return static_cast<int>(stimuli.size());
}

void changeTrials(Protocol& protocol, const std::vector<int>& rows,
                  const ComplexTrialInput& input) {
    for (int row : rows) {
        if (row < 0 || static_cast<size_t>(row) >= protocol.trials.size())
            continue;
        Trial& trial = protocol.trials[row];
        // A duration of 0 leaves each trial its own, whereas the entries below are replaced in any
        // case.
        if (input.duration != 0)
            trial.duration = input.duration;
        setComplexTrialSlots(trial, input, true);
        // With several rows the name is ignored, or they would all get the same one.
        if (rows.size() == 1 && !input.name.empty())
            trial.name = underscoreSeparators(cutTo(input.name, kTrialDialogNameMax));
    }
}

DeletionDependents trialDependents(const Protocol& protocol, const std::vector<int>& rows) {
    DeletionDependents dependents;
    // The binary search relies on ascending rows and would miss some in another order. The type is
    // tested first, so the reference of another kind of command is not taken for a trial.
    dependents.sequenceLines = static_cast<int>(
        std::count_if(protocol.commands.begin(), protocol.commands.end(), [&](const Command& c) {
            return c.type == CommandType::Trial &&
                   std::binary_search(rows.begin(), rows.end(), c.reference);
        }));
    return dependents;
}

void deleteTrials(Protocol& protocol, const std::vector<int>& rows) {
    // Deleting a trial moves the later ones down: for rows 2 and 5, removing 2 first would leave
    // the old row 5 at index 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        deleteTrial(protocol, *it);
}

void renameTrial(Protocol& protocol, int row, std::string_view text) {
    // A row outside the list is ignored.
    if (row >= 0 && static_cast<size_t>(row) < protocol.trials.size())
        protocol.trials[row].name = underscoreSeparators(cutTo(text, kTrialRenameMax));
}

} // namespace vokarin
