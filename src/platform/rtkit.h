// rtkit, the system's real-time broker on the system D-Bus: it makes a
// thread of this process SCHED_FIFO for a user who may not do so himself,
// provided the process limits its real-time CPU time (RLIMIT_RTTIME).
#pragma once

#include "platform/priority.h"

#include <string>

namespace vokarin {

// Asks rtkit to make `thread` (of this process) SCHED_FIFO at `priority`.
// False, with why in `why` (the bus's or rtkit's words), when there is no
// system bus, no rtkit or it refuses.
bool rtkitMakeRealTime(ThreadId thread, int priority, std::string& why);

} // namespace vokarin
