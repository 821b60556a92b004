#include "runner/machine_schedule.h"

#include "devices/full_screen_display.h"
#include "runner/task_runner.h"
#include "runner/timing_plan.h"
#include "sync/sync_port.h"

namespace vokarin {

ScheduleSettings machineScheduleSettings(const SettingsStore& store) {
    return scheduleSettingsFor(readSyncPortSettings(store, CTaskRunner::kOwnerName), true,
                               desktopRefreshRate(), false);
}

} // namespace vokarin
