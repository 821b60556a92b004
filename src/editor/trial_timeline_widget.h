// A trial's timeline in the editor: the plan the runner will follow with
// this machine's settings, drawn as vokarin-tool timeline draws it, with
// its events as a table and its findings listed.
#pragma once

#include "editor/timeline_panel_widget.h"
#include "runner/trial_schedule.h"

namespace vokarin {

class TrialTimelineWidget : public TimelinePanel {
    Q_OBJECT
  public:
    explicit TrialTimelineWidget(QWidget* parent = nullptr);

    void setScheduleSettings(const ScheduleSettings& settings) { settings_ = settings; }
    const ScheduleSettings& scheduleSettings() const { return settings_; }

    // Trial `trial` of the protocol (its findings with the sequence's); an
    // index out of range empties the picture.
    void showTrial(const Protocol& protocol, int trial);
    // A trial as it is being edited: `trial` is its index in the protocol
    // (the protocol's size for a new one); the zoom and scroll stay.
    void showEditedTrial(const Protocol& protocol, const Trial& listed, int trial);

  private:
    void show(const Protocol& protocol, TrialPlan plan, std::vector<TimingFinding> findings,
              bool keepView);

    ScheduleSettings settings_;
};

} // namespace vokarin
