// vokarin-tool timeline: a trial's plan, or the whole sequence, as the
// editor's timeline shows it: the table on stdout and, with --png, the
// picture.
#include "platform/cp1251.h"
#include "runner/machine_schedule.h"
#include "runner/sequence_strip_scene.h"
#include "runner/timeline_picture.h"
#include "runner/timeline_rows.h"
#include "runner/timing_finding_text.h"
#include "runner/trial_timeline_scene.h"
#include "tool/screen_refresh_rate.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <strings.h>

namespace vokarin {
namespace {

// Prints a timing plan as tab-separated text and, on request, draws the same plan as a PNG of this
// width. The arguments decide between two views: with a trial named, the protocol's timing is
// planned and that trial's events and findings are shown; without one, the command sequence is
// shown with each trial's share. Text is printed before the picture is written, so a picture that
// cannot be written still leaves the full table on stdout and only changes the exit code.
constexpr int kPictureWidth = 1000;

// No trial selects the whole sequence, and no png means text only.
struct TimelineArguments {
    std::string protocol;
    std::optional<std::string> trial;
    std::optional<std::string> png;
    ScheduleSettings settings;
};

TimelineArguments parseTimelineArguments(const std::vector<std::string>& args) {
    TimelineArguments out;
    // Set first, so that the schedule options parsed at the end override the machine's values.
    out.settings = machineScheduleSettings(screenRefreshRate());
    std::vector<std::string> scheduleOptions;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--png") {
            // Refuses a second --png as well as one without a file.
            if (i + 1 == args.size() || out.png)
                throw UsageError("--png needs one FILE");
            out.png = args[++i];
        } else if (args[i].starts_with("--")) {
            scheduleOptions.push_back(args[i]);
            // These two options stand alone; any other is taken to have a value, which moves along
            // with it so that it is not mistaken for the protocol or the trial. An option at the
            // very end goes on without one, and parseScheduleOptions deals with it.
            if (args[i] != "--no-display" && args[i] != "--slave" && i + 1 < args.size())
                scheduleOptions.push_back(args[++i]);
        } else if (out.protocol.empty()) {
            out.protocol = args[i];
        } else if (!out.trial) {
            out.trial = args[i];
        } else {
            throw UsageError("unexpected argument '" + args[i] + "'");
        }
    }
    if (out.protocol.empty())
        throw UsageError("expects FILE.PRO");
    parseScheduleOptions(scheduleOptions, 0, out.settings);
    return out;
}

// The trial named `name` (without regard to case, as names are unique), else
// the one numbered so from 1.
std::optional<size_t> trialNamed(const Protocol& p, const std::string& name) {
    // Trial names are held in CP1251, so the typed name is converted before comparing. Names are
    // tried before numbers: a trial called "3" is found ahead of the third trial.
    const std::string cp1251 = utf8ToCp1251(name);
    for (size_t t = 0; t < p.trials.size(); ++t)
        if (strcasecmp(p.trials[t].name.c_str(), cp1251.c_str()) == 0)
            return t;
    char* end = nullptr;
    const long number = std::strtol(name.c_str(), &end, 10);
    // The whole text must be a number: "2" gives index 1, while "2x" stops at the x and is
    // refused. Empty text parses as 0 and fails the lower bound.
    if (*end == '\0' && number >= 1 && static_cast<size_t>(number) <= p.trials.size())
        return static_cast<size_t>(number - 1);
    return std::nullopt;
}

// The length comes from the row's type, so the heading and the rows of either table share this
// code; the last cell ends the line instead of adding a tab.
template <size_t N> void printRow(const std::array<std::string, N>& row) {
    for (size_t i = 0; i < N; ++i)
        std::printf("%s%s", row[i].c_str(), i + 1 < N ? "\t" : "\n");
}

