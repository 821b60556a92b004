// The sequence page's operations on the test sequence: the list's texts,
// trials added with random intervals, commands inserted, changed, shuffled,
// copied and deleted. Bulk operations take the selected rows in ascending
// order and make one pass over the sequence.
#pragma once

#include "platform/win_random.h"
#include "protocol/protocol.h"

#include <string>
#include <vector>

namespace vokarin {

// The running number of each trial command among the trial commands, from 1;
// 0 for the other commands.
std::vector<int> trialCommandNumbers(const Protocol& protocol);

// The text of a sequence row's column (0 number, 1 name, 2 interval, 3 label,
// 4 stimulus); `number` is the row's trialCommandNumbers entry.
std::string commandCellText(const Protocol& protocol, int row, int column, int number);

struct AddTrialsInput {
    std::vector<int> trials; // ticked trials in list order
    int32_t minInterval = 0;
    int32_t maxInterval = 0;
    int32_t label = 0;
    int32_t count = 0; // commands per trial
};

// Appends `count` trial commands for each ticked trial, in order, each with
// the label and a random interval; returns how many were appended.
int addTrialCommands(Protocol& protocol, const AddTrialsInput& input, WinRandom& random);

// Inserts `commands` in order before row `at` (at or past the end, or
// negative: at the end); returns the index of the first inserted.
int insertCommands(Protocol& protocol, int at, const std::vector<Command>& commands);

// Non-zero values replace the interval and the label of every command `rows`.
void changeCommands(Protocol& protocol, const std::vector<int>& rows, int32_t interval,
                    int32_t label);

// Puts the commands at `rows` back into the same positions in the order of
// the generator's pool draw.
void shuffleCommands(Protocol& protocol, const std::vector<int>& rows, WinRandom& random);

// Copies of the commands at `rows`, in sequence order.
std::vector<Command> copyCommands(const Protocol& protocol, const std::vector<int>& rows);

// Removes the commands at `rows`.
void deleteCommands(Protocol& protocol, const std::vector<int>& rows);

} // namespace vokarin
