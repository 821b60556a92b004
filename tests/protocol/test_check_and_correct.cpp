/*
 * Checks the repair of a protocol held in memory: duplicate names are replaced, and text stimuli
 * are matched up with text items. checkAndCorrect() changes the protocol in place and returns a
 * set of flags for what it renamed or created; 0 does not mean that nothing changed, since dropped
 * items and renumbered indices raise no flag. One test goes on to write the protocol and read it
 * back, which shows where the repair and the reader judge names differently.
 */
#include "protocol/check_and_correct.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_writer.h"
#include "protocol_test_util.h"

#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::stimulus;
using vokarin::test::TempDir;

namespace {

Trial trial(const std::string& name) {
    Trial t;
    t.name = name;
    t.duration = 10;
    return t;
}

} // namespace

TEST(CheckAndCorrect, AValidProtocolIsLeftAsItIs) {
    Protocol p;
    p.stimuli = {stimulus("A"), stimulus("X", StimulusKind::Text, 0)};
    p.trials = {trial("T1"), trial("T2")};
    p.fonts = {defaultTextFont()};
    p.textItems = {defaultTextItem("X")};
    EXPECT_EQ(checkAndCorrect(p), 0u);
    EXPECT_EQ(p.stimuli[0].name, "A");
    EXPECT_EQ(p.textItems.size(), 1u);
    EXPECT_EQ(p.fonts.size(), 1u);
}

// The first holder of a name keeps it, and later ones get the prefix of their own kind with the
// next free number. The second Beep is a sound and Sound4 exists, so it becomes Sound5; the third
// is an image with no numbered image before it, so it becomes Image1.
TEST(CheckAndCorrect, DuplicateNamesGetNewUniqueNames) {
    Protocol p;
    p.stimuli = {stimulus("Beep"), stimulus("Sound4", StimulusKind::Sound),
                 stimulus("Beep", StimulusKind::Sound), stimulus("Beep", StimulusKind::Image)};
    p.trials = {trial("TR3"), trial("TR3"), trial("X")};
    EXPECT_EQ(checkAndCorrect(p), unsigned{kRenamedStimulus | kRenamedTrial});
    EXPECT_EQ(p.stimuli[0].name, "Beep");
    EXPECT_EQ(p.stimuli[2].name, "Sound5");
    EXPECT_EQ(p.stimuli[3].name, "Image1");
    EXPECT_EQ(p.trials[1].name, "TR4");
}

TEST(CheckAndCorrect, ARenamedTextStimulusRenamesItsTextItem) {
    Protocol p;
    p.stimuli = {stimulus("Q", StimulusKind::Text, 0), stimulus("Q", StimulusKind::Text, 1)};
    p.fonts = {defaultTextFont()};
    // No stimulus is called Text2, but this item is, so the next number is 3 and not 1.
    p.textItems = {defaultTextItem("Q"), defaultTextItem("Text2")};
    EXPECT_EQ(checkAndCorrect(p), unsigned{kRenamedStimulus});
    EXPECT_EQ(p.stimuli[1].name, "Text3") << "text item names are scanned for Text";
    EXPECT_EQ(textItemName(p.textItems[1]), "Text3");
}

TEST(CheckAndCorrect, NamesDifferingOnlyInCaseStayAndThenFailToRead) {
    Protocol p;
    // The repair compares names by exact case and sees two different ones, whereas the reader
    // ignores case and rejects the second as already defined.
    p.stimuli = {stimulus("beep", StimulusKind::LeftLED), stimulus("BEEP", StimulusKind::TopLED)};
    EXPECT_EQ(checkAndCorrect(p), 0u);
    EXPECT_EQ(p.stimuli[1].name, "BEEP");
    TempDir dir;
    ASSERT_TRUE(writeProtocol(p, dir.file("C.PRO")));
    Protocol back;
    EXPECT_FALSE(readProtocol(back, "C", dir.file("C.PRO"), "C"));
    EXPECT_EQ(back.error.kind, ProtocolErrorKind::StimulusDefined);
}

TEST(CheckAndCorrect, EveryTextStimulusGetsATextItemInOrder) {
    Protocol p;
    // Old indices do not count: text stimuli are numbered 0, 1, 2 in list order. X1 takes over the
    // one existing item despite its index 5, and X2 and X3 get new ones.
    p.stimuli = {stimulus("X1", StimulusKind::Text, 5), stimulus("A"),
                 stimulus("X2", StimulusKind::Text, -1), stimulus("X3", StimulusKind::Text, 0)};
    p.textItems = {defaultTextItem("old")};
    EXPECT_EQ(checkAndCorrect(p), unsigned{kCreatedTextItem});
    EXPECT_EQ(p.stimuli[0].codeOrTextIndex, 0);
    EXPECT_EQ(p.stimuli[2].codeOrTextIndex, 1);
    EXPECT_EQ(p.stimuli[3].codeOrTextIndex, 2);
    ASSERT_EQ(p.textItems.size(), 3u);
    EXPECT_EQ(textItemName(p.textItems[0]), "old") << "an existing item is kept";
    EXPECT_EQ(textItemName(p.textItems[1]), "X2");
    EXPECT_EQ(textItemName(p.textItems[2]), "X3");
    EXPECT_EQ(p.textItems[2].width, 100);
    ASSERT_EQ(p.fonts.size(), 1u) << "the default font is added once";
    EXPECT_EQ(p.fonts[0].height, -64);
}

TEST(CheckAndCorrect, SurplusTextItemsAreDropped) {
    Protocol p;
    p.stimuli = {stimulus("X", StimulusKind::Text, 2)};
    p.textItems = {defaultTextItem("a"), defaultTextItem("b"), defaultTextItem("c")};
    EXPECT_EQ(checkAndCorrect(p), 0u);
    // The stimulus pointed at item 2 but gets the first one, so "a" is kept and "b" and "c" go.
    EXPECT_EQ(p.stimuli[0].codeOrTextIndex, 0);
    ASSERT_EQ(p.textItems.size(), 1u);
    EXPECT_EQ(textItemName(p.textItems[0]), "a");
    EXPECT_TRUE(p.fonts.empty()) << "no item was created, so no font is added";
}
