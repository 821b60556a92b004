// The trial page's operations on the protocol: the list's texts, complex and
// simple trials added, selected trials changed and deleted, names renamed.
#pragma once

#include "editor/delete_question.h"
#include "protocol/protocol.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

constexpr size_t kTrialDialogNameMax = 62; // the complex-trial dialog's name
constexpr size_t kTrialRenameMax = 61;     // an in-place rename and the page's write-back
constexpr size_t kTrialStimuliTextMax = 255;

// What the complex-trial dialog holds: eight rows of stimulus (-1 none),
// start and duration.
struct ComplexTrialInput {
    struct Row {
        int32_t stimulus = -1;
        int32_t start = 0;
        int32_t duration = 0;
    };
    int32_t duration = 0;
    std::array<Row, kMaxTrialSlots> rows{};
    std::string name;
};

// What the simple-trial dialog holds besides the ticked stimuli.
struct SimpleTrialInput {
    int32_t duration = 0;
    int32_t start = 0;
    int32_t stimulusDuration = 0;
};

// Every space, tab and comma of `name` as "_".
std::string underscoreSeparators(std::string_view name);

// "%d ms" with the trial's duration.
std::string trialDurationText(const Trial& trial);
// "%s[%d,%d] " for each entry (stimulus name, start, duration), cut at 255.
std::string trialStimuliText(const Protocol& protocol, const Trial& trial);

// The complex-trial dialog preloaded from a trial: duration, name and all
// eight slots as the record holds them.
ComplexTrialInput complexTrialInputOf(const Trial& trial);

// The first row (0-based) with a stimulus but start 0, which a protocol file
// cannot hold; -1 when there is none.
int firstRowStartingAtZero(const ComplexTrialInput& input);

// The entries the dialog's rows make, in their order: the rows with a
// stimulus; when changing trials, only those with a start and a duration.
void setComplexTrialSlots(Trial& trial, const ComplexTrialInput& input, bool changing);

// Appends the dialog's trial unless its duration is 0 or no row has a
// stimulus: rows with a stimulus in order, name cut to 62 with separators as
// "_". True when appended.
bool addComplexTrial(Protocol& protocol, const ComplexTrialInput& input);

// One trial per stimulus of `stimuli` (in that order), each with the next
// "TR" name, the dialog's duration and a single entry. Returns how many.
int addSimpleTrials(Protocol& protocol, const std::vector<int>& stimuli,
                    const SimpleTrialInput& input);

// Applies the dialog to the trials `rows`: a non-zero duration replaces
// theirs, the entries become the rows with a stimulus and non-zero start and
// duration, and with a single row a non-empty name replaces its name.
void changeTrials(Protocol& protocol, const std::vector<int>& rows, const ComplexTrialInput& input);

// What deleting the trials `rows` (ascending) takes along: the sequence
// lines that run one of them.
DeletionDependents trialDependents(const Protocol& protocol, const std::vector<int>& rows);

// Deletes the trials `rows` (ascending) last first, with their commands.
void deleteTrials(Protocol& protocol, const std::vector<int>& rows);

// An in-place rename or the page's write-back: at most 61 bytes, separators
// as "_".
void renameTrial(Protocol& protocol, int row, std::string_view text);

} // namespace vokarin
