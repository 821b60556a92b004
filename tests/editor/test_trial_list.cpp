/*
 * Checks the editing of a protocol's trials: adding them from the rows of a dialog or one per
 * stimulus, changing, renaming and deleting them, and showing their stimuli as text. Trials,
 * stimuli and commands refer to each other by index, so a change to the list must keep the
 * commands' references in step. The tests build a small protocol, apply one operation and read the
 * records back.
 */
#include "editor/trial_list.h"

#include "editor_test_protocol.h"
#include "editor_test_util.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

using test::showCommand;
using test::smallProtocol;
using test::trialCommand;

// Builds a dialog's input in which the number before each row is its position. Rows not given keep
// their defaults and count as having no stimulus. The name holds a comma, a blank and a tab on
// purpose, to be replaced when it is stored.
ComplexTrialInput rowsInput(std::initializer_list<std::pair<int, ComplexTrialInput::Row>> rows) {
    ComplexTrialInput input;
    input.duration = 900;
    input.name = "New, trial\tx";
    for (const auto& [at, row] : rows)
        input.rows[at] = row;
    return input;
}

TEST(TrialList, ComplexTrialTakesTheRowsWithAStimulusInOrder) {
    Protocol p = smallProtocol(3, 0);
    // Rows 1 and 5 move up into slots 0 and 1. Stimulus 0 is a real stimulus, so a test for
    // non-zero would lose the second row.
    ASSERT_TRUE(addComplexTrial(p, rowsInput({{1, {2, 5, 6}}, {5, {0, 7, 8}}})));
    ASSERT_EQ(p.trials.size(), 1u);
    const Trial& t = p.trials[0];
    EXPECT_EQ(t.name, "New__trial_x");
    EXPECT_EQ(t.duration, 900);
    ASSERT_EQ(t.slotCount, 2);
    EXPECT_EQ(t.slots[0].stimulus, 2);
    EXPECT_EQ(t.slots[0].start, 5);
    EXPECT_EQ(t.slots[1].stimulus, 0);
    EXPECT_EQ(trialStimuliText(p, t), "S2[5,6] S0[7,8] ");
    EXPECT_EQ(trialDurationText(t), "900 ms");
}

TEST(TrialList, IncompleteComplexTrialAddsNothing) {
    Protocol p = smallProtocol(3, 0);
    ComplexTrialInput noDuration = rowsInput({{0, {1, 5, 6}}});
    noDuration.duration = 0;
    EXPECT_FALSE(addComplexTrial(p, noDuration));
    EXPECT_FALSE(addComplexTrial(p, rowsInput({})));
    EXPECT_TRUE(p.trials.empty());
    EXPECT_EQ(firstRowStartingAtZero(rowsInput({{3, {1, 0, 6}}})), 3);
    // The row starts at 0 but has stimulus -1, which means none, so it is passed over; the -1
    // returned says that no row was found.
    EXPECT_EQ(firstRowStartingAtZero(rowsInput({{3, {-1, 0, 6}}})), -1);
}

TEST(TrialList, StimuliTextIsCutAt255) {
    Protocol p = smallProtocol(1, 1);
    p.stimuli[0].name = std::string(60, 'n');
    // Eight entries with a name of 60 characters need at least 480, well over the limit. The slots
    // not filled in hold zeros and so show stimulus 0.
    p.trials[0].slotCount = 8;
    EXPECT_EQ(trialStimuliText(p, p.trials[0]).size(), kTrialStimuliTextMax);
}

TEST(TrialList, SimpleTrialsContinueAfterTheLargestTrNumber) {
    Protocol p = smallProtocol(4, 0);
    for (const char* name : {"TR2", "TR7", "Other"}) {
        Trial t;
        t.name = name;
        p.trials.push_back(t);
    }
    // The largest TR number is 7, so the new names start at TR8; the gap between TR2 and TR7 is
    // not filled, and Other does not count.
    EXPECT_EQ(addSimpleTrials(p, {0, 2, 3}, {500, 1, 50}), 3);
    ASSERT_EQ(p.trials.size(), 6u);
    const char* names[] = {"TR8", "TR9", "TR10"};
    const int stimuli[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        const Trial& t = p.trials[3 + i];
        EXPECT_EQ(t.name, names[i]);
        EXPECT_EQ(t.duration, 500);
        EXPECT_EQ(t.slotCount, 1);
        EXPECT_EQ(t.slots[0].stimulus, stimuli[i]);
        EXPECT_EQ(t.slots[0].start, 1);
        EXPECT_EQ(t.slots[0].duration, 50);
    }
    EXPECT_EQ(addSimpleTrials(p, {}, {500, 1, 50}), 0);
}

