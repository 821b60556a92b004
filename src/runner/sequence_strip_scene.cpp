/*
 * Works out when each command of the sequence would run and draws the result as rows of bars.
 * sequenceTimeline walks the commands with a running time and NextTrialTime and yields items and
 * trial shares; sequenceStripScene turns these into names, bars and labels, with one RowBars per
 * row. Trials take the first rows by their index, then come the other command types present. The
 * drawing functions index the protocol through the timeline without checks, so both must belong
 * together.
 */
#include "runner/sequence_strip_scene.h"

#include "platform/cp1251.h"
#include "protocol/vocabulary.h"
#include "runner/trial_schedule.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace vokarin {
namespace {

// Every non-trial type that sequenceTimeline lets through must be listed here, since
// sequenceStripScene looks up the row of each such item in a list built from this order.
constexpr std::array kOtherRowOrder = {CommandType::Wait, CommandType::ShowPicture,
                                       CommandType::SetBackground, CommandType::Pause};
constexpr int kBarInset = 3;
constexpr int kLabelRoom = 24; // a bar this wide shows its line's label
constexpr Colour kTrialColour = kVisualColour;
constexpr Colour kWaitColour = kOtherColour;
constexpr Colour kPictureColour = kSoundColour;

bool knownTrial(const Protocol& p, const Command& c) {
    return c.reference >= 0 && static_cast<size_t>(c.reference) < p.trials.size();
}

int rowTop(int row) {
    return kAxisHeight + row * kLaneHeight;
}

// Boxes of one row in time order, joined where they touch in pixels: a long
// sequence gives at most a box per pixel column.
class RowBars {
  public:
    RowBars(SceneBuilder& out, int row, Colour colour)
        : out_(out), top_(rowTop(row) + kBarInset), colour_(colour) {}
    RowBars(const RowBars&) = delete;
    RowBars& operator=(const RowBars&) = delete;
    // The pixels the bar took, cut to the plot; left == right when none.
    std::pair<int, int> add(double fromMs, double toMs) {
        const TimelineView& v = out_.view();
        const int left = std::max(xOfTime(v, fromMs), kLaneNameWidth);
        // At least one pixel wide before the cut at the plot's edge, so that an item without
        // duration, such as a Pause, still shows.
        const int right = std::min(std::max(xOfTime(v, toMs), xOfTime(v, fromMs) + 1), v.width);
        if (right <= left)
            return {left, left};
        // Bars must come in time order, as only the right end grows. With 100..110 pending, a bar
        // from 110 to 120 makes 100..120, while one from 112 on first draws the pending box.
        if (pendingRight_ >= left) {
            pendingRight_ = std::max(pendingRight_, right);
        } else {
            flush();
            pendingLeft_ = left;
            pendingRight_ = right;
        }
        return {left, right};
    }

    // The last box; call once all bars are added.
    void flush() {
        if (pendingRight_ > pendingLeft_)
            out_.box(
                {pendingLeft_, top_, pendingRight_ - pendingLeft_, kLaneHeight - 2 * kBarInset},
                colour_);
        pendingLeft_ = pendingRight_ = -1;
    }

  private:
    SceneBuilder& out_;
    int top_;
    Colour colour_;
    int pendingLeft_ = -1, pendingRight_ = -1;
};

std::string shareText(const Protocol& p, const TrialShare& s) {
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, " %d (%.0f%%)", s.count, s.percent);
    return cp1251ToUtf8(p.trials[static_cast<size_t>(s.trial)].name) + numbers;
}

} // namespace

SequenceTimeline sequenceTimeline(const Protocol& protocol) {
    SequenceTimeline t;
    NextTrialTime next;
    double now = 0;
    int trialLines = 0;
    // Trials that no command uses get a share too, so the index of a share is both trial index and
    // row.
    t.shares.resize(protocol.trials.size());
    for (size_t i = 0; i < t.shares.size(); ++i)
        t.shares[i].trial = static_cast<int32_t>(i);
    for (size_t i = 0; i < protocol.commands.size(); ++i) {
        const Command& c = protocol.commands[i];
        SequenceItem item{static_cast<int32_t>(i), now, 0};
        switch (c.type) {
        case CommandType::Trial: {
            if (!knownTrial(protocol, c))
                return t;
            const int32_t duration = protocol.trials[static_cast<size_t>(c.reference)].duration;
            // A trial starts at the later of the end of the trial before and the next-trial time:
            // with now 1500 and next 2000 it starts at 2000, and a duration of 500 moves now to
            // 2500.
            item.startMs = std::max(now, static_cast<double>(next.value()));
            item.durationMs = duration;
            next.trialStarted(static_cast<uint32_t>(item.startMs), duration, c.interval);
            now = item.startMs + duration;
            ++t.shares[static_cast<size_t>(c.reference)].count;
            ++trialLines;
            break;
        }
        case CommandType::ShowPicture:
        case CommandType::SetBackground:
            // The running time stays where it is; the showing reaches later commands through next
            // alone.
            item.durationMs = kAfterPictureDelay;
            next.pictureShown(static_cast<uint32_t>(now));
            break;
        case CommandType::Wait:
            // Read before waited() is called, and the duration after it: 2000 before and 3000
            // after give 1000 ms from 2000 if now is not later. A new value behind the start gives
            // 0.
            item.startMs = std::max(now, static_cast<double>(next.value()));
            next.waited(c.interval);
            item.durationMs = std::max(0.0, static_cast<double>(next.value()) - item.startMs);
            break;
        case CommandType::Pause:
            break;
        default:
            return t;
        }
        t.items.push_back(item);
        // The last item need not end last, because now does not move past a picture or a wait;
        // hence the maximum.
        t.totalMs = std::max(t.totalMs, item.startMs + item.durationMs);
    }
    for (TrialShare& s : t.shares)
        s.percent = trialLines ? 100.0 * s.count / trialLines : 0.0;
    return t;
}

