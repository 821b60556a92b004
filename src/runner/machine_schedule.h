// The schedule settings a run on this machine would use, without running:
// the stored link settings (code mode, corrections) and the frame period of
// the desktop the stimulus window would cover.
#pragma once

#include "platform/settings_store.h"
#include "runner/trial_schedule.h"

namespace vokarin {

ScheduleSettings
machineScheduleSettings(const SettingsStore& store = SettingsStore::fromEnvironment());

} // namespace vokarin
