/*
 * Exercises the editing operations on a protocol in memory: clearing, searching, naming, and
 * inserting or deleting its parts. Stimuli, trials, commands and text items refer to each other by
 * list index, so a deletion has to remove what used the deleted entry and lower the later indices.
 * Most of the work here is checking that chain: a stimulus takes its trials with it, and a trial
 * takes the commands that run it. The event log is sized from the number of commands, so it is
 * allocated after they are in place.
 */
#include "protocol/protocol_edit.h"

#include "protocol_test_util.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::stimulus;

namespace {

// Fills one slot for each index given. Nothing is checked against the size of the slot array, so
// callers must stay within it.
Trial trial(const std::string& name, std::initializer_list<int> stimuli) {
    Trial t;
    t.name = name;
    t.duration = 100;
    for (int s : stimuli)
        t.slots[t.slotCount++] = {s, 1, 0};
    return t;
}

Command runTrial(int t) {
    return {CommandType::Trial, t, 0, 0};
}

// For commands whose reference is a stimulus index or has no meaning at all.
Command command(CommandType type, int reference) {
    return {type, reference, 0, 0};
}

} // namespace

TEST(ProtocolEdit, ResetAndClearGiveTheDefaults) {
    Protocol p;
    p.name = "x";
    p.videoMode = 7;
    p.borderColour = 3;
    p.placement = ImagePlacement::Center;
    p.stimuli.push_back(stimulus("a"));
    // The test holds one reference and the stimulus another, so a count of 1 after clearing proves
    // that the protocol has let go of its own.
    auto data = std::make_shared<int>(5);
    p.stimuli[0].loadedData = data;
    p.textsLoaded = true;
    p.error.kind = ProtocolErrorKind::Syntax;
    p.commands.push_back(runTrial(0));
    // Comes after the command is added, because the capacity depends on the number of commands.
    allocateEventLog(p);

    clearProtocol(p);
    EXPECT_EQ(data.use_count(), 1) << "the stimulus's loaded data is freed";
    EXPECT_TRUE(p.stimuli.empty());
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.videoMode, 0);
    // The default colour is 15, so clearing must do more than set everything to zero.
    EXPECT_EQ(p.borderColour, 15);
    EXPECT_EQ(p.placement, ImagePlacement::LeftTop);
    EXPECT_FALSE(p.textsLoaded);
    EXPECT_EQ(p.error.kind, ProtocolErrorKind::None);
    EXPECT_EQ(p.eventLog.capacity(), 0u);
}

TEST(ProtocolEdit, FindsTheFirstNameWithoutRegardToCase) {
    Protocol p;
    // The Cyrillic name is given as Windows-1251 bytes; its capital is 0xC7 and the small letter
    // searched for below is 0xE7.
    p.stimuli = {stimulus("Beep"), stimulus("BEEP"), stimulus("\xc7\xe2\xf3\xea")}; // "Звук"
    p.trials = {trial("TR1", {}), trial("tr2", {})};
    EXPECT_EQ(findStimulus(p, "beep"), 0);
    EXPECT_EQ(findStimulus(p, "\xe7\xe2\xf3\xea"), 2); // "звук"
    // A name must match over its full length, so the beginning of Beep finds nothing.
    EXPECT_EQ(findStimulus(p, "Bee"), -1);
    EXPECT_EQ(findTrial(p, "TR2"), 1);
    EXPECT_EQ(findTrial(p, "TR3"), -1);
}

