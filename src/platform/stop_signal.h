// SIGTERM and SIGINT (a `kill`, a `timeout`, Ctrl+C) ask a run to end as the
// operator's Escape does: the signal only sets a flag, and the run's input
// polling reports it as Escape, so the run ends through its own teardown
// (devices released, screen and ports given back, nothing half-stored).
#pragma once

namespace vokarin {

// From now on SIGTERM and SIGINT set the stop flag instead of ending the
// process. Interrupted system calls are restarted.
void catchStopSignals();

// Whether a stop signal has come. Once set it stays set, so every loop of
// the run that polls the input sees it.
bool stopRequested();

} // namespace vokarin
