// vokarin-tool timing-report and score on run logs, run as the real program:
// the verdict against an independent computation in Python, the picture
// read back by ImageMagick, scoring from the protocol the log names.
#include "runner/run_log.h"
#include "support/temp_dir.h"
#include "tool/timing_plot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace vokarin;
using vokarin::test::TempDir;

namespace {

// The verdict's definitions written again, apart from the product's code.
const char* const kVerdictScript = R"PY(
import math, re, sys
events, hz, swaps, scheduling = [], 0, None, '-'
for line in open(sys.argv[1], encoding='utf-8').read().splitlines():
    m = re.fullmatch(r'# (onset|offset) trial -?\d+ entry -?\d+ due_us (-?\d+) flip_us (-?\d+) shown_us (-|\d+)', line)
    if m:
        events.append(('Flip', int(m[2]), int(m[3]), None if m[4] == '-' else int(m[4])))
        continue
    m = re.fullmatch(r'# event (\w+) trial -?\d+ entry -?\d+ due_us (-?\d+) done_us (-?\d+)', line)
    if m:
        events.append((m[1], int(m[2]), int(m[3]), None))
        continue
    m = re.fullmatch(r'# refresh_hz (\d+)', line)
    if m:
        hz = int(m[1])
    m = re.fullmatch(r'# swaps (refresh-locked|paced) period_us (\d+)', line)
    if m:
        swaps = (m[1], int(m[2]))
    m = re.fullmatch(r'# scheduling (.+)', line)
    if m:
        scheduling = m[1]

def rank(values, p):
    values = sorted(values)
    if not values:
        return 0
    k = math.ceil(p * len(values) / 100)
    return values[min(max(k, 1), len(values)) - 1]

late = [done - due for _, due, done, _ in events]
nominal = (1000000 + hz // 2) // hz if hz else 0
refresh = swaps[1] if swaps else 0
locked = swaps is not None and swaps[0] == 'refresh-locked'
tolerance = refresh or nominal or 10000
late_flips = sum(1 for kind, due, _, s in events
                 if kind == 'Flip' and s is not None and s - due > tolerance)
print('events', len(events))
print('lateness_p50_us', rank(late, 50))
print('lateness_p99_us', rank(late, 99))
print('lateness_max_us', max(late) if late else 0)
print('flips_late', late_flips)
print('refresh_us', refresh)
print('refresh_locked', 'yes' if locked else 'no')
print('codes', sum(1 for e in events if e[0] == 'SendCode'))
print('scheduling', scheduling)
)PY";

// A small deterministic generator (the figures must not depend on the platform).
class Numbers {
  public:
    explicit Numbers(uint32_t seed) : state_(seed) {}
    int64_t below(int64_t n) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int64_t>(state_ >> 8) % n;
    }

  private:
    uint32_t state_;
};

// How the display presented the flips of a synthetic run: swaps locked to a
// 60 Hz refresh, swaps the display paced at 10 ms itself, a display that
// did not say (with or without naming its rate), flips never reported.
enum class Screen { Locked60, Paced10ms, UnsaidNamed60, Unsaid, NeverReported };

