// A simulated subject: the runner's input device answering the stimuli of
// the run as the response rules expect, so that a protocol's rules can be
// tried before a session.
//
// After each stimulus record that is a target of a scored rule (the first
// such rule), the subject answers correctly with probability `accuracy`:
//   one key to press     press it            else the rule's other key, or
//                                            nothing when it has none
//   two keys to press    press both          else only the first
//   keys not to press    nothing             else press the first
// Presses come at a latency drawn from a normal distribution (mean, sd; at
// least 1 ms) after the stimulus record's time; both keys of a two-key
// answer at the same latency. Draws come from one generator seeded with
// `seed`, so the same seed and protocol give the same answers. Escape is
// never pressed; SIGTERM and SIGINT stop the run as with the keyboard.
#pragma once

#include "devices/response_input.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vokarin {

class CTaskRunner;
class ScoredRule;
struct Protocol;

struct SimulatedSubjectSettings {
    double accuracy = 1.0; // 0..1
    double rtMeanMs = 400; // > 0
    double rtSdMs = 0;     // >= 0
    uint64_t seed = 1;
};

class SimulatedSubject final : public ResponseInput {
  public:
    // Watches the stimulus records of `runner`'s protocol and its run clock.
    SimulatedSubject(const CTaskRunner& runner, SimulatedSubjectSettings settings);
    ~SimulatedSubject() override;
    InputOpenCode Open() override { return InputOpenCode::Ok; }
    int Poll() override;
    void Close() override {}

  private:
    struct Press {
        int64_t due = 0; // run-clock ms
        int code = 0;
    };
    void answer(const Protocol& protocol, size_t record);
    void schedule(int64_t due, int code);
    double uniform();
    double normal();

    const CTaskRunner& runner_;
    SimulatedSubjectSettings settings_;
    uint64_t state_;
    const Protocol* watched_ = nullptr;
    std::vector<ScoredRule> rules_;
    size_t seen_ = 0;
    // Presses to come, in due order (room for every answer in one trial).
    std::array<Press, 64> pending_{};
    size_t pendingCount_ = 0;
};

} // namespace vokarin
