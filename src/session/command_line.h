// The command line of `vokarin`: the arguments of `vokarin run` and
// `vokarin slave`, help and usage errors.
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
// or `slave` (`--home DIR` already taken out); for anything else nothing,
// and `problem` says what is wrong.
std::optional<RunArguments> parseRunArguments(const std::vector<std::string>& args,
                                              std::string& problem);

// The synopses: of the whole program, of `run` and of `slave`.
extern const char* const kProgramSynopsis;
extern const char* const kRunSynopsis;
extern const char* const kSlaveSynopsis;
extern const char* const kTestsSynopsis;
extern const char* const kAuthoringSynopsis;
extern const char* const kBrowseSynopsis;

// Answers a request for help (`--help` or `-h` alone, `help [COMMAND]`,
// `run --help`, `slave --help`): the synopsis on stdout and exit status 0, or
// a usage error for a command that does not exist. Nothing when `args` ask
// for no help.
std::optional<int> answerHelp(const std::vector<std::string>& args);

// Prints "vokarin: PROBLEM" and `synopsis` on stderr; returns kUsageExit.
int usageError(const char* synopsis, const std::string& problem);

} // namespace vokarin
