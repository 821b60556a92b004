#include "editor/trial_timeline_widget.h"

#include "runner/machine_schedule.h"
#include "runner/timeline_rows.h"
#include "runner/timing_finding_text.h"
#include "ui/ui_text.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <tuple>

namespace vokarin {
namespace {

// The settings a run on this machine would use: the stored link settings
// and the refresh rate of the screen the stimulus window covers, as Qt
// knows it (asking SDL would open a second connection to the display).
ScheduleSettings editorScheduleSettings() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return machineScheduleSettings(screen ? qRound(screen->refreshRate()) : 0);
}

} // namespace

TrialTimelineWidget::TrialTimelineWidget(QWidget* parent)
    : TimelinePanel(uiText("Временная диаграмма пробы"), parent),
      settings_(editorScheduleSettings()) {
    setObjectName("trialTimeline");
}

void TrialTimelineWidget::showTrial(const Protocol& protocol, int trial) {
    if (trial < 0 || static_cast<size_t>(trial) >= protocol.trials.size()) {
        setContent({});
        return;
    }
    ProtocolTimingPlan all = planProtocolTiming(protocol, settings_);
    std::vector<TimingFinding> findings = findingsOfTrial(all, trial);
    show(protocol, std::move(all.trials[static_cast<size_t>(trial)]), std::move(findings), false);
}

void TrialTimelineWidget::showEditedTrial(const Protocol& protocol, const Trial& listed,
                                          int trial) {
    const int32_t label = static_cast<size_t>(trial) < protocol.trials.size()
                              ? firstLabelOf(protocol, static_cast<size_t>(trial))
                              : 0;
    TrialPlan plan = planListedTrial(protocol, listed, trial, label, settings_);
    std::vector<TimingFinding> findings = trialFindings(protocol, plan, settings_);
    show(protocol, std::move(plan), std::move(findings), true);
}

void TrialTimelineWidget::show(const Protocol& protocol, TrialPlan plan,
                               std::vector<TimingFinding> findings, bool keepView) {
    TimelineContent c;
    c.span = trialTimeSpan(plan);
    c.height = trialTimelineHeight(plan);
    c.headings = {uiText("Время (мс)"), uiText("Событие"), uiText("Позиция"), uiText("Стимул"),
                  uiText("Код")};
    c.rows = trialTimelineRows(protocol, plan);
    for (const TimingFinding& f : findings)
        c.findings.push_back(fromCp1251(timingFindingText(protocol, f)));
    if (plan.result < 0)
        c.summary = uiText("События пробы не помещаются в 64 записи.");
    // The scene keeps its own copies (of the stimuli, all it reads of the
    // protocol): the protocol may change before it is painted again.
    Protocol stimuli;
    stimuli.stimuli = protocol.stimuli;
    auto shared =
        std::make_shared<const std::tuple<Protocol, TrialPlan, std::vector<TimingFinding>>>(
            std::move(stimuli), std::move(plan), std::move(findings));
    const int frame = settings_.framePeriod;
    c.scene = [shared, frame](const TimelineView& view) {
        const auto& [p, pl, f] = *shared;
        return trialTimelineScene(p, pl, f, frame, view);
    };
    setContent(std::move(c), keepView);
}

} // namespace vokarin
