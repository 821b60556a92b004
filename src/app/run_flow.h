// The engine side of the two run flows of the main menu: running one test for
// a subject and storing its results, and handing control to the EEG recording
// program (slave mode). The Qt main menu hides itself, calls one of these and
// shows the run-result message of the outcome; `vokarin run` and
// `vokarin slave` do the same on the command line.
//
// Both flows make a CTaskRunner on the devices given (the product passes the
// real screen, sound, input, test-signal port and synchronisation port), let
// it run and release it. Nothing here shows a message except the question
// whether an interrupted run is kept (through messageSink()) and the file
// errors of storing (also through messageSink()).
#pragma once

#include "app/run_result_message.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

class RunnerDeviceFactory;

// The run header of a run record as the start-new-test dialog fills it (490
// bytes, NUL-terminated fields): 0 deletion mark[2] | 2 test name[64] |
// 66 date[12] "DD.MM.YYYY" | 78 time[10] "HH:MM:SS" | 88 subject[128] |
// 216 birth date[16] | 232 sex[2] "F"/"M" | 234 notes[256].
using RunHeaderBlock = std::array<char, 490>;

struct RunFlowRequest {
    std::string programFolder; // ends in "/"
    int testIndex = 0;         // 0-based position in the test list
    RunHeaderBlock header{};
    bool singleTrial = false;    // append the per-trial table to singleTrialFile
    std::string singleTrialFile; // only used when the run is stored
    std::string eventLogFile;    // when not empty: the event log as TSV, with onset comments
};

struct RunFlowResult {
    RunOutcome outcome;  // result code, sub-code, detail, message argument, placement error
    bool stored = false; // the run was appended to the database
};

// Runs one test (menu button "Начать новый тест" after the start dialog):
// Init + RunTest, release, score, store when there are score records and the
// run completed (or was stopped and the operator keeps it), write the
// single-trial file when stored.
RunFlowResult runTestFlow(const RunFlowRequest& request, RunnerDeviceFactory& devices);

// Slave mode until the operator presses Escape, a test fails or the link
// fails. Nothing is scored or stored; the placement error is 0.
RunOutcome runSlaveFlow(const std::string& programFolder, RunnerDeviceFactory& devices);

// `vokarin run TEST [options]` and `vokarin slave` (args without the program
// name; `--home` already taken out): prints `result N` and the run-result
// message as UTF-8; returns the result code (2 for usage errors is not used:
// a usage error prints the synopsis on stderr and returns 64).
int runCommandLine(const std::vector<std::string>& args, const std::string& programFolder);

} // namespace vokarin