bool writePicture(const TimelineScene& scene, const std::string& path) {
    if (writeTimelinePng(scene, path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

int printTrial(const Protocol& protocol, const ProtocolTimingPlan& all, size_t trial,
               const TimelineArguments& a) {
    const TrialPlan& plan = all.trials[trial];
    // Checked before anything is printed, so a trial that cannot be scheduled leaves stdout empty.
    if (plan.result < 0) {
        std::fprintf(stderr, "the events of trial %s do not fit: %d\n",
                     cp1251ToUtf8(protocol.trials[trial].name).c_str(), plan.result);
        return kToolFailed;
    }
    // Taken once and used twice, so the text lines and the picture show the same findings.
    const std::vector<TimingFinding> findings = findingsOfTrial(all, plan.trial);
    std::printf("trial %s\tlabel %d\tduration %d\tframe %d\tcode mode %d\n",
                cp1251ToUtf8(protocol.trials[trial].name).c_str(), plan.label,
                protocol.trials[trial].duration, a.settings.framePeriod,
                static_cast<int>(a.settings.codeMode));
    printRow(TrialTimelineRow{"time", "kind", "entry", "stimulus", "value"});
    for (const TrialTimelineRow& row : trialTimelineRows(protocol, plan))
        printRow(row);
    for (const TimingFinding& f : findings)
        std::printf("finding\t%s\n", cp1251ToUtf8(timingFindingText(protocol, f)).c_str());
    if (!a.png)
        return kToolOk;
    const TimeSpan span = trialTimeSpan(plan);
    // The width is fixed and the whole span is fitted into it, so a longer trial is drawn at a
    // smaller scale; the height follows from the plan.
    const TimelineView view =
        wholeSpanView(span.fromMs, span.toMs, kPictureWidth, trialTimelineHeight(plan));
    return writePicture(trialTimelineScene(protocol, plan, findings, a.settings.framePeriod, view),
                        *a.png)
               ? kToolOk
               : kToolFailed;
}

// Of the arguments only the PNG path is used here; the timeline comes from the protocol alone.
int printSequence(const Protocol& protocol, const TimelineArguments& a) {
    const SequenceTimeline timeline = sequenceTimeline(protocol);
    std::printf("sequence\tlines %zu\ttotal %.0f\n", protocol.commands.size(), timeline.totalMs);
    printRow(SequenceRow{"line", "command", "start", "duration", "label"});
    for (const SequenceRow& row : sequenceRows(protocol, timeline))
        printRow(row);
    // The leading "trial" tells these lines apart from the sequence rows above them.
    for (const TrialShareRow& row : trialShareRows(protocol, timeline))
        std::printf("trial\t%s\t%s\t%s\n", row[0].c_str(), row[1].c_str(), row[2].c_str());
    if (!a.png)
        return kToolOk;
    const TimelineView view =
        wholeSpanView(0, timeline.totalMs, kPictureWidth, sequenceStripHeight(protocol, timeline));
    return writePicture(sequenceStripScene(protocol, timeline, view), *a.png) ? kToolOk
                                                                              : kToolFailed;
}

int runTimeline(const std::vector<std::string>& args) {
    const TimelineArguments a = parseTimelineArguments(args);
    Protocol protocol;
    if (!readForTool(protocol, a.protocol))
        return kToolFailed;
    if (!a.trial)
        return printSequence(protocol, a);
    const std::optional<size_t> trial = trialNamed(protocol, *a.trial);
    if (!trial) {
        std::fprintf(stderr, "no trial %s in %s\n", a.trial->c_str(), a.protocol.c_str());
        return kToolFailed;
    }
    // The whole protocol is planned even for one trial, because printTrial picks that trial's
    // findings out of the full plan.
    return printTrial(protocol, planProtocolTiming(protocol, a.settings), *trial, a);
}

const ToolCommandRegistration timelineCommand(
    {"timeline", "FILE.PRO [TRIAL] [--png FILE] " VOKARIN_SCHEDULE_OPTIONS, runTimeline});

} // namespace
} // namespace vokarin
