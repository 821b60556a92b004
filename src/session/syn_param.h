// The synchronisation settings as the settings dialog edits them: the
// application's link settings and the stored marker settings, with this
// computer's name to show.
#pragma once

#include "devices/sync_marker.h"
#include "platform/settings_store.h"
#include "sync/sync_port_settings.h"

#include <string>

namespace vokarin {

// What the dialog edits: the link settings and the marker settings as they
// are stored (list choices are indexes), and this computer's name to show.
struct SynParamSettings {
    SyncPortSettings port;
    SyncMarkerSettings marker;
    std::string hostName; // Windows-1251
};

// The dialog's starting values: `linkSettings` (the application's), the
// marker settings of `owner` (stored as all zero when missing) and the host
// name. When the link has no IPv4 address yet, this computer's first one is
// put into `linkSettings` first, whatever the dialog's outcome.
SynParamSettings openSynParam(SyncPortSettings& linkSettings, const SettingsStore& store,
                              const std::string& owner);

// After OK: the link settings go back into `linkSettings` (the caller stores
// them) and the marker settings are stored for `owner`.
void acceptSynParam(const SynParamSettings& edited, SyncPortSettings& linkSettings,
                    const SettingsStore& store, const std::string& owner);

// "Update IP": `current` when it is one of this computer's IPv4 addresses,
// else the first of them, else `current`.
uint32_t updateIpAddress(uint32_t current);

} // namespace vokarin