TEST(ProtocolEdit, NewNamesFollowTheLargestNumberAfterThePrefix) {
    auto withStimuli = [](std::initializer_list<std::string> names) {
        Protocol p;
        for (const std::string& n : names)
            p.stimuli.push_back(stimulus(n));
        return p;
    };
    // The prefix is compared by exact case, so sound7 does not count and Sound3 leads to Sound4.
    // Digits are read up to the first other character, which makes Tone12b count as 12. A name
    // with no digits, or with a minus sign after the prefix, does not raise the number.
    struct Case {
        Protocol protocol;
        StimulusKind kind;
        const char* expected;
    } cases[] = {
        {withStimuli({"Sound3", "sound7"}), StimulusKind::Sound, "Sound4"},
        {withStimuli({}), StimulusKind::Tone, "Tone1"},
        {withStimuli({"Tone", "Tonex", "Tone12b"}), StimulusKind::Tone, "Tone13"},
        {withStimuli({"Image2", "Sound9"}), StimulusKind::Image, "Image3"},
        {withStimuli({"ImageX", "Image-4"}), StimulusKind::Image, "Image1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newStimulusName(c.protocol, c.kind), c.expected);

    // For texts the item names are scanned and the stimulus names are not: Text9 is passed over,
    // and the largest item number, 5, gives Text6.
    Protocol texts = withStimuli({"Text9"});
    texts.textItems = {defaultTextItem("Text2"), defaultTextItem("Text5")};
    EXPECT_EQ(newStimulusName(texts, StimulusKind::Text), "Text6") << "text item names count";
    EXPECT_EQ(newTextItemName(texts), "Text6");

    Protocol trials;
    // Numbers are compared by value, so 10 beats 2 although TR10 sorts before TR2 as text; tr8 has
    // the wrong case for the prefix.
    trials.trials = {trial("TR2", {}), trial("tr8", {}), trial("TR10", {})};
    EXPECT_EQ(newTrialName(trials), "TR11");

    // The largest signed 32-bit number plus one must still come out positive, so the sum needs a
    // wider or unsigned type.
    Protocol huge = withStimuli({"Tone2147483647"});
    EXPECT_EQ(newStimulusName(huge, StimulusKind::Tone), "Tone2147483648");
}

TEST(ProtocolEdit, AddFontReusesAnEqualRecord) {
    Protocol p;
    TextFont a = defaultTextFont(), b = a, c = a;
    b.weight = 700;
    c.italic = 1;
    EXPECT_EQ(addFont(p, a), 0);
    EXPECT_EQ(addFont(p, b), 1);
    EXPECT_EQ(addFont(p, c), 2);
    TextFont copy;
    // Copies the whole record byte for byte, so it equals the third font and gets its index, 2,
    // back.
    std::memcpy(&copy, &c, sizeof copy);
    EXPECT_EQ(addFont(p, copy), 2);
    EXPECT_EQ(p.fonts.size(), 3u);
    // A different face name alone is enough to make a new record.
    std::strcpy(copy.faceName, "Arial");
    EXPECT_EQ(addFont(p, copy), 3);
}

TEST(ProtocolEdit, DefaultFontAndTextItem) {
    TextFont f = defaultTextFont();
    EXPECT_EQ(f.height, -64);
    EXPECT_EQ(f.weight, 400);
    EXPECT_EQ(f.outPrecision, 3);
    EXPECT_EQ(f.clipPrecision, 2);
    EXPECT_EQ(f.quality, 1);
    EXPECT_EQ(f.pitchAndFamily, 0x12);
    EXPECT_STREQ(f.faceName, "Times New Roman");

    // A name of 70 characters is cut to 63.
    TextItem t = defaultTextItem(std::string(70, 'n'));
    EXPECT_EQ(textItemName(t), std::string(63, 'n'));
    EXPECT_EQ(t.left, 0);
    EXPECT_EQ(t.width, 100);
    EXPECT_EQ(t.height, 100);
    EXPECT_EQ(t.hAlign, 2);
    EXPECT_EQ(t.vAlign, 2);
    EXPECT_EQ(t.font, 0);
    for (uint8_t r : t.reserved)
        ASSERT_EQ(r, 0);
}

TEST(ProtocolEdit, InsertAndDeleteCommands) {
    Protocol p;
    insertCommand(p, 0, runTrial(1));
    // A position beyond the end appends. By reference the list grows as 1; then 1, 2; then 0, 1,
    // 2; and last the pause goes in before 2.
    insertCommand(p, 5, runTrial(2));
    insertCommand(p, 0, runTrial(0));
    insertCommand(p, 2, command(CommandType::Pause, 0));
    ASSERT_EQ(p.commands.size(), 4u);
    EXPECT_EQ(p.commands[0].reference, 0);
    EXPECT_EQ(p.commands[1].reference, 1);
    EXPECT_EQ(p.commands[2].type, CommandType::Pause);
    EXPECT_EQ(p.commands[3].reference, 2);
    // Positions outside the list, here one past the end and -1, are ignored.
    deleteCommand(p, 4);
    deleteCommand(p, -1);
    EXPECT_EQ(p.commands.size(), 4u);
    deleteCommand(p, 1);
    EXPECT_EQ(p.commands[1].type, CommandType::Pause);
}

TEST(ProtocolEdit, DeletingAStimulusDeletesItsTrialsAndCommands) {
    Protocol p;
    p.stimuli = {stimulus("A"), stimulus("B", StimulusKind::Image), stimulus("C"),
                 stimulus("D", StimulusKind::Image)};
    // Trials 0 and 2 use B; trial 1 uses C and D, trial 3 uses A.
    p.trials = {trial("T0", {0, 1}), trial("T1", {2, 3}), trial("T2", {1}), trial("T3", {0})};
    // Of these seven, three go with stimulus B: the runs of trials 0 and 2 and the ShowPicture.
    // The Wait carries the same number, 1, but it is no stimulus index, so it has to stay and keep
    // its value.
    p.commands = {runTrial(0), command(CommandType::ShowPicture, 1),
                  runTrial(1), command(CommandType::SetBackground, 3),
                  runTrial(2), command(CommandType::Wait, 1),
                  runTrial(3)};

    deleteStimulus(p, 1);

    ASSERT_EQ(p.stimuli.size(), 3u);
    EXPECT_EQ(p.stimuli[1].name, "C");
    ASSERT_EQ(p.trials.size(), 2u);
    EXPECT_EQ(p.trials[0].name, "T1");
    // Trial T1 used stimuli 2 and 3; with stimulus 1 gone they are 1 and 2.
    EXPECT_EQ(p.trials[0].slots[0].stimulus, 1);
    EXPECT_EQ(p.trials[0].slots[1].stimulus, 2);
    EXPECT_EQ(p.trials[1].name, "T3");
    EXPECT_EQ(p.trials[1].slots[0].stimulus, 0);
    ASSERT_EQ(p.commands.size(), 4u);
    EXPECT_EQ(p.commands[0].type, CommandType::Trial);
    EXPECT_EQ(p.commands[0].reference, 0) << "trial T1 is now 0";
    EXPECT_EQ(p.commands[1].type, CommandType::SetBackground);
    EXPECT_EQ(p.commands[1].reference, 2) << "stimulus D is now 2";
    EXPECT_EQ(p.commands[2].type, CommandType::Wait);
    EXPECT_EQ(p.commands[2].reference, 1) << "a Wait command's reference is not a stimulus";
    EXPECT_EQ(p.commands[3].reference, 1) << "trial T3 is now 1";
}

TEST(ProtocolEdit, DeletingATextStimulusDeletesItsTextItem) {
    Protocol p;
    p.stimuli = {stimulus("X1", StimulusKind::Text, 0), stimulus("A"),
                 stimulus("X2", StimulusKind::Text, 1), stimulus("X3", StimulusKind::Text, 2)};
    p.textItems = {defaultTextItem("X1"), defaultTextItem("X2"), defaultTextItem("X3")};
    // Removes item 0 along with its stimulus, so the indices of X2 and X3 drop from 1 and 2 to 0
    // and 1.
    deleteStimulus(p, 0);
    ASSERT_EQ(p.textItems.size(), 2u);
    EXPECT_EQ(textItemName(p.textItems[0]), "X2");
    EXPECT_EQ(p.stimuli[1].codeOrTextIndex, 0);
    EXPECT_EQ(p.stimuli[2].codeOrTextIndex, 1);
    EXPECT_EQ(p.stimuli[0].codeOrTextIndex, 0) << "other kinds are left alone";

    // An index outside the list leaves the protocol untouched.
    deleteStimulus(p, 7);
    EXPECT_EQ(p.stimuli.size(), 3u);
}

TEST(ProtocolEdit, DeletingATrialRenumbersLaterTrialCommands) {
    Protocol p;
    p.trials = {trial("T0", {}), trial("T1", {}), trial("T2", {})};
    p.commands = {runTrial(1), command(CommandType::ShowPicture, 2), runTrial(2), runTrial(0),
                  runTrial(1)};
    // Both runs of trial 1 go, and the run of trial 2 becomes a run of trial 1. The picture
    // command keeps its 2, because that number counts stimuli.
    deleteTrial(p, 1);
    ASSERT_EQ(p.commands.size(), 3u);
    EXPECT_EQ(p.commands[0].reference, 2) << "a picture's stimulus is not a trial";
    EXPECT_EQ(p.commands[1].reference, 1);
    EXPECT_EQ(p.commands[2].reference, 0);
    // Two trials are left, so index 2 is now out of range and nothing is deleted.
    deleteTrial(p, 2);
    EXPECT_EQ(p.trials.size(), 2u);
}

TEST(ProtocolEdit, DeletingATextItemOutsideTheListChangesNothing) {
    Protocol p;
    p.textItems = {defaultTextItem("a"), defaultTextItem("b")};
    deleteTextItem(p, 2);
    deleteTextItem(p, -1);
    EXPECT_EQ(p.textItems.size(), 2u);
    deleteTextItem(p, 0);
    EXPECT_EQ(textItemName(p.textItems[0]), "b");
}

TEST(ProtocolEdit, TheEventLogHoldsTwentyFourRecordsPerCommand) {
    Protocol p;
    p.commands = {runTrial(0), runTrial(0)};
    allocateEventLog(p);
    // Two commands at 24 records each.
    EXPECT_EQ(p.eventLog.capacity(), 48u);
    EventRecord r{0, 1, 2, 3, 4};
    for (int i = 0; i < 48; ++i)
        ASSERT_TRUE(p.eventLog.append(r));
    EXPECT_FALSE(p.eventLog.append(r)) << "a record that finds the log full is dropped";
    EXPECT_EQ(p.eventLog.size(), 48u);
    // A new allocation also empties the log.
    allocateEventLog(p);
    EXPECT_EQ(p.eventLog.size(), 0u);
}

TEST(ProtocolEdit, ATextIndexOutOfRangeRefersToNoTextItem) {
    Protocol p;
    p.textItems = {defaultTextItem("a"), defaultTextItem("b")};
    // The index counts only for a stimulus of kind Text: the impulse has 0, which would be a valid
    // position, and still refers to no item.
    struct Case {
        Stimulus stimulus;
        const char* item; // nullptr: none
    } cases[] = {
        {stimulus("X", StimulusKind::Text, 1), "b"},
        {stimulus("X", StimulusKind::Text, 2), nullptr},
        {stimulus("X", StimulusKind::Text, -1), nullptr},
        {stimulus("I", StimulusKind::Impulse, 0), nullptr},
    };
    for (const Case& c : cases) {
        const TextItem* item = textItemOf(p, c.stimulus);
        if (c.item == nullptr)
            EXPECT_EQ(item, nullptr) << c.stimulus.codeOrTextIndex;
        else
            EXPECT_EQ(item ? textItemName(*item) : "", c.item);
    }
}
