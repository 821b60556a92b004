// Small protocols for the editor's engine tests.
#pragma once

#include "protocol/protocol_test_util.h"

#include <string>

namespace vokarin::test {

// `index` goes on to stimulus(); for a text it is the position of its text item.
inline Stimulus makeStimulus(const std::string& name, StimulusKind kind, int index = 0,
                             const std::string& file = {}) {
    Stimulus s = stimulus(name, kind, index);
    s.file = file;
    return s;
}

// Stimuli take the slots in list order, so {0, 1} fills slots 0 and 1. The list must fit into the
// trial's slots, as nothing checks it.
inline Trial makeTrial(const std::string& name, std::initializer_list<int> stimuli) {
    Trial t;
    t.name = name;
    t.duration = 1000;
    for (int s : stimuli)
        t.slots[t.slotCount++] = TrialStimulus{s, 10, 20};
    return t;
}

inline Command trialCommand(int trial, int label = 1) {
    return Command{CommandType::Trial, trial, label, 100};
}

// Label and interval stay 0, as only trial commands get them here.
inline Command showCommand(CommandType type, int stimulus) {
    return Command{type, stimulus, 0, 0};
}

} // namespace vokarin::test
