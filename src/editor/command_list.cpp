/*
 * Produces the list texts of a test sequence and edits protocol.commands in place. Row numbers are
 * plain indexes into the current sequence, so those held from before an insertion or deletion no
 * longer fit, and neither do the trial numbers. Rows outside the sequence are skipped when
 * changing, copying or deleting, but they stop a shuffle altogether.
 */
#include "editor/command_list.h"

#include "editor/random_draw.h"
#include "protocol/vocabulary.h"

#include <algorithm>

namespace vokarin {
namespace {

bool validRow(const Protocol& protocol, int row) {
    return row >= 0 && static_cast<size_t>(row) < protocol.commands.size();
}

// A reference outside the records gives an empty name, so such a command shows a blank cell.
template <typename Record> std::string nameAt(const std::vector<Record>& records, int index) {
    return index >= 0 && static_cast<size_t>(index) < records.size() ? records[index].name
                                                                     : std::string();
}

} // namespace

// The result has one entry per command: the sequence trial, wait, trial gives 1, 0, 2.
std::vector<int> trialCommandNumbers(const Protocol& protocol) {
    std::vector<int> numbers(protocol.commands.size(), 0);
    int number = 0;
    for (size_t i = 0; i < protocol.commands.size(); ++i)
        if (protocol.commands[i].type == CommandType::Trial)
            numbers[i] = ++number;
    return numbers;
}

std::string commandCellText(const Protocol& protocol, int row, int column, int number) {
    if (!validRow(protocol, row))
        return {};
    const Command& c = protocol.commands[row];
    const bool trial = c.type == CommandType::Trial;
    const bool picture = c.type == CommandType::ShowPicture || c.type == CommandType::SetBackground;
    switch (column) {
    case 0:
        return trial ? std::to_string(number) : std::string();
    case 1:
        if (trial)
            return nameAt(protocol.trials, c.reference);
        // A type without a keyword yields null, from which a std::string must not be built.
        return commandKeyword(c.type) ? commandKeyword(c.type) : "";
    case 2:
        return trial || c.type == CommandType::Wait ? std::to_string(c.interval) + " ms"
                                                    : std::string();
    case 3:
        return trial ? std::to_string(c.label) : std::string();
    case 4:
        return picture ? nameAt(protocol.stimuli, c.reference) : std::string();
    default:
        return {};
    }
}

int addTrialCommands(Protocol& protocol, const AddTrialsInput& input, WinRandom& random) {
    if (protocol.trials.empty() || input.trials.empty() || input.count <= 0)
        return 0;
    protocol.commands.reserve(protocol.commands.size() + input.trials.size() * input.count);
    // Commands are grouped by trial: trials 2 and 5 with a count of 2 append 2, 2, 5, 5 and return
    // 4. The interval is drawn anew for each command.
    for (int trial : input.trials)
        for (int i = 0; i < input.count; ++i)
            protocol.commands.push_back(
                {CommandType::Trial, trial, input.label,
                 randomInterval(random, input.minInterval, input.maxInterval)});
    return static_cast<int>(input.trials.size()) * input.count;
}

int insertCommands(Protocol& protocol, int at, const std::vector<Command>& commands) {
    const int size = static_cast<int>(protocol.commands.size());
    if (at < 0 || at > size)
        at = size;
    // `commands` must not be the protocol's own vector, because a vector cannot insert a range of
    // itself.
    protocol.commands.insert(protocol.commands.begin() + at, commands.begin(), commands.end());
    return at;
}

void changeCommands(Protocol& protocol, const std::vector<int>& rows, int32_t interval,
                    int32_t label) {
    for (int row : rows) {
        if (!validRow(protocol, row))
            continue;
        Command& c = protocol.commands[row];
        if (interval != 0)
            c.interval = interval;
        if (label != 0)
            c.label = label;
    }
}

void shuffleCommands(Protocol& protocol, const std::vector<int>& rows, WinRandom& random) {
    const int n = static_cast<int>(rows.size());
    if (n < 2)
        return;
    // The commands are copied first, since writing them straight back would overwrite some that
    // are still to be moved.
    const std::vector<Command> chosen = copyCommands(protocol, rows);
    // A shorter copy means that some row was out of range; nothing is moved then and no random
    // number is drawn.
    if (static_cast<int>(chosen.size()) != n)
        return;
    const std::vector<int> order = poolDrawPermutation(n, random);
    // With rows 1, 4, 6 and order 2, 0, 1, row 1 receives the command from 6, row 4 the one from 1
    // and row 6 the one from 4.
    for (int j = 0; j < n; ++j)
        protocol.commands[rows[j]] = chosen[order[j]];
}

std::vector<Command> copyCommands(const Protocol& protocol, const std::vector<int>& rows) {
    std::vector<Command> copied;
    copied.reserve(rows.size());
    for (int row : rows)
        if (validRow(protocol, row))
            copied.push_back(protocol.commands[row]);
    return copied;
}

// Moves the kept commands forward in one pass and cuts off the tail. Deleting rows 1 and 3 of five
// moves commands 2 and 4 to places 1 and 2 and leaves three. `rows` must be ascending, because
// `next` never goes back.
void deleteCommands(Protocol& protocol, const std::vector<int>& rows) {
    std::vector<Command>& commands = protocol.commands;
    size_t kept = 0;
    size_t next = 0; // index into rows
    for (size_t i = 0; i < commands.size(); ++i) {
        // Also steps over negative and repeated rows, which would otherwise block the rows after
        // them.
        while (next < rows.size() && rows[next] < static_cast<int>(i))
            ++next;
        if (next < rows.size() && rows[next] == static_cast<int>(i))
            continue;
        if (kept != i)
            commands[kept] = commands[i];
        ++kept;
    }
    commands.resize(kept);
}

} // namespace vokarin
