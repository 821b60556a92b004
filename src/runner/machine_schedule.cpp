/*
 * Combines the sync port settings stored under the task runner's owner name with the caller's
 * refresh rate into schedule settings.
 */
#include "runner/machine_schedule.h"

#include "runner/task_runner.h"
#include "runner/timing_plan.h"
#include "sync/sync_port.h"

namespace vokarin {

ScheduleSettings machineScheduleSettings(int refreshRate, const SettingsStore& store) {
    return scheduleSettingsFor(readSyncPortSettings(store, CTaskRunner::kOwnerName), true,
                               refreshRate, false);
}

} // namespace vokarin
