/*
 * Gathers the link settings, marker settings and host name for editing, and afterwards hands the
 * edited values back.
 */
#include "session/syn_param.h"

#include "session/host_address.h"

namespace vokarin {

SynParamSettings openSynParam(SyncPortSettings& linkSettings, const SettingsStore& store,
                              const std::string& owner) {
    // Address 0 counts as not set. It is filled in before the copy below, so the dialog and the
    // caller's settings start with the same address.
    if (linkSettings.ipAddress == 0)
        linkSettings.ipAddress = updateIpAddress(0);
    SynParamSettings settings;
    settings.port = linkSettings;
    settings.marker = readSyncMarkerSettings(store, owner);
    settings.hostName = localHostName();
    return settings;
}

void acceptSynParam(const SynParamSettings& edited, SyncPortSettings& linkSettings,
                    const SettingsStore& store, const std::string& owner) {
    linkSettings = edited.port;
    writeSyncMarkerSettings(store, owner, edited.marker);
}

uint32_t updateIpAddress(uint32_t current) {
    return chooseLocalAddress(current, localIpv4Addresses());
}

} // namespace vokarin
