/*
 * Turns a protocol's sequence into the content of a timeline panel: span, height, table rows, a
 * summary line and a function that draws the scene. showSequence() computes the timeline once from
 * its own copy of the protocol data, and the texts and the scene function all use that copy and
 * timeline.
 */
#include "editor/sequence_strip_widget.h"

#include "runner/sequence_strip_scene.h"
#include "runner/timeline_rows.h"
#include "ui/ui_text.h"

#include <memory>
#include <utility>

namespace vokarin {

SequenceStripWidget::SequenceStripWidget(QWidget* parent)
    : TimelinePanel(uiText("Последовательность на оси времени"), parent) {
    setObjectName("sequenceStrip");
}

void SequenceStripWidget::showSequence(const Protocol& protocol) {
    // Held by shared pointer because the scene function below needs both parts after this method
    // has returned and the caller's protocol may have changed.
    auto shared = std::make_shared<std::pair<Protocol, SequenceTimeline>>();
    shared->first.trials = protocol.trials;
    shared->first.commands = protocol.commands;
    shared->first.stimuli = protocol.stimuli;
    // Must follow the copying above, since the timeline is computed from the copied lists.
    shared->second = sequenceTimeline(shared->first);
    const Protocol& p = shared->first;
    const SequenceTimeline& t = shared->second;

    TimelineContent c;
    c.span = {0, t.totalMs};
    c.height = sequenceStripHeight(p, t);
    c.headings = {uiText("Строка"), uiText("Команда"), uiText("Начало (мс)"),
                  uiText("Длительность (мс)"), uiText("Метка")};
    c.rows = sequenceRows(p, t);
    QStringList shares;
    for (const TrialShareRow& row : trialShareRows(p, t))
        shares << QStringLiteral("%1: %2 (%3)")
                      .arg(QString::fromStdString(row[0]), QString::fromStdString(row[1]),
                           QString::fromStdString(row[2]));
    // Milliseconds become seconds with one decimal: 12340 is shown as 12.3.
    c.summary = uiText("Длительность: %1 с").arg(t.totalMs / 1000.0, 0, 'f', 1) +
                QStringLiteral("; ") + shares.join(QStringLiteral(", "));
    // Capturing the pointer by value keeps the data alive for as long as the function exists.
    c.scene = [shared](const TimelineView& view) {
        return sequenceStripScene(shared->first, shared->second, view);
    };
    setContent(std::move(c), true);
}

} // namespace vokarin
