// The editor's warning after a save: nothing for a protocol in time; the
// findings under one heading, at most kMaxListedFindings of them listed.
#include "editor/timing_warning.h"
#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

// `lines` trial commands of a 500 ms trial with a tone at 100 ms, each with
// `interval` ms after it.
Protocol sequenceOf(int lines, int32_t interval) {
    Protocol p;
    p.name = "Seq";
    p.stimuli.push_back(Stimulus{"Tone", StimulusKind::Tone, {}, 0, {}});
    Trial t;
    t.name = "T";
    t.duration = 500;
    t.slots[0] = {0, 100, 0};
    t.slotCount = 1;
    p.trials.push_back(t);
    for (int i = 0; i < lines; ++i)
        p.commands.push_back(Command{CommandType::Trial, 0, 1, interval});
    return p;
}

size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(TimingWarning, ListsTheFindingsUnderOneHeadingAndCountsTheRest) {
    const ScheduleSettings settings;
    EXPECT_EQ(timingWarningText(sequenceOf(30, 100), settings), "");

    const std::string few = cp1251ToUtf8(timingWarningText(sequenceOf(3, 0), settings));
    EXPECT_EQ(few.rfind("Протокол сохранён, но запуск теста не успеет вовремя:\n\n", 0), 0u) << few;
    EXPECT_EQ(lineCount(few), 2u + 2u);
    EXPECT_NE(few.find("задайте пробе № 2 интервал 10 мс"), std::string::npos) << few;

    const std::string many = cp1251ToUtf8(timingWarningText(sequenceOf(30, 0), settings));
    EXPECT_EQ(lineCount(many), 2u + kMaxListedFindings);
    EXPECT_TRUE(many.ends_with("… и ещё 9 (их все выводит vokarin-tool check).")) << many;
}

} // namespace
} // namespace vokarin