std::vector<CommandType> otherCommandRows(const Protocol& protocol, const SequenceTimeline& t) {
    std::array<bool, kOtherRowOrder.size()> present{};
    // Taken from the timeline's items, so a type that occurs only after the point where the
    // timeline stops gets no row.
    for (const SequenceItem& item : t.items)
        for (size_t r = 0; r < kOtherRowOrder.size(); ++r)
            present[r] = present[r] || protocol.commands[static_cast<size_t>(item.command)].type ==
                                           kOtherRowOrder[r];
    std::vector<CommandType> rows;
    for (size_t r = 0; r < kOtherRowOrder.size(); ++r)
        if (present[r])
            rows.push_back(kOtherRowOrder[r]);
    return rows;
}

int sequenceStripHeight(const Protocol& protocol, const SequenceTimeline& t) {
    return rowTop(static_cast<int>(protocol.trials.size() + otherCommandRows(protocol, t).size())) +
           kLaneHeight / 2;
}

TimelineScene sequenceStripScene(const Protocol& protocol, const SequenceTimeline& timeline,
                                 const TimelineView& view) {
    SceneBuilder out(view, std::min(view.height, sequenceStripHeight(protocol, timeline)));
    // From 12.5 ms per pixel on, 80 pixels span a second or more and the axis is given 1000
    // instead of 1.
    out.timeAxis(view.msPerPixel * 80 >= 1000 ? 1000 : 1);
    const std::vector<CommandType> others = otherCommandRows(protocol, timeline);
    for (const TrialShare& s : timeline.shares)
        out.text({2, rowTop(s.trial) + 1, kLaneNameWidth - 4, kLaneHeight - 2},
                 shareText(protocol, s), SceneAlign::Left);
    for (size_t r = 0; r < others.size(); ++r)
        out.text({2, rowTop(static_cast<int>(timeline.shares.size() + r)) + 1, kLaneNameWidth - 4,
                  kLaneHeight - 2},
                 std::string(commandKeyword(others[r])), SceneAlign::Left);
    // Rows: the trials', then the others'.
    std::vector<std::unique_ptr<RowBars>> rows;
    for (size_t t = 0; t < timeline.shares.size(); ++t)
        rows.push_back(std::make_unique<RowBars>(out, static_cast<int>(t), kTrialColour));
    for (size_t r = 0; r < others.size(); ++r)
        rows.push_back(std::make_unique<RowBars>(out, static_cast<int>(timeline.shares.size() + r),
                                                 others[r] == CommandType::Wait ? kWaitColour
                                                                                : kPictureColour));
    for (const SequenceItem& item : timeline.items) {
        const Command& c = protocol.commands[static_cast<size_t>(item.command)];
        size_t row = static_cast<size_t>(c.reference);
        // The find always hits, as others was built from the same items. With 5 trials and the
        // rows Wait and Pause, a Pause goes to row 6.
        if (c.type != CommandType::Trial)
            row = timeline.shares.size() +
                  static_cast<size_t>(std::find(others.begin(), others.end(), c.type) -
                                      others.begin());
        // These are the bar's own pixels inside the plot, not the joined box, so each label sits
        // on the visible part of its own line's bar.
        const auto [left, right] = rows[row]->add(item.startMs, item.startMs + item.durationMs);
        if (c.type == CommandType::Trial && right - left >= kLabelRoom)
            out.text({left + 1, rowTop(static_cast<int>(row)) + kBarInset, right - left - 2,
                      kLaneHeight - 2 * kBarInset},
                     std::to_string(c.label), SceneAlign::Centre, kWhite);
    }
    // A row that got bars still holds its last box, which would otherwise be missing.
    for (const std::unique_ptr<RowBars>& r : rows)
        r->flush();
    // The run's end.
    out.timeBox(timeline.totalMs, timeline.totalMs, kAxisHeight,
                sequenceStripHeight(protocol, timeline) - kAxisHeight, kMarkColour);
    return out.take();
}

} // namespace vokarin
