// vokarin-tool timeline on the demo's visual test: the plan's table as the
// editor's text alternative holds it, the sequence with its shares, and the
// picture read back with ImageMagick at the coordinates of its bars, ticks
// and findings.
#include "platform/cp1251.h"
#include "protocol/protocol_reader.h"
#include "runner/sequence_strip_scene.h"
#include "runner/timeline_rows.h"
#include "runner/trial_timeline_scene.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

using test::runCapturing;
using test::shellQuote;

// Runs the real timeline command and holds its text and PNG against what the planning and scene
// functions give in this process. Each drawing test runs the tool, reads the same protocol again,
// rebuilds the plan or sequence, and maps times to pixel columns through a view 1000 pixels wide.
// The options on the command line and the ScheduleSettings built beside them must therefore agree,
// or the two sides describe different schedules. The last test looks at exit statuses alone.
const std::string kVisual = std::string(VOKARIN_BIN_DIR) + "/VISODD/VISODD.PRO";

// With empty stored settings: the options give the schedule's.
test::CommandOutput tool(const std::string& args) {
    // Static, so the calls share one empty settings folder, made at the first call. Settings
    // stored by whoever runs the tests thus cannot shift the schedule, and the dummy video driver
    // spares the need for a display.
    static const test::TempDir settings;
    return runCapturing("VOKARIN_CONFIG_DIR=" + shellQuote(settings.path()) +
                        " SDL_VIDEODRIVER=dummy " + shellQuote(VOKARIN_TOOL_PATH) + " timeline " +
                        args);
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed read
// the test goes on with whatever p holds.
Protocol visualTest() {
    Protocol p;
    EXPECT_TRUE(readProtocol(p, "VISODD", kVisual, "VISODD"));
    return p;
}

// Pixels lie row by row, three bytes each: with a width of 1000, (2, 1) starts at byte (1000 + 2)
// * 3 = 3006. The coordinates must lie inside the picture.
struct Picture {
    int width = 0;
    std::string rgb;
    Colour at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return Colour{static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]),
                      static_cast<uint8_t>(rgb[i + 2])};
    }
};

// Raw RGB carries no dimensions, so the width is the caller's word; a wrong one would shift each
// row against the next. The height shows only in the size of rgb.
Picture readPng(const std::string& path, int width) {
    Picture p{width, {}};
    EXPECT_EQ(test::runCommand("convert " + shellQuote(path) + " -depth 8 rgb:-", &p.rgb), 0);
    return p;
}

TEST(ToolTimeline, PrintsTheTrialsPlanAndDrawsItsPicture) {
    test::TempDir dir;
    const std::string png = dir.file("target.png");
    // The target circle at 100 ms for 300, shifted by 15 ms of correction
    // plus the display's delay and a frame: its onset flip at 65 ms.
    const test::CommandOutput out = tool(shellQuote(kVisual) + " Target --png " + shellQuote(png) +
                                         " --code-mode 3 --visual 15 --frame 10");
    ASSERT_EQ(out.status, 0) << out.err;

    const Protocol p = visualTest();
    ScheduleSettings s;
    // EveryEntry is the counterpart of --code-mode 3, and the 15 below that of --visual 15; change
    // them together.
    s.codeMode = CodeMode::EveryEntry;
    s.visualCorrection = 15;
    const TrialPlan plan = planTrial(p, 1, 2, s);
    std::string table = "time\tkind\tentry\tstimulus\tvalue\n";
    for (const TrialTimelineRow& row : trialTimelineRows(p, plan))
        table += row[0] + "\t" + row[1] + "\t" + row[2] + "\t" + row[3] + "\t" + row[4] + "\n";
    // Skips the heading line and compares all the rest, so an extra or missing row fails too.
    EXPECT_EQ(out.out.substr(out.out.find('\n') + 1), table);
    // The correction moves the flip but not the code. 100 - 15 leaves 85, and the display's delay
    // and frame take 20 more, giving 65; SendCode stays at 100.
    EXPECT_NE(table.find("65\tFlip\t1\tCircle\t-\n"), std::string::npos) << table;
    EXPECT_NE(table.find("100\tSendCode\t1\tCircle\t2\n"), std::string::npos) << table;

    const TimeSpan span = trialTimeSpan(plan);
    const TimelineView view = wholeSpanView(span.fromMs, span.toMs, 1000, 0);
    const Picture picture = readPng(png, 1000);
    // Checks the height as well as the conversion, and stops the test before at() could read past
    // a short picture.
    ASSERT_EQ(picture.rgb.size(), size_t{1000} * trialTimelineHeight(plan) * 3);
    const int bar = laneTop(0) + kLaneHeight / 2;
    const std::vector<TrialEventKind> rows = eventRowsOf(plan);
    // The Flip row's place depends on which event kinds the plan holds, so it is looked up.
    // Without a Flip the index would be one past the last row.
    const int flipRow =
        eventRowTop(plan,
                    static_cast<int>(std::find(rows.begin(), rows.end(), TrialEventKind::Flip) -
                                     rows.begin())) +
        kLaneHeight / 2;
    EXPECT_EQ(picture.at(xOfTime(view, 100), bar), kVisualColour) << "the bar's start";
    // The bar covers 100 to 400 ms with its end excluded, so the last coloured column is one left
    // of 400.
    EXPECT_EQ(picture.at(xOfTime(view, 400) - 1, bar), kVisualColour) << "the bar's end";
    EXPECT_EQ(picture.at(xOfTime(view, 400) + 1, bar), kWhite);
    EXPECT_EQ(picture.at(xOfTime(view, 100) - 2, bar), kWhite);
    EXPECT_EQ(picture.at(xOfTime(view, 65), flipRow), kVisualColour) << "the onset flip";
    // The offset flip is shifted by the same 35 ms as the onset: 400 - 35 = 365.
    EXPECT_EQ(picture.at(xOfTime(view, 365), flipRow), kVisualColour) << "the offset flip";
}

