// The product's link to the EEG recording program: its stored settings and
// the transport they choose, COM port or LAN.
#pragma once

#include "platform/settings_store.h"
#include "sync/sync_com_transport.h"
#include "sync/sync_errors.h"
#include "sync/sync_lan_transport.h"
#include "sync/sync_link.h"

#include <string>

namespace vokarin {

inline constexpr const char* kSyncSettingsKey = "SynchroPorts";

// The settings stored under `name`; defaults when they cannot be read.
SyncPortSettings readSyncPortSettings(const SettingsStore& store, const std::string& name);

class SyncPort final : public SyncLink {
  public:
    // Reads the settings named `name` (defaults when they cannot be read),
    // sets the TCP port to 60779 and writes them back. Opens nothing.
    // `programFolder` ends in "/" (where COMPORTS.CFG is looked for).
    SyncPort(std::string name, std::string programFolder,
             SettingsStore store = SettingsStore::fromEnvironment());
    ~SyncPort() override { Close(); }
    SyncPort(const SyncPort&) = delete;
    SyncPort& operator=(const SyncPort&) = delete;

    const SyncPortSettings& Settings() const override { return settings_; }
    // The settings dialog edits these in place; WriteSettings stores them.
    SyncPortSettings& MutableSettings() { return settings_; }
    bool WriteSettings() const;

    bool Open(uint32_t inputQueueSize, uint32_t outputQueueSize) override;
    void Close() override;
    bool IsUsable() const override;
    void TakeWaitingClient() override;
    SyncPollResult Poll() override;
    bool Read(uint8_t* buffer, uint32_t n) override;
    bool Send(const uint8_t* bytes, uint32_t n) override;
    // LAN only (a COM write waits in the serial driver).
    void SetSendWaitCheck(SendWaitCheck check) override { lan_.setSendWaitCheck(std::move(check)); }
    bool DiscardInput() override;
    std::string ErrorText() const override;
    std::string PortName() const override;
    std::string FailureCause() const override;

    const SyncErrors& Errors() const { return errors_; }
    // LAN: the port listened on (differs from the settings only when they
    // ask for port 0, any free port); 0 when not listening.
    uint16_t ListeningPort() const { return lan_.listeningPort(); }

  private:
    bool overLan() const {
        return settings_.transport == static_cast<uint16_t>(SyncTransport::Lan);
    }

    std::string name_;
    std::string programFolder_;
    SettingsStore store_;
    SyncPortSettings settings_;
    SyncErrors errors_;
    SyncComTransport com_{errors_};
    SyncLanTransport lan_{errors_};
};

} // namespace vokarin
