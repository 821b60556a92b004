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
#include "database/run_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

class RunnerDeviceFactory;

struct RunFlowRequest {
    std::string programFolder;   // ends in "/"
    int testIndex = 0;           // 0-based position in the test list
    RunHeader header{};          // as the start-new-test dialog filled it
    bool singleTrial = false;    // append the per-trial table to singleTrialFile
    std::string singleTrialFile; // only used when the run is stored
    // When not empty: the run's event log as an event log file, followed by
    // one comment line per flip with the time it reached the screen.
    std::string eventLogFile;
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
// name, `--home` already taken out) on the product's devices: prints
// `result N` and the run-result message as UTF-8 and returns the result code.
// Wrong usage prints the synopsis on stderr and returns kUsageExit.
constexpr int kUsageExit = 64;
int runCommandLine(const std::vector<std::string>& args, const std::string& programFolder);

} // namespace vokarin
