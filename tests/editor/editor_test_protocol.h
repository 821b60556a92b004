// Small protocols for the editor's engine tests.
#pragma once

#include "protocol/protocol.h"

#include <string>

namespace vokarin::test {

// `stimuli` Impulse stimuli S0.., `trials` one-entry trials T0.. and one
// trial command per trial.
inline Protocol smallProtocol(int stimuli, int trials) {
    Protocol p;
    for (int i = 0; i < stimuli; ++i)
        p.stimuli.push_back({"S" + std::to_string(i), StimulusKind::Impulse, "", 0, nullptr});
    for (int i = 0; i < trials; ++i) {
        Trial t;
        t.name = "T" + std::to_string(i);
        t.duration = 1000;
        t.slotCount = 1;
        t.slots[0] = {0, 10, 20};
        p.trials.push_back(t);
    }
    for (int i = 0; i < trials; ++i)
        p.commands.push_back({CommandType::Trial, i, i + 1, 100 * (i + 1)});
    return p;
}

} // namespace vokarin::test
