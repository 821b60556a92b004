// The whole sequence at a glance on the sequence page: the strip of its
// trials, waits, pauses and pictures on a time axis, its total duration,
// and per trial its lines and their share of the run.
#pragma once

#include "editor/timeline_panel_widget.h"

namespace vokarin {

class SequenceStripWidget : public TimelinePanel {
    Q_OBJECT
  public:
    explicit SequenceStripWidget(QWidget* parent = nullptr);

    // The protocol's sequence; the zoom and scroll stay while its length does.
    void showSequence(const Protocol& protocol);
};

} // namespace vokarin
