/*
 * Joins the stored link settings to two transports, serial and TCP, and hands each call to the one
 * the settings name at that moment. Both transports write their failures into one shared error
 * record. Open, Poll, Read and Send wipe that record first, so the error texts describe the latest
 * of these calls. The settings can be edited in place between calls, which is why Open closes both
 * transports before it looks at the choice again.
 */
#include "sync/sync_port.h"

#include "devices/com_port_names.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vokarin {
namespace {

constexpr size_t kMaxNameLength = 511;
constexpr size_t kMaxErrorText = 255;

} // namespace

SyncPortSettings readSyncPortSettings(const SettingsStore& store, const std::string& name) {
    SyncPortSettings settings;
    auto stored = store.read(kSyncSettingsKey, name);
    // A value that fromBytes rejects ends in the same full reset as a missing one, so nothing half
    // decoded survives.
    if (!stored || !SyncPortSettings::fromBytes(*stored, settings))
        settings = SyncPortSettings{};
    return settings;
}

SyncPort::SyncPort(std::string name, std::string programFolder, SettingsStore store)
    : name_(name.substr(0, kMaxNameLength)), programFolder_(std::move(programFolder)),
      store_(std::move(store)) {
    settings_ = readSyncPortSettings(store_, name_);
    // Set after the read, so a stored value with another port is overwritten. The result of the
    // write is dropped: a store that refuses it does not stop construction.
    settings_.tcpPort = kSyncTcpPort;
    WriteSettings();
}

bool SyncPort::WriteSettings() const {
    return store_.write(kSyncSettingsKey, name_, settings_.toBytes());
}

bool SyncPort::Open(uint32_t /*inputQueueSize*/, uint32_t /*outputQueueSize*/) {
    // The queue sizes are the driver's own on this system.
    errors_.clear();
    // Closing only the chosen transport would leave the other one open after the settings switch
    // between COM and LAN.
    Close();
    if (overLan())
        return lan_.open(settings_.ipAddress, settings_.tcpPort);
    // The index counts from 0: 0 to 31 pass, and 0 opens COM1. Any other value fails before a
    // device path is built, with ENODEV recorded so that the error texts have something to report.
    if (settings_.comPort < 0 || settings_.comPort >= kSyncComPortCount) {
        errors_.systemError = ENODEV;
        return false;
    }
    return com_.open(comPortDevicePath(programFolder_, settings_.comPort + 1), settings_);
}

void SyncPort::Close() {
    com_.close();
    lan_.close();
}

bool SyncPort::IsUsable() const {
    return overLan() ? lan_.hasClient() : com_.isOpen();
}

void SyncPort::TakeWaitingClient() {
    // The transport's own poll leaves the errors of an earlier failure (why
    // the port did not open) in place when it has nothing to report.
    if (overLan() && lan_.isListening() && !lan_.hasClient())
        lan_.poll();
}

SyncPollResult SyncPort::Poll() {
    errors_.clear();
    return overLan() ? lan_.poll() : com_.poll();
}

bool SyncPort::Read(uint8_t* buffer, uint32_t n) {
    errors_.clear();
    return overLan() ? lan_.read(buffer, n) : com_.read(buffer, n);
}

bool SyncPort::Send(const uint8_t* bytes, uint32_t n) {
    errors_.clear();
    return overLan() ? lan_.send(bytes, n) : com_.send(bytes, n);
}

bool SyncPort::DiscardInput() {
    if (!overLan())
        return com_.discardInput();
    // Only the transport's own buffer is emptied, which cannot fail; the error record stays as it
    // was.
    lan_.discardInput();
    return true;
}

std::string SyncPort::ErrorText() const {
    // snprintf cuts at 255 characters plus the NUL. The COM form is hexadecimal, so ENODEV, 19 on
    // Linux, shows as 13.
    char text[kMaxErrorText + 1];
    if (overLan())
        std::snprintf(text, sizeof(text), "SOCKET Error (LAN error), WSAGetLastError() %d",
                      errors_.socketError);
    else
        std::snprintf(text, sizeof(text), "COM Port Error %X, GetLastError() %X",
                      errors_.lineErrors, errors_.systemError);
    return text;
}

std::string SyncPort::PortName() const {
    if (!overLan()) {
        const int number = settings_.comPort + 1;
        return "COM" + std::to_string(number) + " (" + comPortDevicePath(programFolder_, number) +
               ")";
    }
    in_addr address{htonl(settings_.ipAddress)};
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &address, text, sizeof(text));
    // While listening, the real port is asked for, since a setting of 0 would not tell the
    // operator where to connect.
    const uint16_t port = lan_.isListening() ? lan_.listeningPort() : settings_.tcpPort;
    return std::string(text) + ":" + std::to_string(port);
}

std::string SyncPort::FailureCause() const {
    // The first non-zero error wins, in the order socket, system, line. Three socket codes have
    // wording of their own here and must stay ahead of the default, which passes the number to
    // strerror.
    switch (errors_.socketError) {
    case 0:
        break;
    case kSocketErrorInterrupted:
        return "a code waited to be sent and was given up";
    case kSocketErrorBufferFull:
        return "more than 1024 bytes came that were not read";
    case kSocketErrorTimedOut:
        return "an expected byte did not come";
    default:
        return std::strerror(errors_.socketError);
    }
    if (errors_.systemError != 0)
        return std::strerror(static_cast<int>(errors_.systemError));
    if (errors_.lineErrors != 0) {
        char text[64];
        std::snprintf(text, sizeof(text), "line errors %X", errors_.lineErrors);
        return text;
    }
    return {};
}

} // namespace vokarin
