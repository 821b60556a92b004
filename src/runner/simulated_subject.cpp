/*
 * Plays the subject: Poll reads the log records that are new since the last call, lets answer
 * decide on presses for the stimuli among them, and returns the earliest press that is due by the
 * runner's clock. Between the two lies a queue sorted by due time. A change of protocol empties
 * the queue and rebuilds the rules, but the random generator runs on.
 */
#include "runner/simulated_subject.h"

#include "platform/stop_signal.h"
#include "runner/score_run.h"
#include "runner/task_runner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vokarin {

SimulatedSubject::SimulatedSubject(const CTaskRunner& runner, SimulatedSubjectSettings settings)
    : runner_(runner), settings_(settings), state_(settings.seed) {}

// Defined here because the header knows ScoredRule by declaration only, and destroying the vector
// needs the full type.
SimulatedSubject::~SimulatedSubject() = default;

// splitmix64: a small generator whose sequence is the same everywhere.
double SimulatedSubject::uniform() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, giving a value from 0 up to but not including 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double SimulatedSubject::normal() {
    // Box-Muller, one value per pair of draws (so each answer takes the same
    // number of draws).
    const double u = 1.0 - uniform();
    const double v = uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

void SimulatedSubject::schedule(int64_t due, int code) {
    // Code 0 is a key without an input code, so that answer becomes no press at all; a full queue
    // drops the press.
    if (code <= 0 || pendingCount_ == pending_.size())
        return;
    Press* end = pending_.data() + pendingCount_;
    // Equal times go behind those already queued, so the first key of a two-key answer comes out
    // first.
    Press* at = std::upper_bound(pending_.data(), end, due,
                                 [](int64_t d, const Press& p) { return d < p.due; });
    std::move_backward(at, end, end + 1);
    *at = {due, code};
    ++pendingCount_;
}

void SimulatedSubject::answer(const Protocol& protocol, size_t index) {
    const EventRecord& record = protocol.eventLog.records()[index];
    if (record.kind != static_cast<int16_t>(EventKind::Stimulus))
        return;
    auto rule = std::find_if(rules_.begin(), rules_.end(),
                             [&](const ScoredRule& r) { return r.isTarget(record); });
    if (rule == rules_.end())
        return;
    // The draw stays below 1, so accuracy 1 is always correct and 0 never.
    const bool correct = uniform() < settings_.accuracy;
    // Drawn even when no press follows, so that each answered target uses three draws.
    const double latency = settings_.rtMeanMs + settings_.rtSdMs * normal();
    const int64_t due = record.time + std::max<int64_t>(1, std::llround(latency));
    const bool firstIsPress = rule->rule().firstResponse == ResponseType::Press;
    const int pressKey = firstIsPress ? rule->firstCode() : rule->secondCode();
    const int otherKey = firstIsPress ? rule->secondCode() : rule->firstCode();
    switch (rule->ruleCase()) {
    case RuleCase::OnePress:
        schedule(due, correct ? pressKey : otherKey);
        break;
    case RuleCase::TwoPresses:
        schedule(due, rule->firstCode());
        if (correct)
            schedule(due, rule->secondCode());
        break;
    case RuleCase::NoPress:
        if (!correct)
            schedule(due, rule->firstCode() > 0 ? rule->firstCode() : rule->secondCode());
        break;
    case RuleCase::Unscored:
        break;
    }
}

int SimulatedSubject::Poll() {
    if (stopRequested())
        return kEscapeEvent;
    const Protocol* protocol = runner_.protocol();
    if (protocol != watched_) {
        watched_ = protocol;
        seen_ = 0;
        pendingCount_ = 0;
        rules_.clear();
        if (protocol)
            for (const ResponseRule& r : protocol->rules)
                rules_.emplace_back(r);
    }
    if (!protocol)
        return kNoInputEvent;
    const size_t count = protocol->eventLog.size();
    for (; seen_ < count; ++seen_)
        answer(*protocol, seen_);
    if (pendingCount_ == 0 || pending_[0].due > int64_t{runner_.now()})
        return kNoInputEvent;
    const int code = pending_[0].code;
    // One press leaves per call; the rest move up and keep their order.
    std::move(pending_.begin() + 1, pending_.begin() + pendingCount_, pending_.begin());
    --pendingCount_;
    return code;
}

} // namespace vokarin
