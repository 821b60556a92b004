// The data of the start-new-test dialog: the subject's run header as the
// dialog edits it, the chosen test and the single-trial file request. Texts
// are Windows-1251; the dialog only copies them to and from its controls.
#pragma once

#include "database/run_record.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vokarin {

// The application keeps the current run's header (RunHeaderFields) between
// runs, so that the next run offers the same subject; each text keeps at most
// the characters its database field holds (kMax...Field, run_record.h).

struct StartNewTask {
    RunHeaderFields header;
    std::vector<std::string> testNames; // the test list, in list order
    int32_t testIndex = 0;              // 0-based; -1 when none is chosen
    bool female = false;
    bool singleTrial = true;
    std::string singleTrialFile;
};

// The dialog's data for a new run: the subject's fields of `current`, the
// date and time of `now` (local time), the first test, the single-trial
// option ticked with no file, and the test names of VOKARIN.CFG in the
// program folder (none when it does not read).
StartNewTask makeStartNewTask(const RunHeaderFields& current, const std::string& programFolder,
                              std::time_t now);

// Sets the header's date ("%d/%m/%Y") and time ("%H:%M:%S") to `now`, local
// time.
void stampRunHeader(RunHeaderFields& header, std::time_t now);

// Takes the operator's test choice: `selected` becomes the test index (-1
// when out of range) and, when it is a test, its name (cut to 63) the test
// name of the header. Sets the sex field from `female`.
void acceptStartNewTask(StartNewTask& task, int32_t selected);

// The single-trial file of a new run: created empty (an old one truncated)
// to prove it can be written, then removed so that the run starts a new
// one. False when it cannot be created.
bool prepareSingleTrialFile(const std::string& path);

} // namespace vokarin
