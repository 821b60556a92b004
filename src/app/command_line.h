// The arguments of `vokarin run` and `vokarin slave`.
#pragma once

#include "runner/simulated_subject.h"

#include <optional>
#include <string>
#include <vector>

namespace vokarin {

struct RunArguments {
    bool slave = false;
    int test = 0;                          // 1-based, as on the link
    std::string subject, born, sex, notes; // UTF-8 as typed
    std::string singleTrialFile;
    std::string eventLogFile;
    bool keepIncomplete = false;
    // --simulate: a simulated subject answers; nothing is stored unless
    // --store is given.
    bool simulate = false;
    bool store = true;
    SimulatedSubjectSettings simulated;
};

// `run TEST [--subject NAME] [--born DATE] [--sex M|F] [--notes TEXT]
// [--single-trial FILE] [--event-log FILE] [--keep-incomplete]
// [--simulate [--accuracy P] [--rt-mean MS] [--rt-sd MS] [--seed N] [--store]]`
// or `slave`; nothing for anything else.
std::optional<RunArguments> parseRunArguments(const std::vector<std::string>& args);

extern const char* const kRunUsage;

} // namespace vokarin