// `trials` trials of a picture (onset, offset) with a code at the onset,
// lateness and shown times drawn from `seed`.
std::string syntheticLog(int trials, Screen screen, uint32_t seed) {
    Numbers n(seed);
    constexpr int64_t kRefresh = 16667;
    RunLogHeader header;
    header.test = "Synthetic";
    header.refreshHz = screen == Screen::Locked60 || screen == Screen::UnsaidNamed60 ? 60 : 0;
    // What the run had, as the runner says it (none for a log from before).
    header.scheduling = screen == Screen::Locked60    ? "fifo 10 mlock yes"
                        : screen == Screen::Paced10ms ? "normal nice -5: sched_setscheduler: "
                                                        "Operation not permitted"
                                                      : "";
    std::vector<EventRecord> records;
    EventTimingLog timings;
    timings.reset(static_cast<size_t>(trials) * 3);
    if (screen == Screen::Locked60)
        timings.setFlipPacing({SwapPacing::RefreshLocked, kRefresh});
    if (screen == Screen::Paced10ms)
        timings.setFlipPacing({SwapPacing::Paced, 10000});
    for (int t = 0; t < trials; ++t) {
        const int64_t start = 1000000 + int64_t{t} * 250000;
        for (int k = 0; k < 3; ++k) {
            EventTiming e;
            e.kind = k == 2 ? TrialEventKind::SendCode : TrialEventKind::Flip;
            e.trial = t;
            e.onset = k == 0;
            e.dueUs = start + (k == 1 ? 100000 : 0);
            // Mostly a few hundred µs late; now and then a whole refresh or more.
            e.performedUs = e.dueUs + n.below(600) + (n.below(40) == 0 ? 20000 : 0);
            if (screen == Screen::Locked60 || screen == Screen::UnsaidNamed60)
                e.completedUs = (e.performedUs / kRefresh + 1) * kRefresh;
            else if (screen != Screen::NeverReported)
                e.completedUs = e.performedUs + 50 + n.below(3000);
            timings.note(e);
        }
        records.push_back({0, static_cast<int32_t>(start / 1000), 7, 0, static_cast<int16_t>(t)});
    }
    return runLogText(draftRunLog(header, records, timings));
}

// A log of three flips shown `period` − 1, `period` and `period` + 1 µs
// after they were due, the swaps as `swaps` says ("" for no line).
std::string flipsAroundThePeriod(const std::string& swaps, int64_t period) {
    std::string log = "# vokarin run log\r\n# refresh_hz 0\r\n";
    if (!swaps.empty())
        log += "# swaps " + swaps + " period_us " + std::to_string(period) + "\r\n";
    for (int64_t off : {-1, 0, 1}) {
        const int64_t due = 1000000 * (off + 2);
        log += "# onset trial 0 entry 0 due_us " + std::to_string(due) + " flip_us " +
               std::to_string(due + 100) + " shown_us " + std::to_string(due + period + off) +
               "\r\n";
    }
    return log;
}

class RunLogTools : public ::testing::Test {
  protected:
    int tool(const std::string& args, std::string* output = nullptr) {
        return test::runCommand(std::string(VOKARIN_TOOL_PATH) + " " + args, output);
    }
    std::string q(const std::string& s) { return test::shellQuote(s); }
    TempDir dir;
};

// "# verdict NAME VALUE" lines of a log as "NAME VALUE" lines.
std::string headerVerdict(const std::string& log) {
    std::string out;
    for (size_t at = log.find("# verdict "); at != std::string::npos;
         at = log.find("# verdict ", at + 1))
        out += log.substr(at + 10, log.find("\r\n", at) - at - 10) + "\n";
    return out;
}

