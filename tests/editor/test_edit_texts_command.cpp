#include "authoring/text_stimuli_copy.h"
#include "editor/edit_sound_command.h"
#include "editor/edit_texts_command.h"
#include "protocol/protocol_reader.h"
#include "support/recording_sink.h"
#include "support/small_protocol.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

using test::kSmallProtocol;

TEST(EditTextsCommand, AppliedTextsBecomeStimuliAndAreSaved) {
    test::TempDir dir;
    test::RecordingMessageSink sink;
    const std::string path = dir.write("TEXTS/TEXTS.PRO", kSmallProtocol);
    bool sawNew = false;
    const auto addTwo = [&](Protocol& protocol, bool newTest) {
        sawNew = newTest;
        TextStimuliCopy copy(protocol);
        copy.appendItem(TextLines{"first"});
        copy.appendItem(TextLines{"second", "line 2"});
        copy.apply(protocol);
        return true;
    };
    const std::string printed = dir.file("out.txt");
    std::FILE* out = std::fopen(printed.c_str(), "w");
    EXPECT_EQ(editTextsFile(path, true, addTwo, out), kAuthoringDone);
    std::fclose(out);
    EXPECT_TRUE(sawNew);
    EXPECT_EQ(test::readFile(printed), "saved " + path + "\n");
    Protocol back;
    ASSERT_TRUE(readProtocol(back, "TEXTS", path, "TEXTS"));
    ASSERT_EQ(back.textItems.size(), 2u);
    EXPECT_STREQ(back.textItems[1].lines[1], "line 2");
    ASSERT_EQ(back.stimuli.size(), 4u); // two impulses, then the texts
    EXPECT_EQ(back.stimuli[2].kind, StimulusKind::Text);
    EXPECT_EQ(back.stimuli[3].name, "Text2");
    EXPECT_EQ(back.stimuli[3].codeOrTextIndex, 1);
}

TEST(EditTextsCommand, NothingAppliedOrUnreadableLeavesTheFile) {
    test::TempDir dir;
    const std::string path = dir.write("TEXTS/TEXTS.PRO", kSmallProtocol);
    const auto cancel = [](Protocol&, bool) { return false; };
    std::FILE* out = std::fopen("/dev/null", "w");
    EXPECT_EQ(editTextsFile(path, false, cancel, out), kAuthoringNotDone);
    EXPECT_EQ(test::readFile(path), kSmallProtocol);
    const std::string broken = dir.write("BAD/BAD.PRO", "StimuliList\r\n  Nonsense\r\n");
    bool ran = false;
    const auto never = [&](Protocol&, bool) { return ran = true; };
    EXPECT_EQ(editTextsFile(broken, false, never, out), kAuthoringNotDone);
    EXPECT_FALSE(ran);
    EXPECT_EQ(editTextsFile(dir.file("missing.PRO"), false, never, out), kAuthoringNotDone);
    std::fclose(out);
}

} // namespace
} // namespace vokarin
