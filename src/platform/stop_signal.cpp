/*
 * The handler only sets a volatile sig_atomic_t, a type the language lets a handler write, and the
 * run learns of it by polling stopRequested.
 */
#include "platform/stop_signal.h"

#include <csignal>

namespace vokarin {
namespace {

volatile std::sig_atomic_t stopFlag = 0;

void noteStopSignal(int) {
    stopFlag = 1;
}

} // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool stopRequested() {
    return stopFlag != 0;
}

} // namespace vokarin