TEST_F(RunLogTools, TheVerdictIsWhatAnIndependentScriptComputes) {
    const std::string script = dir.write("verdict.py", kVerdictScript);
    struct Case {
        const char* what;
        std::string log;
        const char* expected; // lines the report must hold
    } cases[] = {
        {"refresh-locked at 60 Hz", syntheticLog(300, Screen::Locked60, 20),
         "refresh_us 16667\nrefresh_locked yes\n"},
        {"paced at 10 ms, flips 100 ms apart", syntheticLog(100, Screen::Paced10ms, 20),
         "refresh_us 10000\nrefresh_locked no\n"},
        {"the display did not say, 60 Hz named", syntheticLog(100, Screen::UnsaidNamed60, 20),
         "refresh_us 0\nrefresh_locked no\n"},
        {"the display did not say", syntheticLog(100, Screen::Unsaid, 20),
         "refresh_us 0\nrefresh_locked no\n"},
        {"no shown times", syntheticLog(20, Screen::NeverReported, 20), "flips_late 0\n"},
        {"one flip just over a locked period", flipsAroundThePeriod("refresh-locked", 16667),
         "flips_late 1\nrefresh_us 16667\nrefresh_locked yes\n"},
        {"one flip just over a paced period", flipsAroundThePeriod("paced", 10000),
         "flips_late 1\nrefresh_us 10000\nrefresh_locked no\n"},
        {"one flip just over the 10 ms stand-in", flipsAroundThePeriod("", 10000),
         "flips_late 1\nrefresh_us 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string log = dir.write("run.tsv", c.log);
        std::string report, expected;
        ASSERT_EQ(tool("timing-report " + q(log), &report), 0);
        ASSERT_EQ(test::runCommand("python3 " + q(script) + " " + q(log), &expected), 0);
        EXPECT_EQ(report, expected);
        if (c.log.find("# verdict ") != std::string::npos) {
            EXPECT_EQ(headerVerdict(c.log), report);
        }
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

// The picture as RGB bytes, through ImageMagick.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;
    Colour at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]),
                static_cast<uint8_t>(rgb[i + 2])};
    }
    // Groups of touching pixels of `colour` inside `area`.
    int blobs(const Rect& area, Colour colour) const {
        std::set<std::pair<int, int>> seen;
        int count = 0;
        for (int y = area.y - kEventMark; y < area.y + area.height + kEventMark; ++y)
            for (int x = area.x - kEventMark; x < area.x + area.width + kEventMark; ++x) {
                if (at(x, y) != colour || seen.count({x, y}))
                    continue;
                ++count;
                std::vector<std::pair<int, int>> todo{{x, y}};
                seen.insert({x, y});
                while (!todo.empty()) {
                    auto [px, py] = todo.back();
                    todo.pop_back();
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        if (at(px + dx, py + dy) == colour &&
                            seen.insert({px + dx, py + dy}).second)
                            todo.push_back({px + dx, py + dy});
                }
            }
        return count;
    }
};

TEST_F(RunLogTools, ThePictureHasItsSizeAxesToleranceAndOneMarkPerEvent) {
    // Five events well apart in time and lateness; the flips locked to 60 Hz.
    const std::string log = dir.write(
        "small.tsv", "# vokarin run log\r\n# refresh_hz 60\r\n"
                     "# onset trial 0 entry 0 due_us 100000 flip_us 100300 shown_us 116667\r\n"
                     "# event SendCode trial 0 entry 0 due_us 200000 done_us 202000\r\n"
                     "# offset trial 0 entry 0 due_us 300000 flip_us 304000 shown_us 316667\r\n"
                     "# onset trial 1 entry 0 due_us 400000 flip_us 406000 shown_us 416667\r\n"
                     "# offset trial 1 entry 0 due_us 500000 flip_us 508000 shown_us 516667\r\n");
    const std::string png = dir.file("small.png");
    ASSERT_EQ(tool("timing-report " + q(log) + " --png " + q(png)), 0);
    std::string size;
    ASSERT_EQ(test::runCommand("identify -format '%w %h' " + q(png), &size), 0);
    EXPECT_EQ(size, std::to_string(kPlotWidth) + " " + std::to_string(kPlotHeight));
    Picture picture{kPlotWidth, kPlotHeight, {}};
    ASSERT_EQ(test::runCommand("convert " + q(png) + " -depth 8 rgb:-", &picture.rgb), 0);
    ASSERT_EQ(picture.rgb.size(), size_t{kPlotWidth} * kPlotHeight * 3);

    for (const Rect& area : {kLatenessArea, kHistogramArea}) {
        const int left = area.x - 1, bottom = area.y + area.height;
        EXPECT_EQ(picture.at(left, area.y + area.height / 2), kBlack) << "y axis";
        EXPECT_EQ(picture.at(area.x + area.width / 2, bottom), kBlack) << "x axis";
    }
    EXPECT_EQ(picture.blobs(kLatenessArea, kMarkColour), 5);
    EXPECT_GT(picture.blobs(kLatenessArea, kToleranceColour), 10) << "the dashed tolerance line";
    // Four flips, shown 16.4, 12.7, 10.7 and 8.7 ms after their flip: four bars.
    EXPECT_EQ(picture.blobs(kHistogramArea, kBarColour), 4);

    // Without a known period there is no line to draw: the 10 ms that
    // flips_late then judges by is no refresh of this display.
    std::string unknown = test::readFile(log);
    unknown.replace(unknown.find("refresh_hz 60"), 13, "refresh_hz 0");
    ASSERT_EQ(tool("timing-report " + q(dir.write("unknown.tsv", unknown)) + " --png " + q(png)),
              0);
    ASSERT_EQ(test::runCommand("convert " + q(png) + " -depth 8 rgb:-", &picture.rgb), 0);
    EXPECT_EQ(picture.blobs(kLatenessArea, kToleranceColour), 0);
    EXPECT_EQ(picture.blobs(kLatenessArea, kMarkColour), 5);
}

