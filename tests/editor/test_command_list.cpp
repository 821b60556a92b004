/*
 * Checks the operations on a protocol's command list: adding, inserting, changing, shuffling,
 * copying, deleting and the text of its table cells. The tests start from smallProtocol, where
 * command i refers to trial i, has label i + 1 and interval 100 * (i + 1), so a reference tells
 * which row a command came from. Operations that draw take a WinRandom, and a fixed seed makes
 * their results exact.
 */
#include "editor/command_list.h"

#include "editor_test_protocol.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

using test::smallProtocol;

TEST(CommandList, AddTrialsAppendsEachTrialsCommandsTogether) {
    Protocol p = smallProtocol(1, 3);
    p.commands.clear();
    WinRandom random(1);
    // The request holds the trials, the lowest and highest interval, the label and the repeats.
    // The result is the number of commands added, here 2 trials times 3.
    EXPECT_EQ(addTrialCommands(p, {{0, 2}, 1000, 1500, 9, 3}, random), 6);
    ASSERT_EQ(p.commands.size(), 6u);
    const int trials[] = {0, 0, 0, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.commands[i].type, CommandType::Trial);
        EXPECT_EQ(p.commands[i].reference, trials[i]);
        EXPECT_EQ(p.commands[i].label, 9);
        EXPECT_GE(p.commands[i].interval, 1000);
        EXPECT_LE(p.commands[i].interval, 1500);
    }
    // Seed 1: draws 41, 18467, 6334, ...
    EXPECT_EQ(p.commands[0].interval, 1001);
    // The draw is scaled to the width of the range: 18467 * 500 / 32767 is 281.8, rounded to 282
    // and added to 1000.
    EXPECT_EQ(p.commands[1].interval, 1282);
    EXPECT_EQ(p.commands[2].interval, 1097);
}

TEST(CommandList, AddTrialsWithEqualBoundsOrNothingToAdd) {
    Protocol p = smallProtocol(1, 2);
    WinRandom random(5);
    EXPECT_EQ(addTrialCommands(p, {{1}, 700, 700, 0, 4}, random), 4);
    // Rows 0 and 1 are smallProtocol's own commands, with other intervals.
    for (size_t i = 2; i < p.commands.size(); ++i)
        EXPECT_EQ(p.commands[i].interval, 700);
    EXPECT_EQ(addTrialCommands(p, {{}, 1, 2, 0, 4}, random), 0);
    EXPECT_EQ(addTrialCommands(p, {{0}, 1, 2, 0, 0}, random), 0);
    // Trial 0 does not exist in this protocol, so nothing is added for it.
    Protocol empty = smallProtocol(1, 0);
    EXPECT_EQ(addTrialCommands(empty, {{0}, 1, 2, 0, 3}, random), 0);
}

TEST(CommandList, InsertGoesBeforeTheRowOrAtTheEnd) {
    Protocol p = smallProtocol(1, 10);
    const Command wait{CommandType::Wait, 0, 0, 250};
    EXPECT_EQ(insertCommands(p, 4, {wait}), 4);
    EXPECT_EQ(p.commands[4].type, CommandType::Wait);
    EXPECT_EQ(p.commands[5].reference, 4);
    // The result is the row of the first inserted command. With -1 that is the old end: 10
    // commands and the one wait before give 11.
    EXPECT_EQ(insertCommands(p, -1, {wait, wait}), 11);
    EXPECT_EQ(p.commands.size(), 13u);
}

TEST(CommandList, ChangeReplacesOnlyNonZeroFields) {
    Protocol p = smallProtocol(1, 3);
    // The interval comes before the label. As 0 means "leave as it is", neither field can be set
    // to 0 this way.
    changeCommands(p, {0, 2}, 0, 77);
    EXPECT_EQ(p.commands[0].label, 77);
    EXPECT_EQ(p.commands[0].interval, 100);
    EXPECT_EQ(p.commands[2].label, 77);
    EXPECT_EQ(p.commands[2].interval, 300);
    EXPECT_EQ(p.commands[1].label, 2);
    changeCommands(p, {1}, 55, 0);
    EXPECT_EQ(p.commands[1].interval, 55);
    EXPECT_EQ(p.commands[1].label, 2);
}

TEST(CommandList, ShuffleKeepsOtherRowsAndUsesTheDraw) {
    Protocol p = smallProtocol(1, 10);
    WinRandom random(1); // pool draw of 3: positions 2, 1, 0
    shuffleCommands(p, {1, 4, 8}, random);
    for (int i = 0; i < 10; ++i) {
        // Order 2, 1, 0 over the chosen rows 1, 4 and 8 puts command 8 in row 1, leaves 4 in place
        // and puts 1 in row 8.
        const int expected = i == 1 ? 8 : i == 8 ? 1 : i;
        EXPECT_EQ(p.commands[i].reference, expected) << i;
    }
}

TEST(CommandList, CopyPasteTwiceAndDeleteInOnePass) {
    Protocol p = smallProtocol(1, 5);
    const std::vector<Command> copied = copyCommands(p, {1, 3});
    ASSERT_EQ(copied.size(), 2u);
    insertCommands(p, 0, copied);
    insertCommands(p, 0, copied);
    const int expected[] = {1, 3, 1, 3, 0, 1, 2, 3, 4};
    ASSERT_EQ(p.commands.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(p.commands[i].reference, expected[i]);
    // The rows are those before the deletion. Removing them one by one from the front would shift
    // the rest and hit other commands; row 8 here is the command of trial 4.
    deleteCommands(p, {0, 1, 2, 3, 8});
    ASSERT_EQ(p.commands.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.commands[i].reference, i);
}

TEST(CommandList, TextsAndNumbersSkipNonTrialCommands) {
    Protocol p = smallProtocol(2, 2);
    p.stimuli[1].name = "Pic";
    // The wait and the picture go between the two trials, so T1 stands in row 3 but still has
    // number 2.
    insertCommands(p, 1, {{CommandType::Wait, 0, 0, 300}, {CommandType::ShowPicture, 1, 0, 0}});
    insertCommands(p, -1, {{CommandType::Pause, 0, 0, 0}, {CommandType::SetBackground, 1, 0, 0}});
    const std::vector<int> numbers = trialCommandNumbers(p);
    const std::vector<std::vector<std::string>> rows = {
        {"1", "T0", "100 ms", "1", ""},     {"", "Wait", "300 ms", "", ""},
        {"", "ShowPicture", "", "", "Pic"}, {"2", "T1", "200 ms", "2", ""},
        {"", "Pause", "", "", ""},          {"", "SetBackground", "", "", "Pic"},
    };
    // There is one number entry for each command, not just for the trials, so rows and numbers
    // share an index.
    ASSERT_EQ(numbers.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(commandCellText(p, static_cast<int>(r), c, numbers[r]), rows[r][c])
                << r << "," << c;
}

} // namespace
} // namespace vokarin