TEST(ToolTimeline, AFindingIsPrintedAndDrawnInRed) {
    test::TempDir dir;
    const std::string png = dir.file("late.png");
    // 95 ms of correction: the flip for 100 ms would be due before the trial.
    const test::CommandOutput out =
        tool(shellQuote(kVisual) + " 2 --png " + shellQuote(png) + " --visual 95 --frame 10");
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_NE(out.out.find("finding\t"), std::string::npos) << out.out;

    const Protocol p = visualTest();
    ScheduleSettings s;
    s.visualCorrection = 95;
    // The same plan arguments as for Target above, though the command names the trial by number
    // here. 100 - 95 - 20 puts the flip at -15 ms, which makes the finding.
    const TrialPlan plan = planTrial(p, 1, 2, s);
    const std::vector<TimingFinding> findings = trialFindings(p, plan, s);
    // ASSERT, because findings[0] is read below.
    ASSERT_EQ(findings.size(), 1u);
    const TimeSpan span = trialTimeSpan(plan);
    const TimelineView view = wholeSpanView(span.fromMs, span.toMs, 1000, 0);
    const Picture picture = readPng(png, 1000);
    EXPECT_EQ(picture.at(xOfTime(view, findings[0].smallest), laneTop(0) + 1), kFindingColour)
        << "the start that would do";
    // 200 ms lies well inside the bar, and the last pixel row of the lane is where the red line
    // runs.
    EXPECT_EQ(picture.at(xOfTime(view, 200), laneTop(0) + kLaneHeight - 1), kFindingColour)
        << "the line under the lane";
}

TEST(ToolTimeline, PrintsTheSequenceWithItsSharesAndDrawsTheStrip) {
    test::TempDir dir;
    const std::string png = dir.file("strip.png");
    const test::CommandOutput out = tool(shellQuote(kVisual) + " --png " + shellQuote(png));
    ASSERT_EQ(out.status, 0) << out.err;
    const Protocol p = visualTest();
    const SequenceTimeline t = sequenceTimeline(p);
    char head[64];
    std::snprintf(head, sizeof head, "sequence\tlines %zu\ttotal %.0f\n", p.commands.size(),
                  t.totalMs);
    // rfind from position 0 can match at the very start only, so the heading must be the first
    // thing printed.
    EXPECT_EQ(out.out.rfind(head, 0), 0u) << out.out;
    for (const TrialShareRow& row : trialShareRows(p, t))
        EXPECT_NE(out.out.find("trial\t" + row[0] + "\t" + row[1] + "\t" + row[2] + "\n"),
                  std::string::npos);
    const TimelineView view = wholeSpanView(0, t.totalMs, 1000, 0);
    const Picture picture = readPng(png, 1000);
    ASSERT_EQ(picture.rgb.size(), size_t{1000} * sequenceStripHeight(p, t) * 3);
    const SequenceItem& first = t.items[0]; // a Standard (row 0)
    EXPECT_EQ(picture.at(xOfTime(view, first.startMs + 10), kAxisHeight + 4), kVisualColour);
    EXPECT_EQ(picture.at(xOfTime(view, t.totalMs), kAxisHeight + 4), kBlack) << "the run's end";
}

TEST(ToolTimeline, WrongArgumentsAndUnknownTrials) {
    struct Case {
        std::string args;
        int status;
    };
    // Status 2 is for a command line that does not parse: no protocol, --png without a path, a
    // surplus word, a code mode out of range. Status 1 is for a well-formed one whose trial or
    // protocol is not found.
    const Case cases[] = {
        {"", 2},
        {shellQuote(kVisual) + " Target --png", 2},
        {shellQuote(kVisual) + " Target extra", 2},
        {shellQuote(kVisual) + " Target --code-mode 7", 2},
        {shellQuote(kVisual) + " Nothing", 1},
        {shellQuote(kVisual) + " 3", 1},
        {"/nonexistent/X.PRO", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(tool(c.args).status, c.status);
    }
}

} // namespace
} // namespace vokarin