// Ticks at round values, each label distinct and short, in a unit that fits:
// a run of a few µs of lateness and one of two days read alike.
TEST(TimingPlotTicks, AreReadableAtEveryScale) {
    struct Case {
        int64_t low, high;
        const char* unit;
        const char* labels;
    } cases[] = {
        {0, 3, "µs", "0 1 2 3"},
        {0, 1, "µs", "0 1"},
        {7, 7, "µs", "7 8"},
        {-40, 650, "µs", "-200 0 200 400 600 800"},
        {0, 16667, "ms", "0 5 10 15 20"},
        {1000000, 301000000, "s", "0 100 200 300 400"},
        {-172800000000, 172800000000, "s", "-200000 -100000 0 100000 200000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
        const AxisTicks t = timeTicks(c.low, c.high);
        std::string labels;
        for (const std::string& label : t.labels)
            labels += (labels.empty() ? "" : " ") + label;
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(t.unit, c.unit);
        EXPECT_LE(t.first, c.low);
        EXPECT_GE(t.last(), c.high);
    }
    EXPECT_EQ(countTicks(0).labels, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(countTicks(37).labels, (std::vector<std::string>{"0", "10", "20", "30", "40"}));
}

TEST_F(RunLogTools, ARunLogIsScoredByTheProtocolItNames) {
    const std::string protocol = dir.write(
        "demo.pro", "TaskName \"Demo\"\r\nStimuliList\r\n  Tone Beep beep.wav\r\nEndStimuli\r\n"
                    "Trial T1 1000\r\n  Beep 100 0\r\nEndTrial\r\n"
                    "PsyTest\r\n  T1 500 3\r\n  T1 500 3\r\nEndTest\r\n"
                    "ResponseProcessing\r\n  \"R\" 1 100 1000 VK_SPACE Press None None 3\r\n"
                    "EndProcessing\r\n");
    RunLogHeader header;
    header.protocol = protocol;
    const std::vector<EventRecord> records = {
        {0, 1000, 3, 0, 0}, {1, 1300, 57, 0, 0}, {0, 3000, 3, 0, 1}};
    const std::string log = dir.write("run.tsv", runLogText(header, records, {}, ""));
    std::string alone, given;
    ASSERT_EQ(tool("score " + q(log), &alone), 0);
    ASSERT_EQ(tool("score " + q(protocol) + " " + q(log), &given), 0);
    EXPECT_EQ(alone, given);
    EXPECT_NE(alone.find("\"targets\":2,\"correct\":1"), std::string::npos) << alone;

    const std::string bare = dir.write("bare.tsv", "0\t1000\t3\t0\t0\n");
    EXPECT_EQ(tool("score " + q(bare) + " 2>/dev/null"), 1) << "names no protocol";
}

} // namespace
