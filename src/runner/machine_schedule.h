// The schedule settings a run on this machine would use, without running:
// the stored link settings (code mode, corrections) and the frame period of
// the desktop the stimulus window would cover.
#pragma once

#include "devices/full_screen_display.h"
#include "platform/settings_store.h"
#include "runner/trial_schedule.h"

namespace vokarin {

// With the desktop's refresh rate in Hz given (0 when unknown).
ScheduleSettings
machineScheduleSettings(int refreshRate,
                        const SettingsStore& store = SettingsStore::fromEnvironment());

// Asking SDL for the desktop's refresh rate. Inline, so that a program that
// finds the rate its own way does not link the screen.
inline ScheduleSettings
machineScheduleSettings(const SettingsStore& store = SettingsStore::fromEnvironment()) {
    return machineScheduleSettings(desktopRefreshRate(), store);
}

} // namespace vokarin