TEST(TrialList, ChangeOfTwoWithAnEmptyDialogEmptiesTheirEntries) {
    Protocol p = smallProtocol(2, 3);
    // Trial 1 is not selected and must keep its entry, while the selected ones lose theirs but not
    // their names.
    changeTrials(p, {0, 2}, ComplexTrialInput{});
    for (int row : {0, 2}) {
        EXPECT_EQ(p.trials[row].slotCount, 0);
        EXPECT_EQ(p.trials[row].duration, 1000);
        EXPECT_EQ(p.trials[row].name, "T" + std::to_string(row));
    }
    EXPECT_EQ(p.trials[1].slotCount, 1);
}

TEST(TrialList, ChangeKeepsRowsWithStartAndDurationAndNamesOnlyOne) {
    Protocol p = smallProtocol(2, 2);
    // The first row has start 0 and the second has duration 0, so both are dropped; only the third
    // is left, which is why each trial ends with one entry starting at 4.
    ComplexTrialInput input = rowsInput({{0, {1, 0, 5}}, {1, {1, 3, 0}}, {2, {0, 4, 9}}});
    input.name = "a b";
    changeTrials(p, {0, 1}, input);
    for (const Trial& t : p.trials) {
        EXPECT_EQ(t.duration, 900);
        ASSERT_EQ(t.slotCount, 1);
        EXPECT_EQ(t.slots[0].start, 4);
    }
    EXPECT_EQ(p.trials[0].name, "T0");
    // With a single trial selected the name is taken over as well; for two it would have given
    // both the same one.
    changeTrials(p, {1}, input);
    EXPECT_EQ(p.trials[1].name, "a_b");
    // The preload shows all eight slots as the record holds them.
    const ComplexTrialInput back = complexTrialInputOf(p.trials[1]);
    EXPECT_EQ(back.rows[0].start, 4);
    EXPECT_EQ(back.rows[1].stimulus, 0); // zeros beyond the entries: the first stimulus
    EXPECT_EQ(back.rows[1].start, 0);
}

TEST(TrialList, DeleteTakesTheTrialsCommandsAlong) {
    Protocol p = smallProtocol(1, 4);
    p.commands.push_back(trialCommand(3));
    p.commands.push_back(showCommand(CommandType::ShowPicture, 1)); // stimulus 1, not trial 1
    // Trial 1 has one command and trial 3 has two, the second added above, which makes 3. The
    // picture command is not counted, though its reference is also 1.
    EXPECT_EQ(trialDependents(p, {1, 3}).sequenceLines, 3);
    EXPECT_EQ(trialDependents(p, {1, 3}).trials, 0);
    EXPECT_FALSE(trialDependents(p, {}).any());
    deleteTrials(p, {1, 3});
    ASSERT_EQ(p.trials.size(), 2u);
    EXPECT_EQ(p.trials[1].name, "T2");
    ASSERT_EQ(p.commands.size(), 3u);
    // This command was for trial 2, which moved to index 1 when trial 1 went, so its reference
    // must have moved along.
    EXPECT_EQ(p.commands[1].reference, 1);
}

TEST(TrialList, RenameCutsAndReplacesSeparators) {
    Protocol p = smallProtocol(1, 1);
    renameTrial(p, 0, "a,b c");
    EXPECT_EQ(p.trials[0].name, "a_b_c");
    renameTrial(p, 0, std::string(70, 'x'));
    EXPECT_EQ(p.trials[0].name.size(), kTrialRenameMax);
    // The list has one trial, so index 5 names none and the call has only to return.
    renameTrial(p, 5, "ignored");
}

} // namespace
} // namespace vokarin
