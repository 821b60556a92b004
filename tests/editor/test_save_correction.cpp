/*
 * Checks that correctForSaving turns a protocol with unusable names into one that can be written
 * and read back. It renames stimuli and trials in place and returns flags for what it changed, so
 * a caller can tell whether anything was touched. The tests build protocols in memory, correct
 * them, and compare the names, the flags and, in the first test, the records that the reader
 * returns.
 */
#include "editor_test_util.h"
#include "protocol/check_and_correct.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_save.h"
#include "protocol/save_correction.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vokarin;
using namespace vokarin::test;

namespace {

// Names that the reader refuses or misreads: each is renamed, and the saved
// file reads back with the same records.
TEST(SaveCorrection, UnreadableNamesAreRenamedAndTheFileReads) {
    const std::string hostile[] = {"",     ";comment", "\"quoted", "EndTrial", "endtest",
                                   "Wait", "PAUSE",    "imp",      "IMP",      "Trial"};
    TempDir dir;
    Protocol p;
    for (const std::string& name : hostile)
        p.stimuli.push_back(makeStimulus(name, StimulusKind::Impulse));
    // The trials get the same bad names as the stimuli, and each has a command, so all three lists
    // are compared after reading.
    for (const std::string& name : hostile)
        p.trials.push_back(makeTrial(name, {0}));
    for (int t = 0; t < static_cast<int>(p.trials.size()); ++t)
        p.commands.push_back(trialCommand(t));
    const unsigned flags = correctForSaving(p);
    // The mask leaves out other correction flags, which this test does not judge.
    EXPECT_EQ(flags & (kRenamedStimulus | kRenamedTrial), kRenamedStimulus | kRenamedTrial);
    EXPECT_EQ(p.stimuli[7].name, "imp"); // the first of a case-only pair stays
    EXPECT_EQ(p.stimuli[0].name, "Impulse1");
    EXPECT_EQ(p.trials[0].name, "TR1");
    for (const Stimulus& s : p.stimuli)
        EXPECT_FALSE(unreadableName(s.name)) << s.name;

    RecordingMessageSink sink;
    ASSERT_TRUE(writeProtocolFiles(p, dir.file("H.PRO")));
    Protocol read;
    // Reading the written file is the real proof: a name that breaks the syntax would fail here or
    // change the record counts below.
    ASSERT_TRUE(readProtocol(read, "H", dir.file("H.PRO"), "H")) << protocolErrorMessage(read);
    ASSERT_EQ(read.stimuli.size(), p.stimuli.size());
    ASSERT_EQ(read.trials.size(), p.trials.size());
    ASSERT_EQ(read.commands.size(), p.commands.size());
    for (size_t i = 0; i < p.stimuli.size(); ++i)
        EXPECT_EQ(read.stimuli[i].name, p.stimuli[i].name);
}

// Readable names stay as they are; a new name avoids every taken one.
TEST(SaveCorrection, KeepsReadableNamesAndAvoidsTakenOnes) {
    Protocol p;
    p.stimuli = {makeStimulus("Sound1", StimulusKind::Sound, 0, "a.wav"),
                 makeStimulus("sound2", StimulusKind::Sound, 0, "b.wav"),
                 makeStimulus("", StimulusKind::Sound, 0, "c.wav"),
                 makeStimulus("Звук", StimulusKind::Sound, 0, "d.wav")};
    EXPECT_EQ(correctForSaving(p), unsigned(kRenamedStimulus));
    EXPECT_EQ(p.stimuli[0].name, "Sound1");
    // Sound1 and sound2 are both taken, the second in another letter case, so the first free
    // number is 3.
    EXPECT_EQ(p.stimuli[2].name, "Sound3");
    EXPECT_EQ(p.stimuli[3].name, "Звук");
    // A second pass finds nothing to change and returns no flags.
    EXPECT_EQ(correctForSaving(p), 0u);
}

TEST(SaveCorrection, TextItemsFollowRenamedTextStimuli) {
    Protocol p;
    p.stimuli = {makeStimulus("Text1", StimulusKind::Text, 0),
                 makeStimulus("TEXT1", StimulusKind::Text, 1)};
    addFont(p, defaultTextFont());
    addTextItem(p, defaultTextItem("Text1"));
    addTextItem(p, defaultTextItem("TEXT1"));
    correctForSaving(p);
    EXPECT_NE(upperCp1251(p.stimuli[1].name), "TEXT1");
    // The text item shares its name with the stimulus, so it must be renamed along with it or the
    // pair would no longer match.
    EXPECT_EQ(textItemName(p.textItems[1]), p.stimuli[1].name);
}

} // namespace
