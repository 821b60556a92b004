/*
 * Converts the settings record to and from its stored bytes by plain memory copy, relying on the
 * packed little-endian layout.
 */
#include "sync/sync_port_settings.h"

#include <cstring>

namespace vokarin {

std::vector<uint8_t> SyncPortSettings::toBytes() const {
    std::vector<uint8_t> bytes(sizeof(SyncPortSettings));
    std::memcpy(bytes.data(), this, sizeof(SyncPortSettings));
    return bytes;
}

bool SyncPortSettings::fromBytes(const std::vector<uint8_t>& bytes, SyncPortSettings& out) {
    if (bytes.size() > sizeof(SyncPortSettings))
        return false;
    SyncPortSettings read;
    // Fields beyond a short value become 0, not their defaults; a 36-byte value gives tcpPort 0.
    std::memset(static_cast<void*>(&read), 0, sizeof(read));
    if (!bytes.empty())
        std::memcpy(static_cast<void*>(&read), bytes.data(), bytes.size());
    out = read;
    return true;
}

} // namespace vokarin
